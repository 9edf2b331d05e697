/*
 * Tests the cards a conversation shows for drafts, questions, cited sources and e-mail proposals.
 * A test usually puts a record into the sample service, has the app or the conversation load it,
 * and then reads the card's labels and buttons. Clicks are followed the other way, into the app's
 * selection, a callback or the fake desktop. All of it hangs on one ConversationScreen, which is
 * replaced for each test function, so nothing selected or inserted carries over.
 */
#include "ConversationScreenTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Conversation/Cards.h"
#include "Conversation/EmailDraftCard.h"
#include "Conversation/Transcript.h"
#include "Library/ConversationWorkspace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// How many of the pixels `widget` paints are clearly red.
int redPixels(QWidget &widget)
{
    // Grabbing renders the widget off screen, so the count reflects what is really painted and not
    // just which colour was set.
    const QImage image = widget.grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 or 0. A pixel of (200, 40, 40) counts; white (255, 255, 255)
            // doesn't, because its green and blue are too high. Pale pixels at the edges of
            // letters can miss the limits, so callers should compare with a low threshold and not
            // an exact number.
            red += c.red() > 150 && c.green() < 120 && c.blue() < 120;
        }
    return red;
}

} // namespace

class TestConversationCards : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConversationScreen> screen;

    // A draft of the sample inbox, loaded into the conversation.
    Draft loadedDraft()
    {
        Draft draft;
        draft.id = QUuid::createUuid();
        draft.typeKey = u"policy"_s;
        draft.title = u"Refunds within 30 days"_s;
        draft.changesTitle = true;
        draft.rationale = u"The crew handbook says so."_s;
        draft.createdAt = QDateTime::currentDateTimeUtc();
        // Inserting only makes the draft known to the service. The fetch after it brings the draft
        // into the conversation, and without that a card would still read "Loading…".
        screen->signedIn.service.insertDraft(draft);
        resultOf(screen->conversation.fetchDraft(draft.id));
        return draft;
    }

    // An e-mail proposal the sample workspace knows.
    EmailPreview proposal(QString signature = {})
    {
        EmailPreview email;
        email.proposalID = QUuid::createUuid();
        email.to = {u"ola@example.com"_s};
        email.subject = u"New prices"_s;
        email.body = u"Hello Ola,\nour prices change in May."_s;
        email.signature = std::move(signature);
        ActionProposal action;
        // The action and the e-mail share one id, which ties the card's e-mail to the action held
        // by the service.
        action.id = *email.proposalID;
        action.content = ActionProposal::Content::email(email);
        action.createdAt = QDateTime::currentDateTimeUtc();
        screen->signedIn.service.addAction(action);
        return email;
    }

    QPushButton *button(QWidget &card, const char *name) { return child<QPushButton>(card, name); }

private Q_SLOTS:
    void init() { screen = std::make_unique<ConversationScreen>(); }

    void cleanup()
    {
        // Pending work gets its turns while the screen still exists.
        settle();
        screen.reset();
        // Cancelled background loops end on the next turns.
        settle();
    }

    void aDraftNotLoadedYet()
    {
        // Nothing is inserted under this id, so the card has only placeholders to show.
        const QUuid id = QUuid::createUuid();
        DraftCard card(screen->context(), id);
        QCOMPARE(card.kindLabel(), u"Draft"_s);
        QCOMPARE(card.titleLabel()->text(), u"Loading…"_s);
        QCOMPARE(card.badge()->text(), u"To review"_s);
        QCOMPARE(card.iconSymbol(), u"doc.badge.plus"_s);
        QVERIFY(card.noteLabel()->isHidden());
        QCOMPARE(card.toolTip(), u"Review this draft"_s);
        // A question is selected beforehand to prove that the click clears it: a draft and a
        // question are not selected together.
        screen->app().setSelectedQuestionID(QUuid::createUuid());
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(screen->app().selectedDraftID(), std::optional(id));
        QCOMPARE(screen->app().selectedQuestionID(), std::nullopt);
        QVERIFY(card.isSelected());
    }

    void aLoadedDraftFollowsReview()
    {
        const Draft draft = loadedDraft();
        DraftCard card(screen->context(), draft.id);
        // The label uses the workspace's name for the type and falls back to the key when the type
        // is unknown. With the fallback, a new draft reads "New policy" and a changed one "Changes
        // to a policy".
        const std::optional<EntityType> type = screen->app().entityType(draft.typeKey);
        const QString name = (type ? type->name : draft.typeKey).toLower();
        QCOMPARE(card.kindLabel(), draft.isNew() ? u"New "_s + name : u"Changes to a "_s + name);
        QCOMPARE(card.titleLabel()->text(), draft.title);
        QCOMPARE(card.noteLabel()->text(), draft.rationale);
        QCOMPARE(card.badge()->text(), u"To review"_s);
        // Dismissed in Review: the card fetches its draft again.
        resultOf(screen->app().dismissDraft(draft.id, QString()));
        QTRY_COMPARE(card.badge()->text(), u"Dismissed"_s);
    }

    void aDraftThatCantBeLoaded()
    {
        // The assistant proposed a draft the server no longer gives out: its
        // card says so, as its review does, instead of loading for ever.
        screen->allowClaude();
        // The whole workspace is shown, so the card is the one built from the conversation's
        // events and not one made by the test.
        ConversationWorkspace workspace(screen->environment());
        workspace.resize(1180, 760);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        const QUuid id = QUuid::createUuid();
        ScriptedChannel &channel = screen->sendAndWait(u"Write our refund policy down."_s);
        // The call and its result are paired by the id "t1". The result names a draft id that was
        // never inserted into the service, so the card's fetch has to fail.
        channel.push(ClaudeEvent::toolCall(u"t1"_s, u"mcp__wenlo__propose_draft"_s, JSONValue()));
        channel.push(ClaudeEvent::toolResult(
            u"t1"_s, u"{\"draft_id\":\"%1\",\"status\":\"pending\"}"_s.arg(id.toString(QUuid::WithoutBraces)), false));
        channel.push(ClaudeEvent::textDelta(u"I proposed a draft for you to review."_s));
        // The turn must end before the conversation can send again, which is what the next line
        // waits for.
        channel.push(ClaudeEvent::turnFinished());
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        auto *card = workspace.findChild<DraftCard *>();
        QVERIFY(card);
        QTRY_COMPARE(card->titleLabel()->text(), u"Couldn't load draft"_s);
        QVERIFY(card->badge()->isHidden());
        QCOMPARE(card->iconSymbol(), u"exclamationmark.triangle.fill"_s);
        // More than 20 pixels is enough to prove red text without depending on the font or on
        // smoothing.
        QVERIFY2(redPixels(*card->titleLabel()) > 20, "the title is not drawn in red");
        screenshot(workspace, u"conversation-draft-unloadable-light"_s);
        applyAppearance(Appearance::dark);
        screenshot(workspace, u"conversation-draft-unloadable-dark"_s);
        // Back to light before going on, since the appearance applies beyond this widget and the
        // later checks and tests expect the usual one.
        applyAppearance(Appearance::light);

        // Once it loads, the card is the draft's again.
        Draft draft;
        // The same id the failed card stands for, so the existing card, still held by the same
        // pointer, has to recover in place.
        draft.id = id;
        draft.typeKey = u"policy"_s;
        draft.title = u"Refunds within 30 days"_s;
        draft.createdAt = QDateTime::currentDateTimeUtc();
        screen->signedIn.service.insertDraft(draft);
        resultOf(screen->conversation.fetchDraft(id));
        QCOMPARE(card->titleLabel()->text(), draft.title);
        QVERIFY(!card->badge()->isHidden());
        // Zero red pixels shows that the error colour was removed along with the error text.
        QCOMPARE(redPixels(*card->titleLabel()), 0);
    }

    void aSurroundingReviewTakesTheClick()
    {
        const QUuid id = QUuid::createUuid();
        QList<QUuid> opened;
        ConversationContext context = screen->context();
        // With this callback set, a click reports the id to it and leaves the app's selection
        // alone. The list is captured by reference and declared before the card, so it outlives
        // it.
        context.openDraft = [&opened](QUuid target) { opened.append(target); };
        DraftCard card(context, id);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(opened, QList<QUuid> {id});
        QCOMPARE(screen->app().selectedDraftID(), std::nullopt);
    }

    void questionCards()
    {
        OpenQuestion asked;
        asked.id = QUuid::createUuid();
        asked.question = u"Who sets our prices?"_s;
        screen->signedIn.service.insertQuestion(asked);
        // The card looks for its question among the app's loaded open questions, so inserting it
        // into the service is not enough.
        resultOf(screen->app().loadOpenQuestions(screen->app().service()));
        QVERIFY(!screen->app().openQuestions().isEmpty());
        // Takes whichever question comes first, as the sample workspace may hold others besides
        // the one inserted.
        const OpenQuestion open = screen->app().openQuestions().first();
        QuestionCard card(screen->context(), open.question);
        QVERIFY(card.isOpen());
        QVERIFY(card.isEnabled());
        QCOMPARE(card.stateLabel()->text(), u"Answer"_s);
        QCOMPARE(card.toolTip(), u"Answer this question"_s);
        // Selected beforehand to prove that choosing a question clears the draft selection.
        screen->app().setSelectedDraftID(QUuid::createUuid());
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(screen->app().selectedQuestionID(), std::optional(open.id));
        QCOMPARE(screen->app().selectedDraftID(), std::nullopt);
        QVERIFY(card.isSelected());

        // Only the exact text matches; anything else reads as answered.
        QuestionCard other(screen->context(), open.question + u' ');
        QVERIFY(!other.isEnabled());
        QCOMPARE(other.stateLabel()->text(), u"Answered"_s);
        QTest::mouseClick(&other, Qt::LeftButton);
        // Still the question chosen through the first card, so clicking the disabled one changed
        // nothing.
        QCOMPARE(screen->app().selectedQuestionID(), std::optional(open.id));
    }

    void sourceChipsShowTheEntriesAsTheyNowAre()
    {
        AppModel &app = screen->app();
        const EntityPage page = resultOf(screen->signedIn.service.entities(EntityQuery {}, std::nullopt));
        QVERIFY(!page.items.isEmpty());
        const Entity entry = page.items.first();
        // Empties the app's list of latest entries, so that the chip can't find the title there
        // and has to fetch it.
        app.setLatest({});
        const QUuid missing = QUuid::createUuid();
        // The missing entry comes first on purpose: its failure must not keep the next chip from
        // getting its title.
        SourceChips chips(screen->context(),
            {Citation {missing, u"Gone"_s}, Citation {entry.id, u"Old link text"_s}});
        QCOMPARE(chips.chips().size(), 2);
        // No event loop has run yet, so the chip still shows the text that came with the citation.
        QCOMPARE(chips.chips().last()->text(), u"Old link text"_s);
        // One after another; the failed one keeps the reply's title.
        QTRY_COMPARE(chips.chips().last()->text(), entry.title);
        QCOMPARE(chips.chips().first()->text(), u"Gone"_s);
        QCOMPARE(chips.chips().last()->toolTip(), u"Open "_s + entry.title);
        QTest::mouseClick(chips.chips().last(), Qt::LeftButton);
        QCOMPARE(app.citedEntityID(), std::optional(entry.id));
    }

    void addressLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("two with spaces and an empty piece") << u" a@x.no ,, \tb@y.no  "_s << QStringList {u"a@x.no"_s, u"b@y.no"_s};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("a trailing comma") << u"a@x.no,"_s << QStringList {u"a@x.no"_s};
    }

    void addressLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QCOMPARE(EmailDraftCard::addressList(text), list);
    }

    void savingAnEmail()
    {
        EmailDraftCard card(screen->context(), proposal(u"Ada\nCrew lead"_s));
        card.show();
        // The card loads something when it is shown; its status and buttons are checked only once
        // that has finished.
        QTRY_VERIFY(card.loading() && card.loading()->isFinished());
        QCOMPARE(card.statusText(), u"Not saved"_s);
        QPushButton *save = button(card, "emailSave");
        QCOMPARE(save->text(), u"Save to Gmail drafts"_s);
        QVERIFY(save->isEnabled());
        QVERIFY(!button(card, "emailOpen")->isVisible());
        // A double click, or a second save while one runs, saves once.
        card.save();
        // The saving state is set before save() returns, and this is what lets the card turn away
        // the further attempts below.
        QVERIFY(card.isSaving());
        QVERIFY(!button(card, "emailEdit")->isEnabled());
        QVERIFY(!save->isEnabled());
        card.save();
        QTest::mouseDClick(save, Qt::LeftButton);
        QTRY_VERIFY(!card.isSaving());
        QVERIFY(card.saved());
        // A second save would have found a draft to replace, so false here shows that only the
        // first one went through.
        QVERIFY(!card.saved()->replaced);
        QCOMPARE(card.statusText(), u"In your drafts · not sent"_s);
        QVERIFY(!save->isVisible());
        // What reached the mailbox is the card's e-mail.
        resultOf(screen->app().loadActions(screen->app().service()));
        // The signature checkbox brings the save button back, and takes it away again.
        auto *signature = child<QCheckBox>(card, "signatureBox");
        QVERIFY(signature->isChecked());
        // Unticking makes the e-mail differ from the saved copy, so the button returns as an
        // update. Ticking it again makes the two equal and there is nothing left to save.
        signature->click();
        QVERIFY(save->isVisible());
        QCOMPARE(save->text(), u"Update draft"_s);
        QVERIFY(child<QLabel>(card, "signatureText")->isHidden());
        signature->click();
        QVERIFY(!save->isVisible());
        // The saved draft opens on the desktop.
        QPushButton *open = button(card, "emailOpen");
        QVERIFY(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(screen->desktop.urls.size(), 1);
        QCOMPARE(screen->desktop.urls.first().scheme(), u"https"_s);
    }

    void editingAndUndoing()
    {
        EmailPreview email = proposal();
        // Without a recipient the save button is shown but disabled; the address typed below is
        // what enables it.
        email.to.clear();
        EmailDraftCard card(screen->context(), email);
        card.show();
        QPushButton *save = button(card, "emailSave");
        QVERIFY(save->isVisible());
        QVERIFY(!save->isEnabled());
        QTest::mouseClick(button(card, "emailEdit"), Qt::LeftButton);
        QVERIFY(card.isEditing());
        QVERIFY(!save->isVisible());
        auto *to = child<QLineEdit>(card, "emailEditTo");
        QTest::keyClicks(to, u" a@x.no ,, b@y.no"_s);
        // The e-mail follows the typing at once, while the field keeps the raw text until editing
        // ends.
        QCOMPARE(card.email().to, (QStringList {u"a@x.no"_s, u"b@y.no"_s}));
        QTest::keyClick(to, Qt::Key_Return);
        // clear() changes the text from code. The space and Backspace that follow are real key
        // presses, so the field also sees edits by the user and still ends up empty.
        child<QLineEdit>(card, "emailEditSubject")->clear();
        QTest::keyClick(child<QLineEdit>(card, "emailEditSubject"), Qt::Key_Space);
        QTest::keyClick(child<QLineEdit>(card, "emailEditSubject"), Qt::Key_Backspace);
        QTest::mouseClick(button(card, "emailDone"), Qt::LeftButton);
        QVERIFY(!card.isEditing());
        QCOMPARE(to->text(), u"a@x.no, b@y.no"_s);
        // An empty subject saves; a body of white space does not.
        QVERIFY(save->isEnabled());
        QTest::mouseClick(button(card, "emailEdit"), Qt::LeftButton);
        child<QPlainTextEdit>(card, "emailEditBody")->setPlainText(u"  \n\t "_s);
        QTest::mouseClick(button(card, "emailDone"), Qt::LeftButton);
        QVERIFY(!save->isEnabled());
        // Undo before any save restores the proposal.
        QTest::mouseClick(button(card, "emailEdit"), Qt::LeftButton);
        // Undo goes back to the original proposal and not to the state when editing last began:
        // the recipients are empty again, and the subject and body are the proposed ones.
        QTest::mouseClick(button(card, "emailUndo"), Qt::LeftButton);
        QCOMPARE(card.email(), email);
    }

    void anEmailWithoutAProposalCannotBeSaved()
    {
        EmailPreview email = proposal();
        // Only the card's copy loses the id. The e-mail still has a recipient and a body, so the
        // button can be clicked, and the refusal shows up as an error on the card.
        email.proposalID.reset();
        EmailDraftCard card(screen->context(), email);
        card.show();
        QTest::mouseClick(button(card, "emailSave"), Qt::LeftButton);
        QTRY_VERIFY(!card.isSaving());
        QCOMPARE(card.error(), std::optional(u"This email can't be saved; ask Wenlo to write it again."_s));
        QVERIFY(child<QLabel>(card, "emailError")->isVisible());
        QCOMPARE(card.statusText(), u"Not saved"_s);
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationCards)
#include "tst_conversation_cards.moc"
