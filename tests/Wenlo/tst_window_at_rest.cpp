// The real application window over the seeded sample workspace, at rest:
// a screen that shows nothing new paints nothing and runs no timer while the
// user only looks at it, and every page in the detail column lies on its
// card, its background the card's and the card's rounded corners whole.

#include "BusinessSeed.h"
#include "FakeClaude.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/ClaudePrompt.h"
#include "Common/Spinner.h"
#include "Conversation/Composer.h"
#include "Conversation/ConversationView.h"
#include "Library/ConversationWorkspace.h"
#include "Conversation/Transcript.h"
#include "Library/HelpView.h"
#include "Library/LibraryView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>


using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

enum class Screen { conversation, help, entry, reviewChanges, objects };
enum class Page { entry, singleDocument, typeHealth, object, matchGroup, relation };

QRgb rgb(const QColor &color)
{
    return color.rgb() & 0xFFFFFF;
}

// Counts the timer events that reach the objects it filters.
struct TimerTicks : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Timer ? 1 : 0;
        return false;
    }
};

} // namespace

class TestWindowAtRest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClaudeHome> m_home;
    std::shared_ptr<SampleCanonService> m_service;
    std::unique_ptr<WenloApp> m_application;
    QMainWindow *m_window = nullptr;
    QUuid m_matched;

    AppModel &app() { return m_application->app(); }
    LibraryView *library() { return m_window->findChild<LibraryView *>(); }

    // The page in the detail column once it is `name`, shown and settled.
    QWidget *shownPage(const QString &name)
    {
        const auto current = [&]() -> QWidget * {
            QWidget *page = library() ? library()->page() : nullptr;
            return page && page->isVisible() && (name.isEmpty() || page->objectName() == name) ? page : nullptr;
        };
        if (!QTest::qWaitFor([&] { return current() != nullptr; }, 10000))
            return nullptr;
        // What the page loads comes and is laid out; a page made again
        // meanwhile takes the place of the first.
        QTest::qWait(300);
        settleEvents();
        return current();
    }

    void talk()
    {
        app().setSelection(SidebarItem::conversation());
        ConversationWorkspace *workspace = nullptr;
        QTRY_VERIFY((workspace = m_window->findChild<ConversationWorkspace *>()));
        ConversationView *screen = workspace->detail()->conversationView();
        if (auto *consent = qobject_cast<ClaudeConsentView *>(screen->current()))
            QTest::mouseClick(consent->useButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->transcript());
        ComposerField *field = screen->transcript()->composer()->field();
        field->setFocus();
        QTest::keyClicks(field, u"Good morning"_s);
        QTest::keyClick(field, Qt::Key_Return);
        ConversationModel &conversation = m_application->conversation();
        QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend() && conversation.items().size() >= 2, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        // As the user has them: a spinner left turning is what this looks for.
        setAnimationsEnabled(true);
        installBrandStyle();
        // A focused field's blinking cursor is a paint the user asked for.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        m_home = std::make_unique<FakeClaudeHome>();
        m_home->install();
        m_home->setScenario(u"conversation"_s);
        m_home->environment().unset("WENLO_SERVER_URL");
        m_service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const BusinessObject a = test::seedCustomer(u"Bergen Bønner"_s);
        const BusinessObject b = test::seedCustomer(u"Bergen Bønner Engros AS"_s);
        m_service->addObject(a);
        m_service->addObject(b);
        m_service->insertProposal(test::seedMerge(a, b));
        m_matched = a.id;
        // More than a page of them: the object list ends in a progress row,
        // out of view below the first page.
        for (int i = 1; i <= 60; ++i)
            m_service->addObject(test::seedCustomer(u"Customer %1"_s.arg(i, 2, 10, QChar(u'0'))));
        m_service->pageObjectsBy(40);
        WenloApp::Options options;
        options.sample = true;
        options.sampleService = m_service;
        options.settingsFile = m_home->path(u"settings.ini"_s);
        options.dataFolder = m_home->path(u"data"_s);
        options.engine = m_home->engineOptions();
        m_application = std::make_unique<WenloApp>(options);
        m_application->showMainWindow();
        m_window = m_application->mainWindow();
        m_window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY_WITH_TIMEOUT(app().phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_application->claude().status().isReady(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(library(), 10000);
        QVERIFY(!m_service->storedEntities().isEmpty());
    }

    void cleanupTestCase()
    {
        m_application.reset();
        settleEvents();
    }

    void nothingPaintsOrTicksWhileTheUserOnlyLooks_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("a conversation with the user's message") << Screen::conversation;
        QTest::newRow("the Help window") << Screen::help;
        QTest::newRow("an entry page") << Screen::entry;
        QTest::newRow("Review's Changes tab") << Screen::reviewChanges;
        QTest::newRow("an object list") << Screen::objects;
    }

    void nothingPaintsOrTicksWhileTheUserOnlyLooks()
    {
        QFETCH(Screen, screen);
        QWidget *shown = m_window;
        switch (screen) {
        case Screen::conversation:
            talk();
            break;
        case Screen::help:
            m_application->showHelp();
            QTRY_VERIFY(m_application->helpView() && m_application->helpView()->isVisible());
            shown = m_application->helpView()->window();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            break;
        case Screen::entry:
            app().setSelection(SidebarItem::all());
            app().setSelectedEntityID(m_service->storedEntities().first().id);
            QVERIFY(shownPage(u"detail-entry"_s));
            break;
        case Screen::reviewChanges:
            app().openReview(ReviewTab::changes);
            QVERIFY(shownPage({}));
            break;
        case Screen::objects:
            app().setSelection(SidebarItem::objects(u"party"_s));
            QVERIFY(shownPage({}));
            break;
        }
        QTest::qWait(500);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u'\'');
        screenshot(*shown, u"at-rest-"_s + tag);
        settleEvents();
        int painted = 0;
        int ticked = 0;
        QString report;
        {
            // An animation that runs where nothing shows paints nothing
            // but still wakes the program.
            EventCounter paints({QEvent::Paint});
            EventCounter timers({QEvent::Timer});
            QTest::qWait(1000);
            painted = paints.total();
            ticked = timers.total();
            report = paints.report() + u'\n' + timers.report();
        }
        if (shown != m_window)
            shown->close();
        // One late timer of the page's loading may land in the second on a
        // busy machine; anything that repeats ticks many times.
        QVERIFY2(painted == 0 && ticked <= 1, qPrintable(report));
    }

    // A spinner in a window the user cannot see, minimised or hidden, runs
    // no timer, even when the window is painted, and turns again once the
    // window is shown.
    void aSpinnerRestsWhileItsWindowIsOutOfSight_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }
    void aSpinnerRestsWhileItsWindowIsOutOfSight()
    {
        QFETCH(bool, minimise);
        QWidget window;
        window.resize(240, 120);
        auto *spinner = new Spinner(&window);
        spinner->setGeometry(100, 40, 32, 32);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(spinner->isTurning());

        TimerTicks ticks;
        spinner->installEventFilter(&ticks);
        if (minimise)
            window.showMinimized();
        else
            window.hide();
        // A paint that still reaches the window (the desktop exposes a
        // minimised window for its thumbnail) starts nothing either.
        window.repaint();
        QTest::qWait(300);
        // One tick may find it out of sight; a turning one ticks nine times.
        QVERIFY2(ticks.count <= 1, qPrintable(u"%1 ticks while out of sight"_s.arg(ticks.count)));
        QVERIFY(!spinner->isTurning());

        window.showNormal();
        QTRY_VERIFY(spinner->isTurning());
    }

    void everyPageLiesOnItsCard_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("dark");
        const struct {
            const char *name;
            Page page;
        } pages[] = {
            {"entry", Page::entry},
            {"single document", Page::singleDocument},
            {"type health", Page::typeHealth},
            {"object", Page::object},
            {"match group", Page::matchGroup},
            {"relation", Page::relation},
        };
        for (const auto &row : pages) {
            QTest::addRow("%s, light", row.name) << row.page << false;
            QTest::addRow("%s, dark", row.name) << row.page << true;
        }
    }

    // The page's own background is the card's, and the four corners of the
    // card's inside, which its rounding leaves out, show the canvas behind
    // the card, whatever the page has there (a scroll bar, a header).
    void everyPageLiesOnItsCard()
    {
        QFETCH(Page, page);
        QFETCH(bool, dark);
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        // From another page: the one asked for is made anew.
        app().setSelection(SidebarItem::today());
        QVERIFY(shownPage({}));
        QTRY_VERIFY(m_window->findChild<QWidget *>(u"todayScroll"_s));
        QPointer<QWidget> shown;
        switch (page) {
        case Page::entry: {
            app().setSelection(SidebarItem::all());
            const QList<Entity> entities = m_service->storedEntities();
            const auto entry = std::find_if(entities.cbegin(), entities.cend(), [&](const Entity &entity) {
                return app().entityType(entity.typeKey) && !app().entityType(entity.typeKey)->isSingleton;
            });
            QVERIFY(entry != entities.cend());
            app().setSelectedEntityID(entry->id);
            shown = shownPage(u"detail-entry"_s);
            break;
        }
        case Page::singleDocument:
            app().setSelection(SidebarItem::type(u"mission"_s));
            shown = shownPage({});
            break;
        case Page::typeHealth:
            app().setSelection(SidebarItem::health());
            app().setSelectedHealthTypeKey(u"product"_s);
            QTRY_VERIFY(m_window->findChild<QWidget *>(u"typeHealthView"_s)
                && m_window->findChild<QWidget *>(u"typeHealthView"_s)->isVisible());
            shown = shownPage({});
            break;
        case Page::object:
            app().setSelection(SidebarItem::objects(u"party"_s));
            app().setSelectedObjectID(m_matched);
            shown = shownPage(u"detail-object"_s);
            break;
        case Page::matchGroup:
            app().openReview(ReviewTab::matches);
            QTRY_VERIFY(!app().matchGroups().isEmpty());
            app().setSelectedProposalID(app().matchGroups().first().id);
            shown = shownPage(u"detail-match-group"_s);
            break;
        case Page::relation: {
            app().openReview(ReviewTab::matches);
            const auto isRelation = [](const GraphProposal &proposal) { return proposal.kind != GraphProposal::Kind::merge; };
            QTRY_VERIFY(std::any_of(app().graphProposals().cbegin(), app().graphProposals().cend(), isRelation));
            app().setSelectedProposalID(
                std::find_if(app().graphProposals().cbegin(), app().graphProposals().cend(), isRelation)->id);
            shown = shownPage({});
            break;
        }
        }
        QVERIFY(shown);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"-"_s).replace(u' ', u'-');
        screenshot(*m_window, u"on-card-"_s + tag);
        const QImage image = m_window->grab().toImage();
        const QPalette palette = m_window->palette();
        const QRgb canvas = rgb(brandColor(BrandColor::canvas, palette));
        const QRgb surface = rgb(brandColor(BrandColor::surface, palette));
        const auto at = [&](QPoint local) { return image.pixel(shown->mapTo(m_window, local)) & 0xFFFFFF; };
        const QRect inside = shown->rect();
        // The left edge half-way down, where no page puts anything.
        QCOMPARE(at(QPoint(inside.left() + 3, inside.center().y())), surface);
        for (const QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
            QVERIFY2(at(corner) == canvas, qPrintable(u"corner at %1,%2"_s.arg(corner.x()).arg(corner.y())));
    }
};

WENLO_WIDGET_TEST_MAIN(TestWindowAtRest)
#include "tst_window_at_rest.moc"
