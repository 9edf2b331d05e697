/*
 * Checks the account domain types: converting roles and sensitivities to and from wire strings,
 * who may assign which role, localised labels, API key kinds and the workspace's content
 * languages. Where a slot has a partner ending in _data, QtTest calls the partner first to fill a
 * table, then runs the slot once per row. The slots share no fields, so each builds its own input
 * and none relies on another having run. Texts that depend on language are compared while a locale
 * scope object is alive.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/Account.h"

#include <QtTest>

using namespace wenlo;

// QtTest finds the tests through the meta-object, as private slots. A slot ending in _data is not
// run as a test itself; its name must match the test's exactly, or the rows are not found.
class TestAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roles_data()
    {
        // Values streamed into a row must follow the column order and types declared here, since
        // QtTest checks them only at run time.
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<Role>>("assignable");
        QTest::addColumn<bool>("adminOrOwner");
        QTest::newRow("viewer") << Role::viewer << QStringLiteral("viewer") << QStringLiteral("Viewer")
                                << QList<Role> {Role::viewer} << false;
        // The last two columns show the pattern: a role can assign itself and those before it, and
        // the flag turns true from admin upwards. Editor therefore gets viewer and editor, and
        // false.
        QTest::newRow("editor") << Role::editor << QStringLiteral("editor") << QStringLiteral("Editor")
                                << QList<Role> {Role::viewer, Role::editor} << false;
        QTest::newRow("admin") << Role::admin << QStringLiteral("admin") << QStringLiteral("Admin")
                               << QList<Role> {Role::viewer, Role::editor, Role::admin} << true;
        QTest::newRow("owner") << Role::owner << QStringLiteral("owner") << QStringLiteral("Owner")
                               << QList<Role> {Role::viewer, Role::editor, Role::admin, Role::owner} << true;
    }

    void roles()
    {
        QFETCH(Role, role);
        QFETCH(QString, wire);
        QFETCH(QList<Role>, assignable);

        QCOMPARE(wireString(role), wire);
        // Parsing yields an optional, so an unrecognised wire string would fail here as an empty
        // value instead of passing as some default role.
        QCOMPARE(fromWireName<Role>(wire), role);
        // QTEST fetches the expected column by name, which is why label and adminOrOwner have no
        // QFETCH above.
        QTEST(roleLabel(role), "label");
        QTEST(isAdminOrOwner(role), "adminOrOwner");

        // What the invite sheet offers: every role, in order, that this one can assign.
        QList<Role> offered;
        // List comparison is order-sensitive, so this also pins the order of allCases. For admin
        // the loop keeps viewer, editor and admin, and drops owner.
        for (Role other : allCases<Role>())
            if (canAssign(role, other))
                offered.append(other);
        QCOMPARE(offered, assignable);
    }

    void roleFromText()
    {
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas in the list would otherwise split the macro's arguments.
        QCOMPARE(allCases<Role>(), (QList<Role> {Role::viewer, Role::editor, Role::admin, Role::owner}));
        // Parsing is exact: a capital letter, a leading space or empty text gives no role, with no
        // trimming or case folding.
        QCOMPARE(fromWireName<Role>(u"Admin"), std::nullopt);
        QCOMPARE(fromWireName<Role>(u" owner"), std::nullopt);
        QCOMPARE(fromWireName<Role>(u""), std::nullopt);
    }

    void roleLabelsInNorwegian()
    {
        // The scope object needs a name to live until the end of the function; an unnamed
        // temporary would be destroyed before the comparisons.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(roleLabel(Role::viewer), QStringLiteral("Leser"));
        QCOMPARE(roleLabel(Role::owner), QStringLiteral("Eier"));
    }

    void sensitivity()
    {
        QCOMPARE(allCases<Sensitivity>(),
                 (QList<Sensitivity> {Sensitivity::public_, Sensitivity::internal, Sensitivity::restricted}));
        // The enumerators must stay declared from least to most restricted, because code can
        // compare them with the less-than operator.
        QVERIFY(Sensitivity::public_ < Sensitivity::internal);
        QVERIFY(Sensitivity::internal < Sensitivity::restricted);
        QCOMPARE(fromWireName<Sensitivity>(u"public"), Sensitivity::public_);
        QCOMPARE(wireString(Sensitivity::public_), QStringLiteral("public"));
        // The underscore exists only in C++, where public is a keyword. It must not leak into the
        // wire form, so the enumerator's own spelling is rejected.
        QCOMPARE(fromWireName<Sensitivity>(u"public_"), std::nullopt);
        QCOMPARE(fromWireName<Sensitivity>(u"Restricted"), std::nullopt);
    }

    void sensitivityVisibility_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Sensitivity>("sensitivity");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("explanation");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        QTest::newRow("public") << en << Sensitivity::public_ << QStringLiteral("Anyone in the company")
                                << QStringLiteral("Anyone in the company can see it.");
        // Internal shares both texts with public; restricted is the level that reads differently.
        QTest::newRow("internal") << en << Sensitivity::internal << QStringLiteral("Anyone in the company")
                                  << QStringLiteral("Anyone in the company can see it.");
        QTest::newRow("restricted") << en << Sensitivity::restricted << QStringLiteral("Admins and owners only")
                                    << QStringLiteral("Only admins and owners can see it.");
        QTest::newRow("nb internal") << nb << Sensitivity::internal << QStringLiteral("Alle i selskapet")
                                     << QStringLiteral("Alle i selskapet kan se den.");
        QTest::newRow("nb restricted") << nb << Sensitivity::restricted
                                       << QStringLiteral("Bare administratorer og eiere")
                                       << QStringLiteral("Bare administratorer og eiere kan se den.");
        // No German catalogue: the English text stands.
        QTest::newRow("de falls back") << QStringLiteral("de_DE") << Sensitivity::restricted
                                       << QStringLiteral("Admins and owners only")
                                       << QStringLiteral("Only admins and owners can see it.");
    }

    void sensitivityVisibility()
    {
        QFETCH(QString, locale);
        QFETCH(Sensitivity, sensitivity);
        // Braces matter here: with parentheses, QLocale(locale) would be read as a parameter
        // declaration and the line would declare a function instead of creating the scope.
        test::LocaleScope scope {QLocale(locale)};
        QTEST(visibilityTitle(sensitivity), "title");
        QTEST(visibilityExplanation(sensitivity), "explanation");
    }

    void apiKeyIsSession()
    {
        APIKey key;
        // A default-constructed key must not count as a session; the kind has to be set
        // explicitly.
        QVERIFY(!key.isSession());
        key.kind = APIKey::Kind::session;
        QVERIFY(key.isSession());
        key.kind = APIKey::Kind::aiTool;
        QVERIFY(!key.isSession());
    }

    void contentLanguageName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("English");
        QTest::newRow("nb") << QStringLiteral("nb") << QStringLiteral("Norwegian (Bokmål)");
        QTest::newRow("nn") << QStringLiteral("nn") << QStringLiteral("Norwegian (Nynorsk)");
        // Spanish is the final entry of the language table, so this row shows that the lookup
        // reaches the end.
        QTest::newRow("last row") << QStringLiteral("es") << QStringLiteral("Spanish");
        // A code without an exact match comes back unchanged as its own name. That covers capitals
        // and regional forms too: nb-NO is not shortened to nb here, unlike in
        // preferredContentLanguage.
        QTest::newRow("unsupported") << QStringLiteral("pt") << QStringLiteral("pt");
        QTest::newRow("capitals") << QStringLiteral("EN") << QStringLiteral("EN");
        QTest::newRow("regional form") << QStringLiteral("nb-NO") << QStringLiteral("nb-NO");
        QTest::newRow("empty") << QString() << QString();
    }

    void contentLanguageName()
    {
        QFETCH(QString, code);
        Workspace workspace;
        workspace.contentLanguage = code;
        QTEST(workspace.contentLanguageName(), "name");
        // The name tells the assistant which language to write: never localised.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        // Same expected column as before the locale switch, so a translated name would fail here.
        QTEST(workspace.contentLanguageName(), "name");
    }

    void contentLanguageTable()
    {
        QStringList codes;
        for (const auto &language : Workspace::contentLanguages())
            codes.append(language.code);
        // Adding, removing or reordering a language means updating this list, as the order is
        // compared too.
        QCOMPARE(codes, (QStringList {QStringLiteral("en"), QStringLiteral("nb"), QStringLiteral("nn"), QStringLiteral("sv"),
                                      QStringLiteral("da"), QStringLiteral("fi"), QStringLiteral("de"), QStringLiteral("nl"),
                                      QStringLiteral("fr"), QStringLiteral("es")}));
    }

    void preferredContentLanguage_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Bokmål for Norway") << QStringList {QStringLiteral("nb-NO"), QStringLiteral("en-US")}
                                           << QStringLiteral("nb");
        // The generic code no is not in the table, yet it must resolve to nb, with or without a
        // region.
        QTest::newRow("no") << QStringList {QStringLiteral("no")} << QStringLiteral("nb");
        QTest::newRow("no-NO") << QStringList {QStringLiteral("no-NO"), QStringLiteral("sv")} << QStringLiteral("nb");
        QTest::newRow("Nynorsk for Norway") << QStringList {QStringLiteral("nn-NO")} << QStringLiteral("nn");
        // The user's order decides: en-GB is reduced to en and wins although nb is an exact match
        // further on.
        QTest::newRow("first supported wins") << QStringList {QStringLiteral("en-GB"), QStringLiteral("nb")}
                                              << QStringLiteral("en");
        QTest::newRow("unsupported then Swedish") << QStringList {QStringLiteral("pt-BR"), QStringLiteral("sv-SE")}
                                                  << QStringLiteral("sv");
        QTest::newRow("only unsupported") << QStringList {QStringLiteral("pt-BR"), QStringLiteral("ja")}
                                          << QStringLiteral("en");
        // An entry too short to be a language code is skipped, not treated as the end of the
        // search, so de-AT still gives de.
        QTest::newRow("shorter than two") << QStringList {QStringLiteral("n"), QStringLiteral("de-AT")}
                                          << QStringLiteral("de");
        // No table entry matches nds, and nothing follows it, so the result is the English
        // fallback, as for an empty list.
        QTest::newRow("three-letter code") << QStringList {QStringLiteral("nds-DE")} << QStringLiteral("en");
        QTest::newRow("empty list") << QStringList {} << QStringLiteral("en");
    }

    void preferredContentLanguage()
    {
        QFETCH(QStringList, preferred);
        // The namespace is required: inside the class the plain name finds this slot, which takes
        // no arguments, and hides the function under test.
        QTEST(wenlo::preferredContentLanguage(preferred), "expected");
    }
};

// Because Q_OBJECT is used in a .cpp file, the moc output must be included after the class
// definition; without it the meta-object code would be missing at link time.
WENLO_TEST_MAIN(TestAccount)
#include "tst_account.moc"
