// The Today page's main road on the real application over a seeded sample
// workspace: chosen in the sidebar it shows the company's direction; a
// draft a routine run prepared is opened from its card and accepted in
// Review, after which it is gone from the service's waiting drafts and from
// the page; a metric tile of what was noticed opens its entry. A workspace
// with nothing yet shows the page's empty header.

#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Common/AppText.h"
#include "Common/Appearance.h"
#include "Entries/EntityDetailView.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Shell/WenloApp.h"
#include "Today/MetricTile.h"
#include "Today/NoticedSection.h"
#include "Today/PreparedCard.h"
#include "Today/TodayCompass.h"
#include "Today/TodayView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

struct RealWindow
{
    explicit RealWindow(std::shared_ptr<SampleCanonService> service)
    {
        WenloApp::Options options;
        options.sample = true;
        options.sampleService = std::move(service);
        options.settingsFile = folder.filePath(u"settings.ini"_s);
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        window = application->mainWindow();
        window->resize(1180, 760);
    }
    AppModel &app() { return application->app(); }

    // Chooses Today in the sidebar, as a user does.
    void openToday(TodayView *&shown)
    {
        shown = nullptr;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(app().phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);
        SidebarView *sidebar = window->findChild<LibraryView *>()->sidebar();
        QTRY_VERIFY(sidebar->row(SidebarItem::today()) && sidebar->row(SidebarItem::today())->isVisible());
        QTest::mouseClick(sidebar->row(SidebarItem::today()), Qt::LeftButton);
        QTRY_COMPARE(app().selection(), std::optional(SidebarItem::today()));
        TodayView *today = nullptr;
        QTRY_VERIFY((today = window->findChild<TodayView *>()) && today->isVisible());
        QTRY_VERIFY(today->compass() && today->compass()->isLoaded());
        settleEvents();
        shown = today;
    }

    // The page's top, and its end scrolled into view.
    void shoot(const QString &name)
    {
        auto *scroll = window->findChild<QScrollArea *>(u"todayScroll"_s);
        QVERIFY(scroll);
        scroll->verticalScrollBar()->setValue(0);
        screenshot(*window, name);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settleEvents();
        screenshot(*window, name + u"_end"_s);
        scroll->verticalScrollBar()->setValue(0);
    }

    // The smallest window the library is laid out for: about 520 pixels
    // left for the page beside the sidebar.
    static constexpr QSize smallest { 780, 560 };

    // The default window and the smallest one, light and dark.
    void screenshots(const QString &name)
    {
        const QSize normal = window->size();
        for (const bool dark : { false, true }) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            const QString tone = dark ? u"dark"_s : u"light"_s;
            window->resize(1180, 760);
            settleEvents();
            shoot(name + tone);
            window->resize(smallest.expandedTo(window->minimumSize()));
            settleEvents();
            shoot(name + u"min_"_s + tone);
        }
        applyAppearance(Appearance::light);
        window->resize(normal);
        settleEvents();
    }

    QTemporaryDir folder;
    FakeDesktop desktop;
    std::unique_ptr<WenloApp> application;
    QMainWindow *window = nullptr;
};

QAbstractButton *reviewButtonFor(const TodayView &today, const QUuid &id)
{
    for (const PreparedCard *card : today.preparedCards())
        for (QWidget *row : card->findChildren<QWidget *>(u"preparedRow"_s))
            if (row->property("itemID").value<QUuid>() == id)
                return row->findChild<QAbstractButton *>(u"reviewPrepared"_s);
    return nullptr;
}

std::optional<DraftStatus> storedStatus(const SampleCanonService &service, const QUuid &id)
{
    for (const Draft &draft : service.storedDrafts())
        if (draft.id == id)
            return draft.status;
    return std::nullopt;
}

} // namespace

class TestTodayEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        installBrandStyle();
    }

    void todayMainRoad()
    {
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const SampleCanonService::TodaySeed seed = service->seedToday();
        RealWindow w(service);
        TodayView *today = nullptr;
        w.openToday(today);
        QVERIFY(today);
        AppModel &app = w.app();

        // The compass: the vision, and a next step.
        QVERIFY(today->compass()->directionLine());
        QCOMPARE(today->compass()->direction()->statement, u"Every café in the Nordics pours our coffee by 2030."_s);
        QVERIFY(today->compass()->nextStepCard());
        QTRY_VERIFY(reviewButtonFor(*today, seed.preparedDraft));
        QTRY_VERIFY(today->noticed() && !today->noticed()->tiles().isEmpty());
        QTRY_VERIFY(std::all_of(today->noticed()->tiles().cbegin(), today->noticed()->tiles().cend(),
            [](const MetricTile *tile) { return tile->value() || tile->failed(); }));
        QCOMPARE(today->subtitleText(), app.waitingSentence());
        w.screenshots(u"today_page_full_"_s);

        // The prepared draft opens in Review and is accepted there.
        QTest::mouseClick(reviewButtonFor(*today, seed.preparedDraft), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::review(ReviewTab::drafts)));
        QCOMPARE(app.selectedDraftID(), std::optional(seed.preparedDraft));
        QAbstractButton *accept = nullptr;
        QTRY_VERIFY((accept = w.window->findChild<QAbstractButton *>(u"acceptDraft"_s)) && accept->isVisible()
            && accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_COMPARE(storedStatus(*service, seed.preparedDraft), std::optional(DraftStatus::accepted));
        QVERIFY(!app.actionError());

        // Back on Today the draft is no longer offered.
        w.openToday(today);
        QVERIFY(today);
        QTRY_VERIFY(!reviewButtonFor(*today, seed.preparedDraft));

        // A metric tile of what was noticed opens its entry in the library.
        MetricTile *revenue = nullptr;
        QTRY_VERIFY(today->noticed());
        for (MetricTile *tile : today->noticed()->tiles())
            if (tile->entity().id == seed.revenueMetric)
                revenue = tile;
        QVERIFY(revenue);
        QTest::mouseClick(revenue, Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::type(u"metric"_s)));
        QCOMPARE(app.selectedEntityID(), std::optional(seed.revenueMetric));
        QTRY_VERIFY(
            w.window->findChild<EntityDetailView *>() && w.window->findChild<EntityDetailView *>()->isVisible());
        QVERIFY(!w.window->findChild<TodayView *>() || !w.window->findChild<TodayView *>()->isVisible());
    }

    void emptyWorkspace()
    {
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        service->emptyWorkspace();
        RealWindow w(service);
        TodayView *today = nullptr;
        w.openToday(today);
        QVERIFY(today);
        QTRY_COMPARE(today->subtitleText(), AppText::tr("Nothing waits on you. Wenlo will prepare what your routines find."));
        QCOMPARE(today->shownSpot(), Spot::done);
        QVERIFY(!today->openReviewButton()->isVisible());
        QVERIFY(!today->preparedBlock());
        QVERIFY(!today->suggestedRoutines());
        QVERIFY(today->compass()->nextStepCard());
        w.screenshots(u"today_page_empty_"_s);
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayEndToEnd)
#include "tst_today_endtoend.moc"
