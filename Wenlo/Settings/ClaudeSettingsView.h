#pragma once

// The AI tab: Claude Code on this computer, the company's AI key for runs
// on the server, and the AI tools this person connected to the server.

#include "Common/Environment.h"
#include "WenloKit/ClaudeCode/ClaudeCodeStatus.h"
#include "WenloKit/Domain/Account.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
#include <QMessageBox>
class QPushButton;

namespace wenlo {

class APIKeySection;
class FormSection;
class TextLinkButton;

class ClaudeSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit ClaudeSettingsView(Environment environment, QWidget *parent = nullptr);
    ~ClaudeSettingsView() override;

    // The Status row's text for the monitor's status.
    static QString statusText(const ClaudeCodeStatus &status);

    APIKeySection *keySection() const { return m_keys; }
    const std::optional<APIKey> &disconnecting() const { return m_disconnecting; }
    // The confirmation of a disconnection while it is open.
    QMessageBox *confirmation() const { return m_confirmation; }
    const std::optional<QString> &error() const { return m_error; }

    void checkAgain();
    void loadTools();
    void disconnectTool(const APIKey &tool);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshClaude();
    void rebuildTools();
    void confirmDisconnect(const APIKey &tool);
    // Runs a load or a disconnection; its failure becomes the error line,
    // its success clears it.
    void run(std::function<QCoro::Task<>()> action);
    void showError();

    Environment m_env;
    std::optional<APIKey> m_disconnecting;
    std::optional<QString> m_error;
    QPointer<QMessageBox> m_confirmation;

    QLabel *m_status;
    QWidget *m_accountRow;
    QLabel *m_account;
    QWidget *m_allowRow;
    QCheckBox *m_allow;
    QPushButton *m_signIn;
    TextLinkButton *m_install;
    QPushButton *m_update;
    QPushButton *m_checkAgain;
    APIKeySection *m_keys;
    FormSection *m_tools;
    QList<QWidget *> m_toolRows;
    QWidget *m_errorRow;
    QLabel *m_errorLabel;
};

} // namespace wenlo
