#pragma once

// The knowledge page: a dashboard of how complete the company's knowledge
// is, what it lacks, where it comes from and what it holds, with the health
// page of one entry type pushed over it.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;
class QStackedWidget;
class QToolButton;

namespace wenlo {

class FactSheet;
class HealthSummary;
class KnowledgeFlow;
class KnowledgeGaps;
class SetupPath;

class BrainDashboard : public QWidget
{
    Q_OBJECT
public:
    explicit BrainDashboard(Environment environment, QWidget *parent = nullptr);

    // None for roles below admin, or while nobody is signed in.
    SetupPath *setupPath() const { return m_setup; }
    HealthSummary *summary() const { return m_summary; }
    KnowledgeGaps *gaps() const { return m_gaps; }
    KnowledgeFlow *flow() const { return m_flow; }
    FactSheet *facts() const { return m_facts; }
    QWidget *addInformation() const { return m_addInformation; }
    // Lists the entry types; choosing one opens its health page.
    QToolButton *typeHealthButton() const { return m_typeButton; }
    QToolButton *refreshButton() const { return m_refreshButton; }

    // Every entry of the workspace, as last loaded.
    const QList<Entity> &entries() const { return m_entries; }
    int refreshes() const { return m_refreshes; }
    // What the entries were loaded for: the workspace, the drafts waiting in
    // Review and the refreshes; the entries are read again when it changes.
    QString entriesKey() const;

    // The "Refresh" button's work.
    void refresh();

Q_SIGNALS:
    void entriesLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLoads();
    void loadEntriesIfNeeded();
    void loadEntries();
    void scheduleSections();
    void updateSections();
    void fillTypeMenu();
    // Adds or removes the set-up path as the role asks.
    void followRole();

    Environment m_env;
    SetupPath *m_setup = nullptr;
    std::optional<QUuid> m_setupWorkspace;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QToolButton *m_typeButton = nullptr;
    QToolButton *m_refreshButton = nullptr;
    HealthSummary *m_summary = nullptr;
    QWidget *m_addInformation = nullptr;
    QWidget *m_gapsSection = nullptr;
    KnowledgeGaps *m_gaps = nullptr;
    KnowledgeFlow *m_flow = nullptr;
    QWidget *m_factsSection = nullptr;
    FactSheet *m_facts = nullptr;
    QList<Entity> m_entries;
    int m_refreshes = 0;
    // The key of the last entries load started while on screen; empty while
    // off screen, so that the next appearance loads again.
    QString m_loadedKey;
    quint64 m_generation = 0;
    bool m_sectionsPending = false;
};

class BrainView : public QWidget
{
    Q_OBJECT
public:
    explicit BrainView(Environment environment, QWidget *parent = nullptr);

    BrainDashboard *dashboard() const { return m_dashboard; }
    SetupPath *setupPath() const;
    // The health page of the type whose key is selected; none on the
    // dashboard. A key no entry type has gives an empty page.
    QWidget *typePage() const { return m_typePage; }

private:
    void showSelectedType();
    QWidget *makeTypePage(const QString &key);

    Environment m_env;
    QStackedWidget *m_stack = nullptr;
    BrainDashboard *m_dashboard = nullptr;
    QWidget *m_typePage = nullptr;
    std::optional<QString> m_typeKey;
};

} // namespace wenlo
