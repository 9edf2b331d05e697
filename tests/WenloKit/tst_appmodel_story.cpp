// One story of the application model, played over the sample service and over
// the live service against a server on 127.0.0.1 that starts from the same
// workspace: sign in, list the library, save, accept a draft from Review, sign
// out. Every step is held to the same assertions on both.

#include "AppModelTesting.h"
#include "LogCapture.h"
#include "StoryServer.h"
#include "TestSupport.h"

#include "WenloKit/Live/LiveSessionAPI.h"

#include <QLoggingCategory>

using namespace wenlo;
using namespace wenlo::test;

namespace {

const SignInGrant grant {QStringLiteral("story-code-7d41"), QStringLiteral("story-verifier-YmFja2VuZHM")};

// One service behind the model, with the doubles and the inspection the
// story needs.
class Backend
{
public:
    virtual ~Backend() = default;

    virtual AppModel &model() = 0;
    virtual InMemorySecretStore &secrets() = 0;
    virtual ScriptedSignInSheet &sheet() = 0;
    // The key the sign-in with `grant` issues.
    virtual QString issuedKey() const = 0;
    virtual QList<SignInGrant> exchangedGrants() const = 0;
    // The account the model should show once signed in.
    virtual Account account() const = 0;
    // The entries as the service holds them, in its order.
    virtual QList<Entity> storedEntities() const = 0;
    virtual void addDraft(Draft draft) = 0;
    virtual bool sessionEnded() const = 0;
    // Requests that went astray; none for the in-memory service.
    virtual QStringList faults() const { return {}; }
};

class SampleBackend final : public Backend
{
public:
    SampleBackend()
    {
        f.sessions.providers = {StoryServer::provider};
        const Account &account = f.sample.sampleAccount;
        f.sessions.sessionAnswers.push_back(SessionResult {
            *account.userName, *account.userEmail,
            {WorkspaceChoice {account.workspace.id, account.workspace.name, account.role}}, f.sample.validKey});
    }

    AppModel &model() override { return *f.model; }
    InMemorySecretStore &secrets() override { return f.secrets; }
    ScriptedSignInSheet &sheet() override { return f.sheet; }
    QString issuedKey() const override { return f.sample.validKey; }
    QList<SignInGrant> exchangedGrants() const override
    {
        QList<SignInGrant> grants;
        for (const auto &call : f.sessions.sessionCalls)
            grants.append(call.grant);
        return grants;
    }
    Account account() const override { return f.sample.sampleAccount; }
    QList<Entity> storedEntities() const override { return f.sample.storedEntities(); }
    void addDraft(Draft draft) override { f.sample.insertDraft(std::move(draft)); }
    bool sessionEnded() const override { return f.sample.sessionEnded(); }

private:
    ModelFixture f;
};

// The sample workspace's account, types and entries, served over HTTP.
class LiveBackend final : public Backend
{
public:
    LiveBackend()
    {
        m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_model = std::make_unique<AppModel>(
            m_secrets, m_settings,
            [this](const QUrl &url, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<LiveCanonService>(url, key, connection());
            },
            m_sessions, m_sheet, QStringLiteral("Test Machine"), m_server.url(), ModelFixture::fastOptions());
    }

    ~LiveBackend() override
    {
        m_model.reset();
        ModelFixture::settle();
    }

    AppModel &model() override { return *m_model; }
    InMemorySecretStore &secrets() override { return m_secrets; }
    ScriptedSignInSheet &sheet() override { return m_sheet; }
    QString issuedKey() const override { return m_server.issuedKey; }
    QList<SignInGrant> exchangedGrants() const override { return m_server.exchangedGrants(); }
    Account account() const override { return m_server.account(); }
    QList<Entity> storedEntities() const override { return m_server.entities(); }
    void addDraft(Draft draft) override { m_server.addDraft(std::move(draft)); }
    bool sessionEnded() const override { return m_server.sessionEnded(); }
    QStringList faults() const override { return m_server.faults(); }

private:
    LiveConnection connection() { return LiveConnection {&m_network, std::chrono::milliseconds(10'000)}; }

    static StoryServer makeServer()
    {
        const SampleCanonService seed(QStringLiteral("seed"));
        return StoryServer(seed.sampleAccount, seed.sampleTypes, seed.storedEntities(), grant);
    }

    QTemporaryDir m_folder;
    QSettings m_settings {m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    InMemorySecretStore m_secrets;
    QNetworkAccessManager m_network;
    StoryServer m_server = makeServer();
    LiveSessionAPI m_sessions {connection()};
    ScriptedSignInSheet m_sheet;
    std::unique_ptr<AppModel> m_model;
};

std::optional<Entity> entryTitled(const QList<Entity> &entries, const QString &title)
{
    for (const Entity &entry : entries)
        if (entry.title == title)
            return entry;
    return std::nullopt;
}

std::optional<FieldValue> field(const FieldValues &fields, const QString &key)
{
    const auto found = fields.constFind(key);
    return found == fields.cend() ? std::nullopt : std::optional(*found);
}

QStringList titles(const QList<Entity> &entries)
{
    QStringList list;
    for (const Entity &entry : entries)
        list.append(entry.title);
    return list;
}

} // namespace

class TestAppModelStory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("wenlo.*.debug=true"));
    }

    void init() { m_log.clear(); }

    void story_data();
    void story();

private:
    // Every line logged while a story ran. The model's own among them are
    // only failures that it drops (a list that did not load, an account not
    // re-read).
    test::LogCapture m_log;
};

void TestAppModelStory::story_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("sample") << false;
    QTest::newRow("live") << true;
}

void TestAppModelStory::story()
{
    QFETCH(bool, live);
    const std::unique_ptr<Backend> backend = live ? std::unique_ptr<Backend>(std::make_unique<LiveBackend>())
                                                   : std::unique_ptr<Backend>(std::make_unique<SampleBackend>());
    AppModel &model = backend->model();

    // Sign in through the browser: the sheet's grant is exchanged for a key.
    awaited(model.loadSignInProviders());
    QCOMPARE(model.signInProviders(), QList {StoryServer::provider});
    backend->sheet().answers.push_back(grant);
    awaited(model.signIn(StoryServer::provider));
    QCOMPARE(backend->sheet().calls, (QList {std::pair {model.serverURL(), StoryServer::provider.id}}));
    QCOMPARE(backend->exchangedGrants(), QList {grant});
    QCOMPARE(model.phase(), AppModel::Phase::signedIn(backend->account()));
    QVERIFY(model.isSession());
    QCOMPARE(model.apiKey(), std::optional(backend->issuedKey()));
    QCOMPARE(backend->secrets().readSecret(), std::optional(backend->issuedKey()));

    // The library lists the entries as the service holds them.
    model.setSelection(SidebarItem::all());
    QTRY_COMPARE(titles(model.entities()), titles(backend->storedEntities()));
    QCOMPARE(model.entities(), backend->storedEntities());
    QVERIFY(!model.types().isEmpty());
    // One type's entries, a search by title whatever the case, and the
    // entries with changes waiting.
    model.setSelection(SidebarItem::type(QStringLiteral("decision")));
    QTRY_COMPARE(titles(model.entities()), QStringList {QStringLiteral("Go for the backend")});
    model.setSelection(SidebarItem::all());
    model.setSearch(QStringLiteral("VOICE"));
    QTRY_COMPARE(titles(model.entities()), QStringList {QStringLiteral("Our voice")});
    model.setSearch(QString());
    model.setSelection(SidebarItem::review(ReviewTab::changes));
    QTRY_COMPARE(titles(model.entities()), QStringList {QStringLiteral("Our voice")});
    model.setSelection(SidebarItem::all());
    QTRY_COMPARE(titles(model.entities()), titles(backend->storedEntities()));

    // A new entry is published at once and shows in the next list.
    EntityDraft created;
    created.typeKey = QStringLiteral("product");
    created.title = QStringLiteral(" Ledger ");
    created.sensitivity = Sensitivity::internal;
    created.fields.insert(QStringLiteral("description"), FieldValue::text(QStringLiteral("Books that balance. ")));
    const SaveOutcome published = awaited(model.saveDraft(created));
    QVERIFY(published.isPublished());
    QCOMPARE(published.entity().title, QStringLiteral("Ledger"));
    QCOMPARE(published.entity().version, std::optional<qint64>(1));
    QCOMPARE(model.selectedEntityID(), std::optional(published.entity().id));
    QTRY_VERIFY(entryTitled(model.entities(), QStringLiteral("Ledger")));
    QCOMPARE(model.entities(), backend->storedEntities());
    QCOMPARE(field(entryTitled(model.entities(), QStringLiteral("Ledger"))->fields, QStringLiteral("description")),
             std::optional(FieldValue::text(QStringLiteral("Books that balance."))));

    // A new version of an entry: its next number, in the next list too.
    const Entity mission = *entryTitled(model.entities(), QStringLiteral("Mission"));
    EntityDraft edit = awaited(model.loadEntryForEditing(mission.id));
    QCOMPARE(edit.baseVersion, *mission.version);
    const FieldValue statement = FieldValue::text(QStringLiteral("Remember what matters."));
    edit.fields.insert(QStringLiteral("statement"), statement);
    const SaveOutcome revised = awaited(model.saveDraft(edit));
    QVERIFY(revised.isPublished());
    QCOMPARE(revised.entity().version, std::optional(*mission.version + 1));
    QCOMPARE(field(revised.entity().fields, QStringLiteral("statement")), std::optional(statement));
    QCOMPARE(model.latest().value(mission.id), revised.entity());
    QTRY_COMPARE(entryTitled(model.entities(), QStringLiteral("Mission"))->version, revised.entity().version);
    QCOMPARE(model.entities(), backend->storedEntities());

    // A draft waiting in Review: accepting it changes its entry and takes it
    // out of the inbox.
    const Entity product = *entryTitled(model.entities(), QStringLiteral("Wenlo"));
    Draft draft;
    draft.id = QUuid::createUuid();
    draft.entityID = product.id;
    draft.typeKey = product.typeKey;
    draft.title = product.title;
    draft.sensitivity = product.sensitivity;
    draft.fields.insert(QStringLiteral("description"), FieldValue::text(QStringLiteral("The company's memory.")));
    draft.rationale = QStringLiteral("Shorter.");
    draft.baseVersion = product.version;
    draft.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250), Qt::UTC);
    backend->addDraft(draft);
    model.refreshInbox();
    QTRY_COMPARE(model.inbox().size(), 1);
    QCOMPARE(model.inbox().first(), draft);

    const Entity accepted = awaited(model.acceptDraft(draft.id, DraftEdits {}, QString()));
    QCOMPARE(accepted.id, product.id);
    QCOMPARE(accepted.version, std::optional(*product.version + 1));
    QCOMPARE(field(accepted.fields, QStringLiteral("description")), field(draft.fields, QStringLiteral("description")));
    QCOMPARE(field(accepted.fields, QStringLiteral("features")), field(product.fields, QStringLiteral("features")));
    QCOMPARE(model.latest().value(product.id), accepted);
    QTRY_VERIFY(model.inbox().isEmpty());
    QTRY_COMPARE(entryTitled(model.entities(), QStringLiteral("Wenlo"))->version, accepted.version);
    QCOMPARE(model.entities(), backend->storedEntities());

    // Signing out forgets the key and ends the session at the server.
    model.signOut();
    QTRY_VERIFY2(backend->sessionEnded(), qPrintable(backend->faults().join(u'\n')));
    QCOMPARE(model.phase(), AppModel::Phase::signedOut());
    QVERIFY(!model.isSession());
    QCOMPARE(model.apiKey(), std::nullopt);
    QCOMPARE(backend->secrets().readSecret(), std::nullopt);
    QVERIFY(model.entities().isEmpty());
    QVERIFY(model.inbox().isEmpty());

    ModelFixture::settle();
    QVERIFY2(backend->faults().isEmpty(), qPrintable(backend->faults().join(u'\n')));
    const QStringList modelLines = m_log.lines("wenlo.appmodel");
    QVERIFY2(modelLines.isEmpty(), qPrintable(modelLines.join(u'\n')));
    // With debug output on, no secret of the sign-in reaches a log line.
    for (const QString &secret : {backend->issuedKey(), grant.code, grant.verifier})
        QVERIFY2(m_log.lines().filter(secret).isEmpty(), qPrintable(m_log.lines().filter(secret).join(u'\n')));
}

WENLO_TEST_MAIN(TestAppModelStory)

#include "tst_appmodel_story.moc"
