/*
 * Tests the JSON form of entity types and their parts: field definitions, sources, guides, roles
 * and free field values. Table rows cover fixtures and expected decoding errors, with types looked
 * up by a text name. The other tests deal mostly with field values, which have four possible
 * shapes, tried in a fixed order, and with how values are compared, hashed and copied.
 * Enumerations are checked for their order and their names on the wire.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/EntityTypes.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<EntityType>("EntityType"),   test::roundTrip<FieldDef>("FieldDef"),
    test::roundTrip<Source>("Source"),           test::roundTrip<Fields>("Fields"),
    test::roundTrip<DraftingGuide>("DraftingGuide"),
};

// The names are labels that the failure rows refer to, and "roles" stands for a list of roles
// rather than a single type.
const std::map<QString, test::Failing> failing {
    test::failing<EntityType>("EntityType"), test::failing<FieldDef>("FieldDef"),
    test::failing<Source>("Source"),         test::failing<Fields>("Fields"),
    test::failing<Example>("Example"),       test::failing<QList<Role>>("roles"),
};

} // namespace

class TestSchemasEntityTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_entity_types"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_entity_types"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        // Complete except for the guide. The key is required even though its content is not: the
        // last test decodes the same document with an empty guide.
        const char *guideless = R"({"key":"k","name":"n","plural_name":"p","description":"d","icon":"i",)"
                                R"("singleton":false,"default_sensitivity":"public","fields":[],"system":false})";
        test::addFailure("entry type without guide", "EntityType", guideless, Kind::keyNotFound, "guide");
        test::addFailure("field definition without essential", "FieldDef",
                         R"({"key":"k","label":"l","kind":"text"})", Kind::keyNotFound, "essential");
        test::addFailure("unknown field kind", "FieldDef",
                         R"({"key":"k","label":"l","kind":"rich_text","essential":true})", Kind::dataCorrupted, "kind");
        test::addFailure("example without dont", "Example", R"({"do":"a"})", Kind::keyNotFound, "dont");
        test::addFailure("source of kind email", "Source", R"({"kind":"email","title":"t"})", Kind::dataCorrupted, "kind");
        // The list is the whole document, so the path begins with the index. "viewer" passes at
        // index 0, and "Admin" fails because role names are matched with their case.
        test::addFailure("role in capitals", "roles", R"(["viewer","Admin"])", Kind::dataCorrupted, "Index 1");
        test::addFailure("role not a text", "roles", R"([1])", Kind::typeMismatch, "Index 0");
        test::addFailure("field value true", "Fields", R"({"a":true})", Kind::valueNotFound, "a");
        // A single example is not a field value on its own; examples are accepted inside a list.
        test::addFailure("field value object", "Fields", R"({"a":{"do":"x","dont":"y"}})", Kind::valueNotFound, "a");
        test::addFailure("field value null", "Fields", R"({"a":"x","b":null})", Kind::valueNotFound, "b");
        // A list has to be of one sort. The object rules out a list of texts and the "x" rules out
        // a list of examples, so no shape remains.
        test::addFailure("texts mixed with examples", "Fields", R"({"a":["x",{"do":"x","dont":"y"}]})",
                         Kind::valueNotFound, "a");
    }
    void failures() { test::checkFailure(failing); }

    // The expected number is the position of the shape: 0 for text, 1 for number, 2 for a list of
    // texts and 3 for a list of examples.
    void fieldValuesTakeTheFirstFittingShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("shape");
        // The digit is in quotes, so it stays a text and is not turned into a number.
        QTest::newRow("text") << QByteArray(R"("3")") << 0;
        QTest::newRow("whole number") << QByteArray("3") << 1;
        QTest::newRow("fraction") << QByteArray("2.5") << 1;
        // An empty list would fit both list shapes. The texts come before the examples, so
        // position 2 wins, and changing the order of the shapes would change this result.
        QTest::newRow("empty list is texts") << QByteArray("[]") << 2;
        QTest::newRow("texts") << QByteArray(R"(["a"])") << 2;
        QTest::newRow("examples") << QByteArray(R"([{"do":"a","dont":"b"}])") << 3;
    }
    void fieldValuesTakeTheFirstFittingShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, shape);
        const auto value = Wire::fromJson<FieldValue>(json);
        QCOMPARE(int(value.value.index()), shape);
    }

    void fieldValueFailureCarriesEveryAttempt()
    {
        const auto error = test::decodingError<FieldValue>("true");
        QCOMPARE(error.kind(), Kind::valueNotFound);
        // One error is kept for each of the four shapes, in the order tried. The first comes from
        // reading true as a text.
        QCOMPARE(error.underlyingErrors().size(), 4);
        QCOMPARE(error.underlyingErrors().at(0).kind(), Kind::typeMismatch);
    }

    void aFieldDefinitionWritesOnlyWhatItHolds()
    {
        const FieldDef definition {u"k"_qs, u"L"_qs, FieldKind::email, true};
        QCOMPARE(Wire::toJson(definition), QByteArray(R"({"essential":true,"key":"k","kind":"email","label":"L"})"));
    }

    void enumerationsListTheirCasesInOrder()
    {
        QCOMPARE(allCases<Role>(), (QList {Role::viewer, Role::editor, Role::admin, Role::owner}));
        // The C++ name has an underscore because public is a keyword; the wire name goes without
        // it.
        QCOMPARE(wireName(Sensitivity::_public), u"public");
        QCOMPARE(wireName(FieldKind::metricDefinition), u"metric_definition");
        QCOMPARE(fromWireName<FieldKind>(u"trigger_definition"), FieldKind::triggerDefinition);
        // A name that matches no case gives an empty result, and a difference in case is enough
        // for that.
        QVERIFY(!fromWireName<Role>(u"Admin"));
        QCOMPARE(allCases<Source::KindPayload>().size(), 4);
        // The keys follow key, name, plural_name and are not sorted: in alphabetical order, index
        // 2 would be "fields".
        QCOMPARE(Wire::codingKeys<EntityType>().at(2), u"plural_name"_qs);
    }

    void fieldValuesCompareByShapeAndHashByPosition()
    {
        const FieldValue text(u"3"_qs);
        const FieldValue number(3.0);
        QVERIFY(!(text == number));
        QVERIFY(FieldValue(QList<QString> {}) == FieldValue(QList<QString> {}));
        // Both lists are empty, yet their shapes differ, so the position takes part in the
        // comparison. The hash has to mix it in as well to keep the two apart in the next check.
        QVERIFY(!(FieldValue(QList<QString> {}) == FieldValue(QList<Example> {})));
        QVERIFY(qHash(FieldValue(QList<QString> {}), 1) != qHash(FieldValue(QList<Example> {}), 1));

        // Field maps compare and hash regardless of the order of their keys.
        const auto first = Wire::fromJson<Fields>(R"({"a":"x","b":[{"do":"1","dont":"2"}]})");
        const auto second = Wire::fromJson<Fields>(R"({"b":[{"do":"1","dont":"2"}],"a":"x"})");
        QVERIFY(first == second);
        // Hashes can be compared only under the same seed. Equal maps must hash alike, so the hash
        // may not depend on the order in which the keys were read.
        QCOMPARE(qHash(first, 4), qHash(second, 4));
        // One text deep inside an example differs, which shows that the comparison goes down to
        // the list elements.
        const auto other = Wire::fromJson<Fields>(R"({"b":[{"do":"1","dont":"3"}],"a":"x"})");
        QVERIFY(!(first == other));
    }

    void guideIsComparedByItsMembers()
    {
        EntityType a = Wire::fromJson<EntityType>(
            R"({"key":"k","name":"n","plural_name":"p","description":"d","icon":"i","singleton":false,)"
            R"("default_sensitivity":"public","fields":[],"system":false,"guide":{}})");
        EntityType b = a;
        // Sets an empty list where the copy had nothing. That alone makes the types differ, and
        // reset() below makes them equal again.
        b.guide.avoid = QList<QString> {};
        QVERIFY(!(a == b));
        QVERIFY(qHash(a, 2) != qHash(b, 2));
        b.guide.avoid.reset();
        QVERIFY(a == b);
    }
};

WENLO_TEST_MAIN(TestSchemasEntityTypes)
#include "tst_schemas_entity_types.moc"
