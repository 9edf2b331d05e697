/*
 * Checks how business objects, their summaries and their relation groups are read from JSON,
 * written back and compared. The helpers build a complete object as text and let a test add or
 * override members, so a row shows little more than the part it is about. Rows filled by the _data
 * slots carry a type name, which the slot of the plain name looks up in its own table. One further
 * test reads an object and a linked record directly and inspects single members.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/BusinessObjects.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// An object with every collection empty, with the given members spliced in.
QByteArray object(const char *more = "")
{
    // An added member starts with a comma and may repeat a key from the base. For
    // ,"sources":{"name":1} the empty "sources" comes first and the later one is what gets read.
    return QByteArray(R"({"id":"o","object_type":"customer","display_name":"O","sensitivity":"internal","values":{},)"
                      R"("sources":{},"records":[],"relations":[],"relation_groups":[],"canon":[],)"
                      R"("created_at":"2026-01-01T00:00:00Z","updated_at":"2026-01-01T00:00:00Z")")
        + more + "}";
}

// Wraps the given members in a one-element relations list and passes that on to object(). Unlike
// there, the text must not start with a comma and must not be empty, because the fixed part
// already ends in one.
QByteArray relation(const char *more)
{
    // The joined text is a temporary that lives until the return statement is done, long enough
    // for object() to copy it.
    return object((QByteArray(R"(,"relations":[{"kind":"buys","outgoing":true,"name":"buys",)"
                              R"("other":{"id":"p","object_type":"product","display_name":"P","records":1},)")
                   + more + "}]")
                      .constData());
}

} // namespace

class TestSchemasObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data() { test::addFixtureRows(u"schemas_business_objects"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_business_objects"_qs, types()); }

    void readsTheObject()
    {
        // The relation leaves out quantity, via_record and id, which are checked as absent further
        // down.
        const auto value = Wire::fromJson<Object>(relation(R"("valid_from":"","valid_to":"2026-12-31","origin":"agent")"));
        QCOMPARE(value.relations.size(), 1);
        const auto &first = value.relations.first();
        QCOMPARE(first.origin, Object::RelationsPayloadPayload::OriginPayload::agent);
        // An open bound stays an empty text, on the way in and out.
        QCOMPARE(first.validFrom, QString());
        // QString() equals any empty text, so the comparison above cannot tell a null string from
        // an empty one. The written form settles that the key is kept with "" and not dropped.
        QVERIFY(Wire::toJson(value).contains(R"("valid_from":"")"));
        QVERIFY(!first.quantity && !first.viaRecord && !first.id);

        // A linked record can be read by itself, without an object around it.
        const auto linked = Wire::fromJson<Object::RecordsPayloadPayload>(
            R"({"record_id":"r","connection_id":"c","connection_name":"Shop","source_object":"order","external_id":"1",)"
            R"("deleted":true,"values":{},"updated_at":"2026-01-01T00:00:00Z","method":"split","rule":"",)"
            R"("linked_at":"2026-01-01T00:00:00Z"})");
        QCOMPARE(linked.method, Object::RecordsPayloadPayload::MethodPayload::split);
        // new is a C++ keyword, so the enumerator carries an underscore while the wire text stays
        // plain.
        QCOMPARE(Wire::toJson(Object::RecordsPayloadPayload::MethodPayload::_new), QByteArray(R"("new")"));
    }

    void failures_data()
    {
        test::addFailureColumns();
        // Written out in full because object() can add or override a member but not take one away.
        test::addFailure("without relation groups", "Object",
                         R"({"id":"o","object_type":"c","display_name":"O","sensitivity":"public","values":{},"sources":{},)"
                         R"("records":[],"relations":[],"canon":[],"created_at":"2026-01-01T00:00:00Z","updated_at":"2026-01-01T00:00:00Z"})",
                         Kind::keyNotFound, "relation_groups");
        test::addFailure("number as a source", "Object", object(R"(,"sources":{"name":1})").constData(),
                         Kind::typeMismatch, "sources/name");
        // A null gives valueNotFound where the number in the row above gives typeMismatch.
        test::addFailure("null as a source", "Object", object(R"(,"sources":{"name":null})").constData(),
                         Kind::valueNotFound, "sources/name");
        // Enum texts are matched by case: "split" is read in readsTheObject(), "Split" is refused.
        test::addFailure("unknown method", "Object",
                         object(R"(,"records":[{"record_id":"r","connection_id":"c","connection_name":"n","source_object":"s",)"
                                R"("external_id":"e","deleted":false,"values":{},"updated_at":"2026-01-01T00:00:00Z","method":"Split",)"
                                R"("rule":"","linked_at":"2026-01-01T00:00:00Z"}])")
                             .constData(),
                         Kind::dataCorrupted, "records/Index 0/method");
        // An open bound has to be sent as "". Leaving the key out fails here with keyNotFound, and
        // a null in the next row with valueNotFound.
        test::addFailure("relation without valid_to", "Object",
                         relation(R"("valid_from":"","origin":"record")").constData(), Kind::keyNotFound,
                         "relations/Index 0/valid_to");
        test::addFailure("null bound", "Object",
                         relation(R"("valid_from":null,"valid_to":"","origin":"record")").constData(),
                         Kind::valueNotFound, "relations/Index 0/valid_from");
        // relation() has already set outgoing to true; the repeated key overrides it with a text.
        test::addFailure("outgoing as text", "Object",
                         relation(R"("valid_from":"","valid_to":"","origin":"record","outgoing":"yes")").constData(),
                         Kind::typeMismatch, "relations/Index 0/outgoing");
        // The key has to be plain type, so with _type the link counts as having none.
        test::addFailure("canon link spelled _type", "Object",
                         object(R"(,"canon":[{"id":"e","_type":"policy","title":"T"}])").constData(), Kind::keyNotFound,
                         "canon/Index 0/type");
        test::addFailure("fractional record count", "ObjectSummary",
                         R"({"id":"o","object_type":"c","display_name":"O","records":3.5})", Kind::dataCorrupted,
                         "records");
        // The path stops at the entry "a" and does not name a member inside it. One unreadable
        // value is enough to refuse the whole object.
        test::addFailure("bad value fails the object", "Object", object(R"(,"values":{"a":{"t":"money"}})").constData(),
                         Kind::valueNotFound, "values/a");
    }
    void failures()
    {
        test::checkFailure({test::failing<Object>("Object"), test::failing<ObjectSummary>("ObjectSummary")});
    }

    void equality_data()
    {
        test::addEqualityColumns();
        // Order is ignored both among the object's members and inside the two maps.
        test::addEquality("values and sources in another order", "Object",
                          object(R"(,"values":{"a":{"t":"text","v":"1"},"b":{"t":"text","v":"2"}},"sources":{"a":"r1","b":"r2"})").constData(),
                          object(R"(,"sources":{"b":"r2","a":"r1"},"values":{"b":{"t":"text","v":"2"},"a":{"t":"text","v":"1"}})").constData(),
                          true);
        // The list that changes order here is canon. Its two links are the same but swapped, and a
        // list's order counts.
        test::addEquality("records in another order", "Object",
                          object(R"(,"canon":[{"id":"1","type":"t","title":"A"},{"id":"2","type":"t","title":"B"}])").constData(),
                          object(R"(,"canon":[{"id":"2","type":"t","title":"B"},{"id":"1","type":"t","title":"A"}])").constData(),
                          false);
        // For this optional member null reads the same as an absent key, unlike the null bound
        // above, which fails.
        test::addEquality("null and absent merged into", "Object", object().constData(),
                          object(R"(,"merged_into":null)").constData(), true);
        test::addEquality("summary with and without date", "ObjectSummary",
                          R"({"id":"o","object_type":"c","display_name":"O","records":3})",
                          R"({"id":"o","object_type":"c","display_name":"O","records":3,"occurred_at":"2026-01-01T00:00:00Z"})",
                          false);
    }
    void equality()
    {
        test::checkEquality({test::comparing<Object>("Object"), test::comparing<ObjectSummary>("ObjectSummary")});
    }

private:
    static test::TypeTable types()
    {
        // RelationGroup is covered by round trips alone; the failure and equality tables do not
        // list it.
        return {test::roundTrip<ObjectSummary>("ObjectSummary"), test::roundTrip<Object>("Object"),
                test::roundTrip<RelationGroup>("RelationGroup")};
    }
};

WENLO_TEST_MAIN(TestSchemasObjects)
#include "tst_schemas_objects.moc"
