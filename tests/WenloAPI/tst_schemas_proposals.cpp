/*
 * Checks graph proposals, match groups and the smaller types they are built from: reading,
 * writing, refusing bad input and comparing. Two helpers supply a valid proposal and a valid group
 * as JSON text, and tests append members that override the defaults. The _data slots fill rows
 * with such texts, and the slots of the plain name run them against a table keyed by type name.
 * Scores get extra attention because they are floating-point numbers.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/GraphProposals.h"

#include <QtTest>

#include <cmath>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// Added members start with a comma and may repeat a key, where the later one counts:
// ,"status":"superseded" replaces the pending status set in the base.
QByteArray proposal(const char *more = "")
{
    return QByteArray(R"({"id":"p","kind":"merge","object_a":{"id":"a","object_type":"c","display_name":"A","records":1},)"
                      R"("object_b":{"id":"b","object_type":"c","display_name":"B","records":2},"score":0.5,"rule":"r",)"
                      R"("evidence":[],"rationale":"","status":"pending","created_at":"2026-01-01T00:00:00Z")")
        + more + "}";
}

// Follows the same rule as proposal(). The base score is the integer 1 and the proposal count is
// 0, which the equality rows rely on.
QByteArray group(const char *more = "")
{
    return QByteArray(R"({"object_type":"c","objects":[],"shared":[],"evidence":[],"score":1,"sure":true,"proposals":0)") + more
        + "}";
}

} // namespace

class TestSchemasProposals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data() { test::addFixtureRows(u"schemas_graph_proposals"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_graph_proposals"_qs, types()); }

    void readsProposalsAndGroups()
    {
        const auto value = Wire::fromJson<GraphProposal>(proposal(R"(,"status":"superseded","score":1)"));
        QCOMPARE(value.status, GraphProposal::StatusPayload::superseded);
        // The added score is written as the integer 1 and still reads as a floating-point number.
        QCOMPARE(value.score, 1.0);
        QVERIFY(!value.relation && !value.decidedAt && !value.decidedBy);

        // An unset note is left out, not written as null.
        QCOMPARE(Wire::toJson(DecisionNote {}), QByteArray("{}"));
        QCOMPARE(Wire::toJson(DecisionNote {u"ok"_qs}), QByteArray(R"({"note":"ok"})"));

        // A shared identifier's scheme is any text, unlike an identifier value's.
        const auto shared = Wire::fromJson<MatchGroup>(group(R"(,"shared":[{"scheme":"lei","value":"x"}])"));
        QCOMPARE(shared.shared.first().scheme, u"lei"_qs);
        // The rule comes first in the aggregate. The three empty members after it leave no trace
        // in the output.
        QCOMPARE(Wire::toJson(MatchEvidence {u"manual"_qs, {}, {}, {}}), QByteArray(R"({"rule":"manual"})"));
    }

    void failures_data()
    {
        test::addFailureColumns();
        // "split" is a valid method for a linked record but not a kind of proposal.
        test::addFailure("unknown kind", "GraphProposal", proposal(R"(,"kind":"split")").constData(), Kind::dataCorrupted,
                         "kind");
        test::addFailure("status in capitals", "GraphProposal", proposal(R"(,"status":"Pending")").constData(),
                         Kind::dataCorrupted, "status");
        test::addFailure("score as text", "GraphProposal", proposal(R"(,"score":"0.5")").constData(), Kind::typeMismatch,
                         "score");
        test::addFailure("object as text", "GraphProposal", proposal(R"(,"object_a":"a")").constData(),
                         Kind::typeMismatch, "object_a");
        // The path follows the optional relation down to the missing unit, so an optional member
        // must still be complete once it is present.
        test::addFailure("quantity without unit", "GraphProposal",
                         proposal(R"(,"relation":{"kind":"k","quantity":{"value":"2"}})").constData(), Kind::keyNotFound,
                         "relation/quantity/unit");
        test::addFailure("bad evidence element", "GraphProposal", proposal(R"(,"evidence":[{"score":1}])").constData(),
                         Kind::keyNotFound, "evidence/Index 0/rule");
        test::addFailure("sure as text", "MatchGroup", group(R"(,"sure":"true")").constData(), Kind::typeMismatch, "sure");
        // A count must be whole, while the score of the same type may be a fraction.
        test::addFailure("fractional proposals", "MatchGroup", group(R"(,"proposals":1.5)").constData(),
                         Kind::dataCorrupted, "proposals");
        test::addFailure("object without activity", "MatchGroup",
                         group(R"(,"objects":[{"id":"o","object_type":"c","display_name":"O","records":1,"systems":[],"values":{}}])")
                             .constData(),
                         Kind::keyNotFound, "objects/Index 0/activity");
        // "1 May" has the right JSON type but is no readable time, hence dataCorrupted. The member
        // is optional, yet a bad value is not treated as absent.
        test::addFailure("bad occurrence time", "MatchGroup",
                         group(R"(,"objects":[{"id":"o","object_type":"c","display_name":"O","records":1,"occurred_at":"1 May",)"
                               R"("systems":[],"values":{},"activity":[]}])")
                             .constData(),
                         Kind::dataCorrupted, "objects/Index 0/occurred_at");
    }
    void failures()
    {
        test::checkFailure({test::failing<GraphProposal>("GraphProposal"), test::failing<MatchGroup>("MatchGroup")});
    }

    void equality_data()
    {
        test::addEqualityColumns();
        // Scores compare as numbers and not by their bits, so the sign of zero makes no
        // difference.
        test::addEquality("zero and minus zero", "GraphProposal", proposal(R"(,"score":0.0)").constData(),
                          proposal(R"(,"score":-0.0)").constData(), true);
        test::addEquality("proposals count", "MatchGroup", group().constData(), group(R"(,"proposals":1)").constData(),
                          false);
        // An absent detail and an empty one are different values.
        test::addEquality("evidence detail", "MatchEvidence", R"({"rule":"r"})", R"({"rule":"r","detail":""})", false);
        // Both spellings give the same floating-point number.
        test::addEquality("integer and floating score", "MatchEvidence", R"({"rule":"r","score":1})",
                          R"({"rule":"r","score":1.0})", true);
    }
    void equality()
    {
        test::checkEquality({test::comparing<GraphProposal>("GraphProposal"), test::comparing<MatchGroup>("MatchGroup"),
                             test::comparing<MatchEvidence>("MatchEvidence")});
    }

    void aNotANumberScoreEqualsNothing()
    {
        // JSON has no notation for NaN, so the score is set in code after reading a valid
        // proposal.
        GraphProposal value = Wire::fromJson<GraphProposal>(proposal());
        value.score = std::nan("");
        // NaN differs even from itself, so this holds as long as equality compares the scores and
        // does not return early when both sides are the same object.
        QVERIFY(!(value == value));
    }

private:
    static test::TypeTable types()
    {
        // RelationSpec and DecisionNote appear in this table alone, not among the failure or
        // equality types.
        return {test::roundTrip<GraphProposal>("GraphProposal"), test::roundTrip<RelationSpec>("RelationSpec"),
                test::roundTrip<DecisionNote>("DecisionNote"), test::roundTrip<MatchGroup>("MatchGroup"),
                test::roundTrip<MatchEvidence>("MatchEvidence")};
    }
};

WENLO_TEST_MAIN(TestSchemasProposals)
#include "tst_schemas_proposals.moc"
