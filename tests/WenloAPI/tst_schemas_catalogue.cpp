/*
 * Checks how four object catalogue types are read from JSON, written back and compared. The tables
 * name a type by a string, and the matching test slot passes a list that ties such strings to
 * template instances for the real types. A new row therefore works only if its type name is in the
 * list of the slot that runs it. Good input comes from fixtures, bad input is written inline and
 * must fail with a given error kind at a given path, and the equality rows state whether two JSON
 * texts decode to equal values.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/ObjectCatalogue.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

class TestSchemasCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixture name and the type table must be the same here and in roundTrips, which runs the
    // rows added here.
    void roundTrips_data()
    {
        test::addFixtureRows(u"schemas_object_catalogue"_qs, types());
    }
    void roundTrips() { test::runFixtureRow(u"schemas_object_catalogue"_qs, types()); }

    void readsWireNames()
    {
        const auto field = Wire::fromJson<ObjectFieldDef>(
            R"({"key":"k","label":"K","type":"enum","many":false,"role":"occurred_at","sensitivity":"restricted",)"
            R"("schemes":["org_no"],"custom":true})");
        // enum, like bool below, is a C++ keyword, so the enumerators have a leading underscore
        // that the wire text does not.
        QCOMPARE(field._type, ObjectFieldType::_enum);
        QCOMPARE(field.role, ObjectFieldDef::RolePayload::occurredAt);
        // QVERIFY returns from the slot on failure, which guards the dereference in the next line.
        QVERIFY(field.sensitivity);
        QCOMPARE(field.sensitivity->value1, Sensitivity::restricted);
        QCOMPARE(*field.schemes, QList {IdentifierScheme::orgNo});
        // The wrapper writes the bare text.
        QVERIFY(Wire::toJson(field).contains(R"("sensitivity":"restricted")"));
        // Adding an enumerator to IdentifierScheme means raising this count.
        QCOMPARE(allCases<IdentifierScheme>().size(), 7);
        QCOMPARE(wireName(ObjectFieldType::_bool), u"bool");
    }

    // Each row gives a label, a type name, the JSON, the error kind and the path to the fault.
    // Path steps are joined by slashes, and a list position reads "Index n", counted from zero.
    // For a missing key the path names that key.
    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("field without custom", "ObjectFieldDef", R"({"key":"k","label":"K","type":"text","many":false})",
                         Kind::keyNotFound, "custom");
        test::addFailure("field without many", "ObjectFieldDef", R"({"key":"k","label":"K","type":"text","custom":false})",
                         Kind::keyNotFound, "many");
        // "Enum" has the right JSON type but is no known value, so the kind is dataCorrupted and
        // not typeMismatch.
        test::addFailure("field type in capitals", "ObjectFieldDef",
                         R"({"key":"k","label":"K","type":"Enum","many":false,"custom":false})", Kind::dataCorrupted, "type");
        // value1 is a C++ member of the wrapper and must not show on the wire, so an object in its
        // place is a type mismatch.
        test::addFailure("sensitivity as an object", "ObjectFieldDef",
                         R"({"key":"k","label":"K","type":"text","many":false,"sensitivity":{"value1":"public"},"custom":false})",
                         Kind::typeMismatch, "sensitivity");
        test::addFailure("unknown sensitivity", "ObjectFieldDef",
                         R"({"key":"k","label":"K","type":"text","many":false,"sensitivity":"secret","custom":false})",
                         Kind::dataCorrupted, "sensitivity");
        // "email" is valid, so the error falls on the second entry, Index 1: orgNo is the C++
        // spelling, while the wire has org_no.
        test::addFailure("scheme in camel case", "ObjectFieldDef",
                         R"({"key":"k","label":"K","type":"text","many":false,"schemes":["email","orgNo"],"custom":false})",
                         Kind::dataCorrupted, "schemes/Index 1");
        // The label is present but null, which gives valueNotFound; leaving the key out would be
        // keyNotFound.
        test::addFailure("null choice label", "ObjectFieldDef",
                         R"({"key":"k","label":"K","type":"enum","many":false,"values":[{"key":"a","label":null}],"custom":false})",
                         Kind::valueNotFound, "values/Index 0/label");
        // An error in a nested field is not skipped: it fails the whole type and keeps the full
        // path down to the field.
        test::addFailure("one bad field fails the type", "ObjectType",
                         R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public",)"
                         R"("fields":[{"key":"k","label":"K","type":"colour","many":false,"custom":false}],"system":true,"version":1,"extension_version":1})",
                         Kind::dataCorrupted, "fields/Index 0/type");
        test::addFailure("type without fields", "ObjectType",
                         R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public",)"
                         R"("system":true,"version":1,"extension_version":1})",
                         Kind::keyNotFound, "fields");
        test::addFailure("version as text", "ObjectType",
                         R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public",)"
                         R"("fields":[],"system":true,"version":"1","extension_version":1})",
                         Kind::typeMismatch, "version");
        // 1.5 is a number, so this is dataCorrupted, unlike the quoted "1" above, which has the
        // wrong JSON type.
        test::addFailure("fractional version", "ObjectType",
                         R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public",)"
                         R"("fields":[],"system":true,"version":1.5,"extension_version":1})",
                         Kind::dataCorrupted, "version");
        test::addFailure("cardinality in capitals", "RelationKind",
                         R"({"key":"k","name":"n","inverse_name":"i","description":"","from":"a","to":"b","cardinality":"One","temporal":false,"system":false})",
                         Kind::dataCorrupted, "cardinality");
        test::addFailure("type change without moved fields", "TypeChange",
                         R"({"from_type":"a","to_type":"b","kept":[]})", Kind::keyNotFound, "moved_to_notes");
        // The fault is the root value itself, hence the empty path.
        test::addFailure("not an object", "TypeChange", R"([])", Kind::typeMismatch, "");
    }
    void failures()
    {
        test::checkFailure({test::failing<ObjectFieldDef>("ObjectFieldDef"), test::failing<ObjectType>("ObjectType"),
                            test::failing<RelationKind>("RelationKind"), test::failing<TypeChange>("TypeChange")});
    }

    void equality_data()
    {
        test::addEqualityColumns();
        // Holds the five required keys and no optional one, as the base for the rows below.
        const char *minimal = R"({"key":"k","label":"K","type":"text","many":false,"custom":false})";
        test::addEquality("absent and empty values differ", "ObjectFieldDef", minimal,
                          R"({"key":"k","label":"K","type":"text","many":false,"values":[],"custom":false})", false);
        // Null counts as absent, and neither key order nor an unknown key affects the result.
        test::addEquality("null reads as absent", "ObjectFieldDef", minimal,
                          R"({"custom":false,"values":null,"many":false,"type":"text","label":"K","key":"k","extra":1})", true);
        // One label has é as a single code point (c3 a9), the other as e plus a combining accent
        // (cc 81). A plain QString comparison would call them different. The literals are not raw
        // because a raw string would leave the \x escapes unread.
        test::addEquality("canonically equivalent labels", "ObjectFieldDef",
                          "{\"key\":\"k\",\"label\":\"Caf\xc3\xa9\",\"type\":\"text\",\"many\":false,\"custom\":false}",
                          "{\"key\":\"k\",\"label\":\"Cafe\xcc\x81\",\"type\":\"text\",\"many\":false,\"custom\":false}", true);
        test::addEquality("order of dimensions counts", "RelationKind",
                          R"({"key":"k","name":"n","inverse_name":"i","description":"","from":"a","to":"b","cardinality":"one","dimensions":["mass","count"],"temporal":false,"system":false})",
                          R"({"key":"k","name":"n","inverse_name":"i","description":"","from":"a","to":"b","cardinality":"one","dimensions":["count","mass"],"temporal":false,"system":false})",
                          false);
        // The closing brace is left off on purpose, so that each use can add its own ending.
        const char *type = R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public","fields":[],"system":true,"version":1,"extension_version":1)";
        // Absent and false are different values here. The joined byte arrays die at the end of the
        // statement, so their pointers must not be kept beyond the call.
        test::addEquality("newest first absent or false", "ObjectType", (QByteArray(type) + "}").constData(),
                          (QByteArray(type) + R"(,"newest_first":false})").constData(), false);
    }
    // TypeChange is not listed, as no equality row names it.
    void equality()
    {
        test::checkEquality({test::comparing<ObjectFieldDef>("ObjectFieldDef"), test::comparing<ObjectType>("ObjectType"),
                             test::comparing<RelationKind>("RelationKind")});
    }

private:
    // Shared by roundTrips_data and roundTrips, so that both see the same names.
    static test::TypeTable types()
    {
        return {test::roundTrip<TypeChange>("TypeChange"), test::roundTrip<ObjectType>("ObjectType"),
                test::roundTrip<ObjectFieldDef>("ObjectFieldDef"), test::roundTrip<RelationKind>("RelationKind")};
    }
};

WENLO_TEST_MAIN(TestSchemasCatalogue)
#include "tst_schemas_catalogue.moc"
