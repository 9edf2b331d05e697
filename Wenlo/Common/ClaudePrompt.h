#pragma once

// The views that put the Claude Code monitor in front of the user: the
// consent question, the setup guidance for a tool that is missing, signed
// out, too old or not answering, and the sheet that shows one of them while
// the monitor asks.

#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <stop_token>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace wenlo {

class LinkOpener;

// What the setup view needs to start a Terminal or open the setup guide.
struct ClaudeHelp {
    std::function<ClaudeCodeMonitor::Terminal()> terminal;
    LinkOpener *links = nullptr;
};

class ClaudeConsentView : public QWidget
{
    Q_OBJECT
public:
    ClaudeConsentView(ClaudeCodeMonitor &claude, bool asking, QWidget *parent = nullptr);
    QPushButton *useButton() const { return m_use; }
    QPushButton *secondaryButton() const { return m_secondary; }

private:
    void refresh();
    ClaudeCodeMonitor &m_claude;
    bool m_asking;
    QLabel *m_account;
    QPushButton *m_use;
    QPushButton *m_secondary;
};

class ClaudeSetupView : public QWidget
{
    Q_OBJECT
public:
    ClaudeSetupView(ClaudeCodeMonitor &claude, bool asking, ClaudeHelp help, QWidget *parent = nullptr);
    ~ClaudeSetupView() override;
    bool isWatching() const { return m_watch.has_value(); }

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void refresh();
    void stopWatching();
    ClaudeCodeMonitor &m_claude;
    bool m_asking;
    ClaudeHelp m_help;
    QLabel *m_title;
    QLabel *m_description;
    QPushButton *m_first;
    std::optional<std::stop_source> m_watch;
};

// Shown window-modal while the monitor asks; closing it any way but
// accepting declines, which drops the waiting work.
class ClaudePromptSheet : public QDialog
{
    Q_OBJECT
public:
    ClaudePromptSheet(ClaudeCodeMonitor &claude, ClaudeHelp help, QWidget *parent = nullptr);

    // Which view shows now: the spinner, the consent or the setup view.
    QWidget *currentView() const;

    void reject() override;

private:
    void refresh();
    ClaudeCodeMonitor &m_claude;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    ClaudeConsentView *m_consent;
    ClaudeSetupView *m_setup;
};

} // namespace wenlo
