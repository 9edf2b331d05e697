// The web sign-in: providers, the grant, choosing or creating a workspace,
// completing with a key, switching and creating workspaces once signed in,
// and signing out again.

#include "AppModelTesting.h"
#include "TestSupport.h"

#include <QSignalSpy>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The provider and the grant that most tests share. The same grant is scripted into the sheet and
// compared with what the session calls recorded, so a code or verifier altered on the way shows up
// as a failed comparison.
const SignInProvider google {QStringLiteral("google"), QStringLiteral("Google")};
const SignInGrant grant {QStringLiteral("one-time-code"), QStringLiteral("verifier-of-this-sign-in")};

// The id and the name both come from n, so uuid(2) in a later call picks the workspace that
// workspace(2) put into a scripted answer.
WorkspaceChoice workspace(int n, Role role = Role::owner)
{
    return WorkspaceChoice {uuid(n), QStringLiteral("Workspace %1").arg(n), role};
}

// A scripted server answer. Without a key it leaves the sign-in pending at a choice or a creation;
// with a key the model can go on to connect. The name and address are fixed because the expected
// sign-in steps repeat them.
SessionResult session(QList<WorkspaceChoice> workspaces, std::optional<QString> key = std::nullopt)
{
    return SessionResult {QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), std::move(workspaces),
                          std::move(key)};
}

// What the model is expected to throw when a grant it already holds is answered with
// unauthenticated. The first exchange of a grant does not use it.
WenloError expired()
{
    return WenloError::server(QStringLiteral("sign_in_expired"),
                              QStringLiteral("That took a while, so the sign-in expired. Sign in again."));
}

// Every list and selection that belongs to a workspace is empty.
void verifyNoWorkspaceState(const AppModel &model)
{
    // By default a failing QVERIFY returns only from this helper, not from the test that called
    // it. The caller therefore uses it as its last step, where nothing after it relies on the
    // checks.
    QVERIFY(!model.service());
    QVERIFY(!model.apiKey());
    QVERIFY(model.types().isEmpty());
    QVERIFY(model.entities().isEmpty());
    QVERIFY(model.latest().isEmpty());
    QVERIFY(model.inbox().isEmpty());
    QVERIFY(model.actions().isEmpty());
    QVERIFY(model.routineRuns().isEmpty());
    QVERIFY(!model.serverRuns());
    QVERIFY(model.savedConversations().isEmpty());
    QVERIFY(model.coverage().isEmpty());
    // Cleared does not mean empty for every value: this one goes back to its default, and the
    // selection below goes back to today.
    QCOMPARE(model.staleAfterDays(), AppModel::defaultStaleAfterDays);
    QVERIFY(model.openQuestions().isEmpty());
    QVERIFY(model.members().isEmpty());
    QVERIFY(model.invites().isEmpty());
    QVERIFY(model.apiKeys().isEmpty());
    QVERIFY(model.connectedTools().isEmpty());
    QVERIFY(model.connectors().isEmpty());
    QVERIFY(model.connections().isEmpty());
    QVERIFY(model.newDocuments().isEmpty());
    QVERIFY(model.businessTypes().isEmpty());
    QVERIFY(model.objects().isEmpty());
    QVERIFY(!model.objectsCursor());
    QVERIFY(model.objectSearch().isEmpty());
    QVERIFY(!model.objectsRelated());
    QVERIFY(model.graphProposals().isEmpty());
    QVERIFY(model.matchGroups().isEmpty());
    QCOMPARE(model.matchGroupsWaiting(), 0);
    QCOMPARE(model.sureMatchGroups(), 0);
    QVERIFY(!model.nextCursor());
    QVERIFY(!model.listError());
    QVERIFY(!model.actionError());
    QCOMPARE(model.selection(), std::optional(SidebarItem::today()));
    QVERIFY(!model.selectedEntityID());
    QVERIFY(!model.editorRequest());
    QVERIFY(!model.selectedActionID());
    QVERIFY(!model.selectedDraftID());
    QVERIFY(!model.selectedQuestionID());
    QVERIFY(!model.questionFilter());
    QVERIFY(!model.selectedHealthTypeKey());
    QVERIFY(!model.selectedObjectID());
    QVERIFY(!model.selectedProposalID());
    QVERIFY(!model.citedEntityID());
    QVERIFY(!model.citedObjectID());
}

} // namespace

class TestAppModelSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void providers();
    void sessionAnswerDecidesTheNextStep_data();
    void sessionAnswerDecidesTheNextStep();
    void failedSheetChangesNothing();
    void firstExchangeHasNoExpiry();
    void choosingSendsTheSameGrantAgain();
    void expiryEndsTheSignIn_data();
    void expiryEndsTheSignIn();
    void withoutPendingSignIn();
    void failedConnectionKeepsThePendingSignIn();
    void firstWorkspace_data();
    void firstWorkspace();
    void forgottenSignInStaysForgotten();
    void switchingWorkspaces();
    void failedSwitchStaysInTheOldWorkspace_data();
    void failedSwitchStaysInTheOldWorkspace();
    void anotherWorkspace();
    void wholeFlowThenSignOut();
};

void TestAppModelSignIn::providers()
{
    ModelFixture f;
    AppModel &model = *f.model;
    f.sessions.providers = {google, SignInProvider {QStringLiteral("microsoft"), QStringLiteral("Microsoft")}};
    awaited(model.loadSignInProviders());
    QCOMPARE(model.signInProviders(), f.sessions.providers);
    QVERIFY(model.serverAnswered());
    // One request so far, sent to the address the model itself holds.
    QCOMPARE(f.sessions.providerCalls, QList<QUrl> {model.serverURL()});

    // Failing after a success shows that the old answer is dropped and not kept: two providers
    // become none, and serverAnswered turns false again.
    f.sessions.providersFailure = WenloError::unreachable(QStringLiteral("offline"));
    awaited(model.loadSignInProviders());
    QVERIFY(model.signInProviders().isEmpty());
    QVERIFY(!model.serverAnswered());
}

void TestAppModelSignIn::sessionAnswerDecidesTheNextStep_data()
{
    QTest::addColumn<QList<WorkspaceChoice>>("workspaces");
    QTest::addColumn<bool>("choose");

    QTest::newRow("none") << QList<WorkspaceChoice>() << false;
    // One workspace leads to the same step as none, because the answer has no key to enter it
    // with. Only the row with two workspaces expects a choice.
    QTest::newRow("one") << QList {workspace(1)} << false;
    // The higher number comes first and the roles differ, so the step has to carry the list as the
    // server gave it.
    QTest::newRow("two") << QList {workspace(2), workspace(1, Role::viewer)} << true;
}

void TestAppModelSignIn::sessionAnswerDecidesTheNextStep()
{
    QFETCH(QList<WorkspaceChoice>, workspaces);
    QFETCH(bool, choose);

    ModelFixture f;
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(session(workspaces));
    awaited(f.model->signIn(google));
    const AppModel &model = *f.model;
    QCOMPARE(f.sheet.calls, (QList<std::pair<QUrl, QString>> {{model.serverURL(), QStringLiteral("google")}}));
    QCOMPARE(f.sessions.sessionCalls.size(), 1);
    QCOMPARE(f.sessions.sessionCalls[0].grant, grant);
    QCOMPARE(f.sessions.sessionCalls[0].device, QStringLiteral("Test Machine"));
    // The first exchange names no workspace. The model does not know the user's workspaces until
    // this answer arrives.
    QCOMPARE(f.sessions.sessionCalls[0].workspaceID, std::nullopt);
    // The grant and its server address must outlive the exchange, since choosing or creating a
    // workspace sends the same grant again.
    QVERIFY(model.pendingSignIn());
    QCOMPARE(model.pendingSignIn()->grant, grant);
    QCOMPARE(model.pendingSignIn()->serverURL, model.serverURL());
    const auto expected = choose ? AppModel::SignInStep::chooseWorkspace(QStringLiteral("Ada Lovelace"),
                                                                         QStringLiteral("ada@example.com"), workspaces)
                                 : AppModel::SignInStep::noWorkspace(QStringLiteral("Ada Lovelace"),
                                                                     QStringLiteral("ada@example.com"));
    QCOMPARE(model.signInStep(), std::optional(expected));
    // Nothing launched this model, and an answer without a key leaves the phase where it was.
    // Progress shows in signInStep alone.
    QCOMPARE(model.phase(), AppModel::Phase::launching());
}

void TestAppModelSignIn::failedSheetChangesNothing()
{
    ModelFixture f;
    f.sheet.answers.push_back(IdentityError::rejected(QStringLiteral("The provider is down.")));
    const Outcome<void> outcome = outcomeOf(f.model->signIn(google));
    QVERIFY(outcome.exception);
    // The sheet throws an IdentityError, not a WenloError, so the stored exception is thrown again
    // and checked by its type. An exception of another type would not be caught here.
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const IdentityError &error) {
        QCOMPARE(error, IdentityError::rejected(QStringLiteral("The provider is down.")));
    }
    QVERIFY(!f.model->pendingSignIn());
    // Without a grant there is nothing to exchange, so the server must not be asked.
    QVERIFY(f.sessions.sessionCalls.isEmpty());

    // Through perform, the sheet's text is what the user sees.
    f.sheet.answers.push_back(IdentityError::canceled());
    // perform hands back no outcome to wait for, so the check below polls until the text appears.
    f.model->perform([&] { return f.model->signIn(google); });
    QTRY_COMPARE(f.model->actionError(), std::optional(QStringLiteral("Sign-in was canceled.")));
}

void TestAppModelSignIn::firstExchangeHasNoExpiry()
{
    ModelFixture f;
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(WenloError::unauthenticated());
    // On the first exchange unauthenticated comes through unchanged instead of turning into the
    // expired message. The grant stays pending even though the exchange failed.
    QCOMPARE(failureOf(f.model->signIn(google)), Failure(WenloError::unauthenticated()));
    QVERIFY(f.model->pendingSignIn());
}

void TestAppModelSignIn::choosingSendsTheSameGrantAgain()
{
    ModelFixture f;
    f.sheet.answers.push_back(grant);
    // Two answers for two calls: the first has no key and stops signIn at the choice, the second
    // has the key that chooseWorkspace needs to connect.
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}));
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}, f.sample.validKey));
    awaited(f.model->signIn(google));
    awaited(f.model->chooseWorkspace(uuid(2)));
    // Lets queued work run before the recorded calls and the stored values are read.
    ModelFixture::settle();

    const AppModel &model = *f.model;
    QCOMPARE(f.sessions.sessionCalls.size(), 2);
    QCOMPARE(f.sessions.sessionCalls[1].grant, grant);
    // The workspace id is what the second call adds; the grant is the one from the first.
    QCOMPARE(f.sessions.sessionCalls[1].workspaceID, std::optional(uuid(2)));
    QVERIFY(model.phase().isSignedIn());
    // A completed sign-in leaves two things behind in different places: the key in the secret
    // store and the server address in the settings.
    QCOMPARE(f.secrets.readSecret(), std::optional(f.sample.validKey));
    QCOMPARE(f.settings.value(AppModel::serverURLKey()).toUrl(), model.serverURL());
    QVERIFY(model.isSession());
    QVERIFY(!model.pendingSignIn());
    QVERIFY(!model.signInStep());
    // What matters is that the list of workspaces was asked for, not how often, so further
    // requests do not fail the test.
    QVERIFY(f.script->count(QStringLiteral("workspaces")) >= 1);
}

void TestAppModelSignIn::expiryEndsTheSignIn_data()
{
    QTest::addColumn<WenloError>("answer");
    QTest::addColumn<WenloError>("thrown");
    QTest::addColumn<bool>("kept");

    // With a grant already held, unauthenticated becomes the expired message and the sign-in is
    // dropped. The other row comes back unchanged and stays pending, so the user can try again
    // without a new browser sign-in.
    QTest::newRow("expired grant") << WenloError::unauthenticated() << expired() << false;
    QTest::newRow("other failure") << WenloError::unreachable(QStringLiteral("offline"))
                                   << WenloError::unreachable(QStringLiteral("offline")) << true;
}

void TestAppModelSignIn::expiryEndsTheSignIn()
{
    QFETCH(WenloError, answer);
    QFETCH(WenloError, thrown);
    QFETCH(bool, kept);

    // Choosing and creating both spend the pending grant and must treat a failure alike. The
    // fixture is built anew in each pass, so no leftover answer or pending sign-in reaches the
    // second one.
    for (const bool creating : {false, true}) {
        ModelFixture f;
        f.sheet.answers.push_back(grant);
        f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}));
        awaited(f.model->signIn(google));
        Failure failure;
        if (creating) {
            f.sessions.workspaceAnswers.push_back(answer);
            failure = failureOf(f.model->createWorkspace(QStringLiteral("Acme"), QStringLiteral("en"), std::nullopt));
        } else {
            f.sessions.sessionAnswers.push_back(answer);
            failure = failureOf(f.model->chooseWorkspace(uuid(1)));
        }
        QCOMPARE(failure, Failure(thrown));
        // The grant and the step must stay or go together. A step without a grant would offer a
        // choice that can only fail.
        QCOMPARE(f.model->pendingSignIn().has_value(), kept);
        QCOMPARE(f.model->signInStep().has_value(), kept);
    }
}

void TestAppModelSignIn::withoutPendingSignIn()
{
    ModelFixture f;
    // With no grant held, both calls refuse before reaching the server, as the empty call lists
    // confirm. The error is the plain one, since there was no sign-in that could have expired.
    QCOMPARE(failureOf(f.model->chooseWorkspace(uuid(1))), Failure(WenloError::unauthenticated()));
    QCOMPARE(failureOf(f.model->createWorkspace(QStringLiteral("Acme"), QStringLiteral("en"), std::nullopt)),
             Failure(WenloError::unauthenticated()));
    QVERIFY(f.sessions.sessionCalls.isEmpty());
    QVERIFY(f.sessions.workspaceCalls.isEmpty());
}

void TestAppModelSignIn::failedConnectionKeepsThePendingSignIn()
{
    ModelFixture f;
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}));
    // The server grants the workspace, but the key it hands out is then refused when the model
    // connects with it.
    f.sessions.sessionAnswers.push_back(session({}, QStringLiteral("key-the-server-refuses")));
    awaited(f.model->signIn(google));
    // This unauthenticated comes from connecting with the key, not from the grant, so it is not
    // turned into the expired message and the sign-in stays pending. The refused key must not be
    // left in the store.
    QCOMPARE(failureOf(f.model->chooseWorkspace(uuid(1))), Failure(WenloError::unauthenticated()));
    QCOMPARE(f.secrets.readSecret(), std::nullopt);
    QVERIFY(f.model->pendingSignIn());
    QVERIFY(f.model->signInStep());
    QVERIFY(!f.model->phase().isSignedIn());
}

void TestAppModelSignIn::firstWorkspace_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<std::optional<QUrl>>("website");
    QTest::addColumn<qsizetype>("languageCalls");

    // The explicit types are needed: QtTest stops the run when a row's value does not have exactly
    // the type its column was declared with, so a plain 0 would not do for a qsizetype column.
    QTest::newRow("english, no website") << QStringLiteral("en") << std::optional<QUrl>() << qsizetype(0);
    QTest::newRow("norwegian with a website")
        << QStringLiteral("nb") << std::optional(QUrl(QStringLiteral("https://acme.example/about"))) << qsizetype(1);
}

void TestAppModelSignIn::firstWorkspace()
{
    QFETCH(QString, language);
    QFETCH(std::optional<QUrl>, website);
    QFETCH(qsizetype, languageCalls);

    AppModel::Options options = ModelFixture::fastOptions();
    // The options hold only a pointer to the clock. It is declared before the fixture so that it
    // is destroyed after it.
    const FixedClock clock(utc("2026-03-01T10:00:00Z"), QTimeZone("Europe/Oslo"));
    options.clock = &clock;
    ModelFixture f(options);
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(session({workspace(1)}));
    // This answer has neither workspaces nor a key and serves the first of the two creation
    // attempts below.
    f.sessions.workspaceAnswers.push_back(session({}));
    awaited(f.model->signIn(google));

    // An answer without a key cannot be entered.
    QCOMPARE(failureOf(f.model->createWorkspace(QStringLiteral("Acme"), language, website)),
             Failure(WenloError::unauthenticated()));
    QCOMPARE(f.sessions.workspaceCalls.size(), 1);
    QCOMPARE(f.sessions.workspaceCalls[0].companyName, QStringLiteral("Acme"));
    QCOMPARE(f.sessions.workspaceCalls[0].grant, grant);

    // The second attempt works without another signIn, which shows that the answer without a key
    // left the grant pending.
    f.sessions.workspaceAnswers.push_back(session({workspace(1)}, f.sample.validKey));
    awaited(f.model->createWorkspace(QStringLiteral("Acme"), language, website));
    const AppModel &model = *f.model;
    QVERIFY(model.phase().isSignedIn());
    // These counts cover both attempts. Expecting one setTimeZone in total therefore also shows
    // that the failed attempt set nothing up.
    QCOMPARE(f.script->count(QStringLiteral("setContentLanguage")), languageCalls);
    QCOMPARE(f.script->count(QStringLiteral("setTimeZone")), 1);
    // A newly created workspace opens on health, while switching to an existing one opens on
    // today.
    QCOMPARE(model.selection(), std::optional(SidebarItem::health()));
    // The key is spelled out here instead of taken from AppModel::websiteKey, so a change to the
    // stored format, such as braces or capitals in the id, fails this test.
    const QString key = QStringLiteral("setup.website.") + f.sample.sampleAccount.workspace.id.toString(QUuid::WithoutBraces).toLower();
    QCOMPARE(f.settings.contains(key), website.has_value());
    if (website)
        QCOMPARE(f.settings.value(key).toString(), QStringLiteral("https://acme.example/about"));
}

void TestAppModelSignIn::forgottenSignInStaysForgotten()
{
    ModelFixture f;
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}));
    // Holding the gate stops the session call halfway, so the cancellation below lands after the
    // sheet has given its grant but before the server has answered.
    f.sessions.sessionGate.hold();
    // settle turns a thrown error into a value, so the task can be left running here and examined
    // after the gate opens.
    QCoro::Task<Outcome<void>> signingIn = settle(f.model->signIn(google));
    // Cancelling before the call has reached the gate would test a different moment, so wait until
    // it is there.
    QTRY_COMPARE(f.sessions.sessionGate.waiting(), 1);
    f.model->cancelPendingSignIn(); // "Use a different account"
    f.sessions.sessionGate.open();
    const Outcome<void> outcome = QCoro::waitFor(std::move(signingIn));
    QVERIFY(outcome.exception);
    QVERIFY(!outcome.error); // superseded, not a failure to show
    // The late answer lists two workspaces. Had the model still applied it, the choice would be
    // back on screen.
    QVERIFY(!f.model->pendingSignIn());
    QVERIFY(!f.model->signInStep());
}

void TestAppModelSignIn::switchingWorkspaces()
{
    ModelFixture f;
    // The sample server has to know workspace 5 before it can be asked to switch to it.
    f.sample.addWorkspace(workspace(5));
    f.connect();
    AppModel &model = *f.model;
    QVERIFY(model.isSession());
    // A baseline, because connecting has already made services. The switch is expected to make
    // exactly one more.
    const qsizetype made = f.madeFor.size();

    // The workspace in use, and a key that is not a session's, do nothing.
    awaited(model.switchWorkspace(f.sample.sampleAccount.workspace.id));
    QCOMPARE(f.script->count(QStringLiteral("switchWorkspace")), 0);

    model.setSelection(SidebarItem::all());
    QTRY_VERIFY(!model.entities().isEmpty());
    // Selects something that exists in the old workspace, so that clearing it can be seen.
    model.setSelectedEntityID(model.entities().first().id);
    // Puts a different key in the store so that finding validKey afterwards proves the switch
    // saved it. Otherwise it might simply be the key left from connecting.
    f.secrets.saveSecret(QStringLiteral("old-key"));
    awaited(model.switchWorkspace(uuid(5)));
    QCOMPARE(f.sample.switches(), QList<QUuid> {uuid(5)});
    QCOMPARE(f.madeFor.size(), made + 1);
    QCOMPARE(f.secrets.readSecret(), std::optional(f.sample.validKey));
    QVERIFY(model.isSession());
    QVERIFY(model.phase().isSignedIn());
    QCOMPARE(model.selection(), std::optional(SidebarItem::today())); // the old lists are gone
    QVERIFY(!model.selectedEntityID());
    QVERIFY(model.entities().isEmpty());

    model.setIsSession(false);
    awaited(model.switchWorkspace(uuid(5)));
    QCOMPARE(f.sample.switches().size(), 1);
}

void TestAppModelSignIn::failedSwitchStaysInTheOldWorkspace_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("keyStoreFails");

    // The two rows fail at different points of a switch: the account request for the new
    // workspace, and saving the new key.
    QTest::newRow("connection to the new workspace") << QStringLiteral("account") << false;
    QTest::newRow("key cannot be stored") << QString() << true;
}

void TestAppModelSignIn::failedSwitchStaysInTheOldWorkspace()
{
    QFETCH(QString, failing);
    QFETCH(bool, keyStoreFails);

    // A store that can be made to refuse saving.
    class Store final : public SecretStore
    {
    public:
        // Reads always go to the inner store, even while saving is refused, so the test can check
        // which key is still held.
        InMemorySecretStore inner;
        bool refuse = false;
        std::optional<QString> readSecret() override { return inner.readSecret(); }
        void saveSecret(const QString &secret) override
        {
            // Throws before touching the inner store, so the earlier key stays as it was.
            if (refuse)
                throw KeychainError(-2, QStringLiteral("Locked"));
            inner.saveSecret(secret);
        }
        void deleteSecret() override { inner.deleteSecret(); }
    } store;

    ModelFixture f;
    f.sample.addWorkspace(workspace(5));
    f.sample.insertDraft(pendingDraft(QStringLiteral("Travel policy")));
    // A second model is built from the fixture's parts because the fixture's own model does not
    // use this store. The store is declared first and so outlives everything that refers to it.
    AppModel model(store, f.settings, f.model->makeService(), f.sessions, f.sheet, QStringLiteral("Machine"),
                   QUrl(QStringLiteral("https://built-in.example")), ModelFixture::fastOptions());
    // With a key already stored, launch signs in without the web sign-in.
    store.saveSecret(QStringLiteral("sample-key"));
    awaited(model.launch());
    model.setSelection(SidebarItem::all());
    QTRY_VERIFY(!model.entities().isEmpty());
    // Work still running from the launch could change the lists after they are copied below, and
    // the comparisons would then fail for the wrong reason.
    ModelFixture::settle();
    const QList<Entity> entities = model.entities();
    // Kept as a pointer so that the later comparison asks for the very same service, not a new one
    // for the same workspace.
    const AppModel::ServicePointer service = model.service();
    const QList<Draft> inbox = model.inbox();
    QCOMPARE(inbox.size(), 1);

    // The failures are set only now, because the launch above needs the account request and the
    // key store to work.
    if (!failing.isEmpty())
        f.script->failures.insert(failing, WenloError::unreachable(QStringLiteral("offline")));
    store.refuse = keyStoreFails;
    const Outcome<void> outcome = outcomeOf(model.switchWorkspace(uuid(5)));
    QVERIFY(outcome.exception);
    f.script->failures.clear();
    // Nothing may have been replaced halfway: service, key, lists, selection and stored key all
    // still belong to the old workspace.
    QCOMPARE(model.service(), service);
    QCOMPARE(model.apiKey(), std::optional(QStringLiteral("sample-key")));
    QCOMPARE(model.entities(), entities);
    QCOMPARE(model.inbox(), inbox);
    QCOMPARE(model.selection(), std::optional(SidebarItem::all()));
    QVERIFY(model.phase().isSignedIn());
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("sample-key")));
    model.signOut();
    ModelFixture::settle();
}

void TestAppModelSignIn::anotherWorkspace()
{
    ModelFixture f;
    // Makes the sample treat the key as an API key instead of a session, which is what isSession
    // reports after connecting.
    f.sample.useAPIKey();
    f.connect();
    AppModel &model = *f.model;
    QVERIFY(!model.isSession());
    // Connecting made calls of its own. With those cleared, the empty list below shows that the
    // refusal came from the model without asking the server.
    f.script->calls.clear();
    QCOMPARE(failureOf(model.createAnotherWorkspace(QStringLiteral("Beta"), QStringLiteral("en"), std::nullopt)),
             Failure(WenloError::forbidden()));
    QVERIFY(f.script->calls.isEmpty());
    model.signOut();

    // A fresh fixture connects as a session by default, which is the case where creation is
    // allowed.
    ModelFixture g;
    g.connect();
    awaited(g.model->createAnotherWorkspace(QStringLiteral("Beta"), QStringLiteral("nb"),
                                            QUrl(QStringLiteral("https://beta.example"))));
    QVERIFY(g.model->phase().isSignedIn());
    // The same setup follows as for a first workspace: the language is sent for Norwegian, health
    // is opened and the website is kept under the new account's workspace id.
    QCOMPARE(g.script->count(QStringLiteral("setContentLanguage")), 1);
    QCOMPARE(g.model->selection(), std::optional(SidebarItem::health()));
    QVERIFY(g.settings.contains(AppModel::websiteKey(g.sample.sampleAccount.workspace.id)));
}

void TestAppModelSignIn::wholeFlowThenSignOut()
{
    // One model goes through both sign-ins, so anything the first leaves behind can disturb the
    // second.
    ModelFixture f;
    AppModel &model = *f.model;
    f.sessions.providers = {google};
    awaited(model.loadSignInProviders());
    QCOMPARE(model.signInProviders(), QList {google});

    // A person with one workspace and no key creates their first.
    f.sheet.answers.push_back(grant);
    f.sessions.sessionAnswers.push_back(session({workspace(1)}));
    awaited(model.signIn(google));
    QCOMPARE(model.signInStep()->stepCase(), AppModel::SignInStep::Case::noWorkspace);
    f.sessions.workspaceAnswers.push_back(session({workspace(1)}, f.sample.validKey));
    awaited(model.createWorkspace(QStringLiteral("Acme"), QStringLiteral("en"), std::nullopt));
    QVERIFY(model.phase().isSignedIn());
    QCOMPARE(f.secrets.readSecret(), std::optional(f.sample.validKey));
    // Signing out must remove the key, or the second sign-in would start with the first one's key
    // still stored.
    model.signOut();
    ModelFixture::settle();
    QCOMPARE(f.secrets.readSecret(), std::nullopt);

    // Then someone with several workspaces chooses one.
    f.sheet.answers.push_back(SignInGrant {QStringLiteral("second-code"), QStringLiteral("second-verifier")});
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}));
    f.sessions.sessionAnswers.push_back(session({workspace(1), workspace(2)}, f.sample.validKey));
    awaited(model.signIn(google));
    QCOMPARE(model.signInStep()->workspaces(), (QList {workspace(1), workspace(2)}));
    awaited(model.chooseWorkspace(uuid(2)));
    QVERIFY(model.phase().isSignedIn());
    QVERIFY(model.isSession());

    // Fill what a working session fills, then leave.
    model.setSelection(SidebarItem::all());
    QTRY_VERIFY(!model.entities().isEmpty());
    ModelFixture::settle();
    QVERIFY(!model.workspaces().isEmpty());
    QVERIFY(!model.businessTypes().isEmpty());
    model.setSelectedEntityID(model.entities().first().id);
    // The draft and entity ids need not exist. These setters only fill fields that would otherwise
    // be empty already, where the checks after signing out would pass without proving anything.
    model.setSelectedDraftID(uuid(3));
    model.setCitedEntityID(uuid(4));
    model.setObjectSearch(QStringLiteral("tindrel"));
    model.setQuestionFilter(QStringLiteral("product"));
    model.setApiKeys({APIKey {}});
    model.setActionError(QStringLiteral("Something failed."));

    // Created only now, so the sign-ins above are not counted. A size of 1 means the phase went to
    // signedOut in a single change.
    QSignalSpy phase(&model, &AppModel::phaseChanged);
    model.signOut();
    // Ending the session on the server may finish after signOut returns, so give it time before
    // asking the sample.
    ModelFixture::settle();
    QCOMPARE(phase.size(), 1);
    QCOMPARE(model.phase(), AppModel::Phase::signedOut());
    QVERIFY(f.sample.sessionEnded());
    QCOMPARE(f.secrets.readSecret(), std::nullopt);
    QVERIFY(!model.isSession());
    QVERIFY(model.workspaces().isEmpty());
    QVERIFY(!model.pendingSignIn());
    QVERIFY(!model.signInStep());
    verifyNoWorkspaceState(model);
}

WENLO_TEST_MAIN(TestAppModelSignIn)

#include "tst_appmodel_signin.moc"
