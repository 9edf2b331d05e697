#pragma once

// The action proposals: the list of those waiting (Review's actions tab) and
// one proposal's detail with its e-mail card.

#include "Common/Environment.h"
#include "Review/ReviewView.h"
#include "WenloKit/Business/ActionProposal.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace wenlo {

class EmailDraftCard;
class Spinner;
class UnavailableState;

class ActionListView : public ReviewList
{
    Q_OBJECT
public:
    explicit ActionListView(Environment environment, QWidget *parent = nullptr);

    // The row's second line: kind, first recipient and age, or kind and age.
    static QString detail(const ActionProposal &action, const AppModel &app);

protected:
    void fillRows() override;
};

class ActionDetailView : public QWidget
{
    Q_OBJECT
public:
    ActionDetailView(Environment environment, QUuid id, QWidget *parent = nullptr);
    ~ActionDetailView() override;

    QUuid actionID() const { return m_id; }
    const std::optional<ActionProposal> &action() const { return m_action; }
    const std::optional<QString> &error() const { return m_error; }
    bool isDismissing() const { return m_isDismissing; }

    // Sets the proposal aside; a second call while one runs does nothing.
    void dismiss();

private:
    void load();
    void showLoaded();
    void refresh();

    Environment m_env;
    QUuid m_id;
    std::optional<ActionProposal> m_action;
    std::optional<QString> m_error;
    bool m_isDismissing = false;
    std::optional<TaskHandle> m_loading;

    QWidget *m_toolbar;
    QLabel *m_title;
    QToolButton *m_dismiss;
    QStackedWidget *m_stack;
    Spinner *m_spinner;
    UnavailableState *m_failed = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_errorLine = nullptr;
    QLabel *m_errorText = nullptr;
};

} // namespace wenlo
