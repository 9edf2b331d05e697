#pragma once

// The page of one graph proposal: its question (a merge or a relation), why
// Wenlo asks, and, for whoever may decide, a note and the two decisions.
// The library makes one page per proposal id.

#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QUuid>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace wenlo {

class GraphProposalDetailView : public QWidget
{
    Q_OBJECT
public:
    GraphProposalDetailView(Environment environment, QUuid id, QWidget *parent = nullptr);

    // Whether the signed-in account may decide a proposal of that kind.
    static bool mayDecide(const AppModel &app, GraphProposal::Kind kind);

    // Accepts or rejects; does nothing while a decision is under way.
    void decide(bool accept);
    bool isDeciding() const { return m_isDeciding; }

    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *rejectButton() const { return m_reject; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<GraphProposal> proposal() const;
    void follow();
    void buildPage(const GraphProposal &proposal);
    void refreshDecision();

    Environment m_env;
    QUuid m_id;
    bool m_isDeciding = false;
    bool m_shown = false;
    GraphProposal::Kind m_kind = GraphProposal::Kind::merge;
    QStackedWidget *m_stack;
    QWidget *m_decided = nullptr;
    QWidget *m_page = nullptr;
    QWidget *m_decision = nullptr;
    QLabel *m_adminDecides = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_reject = nullptr;
    QPushButton *m_accept = nullptr;
};

} // namespace wenlo
