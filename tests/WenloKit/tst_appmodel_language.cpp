// The application's language choice and the localisation it leads to.

#include "TestSupport.h"

#include "WenloKit/AppModel/AppLanguage.h"

#include <QTemporaryDir>

using namespace wenlo;

// Checks two decisions: the localisation that follows from the user's choice and the workspace's
// content language, and the one picked from the stored preference and the system's language list.
// Both arrive at "nb" or "en", but the first can also give no code at all. The two table-driven
// tests take their rows from the matching _data slot. The tests that need settings open an ini
// file in a temporary folder, so nothing carries over between rows or from the machine.
class TestAppModelLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wireNames();
    void localizationCode_data();
    void localizationCode();
    void preferredLanguageIsOneCodeForTheNextStart();
    void preferredLocalization_data();
    void preferredLocalization();
};

void TestAppModelLanguage::wireNames()
{
    QCOMPARE(allCases<AppLanguage>(), (QList {AppLanguage::workspace, AppLanguage::english, AppLanguage::norwegian}));
    // The lookup is exact: the lower-case name finds its case, while a capital N gives no value
    // instead of some default choice.
    QCOMPARE(fromWireName<AppLanguage>(u"norwegian"), std::optional(AppLanguage::norwegian));
    QCOMPARE(fromWireName<AppLanguage>(u"Norwegian"), std::nullopt);
    QCOMPARE(appLanguageStorageKey(), QStringLiteral("appLanguage"));
}

void TestAppModelLanguage::localizationCode_data()
{
    QTest::addColumn<AppLanguage>("choice");
    QTest::addColumn<std::optional<QString>>("contentLanguage");
    QTest::addColumn<std::optional<QString>>("code");

    const auto text = [](const char *value) { return std::optional(QString::fromLatin1(value)); };
    QTest::newRow("english") << AppLanguage::english << text("nb") << text("en");
    // A fixed choice needs no workspace, so the missing content language does not matter here.
    QTest::newRow("norwegian, signed out") << AppLanguage::norwegian << std::optional<QString>() << text("nb");
    // Without a workspace to follow there is no code, which is different from falling back to
    // "en".
    QTest::newRow("workspace, signed out") << AppLanguage::workspace << std::optional<QString>()
                                           << std::optional<QString>();
    QTest::newRow("workspace nb") << AppLanguage::workspace << text("nb") << text("nb");
    // The codes "nn" and "no" both lead to "nb", the one Norwegian localisation.
    QTest::newRow("workspace nn") << AppLanguage::workspace << text("nn") << text("nb");
    QTest::newRow("workspace no") << AppLanguage::workspace << text("no") << text("nb");
    // Codes are compared with their case, so "NB" falls through to "en" just as "sv" does.
    QTest::newRow("workspace NB is not nb") << AppLanguage::workspace << text("NB") << text("en");
    QTest::newRow("workspace sv") << AppLanguage::workspace << text("sv") << text("en");
}

void TestAppModelLanguage::localizationCode()
{
    QFETCH(AppLanguage, choice);
    QFETCH(std::optional<QString>, contentLanguage);
    QFETCH(std::optional<QString>, code);
    // The slot of the same name hides the free function inside this class, so the namespace has to
    // be written out.
    QCOMPARE(wenlo::localizationCode(choice, contentLanguage), code);
}

void TestAppModelLanguage::preferredLanguageIsOneCodeForTheNextStart()
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Two languages are stored first, so the check shows that the whole list is replaced, not
    // added to.
    settings.setValue(preferredLanguagesKey(), QStringList {QStringLiteral("en"), QStringLiteral("de")});
    setPreferredLanguage(QStringLiteral("nb"), settings);
    QCOMPARE(settings.value(preferredLanguagesKey()).toStringList(), QStringList {QStringLiteral("nb")});
    // The stored "nb" wins over the system's "en-US".
    QCOMPARE(wenlo::preferredLocalization(settings, {QStringLiteral("en-US")}), QStringLiteral("nb"));
}

void TestAppModelLanguage::preferredLocalization_data()
{
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing offered") << QStringList {QStringLiteral("sv-SE"), QStringLiteral("de")}
                                     << QStringLiteral("en");
    QTest::newRow("none at all") << QStringList() << QStringLiteral("en");
    // "sv" is skipped, "nb-NO" matches "nb" despite its region, and the search ends before "en" is
    // reached.
    QTest::newRow("first offered wins") << QStringList {QStringLiteral("sv"), QStringLiteral("nb-NO"), QStringLiteral("en")}
                                        << QStringLiteral("nb");
    QTest::newRow("nynorsk reads Norwegian") << QStringList {QStringLiteral("nn-NO")} << QStringLiteral("nb");
    QTest::newRow("english") << QStringList {QStringLiteral("en-GB"), QStringLiteral("nb")} << QStringLiteral("en");
}

void TestAppModelLanguage::preferredLocalization()
{
    QFETCH(QStringList, system);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    // The file is new and holds no preference, so the result rests on the system list alone.
    const QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    QCOMPARE(wenlo::preferredLocalization(settings, system), expected);
}

WENLO_TEST_MAIN(TestAppModelLanguage)

#include "tst_appmodel_language.moc"
