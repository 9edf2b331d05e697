/*
 * Tests the JSON form of raw items, push and replay results and the mappings applied to source
 * objects. Fixture rows draw on one table of types built by a helper, while the failure and
 * equality slots list just the types their rows name. Mapping inputs contain further inputs, so
 * several tests are about nesting: independent copies, exact error paths and a tree that is too
 * deep. Payloads hold arbitrary JSON, and the tests check that the kind of each value survives
 * decoding and encoding.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/Ingest.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

class TestSchemasIngest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each call to types() builds the table anew, so the rows and the run that uses them agree
    // because both come from the same function.
    void roundTrips_data() { test::addFixtureRows(u"schemas_ingest"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_ingest"_qs, types()); }

    void payloadKeepsTheKindOfEveryValue()
    {
        // The payload holds 3 beside 3.5 and 1 beside "1", so a decoder that turned all numbers
        // into floating ones, or texts into numbers, would be noticed.
        const auto item = Wire::fromJson<RawItem>(
            R"({"source_object":"s","external_id":"e","payload":{"n":3,"x":3.5,"b":true,"z":null,"a":[1,"1"]}})");
        QVERIFY(item.payload);
        QVERIFY(item.payload->find(u"n")->isInteger());
        QVERIFY(item.payload->find(u"x")->isFloating());
        QVERIFY(item.payload->find(u"z")->isNull());
        // Object keys come out sorted, the payload's included, while the array keeps its order.
        // The null entry is written too, as it is a value and not a missing member.
        QCOMPARE(Wire::toJson(item),
                 QByteArray(R"({"external_id":"e","payload":{"a":[1,"1"],"b":true,"n":3,"x":3.5,"z":null},"source_object":"s"})"));
    }

    // The input is a tree: the second alternative under first joins two inputs of its own, and the
    // constant "c" is the second of those.
    void inputsNestByValue()
    {
        const auto input = Wire::fromJson<MappingInput>(
            R"({"first":[{"from":"a"},{"join":[{"from":"b"},{"const":"c"}],"sep":" "}]})");
        QVERIFY(input.first);
        QCOMPARE(input.first->size(), 2u);
        QCOMPARE(*input.first->at(1).join->at(1)._const, u"c"_qs);

        // The copy must own its whole tree. If the nested inputs were shared, the change to the
        // copy two levels down would show in the original too.
        MappingInput copy = input;
        copy.first->at(1).join->at(1)._const = u"changed"_qs;
        QCOMPARE(*input.first->at(1).join->at(1)._const, u"c"_qs);
        QVERIFY(!(copy == input));
    }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("payload as an array", "RawItem", R"({"source_object":"s","external_id":"e","payload":[]})",
                         Kind::typeMismatch, "payload");
        // The text contains valid JSON, but it is not unpacked: a payload must be an object in the
        // document itself.
        test::addFailure("payload as text", "RawItem", R"({"source_object":"s","external_id":"e","payload":"{}"})",
                         Kind::typeMismatch, "payload");
        // The value is a text as expected, so the type fits, and the failure lies in reading it as
        // a time.
        test::addFailure("unreadable update time", "RawItem",
                         R"({"source_object":"s","external_id":"e","source_updated_at":"yesterday"})",
                         Kind::dataCorrupted, "source_updated_at");
        test::addFailure("push result without pending", "PushResult",
                         R"({"stored":1,"unchanged":0,"stale":0,"changed":0,"with_issues":0})", Kind::keyNotFound,
                         "pending");
        test::addFailure("counts as text", "PushResult",
                         R"({"stored":"1","unchanged":0,"stale":0,"changed":0,"pending":0,"with_issues":0})",
                         Kind::typeMismatch, "stored");
        test::addFailure("unknown scheme", "Mapping",
                         R"({"object_type":"c","fields":[{"field":"f","scheme":"iban"}]})", Kind::dataCorrupted,
                         "fields/Index 0/scheme");
        test::addFailure("transform without op", "MappingInput", R"({"transforms":[{"pattern":"x"}]})",
                         Kind::keyNotFound, "transforms/Index 0/op");
        // Entries of the map must be texts. Null counts as a missing value and a number, in the
        // next row, as a wrong type; the path ends with the entry's key in both.
        test::addFailure("null in a map", "MappingInput", R"({"transforms":[{"op":"map","map":{"a":"b","c":null}}]})",
                         Kind::valueNotFound, "transforms/Index 0/map/c");
        test::addFailure("number in a map", "MappingInput", R"({"transforms":[{"op":"map","map":{"a":1}}]})",
                         Kind::typeMismatch, "transforms/Index 0/map/a");
        // The factor is carried as text, so even a plain JSON number is refused.
        test::addFailure("factor as a number", "MappingInput", R"({"transforms":[{"op":"scale","factor":0.5}]})",
                         Kind::typeMismatch, "transforms/Index 0/factor");
        // The path names each step down, with keys and indexes in turn, so that an error in a
        // nested mapping can be found. The wrong part is the number 1 given for from.
        test::addFailure("failure deep in the tree", "Mapping",
                         R"({"object_type":"c","fields":[{"field":"f","value":{"first":[{"join":[{"from":1}]}]}}]})",
                         Kind::typeMismatch, "fields/Index 0/value/first/Index 0/join/Index 0/from");
        // The inner mapping version lacks its creation time. The outer object has its own members
        // in place, so the path starts at mapping.
        test::addFailure("version without creation time", "SourceObject",
                         R"({"source_object":"s","keys":1,"records":1,"with_issues":0,"mapping":{"source_object":"s","version":1,"mapping":{"object_type":"c"}}})",
                         Kind::keyNotFound, "mapping/created_at");
    }
    void failures()
    {
        test::checkFailure({test::failing<RawItem>("RawItem"), test::failing<PushResult>("PushResult"),
                            test::failing<Mapping>("Mapping"), test::failing<MappingInput>("MappingInput"),
                            test::failing<SourceObject>("SourceObject")});
    }

    // Each of the 400 rounds opens an object and an array, which makes 800 open levels around the
    // innermost {}. The brackets balance, so depth is what has to be reported, as an ordinary
    // decoding error instead of exhausting the stack.
    void aDeepInputFailsCleanly()
    {
        QByteArray deep;
        for (int i = 0; i < 400; ++i)
            deep += R"({"join":[)";
        deep += "{}";
        for (int i = 0; i < 400; ++i)
            deep += "]}";
        QCOMPARE(test::decodingError<MappingInput>(deep).kind(), Kind::dataCorrupted);
    }

    void equality_data()
    {
        test::addEqualityColumns();
        test::addEquality("absent and empty payload", "RawItem", R"({"source_object":"s","external_id":"e"})",
                          R"({"source_object":"s","external_id":"e","payload":{}})", false);
        // An item that says nothing about deletion is not the same as one that says false, so the
        // two must not compare equal.
        test::addEquality("absent and false deleted", "RawItem", R"({"source_object":"s","external_id":"e"})",
                          R"({"source_object":"s","external_id":"e","deleted":false})", false);
        test::addEquality("payload keys in another order", "RawItem",
                          R"({"source_object":"s","external_id":"e","payload":{"a":1,"b":[true]}})",
                          R"({"source_object":"s","external_id":"e","payload":{"b":[true],"a":1}})", true);
        // 2 and 2.0 are equal as numbers but are kept as different kinds, and equality follows the
        // kind.
        test::addEquality("integer and floating payload", "RawItem",
                          R"({"source_object":"s","external_id":"e","payload":{"a":2}})",
                          R"({"source_object":"s","external_id":"e","payload":{"a":2.0}})", false);
        // Alternatives form a list in which position matters, in contrast to the map entries in
        // the next row, whose order plays no part.
        test::addEquality("order of alternatives", "MappingInput", R"({"first":[{"from":"a"},{"from":"b"}]})",
                          R"({"first":[{"from":"b"},{"from":"a"}]})", false);
        test::addEquality("map entries in another order", "MappingInput",
                          R"({"transforms":[{"op":"map","map":{"a":"1","b":"2"}}]})",
                          R"({"transforms":[{"op":"map","map":{"b":"2","a":"1"}}]})", true);
        test::addEquality("absent and empty rules", "Mapping", R"({"object_type":"c"})",
                          R"({"object_type":"c","fields":[]})", false);
    }
    void equality()
    {
        test::checkEquality({test::comparing<RawItem>("RawItem"), test::comparing<MappingInput>("MappingInput"),
                             test::comparing<Mapping>("Mapping")});
    }

private:
    // Not a slot, so Qt Test does not run it as a test. A type used in the fixtures needs an entry
    // here under the name the fixtures give it.
    static test::TypeTable types()
    {
        return {test::roundTrip<RawItem>("RawItem"),           test::roundTrip<PushResult>("PushResult"),
                test::roundTrip<ReplayResult>("ReplayResult"), test::roundTrip<Mapping>("Mapping"),
                test::roundTrip<MappingInput>("MappingInput"), test::roundTrip<MappingVersion>("MappingVersion"),
                test::roundTrip<SourceObject>("SourceObject")};
    }
};

WENLO_TEST_MAIN(TestSchemasIngest)
#include "tst_schemas_ingest.moc"
