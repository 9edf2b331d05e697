#pragma once

// "Recents": the user's saved conversations, newest first; a click opens one
// in the main conversation, Up and Down move through them, and a row's menu
// deletes it.

#include "Common/SelectableList.h"
#include "WenloKit/Domain/SavedConversation.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace wenlo {

class AppModel;
class ConversationModel;

// The title shown for a saved conversation: "Conversation" when empty, else
// with its first character in upper case.
QString conversationDisplayTitle(const QString &title);

class RecentConversationRow : public QAbstractButton
{
    Q_OBJECT
public:
    RecentConversationRow(const SavedConversation &conversation, QWidget *parent = nullptr);
    QUuid conversationID() const { return m_id; }
    QString title() const { return m_title; }
    bool isHovering() const { return m_hovering; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QToolButton *moreButton() const { return m_more; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QUuid m_id;
    QString m_title;
    QLabel *m_label;
    QToolButton *m_more;
    bool m_hovering = false;
    bool m_selected = false;
};

class ConversationListView : public QWidget
{
    Q_OBJECT
public:
    ConversationListView(AppModel &app, ConversationModel &conversation, ConversationModel *panel,
        QWidget *parent = nullptr);

    // The saved conversations in display order (a stable sort, newest first).
    static QList<SavedConversation> ordered(const QList<SavedConversation> &conversations);
    QList<RecentConversationRow *> rows() const;
    QWidget *emptyState() const { return m_empty; }

    // What a click or an arrow key writes.
    void open(const std::optional<QUuid> &id);
    void remove(const QUuid &id);

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    void markSelection();

    AppModel &m_app;
    ConversationModel &m_conversation;
    ConversationModel *m_panel;
    QWidget *m_rowsHolder;
    QVBoxLayout *m_rows;
    QWidget *m_empty;
    QWidget *m_scroll = nullptr;
    QList<RecentConversationRow *> m_rowList;
    // Up and Down walk the rows.
    SelectableList<QUuid> *m_keys;
    // The list had the focus when it opened a conversation.
    bool m_keepFocus = false;
};

} // namespace wenlo
