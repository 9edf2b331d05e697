#pragma once

// The connected-tools pill of the health summary: how many tools Wenlo keeps
// in sync and one dot that sums up their state, a popover with a line per
// connection, and the way to the settings' tools tab. It keeps nothing of its
// own: every state is derived from the model's lists whenever it is shown.

#include "Common/Environment.h"
#include "WenloKit/Domain/Connection.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QFrame;
class QPushButton;
class QTimer;
class QToolButton;

namespace wenlo {

class SourcesPill;

class SourcesIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit SourcesIndicator(Environment environment, QWidget *parent = nullptr);
    ~SourcesIndicator() override;

    // What one connection shows: its state line, dot colour, whether a sync
    // runs (a spinner in place of the dot) and what it delivered.
    struct SourceState {
        QString text;
        QColor color;
        bool busy = false;
        QString amount;
    };
    SourceState state(const Connection &connection) const;
    // The pill's dot: red over orange over green; none without connections.
    std::optional<QColor> summaryColor() const;
    QString pillText() const;
    // Not paused and fully set up, in the model's order.
    QList<Connection> syncable() const;

    // Syncs every syncable connection that is idle now, one after the other,
    // through AppModel::perform; the first failure ends it.
    void syncNow();
    // Opens the settings window on its tools tab.
    void manageTools();

    bool isShowing() const { return m_popover != nullptr; }
    void setShowing(bool showing);
    QFrame *popover() const { return m_popover; }
    QAbstractButton *pill() const;
    QToolButton *manageButton() const { return m_manage; }

    // While shown, the connections are re-read this often.
    static constexpr std::chrono::milliseconds refreshInterval {15'000};
    QTimer *refreshTimer() const { return m_refresh; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Tool {
        bool signsIn = false;
        bool usesToken = false;
        bool syncsRecords = false;
    };
    Tool tool(const QString &kind) const;
    void refresh();
    void fillPopover();

    Environment m_env;
    SourcesPill *m_pill;
    QToolButton *m_manage;
    QTimer *m_refresh;
    QPointer<QFrame> m_popover;
    bool m_changePending = false;
};

} // namespace wenlo
