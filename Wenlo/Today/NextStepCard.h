#pragma once

// The one step the compass proposes next on the Today page: what it is, why,
// the facts of its initiative, and a button that talks it through with the
// assistant on the conversation screen.

#include "Common/Environment.h"
#include "WenloKit/Conversation/Compass.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class TextLinkButton;

// What an initiative serves, how it is measured and when it is due, one row
// each; empty (and hidden) when it has none of them.
class InitiativeFacts : public QWidget
{
    Q_OBJECT
public:
    InitiativeFacts(const Entity &entry, const QDateTime &now, QWidget *parent = nullptr);

    // The texts of the rows shown, in order.
    QStringList rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // "Due " and the day with the month's name; none without a due date.
    static std::optional<QString> dueText(const Entity &entry);

private:
    void addRow(const QString &symbol, const QString &text);

    QVBoxLayout *m_layout;
    QStringList m_rows;
};

class NextStepCard : public QWidget
{
    Q_OBJECT
public:
    NextStepCard(Environment environment, Compass::Step step, QWidget *parent = nullptr);

    const Compass::Step &step() const { return m_step; }
    // Shows another step; the same step again changes nothing.
    void setStep(Compass::Step step);

    static QString eyebrow(const Compass::Step &step);
    static QString title(const Compass::Step &step);
    static QString detail(const Compass::Step &step);
    static QString buttonTitle(const Compass::Step &step);

    // Through the Claude Code consent gate, then the step's talk.
    void start();
    void openInitiative();

private:
    void rebuild();
    void updateStart();

    Environment m_env;
    Compass::Step m_step;
    QLabel *m_eyebrow;
    QLabel *m_title;
    QLabel *m_detail;
    QVBoxLayout *m_layout;
    QPointer<InitiativeFacts> m_facts;
    QWidget *m_actions;
    QPushButton *m_start;
    TextLinkButton *m_open;
};

} // namespace wenlo
