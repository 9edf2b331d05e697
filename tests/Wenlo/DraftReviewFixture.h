#pragma once

// The draft review over the seeded workspace: drafts of new entries and of
// changes, with conflicts, removed fields, every kind of source, a private
// one, a metric one, a superseded and an accepted one, behind a service that
// records and can hold or fail each call. Its draft reads take the answer
// first and then wait, so two reads can be answered in the other order.

#include "AppFixture.h"
#include "AppModelTesting.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Review/DraftReviewView.h"

#include <QTest>

#include <deque>

namespace wenlo::test {

// Each read of a draft takes its answer at once, then waits at the next
// gate in line, if any.
struct DraftReads {
    std::deque<std::shared_ptr<Gate>> gates;
};

class SnapshotService final : public RecordingCanonService
{
public:
    SnapshotService(SampleCanonService sample, std::shared_ptr<ServiceScript> script,
        std::shared_ptr<DraftReads> reads)
        : RecordingCanonService(std::move(sample), std::move(script)), m_reads(std::move(reads))
    {
    }

    QCoro::Task<Draft> draft(QUuid id) override
    {
        const std::shared_ptr<DraftReads> reads = m_reads;
        Draft answer = co_await RecordingCanonService::draft(id);
        if (!reads->gates.empty()) {
            const std::shared_ptr<Gate> gate = reads->gates.front();
            reads->gates.pop_front();
            co_await gate->wait();
        }
        co_return answer;
    }

private:
    std::shared_ptr<DraftReads> m_reads;
};

struct DraftSeed {
    QUuid newEntry;
    QUuid conflicted;
    QUuid stale;
    QUuid metric;
    QUuid superseded;
    QUuid accepted;
    QUuid plain;
};

inline Source source(Source::Kind kind, const QString &title, std::optional<QUrl> url = std::nullopt,
    std::optional<QString> excerpt = std::nullopt)
{
    return Source {kind, title, std::move(url), std::move(excerpt)};
}

struct DraftReviewFixture : AppFixture {
    explicit DraftReviewFixture(Role role = Role::owner)
    {
        entries = seedEntries(*sample);
        sample->sampleAccount.role = role;
        if (role != Role::owner && role != Role::admin)
            sample->sampleAccount.clearance = Sensitivity::internal;
        const QString account = QString::fromUtf16(EntrySeed::typeKey);
        const QDateTime now = QDateTime::currentDateTimeUtc();

        Draft fresh;
        fresh.id = drafts.newEntry = QUuid::createUuid();
        fresh.typeKey = account;
        fresh.title = QStringLiteral("Havbris Fiskeoppdrett");
        fresh.fields = {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Mid-market"))},
            {QStringLiteral("summary"), FieldValue::text(QStringLiteral("   "))},
            {QStringLiteral("contacts"), FieldValue::list({QStringLiteral("Kari Havbris, owner")})},
            {QStringLiteral("nonsense"), FieldValue::text(QStringLiteral("Not a field of the type"))}};
        fresh.rationale = QStringLiteral("They wrote to us last week about a pilot for their three farms.");
        fresh.sources = {source(Source::Kind::conversation, QStringLiteral("Talk with Wenlo")),
            source(Source::Kind::file, QStringLiteral("pilot-offer.pdf"), std::nullopt, QStringLiteral("Three sites")),
            source(Source::Kind::url, QStringLiteral("Havbris website"), QUrl(QStringLiteral("https://havbris.example")),
                QString()),
            source(Source::Kind::manual, QStringLiteral("Noted by hand"))};
        fresh.isPrivate = true;
        fresh.createdAt = now.addSecs(-600);
        sample->insertDraft(fresh);

        // Both sides changed the segment and the summary, listed in the
        // reverse of the type's order; the draft removes the segment.
        Draft conflicted;
        conflicted.id = drafts.conflicted = QUuid::createUuid();
        conflicted.entityID = entries.settled;
        conflicted.typeKey = account;
        conflicted.title = QStringLiteral("Fjellheim Bakeri");
        conflicted.fields = {{QStringLiteral("summary"), FieldValue::text(QStringLiteral("A bakery chain by the sea."))},
            {QStringLiteral("seats"), FieldValue::number(1400)}};
        conflicted.removeFields = {QStringLiteral("segment"), QStringLiteral("phone")};
        conflicted.baseVersion = 1;
        conflicted.entryChanged = true;
        conflicted.conflicts = {QStringLiteral("summary"), QStringLiteral("segment")};
        conflicted.rationale = QStringLiteral("The March order says 1400 seats.");
        conflicted.createdAt = now.addSecs(-500);
        sample->insertDraft(conflicted);

        // A change made from version 1 of an entry now at version 2.
        Draft stale;
        stale.id = drafts.stale = QUuid::createUuid();
        stale.entityID = entries.settled;
        stale.typeKey = account;
        stale.title = QStringLiteral("Fjellheim Bakeri");
        stale.fields = {{QStringLiteral("seats"), FieldValue::number(60)}};
        stale.baseVersion = 1;
        stale.createdAt = now.addSecs(-400);
        sample->insertDraft(stale);

        Draft metric;
        metric.id = drafts.metric = QUuid::createUuid();
        metric.entityID = entries.metric;
        metric.typeKey = QStringLiteral("metric");
        metric.title = QStringLiteral("Reports sent");
        metric.fields = {{QStringLiteral("definition"),
            FieldValue::text(QStringLiteral(R"({"object_type":"report","measure":{"agg":"sum"}})"))}};
        metric.baseVersion = 1;
        metric.createdAt = now.addSecs(-300);
        sample->insertDraft(metric);

        Draft plain;
        plain.id = drafts.plain = QUuid::createUuid();
        plain.entityID = entries.settled;
        plain.typeKey = account;
        plain.title = QStringLiteral("Fjellheim Bakeri");
        plain.fields = {{QStringLiteral("seats"), FieldValue::number(80)}};
        plain.baseVersion = 2;
        plain.createdAt = now.addSecs(-200);
        sample->insertDraft(plain);

        Draft superseded = plain;
        superseded.id = drafts.superseded = QUuid::createUuid();
        superseded.status = DraftStatus::superseded;
        superseded.supersededBy = drafts.plain;
        sample->insertDraft(superseded);

        Draft accepted = plain;
        accepted.id = drafts.accepted = QUuid::createUuid();
        accepted.status = DraftStatus::accepted;
        accepted.resultEntityID = entries.settled;
        sample->insertDraft(accepted);

        conversation.reset();
        const std::shared_ptr<SampleCanonService> base = sample;
        const std::shared_ptr<ServiceScript> calls = script;
        const std::shared_ptr<DraftReads> held = reads;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base, calls, held](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<SnapshotService>(base->withKey(key), calls, held);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        awaited(app->launch());
        app->setSelection(SidebarItem::review(ReviewTab::drafts));
        app->refreshInbox();
        QTRY_VERIFY(app->inbox().size() >= 5);
    }

    // A new version of a stored draft, in the place of the old one.
    void replaceDraft(const QUuid &id, const std::function<void(Draft &)> &change)
    {
        Draft draft = awaited(sample->draft(id));
        change(draft);
        sample->insertDraft(draft);
    }

    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    std::shared_ptr<DraftReads> reads = std::make_shared<DraftReads>();
    EntrySeed entries;
    DraftSeed drafts;
};

// The review of one draft at the library's detail size, loaded.
struct ShownReview {
    ShownReview(Environment env, const QUuid &id) : view(std::move(env), id)
    {
        view.resize(760, 700);
        view.show();
        view.activateWindow();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the draft review never showed");
    }
    DraftReviewView view;
};

} // namespace wenlo::test
