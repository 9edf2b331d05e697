/*
 * Tests the JSON form of drafts and of the bodies that propose and accept them. Rows name a type
 * as text, and two tables give the shared helpers the matching C++ type. One complete draft serves
 * as the base: failure rows remove a member or swap its status, and the last test decodes it
 * unchanged to see that missing optional members stay missing when it is written again.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Drafts.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Draft>("Draft"),
    test::roundTrip<ProposeDraft>("ProposeDraft"),
    test::roundTrip<AcceptDraft>("AcceptDraft"),
};

const std::map<QString, test::Failing> failing {
    test::failing<Draft>("Draft"),
    test::failing<ProposeDraft>("ProposeDraft"),
    test::failing<AcceptDraft>("AcceptDraft"),
};

// Leaves out the optional members on purpose, since the last test relies on their absence. The
// text "pending" in quotes must occur once, because withStatus() replaces each match.
const QByteArray draft = R"({"id":"d","type":"p","title":"T","changes_title":false,"sensitivity":"public",)"
                         R"("fields":{},"remove_fields":[],"sources":[],"rationale":"","status":"pending",)"
                         R"("decision_note":"","private":false,"object_ids":[],)"
                         R"("created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"})";

// Works on a copy, so the shared draft stays whole for the other rows. The member has to match the
// text exactly, with its comma.
QByteArray without(const char *member)
{
    return QByteArray(draft).replace(QByteArray(member), QByteArray());
}

// Takes raw JSON, not a bare word: a text needs its own quotes, and "1" without inner quotes puts
// a number there.
QByteArray withStatus(const char *status)
{
    return QByteArray(draft).replace(QByteArray(R"("pending")"), QByteArray(status));
}

} // namespace

class TestSchemasDrafts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_drafts"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_drafts"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("draft without decision note", "Draft", without(R"("decision_note":"",)").constData(),
                         Kind::keyNotFound, "decision_note");
        test::addFailure("draft without object ids", "Draft", without(R"("object_ids":[],)").constData(),
                         Kind::keyNotFound, "object_ids");
        test::addFailure("status in capitals", "Draft", withStatus(R"("Pending")").constData(), Kind::dataCorrupted, "status");
        // "all" is a text but not one of the draft statuses, so it fails in the same way as a
        // misspelt one.
        test::addFailure("status all", "Draft", withStatus(R"("all")").constData(), Kind::dataCorrupted, "status");
        // A number fails before any status name can be compared, hence a type mismatch instead of
        // corrupted data.
        test::addFailure("status not a text", "Draft", withStatus("1").constData(), Kind::typeMismatch, "status");
        test::addFailure("accept with an unknown key", "AcceptDraft", R"({"note":"n","status":"accepted"})",
                         Kind::dataCorrupted, "status");
        test::addFailure("propose with an unknown key", "ProposeDraft", R"({"title":"T","entity":"e"})",
                         Kind::dataCorrupted, "entity");
        // The list itself is fine; its first element is a text where a source object is expected,
        // so the path ends at the element.
        test::addFailure("propose with sources not sources", "ProposeDraft", R"({"sources":["a"]})",
                         Kind::typeMismatch, "sources/Index 0");
    }
    void failures() { test::checkFailure(failing); }

    void optionalsMissingAreWrittenNowhere()
    {
        const auto decoded = Wire::fromJson<Draft>(draft);
        QVERIFY(!decoded.entityId && !decoded.conflicts && !decoded.entryChanged && !decoded.sourcesChanged);
        const QByteArray encoded = Wire::toJson(decoded);
        // The search is for plain substrings of the encoded text, so none of these words may
        // appear in the values of the base draft either. The key is passed as the message to show
        // which one was found.
        for (const char *key : {"entity_id", "conflicts", "entry_changed", "sources_changed", "existing_entity_id"})
            QVERIFY2(!encoded.contains(key), key);
        QCOMPARE(Wire::toJson(AcceptDraft {}), QByteArray("{}"));
        QCOMPARE(allCases<DraftStatus>().size(), 4);
    }
};

WENLO_TEST_MAIN(TestSchemasDrafts)
#include "tst_schemas_drafts.moc"
