/*
 * Exercises the proposal half of the in-memory sample service: actions are listed, read, executed
 * as e-mail drafts and dismissed, with refusals checked as closely as successes. The two helpers
 * build fixed values from a small number, so a test seeds the store with addAction, makes a call,
 * and compares the stored record with one rebuilt by the same helper. Executing and reading find
 * their proposal by the id that number yields. Copies made by withKey share one store but carry
 * their own key, so a test can be refused through one copy and inspect the store through another.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QTest>

#include <optional>

using namespace wenlo;
using namespace wenlo::test;

// The data tables keep their cells as QVariant, so these two types must be known to the meta-type
// system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(ActionProposal::Status)
Q_DECLARE_METATYPE(EmailPreview)

namespace {

const QString validKey = QStringLiteral("sample-key");

// The number becomes the proposal id the draft answers to, so email(1) addresses proposal(1, ...).
// The default recipient matters: passing an empty list is how a test gets a preview without one.
EmailPreview email(int proposal, QStringList to = {QStringLiteral("ola@kafe.example")})
{
    EmailPreview preview;
    preview.proposalID = test::uuid(proposal);
    preview.threadID = QStringLiteral("thread-1");
    preview.to = std::move(to);
    preview.subject = QStringLiteral("Your order 5001");
    preview.body = QStringLiteral("Hello Ola,\nthe beans ship on Monday.");
    return preview;
}

// Nothing here depends on the clock or on chance: two calls with the same arguments give the same
// record. Tests rely on that to rebuild the expected value instead of keeping a copy, so a random
// id or a current time would break their comparisons.
ActionProposal proposal(int n, ActionProposal::Status status)
{
    ActionProposal p;
    p.id = test::uuid(n);
    p.content = ActionProposal::Content::email(email(n));
    p.status = status;
    p.rationale = QStringLiteral("Ola asked when the order ships.");
    p.isPrivate = true;
    p.conversationID = test::uuid(900);
    // Just the failed status carries an error text; for the others it stays a null string.
    p.error = status == ActionProposal::Status::failed ? QStringLiteral("The mailbox refused it.") : QString();
    p.createdAt = test::utc("2026-03-01T00:30:00Z");
    return p;
}

} // namespace

// Qt Test calls the private slots itself. A slot whose name ends in _data is no test but fills the
// table for its namesake, which then runs once per row, so the two names must stay in step.
class TestSampleActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshWorkspace();
    void execute_data();
    void execute();
    void executeTwiceReplacesTheFirstDraft();
    void executeRefused_data();
    void executeRefused();
    void dismiss_data();
    void dismiss();
    void dismissAfterExecuteIsRefused();
    void dismissMessageInNorwegian();
    void listAndRead();
    void wrongKeyRefusesEverything();
    void copiesShareProposals();
};

void TestSampleActions::freshWorkspace()
{
    SampleCanonService service(validKey);
    QVERIFY(awaited(service.actions(std::nullopt)).isEmpty());
    TASK_FAILS(service.action(test::uuid(1)), WenloError::notFound());
    TASK_FAILS(service.dismissAction(test::uuid(1)), WenloError::notFound());

    // A proposal id that names nothing is no failure.
    const SavedEmailDraft saved = awaited(service.executeAction(email(1)));
    // With no stored proposal there is no earlier draft to replace, yet a usable link still comes
    // back and no proposal is created as a side effect.
    QVERIFY(!saved.replaced);
    QVERIFY(saved.url.has_value());
    QVERIFY(saved.url->isValid());
    QCOMPARE(saved.url->scheme(), QStringLiteral("https"));
    QVERIFY(awaited(service.actions(std::nullopt)).isEmpty());
    QCOMPARE(awaited(service.emailDraft(test::uuid(1))), std::nullopt);
}

void TestSampleActions::execute_data()
{
    QTest::addColumn<ActionProposal::Status>("before");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("pending") << ActionProposal::Status::pending << false;
    QTest::newRow("failed") << ActionProposal::Status::failed << false;
    // The flag follows the status before the call: done means a draft was already saved. The other
    // four statuses can all be executed too, dismissed and superseded included.
    QTest::newRow("done") << ActionProposal::Status::done << true;
    QTest::newRow("dismissed") << ActionProposal::Status::dismissed << false;
    QTest::newRow("superseded") << ActionProposal::Status::superseded << false;
}

void TestSampleActions::execute()
{
    QFETCH(ActionProposal::Status, before);
    QFETCH(bool, replaced);

    SampleCanonService service(validKey);
    // Added ahead of the target, so code that changed the first record in the store instead of the
    // one with the matching id would be caught.
    service.addAction(proposal(7, ActionProposal::Status::pending));
    service.addAction(proposal(1, before));

    EmailPreview edited = email(1, {QStringLiteral("ola@kafe.example"), QStringLiteral("kari@kafe.example")});
    edited.subject = QStringLiteral("Re: your order");
    const SavedEmailDraft saved = awaited(service.executeAction(edited));
    QCOMPARE(saved.replaced, replaced);

    // Starting from the state before the call means that whatever is not overwritten below must
    // survive. In the failed row that includes the error text, which stays although the status
    // becomes done.
    ActionProposal expected = proposal(1, before);
    expected.status = ActionProposal::Status::done;
    expected.content = ActionProposal::Content::email(edited);
    // Taken from the returned draft, so the stored link has to be the one the caller was given,
    // whatever its text is.
    expected.resultURL = saved.url;
    QCOMPARE(awaited(service.action(test::uuid(1))), expected);
    // The other proposal is left alone.
    QCOMPARE(awaited(service.action(test::uuid(7))), proposal(7, ActionProposal::Status::pending));
}

void TestSampleActions::executeTwiceReplacesTheFirstDraft()
{
    SampleCanonService service(validKey);
    service.addAction(proposal(1, ActionProposal::Status::pending));

    const SavedEmailDraft first = awaited(service.executeAction(email(1)));
    EmailPreview second = email(1);
    second.body = QStringLiteral("Hello again.");
    const SavedEmailDraft again = awaited(service.executeAction(second));

    // The first call finds the proposal pending and leaves it done; the second finds it done and
    // therefore reports a replacement, under the same link and with the newer body stored.
    QVERIFY(!first.replaced);
    QVERIFY(again.replaced);
    QCOMPARE(again.url, first.url);
    const ActionProposal stored = awaited(service.action(test::uuid(1)));
    QCOMPARE(stored.status, ActionProposal::Status::done);
    QCOMPARE(stored.content, ActionProposal::Content::email(second));
    // The sample mailbox never reports an earlier draft.
    QCOMPARE(awaited(service.emailDraft(test::uuid(1))), std::nullopt);
}

void TestSampleActions::executeRefused_data()
{
    QTest::addColumn<EmailPreview>("preview");
    QTest::addColumn<QString>("key");

    // A preview can lack its proposal id, which differs from naming an unknown one: the latter
    // succeeds in freshWorkspace, while this is refused.
    EmailPreview noProposal = email(1);
    noProposal.proposalID.reset();

    QTest::newRow("no proposal id") << noProposal << validKey;
    QTest::newRow("no recipient, proposal exists") << email(1, {}) << validKey;
    QTest::newRow("wrong key") << email(1) << QStringLiteral("stale-key");
}

void TestSampleActions::executeRefused()
{
    QFETCH(EmailPreview, preview);
    QFETCH(QString, key);

    SampleCanonService service(validKey);
    service.addAction(proposal(1, ActionProposal::Status::pending));

    // The first two rows present the valid key and fail on their content with forbidden; the third
    // has a complete preview and fails on the key alone with unauthenticated.
    const WenloError expected = key == validKey ? WenloError::forbidden() : WenloError::unauthenticated();
    TASK_FAILS(service.withKey(key).executeAction(preview), expected);
    // Read through the original service, because in the wrong key row the copy could not read the
    // store at all.
    QCOMPARE(awaited(service.action(test::uuid(1))), proposal(1, ActionProposal::Status::pending));
}

void TestSampleActions::dismiss_data()
{
    QTest::addColumn<ActionProposal::Status>("before");
    QTest::addColumn<bool>("allowed");

    // Dismissal is open to actions not yet carried out, which covers pending and failed.
    // Dismissing a second time is a conflict, not a silent success.
    QTest::newRow("pending") << ActionProposal::Status::pending << true;
    QTest::newRow("failed") << ActionProposal::Status::failed << true;
    QTest::newRow("done") << ActionProposal::Status::done << false;
    QTest::newRow("dismissed") << ActionProposal::Status::dismissed << false;
    QTest::newRow("superseded") << ActionProposal::Status::superseded << false;
}

void TestSampleActions::dismiss()
{
    QFETCH(ActionProposal::Status, before);
    QFETCH(bool, allowed);

    SampleCanonService service(validKey);
    service.addAction(proposal(1, before));

    if (allowed) {
        ActionProposal expected = proposal(1, before);
        expected.status = ActionProposal::Status::dismissed;
        // The returned record and the stored one are compared separately, since either could be
        // updated without the other.
        QCOMPARE(awaited(service.dismissAction(test::uuid(1))), expected);
        QCOMPARE(awaited(service.action(test::uuid(1))), expected);
    } else {
        TASK_FAILS(service.dismissAction(test::uuid(1)),
                       WenloError::conflict(QStringLiteral("Only an action that hasn't been carried out can be dismissed.")));
        QCOMPARE(awaited(service.action(test::uuid(1))), proposal(1, before));
    }
}

void TestSampleActions::dismissAfterExecuteIsRefused()
{
    SampleCanonService service(validKey);
    // Starts out dismissed to show that executing still works from there and moves the record to
    // done, after which the way back is closed.
    service.addAction(proposal(1, ActionProposal::Status::dismissed));

    awaited(service.executeAction(email(1)));
    QCOMPARE(awaited(service.action(test::uuid(1))).status, ActionProposal::Status::done);
    TASK_FAILS(service.dismissAction(test::uuid(1)),
                   WenloError::conflict(QStringLiteral("Only an action that hasn't been carried out can be dismissed.")));
}

void TestSampleActions::dismissMessageInNorwegian()
{
    // Must be in place before the dismissal, as the message text is produced in the language
    // current at that time.
    test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
    SampleCanonService service(validKey);
    service.addAction(proposal(1, ActionProposal::Status::done));
    TASK_FAILS(service.dismissAction(test::uuid(1)),
                   WenloError::conflict(QStringLiteral("Bare en handling som ikke er utført, kan avvises.")));
}

void TestSampleActions::listAndRead()
{
    SampleCanonService service(validKey);
    const ActionProposal a = proposal(1, ActionProposal::Status::pending);
    const ActionProposal b = proposal(2, ActionProposal::Status::done);
    const ActionProposal c = proposal(3, ActionProposal::Status::pending);
    const ActionProposal d = proposal(4, ActionProposal::Status::superseded);
    // Shares its id with the first record but differs in status and rationale, so the checks below
    // can tell which of the two was found.
    ActionProposal twin = proposal(1, ActionProposal::Status::dismissed);
    twin.rationale = QStringLiteral("A second record with the same id.");
    for (const ActionProposal &p : {a, b, c, d, twin})
        service.addAction(p);

    using S = ActionProposal::Status;
    // Listing keeps the order of insertion, and the filter skips records without reordering the
    // rest. The parentheses hold the braced list together as one macro argument.
    QCOMPARE(awaited(service.actions(S::pending)), (QList<ActionProposal> {a, c}));
    QCOMPARE(awaited(service.actions(S::dismissed)), QList<ActionProposal> {twin});
    QCOMPARE(awaited(service.actions(S::failed)), QList<ActionProposal> {});
    QCOMPARE(awaited(service.actions(std::nullopt)), (QList<ActionProposal> {a, b, c, d, twin}));

    // A lookup by id takes the first match, and so does a change.
    QCOMPARE(awaited(service.action(test::uuid(1))), a);
    QCOMPARE(awaited(service.dismissAction(test::uuid(1))).rationale, a.rationale);
    // One record was dismissed from the start and the lookup by id has just dismissed the first,
    // which makes two.
    QCOMPARE(awaited(service.actions(S::dismissed)).size(), 2);
}

void TestSampleActions::wrongKeyRefusesEverything()
{
    SampleCanonService service(validKey);
    service.addAction(proposal(1, ActionProposal::Status::pending));
    // The store already holds the proposal when this copy is made, so the refusals cannot be
    // mistaken for an empty store.
    SampleCanonService stranger = service.withKey(QStringLiteral("revoked"));

    TASK_FAILS(stranger.actions(std::nullopt), WenloError::unauthenticated());
    TASK_FAILS(stranger.action(test::uuid(1)), WenloError::unauthenticated());
    TASK_FAILS(stranger.dismissAction(test::uuid(1)), WenloError::unauthenticated());
    TASK_FAILS(stranger.emailDraft(test::uuid(1)), WenloError::unauthenticated());
    TASK_FAILS(stranger.executeAction(email(1)), WenloError::unauthenticated());

    // The valid key passes on a copy of the same store, which saw no change.
    QCOMPARE(awaited(service.withKey(validKey).action(test::uuid(1))),
             proposal(1, ActionProposal::Status::pending));
}

void TestSampleActions::copiesShareProposals()
{
    SampleCanonService service(validKey);
    // Taken before the proposal is added, so the dismissal below works only if both objects look
    // at one live store rather than at a snapshot.
    SampleCanonService copy = service.withKey(validKey);
    service.addAction(proposal(1, ActionProposal::Status::pending));
    awaited(copy.dismissAction(test::uuid(1)));
    QCOMPARE(awaited(service.action(test::uuid(1))).status, ActionProposal::Status::dismissed);

    // Constructed anew instead of copied, so it has a store of its own and sees nothing of the
    // proposal above, even with the same key.
    SampleCanonService other(validKey);
    QVERIFY(awaited(other.actions(std::nullopt)).isEmpty());
}

// The moc output included next is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
WENLO_TEST_MAIN(TestSampleActions)
#include "tst_sample_actions.moc"
