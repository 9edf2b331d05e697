/*
 * Checks how conversation items become rows, at three depths: a whole Transcript fed through a
 * scripted channel, single row widgets given items directly, and plain functions that turn steps,
 * links or names into text, an action or a symbol. The widgets are locals built on the context of
 * one shared screen, which is made anew before each test and dropped after it. Scripted events
 * arrive through the event loop, so tests that push them wait before looking, while tests that
 * call a widget directly compare at once. Build counts and pointer comparisons tell a row that was
 * kept from one that was made again.
 */
#include "ConversationScreenTesting.h"

#include "Conversation/Composer.h"
#include "Conversation/ItemView.h"
#include "Conversation/Messages.h"
#include "Conversation/StepsRow.h"
#include "Conversation/Transcript.h"
#include "Markdown/MarkdownReply.h"
#include "Common/Appearance.h"

#include <QLabel>
#include <QTextBrowser>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Each call draws a new id, so two items with equal content are still two different rows. To mean
// the same row again, copy the item and change the copy.
ConversationItem item(ConversationItemKind kind, bool streaming = false)
{
    return {QUuid::createUuid(), std::move(kind), streaming};
}

ConversationItem activity(const QString &text, bool failed = false)
{
    return item(ConversationItemKind::activity(text, failed));
}

} // namespace

class TestConversationTranscript : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConversationScreen> screen;

private Q_SLOTS:
    // Qt Test runs this before every test function and before every data row, so cited entries and
    // opened links from one row don't leak into the next.
    void init() { screen = std::make_unique<ConversationScreen>(); }

    void cleanup()
    {
        // The test's own widgets are gone by now. Work they left pending still runs while the
        // screen exists, and only then is the screen dropped.
        settle();
        screen.reset();
        // Cancelled background loops end on the next turns.
        settle();
    }

    void emptyContentStandsUntilTheFirstItem()
    {
        // Counts the calls of the factory below, which captures it by reference. It must therefore
        // outlive the transcript, and is declared before it.
        int built = 0;
        Transcript::Options options;
        options.empty = [&built](QWidget *parent) {
            ++built;
            auto *empty = new QLabel(u"empty"_s, parent);
            empty->setObjectName(u"emptyContent"_s);
            return empty;
        };
        Transcript transcript(screen->context(), options);
        transcript.show();
        // No scroll area means that the empty content stands in its place; the tests below use the
        // same sign.
        QVERIFY(!transcript.scrollArea());
        QVERIFY(transcript.emptyContent());
        QCOMPARE(built, 1);
        screen->sendAndWait(u"hello"_s);
        QVERIFY(transcript.scrollArea());
        // The scroll area is there as soon as the message is sent, but the old label is looked for
        // after a few turns of the event loop.
        settle();
        QVERIFY(!transcript.findChild<QLabel *>(u"emptyContent"_s));
        // A new conversation builds the empty content anew.
        screen->conversation.startNew(false);
        // Checked without waiting: starting anew swaps the content within the call, and the
        // factory has run a second time, so built goes from 1 to 2.
        QVERIFY(!transcript.scrollArea());
        QCOMPARE(built, 2);
    }

    void withoutItemsShownTheEmptyContentStays()
    {
        Transcript::Options options;
        // With items switched off, a sent message reaches the conversation but must not replace
        // the empty content.
        options.showsItems = false;
        Transcript transcript(screen->context(), options);
        screen->sendAndWait(u"hello"_s);
        QVERIFY(!transcript.scrollArea());
    }

    void aStreamedDeltaDrawsOnlyTheLastRow()
    {
        Transcript transcript(screen->context(), {});
        transcript.resize(800, 600);
        transcript.show();
        ScriptedChannel &channel = screen->sendAndWait(u"hello"_s);
        channel.push(ClaudeEvent::textDelta(u"Hel"_s));
        // The user's message and the reply, in that order. The thinking line is not among the row
        // widgets.
        QTRY_COMPARE(transcript.column()->rowWidgets().size(), 2);
        auto *user = qobject_cast<ItemView *>(transcript.column()->rowWidgets().first());
        auto *reply = qobject_cast<ItemView *>(transcript.column()->rowWidgets().last());
        QVERIFY(user && reply);
        // How often the reply has been built so far isn't fixed, so the test asks for growth over
        // this number and not for a certain count.
        const int replyBuilds = reply->builds();
        channel.push(ClaudeEvent::textDelta(u"lo there"_s));
        QTRY_VERIFY(reply->builds() > replyBuilds);
        // Deltas are joined to the text before them: "Hel" and "lo there" make "Hello there" in
        // one item, not two.
        QTRY_COMPARE(reply->item().kind, ConversationItemKind::assistant(u"Hello there"_s));
        // The user's row was laid out once and kept.
        QCOMPARE(user->builds(), 1);
        // The same pointers as before the second delta, so neither row was replaced by a new
        // widget.
        QCOMPARE(transcript.column()->rowWidgets().first(), user);
        QCOMPARE(transcript.column()->rowWidgets().last(), reply);
        // While the reply runs the thinking line stands below it.
        QVERIFY(transcript.column()->thinking()->isVisible());
        QVERIFY(transcript.column()->thinking()->isStoppable());
        channel.push(ClaudeEvent::turnFinished());
        QTRY_VERIFY(screen->conversation.canSend());
        QVERIFY(!transcript.column()->thinking()->isVisible());
    }

    // setRows returns how many rows it had to draw, and that number is what is compared here: 2
    // for two new rows, 0 for the same values, 1 for one changed flag, 0 for a removal.
    void rowsAreKeptByIdAndRedrawnOnlyWhenChanged()
    {
        TranscriptColumn column(screen->context());
        column.resize(800, 600);
        const ConversationItem a = item(ConversationItemKind::user(u"one"_s));
        const ConversationItem b = item(ConversationItemKind::assistant(u"two"_s), true);
        QCOMPARE(column.setRows({ConversationRow::item(a), ConversationRow::item(b)}, false), 2);
        // Equal values draw nothing again; the streaming flag alone is a change.
        QCOMPARE(column.setRows({ConversationRow::item(a), ConversationRow::item(b)}, false), 0);
        // The copy keeps the id of b, so the column sees a change to an existing row and not a new
        // one.
        ConversationItem ended = b;
        ended.isStreaming = false;
        QCOMPARE(column.setRows({ConversationRow::item(a), ConversationRow::item(ended)}, false), 1);
        // A removed row goes, the others stay where they are.
        QWidget *kept = column.rowWidgets().last();
        QCOMPARE(column.setRows({ConversationRow::item(ended)}, false), 0);
        // Compared by pointer: the reply's widget from before the removal is the one left.
        QCOMPARE(column.rowWidgets(), QList<QWidget *> {kept});
    }

    // Follows one group from its first step to the end of the turn, with the user opening it
    // midway. New steps must reach the open group without replacing the widget, or it would fold
    // under the user's hand.
    void aGroupOfStepsKeepsItsStateAsItGrows()
    {
        Transcript transcript(screen->context(), {});
        transcript.show();
        ScriptedChannel &channel = screen->sendAndWait(u"check things"_s);
        channel.push(ClaudeEvent::toolCall(u"t1"_s, u"WebSearch"_s, JSONValue()));
        channel.push(ClaudeEvent::toolResult(u"t1"_s, u"{}"_s, false));
        QTRY_VERIFY(transcript.findChild<StepsRow *>());
        auto *steps = transcript.findChild<StepsRow *>();
        // Working: its own line, with the newest step, stands in for the thinking line.
        QTRY_VERIFY(!transcript.column()->thinking()->isVisible());
        const QString firstStep = steps->headerText();
        QVERIFY(!firstStep.isEmpty());
        QTest::mouseClick(steps->header(), Qt::LeftButton);
        QVERIFY(steps->isExpanded());
        // Step views exist while the group is open: one now, two after the next call, none once it
        // is folded again at the end.
        QCOMPARE(steps->itemViews().size(), 1);
        channel.push(ClaudeEvent::toolCall(u"t2"_s, u"WebFetch"_s, JSONValue()));
        // This result is marked as failed. While the turn runs the group just grows; the failure
        // decides the header's symbol and ending after the turn.
        channel.push(ClaudeEvent::toolResult(u"t2"_s, u"boom"_s, true));
        QTRY_COMPARE(steps->itemViews().size(), 2);
        QCOMPARE(transcript.findChild<StepsRow *>(), steps);
        QVERIFY(steps->isExpanded());
        channel.push(ClaudeEvent::textDelta(u"Done."_s));
        channel.push(ClaudeEvent::turnFinished());
        QTRY_VERIFY(screen->conversation.canSend());
        QCOMPARE(steps->headerSymbol(), u"exclamationmark.circle"_s);
        // Only the ending is compared, as the wording of the part before it is covered by
        // stepsSummary.
        QVERIFY(steps->headerText().endsWith(u" · 1 didn't work"_s));
        QTest::mouseClick(steps->header(), Qt::LeftButton);
        QVERIFY(!steps->isExpanded());
        QVERIFY(steps->itemViews().isEmpty());
    }

    void aWorkingGroupWithoutStepsSaysWorking()
    {
        StepsRow steps(screen->context());
        // A remark is not a step, so a working group with nothing else in it has no sentence to
        // show and falls back to "Working…". The last argument turns the stop hint on here and off
        // below.
        steps.setSteps({item(ConversationItemKind::assistant(u"Let me look."_s))}, true, true);
        QCOMPARE(steps.headerText(), u"Working…"_s);
        QVERIFY(steps.findChild<QLabel *>(u"stopHint"_s)->isVisibleTo(&steps));
        steps.setSteps({activity(u"Searched the web"_s, true)}, true, false);
        // The newest step shows while working, also when it failed.
        QCOMPARE(steps.headerText(), u"Searched the web"_s);
        // The row itself is never shown in this test, so isVisible would be false either way.
        // isVisibleTo asks whether the hint would show if the row did.
        QVERIFY(!steps.findChild<QLabel *>(u"stopHint"_s)->isVisibleTo(&steps));
    }

    void stepsSummary_data()
    {
        // "name" a step, "name!" a failed step, "~text" a remark.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("summary");
        // A single step keeps its own sentence; from two on they are counted. Remarks don't count,
        // so A, remark, B gives 2, and failed steps count in the total as well as in the ending.
        QTest::newRow("one step is its sentence") << QStringList {u"Searched the web"_s} << u"Searched the web"_s;
        QTest::newRow("one failed step") << QStringList {u"Read a page!"_s} << u"Read a page · 1 didn't work"_s;
        QTest::newRow("two steps are counted") << QStringList {u"A"_s, u"~remark"_s, u"B"_s} << u"Checked 2 things"_s;
        QTest::newRow("three with one failed") << QStringList {u"A"_s, u"B!"_s, u"C"_s}
                                               << u"Checked 3 things · 1 didn't work"_s;
    }

    void stepsSummary()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, summary);
        QList<ConversationItem> group;
        for (const QString &spec : items) {
            // The marks are cut off before the item is made: "~remark" becomes the remark
            // "remark", and "B!" the failed step "B".
            if (spec.startsWith(u'~'))
                group.append(item(ConversationItemKind::assistant(spec.mid(1))));
            else if (spec.endsWith(u'!'))
                group.append(activity(spec.chopped(1), true));
            else
                group.append(activity(spec));
        }
        QCOMPARE(StepsRow::summary(group), summary);
    }

    void itemKindsAreDrawnAsPlainText_data()
    {
        // The kind is a key into the table of the test below. An empty symbol means that the
        // symbol is not checked for that row.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("notice") << u"notice"_s << u"noticeText"_s << QString();
        QTest::newRow("error") << u"error"_s << u"errorLine"_s << u"exclamationmark.triangle.fill"_s;
        QTest::newRow("step") << u"activity"_s << u"activityLine"_s << u"checkmark.circle"_s;
        QTest::newRow("failed step") << u"failed"_s << u"activityLine"_s << u"exclamationmark.circle"_s;
        QTest::newRow("user") << u"user"_s << u"userMessage"_s << QString();
        QTest::newRow("reply") << u"assistant"_s << u"replyBlock"_s << QString();
    }

    void itemKindsAreDrawnAsPlainText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, objectName);
        QFETCH(QString, symbol);
        // Text that Qt would take for rich text if left to guess: the tags would vanish from view
        // and the image would be looked up.
        const QString rich = u"<b>bold</b> <img src=x>"_s;
        const QHash<QString, ConversationItemKind> kinds {{u"notice"_s, ConversationItemKind::notice(rich)},
            {u"error"_s, ConversationItemKind::error(rich)}, {u"activity"_s, ConversationItemKind::activity(rich, false)},
            {u"failed"_s, ConversationItemKind::activity(rich, true)},
            {u"user"_s, ConversationItemKind::user(rich, {u"a.png"_s})},
            {u"assistant"_s, ConversationItemKind::assistant(rich)}};
        ItemView view(screen->context(), item(kinds.value(kind, ConversationItemKind::notice(rich))));
        QCOMPARE(view.content()->objectName(), objectName);
        // The markup shows as the text it is, never as rich text.
        bool shown = false;
        for (QLabel *label : view.findChildren<QLabel *>()) {
            if (label->text().contains(u"<b>bold</b>"_s)) {
                shown = true;
                // A label's default format guesses from the text, so plain text has to be set on
                // each label that shows an item's words.
                QCOMPARE(label->textFormat(), Qt::PlainText);
            }
        }
        // A text browser holds a parsed document. If the tags had been taken as markup, its plain
        // text would read "bold" without them.
        for (QTextBrowser *text : view.findChildren<QTextBrowser *>())
            shown = shown || text->document()->toPlainText().contains(u"<b>bold</b>"_s);
        // Without this the loops above would also pass for a view that shows the text nowhere.
        QVERIFY(shown);
        if (!symbol.isEmpty())
            QCOMPARE(view.findChild<QLabel *>(u"symbol"_s)->property("symbol").toString(), symbol);
    }

    void linksInReplies_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("outcome");
        const QString id = u"0199a000-0000-7000-8000-0000000000e1"_s;
        QTest::newRow("entry") << u"wenlo://entry/"_s + id << u"entry"_s;
        // QUrl lowers the scheme and the host itself but leaves the path alone, so the id arrives
        // in capitals and still has to be recognised.
        QTest::newRow("entry in capitals") << u"WENLO://ENTRY/"_s + id.toUpper() << u"entry"_s;
        QTest::newRow("entry with a trailing slash") << u"wenlo://entry/"_s + id + u'/' << u"entry"_s;
        QTest::newRow("object") << u"wenlo://object/"_s + id << u"object"_s;
        QTest::newRow("entry without an id") << u"wenlo://entry/nothing"_s << u"nothing"_s;
        // The path must be the id and nothing more. A trailing slash is accepted above, a second
        // piece is not.
        QTest::newRow("entry with two pieces") << u"wenlo://entry/"_s + id + u"/more"_s << u"nothing"_s;
        QTest::newRow("another host") << u"wenlo://settings/"_s + id << u"nothing"_s;
        QTest::newRow("web page") << u"https://example.com/prices"_s << u"desktop"_s;
        QTest::newRow("mail") << u"mailto:ada@example.com"_s << u"desktop"_s;
        // From here on the schemes are neither the app's own nor web or mail, and the link must
        // have no effect at all.
        QTest::newRow("local file") << u"file:///etc/passwd"_s << u"nothing"_s;
        QTest::newRow("script") << u"javascript:alert(1)"_s << u"nothing"_s;
        QTest::newRow("custom handler") << u"vscode://file/etc/passwd"_s << u"nothing"_s;
        QTest::newRow("no scheme") << u"../../etc/passwd"_s << u"nothing"_s;
    }

    void linksInReplies()
    {
        QFETCH(QString, link);
        QFETCH(QString, outcome);
        AppModel &app = screen->app();
        ItemView::openLink(QUrl(link), app, &screen->links);
        // The outcome is read from what changed: a cited entry, a cited object, or an address
        // handed to the desktop. None of them means that the link was ignored.
        const QString got = app.citedEntityID() ? u"entry"_s
            : app.citedObjectID()               ? u"object"_s
            : !screen->desktop.urls.isEmpty()   ? u"desktop"_s
                                                : u"nothing"_s;
        QCOMPARE(got, outcome);
    }

    void linksClickedInAReplyFollowTheItemsRule()
    {
        ItemView view(screen->context(), item(ConversationItemKind::assistant(u"See [prices](https://example.com)."_s)));
        auto *reply = view.findChild<MarkdownReply *>();
        QVERIFY(reply);
        // The signal is emitted by hand, which tests the connection from the reply to the item's
        // link rule without having to hit the link's place with the mouse.
        Q_EMIT reply->linkActivated(QUrl(u"file:///etc/passwd"_s));
        Q_EMIT reply->linkActivated(QUrl(u"wenlo://settings/x"_s));
        QVERIFY(screen->desktop.urls.isEmpty());
        Q_EMIT reply->linkActivated(QUrl(u"https://example.com"_s));
        // The whole list is compared, so the two refused links must have left nothing and the web
        // page must have been handed over once.
        QCOMPARE(screen->desktop.urls, QList<QUrl> {QUrl(u"https://example.com"_s)});
    }

    void aReplyCitingEntriesShowsOneChipPerEntry()
    {
        const QString a = u"0199a000-0000-7000-8000-0000000000a1"_s;
        // One arg call fills all three places with the same id. The two entry links share one
        // chip, and the object link adds none even though its id is equal.
        const QString text = u"See [Pricing](wenlo://entry/%1), again [it](wenlo://entry/%1) and [a customer](wenlo://object/%1)."_s.arg(a);
        ItemView view(screen->context(), item(ConversationItemKind::assistant(text)));
        QCOMPARE(view.findChildren<QPushButton *>(u"sourceChip"_s).size(), 1);
        ItemView objectsOnly(screen->context(), item(ConversationItemKind::assistant(u"[a customer](wenlo://object/%1)"_s.arg(a))));
        QVERIFY(objectsOnly.findChildren<QPushButton *>(u"sourceChip"_s).isEmpty());
    }

    void waitingMessagesHint()
    {
        WaitingMessages waiting;
        // One message takes the singular "Sends … it"; the three below take "Send … them".
        waiting.setMessages({{QUuid::createUuid(), u"one"_s, {}}});
        QCOMPARE(waiting.hint(), u"Sends when Wenlo is done. ⌃↩ sends it now."_s);
        // The third message has an attachment and no text.
        waiting.setMessages({{QUuid::createUuid(), u"one"_s, {}}, {QUuid::createUuid(), u"two"_s, {}},
            {QUuid::createUuid(), QString(), {{QUuid::createUuid(), u"a.pdf"_s}}}});
        QCOMPARE(waiting.hint(), u"Send when Wenlo is done. ⌃↩ sends them now."_s);
        // The attachments-only message shows its chips and no bubble.
        const QList<UserMessage *> messages = waiting.findChildren<UserMessage *>();
        // Three and not four: the second list replaces the first instead of adding to it.
        QCOMPARE(messages.size(), 3);
        QVERIFY(!messages.last()->bubble());
        QCOMPARE(messages.last()->chips()->chips().size(), 1);
    }

    void chipSymbols_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        // The extension is compared without regard to case, so JPG counts as an image.
        QTest::newRow("image") << u"photo.JPG"_s << u"photo"_s;
        QTest::newRow("document") << u"report.pdf"_s << u"doc"_s;
        QTest::newRow("no extension") << u"README"_s << u"doc"_s;
        QTest::newRow("website pages") << u"12 pages from example.com"_s << u"globe"_s;
        QTest::newRow("Norwegian website pages") << u"3 sider fra example.no"_s << u"globe"_s;
        // The singular is not taken for a set of website pages. It is treated like a file name,
        // and as ".com" is no image extension the result is the document symbol.
        QTest::newRow("one page keeps its extension") << u"1 page from example.com"_s << u"doc"_s;
    }

    void chipSymbols()
    {
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QCOMPARE(messageChipSymbol(name), symbol);
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationTranscript)
#include "tst_conversation_transcript.moc"
