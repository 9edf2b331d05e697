/*
 * Builds an AppModel, a Claude Code monitor and a conversation over a sample service, and lends
 * them to a screen through an Environment. Sign-in calls are answered by functions that a test can
 * replace, and the conversation's engine hands out channels that record what they are sent. A
 * reply stays open until the test, or the fixture's destructor, finishes the turn. The fixture
 * owns everything the Environment points to, so it must outlive the views under test.
 */
#pragma once

// An application model over the sample workspace, with scripted sign-in
// doubles and defaults in a temporary file, for the screens' tests.

#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Platform/LinkOpener.h"
#include "Common/Environment.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Live/SecretStore.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace wenlo::test {

// Sign-in calls answered by the test.
class ScriptedSessions final : public SessionAPI
{
public:
    std::function<QList<SignInProvider>()> providers = [] { return QList<SignInProvider> {}; };
    // This one and the next start empty, unlike the providers above. A test must set them before
    // the matching call is made, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<SessionResult(std::optional<QUuid>)> session;
    // Takes a reference: GCC 12 destroys a by-value temporary in a coroutine twice.
    std::function<SessionResult(const QString &)> workspace;
    int providerCalls = 0;

    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl) override
    {
        // Counted before the wait, so a call still in progress is already included.
        ++providerCalls;
        // The short sleep makes the coroutine really suspend, so the caller goes through its
        // waiting state. The script is asked only afterwards, so a test can still change the
        // answer while the call waits.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        QList<SignInProvider> answer = providers();
        co_return answer;
    }
    QCoro::Task<SessionResult> createSession(QUrl, SignInGrant, QString, std::optional<QUuid> workspaceID) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        SessionResult answer = session(workspaceID);
        co_return answer;
    }
    QCoro::Task<SessionResult> createWorkspace(QUrl, SignInGrant, QString companyName, QString) override
    {
        // Here the script runs before the wait, so the answer is settled by the time the call
        // suspends, and changing the script during the wait has no effect on it.
        SessionResult answer = workspace(companyName);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return answer;
    }
};

class ScriptedSheet final : public SignInSheet
{
public:
    // A replacement may throw instead of returning a grant; the exception then reaches whoever
    // awaits the sheet.
    std::function<SignInGrant()> answer = [] { return SignInGrant {QStringLiteral("code"), QStringLiteral("v")}; };
    int calls = 0;
    QCoro::Task<SignInGrant> presentSignIn(QUrl, QString) override
    {
        ++calls;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        SignInGrant grant = answer();
        co_return grant;
    }
};

class IdleEngine final : public ConversationEngine
{
public:
    QCoro::Task<ClaudeCodeStatus> status() override { co_return ClaudeCodeStatus::notInstalled(); }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup) override
    {
        // A null channel: this engine never starts a run. The fixture gives it to the monitor
        // only, while conversations get the recording engine.
        co_return std::shared_ptr<ConversationChannel>();
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

// A Claude Code run that records what it was sent and never answers until
// the test ends the turn.
class RecordingChannel final : public ConversationChannel
{
public:
    QStringList sent;
    QCoro::Task<> send(QString text) override
    {
        sent.append(text);
        co_return;
    }
    QCoro::Task<> interrupt() override { co_return; }
    void close() override { }
    void finishTurn()
    {
        // This event is what closes an open reply; nothing else in this class pushes one.
        m_events.push(ClaudeEvent::turnFinished());
    }
};

class RecordingEngine final : public ConversationEngine
{
public:
    // Kept in the order of the starts and shared with the caller, so a test can read what a
    // channel was sent even after the conversation has let go of it.
    QList<std::shared_ptr<RecordingChannel>> channels;
    QCoro::Task<ClaudeCodeStatus> status() override { co_return ClaudeCodeStatus::notInstalled(); }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup) override
    {
        auto channel = std::make_shared<RecordingChannel>();
        channels.append(channel);
        co_return channel;
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

// The texts the user items of a conversation show.
inline QStringList userTexts(const ConversationModel &conversation)
{
    // Items of other kinds are skipped and the rest keep their order, so the list can be compared
    // directly with the texts a test sent.
    QStringList texts;
    for (const ConversationItem &item : conversation.items())
        if (const auto *user = item.kind.asUser())
            texts.append(user->text);
    return texts;
}

struct AppFixture {
    // Pass std::nullopt for a start without a stored key.
    explicit AppFixture(std::optional<QString> storedKey = QStringLiteral("sample-key"))
        : secrets(storedKey)
    {
        // The lambda holds its own shared pointer to the sample instead of reaching through the
        // fixture. Each call makes a new service for the key it is given and ignores the address.
        auto base = sample;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<SampleCanonService>(base->withKey(key));
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        claude = std::make_unique<ClaudeCodeMonitor>(engine, defaults);
        // Needs the finished app model, so it comes after it.
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
    }
    ~AppFixture()
    {
        // What the test's views stopped (a status watch, a load) ends while
        // the models it uses still exist.
        settleEvents();
        // A reply still open would outlive its model.
        for (const auto &channel : conversationEngine.channels)
            channel->finishTurn();
        // Released only after the turns have ended, while the app model, the engine and the
        // defaults it was given still exist.
        conversation.reset();
    }

    // Claude Code ready, signed in to `email`, and that account allowed.
    void allowClaude(const QString &email = QStringLiteral("ada@acme.no"))
    {
        ClaudeAccount account;
        account.email = email;
        // The status comes first, so that the account is already known when allow() runs. It is
        // set directly because the engine behind the monitor reports Claude Code as not installed.
        claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, account));
        claude->allow();
    }

    Environment environment()
    {
        // The pointers are borrowed: copies of the Environment are cheap, but none may be used
        // after the fixture is gone.
        Environment env;
        env.app = app.get();
        env.claude = claude.get();
        env.links = &links;
        env.defaults = &defaults;
        env.claudeHelp = ClaudeHelp {{}, &links};
        env.conversation = conversation.get();
        env.network = &network;
        return env;
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The folder must exist before the settings file inside it is named, and the desktop
    // before the link opener that refers to it. The models come after the stores and doubles they
    // are given, so they are destroyed before them.
    QTemporaryDir folder;
    QSettings defaults {folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
    std::shared_ptr<SampleCanonService> sample = std::make_shared<SampleCanonService>(QStringLiteral("sample-key"));
    InMemorySecretStore secrets;
    ScriptedSessions sessions;
    ScriptedSheet sheet;
    IdleEngine engine;
    FakeDesktop desktop;
    LinkOpener links {desktop};
    QNetworkAccessManager network;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<ClaudeCodeMonitor> claude;
    RecordingEngine conversationEngine;
    std::unique_ptr<ConversationModel> conversation;
};

} // namespace wenlo::test
