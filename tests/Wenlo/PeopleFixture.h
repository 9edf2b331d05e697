#pragma once

// The Members and Activity tabs over the sample workspace, behind a service
// that records and can hold or fail each call, signed in with a chosen role.
// The people, invitations and keys every role test looks at are seeded here.

#include "AppFixture.h"
#include "AppModelTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

namespace wenlo::test {

struct PeopleFixture : AppFixture {
    explicit PeopleFixture(Role role = Role::owner)
    {
        Account &account = sample->sampleAccount;
        account.role = role;
        account.clearance = isAdminOrOwner(role) ? Sensitivity::restricted : Sensitivity::internal;
        account.keyID = thisComputersKey;
        serving = sample;
        // The model again, over the recording service of whichever sample
        // serves now; the conversation follows the model it talks to.
        conversation.reset();
        app = std::make_unique<AppModel>(secrets, defaults,
            [this](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<RecordingCanonService>(serving->withKey(key), script);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
    }

    void launch()
    {
        awaited(app->launch());
        QVERIFY(app->phase().isSignedIn());
    }

    // Another member of each role, one without a name, an invitation, and
    // keys of each kind: workspace keys of three roles, the key this
    // computer uses, an AI tool's never used, a session's and a revoked one.
    void seedPeople()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        sample->addMember(Member {vera, QStringLiteral("Vera Viewer"), QStringLiteral("vera@acme.example"), Role::viewer});
        sample->addMember(Member {eddie, QStringLiteral("Eddie Editor"), QStringLiteral("eddie@acme.example"), Role::editor});
        sample->addMember(Member {ada, QStringLiteral("Ada Admin"), QStringLiteral("ada@acme.example"), Role::admin});
        sample->addMember(Member {otto, QStringLiteral("Otto Owner"), QStringLiteral("otto@acme.example"), Role::owner});
        sample->addMember(Member {QUuid::createUuid(), QString(), QStringLiteral("noname@acme.example"), Role::viewer});
        sample->addInvite(Invite {QUuid::createUuid(), QStringLiteral("jonas@acme.example"), Role::editor, now,
            now.addDays(14)});
        using Kind = APIKey::Kind;
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Reporting"), vera, Role::viewer,
            now.addDays(-3), false, Kind::key});
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Importer"), ada, Role::admin, std::nullopt,
            false, Kind::key});
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Backup"), otto, Role::owner, std::nullopt,
            false, Kind::key});
        sample->addAPIKey(APIKey {thisComputersKey, QStringLiteral("This laptop"), SampleCanonService::sampleUserID(),
            Role::viewer, now, false, Kind::key});
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Claude Desktop"), eddie, Role::editor,
            std::nullopt, false, Kind::aiTool});
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Web sign-in"), vera, Role::viewer, now, false,
            Kind::session});
        sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Old key"), vera, Role::viewer, now, true,
            Kind::key});
    }

    Environment environment()
    {
        Environment env = AppFixture::environment();
        env.showMain = [this] { ++mainShown; };
        return env;
    }

    const QUuid thisComputersKey = QUuid::createUuid();
    const QUuid vera = QUuid::createUuid();
    const QUuid eddie = QUuid::createUuid();
    const QUuid ada = QUuid::createUuid();
    const QUuid otto = QUuid::createUuid();
    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    // The sample the next service the model makes is over.
    std::shared_ptr<SampleCanonService> serving;
    int mainShown = 0;
};

} // namespace wenlo::test
