/*
 * Checks what an Activity makes of the current run, a list of runs, a list of connections and the
 * replying flag: its lines of text, the number of waiting runs and the last finished run. The
 * helpers build runs and connections from small numbers, so two runs made with the same number
 * share an id. The data-driven tests feed rows of input to one checking method, and the items are
 * flattened to strings so a failed comparison shows readable text. The expected texts are English
 * except in the Norwegian test, which sets its own locale first.
 */
#include "TestSupport.h"

#include "WenloKit/Business/ActivityProgress.h"

#include <QtTest>

using namespace wenlo;

namespace {

using Runs = QList<RoutineRun>;
using Connections = QList<Connection>;
using Status = RoutineRun::Status;

// The number fixes both ids: run(1, ...) gets uuid(1) and the routine uuid(101). Calling it twice
// with the same number therefore gives two copies of one run, whatever their titles. The creation
// time is the same for all runs made here, so a test about order has to rest on finishedAt or on
// the list position.
RoutineRun run(int id, const QString &title, Status status, std::optional<QDateTime> finishedAt = {})
{
    RoutineRun r;
    r.id = test::uuid(id);
    r.routineID = test::uuid(100 + id);
    r.title = title;
    r.status = status;
    r.finishedAt = std::move(finishedAt);
    r.createdAt = test::utc("2026-03-05T08:00:00Z");
    return r;
}

// The defaults describe a tool that may be listed as syncing, so a row spells out just the
// condition it breaks. The id is the same for all tools made here, which means tests tell them
// apart by name.
Connection tool(
    const QString &name, bool isSyncing, Connection::Status status = Connection::Status::active, bool isSignedIn = true)
{
    Connection c;
    c.id = test::uuid(200);
    c.kind = QStringLiteral("gmail");
    c.name = name;
    c.status = status;
    c.isSignedIn = isSignedIn;
    c.isSyncing = isSyncing;
    return c;
}

// Items as "kind: text" lines, for readable failures.
QStringList describe(const Activity &activity)
{
    // Indexed by the numeric value of the item's kind, so the names must stay in the order of the
    // Kind enumerators. A new kind needs its name here at the same position.
    static const char *const kinds[] = { "here", "server", "syncing", "replying" };
    QStringList lines;
    for (const auto &item : activity.items)
        lines.append(QString::fromLatin1(kinds[int(item.kind)]) + QStringLiteral(": ") + item.text);
    return lines;
}

} // namespace

class TestActivityProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void items_data()
    {
        // Each row below must stream its values in the order of these columns and with exactly
        // these types, which is why the rows write out Runs {} and Connections {} even when empty.
        QTest::addColumn<std::optional<RoutineRun>>("current");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<Connections>("connections");
        QTest::addColumn<bool>("replying");
        QTest::addColumn<QStringList>("expected");
        const auto weekly = run(1, QStringLiteral("Weekly report"), Status::running);
        const std::optional<RoutineRun> none;

        QTest::newRow("nothing") << none << Runs {} << Connections {} << false << QStringList {};
        // The run is given both as current and in the list, where its running status would earn it
        // a server line too. The shared id keeps it to one line.
        QTest::newRow("current run listed as running is named once")
            << std::optional(weekly) << Runs { weekly } << Connections {} << false
            << QStringList { QStringLiteral("here: Running “Weekly report”") };
        // The listed copy has uuid(1) like the current run but another title. Matching by title
        // would add a server line for "Renamed"; the text shown comes from the current run.
        QTest::newRow("current run matched by id, not by title")
            << std::optional(weekly) << Runs { run(1, QStringLiteral("Renamed"), Status::running) } << Connections {}
            << false << QStringList { QStringLiteral("here: Running “Weekly report”") };
        // B stands before A to show that titles are not sorted, and the current run sits between
        // them to show that leaving it out does not disturb the order of the others.
        QTest::newRow("server runs in list order") << std::optional(weekly)
                                                   << Runs { run(2, QStringLiteral("B"), Status::running), weekly,
                                                          run(3, QStringLiteral("A"), Status::running) }
                                                   << Connections {} << false
                                                   << QStringList { QStringLiteral("here: Running “Weekly report”"),
                                                          QStringLiteral("server: Running “B” on the server"),
                                                          QStringLiteral("server: Running “A” on the server") };
        QTest::newRow("other statuses give no item")
            << none
            << Runs { run(2, QStringLiteral("Q"), Status::queued), run(3, QStringLiteral("D"), Status::done),
                   run(4, QStringLiteral("F"), Status::failed), run(5, QStringLiteral("S"), Status::skipped) }
            << Connections {} << false << QStringList {};
        // The first four tools each break one condition: two have another status, one is signed
        // out and one is not syncing. Mail alone meets all three.
        QTest::newRow("only active, signed-in, syncing tools")
            << none << Runs {}
            << Connections { tool(QStringLiteral("Paused"), true, Connection::Status::paused),
                   tool(QStringLiteral("Failing"), true, Connection::Status::error),
                   tool(QStringLiteral("Signed out"), true, Connection::Status::active, false),
                   tool(QStringLiteral("Idle"), false), tool(QStringLiteral("Mail"), true) }
            << false << QStringList { QStringLiteral("syncing: Syncing Mail") };
        // The current run is not in the list here and still gets its line. Mail and Drive have the
        // same id, so connections are not merged by id.
        QTest::newRow("every kind, in order")
            << std::optional(weekly) << Runs { run(2, QStringLiteral("Nightly"), Status::running) }
            << Connections { tool(QStringLiteral("Mail"), true), tool(QStringLiteral("Drive"), true) } << true
            << QStringList { QStringLiteral("here: Running “Weekly report”"),
                   QStringLiteral("server: Running “Nightly” on the server"), QStringLiteral("syncing: Syncing Mail"),
                   QStringLiteral("syncing: Syncing Drive"), QStringLiteral("replying: Wenlo is replying") };
        // Chained arg() calls would take a %1 or %2 inside a title for a placeholder and fill it
        // with later text. The null title still yields its pair of quotes.
        QTest::newRow("titles inserted unchanged")
            << std::optional(run(1, QString(), Status::running))
            << Runs { run(2, QStringLiteral("%1 “x”"), Status::running) }
            << Connections { tool(QStringLiteral("%2"), true) } << false
            << QStringList { QStringLiteral("here: Running “”"),
                   QStringLiteral("server: Running “%1 “x”” on the server"), QStringLiteral("syncing: Syncing %2") };
    }

    void items()
    {
        QFETCH(std::optional<RoutineRun>, current);
        QFETCH(Runs, runs);
        QFETCH(Connections, connections);
        QFETCH(bool, replying);
        QFETCH(QStringList, expected);
        const Activity activity(current, runs, connections, replying);
        QCOMPARE(describe(activity), expected);
        // Ties isActive to the lines: a row that expects no line also expects an inactive state.
        QCOMPARE(activity.isActive(), !expected.isEmpty());
    }

    void norwegianTexts()
    {
        // A named object, so the locale holds until the method ends. A temporary would be gone
        // before the Activity is built.
        test::LocaleScope nb { QLocale(QStringLiteral("nb_NO")) };
        const Activity activity(run(1, QStringLiteral("Ukesrapport"), Status::running),
            { run(2, QStringLiteral("Natt"), Status::running) }, { tool(QStringLiteral("E-post"), true) }, true);
        // The inner parentheses are needed because the macro would otherwise split its argument at
        // the commas inside the braces.
        QCOMPARE(describe(activity),
            (QStringList { QStringLiteral("here: Kjører «Ukesrapport»"),
                QStringLiteral("server: Kjører «Natt» på serveren"), QStringLiteral("syncing: Synkroniserer E-post"),
                QStringLiteral("replying: Wenlo svarer") }));
    }

    void waiting()
    {
        const auto current = run(1, QStringLiteral("Here"), Status::running);
        // Three runs are queued: 1, 2 and 4. Run 1 is also the current run, so it counts as
        // waiting just when no current run is given: 2 with it, 3 without. The running and the
        // skipped run add nothing.
        const Runs runs { run(1, QStringLiteral("Here"), Status::queued), run(2, QStringLiteral("A"), Status::queued),
            run(3, QStringLiteral("B"), Status::running), run(4, QStringLiteral("C"), Status::queued),
            run(5, QStringLiteral("D"), Status::skipped) };
        QCOMPARE(Activity(current, runs, {}, false).waiting, 2);
        // Without a current run every queued run waits.
        QCOMPARE(Activity(std::nullopt, runs, {}, false).waiting, 3);

        // Waiting runs alone are not activity.
        const Activity queuedOnly(std::nullopt,
            { run(2, QStringLiteral("A"), Status::queued), run(4, QStringLiteral("C"), Status::queued) }, {}, false);
        QCOMPARE(queuedOnly.waiting, 2);
        QVERIFY(!queuedOnly.isActive());
    }

    void lastRun_data()
    {
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<std::optional<int>>("expected"); // the id of the last run
        const auto early = std::optional(test::utc("2026-03-05T09:00:00Z"));
        const auto late = std::optional(test::utc("2026-03-05T10:00:00Z"));
        const auto later = std::optional(test::utc("2026-03-05T11:00:00Z"));
        const QString t = QStringLiteral("T");
        QTest::newRow("none") << Runs {} << std::optional<int>();
        QTest::newRow("latest wins wherever it is")
            << Runs { run(1, t, Status::done, early), run(2, t, Status::failed, later), run(3, t, Status::done, late) }
            << std::optional(2);
        // Run 1 is listed first and is done, but has no time to compare, so run 2 wins with 09:00.
        QTest::newRow("done without a finish time never counts")
            << Runs { run(1, t, Status::done), run(2, t, Status::done, early) } << std::optional(2);
        // The skipped and the running run carry 11:00, two hours after the done run. They still
        // lose, so the status decides before the time does.
        QTest::newRow("skipped and running never count") << Runs { run(1, t, Status::skipped, later),
            run(2, t, Status::running, later), run(3, t, Status::done, early) }
                                                         << std::optional(3);
        QTest::newRow("only unfinished") << Runs { run(1, t, Status::skipped, later), run(2, t, Status::done) }
                                         << std::optional<int>();
        // Runs 1 and 2 both finished at 10:00. A later entry must be strictly newer to replace the
        // one found so far.
        QTest::newRow("ties go to the first listed")
            << Runs { run(1, t, Status::done, late), run(2, t, Status::failed, late), run(3, t, Status::done, early) }
            << std::optional(1);
    }

    void lastRun()
    {
        QFETCH(Runs, runs);
        QFETCH(std::optional<int>, expected);
        const auto last = Activity(std::nullopt, runs, {}, false).lastRun;
        // A mismatch ends the test here, so the dereference below runs only when both sides hold a
        // value.
        QCOMPARE(last.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(last->id, test::uuid(*expected));
    }

    void equality()
    {
        const QList<Activity::Item> items { { Activity::Kind::replying, QStringLiteral("Wenlo is replying") } };
        const Activity a(items, 2, std::nullopt);
        // Compares an Activity given its parts directly with one worked out from runs: two queued
        // runs give waiting 2 and no line, replying gives the single item, and nothing has
        // finished.
        QCOMPARE(a,
            Activity(std::nullopt,
                { run(1, QStringLiteral("A"), Status::queued), run(2, QStringLiteral("B"), Status::queued) }, {},
                true));
        const auto finished = run(3, QStringLiteral("Done"), Status::done, test::utc("2026-03-05T10:00:00Z"));
        QVERIFY(a != Activity(items, 2, finished));
        auto changed = finished;
        // The id stays the same and just the summary differs, so equality has to look at the whole
        // last run and not at its id alone.
        changed.summary = QStringLiteral("Wrote two entries");
        QVERIFY(Activity(items, 2, finished) != Activity(items, 2, changed));
        // The same text under another kind must count as a difference.
        QVERIFY(a != Activity({ { Activity::Kind::syncing, QStringLiteral("Wenlo is replying") } }, 2, std::nullopt));
    }
};

WENLO_TEST_MAIN(TestActivityProgress)
#include "tst_activityprogress.moc"
