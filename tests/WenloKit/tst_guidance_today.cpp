/*
 * Checks how a day's digest is put together from actions, drafts, questions and routine runs, and
 * how the sentence about waiting work is worded. The builders turn small integers into ids, so
 * items refer to runs and runs to routines by number. TodayDigest::make gets the current member
 * and the time as arguments, which lets these tests fix both. An item reaches its routine in two
 * steps: its run id finds the run, and the run names the routine.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/TodayDigest.h"

#include <QtTest>

using namespace wenlo;
using test::utc;
using test::uuid;

namespace {

// A fixed moment handed to make, so the age limits don't depend on when the tests are run.
const QDateTime now = utc("2026-03-10T12:00:00Z");

// secondsAgo counts back from now to the finish, with the start a minute earlier; a negative value
// puts the finish in the future. The title names both routine and run, so a test can tell which
// run a group took its title from.
RoutineRun run(int id, int routine, RoutineRun::Status status, qint64 secondsAgo, QString summary = {})
{
    RoutineRun r;
    r.id = uuid(id);
    r.routineID = uuid(routine);
    r.title = QStringLiteral("Routine %1 run %2").arg(routine).arg(id);
    r.status = status;
    r.summary = std::move(summary);
    r.createdAt = now.addSecs(-secondsAgo - 60);
    r.finishedAt = now.addSecs(-secondsAgo);
    return r;
}

// runID is the number of a run, not of a routine. Without it the item belongs to no run.
ActionProposal action(int id, std::optional<int> runID, ActionProposal::Status status = ActionProposal::Status::pending)
{
    ActionProposal a;
    a.id = uuid(id);
    a.status = status;
    if (runID)
        a.routineRunID = uuid(*runID);
    return a;
}

Draft draft(int id, std::optional<int> runID, const char *typeKey = "policy", DraftStatus status = DraftStatus::pending)
{
    Draft d;
    d.id = uuid(id);
    d.typeKey = QString::fromUtf8(typeKey);
    d.status = status;
    if (runID)
        d.routineRunID = uuid(*runID);
    return d;
}

// The assignee is a member's number, compared with the member passed to make.
OpenQuestion question(int id, std::optional<int> runID, std::optional<int> assignee = std::nullopt,
                      OpenQuestion::Status status = OpenQuestion::Status::open)
{
    OpenQuestion q;
    q.id = uuid(id);
    q.status = status;
    if (runID)
        q.routineRunID = uuid(*runID);
    if (assignee)
        q.assigneeID = uuid(*assignee);
    return q;
}

// Lists the groups in digest order, so one comparison checks both which groups exist and how they
// are sorted.
QStringList groupIDs(const TodayDigest &digest)
{
    QStringList ids;
    for (const auto &group : digest.prepared)
        ids.append(group.id());
    return ids;
}

} // namespace

class TestGuidanceToday : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsByRoutine()
    {
        // Runs 100 and 101 share routine 1, so their items must end up in one group. Run 102
        // belongs to routine 2.
        const QList<RoutineRun> runs {run(100, 1, RoutineRun::Status::done, 10), run(101, 1, RoutineRun::Status::done, 20),
                                      run(102, 2, RoutineRun::Status::done, 30)};
        // Of the five actions three are pending: 2 goes to routine 2, while 1 and 3 go to the
        // group without a routine. Actions 4 and 5 are settled and dropped, although their run is
        // known.
        const TodayDigest digest = TodayDigest::make(
            {action(1, std::nullopt), action(2, 102), action(3, 999), action(4, 100, ActionProposal::Status::done),
             action(5, 100, ActionProposal::Status::failed)},
            {draft(10, 101), draft(11, std::nullopt), draft(12, 100, "routine"), draft(13, 100, "policy", DraftStatus::accepted),
             draft(14, std::nullopt, "routine")},
            {question(20, 100, 7), question(21, 101, std::nullopt, OpenQuestion::Status::answered), question(22, std::nullopt, 7)},
            runs, uuid(7), now);

        // Opened by actions first: the group without a routine, routine 2,
        // then routine 1; sorted, the routine groups keep that order.
        QCOMPARE(groupIDs(digest), (QStringList {test::uuid(2).toString(QUuid::WithoutBraces).toUpper(),
                                                 test::uuid(1).toString(QUuid::WithoutBraces).toUpper(),
                                                 QStringLiteral("other")}));
        const auto &routine1 = digest.prepared[1];
        QCOMPARE(routine1.title, QStringLiteral("Routine 1 run 100")); // the run of the first item
        QCOMPARE(routine1.actions.size(), 1);
        // Just draft 10. Draft 12 also has a run of this routine, but its type is routine, so it
        // is listed as a suggestion; draft 13 is already accepted.
        QCOMPARE(routine1.drafts.size(), 1);
        QCOMPARE(routine1.questions.size(), 1);
        // One action, one draft and one question; the answered question 21 isn't counted.
        QCOMPARE(routine1.itemCount(), 3);
        const auto &other = digest.prepared[2];
        // With no routine behind it, this group has neither a routine id nor a title.
        QCOMPARE(other.routineID, std::nullopt);
        QCOMPARE(other.title, QString());
        QCOMPARE(other.actions.size(), 2); // no run, and a run not in the list

        // Draft 11: pending, from no run and not of type routine.
        QCOMPARE(digest.otherDrafts, 1);
        // Drafts 12 and 14, so a proposed routine is listed whether or not a run made it.
        QCOMPARE(digest.suggestedRoutines.size(), 2);
        // Questions 20 and 22. Question 20 is in routine 1's group as well, so the two lists may
        // overlap.
        QCOMPARE(digest.assignedToMe.size(), 2);
        QVERIFY(!digest.isEmpty());
    }

    void withoutMemberNothingIsAssigned()
    {
        const auto digest = TodayDigest::make({}, {}, {question(1, std::nullopt, 7)}, {}, std::nullopt, now);
        QVERIFY(digest.assignedToMe.isEmpty());
        // The question has an assignee, but no member is given to match it, and without a run it
        // joins no group either, so the digest stays empty.
        QVERIFY(digest.isEmpty());
        // A lone draft without a run only raises otherDrafts, and that alone keeps the digest from
        // being empty.
        QVERIFY(!TodayDigest::make({}, {draft(1, std::nullopt)}, {}, {}, std::nullopt, now).isEmpty());
    }

    void recentRuns()
    {
        QList<RoutineRun> runs {
            run(1, 1, RoutineRun::Status::done, 604'800, QStringLiteral("too old")),
            run(2, 1, RoutineRun::Status::done, 604'799, QStringLiteral("just recent")),
            run(3, 1, RoutineRun::Status::done, 10, QString()),
            run(4, 1, RoutineRun::Status::running, 5),
            run(5, 1, RoutineRun::Status::skipped, 5),
        };
        // Seven runs of one routine, aged 100 to 106 seconds, against a limit of five: 10 to 14
        // stay, so a routine isn't limited to one run.
        for (int i = 0; i < 7; ++i)
            runs.append(run(10 + i, 2, RoutineRun::Status::done, 100 + i, QStringLiteral("s")));
        // Their ages fall from 200 to 196 seconds, so the newest stands last and the result
        // depends on sorting. They have no summary; failures don't need one.
        for (int i = 0; i < 5; ++i)
            runs.append(run(20 + i, 3, RoutineRun::Status::failed, 200 - i));
        RoutineRun future = run(30, 4, RoutineRun::Status::failed, -3600);
        runs.append(future);

        const auto digest = TodayDigest::make({}, {}, {}, runs, std::nullopt, now);
        QCOMPARE(digest.noticed.size(), 5);
        QCOMPARE(digest.noticed.first().id, uuid(10));
        QCOMPARE(digest.noticed.last().id, uuid(14));
        // Six failed runs are recent enough, and the newest three are kept.
        QCOMPARE(digest.failed.size(), 3);
        QCOMPARE(digest.failed[0].id, uuid(30)); // a date after now counts, newest first
        QCOMPARE(digest.failed[1].id, uuid(24));
        QCOMPARE(digest.failed[2].id, uuid(23));

        // The two boundary runs are tested alone, because above the newer runs push them out of
        // the five. Run 2 started more than seven days ago, so it is the finish that decides.
        const auto edge = TodayDigest::make({}, {}, {}, {runs[0], runs[1]}, std::nullopt, now);
        QCOMPARE(edge.noticed.size(), 1);
        QCOMPARE(edge.noticed.first().id, uuid(2));
    }

    void waitingSentence_data()
    {
        QTest::addColumn<QList<qint64>>("counts"); // drafts, questions, emails, matches, changes
        QTest::addColumn<bool>("atLeast");
        QTest::addColumn<QString>("sentence");
        // With nothing waiting there is no sentence at all, not one that mentions zero.
        QTest::newRow("nothing") << QList<qint64> {0, 0, 0, 0, 0} << false << QString();
        QTest::newRow("one draft") << QList<qint64> {1, 0, 0, 0, 0} << false << QStringLiteral("1 draft is waiting for you.");
        QTest::newRow("two and one") << QList<qint64> {2, 1, 0, 0, 0} << false
                                     << QStringLiteral("2 drafts and 1 question are waiting for you.");
        QTest::newRow("at least") << QList<qint64> {0, 0, 0, 250, 0} << true
                                  << QStringLiteral("250+ matches are waiting for you.");
        // "At least one" may be more, so 1+ takes the plural noun and verb where a plain 1 would
        // not.
        QTest::newRow("at least one") << QList<qint64> {0, 0, 0, 1, 0} << true
                                      << QStringLiteral("1+ matches are waiting for you.");
        // The flag concerns matches only. Without any, it adds no plus sign to the other counts.
        QTest::newRow("at least, no matches") << QList<qint64> {0, 1, 0, 0, 0} << true
                                              << QStringLiteral("1 question is waiting for you.");
        QTest::newRow("one change") << QList<qint64> {0, 0, 0, 0, 1} << false
                                    << QStringLiteral("1 change is waiting for you.");
        // Each part is singular, yet the verb is "are" because several parts are joined, with
        // commas and "and" before the last.
        QTest::newRow("all ones") << QList<qint64> {1, 1, 1, 1, 1} << false
                                  << QStringLiteral("1 draft, 1 question, 1 email, 1 match and 1 change are waiting for you.");
        QTest::newRow("plurals") << QList<qint64> {0, 0, 3, 2, 4} << false
                                 << QStringLiteral("3 emails, 2 matches and 4 changes are waiting for you.");
    }

    void waitingSentence()
    {
        QFETCH(QList<qint64>, counts);
        QFETCH(bool, atLeast);
        QFETCH(QString, sentence);
        // The count of changes is the last argument, after the flag, although it is simply the
        // fifth number in the row.
        QCOMPARE(TodayDigest::waitingSentence(counts[0], counts[1], counts[2], counts[3], atLeast, counts[4]), sentence);
    }

    void waitingSentenceInNorwegian()
    {
        test::LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // "utkast" is the same in singular and plural and "venter" doesn't change with number, so
        // the Norwegian text needs forms of its own, not the English pattern.
        QCOMPARE(TodayDigest::waitingSentence(2, 1, 0, 0, false, 0),
                 QStringLiteral("2 utkast og 1 spørsmål venter på deg."));
    }
};

WENLO_TEST_MAIN(TestGuidanceToday)
#include "tst_guidance_today.moc"
