/*
 * Pins the request that asks an assistant to write down what is known about a business object, and
 * the rules for when such a request applies. Business type keys map to entry type keys, the check
 * for existing objects goes through that mapping, and the prompt and the short message are built
 * from a display name, an object and an entry type. One test compares the whole prompt word for
 * word, and the data-driven ones vary the entry type and look only at the parts that depend on it.
 */
#include "TestSupport.h"

#include "WenloKit/Business/ObjectPrompt.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Sets just the key and the number of objects, the two things the rows of the object check vary.
BusinessType businessType(const char *key, qint64 objects)
{
    BusinessType type;
    type.key = QString::fromLatin1(key);
    type.objects = objects;
    return type;
}

EntityType entryType(const char *key, const char *name)
{
    EntityType type;
    type.key = QString::fromLatin1(key);
    type.name = QString::fromLatin1(name);
    return type;
}

// Written out again here so that a change of wording in the prompt fails a test. This text belongs
// to the entry type key "customer"; the other keys tried below get the product text.
const QString customerFocus = QStringLiteral(
    "who looks after them here, who matters there and why, how the relationship works, anything agreed, and how to "
    "work with them");
const QString productFocus = QStringLiteral("what it is, who it's for and why it helps, in our own words");

} // namespace

class TestObjectPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two business types, "sku" and "product", lead to the same entry type, so the mapping can't
    // be reversed to a single key. A key without an entry type gives an empty optional.
    void entryTypeKey_data()
    {
        QTest::addColumn<QString>("businessTypeKey");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("party") << QStringLiteral("party") << std::optional(QStringLiteral("customer"));
        QTest::newRow("sku") << QStringLiteral("sku") << std::optional(QStringLiteral("product"));
        QTest::newRow("product") << QStringLiteral("product") << std::optional(QStringLiteral("product"));
        // Keys are compared exactly, so "Party" is not "party".
        QTest::newRow("capital P") << QStringLiteral("Party") << std::optional<QString>();
        QTest::newRow("order") << QStringLiteral("order") << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional<QString>();
    }

    void entryTypeKey()
    {
        QFETCH(QString, businessTypeKey);
        // QTEST compares with the column named in its second argument, so the expectation needs no
        // QFETCH.
        QTEST(ObjectKnowledge::entryTypeKey(businessTypeKey), "expected");
    }

    void hasObjects_data()
    {
        QTest::addColumn<QString>("entryTypeKey");
        QTest::addColumn<QList<BusinessType>>("types");
        QTest::addColumn<bool>("expected");
        // The 5 orders don't count towards products; the 3 objects of "sku" decide the result.
        QTest::newRow("sku with objects") << QStringLiteral("product")
                                          << QList {businessType("order", 5), businessType("sku", 3)} << true;
        QTest::newRow("sku without objects") << QStringLiteral("product") << QList {businessType("sku", 0)} << false;
        // The 4 products belong to another entry type, and "party" maps to the right one but has 0
        // objects. Both conditions must hold for the same type.
        QTest::newRow("only products have objects")
            << QStringLiteral("customer") << QList {businessType("product", 4), businessType("party", 0)} << false;
        QTest::newRow("party for customer") << QStringLiteral("customer") << QList {businessType("party", 1)} << true;
        // "order" maps to no entry type, whatever the key asked for.
        QTest::newRow("unmapped type") << QStringLiteral("order") << QList {businessType("order", 9)} << false;
        QTest::newRow("no types") << QStringLiteral("product") << QList<BusinessType> {} << false;
    }

    void hasObjects()
    {
        QFETCH(QString, entryTypeKey);
        QFETCH(QList<BusinessType>, types);
        QTEST(ObjectKnowledge::hasObjects(entryTypeKey, types), "expected");
    }

    void promptWordForWord()
    {
        BusinessObject object;
        // Given in capitals but expected in small letters and without braces, both where the
        // object is introduced and in the list of objects to link.
        object.id = QUuid(QStringLiteral("6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2"));
        object.name = QStringLiteral("Ignored; the display name is passed in");
        const QString expected = QStringLiteral(
            "Let's write down what we know about Fjord AS (business-data object 6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2), "
            "beyond what our tools record.\n"
            "Read it with get_object, check what canon already says about it (get_object lists entries about it; "
            "search_canon), and search our documents and my email for it. Then propose a customer entry (type "
            "customer) with objects [\"6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2\"], so accepting it links them: who looks "
            "after them here, who matters there and why, how the relationship works, anything agreed, and how to work "
            "with them. Leave email addresses, phone numbers, amounts, addresses and invoices to the tools. Ask me what "
            "you can't find, one question at a time.");
        // The display name is passed separately from the object, and the expected text has no
        // trace of the object's own name.
        QCOMPARE(ObjectKnowledge::prompt(QStringLiteral("Fjord AS"), object, entryType("customer", "Customer")), expected);
    }

    void promptNamesTheEntryType_data()
    {
        QTest::addColumn<EntityType>("type");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("focus");
        QTest::newRow("product") << entryType("product", "Product")
                                 << QStringLiteral("propose a product entry (type product)") << productFocus;
        // The entry type's name is lowered throughout, "Key Account" to "key account", while the
        // key in brackets stays as it is. The key alone selects the focus, so renaming the type
        // doesn't change it.
        QTest::newRow("renamed customer type") << entryType("customer", "Key Account")
                                               << QStringLiteral("propose a key account entry (type customer)")
                                               << customerFocus;
        // The name is the usual one, but the key "Customer" doesn't match "customer" exactly, so
        // the product focus is used.
        QTest::newRow("key is exact") << entryType("Customer", "Customer")
                                      << QStringLiteral("propose a customer entry (type Customer)") << productFocus;
    }

    void promptNamesTheEntryType()
    {
        QFETCH(EntityType, type);
        QFETCH(QString, typeText);
        QFETCH(QString, focus);
        BusinessObject object;
        object.id = test::uuid(7);
        const QString text = ObjectKnowledge::prompt(QStringLiteral("Unnamed"), object, type);
        // The whole prompt is printed on failure, as the search alone wouldn't show what was
        // written instead.
        QVERIFY2(text.contains(typeText), qPrintable(text));
        // Matching the words on both sides of the focus makes sure that it is complete and has
        // nothing added before or after it.
        QVERIFY2(text.contains(QStringLiteral("links them: ") + focus + QStringLiteral(". Leave")), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("Let's write down what we know about Unnamed (business-data object ")));
    }

    void message()
    {
        QCOMPARE(ObjectKnowledge::message(QStringLiteral("Fjord AS")),
                 QStringLiteral("Let's write down what we know about Fjord AS."));
        // A name holding a placeholder is inserted as it stands.
        QCOMPARE(ObjectKnowledge::message(QStringLiteral("100%1 AS")),
                 QStringLiteral("Let's write down what we know about 100%1 AS."));
        // The comparisons above need the English text, so the locale changes only here and holds
        // until the slot ends.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(ObjectKnowledge::message(QStringLiteral("Fjord AS")),
                 QStringLiteral("La oss skrive ned det vi vet om Fjord AS."));
    }
};

WENLO_TEST_MAIN(TestObjectPrompt)
#include "tst_objectprompt.moc"
