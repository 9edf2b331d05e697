/*
 * Checks how Compass picks the company's direction from its mission and vision, and the one next
 * step to suggest from the checklist, the entry counts and the initiatives. Small builder
 * functions make entries in memory with fixed ids, so the inputs and the expected results can be
 * built apart and still compare equal. Each data table varies one condition at a time, and the row
 * names tell which rule decides. The last tests cover what a chosen step hands on to a
 * conversation, and that steps differ by case and by payload, which the comparisons in the
 * nextStep table rest on.
 */
#include "TestSupport.h"

#include "WenloKit/Conversation/Compass.h"
#include "WenloKit/Guidance/Initiatives.h"

#include <QtTest>

using namespace wenlo;
using namespace Qt::StringLiterals;
using test::utc;
using test::uuid;

namespace {

// A version is set because a mission or vision without one is passed over. Without a title the
// entry is named after its number, so entry 4 is "E4", which tells entries apart when a comparison
// fails.
Entity entry(int n, const QString &typeKey, const QString &title = {})
{
    Entity e;
    e.id = uuid(n);
    e.typeKey = typeKey;
    e.title = title.isEmpty() ? u"E%1"_s.arg(n) : title;
    e.version = 1;
    return e;
}

// Works on its own copy, so a shared entry such as the vision can be varied without changing the
// other rows. A field that is already set is replaced.
Entity with(Entity e, const QString &key, FieldValue value)
{
    e.fields.insert(key, std::move(value));
    return e;
}

Entity statement(int n, const QString &typeKey, const QString &text)
{
    return with(entry(n, typeKey), u"statement"_s, FieldValue::text(text));
}

Entity initiative(int n, const QString &status, const QString &due = {})
{
    Entity e = with(entry(n, Initiatives::typeKey.toString()), u"status"_s, FieldValue::text(status));
    // Without a date the field is absent, not an empty text.
    return due.isEmpty() ? e : with(e, u"due"_s, FieldValue::text(due));
}

ChecklistItem item(const QString &key, ChecklistItem::State state)
{
    ChecklistItem i;
    i.type.key = key;
    i.type.name = key;
    i.type.pluralName = key + u"s"_s;
    i.state = state;
    // The prompt contains the key, so a step that hands on another item's prompt would be noticed.
    i.prompt = u"Interview about "_s + key;
    return i;
}

using State = ChecklistItem::State;
using Counts = QHash<QString, qint64>;

} // namespace

namespace QTest {
// QCOMPARE calls this to print both steps when they differ; a dash stands for a payload the step
// doesn't have. It has to be declared before the first comparison of steps, or the general
// template would be used there. QTest frees the text with delete[], hence qstrdup.
template <>
char *toString(const Compass::Step &step)
{
    const auto entryTitle = step.entry() ? step.entry()->title : u"-"_s;
    const auto itemKey = step.checklistItem() ? step.checklistItem()->type.key : u"-"_s;
    const auto counts = step.counts() ? u"%1/%2"_s.arg(step.counts()->policies).arg(step.counts()->playbooks) : u"-"_s;
    // The three texts go in with a single arg call, so a percent sign and digit in an entry's
    // title is not taken for a placeholder.
    return qstrdup(u"case %1, item %2, counts %3, entry %4"_s.arg(int(step.stepCase())).arg(itemKey, counts, entryTitle)
                       .toUtf8());
}
} // namespace QTest

Q_DECLARE_METATYPE(std::optional<wenlo::Entity>)
Q_DECLARE_METATYPE(std::optional<wenlo::Compass::Direction>)
Q_DECLARE_METATYPE(wenlo::Compass::Step)

class TestConversationCompass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directions_data()
    {
        QTest::addColumn<std::optional<Entity>>("mission");
        QTest::addColumn<std::optional<Entity>>("vision");
        QTest::addColumn<std::optional<Compass::Direction>>("expected");

        // The mission is given a horizon on purpose: the expected direction has none, which shows
        // that the field is read for a vision only.
        const Entity mission = with(statement(1, u"mission"_s, u"\n  Feed the town well. \n"_s), u"horizon"_s,
                                    FieldValue::text(u"2030"_s));
        const Entity vision = with(statement(2, u"vision"_s, u" Every table full "_s), u"horizon"_s,
                                   FieldValue::text(u"\t2035 \n"_s));
        // The direction keeps the entry with its fields as stored, while the texts beside it are
        // trimmed: "\t2035 \n" becomes "2035".
        const Compass::Direction fromMission {mission, u"Mission"_s, u"Feed the town well."_s, {}};
        const Compass::Direction fromVision {vision, u"Vision"_s, u"Every table full"_s, u"2035"_s};

        // Each variant below breaks one condition of an otherwise usable vision: it has to be
        // unarchived, have a version and hold a statement that is text. The last condition is that
        // the statement isn't blank, which has a row of its own.
        Entity archived = vision;
        archived.status = EntityStatus::archived;
        Entity unversioned = vision;
        unversioned.version.reset();
        const Entity numberStatement = with(vision, u"statement"_s, FieldValue::number(3));
        const Entity listHorizon = with(vision, u"horizon"_s, FieldValue::list({u"2035"_s}));
        Entity noStatement = vision;
        noStatement.fields.remove(u"statement"_s);

        // Each value must have exactly the type of its column, so plain entries are wrapped in
        // std::optional.
        QTest::newRow("vision wins") << std::optional(mission) << std::optional(vision) << std::optional(fromVision);
        QTest::newRow("mission alone, horizon ignored")
            << std::optional(mission) << std::optional<Entity>() << std::optional(fromMission);
        QTest::newRow("blank vision statement")
            << std::optional(mission) << std::optional(statement(2, u"vision"_s, u"  \n "_s))
            << std::optional(fromMission);
        QTest::newRow("archived vision") << std::optional(mission) << std::optional(archived)
                                         << std::optional(fromMission);
        QTest::newRow("vision without version")
            << std::optional(mission) << std::optional(unversioned) << std::optional(fromMission);
        QTest::newRow("statement not text")
            << std::optional(mission) << std::optional(numberStatement) << std::optional(fromMission);
        QTest::newRow("statement missing")
            << std::optional(mission) << std::optional(noStatement) << std::optional(fromMission);
        // An unusable horizon costs only the horizon. The vision itself still counts, unlike one
        // with an unusable statement.
        QTest::newRow("horizon not text") << std::optional<Entity>() << std::optional(listHorizon)
                                          << std::optional(Compass::Direction {listHorizon, u"Vision"_s,
                                                                               u"Every table full"_s, {}});
        QTest::newRow("vision without horizon")
            << std::optional<Entity>() << std::optional(statement(3, u"vision"_s, u"Far"_s))
            << std::optional(Compass::Direction {statement(3, u"vision"_s, u"Far"_s), u"Vision"_s, u"Far"_s, {}});
        // The mission has an empty statement and the vision is archived, so there is nothing left
        // to fall back on and the result is empty.
        QTest::newRow("neither usable") << std::optional(statement(1, u"mission"_s, QString()))
                                        << std::optional(archived) << std::optional<Compass::Direction>();
        QTest::newRow("nothing") << std::optional<Entity>() << std::optional<Entity>()
                                 << std::optional<Compass::Direction>();
    }

    void directions()
    {
        QFETCH(std::optional<Entity>, mission);
        QFETCH(std::optional<Entity>, vision);
        QFETCH(std::optional<Compass::Direction>, expected);
        QCOMPARE(Compass::directions(mission, vision), expected);
    }

    void nextStep_data()
    {
        QTest::addColumn<QList<ChecklistItem>>("checklist");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<QList<Entity>>("initiatives");
        QTest::addColumn<Compass::Step>("expected");

        const auto missionTodo = item(u"mission"_s, State::notStarted);
        const auto missionDone = item(u"mission"_s, State::done);
        const auto visionStarted = item(u"vision"_s, State::started);
        const auto visionDone = item(u"vision"_s, State::done);
        // The unfinished pricing item comes first to show that only the mission and vision items
        // can hold up the later steps.
        const QList<ChecklistItem> directionDone {item(u"pricing"_s, State::notStarted), missionDone, visionDone};
        const Counts enough {{u"policy"_s, 2}, {u"playbook"_s, 1}};

        // Now is 2025-06-10 at noon.
        const Entity overdue = initiative(1, u"  IN PROGRESS "_s, u"2025-06-08"_s);
        // The due dates lie around the fixed day: June 8 is overdue, June 10 is still in time and
        // June 11 is a day ahead.
        const Entity dueToday = initiative(2, u"In progress"_s, u"2025-06-10"_s);
        const Entity dueTomorrow = initiative(3, u"in progress"_s, u"2025-06-11"_s);
        const Entity inProgressUndated = initiative(4, u"In progress"_s);
        const Entity planned = initiative(5, u"Planned"_s, u"2025-07-01"_s);
        const Entity idea = initiative(6, u"Idea"_s);
        const Entity doneLate = initiative(7, u"Done"_s, u"2025-01-01"_s);
        Entity archivedLate = initiative(8, u"Planned"_s, u"2025-01-01"_s);
        // Archived by the entry's own status, while its status field still says "Planned", so the
        // field alone can't decide.
        archivedLate.status = EntityStatus::archived;
        const Entity overduePlanned = initiative(9, u"Planned"_s, u"2025-05-01"_s);
        const Entity pausedLate = initiative(10, u"paused"_s, u"2025-01-01"_s);

        QTest::newRow("mission to work out") << QList {visionDone, missionTodo} << enough << QList<Entity>()
                                             << Compass::Step::setDirection(missionTodo);
        // Direction comes before everything else: an item that is merely started wins over an
        // overdue initiative.
        QTest::newRow("vision started") << QList {missionDone, visionStarted} << Counts() << QList {overdue}
                                        << Compass::Step::setDirection(visionStarted);
        // Only the first item of a type is looked at. It is done, so the second mission item
        // doesn't ask for a direction, and with no counts or initiatives the fallback is left.
        QTest::newRow("first mission item decides")
            << QList {missionDone, missionTodo, visionDone} << Counts() << QList<Entity>()
            << Compass::Step::chooseNext();
        QTest::newRow("no direction items") << QList {item(u"pricing"_s, State::notStarted)} << Counts()
                                            << QList<Entity>() << Compass::Step::chooseNext();
        // Policies and playbooks come after the direction and before any initiative, even an
        // overdue one. The step carries both counts.
        QTest::newRow("no playbooks") << directionDone << Counts {{u"policy"_s, 3}, {u"playbook"_s, 0}}
                                      << QList {overdue} << Compass::Step::buildPolicies(3, 0);
        // A missing count is unknown, not zero. Even with 0 policies the step is skipped, so
        // nobody is told to build playbooks that may exist already.
        QTest::newRow("playbook count missing")
            << directionDone << Counts {{u"policy"_s, 0}} << QList<Entity>() << Compass::Step::chooseNext();
        // This initiative's status is written "  IN PROGRESS ", so the row also shows that case
        // and outer spaces don't matter. Its place at the end of the list doesn't either.
        QTest::newRow("overdue before in progress")
            << directionDone << enough << QList {inProgressUndated, planned, overdue}
            << Compass::Step::catchUp(overdue);
        // A planned initiative can be overdue too, and then goes before one in progress.
        QTest::newRow("overdue planned before in progress")
            << directionDone << enough << QList {inProgressUndated, overduePlanned}
            << Compass::Step::catchUp(overduePlanned);
        QTest::newRow("due today is not overdue") << directionDone << enough << QList {planned, dueToday}
                                                  << Compass::Step::keepGoing(dueToday);
        // Of the undated one, June 11 and June 10, the last is picked: the earliest date wins, and
        // having no date ranks behind having one.
        QTest::newRow("in progress by earliest due date")
            << directionDone << enough << QList {inProgressUndated, dueTomorrow, dueToday}
            << Compass::Step::keepGoing(dueToday);
        QTest::newRow("planned to start") << directionDone << enough << QList {idea, planned}
                                          << Compass::Step::start(planned);
        QTest::newRow("only ideas") << directionDone << enough << QList {idea, initiative(11, u"idea"_s)}
                                    << Compass::Step::chooseNext();
        // Three of these dates are long past, yet being late counts for nothing once an initiative
        // is done, archived or paused. Ideas are not offered as something to start.
        QTest::newRow("finished and archived left out")
            << directionDone << enough << QList {doneLate, archivedLate, pausedLate, idea}
            << Compass::Step::chooseNext();
    }

    void nextStep()
    {
        QFETCH(QList<ChecklistItem>, checklist);
        QFETCH(Counts, counts);
        QFETCH(QList<Entity>, initiatives);
        QFETCH(Compass::Step, expected);
        // The time is passed in, so the result doesn't depend on the day the test runs.
        QCOMPARE(Compass::nextStep(checklist, counts, initiatives, utc("2025-06-10T12:00:00Z")), expected);
    }

    void stepConversation_data()
    {
        QTest::addColumn<Compass::Step>("step");
        QTest::addColumn<std::optional<Entity>>("entry");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");

        const auto mission = item(u"mission"_s, State::started);
        Entity launch = initiative(1, u"Planned"_s);
        launch.title = u"Open a café"_s;
        // The id has letters in it and is written in small ones here, which shows that the prompt
        // gives it in capitals.
        launch.id = QUuid(u"0199a000-00ab-7000-8000-00000000cdef"_s);
        const QString launchPrompt =
            u"Help me move our initiative “Open a café” forward. Read it with get_entry (id "
            u"0199A000-00AB-7000-8000-00000000CDEF), and our vision, mission and the metric it's measured by. In a "
            u"few lines, tell me where it stands against its target, then suggest the one concrete next step for "
            u"this week and who should take it. If its plan, status or due date should change, propose an update to "
            u"the initiative."_s;
        const QString launchTitle = u"Help me move “Open a café” forward."_s;

        QTest::newRow("setDirection") << Compass::Step::setDirection(mission) << std::optional<Entity>()
                                      << mission.prompt << interviewTitle(mission.type);
        // The prompt is the same whatever the counts are; they matter only for telling steps
        // apart.
        QTest::newRow("buildPolicies") << Compass::Step::buildPolicies(0, 4) << std::optional<Entity>()
                                       << Compass::policiesPrompt() << u"Which policies and playbooks do we need?"_s;
        // Catching up, keeping going and starting all open the same conversation about the entry.
        // Only the case differs, so the three rows share one prompt and title.
        QTest::newRow("catchUp") << Compass::Step::catchUp(launch) << std::optional(launch) << launchPrompt
                                 << launchTitle;
        QTest::newRow("keepGoing") << Compass::Step::keepGoing(launch) << std::optional(launch) << launchPrompt
                                   << launchTitle;
        QTest::newRow("start") << Compass::Step::start(launch) << std::optional(launch) << launchPrompt
                               << launchTitle;
        QTest::newRow("chooseNext") << Compass::Step::chooseNext() << std::optional<Entity>()
                                    << Initiatives::nextStepsPrompt() << Initiatives::nextStepsTitle();
    }

    void stepConversation()
    {
        QFETCH(Compass::Step, step);
        QFETCH(std::optional<Entity>, entry);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        // Only the three steps about an initiative have an entry; the others return an empty
        // optional.
        QCOMPARE(step.entry(), entry);
        QCOMPARE(step.prompt(), prompt);
        QCOMPARE(step.title(), title);
    }

    void stepsDifferByCaseAndPayload()
    {
        const Entity launch = initiative(1, u"Planned"_s);
        QVERIFY(Compass::Step::start(launch) != Compass::Step::keepGoing(launch));
        // Both add up to one, so the two counts have to be compared each on its own.
        QVERIFY(Compass::Step::buildPolicies(0, 1) != Compass::Step::buildPolicies(1, 0));
        // Equality takes the entry as stored: one trailing space makes the steps differ, although
        // nextStep ignores such spaces when it reads a status.
        QVERIFY(Compass::Step::start(launch) != Compass::Step::start(initiative(1, u"Planned "_s)));
    }
};

// Nothing here needs a window system, so the tests run on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestConversationCompass)
#include "tst_conversation_compass.moc"
