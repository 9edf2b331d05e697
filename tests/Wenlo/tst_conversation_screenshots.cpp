// Pictures of the conversation screens in light and dark, written to the
// build folder's screenshots/ for a person to look at.

#include "ConversationScreenTesting.h"

#include "Common/Appearance.h"
#include "Conversation/ConversationView.h"
#include "Conversation/StepsRow.h"
#include "Conversation/Transcript.h"
#include "Library/ConversationWorkspace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// QJsonDocument writes UTF-8 bytes, so they are read back as UTF-8. Compact form keeps the text on
// one line, as {"results":[]}.
QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The appearance is global to the application, so the same widget is pictured twice without being
// rebuilt. A name such as "conversation-reply" gives "conversation-reply-light" and
// "conversation-reply-dark".
void both(QWidget &widget, const QString &name)
{
    applyAppearance(Appearance::light);
    screenshot(widget, name + u"-light"_s);
    applyAppearance(Appearance::dark);
    screenshot(widget, name + u"-dark"_s);
    // Back to light, so that whatever is built or laid out next starts from the same appearance as
    // before the call.
    applyAppearance(Appearance::light);
}

} // namespace

class TestConversationScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One conversation is walked through from the empty screen to the open side panel. Each
    // picture builds on the state the steps before it left, so the order matters.
    void theScreensInLightAndDark()
    {
        auto screen = std::make_unique<ConversationScreen>();
        screen->allowClaude();
        // The workspace works on the screen's environment and must go before it. Declared second,
        // it is also destroyed first when a failed QVERIFY returns early.
        auto owned = std::make_unique<ConversationWorkspace>(screen->environment());
        ConversationWorkspace &workspace = *owned;
        workspace.resize(1180, 900);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        both(workspace, u"conversation-starters"_s);

        // The draft is put into the service before the turn, because the propose_draft result
        // below names it by this id.
        Draft draft;
        draft.id = QUuid::createUuid();
        draft.typeKey = u"policy"_s;
        draft.title = u"Refunds within 30 days"_s;
        draft.changesTitle = true;
        draft.rationale = u"The crew handbook and three support e-mails say refunds are given within 30 days."_s;
        draft.createdAt = QDateTime::currentDateTimeUtc();
        screen->signedIn.service.insertDraft(draft);
        // The scripted raise_open_question result carries the id "q-1", not this one, so the
        // wording of the question is what the call and this record have in common.
        OpenQuestion question;
        question.id = QUuid::createUuid();
        question.question = u"Who sets our prices?"_s;
        screen->signedIn.service.insertQuestion(question);
        resultOf(screen->app().loadOpenQuestions(screen->app().service()));

        ScriptedChannel &channel = screen->sendAndWait(u"How did our prices develop, and who decides them?"_s);
        channel.push(ClaudeEvent::textDelta(u"Let me look."_s));
        // Tool name and result text, played in this order. The last two calls stand for a question
        // and an e-mail proposal, so the reply has more than plain steps to draw.
        const QList<std::pair<QString, QString>> calls {
            {u"search_canon"_s, json({{u"results"_s, QJsonArray {}}})},
            {u"propose_draft"_s, json({{u"draft_id"_s, draft.id.toString(QUuid::WithoutBraces)}, {u"status"_s, u"pending"_s}})},
            {u"raise_open_question"_s, json({{u"question_id"_s, u"q-1"_s}, {u"status"_s, u"open"_s}})},
            {u"propose_email"_s,
                json({{u"email_proposal_id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
                    {u"to"_s, QJsonArray {u"ola@example.com"_s}}, {u"subject"_s, u"New prices from May"_s},
                    {u"body"_s, u"Hello Ola,\n\nour prices change on 1 May.\n\nBest regards"_s}})},
        };
        // Counts the calls from t1 to t4. A call and its result share one id, which is how the
        // result finds its call.
        int n = 0;
        for (const auto &[name, result] : calls) {
            const QString id = u"t%1"_s.arg(++n);
            // The question's text travels in the call's input; the other tools get an empty value.
            // The decoded text comes straight from json(), so there is a value to dereference.
            JSONValue input = name == u"raise_open_question"_s
                ? *JSONValue::decode(QStringView(json({{u"question"_s, question.question}})))
                : JSONValue();
            channel.push(ClaudeEvent::toolCall(id, u"mcp__wenlo__"_s + name, input));
            channel.push(ClaudeEvent::toolResult(id, result, false));
        }
        // One delta holds a table with aligned columns, a link and a chart block, so a single
        // picture covers all three.
        channel.push(ClaudeEvent::textDelta(
            u"Here is what I found.\n\n| Product | Price | Change |\n|---|---:|---:|\n| Harbour tour | 450 kr | +5 % |\n"
            "| Fjord safari | 1 290 kr | +8 % |\n\nThe details are in [our price list](https://example.com/prices).\n\n"
            "```chart\n{\"type\": \"bar\", \"title\": \"Revenue per month, 2025\", \"definition\": {\"object_type\": "
            "\"order\", \"measure\": {\"agg\": \"sum\", \"field\": \"total\"}}, \"from\": \"2025-01-01\", \"to\": "
            "\"2025-12-31\", \"grain\": \"month\"}\n```\n"_s));
        channel.push(ClaudeEvent::turnFinished());
        // Pushed events are taken in by the event loop, not at once. The conversation accepts a
        // new message again when the turn's end has been handled.
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        auto *transcript = workspace.findChild<Transcript *>();
        QVERIFY(transcript);
        both(workspace, u"conversation-reply"_s);
        auto *steps = transcript->findChild<StepsRow *>();
        QVERIFY(steps);
        both(workspace, u"conversation-steps-closed"_s);
        // Opened for one picture and folded again afterwards, so the cards picture below is taken
        // with the short, closed group.
        steps->setExpanded(true);
        settle();
        both(workspace, u"conversation-steps-open"_s);
        steps->setExpanded(false);
        settle();
        // The maximum is read after settle(), since folding the steps changes the height of the
        // content and with it the range.
        transcript->scrollArea()->verticalScrollBar()->setValue(transcript->scrollArea()->verticalScrollBar()->maximum());
        both(workspace, u"conversation-cards"_s);

        // An empty query asks for entries without narrowing them. The first one found is used, so
        // the test service must hold at least one.
        const EntityPage page = resultOf(screen->signedIn.service.entities(EntityQuery {}, std::nullopt));
        QVERIFY(!page.items.isEmpty());
        resultOf(screen->app().loadEntity(page.items.first().id));
        screen->app().setCitedEntityID(page.items.first().id);
        settle();
        both(workspace, u"conversation-panel-entry"_s);
        screen->app().closeInspector();
        // Taken down from the outside in: the widgets first, then a few turns of the event loop
        // for what they left pending, then the screen they pointed into.
        owned.reset();
        settle();
        screen.reset();
        // Cancelled background loops end on the next turns.
        settle();
    }

    // The main window at its default size: a long reply at its end and in
    // its middle, a reply stopped halfway, an error; and the starters and
    // the reply's end at the window's smallest size.
    void theTranscriptAsAUserHasIt()
    {
        auto screen = std::make_unique<ConversationScreen>();
        {
            // An empty QSize asks for the window's smallest size. The block ends this window
            // before the next one opens on the same screen.
            ConversationWindow smallest(*screen, QSize());
            screenshot(smallest.window, u"conversation-starters-smallest"_s);
        }
        settle();
        auto window = std::make_unique<ConversationWindow>(*screen, QSize(1180, 760));
        screenshot(window->window, u"conversation-starters-default"_s);
        ScriptedChannel &channel = screen->sendAndWait(u"How did our prices develop over the year, and who decides them?"_s);
        QString reply = u"## Prices over the year\n\nPrices rose twice, in **March** and in **September**. The crew "
                        "handbook sets the rule, and the [price list](https://example.com/prices) shows each step.\n\n"_s;
        // Six paragraphs, "Step 1" to "Step 6", make the reply taller than the view, so that its
        // end and its middle give different pictures.
        for (int i = 1; i <= 6; ++i)
            reply += u"Step %1 of the review looked at the channels one by one: the webshop, the harbour kiosk and "
                     "the wholesale partners, each with its own margin and its own season.\n\n"_s.arg(i);
        // The notes in the fourth column are long enough to compete for width with the three short
        // columns.
        reply += u"| Product | Price | Change | Note |\n|---|---:|---:|---|\n| Harbour tour | 450 kr | +5 % | "
                 "Raised in March after the new boat came into service |\n| Fjord safari | 1 290 kr | +8 % | Longer "
                 "route from June |\n| Kayak rental | 300 kr | 0 % | Unchanged |\n\n"_s;
        // The remaining block kinds: a numbered list, a quote, a code block and a rule, then a
        // last line that shows whether the end is reached.
        reply += u"### Who decides\n\n1. The pricing group proposes.\n2. The managing director approves.\n3. Sales "
                 "publishes the list.\n\n> Prices are reviewed every quarter, and changes are announced a month "
                 "ahead.\n\n```\nnew price = old price × (1 + change)\n```\n\n---\n\nThat is the last line of the "
                 "reply."_s;
        channel.push(ClaudeEvent::textDelta(reply));
        channel.push(ClaudeEvent::turnFinished());
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        screenshot(window->window, u"conversation-long-reply-end"_s);
        window->bar()->setValue(window->bar()->maximum() / 2);
        settle();
        screenshot(window->window, u"conversation-long-reply-middle"_s);
        // Back to the bottom, because new text is followed only from there, and the next pictures
        // are of the newest rows.
        window->bar()->setValue(window->bar()->maximum());
        settle();

        ScriptedChannel &second = screen->sendAndWait(u"And what about next year?"_s);
        second.push(ClaudeEvent::textDelta(u"Next year the plan is to hold prices for the tours and to"_s));
        // Until the first text arrives the last item is the user's own message. Stopping then
        // would leave no half reply to picture.
        QTRY_VERIFY(screen->conversation.items().last().kind.asAssistant());
        settle();
        QTest::mouseClick(window->composer()->stopButton(), Qt::LeftButton);
        // The click only asks for the stop. The script plays the other side and ends the turn once
        // the request has reached the channel.
        QTRY_COMPARE(second.interrupts, 1);
        second.push(ClaudeEvent::turnFinished(u"Stopped"_s));
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        screenshot(window->window, u"conversation-after-stop"_s);

        ScriptedChannel &third = screen->sendAndWait(u"Send the new list to the crew."_s);
        // A turn that ends with a message and no text before it leaves just the error below the
        // question.
        third.push(ClaudeEvent::turnFinished(u"Claude Code stopped with an error: the request was too large for the "
                                             "model to take in one go, so nothing was changed. Try again with fewer "
                                             "files attached."_s));
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        screenshot(window->window, u"conversation-error"_s);

        // The conversation belongs to the screen, not to the window, so the smaller window opened
        // next shows the same items again.
        window.reset();
        settle();
        {
            ConversationWindow smallest(*screen, QSize());
            screenshot(smallest.window, u"conversation-error-smallest"_s);
            smallest.bar()->setValue(smallest.bar()->maximum() / 2);
            settle();
            screenshot(smallest.window, u"conversation-long-reply-smallest"_s);
        }
        settle();
        screen.reset();
        settle();
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
WENLO_WIDGET_TEST_MAIN(TestConversationScreenshots)
#include "tst_conversation_screenshots.moc"
