/*
 * Checks how Stream and Record are read from JSON, written back and compared. QtTest fills a table
 * from each slot ending in _data and then runs the slot of the same name once for each row. A row
 * names its type as text, and the tables handed to the test helpers map that text to code for the
 * type. Many rows start from a complete document and change one thing in it, so that the expected
 * result has one cause.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/Streams.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// Gives a complete Stream with the extra text placed before the closing brace, so that text must
// be empty or begin with a comma. A key of the base may be given again, and the later value
// counts: with "rows_in":1.5 added, the earlier 0 is passed over.
QByteArray stream(const char *more = "")
{
    return QByteArray(R"({"stream":"s","status":"ok","last_error":"","full_pass_due":false,"rows_in":0,"windows":[])") + more
        + "}";
}

// Takes its extra text by the same rule as stream(). The empty "issues" list in the base is what
// the rows about issues replace.
QByteArray record(const char *more = "")
{
    return QByteArray(R"({"id":"r","connection_id":"c","source_object":"s","external_id":"e","object_type":"o",)"
                      R"("type_version":1,"extension_version":1,"mapping_version":1,"raw_id":"w","sensitivity":"public",)"
                      R"("deleted":false,"issues":[],"values":{},"version":1,"created_at":"2026-01-01T00:00:00Z",)"
                      R"("updated_at":"2026-01-01T00:00:00Z")")
        + more + "}";
}

} // namespace

class TestSchemasStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data() { test::addFixtureRows(u"schemas_streams"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_streams"_qs, types()); }

    // The pass is held in a C++ member called value1, but its keys stand directly under "pass" on
    // the wire, without a level of their own.
    void thePassIsTheStreamPassItself()
    {
        const auto value = Wire::fromJson<Stream>(
            stream(R"(,"pass":{"kind":"listing","rows":3,"started_at":"2026-01-01T00:00:00Z"})"));
        QVERIFY(value.pass);
        QCOMPARE(value.pass->value1.kind, StreamPass::KindPayload::listing);
        const QByteArray json = Wire::toJson(value);
        // The start time goes in without a fraction and comes out with milliseconds, so the
        // expected text is not the input text.
        QVERIFY(json.contains(R"("pass":{"kind":"listing","rows":3,"started_at":"2026-01-01T00:00:00.000Z"})"));
        QVERIFY(!json.contains("value1"));
    }

    void failures_data()
    {
        test::addFailureColumns();
        // stream() can add or replace a key but cannot take one away, so this document is spelled
        // out.
        test::addFailure("without windows", "Stream",
                         R"({"stream":"s","status":"ok","last_error":"","full_pass_due":false,"rows_in":0})",
                         Kind::keyNotFound, "windows");
        // A key that is present with null gives valueNotFound, while an absent one gives
        // keyNotFound as in the row above.
        test::addFailure("null last error", "Stream", stream(R"(,"last_error":null)").constData(), Kind::valueNotFound,
                         "last_error");
        test::addFailure("status in capitals", "Stream", stream(R"(,"status":"Mismatch")").constData(), Kind::dataCorrupted,
                         "status");
        test::addFailure("due as text", "Stream", stream(R"(,"full_pass_due":"false")").constData(), Kind::typeMismatch,
                         "full_pass_due");
        // The expected path runs from the outer key to the inner one, joined by slashes.
        test::addFailure("pass without start", "Stream", stream(R"(,"pass":{"kind":"full","rows":1})").constData(),
                         Kind::keyNotFound, "pass/started_at");
        test::addFailure("unknown pass kind", "Stream",
                         stream(R"(,"pass":{"kind":"partial","rows":1,"started_at":"2026-01-01T00:00:00Z"})").constData(),
                         Kind::dataCorrupted, "pass/kind");
        // The kind "listing" is accepted for a pass but not for a window. The window is complete
        // otherwise, so its kind is the one thing that can fail.
        test::addFailure("window of a pass kind", "Stream",
                         stream(R"(,"windows":[{"run":1,"kind":"listing","to":"2026-01-01T00:00:00Z","rows":0,"status":"complete",)"
                                R"("error":"","created_at":"2026-01-01T00:00:00Z"}])")
                             .constData(),
                         Kind::dataCorrupted, "windows/Index 0/kind");
        test::addFailure("window without end", "Stream",
                         stream(R"(,"windows":[{"run":1,"kind":"full","rows":0,"status":"complete","error":"",)"
                                R"("created_at":"2026-01-01T00:00:00Z"}])")
                             .constData(),
                         Kind::keyNotFound, "windows/Index 0/to");
        test::addFailure("fractional count", "Stream", stream(R"(,"rows_in":1.5)").constData(), Kind::dataCorrupted,
                         "rows_in");
        test::addFailure("without issues", "Record",
                         R"({"id":"r","connection_id":"c","source_object":"s","external_id":"e","object_type":"o","type_version":1,)"
                         R"("extension_version":1,"mapping_version":1,"raw_id":"w","sensitivity":"public","deleted":false,"values":{},)"
                         R"("version":1,"created_at":"2026-01-01T00:00:00Z","updated_at":"2026-01-01T00:00:00Z"})",
                         Kind::keyNotFound, "issues");
        test::addFailure("issue without message", "Record", record(R"(,"issues":[{"field":"f"}])").constData(),
                         Kind::keyNotFound, "issues/Index 0/message");
        test::addFailure("sensitivity in capitals", "Record", record(R"(,"sensitivity":"Public")").constData(),
                         Kind::dataCorrupted, "sensitivity");
    }
    void failures() { test::checkFailure({test::failing<Stream>("Stream"), test::failing<Record>("Record")}); }

    void equality_data()
    {
        test::addEqualityColumns();
        // Issues form a list, so their order counts in the comparison.
        test::addEquality("issues in another order", "Record",
                          record(R"(,"issues":[{"field":"a","message":"x"},{"field":"b","message":"y"}])").constData(),
                          record(R"(,"issues":[{"field":"b","message":"y"},{"field":"a","message":"x"}])").constData(), false);
        test::addEquality("unknown keys play no part", "Record", record().constData(), record(R"(,"extra":1)").constData(),
                          true);
        // An absent count and a count of 0 are different values, since absence is kept apart from
        // zero.
        test::addEquality("both counts absent or one zero", "Stream", stream().constData(),
                          stream(R"(,"wenlo_count":0)").constData(), false);
    }
    void equality() { test::checkEquality({test::comparing<Stream>("Stream"), test::comparing<Record>("Record")}); }

private:
    // Both round-trip slots use this one table, so the rows that are added and the types that can
    // be run stay in step.
    static test::TypeTable types() { return {test::roundTrip<Stream>("Stream"), test::roundTrip<Record>("Record")}; }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, at the end.
WENLO_TEST_MAIN(TestSchemasStreams)
#include "tst_schemas_streams.moc"
