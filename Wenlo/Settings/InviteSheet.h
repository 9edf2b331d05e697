#pragma once

// The sheet in which an admin or owner invites someone by e-mail address with
// a role. It only collects the two values and hands them to the invite action
// its presenter gives; the presenter trims the address and reloads its lists.

#include "WenloKit/Domain/Account.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wenlo {

class InviteSheet : public QDialog
{
    Q_OBJECT
public:
    using InviteAction = std::function<QCoro::Task<>(QString email, Role role)>;

    // Offers the roles up to `maxRole`; starts on editor.
    InviteSheet(Role maxRole, InviteAction invite, QWidget *parent = nullptr);

    // The e-mail as typed contains "@" and no invitation is on its way.
    bool canInvite() const;
    bool isWorking() const { return m_working; }
    Role role() const;
    QList<Role> offeredRoles() const;

    QLineEdit *emailField() const { return m_email; }
    QComboBox *roleBox() const { return m_role; }
    QPushButton *inviteButton() const { return m_send; }
    QLabel *errorLine() const { return m_error; }

    // Sends the e-mail exactly as typed and the chosen role.
    void send();

    void done(int result) override;

private:
    QCoro::Task<> sending(QString email, Role role);
    void refresh();

    InviteAction m_invite;
    QLineEdit *m_email;
    QComboBox *m_role;
    QLabel *m_error;
    QPushButton *m_send;
    bool m_working = false;
    // Closed by its buttons: a send that ends later leaves it, and whatever
    // sheet came after it, alone.
    bool m_closed = false;
};

} // namespace wenlo
