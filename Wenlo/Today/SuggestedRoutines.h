#pragma once

// Today's last section: the routines proposed as drafts that still wait in
// Review, at most four, each opening in Review or accepted as proposed.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Draft.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace wenlo {

class ItemRequests;

// One suggestion: its title and rationale open it, the button accepts it;
// a viewer sees a chevron in place of the button.
class SuggestionRow : public QWidget
{
    Q_OBJECT
public:
    SuggestionRow(Draft draft, bool canAccept, std::function<void()> open, std::function<void()> accept,
                  QWidget *parent = nullptr);

    const Draft &draft() const { return m_draft; }
    // Null when the row offers no "Accept".
    QPushButton *acceptButton() const { return m_accept; }
    // The button, or the viewer's chevron.
    void setCanAccept(bool canAccept);

private:
    Draft m_draft;
    std::function<void()> m_acceptAction;
    QHBoxLayout *m_line = nullptr;
    QWidget *m_trailing = nullptr;
    QPushButton *m_accept = nullptr;
};

class SuggestedRoutines : public QWidget
{
    Q_OBJECT
public:
    SuggestedRoutines(Environment env, QList<Draft> drafts, QWidget *parent = nullptr);

    static constexpr int maxRows = 4;

    QList<SuggestionRow *> rows() const { return m_rows; }

    // Opens the draft in Review's drafts tab.
    void open(const QUuid &draftID);
    // Accepts the draft as proposed, once however often it is asked.
    void accept(const QUuid &draftID);

private:
    bool canAccept() const;
    void followRole();

    Environment m_env;
    ItemRequests *m_accepts;
    QList<SuggestionRow *> m_rows;
};

} // namespace wenlo
