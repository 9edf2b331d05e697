// The Today card for routines nothing carries out: when it shows, what it
// counts, the switch that only turns on with Claude Code's consent, and the
// way to the API key.

#include "EntryPageFixture.h"
#include "RoutineTesting.h"

#include "Common/Appearance.h"
#include "Settings/SettingsView.h"
#include "Today/LetWenloWork.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// How a routine is prepared. Only countable ones should reach the card's number; the other two
// each lack one condition, an active status or a published version.
enum class Kind { countable, archived, unpublished };

// Over the sample workspace, which has no routine of its own; the entry
// seed's service (which can fail calls) has one.
template <class Base>
struct Work : Base {
    // Just the plain AppFixture is launched here, decided at compile time. The members, the runner
    // rig among them, are built before this body runs, so the rig exists by the time of the
    // launch.
    Work()
    {
        if constexpr (std::is_same_v<Base, AppFixture>)
            awaited(this->app->launch());
    }

    // Each call adds another routine with the same title, and they count separately. Calls made
    // after make() aren't seen until the card loads again.
    void routine(Kind kind)
    {
        Entity entity = seedEntry(u"routine"_s, u"Weekly digest"_s,
                                  {{u"instructions"_s, FieldValue::text(u"Sum up the week."_s)}}, 2,
                                  kind == Kind::unpublished ? std::nullopt : std::optional<qint64>(1));
        if (kind == Kind::archived)
            entity.status = EntityStatus::archived;
        this->sample->insertEntity(entity);
    }
    // Can be called again for another width: assigning the new host deletes the old one along with
    // its card, so earlier pointers into it are gone.
    void make(int width = 760)
    {
        // The card gets a copy of the environment with this fixture's runner and a settings
        // callback that just counts its calls.
        Environment env = this->environment();
        env.runner = rig.runner.get();
        env.openSettings = [this] { ++settingsOpened; };
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(28, 28, 28, 28);
        card = new LetWenloWork(env, host.get());
        layout->addWidget(card);
        layout->addStretch(1);
        host->resize(width, 300);
        // Set up before show(), so a first load that ends quickly is still counted. The wait then
        // expects a single load.
        QSignalSpy ended(card, &LetWenloWork::loadEnded);
        host->show();
        QTRY_COMPARE(ended.count(), 1);
        settleEvents();
    }
    QCheckBox *runHere() const { return child<QCheckBox>(*card, "runHere"); }
    // Claude Code ready and signed in, but not allowed yet.
    void readyNotAllowed()
    {
        ClaudeAccount account;
        account.email = u"ada@acme.no"_s;
        this->claude->setStatus(ClaudeCodeStatus::ready(u"2.1.0"_s, true, account));
    }

    // Declared before the host, so it is destroyed after it: the card holds a pointer to the rig's
    // runner and has to go first.
    RunnerRig rig {*this->app, this->defaults};
    std::unique_ptr<QWidget> host;
    LetWenloWork *card = nullptr;
    int settingsOpened = 0;
};
using WorkFixture = Work<AppFixture>;

} // namespace

class TestTodayCompassWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { settleEvents(); }

    // An empty title stands for a hidden card. Archived and unpublished routines are mixed in to
    // show that they don't raise the number.
    void countsRunnableRoutines_data()
    {
        QTest::addColumn<QList<int>>("routines");
        QTest::addColumn<QString>("title"); // empty: no card
        QTest::newRow("none") << QList<int> {} << QString();
        QTest::newRow("archived and unpublished")
            << QList<int> {int(Kind::archived), int(Kind::unpublished)} << QString();
        // One countable routine out of two: the title uses the singular and gives no number.
        QTest::newRow("one") << QList<int> {int(Kind::countable), int(Kind::archived)}
                             << u"Your routine isn't running"_s;
        // Three routines are inserted and two of them count, so the title says 2.
        QTest::newRow("two") << QList<int> {int(Kind::countable), int(Kind::countable), int(Kind::unpublished)}
                             << u"Your 2 routines aren't running"_s;
    }

    void countsRunnableRoutines()
    {
        QFETCH(QList<int>, routines);
        QFETCH(QString, title);
        WorkFixture f;
        for (const int kind : routines)
            f.routine(Kind(kind));
        f.make();
        QCOMPARE(f.card->isVisible(), !title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(child<QLabel>(*f.card, "letWorkTitle")->text(), title);
    }

    // There are two ways to get routines running, and both need two things: switched on here and
    // Claude Code allowed, or a key on the server and your own permission. Half of either way
    // leaves the card showing.
    void showsUntilAWayIsOpen_data()
    {
        QTest::addColumn<bool>("runHere");
        QTest::addColumn<bool>("claudeAllowed");
        QTest::addColumn<int>("server"); // -1 none, else bit 1 keySet, bit 2 youAllow
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << false << false << -1 << true;
        QTest::newRow("on here, Claude Code not allowed") << true << false << -1 << true;
        QTest::newRow("allowed, not on here") << false << true << -1 << true;
        QTest::newRow("on here and allowed") << true << true << -1 << false;
        QTest::newRow("key set, not allowed by me") << false << false << 1 << true;
        QTest::newRow("allowed by me, no key") << false << false << 2 << true;
        QTest::newRow("key set and allowed") << false << false << 3 << false;
    }

    void showsUntilAWayIsOpen()
    {
        QFETCH(bool, runHere);
        QFETCH(bool, claudeAllowed);
        QFETCH(int, server);
        QFETCH(bool, shown);
        WorkFixture f;
        f.routine(Kind::countable);
        f.make();
        // The card is up before anything changes, so its hiding further down comes from the
        // settings and not from the load.
        QVERIFY(f.card->isVisible());
        f.rig.runner->setEnabled(runHere);
        if (claudeAllowed)
            f.allowClaude();
        // With -1 the app's server state isn't touched at all, which differs from setting it with
        // both flags off.
        if (server >= 0) {
            ServerRuns runs;
            // The row's number is read bit by bit: 1 sets only the key, 2 only the permission, and
            // 3 sets both, which hides the card.
            runs.keySet = server & 1;
            runs.youAllow = server & 2;
            f.app->setServerRuns(runs);
        }
        // Checked without waiting, so the card has to follow the runner, the consent and the
        // server state at once.
        QCOMPARE(f.card->isVisible(), shown);
        QCOMPARE(f.runHere()->isChecked(), runHere);
    }

    // The switch shows the runner's value, never a click still waiting for
    // the consent.
    void switchTurnsOnOnlyWithConsent_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }

    void switchTurnsOnOnlyWithConsent()
    {
        QFETCH(bool, accept);
        WorkFixture f;
        f.routine(Kind::countable);
        f.make();
        f.readyNotAllowed();
        // Claude Code is ready but not allowed, so the click opens the question. Until it is
        // answered both the runner and the switch stay off.
        QTest::mouseClick(f.runHere(), Qt::LeftButton);
        QVERIFY(f.claude->isAsking());
        QVERIFY(!f.runHere()->isChecked());
        QVERIFY(!f.rig.runner->isEnabled());
        if (accept)
            f.claude->accept();
        else
            f.claude->decline();
        // Accepting turns the runner on as part of the same click; declining leaves everything as
        // it was, the card included.
        QCOMPARE(f.rig.runner->isEnabled(), accept);
        QCOMPARE(f.runHere()->isChecked(), accept);
        // Both on: the card steps aside.
        QCOMPARE(f.card->isVisible(), !accept);
    }

    void switchingOffIsImmediate()
    {
        WorkFixture f;
        f.routine(Kind::countable);
        // Switched on before the card is made. Claude Code isn't allowed here, so the card still
        // shows and its switch starts out checked.
        f.rig.runner->setEnabled(true);
        f.make();
        QVERIFY(f.runHere()->isChecked());
        QTest::mouseClick(f.runHere(), Qt::LeftButton);
        QVERIFY(!f.rig.runner->isEnabled());
        QVERIFY(!f.runHere()->isChecked());
        // Consent belongs to switching on; switching off asks nothing.
        QVERIFY(!f.claude->isAsking());
    }

    void apiKeyOpensTheAITab()
    {
        WorkFixture f;
        f.routine(Kind::countable);
        f.make();
        QTest::mouseClick(child<QAbstractButton>(*f.card, "useAPIKey"), Qt::LeftButton);
        // The callback takes no argument, so the tab to open is passed on through the stored
        // defaults.
        QCOMPARE(storedSettingsTab(f.defaults), SettingsTab::claude);
        QCOMPARE(f.settingsOpened, 1);
    }

    void reviewCountChangeCountsAgain()
    {
        WorkFixture f;
        f.make();
        // The sample workspace has no routine, so the card starts out hidden and has to come up by
        // itself after the second count.
        QVERIFY(!f.card->isVisible());
        f.routine(Kind::countable);
        f.routine(Kind::countable);
        QSignalSpy ended(f.card, &LetWenloWork::loadEnded);
        QList<Draft> inbox = f.app->inbox();
        // A draft arrives in Review.
        Draft draft;
        draft.id = QUuid::createUuid();
        inbox.append(draft);
        f.app->setInbox(inbox);
        QTRY_COMPARE(ended.count(), 1);
        // Both routines were added after the first load, so a count of 2 can only come from the
        // reload that the inbox change set off.
        QCOMPARE(f.card->routines(), 2);
        QVERIFY(f.card->isVisible());
    }

    // Uses the entry seed, whose service can be told to fail. It does hold a routine, so a count
    // of 0 here comes from the failed call, not from an empty workspace.
    void failedCountHidesTheCard()
    {
        Work<EntryPageFixture> f;
        f.script->failures.insert(u"entities"_s, WenloError::server(u"unavailable"_s));
        f.make();
        QCOMPARE(f.card->routines(), 0);
        QVERIFY(!f.card->isVisible());
    }

    void screenshots()
    {
        WorkFixture f;
        f.routine(Kind::countable);
        f.routine(Kind::countable);
        for (const int width : {760, 520}) {
            // Builds a fresh card for each width, while the two routines stay in the sample and
            // are counted again.
            f.make(width);
            for (const auto appearance : {Appearance::light, Appearance::dark}) {
                applyAppearance(appearance);
                screenshot(*f.host, u"today-let-work-%1%2"_s.arg(width).arg(
                                        appearance == Appearance::dark ? u"-dark"_s : QString()),
                           {width, 220});
            }
            // Back to light before the next card is built, and for the tests that follow.
            applyAppearance(Appearance::light);
        }
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayCompassWork)
#include "tst_today_compass_work.moc"
