// The Today compass: which direction it shows from the first mission and
// vision entries, that it loads again when Review's count changes, the next
// step's texts and facts, and starting the step's talk or opening its
// initiative.

#include "EntryPageFixture.h"

#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Today/NextStepCard.h"
#include "Today/TodayCompass.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

// stepTexts_data keeps whole steps in a test column, and columns travel through QVariant. The
// macro specialises a global template, so it stands outside namespace wenlo and spells the type's
// name in full.
Q_DECLARE_METATYPE(wenlo::Compass::Step)

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// How a mission or vision is prepared: yes meets every condition, and the other three each break
// one. Test rows carry the value as an int with -1 for "no entry", so the enumerators have to stay
// at 0 or above.
enum class Usable { yes, archived, unpublished, blank };

// Builds a mission or vision whose title is simply its type key. For Usable::blank the statement
// argument is ignored, and for Usable::unpublished the version argument is left empty.
Entity directionEntry(const QString &typeKey, const QString &statement, const QString &horizon, Usable usable)
{
    // Blank means spaces around a line break, not an empty string, so a check for emptiness
    // without trimming would take the entry for usable.
    FieldValues fields {{u"statement"_s, FieldValue::text(usable == Usable::blank ? u" \n "_s : statement)}};
    // A null horizon leaves the field out altogether, while a string of spaces is not null and
    // gets stored. The rows need both: QString() for a missing field, three spaces for one that is
    // there but says nothing.
    if (!horizon.isNull())
        fields.insert(u"horizon"_s, FieldValue::text(horizon));
    Entity entity = seedEntry(typeKey, typeKey, fields, 1,
                              usable == Usable::unpublished ? std::nullopt : std::optional<qint64>(1));
    if (usable == Usable::archived)
        entity.status = EntityStatus::archived;
    return entity;
}

// The fields are taken by value and moved on, so a caller's own map stays intact. The entity comes
// back because tests compare its id with the app's selection.
Entity initiative(const QString &title, FieldValues fields)
{
    Entity entity = seedEntry(u"initiative"_s, title, std::move(fields), 1);
    return entity;
}

// Counts from the current local date, so a case stays ahead or overdue whenever the tests run:
// isoDay(-5) is five days ago, isoDay(40) is forty days ahead.
QString isoDay(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate);
}

// Shows a whole compass inside a padded host window. Entries and scripted failures have to be in
// place before make(), because make() waits for the first load to end.
struct CompassFixture : EntryPageFixture {
    explicit CompassFixture(Who who = Who::owner)
        : EntryPageFixture(who)
    {
    }
    // Inserted first, so the next load finds it before the sample's own.
    Entity insert(Entity entity)
    {
        // A later insert lands in front of an earlier one. A test that wants an entry behind
        // another of the same type therefore inserts it first.
        sample->insertEntity(entity);
        return entity;
    }
    // Returns once the first load has ended, whether it succeeded or failed, so tests can check
    // the result straight away. It has to return void, since QTRY_VERIFY leaves the function with
    // a bare return when the wait runs out.
    void make(int width = 760)
    {
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(28, 28, 28, 28);
        // The host is the parent and deletes the compass, so the fixture keeps a plain pointer
        // beside the host's unique_ptr.
        compass = new TodayCompass(environment(), host.get());
        layout->addWidget(compass);
        // The stretch takes up the spare height, which leaves the compass at the top instead of
        // spread over the window's 560 pixels.
        layout->addStretch(1);
        host->resize(width, 560);
        host->show();
        QTRY_VERIFY(compass->isLoaded());
        // The new rows' layout settles.
        QTest::qWait(20);
    }
    // A missing label and an empty one both compare equal to an empty string, so a row that
    // expects no mission line passes either way. Visibility isn't looked at here.
    QString text(const char *name) const
    {
        auto *label = host->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Members of this struct are destroyed before its base, so the widgets go while the app and
    // services behind environment() still exist.
    std::unique_ptr<QWidget> host;
    TodayCompass *compass = nullptr;
};

// Shows the step card by itself, with the step handed in rather than worked out from entries. The
// inherited constructors let a test choose the role, as startButtonByRole does.
struct CardFixture : EntryPageFixture {
    using EntryPageFixture::EntryPageFixture;
    // The card has no parent and is shown as its own window, because isVisible() on its children
    // is true only inside a shown window. A second call destroys the previous card, and with it
    // any reference or button pointer taken from it.
    NextStepCard &make(Compass::Step step)
    {
        card = std::make_unique<NextStepCard>(environment(), std::move(step));
        card->resize(700, 400);
        card->show();
        return *card;
    }
    // Looked up by object name on every call, and null when the card has no such button. A hidden
    // button is still found, which the role test relies on.
    QPushButton *startButton() const { return card->findChild<QPushButton *>(u"nextStepStart"_s); }
    std::unique_ptr<NextStepCard> card;
};

// Fills in just the key, plural name and state of a checklist item. Any key other than "mission"
// gets the name "Vision", so a third type would need its own case here.
ChecklistItem item(const QString &key, ChecklistItem::State state)
{
    ChecklistItem checklistItem;
    checklistItem.type.key = key;
    checklistItem.type.pluralName = key == u"mission" ? u"Mission"_s : u"Vision"_s;
    checklistItem.state = state;
    return checklistItem;
}

} // namespace

class TestTodayCompass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this slot by its name and runs it after each test function and after each data
    // row.
    void cleanup() { settleEvents(); }

    // A row gives the state of the entries and the line they should lead to. A usable vision wins
    // and carries the mission as a second line; without one the mission takes the main place;
    // without either there is no line at all.
    void directionFromFirstEntries_data()
    {
        QTest::addColumn<int>("vision");       // Usable, or -1 for none
        QTest::addColumn<QString>("horizon");
        QTest::addColumn<bool>("secondVisionUsable");
        QTest::addColumn<bool>("missionUsable");
        QTest::addColumn<QString>("heading");   // empty: no direction line
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("missionLine");
        QTest::addColumn<QString>("tooltip");

        // This is the sample workspace's own mission statement, which no test inserts. It has to
        // match the sample word for word.
        const QString mission = u"Give every company a memory its people and agents can trust."_s;
        const QString vision = u"Every company runs on what it knows."_s;
        // The horizon is stored with spaces around it and appears trimmed: " 2030 " becomes "·
        // 2030" in the heading.
        QTest::newRow("vision with horizon, and mission")
            << int(Usable::yes) << u" 2030 "_s << false << true << u"WHERE WE'RE HEADED · 2030"_s << vision
            << u"Our mission: "_s + mission << u"Open our vision"_s;
        // A horizon of nothing but spaces drops the separator too, so the heading doesn't end in a
        // dangling "·".
        QTest::newRow("vision, horizon of spaces") << int(Usable::yes) << u"   "_s << false << true
                                                   << u"WHERE WE'RE HEADED"_s << vision << u"Our mission: "_s + mission
                                                   << u"Open our vision"_s;
        // Here the horizon field is missing, not blank, and the mission in front is archived, so
        // both the year and the mission line fall away.
        QTest::newRow("vision alone") << int(Usable::yes) << QString() << false << false << u"WHERE WE'RE HEADED"_s
                                      << vision << QString() << u"Open our vision"_s;
        // Three kinds of unusable vision, one outcome. The horizon is still 2030 in these rows,
        // which shows that it doesn't slip into the mission's heading, and the mission isn't
        // repeated as a second line under itself.
        for (const auto &[name, usable] : {std::pair {"blank", Usable::blank}, std::pair {"archived", Usable::archived},
                                           std::pair {"unpublished", Usable::unpublished}})
            QTest::newRow(qPrintable(u"vision "_s + QLatin1StringView(name) + u": the mission"_s))
                << int(usable) << u"2030"_s << false << true << u"OUR MISSION"_s << mission << QString()
                << u"Open our mission"_s;
        // A usable vision sits behind an archived one. The compass doesn't search on for it but
        // turns to the mission.
        QTest::newRow("only the first vision counts")
            << int(Usable::archived) << QString() << true << true << u"OUR MISSION"_s << mission << QString()
            << u"Open our mission"_s;
        // An empty heading tells the test to expect no direction line. This row has a blank
        // vision, while the next one inserts none and so relies on the sample having no usable
        // vision in front.
        QTest::newRow("neither") << int(Usable::blank) << QString() << false << false << QString() << QString()
                                 << QString() << QString();
        QTest::newRow("no vision, no usable mission") << -1 << QString() << false << false << QString() << QString()
                                                      << QString() << QString();
    }

    void directionFromFirstEntries()
    {
        QFETCH(int, vision);
        QFETCH(QString, horizon);
        QFETCH(bool, secondVisionUsable);
        QFETCH(bool, missionUsable);
        QFETCH(QString, heading);
        QFETCH(QString, statement);
        QFETCH(QString, missionLine);
        QFETCH(QString, tooltip);

        CompassFixture f;
        // The sample's mission is usable, so "not usable" is made by putting an archived one in
        // front of it. That works because just the first entry of a type counts.
        if (!missionUsable)
            f.insert(directionEntry(u"mission"_s, u"Old mission"_s, {}, Usable::archived));
        // Inserted before the row's main vision, so it ends up behind it.
        if (secondVisionUsable)
            f.insert(directionEntry(u"vision"_s, u"A later vision"_s, {}, Usable::yes));
        // Usable::yes is 0, so the test is for 0 or above; -1 inserts nothing. The statement
        // repeats the text expected by the data rows.
        if (vision >= 0)
            f.insert(directionEntry(u"vision"_s, u"Every company runs on what it knows."_s, horizon, Usable(vision)));
        f.make();

        // The next step has to be there in every row, with or without a direction line above it.
        QVERIFY(f.compass->nextStepCard());
        QVERIFY(f.compass->nextStepCard()->isVisible());
        DirectionLine *line = f.compass->directionLine();
        // With nothing to show, the line is absent, not hidden: the getter returns null, and code
        // that uses it has to check.
        if (heading.isEmpty()) {
            QVERIFY(!line);
            return;
        }
        QVERIFY(line && line->isVisible());
        QCOMPARE(f.text("directionHeading"), heading);
        QCOMPARE(f.text("directionStatement"), statement);
        QCOMPARE(f.text("directionMission"), missionLine);
        QCOMPARE(line->toolTip(), tooltip);
    }

    // The whole row acts as the link, not just its labels, and it leads to the entry whose
    // statement is shown.
    void clickingTheDirectionOpensItsEntry()
    {
        CompassFixture f;
        const Entity vision = f.insert(directionEntry(u"vision"_s, u"Everyone knows."_s, u"2030"_s, Usable::yes));
        f.make();
        DirectionLine *line = f.compass->directionLine();
        QVERIFY(line);
        // Between the lines counts too: the row's middle, left of the text.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
        // Both halves matter: the sidebar moves to the vision type, and the entry picked there is
        // the inserted one, compared by id.
        QCOMPARE(f.app->selection(), SidebarItem::type(u"vision"_s));
        QCOMPARE(f.app->selectedEntityID(), std::optional<QUuid>(vision.id));
    }

    // A load that fails still counts as ended, or make() would run into its time limit. It leaves
    // no direction and no initiatives, yet the step card stays.
    void failedLoadsShowTheStepAlone()
    {
        CompassFixture f;
        // Failures are keyed by the name of the service call and set before make(), so the very
        // first load meets them.
        f.script->failures.insert(u"entities"_s, WenloError::server(u"unavailable"_s));
        f.make();
        QVERIFY(!f.compass->directionLine());
        QVERIFY(!f.compass->direction());
        QVERIFY(f.compass->initiatives().isEmpty());
        QVERIFY(f.compass->nextStepCard() && f.compass->nextStepCard()->isVisible());
    }

    // Changes the data first and the inbox second, then checks that the change in the inbox
    // brought the new data in.
    void reviewCountChangeLoadsAgain()
    {
        CompassFixture f;
        f.make();
        // With nothing inserted, the sample's mission is the direction. The vision added below has
        // to replace it after the second load.
        QCOMPARE(f.compass->direction()->kind, u"Mission"_s);
        // One load makes three "entities" calls. After the inbox changes the count must be 3 + 3 =
        // 6, which shows a single reload and not several.
        const auto loads = f.script->count(u"entities"_s);
        QCOMPARE(loads, 3);
        f.insert(directionEntry(u"vision"_s, u"Everyone knows."_s, {}, Usable::yes));
        // The spy is set up before the inbox changes, so it also catches a load that ends at once.
        QSignalSpy ended(f.compass, &TodayCompass::loadEnded);
        QList<Draft> inbox = f.app->inbox();
        // A draft arrives in Review.
        Draft draft;
        draft.id = QUuid::createUuid();
        inbox.append(draft);
        f.app->setInbox(inbox);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(f.script->count(u"entities"_s), loads + 3);
        QCOMPARE(f.compass->direction()->kind, u"Vision"_s);
        QCOMPARE(f.text("directionStatement"), u"Everyone knows."_s);
    }

    // Takes four pictures, two widths in light and dark, with names such as
    // today-compass-520-dark. There are no comparisons here; the long vision statement is there to
    // make the text wrap.
    void screenshots()
    {
        CompassFixture f;
        f.insert(initiative(u"Open the Bergen shop"_s,
                            {{u"status"_s, FieldValue::text(u"In progress"_s)},
                             {u"goal"_s, FieldValue::text(u"A second shop that pays for itself within a year."_s)},
                             {u"serves"_s, FieldValue::text(u"Every company runs on what it knows"_s)},
                             {u"metric"_s, FieldValue::text(u"Monthly revenue"_s)},
                             {u"target"_s, FieldValue::text(u"NOK 400 000"_s)},
                             {u"due"_s, FieldValue::text(isoDay(40))}}));
        f.insert(directionEntry(u"vision"_s,
                                u"Every company runs on what it knows, and every person and agent in it can find, "
                                u"trust and improve that knowledge."_s,
                                u"2030"_s, Usable::yes));
        f.make();
        for (const int width : {760, 520}) {
            for (const auto appearance : {Appearance::light, Appearance::dark}) {
                applyAppearance(appearance);
                const QString name = u"today-compass-%1%2"_s.arg(width).arg(
                    appearance == Appearance::dark ? u"-dark"_s : QString());
                screenshot(*f.host, name, {width, 560});
            }
        }
        // The appearance applies to the application, not to this fixture, so it is put back to
        // light for the tests that follow.
        applyAppearance(Appearance::light);
    }

    // Expected wording for every kind of step used in this file. The texts are written out in
    // full, so a change of wording on the card has to be made here as well.
    void stepTexts_data()
    {
        QTest::addColumn<Compass::Step>("step");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("button");

        // The started and not started rows share this text: the item's state changes the title,
        // not the reason given below it.
        const QString missionWhy = u"Why does your company exist? Everything Wenlo suggests is measured against it, so "
                                   u"it comes first. A short conversation is enough."_s;
        const QString visionWhy = u"What does it look like when you succeed, and by when? Wenlo uses it to choose what "
                                  u"moves you forward most."_s;
        // Starts with a space because it is appended to the sentence that says what is there
        // already.
        const QString writeThem = u" Wenlo works out the rules and procedures a company that sells what you sell "
                                  u"needs, and writes them with you, one at a time."_s;
        using S = ChecklistItem::State;
        QTest::newRow("mission started") << Compass::Step::setDirection(item(u"mission"_s, S::started)) << u"NEXT STEP"_s
                                         << u"Finish your mission"_s << missionWhy << u"Work it out with Wenlo"_s;
        QTest::newRow("mission not started")
            << Compass::Step::setDirection(item(u"mission"_s, S::notStarted)) << u"NEXT STEP"_s
            << u"Put your mission into words"_s << missionWhy << u"Work it out with Wenlo"_s;
        QTest::newRow("vision started") << Compass::Step::setDirection(item(u"vision"_s, S::started)) << u"NEXT STEP"_s
                                        << u"Finish your vision"_s << visionWhy << u"Work it out with Wenlo"_s;
        QTest::newRow("vision not started")
            << Compass::Step::setDirection(item(u"vision"_s, S::notStarted)) << u"NEXT STEP"_s
            << u"Describe where you're headed"_s << visionWhy << u"Work it out with Wenlo"_s;
        // The first number counts policies, the second playbooks. They decide which opening
        // sentence is used but don't appear in the text themselves.
        QTest::newRow("policies only") << Compass::Step::buildPolicies(3, 0) << u"NEXT STEP"_s
                                       << u"Set up your policies and playbooks"_s
                                       << u"You have policies but no playbooks yet."_s + writeThem
                                       << u"See what we need"_s;
        QTest::newRow("playbooks only") << Compass::Step::buildPolicies(0, 2) << u"NEXT STEP"_s
                                        << u"Set up your policies and playbooks"_s
                                        << u"You have playbooks but no policies yet."_s + writeThem
                                        << u"See what we need"_s;
        QTest::newRow("neither") << Compass::Step::buildPolicies(0, 0) << u"NEXT STEP"_s
                                 << u"Set up your policies and playbooks"_s
                                 << u"You don't have any yet."_s + writeThem << u"See what we need"_s;
        // The field holds an ISO date while the card writes month and day in the default locale,
        // so the expected text is formatted through QLocale too. Ten days back makes the "was due"
        // wording true on any day.
        const QDate due = QDate::currentDate().addDays(-10);
        QTest::newRow("behind schedule")
            << Compass::Step::catchUp(initiative(u"Open the Bergen shop"_s,
                                                 {{u"due"_s, FieldValue::text(due.toString(Qt::ISODate))}}))
            << u"NEXT STEP · BEHIND SCHEDULE"_s << u"Open the Bergen shop"_s
            << u"This was due %1. Wenlo can check where it stands and what would get it moving again."_s.arg(
                   QLocale().toString(due, u"MMMM d"_s))
            << u"Get it moving"_s;
        // The goal is shown exactly as stored, outer spaces included.
        QTest::newRow("keep going, goal as stored")
            << Compass::Step::keepGoing(initiative(u"Hire"_s, {{u"goal"_s, FieldValue::text(u" Two people. "_s)}}))
            << u"NEXT STEP"_s << u"Hire"_s << u" Two people. "_s << u"Plan the next step"_s;
        // A goal of spaces counts as none. The empty detail expected here tells the test that the
        // label must be hidden.
        QTest::newRow("start without goal")
            << Compass::Step::start(initiative(u"Hire"_s, {{u"goal"_s, FieldValue::text(u"  "_s)}})) << u"NEXT STEP"_s
            << u"Hire"_s << QString() << u"Plan the first step"_s;
        QTest::newRow("choose next") << Compass::Step::chooseNext() << u"NEXT STEP"_s << u"Choose what to do next"_s
                                     << u"Wenlo suggests two or three things that would move you towards your vision "
                                        u"most, each with how you'll know it worked."_s
                                     << u"What should we do next?"_s;
    }

    void stepTexts()
    {
        QFETCH(Compass::Step, step);
        QFETCH(QString, eyebrow);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, button);

        CardFixture f;
        NextStepCard &card = f.make(step);
        QCOMPARE(child<QLabel>(card, "nextStepEyebrow")->text(), eyebrow);
        QCOMPARE(child<QLabel>(card, "nextStepTitle")->text(), title);
        // The label exists for every step and is hidden when there is nothing to say, so its text
        // is compared only when a detail is expected.
        auto *detailLabel = child<QLabel>(card, "nextStepDetail");
        QCOMPARE(detailLabel->isVisible(), !detail.isEmpty());
        if (!detail.isEmpty())
            QCOMPARE(detailLabel->text(), detail);
        // The accessible name must match exactly, while the visible text may have spaces around it
        // and is trimmed before the comparison.
        QCOMPARE(f.startButton()->accessibleName(), button);
        QCOMPARE(f.startButton()->text().trimmed(), button);
    }

    // Which rows an initiative's fields turn into: what it serves, then metric and target joined
    // on one line, then the due date.
    void initiativeFacts_data()
    {
        // Text fields as "key=value".
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rows");

        const QDate ahead = QDate::currentDate().addDays(20);
        const QString dueAhead = u"Due "_s + QLocale().toString(ahead, u"MMMM d"_s);
        // "serves" is stored with a space and a line break around it and comes out trimmed. Metric
        // and target share a row, as in "Revenue · NOK 1M".
        QTest::newRow("everything, due ahead")
            << QStringList {u"serves= Growth \n"_s, u"metric=Revenue"_s, u"target=NOK 1M"_s,
                            u"due="_s + ahead.toString(Qt::ISODate)}
            << QStringList {u"Growth"_s, u"Revenue · NOK 1M"_s, dueAhead};
        QTest::newRow("metric only") << QStringList {u"metric=Revenue"_s} << QStringList {u"Revenue"_s};
        // A metric of spaces counts as missing, so the target stands alone without the "·" in
        // front.
        QTest::newRow("target only, blank metric")
            << QStringList {u"metric=  "_s, u"target=NOK 1M"_s} << QStringList {u"NOK 1M"_s};
        // A date five days back gives no row of its own, while the one 20 days ahead in the first
        // case does.
        QTest::newRow("overdue: no due row")
            << QStringList {u"serves=Growth"_s, u"due="_s + isoDay(-5)} << QStringList {u"Growth"_s};
        // The goal isn't one of the facts; the card shows it as the step's detail.
        QTest::newRow("none") << QStringList {u"goal=Something"_s} << QStringList {};
    }

    void initiativeFacts()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rows);
        FieldValues values;
        // Splits at the first "=" and keeps everything after it, so a value may contain "="
        // itself: "target=NOK 1M" gives the key "target" and the value "NOK 1M".
        for (const QString &field : fields)
            values.insert(field.section(u'=', 0, 0), FieldValue::text(field.section(u'=', 1)));
        CardFixture f;
        NextStepCard &card = f.make(Compass::Step::keepGoing(initiative(u"Hire"_s, values)));
        auto *facts = card.findChild<InitiativeFacts *>();
        QVERIFY(facts);
        QCOMPARE(facts->rows(), rows);
        // With no rows the facts widget still exists but is hidden, unlike the compass's direction
        // line, which is then null.
        QCOMPARE(facts->isVisible(), !rows.isEmpty());
    }

    // Pictures of two steps: a late initiative with a long title at two widths, then a direction
    // step at the narrow width only.
    void nextStepScreenshots()
    {
        CardFixture f;
        f.allowClaude();
        const Entity late = initiative(u"Move the warehouse to Drammen before the spring season starts"_s,
                                       {{u"serves"_s, FieldValue::text(u"Deliver within two days anywhere in Norway"_s)},
                                        {u"metric"_s, FieldValue::text(u"Delivery time"_s)},
                                        {u"target"_s, FieldValue::text(u"2 days"_s)},
                                        {u"due"_s, FieldValue::text(isoDay(-12))}});
        NextStepCard &card = f.make(Compass::Step::catchUp(late));
        for (const int width : {760, 520}) {
            for (const auto appearance : {Appearance::light, Appearance::dark}) {
                applyAppearance(appearance);
                screenshot(card, u"today-next-step-behind-%1%2"_s.arg(width).arg(
                                     appearance == Appearance::dark ? u"-dark"_s : QString()),
                           {width, 340});
            }
        }
        // The same card takes on the new step in place, so the reference from make() stays valid.
        card.setStep(Compass::Step::setDirection(item(u"vision"_s, ChecklistItem::State::notStarted)));
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            applyAppearance(appearance);
            screenshot(card, u"today-next-step-direction%1"_s.arg(appearance == Appearance::dark ? u"-dark"_s : QString()),
                       {520, 300});
        }
        applyAppearance(Appearance::light);
    }

    // Owners and editors may start the step's talk, viewers may not. The role is kept as an int
    // and cast back in the test.
    void startButtonByRole_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("offered");
        QTest::newRow("owner") << int(Who::owner) << true;
        QTest::newRow("editor") << int(Who::editor) << true;
        QTest::newRow("viewer") << int(Who::viewer) << false;
    }

    void startButtonByRole()
    {
        QFETCH(int, who);
        QFETCH(bool, offered);
        CardFixture f {Who(who)};
        const Entity hire = initiative(u"Hire"_s, {});
        NextStepCard &card = f.make(Compass::Step::start(hire));
        // For a viewer the button is hidden, not removed, so looking it up still works.
        QCOMPARE(f.startButton()->isVisible(), offered);
        // Every role opens the initiative.
        auto *open = child<QAbstractButton>(card, "openInitiative");
        QVERIFY(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(f.app->selection(), SidebarItem::type(u"initiative"_s));
        QCOMPARE(f.app->selectedEntityID(), std::optional<QUuid>(hire.id));

        // Signed out: no start.
        f.app->signOut();
        // Signing out may take effect a little later, hence the wait. In the viewer row the button
        // is hidden already and this passes at once.
        QTRY_VERIFY(!f.startButton()->isVisible());
    }

    // Follows one button through its states: no conversation yet, a reply under way, and a
    // finished conversation that a new start replaces. The tooltip changes with them.
    void startingTalksOnTheConversationScreen()
    {
        CardFixture f;
        f.allowClaude();
        NextStepCard &card = f.make(Compass::Step::buildPolicies(0, 0));
        // Setting up policies belongs to no initiative, so the link to one is hidden.
        QVERIFY(!child<QAbstractButton>(card, "openInitiative")->isVisible());
        QPushButton *start = f.startButton();
        QCOMPARE(start->toolTip(), u"Opens a conversation with Wenlo"_s);

        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        // The conversation shows the short title as the user's message, while the engine is sent
        // the longer prompt checked below.
        QCOMPARE(userTexts(*f.conversation), QStringList {Compass::policiesTitle()});
        // The channel opens and the message goes out after the click has returned, so both are
        // waited for.
        QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
        QTRY_VERIFY(!f.conversationEngine.channels.first()->sent.isEmpty());
        QVERIFY(f.conversationEngine.channels.first()->sent.first().contains(Compass::policiesPrompt()));
        // While the reply runs the button waits.
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->toolTip(), u"Wenlo is still replying"_s);

        // Ends the scripted reply. Without it the button would stay disabled and the second click
        // would do nothing.
        f.conversationEngine.channels.first()->finishTurn();
        QTRY_VERIFY(start->isEnabled());
        QCOMPARE(start->toolTip(), u"Starts a new conversation. Your current one is saved in History."_s);
        // The first click left the conversation selected. Moving back to Today makes the final
        // selection check prove that the second click opens it again.
        f.app->setSelection(SidebarItem::today());
        card.setStep(Compass::Step::chooseNext());
        QTest::mouseClick(start, Qt::LeftButton);
        // A fresh conversation holds only the new talk.
        QCOMPARE(userTexts(*f.conversation), QStringList {u"What should we do next?"_s});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
    }

    // Without consent a click asks first and sends nothing. Once the user accepts, the talk begins
    // without a second click.
    void startingWaitsForConsent()
    {
        CardFixture f;
        NextStepCard &card = f.make(Compass::Step::chooseNext());
        QTest::mouseClick(f.startButton(), Qt::LeftButton);
        QVERIFY(f.claude->isAsking());
        // The step of the click, though the card shows another by now.
        card.setStep(Compass::Step::buildPolicies(1, 0));
        // Nothing may reach the conversation while the question is open, and changing the card's
        // step doesn't answer it.
        QVERIFY(userTexts(*f.conversation).isEmpty());
        ClaudeAccount account;
        account.email = u"ada@acme.no"_s;
        // Claude Code is made ready and signed in before accept(), so the consent is followed by
        // the start at once.
        f.claude->setStatus(ClaudeCodeStatus::ready(u"2.1.0"_s, true, account));
        f.claude->accept();
        // The text belongs to the step shown at the click. Reading the card's current step after
        // the consent would give the policies title instead.
        QCOMPARE(userTexts(*f.conversation), QStringList {u"What should we do next?"_s});
    }
};

// The test class with Q_OBJECT lives in this .cpp, so its moc file has to be included below, after
// the class is complete.
WENLO_WIDGET_TEST_MAIN(TestTodayCompass)
#include "tst_today_compass.moc"
