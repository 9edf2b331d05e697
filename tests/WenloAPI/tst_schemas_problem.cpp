/*
 * Checks the error documents of the API: the problem schema, the OAuth error payload and the
 * response that wraps a problem. Two tables at namespace scope map type names to round-trip and
 * failure checks, and the rows added by the _data slots pick their entry by name. The other slots
 * check the list of error codes and reading a problem through its response.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Problem.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// Both the schema and the response are called Problem. A map holds one entry per key, so the
// response is entered under "Responses.Problem".
const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Schemas::Problem>("Problem"),
    test::roundTrip<Responses::OAuthErrorJsonPayload>("OAuthErrorJsonPayload"),
    test::roundTrip<Responses::Problem>("Responses.Problem"),
};

// The OAuth payload goes by a shorter key here than in roundTrips, so failure rows must say
// "OAuthError".
const std::map<QString, test::Failing> failing {
    test::failing<Schemas::Problem>("Problem"),
    test::failing<Responses::OAuthErrorJsonPayload>("OAuthError"),
};

} // namespace

class TestSchemasProblem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_problem"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_problem"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("without type", "Problem", R"({"title":"T","status":404,"code":"not_found"})",
                         Kind::keyNotFound, "type");
        test::addFailure("unknown code", "Problem", R"({"type":"t","title":"T","status":418,"code":"teapot"})",
                         Kind::dataCorrupted, "code");
        // Codes are matched by case, so the capitals make a known code unknown.
        test::addFailure("code in capitals", "Problem", R"({"type":"t","title":"T","status":404,"code":"NOT_FOUND"})",
                         Kind::dataCorrupted, "code");
        test::addFailure("status as text", "Problem", R"({"type":"t","title":"T","status":"404","code":"not_found"})",
                         Kind::typeMismatch, "status");
        test::addFailure("field error without message", "Problem",
                         R"({"type":"t","title":"T","status":422,"code":"validation_failed","errors":[{"field":"f"}]})",
                         Kind::keyNotFound, "errors/Index 0/message");
        test::addFailure("OAuth error without error", "OAuthError", R"({"error_description":"d"})", Kind::keyNotFound,
                         "error");
    }
    void failures() { test::checkFailure(failing); }

    void codes()
    {
        const auto codes = allCases<Schemas::Problem::CodePayload>();
        // A new code changes this count, and the last check too if it is added at the end.
        QCOMPARE(codes.size(), 11);
        QCOMPARE(wireName(codes.first()), u"bad_request");
        QCOMPARE(wireName(codes.last()), u"rate_limited");
        // The enumerator has a leading underscore that does not reach the wire.
        QCOMPARE(wireName(Schemas::Problem::CodePayload::_internal), u"internal");
    }

    void validationErrorsKeepTheirFieldNames()
    {
        const auto problem = Wire::fromJson<Responses::Problem>(
            R"({"type":"t","title":"T","status":422,"code":"validation_failed","errors":[{"field":"fields.owner","message":"m"}]})");
        // This is a reference into problem, which has to outlive it.
        const Schemas::Problem &document = problem.body.applicationProblemJson();
        QCOMPARE(document.code, Schemas::Problem::CodePayload::validationFailed);
        // The dotted name is plain data and comes through whole, not split at the dot.
        QCOMPARE(document.errors->at(0).field, u"fields.owner"_qs);
        // A response hashes like its body's case: position 0, then the document.
        QCOMPARE(qHash(problem, 5), qHash(problem.body, 5));
    }
};

WENLO_TEST_MAIN(TestSchemasProblem)
#include "tst_schemas_problem.moc"
