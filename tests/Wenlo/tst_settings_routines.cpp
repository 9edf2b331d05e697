// The Routines tab: the background switch follows Claude Code's consent and
// drives the runner, the login item shows what the system reports back, and
// the status row follows the runner's current run and last error.

#include "AppFixture.h"
#include "RoutineTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Settings/RoutinesSettingsView.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// Holds what a test of the tab needs. The order of the members matters: `rig` is built from `f`,
// and `view` comes last so that it is destroyed first, while the runner it uses still exists. The
// callbacks capture `this`, so a Tab has to stay where it was built.
struct Tab {
    test::AppFixture f;
    test::RunnerRig rig {*f.app, f.defaults};
    bool loginItem = false;
    // What the system answers to each request, and the requests it got.
    std::function<bool(bool)> answer = [](bool on) { return on; };
    QList<bool> requests;
    std::unique_ptr<RoutinesSettingsView> view;

    // Kept apart from construction so that a test can first set the consent, the runner's state
    // and the login item, and then see what the tab shows when it opens. The widget accessors
    // below dereference `view` and are valid only after this call.
    void make()
    {
        Environment env = f.environment();
        env.runner = rig.runner.get();
        env.opensAtLogin = [this] { return loginItem; };
        // Returns the state after the request, not whether the request worked. Asked to switch on
        // while `answer` says false, it leaves `loginItem` false and reports false.
        env.setOpensAtLogin = [this](bool on) {
            requests.append(on);
            loginItem = answer(on);
            return loginItem;
        };
        view = std::make_unique<RoutinesSettingsView>(env);
        view->resize(580, 540);
        view->show();
    }
    QCheckBox *background() const { return test::child<QCheckBox>(*view, "runInBackground"); }
    QCheckBox *login() const { return test::child<QCheckBox>(*view, "openAtLogin"); }
    QWidget *statusRow() const { return test::child(*view, "routineStatusRow"); }
    QString statusTitle() const { return test::child<QLabel>(*view, "routineStatusTitle")->text(); }
    QString statusValue() const { return test::child<QLabel>(*view, "routineStatusValue")->text(); }
    QString footer() const { return test::child<QLabel>(*view, "routinesFooter")->text(); }
};

} // namespace

class TestSettingsRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void backgroundSwitchFollowsClaudeCode_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("storedOn");
        QTest::newRow("allowed") << true << false;
        QTest::newRow("not allowed") << false << false;
        // Switched on earlier: shown on, and cannot be changed.
        QTest::newRow("not allowed, on before") << false << true;
    }

    void backgroundSwitchFollowsClaudeCode()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, storedOn);
        Tab tab;
        tab.rig.canUseClaude = false;
        // Set before the tab exists, so the switch must take its first state from the runner and
        // not only from later changes.
        tab.rig.runner->setEnabled(storedOn);
        if (allowed)
            tab.f.allowClaude();
        tab.make();
        // The two properties are independent: consent alone decides whether the switch can be
        // used, and the runner alone whether it is on. In the third row it is on and disabled at
        // the same time.
        QCOMPARE(tab.background()->isEnabled(), allowed);
        QCOMPARE(tab.background()->isChecked(), storedOn);
        QVERIFY(tab.footer().startsWith(allowed ? u"Routines here run"_s : u"Routines on this computer use"_s));

        // Claude Code's consent can change while the tab is shown.
        if (allowed)
            tab.f.claude->withdraw();
        else
            tab.f.allowClaude();
        // Checked without waiting, so the tab must react within the call that changes the consent.
        QCOMPARE(tab.background()->isEnabled(), !allowed);
        QVERIFY(tab.footer().startsWith(!allowed ? u"Routines here run"_s : u"Routines on this computer use"_s));
    }

    void switchingBackgroundRoutinesDrivesTheRunner()
    {
        Tab tab;
        tab.rig.canUseClaude = false;
        tab.f.allowClaude();
        tab.make();
        QVERIFY(!tab.background()->isChecked());
        QTest::mouseClick(tab.background(), Qt::LeftButton);
        QVERIFY(tab.rig.runner->isEnabled());
        // The choice is also written to the defaults, where it outlasts the tab.
        QCOMPARE(tab.f.defaults.value(RoutineRunner::enabledKey()).toBool(), true);
        QTest::mouseClick(tab.background(), Qt::LeftButton);
        QVERIFY(!tab.rig.runner->isEnabled());
        // A change made elsewhere shows at once.
        tab.rig.runner->setEnabled(true);
        QVERIFY(tab.background()->isChecked());
    }

    void loginItemShowsWhatTheSystemReports_data()
    {
        // `before` is the login item's state when the tab opens, `systemTakes` whether the system
        // carries out the request, and `after` what the switch must show in the end.
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("systemTakes");
        QTest::addColumn<bool>("after");
        QTest::newRow("registered") << false << true << true;
        QTest::newRow("refused or waiting for approval") << false << false << false;
        QTest::newRow("removed") << true << true << false;
        QTest::newRow("removal failed") << true << false << true;
    }

    void loginItemShowsWhatTheSystemReports()
    {
        QFETCH(bool, before);
        QFETCH(bool, systemTakes);
        QFETCH(bool, after);
        Tab tab;
        tab.loginItem = before;
        // A system that does not take the request reports the old state. For "removal failed" the
        // click asks for false, the answer is `before`, which is true, and the switch goes back to
        // on.
        tab.answer = [systemTakes, before](bool on) { return systemTakes ? on : before; };
        tab.make();
        QCOMPARE(tab.login()->isChecked(), before);
        QVERIFY(tab.login()->isEnabled());
        QTest::mouseClick(tab.login(), Qt::LeftButton);
        // Exactly one request, for the opposite of the first state. When a refusal sets the switch
        // back, that change must not be sent to the system as a second request.
        QCOMPARE(tab.requests, QList<bool> {!before});
        QCOMPARE(tab.login()->isChecked(), after);
        QCOMPARE(tab.view->opensAtLogin(), after);
    }

    void statusRowFollowsTheRunner()
    {
        Tab tab;
        test::awaited(tab.f.app->launch());
        QTRY_VERIFY(tab.f.app->phase().isSignedIn());
        tab.f.allowClaude();
        tab.make();
        // No run and no error: the two switches alone.
        QVERIFY(!tab.statusRow()->isVisible());

        // The routine has to be queued before the poll, which is what picks it up and starts the
        // run.
        test::RunnerRig::queue(*tab.f.sample, u"Weekly digest"_s);
        tab.rig.runner->pollNow(true);
        QTRY_VERIFY(tab.statusRow()->isVisible());
        QCOMPARE(tab.statusTitle(), u"Running"_s);
        QCOMPARE(tab.statusValue(), u"Weekly digest"_s);

        // The newest channel belongs to the run just started. Finishing it with a text makes that
        // text the runner's last error.
        tab.rig.engine.channels.last()->finish(u"Claude Code ran out of turns."_s);
        QTRY_VERIFY(!tab.rig.runner->current());
        QCOMPARE(tab.statusTitle(), u"Last routine"_s);
        QCOMPARE(tab.statusValue(), u"Claude Code ran out of turns."_s);
        QCOMPARE(tab.statusValue(), *tab.rig.runner->lastError());

        // A new run hides the stored error while it lasts.
        test::RunnerRig::queue(*tab.f.sample, u"Overdue invoices"_s);
        tab.rig.runner->pollNow(true);
        QTRY_COMPARE(tab.statusTitle(), u"Running"_s);
        // The old error is still stored at this point, so the row shows "Running" because the
        // current run takes precedence and not because the error was cleared.
        QVERIFY(tab.rig.runner->lastError());
        QCOMPARE(tab.statusValue(), u"Overdue invoices"_s);
        // Ending without a text is a success. It leaves neither a run nor an error to show, so the
        // row disappears again.
        tab.rig.engine.channels.last()->finish();
        QTRY_VERIFY(!tab.statusRow()->isVisible());
    }

    void screenshots()
    {
        Tab tab;
        test::awaited(tab.f.app->launch());
        QTRY_VERIFY(tab.f.app->phase().isSignedIn());
        tab.f.allowClaude();
        tab.rig.canUseClaude = true;
        tab.loginItem = true;
        tab.make();
        test::RunnerRig::queue(*tab.f.sample, u"Weekly digest of overdue invoices"_s);
        tab.rig.runner->pollNow(true);
        QTRY_VERIFY(tab.statusRow()->isVisible());
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            applyAppearance(appearance);
            const QString suffix = appearance == Appearance::dark ? u"-dark"_s : QString();
            test::screenshot(*tab.view, u"settings-routines-running"_s + suffix, {580, 540});
        }
        applyAppearance(Appearance::light);
        // Consent is withdrawn while the run is still going, and the run then ends with an error.
        // The second set of pictures thus shows the disabled switch together with the last error.
        tab.f.claude->withdraw();
        tab.rig.engine.channels.last()->finish(u"Claude Code stopped before it finished."_s);
        // Waits for the row to change from the run to its error, so that the pictures do not catch
        // the earlier state.
        QTRY_COMPARE(tab.statusTitle(), u"Last routine"_s);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            applyAppearance(appearance);
            const QString suffix = appearance == Appearance::dark ? u"-dark"_s : QString();
            test::screenshot(*tab.view, u"settings-routines-not-allowed"_s + suffix, {580, 540});
        }
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsRoutines)
#include "tst_settings_routines.moc"
