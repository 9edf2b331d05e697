#pragma once

// The main window's content: a progress indicator while launching, the
// sign-in view when signed out, the library when signed in. It applies the
// appearance, keeps the launcher badge at the number of things waiting and
// shows the Claude Code prompt while the monitor asks.

#include "Common/Environment.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace wenlo {

class ClaudePromptSheet;
class LanguageSwitch;

class RootView : public QWidget
{
    Q_OBJECT
public:
    explicit RootView(Environment environment, QWidget *parent = nullptr);

    // The content now shown: "launching", "signIn" or "library".
    QWidget *content() const;
    ClaudePromptSheet *promptSheet() const { return m_sheet; }
    LanguageSwitch *languageSwitch() const { return m_languageSwitch; }

    // Re-reads the "appearance" setting and applies it.
    void applyAppearance();
    // Sets the launcher badge from the model; coalesced.
    void updateDockBadge();

private:
    void showPhase();
    void showPrompt();

    Environment m_env;
    QStackedLayout *m_stack;
    QWidget *m_content = nullptr;
    int m_shownCase = -1;
    bool m_badgePending = false;
    QPointer<ClaudePromptSheet> m_sheet;
    LanguageSwitch *m_languageSwitch = nullptr;
};

} // namespace wenlo
