// The whole web sign-in of the real application, without the sample: the
// provider's button opens the start address in the "browser" (a recording
// desktop), the test plays the browser by handing the callback to the running
// copy the way the desktop does (a new start of the program with the link),
// the grant is exchanged at a server on 127.0.0.1, the library opens and the
// key lands in the Secret Service of a private keyring.

#include "FakeDesktop.h"
#include "PrivateKeyring.h"
#include "LiveTesting.h"
#include "LogCapture.h"
#include "WidgetTesting.h"

#include "Platform/BrowserSignIn.h"
#include "Platform/SingleInstance.h"
#include "Shell/RootView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Live/SecretStore.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QUrlQuery>

using namespace wenlo;

namespace {

const QString tenantID = QStringLiteral("8c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f");
const QString keyID = QStringLiteral("1d2e3f4a-5b6c-4d7e-8f9a-0b1c2d3e4f5a");
const QString entryID = QStringLiteral("5f0c6d2e-1b7a-4c3e-9d8f-0a1b2c3d4e5f");
const QString grantCode = QStringLiteral("code-7Qm2xV9pLk");
const QString issuedKey = QStringLiteral("wk_live_3e9b1f0c7a2d4e68");
const QString stamp = QStringLiteral("2026-03-01T12:00:00.000Z");

QJsonObject items(const QJsonArray &list = {})
{
    return QJsonObject {{QStringLiteral("items"), list}};
}

// The base64url form without padding, as the S256 challenge is written.
QString s256(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The product's server as far as the sign-in and a first look at the library
// need it: one workspace, one entry type, one entry.
class SignInServer : public test::ScenarioRouter
{
public:
    SignInServer()
    {
        const QJsonObject workspace {{QStringLiteral("tenant_id"), tenantID},
                                     {QStringLiteral("slug"), QStringLiteral("acme")},
                                     {QStringLiteral("name"), QStringLiteral("Acme")},
                                     {QStringLiteral("role"), QStringLiteral("admin")}};
        const QJsonObject user {{QStringLiteral("id"), QStringLiteral("u1")},
                                {QStringLiteral("email"), QStringLiteral("kari@acme.no")},
                                {QStringLiteral("name"), QStringLiteral("Kari Nordmann")}};
        route("/v1/auth/providers",
              items({QJsonObject {{QStringLiteral("id"), QStringLiteral("google")},
                                  {QStringLiteral("name"), QStringLiteral("Google")}}}));
        route("/v1/sessions", QJsonObject {{QStringLiteral("user"), user},
                                                {QStringLiteral("workspaces"), QJsonArray {workspace}},
                                                {QStringLiteral("tenant_id"), tenantID},
                                                {QStringLiteral("api_key"), issuedKey},
                                                {QStringLiteral("expires_at"), QStringLiteral("2026-04-01T00:00:00.000Z")}});
        route("/v1/me",
              QJsonObject {{QStringLiteral("tenant"),
                            QJsonObject {{QStringLiteral("id"), tenantID},
                                         {QStringLiteral("slug"), QStringLiteral("acme")},
                                         {QStringLiteral("name"), QStringLiteral("Acme")},
                                         {QStringLiteral("require_approval"), true},
                                         {QStringLiteral("content_language"), QStringLiteral("en")},
                                         {QStringLiteral("time_zone"), QStringLiteral("Europe/Oslo")}}},
                           {QStringLiteral("user"), user},
                           {QStringLiteral("role"), QStringLiteral("admin")},
                           {QStringLiteral("clearance"), QStringLiteral("restricted")},
                           {QStringLiteral("api_key_id"), keyID}});
        route("/v1/me/workspaces", items({workspace}));
        route("/v1/entity-types",
              items({QJsonObject {{QStringLiteral("key"), QStringLiteral("policy")},
                                  {QStringLiteral("name"), QStringLiteral("Policy")},
                                  {QStringLiteral("plural_name"), QStringLiteral("Policies")},
                                  {QStringLiteral("description"), QStringLiteral("How we do things")},
                                  {QStringLiteral("icon"), QStringLiteral("doc.text")},
                                  {QStringLiteral("singleton"), false},
                                  {QStringLiteral("default_sensitivity"), QStringLiteral("internal")},
                                  {QStringLiteral("fields"),
                                   QJsonArray {QJsonObject {{QStringLiteral("key"), QStringLiteral("summary")},
                                                            {QStringLiteral("label"), QStringLiteral("Summary")},
                                                            {QStringLiteral("kind"), QStringLiteral("longtext")},
                                                            {QStringLiteral("essential"), true}}}},
                                  {QStringLiteral("system"), true},
                                  {QStringLiteral("guide"), QJsonObject {}}}}));
        route("/v1/entities",
              items({QJsonObject {{QStringLiteral("id"), entryID},
                                  {QStringLiteral("type"), QStringLiteral("policy")},
                                  {QStringLiteral("title"), QStringLiteral("Refunds")},
                                  {QStringLiteral("sensitivity"), QStringLiteral("internal")},
                                  {QStringLiteral("status"), QStringLiteral("active")},
                                  {QStringLiteral("private"), false},
                                  {QStringLiteral("version"), 1},
                                  {QStringLiteral("fields"),
                                   QJsonObject {{QStringLiteral("summary"),
                                                 QStringLiteral("Refunds within 30 days, no questions asked.")}}},
                                  {QStringLiteral("sources"), QJsonArray {}},
                                  {QStringLiteral("has_pending_changes"), false},
                                  {QStringLiteral("created_at"), stamp},
                                  {QStringLiteral("updated_at"), stamp}}}));
        route("/v1/coverage",
              QJsonObject {{QStringLiteral("stale_after_days"), 180},
                           {QStringLiteral("types"),
                            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("policy")},
                                                     {QStringLiteral("entries"), 1},
                                                     {QStringLiteral("complete"), 1},
                                                     {QStringLiteral("pending"), 0},
                                                     {QStringLiteral("stale"), 0},
                                                     {QStringLiteral("sources_changed"), 0},
                                                     {QStringLiteral("open_questions"), 0},
                                                     {QStringLiteral("gaps"), QJsonArray {}}}}}});
        route("/v1/workspace/ai", QJsonObject {{QStringLiteral("key_set"), false},
                                                   {QStringLiteral("key_hint"), QString()},
                                                   {QStringLiteral("you_allow"), false}});
        for (const char *list : {"/v1/drafts", "/v1/actions", "/v1/routine-runs", "/v1/conversations", "/v1/open-questions",
                                 "/v1/connections", "/v1/connectors", "/v1/object-types", "/v1/documents",
                                 "/v1/members", "/v1/graph-proposals", "/v1/object-counts"})
            route(list, items());
        route("/v1/match-groups",
              QJsonObject {{QStringLiteral("items"), QJsonArray {}}, {QStringLiteral("total"), 0}, {QStringLiteral("sure"), 0}});
    }

    // The requests that came for `method` and `path`.
    QList<test::ReceivedRequest> requests(QByteArrayView method, QStringView path) const
    {
        QList<test::ReceivedRequest> found;
        for (const test::ReceivedRequest &request : received())
            if (request.method == method && QUrl(QString::fromUtf8(request.target)).path() == path)
                found.append(request);
        return found;
    }

private:
    void route(const char *path, const QJsonObject &body) { ScenarioRouter::route(QString::fromLatin1(path), 200, test::json(body)); }
};

} // namespace

class TestSignInRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // What the application's objects cancelled as they went ends first.
    void cleanup() { test::settleEvents(); }
    void signsInThroughTheBrowserCallback();

private:
    // Hands `link` to the running copy as the desktop does: a new start of
    // the program with the link as its argument, which passes it on and ends.
    void handOver(SingleInstance &instance, const QString &link);

    // Every line logged in this process while the test runs, and the output
    // of the later starts, checked with it.
    test::LogCapture m_log;
    QStringList m_programOutput;
};

void TestSignInRoundTrip::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("wenlo.*.debug=true"));
    // Folders and the socket name as the program finds them.
    QCoreApplication::setOrganizationName(QStringLiteral("Wenlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Wenlo"));
}

void TestSignInRoundTrip::handOver(SingleInstance &instance, const QString &link)
{
    QSignalSpy received(&instance, &SingleInstance::argumentsReceived);
    QProcess later;
    later.setProcessChannelMode(QProcess::MergedChannels);
    later.start(QStringLiteral(WENLO_PROGRAM), {link});
    // The running copy answers from its event loop, which the wait keeps going.
    QTRY_VERIFY_WITH_TIMEOUT(received.size() == 1 && later.state() == QProcess::NotRunning, 60000);
    m_programOutput.append(QString::fromUtf8(later.readAll()));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QCOMPARE(received.first().first().toStringList(), QStringList {link});
    test::settleEvents();
}

void TestSignInRoundTrip::signsInThroughTheBrowserCallback()
{
    SignInServer server;
    // Plain http is allowed for this machine only.
    qputenv("WENLO_SERVER_URL", server.url().toString().toUtf8());
    KeychainStore keychain;
    QCOMPARE(keychain.readSecret(), std::nullopt);

    test::FakeDesktop browser;
    WenloApp::Options options;
    options.dataFolder = QFileInfo(ConversationModel::conversationsFolder()).path();
    options.desktop = &browser;
    ClaudeCodeEngine::Options engine;
    engine.systemCandidates = {};
    options.engine = engine;
    WenloApp wenlo(options);
    QCOMPARE(wenlo.app().serverURL(), server.url());

    // The running copy: later starts hand their links to it.
    SingleInstance instance(options.dataFolder, SingleInstance::defaultServerName(options.dataFolder));
    QVERIFY(instance.acquire());
    connect(&instance, &SingleInstance::argumentsReceived, &wenlo, &WenloApp::handleArguments);

    wenlo.showMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(wenlo.isLaunched(), 30000);
    QTRY_COMPARE(wenlo.rootView()->content()->objectName(), QStringLiteral("signInView"));
    QPushButton *google = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((google = wenlo.mainWindow()->findChild<QPushButton *>(QStringLiteral("provider-google"))),
                             30000);

    // A callback while no sign-in waits is dropped.
    handOver(instance, QStringLiteral("no.wenlo.app://auth/callback?code=stray&state=guess"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!wenlo.browserSignIn().isPending());
    QVERIFY(server.requests("POST", u"/v1/sessions").isEmpty());

    QTest::mouseClick(google, Qt::LeftButton);
    QTRY_COMPARE(browser.urls.size(), 1);
    const QUrl start = browser.urls.first();
    QCOMPARE(start.scheme(), QStringLiteral("http"));
    QCOMPARE(start.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(start.port(), server.url().port());
    QCOMPARE(start.path(), QStringLiteral("/v1/auth/google/start"));
    const QUrlQuery startQuery(start);
    const QString challenge = startQuery.queryItemValue(QStringLiteral("code_challenge"));
    const QString state = startQuery.queryItemValue(QStringLiteral("state"));
    QCOMPARE(challenge.size(), 43);
    QCOMPARE(state.size(), 43);
    QVERIFY(wenlo.browserSignIn().isPending());

    // Another sign-in's state is not this one's.
    const QChar other = state.back() == u'x' ? u'y' : u'x';
    handOver(instance, QStringLiteral("no.wenlo.app://auth/callback?code=stray&state=") + state.left(42) + other);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(wenlo.browserSignIn().isPending());

    const QString callback = QStringLiteral("no.wenlo.app://auth/callback?code=%1&state=%2").arg(grantCode, state);
    handOver(instance, callback);
    if (QTest::currentTestFailed())
        return;
    // On failure: what the sign-in shows and what reached the server.
    const auto progress = [&] {
        QStringList lines;
        if (const auto *error = wenlo.mainWindow()->findChild<QLabel *>(QStringLiteral("signInError")))
            lines.append(error->text());
        for (const test::ReceivedRequest &request : server.received())
            lines.append(QString::fromUtf8(request.method + ' ' + request.target));
        return lines.join(u'\n').toUtf8();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(wenlo.rootView()->content()->objectName() == u"libraryView", progress().constData(), 30000);
    QVERIFY(wenlo.app().phase().isSignedIn());

    // The grant went to the server with the verifier behind the challenge.
    const QList<test::ReceivedRequest> sessions = server.requests("POST", u"/v1/sessions");
    QCOMPARE(sessions.size(), 1);
    const QJsonObject exchange = test::bodyOf(sessions.first());
    QCOMPARE(exchange.value(QStringLiteral("code")).toString(), grantCode);
    const QString verifier = exchange.value(QStringLiteral("code_verifier")).toString();
    QCOMPARE(verifier.size(), 43);
    QCOMPARE(s256(verifier), challenge);
    const QString host = QSysInfo::machineHostName();
    QCOMPARE(exchange.value(QStringLiteral("device")).toString(), host.isEmpty() ? QStringLiteral("Linux") : host);
    QVERIFY(!exchange.contains(QStringLiteral("tenant_id")));
    QCOMPARE(sessions.first().header("Authorization"), std::nullopt);

    // The library works with the issued key, which the Secret Service keeps.
    const QList<test::ReceivedRequest> accounts = server.requests("GET", u"/v1/me");
    QVERIFY(!accounts.isEmpty());
    QCOMPARE(accounts.last().header("Authorization"), QByteArray("Bearer ") + issuedKey.toUtf8());
    QCOMPARE(keychain.readSecret(), std::optional(issuedKey));
    QCOMPARE(wenlo.app().account()->workspace.name, QStringLiteral("Acme"));
    // The type's list, as its row in the sidebar opens it.
    wenlo.app().setSelection(SidebarItem::type(QStringLiteral("policy")));
    QTRY_VERIFY2_WITH_TIMEOUT(wenlo.app().entities().size() == 1, progress().constData(), 30000);
    QCOMPARE(wenlo.app().listError(), std::nullopt);
    QCOMPARE(wenlo.app().entities().first().title, QStringLiteral("Refunds"));

    // The same callback once more changes nothing.
    handOver(instance, callback);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(server.requests("POST", u"/v1/sessions").size(), 1);
    QCOMPARE(wenlo.rootView()->content()->objectName(), QStringLiteral("libraryView"));
    QCOMPARE(wenlo.app().actionError(), std::nullopt);

    test::screenshot(*wenlo.mainWindow(), QStringLiteral("signin-roundtrip-library"));

    // Nothing of the run logged the grant's code, the verifier or the key.
    const QStringList lines = m_programOutput + m_log.lines();
    QVERIFY(!lines.isEmpty()); // The recorder heard the run.
    for (const QString &secret : {grantCode, verifier, issuedKey})
        for (const QString &line : std::as_const(lines))
            QVERIFY2(!line.contains(secret), qPrintable(QString(line).replace(secret, QStringLiteral("<secret>"))));

    QTRY_VERIFY_WITH_TIMEOUT(!wenlo.claude().status().isChecking(), 30000);
}

WENLO_PRIVATE_KEYRING_TEST_MAIN(QApplication, TestSignInRoundTrip, wenlo::test::prepareWidgets())

#include "tst_signin_roundtrip.moc"
