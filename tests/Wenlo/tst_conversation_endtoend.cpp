// The main road on the real application window: the sample workspace, the
// Claude Code stand-in as the user's Claude Code, a message typed and sent
// with Return, the reply streaming in with its steps, cards, table, link and
// chart, and a message written meanwhile going out after it.

#include "FakeClaude.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/ClaudePrompt.h"
#include "Conversation/Cards.h"
#include "Conversation/Composer.h"
#include "Conversation/ConversationView.h"
#include "Conversation/EmailDraftCard.h"
#include "Conversation/Messages.h"
#include "Conversation/StepsRow.h"
#include "Conversation/Transcript.h"
#include "Library/ConversationWorkspace.h"
#include "Markdown/ChartBlock.h"
#include "Markdown/MarkdownReply.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStandardPaths>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Queued messages don't count here until they are sent, so a growing list shows that the queue has
// moved on.
QStringList userTexts(const ConversationModel &conversation)
{
    QStringList texts;
    for (const ConversationItem &item : conversation.items()) {
        if (const auto *user = item.kind.asUser())
            texts.append(user->text);
    }
    return texts;
}

// Leaves out a reply that is still streaming, so half-written text is neither counted nor
// compared.
QStringList replies(const ConversationModel &conversation)
{
    QStringList texts;
    for (const ConversationItem &item : conversation.items()) {
        if (const auto *reply = item.kind.asAssistant(); reply && !item.isStreaming)
            texts.append(reply->text);
    }
    return texts;
}

} // namespace

// Everything is one test function because each stage needs the state left by the one before:
// consent opens the transcript, and the running reply is what makes the second message wait.
class TestConversationEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode points QStandardPaths at separate locations, which keeps the run out of the user's
    // own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aMessageStreamsAReplyAndTheQueuedMessageFollows()
    {
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation"_s);
        // The environment is prepared before the options are built from this home and before the
        // application starts.
        home.environment().set("FAKECLAUDE_PAUSE_MS", "2500");
        home.environment().unset("WENLO_SERVER_URL");
        WenloApp::Options options = test::sampleOver(home);
        // The application is created after the home and so destroyed before it, even when a failed
        // check returns early.
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1280, 860);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Sign-in and the Claude Code check finish in their own time on the event loop, so both
        // get far longer than the five seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(application->app().phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(application->claude().status().isReady(), 20000);

        application->app().setSelection(SidebarItem::conversation());
        ConversationWorkspace *workspace = nullptr;
        // The assignment sits inside the macro so that the search is repeated on every poll and
        // the pointer is set as soon as the widget exists. The extra parentheses mark the
        // assignment as intended.
        QTRY_VERIFY((workspace = window->findChild<ConversationWorkspace *>()));
        ConversationView *screen = workspace->detail()->conversationView();
        // Consent first: the user allows their Claude Code.
        ClaudeConsentView *consent = nullptr;
        // The cast gives null while another view is current, so this also waits for the consent
        // view to take its place.
        QTRY_VERIFY((consent = qobject_cast<ClaudeConsentView *>(screen->current())));
        QTest::mouseClick(consent->useButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->transcript());
        Transcript *transcript = screen->transcript();
        screenshot(*window, u"conversation-empty-light"_s);

        ConversationModel &conversation = application->conversation();
        ComposerField *field = transcript->composer()->field();
        field->setFocus();
        QTest::keyClicks(field, u"Show me the price report"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(userTexts(conversation), QStringList {u"Show me the price report"_s});

        // The steps come first; while the reply runs the user writes on.
        StepsRow *steps = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((steps = transcript->findChild<StepsRow *>()), 20000);
        // A message can't be sent right now, which is what puts the next Return's text in the
        // queue.
        QVERIFY(!conversation.canSend());
        QTest::keyClicks(field, u"And for next year?"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(conversation.waiting().size(), 1);
        QVERIFY(transcript->column()->waiting()->isVisible());
        screenshot(*window, u"conversation-replying-light"_s);

        // The reply with its table, link and chart; then the queued message goes out.
        QTRY_VERIFY_WITH_TIMEOUT(userTexts(conversation).size() == 2, 30000);
        QCOMPARE(userTexts(conversation).last(), u"And for next year?"_s);
        // Both conditions must hold in the same poll: three finished replies alone could be seen
        // before the conversation is ready to send again. The report is then at index 1 and
        // "Hello", the last reply, at index 2.
        QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend() && replies(conversation).size() == 3, 30000);
        QVERIFY(conversation.waiting().isEmpty());
        QCOMPARE(replies(conversation).last(), u"Hello"_s);
        const QString report = replies(conversation)[1];
        QVERIFY(report.startsWith(u"Here is what I found."_s));

        // Tables are found through the parsed blocks of each reply, while the chart, chip and
        // cards below are looked up as widgets.
        bool table = false;
        for (const MarkdownReply *reply : transcript->findChildren<MarkdownReply *>()) {
            for (const MarkdownBlock &block : reply->blocks())
                table = table || block.blockCase() == MarkdownBlock::Case::table;
        }
        QVERIFY(table);
        QVERIFY(transcript->findChild<ChartBlock *>());
        QCOMPARE(transcript->findChildren<QPushButton *>(u"sourceChip"_s).size(), 1);
        QVERIFY(transcript->findChild<DraftCard *>());
        auto *email = transcript->findChild<EmailDraftCard *>();
        QVERIFY(email);
        QCOMPARE(email->email().subject, u"New prices from May"_s);
        QVERIFY(steps->headerText().startsWith(u"Checked "_s) || !steps->headerText().isEmpty());
        screenshot(*window, u"conversation-reply-light"_s, {1280, 1400});

        // The same in the dark.
        applyAppearance(Appearance::dark);
        screenshot(*window, u"conversation-reply-dark"_s, {1280, 1400});
        // The appearance is set without naming a window, so it is put back to light before the
        // test goes on.
        applyAppearance(Appearance::light);

        // What the stand-in received: the report request, then the queued message.
        const QByteArray received = home.stdinLines();
        QVERIFY(received.indexOf("price report") < received.indexOf("next year"));

        application.reset();
        settleEvents();
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationEndToEnd)
#include "tst_conversation_endtoend.moc"
