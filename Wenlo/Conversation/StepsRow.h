#pragma once

// A run of tool steps folded into one line: what is going on while it works,
// what was done once it has; a click lists the steps and remarks.

#include "ConversationContext.h"
#include "WenloKit/Conversation/ConversationItem.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace wenlo {

class ItemView;
class MiniSpinner;

class StepsRow : public QWidget
{
    Q_OBJECT
public:
    StepsRow(ConversationContext context, QWidget *parent = nullptr);

    // Takes the group as it now stands; only what changed is drawn again.
    void setSteps(const QList<ConversationItem> &items, bool working, bool stoppable);

    // "Checked 3 things · 1 didn't work", or the one step's sentence.
    static QString summary(const QList<ConversationItem> &items);
    QString headerText() const;
    QString headerSymbol() const;
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton *header() const { return m_header; }
    QList<ItemView *> itemViews() const;

private:
    void refresh();
    void syncList();

    ConversationContext m_context;
    QList<ConversationItem> m_items;
    bool m_working = false;
    bool m_stoppable = false;
    bool m_expanded = false;
    bool m_shown = false;
    QAbstractButton *m_header;
    MiniSpinner *m_spinner;
    QLabel *m_symbol;
    QLabel *m_text;
    QLabel *m_hint;
    QLabel *m_chevron;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QHash<QUuid, ItemView *> m_views;
};

} // namespace wenlo
