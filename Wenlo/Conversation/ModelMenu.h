#pragma once

// The toolbar menu that shows the model and effort the conversation replies
// with and switches them between replies.

#include <QToolButton>

class QMenu;

namespace wenlo {

class ConversationModel;

class ModelMenu : public QToolButton
{
    Q_OBJECT
public:
    explicit ModelMenu(ConversationModel &conversation, QWidget *parent = nullptr);

    // "Opus · Medium": the running or chosen model, and the effort in use.
    QString title() const;
    // Fills the menu as it now stands (also done each time it opens).
    void rebuild();
    QMenu *modelMenu() const { return m_menu; }

private:
    void refresh();
    void fitToWindow(QMenu *menu) const;

    ConversationModel &m_conversation;
    QMenu *m_menu;
};

} // namespace wenlo
