/*
 * Clicks and types through the setup checklist and checks which step is open, what it shows and
 * what is stored. The widget tests, apart from the one on the knowledge page, build a signed-in
 * fixture whose lists start empty and lay a SetupPath over its environment and workspace. A test
 * then changes the model or presses a control, and waits with the QTRY macros because the path
 * often follows in a later event pass. Stored defaults are shared by paths over one fixture, which
 * is how a dismissal or a website address reaches a new path. The fixture has to be declared
 * before the path, so that the path is destroyed first.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Knowledge/BrainView.h"
#include "Setup/SetupPath.h"
#include "Common/Appearance.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

// A signed-in model over the sample workspace whose lists the test sets.
TypeCoverage coverage(qint64 entries)
{
    TypeCoverage c;
    c.typeKey = QStringLiteral("mission");
    // The count tells a started knowledge base from an empty one: coverage(0) leaves the knowledge
    // step open, coverage(1) finishes it.
    c.entries = entries;
    return c;
}

// Begins with one owner and nothing done, so a test states its progress by what it adds. It is
// built on the test's stack, which gives each test and each data row its own model and defaults.
struct Checklist : test::AppFixture {
    Checklist()
    {
        test::awaited(app->launch());
        // The lists are replaced after sign-in is confirmed, so the tests start from them and not
        // from the sample workspace's own data.
        QTRY_VERIFY(app->phase().isSignedIn());
        QVERIFY(app->isAdminOrOwner());
        // Nothing done: one member, no knowledge, nothing connected.
        app->setMembers({Member {QUuid::createUuid(), QStringLiteral("Ada"), QStringLiteral("ada@acme.no"), Role::owner}});
        // One type with zero entries, not {}: with {} the path neither shows nor counts as
        // checked, as notBeforeListsLoad proves.
        app->setCoverage({coverage(0)});
        app->setInvites({});
        app->setConnections({});
        app->setConnectedTools({});
    }
    // Cumulative: 3 finishes knowledge, team and tools together, and 0 changes nothing. The AI
    // step isn't among the four, so doneSteps(4) still leaves it open.
    void doneSteps(int count)
    {
        // knowledge, team, tools, then routines run on the server.
        if (count >= 1) {
            app->setCoverage({coverage(1)});
        }
        // A default-made invite is enough to finish the team step; the member list still holds Ada
        // alone.
        if (count >= 2)
            app->setInvites({Invite {}});
        if (count >= 3)
            app->setConnections({Connection {}});
        if (count >= 4) {
            ServerRuns runs;
            runs.keySet = true;
            runs.youAllow = true;
            app->setServerRuns(std::optional<ServerRuns>(runs));
        }
    }
    // Fixed, so that firstCheck can spell out the stored key. The braces and capitals here become
    // lower case without braces in that key.
    QUuid workspace {QStringLiteral("{4F1C2B9A-0D3E-4A5B-8C7D-1E2F3A4B5C6D}")};
};

// A path without the label gives an empty string, so a comparison fails with both texts printed
// where a null label would have crashed.
QString progressText(const SetupPath &path)
{
    auto *label = test::child<QLabel>(path, "setupProgress");
    return label ? label->text() : QString();
}

} // namespace

// QTest runs the slots in the order they stand here and calls a slot once per row where a _data
// slot of the same name exists. No test relies on what an earlier one left.
class TestSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, when that test's local fixture and widgets are
    // already gone.
    void cleanup() { test::settleEvents(); }

    // Needs no widget or model: the texts depend on the context alone. The same context is filled
    // further as the test goes on, so the order of the checks matters.
    void texts()
    {
        SetupTexts::Context c;
        c.website = Setup::websiteURL(QStringLiteral("  WWW.Acme.NO "));
        QCOMPARE(SetupTexts::title(Setup::Step::knowledge, c.website), QStringLiteral("Let Wenlo read acme.no"));
        // The blank inside "acme .no" keeps it from being an address, so the title falls back to
        // the general wording.
        QCOMPARE(SetupTexts::title(Setup::Step::knowledge, Setup::websiteURL(QStringLiteral("acme .no"))),
            QStringLiteral("Tell Wenlo about the company"));
        // Ready on another account: the AI text names it, the knowledge text falls back.
        c.claudeReady = true;
        c.accountLine = QStringLiteral("bo@acme.no");
        QVERIFY(SetupTexts::details(Setup::Step::ai, c).contains(QStringLiteral("signed in as bo@acme.no")));
        QVERIFY(SetupTexts::details(Setup::Step::ai, c).endsWith(QStringLiteral("Wenlo then reads acme.no.")));
        QVERIFY(SetupTexts::details(Setup::Step::knowledge, c).startsWith(QStringLiteral("Once your AI is connected")));
        // A connected AI tool changes the knowledge text from waiting for an AI to asking Claude,
        // though claudeReady and the account are as before.
        c.aiToolConnected = true;
        QVERIFY(SetupTexts::details(Setup::Step::knowledge, c).startsWith(QStringLiteral("Ask Claude to do it")));

        auto connector = [](const char *kind, const char *name) {
            Connector c;
            c.kind = QString::fromLatin1(kind);
            c.name = QString::fromLatin1(name);
            return c;
        };
        // The push connector isn't named. With nothing else in the list the general phrase stands
        // in.
        QCOMPARE(SetupTexts::toolNames({connector("push", "Hook")}), QStringLiteral("the tools you use"));
        QCOMPARE(SetupTexts::toolNames({connector("mail", "Mail")}), QStringLiteral("Mail"));
        // Four go in and three come out: Hook is dropped, the rest keep their order, with a comma
        // between the first two and "and" before the last.
        QCOMPARE(SetupTexts::toolNames({connector("mail", "Mail"), connector("push", "Hook"), connector("drive", "Drive"),
                     connector("books", "Books")}),
            QStringLiteral("Mail, Drive and Books"));
    }

    // The two rows sit on either side of the limit: at four of the six steps done on first sight,
    // the checklist never appears.
    void firstCheck_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<bool>("shown");
        QTest::newRow("three done: shown") << 3 << true;
        QTest::newRow("four done: hidden for good") << 4 << false;
    }

    void firstCheck()
    {
        QFETCH(int, done);
        QFETCH(bool, shown);
        Checklist f;
        // The progress is set before the path exists, because the first check judges the lists as
        // it finds them.
        f.doneSteps(done);
        SetupPath path(f.environment(), f.workspace);
        path.show();
        // The check has to be awaited before isShowing is read. An unchecked path isn't showing
        // either, so the hidden row could otherwise pass before anything was decided.
        QTRY_VERIFY(path.isChecked());
        QCOMPARE(path.isShowing(), shown);
        QCOMPARE(path.isDismissed(), !shown);
        // The key is stored in both rows: it records that the check was made, not how it came out.
        QVERIFY(f.defaults.contains(QStringLiteral("setup.checked.4f1c2b9a-0d3e-4a5b-8c7d-1e2f3a4b5c6d")));
        if (shown)
            QCOMPARE(progressText(path), QStringLiteral("3 of 6 done"));
    }

    void notBeforeListsLoad()
    {
        Checklist f;
        // Takes back the coverage the fixture has set, so one of the lists the check needs is
        // missing.
        f.app->setCoverage({});
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QVERIFY(!path.isShowing());
        QVERIFY(!path.isChecked());
    }

    // One run through the checklist, where each part builds on the one before: AI is open,
    // routines is clicked open, knowledge is finished behind it, routines is finished, and the
    // whole is hidden.
    void openingAndFinishingSteps()
    {
        Checklist f;
        SetupPath path(f.environment(), f.workspace);
        path.resize(720, 520);
        path.show();
        QTRY_VERIFY(path.isShowing());
        QCOMPARE(path.currentStep(), Setup::Step::ai);
        test::screenshot(path, QStringLiteral("setup-checklist"), QSize(720, 520));

        auto *routines = test::child<SetupStepRow>(path, "setupStep.routines");
        QVERIFY(routines && !routines->isOpen());
        QTest::mouseClick(routines, Qt::LeftButton);
        QTRY_COMPARE(path.currentStep(), Setup::Step::routines);
        // Opening the routines step asks whether the server runs routines.
        QTRY_VERIFY(f.app->serverRuns());
        // The row is looked up by name again. Rows are built anew when something changes, so the
        // pointer taken before the click may no longer be the row on screen.
        QTRY_VERIFY(test::child<SetupStepRow>(path, "setupStep.routines")->isOpen());
        QVERIFY(!test::child<SetupStepRow>(path, "setupStep.ai")->isOpen());
        test::screenshot(path, QStringLiteral("setup-checklist-routines"), QSize(720, 520));

        // A done step's row does nothing on a click.
        f.doneSteps(1);
        // The null check comes first because this is polled while rows may be replaced.
        QTRY_VERIFY(test::child<SetupStepRow>(path, "setupStep.knowledge")
            && test::child<SetupStepRow>(path, "setupStep.knowledge")->item().done);
        QTest::mouseClick(test::child<SetupStepRow>(path, "setupStep.knowledge"), Qt::LeftButton);
        // The click should change nothing, so there is no state to wait for. One pass of the event
        // loop gives a wrong change the chance to appear before the comparison.
        QTest::qWait(0);
        QCOMPARE(path.currentStep(), Setup::Step::routines);

        // The opened step done: back to the first step not done.
        ServerRuns runs;
        runs.keySet = true;
        runs.youAllow = true;
        // Set directly, since doneSteps(4) would finish team and tools as well. Knowledge and
        // routines are now done, and AI stands before both, so the path goes back to it.
        f.app->setServerRuns(std::optional<ServerRuns>(runs));
        QTRY_COMPARE(path.currentStep(), Setup::Step::ai);

        QTest::mouseClick(test::child<QAbstractButton>(path, "setupHide"), Qt::LeftButton);
        QTRY_VERIFY(!path.isShowing());
        // A new path over the same defaults stays hidden, so hiding is remembered outside the
        // widget.
        SetupPath again(f.environment(), f.workspace);
        again.show();
        QVERIFY(!again.isShowing());
        // Another workspace id over the same model and defaults does show, so the dismissal
        // belongs to the workspace.
        SetupPath other(f.environment(), QUuid::createUuid());
        other.show();
        QVERIFY(other.isShowing());
    }

    void aiStepControls()
    {
        Checklist f;
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QTRY_VERIFY(path.isShowing());
        // Claude Code not ready: the Claude app road and the note only.
        QVERIFY(test::child<QWidget>(path, "setupConnectClaudeApp"));
        QVERIFY(test::child<QLabel>(path, "setupAINote"));
        QVERIFY(!path.findChild<QWidget *>(QStringLiteral("setupUseClaudeCode")));
        QSignalSpy help(&path, &SetupPath::helpRequested);
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupConnectClaudeApp"), Qt::LeftButton);
        QCOMPARE(help.size(), 1);
        // The signal's count doesn't tell which help page is meant; the topic is left in the
        // defaults.
        QCOMPARE(f.defaults.value(QStringLiteral("helpTopic")).toString(), QStringLiteral("claude"));
    }

    void openAIStepWatchesUntilClaudeCodeMayBeUsed()
    {
        Checklist f;
        SetupPath::Timing timing;
        // Shortens the pause between two looks at the tool, so the change below is noticed within
        // the QTRY waits.
        timing.toolRecheck = 5ms;
        SetupPath path(f.environment(), f.workspace, timing);
        path.show();
        QTRY_VERIFY(path.isShowing());
        QCOMPARE(path.taskStep(), Setup::Step::ai);
        // Checked without waiting: the open AI step is watched as soon as the path shows.
        QVERIFY(path.isWatching());
        // Claude Code allowed elsewhere: the step is done and its watch ends.
        f.allowClaude();
        // The open step, the task's step and the watch are awaited one after another, as they need
        // not change in the same event pass.
        QTRY_COMPARE(path.currentStep(), Setup::Step::knowledge);
        QTRY_COMPARE(path.taskStep(), Setup::Step::knowledge);
        QTRY_VERIFY(!path.isWatching());
    }

    void runOnThisMac_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Claude Code allowed") << true;
        QTest::newRow("consent declined") << false;
    }

    // Pressing the button turns the runner on at once if Claude Code is allowed. Otherwise it asks
    // for consent first, and a refusal must leave both the runner and the login item untouched.
    void runOnThisMac()
    {
        QFETCH(bool, allowed);
        Checklist f;
        if (allowed)
            f.allowClaude();
        RoutineRunner runner(*f.app, f.conversationEngine, f.defaults, [] { return false; }, RoutineRunner::Options {});
        // Keeps the calls in order, so the last comparison catches a second call as well as a
        // wrong value.
        QList<bool> loginItem;
        Environment env = f.environment();
        // The environment holds a plain pointer. The runner is declared before the path and so
        // outlives it.
        env.runner = &runner;
        env.setOpensAtLogin = [&loginItem](bool on) {
            loginItem.append(on);
            return false; // A refused registration changes nothing here.
        };
        SetupPath path(env, f.workspace);
        path.show();
        QTRY_VERIFY(path.isShowing());
        path.open(Setup::Step::routines);
        QTRY_VERIFY(path.findChild<QAbstractButton *>(QStringLiteral("setupRunOnThisMac")));
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupRunOnThisMac"), Qt::LeftButton);
        if (!allowed) {
            QVERIFY(f.claude->isAsking());
            f.claude->decline();
        }
        QCOMPARE(runner.isEnabled(), allowed);
        // {true} means asked exactly once. The runner is on in that row even though the
        // registration returned false.
        QCOMPARE(loginItem, allowed ? QList<bool> {true} : QList<bool> {});
    }

    void websiteFieldGivesWayToTheReadButton()
    {
        Checklist f;
        f.allowClaude();
        SetupPath path(f.environment(), f.workspace);
        path.resize(720, 520);
        path.show();
        // With Claude Code allowed the AI step is done, which makes knowledge the first open step.
        QTRY_COMPARE(path.currentStep(), Setup::Step::knowledge);
        auto *field = test::child<QLineEdit>(path, "setupWebsiteField");
        QVERIFY(field);
        // A field gets keyboard focus in an active window only, so the focus checks would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&path));
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("acme"));
        QCOMPARE(path.website(), QStringLiteral("acme"));
        // Something else changing builds the rows anew; typing goes on.
        f.app->setInvites({Invite {}});
        // Waits until another field has taken the old one's place. The old pointer is compared
        // here and not used again.
        QTRY_VERIFY(path.findChild<QLineEdit *>(QStringLiteral("setupWebsiteField")) != field);
        field = test::child<QLineEdit>(path, "setupWebsiteField");
        QCOMPARE(field->text(), QStringLiteral("acme"));
        QTRY_VERIFY(field->hasFocus());
        // No address yet: Return does nothing, and the field keeps its focus.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!path.isReading());
        // "acme" has no dot and was no address; "acme.n" is one, so the field makes way for a
        // button that names it.
        QTest::keyClicks(field, QStringLiteral(".n"));
        QTRY_VERIFY(path.findChild<QAbstractButton *>(QStringLiteral("setupReadWebsite")));
        QVERIFY(!path.findChild<QLineEdit *>(QStringLiteral("setupWebsiteField")));
        QCOMPARE(test::child<QAbstractButton>(path, "setupReadWebsite")->text(), QStringLiteral("Read acme.n"));
        test::screenshot(path, QStringLiteral("setup-knowledge"), QSize(720, 520));
    }

    void readingFailureShowsInTheRow()
    {
        Checklist f;
        f.allowClaude();
        // Nothing listens there: the reading fails at once.
        path_website(f, QStringLiteral("http://127.0.0.1:1/"));
        // The address is stored before the path is built, so the step offers the read button and
        // not the field.
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QTRY_COMPARE(path.currentStep(), Setup::Step::knowledge);
        // The spy is in place before the click, so the end of the reading can't come before it
        // listens.
        QSignalSpy ended(&path, &SetupPath::readingEnded);
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupReadWebsite"), Qt::LeftButton);
        // The reading starts within the click itself, so no wait is needed.
        QVERIFY(path.isReading());
        QTRY_VERIFY(path.findChild<QWidget *>(QStringLiteral("setupReading")));
        QVERIFY(!path.findChild<QWidget *>(QStringLiteral("setupGetInterviewed")));
        QVERIFY(ended.wait(10000));
        QVERIFY(!path.isReading());
        QVERIFY(path.readingError());
        // The start alone is compared, as the rest of the message tells the cause and can differ
        // between systems.
        QVERIFY(path.readingError()->startsWith(QStringLiteral("Couldn't read that address: ")));
        QTRY_VERIFY(path.findChild<QLabel *>(QStringLiteral("setupStepError")));
        QCOMPARE(test::child<QLabel>(path, "setupStepError")->text(), *path.readingError());
        // A failed reading leaves no trace in the conversation.
        QVERIFY(f.conversation->items().isEmpty());
    }

    void allowingClaudeCodeReadsTheStoredWebsite()
    {
        Checklist f;
        path_website(f, QStringLiteral("http://127.0.0.1:1/"));
        ClaudeAccount account;
        account.email = QStringLiteral("ada@acme.no");
        // Ready but not yet allowed, unlike after allowClaude(): this is the state in which the
        // path offers to use Claude Code.
        f.claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, account));
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QTRY_VERIFY(path.findChild<QAbstractButton *>(QStringLiteral("setupUseClaudeCode")));
        QSignalSpy ended(&path, &SetupPath::readingEnded);
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupUseClaudeCode"), Qt::LeftButton);
        QVERIFY(f.claude->isAllowed());
        // One click gives the consent and starts the reading, because an address is already
        // stored.
        QVERIFY(path.isReading());
        QVERIFY(ended.wait(10000));
    }

    void interviewInsteadOfTheWebsite()
    {
        Checklist f;
        f.allowClaude();
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QTRY_VERIFY(path.findChild<QAbstractButton *>(QStringLiteral("setupGetInterviewed")));
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupGetInterviewed"), Qt::LeftButton);
        // Exactly one message is sent, under the interview's title, and the app moves to the
        // conversation that holds it.
        QCOMPARE(test::userTexts(*f.conversation), QStringList {Onboarding::companyInterviewTitle()});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
    }

    void claudeAppPromptWhenOnlyAnAIToolIsConnected_data()
    {
        QTest::addColumn<bool>("toolConnected");
        QTest::newRow("tool connected") << true;
        QTest::newRow("nothing connected") << false;
    }

    void claudeAppPromptWhenOnlyAnAIToolIsConnected()
    {
        QFETCH(bool, toolConnected);
        Checklist f;
        SetupPath path(f.environment(), f.workspace);
        path.show();
        QTRY_VERIFY(path.isShowing());
        // The tool arrives when the path is already on screen, so the path must pick up the
        // change.
        if (toolConnected) {
            APIKey tool;
            tool.kind = APIKey::Kind::aiTool;
            f.app->setConnectedTools({tool});
        }
        // Opened by a call, since the AI step comes first while Claude Code isn't allowed.
        path.open(Setup::Step::knowledge);
        QTRY_VERIFY(test::child<SetupStepRow>(path, "setupStep.knowledge")
            && test::child<SetupStepRow>(path, "setupStep.knowledge")->isOpen());
        // Absent in both rows: a connected AI tool alone doesn't let Wenlo read a website by
        // itself.
        QVERIFY(!path.findChild<QLineEdit *>(QStringLiteral("setupWebsiteField")));
        auto *prompt = path.findChild<QLabel *>(QStringLiteral("setupClaudeAppPrompt"));
        QCOMPARE(prompt != nullptr, toolConnected);
        if (!toolConnected)
            return;
        // No address is stored, so the prompt is the one made without a website.
        QCOMPARE(prompt->text(), Setup::firstKnowledgePrompt(std::nullopt));
        QTest::mouseClick(test::child<QAbstractButton>(path, "setupCopyPrompt"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), prompt->text());
        QTRY_COMPARE(test::child<QAbstractButton>(path, "setupCopyPrompt")->text(), QStringLiteral("Copied"));
    }

    void checklistStandsFirstOnTheKnowledgePage()
    {
        Checklist f;
        // What the checklist reads is loaded when the page comes on screen.
        f.app->setMembers({});
        BrainView page(f.environment());
        QVERIFY(page.setupPath());
        page.resize(900, 640);
        page.show();
        // The members were emptied above, so their return shows that the page loaded them when it
        // was shown.
        QTRY_VERIFY(!f.app->members().isEmpty());
        QTRY_VERIFY(page.setupPath()->isShowing());
        test::screenshot(page, QStringLiteral("knowledge-setup"));
        applyAppearance(Appearance::dark);
        test::screenshot(page, QStringLiteral("knowledge-setup-dark"));
        // The appearance is set for the whole application, so it is put back before other widgets
        // are made.
        applyAppearance(Appearance::light);
        // Nobody signed in: no checklist.
        f.app->signOut();
        // A new page is built because the signed-in one already has its checklist.
        BrainView signedOut(f.environment());
        QVERIFY(!signedOut.setupPath());
    }

private:
    // Stores the text as given under the key of the fixture's workspace. Call it before building
    // the path that is to find it.
    static void path_website(Checklist &f, const QString &text)
    {
        f.defaults.setValue(Setup::websiteKey(f.workspace), text);
    }
};

// The moc include that follows has to stay: a Q_OBJECT class declared in a .cpp file gets its
// meta-object code from there.
WENLO_WIDGET_TEST_MAIN(TestSetup)
#include "tst_setup.moc"
