#pragma once

// An application model over the sample workspace, with scripted sign-in
// doubles and defaults in a temporary file, for the screens' tests.

#include "FakeDesktop.h"

#include "Platform/LinkOpener.h"
#include "Shell/Environment.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Live/SecretStore.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QCoro/QCoroTimer>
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
    std::function<SessionResult(std::optional<QUuid>)> session;
    // Takes a reference: GCC 12 destroys a by-value temporary in a coroutine twice.
    std::function<SessionResult(const QString &)> workspace;
    int providerCalls = 0;

    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl) override
    {
        ++providerCalls;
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
        SessionResult answer = workspace(companyName);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return answer;
    }
};

class ScriptedSheet final : public SignInSheet
{
public:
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
        co_return std::shared_ptr<ConversationChannel>();
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

struct AppFixture {
    explicit AppFixture(std::optional<QString> storedKey = QStringLiteral("sample-key"))
        : secrets(storedKey)
    {
        auto base = sample;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<SampleCanonService>(base->withKey(key));
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        claude = std::make_unique<ClaudeCodeMonitor>(engine, defaults);
    }

    Environment environment()
    {
        Environment env;
        env.app = app.get();
        env.claude = claude.get();
        env.links = &links;
        env.defaults = &defaults;
        env.claudeHelp = ClaudeHelp {{}, &links};
        return env;
    }

    QTemporaryDir folder;
    QSettings defaults {folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
    std::shared_ptr<SampleCanonService> sample = std::make_shared<SampleCanonService>(QStringLiteral("sample-key"));
    InMemorySecretStore secrets;
    ScriptedSessions sessions;
    ScriptedSheet sheet;
    IdleEngine engine;
    FakeDesktop desktop;
    LinkOpener links {desktop};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<ClaudeCodeMonitor> claude;
};

} // namespace wenlo::test
