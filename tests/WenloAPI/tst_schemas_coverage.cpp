/*
 * Tests the JSON form of coverage figures, source changes and open questions. Fixture and failure
 * rows name their type as text, and two tables map the names to the C++ types that the shared
 * helpers work with. Most failure documents for questions are cut from one complete question, so
 * that a single fault decides the result. The remaining tests look at list payloads, repeated gaps
 * and the difference between unset and empty members.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Coverage.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Coverage>("Coverage"),
    test::roundTrip<SourceChangeList>("SourceChangeList"),
    test::roundTrip<OpenQuestion>("OpenQuestion"),
    test::roundTrip<CreateOpenQuestion>("CreateOpenQuestion"),
    test::roundTrip<UpdateOpenQuestion>("UpdateOpenQuestion"),
};

const std::map<QString, test::Failing> failing {
    test::failing<TypeCoverage>("TypeCoverage"),
    test::failing<SourceChange>("SourceChange"),
    test::failing<OpenQuestion>("OpenQuestion"),
    test::failing<CreateOpenQuestion>("CreateOpenQuestion"),
    test::failing<UpdateOpenQuestion>("UpdateOpenQuestion"),
};

// Holds each key an open question requires, so that taking one out leaves exactly one fault. The
// rows below match pieces of this text byte for byte, so a change in spacing or order here has to
// be carried over to them.
const char *question = R"({"id":"q","question":"Who?","context":"","sensitivity":"public","status":"open",)"
                       R"("answer":"","sources":[],"private":false,"created_at":"2026-03-01T10:00:00Z",)"
                       R"("updated_at":"2026-03-01T10:00:00Z"})";

// The member must include its trailing comma, or the remaining text is no longer valid JSON. If
// the text does not occur, the document comes back unchanged, and a failure row built on it would
// hold a complete question.
QByteArray without(const char *json, const char *member)
{
    return QByteArray(json).replace(QByteArray(member), QByteArray());
}

} // namespace

class TestSchemasCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_coverage"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_coverage"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        // The shortened document is a temporary that lives until the end of this statement, so the
        // pointer from constData() is valid just for the duration of the call.
        test::addFailure("question without answer", "OpenQuestion", without(question, R"("answer":"",)").constData(),
                         Kind::keyNotFound, "answer");
        test::addFailure("question without sources", "OpenQuestion", without(question, R"("sources":[],)").constData(),
                         Kind::keyNotFound, "sources");
        // The quotes are part of the searched text, so it matches the whole status value. The
        // result is still a text, which is why the error is corrupted data and not a type
        // mismatch.
        test::addFailure("question status in capitals", "OpenQuestion",
                         QByteArray(question).replace(R"("open")", R"("Open")").constData(), Kind::dataCorrupted, "status");
        test::addFailure("source change without address", "SourceChange",
                         R"({"entity_id":"e","entity_title":"t","type":"p","document_id":"d","document_title":"D",)"
                         R"("changed_at":"2026-03-01T10:00:00Z","removed":false})",
                         Kind::keyNotFound, "document_url");
        test::addFailure("gaps as a map", "TypeCoverage",
                         R"({"type":"p","entries":1,"complete":1,"pending":0,"stale":0,"sources_changed":0,)"
                         R"("open_questions":0,"gaps":{"owner":2}})",
                         Kind::typeMismatch, "gaps");
        // The key status exists on a stored question but not on the body that creates one, so it
        // is refused as unknown.
        test::addFailure("new question with an unknown key", "CreateOpenQuestion", R"({"question":"q","status":"open"})",
                         Kind::dataCorrupted, "status");
        // The payload's C++ wrapper must not show up on the wire: an object around the list is a
        // type mismatch at sources itself.
        test::addFailure("new question with sources as an object", "CreateOpenQuestion",
                         R"({"question":"q","sources":{"value1":[]}})", Kind::typeMismatch, "sources");
        test::addFailure("question change with an unknown key", "UpdateOpenQuestion", R"({"id":"q"})",
                         Kind::dataCorrupted, "id");
        test::addFailure("question change with a bad status", "UpdateOpenQuestion", R"({"status":"closed"})",
                         Kind::dataCorrupted, "status");
    }
    void failures() { test::checkFailure(failing); }

    void sourcesAreABareArray()
    {
        CreateOpenQuestion create {u"Why?"_qs};
        QCOMPARE(Wire::toJson(create), QByteArray(R"({"question":"Why?"})"));
        // The outer braces build the payload and the inner ones its list with one source. Encoding
        // drops the wrapper and writes the bare array, and the members the source leaves unset are
        // missing from it.
        create.sources = CreateOpenQuestion::SourcesPayload {{Source {Source::KindPayload::manual, u"Me"_qs}}};
        QCOMPARE(Wire::toJson(create), QByteArray(R"({"question":"Why?","sources":[{"kind":"manual","title":"Me"}]})"));
    }

    void gapsKeepRepeatsInOrder()
    {
        // The field "a" comes twice, with 1 and with 3 entries. A container keyed by field would
        // merge them into two elements; the list keeps three, and index 2 is the second "a".
        const auto coverage = Wire::fromJson<TypeCoverage>(
            R"({"type":"p","entries":1,"complete":1,"pending":0,"stale":0,"sources_changed":0,"open_questions":0,)"
            R"("gaps":[{"field":"a","entries":1},{"field":"b","entries":2},{"field":"a","entries":3}]})");
        QCOMPARE(coverage.gaps.size(), 3);
        QCOMPARE(coverage.gaps.at(2).entries, 3);
    }

    void questionStatuses()
    {
        QCOMPARE(allCases<QuestionStatus>(),
                 (QList {QuestionStatus::open, QuestionStatus::answered, QuestionStatus::dismissed}));
        UpdateOpenQuestion share;
        // False and an empty text are values that were set, so both are written, while members
        // left unset are missing. Testing the values themselves instead of whether they are set
        // would lose both keys.
        share._private = false;
        share.assigneeUserId = QString();
        QCOMPARE(Wire::toJson(share), QByteArray(R"({"assignee_user_id":"","private":false})"));
    }
};

WENLO_TEST_MAIN(TestSchemasCoverage)
#include "tst_schemas_coverage.moc"
