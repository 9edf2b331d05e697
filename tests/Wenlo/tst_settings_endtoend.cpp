// The settings window's main road on the real application, over a seeded
// sample workspace and the Claude Code stand-in: every tab in turn, a person
// invited and the invitation withdrawn, a key made from the help window and
// revoked, a company AI key set, background routines turned on, a schedule,
// an event and a condition trigger edited in words and as JSON, two tools
// connected (one through the browser sign-in, one with a token), each with
// what it syncs chosen, a tool's documents opened, the activity log read
// across its pages, and signing out, after which only General is left.

#include "EntrySeed.h"
#include "FakeClaude.h"
#include "FakeDesktop.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Common/AppText.h"
#include "Common/Appearance.h"
#include "Entries/EditorSheet.h"
#include "Library/HelpView.h"
#include "Library/LibraryView.h"
#include "Routines/RoutineSection.h"
#include "Routines/TriggerEditor.h"
#include "Settings/APIKeySection.h"
#include "Settings/ActivityView.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/MembersSettingsView.h"
#include "Settings/RoutinesSettingsView.h"
#include "Settings/SettingsView.h"
#include "Shell/WenloApp.h"
#include "Sources/ConnectionRow.h"
#include "Sources/SourceDocumentsSheet.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesView.h"
#include "Sources/ToolPicker.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Routines/RoutineTrigger.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// With pages of 100 this makes two full pages and one of 30, so the activity tab has to show 100,
// then 200, then 230 rows.
constexpr int eventCount = 230;

// The ids of the three seeded routines, one per trigger kind. The test opens each editor by them
// and later finds the stored trigger again.
struct SettingsSeed {
    QUuid scheduled;
    QUuid onEvent;
    QUuid onCondition;
};

// Starts with a single filter, segment equal to Retail. The test later adds a second one and
// changes this value to Wholesale, so both expectations depend on what is set here.
RoutineTrigger conditionTrigger()
{
    RoutineTrigger::Condition condition;
    condition.objectType = u"party"_s;
    condition.filters = {RoutineTrigger::Filter(u"segment"_s, RoutineTrigger::Op::eq, u"Retail"_s)};
    condition.timeZone = u"Europe/Oslo"_s;
    return RoutineTrigger::condition(condition);
}

// Members of every role, an invitation, keys, an audit log of three pages,
// three routines (one of each trigger kind) with runs in every status, and
// the connected tools in each state with a catalogue that offers two more.
SettingsSeed seedSettings(SampleCanonService &service)
{
    // One moment serves for all the seeded times, so their distances from each other are exact.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    service.addMember(Member {QUuid::createUuid(), u"Vera Viewer"_s, u"vera@acme.example"_s, Role::viewer});
    service.addMember(Member {QUuid::createUuid(), u"Eddie Editor"_s, u"eddie@acme.example"_s, Role::editor});
    // Kept in a variable because the API key below refers to this member by id.
    const QUuid ada = QUuid::createUuid();
    service.addMember(Member {ada, u"Ada Admin"_s, u"ada@acme.example"_s, Role::admin});
    service.addInvite(Invite {QUuid::createUuid(), u"jonas@acme.example"_s, Role::editor, now, now.addDays(14)});
    service.addAPIKey(APIKey {QUuid::createUuid(), u"Importer"_s, ada, Role::admin, now.addDays(-2), false,
        APIKey::Kind::key});

    QList<ActivityEvent> events;
    // Runs from the highest id down, so the list is ordered newest first.
    for (int i = eventCount; i >= 1; --i) {
        ActivityEvent event;
        event.id = i;
        event.action = i % 2 ? u"entity.version.approve"_s : u"draft.accept"_s;
        event.targetKind = i % 2 ? u"entity"_s : u"draft"_s;
        event.targetTitle = u"Entry %1"_s.arg(i);
        event.actorName = u"Ada"_s;
        // Events lie half an hour apart. For i = 230 the factor is 1, so it happened 30 minutes
        // ago; for i = 1 it is 230, which is 115 hours ago. The cast keeps the product in 64 bits.
        event.at = now.addSecs(-qint64(eventCount - i + 1) * 1800);
        events.append(event);
    }
    // The second argument is the page size that the row counts in the activity part of the test
    // rely on.
    service.replaceAuditLog(events, 100);

    // The routine type has to exist for the entries below. Its trigger field holds the trigger as
    // JSON text, which is the form storedTrigger reads back.
    service.sampleTypes.append(seedType(u"routine"_s, u"Routine"_s, u"Routines"_s, u"clock.arrow.circlepath"_s,
        {seedField(u"instructions"_s, u"Instructions"_s, FieldKind::longtext, true),
            seedField(u"trigger"_s, u"When it runs"_s, FieldKind::triggerDefinition, true)}));
    // Stores the entry and also returns it, so the caller can keep its id and, for the scheduled
    // routine, its title for the runs.
    const auto routine = [&](const QString &title, const RoutineTrigger &trigger, qint64 minutesAgo) {
        Entity entity = seedEntry(u"routine"_s, title,
            {{u"instructions"_s, FieldValue::text(u"Look it over and draft what changed."_s)},
                {u"trigger"_s, FieldValue::text(trigger.jsonText())}},
            minutesAgo);
        service.insertEntity(entity);
        return entity;
    };
    SettingsSeed seed;
    const Entity scheduled = routine(u"Weekly digest"_s,
        RoutineTrigger::schedule({RoutineTrigger::Frequency::week, u"monday"_s, 1, u"08:00"_s, u"Europe/Oslo"_s}), 30);
    seed.scheduled = scheduled.id;
    // Listens for one kind of event only. The test ticks a second kind later and expects both to
    // be stored.
    seed.onEvent = routine(u"Sync watch"_s,
        RoutineTrigger::event({{u"connection.failed"_s}, RoutineTrigger::Tools::company}), 20).id;
    seed.onCondition = routine(u"Retail follow-up"_s, conditionTrigger(), 10).id;
    qint64 minutes = 300;
    // Going through every case of the enum means that a status added later gets a run here without
    // a change to this loop.
    for (RoutineRun::Status status : allCases<RoutineRun::Status>()) {
        RoutineRun run;
        run.id = QUuid::createUuid();
        run.routineID = scheduled.id;
        run.title = scheduled.title;
        run.reason = RoutineRun::Reason::schedule;
        run.status = status;
        run.summary = u"Two drafts are waiting."_s;
        run.error = status == RoutineRun::Status::failed ? u"Claude Code stopped."_s : QString();
        // The subtraction happens before the value is used: the first run was created 260 minutes
        // ago, the second 220, and so on. Up to seven statuses stay in the past this way.
        run.createdAt = now.addSecs(-(minutes -= 40) * 60);
        // Only runs that came to an end get a finishing time; the others keep the field unset.
        if (status == RoutineRun::Status::done || status == RoutineRun::Status::failed)
            run.finishedAt = run.createdAt.addSecs(120);
        service.addRun(run);
    }

    service.seedTools();
    // Dropbox is added to the sample catalogue so that the tool picker has a tool to connect
    // through the browser.
    service.setConnectors(SampleCanonService::toolCatalogue()
        + QList<Connector> {Connector {u"dropbox"_s, u"Dropbox"_s, u"Files from the folders you choose."_s, true,
                                false, false, false}});
    // The test expects exactly this address to be handed to the desktop when Dropbox is connected.
    service.setSignInAddress(QUrl(u"https://accounts.dropbox.example/authorize?client=wenlo"_s));
    return seed;
}

// The search is recursive, so it also finds actions inside the menus. It gives null when there is
// no such action, which callers have to check.
QAction *menuAction(QMainWindow *window, const QString &name)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The shown button of that name whose property `key` holds `value`.
QAbstractButton *buttonFor(QObject *root, const QString &name, const char *key, const QString &value)
{
    // Rows of a list share one object name, so the property tells them apart. Returning null while
    // the row is not there yet lets QTRY_VERIFY call this again until it appears.
    for (QAbstractButton *candidate : root->findChildren<QAbstractButton *>(name))
        if (candidate->property(key).toString() == value && candidate->isVisible())
            return candidate;
    return nullptr;
}

// Accepts a null root, so a button can be looked up in a sheet that may not exist. It says nothing
// about visibility; callers that care check it themselves.
QAbstractButton *button(QObject *root, const QString &name)
{
    return root ? root->findChild<QAbstractButton *>(name) : nullptr;
}

// Picks the entry `text` of a pop-up with the keyboard, as a user does.
void choose(QComboBox *box, const QString &text)
{
    // A failing check here leaves only this helper. The test is marked as failed, but its caller
    // carries on with the next line.
    QVERIFY(box);
    const int target = box->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    box->setFocus();
    // Sends one key press per step: from entry 0 to entry 2 that is Down twice. The loop ends only
    // if each press moves the selection, so the entries on the way must be selectable.
    while (box->currentIndex() != target)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

void replaceText(QPlainTextEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    // With everything selected, the first typed character replaces the old text. Typing instead of
    // setting the text sends the editor the key events a user would cause.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Reads from the service and not from the app's model, so a match proves that the edit was really
// saved. It gives nothing when no entry has the id or the field holds no text.
std::optional<RoutineTrigger> storedTrigger(SampleCanonService &service, const QUuid &id)
{
    for (const Entity &entity : service.storedEntities())
        if (entity.id == id)
            if (const FieldValue value = entity.fields.value(u"trigger"_s, FieldValue::text({})); value.asText())
                return RoutineTrigger::fromJSON(*value.asText());
    return std::nullopt;
}

} // namespace

class TestSettingsEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before anything asks for a standard path, so that the application works in
        // Qt's test locations and leaves the user's own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        installBrandStyle();
    }

    // The steps build on one another and cannot be reordered freely: the documents step needs the
    // Dropbox connection, and the trigger steps come after the settings window is closed.
    void settingsMainRoad()
    {
        // The home, the service and the desktop are declared before the application. Locals are
        // destroyed in reverse order, so the application goes first and its pointer to the desktop
        // stays valid throughout.
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation"_s);
        // Removes the variable from the environment so that no server address reaches the
        // application through it.
        home.environment().unset("WENLO_SERVER_URL");
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const SettingsSeed seed = seedSettings(*service);
        FakeDesktop desktop;

        WenloApp::Options options = test::sampleOver(home);
        // The application works on the very service object the test holds, so storedTrigger can
        // look at what was saved without going through the interface.
        options.sampleService = service;
        options.desktop = &desktop;
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppModel &app = application->app();
        QTRY_VERIFY_WITH_TIMEOUT(app.phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(application->claude().status().isReady(), 20000);
        if (!application->claude().isAllowed())
            application->claude().allow();
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);

        // The menu command opens the window; an owner sees all six tabs.
        QAction *openSettings = menuAction(window, u"settingsItem"_s);
        QVERIFY(openSettings);
        openSettings->trigger();
        QTRY_VERIFY(application->settingsView() && application->settingsView()->isVisible());
        SettingsView *settings = application->settingsView();
        QWidget *settingsWindow = settings->window();
        QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
        // Compares the order as well as the set. The seeded viewer, editor and admin do not matter
        // here; the tabs follow the role of the signed-in person.
        QCOMPARE(settings->shownTabs(),
            (QList<SettingsTab> {SettingsTab::general, SettingsTab::claude, SettingsTab::routines, SettingsTab::members,
                SettingsTab::activity, SettingsTab::sources}));
        QTabWidget *tabs = settings->tabs();
        // Finds the index through the tabs shown right now, and gives null if the tab did not
        // become current. It captures both pointers by reference, so it keeps working after they
        // are set to a new window near the end.
        const auto showTab = [&](SettingsTab tab) {
            tabs->setCurrentIndex(int(settings->shownTabs().indexOf(tab)));
            return settings->currentTab() == tab ? tabs->currentWidget() : nullptr;
        };
        for (SettingsTab tab : settings->shownTabs()) {
            showTab(tab);
            settleEvents();
            screenshot(*settingsWindow, u"settings-endtoend-"_s + wireString(tab));
        }

        // Members: invite a person, then withdraw the invitation.
        auto *members = qobject_cast<MembersSettingsView *>(showTab(SettingsTab::members));
        // The cast gives null both when the tab could not be shown and when its page is of another
        // type.
        QVERIFY(members);
        QTRY_VERIFY(button(members, u"inviteSomeone"_s) && button(members, u"inviteSomeone"_s)->isVisible());
        QTest::mouseClick(button(members, u"inviteSomeone"_s), Qt::LeftButton);
        QTRY_VERIFY(members->inviteSheet() && members->inviteSheet()->isVisible());
        // This pointer is used only up to the click on Send. After that the sheet may be gone, so
        // the checks ask the members view for it again.
        QWidget *inviteSheet = members->inviteSheet();
        QTest::keyClicks(inviteSheet->findChild<QLineEdit *>(u"inviteEmail"_s), u"nora@acme.example"_s);
        choose(inviteSheet->findChild<QComboBox *>(u"inviteRole"_s), roleLabel(Role::admin));
        screenshot(*inviteSheet, u"settings-endtoend-invite"_s);
        QTest::mouseClick(button(inviteSheet, u"inviteSend"_s), Qt::LeftButton);
        // Looks in the app's model and not at the rows, so it tells whether the change itself went
        // through.
        const auto invited = [&](const QString &email) {
            return std::any_of(app.invites().cbegin(), app.invites().cend(),
                [&](const Invite &invite) { return invite.email == email; });
        };
        QTRY_VERIFY(invited(u"nora@acme.example"_s));
        // Either outcome counts as closed: the sheet deleted, or still there but hidden.
        QTRY_VERIFY(!members->inviteSheet() || !members->inviteSheet()->isVisible());
        QTRY_VERIFY(buttonFor(members, u"withdrawInvite"_s, "email", u"nora@acme.example"_s));
        // One click is enough to withdraw. Revoking a key, further down, goes through a
        // confirmation first.
        QTest::mouseClick(buttonFor(members, u"withdrawInvite"_s, "email", u"nora@acme.example"_s), Qt::LeftButton);
        QTRY_VERIFY(!invited(u"nora@acme.example"_s));
        // The seeded invitation must survive, which shows that only the chosen one was withdrawn.
        QVERIFY(invited(u"jonas@acme.example"_s));

        // A key made from the help window's Claude Code steps, then revoked.
        const QList<APIKey> keysBefore = app.apiKeys();
        application->showHelp(HelpTopic::claudeCode);
        QTRY_VERIFY(application->helpView() && application->helpView()->isVisible());
        HelpView *help = application->helpView();
        QTRY_VERIFY(help->findChild<QToolButton *>(u"useKeyToggle"_s));
        QTest::mouseClick(help->findChild<QToolButton *>(u"useKeyToggle"_s), Qt::LeftButton);
        QTRY_VERIFY(button(help, u"makeKey"_s) && button(help, u"makeKey"_s)->isEnabled());
        QTest::mouseClick(button(help, u"makeKey"_s), Qt::LeftButton);
        // The help view has a command to show only once the key exists, so this is the sign that
        // making it has finished.
        QTRY_VERIFY(help->command().has_value());
        help->window()->close();
        settingsWindow->raise();
        // Goes to another tab and back, so that the members tab is shown anew after the key was
        // made elsewhere.
        showTab(SettingsTab::general);
        showTab(SettingsTab::members);
        // Finds the first unrevoked key whose id was not in the earlier list. It returns a copy,
        // since the model's list changes when the key is revoked.
        const auto newKey = [&]() -> std::optional<APIKey> {
            for (const APIKey &key : app.apiKeys()) {
                const auto isOld = [&](const APIKey &old) { return old.id == key.id; };
                if (!key.isRevoked && std::none_of(keysBefore.cbegin(), keysBefore.cend(), isOld))
                    return key;
            }
            return std::nullopt;
        };
        QTRY_VERIFY(newKey().has_value());
        const APIKey made = *newKey();
        QTRY_VERIFY(buttonFor(members, u"revokeKey"_s, "keyName", made.name));
        QTest::mouseClick(buttonFor(members, u"revokeKey"_s, "keyName", made.name), Qt::LeftButton);
        QTRY_VERIFY(members->confirmation() && members->confirmation()->isVisible());
        QTest::mouseClick(button(members->confirmation(), u"confirmButton"_s), Qt::LeftButton);
        // Turns false whether the model drops the key or keeps it marked as revoked, so the test
        // does not depend on which of the two happens.
        const auto stillLive = [&] {
            const auto live = [&](const APIKey &key) { return key.id == made.id && !key.isRevoked; };
            return std::any_of(app.apiKeys().cbegin(), app.apiKeys().cend(), live);
        };
        QTRY_VERIFY(!stillLive());

        // AI: the company's key for runs on the server.
        auto *ai = qobject_cast<ClaudeSettingsView *>(showTab(SettingsTab::claude));
        QVERIFY(ai);
        QTRY_VERIFY(ai->findChild<QLineEdit *>(u"providerKeyField"_s));
        choose(ai->findChild<QComboBox *>(u"providerPicker"_s), u"OpenAI"_s);
        auto *keyField = ai->findChild<QLineEdit *>(u"providerKeyField"_s);
        QCOMPARE(keyField->echoMode(), QLineEdit::Password);
        keyField->setFocus();
        QTest::keyClicks(keyField, u"sk-test-e2e-5150-9d2f4a7c1b3e8f60"_s);
        // The button becomes usable through what was typed, so the test waits for it before
        // clicking.
        QTRY_VERIFY(button(ai, u"saveKeyButton"_s)->isEnabled());
        QTest::mouseClick(button(ai, u"saveKeyButton"_s), Qt::LeftButton);
        const auto hasOpenAIKey = [&] {
            const auto openAI = [](const AIKey &key) { return key.provider == AIProvider::openai; };
            // The server runs may not be loaded yet, so they are checked before their keys are
            // read.
            return app.serverRuns() && std::any_of(app.serverRuns()->keys.cbegin(), app.serverRuns()->keys.cend(), openAI);
        };
        // The message carries the errors of the model and of the key section, so a failure says
        // why the key was not saved.
        QTRY_VERIFY2(hasOpenAIKey(), qPrintable(app.actionError().value_or(u"no error"_s) + u" / "_s
                                                + ai->keySection()->error().value_or(u"no key error"_s)));
        // A saved key must not stay in the field. The picture is taken after this check, so it
        // shows the emptied field.
        QTRY_VERIFY(keyField->text().isEmpty());
        screenshot(*settingsWindow, u"settings-endtoend-ai-key"_s);

        // Routines: this computer carries them out in the background.
        auto *routines = qobject_cast<RoutinesSettingsView *>(showTab(SettingsTab::routines));
        QVERIFY(routines);
        auto *background = routines->findChild<QCheckBox *>(u"runInBackground"_s);
        QTRY_VERIFY(background->isEnabled());
        // Confirms that background runs start switched off, otherwise the click below would turn
        // them off.
        QVERIFY(!application->routines().isEnabled());
        QTest::mouseClick(background, Qt::LeftButton);
        QTRY_VERIFY(application->routines().isEnabled());
        QVERIFY(background->isChecked());
        // Switched off again so that the seeded routines are not carried out in the background
        // during the rest of the test.
        application->routines().setEnabled(false);

        // Tools: a tool that signs in through the browser, then its folders.
        auto *sources = qobject_cast<SourcesSettingsView *>(showTab(SettingsTab::sources));
        QVERIFY(sources);
        QTRY_VERIFY(button(sources, u"connectTool"_s) && button(sources, u"connectTool"_s)->isEnabled());
        const qsizetype connectionsBefore = app.connections().size();
        QTest::mouseClick(button(sources, u"connectTool"_s), Qt::LeftButton);
        QTRY_VERIFY(sources->toolPicker() && sources->toolPicker()->isVisible());
        screenshot(*sources->toolPicker()->window(), u"settings-endtoend-picker"_s);
        QWidget *dropbox = sources->toolPicker()->findChild<QWidget *>(u"toolChoice-dropbox"_s);
        QVERIFY(dropbox);
        QTest::mouseClick(dropbox, Qt::LeftButton, {}, QPoint(20, dropbox->height() / 2));
        // The connection is there before its set-up is complete, so the count rises by one ahead
        // of any choice of folders.
        QTRY_COMPARE(app.connections().size(), connectionsBefore + 1);
        QTRY_VERIFY(!desktop.urls.isEmpty());
        // The fake desktop records addresses, and the last one has to be the sign-in address given
        // to the service in seedSettings.
        QCOMPARE(desktop.urls.constLast(), QUrl(u"https://accounts.dropbox.example/authorize?client=wenlo"_s));
        QTRY_VERIFY(sources->setupSheet() && sources->setupSheet()->isVisible());
        // The sample signs in at once: the sheet moves on to the folders by itself.
        SourceSetupSheet *setup = sources->setupSheet();
        QTRY_VERIFY(std::holds_alternative<SourceSetup::ChoosingFolders>(setup->setup().step));
        // Kept because the sheet goes away when saved, while the id is needed for the folder check
        // and again for the documents menu.
        const QUuid added = setup->setup().connectionID;
        // The list of folders can arrive after the step has changed. constFirst needs a list that
        // is not empty, so the test waits for the first item.
        QTRY_VERIFY(!setup->findChildren<QAbstractButton *>(QRegularExpression(u"^folderPickerItem-"_s)).isEmpty());
        QAbstractButton *firstFolder
            = setup->findChildren<QAbstractButton *>(QRegularExpression(u"^folderPickerItem-"_s)).constFirst();
        QTest::mouseClick(firstFolder, Qt::LeftButton, {}, QPoint(10, firstFolder->height() / 2));
        screenshot(*setup, u"settings-endtoend-folders"_s);
        QTRY_VERIFY(button(setup, u"folderPickerSave"_s)->isEnabled());
        QTest::mouseClick(button(setup, u"folderPickerSave"_s), Qt::LeftButton);
        // From here on the old sheet pointer must not be used; it is set anew when the next tool
        // is connected.
        QTRY_VERIFY(!sources->setupSheet());
        // Asks the model for the connection on each try, because the folders reach it only after
        // the save.
        const auto hasFolders = [&] {
            const std::optional<Connection> connection = findConnection(app, added);
            return connection && !connection->folders.isEmpty();
        };
        QTRY_VERIFY(hasFolders());

        // A tool that takes a token, then the company it syncs.
        QTest::mouseClick(button(sources, u"connectTool"_s), Qt::LeftButton);
        QTRY_VERIFY(sources->toolPicker() && sources->toolPicker()->isVisible());
        auto *search = sources->toolPicker()->findChild<QLineEdit *>(u"toolSearch"_s);
        QTest::keyClicks(search, u"bookkeeping"_s);
        // Return in the search field picks the tool that was found, so this path needs no click on
        // a choice.
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_VERIFY(sources->setupSheet() && sources->setupSheet()->isVisible());
        setup = sources->setupSheet();
        // Checked without waiting: a tool that takes a token opens its sheet directly on that
        // step, with no browser in between.
        QVERIFY(std::holds_alternative<SourceSetup::EnteringToken>(setup->setup().step));
        auto *token = setup->findChild<QLineEdit *>(u"tokenEntryToken"_s);
        QVERIFY(token);
        QCOMPARE(token->echoMode(), QLineEdit::Password);
        token->setFocus();
        QTest::keyClicks(token, u"mirko-dummy-wafers"_s);
        screenshot(*setup, u"settings-endtoend-token"_s);
        QTest::mouseClick(button(setup, u"tokenEntryContinue"_s), Qt::LeftButton);
        // Both kinds of tool meet at this step, so from here the same picker and Save button serve
        // as for Dropbox.
        QTRY_VERIFY(std::holds_alternative<SourceSetup::ChoosingFolders>(setup->setup().step));
        QTRY_VERIFY(!setup->findChildren<QAbstractButton *>(QRegularExpression(u"^folderPickerItem-"_s)).isEmpty());
        QAbstractButton *company
            = setup->findChildren<QAbstractButton *>(QRegularExpression(u"^folderPickerItem-"_s)).constFirst();
        QTest::mouseClick(company, Qt::LeftButton, {}, QPoint(10, company->height() / 2));
        QTRY_VERIFY(button(setup, u"folderPickerSave"_s)->isEnabled());
        QTest::mouseClick(button(setup, u"folderPickerSave"_s), Qt::LeftButton);
        QTRY_VERIFY(!sources->setupSheet());

        // A connection's documents, from its "More" menu.
        QTRY_VERIFY(sources->row(added));
        QAction *documents = sources->row(added)->menu()->findChild<QAction *>(u"showDocuments"_s);
        QVERIFY(documents);
        documents->trigger();
        QTRY_VERIFY(sources->documentsSheet() && sources->documentsSheet()->isVisible());
        screenshot(*sources->documentsSheet(), u"settings-endtoend-documents"_s);
        QTest::mouseClick(button(sources->documentsSheet(), u"documentsDone"_s), Qt::LeftButton);
        QTRY_VERIFY(!sources->documentsSheet());

        // Activity: "Show older" reads the next page until there is none.
        auto *activity = qobject_cast<ActivitySettingsView *>(showTab(SettingsTab::activity));
        QVERIFY(activity);
        const auto shownRows = [&] { return activity->findChildren<QWidget *>(u"activityRow"_s).size(); };
        QTRY_COMPARE(shownRows(), 100);
        // The first click adds a full page, 100 + 100 = 200, and the second the remaining 30.
        // Waiting for the button each time keeps a click from landing before the previous page is
        // in.
        for (qsizetype expected : {200, eventCount}) {
            QTRY_VERIFY(button(activity, u"activityShowOlder"_s) && button(activity, u"activityShowOlder"_s)->isVisible());
            QTest::mouseClick(button(activity, u"activityShowOlder"_s), Qt::LeftButton);
            QTRY_COMPARE(shownRows(), expected);
        }
        QTRY_VERIFY(!button(activity, u"activityShowOlder"_s) || !button(activity, u"activityShowOlder"_s)->isVisible());
        screenshot(*settingsWindow, u"settings-endtoend-activity-end"_s);
        // Closing lets the settings view go, so the pointers to it and its tabs must not be used
        // again until they are set anew for the sign-out.
        settingsWindow->close();

        // The triggers: each routine's editor, in words and as JSON.
        LibraryView *library = window->findChild<LibraryView *>();
        // Selects the list of routines first and the entry second, waits for its page, then opens
        // the editor through the menu command, which is enabled only for an entry that can be
        // edited.
        const auto openEditor = [&](const QUuid &id) -> EditorSheet * {
            app.setSelection(SidebarItem::type(u"routine"_s));
            app.setSelectedEntityID(id);
            // QTRY_VERIFY returns without a value when it fails, which does not compile in a
            // lambda that returns a pointer. The small lambda around it takes that return; the
            // code after it runs on even so.
            [&] { QTRY_VERIFY(library->page() && library->page()->findChild<RoutineSection *>()); }();
            QAction *edit = menuAction(window, u"editEntryItem"_s);
            [&] { QTRY_VERIFY(edit && edit->isEnabled()); }();
            edit->trigger();
            [&] { QTRY_VERIFY(library->editorSheet() && library->editorSheet()->findChild<TriggerEditor *>()); }();
            return library->editorSheet();
        };
        // Returns once the sheet is gone, so pointers to the sheet or anything in it are stale
        // afterwards. Each part below therefore fetches its own.
        const auto save = [&](EditorSheet *sheet) {
            QAbstractButton *saveButton = button(sheet, u"editorSave"_s);
            QTRY_VERIFY(saveButton && saveButton->isEnabled());
            QTest::mouseClick(saveButton, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!library->editorSheet(), 10000);
        };

        // A schedule: monthly in words, then the time as JSON.
        EditorSheet *sheet = openEditor(seed.scheduled);
        TriggerEditor *trigger = sheet->findChild<TriggerEditor *>();
        // The text comes from the same function that names the frequencies, so the test does not
        // repeat the wording.
        choose(trigger->findChild<QComboBox *>(u"scheduleEvery"_s), RoutineTrigger::frequencyLabel(RoutineTrigger::Frequency::month));
        QTRY_VERIFY(trigger->trigger().asSchedule()
                    && trigger->trigger().asSchedule()->every == RoutineTrigger::Frequency::month);
        QTest::mouseClick(button(trigger, u"triggerEditJSON"_s), Qt::LeftButton);
        auto *json = trigger->findChild<QPlainTextEdit *>(u"triggerJSON"_s);
        // The JSON field can be found while it is still hidden, so the test waits until it is
        // visible before typing into it.
        QTRY_VERIFY(json->isVisible());
        replaceText(json,
            uR"({"schedule":{"at":"09:30","day":5,"every":"month","time_zone":"Europe/Oslo"}})"_s);
        screenshot(*sheet, u"settings-endtoend-trigger-json"_s);
        // Going back to words makes the editor take over what was typed as JSON, so the save below
        // proves that the switch keeps the day and the time.
        QTest::mouseClick(button(trigger, u"triggerEditWords"_s), Qt::LeftButton);
        save(sheet);
        // The weekday is empty because a monthly schedule goes by the day, here the 5th. Comparing
        // both sides as jsonText leaves spacing and key order in the typed text without effect.
        const RoutineTrigger monthly = RoutineTrigger::schedule(
            {RoutineTrigger::Frequency::month, QString(), 5, u"09:30"_s, u"Europe/Oslo"_s});
        QTRY_COMPARE(storedTrigger(*service, seed.scheduled)->jsonText(), monthly.jsonText());

        // An event: one more kind of event ticked in words.
        sheet = openEditor(seed.onEvent);
        trigger = sheet->findChild<TriggerEditor *>();
        auto *changed = trigger->findChild<QCheckBox *>(u"eventType-document.changed"_s);
        QVERIFY(changed && !changed->isChecked());
        // A check box reacts only over its box and label, and the widget can be wider than both.
        // The click therefore goes near the left edge, where the box is.
        QTest::mouseClick(changed, Qt::LeftButton, {}, QPoint(8, changed->height() / 2));
        QVERIFY(changed->isChecked());
        screenshot(*sheet, u"settings-endtoend-trigger-event"_s);
        save(sheet);
        // Both kinds must be there: the new one shows that the tick was saved, the old one that it
        // was not replaced.
        const auto waitsForBoth = [&] {
            const std::optional<RoutineTrigger> stored = storedTrigger(*service, seed.onEvent);
            return stored && stored->asEvent() && stored->asEvent()->types.contains(u"document.changed"_s)
                && stored->asEvent()->types.contains(u"connection.failed"_s);
        };
        QTRY_VERIFY(waitsForBoth());

        // A condition: a second filter in words, its value changed as JSON.
        sheet = openEditor(seed.onCondition);
        trigger = sheet->findChild<TriggerEditor *>();
        QTest::mouseClick(button(trigger, u"conditionAdd"_s), Qt::LeftButton);
        QTRY_COMPARE(trigger->findChildren<QWidget *>(u"conditionFilter"_s).size(), 2);
        // The routine was seeded with one filter, so after adding there are two and the last is
        // the new, empty one.
        QWidget *newFilter = trigger->findChildren<QWidget *>(u"conditionFilter"_s).constLast();
        choose(newFilter->findChild<QComboBox *>(u"filterField"_s), u"Name"_s);
        QLineEdit *second = newFilter->findChild<QLineEdit *>(u"filterValue"_s);
        second->setFocus();
        QTest::keyClicks(second, u"Acme"_s);
        screenshot(*sheet, u"settings-endtoend-trigger-condition"_s);
        QTest::mouseClick(button(trigger, u"triggerEditJSON"_s), Qt::LeftButton);
        json = trigger->findChild<QPlainTextEdit *>(u"triggerJSON"_s);
        // Finding Acme in the JSON shows that the filter filled in as words has been carried over,
        // so the edit below starts from the full trigger.
        QTRY_VERIFY(json->isVisible() && json->toPlainText().contains(u"Acme"_s));
        // The replacement works on a copy of the text, which is then typed in whole. Only the
        // first filter's value changes; Acme stays.
        replaceText(json, json->toPlainText().replace(u"Retail"_s, u"Wholesale"_s));
        // Saved straight from the JSON view, unlike the schedule, which went back to words first.
        // Between them they cover both ways of saving an edited JSON text.
        save(sheet);
        const auto bothFilters = [&] {
            const std::optional<RoutineTrigger> stored = storedTrigger(*service, seed.onCondition);
            // The size is checked before the filters are read by position. The order counts too:
            // the seeded filter stays first and the added one second.
            return stored && stored->asCondition() && stored->asCondition()->filters.size() == 2
                && stored->asCondition()->filters[0].value == u"Wholesale"
                && stored->asCondition()->filters[1].value == u"Acme";
        };
        QTRY_VERIFY(bothFilters());

        // Signing out from General leaves only General. Closing the window
        // let it go; the menu command makes it again.
        openSettings->trigger();
        QTRY_VERIFY(application->settingsView() && application->settingsView()->isVisible());
        // All three pointers are renewed, as the old ones belonged to the closed window. showTab
        // sees the new values through its references.
        settings = application->settingsView();
        settingsWindow = settings->window();
        tabs = settings->tabs();
        QWidget *general = showTab(SettingsTab::general);
        QVERIFY(general);
        QTest::mouseClick(button(general, u"signOutButton"_s), Qt::LeftButton);
        QTRY_COMPARE(settings->shownTabs(), QList<SettingsTab> {SettingsTab::general});
        screenshot(*settingsWindow, u"settings-endtoend-signed-out"_s);
    }

private:
    // Returns a copy, so the result stays usable when the model replaces its list of connections.
    static std::optional<Connection> findConnection(const AppModel &app, const QUuid &id)
    {
        for (const Connection &connection : app.connections())
            if (connection.id == id)
                return connection;
        return std::nullopt;
    }
};

QTEST_MAIN(TestSettingsEndToEnd)
#include "tst_settings_endtoend.moc"
