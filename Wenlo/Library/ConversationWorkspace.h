#pragma once

// The conversation workspace: an optional list of saved conversations, the
// conversation screen, and a side panel that shows what a reply cited or
// what a card selected, resizable by dragging its divider.

#include "Common/Environment.h"
#include "WenloKit/AppModel/ConversationInspectorItem.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QToolButton;

namespace wenlo {

class ConversationListView;
class ConversationView;
class ModelMenu;

// The panel's width for a detail area `width` wide and a preferred `share`.
int conversationPanelWidth(int width, double share);

class ConversationDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit ConversationDetailView(Environment environment, QWidget *parent = nullptr);

    static QString shareKey();
    double share() const;
    // What the panel shows: the panel conversation's own question first.
    std::optional<ConversationInspectorItem> panelItem() const;
    ConversationView *conversationView() const { return m_view; }
    QWidget *panel() const { return m_panel; }
    QWidget *handle() const { return m_handle; }
    QToolButton *closeButton() const { return m_close; }
    QWidget *panelContent() const { return m_content; }

    // A drag of the divider by `dx` pixels from where it began.
    void dragBy(double dx);
    void endDrag();

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void place();
    QWidget *makeContent(const ConversationInspectorItem &item);

    Environment m_env;
    ConversationView *m_view;
    QWidget *m_divider;
    QWidget *m_handle;
    QWidget *m_panel;
    QToolButton *m_close;
    QPointer<QWidget> m_content;
    std::optional<ConversationInspectorItem> m_shown;
    std::optional<double> m_dragStart;
    int m_pressX = 0;
};

class ConversationWorkspace : public QWidget
{
    Q_OBJECT
public:
    explicit ConversationWorkspace(Environment environment, QWidget *parent = nullptr);

    bool showsList() const { return m_showsList; }
    void setShowsList(bool shows);
    bool isListShown() const;
    QToolButton *listToggle() const { return m_toggle; }
    QToolButton *newButton() const { return m_new; }
    ModelMenu *modelMenu() const { return m_menu; }
    ConversationDetailView *detail() const { return m_detail; }
    ConversationListView *list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void refresh();

    Environment m_env;
    bool m_showsList = false;
    QToolButton *m_toggle;
    ModelMenu *m_menu;
    QToolButton *m_new;
    QWidget *m_listColumn;
    ConversationListView *m_list;
    ConversationDetailView *m_detail;
};

} // namespace wenlo
