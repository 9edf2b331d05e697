// The Tools tab over the live service against the stand-in server on
// 127.0.0.1: a tool that signs in through the browser is connected from the
// picker, the setup sheet waits for the sign-in and moves on by itself, the
// folder chosen is saved on the server and shows on the connection's row.
// Every request the tab and its sheet make must find its answer.

#include "AppModelTesting.h"
#include "FakeDesktop.h"
#include "StoryServer.h"
#include "WidgetTesting.h"

#include "Common/EmptyStates.h"
#include "Platform/LinkOpener.h"
#include "Sources/ConnectionRow.h"
#include "Sources/FolderPicker.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesView.h"
#include "Sources/ToolPicker.h"
#include "WenloKit/Live/LiveSessionAPI.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

const SignInGrant grant { QStringLiteral("tools-code-51c2"), QStringLiteral("tools-verifier-bG9vcGJhY2s") };

StoryServer makeServer()
{
    const SampleCanonService seed(QStringLiteral("seed"));
    return StoryServer(seed.sampleAccount, seed.sampleTypes, seed.storedEntities(), grant);
}

void seedTools(StoryServer &server)
{
    // One tool signs in through the browser, the other takes a token.
    server.addConnector({ { u"kind"_qs, u"google_drive"_qs }, { u"name"_qs, u"Google Drive"_qs },
        { u"description"_qs, u"Docs, Slides and Sheets from shared folders."_qs }, { u"auth"_qs, u"oauth2"_qs },
        { u"scopes"_qs, QJsonArray { u"drive.readonly"_qs } },
        { u"capabilities"_qs, QJsonArray { u"documents"_qs } } });
    server.addConnector({ { u"kind"_qs, u"fiken"_qs }, { u"name"_qs, u"Fiken"_qs },
        { u"description"_qs, u"Accounts and invoices."_qs }, { u"auth"_qs, u"token"_qs },
        { u"scopes"_qs, QJsonArray {} }, { u"capabilities"_qs, QJsonArray { u"records"_qs } } });
    server.setToolFolders(QJsonArray {
        QJsonObject { { u"id"_qs, u"fld-plans"_qs }, { u"name"_qs, u"Plans"_qs }, { u"has_children"_qs, false } },
        QJsonObject { { u"id"_qs, u"fld-ops"_qs }, { u"name"_qs, u"Operations"_qs }, { u"has_children"_qs, true } } });
}

// An application model whose service is the live one, against the server.
struct LoopbackTools
{
    LoopbackTools()
    {
        network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        seedTools(server);
        model = std::make_unique<AppModel>(
            secrets, settings,
            [this](const QUrl &url, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<LiveCanonService>(url, key, connection());
            },
            sessions, sheet, QStringLiteral("Test Machine"), server.url(), ModelFixture::fastOptions());
    }

    ~LoopbackTools()
    {
        model.reset();
        ModelFixture::settle();
    }

    void signIn()
    {
        awaited(model->loadSignInProviders());
        sheet.answers.push_back(grant);
        awaited(model->signIn(StoryServer::provider));
        QVERIFY(model->isSession());
        QVERIFY(model->canEdit());
    }

    Environment environment()
    {
        Environment env;
        env.app = model.get();
        env.links = &links;
        env.defaults = &settings;
        return env;
    }

    // The times the connections were read, by anyone.
    qsizetype connectionReads() const
    {
        return std::count_if(server.received().cbegin(), server.received().cend(), [](const ReceivedRequest &request) {
            return request.method == "GET" && request.target == "/v1/connections";
        });
    }

    LiveConnection connection() { return LiveConnection { &network, std::chrono::milliseconds(10'000) }; }

    QTemporaryDir folder;
    QSettings settings { folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat };
    InMemorySecretStore secrets;
    QNetworkAccessManager network;
    StoryServer server = makeServer();
    LiveSessionAPI sessions { connection() };
    ScriptedSignInSheet sheet;
    FakeDesktop desktop;
    LinkOpener links { desktop };
    std::unique_ptr<AppModel> model;
};

bool showsIn(const QWidget &parent, const QString &name)
{
    const auto *widget = parent.findChild<QWidget *>(name);
    return widget && widget->isVisible();
}

} // namespace

class TestToolsLoopback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { settleEvents(); }

    void browserSignInThenAFolder()
    {
        LoopbackTools f;
        f.signIn();
        if (QTest::currentTestFailed())
            return;

        auto view = std::make_unique<SourcesSettingsView>(f.environment());
        view->resize(580, 540);
        view->show();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_COMPARE(f.model->connectors().size(), 2);
        QTRY_VERIFY(view->connectButton()->isVisible());
        QVERIFY(view->rows().isEmpty());

        // The picker lists the server's catalogue; the browser tool is chosen.
        QTest::mouseClick(view->connectButton(), Qt::LeftButton);
        QVERIFY(view->toolPicker());
        auto *choice = view->toolPicker()->findChild<ToolChoice *>(QStringLiteral("toolChoice-google_drive"));
        QVERIFY(choice);
        QVERIFY(view->toolPicker()->findChild<ToolChoice *>(QStringLiteral("toolChoice-fiken")));
        QTest::mouseClick(choice, Qt::LeftButton);
        QVERIFY(!view->choosesTool());
        QTRY_VERIFY(!view->isConnecting());
        QVERIFY2(!view->error(), qPrintable(view->error().value_or(QString())));
        QVERIFY(view->setupSheet());

        // The server holds one new connection, and its sign-in address went
        // to the browser as it was handed out.
        QCOMPARE(f.server.connections().size(), 1);
        QCOMPARE(f.server.connections().first()[u"kind"].toString(), QStringLiteral("google_drive"));
        const QUuid id = QUuid::fromString(f.server.connections().first()[u"id"].toString());
        QVERIFY(!id.isNull());
        QCOMPARE(f.desktop.urls, QList { StoryServer::toolSignInURL(id) });
        QCOMPARE(f.desktop.urls.first().scheme(), QStringLiteral("https"));
        QCOMPARE(view->setup(),
            std::optional(SourceSetup { id, SourceSetup::SigningIn { StoryServer::toolSignInURL(id) } }));

        // The sheet waits while the server still has no credentials, however
        // often it asks.
        QPointer<SourceSetupSheet> setupSheet = view->setupSheet();
        QVERIFY(QTest::qWaitForWindowExposed(setupSheet));
        QVERIFY(showsIn(*setupSheet, QStringLiteral("sourceSetupSignIn")));
        QVERIFY(showsIn(*setupSheet, QStringLiteral("sourceSetupWaiting")));
        const qsizetype before = f.connectionReads();
        QTRY_VERIFY(f.connectionReads() >= before + 3);
        QVERIFY(showsIn(*setupSheet, QStringLiteral("sourceSetupSignIn")));
        QVERIFY(!setupSheet->gaveUp());
        QCOMPARE(setupSheet->toolName(), QStringLiteral("Google Drive"));
        screenshot(*setupSheet, QStringLiteral("tools-loopback-signin-wait"));

        // The browser finishes; the sheet moves to the folders by itself.
        f.server.completeToolSignIn(id);
        QTRY_VERIFY(setupSheet->findChild<FolderPicker *>());
        QVERIFY(std::holds_alternative<SourceSetup::ChoosingFolders>(setupSheet->setup().step));
        QVERIFY(!showsIn(*setupSheet, QStringLiteral("sourceSetupSignIn")));
        QTRY_VERIFY(setupSheet->findChild<QCheckBox *>(QStringLiteral("folderPickerItem-fld-plans")));
        QVERIFY(setupSheet->findChild<QCheckBox *>(QStringLiteral("folderPickerItem-fld-ops")));

        // One folder ticked and saved: the sheet closes.
        QTest::mouseClick(
            setupSheet->findChild<QCheckBox *>(QStringLiteral("folderPickerItem-fld-plans")), Qt::LeftButton);
        auto *save = setupSheet->findChild<QPushButton *>(QStringLiteral("folderPickerSave"));
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!view->setupSheet());
        QVERIFY(!view->setup());
        QTRY_VERIFY(!setupSheet);

        // The server's connection keeps that folder, and only it.
        const QJsonObject stored = f.server.connections().first();
        QCOMPARE(stored[u"has_credentials"].toBool(), true);
        const QJsonArray folders = stored[u"config"][u"folders"].toArray();
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders.first()[u"id"].toString(), QStringLiteral("fld-plans"));
        QCOMPARE(folders.first()[u"name"].toString(), QStringLiteral("Plans"));

        // The tab's row of that connection shows it.
        const QString rowName = QStringLiteral("connectionRow-") + id.toString(QUuid::WithoutBraces);
        QTRY_VERIFY(view->findChild<ConnectionRow *>(rowName));
        ConnectionRow *row = view->findChild<ConnectionRow *>(rowName);
        QCOMPARE(view->rows().size(), 1);
        QTRY_COMPARE(row->folderList(), QStringLiteral("Plans"));
        auto *shownFolders = row->findChild<ClampedLabel *>(QStringLiteral("connectionFolders"));
        QVERIFY(shownFolders && shownFolders->isVisible());
        QCOMPARE(shownFolders->fullText(), QStringLiteral("Plans"));
        QCOMPARE(row->nameLabel()->text(), QStringLiteral("Google Drive"));
        QVERIFY(row->step() != Connection::Setup::signIn);
        screenshot(*view, QStringLiteral("tools-loopback-row"), QSize(580, 540));

        // No request on the way went astray.
        QVERIFY2(f.server.faults().isEmpty(), qPrintable(f.server.faults().join(u'\n')));
        view.reset();
    }
};

WENLO_WIDGET_TEST_MAIN(TestToolsLoopback)
#include "tst_settings_tools_loopback.moc"
