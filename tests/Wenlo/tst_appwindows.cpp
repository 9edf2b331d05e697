#include "BusinessSeed.h"
#include "FakeClaude.h"
#include "FakeDesktop.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Entries/EntityDetailView.h"
#include "Knowledge/SourcesIndicator.h"
#include "Library/ConversationWorkspace.h"
#include "Library/HelpView.h"
#include "Library/SidebarView.h"
#include "Platform/DesktopEntry.h"
#include "Platform/LinkOpener.h"
#include "Common/Environment.h"
#include "Settings/SettingsView.h"
#include "Shell/WenloApp.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Sample/SampleCanonService.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// The appearance the user chose, as the application reads it from its
// settings.
void chooseAppearance(const QString &settingsFile, Appearance appearance)
{
    if (appearance != Appearance::system)
        QSettings(settingsFile, QSettings::IniFormat)
            .setValue(appearanceKey(), appearance == Appearance::dark ? u"dark"_s : u"light"_s);
}

// Where the application looks for Claude Code: the user's own installation,
// or a home of the test's with the stand-in there or not.
enum class ClaudeCode { usersOwn, found, notFound };

// The sample application in a folder of its own, over a desktop the test
// holds, with the sample's own data only.
struct SampleApp {
    explicit SampleApp(Appearance appearance = Appearance::system, ClaudeCode claudeCode = ClaudeCode::usersOwn)
    {
        WenloApp::Options options;
        options.sample = true;
        options.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        chooseAppearance(options.settingsFile, appearance);
        if (claudeCode != ClaudeCode::usersOwn) {
            home.emplace();
            if (claudeCode == ClaudeCode::found)
                home->install();
            home->environment().unset("WENLO_SERVER_URL");
            options.engine = home->engineOptions();
        }
        wenlo = std::make_unique<WenloApp>(options);
    }

    // The Claude Code check starts with the application; its login shell is
    // let finish, so that no suspended check outlives the test.
    ~SampleApp()
    {
        if (!QTest::qWaitFor([this] { return !wenlo->claude().status().isChecking(); }, 60000))
            qWarning("the Claude Code check did not end");
    }

    QWidget *topLevel(const QString &name) const
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }

    QTemporaryDir folder;
    test::FakeDesktop desktop;
    std::optional<test::FakeClaudeHome> home;
    std::unique_ptr<WenloApp> wenlo;
};

// The sample application with business data and a match to decide, over
// the stand-in Claude Code, which answers "report" with a long reply.
struct TalkingApp {
    explicit TalkingApp(Appearance appearance = Appearance::system)
    {
        chooseAppearance(home.path(u"settings.ini"_s), appearance);
        home.install();
        home.setScenario(u"conversation"_s);
        home.environment().set("FAKECLAUDE_PAUSE_MS", "300");
        home.environment().unset("WENLO_SERVER_URL");
        service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        objects = {test::seedCustomer(u"Bergen Bønner"_s), test::seedCustomer(u"Bergen Bønner Engros AS"_s)};
        for (const BusinessObject &object : objects)
            service->addObject(object);
        service->insertProposal(test::seedMerge(objects[0], objects[1]));
        WenloApp::Options options = test::sampleOver(home);
        options.sampleService = service;
        options.desktop = &desktop;
        wenlo = std::make_unique<WenloApp>(options);
    }

    ~TalkingApp()
    {
        wenlo.reset();
        test::settleEvents();
    }

    // Shows the main window signed in, with Claude Code ready and allowed.
    QMainWindow *start()
    {
        wenlo->showMainWindow();
        QMainWindow *window = wenlo->mainWindow();
        if (!QTest::qWaitForWindowExposed(window)
            || !QTest::qWaitFor([this] { return wenlo->app().phase().isSignedIn(); }, 20000)
            || !QTest::qWaitFor([this] { return wenlo->claude().status().isReady(); }, 20000))
            return nullptr;
        wenlo->claude().allow();
        return window;
    }

    test::FakeClaudeHome home;
    test::FakeDesktop desktop;
    std::shared_ptr<SampleCanonService> service;
    QList<BusinessObject> objects;
    std::unique_ptr<WenloApp> wenlo;
};

// Every size a window takes while it is watched, from its resize events:
// a size it takes by itself shows however briefly it lasts.
class SizeWatch final : public QObject
{
public:
    explicit SizeWatch(QWidget &window) : m_window(&window) { window.installEventFilter(this); }
    ~SizeWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    bool kept(QSize size) const
    {
        return std::all_of(m_sizes.cbegin(), m_sizes.cend(), [&](QSize taken) { return taken == size; });
    }

    QString report() const
    {
        QStringList sizes;
        for (const QSize size : m_sizes)
            sizes.append(u"%1 by %2"_s.arg(size.width()).arg(size.height()));
        return u"the window took "_s + sizes.join(u", "_s);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            m_sizes.append(static_cast<QResizeEvent *>(event)->size());
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QList<QSize> m_sizes;
};

bool insideTheScreen(const QWidget &window)
{
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

// An entry of a type that lists its entries (not a single document), once
// the entries have loaded; none when there is none.
std::optional<Entity> listedEntry(AppModel &app)
{
    app.setSelection(SidebarItem::all());
    if (!QTest::qWaitFor([&] { return !app.entities().isEmpty(); }))
        return std::nullopt;
    for (const Entity &entity : app.entities())
        if (app.entityType(entity.typeKey) && !app.entityType(entity.typeKey)->isSingleton)
            return entity;
    return std::nullopt;
}

// What the main window must show on any screen, as an eye would check it:
// the size it was given, room for what the screen needs, no sideways
// scrolling, nothing past an edge and no cut button. The screenshot, named
// after the appearance, the size and the screen, is written either way.
void checkScreen(QMainWindow &window, const SizeWatch &watch, const QString &tone, const QString &name)
{
    const QSize size = window.size();
    const QString where = u"%1 at %2 by %3"_s.arg(name).arg(size.width()).arg(size.height());
    test::screenshot(window, u"main-%1-%2x%3-%4"_s.arg(tone).arg(size.width()).arg(size.height()).arg(name));
    QVERIFY2(watch.kept(size), qPrintable(where + u": "_s + watch.report()));
    // What the screen needs fits: nothing is squeezed below its minimum, so
    // nothing clips.
    const QSize needed = window.layout()->minimumSize();
    QVERIFY2(needed.width() <= size.width() && needed.height() <= size.height(),
        qPrintable(u"%1 needs %2 by %3"_s.arg(where).arg(needed.width()).arg(needed.height())));
    // Pages shrink with the window instead of scrolling sideways.
    for (QScrollBar *bar : window.findChildren<QScrollBar *>())
        QVERIFY2(bar->orientation() == Qt::Vertical || !bar->isVisible(), qPrintable(where));
    const QStringList cut = test::cutButtons(window);
    QVERIFY2(cut.isEmpty(), qPrintable(where + u":\n  "_s + cut.join(u"\n  "_s)));
}

} // namespace

class TestAppWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    // The About window is a small dialog: inside the screen, no minimise or
    // maximise, and the keys that close a dialog close it.
    void aboutWindowBehavesAsADialog_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void aboutWindowBehavesAsADialog()
    {
        QFETCH(QKeySequence, keys);
        SampleApp f;
        f.wenlo->showAbout();
        QPointer<QWidget> about = f.topLevel(QStringLiteral("aboutWindow"));
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The window manager draws the buttons the hints name only when the
        // hints are customised; otherwise it draws them all.
        const Qt::WindowFlags flags = about->windowFlags();
        QCOMPARE(about->windowType(), Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY2(insideTheScreen(*about), qPrintable(QStringLiteral("at %1,%2").arg(about->x()).arg(about->y())));
        // Centred on the screen, with no main window.
        const QPoint centre = about->screen()->availableGeometry().center();
        QVERIFY((about->frameGeometry().center() - centre).manhattanLength() <= 60);
        test::screenshot(*about, QStringLiteral("about-window"));

        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keySequence(about, keys);
        QTRY_VERIFY(!about || !about->isVisible());
    }

    // The help window is taller than the test's screen: it is made to fit,
    // and Ctrl+W closes it.
    void helpWindowFitsTheScreen()
    {
        SampleApp f;
        f.wenlo->showHelp();
        QPointer<QWidget> help = f.topLevel(QStringLiteral("helpWindow"));
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(insideTheScreen(*help), qPrintable(QStringLiteral("%1 by %2 at %3,%4 on %5 by %6")
                                                        .arg(help->width())
                                                        .arg(help->height())
                                                        .arg(help->x())
                                                        .arg(help->y())
                                                        .arg(help->screen()->availableGeometry().width())
                                                        .arg(help->screen()->availableGeometry().height())));
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help, QKeySequence(Qt::CTRL | Qt::Key_W));
        QTRY_VERIFY(!help || !help->isVisible());
    }

    // The main window has a minimum at which every screen's own minimum fits,
    // and never changes its size by itself as the screens change, in either
    // appearance; every screen a user reaches from the sidebar is drawn at
    // both sizes, to look at.
    void mainWindowKeepsItsSizeOnEveryScreen_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }

    void mainWindowKeepsItsSizeOnEveryScreen()
    {
        QFETCH(Appearance, appearance);
        const QString tone = QString::fromLatin1(QTest::currentDataTag());
        TalkingApp f(appearance);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        QMainWindow *window = f.start();
        QVERIFY(window);
        QCOMPARE(window->minimumSize(), WenloApp::mainWindowMinimum());
        AppModel &app = f.wenlo->app();
        const std::optional<Entity> entry = listedEntry(app);
        QVERIFY(entry);
        const QString listedType = entry->typeKey;
        ConversationModel &conversation = f.wenlo->conversation();
        const auto workspace = [&] { return window->findChild<ConversationWorkspace *>(); };
        const QList<std::pair<QString, std::function<void()>>> screens {
            {u"today"_s, [&] { app.setSelection(SidebarItem::today()); }},
            {u"conversation"_s, [&] {
                 app.setSelection(SidebarItem::conversation());
                 conversation.startNew();
             }},
            {u"conversation-list"_s, [&] {
                 QTRY_VERIFY(workspace());
                 workspace()->setShowsList(true);
             }},
            // A long reply with cards, a table and a chart, read to its end.
            {u"conversation-reply"_s, [&] {
                 QTRY_VERIFY(workspace());
                 workspace()->setShowsList(false);
                 conversation.send(u"Put together a report on prices"_s);
                 QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend() && conversation.items().size() >= 2, 20000);
             }},
            // What a link in the reply opens beside it.
            {u"conversation-panel"_s, [&] { app.openEntryLink(entry->id); }},
            {u"review-drafts"_s, [&] {
                 app.closeInspector();
                 app.openReview(ReviewTab::drafts);
             }},
            {u"review-actions"_s, [&] { app.openReview(ReviewTab::actions); }},
            {u"review-questions"_s, [&] { app.openReview(ReviewTab::questions); }},
            {u"review-matches"_s, [&] { app.openReview(ReviewTab::matches); }},
            {u"review-changes"_s, [&] { app.openReview(ReviewTab::changes); }},
            {u"knowledge"_s, [&] {
                 app.setSelection(SidebarItem::health());
                 app.setSelectedHealthTypeKey(std::nullopt);
             }},
            {u"knowledge-type"_s, [&] { app.setSelectedHealthTypeKey(listedType); }},
            {u"type-list"_s, [&] {
                 app.setSelectedHealthTypeKey(std::nullopt);
                 app.setSelection(SidebarItem::type(listedType));
             }},
            {u"type-single"_s, [&] { app.setSelection(SidebarItem::type(u"mission"_s)); }},
            {u"all-entries"_s, [&] {
                 app.setSelection(SidebarItem::all());
                 app.setSelectedEntityID(std::nullopt);
             }},
            {u"entry"_s, [&] { app.setSelectedEntityID(entry->id); }},
            {u"objects"_s, [&] { app.setSelection(SidebarItem::objects(u"party"_s)); }},
            {u"object"_s, [&] { app.setSelectedObjectID(f.objects.first().id); }},
        };
        for (const QSize size : {QSize(1180, 760), WenloApp::mainWindowMinimum()}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            const SizeWatch watch(*window);
            for (const auto &[name, show] : screens) {
                const QString where = u"%1 at %2 by %3"_s.arg(name).arg(size.width()).arg(size.height());
                show();
                QTest::qWait(100);
                test::settleEvents();
                checkScreen(*window, watch, tone, name);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(where));
            }
        }
    }

    // The knowledge page's "Type health" keeps its title when the appearance
    // changes while the page is open, at the window's size and its minimum.
    void typeHealthKeepsItsTitleWhenTheAppearanceChanges_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180 by 760") << QSize(1180, 760);
        QTest::newRow("minimum") << WenloApp::mainWindowMinimum();
    }

    void typeHealthKeepsItsTitleWhenTheAppearanceChanges()
    {
        QFETCH(QSize, size);
        TalkingApp f(Appearance::light);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        QMainWindow *window = f.start();
        QVERIFY(window);
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        f.wenlo->app().setSelection(SidebarItem::health());
        QToolButton *types = nullptr;
        QTRY_VERIFY((types = window->findChild<QToolButton *>(u"typeHealthButton"_s)) && types->isVisible());
        QTest::qWait(100);
        test::settleEvents();
        const int titled = types->width();
        for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
            applyAppearance(appearance);
            QTest::qWait(100);
            test::settleEvents();
            const QString where = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
            QCOMPARE(types->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QVERIFY2(types->width() == titled,
                qPrintable(u"%1: %2 wide, %3 with its title"_s.arg(where).arg(types->width()).arg(titled)));
            // The title is drawn in a colour that shows on the page: right of
            // the symbol, some pixel stands out from the button's ground.
            const QRect title = QRect(types->mapTo(window, QPoint(0, 0)), types->size())
                                    .adjusted(types->iconSize().width() + 12, 2, -4, -2);
            const QImage drawn = window->grab().toImage().copy(title);
            QHash<QRgb, int> counts;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    ++counts[drawn.pixel(x, y)];
            const QColor ground = QColor::fromRgb(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                [](const auto &a, const auto &b) { return a.second < b.second; })->first);
            int strongest = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                strongest = std::max(strongest, qAbs(QColor::fromRgb(it.key()).lightness() - ground.lightness()));
            QVERIFY2(strongest > 100, qPrintable(u"%1: the title stands out by %2 in lightness"_s.arg(where).arg(strongest)));
            test::screenshot(*window, u"main-knowledge-switched-%1-%2x%3"_s.arg(where).arg(size.width()).arg(size.height()));
        }
    }

    // The screens in the states users reach past their first: a relation
    // question and a proposal to combine in Review's Matches, an entry
    // written with its History open, the tools popover open on the
    // knowledge page; at both sizes, in light and dark.
    void mainWindowDrawsTheStatesUsersReach_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("state");
        for (const auto &[tone, appearance] : {std::pair {"light", Appearance::light}, std::pair {"dark", Appearance::dark}})
            for (const char *state : {"review-relation", "review-merge-proposal", "entry-history-writing", "knowledge-tools"})
                QTest::addRow("%s %s", tone, state) << appearance << QString::fromLatin1(state);
    }

    void mainWindowDrawsTheStatesUsersReach()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, state);
        const QString tone = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
        TalkingApp f(appearance);
        // One tool in sync: the shortest pill, at the right end of its row.
        Connection tool;
        tool.id = QUuid::createUuid();
        tool.kind = u"google_drive"_s;
        tool.name = u"Drive"_s;
        tool.isSignedIn = true;
        tool.folders.append(SourceFolder {u"f"_s, u"Folder"_s, false});
        tool.lastSyncedAt = QDateTime::currentDateTimeUtc().addSecs(-7200);
        f.service->addConnection(tool);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        QMainWindow *window = f.start();
        QVERIFY(window);
        AppModel &app = f.wenlo->app();
        const std::optional<Entity> entry = listedEntry(app);
        QVERIFY(entry);
        app.openReview(ReviewTab::matches);
        QTRY_VERIFY(std::any_of(app.graphProposals().cbegin(), app.graphProposals().cend(),
            [](const GraphProposal &proposal) { return proposal.kind == GraphProposal::Kind::relation; }));
        QUuid relation;
        for (const GraphProposal &proposal : app.graphProposals())
            if (proposal.kind == GraphProposal::Kind::relation)
                relation = proposal.id;
        // A server may offer two objects to combine as a proposal of its own.
        const GraphProposal merge = test::seedMerge(f.objects[0], f.objects[1]);
        const auto entryPage = [&] { return window->findChild<EntityDetailView *>(u"detail-entry"_s); };
        const auto tools = [&] { return window->findChild<SourcesIndicator *>(); };

        struct State {
            QString name;
            std::function<void()> show;
            std::function<void()> leave;
        };
        const QList<State> all {
            {u"review-relation"_s, [&] {
                 app.openReview(ReviewTab::matches);
                 app.setSelectedProposalID(relation);
             }, {}},
            {u"review-merge-proposal"_s, [&] {
                 app.setGraphProposals(app.graphProposals() + QList<GraphProposal> {merge});
                 app.setSelectedProposalID(merge.id);
             }, [&] {
                 QList<GraphProposal> kept = app.graphProposals();
                 kept.removeIf([&](const GraphProposal &proposal) { return proposal.id == merge.id; });
                 app.setGraphProposals(kept);
             }},
            {u"entry-history-writing"_s, [&] {
                 app.setSelection(SidebarItem::all());
                 app.setSelectedEntityID(entry->id);
                 QTRY_VERIFY(entryPage() && entryPage()->isVisible());
                 entryPage()->setShowingHistory(true);
                 QTest::mouseClick(window->findChild<QToolButton *>(u"editEntry"_s), Qt::LeftButton);
                 QTRY_VERIFY(entryPage()->writing().has_value());
             }, [&] {
                 entryPage()->cancelWriting();
                 entryPage()->setShowingHistory(false);
             }},
            {u"knowledge-tools"_s, [&] {
                 app.setSelection(SidebarItem::health());
                 app.setSelectedHealthTypeKey(std::nullopt);
                 QTRY_VERIFY(tools() && tools()->isVisible());
                 tools()->setShowing(true);
                 QTRY_VERIFY(tools()->popover() && tools()->popover()->isVisible());
             }, [&] { tools()->setShowing(false); }},
        };
        const auto chosen = std::find_if(all.cbegin(), all.cend(), [&](const State &each) { return each.name == state; });
        QVERIFY(chosen != all.cend());
        for (const QSize size : {QSize(1180, 760), WenloApp::mainWindowMinimum()}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            const SizeWatch watch(*window);
            const QString where = u"%1 at %2 by %3"_s.arg(state).arg(size.width()).arg(size.height());
            chosen->show();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(where));
            QTest::qWait(100);
            test::settleEvents();
            checkScreen(*window, watch, tone, state);
            // A popover stays between the window's sides, as a menu does.
            if (QWidget *popover = QApplication::activePopupWidget()) {
                test::screenshot(*popover,
                    u"main-%1-%2x%3-%4-popover"_s.arg(tone).arg(size.width()).arg(size.height()).arg(state));
                const QRect inside(window->mapToGlobal(QPoint()), window->size());
                const QRect placed(popover->mapToGlobal(QPoint()), popover->size());
                QVERIFY2(placed.left() >= inside.left() && placed.right() <= inside.right(),
                    qPrintable(u"%1: the popover spans %2 to %3, the window %4 to %5"_s.arg(where)
                                   .arg(placed.left())
                                   .arg(placed.right())
                                   .arg(inside.left())
                                   .arg(inside.right())));
            }
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(where));
            if (chosen->leave)
                chosen->leave();
        }
    }

    // The sample workspace as `wenlo --sample` opens it, with its own data,
    // in the states where that data met the window at its minimum: the
    // conversation list beside Claude Code's setup or consent, an entry with
    // waiting changes chosen in Review's Changes, and the relation question.
    // At both sizes, in light and dark; what the window shows is checked as
    // an eye would, and choosing the entry leaves the sidebar and Review's
    // tabs where they were.
    void sampleDrawsItsStatesWhole_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("state");
        for (const auto &[tone, appearance] : {std::pair {"light", Appearance::light}, std::pair {"dark", Appearance::dark}})
            for (const char *state : {"conversation-list-setup", "conversation-list-consent", "review-changes-entry",
                     "review-relation"})
                QTest::addRow("%s %s", tone, state) << appearance << QString::fromLatin1(state);
    }

    void sampleDrawsItsStatesWhole()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, state);
        const QString tone = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
        const bool consent = state == u"conversation-list-consent";
        SampleApp f(appearance, consent ? ClaudeCode::found : ClaudeCode::notFound);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        f.wenlo->showMainWindow();
        QMainWindow *window = f.wenlo->mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(f.wenlo->app().phase().isSignedIn(), 20000);
        AppModel &app = f.wenlo->app();
        ClaudeCodeMonitor &claude = f.wenlo->claude();
        QTRY_VERIFY_WITH_TIMEOUT(consent ? claude.status().isReady() : claude.status().isNotInstalled(), 20000);
        const auto sidebar = [&] { return window->findChild<SidebarView *>(); };
        const auto tabs = [&] { return window->findChild<QWidget *>(u"reviewTabs"_s); };
        const auto shows = [&](const char *name) {
            auto *shown = window->findChild<QWidget *>(QString::fromLatin1(name));
            return shown && shown->isVisible();
        };

        for (const QSize size : {QSize(1180, 760), WenloApp::mainWindowMinimum()}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            const QString where = u"%1 at %2 by %3"_s.arg(state).arg(size.width()).arg(size.height());
            const SizeWatch watch(*window);
            std::function<void()> kept;
            if (state.startsWith(u"conversation-list")) {
                app.setSelection(SidebarItem::conversation());
                ConversationWorkspace *workspace = nullptr;
                QTRY_VERIFY((workspace = window->findChild<ConversationWorkspace *>()));
                workspace->setShowsList(true);
                QTRY_VERIFY(workspace->isListShown());
                QTRY_VERIFY(shows(consent ? "claudeConsentView" : "claudeSetupView"));
            } else if (state == u"review-changes-entry") {
                app.openReview(ReviewTab::changes);
                QTRY_VERIFY(!app.entities().isEmpty());
                app.setSelectedEntityID(std::nullopt);
                QTRY_VERIFY(shows("detail-choose-entry"));
                QTest::qWait(100);
                test::settleEvents();
                QVERIFY(sidebar() && tabs());
                const int sidebarWidth = sidebar()->width();
                const int tabsHeight = tabs()->height();
                app.setSelectedEntityID(app.entities().first().id);
                QTRY_VERIFY(shows("entryToolbar"));
                // Checked once the screen is drawn, to look at.
                kept = [=, &sidebar, &tabs] {
                    QVERIFY2(sidebar()->width() == sidebarWidth,
                        qPrintable(u"%1: the sidebar went from %2 to %3 wide"_s.arg(where).arg(sidebarWidth).arg(sidebar()->width())));
                    QVERIFY2(tabs()->height() == tabsHeight,
                        qPrintable(u"%1: Review's tabs went from %2 to %3 high"_s.arg(where).arg(tabsHeight).arg(tabs()->height())));
                };
            } else {
                app.openReview(ReviewTab::matches);
                QTRY_VERIFY(std::any_of(app.graphProposals().cbegin(), app.graphProposals().cend(),
                    [](const GraphProposal &proposal) { return proposal.kind == GraphProposal::Kind::relation; }));
                for (const GraphProposal &proposal : app.graphProposals())
                    if (proposal.kind == GraphProposal::Kind::relation)
                        app.setSelectedProposalID(proposal.id);
                QTRY_VERIFY(shows("relationQuestion"));
                QTRY_VERIFY(window->findChild<QWidget *>(u"objectColumnBody"_s));
            }
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(where));
            QTest::qWait(100);
            test::settleEvents();
            checkScreen(*window, watch, tone, u"sample-"_s + state);
            if (kept)
                kept();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(where));
        }
    }

    // Every pane of the settings window, in light and dark, to look at.
    void settingsWindowShowsEveryPane_data() { mainWindowKeepsItsSizeOnEveryScreen_data(); }

    void settingsWindowShowsEveryPane()
    {
        QFETCH(Appearance, appearance);
        const QString tone = QString::fromLatin1(QTest::currentDataTag());
        TalkingApp f(appearance);
        const auto restore = qScopeGuard([] { applyAppearance(Appearance::light); });
        QVERIFY(f.start());
        f.wenlo->showSettings();
        SettingsView *settings = f.wenlo->settingsView();
        QVERIFY(settings);
        QVERIFY(QTest::qWaitForWindowExposed(settings->window()));
        const QList<SettingsTab> tabs = settings->shownTabs();
        QVERIFY(tabs.contains(SettingsTab::general) && tabs.contains(SettingsTab::sources));
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            settings->tabs()->setCurrentIndex(int(i));
            QTest::qWait(100);
            test::settleEvents();
            const QString name = u"settings-%1-%2"_s.arg(tone, QString(wireString(tabs.at(i))));
            test::screenshot(*settings->window(), name);
            const QStringList cut = test::cutButtons(*settings->window());
            QVERIFY2(cut.isEmpty(), qPrintable(name + u":\n  "_s + cut.join(u"\n  "_s)));
        }
    }

    // A reply that streams, with its steps, cards, table and chart, never
    // makes the window grow, while it comes or after it ends.
    void mainWindowKeepsItsSizeWhileAReplyStreams_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180 by 760") << QSize(1180, 760);
        QTest::newRow("minimum") << WenloApp::mainWindowMinimum();
    }

    void mainWindowKeepsItsSizeWhileAReplyStreams()
    {
        QFETCH(QSize, size);
        TalkingApp f;
        QMainWindow *window = f.start();
        QVERIFY(window);
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        f.wenlo->app().setSelection(SidebarItem::conversation());
        ConversationWorkspace *workspace = nullptr;
        QTRY_VERIFY((workspace = window->findChild<ConversationWorkspace *>()));
        ConversationModel &conversation = f.wenlo->conversation();
        QTRY_VERIFY(conversation.canSend());
        QTest::qWait(100);
        test::settleEvents();
        const SizeWatch watch(*window);
        conversation.send(u"Put together a report on prices"_s);
        QTRY_VERIFY(!conversation.canSend());
        QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend() && conversation.items().size() >= 2, 20000);
        QTest::qWait(300);
        test::settleEvents();
        QVERIFY2(watch.kept(size), qPrintable(watch.report()));
        QCOMPARE(window->size(), size);
    }

    // The application's commands answer from each of its windows; a window's
    // command is enabled only where it acts.
    void commandsAnswerWhereTheyAct()
    {
        SampleApp f;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        QMainWindow *window = f.wenlo->mainWindow();
        auto *quit = window->findChild<QAction *>(QStringLiteral("quitItem"));
        auto *settingsItem = window->findChild<QAction *>(QStringLiteral("settingsItem"));
        auto *history = window->findChild<QAction *>(QStringLiteral("historyItem"));
        QVERIFY(quit && settingsItem && history);

        // No entry page: nothing to show the history of.
        f.wenlo->app().setSelection(SidebarItem::today());
        QTRY_VERIFY(!history->isEnabled());
        f.wenlo->app().setSelection(SidebarItem::all());
        QTRY_VERIFY(!f.wenlo->app().entities().isEmpty());
        f.wenlo->app().setSelectedEntityID(f.wenlo->app().entities().first().id);
        QTRY_VERIFY(history->isEnabled());
        f.wenlo->app().setSelection(SidebarItem::today());
        QTRY_VERIFY(!history->isEnabled());

        // Settings in front: Ctrl+Q quits and Ctrl+, answers there too. A
        // Norwegian system's question about the language is answered first:
        // while it is open it takes every key.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *prompt = qobject_cast<QMessageBox *>(widget); prompt && prompt->objectName() == u"languagePrompt")
                prompt->reject();
        QSignalSpy quits(quit, &QAction::triggered);
        QSignalSpy settingsAsked(settingsItem, &QAction::triggered);
        f.wenlo->showSettings();
        QWidget *settings = f.topLevel(QStringLiteral("settingsWindow"));
        QVERIFY(settings);
        settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(settings));
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : settings;
        QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(settingsAsked.size(), 1);
        QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(quits.size(), 1);
    }

    // The help window closes with the keys that close a window, wherever its
    // focus is.
    void helpWindowClosesWithItsKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void helpWindowClosesWithItsKeys()
    {
        QFETCH(QKeySequence, keys);
        SampleApp f;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        f.wenlo->showHelp();
        QPointer<QWidget> help = f.topLevel(QStringLiteral("helpWindow"));
        QVERIFY(help);
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        // Focus inside, as after a click or Tab.
        QTest::keyClick(help, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && help->isAncestorOf(focused));
        QTest::keySequence(focused, keys);
        QTRY_VERIFY(!help || !help->isVisible());
    }

    // No browser opens for a tool's sign-in: the alert that says so can be
    // dismissed, and the setup sheet stays.
    void aBrowserThatDoesNotOpenIsToldOverTheSetupSheet()
    {
        SampleApp f;
        f.desktop.opens = false;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        storeSettingsTab(*f.wenlo->environment().defaults, SettingsTab::sources);
        f.wenlo->showSettings();
        SourcesSettingsView *tools = nullptr;
        QTRY_VERIFY((tools = f.wenlo->settingsView()->findChild<SourcesSettingsView *>()));
        QVERIFY(QTest::qWaitForWindowExposed(tools->window()));
        Connector gmail;
        for (const Connector &connector : SampleCanonService::toolCatalogue())
            if (connector.kind == u"gmail")
                gmail = connector;
        tools->chooseTool(gmail);
        QTRY_VERIFY(tools->setupSheet() && tools->setupSheet()->isVisible());
        QPointer<QWidget> sheet = tools->setupSheet();
        QTRY_VERIFY(f.wenlo->openFailure() && f.wenlo->openFailure()->isVisible());
        QMessageBox *box = f.wenlo->openFailure();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // In front of the sheet: the newest modal window takes the input.
        QCOMPARE(QApplication::activeModalWidget(), box);
        test::screenshot(*tools->window(), QStringLiteral("tools-browser-failure"));
        QVERIFY(!box->buttons().isEmpty());
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        QTRY_VERIFY(!f.wenlo->openFailure());
        QVERIFY(sheet && sheet->isVisible());
    }

    // No browser on this computer: the link the user clicked says so over
    // the window they clicked it in, and a terminal that can't start does
    // too.
    void whatCannotBeOpenedIsSaid()
    {
        SampleApp f;
        f.desktop.opens = false;
        f.wenlo->showAbout();
        QWidget *about = f.topLevel(QStringLiteral("aboutWindow"));
        QVERIFY(about);
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("aboutWebsite")), Qt::LeftButton);
        QCOMPARE(f.desktop.urls, QList<QUrl> {QUrl(QStringLiteral("https://wenlo.no"))});
        QTRY_VERIFY(f.wenlo->openFailure() && f.wenlo->openFailure()->isVisible());
        QMessageBox *box = f.wenlo->openFailure();
        QCOMPARE(box->parentWidget(), about);
        QVERIFY(box->text().contains(QStringLiteral("https://wenlo.no")));
        test::screenshot(*box, QStringLiteral("about-link-failure"));
        box->accept();
        QTRY_VERIFY(!f.wenlo->openFailure());

        // A terminal that isn't there.
        Environment env = f.wenlo->environment();
        env.claudeHelp.terminal = [&] {
            ClaudeCodeMonitor::Terminal terminal;
            terminal.opener = &f.desktop;
            terminal.searchPath = {f.folder.path()};
            return terminal;
        };
        HelpView view(env);
        view.openTerminal();
        QTRY_VERIFY(f.wenlo->openFailure());
        QVERIFY(f.wenlo->openFailure()->text().contains(QStringLiteral("terminal")));
    }

    // The sample's open-at-login entry starts the sample, as it runs now.
    void loginEntryStartsWenloAsItRuns()
    {
        QTemporaryDir config;
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QByteArray entry;
        {
            SampleApp f;
            QVERIFY(f.wenlo->environment().setOpensAtLogin(true));
            QFile file(config.filePath(QStringLiteral("autostart/") + desktopFileName()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            entry = file.readAll();
            QVERIFY(!f.wenlo->environment().setOpensAtLogin(false));
        }
        if (before.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", before);
        const QByteArray program = QCoreApplication::applicationFilePath().toUtf8();
        QVERIFY2(entry.contains("\nExec=\"" + program + "\" \"--sample\"\n"), entry.constData());
    }
};

WENLO_WIDGET_TEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
