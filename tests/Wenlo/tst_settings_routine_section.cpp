// A routine entry's runs: the first five rows in the server's order with
// their state, "Run now" behind the Claude Code consent with the forced turn
// of the runner, the reminder, and the reload that follows the model's
// recent runs.

#include "AppModelTesting.h"
#include "EntrySeed.h"
#include "RoutineTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Routines/RoutineSection.h"
#include "Common/FreshTimes.h"
#include "Routines/RoutineSection.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

struct Section {
    test::ModelFixture m;
    test::RunnerRig rig {*m.model, m.settings};
    ClaudeCodeMonitor claude {rig.engine, m.settings};
    Entity routine = test::seedEntry(u"routine"_s, u"Weekly account check"_s, {}, 30);
    std::unique_ptr<RoutineSection> view;

    explicit Section(Role role = Role::owner)
    {
        m.sample.sampleAccount.role = role;
        m.sample.insertEntity(routine);
        m.connect();
    }
    ~Section()
    {
        view.reset();
        test::ModelFixture::settle();
    }

    void allowClaude()
    {
        ClaudeAccount account;
        account.email = u"ada@acme.no"_s;
        claude.setStatus(ClaudeCodeStatus::ready(u"2.1.0"_s, true, account));
        claude.allow();
    }
    // A listed run of this routine, `minutesAgo` old; listed before every earlier one.
    RoutineRun addRun(RoutineRun::Status status, const QString &summary = {}, const QString &error = {},
        qint64 minutesAgo = 5)
    {
        RoutineRun run;
        run.id = QUuid::createUuid();
        run.routineID = routine.id;
        run.title = routine.title;
        run.status = status;
        run.summary = summary;
        run.error = error;
        run.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        m.sample.addRun(run);
        return run;
    }
    void make()
    {
        Environment env;
        env.app = m.model.get();
        env.claude = &claude;
        env.runner = rig.runner.get();
        env.defaults = &m.settings;
        view = std::make_unique<RoutineSection>(env, routine);
        view->resize(520, view->sizeHint().height());
        view->show();
    }
    QList<QWidget *> rows() const
    {
        QWidget *runs = view->findChild<QWidget *>(u"routineRuns"_s);
        return runs ? runs->findChildren<QWidget *>(u"routineRun"_s, Qt::FindDirectChildrenOnly) : QList<QWidget *>();
    }
    QPushButton *runNow() const { return test::child<QPushButton>(*view, "routineRunNow"); }
    bool reminderShown() const { return test::child(*view, "routineReminder")->isVisible(); }
    static QString text(QWidget *row, const char *name)
    {
        auto *label = row->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
};

} // namespace

class TestSettingsRoutineSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void showsTheFirstFiveRunsInTheServersOrder()
    {
        Section s;
        QList<QUuid> listed;
        for (int i = 0; i < 7; ++i)
            listed.prepend(s.addRun(RoutineRun::Status::done, u"Run %1"_s.arg(i), {}, 60 * i).id);
        // Another routine's run is not this one's.
        RoutineRun other;
        other.id = QUuid::createUuid();
        other.routineID = QUuid::createUuid();
        s.m.sample.addRun(other);
        s.make();
        QVERIFY(test::child(*s.view, "routineNoRuns")->isVisible());
        QTRY_COMPARE(s.view->runs().size(), 7);
        QList<QUuid> shown;
        for (QWidget *row : s.rows())
            shown.append(row->property("runID").toUuid());
        QCOMPARE(shown, listed.first(5));
        QVERIFY(!test::child(*s.view, "routineNoRuns")->isVisible());
    }

    void aRowShowsItsStateAndDetail_data()
    {
        QTest::addColumn<RoutineRun::Status>("status");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("detail");
        using S = RoutineRun::Status;
        QTest::newRow("queued") << S::queued << u"x"_s << QString() << u"Waiting to run"_s << u"clock"_s << u"x"_s;
        QTest::newRow("running") << S::running << QString() << u"e"_s << u"Running"_s
                                 << u"arrow.triangle.2.circlepath"_s << QString();
        QTest::newRow("done") << S::done << u"Drafted 3 reminders."_s << u"e"_s << u"Done"_s << u"checkmark.circle"_s
                              << u"Drafted 3 reminders."_s;
        QTest::newRow("done, nothing said") << S::done << QString() << QString() << u"Done"_s << u"checkmark.circle"_s
                                            << QString();
        QTest::newRow("failed") << S::failed << u"s"_s << u"Claude Code stopped."_s << u"Couldn't finish"_s
                                << u"exclamationmark.triangle"_s << u"Claude Code stopped."_s;
        QTest::newRow("failed, no reason") << S::failed << u"s"_s << QString() << u"Couldn't finish"_s
                                           << u"exclamationmark.triangle"_s << QString();
        QTest::newRow("skipped") << S::skipped << QString() << u"Nothing matched."_s << u"Skipped"_s
                                 << u"minus.circle"_s << u"Nothing matched."_s;
    }

    void aRowShowsItsStateAndDetail()
    {
        QFETCH(RoutineRun::Status, status);
        QFETCH(QString, summary);
        QFETCH(QString, error);
        QFETCH(QString, statusText);
        QFETCH(QString, symbol);
        QFETCH(QString, detail);
        Section s;
        s.addRun(status, summary, error, 60 * 24 + 5);
        s.make();
        QTRY_COMPARE(s.rows().size(), 1);
        QWidget *row = s.rows().first();
        QCOMPARE(Section::text(row, "runStatus"), statusText);
        QCOMPARE(row->findChild<QLabel *>(u"runSymbol"_s)->property("symbol").toString(), symbol);
        QCOMPARE(Section::text(row, "runDate"), u"yesterday"_s);
        QCOMPARE(Section::text(row, "runDetail"), detail);
        QCOMPARE(bool(row->findChild<QLabel *>(u"runDetail"_s)), !detail.isEmpty());
    }

    // A run's date moves on while the section is shown.
    void theRunDateMovesOn()
    {
        Section s;
        RoutineRun run;
        run.id = QUuid::createUuid();
        run.routineID = s.routine.id;
        run.title = s.routine.title;
        run.status = RoutineRun::Status::done;
        run.createdAt = QDateTime::currentDateTimeUtc().addSecs(-58);
        s.m.sample.addRun(run);
        const auto pause = relativeTimeInterval();
        setRelativeTimeInterval(std::chrono::milliseconds(50));
        s.make();
        QTRY_COMPARE(s.rows().size(), 1);
        QVERIFY(Section::text(s.rows().first(), "runDate").endsWith(u"seconds ago"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Section::text(s.rows().first(), "runDate"), u"1 minute ago"_s, 10000);
        setRelativeTimeInterval(pause);
    }

    void runNowIsForEveryoneButViewers_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("viewer") << Role::viewer << false;
        QTest::newRow("editor") << Role::editor << true;
        QTest::newRow("owner") << Role::owner << true;
    }

    void runNowIsForEveryoneButViewers()
    {
        QFETCH(Role, role);
        QFETCH(bool, shown);
        Section s(role);
        s.addRun(RoutineRun::Status::done);
        s.make();
        QTRY_COMPARE(s.rows().size(), 1);
        QCOMPARE(s.runNow()->isVisible(), shown);
        // Viewers still get the reminder.
        QVERIFY(s.reminderShown());
    }

    void reminderWhenNothingCarriesTheRoutineOut_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("keySet");
        QTest::addColumn<bool>("youAllow");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << false << false << false << true;
        QTest::newRow("a key, not allowed") << false << true << false << true;
        QTest::newRow("server runs") << false << true << true << false;
        QTest::newRow("background") << true << false << false << false;
        QTest::newRow("background and server") << true << true << true << false;
    }

    void reminderWhenNothingCarriesTheRoutineOut()
    {
        QFETCH(bool, background);
        QFETCH(bool, keySet);
        QFETCH(bool, youAllow);
        QFETCH(bool, shown);
        Section s;
        s.rig.canUseClaude = false;
        s.make();
        QVERIFY(s.reminderShown());
        if (keySet)
            test::awaited(s.m.model->setProviderKey(AIProvider::anthropic, u"sk-ant-0123456789abcdefghij"_s, {}, true));
        if (youAllow)
            test::awaited(s.m.model->setServerRuns(true));
        s.rig.runner->setEnabled(background);
        QCOMPARE(s.reminderShown(), shown);
    }

    void runNowQueuesARunAndThisComputerCarriesItOut()
    {
        Section s;
        s.allowClaude();
        s.make();
        QTRY_VERIFY(s.view->runs().isEmpty() && s.m.script->count(u"routineRuns"_s) > 0);
        QVERIFY(!s.rig.runner->isEnabled());
        test::Gate &gate = s.m.script->hold(u"runRoutine"_s);
        QTest::mouseClick(s.runNow(), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(s.view->isQueueing());
        QVERIFY(!s.runNow()->isEnabled());

        gate.open();
        QTRY_VERIFY(!s.view->isQueueing());
        QVERIFY(s.runNow()->isEnabled());
        // The forced turn claimed it although background routines are off.
        QCOMPARE(s.m.script->count(u"claimRoutineRun"_s), 1);
        QCOMPARE(s.rig.engine.channels.size(), 1);
        QCOMPARE(s.view->runs().size(), 1);
        QCOMPARE(s.view->runs().first().routineID, s.routine.id);
        QVERIFY(!s.view->error());
    }

    void decliningTheConsentQueuesNothing()
    {
        Section s;
        s.make();
        QTest::mouseClick(s.runNow(), Qt::LeftButton);
        QTRY_VERIFY(s.claude.isAsking());
        s.claude.decline();
        test::ModelFixture::settle();
        QCOMPARE(s.m.script->count(u"runRoutine"_s), 0);
        QVERIFY(s.runNow()->isEnabled());
        QVERIFY(!s.view->isQueueing());
        QVERIFY(!test::child(*s.view, "routineRunError")->isVisible());
    }

    void aRunThatFailsToQueueShowsWhy()
    {
        Section s;
        s.allowClaude();
        s.make();
        s.m.script->failures.insert(u"runRoutine"_s, WenloError::server(u"refused"_s, u"Only editors can run routines."_s));
        QTest::mouseClick(s.runNow(), Qt::LeftButton);
        QTRY_VERIFY(s.view->error());
        QVERIFY(!s.view->isQueueing());
        QVERIFY(s.runNow()->isEnabled());
        QVERIFY(test::child(*s.view, "routineRunError")->isVisible());
        QCOMPARE(test::child<QLabel>(*test::child(*s.view, "routineRunError"), "text")->text(), *s.view->error());
        QCOMPARE(s.m.script->count(u"claimRoutineRun"_s), 0);

        // The next press clears it.
        s.m.script->failures.clear();
        QTest::mouseClick(s.runNow(), Qt::LeftButton);
        QVERIFY(!s.view->error());
        QTRY_VERIFY(!s.view->isQueueing());
        QVERIFY(!test::child(*s.view, "routineRunError")->isVisible());
    }

    void reloadsWhenARecentRunChangesStatus()
    {
        Section s;
        s.rig.canUseClaude = false;
        const RoutineRun run = s.addRun(RoutineRun::Status::queued);
        s.make();
        QTRY_COMPARE(s.rows().size(), 1);
        test::awaited(s.m.model->loadRoutineRuns(s.m.model->service()));
        QTRY_COMPARE(Section::text(s.rows().first(), "runStatus"), u"Waiting to run"_s);

        test::ModelFixture::settle();
        // The same statuses: only the model's own read.
        qsizetype before = s.m.script->count(u"routineRuns"_s);
        test::awaited(s.m.model->loadRoutineRuns(s.m.model->service()));
        test::ModelFixture::settle();
        QCOMPARE(s.m.script->count(u"routineRuns"_s), before + 1);

        // Another status: the section reads its runs again by itself.
        s.m.sample.setRunStatus(run.id, RoutineRun::Status::running);
        before = s.m.script->count(u"routineRuns"_s);
        test::awaited(s.m.model->loadRoutineRuns(s.m.model->service()));
        QTRY_COMPARE(Section::text(s.rows().first(), "runStatus"), u"Running"_s);
        QCOMPARE(s.m.script->count(u"routineRuns"_s), before + 2);
    }

    void screenshots()
    {
        Section s;
        s.rig.canUseClaude = false;
        s.addRun(RoutineRun::Status::skipped, {}, u"Nothing matched: no invoice is overdue."_s, 60 * 24 * 9);
        s.addRun(RoutineRun::Status::failed, {}, u"Claude Code stopped before it finished."_s, 60 * 24 * 2);
        s.addRun(RoutineRun::Status::done, u"Drafted reminders for 3 customers; they wait in Review."_s, {}, 60 * 25);
        s.addRun(RoutineRun::Status::running, {}, {}, 12);
        s.addRun(RoutineRun::Status::queued, {}, {}, 1);
        s.make();
        s.m.script->failures.insert(u"runRoutine"_s, WenloError::server(u"refused"_s, u"The server refused to queue this run."_s));
        s.allowClaude();
        QTRY_COMPARE(s.rows().size(), 5);
        QTest::mouseClick(s.runNow(), Qt::LeftButton);
        QTRY_VERIFY(s.view->error());
        QWidget frame;
        frame.setObjectName(u"routineSectionFrame"_s);
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(24, 24, 24, 24);
        s.view->setParent(&frame);
        layout->addWidget(s.view.get());
        layout->addStretch(1);
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            applyAppearance(appearance);
            const QString suffix = appearance == Appearance::dark ? u"-dark"_s : QString();
            test::screenshot(frame, u"routine-section"_s + suffix, {580, 540});
        }
        applyAppearance(Appearance::light);
        s.view->setParent(nullptr);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsRoutineSection)
#include "tst_settings_routine_section.moc"
