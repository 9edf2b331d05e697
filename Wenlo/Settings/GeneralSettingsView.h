#pragma once

// The General tab: how the application looks and which language its own
// texts use on this computer; the workspace signed in to, with the language
// its knowledge is written in; who the user is there; and signing out.

#include "Common/Environment.h"
#include "WenloKit/Domain/Account.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace wenlo {

class FormSection;

class GeneralSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit GeneralSettingsView(Environment environment, QWidget *parent = nullptr);
    ~GeneralSettingsView() override;

    // What a clearance lets the user see, in the row "Can see".
    static QString clearanceText(Sensitivity clearance);

private:
    void refresh();
    void chooseAppearance(int index);
    void chooseLanguage(int index);
    void chooseContentLanguage(int index);

    Environment m_env;
    QComboBox *m_appearance;
    QComboBox *m_language;
    QLabel *m_notSignedIn;
    FormSection *m_workspace;
    FormSection *m_you;
    FormSection *m_signOut;
    QLabel *m_workspaceName;
    QLabel *m_server;
    QComboBox *m_contentLanguage;
    QWidget *m_nameRow;
    QLabel *m_name;
    QWidget *m_emailRow;
    QLabel *m_email;
    QLabel *m_role;
    QLabel *m_canSee;
    QPushButton *m_signOutButton;
};

} // namespace wenlo
