#pragma once

// The health page of one entry type: which entries lack essential fields,
// cite changed documents, are out of date or wait for review, and how many
// questions are open; with the ways to hand that work to the assistant, to
// confirm single entries and to answer the questions in Review.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Coverage.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace wenlo {

class HealthSection;

class TypeHealthView : public QWidget
{
    Q_OBJECT
public:
    // The most entries the page reads of one type.
    static constexpr qsizetype entryLimit = 1000;

    TypeHealthView(Environment environment, TypeHealth health, QWidget *parent = nullptr);

    const TypeHealth &health() const { return m_health; }
    // New figures for the same type (the coverage reloaded): loads again.
    // The page follows the model's coverage by itself as well.
    void setHealth(TypeHealth health);

    bool isLoading() const { return m_isLoading; }
    const QList<Entity> &entries() const { return m_entries; }
    const QList<SourceChange> &changes() const { return m_changes; }
    const std::optional<QString> &error() const { return m_error; }

    // What the sections list, worked out from the loaded state.
    bool canEdit() const;
    QList<std::pair<Entity, QList<FieldDefinition>>> missingEntries() const;
    QList<Entity> staleEntries(const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    QList<Entity> pendingEntries() const;
    QList<std::pair<Entity, QList<SourceChange>>> changedEntries() const;

    // The row details, relative to `now`.
    static QString staleDetail(const Entity &entity, const QDateTime &now);
    static QString changeDetail(const QList<SourceChange> &changes, const QDateTime &now);
    static QString missingDetail(const QList<FieldDefinition> &missing);

    // The ask buttons' work, each behind the Claude Code consent gate.
    void startInterview();
    void fillIn();
    void checkSources();
    // Review's open questions of this type; no consent needed.
    void answerQuestions();
    // "Still accurate" on one entry.
    void confirm(const QUuid &entityID);

    // The section of a title, when it is shown.
    HealthSection *section(const QString &title) const;

Q_SIGNALS:
    // The signed-in workspace changed: nothing of this page belongs to it.
    void backRequested();
    // A load ended (or was not needed) and its result is shown.
    void loadEnded();

private:
    void load();
    void render();
    void updateAskButtons();
    void followCoverage();
    void workspaceMayHaveChanged();
    void startTalk(const QString &prompt, const QString &shown);
    QPushButton *askButton(const QString &title, void (TypeHealthView::*work)());
    QPushButton *confirmButton(const Entity &entity, const QString &help);

    Environment m_env;
    TypeHealth m_health;
    QList<Entity> m_entries;
    QList<SourceChange> m_changes;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<QUuid> m_workspace;
    bool m_gone = false;
    quint64 m_generation = 0;

    QScrollArea *m_scroll;
    QLabel *m_title;
    QLabel *m_summary;
    QWidget *m_errorNote = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column;
    QList<QPushButton *> m_askButtons;
};

} // namespace wenlo
