// Review's main road on the real application window, over a seeded sample
// workspace and the Claude Code stand-in: the inbox walked with the arrow
// keys, a draft accepted, one accepted with edits, a conflict resolved, an
// action dismissed and an e-mail saved to the mailbox, a question assigned and
// answered in its conversation, and a waiting version approved from its entry.

#include "FakeClaude.h"
#include "ReviewSeed.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Common/AppText.h"
#include "Common/Appearance.h"
#include "Common/SelectableList.h"
#include "Conversation/Composer.h"
#include "Conversation/EmailDraftCard.h"
#include "Conversation/Transcript.h"
#include "Entries/DocumentField.h"
#include "Entries/EntityDetailView.h"
#include "Entries/EntityListView.h"
#include "Entries/ReviewSheet.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Review/ActionsView.h"
#include "Review/DraftReviewView.h"
#include "Review/QuestionsView.h"
#include "Review/ReviewView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// The visible button that reads `text`, inside `root`.
QAbstractButton *button(QWidget *root, const QString &text)
{
    // A null root yields null, so a QTRY_VERIFY around this call goes on polling while there is no
    // widget to search yet.
    if (!root)
        return nullptr;
    // The first match among all descendants wins, however deep it sits. Hidden buttons are passed
    // over, so a button on a page that is out of sight cannot be clicked by mistake. The
    // accessible name counts as well, for buttons that show only an icon.
    for (QAbstractButton *candidate : root->findChildren<QAbstractButton *>()) {
        if (candidate->isVisible() && (candidate->text() == text || candidate->accessibleName() == text))
            return candidate;
    }
    return nullptr;
}

// Reads the service's own store instead of the model's inbox, so a check on the result proves that
// the decision reached the service and not only the window.
std::optional<Draft> storedDraft(SampleCanonService &service, const QUuid &id)
{
    for (const Draft &draft : service.storedDrafts())
        if (draft.id == id)
            return draft;
    return std::nullopt;
}

// An unknown id gives a default Entity, so the comparison at the caller fails with a readable
// difference.
Entity storedEntity(SampleCanonService &service, const QUuid &id)
{
    for (const Entity &entity : service.storedEntities())
        if (entity.id == id)
            return entity;
    return {};
}

} // namespace

// The road is a single slot because each stage starts from what the one before left behind: the
// next selected draft, the shortened list of actions, the open conversation. A stage cannot be
// moved or run alone without rebuilding that state.
class TestReviewEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends the standard paths to separate locations. It has to be on before any
        // code asks for such a path, or the run would touch the user's real settings and data.
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        installBrandStyle();
    }

    void reviewsMainRoad()
    {
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation"_s);
        home.environment().unset("WENLO_SERVER_URL");
        // The test and the application share this one service. It is seeded before the application
        // exists, so the first load already finds the sample, and the test can look into the store
        // later without going through the model.
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const ReviewSeed seed = seedReview(*service);

        WenloApp::Options options = test::sampleOver(home);
        options.sampleService = service;
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppModel &app = application->app();
        // Signing in and finding Claude Code both run in the background, and they may take longer
        // than the five seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(app.phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(application->claude().status().isReady(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);
        auto *library = window->findChild<LibraryView *>();
        // These four are the drafts met below in this order: newEntry, conflicted, removing and
        // fromRoutine. Three of them are accepted and the last stays undecided.
        QTRY_COMPARE(app.inbox().size(), 4);
        QTRY_VERIFY(app.hasManyGraphProposals());

        // Review from the sidebar opens the inbox on its first draft.
        SidebarView *sidebar = library->sidebar();
        SidebarRow *reviewRow = nullptr;
        // The row is looked up again on each poll, so after the wait the pointer is the row that
        // was just found visible, ready for the click.
        QTRY_VERIFY((reviewRow = sidebar->row(SidebarItem::review(ReviewTab::drafts))) && reviewRow->isVisible());
        QTest::mouseClick(reviewRow, Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::review(ReviewTab::drafts)));
        QTRY_COMPARE(app.selectedDraftID(), std::optional(seed.newEntry));
        // Taken only now, because the content column is a ReviewView once Review is selected. The
        // pointer is used again further down to switch to the actions.
        auto *review = qobject_cast<ReviewView *>(library->contentColumn());
        QVERIFY(review);
        // Matches count every proposal the server handed out, and may be more.
        QTRY_VERIFY(button(review, AppText::tr("Matches")));

        // The arrow keys walk the inbox.
        auto *inbox = review->findChild<SelectableColumn *>();
        QVERIFY(inbox);
        inbox->setFocus();
        // Down and then Up also brings the selection back to the first draft, which the accepting
        // step below expects. The plain QCOMPARE shows that the selection moves within the key
        // event itself.
        QTest::keyClick(inbox, Qt::Key_Down);
        QCOMPARE(app.selectedDraftID(), std::optional(seed.conflicted));
        QTest::keyClick(inbox, Qt::Key_Up);
        QCOMPARE(app.selectedDraftID(), std::optional(seed.newEntry));
        screenshot(*window, u"review-endtoend-inbox"_s);

        // The detail column shows the selected draft's review once it is loaded.
        const auto draftPage = [&](const QUuid &id) {
            // All three conditions are needed: after a selection change the column may still hold
            // the previous draft's page, or the right page whose draft has not loaded. The page is
            // fetched anew at each call, so waiting on this lambda follows replacements.
            auto *page = qobject_cast<DraftReviewView *>(library->page());
            return page && page->draftID() == id && page->draft().has_value() ? page : nullptr;
        };

        // Accept the new entry: the next draft opens by itself.
        QTRY_VERIFY(draftPage(seed.newEntry));
        QTRY_VERIFY(button(library->page(), AppText::tr("Accept")));
        QTest::mouseClick(button(library->page(), AppText::tr("Accept")), Qt::LeftButton);
        // The stored status is awaited first and the selection second, so a selection that moved
        // on without the acceptance reaching the service would not pass.
        QTRY_COMPARE(storedDraft(*service, seed.newEntry)->status, DraftStatus::accepted);
        QTRY_COMPARE(app.selectedDraftID(), std::optional(seed.conflicted));

        // The conflict: choose the draft's summary, keep the latest contacts.
        QTRY_VERIFY(draftPage(seed.conflicted));
        QTRY_VERIFY(button(library->page(), AppText::tr("Choose what to keep")));
        QTest::mouseClick(button(library->page(), AppText::tr("Choose what to keep")), Qt::LeftButton);
        QTRY_VERIFY(button(library->page(), AppText::tr("Use the draft's")));
        // The first conflict in the type's order is the summary.
        QTest::mouseClick(button(library->page(), AppText::tr("Use the draft's")), Qt::LeftButton);
        screenshot(*window, u"review-endtoend-conflict"_s);
        // A choice made in the conflict counts as an edit, so the button to wait for is not the
        // plain Accept of the first draft.
        QTRY_VERIFY(button(library->page(), AppText::tr("Accept with your edits")));
        QTest::mouseClick(button(library->page(), AppText::tr("Accept with your edits")), Qt::LeftButton);
        QTRY_COMPARE(storedDraft(*service, seed.conflicted)->status, DraftStatus::accepted);
        // Acceptance alone does not tell which side won, so the merged entry is read too. A
        // missing summary falls back to an empty text, which differs from the expected sentence
        // and fails the comparison.
        QTRY_COMPARE(storedEntity(*service, seed.entries.settled).fields.value(u"summary"_s, FieldValue::text({})),
            FieldValue::text(u"A bakery chain; now wants monthly reports."_s));
        QTRY_COMPARE(app.selectedDraftID(), std::optional(seed.removing));

        // Accept with edits: the seats are corrected in place.
        QTRY_VERIFY(draftPage(seed.removing));
        QTRY_VERIFY(button(library->page(), AppText::tr("Edit")));
        QTest::mouseClick(button(library->page(), AppText::tr("Edit")), Qt::LeftButton);
        // The field is found by its object name, which ends in the field's key. It is awaited
        // because the editable fields may appear only after the click has been handled.
        QTRY_VERIFY(library->page()->findChild<DocumentField *>(u"documentField-seats"_s));
        auto *seats = library->page()->findChild<DocumentField *>(u"documentField-seats"_s);
        QLineEdit *seatsEdit = seats->findChild<QLineEdit *>();
        QVERIFY(seatsEdit);
        // Selecting everything first makes the typed 15 replace the old number instead of joining
        // its digits.
        seatsEdit->selectAll();
        QTest::keyClicks(seatsEdit, u"15"_s);
        QTest::keyClick(seatsEdit, Qt::Key_Return);
        QTRY_VERIFY(button(library->page(), AppText::tr("Accept with your edits")));
        screenshot(*window, u"review-endtoend-editing"_s);
        QTest::mouseClick(button(library->page(), AppText::tr("Accept with your edits")), Qt::LeftButton);
        QTRY_COMPARE(storedDraft(*service, seed.removing)->status, DraftStatus::accepted);
        QTRY_COMPARE(app.selectedDraftID(), std::optional(seed.fromRoutine));

        // Actions: dismiss the bare e-mail, save the reply to the mailbox.
        QTest::mouseClick(button(review, AppText::tr("Actions")), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::review(ReviewTab::actions)));
        // The tab selects an action by itself. Waiting for that first keeps a late automatic
        // choice from overriding the explicit one on the next line.
        QTRY_VERIFY(app.selectedActionID().has_value());
        app.setSelectedActionID(seed.bareEmail);
        // The id is compared as well as the type, since the action opened automatically has a page
        // of the same class.
        QTRY_VERIFY(qobject_cast<ActionDetailView *>(library->page())
                    && qobject_cast<ActionDetailView *>(library->page())->actionID() == seed.bareEmail);
        QTRY_VERIFY(button(library->page(), AppText::tr("Dismiss")));
        QTest::mouseClick(button(library->page(), AppText::tr("Dismiss")), Qt::LeftButton);
        // One action is left after the dismissal, and the selection must move to it without help
        // from the test.
        QTRY_COMPARE(app.actions().size(), 1);
        QTRY_COMPARE(app.selectedActionID(), std::optional(seed.reply));
        QTRY_VERIFY(library->page()->findChild<EmailDraftCard *>());
        screenshot(*window, u"review-endtoend-action"_s);
        // Saving is called on the card directly, with no click. The action counts as handled once
        // the list is empty.
        library->page()->findChild<EmailDraftCard *>()->save();
        QTRY_VERIFY(app.actions().isEmpty());

        // Questions: give one to a colleague, answer another in its conversation.
        QTRY_VERIFY(button(library->contentColumn(), AppText::tr("Questions")));
        QTest::mouseClick(button(library->contentColumn(), AppText::tr("Questions")), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::review(ReviewTab::questions)));
        app.setSelectedQuestionID(seed.accountQuestion);
        QTRY_VERIFY(qobject_cast<QuestionDetailView *>(library->page()));
        auto *assign = button(library->page(), AppText::tr("Assign"));
        QVERIFY(assign);
        // The button may be of another class, in which case the menu is null and the next check
        // stops the test. The menu is never opened here: triggering its action directly avoids the
        // popup's own event loop.
        auto *assignMenu = qobject_cast<QToolButton *>(assign) ? qobject_cast<QToolButton *>(assign)->menu() : nullptr;
        QVERIFY(assignMenu);
        QAction *marit = nullptr;
        for (QAction *action : assignMenu->actions())
            if (action->text() == u"Marit Sand")
                marit = action;
        QVERIFY(marit);
        marit->trigger();
        // A question given to somebody else loses the selection. What gets selected in its place
        // is left open, so the next step sets its own question.
        QTRY_VERIFY(app.selectedQuestionID() != std::optional(seed.accountQuestion));

        app.setSelectedQuestionID(seed.generalQuestion);
        // The previous question's page has the same class, so only the id tells that the new page
        // has arrived.
        QTRY_VERIFY(qobject_cast<QuestionDetailView *>(library->page())
                    && qobject_cast<QuestionDetailView *>(library->page())->question().id == seed.generalQuestion);
        auto *transcript = library->page()->findChild<Transcript *>();
        QVERIFY(transcript);
        ComposerField *field = transcript->composer()->field();
        field->setFocus();
        QTest::keyClicks(field, u"Yes, for teams under five."_s);
        QTest::keyClick(field, Qt::Key_Return);
        // The user allows their Claude Code once, then the talk starts.
        QTRY_VERIFY(application->claude().isAsking());
        // The typed answer waits for this consent; the conversation takes up the question only
        // afterwards.
        application->claude().accept();
        ConversationModel &conversation = application->conversation();
        QTRY_VERIFY_WITH_TIMEOUT(conversation.question() && conversation.question()->id == seed.generalQuestion, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!conversation.items().isEmpty(), 20000);
        screenshot(*window, u"review-endtoend-question"_s);
        // The conversation can send again only when the reply has ended, so the road does not move
        // on in the middle of a turn.
        QTRY_VERIFY_WITH_TIMEOUT(conversation.canSend(), 30000);

        // A waiting version, approved from its entry page.
        QTRY_VERIFY(button(library->contentColumn(), AppText::tr("Changes")));
        QTest::mouseClick(button(library->contentColumn(), AppText::tr("Changes")), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::review(ReviewTab::changes)));
        app.setSelectedEntityID(seed.entries.changed);
        QTRY_VERIFY(qobject_cast<EntityDetailView *>(library->page()));
        QTRY_VERIFY(button(library->page(), AppText::tr("Review changes")));
        QTest::mouseClick(button(library->page(), AppText::tr("Review changes")), Qt::LeftButton);
        ReviewSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<ReviewSheet *>()));
        // Approve can be visible before it is enabled, and a click on a disabled button would do
        // nothing, so both are awaited.
        QTRY_VERIFY(button(sheet, AppText::tr("Approve")) && button(sheet, AppText::tr("Approve"))->isEnabled());
        screenshot(*sheet, u"review-endtoend-sheet"_s);
        QTest::mouseClick(button(sheet, AppText::tr("Approve")), Qt::LeftButton);
        // findChild also finds hidden widgets, so this passes only when the sheet is really gone
        // from the window and not merely closed.
        QTRY_VERIFY(!window->findChild<ReviewSheet *>());
        QTRY_COMPARE(storedEntity(*service, seed.entries.changed).version, std::optional<qint64>(3));

        // The order of the ending matters. Pending events run, the window closes, and a status
        // check still under way gets up to a minute to finish before the application is destroyed.
        // The last settling lets deferred deletions run while the service and the home still
        // exist.
        settleEvents();
        window->close();
        QVERIFY(QTest::qWaitFor([&] { return !application->claude().status().isChecking(); }, 60000));
        application.reset();
        settleEvents();
    }
};

QTEST_MAIN(TestReviewEndToEnd)
#include "tst_review_endtoend.moc"
