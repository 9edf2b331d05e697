/*
 * Asks for an email address and a role in a window-modal dialog and passes them to the action the
 * presenter supplied. The button and the Enter key both lead to send, which raises m_working and
 * starts the sending coroutine. Success accepts the dialog; failure shows its text and makes the
 * sheet usable again. Since the dialog can be closed or deleted during the wait, done raises
 * m_closed, and the coroutine checks that and its weak pointer before touching the sheet.
 */
#include "Settings/InviteSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "Common/SettingsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

InviteSheet::InviteSheet(Role maxRole, InviteAction invite, QWidget *parent)
    : QDialog(parent)
    , m_invite(std::move(invite))
    , m_email(new QLineEdit(this))
    , m_role(new QComboBox(this))
{
    setObjectName(QStringLiteral("inviteSheet"));
    setWindowTitle(AppText::tr("Invite someone"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    auto *title = new QLabel(AppText::tr("Invite someone"), this);
    title->setFont(brandFont(TextStyle::headline));
    layout->addWidget(title);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    m_email->setObjectName(QStringLiteral("inviteEmail"));
    m_email->setPlaceholderText(AppText::tr("ingrid@company.com", "An example email address"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setAccessibleName(AppText::tr("Email"));
    form->addRow(AppText::tr("Email"), m_email);
    m_role->setObjectName(QStringLiteral("inviteRole"));
    m_role->setAccessibleName(AppText::tr("Role"));
    // Offers just the roles that canAssign permits for maxRole. The role is stored as an int,
    // which role and offeredRoles cast back.
    for (Role role : {Role::viewer, Role::editor, Role::admin, Role::owner})
        if (canAssign(maxRole, role))
            m_role->addItem(roleLabel(role), QVariant::fromValue(int(role)));
    // Editor is preselected where offered. Otherwise findData returns -1 and qMax turns it into 0,
    // the first role in the list.
    m_role->setCurrentIndex(qMax(0, m_role->findData(int(Role::editor))));
    form->addRow(AppText::tr("Role"), m_role);
    layout->addLayout(form);
    m_error = makeSettingsErrorLine(this, "inviteError");
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("inviteCancel"));
    // Buttons in a dialog are auto-default, so Enter would press Cancel while it had the focus.
    cancel->setAutoDefault(false);
    m_send = new QPushButton(AppText::tr("Invite"), this);
    m_send->setObjectName(QStringLiteral("inviteSend"));
    m_send->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &InviteSheet::send);
    connect(m_email, &QLineEdit::textChanged, this, &InviteSheet::refresh);
    connect(m_email, &QLineEdit::returnPressed, this, &InviteSheet::send);
    refresh();
}

bool InviteSheet::canInvite() const
{
    // The server checks the address; the sheet only wants something like one.
    return !m_working && m_email->text().contains(QLatin1Char('@'));
}

Role InviteSheet::role() const
{
    return Role(m_role->currentData().toInt());
}

QList<Role> InviteSheet::offeredRoles() const
{
    QList<Role> roles;
    for (int i = 0; i < m_role->count(); ++i)
        roles.append(Role(m_role->itemData(i).toInt()));
    return roles;
}

void InviteSheet::refresh()
{
    m_send->setEnabled(canInvite());
}

void InviteSheet::send()
{
    // Checked here as well as on the button, because Enter in the address field calls send
    // directly, even with the button disabled. It also stops a second sending while one is under
    // way.
    if (!canInvite() || m_closed)
        return;
    // Raised before sending starts: the coroutine runs at once up to its first wait, and an early
    // failure already lowers the flag again.
    m_working = true;
    refresh();
    [[maybe_unused]] QCoro::Task<> running = sending(m_email->text(), role());
}

// Accepting and rejecting both pass through here. The flag goes up before QDialog::done emits its
// signals, so whoever reacts to them finds the sheet marked closed.
void InviteSheet::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}

// Takes both values by copy, as the coroutine outlives the call in send and references to its
// temporaries would dangle.
QCoro::Task<> InviteSheet::sending(QString email, Role role)
{
    QPointer<InviteSheet> self(this);
    // The action is the presenter's: held here, it outlives a sheet deleted meanwhile.
    const InviteAction invite = m_invite;
    std::function<QCoro::Task<>()> operation = [invite, email, role] { return invite(email, role); };
    const std::optional<QString> failure = co_await failureOf(operation);
    // A sheet closed meanwhile is done with: the outcome shows only in the
    // presenter's lists, and no later sheet is touched.
    if (!self || self->m_closed)
        co_return;
    if (!failure) {
        self->accept();
        co_return;
    }
    // Lowered before refresh, which enables the button from it. The address and role stay as
    // entered for another try.
    self->m_working = false;
    self->m_error->setText(*failure);
    self->m_error->show();
    self->refresh();
    // The error line now takes up room; the width is fixed, so the sheet grows in height.
    self->adjustSize();
}

} // namespace wenlo
