#pragma once

// The foot of the sidebar: the workspace and who is signed in, with the menu
// that switches to another workspace or creates one.

#include "Common/Environment.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace wenlo {
class NewWorkspaceSheet;
}

namespace wenlo {

// The workspace items: one checkable item per workspace, a divider and
// "Create workspace…". `shortcuts` gives the first nine Ctrl+Meta+1…9.
void fillWorkspaceMenu(QMenu &menu, AppModel &app, bool shortcuts);

class WorkspaceFooter : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspaceFooter(Environment environment, QWidget *parent = nullptr);

    QLabel *workspaceLabel() const { return m_workspace; }
    QLabel *userLabel() const { return m_user; }
    // The menu button, shown only while the workspaces are known.
    QToolButton *switcher() const { return m_switcher; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    void openMenu();
    // The workspaces are known, so the footer opens their menu.
    bool isSwitchable() const;

    Environment m_env;
    QLabel *m_workspace;
    QLabel *m_user;
    QToolButton *m_switcher;
    QMenu *m_menu;
    QPointer<NewWorkspaceSheet> m_sheet;
};

} // namespace wenlo
