/*
 * Exercises the Claude consent and setup widgets against a ClaudeCodeMonitor whose engine is
 * scripted, so a test decides which status is reported. The status reaches the monitor either
 * directly through setStatus or from FakeEngine when a check runs, and the sheet picks its view
 * from it. Work is handed to ensureAllowed before the sheet is opened, and a counter shows whether
 * that work ran or was dropped. Results that come from a check need the event loop, which is why
 * those tests wait with QTRY macros.
 */
#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Platform/LinkOpener.h"
#include "Common/Appearance.h"
#include "Common/ClaudePrompt.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

ClaudeCodeStatus readyAs(std::optional<QString> email)
{
    return ClaudeCodeStatus::ready(QStringLiteral("2.1.3"), true, ClaudeAccount {std::move(email), QStringLiteral("max")});
}

// Answers every status check with `answer`, after a short pause.
class FakeEngine final : public ConversationEngine
{
public:
    // Read anew by each status() call, so a test can change it midway and the next check reports
    // the new state.
    ClaudeCodeStatus answer = ClaudeCodeStatus::notInstalled();
    int calls = 0;
    QCoro::Task<ClaudeCodeStatus> status() override
    {
        ++calls;
        // Copied before the pause: a check already under way keeps the answer it started with,
        // even if the test changes `answer` meanwhile.
        ClaudeCodeStatus result = answer;
        // Suspending makes the result arrive through the event loop, so callers pass through a
        // state where the check is still running.
        co_await QCoro::sleepFor(1ms);
        co_return result;
    }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup) override
    {
        co_return std::shared_ptr<ConversationChannel>();
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

// Members are built in the order they are declared, whatever the constructor lists: the folder
// before the settings file inside it, and both the settings and the engine before the monitor that
// receives them. Destruction runs backwards, so the folder goes last.
struct Fixture {
    Fixture() : monitor(engine, defaults, ClaudeCodeMonitor::Options {5ms}) { }
    QTemporaryDir folder;
    QSettings defaults {folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat};
    FakeEngine engine;
    ClaudeCodeMonitor monitor;
    test::FakeDesktop desktop;
    LinkOpener links {desktop};
    // The result points at this fixture's `links`, so the fixture must outlive any sheet or view
    // given it.
    ClaudeHelp help() { return ClaudeHelp {{}, &links}; }
};

} // namespace

class TestClaudePrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readyButNotAllowedAsksAtOnce()
    {
        Fixture f;
        f.monitor.setStatus(readyAs(QStringLiteral("ada@example.com")));
        int ran = 0;
        // The settings file is new and holds no allowed account, so the work has to wait for
        // consent. Counting runs, instead of setting a flag, also catches work that runs twice.
        f.monitor.ensureAllowed([&] { ++ran; });
        QWidget window;
        window.resize(800, 600);
        window.show();
        ClaudePromptSheet sheet(f.monitor, f.help(), &window);
        sheet.open();
        QCOMPARE(sheet.currentView()->objectName(), QStringLiteral("claudeConsentView"));
        auto *account = test::child<QLabel>(sheet, "claudeConsentAccount");
        // The label joins both parts of the account: the e-mail as given, and the plan "max" shown
        // as "Claude Max".
        QVERIFY(account->text().contains(QStringLiteral("<b>ada@example.com · Claude Max</b>")));
        test::screenshot(sheet, QStringLiteral("claude-consent"));
        // The key goes to the sheet and not to a button, so this covers accepting by keyboard. The
        // work runs within the key press; the checks below don't wait.
        QTest::keyClick(&sheet, Qt::Key_Return);
        QCOMPARE(ran, 1);
        QVERIFY(!f.monitor.isAsking());
        QVERIFY(f.monitor.isAllowed());
        QVERIFY(!sheet.isVisible());
    }

    void escapeDropsTheWork()
    {
        Fixture f;
        f.monitor.setStatus(readyAs(QStringLiteral("ada@example.com")));
        int ran = 0;
        f.monitor.ensureAllowed([&] { ++ran; });
        ClaudePromptSheet sheet(f.monitor, f.help());
        sheet.open();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QCOMPARE(ran, 0);
        QVERIFY(!f.monitor.isAsking());
        QVERIFY(!f.monitor.isAllowed());
    }

    // The account label holds rich text, so an e-mail that contains markup must be escaped before
    // it goes in. Otherwise the tags would be rendered and not shown as typed.
    void accountsAreShownAsData()
    {
        Fixture f;
        f.monitor.setStatus(readyAs(QStringLiteral("<i>x</i>@example.com")));
        ClaudeConsentView view(f.monitor, false);
        auto *account = test::child<QLabel>(view, "claudeConsentAccount");
        QVERIFY(account->text().contains(QStringLiteral("&lt;i&gt;x&lt;/i&gt;@example.com")));
        // Embedded: "Check again" in place of "Not now"; "Use" only allows.
        QCOMPARE(view.secondaryButton()->text(), QStringLiteral("Check again"));
        QTest::mouseClick(view.useButton(), Qt::LeftButton);
        QVERIFY(f.monitor.isAllowed());
    }

    // An empty `action` means that the first button must be hidden; `shot` names the screenshot.
    void setupStates_data()
    {
        QTest::addColumn<ClaudeCodeStatus>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shot");
        QTest::newRow("not installed") << ClaudeCodeStatus::notInstalled() << "Connect Claude" << "How to install Claude Code"
                                       << "claude-setup-install";
        QTest::newRow("signed out") << ClaudeCodeStatus::signedOut(QStringLiteral("2.1.3")) << "Sign in to Claude Code"
                                    << "Sign in to Claude Code…" << "claude-setup-signin";
        QTest::newRow("outdated") << ClaudeCodeStatus::outdated(QStringLiteral("1.0.2")) << "Update Claude Code"
                                  << "Update Claude Code…" << "claude-setup-update";
        QTest::newRow("failed") << ClaudeCodeStatus::failed(QStringLiteral("It crashed.")) << "Claude Code isn't responding"
                                << "" << "claude-setup-failed";
    }

    void setupStates()
    {
        QFETCH(ClaudeCodeStatus, status);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QString, shot);
        Fixture f;
        // The engine needs the status as well as the monitor: the check that ensureAllowed starts
        // would otherwise come back with the default, notInstalled, and replace the row's status.
        f.engine.answer = status;
        f.monitor.setStatus(status);
        f.monitor.ensureAllowed([] { });
        // ensureAllowed starts a check; wait for it to land.
        QTRY_COMPARE(f.monitor.status(), status);
        ClaudePromptSheet sheet(f.monitor, f.help());
        sheet.open();
        QCOMPARE(sheet.currentView()->objectName(), QStringLiteral("claudeSetupView"));
        QCOMPARE(test::child<QLabel>(sheet, "claudeSetupTitle")->text(), title);
        auto *first = test::child<QPushButton>(sheet, "claudeSetupAction");
        QCOMPARE(first->isVisible(), !action.isEmpty());
        if (!action.isEmpty())
            QCOMPARE(first->text(), action);
        if (status.asOutdated())
            QVERIFY(test::child<QLabel>(sheet, "claudeSetupDescription")
                        ->text()
                        .startsWith(QStringLiteral("Claude Code 1.0.2 is too old for Wenlo.")));
        // The failure text is shown unchanged, here "It crashed."
        if (const auto *failed = status.asFailed())
            QCOMPARE(test::child<QLabel>(sheet, "claudeSetupDescription")->text(), failed->text);
        test::screenshot(sheet, shot);
        // The click passes through LinkOpener to the fake desktop, which records the URL, so no
        // browser opens.
        if (status.isNotInstalled()) {
            QTest::mouseClick(first, Qt::LeftButton);
            QCOMPARE(f.desktop.urls, QList<QUrl> {ClaudeCodeMonitor::setupGuideURL()});
        }
        sheet.reject();
    }

    void signingInElsewhereRunsTheWorkWithoutAClick()
    {
        Fixture f;
        f.defaults.setValue(ClaudeCodeMonitor::allowedAccountKey(), QStringLiteral("ada@example.com"));
        // A second monitor, so that the allowed account is already stored when it is constructed.
        // It gets no setStatus either: its first status has to come from the engine.
        ClaudeCodeMonitor monitor(f.engine, f.defaults, ClaudeCodeMonitor::Options {5ms});
        f.engine.answer = ClaudeCodeStatus::signedOut(QStringLiteral("2.1.3"));
        int ran = 0;
        monitor.ensureAllowed([&] { ++ran; });
        ClaudePromptSheet sheet(monitor, f.help());
        sheet.open();
        // Whether the first check has landed by now depends on timing, so either view is accepted
        // here; the next line waits for the setup view.
        QVERIFY(sheet.currentView()->objectName() == QStringLiteral("claudeChecking")
            || sheet.currentView()->objectName() == QStringLiteral("claudeSetupView"));
        QTRY_COMPARE(sheet.currentView()->objectName(), QStringLiteral("claudeSetupView"));
        // The setup view watches while it shows; the sign-in lands.
        f.engine.answer = readyAs(QStringLiteral("ada@example.com"));
        // The account that signs in is the one already allowed, so no consent is asked for and the
        // held work runs by itself.
        QTRY_COMPARE(ran, 1);
        QVERIFY(!monitor.isAsking());
        QTRY_VERIFY(!sheet.isVisible());
        // Closed: the setup view stopped its re-checks.
        QVERIFY(!sheet.findChild<ClaudeSetupView *>()->isWatching());
    }
};

WENLO_WIDGET_TEST_MAIN(TestClaudePrompt)
#include "tst_claudeprompt.moc"
