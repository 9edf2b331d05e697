// Launch, connection, the typed sign-in, the server address, the periodic
// refresh, the workspace settings and sign-out.

#include "AppModelTesting.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// A key store that keeps nothing: no Secret Service, or a locked keyring.
class LockedStore final : public SecretStore
{
public:
    std::optional<QString> readSecret() override { return std::nullopt; }
    // The text "Locked" is what aKeyThatCannotBeKept later looks for in the model's action error.
    void saveSecret(const QString &) override { throw KeychainError(-2, QStringLiteral("Locked")); }
    // Does nothing and does not throw, so a sign-out, which removes the key, passes with this
    // store.
    void deleteSecret() override { }
};

// Gives the connected model's service as the recording type. The cast is unchecked and the pointer
// is dereferenced, so call it only while the model has a service, and only when the fixture's
// factory made it.
RecordingCanonService &recording(const AppModel &model)
{
    return static_cast<RecordingCanonService &>(*model.service());
}

} // namespace

// Each test builds its own ModelFixture and drives the model through it. The fixture's script
// makes a named request fail or holds it back, and records the calls; madeFor lists the address
// and key of each service made. The tests then compare the model with what is left in the key
// store and the settings.
class TestAppModelLaunch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every log line of the model is written, so the checks for keys see them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("wenlo.*=true")); }
    void launchWithoutUsableKey_data();
    void launchWithoutUsableKey();
    void launchFailures_data();
    void launchFailures();
    void launchConnectsAndLoadsTheWorkspace();
    void failedConnectionChangesNothing();
    void typedSignInRefusals_data();
    void typedSignInRefusals();
    void typedSignInKeepsKeyAndAddress();
    void aKeyThatCannotBeKept_data();
    void aKeyThatCannotBeKept();
    void keyNeverInSettingsLogsOrErrors();
    void changingTheServer();
    void accountReReadNotifiesOnlyOnChange();
    void periodicRefreshRunsUntilSignOut();
    void workspaceSettings();
    void signOut_data();
    void signOut();
    void rejectedKeyInTheEntryListSignsOut();
};

void TestAppModelLaunch::launchWithoutUsableKey_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("no key") << std::optional<QString>();
    QTest::newRow("empty key") << std::optional(QString());
}

void TestAppModelLaunch::launchWithoutUsableKey()
{
    QFETCH(std::optional<QString>, stored);
    ModelFixture f;
    // "No key" writes nothing at all, which keeps it apart from the row that stores an empty key.
    if (stored)
        f.secrets.saveSecret(*stored);
    awaited(f.model->launch());
    QCOMPARE(f.model->phase(), AppModel::Phase::signedOut());
    QVERIFY(f.madeFor.isEmpty()); // no server call
    QCOMPARE(f.secrets.readSecret(), stored); // an empty key is not deleted
}

void TestAppModelLaunch::launchFailures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<WenloError>>("accountFailure");
    QTest::addColumn<bool>("keyKept");

    // No failure is scripted here: the key itself is refused. This is the one row that loses its
    // key, since an offline server or a status 500 says nothing about whether the key is still
    // good.
    QTest::newRow("rejected key") << QStringLiteral("revoked-key") << std::optional<WenloError>() << false;
    QTest::newRow("unreachable server") << QStringLiteral("sample-key")
                                        << std::optional(WenloError::unreachable(QStringLiteral("offline"))) << true;
    QTest::newRow("server error") << QStringLiteral("sample-key")
                                  << std::optional(WenloError::unexpectedStatus(500)) << true;
}

void TestAppModelLaunch::launchFailures()
{
    QFETCH(QString, key);
    QFETCH(std::optional<WenloError>, accountFailure);
    QFETCH(bool, keyKept);

    ModelFixture f;
    f.secrets.saveSecret(key);
    if (accountFailure)
        f.script->failures.insert(QStringLiteral("account"), *accountFailure);
    awaited(f.model->launch());
    QCOMPARE(f.model->phase(), AppModel::Phase::signedOut());
    // No half-made connection may remain after a failed launch, whichever way it failed.
    QVERIFY(!f.model->service());
    QCOMPARE(f.secrets.readSecret().has_value(), keyKept);
}

void TestAppModelLaunch::launchConnectsAndLoadsTheWorkspace()
{
    ModelFixture f;
    f.secrets.saveSecret(f.sample.validKey);
    awaited(f.model->launch());
    AppModel &model = *f.model;
    QCOMPARE(model.phase(), AppModel::Phase::signedIn(f.sample.sampleAccount));
    QCOMPARE(model.apiKey(), std::optional(f.sample.validKey));
    QCOMPARE(model.types(), f.sample.sampleTypes);
    // Comparing the whole list also proves that exactly one service was made, for this address and
    // key.
    QCOMPARE(f.madeFor, (QList<std::pair<QUrl, QString>> {{model.serverURL(), f.sample.validKey}}));

    // The account and the types first, then the lists in their order.
    const QStringList expectedOrder {
        QStringLiteral("account"),      QStringLiteral("entityTypes"), QStringLiteral("workspaces"),
        QStringLiteral("drafts"),       QStringLiteral("actions"),     QStringLiteral("routineRuns"),
        QStringLiteral("workspaceAI"),  QStringLiteral("conversations"), QStringLiteral("coverage"),
        QStringLiteral("openQuestions"), QStringLiteral("documents"),  QStringLiteral("objectTypes")};
    // Walks the recorded calls and advances only on the next expected name, so other calls may
    // come in between. For example "account", "x", "entityTypes" brings the index to 2. It reaches
    // the end only if all twelve names occur in this order.
    qsizetype at = 0;
    for (const QString &call : f.script->calls) {
        if (at < expectedOrder.size() && call == expectedOrder[at])
            ++at;
    }
    QVERIFY2(at == expectedOrder.size(), qPrintable(f.script->calls.join(u' ')));
    ModelFixture::settle();
    QCOMPARE(model.inbox(), awaited(f.sample.drafts(DraftStatus::pending)));
    QCOMPARE(model.businessTypes(), awaited(f.sample.objectTypes()));
    QVERIFY(!model.coverage().isEmpty());
    QVERIFY(model.isSession()); // the sample treats its key as a session's
    QVERIFY(!model.workspaces().isEmpty());
}

void TestAppModelLaunch::failedConnectionChangesNothing()
{
    ModelFixture f;
    // Holding the types request keeps it unanswered while the account request fails, which makes
    // the overlap of the two repeatable.
    Gate &types = f.script->hold(QStringLiteral("entityTypes"));
    f.script->failures.insert(QStringLiteral("account"), WenloError::forbidden());
    // A QCoro task starts running when it is called, so the connection is under way before
    // anything waits for it.
    QCoro::Task<Outcome<void>> connecting = settle(f.model->connectWithKey(f.model->serverURL(), f.sample.validKey));
    // The failed account request waits for the types request before it fails.
    QTRY_COMPARE(types.waiting(), 1);
    // The attempt must not end while its types request is still out, even though the account
    // request is set to fail.
    QVERIFY(!connecting.isReady());
    types.open();
    const Outcome<void> outcome = QCoro::waitFor(std::move(connecting));
    QCOMPARE(outcome.error, Failure(WenloError::forbidden()));
    QVERIFY(!f.model->service());
    QVERIFY(!f.model->apiKey());
    QVERIFY(f.model->types().isEmpty());
    // The phase does not move here, unlike in launch(), which ends signed out when the account
    // request fails.
    QCOMPARE(f.model->phase(), AppModel::Phase::launching());
}

void TestAppModelLaunch::typedSignInRefusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Failure>("failure");

    // The empty key would be refused as well, so getting the address error proves the order of the
    // checks. Plain http is refused for this host, while typedSignInKeepsKeyAndAddress shows it
    // accepted for 127.0.0.1.
    QTest::newRow("invalid address is checked first") << QStringLiteral("http://wenlo.example") << QString()
                                                      << Failure(WenloError::invalidServerURL());
    // Spaces and line breaks are trimmed from a key, so this one is empty and is refused like a
    // wrong key.
    QTest::newRow("key of spaces") << QStringLiteral("https://wenlo.example") << QStringLiteral("  \n ")
                                   << Failure(WenloError::unauthenticated());
    QTest::newRow("rejected key") << QStringLiteral("https://wenlo.example") << QStringLiteral("wrong")
                                  << Failure(WenloError::unauthenticated());
}

void TestAppModelLaunch::typedSignInRefusals()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    QFETCH(Failure, failure);

    ModelFixture f;
    const QUrl before = f.model->serverURL();
    QCOMPARE(failureOf(f.model->signInWithKey(address, key)), failure);
    // The key and the address are kept only once a connection has succeeded, so a refused attempt
    // leaves neither behind.
    QCOMPARE(f.secrets.readSecret(), std::nullopt);
    // Asks whether the entry exists instead of reading its value, so writing the default address
    // would be noticed too.
    QVERIFY(!f.settings.contains(AppModel::serverURLKey()));
    QCOMPARE(f.model->serverURL(), before);
    QVERIFY(!f.model->service());
}

void TestAppModelLaunch::typedSignInKeepsKeyAndAddress()
{
    ModelFixture f;
    f.sample.useAPIKey(); // a plain key: the server lists no workspaces for it
    const QUrl server(QStringLiteral("http://127.0.0.1:8080"));
    // Both values carry surrounding white space. The trimmed forms must reach the store, the
    // settings and the service alike.
    awaited(f.model->signInWithKey(QStringLiteral(" http://127.0.0.1:8080 "), QStringLiteral("  sample-key\n")));
    ModelFixture::settle();
    QCOMPARE(f.secrets.readSecret(), std::optional(QStringLiteral("sample-key")));
    QCOMPARE(f.settings.value(AppModel::serverURLKey()).toUrl(), server);
    QCOMPARE(f.model->serverURL(), server);
    QCOMPARE(f.madeFor.first(), std::make_pair(server, QStringLiteral("sample-key")));
    QVERIFY(f.model->phase().isSignedIn());
    QVERIFY(!f.model->isSession());
}

void TestAppModelLaunch::aKeyThatCannotBeKept_data()
{
    QTest::addColumn<bool>("web");
    QTest::newRow("typed key") << false;
    QTest::newRow("web sign-in") << true;
}

// The failed save is reported, but the connection stands, and with it the
// address of its server: Claude Code gets the key and the address together.
void TestAppModelLaunch::aKeyThatCannotBeKept()
{
    QFETCH(bool, web);
    ModelFixture f;
    const QUrl before(QStringLiteral("https://before.example"));
    const QUrl server(QStringLiteral("https://after.example"));
    f.settings.setValue(AppModel::serverURLKey(), before);
    LockedStore locked;
    // A second model, sharing the fixture's settings, service factory, sessions and sheet but
    // using the locked store. Its services therefore still appear in madeFor.
    AppModel model(locked, f.settings, f.model->makeService(), f.sessions, f.sheet, QStringLiteral("Machine"),
                   QUrl(QStringLiteral("https://built-in.example")), ModelFixture::fastOptions());
    // The stored address takes precedence over the built-in one passed to the constructor.
    QCOMPARE(model.serverURL(), before);

    const LogCapture log;
    Outcome<void> outcome;
    if (web) {
        // The web sign-in takes no address, so the server has to be changed beforehand. The typed
        // sign-in passes the address along with the key.
        model.changeServer(server.toString());
        // The sheet's grant and the session it leads to are queued before signIn() runs, because
        // it asks for both on its way.
        f.sheet.answers.push_back(SignInGrant {QStringLiteral("code"), QStringLiteral("verifier")});
        f.sessions.sessionAnswers.push_back(
            SessionResult {QStringLiteral("Ada"), QStringLiteral("ada@x.example"), {}, f.sample.validKey});
        outcome = outcomeOf(model.signIn(SignInProvider {QStringLiteral("google"), QStringLiteral("Google")}));
    } else {
        outcome = outcomeOf(model.signInWithKey(server.toString(), f.sample.validKey));
    }
    // The store's failure is a KeychainError and not a WenloError, so it is found in the outcome's
    // exception.
    QVERIFY(outcome.exception);
    QVERIFY_THROWS_EXCEPTION(KeychainError, std::rethrow_exception(outcome.exception));
    QVERIFY(model.phase().isSignedIn());
    QCOMPARE(f.madeFor.last(), std::make_pair(server, f.sample.validKey));
    // The address must follow the connection: going back to before.example would pair the new key
    // with the wrong server.
    QCOMPARE(model.serverURL(), server);
    QCOMPARE(f.settings.value(AppModel::serverURLKey()).toUrl(), server);
    QVERIFY(model.mcpAddCommand().contains(server.host()));
    if (web) {
        QVERIFY(model.isSession());
        // The web sign-in counts as finished despite the failed save, so no pending sign-in or
        // step may be left over.
        QVERIFY(!model.pendingSignIn());
        QVERIFY(!model.signInStep());
    }

    // What the person sees of the failure, and the log, name no key.
    model.perform([&] { return model.signInWithKey(server.toString(), f.sample.validKey); });
    // perform() reports the failure through actionError instead of handing back an outcome, so the
    // test polls for it.
    QTRY_VERIFY(model.actionError());
    QVERIFY(model.actionError()->contains(QStringLiteral("Locked")));
    QVERIFY2(!model.actionError()->contains(f.sample.validKey), qPrintable(*model.actionError()));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(f.sample.validKey), qPrintable(line));
    model.signOut();
    ModelFixture::settle();
}

void TestAppModelLaunch::keyNeverInSettingsLogsOrErrors()
{
    const QString secret = QStringLiteral("sample-key");
    ModelFixture f;
    {
        const LogCapture log;
        awaited(f.model->signInWithKey(QStringLiteral("https://wenlo.example"), secret));
        ModelFixture::settle();
        f.model->signOut();
        // A rejected key's error names no key.
        const Outcome<void> rejected
            = outcomeOf(f.model->signInWithKey(QStringLiteral("https://wenlo.example"), QStringLiteral("sample-key-2")));
        // The refused key begins with the valid one, so a single search for "sample-key" finds
        // either of them in the message.
        QVERIFY(rejected.error);
        QVERIFY(!rejected.error->message().contains(QStringLiteral("sample-key")));
        // The captured lines span the accepted sign-in, the sign-out and the refused sign-in.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
    // QSettings may hold changes back in memory; sync() writes them out so that the file read next
    // is current.
    f.settings.sync();
    QFile file(f.settings.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains("serverURL")); // the file was written
    QVERIFY(!stored.contains(secret.toUtf8()));
}

void TestAppModelLaunch::changingTheServer()
{
    ModelFixture f;
    AppModel &model = *f.model;
    // The state of the sign-in screen is filled in by hand, so that the test can tell whether a
    // change of server clears it.
    model.setSignInProviders({SignInProvider {QStringLiteral("google"), QStringLiteral("Google")}});
    model.setServerAnswered(true);
    model.setSignInStep(AppModel::SignInStep::noWorkspace(QStringLiteral("Ada"), QStringLiteral("ada@x.example")));

    const QUrl before = model.serverURL();
    // An address that is refused throws before anything is altered: the address, the settings and
    // the server's answered state stay as they were.
    QVERIFY_THROWS_EXCEPTION(WenloError, model.changeServer(QStringLiteral("http://wenlo.example")));
    QCOMPARE(model.serverURL(), before);
    QVERIFY(!f.settings.contains(AppModel::serverURLKey()));
    QVERIFY(model.serverAnswered());

    f.secrets.saveSecret(QStringLiteral("kept"));
    // The trailing space is trimmed before the address is used and stored.
    model.changeServer(QStringLiteral("https://other.example "));
    QCOMPARE(model.serverURL(), QUrl(QStringLiteral("https://other.example")));
    QCOMPARE(f.settings.value(AppModel::serverURLKey()).toUrl(), model.serverURL());
    // Providers, the answered state and the sign-in step belong to the previous server, so an
    // accepted address clears all three.
    QVERIFY(model.signInProviders().isEmpty());
    QVERIFY(!model.serverAnswered());
    QVERIFY(!model.signInStep());
    // Changing the server does not touch the stored key.
    QCOMPARE(f.secrets.readSecret(), std::optional(QStringLiteral("kept")));
}

void TestAppModelLaunch::accountReReadNotifiesOnlyOnChange()
{
    ModelFixture f;
    AppModel &model = *f.model;
    awaited(model.refreshAccount()); // signed out: nothing
    QVERIFY(f.script->calls.isEmpty());

    f.connect();
    // The spy is attached after connecting, so the phase change of the connection itself is not
    // counted.
    QSignalSpy phase(&model, &AppModel::phaseChanged);
    awaited(model.refreshAccount());
    QCOMPARE(phase.size(), 0);
    // Changes the account on the service's side, behind the model's back. The next re-read finds a
    // different role and notifies once; the one before found an equal account and stayed silent.
    recording(model).sample().sampleAccount.role = Role::editor;
    awaited(model.refreshAccount());
    QCOMPARE(phase.size(), 1);
    QCOMPARE(model.account()->role, Role::editor);
    f.script->failures.insert(QStringLiteral("account"), WenloError::unreachable(QStringLiteral("offline")));
    awaited(model.refreshAccount()); // dropped
    QCOMPARE(phase.size(), 1);
}

void TestAppModelLaunch::periodicRefreshRunsUntilSignOut()
{
    AppModel::Options options = ModelFixture::fastOptions();
    // A short interval lets several refreshes happen within the test.
    options.refreshInterval = std::chrono::milliseconds(40);
    ModelFixture f(options);
    f.connect();
    QCOMPARE(f.script->count(QStringLiteral("account")), 1); // the first re-read waits an interval
    // One read comes from connecting, so a count of three means that at least two periodic
    // refreshes ran and the timer repeats.
    QTRY_VERIFY(f.script->count(QStringLiteral("account")) >= 3);
    QTRY_VERIFY(f.script->count(QStringLiteral("objectTypes")) >= 3);
    QVERIFY(f.script->count(QStringLiteral("matchGroups")) >= 3); // the business types load the matches too

    f.model->signOut();
    // The count is taken after the sign-out. The wait of 150 ms covers more than three intervals
    // of 40 ms, so a refresh still running would raise it.
    const qsizetype reads = f.script->count(QStringLiteral("account"));
    QTest::qWait(150);
    QCOMPARE(f.script->count(QStringLiteral("account")), reads);
}

void TestAppModelLaunch::workspaceSettings()
{
    ModelFixture f;
    f.connect();
    AppModel &model = *f.model;
    awaited(model.setContentLanguage(QStringLiteral("nb")));
    QCOMPARE(model.account()->workspace.contentLanguage, QStringLiteral("nb"));

    // The refusal is passed on to the caller, and the account keeps "nb", the last language the
    // server accepted.
    f.script->failures.insert(QStringLiteral("setContentLanguage"), WenloError::forbidden());
    QCOMPARE(failureOf(model.setContentLanguage(QStringLiteral("sv"))), Failure(WenloError::forbidden()));
    QCOMPARE(model.account()->workspace.contentLanguage, QStringLiteral("nb"));

    // A refused time zone gives an empty Failure, meaning no error reaches the caller, in contrast
    // to the content language above.
    f.script->failures.insert(QStringLiteral("setTimeZone"), WenloError::forbidden());
    QCOMPARE(failureOf(model.setTimeZone(QStringLiteral("Europe/Oslo"))), Failure()); // dropped
    model.signOut();
    QCOMPARE(failureOf(model.setTimeZone(QStringLiteral("Europe/Oslo"))), Failure()); // nothing without a service
}

void TestAppModelLaunch::signOut_data()
{
    QTest::addColumn<bool>("session");
    QTest::newRow("web session") << true;
    QTest::newRow("typed key") << false;
}

void TestAppModelLaunch::signOut()
{
    QFETCH(bool, session);
    ModelFixture f;
    if (!session)
        f.sample.useAPIKey();
    f.secrets.saveSecret(f.sample.validKey);
    awaited(f.model->launch());
    ModelFixture::settle();
    AppModel &model = *f.model;
    QCOMPARE(model.isSession(), session);
    // Selecting all entries loads the list, so the sign-out has entities to clear and a selection
    // to reset.
    model.setSelection(SidebarItem::all());
    QTRY_VERIFY(!model.entities().isEmpty());
    const QUrl server = model.serverURL();
    // Written explicitly, so that the check after the sign-out can tell a kept address from one
    // that was never stored.
    f.settings.setValue(AppModel::serverURLKey(), server);

    model.signOut();
    // signOut() returns nothing to wait for, so the ending of the session is given time to reach
    // the service before it is checked.
    ModelFixture::settle();
    // Only a web session is ended on the server; a typed key is merely forgotten on this machine.
    QCOMPARE(f.sample.sessionEnded(), session);
    QCOMPARE(model.phase(), AppModel::Phase::signedOut());
    QVERIFY(!model.isSession());
    // The key goes but the address stays, so the next sign-in starts from the same server.
    QCOMPARE(f.secrets.readSecret(), std::nullopt);
    QCOMPARE(model.serverURL(), server);
    QCOMPARE(f.settings.value(AppModel::serverURLKey()).toUrl(), server);
    QVERIFY(model.entities().isEmpty());
    QVERIFY(model.inbox().isEmpty());
    QVERIFY(model.types().isEmpty());
    // The selection returns to today, so the next person does not start in the list that was open
    // before.
    QCOMPARE(model.selection(), std::optional(SidebarItem::today()));
}

void TestAppModelLaunch::rejectedKeyInTheEntryListSignsOut()
{
    ModelFixture f;
    f.secrets.saveSecret(f.sample.validKey);
    awaited(f.model->launch());
    // Scripted only after the launch, so the connection succeeds and the key is refused in the
    // middle of use.
    f.script->failures.insert(QStringLiteral("entities"), WenloError::unauthenticated());
    f.model->setSelection(SidebarItem::all());
    // The list is loaded in the background after the selection changes, so the sign-out it causes
    // has to be polled for.
    QTRY_COMPARE(f.model->phase(), AppModel::Phase::signedOut());
    // A key refused during use is deleted, just like one refused at launch.
    QCOMPARE(f.secrets.readSecret(), std::nullopt);
}

WENLO_TEST_MAIN(TestAppModelLaunch)

#include "tst_appmodel_launch.moc"
