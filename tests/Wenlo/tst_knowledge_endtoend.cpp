// The knowledge page's main road on the real application, over the sample
// workspace and the Claude Code stand-in: the page shows the company's
// health, opens one type's health page and comes back, then reads a
// document chosen in the file dialog into a new conversation that Claude
// Code answers.

#include "FakeClaude.h"
#include "FakeDesktop.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Knowledge/AddInformationForm.h"
#include "Knowledge/BrainView.h"
#include "Knowledge/HealthSection.h"
#include "Knowledge/HealthSummary.h"
#include "Knowledge/TypeHealthView.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// The user's messages in the order of the conversation. asUser gives null for the other kinds of
// item, which are skipped.
QStringList userTexts(const ConversationModel &conversation)
{
    QStringList texts;
    for (const ConversationItem &item : conversation.items())
        if (const auto *user = item.kind.asUser())
            texts.append(user->text);
    return texts;
}

// True as soon as one assistant item exists, even if the answer is still being written; the test
// therefore waits for canSend as well.
bool hasReply(const ConversationModel &conversation)
{
    return std::any_of(conversation.items().cbegin(), conversation.items().cend(),
                       [](const ConversationItem &item) { return item.kind.asAssistant() != nullptr; });
}

} // namespace

// One long test whose parts build on each other: each begins on the page and with the selection
// the part before it left behind.
class TestKnowledgeEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends Qt's standard paths to test locations, so it has to come before anything that
        // looks up where to keep its files.
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        installBrandStyle();
    }

    void knowledgeMainRoad()
    {
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation"_s);
        home.environment().unset("WENLO_SERVER_URL");
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        // The options keep only a pointer to this, so it is declared before the application and
        // outlives it.
        FakeDesktop desktop;

        WenloApp::Options options = test::sampleOver(home);
        options.sampleService = service;
        options.desktop = &desktop;
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppModel &app = application->app();
        QTRY_VERIFY_WITH_TIMEOUT(app.phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(application->claude().status().isReady(), 20000);
        // Claude Code may be used only once it is allowed; the question is put only if that has
        // not happened yet, and the conversation at the end depends on it.
        if (!application->claude().isAllowed())
            application->claude().allow();
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);

        // Knowledge in the sidebar shows the dashboard with its figures.
        SidebarView *sidebar = window->findChild<LibraryView *>()->sidebar();
        QTRY_VERIFY(sidebar->row(SidebarItem::today()) && sidebar->row(SidebarItem::today())->isVisible());
        // Goes to Today first, so that the click on Knowledge has a selection to change.
        QTest::mouseClick(sidebar->row(SidebarItem::today()), Qt::LeftButton);
        QTest::mouseClick(sidebar->row(SidebarItem::health()), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::health()));
        BrainView *page = nullptr;
        // The assignment is inside the condition because QTRY_VERIFY evaluates it again at every
        // try: the page may be created only after the first ones.
        QTRY_VERIFY((page = window->findChild<BrainView *>()) && page->isVisible());
        BrainDashboard *dashboard = page->dashboard();
        // The entries and the report are waited for one by one, since either may be filled first.
        QTRY_VERIFY(!dashboard->entries().isEmpty());
        QTRY_VERIFY(!dashboard->summary()->report().isEmpty());
        QVERIFY(dashboard->summary()->percentText().endsWith(u'%'));
        QVERIFY(dashboard->summary()->showsToolsIndicator());
        settleEvents();
        auto *scroll = dashboard->findChild<QScrollArea *>();
        for (const bool dark : {false, true}) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            settleEvents();
            const QString tone = dark ? u"dark"_s : u"light"_s;
            screenshot(*window, u"knowledge_endtoend_"_s + tone);
            // A second picture with the end of the page in view; the bar goes back to 0 so the
            // next tone starts at the top again.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settleEvents();
            screenshot(*window, u"knowledge_endtoend_end_"_s + tone);
            scroll->verticalScrollBar()->setValue(0);
        }
        applyAppearance(Appearance::light);

        // One type's health, from the toolbar's list of types, and back.
        QToolButton *types = dashboard->typeHealthButton();
        QVERIFY(types->isEnabled());
        QMenu *menu = types->menu();
        // The click below opens the menu, which runs an event loop of its own until it closes, so
        // keys sent after the click would come too late. Queued beforehand, they are delivered
        // inside that loop: Down marks the first type and Return chooses it.
        QTimer::singleShot(0, menu, [menu] {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(types, Qt::LeftButton);
        QTRY_VERIFY(app.selectedHealthTypeKey().has_value());
        QTRY_VERIFY(page->typePage() && page->typePage()->isVisible());
        auto *health = page->typePage()->findChild<TypeHealthView *>();
        QVERIFY(health);
        // Which type comes first depends on the sample, so the page is compared with the app's
        // selection and not with a fixed key.
        QCOMPARE(health->health().type.key, *app.selectedHealthTypeKey());
        QTRY_VERIFY(!health->isLoading());
        screenshot(*window, u"knowledge_endtoend_type"_s);
        QTest::mouseClick(page->typePage()->findChild<QToolButton *>(u"typeHealthBack"_s), Qt::LeftButton);
        QTRY_VERIFY(dashboard->isVisible());
        // Going back must clear the chosen type and not just hide its page.
        QCOMPARE(app.selectedHealthTypeKey(), std::nullopt);

        // A document chosen in the file dialog starts the reading
        // conversation, which Claude Code answers.
        QDir(home.path(u"docs"_s)).mkpath(u"."_s);
        const QString document = home.path(u"docs/price-list.txt"_s);
        {
            // The file is closed, and its text written out, when it leaves this block, before the
            // dialog can pick it.
            QFile file(document);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Harbour tour: 450 kr\nFjord safari: 1290 kr\n");
        }
        auto *form = qobject_cast<AddInformationForm *>(dashboard->addInformation());
        QVERIFY(form);
        QWidget *documents = form->option(u"addDocuments"_s);
        QVERIFY(documents && documents->isVisible() && documents->isEnabled());
        QTest::mouseClick(documents, Qt::LeftButton);
        QTRY_VERIFY(form->fileDialog() && form->fileDialog()->isVisible());
        QFileDialog *dialog = form->fileDialog();
        dialog->selectFile(document);
        // QFileDialog declares accept protected while QDialog has it public. The call is virtual,
        // so through the base class it still runs the file dialog's own accept, as its Open button
        // would.
        static_cast<QDialog *>(dialog)->accept();
        QTRY_COMPARE_WITH_TIMEOUT(app.selection(), std::optional(SidebarItem::conversation()), 10000);
        ConversationModel &conversation = application->conversation();
        QTRY_VERIFY(!userTexts(conversation).isEmpty());
        // The reply comes first and the end of the turn after it: canSend tells that Claude Code
        // has finished, so the picture below shows a complete answer.
        QTRY_VERIFY_WITH_TIMEOUT(hasReply(conversation), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend(), 20000);
        // Claude Code was given the document.
        QVERIFY2(home.stdinLines().contains("price-list.txt"), home.stdinLines().constData());
        screenshot(*window, u"knowledge_endtoend_conversation"_s);
        // The conversation screen asks Claude Code for its models; the
        // answer comes before the application goes, and the probe's process
        // is let go (within its kill grace, 500 ms twice at most).
        QTRY_VERIFY_WITH_TIMEOUT(!conversation.models().isEmpty(), 20000);
        application.reset();
        // Longer than the 1000 ms that two grace periods can take, so the process is gone before
        // its home directory is.
        QTest::qWait(1500);
    }
};

QTEST_MAIN(TestKnowledgeEndToEnd)
#include "tst_knowledge_endtoend.moc"
