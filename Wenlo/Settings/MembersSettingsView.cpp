/*
 * Fills a settings tab with rows built from the app model: people, then for admins and owners the
 * invitations and keys. Coming up, the tab starts a load; the model's change signals schedule one
 * deferred rebuild, which throws the rows away and builds them again from the model's current
 * lists. Row buttons lead either straight to a model operation or through a confirmation box
 * first, and both paths end in run(), which puts a failure into the error line. Invitations go
 * through their own sheet, which hands the model call its two values. Operations capture the model
 * and an id rather than the tab, because they can outlive it.
 */
#include "Settings/MembersSettingsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/MessageBoxes.h"
#include "Common/SettingsForm.h"
#include "Common/WorkspaceGuard.h"
#include "Settings/InviteSheet.h"
#include "Settings/SettingsRow.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The caller passes `now`, so the rows of one rebuild measure from the same moment, while a later
// refresh of a label passes a new one.
QString relative(const QDateTime &date, const QDateTime &now)
{
    return format::relativeDate(date, now, QTimeZone::systemTimeZone(), QLocale());
}

QLabel *roleText(Role role)
{
    auto *label = new QLabel(roleLabel(role));
    setForeground(label, Foreground::secondary);
    return label;
}

QPushButton *rowButton(const QString &text, const char *objectName)
{
    // A push button inside a dialog is auto-default unless told otherwise, and Enter pressed
    // elsewhere in the dialog could then trigger it.
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

} // namespace

MembersSettingsView::MembersSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_people(new FormSection(AppText::tr("People")))
    , m_invited(new FormSection(
          AppText::tr("Invited"), AppText::tr("They join when they sign in to Wenlo with that email address.")))
    , m_keys(new FormSection(AppText::tr("Keys"),
          AppText::tr("Keys and connected AI tools reach Wenlo as the person who made them. Removing someone revokes "
                      "their keys and signs them out everywhere.")))
{
    setObjectName(QStringLiteral("settings-members"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    form->setObjectName(QStringLiteral("membersForm"));
    layout->addWidget(form);
    m_people->setObjectName(QStringLiteral("peopleSection"));
    m_invited->setObjectName(QStringLiteral("invitedSection"));
    m_keys->setObjectName(QStringLiteral("keysSection"));
    form->addSection(m_people);
    form->addSection(m_invited);
    form->addSection(m_keys);
    m_errorLine = makeSettingsErrorLine(this, "membersError");
    form->addWidget(m_errorLine);

    // One slot serves the four signals because a rebuild reads everything anew, the account
    // included, whichever of them fired.
    AppModel *app = m_env.app;
    for (auto signal : {&AppModel::membersChanged, &AppModel::invitesChanged, &AppModel::apiKeysChanged,
             &AppModel::phaseChanged})
        connect(app, signal, this, &MembersSettingsView::scheduleRebuild);
    // The tab stays across a switch of workspace; what it opened for the
    // workspace left closes with it.
    whenWorkspaceLeft(app, this, [this] { leaveWorkspace(); });
    // Called directly, not scheduled, so the tab has its rows from what the model already holds
    // before the load in showEvent() ends.
    rebuild();
}

MembersSettingsView::~MembersSettingsView() = default;

Role MembersSettingsView::roleOf(const std::optional<Account> &account)
{
    return account ? account->role : Role::viewer;
}

bool MembersSettingsView::mayRemove(const Member &member, const std::optional<Account> &account)
{
    const Role mine = roleOf(account);
    const bool ownRow = account && account->userEmail && *account->userEmail == member.email;
    return isAdminOrOwner(mine) && canAssign(mine, member.role) && !ownRow;
}

// Does not ask for admin or owner itself: rebuild() returns before the key rows for everyone else.
// A new caller has to make that check.
bool MembersSettingsView::mayRevoke(const APIKey &key, const std::optional<Account> &account)
{
    const bool thisComputer = account && account->keyID && *account->keyID == key.id;
    return canAssign(roleOf(account), key.role) && !thisComputer;
}

QString MembersSettingsView::keyDetail(const APIKey &key, const QList<Member> &members,
    const std::optional<Account> &account, const QDateTime &now)
{
    // This default stays for a key without a user and also for one whose user is not among
    // `members`.
    QString person = AppText::tr("Workspace setup");
    if (key.userID) {
        const auto member = std::find_if(
            members.cbegin(), members.cend(), [&](const Member &m) { return m.id == *key.userID; });
        if (member != members.cend())
            person = member->name.isEmpty() ? member->email : member->name;
    }
    // Comes before kind and last use, so the key in use here shows neither, even if it belongs to
    // an AI tool.
    if (account && account->keyID && *account->keyID == key.id)
        return AppText::tr("%1 · used by this computer").arg(person);
    const QString use
        = key.lastUsedAt ? AppText::tr("used %1").arg(relative(*key.lastUsedAt, now)) : AppText::tr("never used");
    // Both values go into one arg() call, which fills the placeholders at once; with chained calls
    // a person's name containing "%2" would be taken for the next placeholder. A tool key of Ana's
    // that was never used reads "AI tool · Ana · never used".
    if (key.kind == APIKey::Kind::aiTool)
        return AppText::tr("AI tool · %1 · %2").arg(person, use);
    return person + QStringLiteral(" · ") + use;
}

void MembersSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every time the tab comes up, not when the window comes back from the Dock.
    if (event->spontaneous())
        return;
    // The lists are not filled here: what the load changes comes back through the model's signals
    // and scheduleRebuild().
    AppModel *app = m_env.app;
    run([app] { return app->loadMembers(); });
}

void MembersSettingsView::leaveWorkspace()
{
    // Rejecting emits finished, and the handler set in openInviteSheet() then clears
    // m_inviteSheet, so the next workspace can open a sheet of its own.
    if (m_inviteSheet)
        m_inviteSheet->reject();
    if (m_confirmation)
        m_confirmation->close();
}

// Dropping the task does not cancel it: a QCoro coroutine starts at once and runs on to its end
// without its Task object. The operation is moved into the coroutine's parameter, so it lives as
// long as the coroutine does.
void MembersSettingsView::run(std::function<QCoro::Task<>()> operation)
{
    [[maybe_unused]] QCoro::Task<> task = running(std::move(operation));
}

QCoro::Task<> MembersSettingsView::running(std::function<QCoro::Task<>()> operation)
{
    // The tab may be destroyed during the co_await. The guarded pointer is then null, and the
    // result is dropped instead of being written to a dead widget.
    QPointer<MembersSettingsView> self(this);
    const std::optional<QString> failure = co_await failureOf(std::move(operation));
    if (self)
        self->setError(failure);
}

void MembersSettingsView::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
}

// Joins a burst of signals into one rebuild: if members, invites and keys change in the same turn
// of the event loop, the first call starts the timer and the other two return. The delay also
// keeps a button from being replaced while its own click is still being handled. With `this` as
// the timer's context, nothing fires after the tab is gone.
void MembersSettingsView::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &MembersSettingsView::rebuild);
}

void MembersSettingsView::rebuild()
{
    // Cleared before the model is read, so a change signalled during the rebuild schedules another
    // one instead of being swallowed.
    m_rebuildPending = false;
    AppModel *app = m_env.app;
    const std::optional<Account> account = app->account();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    m_people->clearRows();
    for (const Member &member : app->members()) {
        auto *row = new SettingsRow(member.name.isEmpty() ? member.email : member.name, member.email);
        row->setObjectName(QStringLiteral("memberRow"));
        row->setProperty("email", member.email);
        // A QLabel guesses the format by default, and a name that looks like markup would be
        // rendered as such.
        row->titleLabel()->setTextFormat(Qt::PlainText);
        row->detailLabel()->setTextFormat(Qt::PlainText);
        row->addTrailing({roleText(member.role)});
        if (mayRemove(member, account)) {
            auto *menuButton = new QToolButton;
            menuButton->setObjectName(QStringLiteral("memberMenu"));
            menuButton->setProperty("email", member.email);
            menuButton->setAccessibleName(AppText::tr("More"));
            menuButton->setAutoRaise(true);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
            setToneSymbol(menuButton, QStringLiteral("ellipsis.circle"));
            // The button is the menu's parent because setMenu() does not take ownership; the menu
            // goes when the row is replaced.
            auto *menu = new QMenu(menuButton);
            QAction *remove = menu->addAction(AppText::tr("Remove from workspace…"));
            remove->setObjectName(QStringLiteral("removeMember"));
            // The member is captured by value: the loop's reference may be invalid by the time the
            // menu is used.
            connect(remove, &QAction::triggered, this, [this, member] { confirmRemoval(member); });
            menuButton->setMenu(menu);
            row->addTrailing({menuButton});
        }
        m_people->addRow(row);
    }

    // Both sections are hidden and emptied before the early return, so someone who loses the admin
    // role keeps no old rows behind.
    const bool manages = isAdminOrOwner(roleOf(account));
    m_invited->setVisible(manages);
    m_keys->setVisible(manages);
    m_invited->clearRows();
    m_keys->clearRows();
    if (!manages)
        return;

    for (const Invite &invite : app->invites()) {
        // Shared by the first text and the later refreshes. It copies the role and the expiry
        // date, since it outlives the loop's reference to the invitation.
        const auto detail = [role = invite.role, expires = invite.expiresAt](const QDateTime &at) {
            return AppText::tr("Invited as %1 · expires %2")
                .arg(QLocale().toLower(roleLabel(role)), relative(expires, at));
        };
        auto *row = new SettingsRow(invite.email, detail(now));
        refreshTextWhileShown(row->detailLabel(), [detail] { return detail(QDateTime::currentDateTimeUtc()); });
        row->setObjectName(QStringLiteral("inviteRow"));
        row->setProperty("email", invite.email);
        row->titleLabel()->setTextFormat(Qt::PlainText);
        auto *withdraw = rowButton(AppText::tr("Withdraw"), "withdrawInvite");
        withdraw->setProperty("email", invite.email);
        const QUuid id = invite.id;
        // No confirmation: an invitation is quickly sent again.
        connect(withdraw, &QPushButton::clicked, this, [this, app, id] { run([app, id] { return app->revokeInvite(id); }); });
        row->addTrailing({withdraw});
        m_invited->addRow(row);
    }
    // Added after the invitations, so this button stays the last row and is there even when nobody
    // is invited.
    auto *inviteSomeone = rowButton(AppText::tr("Invite someone…"), "inviteSomeone");
    connect(inviteSomeone, &QPushButton::clicked, this, &MembersSettingsView::openInviteSheet);
    auto *inviteRow = new QWidget;
    auto *inviteLayout = new QHBoxLayout(inviteRow);
    inviteLayout->setContentsMargins(0, 0, 0, 0);
    inviteLayout->addWidget(inviteSomeone);
    inviteLayout->addStretch(1);
    m_invited->addRow(inviteRow);

    if (app->apiKeys().isEmpty()) {
        auto *none = new QLabel(AppText::tr("No keys yet."));
        none->setObjectName(QStringLiteral("noKeys"));
        setForeground(none, Foreground::secondary);
        m_keys->addRow(none);
    }
    for (const APIKey &key : app->apiKeys()) {
        auto *row = new SettingsRow(key.name, keyDetail(key, app->members(), account, now));
        // The closure keeps its own copies of key, members and account. They cannot lag behind the
        // row, because a change signalled by the model replaces the row along with its closure;
        // just the time is read afresh.
        refreshTextWhileShown(row->detailLabel(), [key, members = app->members(), account] {
            return keyDetail(key, members, account, QDateTime::currentDateTimeUtc());
        });
        row->setObjectName(QStringLiteral("keyRow"));
        row->setProperty("keyName", key.name);
        row->titleLabel()->setTextFormat(Qt::PlainText);
        row->detailLabel()->setTextFormat(Qt::PlainText);
        if (mayRevoke(key, account)) {
            auto *revoke = rowButton(AppText::tr("Revoke…"), "revokeKey");
            revoke->setProperty("keyName", key.name);
            connect(revoke, &QPushButton::clicked, this, [this, key] { confirmRevocation(key); });
            row->addTrailing({revoke});
        }
        m_keys->addRow(row);
    }
}

void MembersSettingsView::openInviteSheet()
{
    // One sheet at a time: a second call while it is up leaves the open sheet and what was typed
    // in it alone.
    if (m_inviteSheet)
        return;
    AppModel *app = m_env.app;
    // The action holds the model, never this tab: a send may outlive both sheet and tab.
    auto *sheet = new InviteSheet(
        roleOf(app->account()), [app](QString email, Role role) { return app->invite(std::move(email), role); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_inviteSheet = sheet;
    // WA_DeleteOnClose deletes the sheet later, through the event loop. Clearing the pointer on
    // finished lets a new sheet open in between, and the comparison keeps an old sheet's signal
    // from clearing the pointer to a newer one.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_inviteSheet == sheet)
            m_inviteSheet = nullptr;
    });
    sheet->open();
}

QMessageBox *MembersSettingsView::makeConfirmation(const QString &objectName, const QString &title,
    const QString &message, const QString &action, std::function<QCoro::Task<>()> operation)
{
    // At most one confirmation stands at a time; asking about a second person or key closes the
    // first question unanswered.
    if (m_confirmation)
        m_confirmation->close();
    // The namespace has to be spelled out, since this member function hides the free function of
    // the same name.
    const Confirmation confirmation =
        wenlo::makeConfirmation(objectName, title, message, action, ButtonTone::destructive, this);
    QMessageBox *box = confirmation.box;
    setBoxMessageWidth(box);
    QPushButton *confirm = confirmation.action;
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // A person or key of one workspace is never removed from the next.
    connect(confirm, &QPushButton::clicked, this, inThisWorkspace(m_env.app, [this, operation] { run(operation); }));
    m_confirmation = box;
    // open() returns at once without waiting for an answer, so the operation hangs on the button's
    // click and not on a return value.
    box->open();
    return box;
}

void MembersSettingsView::confirmRemoval(const Member &member)
{
    // Model and id are copied out here because the operation runs after this call has returned,
    // when the `member` reference may no longer be valid.
    AppModel *app = m_env.app;
    const QUuid id = member.id;
    makeConfirmation(QStringLiteral("removeConfirmation"), AppText::tr("Remove %1?").arg(member.name),
        AppText::tr("They lose access to the workspace right away, on every device, and their keys stop working."),
        AppText::tr("Remove"), [app, id] { return app->removeMember(id); });
}

void MembersSettingsView::confirmRevocation(const APIKey &key)
{
    AppModel *app = m_env.app;
    const QUuid id = key.id;
    makeConfirmation(QStringLiteral("revokeConfirmation"), AppText::tr("Revoke %1?").arg(key.name),
        AppText::tr("Anything using this key stops working right away. This can't be undone."), AppText::tr("Revoke"),
        [app, id] { return app->revokeAPIKey(id); });
}

} // namespace wenlo
