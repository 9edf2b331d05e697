/*
 * Takes the sign-in screen from connecting, through the providers and the browser, to a workspace
 * list or the new-workspace form, and checks what it shows when a step fails. Most tests script
 * the outside through three hooks on the fixture: sessions.providers answers the polling,
 * sheet.answer stands for the person at the provider, and sessions.session returns the account. A
 * hook may be changed between clicks, which is how one view meets a failure and then a success.
 * Two tests build their own AppModel, one over live calls to a closed port and one over the
 * browser sign-in. The view's phase is what the tests wait on.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Platform/BrowserSignIn.h"
#include "Platform/LinuxWebSignIn.h"
#include "SignIn/NewWorkspaceFields.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "SignIn/SignInView.h"
#include "Common/Failure.h"
#include "SignIn/WebsiteAddress.h"
#include "WenloKit/Live/LiveSessionAPI.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTcpServer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

// An account with two workspaces and no API key, which brings the view to the workspace list. The
// values are given by position: name, email, workspaces, key.
SessionResult chooser()
{
    return SessionResult {QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"),
        {WorkspaceChoice {test::uuid(1), QStringLiteral("Acme"), Role::owner},
            WorkspaceChoice {test::uuid(2), QStringLiteral("Globex"), Role::editor}},
        std::nullopt};
}

// The live sign-in calls, counted.
class CountedSessions final : public SessionAPI
{
public:
    // Keeps a reference and owns nothing, so the live API must be declared first and outlive this
    // object.
    explicit CountedSessions(SessionAPI &live) : m_live(live) { }
    int providerCalls = 0;

    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl serverURL) override
    {
        // Counted before the call is passed on, so an ask that fails counts as well.
        ++providerCalls;
        // Not a coroutine itself: it hands back the live call's own task, so no second coroutine
        // adds events to the ones being measured.
        return m_live.signInProviders(std::move(serverURL));
    }
    QCoro::Task<SessionResult> createSession(QUrl serverURL, SignInGrant grant, QString device,
        std::optional<QUuid> workspaceID) override
    {
        return m_live.createSession(std::move(serverURL), std::move(grant), std::move(device), workspaceID);
    }
    QCoro::Task<SessionResult> createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
        QString device) override
    {
        return m_live.createWorkspace(std::move(serverURL), std::move(grant), std::move(companyName), std::move(device));
    }

private:
    SessionAPI &m_live;
};

// Where a widget's top edge is in the view.
int topIn(const QWidget &view, const QWidget *widget)
{
    // The widget's own top left corner is carried into the view's coordinates, so heights can be
    // compared however deep the layouts nest. The widget must be inside the view, as mapTo
    // requires.
    return widget->mapTo(&view, QPoint()).y();
}

} // namespace

// Each test makes its own fixture and view, so hooks, counters and the chosen server start afresh.
class TestSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, once the view and the models on that test's stack
    // are destroyed.
    void cleanup() { test::settleEvents(); }

    // At launch without a key, with the server out of reach (a closed port on
    // 127.0.0.1), the screen waits: its spinner turns at a spinner's pace and
    // the server is asked again only every few seconds.
    void waitingForAServerOutOfReachWakesLittle()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // Listening without a port number lets the system pick a free one. It is read before
        // close(), after which serverPort() returns 0.
        const quint16 port = closed.serverPort();
        closed.close();
        test::AppFixture f(std::nullopt);
        LiveSessionAPI live({&f.network});
        CountedSessions sessions(live);
        // A model of its own, so that the counted live calls take the place of the fixture's
        // scripted ones. The service factory returns an empty pointer, as the test ends before
        // anyone is signed in.
        AppModel app(f.secrets, f.defaults, [](const QUrl &, const QString &) { return AppModel::ServicePointer(); },
            sessions, f.sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        setAnimationsEnabled(true);
        // Animations are turned on for this test alone. The guard turns them off on every way out,
        // also when a failed check returns early.
        const auto restore = qScopeGuard([] { setAnimationsEnabled(false); });
        // No Options here, unlike the other tests: the ordinary pause between two asks is what is
        // being measured.
        SignInView view(app, QStringLiteral("en"));
        view.resize(1180, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.phase(), SignInView::Phase::connecting);
        // The first ask has failed and the wait for the next has begun.
        QTest::qWait(500);
        QCOMPARE(sessions.providerCalls, 1);
        int total = 0;
        QString report;
        {
            // Counts the event types that wake the application while it idles: timers, queued
            // calls, socket activity and repaint requests. The inner scope ends the counting with
            // the wait, so the totals are copied out before it closes.
            test::EventCounter wakes({QEvent::Timer, QEvent::MetaCall, QEvent::SockAct, QEvent::UpdateRequest});
            QTest::qWait(2000);
            total = wakes.total();
            report = wakes.report();
        }
        QCOMPARE(view.phase(), SignInView::Phase::connecting);
        // A turn of the spinner is a timer and a repaint request; at 30
        // turns a second, 120 in two seconds, with room for a queued call
        // or two. At the screen's 60 it was twice that.
        QVERIFY2(total <= 140, qPrintable(QStringLiteral("%1 wakes in 2 s:\n%2").arg(total).arg(report)));
        // Still the first ask after about two and a half seconds, so the pause before the next one
        // is longer than that.
        QCOMPARE(sessions.providerCalls, 1);
    }

    void newWorkspaceFieldsRows()
    {
        // Without a language there are two rows and no language field; with one, as below, a third
        // row is added and starts on the language given.
        NewWorkspaceFields plain(std::nullopt, QStringLiteral("en"));
        QCOMPARE(plain.rowCount(), 2);
        QVERIFY(!plain.languageField());
        NewWorkspaceFields withLanguage(QStringLiteral("nb"), QStringLiteral("nb"));
        QCOMPARE(withLanguage.rowCount(), 3);
        QCOMPARE(withLanguage.language(), QStringLiteral("nb"));
        // The last argument is the language of the screen: "de" reads Tysk on a Norwegian screen
        // and German on an English one.
        QCOMPARE(contentLanguageLabel(QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("nb")),
            QStringLiteral("Tysk"));
        QCOMPARE(contentLanguageLabel(QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("en")),
            QStringLiteral("German"));
    }

    // What a view shows of a failed action; a superseded operation and a
    // cancelled sign-in end quietly.
    void failuresAViewShows_data()
    {
        // A row holds a function that throws, not the error itself, because the errors have
        // different types and one of them is a plain int. An empty "shown" means that the view
        // says nothing.
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<std::optional<QString>>("shown");
        using Shown = std::optional<QString>;
        QTest::newRow("superseded") << std::function<void()>([] { throw AppModel::Superseded(); }) << Shown();
        QTest::newRow("cancelled sign-in") << std::function<void()>([] { throw IdentityError::canceled(); }) << Shown();
        QTest::newRow("refused sign-in") << std::function<void()>([] { throw IdentityError::rejected(QStringLiteral("No.")); })
                                         << Shown(QStringLiteral("No."));
        // Two field errors become one line, joined by a space and without the field names.
        QTest::newRow("refused fields") << std::function<void()>([] {
            throw WenloError::invalid({FieldIssue {QStringLiteral("name"), QStringLiteral("Name taken.")},
                FieldIssue {QStringLiteral("website"), QStringLiteral("Bad site.")}});
        }) << Shown(QStringLiteral("Name taken. Bad site."));
        // The expected text is taken from the error itself, so a change of its wording doesn't
        // break the row.
        QTest::newRow("server") << std::function<void()>([] { throw WenloError::forbidden(); })
                                << Shown(WenloError::forbidden().message());
        QTest::newRow("other") << std::function<void()>([] { throw std::runtime_error("Disk full."); })
                               << Shown(QStringLiteral("Disk full."));
        // Nothing can be read from an int, so the general sentence is shown.
        QTest::newRow("not an exception") << std::function<void()>([] { throw 42; })
                                          << Shown(QStringLiteral("Something went wrong. Try again."));
    }

    // Takes each failure both ways: straight from a caught exception, and out of a coroutine that
    // failureOf runs. Both must give the same text.
    void failuresAViewShows()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(std::optional<QString>, shown);
        try {
            fail();
        } catch (...) {
            // current_exception() is valid inside the handler only, which is why the comparison
            // stands here.
            QCOMPARE(failureText(std::current_exception()), shown);
        }
        // The co_return makes this lambda a coroutine, so the throw ends up in its task and not at
        // the call. A coroutine lambda's captures live in the lambda object, so that object must
        // last until the task is done; it is moved into failureOf and fail is captured by copy.
        std::function<QCoro::Task<>()> operation = [fail]() -> QCoro::Task<> {
            fail();
            co_return;
        };
        QCOMPARE(test::awaited(wenlo::failureOf(std::move(operation))), shown);
    }

    void silentServerIsAskedAgainUntilItAnswers()
    {
        test::AppFixture f;
        int calls = 0;
        f.sessions.providers = [&]() -> QList<SignInProvider> {
            // Asks one and two throw and the third answers, so the view has to outlast two
            // failures.
            if (++calls < 3)
                throw WenloError::unreachable(QStringLiteral("down"));
            return {SignInProvider {QStringLiteral("google"), QStringLiteral("Google")}};
        };
        // Five milliseconds between two asks, so the retries finish well within the QTRY waits.
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(900, 700);
        view.show();
        QCOMPARE(view.phase(), SignInView::Phase::connecting);
        // The server is named by its host alone, without the scheme.
        QCOMPARE(test::child<QLabel>(view, "signInConnecting")->text(), QStringLiteral("Connecting to wenlo.example…"));
        test::screenshot(view, QStringLiteral("signin-connecting"));
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        // Exactly three: the polling ends with the first answer.
        QCOMPARE(calls, 3);
        auto *google = test::child<QPushButton>(view, "provider-google");
        QCOMPARE(google->text(), QStringLiteral("Continue with Google"));
        test::screenshot(view, QStringLiteral("signin-providers"));
    }

    // An empty list is an answer, unlike a thrown error, so the view settles on noSignIn and
    // doesn't ask again.
    void emptyProviderListEndsThePolling()
    {
        test::AppFixture f;
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.show();
        QTRY_COMPARE(view.phase(), SignInView::Phase::noSignIn);
        // The label that said it was connecting now carries the final message.
        QCOMPARE(test::child<QLabel>(view, "signInConnecting")->text(), QStringLiteral("This server doesn't have sign-in set up."));
        QCOMPARE(f.sessions.providerCalls, 1);
    }

    void chooseAWorkspace()
    {
        test::AppFixture f(std::nullopt);
        f.sessions.providers = [] { return QList<SignInProvider> {{QStringLiteral("google"), QStringLiteral("Google")}}; };
        // Called twice in this test. The first call names no workspace and gets the list without a
        // key; the second names the chosen one and gets the key that completes the sign-in.
        f.sessions.session = [](std::optional<QUuid> workspace) {
            SessionResult result = chooser();
            if (workspace)
                result.apiKey = QStringLiteral("sample-key");
            return result;
        };
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(900, 700);
        view.show();
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        // The view is working as soon as the click returns, so the next click certainly falls into
        // a running sign-in. The single sheet call checked below shows that it was ignored.
        QVERIFY(view.isWorking());
        // A second click while it runs does nothing.
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_COMPARE(view.phase(), SignInView::Phase::chooseWorkspace);
        QCOMPARE(f.sheet.calls, 1);
        // Awaited apart from the phase, as the view may change its phase before its operation has
        // ended.
        QTRY_VERIFY(!view.isWorking());
        QCOMPARE(test::child<QLabel>(view, "signInSubtitle")->text(), QStringLiteral("Choose a workspace."));
        QCOMPARE(test::child<QLabel>(view, "signedInAs")->text(), QStringLiteral("Signed in as Ada Lovelace · ada@example.com"));
        // Dividers stand between the workspaces, so two of them have one.
        QCOMPARE(view.findChildren<QFrame *>(QStringLiteral("workspaceDivider")).size(), 1);
        test::screenshot(view, QStringLiteral("signin-choose-workspace"));
        QTest::mouseClick(test::child<QPushButton>(view, "workspace-1"), Qt::LeftButton);
        QTRY_VERIFY(f.app->phase().isSignedIn());
    }

    void cancelledSignInShowsNothing()
    {
        test::AppFixture f(std::nullopt);
        f.sessions.providers = [] { return QList<SignInProvider> {{QStringLiteral("google"), QStringLiteral("Google")}}; };
        f.sheet.answer = []() -> SignInGrant { throw IdentityError::canceled(); };
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.show();
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_VERIFY(!view.isWorking());
        // A cancelled sign-in ends like a finished one for the buttons, but leaves no error.
        QVERIFY(!view.error());

        // The hook is changed under the same view, so the second click also shows that a cancelled
        // sign-in can be tried again.
        f.sheet.answer = []() -> SignInGrant { throw IdentityError::rejected(QStringLiteral("<b>No</b> access")); };
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_VERIFY(view.error());
        auto *error = test::child<QLabel>(view, "signInError");
        QCOMPARE(error->text(), QStringLiteral("<b>No</b> access"));
        // The message comes from outside. Left to guess the format, a QLabel would take the tags
        // as markup and show a bold No.
        QCOMPARE(error->textFormat(), Qt::PlainText);
    }

    // The browser has the sign-in: Cancel gives it up (the person closed the
    // tab), and a callback that isn't this sign-in's is refused aloud.
    void browserSignInCanBeCancelledAndSaysWhatItRefuses()
    {
        test::AppFixture f(std::nullopt);
        f.sessions.providers = [] { return QList<SignInProvider> {{QStringLiteral("google"), QStringLiteral("Google")}}; };
        f.sessions.session = [](std::optional<QUuid>) { return chooser(); };
        // Records the addresses it is asked to open, so the test can read the state out of them.
        test::FakeDesktop desktop;
        BrowserSignIn browser(desktop);
        LinuxWebSignIn web(browser);
        // The fixture's scripted sheet is left out in favour of the real web sign-in. Desktop,
        // browser, web, model and view are declared in the order they depend on each other, so
        // they are destroyed in reverse.
        AppModel app(f.secrets, f.defaults, [](const QUrl &, const QString &) { return AppModel::ServicePointer(); },
            f.sessions, web, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        SignInView view(app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(900, 700);
        view.show();
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        auto *google = test::child<QPushButton>(view, "provider-google");
        auto *cancel = test::child<QAbstractButton>(view, "cancelSignInButton");
        QVERIFY(!cancel->isVisible());
        // Builds what the browser would send back. The query is added as it stands, so a test can
        // combine any code with any state.
        const auto callback = [](const QString &query) {
            return QUrl(WebSignIn::callbackScheme() + QStringLiteral("://callback?") + query);
        };

        QTest::mouseClick(google, Qt::LeftButton);
        QCOMPARE(desktop.urls.size(), 1);
        QVERIFY(view.isWorking());
        // With the provider button off and Cancel shown, giving up is the way to start over while
        // the browser has the sign-in.
        QVERIFY(!google->isEnabled());
        QVERIFY(cancel->isVisible());
        QVERIFY(test::child<QLabel>(view, "signInBrowserHint")->isVisible());
        test::screenshot(view, QStringLiteral("signin-waiting-for-browser"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!view.isWorking());
        QVERIFY(google->isEnabled());
        QVERIFY(!cancel->isVisible());
        QVERIFY(!view.error());
        // Cancelling ends the wait in the browser sign-in as well as in the view. The late
        // callback below depends on that.
        QVERIFY(!browser.isPending());

        // The cancelled sign-in's page finishes after all: nothing waits for it.
        const QString cancelled = QUrlQuery(desktop.urls.last()).queryItemValue(QStringLiteral("state"));
        // deliver() returns false for a callback it refuses. With no sign-in pending, the message
        // says that the sign-in has ended.
        QVERIFY(!browser.deliver(callback(QStringLiteral("code=late&state=") + cancelled)));
        QCOMPARE(view.error(), std::optional(QStringLiteral("That sign-in link is from a sign-in that has ended. Sign in again.")));
        QVERIFY(test::child<QLabel>(view, "signInError")->isVisible());

        // A new sign-in clears it; a stray callback is said, and the sign-in
        // goes on waiting for its own.
        QTest::mouseClick(google, Qt::LeftButton);
        QVERIFY(!view.error());
        // Taken from the last address, the one that the second click opened.
        const QString state = QUrlQuery(desktop.urls.last()).queryItemValue(QStringLiteral("state"));
        // The same old state again, now while another sign-in waits. It is refused too, but the
        // message differs and the wait goes on.
        QVERIFY(!browser.deliver(callback(QStringLiteral("code=evil&state=") + cancelled)));
        QCOMPARE(view.error(), std::optional(QStringLiteral("That sign-in link isn't from this sign-in, so Wenlo ignored "
                                                             "it. Finish signing in in your browser, or cancel.")));
        QVERIFY(view.isWorking());
        QVERIFY(cancel->isVisible());
        // The state matches the pending sign-in, so this one is accepted, and the message about
        // the stray callback goes.
        QVERIFY(browser.deliver(callback(QStringLiteral("code=good&state=") + state)));
        QTRY_COMPARE(view.phase(), SignInView::Phase::chooseWorkspace);
        QTRY_VERIFY(!view.isWorking());
        QVERIFY(!view.error());
    }

    void firstWorkspaceForm()
    {
        test::AppFixture f(std::nullopt);
        f.sessions.providers = [] { return QList<SignInProvider> {{QStringLiteral("google"), QStringLiteral("Google")}}; };
        f.sessions.session = [](std::optional<QUuid>) {
            // No workspaces and no key lead to the form for a first workspace. The name is left
            // empty too.
            return SessionResult {{}, QStringLiteral("ada@example.com"), {}, std::nullopt};
        };
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(900, 760);
        view.show();
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_COMPARE(view.phase(), SignInView::Phase::noWorkspace);
        QTRY_VERIFY(!view.isWorking());
        // Without a name the email stands alone, with no dot before it.
        QCOMPARE(test::child<QLabel>(view, "signedInAs")->text(), QStringLiteral("Signed in as ada@example.com"));
        auto *create = test::child<QPushButton>(view, "createWorkspaceButton");
        auto *company = test::child<QLineEdit>(view, "companyField");
        auto *website = test::child<QLineEdit>(view, "websiteField");
        QVERIFY(!create->isEnabled());
        // Blanks don't count as a company name, so the button stays off.
        QTest::keyClicks(company, QStringLiteral("   "));
        QVERIFY(!create->isEnabled());
        // Typed after the three blanks, so the field now holds "   Acme".
        QTest::keyClicks(company, QStringLiteral("Acme"));
        QVERIFY(create->isEnabled());
        // The website may be left empty, but text that isn't an address blocks the button.
        QTest::keyClicks(website, QStringLiteral("not a site"));
        QVERIFY(!create->isEnabled());
        QTest::keyClick(website, Qt::Key_Return); // Does nothing.
        QVERIFY(!view.isWorking());
        website->clear();
        test::screenshot(view, QStringLiteral("signin-new-workspace"));
        // A refusal of the fields shows their messages on one line.
        view.run([]() -> QCoro::Task<> {
            throw WenloError::invalid({FieldIssue {QStringLiteral("name"), QStringLiteral("Name taken.")},
                FieldIssue {QStringLiteral("website"), QStringLiteral("Bad site.")}});
            // Never reached, but it makes the lambda a coroutine, so the error travels through the
            // task to run().
            co_return;
        });
        QTRY_VERIFY(view.error());
        QCOMPARE(*view.error(), QStringLiteral("Name taken. Bad site."));
        // A refusal leaves what was typed as it was, leading blanks included.
        QCOMPARE(company->text(), QStringLiteral("   Acme"));
    }

    void serverSheetIsReachable()
    {
        test::AppFixture f(std::nullopt);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Made with new, as adding it to the window's layout gives it to the window, which deletes
        // it.
        auto *view = new SignInView(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        layout->addWidget(view);
        window.resize(900, 700);
        window.show();
        QTest::mouseClick(test::child<QAbstractButton>(window, "otherServerButton"), Qt::LeftButton);
        QVERIFY(f.app->isConnectingToServer());
        // The model says that it is connecting at once, while the sheet may take an event pass to
        // appear.
        QTRY_VERIFY(view->serverSheet());
        ServerSheet *sheet = view->serverSheet();
        // The field starts with the address in use, so a small change needs no retyping.
        QCOMPARE(sheet->serverField()->text(), QStringLiteral("https://wenlo.example"));
        test::screenshot(*sheet, QStringLiteral("signin-server-sheet"));
        // As on every sheet: Cancel, then the prominent action, at the end of one row.
        auto *cancel = test::child<QPushButton>(*sheet, "serverSheetCancel");
        QCOMPARE(cancel->y(), sheet->connectButton()->y());
        // Ends before the other begins, which together with the equal height above puts both in
        // one row.
        QVERIFY(cancel->geometry().right() < sheet->connectButton()->x());
        const QImage face = sheet->connectButton()->grab().toImage();
        // Samples six pixels in from the left edge at half height, away from the centred text. The
        // mask drops the alpha byte, so the colours alone are compared.
        QCOMPARE(face.pixel(6, face.height() / 2) & 0xFFFFFF, brandColor(BrandColor::accent, sheet).rgb() & 0xFFFFFF);
        sheet->serverField()->setText(QStringLiteral("http://example.com"));
        QTest::keyClick(sheet->serverField(), Qt::Key_Return);
        // A refused address ends the work but leaves the sheet open, with the reason in its footer
        // and the field ready for another try.
        QTRY_VERIFY(!sheet->isWorking());
        QVERIFY(sheet->footer()->text().startsWith(QStringLiteral("Enter an https:// server address.")));
        QVERIFY(sheet->isVisible());
        sheet->serverField()->setText(QStringLiteral("https://other.example"));
        QTest::mouseClick(sheet->connectButton(), Qt::LeftButton);
        // The model stops connecting when the new address is accepted. The sheet pointer isn't
        // used after this.
        QTRY_VERIFY(!f.app->isConnectingToServer());
        QCOMPARE(f.app->serverURL(), QUrl(QStringLiteral("https://other.example")));
    }

    // From connecting through the providers and a failure to the workspace
    // list, the header stays where it is; while connecting, the spinner
    // stands right above its text.
    void theHeaderStaysAndTheSpinnerKeepsToItsText()
    {
        test::AppFixture f(std::nullopt);
        // Read by the hook at each ask, so turning it to true lets the next ask succeed.
        bool answers = false;
        f.sessions.providers = [&]() -> QList<SignInProvider> {
            if (!answers)
                throw WenloError::unreachable(QStringLiteral("down"));
            return {{QStringLiteral("google"), QStringLiteral("Google")}, {QStringLiteral("microsoft"), QStringLiteral("Microsoft")}};
        };
        f.sessions.session = [](std::optional<QUuid>) { return chooser(); };
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(1180, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets the layout come to rest before the position that all later ones are compared with
        // is taken.
        test::settleEvents();
        QCOMPARE(view.phase(), SignInView::Phase::connecting);
        auto *title = test::child<QLabel>(view, "signInTitle");
        const int header = topIn(view, title);

        QWidget *spinner = nullptr;
        // Other parts of the view may hold spinners of their own that are hidden, so the visible
        // one is picked.
        for (Spinner *candidate : view.findChildren<Spinner *>())
            if (candidate->isVisible())
                spinner = candidate;
        QVERIFY(spinner);
        auto *text = test::child<QLabel>(view, "signInConnecting");
        // The text's first line, as the label centres its lines in its height.
        const int textTop = topIn(view, text) + (text->height() - text->heightForWidth(text->width())) / 2;
        const int spinnerBottom = topIn(view, spinner) + spinner->height();
        QVERIFY2(textTop - spinnerBottom <= 16, qPrintable(QStringLiteral("%1 px apart").arg(textTop - spinnerBottom)));
        test::screenshot(view, QStringLiteral("signin-states-connecting"));

        answers = true;
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        // Settled before measuring here and after each later change, so that a layout still on its
        // way isn't compared.
        test::settleEvents();
        QCOMPARE(topIn(view, title), header);
        test::screenshot(view, QStringLiteral("signin-states-providers"));

        f.sheet.answer = []() -> SignInGrant { throw IdentityError::rejected(QStringLiteral("The provider said no.")); };
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_VERIFY(view.error());
        test::settleEvents();
        QCOMPARE(topIn(view, title), header);
        test::screenshot(view, QStringLiteral("signin-states-error"));

        // The values of the grant don't matter, as the session hook above looks at neither of
        // them. The same button is pressed again, now with the error showing.
        f.sheet.answer = [] { return SignInGrant {QStringLiteral("code"), QStringLiteral("v")}; };
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_COMPARE(view.phase(), SignInView::Phase::chooseWorkspace);
        test::settleEvents();
        // Third comparison with the height taken while connecting: the longer workspace list
        // hasn't moved the title either.
        QCOMPARE(topIn(view, title), header);
        test::screenshot(view, QStringLiteral("signin-states-workspaces"));
    }

    // A provider's failure belongs to the server it came from: a change of
    // server clears it.
    void aFailureGoesWithTheServer()
    {
        test::AppFixture f(std::nullopt);
        f.sessions.providers = [] { return QList<SignInProvider> {{QStringLiteral("google"), QStringLiteral("Google")}}; };
        f.sheet.answer = []() -> SignInGrant { throw IdentityError::rejected(QStringLiteral("The provider said no.")); };
        SignInView view(*f.app, QStringLiteral("en"), SignInView::Options {5ms});
        view.resize(1180, 760);
        view.show();
        // The buttons must be there before the click, as they come with the providers.
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        QTest::mouseClick(test::child<QPushButton>(view, "provider-google"), Qt::LeftButton);
        QTRY_COMPARE(view.error(), std::optional(QStringLiteral("The provider said no.")));
        auto *error = test::child<QLabel>(view, "signInError");
        QVERIFY(error->isVisible());

        f.app->changeServer(QStringLiteral("https://other.example"));
        // Checked without waiting: the change of server clears the error and hides its label
        // before it returns.
        QVERIFY(!view.error());
        QVERIFY(!error->isVisible());
        QTRY_COMPARE(view.phase(), SignInView::Phase::providers);
        // Asked again once the new server's providers are in, so the old error hasn't come back
        // with them.
        QVERIFY(!view.error());
    }
};

// As the test class is declared in this .cpp file, its meta-object code comes from the moc include
// that follows.
WENLO_WIDGET_TEST_MAIN(TestSignIn)
#include "tst_signin.moc"
