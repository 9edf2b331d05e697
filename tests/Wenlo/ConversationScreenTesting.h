#pragma once

// The conversation screens' fixture: the application model signed in to the
// sample workspace, a conversation over a scripted Claude Code whose events
// the test pushes, a monitor whose status the test sets, and a desktop that
// records what would have been opened.

#include "ConversationTesting.h"
#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Conversation/Composer.h"
#include "Conversation/ConversationContext.h"
#include "Library/LibraryView.h"
#include "Platform/LinkOpener.h"
#include "Common/Environment.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QScrollBar>

#include <memory>

namespace wenlo::test {

struct ConversationScreen {
    ConversationScreen()
        : signedIn(fixture.dir.filePath(QStringLiteral("app.ini")))
        , conversation(signedIn.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock)
        , panel(signedIn.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock)
        , claude(fixture.engine, fixture.settings)
    {
        signedIn.app.setSelection(SidebarItem::conversation());
    }

    AppModel &app() { return signedIn.app; }
    ScriptedEngine &engine() { return fixture.engine; }

    ConversationContext context() { return {&signedIn.app, &conversation, &links, {}}; }
    Environment environment()
    {
        Environment env;
        env.app = &signedIn.app;
        env.claude = &claude;
        env.links = &links;
        env.defaults = &fixture.settings;
        env.conversation = &conversation;
        env.panelConversation = &panel;
        env.claudeHelp = ClaudeHelp {{}, &links};
        return env;
    }

    // Claude Code ready, signed in, and allowed.
    void allowClaude()
    {
        claude.setStatus(ClaudeCodeStatus::ready(
            QStringLiteral("2.1.3"), true, ClaudeAccount {QStringLiteral("ada@example.com"), QStringLiteral("max")}));
        claude.allow();
    }

    // Sends `text` and waits until the scripted channel has it.
    ScriptedChannel &sendAndWait(const QString &text)
    {
        return sendAndWait(conversation, text);
    }
    ScriptedChannel &sendAndWait(ConversationModel &to, const QString &text)
    {
        const qsizetype sentBefore = sentCount();
        to.send(text);
        if (!QTest::qWaitFor([&] { return sentCount() > sentBefore; }, 10000))
            qFatal("the message never reached the scripted Claude Code");
        for (const auto &channel : std::as_const(fixture.engine.channels)) {
            if (!channel->sent.isEmpty() && channel->sent.last().contains(text))
                return *channel;
        }
        return fixture.engine.last();
    }
    qsizetype sentCount() const
    {
        qsizetype count = 0;
        for (const auto &channel : fixture.engine.channels)
            count += channel->sent.size();
        return count;
    }

    ConversationFixture fixture;
    SignedInAppModel signedIn;
    ConversationModel conversation;
    ConversationModel panel;
    FakeDesktop desktop;
    LinkOpener links {desktop};
    ClaudeCodeMonitor claude;
};

// Lets posted work (deferred deletes, queued scrolls) run.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The main window's content on the conversation screen, at `size` (the
// window's smallest when none is given), as a user has it.
struct ConversationWindow {
    ConversationWindow(ConversationScreen &screen, QSize size)
    {
        screen.allowClaude();
        window.setCentralWidget(new LibraryView(screen.environment()));
        if (!size.isValid())
            size = window.minimumSizeHint();
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was never shown");
        settle();
    }
    QAbstractScrollArea *scroll() const { return window.findChild<QAbstractScrollArea *>(QStringLiteral("transcriptScroll")); }
    QWidget *column() const { return window.findChild<QWidget *>(QStringLiteral("transcriptColumn")); }
    Composer *composer() const { return window.findChild<Composer *>(); }
    QScrollBar *bar() const { return scroll()->verticalScrollBar(); }

    QMainWindow window;
};

} // namespace wenlo::test
