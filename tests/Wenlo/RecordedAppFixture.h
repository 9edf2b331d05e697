#pragma once

// An application model over the sample workspace behind the recording
// service (each call recorded, able to fail or wait at a gate), signed in
// with a chosen role; `serving` is the sample a new service reads, so a test
// can switch to another workspace.

#include "AppFixture.h"
#include "../WenloKit/AppModelTesting.h"

namespace wenlo::test {

struct RecordedAppFixture : AppFixture {
    explicit RecordedAppFixture(Role role = Role::owner)
    {
        sample->sampleAccount.role = role;
        if (role == Role::viewer || role == Role::editor)
            sample->sampleAccount.clearance = Sensitivity::internal;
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

    // Signed in, with the coverage loaded.
    void launch()
    {
        awaited(app->launch());
        QVERIFY(app->phase().isSignedIn());
        app->refreshCoverage();
        QTRY_VERIFY(!app->coverage().isEmpty());
        settleEvents();
    }

    // Another workspace the account may switch to, served by `other` once
    // switchTo is called.
    std::shared_ptr<SampleCanonService> addOtherWorkspace()
    {
        auto other = std::make_shared<SampleCanonService>(QStringLiteral("sample-key"));
        sample->addWorkspace(WorkspaceChoice {other->sampleAccount.workspace.id, QStringLiteral("Other"), Role::owner});
        return other;
    }
    void switchTo(const std::shared_ptr<SampleCanonService> &other)
    {
        app->setIsSession(true);
        serving = other;
        awaited(app->switchWorkspace(other->sampleAccount.workspace.id));
        QCOMPARE(app->account()->workspace.id, other->sampleAccount.workspace.id);
    }

    std::shared_ptr<SampleCanonService> serving;
    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
};

} // namespace wenlo::test
