#pragma once

// The main window's content while signed out: from the server's sign-in
// providers through the web sign-in to a workspace, or the company's first
// workspace. All server work is the application model's.

#include "WenloKit/Identity/SignIn.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <stop_token>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class AppModel;
class NewWorkspaceFields;

class Spinner;

// Points the application at another server, with an optional API key.
class ServerSheet : public QDialog
{
    Q_OBJECT
public:
    ServerSheet(AppModel &app, QWidget *parent = nullptr);

    QLineEdit *serverField() const { return m_server; }
    QLineEdit *keyField() const { return m_key; }
    QPushButton *connectButton() const { return m_connect; }
    QLabel *footer() const { return m_footer; }
    bool isWorking() const { return m_working; }

    void connectToServer();

private:
    QCoro::Task<> attempt(QString server, QString key);
    void refresh();

    AppModel &m_app;
    QLineEdit *m_server;
    QLineEdit *m_key;
    QPushButton *m_connect;
    QLabel *m_footer;
    bool m_working = false;
    std::optional<QString> m_error;
};

class SignInView : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        // The pause before asking a silent server again.
        std::chrono::milliseconds providerRetry {3'000};
    };

    SignInView(AppModel &app, QString localization, QWidget *parent = nullptr);
    SignInView(AppModel &app, QString localization, Options options, QWidget *parent = nullptr);
    ~SignInView() override;

    enum class Phase { providers, connecting, noSignIn, chooseWorkspace, noWorkspace };
    Phase phase() const;
    bool isWorking() const { return m_working; }
    std::optional<QString> error() const { return m_error; }
    bool canCreateWorkspace() const;
    ServerSheet *serverSheet() const { return m_sheet; }

    // Runs a view action unless one runs; shows its failure.
    void run(std::function<QCoro::Task<>()> work);

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void refresh();
    void addPage(QWidget *page);
    void showPage(QWidget *page);
    void rebuildProviders();
    void rebuildWorkspaces();
    void refreshWorking();
    void startPolling();
    QCoro::Task<> poll(quint64 generation);
    QCoro::Task<> runWork(std::function<QCoro::Task<>()> work);
    void createWorkspace();
    void showServerSheet(bool shown);
    QWidget *accountFooter(QWidget *parent, QLabel **line, QAbstractButton **button);

    AppModel &m_app;
    QString m_localization;
    Options m_options;
    bool m_working = false;
    std::optional<QString> m_error;
    quint64 m_pollGeneration = 0;
    bool m_polling = false;
    // Ends the wait between two polls when the view hides or goes, so no
    // waiting poll outlives it.
    std::stop_source m_pollStop;

    QLabel *m_subtitle;
    QWidget *m_pages;
    QWidget *m_providersPage;
    QVBoxLayout *m_providersLayout;
    QList<QPushButton *> m_providerButtons;
    QLabel *m_browserHint;
    QAbstractButton *m_cancelSignIn;
    QWidget *m_connectingPage;
    QLabel *m_connectingText;
    Spinner *m_connectingSpinner;
    QWidget *m_workspacesPage;
    QWidget *m_workspaceList;
    QVBoxLayout *m_workspaceListLayout;
    QList<QPushButton *> m_workspaceRows;
    Spinner *m_workspaceSpinner;
    QLabel *m_chooseAccount;
    QAbstractButton *m_chooseOther;
    QWidget *m_createPage;
    NewWorkspaceFields *m_fields;
    QPushButton *m_create;
    QLabel *m_createAccount;
    QAbstractButton *m_createOther;
    QLabel *m_error_label;
    QAbstractButton *m_serverButton;
    QPointer<ServerSheet> m_sheet;
};

} // namespace wenlo
