#pragma once

// The Members tab: the people of the workspace, and for admins and owners the
// invitations waiting and the workspace's keys, with the invite sheet and the
// confirmations that remove someone or revoke a key.
//
// Controls tests and the end-to-end run reach: rows "memberRow", "inviteRow"
// and "keyRow"; buttons "inviteSomeone", "withdrawInvite" (property "email"),
// "revokeKey" (property "keyName"), "memberMenu" (property "email") with its
// action "removeMember"; dialogs "inviteSheet", "removeConfirmation" and
// "revokeConfirmation"; the error line "membersError".

#include "Common/Environment.h"
#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/OpenQuestion.h"

#include "Settings/InviteSheet.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace wenlo {

class FormSection;

class MembersSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit MembersSettingsView(Environment environment, QWidget *parent = nullptr);
    ~MembersSettingsView() override;

    // My role: the signed-in account's, viewer when nobody is signed in.
    static Role roleOf(const std::optional<Account> &account);
    // The member menu stands on a row of a role at most mine, never on my own
    // row, and only for admins and owners.
    static bool mayRemove(const Member &member, const std::optional<Account> &account);
    // "Revoke…" stands on a key of a role at most mine, never on the key this
    // computer uses.
    static bool mayRevoke(const APIKey &key, const std::optional<Account> &account);
    // The second line of a key row: who it acts as, then its kind and last use.
    static QString keyDetail(const APIKey &key, const QList<Member> &members, const std::optional<Account> &account,
        const QDateTime &now);

    const std::optional<QString> &error() const { return m_error; }
    InviteSheet *inviteSheet() const { return m_inviteSheet; }
    QMessageBox *confirmation() const { return m_confirmation; }

    // The invite sheet, built afresh, offering the roles up to mine.
    void openInviteSheet();
    void confirmRemoval(const Member &member);
    void confirmRevocation(const APIKey &key);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Awaits the operation; its failure's text becomes the error line, its
    // success clears it.
    void run(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> running(std::function<QCoro::Task<>()> operation);
    void setError(std::optional<QString> error);
    // Closes the invite sheet and the confirmation of the workspace left.
    void leaveWorkspace();
    void scheduleRebuild();
    void rebuild();
    QMessageBox *makeConfirmation(const QString &objectName, const QString &title, const QString &message,
        const QString &action, std::function<QCoro::Task<>()> operation);

    Environment m_env;
    FormSection *m_people;
    FormSection *m_invited;
    FormSection *m_keys;
    QLabel *m_errorLine;
    std::optional<QString> m_error;
    QPointer<InviteSheet> m_inviteSheet;
    QPointer<QMessageBox> m_confirmation;
    bool m_rebuildPending = false;
};

} // namespace wenlo
