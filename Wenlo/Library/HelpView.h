#pragma once

// The help window's content: how to reach the company's knowledge from an
// assistant (Claude, ChatGPT, Copilot or Claude Code) through the server's
// MCP address, in four numbered steps per topic. The Claude Code topic
// follows the local Claude Code and can register the server in it.

#include "Common/Environment.h"
#include "Common/HelpTopic.h"
#include "WenloKit/Domain/Account.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace wenlo {

class HelpView : public QWidget
{
    Q_OBJECT
public:
    explicit HelpView(Environment environment, QWidget *parent = nullptr);

    HelpTopic topic() const { return m_topic; }
    // The stored topic may have changed (a menu item, another screen): show it.
    void followStoredTopic();

    // The key command made here, while the workspace stays the same.
    const std::optional<QString> &command() const { return m_command; }
    bool isWorking() const { return m_working; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &copied() const { return m_copied; }
    bool isAdded() const { return m_added; }
    const std::optional<QString> &addError() const { return m_addError; }

    // The add command shown: the key command once made, else the plain one.
    QString shownAddCommand() const;

    // Puts `text` on the clipboard, marked as concealed for clipboard
    // managers, and remembers it as copied.
    void copy(const QString &text);
    void checkAgain();
    void addToClaudeCode();
    void makeKey();
    void openTerminal();

Q_SIGNALS:
    // The add or key request ended.
    void requestEnded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void workspaceMaybeChanged();
    void checkClaudeCode();

    QWidget *step(int number, const QString &title, QWidget *content);
    QWidget *commandBlock(const QString &text);
    QWidget *copyAddressRow(const QString &address);
    QWidget *copyCommandRow(const QString &command);
    QWidget *installStep();
    QWidget *addStep();
    QWidget *keySection();
    QWidget *signInStep();
    QWidget *guideStep();

    Environment m_env;
    HelpTopic m_topic;
    std::optional<Workspace> m_workspace;
    std::optional<QString> m_command;
    bool m_working = false;
    std::optional<QString> m_error;
    std::optional<QString> m_copied;
    bool m_added = false;
    std::optional<QString> m_addError;
    bool m_keyExpanded = false;
    bool m_rebuildPending = false;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_page;
};

} // namespace wenlo
