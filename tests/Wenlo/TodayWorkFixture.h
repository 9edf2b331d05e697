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

// Also keeps the metric queries it was sent.
class TodayService final : public RecordingCanonService
{
public:
    TodayService(SampleCanonService sample, std::shared_ptr<ServiceScript> script,
                 std::shared_ptr<QList<MetricQuery>> queries)
        : RecordingCanonService(std::move(sample), std::move(script))
        , m_queries(std::move(queries))
    {
    }
    QCoro::Task<MetricResult> queryMetric(QUuid entityID, MetricQuery query) override
    {
        m_queries->append(query);
        MetricResult result = co_await RecordingCanonService::queryMetric(entityID, std::move(query));
        co_return result;
    }

private:
    std::shared_ptr<QList<MetricQuery>> m_queries;
};

struct TodayWork : AppFixture {
    explicit TodayWork(const std::function<void(SampleCanonService &)> &seed = {})
    {
        if (seed)
            seed(*sample);
        conversation.reset();
        auto base = sample;
        auto calls = script;
        auto sent = queries;
        app = std::make_unique<AppModel>(
            secrets, defaults,
            [base, calls, sent](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<TodayService>(base->withKey(key), calls, sent);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        settleEvents();
    }

    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    std::shared_ptr<QList<MetricQuery>> queries = std::make_shared<QList<MetricQuery>>();
};

// A metric entry with a current version and, when given, a target.
inline Entity metricEntry(int n, const QString &title, std::optional<FieldValue> target,
                          std::optional<qint64> version = 1)
{
    Entity e;
    e.id = todayID(n);
    e.typeKey = QStringLiteral("metric");
    e.title = title;
    e.version = version;
    if (target)
        e.fields.insert(QStringLiteral("target"), *target);
    return e;
}

// The screenshot rows of a Today section: light and dark, at the detail
// column's width in the default window and in the smallest one.
inline void addScreenshotRows()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("light") << false << 760;
    QTest::newRow("dark") << true << 760;
    QTest::newRow("narrow-light") << false << 520;
    QTest::newRow("narrow-dark") << true << 520;
}

} // namespace wenlo::test
