/*
 * Checks how a list of audit events is grouped into days, how a day's tool syncs are summed up in
 * one line, and how events are sorted into areas. Grouping takes the time zone as an argument and
 * collects connection.sync events into one row per day, while other events keep rows of their own.
 * The helpers build both sorts of event, and describe() flattens the days to text so that a row
 * can state a whole result in one line. The summary tests start from ready-made sync counts and do
 * not depend on the grouping.
 */
#include "TestSupport.h"

#include "WenloKit/Business/ActivityLog.h"

#include <QtTest>

#include <limits>

using namespace wenlo;

namespace {

using Events = QList<ActivityEvent>;
using Syncs = QList<ActivityDay::ToolSyncs>;

// The identifier also seeds the target's identifier, so events with different ids get different
// targets. It is narrowed to int for that, so keep test ids small.
ActivityEvent auditEvent(qint64 id, const char *at, const QString &action = QStringLiteral("entity.update"),
    const QString &title = QStringLiteral("Pricing policy"), std::optional<qint64> changes = {})
{
    return ActivityEvent { id, action, QStringLiteral("entity"), test::uuid(int(id)), title, QStringLiteral("Mira"),
        QString(), changes, test::utc(at) };
}

// The tool's name travels as the event's title. An empty one means a tool without a name, and an
// empty changes means the count is not known.
ActivityEvent syncEvent(qint64 id, const char *at, const QString &tool, std::optional<qint64> changes = {})
{
    auto e = auditEvent(id, at, QStringLiteral("connection.sync"), tool, changes);
    e.targetKind = QStringLiteral("connection");
    return e;
}

// A day as one line: "2026-03-04T23:00:00Z event-1 event-3 syncs[Gmail 2x 5, A tool 1x 0]".
QStringList describe(const QList<ActivityDay> &days)
{
    QStringList lines;
    for (const auto &day : days) {
        // The day is its starting instant in UTC, so a day in Oslo prints as 23:00 on the date
        // before in winter.
        QString line = day.day.toString(Qt::ISODate);
        for (const auto &row : day.rows) {
            line += QLatin1Char(' ') + row.id();
            // Null for a row that holds a single event; such a row is described by its id alone.
            if (const auto *syncs = row.asSyncs()) {
                QStringList tools;
                // The three values go in with one arg() call, so a "%1" inside a tool's name would
                // not be filled in by a later value.
                for (const auto &s : *syncs)
                    tools.append(
                        QStringLiteral("%1 %2x %3").arg(s.tool, QString::number(s.count), QString::number(s.changes)));
                line += QLatin1Char('[') + tools.join(QStringLiteral(", ")) + QLatin1Char(']');
            }
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void days_data()
    {
        QTest::addColumn<Events>("events");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("expected");
        const QString utc = QStringLiteral("UTC");
        const QString oslo = QStringLiteral("Europe/Oslo");
        const QString gmail = QStringLiteral("Gmail");

        QTest::newRow("no events") << Events {} << utc << QStringList {};
        // The sync at 14:00 lies between the two events but still comes after both of them.
        QTest::newRow("syncs go after the day's events")
            << Events { auditEvent(1, "2026-03-05T15:00:00Z"), syncEvent(2, "2026-03-05T14:00:00Z", gmail, 4),
                   auditEvent(3, "2026-03-05T13:00:00Z") }
            << utc << QStringList { QStringLiteral("2026-03-05T00:00:00Z event-1 event-3 syncs[Gmail 1x 4]") };
        // Tools are listed in the order they first appear, and an unknown count adds nothing:
        // Gmail has 2 syncs with 2 + 0 changes, the untitled tool 2 syncs with 1 + 0.
        QTest::newRow("syncs by tool, untitled as one tool") << Events {
            syncEvent(1, "2026-03-05T15:00:00Z", gmail, 2), syncEvent(2, "2026-03-05T14:00:00Z", QString(), 1),
            syncEvent(3, "2026-03-05T13:00:00Z", gmail), syncEvent(4, "2026-03-05T12:00:00Z", QString())
        } << utc << QStringList { QStringLiteral("2026-03-05T00:00:00Z syncs[Gmail 2x 2, A tool 2x 1]") };
        // Names differing only in letter case stay separate tools.
        QTest::newRow("tool names match exactly") << Events {
            syncEvent(1, "2026-03-05T15:00:00Z", gmail), syncEvent(2, "2026-03-05T14:00:00Z", QStringLiteral("gmail"))
        } << utc << QStringList { QStringLiteral("2026-03-05T00:00:00Z syncs[Gmail 1x 0, gmail 1x 0]") };
        QTest::newRow("syncs stay on their own day")
            << Events { syncEvent(1, "2026-03-05T10:00:00Z", gmail, 1), auditEvent(2, "2026-03-04T10:00:00Z"),
                   syncEvent(3, "2026-03-04T09:00:00Z", gmail, 2) }
            << utc
            << QStringList { QStringLiteral("2026-03-05T00:00:00Z syncs[Gmail 1x 1]"),
                   QStringLiteral("2026-03-04T00:00:00Z event-2 syncs[Gmail 1x 2]") };
        // A day covers a run of neighbouring events, not every event with that date. Event 4
        // follows one from 4 March, so it opens a second entry for 5 March instead of joining the
        // first. Input that is out of order therefore repeats days.
        QTest::newRow("a day that comes back starts again")
            << Events { auditEvent(1, "2026-03-05T10:00:00Z"), syncEvent(2, "2026-03-05T09:00:00Z", gmail),
                   auditEvent(3, "2026-03-04T10:00:00Z"), syncEvent(4, "2026-03-05T08:00:00Z", gmail) }
            << utc
            << QStringList { QStringLiteral("2026-03-05T00:00:00Z event-1 syncs[Gmail 1x 0]"),
                   QStringLiteral("2026-03-04T00:00:00Z event-3"),
                   QStringLiteral("2026-03-05T00:00:00Z syncs[Gmail 1x 0]") };
        // Only the exact kind connection.sync is collected. Failed and requested syncs, and the
        // same name with a capital, keep their own rows.
        QTest::newRow("other connection kinds stay rows")
            << Events { auditEvent(1, "2026-03-05T10:00:00Z", QStringLiteral("connection.sync_failed"), gmail),
                   auditEvent(2, "2026-03-05T09:00:00Z", QStringLiteral("connection.sync_requested"), gmail),
                   auditEvent(3, "2026-03-05T08:00:00Z", QStringLiteral("Connection.sync"), gmail) }
            << utc << QStringList { QStringLiteral("2026-03-05T00:00:00Z event-1 event-2 event-3") };

        // 23:59:30 and 00:00:30 in Oslo (UTC+1), the same day in UTC.
        const Events aroundMidnight { auditEvent(1, "2026-03-04T23:00:30Z"), auditEvent(2, "2026-03-04T22:59:30Z") };
        // Event 1 falls at 00:00:30 on 5 March in Oslo, a day that began at 23:00 UTC on the 4th.
        // Event 2 falls a minute earlier, on the 4th, which began at 23:00 UTC on the 3rd.
        QTest::newRow("local midnight splits days") << aroundMidnight << oslo
                                                    << QStringList { QStringLiteral("2026-03-04T23:00:00Z event-1"),
                                                           QStringLiteral("2026-03-03T23:00:00Z event-2") };
        QTest::newRow("same instants, one day in UTC")
            << aroundMidnight << utc << QStringList { QStringLiteral("2026-03-04T00:00:00Z event-1 event-2") };
        // Summer time begins at 02:00 on 29 March; that day still starts at midnight, UTC+1.
        QTest::newRow("day of the clock change")
            << Events { auditEvent(1, "2026-03-29T20:00:00Z"), auditEvent(2, "2026-03-28T23:30:00Z") } << oslo
            << QStringList { QStringLiteral("2026-03-28T23:00:00Z event-1 event-2") };
    }

    void days()
    {
        QFETCH(Events, events);
        QFETCH(QString, zone);
        // The zone is passed in, so the result does not hang on the machine's own zone. In the
        // clock change row event 1 is at UTC+2 and event 2 at UTC+1, yet both belong to 29 March;
        // the start must use the offset at midnight, giving 23:00 UTC and not 22:00.
        QTEST(describe(ActivityLog::days(events, QTimeZone(zone.toUtf8()))), "expected");
    }

    void daysKeepTheEvents()
    {
        const auto a = auditEvent(7, "2026-03-05T10:00:00Z");
        const auto days = ActivityLog::days(
            { a, syncEvent(8, "2026-03-05T09:00:00Z", QStringLiteral("Gmail"), 3) }, QTimeZone::utc());
        QCOMPARE(days.size(), 1);
        // A day is identified by its starting instant, not by the time of its first event.
        QCOMPARE(days.first().id(), test::utc("2026-03-05T00:00:00Z"));
        // The event row must hold the whole event unchanged, while the sync survives only as tool,
        // count and changes.
        QCOMPARE(days.first().rows,
            (QList<ActivityDay::Row> {
                ActivityDay::Row::event(a), ActivityDay::Row::syncs({ { QStringLiteral("Gmail"), 1, 3 } }) }));
    }

    void untitledToolInNorwegian()
    {
        // The name for an untitled tool is stored while the days are built, so the scope has to
        // begin before days() is called.
        test::LocaleScope nb { QLocale(QStringLiteral("nb_NO")) };
        const auto days = ActivityLog::days({ syncEvent(1, "2026-03-05T10:00:00Z", QString()) }, QTimeZone::utc());
        QCOMPARE(describe(days), QStringList { QStringLiteral("2026-03-05T00:00:00Z syncs[Et verktøy 1x 0]") });
    }

    void rowIds()
    {
        QCOMPARE(ActivityDay::Row::event(auditEvent(1042, "2026-03-05T10:00:00Z")).id(), QStringLiteral("event-1042"));
        // The sign is kept after the separator, hence the double hyphen.
        QCOMPARE(ActivityDay::Row::event(auditEvent(-3, "2026-03-05T10:00:00Z")).id(), QStringLiteral("event--3"));
        // The id of a sync row is the same whatever it holds, so it tells rows apart within one
        // day but not across days.
        QCOMPARE(ActivityDay::Row::syncs({}).id(), QStringLiteral("syncs"));
        // Equality looks at the contents, unlike the id, which is the same for both.
        QVERIFY(ActivityDay::Row::syncs({}) != ActivityDay::Row::syncs({ { QStringLiteral("Gmail"), 1, 0 } }));
    }

    void syncSummary_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Syncs>("syncs");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        const QString gmail = QStringLiteral("Gmail");
        const QString drive = QStringLiteral("Google Drive");
        const QString shop = QStringLiteral("Shopify");
        constexpr auto max = std::numeric_limits<qint64>::max();

        // With no tools a general word takes the place of the names, and zero is written as a
        // number.
        QTest::newRow("no tools") << en << Syncs {} << QStringLiteral("Tools synced 0 times, nothing new");
        // "once" is used when the total is one. Two tools that each synced once give "2 times".
        QTest::newRow("once, nothing new")
            << en << Syncs { { gmail, 1, 0 } } << QStringLiteral("Gmail synced once, nothing new");
        QTest::newRow("one change") << en << Syncs { { gmail, 3, 1 } }
                                    << QStringLiteral("Gmail synced 3 times, 1 change");
        // With a single tool the breakdown in brackets would repeat the total, so it is left out.
        QTest::newRow("one tool, no breakdown")
            << en << Syncs { { gmail, 1, 2 } } << QStringLiteral("Gmail synced once, 2 changes");
        // Counts and changes are summed over the tools: 2 + 1 syncs and 5 + 0 changes. Google
        // Drive is named in front but left out of the breakdown because it brought nothing.
        QTest::newRow("two tools") << en << Syncs { { gmail, 2, 5 }, { drive, 1, 0 } }
                                   << QStringLiteral("Gmail and Google Drive synced 3 times, 5 changes (Gmail 5)");
        QTest::newRow("three tools")
            << en << Syncs { { gmail, 1, 1 }, { drive, 1, 0 }, { shop, 2, 3 } }
            << QStringLiteral("Gmail, Google Drive and Shopify synced 4 times, 4 changes (Gmail 1, Shopify 3)");
        // A total of one change still gets the breakdown, because more than one tool was synced.
        QTest::newRow("one change over two tools")
            << en << Syncs { { gmail, 1, 1 }, { drive, 1, 0 } }
            << QStringLiteral("Gmail and Google Drive synced 2 times, 1 change (Gmail 1)");
        QTest::newRow("two tools, nothing new") << en << Syncs { { gmail, 1, 0 }, { drive, 1, 0 } }
                                                << QStringLiteral("Gmail and Google Drive synced 2 times, nothing new");
        // -2 + 1 gives -1, which reads as nothing new. The breakdown goes as well, even though
        // Google Drive has a change of its own.
        QTest::newRow("negative total is nothing new")
            << en << Syncs { { gmail, 1, -2 }, { drive, 1, 1 } }
            << QStringLiteral("Gmail and Google Drive synced 2 times, nothing new");
        // Adding 5 to the largest qint64 would overflow, so the total stays at the limit. The
        // breakdown keeps each tool's own number and then adds up to more than the total.
        QTest::newRow("sums stop at the limit")
            << en << Syncs { { gmail, 1, max }, { drive, 1, 5 } }
            << QStringLiteral("Gmail and Google Drive synced 2 times, 9223372036854775807 "
                              "changes (Gmail 9223372036854775807, Google Drive 5)");
        // Replacing placeholders one after another would put a later value into these names.
        QTest::newRow("tool names are inserted as they stand")
            << en << Syncs { { QStringLiteral("%2"), 1, 1 }, { QStringLiteral("%1"), 1, 0 } }
            << QStringLiteral("%2 and %1 synced 2 times, 1 change (%2 1)");

        QTest::newRow("nb no tools") << nb << Syncs {}
                                     << QStringLiteral("Verktøy synkroniserte 0 ganger, ingenting nytt");
        // Norwegian has its own singular forms: "én gang" and "endring", against "ganger" and
        // "endringer" for several.
        QTest::newRow("nb once, one change")
            << nb << Syncs { { gmail, 1, 1 } } << QStringLiteral("Gmail synkroniserte én gang, 1 endring");
        QTest::newRow("nb three tools")
            << nb << Syncs { { gmail, 2, 5 }, { drive, 1, 0 }, { shop, 1, 2 } }
            << QStringLiteral(
                   "Gmail, Google Drive og Shopify synkroniserte 4 ganger, 7 endringer (Gmail 5, Shopify 2)");
    }

    void syncSummary()
    {
        QFETCH(QString, locale);
        QFETCH(Syncs, syncs);
        test::LocaleScope scope { QLocale(locale) };
        QTEST(ActivityLog::syncSummary(syncs), "expected");
    }

    void areas_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("family");
        QTest::addColumn<ActivityLog::Area>("area");
        using A = ActivityLog::Area;
        QTest::newRow("entry version") << QStringLiteral("entity.version.propose") << QStringLiteral("entity")
                                       << A::knowledge;
        QTest::newRow("routine") << QStringLiteral("routine.run_queue") << QStringLiteral("routine") << A::knowledge;
        QTest::newRow("action") << QStringLiteral("action.fail") << QStringLiteral("action") << A::knowledge;
        QTest::newRow("session") << QStringLiteral("session.switch") << QStringLiteral("session") << A::people;
        QTest::newRow("api key") << QStringLiteral("api_key.create") << QStringLiteral("api_key") << A::people;
        QTest::newRow("mail") << QStringLiteral("mail.draft_create") << QStringLiteral("mail") << A::tools;
        QTest::newRow("stream") << QStringLiteral("stream.resync_requested") << QStringLiteral("stream") << A::tools;
        // The family is the first part that is not empty, so dots in front do not hide it.
        QTest::newRow("leading dots skipped")
            << QStringLiteral("..connection.sync") << QStringLiteral("connection") << A::tools;
        QTest::newRow("no dot") << QStringLiteral("member") << QStringLiteral("member") << A::people;
        // An unknown family is still returned as a family, but no narrowed area claims it: the
        // event shows only under everything.
        QTest::newRow("unknown family") << QStringLiteral("billing.charge") << QStringLiteral("billing")
                                        << A::everything;
        // The family keeps its letter case, and the area is looked up by exact case, so "Entity"
        // finds none.
        QTest::newRow("other letter case")
            << QStringLiteral("Entity.create") << QStringLiteral("Entity") << A::everything;
        // Without any part that is not empty there is no family at all.
        QTest::newRow("only dots") << QStringLiteral("..") << QString() << A::everything;
        QTest::newRow("empty") << QString() << QString() << A::everything;
    }

    // `area` is the one narrowed area that keeps the event; everything keeps all.
    void areas()
    {
        QFETCH(QString, action);
        QFETCH(QString, family);
        QFETCH(ActivityLog::Area, area);
        const auto found = ActivityLog::kindFamily(action);
        QCOMPARE(found.value_or(QString()), family);
        // value_or above would hide the difference between no family and an empty one, so this
        // also demands that an empty family is never returned as a value.
        QCOMPARE(found.has_value(), !family.isEmpty());
        auto e = auditEvent(1, "2026-03-05T10:00:00Z", action);
        // Trying every area also proves the negative: an entity event must be kept by knowledge
        // and everything, and refused by the others.
        for (const auto candidate : allCases<ActivityLog::Area>())
            QVERIFY2(ActivityLog::areaKeeps(candidate, e)
                    == (candidate == ActivityLog::Area::everything || candidate == area),
                qPrintable(wireString(candidate)));
    }

    void pagesCompareTheirCursor()
    {
        // The cursor is part of a page's value. Two pages with the same events differ if only one
        // of them has a cursor, and become equal again, hash included, once it is taken away.
        const ActivityPage last { { auditEvent(1, "2026-03-05T10:00:00Z") }, std::nullopt };
        ActivityPage more = last;
        more.nextBefore = 1;
        QVERIFY(last != more);
        more.nextBefore = std::nullopt;
        QCOMPARE(last, more);
        QCOMPARE(qHash(last), qHash(more));
    }
};

WENLO_TEST_MAIN(TestActivityLog)
#include "tst_activitylog.moc"
