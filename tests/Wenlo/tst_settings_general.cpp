// The General tab inside the settings pane: the appearance and language
// pickers, the workspace and the person signed in, the workspace's language
// for admins and owners, and signing out.

#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/LanguageSwitch.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/SettingsView.h"
#include "WenloKit/AppModel/AppLanguage.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace wenlo;

namespace {

// Shows the whole settings pane at a fixed size and picks out its General tab. The tab belongs to
// the view, so the pointer isn't owned here, and it is null if the pane has no such tab. The
// fixture must outlive the pane, so tests declare it first.
struct Pane {
    explicit Pane(test::AppFixture &f) : view(f.environment())
    {
        view.resize(580, 540);
        view.show();
        general = view.findChild<GeneralSettingsView *>();
    }
    SettingsView view;
    GeneralSettingsView *general = nullptr;
};

// The account is prepared first and launched afterwards, so that the application signs in with
// this role and clearance. Other account fields, such as the name or the workspace language, have
// to be set before this call as well.
void signIn(test::AppFixture &f, Role role, Sensitivity clearance = Sensitivity::internal)
{
    f.sample->sampleAccount.role = role;
    f.sample->sampleAccount.clearance = clearance;
    test::awaited(f.app->launch());
    QTRY_VERIFY(f.app->phase().isSignedIn());
}

// Reads the label whether it is visible or not, so a test that cares about visibility asks shown()
// too.
QString text(const GeneralSettingsView &view, const char *name)
{
    return test::child<QLabel>(view, name)->text();
}

// Visibility is judged up to the General view, so it doesn't matter whether the window or tab is
// on screen. A hidden section in between makes everything inside it count as hidden.
bool shown(const GeneralSettingsView &view, const char *name)
{
    return test::child<QWidget>(view, name)->isVisibleTo(&view);
}

// Collects the visible texts in the picker's order; the data behind the entries, such as a
// language code, is not included.
QStringList items(const QComboBox &picker)
{
    QStringList result;
    for (int i = 0; i < picker.count(); ++i)
        result << picker.itemText(i);
    return result;
}

} // namespace

// The usual order is fixture, account, sign-in and then pane. Tests that change the account or the
// environment do so before the view is built.
class TestSettingsGeneral : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The appearance belongs to the whole application, and some tests end in dark. Resetting
        // it here also covers a test that stopped at a failed check.
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    // The pane is built without signing in, so the sections about the account must be hidden and
    // not merely blank.
    void signedOutShowsOnlyThePickers()
    {
        test::AppFixture f;
        Pane pane(f);
        QVERIFY(pane.general);
        QVERIFY(shown(*pane.general, "appearancePicker"));
        QVERIFY(shown(*pane.general, "languagePicker"));
        QVERIFY(shown(*pane.general, "notSignedIn"));
        QCOMPARE(text(*pane.general, "notSignedIn"), QStringLiteral("Not signed in."));
        for (const char *section : {"workspaceSection", "youSection"})
            QVERIFY(!shown(*pane.general, section));
        QVERIFY(!shown(*pane.general, "signOutButton"));
        // The order matters beyond this test: thePickersWriteTheSettings() picks "Dark" and
        // "Norsk" by index 2.
        QCOMPARE(items(*test::child<QComboBox>(*pane.general, "appearancePicker")),
            (QStringList {QStringLiteral("System default"), QStringLiteral("Light"), QStringLiteral("Dark")}));
        QCOMPARE(items(*test::child<QComboBox>(*pane.general, "languagePicker")),
            (QStringList {QStringLiteral("Same as workspace"), QStringLiteral("English"), QStringLiteral("Norsk")}));
        test::screenshot(pane.view, QStringLiteral("settings-general-signed-out"), QSize(580, 540));
    }

    void theAccountIsShown_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        // Name and e-mail are optional, so a row can tell a missing value from an empty one.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("roleText");
        QTest::addColumn<QString>("canSee");
        QTest::addColumn<bool>("languageEditable");
        const QString everyone = QStringLiteral("Everything anyone in the company can see");
        const QString everything = QStringLiteral("Everything, including admins and owners only");
        // Wrapped as optionals because Qt Test wants the streamed type to match the column's type
        // exactly; a bare QString wouldn't fit.
        const auto mira = std::optional(QStringLiteral("Mira Holt"));
        const auto mail = std::optional(QStringLiteral("mira@acme.example"));
        QTest::newRow("viewer, public") << Role::viewer << Sensitivity::public_ << mira << mail << QStringLiteral("Viewer") << everyone << false;
        QTest::newRow("editor, internal, no e-mail")
            << Role::editor << Sensitivity::internal << mira << std::optional<QString>() << QStringLiteral("Editor") << everyone << false;
        QTest::newRow("admin, restricted, no name")
            << Role::admin << Sensitivity::restricted << std::optional<QString>() << mail << QStringLiteral("Admin") << everything << true;
        // An owner with internal clearance still gets the text for everyone, so what a person can
        // see follows the clearance and not the role. Being allowed to change the language follows
        // the role: this row has true, the editor with the same clearance false.
        QTest::newRow("owner, internal, neither")
            << Role::owner << Sensitivity::internal << std::optional<QString>() << std::optional<QString>() << QStringLiteral("Owner")
            << everyone << true;
    }

    void theAccountIsShown()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, roleText);
        QFETCH(QString, canSee);
        QFETCH(bool, languageEditable);
        test::AppFixture f;
        // Set before signIn(), which launches the application with this account.
        f.sample->sampleAccount.userName = name;
        f.sample->sampleAccount.userEmail = email;
        signIn(f, role, clearance);
        Pane pane(f);
        const GeneralSettingsView &view = *pane.general;
        QVERIFY(!shown(view, "notSignedIn"));
        QCOMPARE(text(view, "workspaceName"), QStringLiteral("Acme"));
        QCOMPARE(text(view, "serverAddress"), QStringLiteral("https://wenlo.example"));
        auto *language = test::child<QComboBox>(view, "contentLanguagePicker");
        // The entry's data is the language code, which stays the same whatever language the names
        // are shown in.
        QCOMPARE(language->currentData().toString(), QStringLiteral("en"));
        QCOMPARE(language->isEnabled(), languageEditable);
        // A missing name or e-mail hides its label, so its text is compared only when there is a
        // value.
        QCOMPARE(shown(view, "userName"), name.has_value());
        QCOMPARE(shown(view, "userEmail"), email.has_value());
        if (name)
            QCOMPARE(text(view, "userName"), *name);
        if (email)
            QCOMPARE(text(view, "userEmail"), *email);
        QCOMPARE(text(view, "userRole"), roleText);
        QCOMPARE(text(view, "canSee"), canSee);
    }

    // The content languages by their names in the application's language.
    void theKnowledgeLanguagesAreNamed_data()
    {
        QTest::addColumn<QString>("localization");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English") << QStringLiteral("en")
                                 << QStringList {QStringLiteral("English"), QStringLiteral("Norwegian (Bokmål)"),
                                        QStringLiteral("Norwegian (Nynorsk)"), QStringLiteral("Swedish"), QStringLiteral("Danish"),
                                        QStringLiteral("Finnish"), QStringLiteral("German"), QStringLiteral("Dutch"),
                                        QStringLiteral("French"), QStringLiteral("Spanish")};
        // The same ten languages in the same order as in the English row, so the list is not
        // sorted by the translated names.
        QTest::newRow("Norwegian") << QStringLiteral("nb")
                                   << QStringList {QStringLiteral("Engelsk"), QStringLiteral("Norsk bokmål"),
                                          QStringLiteral("Norsk nynorsk"), QStringLiteral("Svensk"), QStringLiteral("Dansk"),
                                          QStringLiteral("Finsk"), QStringLiteral("Tysk"), QStringLiteral("Nederlandsk"),
                                          QStringLiteral("Fransk"), QStringLiteral("Spansk")};
    }

    void theKnowledgeLanguagesAreNamed()
    {
        QFETCH(QString, localization);
        QFETCH(QStringList, names);
        test::AppFixture f;
        signIn(f, Role::admin);
        // Changes a copy of the environment and builds the view straight from it, so the names
        // depend on this value and not on the language of the machine. The view needn't be shown
        // for its entries to be read.
        Environment env = f.environment();
        env.localization = localization;
        GeneralSettingsView view(env);
        QCOMPARE(items(*test::child<QComboBox>(view, "contentLanguagePicker")), names);
    }

    // An admin's choice goes to the server; the picker follows the account.
    void anAdminChangesTheKnowledgeLanguage()
    {
        test::AppFixture f;
        signIn(f, Role::admin);
        Pane pane(f);
        auto *picker = test::child<QComboBox>(*pane.general, "contentLanguagePicker");
        // Found by code, so the test doesn't depend on the entry's position.
        const int norwegian = picker->findData(QStringLiteral("nb"));
        picker->setCurrentIndex(norwegian);
        // setCurrentIndex() alone doesn't emit activated(), which Qt keeps for a choice by the
        // user. The test moves the index first and then emits the signal, as a real click would
        // leave things.
        Q_EMIT picker->activated(norwegian);
        // The account changes only after the answer, so it is waited for; the picker must already
        // agree with it at that point.
        QTRY_COMPARE(f.app->account()->workspace.contentLanguage, QStringLiteral("nb"));
        QCOMPARE(picker->currentData().toString(), QStringLiteral("nb"));
        QVERIFY(!f.app->actionError());
    }

    // A refused change is the application's error, and the picker shows the
    // workspace's language again.
    void aRefusedLanguageChangeGoesBack()
    {
        test::AppFixture f;
        // A viewer may not change the language, so the change is refused.
        signIn(f, Role::viewer);
        Pane pane(f);
        auto *picker = test::child<QComboBox>(*pane.general, "contentLanguagePicker");
        // As if the role had been lowered on the server while the tab was open.
        picker->setEnabled(true);
        const int swedish = picker->findData(QStringLiteral("sv"));
        picker->setCurrentIndex(swedish);
        Q_EMIT picker->activated(swedish);
        QTRY_VERIFY(f.app->actionError());
        // Compared without a wait: the picker has to be back on "en" by the time the error is set.
        QCOMPARE(picker->currentData().toString(), QStringLiteral("en"));
        QCOMPARE(f.app->account()->workspace.contentLanguage, QStringLiteral("en"));
        // The same refusal again, while its alert still stands.
        picker->setCurrentIndex(swedish);
        Q_EMIT picker->activated(swedish);
        // The error is still set from the first round, so it can't be what is waited for. The
        // picker stands on "sv" just before, so reaching "en" shows that it goes back even when
        // the error doesn't change.
        QTRY_COMPARE(picker->currentData().toString(), QStringLiteral("en"));
    }

    // A workspace language outside the list selects nothing and adds nothing.
    void anUnlistedLanguageSelectsNothing()
    {
        test::AppFixture f;
        // "pl" is not among the picker's entries, and it is set before the sign-in so that the
        // pane meets it from the start.
        f.sample->sampleAccount.workspace.contentLanguage = QStringLiteral("pl");
        signIn(f, Role::owner);
        Pane pane(f);
        auto *picker = test::child<QComboBox>(*pane.general, "contentLanguagePicker");
        // -1 is how QComboBox says that nothing is selected.
        QCOMPARE(picker->currentIndex(), -1);
        // Ten is the number of names listed in theKnowledgeLanguagesAreNamed_data(); adding the
        // unknown language would have made it eleven.
        QCOMPARE(picker->count(), 10);
    }

    // The pickers write their settings at once; the appearance applies to
    // the whole application and the language reaches the main window's switch.
    void thePickersWriteTheSettings()
    {
        test::AppFixture f;
        signIn(f, Role::editor);
        // Declared before the switch, so that it outlives the object that is given a pointer to
        // it.
        QWidget mainWindow;
        LanguageSwitch languageSwitch(*f.app, f.defaults, QStringLiteral("en"), [] {}, &mainWindow);
        mainWindow.show();
        // Nothing may be pending at the start, or the check after the language picker would prove
        // nothing.
        QTRY_VERIFY(!languageSwitch.pending());
        Pane pane(f);

        auto *appearance = test::child<QComboBox>(*pane.general, "appearancePicker");
        appearance->setCurrentIndex(2);
        Q_EMIT appearance->activated(2);
        // The setting is stored as a word and not as the index, so the stored value doesn't depend
        // on the order of the entries.
        QCOMPARE(f.defaults.value(appearanceKey()).toString(), QStringLiteral("dark"));
        // Reads the application's palette and not the pane's, which shows that the change reaches
        // every window.
        QVERIFY(isDark(QApplication::palette()));

        auto *language = test::child<QComboBox>(*pane.general, "languagePicker");
        language->setCurrentIndex(2);
        Q_EMIT language->activated(2);
        // The stored choice is "norwegian", while the switch reports the localization "nb" that it
        // leads to. Both are checked right after the signal, so neither may wait for the event
        // loop.
        QCOMPARE(f.defaults.value(appLanguageStorageKey()).toString(), QStringLiteral("norwegian"));
        QCOMPARE(languageSwitch.pending(), std::optional(QStringLiteral("nb")));
        // The switch may have opened a prompt about the new language; it is closed so that it
        // doesn't stay open for the rest of the test.
        if (languageSwitch.prompt())
            languageSwitch.prompt()->close();

        // A new tab starts from the stored choices.
        GeneralSettingsView again(f.environment());
        // The second view shares only the stored settings with the first, so index 2 in both
        // pickers must have been read from there.
        QCOMPARE(test::child<QComboBox>(again, "appearancePicker")->currentIndex(), 2);
        QCOMPARE(test::child<QComboBox>(again, "languagePicker")->currentIndex(), 2);
    }

    // Sign out acts at once; the pane keeps only General.
    void signingOutLeavesGeneral()
    {
        test::AppFixture f;
        signIn(f, Role::owner);
        Pane pane(f);
        QTest::mouseClick(test::child<QPushButton>(*pane.general, "signOutButton"), Qt::LeftButton);
        // The sign-out takes effect within the click, so there is no wait here; the pane drops its
        // other tabs afterwards, which is why the tab count is waited for.
        QVERIFY(!f.app->phase().isSignedIn());
        QTRY_COMPARE(pane.view.tabs()->count(), 1);
        // Looked up again instead of using pane.general, so the test doesn't rely on the tab
        // object surviving the change.
        auto *general = pane.view.findChild<GeneralSettingsView *>();
        QTRY_VERIFY(general && shown(*general, "notSignedIn"));
    }

    void screenshots_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("dark");
        // The row names end up in the screenshot names, so they must be unique and fit for a file
        // name.
        QTest::newRow("viewer-light") << Role::viewer << false;
        QTest::newRow("viewer-dark") << Role::viewer << true;
        QTest::newRow("owner-light") << Role::owner << false;
        QTest::newRow("owner-dark") << Role::owner << true;
    }

    void screenshots()
    {
        QFETCH(Role, role);
        QFETCH(bool, dark);
        test::AppFixture f;
        // The owner gets restricted clearance, so the pictures show both texts for what a person
        // can see.
        signIn(f, role, role == Role::owner ? Sensitivity::restricted : Sensitivity::internal);
        // Applied before the pane is built, so the view starts in the appearance it is pictured
        // in; cleanup() goes back to light.
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        Pane pane(f);
        // The tag of the current row completes the name, for example
        // "settings-general-owner-dark", so the four rows don't overwrite each other.
        test::screenshot(pane.view, QStringLiteral("settings-general-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
            QSize(580, 540));
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsGeneral)
#include "tst_settings_general.moc"
