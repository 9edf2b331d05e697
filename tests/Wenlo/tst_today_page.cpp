// The Today page with real widgets offscreen over the sample workspace: the
// greeting and the header's line, which sections it places and in what
// order, the reloads when it comes on screen and on "Refresh" (and none
// while hidden), a workspace switch with a load of the old workspace still
// on its way, and the header's narrow form.

#include "PeopleFixture.h"
#include "WidgetTesting.h"

#include "Common/AppText.h"
#include "Today/LetWenloWork.h"
#include "Today/NoticedSection.h"
#include "Today/PreparedCard.h"
#include "Today/SuggestedRoutines.h"
#include "Today/TodayCompass.h"
#include "Today/TodayView.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// Signed in behind the recording service, with the page shown at the
// width the library gives it in the default window.
struct TodayPage
{
    // The seed runs on the sample service before launch(), so the loads that follow the launch
    // already find the seeded workspace. The view isn't built here: a test can first read the
    // script's counters or change the services, and then call show().
    explicit TodayPage(const std::function<void(SampleCanonService &)> &seed)
    {
        seed(*f.sample);
        f.launch();
        f.app->setIsSession(true);
        test::settleEvents();
    }
    // Makes a new TodayView on each call, so call it once per page; to bring a hidden page back,
    // use view->show() instead. A failed QVERIFY in here returns from this helper alone, and the
    // calling test goes on without the settling.
    void show(int width = 760)
    {
        view = std::make_unique<TodayView>(f.environment());
        view->resize(width, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }
    // The model's reloads land and the sections place themselves.
    void settle()
    {
        // compass() is read anew at each poll, because a workspace switch replaces the object.
        // This lets a test call settle() again after a switch and wait for the new compass.
        QTRY_VERIFY(view->compass() && view->compass()->isLoaded());
        test::settleEvents();
    }

    // Declared before the view so that it is destroyed after it: the view is built on this
    // fixture's environment.
    test::PeopleFixture f;
    std::unique_ptr<TodayView> view;
};

// Drops the ids seedToday() returns, since these tests find what they need by object name, text or
// the model's digest.
void seeded(SampleCanonService &sample)
{
    sample.seedToday();
}

void empty(SampleCanonService &sample)
{
    sample.emptyWorkspace();
}

// Nothing waits, but a routine finished with something to say.
void noticedOnly(SampleCanonService &sample)
{
    // Clearing comes first, so that the run added below is the one thing put into an otherwise
    // empty workspace.
    sample.emptyWorkspace();
    RoutineRun run;
    run.id = QUuid::createUuid();
    run.routineID = QUuid::createUuid();
    run.title = u"Supplier price watch"_s;
    run.status = RoutineRun::Status::done;
    run.summary = u"Beans from Huila went up 4 %."_s;
    // An hour back, with the finish at the same moment, so the run already lies in the past when
    // the page loads.
    run.createdAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    run.finishedAt = run.createdAt;
    sample.addRun(run);
}

// The placed sections in layout order, by object name; hidden ones left out.
QStringList placed(const TodayView &view)
{
    QStringList names;
    QLayout *layout = view.findChild<QWidget *>(u"todayColumn"_s)->layout();
    // Spacers and nested layouts have a null widget() and are passed over. isHidden() reads the
    // section's own flag, so a section still counts while one of its parents isn't shown.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget(); w && !w->isHidden())
            names << w->objectName();
    return names;
}

// Every text a label of the page shows.
QString shownText(const QWidget &root)
{
    QStringList texts;
    // isVisibleTo() asks whether the label would show if the root did, so texts inside a hidden
    // block are left out even though findChildren() returns them.
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root))
            texts << label->text();
    // Accessible names are taken too, so a button that shows no text of its own can still be found
    // by its name.
    for (const QAbstractButton *button : root.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&root))
            texts << button->text() << button->accessibleName();
    // The line break keeps a searched phrase from matching across the end of one text and the
    // start of the next.
    return texts.join(u'\n');
}

} // namespace

// Each test that shows a page makes its own TodayPage, so no state passes from one to the next.
// The greeting, subtitle and spot tests call static functions and need no window.
class TestTodayPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row names are clock times, but greeting() gets only the hour: 4:59 is passed as 4 and is
    // still evening, 5:00 as 5 and is morning. The changes fall at 5, 12 and 18, and midnight,
    // hour 0, counts as evening.
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        QTest::newRow("4:59") << 4 << none << u"Good evening"_s;
        QTest::newRow("5:00") << 5 << none << u"Good morning"_s;
        QTest::newRow("11:59") << 11 << none << u"Good morning"_s;
        QTest::newRow("12:00") << 12 << none << u"Good afternoon"_s;
        QTest::newRow("17:59") << 17 << none << u"Good afternoon"_s;
        QTest::newRow("18:00") << 18 << none << u"Good evening"_s;
        QTest::newRow("midnight") << 0 << none << u"Good evening"_s;
        // Only the first word of the name is used, with surrounding spaces ignored. A name that is
        // empty or all spaces gives the same greeting as no name, without a trailing comma.
        QTest::newRow("first word") << 9 << std::optional(u"Kari Nordmann"_s) << u"Good morning, Kari"_s;
        QTest::newRow("stray spaces") << 9 << std::optional(u"  Kari   Nordmann "_s) << u"Good morning, Kari"_s;
        QTest::newRow("spaces only") << 9 << std::optional(u"   "_s) << u"Good morning"_s;
        QTest::newRow("empty name") << 9 << std::optional(QString()) << u"Good morning"_s;
    }
    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, expected);
        QCOMPARE(TodayView::greeting(hour, name), expected);
    }

    // The rows fix the order of precedence for the subtitle: a running routine comes first, then
    // the waiting sentence, then the empty text, and the noticed line is what remains.
    void subtitleAndSpot_data()
    {
        QTest::addColumn<std::optional<QString>>("run");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<Spot>("spot");
        const std::optional<QString> none;
        const QString waits = u"1 draft is waiting for you."_s;
        QTest::newRow("running, something waits") << std::optional(u"Morning inbox sweep"_s) << waits << false
                                                  << u"Wenlo is working on “Morning inbox sweep”…"_s << Spot::flow;
        // The digest is empty here, yet the run decides both results: the subtitle names it and
        // the spot is flow, not done.
        QTest::newRow("running, empty digest") << std::optional(u"Weekly digest"_s) << QString() << true
                                               << u"Wenlo is working on “Weekly digest”…"_s << Spot::flow;
        QTest::newRow("waiting") << none << waits << false << waits << Spot::questions;
        QTest::newRow("nothing at all") << none << QString() << true
                                        << u"Nothing waits on you. Wenlo will prepare what your routines find."_s
                                        << Spot::done;
        QTest::newRow("noticed only") << none << QString() << false << u"Here's what Wenlo noticed."_s
                                      << Spot::questions;
    }
    void subtitleAndSpot()
    {
        QFETCH(std::optional<QString>, run);
        QFETCH(QString, waiting);
        QFETCH(bool, empty);
        QFETCH(QString, subtitle);
        QCOMPARE(TodayView::subtitle(run, waiting, empty), subtitle);
        QFETCH(Spot, spot);
        // spot() isn't told what waits, only whether something runs and whether the digest is
        // empty. That is why the "waiting" and "noticed only" rows share the same spot.
        QCOMPARE(TodayView::spot(run.has_value(), empty), spot);
    }

    // The shown page: its header and its sections for three workspaces.
    void page_data()
    {
        QTest::addColumn<std::function<void(SampleCanonService &)>>("seed");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("openReview");
        QTest::addColumn<Spot>("spot");
        QTest::addColumn<QStringList>("sections");
        // The empty subtitle isn't an expected text: it tells page() to take the model's waiting
        // sentence at run time. The sections are listed in the order they must be placed.
        QTest::newRow("at work") << std::function(seeded) << QString() << true << Spot::questions
                                 << QStringList { u"todayHeader"_s, u"todayCompass"_s, u"letWenloWork"_s,
                                        u"preparedForYou"_s, u"noticedSection"_s, u"suggestedRoutines"_s };
        QTest::newRow("empty") << std::function(empty)
                               << u"Nothing waits on you. Wenlo will prepare what your routines find."_s << false
                               << Spot::done << QStringList { u"todayHeader"_s, u"todayCompass"_s };
        QTest::newRow("noticed only") << std::function(noticedOnly) << u"Here's what Wenlo noticed."_s << false
                                      << Spot::questions
                                      << QStringList { u"todayHeader"_s, u"todayCompass"_s, u"noticedSection"_s };
    }
    void page()
    {
        QFETCH(std::function<void(SampleCanonService &)>, seed);
        TodayPage p(seed);
        p.show();
        TodayView &view = *p.view;
        QFETCH(QString, subtitle);
        QFETCH(bool, openReview);
        QFETCH(Spot, spot);
        QFETCH(QStringList, sections);
        // What waits is the model's own sentence, unchanged.
        const QString expected = subtitle.isEmpty() ? p.f.app->waitingSentence() : subtitle;
        // Guards the case above: if the model had no waiting sentence, the page would otherwise be
        // compared with an empty text.
        QVERIFY(!expected.isEmpty());
        QTRY_COMPARE(view.subtitleText(), expected);
        QCOMPARE(view.openReviewButton()->isVisible(), openReview);
        QCOMPARE(view.shownSpot(), spot);
        // Only the start is checked, since the rest depends on the hour at which the test runs;
        // morning, afternoon and evening all begin this way.
        QVERIFY(view.greetingText().startsWith(u"Good "_s));
        // Comparing the whole list checks the order and also that no further section is placed.
        QTRY_COMPARE(placed(view), sections);
    }

    // One card per group in the digest's order, under the heading.
    void preparedCards()
    {
        TodayPage p(seeded);
        p.show();
        const TodayDigest digest = p.f.app->todayDigest();
        // With an empty digest the comparisons below would hold for a page without cards and prove
        // nothing.
        QVERIFY(!digest.prepared.isEmpty());
        QTRY_COMPARE(p.view->preparedCards().size(), digest.prepared.size());
        QStringList ids;
        for (const PreparedCard *card : p.view->preparedCards())
            ids << card->property("groupID").toString();
        QStringList expected;
        for (const TodayDigest::Prepared &group : digest.prepared)
            expected << group.id();
        QCOMPARE(ids, expected);
        QVERIFY(shownText(*p.view->preparedBlock()).contains(u"Morning inbox sweep"_s));
        // The seed gives one suggested routine; the reload test builds on this number when it adds
        // a second.
        QCOMPARE(p.view->suggestedRoutines()->rows().size(), 1);
    }

    // Accepting a suggestion, or dismissing prepared work, far down the
    // page leaves the page where the reader was.
    void answeringKeepsTheScrollPosition_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("accept") << u"acceptSuggestion"_s;
        QTest::newRow("dismiss") << u"dismissPrepared"_s;
    }

    void answeringKeepsTheScrollPosition()
    {
        QFETCH(QString, button);
        TodayPage p(seeded);
        p.show();
        // Low enough that the seeded page must scroll; the wait below confirms there is a range to
        // scroll in.
        p.view->resize(760, 420);
        test::settleEvents();
        auto *scroll = p.view->findChild<QScrollArea *>(u"todayScroll"_s);
        QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        auto *target = p.view->findChild<QPushButton *>(button);
        QVERIFY(target);
        scroll->ensureWidgetVisible(target, 0, 40);
        test::settleEvents();
        const int before = bar->value();
        // At 0 a kept position couldn't be told from a jump to the top, so the button has to lie
        // far enough down.
        QVERIFY(before > 0);
        // Attached right before the click, so that rebuilds from the first load aren't taken for
        // the answer's own.
        QSignalSpy rebuilt(p.view.get(), &TodayView::rebuilt);
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(rebuilt.count() > 0);
        test::settleEvents();
        // The answered item may leave the page shorter. If the bar stood at 300 and the new
        // maximum is 250, the expected value is 250; with a maximum of 400 it stays 300.
        QCOMPARE(bar->value(), qMin(before, bar->maximum()));
    }

    void openReview()
    {
        TodayPage p(seeded);
        p.show();
        QTRY_VERIFY(p.view->openReviewButton()->isVisible());
        QTest::mouseClick(p.view->openReviewButton(), Qt::LeftButton);
        // Any review tab is accepted; the test asks only that the selection is a Review one.
        QVERIFY(p.f.app->selection() && p.f.app->selection()->reviewTab());
    }

    // Each appearance and each "Refresh" reloads; a hidden page rebuilds
    // nothing until it is shown again.
    void reloads()
    {
        TodayPage p(seeded);
        // Only the day's reload asks for the e-mail proposals.
        const qsizetype before = p.f.script->count(u"actions"_s);
        // The count above was taken before this call, so requests made by the launch aren't part
        // of the expected numbers.
        p.show();
        QTRY_COMPARE(p.f.script->count(u"actions"_s), before + 1);
        QTest::mouseClick(p.view->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(p.f.script->count(u"actions"_s), before + 2);
        // Lets the refresh finish its rebuilds while the page is still shown; the spy below must
        // see only what happens after hiding.
        test::settleEvents();

        p.view->hide();
        QSignalSpy rebuilt(p.view.get(), &TodayView::rebuilt);
        Draft draft;
        draft.id = QUuid::createUuid();
        // This type key is what makes the draft a suggested routine, so it can add a row to that
        // section.
        draft.typeKey = u"routine"_s;
        draft.title = u"Friday roast plan"_s;
        draft.createdAt = QDateTime::currentDateTimeUtc();
        p.f.sample->insertDraft(draft);
        p.f.app->refreshInbox();
        // The model must really hold the new draft before the checks below, or an unchanged page
        // would only mean that nothing had arrived yet.
        QTRY_VERIFY(std::any_of(
            p.f.app->inbox().cbegin(), p.f.app->inbox().cend(), [&](const Draft &d) { return d.id == draft.id; }));
        test::settleEvents();
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(p.view->suggestedRoutines()->rows().size(), 1);

        // The same view is shown again, not a new one through p.show(). It must reload, the third
        // request since the start, and catch up from one suggested routine to two.
        p.view->show();
        QTRY_COMPARE(p.f.script->count(u"actions"_s), before + 3);
        QTRY_COMPARE(p.view->suggestedRoutines()->rows().size(), 2);
    }

    // The switch clears the page at once; what the old workspace's loads
    // answer afterwards is dropped, and only the new workspace shows.
    void workspaceSwitch()
    {
        TodayPage p(seeded);
        auto other = std::make_shared<SampleCanonService>(u"sample-key"_s);
        other->emptyWorkspace();
        // The entry carries the id of the other service's own account, so the id switched to is
        // also the one that service answers with.
        p.f.sample->addWorkspace(WorkspaceChoice { other->sampleAccount.workspace.id, u"Other"_s, Role::owner });
        p.show();
        QTRY_VERIFY(p.view->preparedBlock());
        QVERIFY(shownText(*p.view).contains(u"Every café in the Nordics"_s));

        // A reload of the old workspace is on its way when the switch comes.
        test::Gate &entries = p.f.script->hold(u"entities"_s);
        test::Gate &drafts = p.f.script->hold(u"drafts"_s);
        QTest::mouseClick(p.view->refreshButton(), Qt::LeftButton);
        // The switch must not start before a drafts request is held at the gate, or there would be
        // no late answer to drop.
        QTRY_VERIFY(drafts.waiting() >= 1);
        // Kept only to compare addresses; the switch replaces the compass, so this pointer must
        // not be followed afterwards.
        TodayCompass *oldCompass = p.view->compass();

        // Has to be set before the switch, so that the new workspace's requests go to the other
        // service.
        p.f.serving = other;
        test::awaited(p.f.app->switchWorkspace(other->sampleAccount.workspace.id));
        QCOMPARE(p.f.app->account()->workspace.id, other->sampleAccount.workspace.id);
        // These checks don't wait, on purpose: the old content must be gone as soon as the switch
        // returns, while both gates are still closed.
        QVERIFY(p.view->compass() != oldCompass);
        QVERIFY(!p.view->preparedBlock());
        QVERIFY(!p.view->suggestedRoutines());
        const QString atOnce = shownText(*p.view);
        for (const QString &old : { u"Every café in the Nordics"_s, u"Morning inbox sweep"_s, u"Web shop revenue"_s,
                 u"Weekly stock check"_s })
            QVERIFY2(!atOnce.contains(old), qPrintable(old));

        // Only now can the old workspace's requests answer. The same texts are searched again
        // below, to show that the late answers didn't bring them back.
        entries.open();
        drafts.open();
        p.settle();
        QTRY_COMPARE(p.view->subtitleText(), u"Nothing waits on you. Wenlo will prepare what your routines find."_s);
        const QString after = shownText(*p.view);
        for (const QString &old : { u"Every café in the Nordics"_s, u"Morning inbox sweep"_s, u"Web shop revenue"_s,
                 u"Weekly stock check"_s, u"Supplier price watch"_s })
            QVERIFY2(!after.contains(old), qPrintable(old));
        QVERIFY(!p.view->preparedBlock());
        // The noticed section still exists but is hidden when it has nothing, unlike the prepared
        // block, which is null.
        QVERIFY(p.view->noticed()->isHidden());
        QVERIFY(!p.view->compass()->direction());
    }

    // Too narrow for the text block beside the picture: the picture goes.
    void narrowHeader()
    {
        TodayPage p(seeded);
        p.show(1100);
        QTRY_VERIFY(p.view->showsIllustration());
        p.view->resize(420, 900);
        QTRY_VERIFY(!p.view->showsIllustration());
        QVERIFY(p.view->findChild<QLabel *>(u"todayGreeting"_s)->isVisible());
        // Widening again shows that the narrow form can be undone and isn't a one-way change.
        p.view->resize(1100, 900);
        QTRY_VERIFY(p.view->showsIllustration());
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayPage)
#include "tst_today_page.moc"
