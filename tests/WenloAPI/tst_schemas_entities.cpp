/*
 * Tests the JSON form of entities, their versions and the request bodies that create, change,
 * propose and review them. Rows name a type as text, and tables tie the names to C++ types for the
 * shared helpers. Failure rows start from a complete entity or version and alter one member, or
 * spell out a short body in full. Equality rows then decode two documents of one type and state
 * whether the values should be equal.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Entities.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Entity>("Entity"),           test::roundTrip<CreateEntity>("CreateEntity"),
    test::roundTrip<UpdateEntity>("UpdateEntity"), test::roundTrip<Version>("Version"),
    test::roundTrip<ProposeVersion>("ProposeVersion"), test::roundTrip<Review>("Review"),
};

const std::map<QString, test::Failing> failing {
    test::failing<Entity>("Entity"),           test::failing<CreateEntity>("CreateEntity"),
    test::failing<UpdateEntity>("UpdateEntity"), test::failing<Version>("Version"),
    test::failing<ProposeVersion>("ProposeVersion"), test::failing<Review>("Review"),
};

// Documents with every required key; the rows below change one thing. A key
// given again at the end overrides the first (the last of a repeated key counts).
const QByteArray entityJson = R"({"id":"e","type":"t","title":"T","sensitivity":"public","status":"active",)"
                              R"("private":false,"fields":{},"sources":[],"has_pending_changes":false,)"
                              R"("created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"})";
// Also serves as the left side of an equality row, which rewrites its creation time, so the time
// must keep the form 10:00:00Z.
const QByteArray versionJson = R"({"id":"v","version":1,"fields":{},"sources":[],"change_note":"",)"
                               R"("state":"pending","review_note":"","created_at":"2026-03-01T10:00:00Z"})";

// Drops the closing brace, then adds a comma, the member and a new brace: {"a":1} with "b":2
// becomes {"a":1,"b":2}. The document must end in its brace with nothing after it and hold at
// least one member, or the result is not valid JSON.
QByteArray with(QByteArray json, const char *member)
{
    json.chop(1);
    return json + ',' + member + '}';
}

// The parameter is a copy, so replace() leaves the shared document as it is. The member is matched
// exactly and must bring its comma along.
QByteArray without(QByteArray json, const char *member)
{
    return json.replace(QByteArray(member), QByteArray());
}

} // namespace

class TestSchemasEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_entities"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_entities"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("entity without private", "Entity", without(entityJson, R"("private":false,)").constData(), Kind::keyNotFound, "private");
        // A key that is present but null gives valueNotFound, whereas the row above, with the key
        // gone, gives keyNotFound.
        test::addFailure("entity with private null", "Entity", with(entityJson, R"("private":null)").constData(), Kind::valueNotFound, "private");
        test::addFailure("entity status unknown", "Entity", with(entityJson, R"("status":"deleted")").constData(),
                         Kind::dataCorrupted, "status");
        // 2.5 is a number, so the type fits, but it cannot be held as a whole version and counts
        // as corrupted data. The quoted "2" in the next row already fails on its type.
        test::addFailure("entity version a fraction", "Entity", with(entityJson, R"("version":2.5)").constData(),
                         Kind::dataCorrupted, "version");
        test::addFailure("entity version a text", "Entity", with(entityJson, R"("version":"2")").constData(),
                         Kind::typeMismatch, "version");
        // The time is otherwise well formed; without a zone it does not name one instant, and the
        // decoder refuses it instead of assuming one.
        test::addFailure("entity date without zone", "Entity",
                         with(entityJson, R"("last_verified_at":"2026-03-01T10:00:00")").constData(),
                         Kind::dataCorrupted, "last_verified_at");
        // The added list replaces the empty one of the base. Its first source is valid, so the
        // path must point to the second, which is index 1.
        test::addFailure("entity source of unknown kind", "Entity",
                         with(entityJson, R"("sources":[{"kind":"url","title":"a"},{"kind":"web","title":"b"}])").constData(),
                         Kind::dataCorrupted, "sources/Index 1/kind");
        // No form of a field value takes a boolean, so the error is valueNotFound at the entry's
        // key rather than a type mismatch.
        test::addFailure("entity field value boolean", "Entity", with(entityJson, R"("fields":{"a":false})").constData(),
                         Kind::valueNotFound, "fields/a");
        test::addFailure("version with review note null", "Version", with(versionJson, R"("review_note":null)").constData(),
                         Kind::valueNotFound, "review_note");
        test::addFailure("version without change note", "Version", without(versionJson, R"("change_note":"",)").constData(), Kind::keyNotFound,
                         "change_note");
        test::addFailure("version state unknown", "Version", with(versionJson, R"("state":"Approved")").constData(),
                         Kind::dataCorrupted, "state");
        // Every required key is given, so the extra id is the single cause of the failure.
        test::addFailure("create entity with id", "CreateEntity", R"({"type":"t","title":"T","fields":{},"id":"e"})",
                         Kind::dataCorrupted, "id");
        test::addFailure("create entity without fields", "CreateEntity", R"({"type":"t","title":"T"})",
                         Kind::keyNotFound, "fields");
        // Creating an entity requires fields, but an update does not know the key at all, so even
        // an empty map is refused.
        test::addFailure("update entity with fields", "UpdateEntity", R"({"fields":{}})", Kind::dataCorrupted, "fields");
        test::addFailure("propose version with title", "ProposeVersion", R"({"fields":{},"title":"T"})",
                         Kind::dataCorrupted, "title");
        test::addFailure("review with another key", "Review", R"({"note":"n","by":"me"})", Kind::dataCorrupted, "by");
    }
    void failures() { test::checkFailure(failing); }

    void requestBodiesWriteOnlyWhatTheyHold()
    {
        ProposeVersion proposal;
        // The fields map is written even when empty, while the optional members are left out until
        // they are set.
        QCOMPARE(Wire::toJson(proposal), QByteArray(R"({"fields":{}})"));
        // False differs from unset: once assigned, it has to reach the wire.
        proposal.forReview = false;
        QCOMPARE(Wire::toJson(proposal), QByteArray(R"({"fields":{},"for_review":false})"));
        QCOMPARE(Wire::toJson(UpdateEntity {}), QByteArray("{}"));
        QCOMPARE(Wire::toJson(Review {}), QByteArray("{}"));
    }

    void equality_data()
    {
        test::addEqualityColumns();
        const char *base = R"({"fields":{"a":"x","b":1}})";
        test::addEquality("field order plays no part", "ProposeVersion", base, R"({"fields":{"b":1,"a":"x"}})", true);
        test::addEquality("a field value differs", "ProposeVersion", base, R"({"fields":{"a":"y","b":1}})", false);
        // The base has no sources key, and an empty list is a value of its own. Were the two
        // equal, a comparison could not tell "not given" from "given as empty".
        test::addEquality("absent against empty sources", "ProposeVersion", base,
                          R"({"fields":{"a":"x","b":1},"sources":[]})", false);
        test::addEquality("absent against empty note", "Review", "{}", R"({"note":""})", false);
        // The rewritten text differs only in the added milliseconds. Dates are compared as
        // instants and not by their spelling, so the two versions are equal.
        test::addEquality("same instant in two forms", "Version", versionJson.constData(),
                          QByteArray(versionJson).replace("10:00:00Z", "10:00:00.000Z").constData(), true);
    }
    void equality()
    {
        // Each type named in the rows above needs an entry here under the same name.
        test::checkEquality({test::comparing<ProposeVersion>("ProposeVersion"), test::comparing<Review>("Review"),
                             test::comparing<Version>("Version")});
    }
};

WENLO_TEST_MAIN(TestSchemasEntities)
#include "tst_schemas_entities.moc"
