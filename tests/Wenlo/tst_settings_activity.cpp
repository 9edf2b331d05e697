// The Activity tab: pages and "Show older", the filters, the empty and
// failed states, where a row leads, and a workspace switch while a page is
// on its way.

#include "PeopleFixture.h"

#include "Common/Appearance.h"
#include "Common/SettingsForm.h"
#include "Settings/ActivityView.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace wenlo;
using namespace Qt::StringLiterals;
using test::PeopleFixture;

namespace {

// `count` events, newest first, ids falling from `newest`, an hour apart
// from now back.
QList<ActivityEvent> eventsFrom(qint64 newest, int count, const QString &actor = QStringLiteral("Ada"))
{
    // Ids and times fall together: eventsFrom(1000, 230) gives 1000 down to 771, with 900 at index
    // 100. The time is taken once, before the loop, so the gaps are exactly an hour and 230 events
    // reach back more than nine days.
    QList<ActivityEvent> events;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        ActivityEvent event;
        event.id = newest - i;
        event.action = QStringLiteral("entity.version.propose");
        event.targetKind = QStringLiteral("entity");
        event.targetID = QUuid::createUuid();
        event.targetTitle = QStringLiteral("Entry %1").arg(event.id);
        event.actorName = actor;
        event.at = now.addSecs(-3600 * i);
        events.append(event);
    }
    return events;
}

// Builds one event from just the fields a test cares about. An empty actor stands for something
// nobody did by hand, and without a target kind and id the event points at nothing.
ActivityEvent logEvent(qint64 id, QString action, QString actor, QString via = {}, QString targetKind = {},
    std::optional<QUuid> target = std::nullopt, QString title = {})
{
    ActivityEvent e;
    e.id = id;
    e.action = std::move(action);
    e.actorName = std::move(actor);
    e.actorVia = std::move(via);
    e.targetKind = std::move(targetKind);
    e.targetID = target;
    e.targetTitle = std::move(title);
    // Places the event 50 minus its id minutes ago, so a higher id is newer: id 9 lies 41 minutes
    // back and id 1 lies 49. Ids have to stay at 50 or below, or the event would lie in the
    // future.
    e.at = QDateTime::currentDateTimeUtc().addSecs(-60 * (50 - id));
    return e;
}

// Rows of events shown, by their ids ("event-12").
QStringList rowIDs(const QWidget &view)
{
    // Rows come in the order of the object tree, not by their place on the screen. The comparisons
    // below therefore count on the view creating its rows from top to bottom. A row that gathers
    // syncs has the id "syncs" instead of an event's.
    QStringList ids;
    for (ActivityRowView *row : view.findChildren<ActivityRowView *>())
        ids << row->row().id();
    return ids;
}

// Declare it after the fixture, as the tests here do, so that the view is destroyed before the
// fixture it works with. The lookups search by object name on each call and return null when the
// widget does not exist, which callers do not check.
struct ShownActivity {
    explicit ShownActivity(Environment env)
        : view(std::move(env))
    {
        view.resize(580, 540);
        // Showing the view starts the first load, so by the end of the constructor a request is
        // already under way. Whatever a test wants to hold back or make fail on that first page
        // must be set up earlier.
        view.show();
    }
    QLabel *empty() const { return view.findChild<QLabel *>(QStringLiteral("activityEmpty")); }
    QLabel *error() const { return view.findChild<QLabel *>(QStringLiteral("activityError")); }
    QPushButton *showOlder() const { return view.findChild<QPushButton *>(QStringLiteral("activityShowOlder")); }
    QComboBox *area() const { return view.findChild<QComboBox *>(QStringLiteral("activityArea")); }
    QComboBox *person() const { return view.findChild<QComboBox *>(QStringLiteral("activityPerson")); }
    ActivitySettingsView view;
};

} // namespace

class TestSettingsActivity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    // Pages of 100 newest first; "Show older" appends the next until none is left.
    void pagesOneAfterAnother()
    {
        PeopleFixture f;
        // The second argument is the page size. With 230 events the pages are 100, 100 and 30,
        // which gives the numbers below.
        f.sample->replaceAuditLog(eventsFrom(1000, 230), 100);
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_COMPARE(shown.view.events().size(), 100);
        QCOMPARE(shown.view.events().first().id, 1000);
        QVERIFY(shown.showOlder()->isVisible());
        QTest::mouseClick(shown.showOlder(), Qt::LeftButton);
        QTRY_COMPARE(shown.view.events().size(), 200);
        // The first event of the second page: ids run from 1000, so index 100 must be 900. Any
        // other id would mean that the pages overlap or leave a gap.
        QCOMPARE(shown.view.events().at(100).id, 900);
        QTest::mouseClick(shown.showOlder(), Qt::LeftButton);
        QTRY_COMPARE(shown.view.events().size(), 230);
        // The oldest of the 230 events, 1000 minus 229.
        QCOMPARE(shown.view.events().last().id, 771);
        // With no further position to load from, the button must go too; both are checked, as one
        // could be right without the other.
        QVERIFY(!shown.view.nextBefore());
        QVERIFY(!shown.showOlder()->isVisible());
        // Each of these events has its own row, since only syncs are gathered into one.
        QCOMPARE(rowIDs(shown.view).size(), 230);
        // One request per page. A fourth would mean that the view asked again after the last page
        // or loaded one twice.
        QCOMPARE(f.script->calls.count(QStringLiteral("auditLog")), 3);
    }

    // While the first page is on its way only the filters and the indicator
    // show; a second request is not sent meanwhile.
    void theFirstPageLoading()
    {
        PeopleFixture f;
        f.launch();
        // Has to come before the view is made, since the view sends its first request as soon as
        // it is shown. The gate then keeps the answer back until it is opened.
        test::Gate &held = f.script->hold(QStringLiteral("auditLog"));
        ShownActivity shown(f.environment());
        QVERIFY(shown.view.isLoading());
        QVERIFY(shown.view.findChild<QWidget *>(QStringLiteral("activityLoading"))->isVisible());
        QVERIFY(!shown.showOlder()->isVisible());
        QVERIFY(!shown.empty()->isVisible());
        // Two ways to ask again, a direct call and a hide followed by a show, both while the first
        // request is still held.
        shown.view.load(false);
        shown.view.hide();
        shown.view.show();
        // Counts the requests stopped at the gate. One means that neither of the attempts above
        // sent another.
        QCOMPARE(held.waiting(), 1);
        held.open();
        QTRY_VERIFY(!shown.view.isLoading());
        QVERIFY(!shown.view.findChild<QWidget *>(QStringLiteral("activityLoading"))->isVisible());
    }

    void emptyStates_data()
    {
        QTest::addColumn<QList<ActivityEvent>>("events");
        // The area travels as an int and is turned back into the enum in the test.
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << QList<ActivityEvent>() << int(ActivityLog::Area::everything)
                                     << QStringLiteral("Nothing has happened yet.");
        // The three events are proposals for entries, which the tools area leaves out. The log is
        // thus loaded but nothing of it shows, and the text has to differ from that of an empty
        // log.
        QTest::newRow("all hidden by the area") << eventsFrom(10, 3) << int(ActivityLog::Area::tools)
                                                << QStringLiteral("Nothing matches.");
    }

    void emptyStates()
    {
        QFETCH(QList<ActivityEvent>, events);
        QFETCH(int, area);
        QFETCH(QString, text);
        PeopleFixture f;
        f.sample->replaceAuditLog(events);
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_VERIFY(!shown.view.isLoading());
        // Set after the page has arrived. The checks that follow do not wait, so the filter has to
        // act at once on what is loaded, with no new request.
        shown.view.setArea(ActivityLog::Area(area));
        QVERIFY(shown.empty()->isVisible());
        QCOMPARE(shown.empty()->text(), text);
        QVERIFY(!shown.showOlder()->isVisible());
        QVERIFY(rowIDs(shown.view).isEmpty());
    }

    void areasKeepTheirKinds_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QStringList>("rows");
        // Newest first, but the syncs with ids 5 and 2 have become one row, and it stands last
        // although 5 is the newest event of all.
        QTest::newRow("everything") << int(ActivityLog::Area::everything)
                                    << QStringList {u"event-4"_s, u"event-3"_s, u"event-1"_s, u"syncs"_s};
        QTest::newRow("knowledge") << int(ActivityLog::Area::knowledge) << QStringList {u"event-4"_s};
        QTest::newRow("members and keys") << int(ActivityLog::Area::people) << QStringList {u"event-3"_s};
        QTest::newRow("tools") << int(ActivityLog::Area::tools) << QStringList {u"syncs"_s};
    }

    // The picker narrows by the action's first word; a kind in no list
    // shows only under Everything, and a day's syncs are one row at its end.
    void areasKeepTheirKinds()
    {
        QFETCH(int, area);
        QFETCH(QStringList, rows);
        PeopleFixture f;
        // One event for each case: two syncs that should merge, an entry, a key, and a billing
        // change whose first word belongs to no area.
        f.sample->replaceAuditLog({logEvent(5, QStringLiteral("connection.sync"), {}), logEvent(4, QStringLiteral("entity.version.propose"), QStringLiteral("Ada")),
            logEvent(3, QStringLiteral("api_key.create"), QStringLiteral("Bo")), logEvent(2, QStringLiteral("connection.sync"), {}),
            logEvent(1, QStringLiteral("billing.change"), QStringLiteral("Bo"))});
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_VERIFY(!shown.view.isLoading());
        QComboBox *picker = shown.area();
        picker->setCurrentIndex(picker->findData(area));
        // Changing the index from code does not make a combo box emit activated, which is kept for
        // a choice by the user. The test emits it itself, or the view would never hear of the new
        // area.
        Q_EMIT picker->activated(picker->currentIndex());
        QCOMPARE(rowIDs(shown.view), rows);
    }

    // Labels name the actor, "via" what they used, or Wenlo; the choices are
    // sorted by code unit and a chosen person stays when nobody loaded has it.
    void byWhoDidIt()
    {
        PeopleFixture f(Role::admin);
        // The four events cover the cases of a label: a plain name, a name with the tool it used,
        // a name that differs from the first only in its capital, and no name at all.
        f.sample->replaceAuditLog({logEvent(4, QStringLiteral("entity.create"), QStringLiteral("bo")),
            logEvent(3, QStringLiteral("entity.create"), QStringLiteral("Ada"), QStringLiteral("Claude Code")),
            logEvent(2, QStringLiteral("entity.create"), QStringLiteral("Bo")), logEvent(1, QStringLiteral("entity.create"), QString())});
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_VERIFY(!shown.view.isLoading());
        // By code unit capitals come before small letters, so "bo" lands after "Wenlo" and apart
        // from "Bo". A sort by locale would put the two next to each other. The event without an
        // actor appears as Wenlo.
        QCOMPARE(ActivitySettingsView::people(shown.view.events()),
            (QStringList {u"Ada via Claude Code"_s, u"Bo"_s, u"Wenlo"_s, u"bo"_s}));
        QComboBox *person = shown.person();
        QVERIFY(person->isVisible());
        QCOMPARE(person->itemText(0), QStringLiteral("Anyone"));
        person->setCurrentIndex(person->findData(QStringLiteral("Ada via Claude Code")));
        Q_EMIT person->activated(person->currentIndex());
        QCOMPARE(rowIDs(shown.view), QStringList {u"event-3"_s});

        // From here on nobody in the log matches the chosen person.
        f.sample->replaceAuditLog({logEvent(9, QStringLiteral("entity.create"), QStringLiteral("Cy"))});
        // Hiding and showing makes the view load afresh. The count of 1 below shows that the new
        // page replaced the four old events and was not added to them.
        shown.view.hide();
        shown.view.show();
        QTRY_COMPARE(shown.view.events().size(), 1);
        // The choice has to hold in the view and in the picker alike, even though the new log
        // would not offer this person. With the filter still on, Cy's event is hidden and the
        // empty text says that nothing matches.
        QCOMPARE(shown.view.person(), QStringLiteral("Ada via Claude Code"));
        QCOMPARE(person->currentText(), QStringLiteral("Ada via Claude Code"));
        QCOMPARE(shown.empty()->text(), QStringLiteral("Nothing matches."));
    }

    // Someone who is neither admin nor owner, or an admin who may not see
    // what is restricted, gets no "By" and the short footer.
    void othersSeeTheirOwn_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        QTest::newRow("editor") << Role::editor << Sensitivity::internal;
        // The role alone is not enough: this admin has the same clearance as the editor above and
        // gets the same reduced view.
        QTest::newRow("admin without restricted clearance") << Role::admin << Sensitivity::internal;
    }
    void othersSeeTheirOwn()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        PeopleFixture f(role);
        // Changed before the launch, so that the application signs in with this clearance.
        f.sample->sampleAccount.clearance = clearance;
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_VERIFY(!shown.view.isLoading());
        QVERIFY(!shown.person()->isVisible());
        const auto *filters = shown.view.findChild<FormSection *>(QStringLiteral("activityFilters"));
        QCOMPARE(filters->footerLabel()->text(), QStringLiteral("What you've done in Wenlo. Your private things stay yours."));
    }

    // A failed page says why where the empty text would stand and keeps
    // what was loaded and "Show older"; the next page clears it.
    void aFailedPageKeepsWhatWasLoaded()
    {
        PeopleFixture f;
        // 150 events in pages of 100, so one full page is loaded and 50 events are left for the
        // request that fails.
        f.sample->replaceAuditLog(eventsFrom(500, 150), 100);
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_COMPARE(shown.view.events().size(), 100);
        // Added only after the first page is in, so it hits just the request from "Show older". It
        // stays in force for later requests until it is cleared below.
        f.script->failures.insert(QStringLiteral("auditLog"), WenloError::unreachable(QStringLiteral("Offline.")));
        QTest::mouseClick(shown.showOlder(), Qt::LeftButton);
        QTRY_VERIFY(shown.view.error());
        QVERIFY(shown.error()->isVisible());
        QCOMPARE(shown.error()->text(), WenloError::unreachable(QStringLiteral("Offline.")).message());
        // The failure must not touch the list or the position to go on from; the button has to
        // stay because it is the way to try again.
        QCOMPARE(shown.view.events().size(), 100);
        QVERIFY(shown.showOlder()->isVisible());
        f.script->failures.clear();
        QTest::mouseClick(shown.showOlder(), Qt::LeftButton);
        // The second try goes on where the failed one stood: 100 and the missing 50 make 150, with
        // nothing skipped or loaded twice.
        QTRY_COMPARE(shown.view.events().size(), 150);
        QVERIFY(!shown.view.error());
        QVERIFY(!shown.error()->isVisible());
    }

    // A switch of workspace while the old one's page is on its way: the old
    // page is dropped, the new workspace's log loads and shows.
    void aWorkspaceSwitchShowsTheNewLog()
    {
        PeopleFixture f;
        f.sample->replaceAuditLog(eventsFrom(100, 3, QStringLiteral("Old")));
        // A second service with its own account and log plays the other workspace. Its ids and its
        // actor differ from the first one's, so a row shows at once which log it came from.
        auto other = std::make_shared<SampleCanonService>(QStringLiteral("sample-key"));
        other->replaceAuditLog(eventsFrom(50, 2, QStringLiteral("New")));
        // Listed under the id of the other service's own workspace, so that the account after the
        // switch can be compared with it.
        f.sample->addWorkspace(WorkspaceChoice {other->sampleAccount.workspace.id, QStringLiteral("Other"), Role::owner});
        f.launch();
        f.app->setIsSession(true);
        test::Gate &held = f.script->hold(QStringLiteral("auditLog"));
        ShownActivity shown(f.environment());
        // Waits until the old workspace's request really is at the gate; switching earlier would
        // not test an answer that comes late.
        QTRY_COMPARE(held.waiting(), 1);

        // Must come before the switch, so that the application is given the new workspace's
        // service when it connects again.
        f.serving = other;
        test::awaited(f.app->switchWorkspace(other->sampleAccount.workspace.id));
        QCOMPARE(f.app->account()->workspace.id, other->sampleAccount.workspace.id);
        // Two requests now wait at the same gate: the old workspace's, which was never answered,
        // and the new one's.
        QTRY_COMPARE(held.waiting(), 2);
        QVERIFY(shown.view.events().isEmpty());
        // Lets both answers go at once. The old one now arrives in a view that has moved on and
        // must be thrown away.
        held.open();
        QTRY_VERIFY(!shown.view.isLoading());
        // Gives a late answer from the old workspace time to do its damage before the rows are
        // compared; without it the check could pass too early.
        test::settleEvents();
        // Had the old page slipped in, rows from event-100 down would be here, or the actor "Old"
        // in the list of people.
        QCOMPARE(rowIDs(shown.view), (QStringList {u"event-50"_s, u"event-49"_s}));
        QCOMPARE(ActivitySettingsView::people(shown.view.events()), QStringList {u"New"_s});
    }

    void dayTitles_data()
    {
        // A fixed Wednesday, so the titles do not depend on the day the test runs. Two days before
        // is March 2, a Monday, the first day that gets its date written out.
        const QDate today(2026, 3, 4);
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("title");
        QTest::newRow("today") << today << QStringLiteral("Today");
        QTest::newRow("yesterday") << today.addDays(-1) << QStringLiteral("Yesterday");
        QTest::newRow("earlier") << QDate(2026, 3, 2) << QStringLiteral("Monday, March 2");
    }

    void dayTitles()
    {
        QFETCH(QDate, day);
        QFETCH(QString, title);
        // The locale is passed in as well, because the names and the order of weekday and month
        // would otherwise follow the machine's settings.
        QCOMPARE(ActivitySettingsView::dayTitle(day, QDate(2026, 3, 4), QLocale(QLocale::English, QLocale::UnitedStates)),
            title);
    }

    void rowsLeadWhereTheySay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("entry") << QStringLiteral("entity");
        QTest::newRow("draft") << QStringLiteral("draft");
        QTest::newRow("question") << QStringLiteral("question");
        QTest::newRow("an entry gone") << QStringLiteral("gone");
        QTest::newRow("a tool leads nowhere") << QStringLiteral("connection");
    }

    // A click sets the main window's selection and brings it forward; an entry
    // that is gone leaves the selection and reports why; a plain row does nothing.
    void rowsLeadWhereTheySay()
    {
        QFETCH(QString, kind);
        PeopleFixture f;
        const Entity entry = f.sample->storedEntities().first();
        // Only the "entity" case points at a stored entry; the others get a fresh id that nothing
        // in the sample has. For drafts and questions that is enough, as only the selected id is
        // compared.
        const QUuid target = kind == u"entity" ? entry.id : QUuid::createUuid();
        // "gone" is a word of this test alone. The event claims to be about an entity, and its
        // random id makes the lookup fail.
        const QString targetKind = kind == u"gone" ? QStringLiteral("entity") : kind;
        f.sample->replaceAuditLog({logEvent(1, targetKind + QStringLiteral(".update"), QStringLiteral("Ada"), {}, targetKind,
            target, QStringLiteral("Pricing"))});
        f.launch();
        // A known starting point, so that an unchanged selection can be told from one that was
        // set.
        f.app->setSelection(SidebarItem::today());
        ShownActivity shown(f.environment());
        QTRY_COMPARE(rowIDs(shown.view).size(), 1);
        auto *row = shown.view.findChild<ActivityRowView *>();
        // Clicks four pixels from the right edge at half height, away from the text, so the row as
        // a whole has to take the click and not just its title.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        test::settleEvents();
        if (kind == u"connection") {
            // Counts how often the main window was brought forward; a row that leads nowhere must
            // leave it at zero.
            QCOMPARE(f.mainShown, 0);
            QCOMPARE(f.app->selection(), std::optional(SidebarItem::today()));
            return;
        }
        // Holds for the entry that is gone too: the main window comes forward, and the error is
        // reported afterwards.
        QCOMPARE(f.mainShown, 1);
        if (kind == u"entity") {
            // Waited for, because the entry is opened through a request, unlike a draft or a
            // question, whose id is there right after the click.
            QTRY_COMPARE(f.app->selectedEntityID(), std::optional(entry.id));
            QCOMPARE(f.app->selection(), std::optional(SidebarItem::type(entry.typeKey)));
        } else if (kind == u"draft") {
            QCOMPARE(f.app->selection(), std::optional(SidebarItem::review(ReviewTab::drafts)));
            QCOMPARE(f.app->selectedDraftID(), std::optional(target));
        } else if (kind == u"question") {
            QCOMPARE(f.app->selection(), std::optional(SidebarItem::review(ReviewTab::questions)));
            QCOMPARE(f.app->selectedQuestionID(), std::optional(target));
        } else {
            // The error comes only when the lookup has failed. The selection is compared after
            // that, so a change made in the meantime would be noticed.
            QTRY_VERIFY(f.app->actionError());
            QCOMPARE(f.app->selection(), std::optional(SidebarItem::today()));
        }
    }

    void screenshots()
    {
        PeopleFixture f(Role::owner);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ActivityEvent> events {
            logEvent(9, QStringLiteral("draft.accept"), QStringLiteral("Mira Holt"), {}, QStringLiteral("draft"), QUuid::createUuid(), QStringLiteral("Pricing policy")),
            logEvent(8, QStringLiteral("entity.version.propose"), QStringLiteral("Mira Holt"), QStringLiteral("Claude Code"), QStringLiteral("entity"), QUuid::createUuid(), QStringLiteral("Mission")),
            logEvent(7, QStringLiteral("connection.sync"), {}, {}, QStringLiteral("connection"), QUuid::createUuid(), QStringLiteral("Google Drive")),
            logEvent(6, QStringLiteral("connection.sync"), {}, {}, QStringLiteral("connection"), QUuid::createUuid(), QStringLiteral("Gmail")),
            logEvent(5, QStringLiteral("invite.create"), QStringLiteral("Mira Holt"), {}, QStringLiteral("invite"), QUuid::createUuid(), QStringLiteral("jonas@acme.example")),
            logEvent(4, QStringLiteral("api_key.create"), QStringLiteral("Ada Admin"), {}, QStringLiteral("api_key"), QUuid::createUuid(), QStringLiteral("Reporting")),
        };
        // The indexes count from the top of the list: 2 is the Google Drive sync with id 7, 4 the
        // invite and 5 the API key. The last two are moved to earlier days so that the log covers
        // more than today.
        events[2].changes = 3;
        events[4].at = now.addDays(-1);
        events[5].at = now.addDays(-3);
        // Six events with a page size of five leave one unloaded, so "Show older" is in the
        // picture.
        f.sample->replaceAuditLog(events, 5);
        f.launch();
        ShownActivity shown(f.environment());
        QTRY_COMPARE(shown.view.events().size(), 5);
        test::screenshot(shown.view, QStringLiteral("settings-activity"), QSize(580, 540));
        applyAppearance(Appearance::dark);
        test::screenshot(shown.view, QStringLiteral("settings-activity-dark"), QSize(580, 540));
        // The appearance belongs to the whole application, not to this view, so it is set back for
        // whatever runs afterwards.
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsActivity)
#include "tst_settings_activity.moc"
