#pragma once

// Fixtures of the conversation tests: the application side over the sample
// service, an engine whose channels the test feeds with events, and helpers
// to read a transcript compactly. Their gates hold a call until the test
// opens them.

#include "AppModelTesting.h"
#include "SampleTesting.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Identity/SignIn.h"
#include "WenloKit/Live/SecretStore.h"
#include "WenloKit/Live/Session.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Sample/SampleCanonService.h"
#include "WenloKit/Support/ContinuousClock.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>

#include <memory>

namespace wenlo::test {

using namespace std::chrono_literals;

// The application side of a conversation, over the sample service.
class SampleConversationApp final : public ConversationApp
{
public:
    SampleCanonService service {sampleKey};
    bool signedIn = true;
    QList<Member> memberList;
    QList<List> refreshed;
    // The next this many calls fail with a server error.
    int failAppends = 0;
    int failUpdates = 0;
    int failCreates = 0;
    // Appends take this long, on the event loop.
    std::chrono::milliseconds appendDelay {0};
    // Every append, in order.
    QList<QList<SavedMessage>> appended;
    Gate createGate;
    Gate updateGate;

    std::optional<Account> account() const override
    {
        return signedIn ? std::optional<Account>(service.sampleAccount) : std::nullopt;
    }
    std::optional<QString> apiKey() const override
    {
        return signedIn ? std::optional<QString>(sampleKey) : std::nullopt;
    }
    QUrl serverURL() const override { return QUrl(QStringLiteral("http://127.0.0.1:9/")); }
    QList<Member> members() const override { return memberList; }

    QCoro::Task<SavedConversation> createConversation(QString title) override
    {
        checkSignedIn();
        co_await createGate.wait();
        if (failCreates > 0 && failCreates--)
            throw serverDown();
        co_return co_await service.createConversation(title);
    }
    QCoro::Task<> updateConversation(QUuid id, std::optional<QString> title, std::optional<QUuid> session) override
    {
        checkSignedIn();
        co_await updateGate.wait();
        if (failUpdates > 0 && failUpdates--)
            throw serverDown();
        co_await service.updateConversation(id, title, session);
    }
    QCoro::Task<ConversationTranscript> loadConversation(QUuid id) override
    {
        checkSignedIn();
        co_return co_await service.conversation(id);
    }
    MessageSaver messageSaver() override
    {
        return [this](QUuid id, QList<SavedMessage> messages) { return appendMessages(id, std::move(messages)); };
    }
    QCoro::Task<> appendMessages(QUuid id, QList<SavedMessage> messages)
    {
        checkSignedIn();
        if (appendDelay.count() > 0)
            co_await sleepContinuous(appendDelay);
        if (failAppends > 0 && failAppends--)
            throw serverDown();
        appended.append(messages);
        co_await service.appendMessages(id, messages);
    }
    QCoro::Task<Draft> loadDraft(QUuid id) override
    {
        checkSignedIn();
        co_return co_await service.draft(id);
    }
    void refresh(List list) override
    {
        if (signedIn)
            refreshed.append(list);
    }

    static WenloError serverDown() { return WenloError::unreachable(QStringLiteral("The server is down.")); }

private:
    void checkSignedIn() const
    {
        if (!signedIn)
            throw WenloError::unauthenticated();
    }
};

// The application model signed in to the sample workspace.
class SignedInAppModel
{
public:
    explicit SignedInAppModel(const QString &settingsPath)
        : settings(settingsPath, QSettings::IniFormat)
        , app(secrets, settings,
              [this](const QUrl &, const QString &key) { return std::make_shared<SampleCanonService>(service.withKey(key)); },
              sessions, sheet, QStringLiteral("Test Mac"), QUrl(QStringLiteral("http://127.0.0.1:9/")))
    {
        resultOf(app.connectWithKey(QUrl(QStringLiteral("http://127.0.0.1:9/")), sampleKey));
        if (!app.account())
            qFatal("the sample workspace did not sign in");
    }

    SampleCanonService service {sampleKey};
    InMemorySecretStore secrets;
    QSettings settings;

private:
    struct NoSessions final : SessionAPI {
        QCoro::Task<QList<SignInProvider>> signInProviders(QUrl) override { throw WenloError::unauthenticated(); }
        QCoro::Task<SessionResult> createSession(QUrl, SignInGrant, QString, std::optional<QUuid>) override
        {
            throw WenloError::unauthenticated();
        }
        QCoro::Task<SessionResult> createWorkspace(QUrl, SignInGrant, QString, QString) override
        {
            throw WenloError::unauthenticated();
        }
    } sessions;
    struct NoSheet final : SignInSheet {
        QCoro::Task<SignInGrant> presentSignIn(QUrl, QString) override { throw WenloError::unauthenticated(); }
    } sheet;

public:
    AppModel app;
};

// A channel whose events the test pushes; it records what it was sent.
class ScriptedChannel final : public ConversationChannel
{
public:
    QStringList sent;
    int interrupts = 0;
    bool closed = false;
    bool refuses = false;

    QCoro::Task<> send(QString text) override
    {
        if (refuses || closed)
            throw ClaudeCodeError::notRunning();
        sent.append(text);
        co_return;
    }
    QCoro::Task<> interrupt() override
    {
        ++interrupts;
        co_return;
    }
    // The events go on until the test ends them, as a process's output may.
    void close() override { closed = true; }
    void push(ClaudeEvent event) { m_events.push(std::move(event)); }
    void end() { m_events.finish(); }
};

// An engine that hands out scripted channels and records each setup.
class ScriptedEngine final : public ConversationEngine
{
public:
    QList<ConversationSetup> setups;
    QList<std::shared_ptr<ScriptedChannel>> channels;
    QList<ClaudeModel> modelList;
    int modelRequests = 0;
    std::optional<ClaudeCodeError> startFailure;
    // Holds a start after its setup is recorded.
    Gate startGate;

    QCoro::Task<ClaudeCodeStatus> status() override { co_return ClaudeCodeStatus::checking(); }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup setup) override
    {
        setups.append(setup);
        co_await startGate.wait();
        if (startFailure)
            throw *startFailure;
        auto channel = std::make_shared<ScriptedChannel>();
        channels.append(channel);
        co_return channel;
    }
    QCoro::Task<QList<ClaudeModel>> models() override
    {
        ++modelRequests;
        co_return modelList;
    }

    ScriptedChannel &last() { return *channels.last(); }
};

// Settings on a temporary file, and a home folder of its own (the
// Conversations folder lies in it) for the life of the object.
class ConversationFixture
{
public:
    ConversationFixture()
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        QStandardPaths::setTestModeEnabled(true);
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.local/share"))));
    }
    ~ConversationFixture()
    {
        qputenv("HOME", m_oldHome);
        qunsetenv("XDG_DATA_HOME");
    }

    // Short timers; the reveal steps at once unless a test slows it.
    static ConversationModel::Timing fastTiming()
    {
        ConversationModel::Timing timing;
        timing.revealInterval = 1ms;
        timing.stopGrace = 50ms;
        return timing;
    }

    QTemporaryDir dir;
    QSettings settings;
    SampleConversationApp app;
    ScriptedEngine engine;
    FixedClock clock {utc("2026-03-07T23:30:00Z"), QTimeZone(QByteArrayLiteral("Europe/Oslo"))};

private:
    QByteArray m_oldHome;
};

// Lets queued work run until `done` holds, or fails the test.
#define CONVERSATION_WAIT(done) QTRY_VERIFY_WITH_TIMEOUT(done, 10000)

// The transcript as short texts: "user: hi [a.pdf]", "assistant: hello",
// "activity!: Couldn't ..." for a failed activity, "draft: <id>", ...
inline QStringList transcript(const QList<ConversationItem> &items)
{
    QStringList lines;
    for (const ConversationItem &item : items) {
        const ConversationItemKind &kind = item.kind;
        QString line;
        if (const auto *p = kind.asUser()) {
            line = QStringLiteral("user: ") + p->text;
            if (!p->attachments.isEmpty())
                line += QStringLiteral(" [") + p->attachments.join(QStringLiteral(", ")) + u']';
        } else if (const auto *p = kind.asAssistant()) {
            line = QStringLiteral("assistant: ") + p->text;
        } else if (const auto *p = kind.asActivity()) {
            line = (p->failed ? QStringLiteral("activity!: ") : QStringLiteral("activity: ")) + p->text;
        } else if (const auto *p = kind.asDraft()) {
            line = QStringLiteral("draft: ") + p->id.toString(QUuid::WithoutBraces);
        } else if (const auto *p = kind.asQuestion()) {
            line = QStringLiteral("question: ") + p->text;
        } else if (const auto *p = kind.asNotice()) {
            line = QStringLiteral("notice: ") + p->text;
        } else if (const auto *p = kind.asError()) {
            line = QStringLiteral("error: ") + p->text;
        } else if (const auto *p = kind.asEmail()) {
            line = QStringLiteral("email: ") + p->preview.subject;
        }
        if (item.isStreaming)
            line += QStringLiteral(" …");
        lines.append(line);
    }
    return lines;
}

} // namespace wenlo::test
