/*
 * Checks the JSON coding of the workspace schemas: settings, users, sessions, API keys, audit
 * entries and members. The constants and small functions at the top are pieces of JSON text that
 * the rows join into whole documents, so each piece has its own rule about braces and commas. Two
 * maps turn the type name in a row into the code that decodes that type. Further tests look at
 * 64-bit ids, at secrets in debug output and at the exact text of a key request.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Workspace.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// Both fixture slots share this map, and its keys are the type names by which a fixture is matched
// to its C++ type.
const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<WorkspaceAI>("WorkspaceAI"),   test::roundTrip<Me>("Me"),
    test::roundTrip<Session>("Session"),           test::roundTrip<APIKey>("APIKey"),
    test::roundTrip<CreatedAPIKey>("CreatedAPIKey"), test::roundTrip<CreateAPIKey>("CreateAPIKey"),
    test::roundTrip<AuditEntry>("AuditEntry"),     test::roundTrip<Invite>("Invite"),
    test::roundTrip<Member>("Member"),
};

// The text in the second column of failures_data() has to be a key of this map. The name "members"
// stands for a whole list, so that a path can begin with an index.
const std::map<QString, test::Failing> failing {
    test::failing<WorkspaceAI>("WorkspaceAI"),     test::failing<WorkspaceAIKey>("WorkspaceAIKey"),
    test::failing<Me>("Me"),                       test::failing<Session>("Session"),
    test::failing<CreatedAPIKey>("CreatedAPIKey"), test::failing<CreateAPIKey>("CreateAPIKey"),
    test::failing<AuditEntry>("AuditEntry"),       test::failing<QList<Member>>("members"),
};

// This is one member of an object without the braces around it, to be placed by me().
const char *tenant = R"("tenant":{"id":"t","slug":"s","name":"n","require_approval":false,"content_language":"en","time_zone":"UTC"})";

// Puts the braces around two pieces. No comma is added between them, so the second piece has to
// begin with one.
QByteArray me(const char *tenantJson, const char *rest)
{
    return QByteArray("{") + tenantJson + rest + '}';
}

// These members have no braces and no comma at the end. A caller adds both, and may repeat a key
// such as "kind" to replace its value.
const char *apiKey = R"("id":"k","name":"n","prefix":"p","role":"owner","max_sensitivity":"public",)"
                     R"("created_at":"2026-01-01T00:00:00Z","session":false,"kind":"key")";

// The piece goes in front of "created_at", so it must be empty or end with a comma. It can hold
// more than the metadata: the row about changes passes "metadata":{},"changes":0, in one go.
QByteArray entry(const char *metadata)
{
    return QByteArray(R"({"id":1,"action":"a","target_type":"t",)") + metadata
        + R"("created_at":"2026-03-01T10:00:00Z","actor_name":"","actor_via":"","target_title":""})";
}

} // namespace

class TestSchemasWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_workspace"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_workspace"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("settings without you_allow", "WorkspaceAI", R"({"key_set":true,"key_hint":""})",
                         Kind::keyNotFound, "you_allow");
        test::addFailure("key_set as text", "WorkspaceAI", R"({"key_set":"yes","key_hint":"","you_allow":true})",
                         Kind::typeMismatch, "key_set");
        test::addFailure("provider key without updated_at", "WorkspaceAIKey",
                         R"({"provider":"openai","key_hint":"x","model":"m","in_use":false})", Kind::keyNotFound,
                         "updated_at");
        test::addFailure("user without email", "Me",
                         me(tenant, R"(,"user":{"id":"u","name":"n"},"role":"admin","clearance":"public","api_key_id":"k")").constData(),
                         Kind::keyNotFound, "user/email");
        // The tenant is written out here because the shared one is complete and a member cannot be
        // taken out of it.
        test::addFailure("tenant without time zone", "Me",
                         me(R"("tenant":{"id":"t","slug":"s","name":"n","require_approval":false,"content_language":"en"})",
                            R"(,"role":"admin","clearance":"public","api_key_id":"k")").constData(),
                         Kind::keyNotFound, "tenant/time_zone");
        test::addFailure("require approval as text", "Me",
                         me(R"("tenant":{"id":"t","slug":"s","name":"n","require_approval":"no","content_language":"en","time_zone":"UTC"})",
                            R"(,"role":"admin","clearance":"public","api_key_id":"k")").constData(),
                         Kind::typeMismatch, "tenant/require_approval");
        test::addFailure("unknown clearance", "Me",
                         me(tenant, R"(,"role":"admin","clearance":"secret","api_key_id":"k")").constData(),
                         Kind::dataCorrupted, "clearance");
        // A session with no workspaces has to say so with an empty list, as the row about the
        // expiry date does. Leaving the key out is an error.
        test::addFailure("session without workspaces", "Session", R"({"user":{"id":"u","email":"e","name":"n"}})",
                         Kind::keyNotFound, "workspaces");
        test::addFailure("unknown role in a workspace choice", "Session",
                         R"({"user":{"id":"u","email":"e","name":"n"},"workspaces":[{"tenant_id":"t","slug":"s","name":"n","role":"guest"}]})",
                         Kind::dataCorrupted, "workspaces/Index 0/role");
        // A date that cannot be read is an error and is not treated as if it were absent.
        test::addFailure("bad expiry date", "Session",
                         R"({"user":{"id":"u","email":"e","name":"n"},"workspaces":[],"expires_at":"tomorrow"})",
                         Kind::dataCorrupted, "expires_at");
        // The shared members describe a key in full except for the secret itself, which a newly
        // created key must carry. The QByteArray comes first because two plain C strings cannot be
        // joined with a plus sign.
        test::addFailure("created key without key", "CreatedAPIKey", (QByteArray("{") + apiKey + '}').constData(),
                         Kind::keyNotFound, "key");
        // "kind" appears twice in this text, first as "key" and then as "robot". The last one
        // counts, so the error is about "robot".
        test::addFailure("created key of unknown kind", "CreatedAPIKey",
                         (QByteArray("{") + apiKey + R"(,"kind":"robot","key":"s"})").constData(), Kind::dataCorrupted, "kind");
        // A key request is a closed record: a key it does not declare is refused, and the path
        // names that key.
        test::addFailure("key request with one key more", "CreateAPIKey", R"({"name":"n","role":"viewer","scope":"all"})",
                         Kind::dataCorrupted, "scope");
        // The next three rows show three different errors for the same member: absent, null and of
        // the wrong JSON type.
        test::addFailure("audit entry without metadata", "AuditEntry", entry("").constData(), Kind::keyNotFound, "metadata");
        test::addFailure("audit metadata null", "AuditEntry", entry(R"("metadata":null,)").constData(), Kind::valueNotFound,
                         "metadata");
        test::addFailure("audit metadata an array", "AuditEntry", entry(R"("metadata":[],)").constData(), Kind::typeMismatch,
                         "metadata");
        // The text "id":1 occurs once in the entry, so the replacement changes the id and nothing
        // else.
        test::addFailure("audit id as digits", "AuditEntry",
                         entry(R"("metadata":{},)").replace(R"("id":1)", R"("id":"1")").constData(), Kind::typeMismatch, "id");
        // The first member is valid, so the path has to point at the second one, counted from
        // zero.
        test::addFailure("one member of unknown role", "members",
                         R"([{"user_id":"u","name":"n","email":"e","role":"owner"},{"user_id":"v","name":"n","email":"e","role":"boss"}])",
                         Kind::dataCorrupted, "Index 1/role");
    }
    void failures() { test::checkFailure(failing); }

    void equality_data()
    {
        test::addEqualityColumns();
        // The two documents hold the same two provider keys and differ in the order of the list.
        const char *ai = R"({"key_set":true,"key_hint":"","you_allow":true,"keys":[)"
                         R"({"provider":"a","key_hint":"","model":"m","in_use":true,"updated_at":"2026-01-01T00:00:00Z"},)"
                         R"({"provider":"b","key_hint":"","model":"m","in_use":false,"updated_at":"2026-01-01T00:00:00Z"}]})";
        const char *swapped = R"({"key_set":true,"key_hint":"","you_allow":true,"keys":[)"
                              R"({"provider":"b","key_hint":"","model":"m","in_use":false,"updated_at":"2026-01-01T00:00:00Z"},)"
                              R"({"provider":"a","key_hint":"","model":"m","in_use":true,"updated_at":"2026-01-01T00:00:00Z"}]})";
        // The provider keys are a list, so order counts. In the metadata of the next row the keys
        // belong to an object, where it does not.
        test::addEquality("provider keys in another order", "WorkspaceAI", ai, swapped, false);
        test::addEquality("metadata keys in another order", "AuditEntry", entry(R"("metadata":{"a":1,"b":[2.5]},)").constData(),
                          entry(R"("metadata":{"b":[2.5],"a":1},)").constData(), true);
        // Free-form JSON keeps integers and floating numbers apart, so 2 and 2.0 are not equal
        // even though the numbers are.
        test::addEquality("metadata integer against floating", "AuditEntry", entry(R"("metadata":{"a":2},)").constData(),
                          entry(R"("metadata":{"a":2.0},)").constData(), false);
        test::addEquality("changes 0 against absent", "AuditEntry", entry(R"("metadata":{},"changes":0,)").constData(),
                          entry(R"("metadata":{},)").constData(), false);
        // The secret takes part in equality, although it is hidden in debug prints.
        test::addEquality("created keys differing in the secret", "CreatedAPIKey",
                          (QByteArray("{") + apiKey + R"(,"key":"a"})").constData(),
                          (QByteArray("{") + apiKey + R"(,"key":"b"})").constData(), false);
    }
    void equality()
    {
        test::checkEquality({test::comparing<WorkspaceAI>("WorkspaceAI"), test::comparing<AuditEntry>("AuditEntry"),
                             test::comparing<CreatedAPIKey>("CreatedAPIKey")});
    }

    // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number that a double cannot
    // hold. Had the id passed through a double, it would come out as 9007199254740992.
    void keysAreSixtyFourBit()
    {
        const auto decoded = Wire::fromJson<AuditEntry>(entry(R"("metadata":{},)").replace(R"("id":1)", R"("id":9007199254740993)"));
        QCOMPARE(decoded.id, Q_INT64_C(9007199254740993));
    }

    void secretsAreMaskedInDebugPrints()
    {
        const auto created = Wire::fromJson<CreatedAPIKey>(QByteArray("{") + apiKey + R"(,"key":"wk_live_123"})");
        QString printed;
        // The QDebug object is a temporary that ends with this statement, so its text is complete
        // in the string before the next line looks at it.
        QDebug(&printed) << created;
        QVERIFY2(!printed.contains(u"wk_live_123"), qPrintable(printed));
        // The field stays visible with a placeholder, so a reader of the log can still see that a
        // key is set.
        QVERIFY(printed.contains(u"\"key\":\"(secret)\""));
        // Encoding for the wire is unchanged.
        QVERIFY(Wire::toJson(created).contains("wk_live_123"));

        // A session can carry a key as well. It is set directly here, since nothing but the print
        // is being checked.
        Session session;
        session.apiKey = u"wk_live_456"_qs;
        // Clearing the string makes the next check concern the session alone.
        printed.clear();
        QDebug(&printed) << session;
        QVERIFY2(!printed.contains(u"wk_live_456"), qPrintable(printed));
    }

    void aKeyRequestWritesOnlyNameAndRole()
    {
        // The comparison is with the complete text, so any further member that was written would
        // show up as a difference.
        QCOMPARE(Wire::toJson(CreateAPIKey {u"Claude Code on Mac"_qs, Role::editor}),
                 QByteArray(R"({"name":"Claude Code on Mac","role":"editor"})"));
        // The wire name is not the C++ name: aiTool is written as ai_tool.
        QCOMPARE(wireName(APIKey::KindPayload::aiTool), u"ai_tool");
        // A new kind of key changes this count, which is a reminder to look at the wire names too.
        QCOMPARE(allCases<APIKey::KindPayload>().size(), 3);
    }
};

WENLO_TEST_MAIN(TestSchemasWorkspace)
#include "tst_schemas_workspace.moc"
