#pragma once

// The Today sections' fixture: signed in to the sample workspace behind a
// service that records its calls and can hold or fail any of them.

#include "../WenloKit/AppModelTesting.h"
#include "AppFixture.h"

#include <QTest>

namespace wenlo::test {

inline QUuid todayID(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7d);
}

struct TodayWork : AppFixture {
    explicit TodayWork(const std::function<void(SampleCanonService &)> &seed = {})
    {
        if (seed)
            seed(*sample);
        conversation.reset();
        auto base = sample;
        auto calls = script;
        app = std::make_unique<AppModel>(
            secrets, defaults,
            [base, calls](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<RecordingCanonService>(base->withKey(key), calls);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        settleEvents();
    }

    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
};

} // namespace wenlo::test
