/*
 * Shows the account's workspace and user, and opens a menu for changing workspace. Model signals
 * drive refresh, while the menu is filled anew at each opening and so needs no updates in between.
 * Choices go back to the model: a workspace item starts a switch, and the create item raises a
 * flag whose change signal makes the footer open the sheet. The sheet's end lowers the flag again,
 * so it can be raised the next time.
 */
#include "WorkspaceFooter.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "Library/NewWorkspaceSheet.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

void fillWorkspaceMenu(QMenu &menu, AppModel &app, bool shortcuts)
{
    menu.clear();
    const std::optional<Account> account = app.account();
    const QList<WorkspaceChoice> &workspaces = app.workspaces();
    for (qsizetype i = 0; i < workspaces.size(); ++i) {
        // A copy, because the handler below keeps it after this loop, when the model's list may
        // have changed.
        const WorkspaceChoice choice = workspaces[i];
        QAction *action = menu.addAction(plainTitle(choice.name));
        action->setObjectName(QStringLiteral("workspace-item-%1").arg(i));
        action->setCheckable(true);
        // Ids are compared, not names, so of two workspaces with the same name just the current
        // one is checked. Without an account no item is checked.
        action->setChecked(account && account->workspace.id == choice.id);
        // Index 0 gives Key_1 and index 8 gives Key_9; index 9 would run past the digits to the
        // colon key.
        if (shortcuts && i < 9)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::META | Qt::Key(Qt::Key_1 + i)));
        QObject::connect(action, &QAction::triggered, &app, [&app, choice](bool checked) {
            // Choosing the checked workspace does nothing.
            const std::optional<Account> current = app.account();
            // The account is read again at the click, as it may have changed since the menu was
            // filled. The click has already toggled the item's check mark; the next fill sets it
            // afresh.
            if (current && current->workspace.id == choice.id)
                return;
            Q_UNUSED(checked);
            app.perform([&app, id = choice.id]() -> QCoro::Task<> { co_await app.switchWorkspace(id); });
        });
    }
    menu.addSeparator();
    QAction *create = menu.addAction(AppText::tr("Create workspace…"));
    create->setObjectName(QStringLiteral("createWorkspaceItem"));
    QObject::connect(create, &QAction::triggered, &app, [&app] { app.setIsCreatingWorkspace(true); });
}

WorkspaceFooter::WorkspaceFooter(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("workspaceFooter"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    m_workspace = new QLabel(this);
    m_workspace->setObjectName(QStringLiteral("footerWorkspace"));
    m_workspace->setTextFormat(Qt::PlainText);
    m_workspace->setFont(brandFont(TextStyle::callout, QFont::Medium));
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("footerUser"));
    m_user->setTextFormat(Qt::PlainText);
    m_user->setFont(brandFont(TextStyle::caption));
    setForeground(m_user, Foreground::secondary);
    for (QLabel *label : {m_workspace, m_user}) {
        // Ignored keeps a long name from widening the footer; the labels take the width that the
        // layout has left.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        identity->addWidget(label);
    }
    layout->addLayout(identity, 1);
    m_switcher = new QToolButton(this);
    m_switcher->setObjectName(QStringLiteral("workspaceSwitcher"));
    m_switcher->setAutoRaise(true);
    setToneSymbol(m_switcher, QStringLiteral("chevron.up.chevron.down"));
    m_switcher->setToolTip(AppText::tr("Switch workspace"));
    m_switcher->setAccessibleName(AppText::tr("Switch workspace"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("workspaceMenu"));
    layout->addWidget(m_switcher);
    // The menu opens from the click rather than as the button's own menu: that
    // would draw an arrow, and hiding it takes a style sheet, which pins the
    // button's palette and so its symbol's colour at a switch to dark.
    connect(m_switcher, &QToolButton::clicked, this, &WorkspaceFooter::openMenu);
    connect(m_env.app, &AppModel::phaseChanged, this, &WorkspaceFooter::refresh);
    connect(m_env.app, &AppModel::workspacesChanged, this, &WorkspaceFooter::refresh);
    // The footer of the signed-in window holds the new-workspace sheet.
    connect(m_env.app, &AppModel::isCreatingWorkspaceChanged, this, [this] {
        // The signal also comes when the flag is lowered, and a sheet that is still there must not
        // get a second one beside it.
        if (!m_env.app->isCreatingWorkspace() || m_sheet)
            return;
        // window() is asked for now because the footer may not yet have been placed in its window
        // when it was constructed.
        m_sheet = new NewWorkspaceSheet(*m_env.app, m_env.localization, window());
        // Deletion on close also clears the guarded pointer m_sheet, which lets the next request
        // through.
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        AppModel *app = m_env.app;
        // Bound to the model and not to the footer, so the flag is lowered even if the footer is
        // gone by then.
        connect(m_sheet, &QDialog::finished, app, [app] { app->setIsCreatingWorkspace(false); });
        m_sheet->open();
    });
    refresh();
}

void WorkspaceFooter::openMenu()
{
    fillWorkspaceMenu(*m_menu, *m_env.app, false);
    // Measured after filling, since the size depends on the items. With a button 24 wide and a
    // menu of 180 by 120, the offset is (-156, -120): the right edges meet and the menu ends at
    // the button's top.
    const QSize size = m_menu->sizeHint();
    m_menu->popup(m_switcher->mapToGlobal(QPoint(m_switcher->width() - size.width(), -size.height())));
}

bool WorkspaceFooter::isSwitchable() const
{
    return !m_env.app->workspaces().isEmpty();
}

void WorkspaceFooter::mousePressEvent(QMouseEvent *event)
{
    // The whole label answers the click, as the chevron does.
    if (event->button() == Qt::LeftButton && isSwitchable())
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// The press was accepted above, which is what brings the release here. Letting go outside the
// footer opens nothing, so a click can still be called off by dragging away.
void WorkspaceFooter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isSwitchable() && rect().contains(event->position().toPoint())) {
        event->accept();
        openMenu();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WorkspaceFooter::refresh()
{
    const std::optional<Account> account = m_env.app->account();
    // Without an account the last texts and cursor stay as they are.
    if (!account)
        return;
    m_workspace->setText(account->workspace.name);
    const QString role = roleLabel(account->role);
    const QString name = account->userName.value_or(QString());
    // Name X and role Y give "X · Y"; a missing or empty name leaves the role alone, without the
    // dot.
    m_user->setText(name.isEmpty() ? role : name + QStringLiteral(" · ") + role);
    m_switcher->setVisible(isSwitchable());
    if (isSwitchable())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

} // namespace wenlo
