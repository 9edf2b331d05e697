// The action proposals with real widgets offscreen: the list's rows and
// empty state, the detail's loading, loaded and failed states, and setting a
// proposal aside (once, also when pressed twice; failing; ending after the
// user moved on), in the library window where the host matters.

#include "AppFixture.h"
#include "WidgetTesting.h"
#include "../WenloKit/AppModelTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Common/Spinner.h"
#include "Conversation/EmailDraftCard.h"
#include "Library/LibraryView.h"
#include "Review/ActionsView.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace wenlo;

namespace {

// Makes a readable id from a small number, so uuid(5) is the id that proposal(5, ...) carries.
// Numbers start at 1 because uuid(0) would be all zeros, which QUuid counts as null.
QUuid uuid(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A complete email proposal with one recipient that is pending unless told otherwise. Rationale
// and error stay unset, so a test that needs them sets them on the result.
ActionProposal proposal(int n, const QString &subject, QStringList to = {QStringLiteral("kari@kafe.example")},
    ActionProposal::Status status = ActionProposal::Status::pending)
{
    ActionProposal a;
    a.id = uuid(n);
    a.status = status;
    EmailPreview email;
    email.proposalID = a.id;
    email.to = std::move(to);
    email.subject = subject;
    email.body = QStringLiteral("Hi Kari,\n\nThe order ships on Friday. I have added the invoice.\n\nBest,\nMira");
    a.content = ActionProposal::Content::email(email);
    // One day back, because the row texts expect the word "yesterday".
    a.createdAt = QDateTime::currentDateTimeUtc().addDays(-1);
    return a;
}

// Signed in to the sample workspace behind a service that records its calls
// and can hold or fail any of them.
struct Actions : test::AppFixture {
    // Puts the proposals into the sample first, then replaces the fixture's app and conversation
    // with ones whose service goes through the script, and waits until the app is signed in and
    // lists the pending proposals. Tests can therefore read the list right after building this.
    explicit Actions(const QList<ActionProposal> &actions = {})
    {
        for (const ActionProposal &a : actions)
            sample->addAction(a);
        // The conversation is built on the app, so it goes before the assignment below destroys
        // the old app.
        conversation.reset();
        // Local copies let the service factory capture the sample and the script by value, without
        // a pointer to this fixture.
        auto base = sample;
        auto calls = script;
        app = std::make_unique<AppModel>(
            secrets, defaults,
            [base, calls](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                // Whenever the app asks for a service it gets a new wrapper around the same sample
                // and the same script, so counts, holds and failures apply across all of them.
                return std::make_shared<test::RecordingCanonService>(base->withKey(key), calls);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        app->refreshActions();
        // The app lists pending proposals only. With a single failed or done proposal, as in
        // detailByStatus, this waits for 0 and not 1.
        QTRY_COMPARE(app->actions().size(), std::count_if(actions.cbegin(), actions.cend(), [](const auto &a) {
            return a.status == ActionProposal::Status::pending;
        }));
        test::settleEvents();
    }

    // Selects the proposals tab before the window is made, so it comes up on them. The caller owns
    // the window and has to destroy it before this fixture, which holds the app it shows.
    std::unique_ptr<LibraryView> library()
    {
        app->openReview(ReviewTab::actions);
        auto view = std::make_unique<LibraryView>(environment());
        view->resize(1180, 760);
        view->show();
        return view;
    }

    // Reads from the sample directly and goes past the recording service, so this read is neither
    // counted nor held or failed by the script.
    ActionProposal stored(const QUuid &id) const
    {
        return test::awaited(sample->withKey(QStringLiteral("sample-key")).action(id));
    }

    // Initialized before the constructor's body runs, which passes it to the service. Tests use it
    // to count, hold or fail calls by their name.
    std::shared_ptr<test::ServiceScript> script = std::make_shared<test::ServiceScript>();
};

// Null both when the window has no detail view and when the one found is hidden, so callers check
// the result.
ActionDetailView *detailOf(const LibraryView &library)
{
    auto *detail = library.findChild<ActionDetailView *>();
    return detail && detail->isVisible() ? detail : nullptr;
}

// The detail shown for `id`, loaded.
ActionDetailView *loadedDetail(const LibraryView &library, const QUuid &id)
{
    // Looks the view up again on each try, since the window may put another in its place while
    // waiting. Id and loaded action are both required: the id alone fits while the proposal is
    // still loading.
    if (!QTest::qWaitFor([&] {
            ActionDetailView *d = detailOf(library);
            return d && d->actionID() == id && d->action();
        }))
        qWarning("the action never opened");
    return detailOf(library);
}

// Goes by object name, so the tests don't depend on the button's text or place.
QToolButton *dismissButton(const ActionDetailView &detail)
{
    return detail.findChild<QToolButton *>(QStringLiteral("dismissAction"));
}

} // namespace

// Each test builds its own Actions, so proposals and call counts don't carry over to the next.
// Views are declared after the fixture and are thus destroyed before the app they show.
class TestReviewActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each table row, so that events left over
    // from one don't run in the next.
    void cleanup() { test::settleEvents(); }

    // The two rows are the extremes: a reply with everything set, and an email with nothing to
    // show but its kind.
    void rowTexts_data()
    {
        QTest::addColumn<ActionProposal>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("help");

        ActionProposal reply = proposal(1, QStringLiteral("Re: your order"),
            {QStringLiteral("kari@kafe.example"), QStringLiteral("ola@kafe.example")});
        // asEmail gives read access only, hence the cast to set the flag on this local proposal
        // before it is copied into the table.
        const_cast<EmailPreview *>(reply.content.asEmail())->reply = true;
        reply.rationale = QStringLiteral("Kari asked when the order ships");
        QTest::newRow("reply to the first recipient")
            << reply << QStringLiteral("Re: your order") << QStringLiteral("Reply to kari@kafe.example · yesterday")
            << QStringLiteral("Kari asked when the order ships");
        // Without a subject the title becomes "Email", without a recipient the detail starts with
        // it, and without a rationale so does the tool tip.
        QTest::newRow("no recipient, no subject, no rationale")
            << proposal(2, {}, {}) << QStringLiteral("Email") << QStringLiteral("Email · yesterday")
            << QStringLiteral("Email");
    }

    void rowTexts()
    {
        QFETCH(ActionProposal, item);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, help);
        Actions f({item});
        ActionListView list(f.environment());
        list.resize(320, 400);
        list.show();
        QTRY_COMPARE(list.column()->rows().size(), 1);
        SelectableRow *row = list.column()->rows().first();
        auto *content = qobject_cast<ReviewRow *>(row->content());
        QCOMPARE(content->titleLabel()->fullText(), title);
        QCOMPARE(content->detailLabel()->fullText(), detail);
        // The rationale has no room of its own in the row and is checked as the tool tip.
        QCOMPARE(row->toolTip(), help);
        // The list opens on its first proposal.
        QTRY_COMPARE(f.app->selectedActionID(), std::optional(item.id));
    }

    // The proposal is added to the sample behind the app's back, so the list stays empty until
    // Refresh reads it.
    void emptyListAndRefresh()
    {
        Actions f;
        ActionListView list(f.environment());
        list.resize(320, 400);
        list.show();
        QTRY_VERIFY(list.column()->emptyLabel()->isVisible());
        QCOMPARE(list.column()->emptyLabel()->text(), QStringLiteral("Nothing waiting"));
        QToolButton *refresh = list.refreshButton();
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        // Refresh reads the proposals again; the one that arrived opens.
        f.sample->addAction(proposal(5, QStringLiteral("Your invoice")));
        // Launch and the fixture's own refresh have already read the list, so the test compares
        // with the count before the click and expects exactly one more.
        const qsizetype before = f.script->count(QStringLiteral("actions"));
        refresh->click();
        QTRY_COMPARE(f.script->count(QStringLiteral("actions")), before + 1);
        QTRY_COMPARE(list.column()->rows().size(), 1);
        QTRY_COMPARE(f.app->selectedActionID(), std::optional(uuid(5)));
    }

    // What was carried out, set aside or superseded is final. A failed proposal can still be
    // dismissed, just like a pending one.
    void detailByStatus_data()
    {
        QTest::addColumn<ActionProposal::Status>("status");
        QTest::addColumn<bool>("dismissable");
        using S = ActionProposal::Status;
        QTest::newRow("pending") << S::pending << true;
        QTest::newRow("failed") << S::failed << true;
        QTest::newRow("done") << S::done << false;
        QTest::newRow("dismissed") << S::dismissed << false;
        QTest::newRow("superseded") << S::superseded << false;
    }

    // The view gets an id and loads the proposal itself, so it can show one that the pending list
    // leaves out.
    void detailByStatus()
    {
        QFETCH(ActionProposal::Status, status);
        QFETCH(bool, dismissable);
        ActionProposal item = proposal(1, QStringLiteral("Your order"), {QStringLiteral("kari@kafe.example")}, status);
        item.rationale = QStringLiteral("Kari asked when the order ships");
        // Set for every status, because the failure text is expected wherever an error is stored
        // and not just when the status is failed.
        item.error = QStringLiteral("Gmail did not answer");
        Actions f({item});
        ActionDetailView detail(f.environment(), item.id);
        detail.resize(700, 700);
        detail.show();
        QTRY_VERIFY(detail.action());
        QCOMPARE(test::child<QLabel>(detail, "actionTitle")->text(), QStringLiteral("Your order"));
        QVERIFY(test::child<QLabel>(detail, "actionRationale")->isVisible());
        QCOMPARE(test::child<QLabel>(detail, "actionRationale")->text(), item.rationale);
        QCOMPARE(test::child<QLabel>(detail, "actionLastFailureText")->text(),
            QStringLiteral("Last attempt failed: Gmail did not answer"));
        auto *card = detail.findChild<EmailDraftCard *>();
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->email().subject, QStringLiteral("Your order"));
        // The button exists for every status and is merely hidden where dismissing isn't possible,
        // so the pointer can be used in each row.
        QCOMPARE(dismissButton(detail)->isVisible(), dismissable);
        // This one reports a dismissal that failed in the view. The stored failure of an earlier
        // attempt, checked above, must not light it up.
        QVERIFY(!test::child<QWidget>(detail, "actionError")->isVisible());
    }

    void detailWithoutRationaleOrFailure()
    {
        // The empty braces are an empty subject, so the title falls back to "Email".
        Actions f({proposal(1, {})});
        ActionDetailView detail(f.environment(), uuid(1));
        detail.resize(700, 700);
        detail.show();
        QTRY_VERIFY(detail.action());
        QCOMPARE(test::child<QLabel>(detail, "actionTitle")->text(), QStringLiteral("Email"));
        // A null result says more than a hidden label: for a missing text the widget isn't there
        // at all.
        QVERIFY(!detail.findChild<QLabel *>(QStringLiteral("actionRationale")));
        QVERIFY(!detail.findChild<QWidget *>(QStringLiteral("actionLastFailure")));
    }

    void loadingThenFailedLoad()
    {
        Actions f;
        // Held before the view exists, so its load can't slip through and end the loading state
        // early.
        test::Gate &gate = f.script->hold(QStringLiteral("action"));
        // Nothing with this id is in the sample, so the load fails once the gate opens.
        ActionDetailView detail(f.environment(), uuid(77));
        detail.resize(700, 700);
        detail.show();
        // Once the call waits at the gate, the loading state is sure to last while the next lines
        // look at it.
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(detail.findChild<Spinner *>()->isVisible());
        QVERIFY(!test::child<QWidget>(detail, "actionToolbar")->isVisible());
        gate.open();
        // The server no longer has it: its message, no retry.
        QTRY_VERIFY(detail.error());
        auto *failed = detail.findChild<UnavailableState *>();
        QVERIFY(failed && failed->isVisible());
        QCOMPARE(failed->titleLabel()->text(), QStringLiteral("Can't open this"));
        QCOMPARE(failed->messageLabel()->text(), *detail.error());
        // Two empty texts would pass the comparison above, so the message is checked for content
        // too.
        QVERIFY(!failed->messageLabel()->text().isEmpty());
        QVERIFY(!test::child<QWidget>(detail, "actionToolbar")->isVisible());
    }

    void dismissOpensTheNext()
    {
        Actions f({proposal(1, QStringLiteral("Your order")), proposal(2, QStringLiteral("Your invoice"))});
        auto library = f.library();
        // The ids come from the app's list and aren't assumed to be 1 and 2, since the order is
        // the app's to decide.
        const QUuid first = f.app->actions().at(0).id, second = f.app->actions().at(1).id;
        ActionDetailView *detail = loadedDetail(*library, first);
        QVERIFY(detail);
        test::screenshot(*library, QStringLiteral("review-action"));
        applyAppearance(Appearance::dark);
        test::screenshot(*library, QStringLiteral("review-action-dark"));
        // The appearance applies to the whole application, so it is set back before the test goes
        // on.
        applyAppearance(Appearance::light);

        QToolButton *dismiss = dismissButton(*detail);
        QCOMPARE(dismiss->toolTip(), QStringLiteral("Set it aside without doing it"));
        QTest::mouseClick(dismiss, Qt::LeftButton);
        // Asks the sample and not the view, which proves that the dismissal reached the stored
        // proposal.
        QTRY_COMPARE(f.stored(first).status, ActionProposal::Status::dismissed);
        QTRY_COMPARE(f.app->actions().size(), 1);
        // Nothing clicks the second row: the selection has to move there by itself.
        QTRY_COMPARE(f.app->selectedActionID(), std::optional(second));
        QVERIFY(loadedDetail(*library, second));
        QCOMPARE(f.script->count(QStringLiteral("dismissAction")), 1);
    }

    void doublePressDismissesOnce()
    {
        Actions f({proposal(1, QStringLiteral("Your order"))});
        auto library = f.library();
        ActionDetailView *detail = loadedDetail(*library, uuid(1));
        QVERIFY(detail);
        // With the first call held, the further presses all fall while it is still running.
        test::Gate &gate = f.script->hold(QStringLiteral("dismissAction"));
        QToolButton *dismiss = dismissButton(*detail);
        // The double click, the extra click and the direct call below make several attempts, of
        // which one may reach the service.
        QTest::mouseDClick(dismiss, Qt::LeftButton);
        QTest::mouseClick(dismiss, Qt::LeftButton);
        // The view's own call, too, while one runs.
        detail->dismiss();
        QVERIFY(!dismiss->isEnabled());
        QTRY_COMPARE(gate.waiting(), 1);
        // Gives a second call time to show up before the count; without this a late one would go
        // unnoticed.
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("dismissAction")), 1);
        gate.open();
        QTRY_VERIFY(f.app->actions().isEmpty());
        QTRY_VERIFY(!f.app->selectedActionID());
        // Counted again after the end, as a press kept back until the first call finished would
        // show up now.
        QCOMPARE(f.script->count(QStringLiteral("dismissAction")), 1);
        QTRY_VERIFY(library->findChild<QWidget *>(QStringLiteral("detail-no-actions")));
    }

    // A refused dismissal must leave everything as it was, with the proposal selected and the
    // button ready for another try, and add the server's message.
    void failedDismissalStaysOnScreen()
    {
        Actions f({proposal(1, QStringLiteral("Your order"))});
        auto library = f.library();
        ActionDetailView *detail = loadedDetail(*library, uuid(1));
        QVERIFY(detail);
        f.script->failures.insert(QStringLiteral("dismissAction"),
            WenloError::conflict(QStringLiteral("Only an action that hasn't been carried out can be dismissed.")));
        QTest::mouseClick(dismissButton(*detail), Qt::LeftButton);
        QTRY_VERIFY(detail->error());
        QVERIFY(!detail->isDismissing());
        QVERIFY(test::child<QWidget>(*detail, "actionError")->isVisible());
        QCOMPARE(test::child<QLabel>(*detail, "actionErrorText")->text(),
            QStringLiteral("Only an action that hasn't been carried out can be dismissed."));
        QVERIFY(dismissButton(*detail)->isEnabled());
        QCOMPARE(f.app->selectedActionID(), std::optional(uuid(1)));
        // The same view as before, not a new one for the same proposal, which would have lost the
        // message.
        QCOMPARE(detailOf(*library), detail);
        test::screenshot(*library, QStringLiteral("review-action-dismiss-failed"));
    }

    void dismissalEndingLateKeepsTheNewerSelection()
    {
        // Three proposals, because a finished dismissal opens the next one. The user picks the
        // last, so if the selection wrongly moved to the middle one the test would notice; with
        // two, both would be the same row.
        Actions f({proposal(1, QStringLiteral("Your order")), proposal(2, QStringLiteral("Your invoice")),
            proposal(3, QStringLiteral("Meeting on Tuesday"))});
        auto library = f.library();
        const QUuid first = f.app->actions().at(0).id, last = f.app->actions().at(2).id;
        ActionDetailView *detail = loadedDetail(*library, first);
        QVERIFY(detail);
        test::Gate &gate = f.script->hold(QStringLiteral("dismissAction"));
        QTest::mouseClick(dismissButton(*detail), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        // The user moves on while the server answers.
        auto *list = library->findChild<ActionListView *>();
        QTest::mouseClick(list->column()->row(last), Qt::LeftButton);
        // Compared without waiting: a click on a row selects it at once, so the selection has
        // changed before the gate opens.
        QCOMPARE(f.app->selectedActionID(), std::optional(last));
        gate.open();
        QTRY_COMPARE(f.app->actions().size(), 2);
        // The list may shrink before the dismissal has fully ended, so a late change of selection
        // gets its chance before the final check.
        test::settleEvents();
        QCOMPARE(f.app->selectedActionID(), std::optional(last));
        QVERIFY(loadedDetail(*library, last));
    }
};

WENLO_WIDGET_TEST_MAIN(TestReviewActions)
#include "tst_review_actions.moc"
