/*
 * Checks that the JSON and form payloads of the operations decode, encode, fail, compare, hash and
 * print as they should. The table tests work by name: a row carries a string such as
 * "ListObjects.Ok" with its JSON, and types(), failingTypes() or the list in equality() ties that
 * string to a C++ type. A row and its entry must therefore spell the name alike. The remaining
 * tests call the decoder directly for things a table row does not cover, such as form coding, the
 * order of hashing and the hiding of secrets.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Operations/Canon.h"
#include "WenloAPI/Operations/Connections.h"
#include "WenloAPI/Operations/Conversations.h"
#include "WenloAPI/Operations/Documents.h"
#include "WenloAPI/Operations/Ingest.h"
#include "WenloAPI/Operations/Metrics.h"
#include "WenloAPI/Operations/OAuth.h"
#include "WenloAPI/Operations/Objects.h"
#include "WenloAPI/Operations/Routines.h"
#include "WenloAPI/Operations/Workspace.h"
#include "WenloAPI/Runtime/FormCoding.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Operations;
using Kind = Wire::DecodingError::Kind;

class TestOperationPayloads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once to fill the rows and then runs roundTrips() once per row. Both must
    // get the same fixture name and the same type table, or a row could name a type the test does
    // not have.
    void roundTrips_data() { test::addFixtureRows(u"schemas_operation_payloads"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_operation_payloads"_qs, types()); }

    // Each row gives a label, a type name, the JSON, the expected kind of error and the path to
    // the fault. An absent key is keyNotFound, a null where a value is needed is valueNotFound,
    // another JSON type is typeMismatch, and a value of the right type that is not allowed is
    // dataCorrupted, as is an undeclared key in a closed body.
    void failures_data()
    {
        // Has to run before the first row, since Qt Test needs the columns of a table before its
        // data.
        test::addFailureColumns();
        // Lists
        test::addFailure("page without items", "ListObjects.Ok", R"({"next_cursor":"x"})", Kind::keyNotFound, "items");
        // Differs from the row above in the kind alone: the key is there, but its value is null.
        test::addFailure("null items", "ListObjects.Ok", R"({"items":null})", Kind::valueNotFound, "items");
        // The first element is complete, so the path must lead to the second. Positions count from
        // zero, which makes it "Index 1", and the parts of a path are joined by slashes.
        test::addFailure("one bad element", "ListObjects.Ok",
                         R"({"items":[{"id":"o","object_type":"c","display_name":"O","records":1},{"id":"p"}]})",
                         Kind::keyNotFound, "items/Index 1/object_type");
        test::addFailure("provider without name", "ListSignInProviders.Ok", R"({"items":[{"id":"google"}]})",
                         Kind::keyNotFound, "items/Index 0/name");
        // An empty list and a total of 0 are valid, so the missing count is the sole fault; at the
        // top level the path is just the key.
        test::addFailure("match groups without sure", "ListMatchGroups.Ok", R"({"items":[],"total":0})", Kind::keyNotFound,
                         "sure");
        test::addFailure("preview item without mapped", "PreviewMapping.Ok",
                         R"({"items":[{"external_id":"e","issues":[]}]})", Kind::keyNotFound, "items/Index 0/mapped");
        // The payload must be an object. An array is well-formed JSON too, but of another type,
        // hence typeMismatch and not dataCorrupted.
        test::addFailure("raw payload as an array", "GetRecordRaw.Ok",
                         R"({"id":"r","payload":[],"deleted":false,"source_version":"v","received_at":"2026-01-01T00:00:00Z"})",
                         Kind::typeMismatch, "payload");
        test::addFailure("raw item without receipt", "GetRecordRaw.Ok",
                         R"({"id":"r","payload":{},"deleted":false,"source_version":"v"})", Kind::keyNotFound, "received_at");
        // The status is text as required but not an accepted value, so the kind is dataCorrupted.
        test::addFailure("health not ok", "Health.Ok", R"({"status":"degraded"})", Kind::dataCorrupted, "status");
        // Closed request bodies
        test::addFailure("session with an unknown key", "CreateSession.Input",
                         R"({"code":"c","code_verifier":"v","state":"s"})", Kind::dataCorrupted, "state");
        // This body has two faults, no "code" and an undeclared "state". The missing key wins, so
        // the check for undeclared keys must not report ahead of it.
        test::addFailure("missing key reported first", "CreateSession.Input", R"({"code_verifier":"v","state":"s"})",
                         Kind::keyNotFound, "code");
        // The required key is present here, so the undeclared one is what gets reported, and the
        // path names it.
        test::addFailure("type change with another key", "ChangeEntityType.Input", R"({"type":"a","title":"b"})",
                         Kind::dataCorrupted, "title");
        test::addFailure("type change without type", "ChangeEntityType.Input", R"({})", Kind::keyNotFound, "type");
        test::addFailure("merge with another key", "MergeObject.Input", R"({"into":"o","force":true})",
                         Kind::dataCorrupted, "force");
        // Together with the next row this keeps null and absent apart for a required list:
        // valueNotFound against keyNotFound.
        test::addFailure("null record ids", "SplitObject.Input", R"({"record_ids":null})", Kind::valueNotFound,
                         "record_ids");
        test::addFailure("no record ids", "SplitObject.Input", R"({})", Kind::keyNotFound, "record_ids");
        // Names of enum values match by exact letter case, so "Merge" is refused.
        test::addFailure("proposal kind in capitals", "ProposeGraph.Input", R"({"kind":"Merge"})", Kind::dataCorrupted,
                         "kind");
        test::addFailure("third key at the top", "AddRelation.Input", R"({"kind":"k","from":"a","to":"b","note":"x"})",
                         Kind::dataCorrupted, "note");
        // The value of a quantity travels as text. The number 3 is not converted, and the path
        // leads into the nested object.
        test::addFailure("quantity as a number", "AddRelation.Input",
                         R"({"kind":"k","from":"a","to":"b","quantity":{"value":3,"unit":"kg"}})", Kind::typeMismatch,
                         "quantity/value");
        // Nested objects can be closed as well: the undeclared key is found inside the first
        // group, and the path carries the position of that group.
        test::addFailure("note inside a group", "DecideMatchGroups.Input", R"({"groups":[{"note":"x"}]})",
                         Kind::dataCorrupted, "groups/Index 0/note");
        // A run can't be finished with this status, so decoding refuses it.
        test::addFailure("cancelled run", "FinishRoutineRun.Input", R"({"status":"cancelled"})", Kind::dataCorrupted,
                         "status");
        // The JSON type is right, since a time travels as text, but the text can't be read as a
        // time. That makes it dataCorrupted.
        test::addFailure("unreadable resync time", "ResyncStream.Input", R"({"from":"yesterday"})", Kind::dataCorrupted,
                         "from");
        // The text "true" is not taken for a boolean.
        test::addFailure("allowed as text", "SetServerRuns.Input", R"({"allowed":"true"})", Kind::typeMismatch, "allowed");
        test::addFailure("grain in capitals", "QueryMetric.Input", R"({"grain":"Month"})", Kind::dataCorrupted, "grain");
        // 2.5 is a JSON number, so the type matches, but it has no exact integer value. The result
        // is dataCorrupted rather than a silent rounding to 2 or 3.
        test::addFailure("fractional top", "QueryMetric.Input", R"({"top":2.5})", Kind::dataCorrupted, "top");
        test::addFailure("limit is no key of a query", "QueryMetric.Input", R"({"metric_id":"m","limit":5})",
                         Kind::dataCorrupted, "limit");
        // The fault lies two objects down, and the path keeps each step on the way: definition,
        // ratio, numerator.
        test::addFailure("bad definition inside", "QueryMetric.Input", R"({"definition":{"ratio":{}}})", Kind::keyNotFound,
                         "definition/ratio/numerator");
        // "EN" fails for its letter case and "de" in the next row for not being among the accepted
        // languages; both give the same kind and path.
        test::addFailure("language in capitals", "JoinWaitlist.Input",
                         R"({"email":"a","language":"EN","platform":"mac"})", Kind::dataCorrupted, "language");
        test::addFailure("unsupported language", "JoinWaitlist.Input",
                         R"({"email":"a","language":"de","platform":"mac"})", Kind::dataCorrupted, "language");
        // The language is valid here, so the number given for the company is the fault that shows.
        test::addFailure("company as a number", "JoinWaitlist.Input",
                         R"({"email":"a","company":7,"language":"en","platform":"mac"})", Kind::typeMismatch, "company");
        test::addFailure("workspace with an unknown key", "CreateWorkspace.Input",
                         R"({"code":"c","code_verifier":"v","company_name":"F","plan":"pro"})", Kind::dataCorrupted, "plan");
        // As with the session body, a missing key is reported ahead of the undeclared "plan". The
        // row above has the name and so reports "plan".
        test::addFailure("workspace without a name", "CreateWorkspace.Input", R"({"code":"c","code_verifier":"v","plan":"pro"})",
                         Kind::keyNotFound, "company_name");
        test::addFailure("unknown content language", "UpdateWorkspace.Input", R"({"content_language":"se"})",
                         Kind::dataCorrupted, "content_language");
        test::addFailure("client without redirects", "RegisterOAuthClient.Input", R"({"client_name":"x"})",
                         Kind::keyNotFound, "redirect_uris");
        // An issue time must be a whole number; 1.5 is treated like the fractional "top" of a
        // query.
        test::addFailure("fractional issue time", "RegisterOAuthClient.Created",
                         R"({"client_id":"c","client_id_issued_at":1.5,"redirect_uris":[],"token_endpoint_auth_method":"none"})",
                         Kind::dataCorrupted, "client_id_issued_at");
        // The one accepted spelling is "Bearer", and the comparison does not fold letter case.
        test::addFailure("token type in lower case", "OauthToken.Ok",
                         R"({"access_token":"a","token_type":"bearer","expires_in":1,"refresh_token":"r","scope":"s"})",
                         Kind::dataCorrupted, "token_type");
        test::addFailure("token without scope", "OauthToken.Ok",
                         R"({"access_token":"a","token_type":"Bearer","expires_in":1,"refresh_token":"r"})",
                         Kind::keyNotFound, "scope");
        // The empty list is acceptable, so what fails is the undeclared key beside it.
        test::addFailure("push with an unknown key", "PushRaw.Input", R"({"items":[],"mode":"replace"})",
                         Kind::dataCorrupted, "mode");
        test::addFailure("drafts without items", "ListDrafts.Ok", R"({"next_cursor":"n"})", Kind::keyNotFound, "items");
        // This row and the next hold the two ways a number can be wrong: 1.5 has the right JSON
        // type but a bad value, while "1" in quotes has the wrong type.
        test::addFailure("fractional next before", "ListAuditLog.Ok", R"({"items":[],"next_before":1.5})",
                         Kind::dataCorrupted, "next_before");
        test::addFailure("next before as text", "ListAuditLog.Ok", R"({"items":[],"next_before":"1"})",
                         Kind::typeMismatch, "next_before");
        // Everything but "seq" is filled in, so the path must point into the first message.
        test::addFailure("message without seq", "AppendConversationMessages.Created",
                         R"({"items":[{"id":"m","kind":"user","text":"","attachments":[],"failed":false,"created_at":"2026-01-01T00:00:00Z"}]})",
                         Kind::keyNotFound, "items/Index 0/seq");
        test::addFailure("messages with another key", "AppendConversationMessages.Input",
                         R"({"messages":[],"conversation":"c"})", Kind::dataCorrupted, "conversation");
        test::addFailure("unknown role", "CreateInvite.Input", R"({"email":"a","role":"guest"})", Kind::dataCorrupted,
                         "role");
        test::addFailure("null connections", "ListConnections.Ok", R"({"items":null})", Kind::valueNotFound, "items");
        // Text is refused for a boolean even when it reads like a yes.
        test::addFailure("test sync as text", "UpdateConnection.Input", R"({"test_sync":"yes"})", Kind::typeMismatch,
                         "test_sync");
        // The run is complete and the missing key sits beside it, not inside it, so the path is
        // just "prompt". The two raw strings are joined into one JSON text by the compiler.
        test::addFailure("claim without prompt", "ClaimRoutineRun.Ok",
                         R"({"run":{"id":"r","routine_id":"e","title":"t","reason":"manual","subjects":[],"status":"queued",)"
                         R"("attempts":0,"summary":"","error":"","created_at":"2026-01-01T00:00:00Z"}})",
                         Kind::keyNotFound, "prompt");
        // The mail inside the action is closed too. An extra "bcc" must fail rather than be
        // dropped, and the path names it under "email".
        test::addFailure("approved mail with another key", "ExecuteAction.Input",
                         R"({"email":{"to":[],"subject":"s","body":"b","bcc":[]}})", Kind::dataCorrupted, "email/bcc");
    }
    void failures() { test::checkFailure(failingTypes()); }

    // The table checks kind and path; this test looks at the message. "plan" is the one undeclared
    // key, so the description must contain "1 unknown". On failure QVERIFY2 prints the whole
    // description.
    void unknownKeysAreCounted()
    {
        const auto error = test::decodingError<CreateWorkspace::JsonPayload>(
            R"({"code":"c","code_verifier":"v","company_name":"F","plan":"pro"})");
        QVERIFY2(error.description().contains(u"1 unknown"), qPrintable(error.description()));
    }

    // A status is recognised by its exact text: neither a capital letter nor a leading blank is
    // forgiven.
    void statusFiltersReadTheirWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("archived") << u"archived"_qs << true;
        QTest::newRow("all") << u"all"_qs << true;
        QTest::newRow("capital") << u"Archived"_qs << false;
        QTest::newRow("leading blank") << u" archived"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void statusFiltersReadTheirWholeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QCOMPARE(fromWireName<ListEntities::Query::StatusPayload>(text).has_value(), known);
        // Fixes the number of draft statuses, so adding or removing one needs a change here as
        // well.
        QCOMPARE(allCases<ListDrafts::Query::StatusPayload>().size(), 5);
        QCOMPARE(wireName(ListOpenQuestions::Query::StatusPayload::answered), u"answered");
    }

    // Form bodies go through the same payload types as JSON. In a form "%2B" stands for a plus
    // sign, so "a%2Bb" must decode to "a+b". The extra "client_name" does not make decoding fail.
    void formsUseTheSameKeys()
    {
        const auto form = Wire::fromForm<OauthToken::UrlEncodedFormPayload>(
            "grant_type=authorization_code&code=a%2Bb&redirect_uri=http%3A%2F%2F127.0.0.1%2Fcb&client_name=x+y");
        QCOMPARE(form.grantType, OauthToken::UrlEncodedFormPayload::GrantTypePayload::authorizationCode);
        QCOMPARE(*form.code, u"a+b"_qs);
        QCOMPARE(*form.redirectUri, u"http://127.0.0.1/cb"_qs);
        QVERIFY(!form.refreshToken);

        // Encoding escapes the reserved characters again. Neither the absent refresh token nor the
        // extra "client_name" appears in the result.
        QCOMPARE(Wire::toForm(form),
                 QByteArray("grant_type=authorization_code&code=a%2Bb&redirect_uri=http%3A%2F%2F127.0.0.1%2Fcb"));
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError,
                                 Wire::fromForm<OauthToken::UrlEncodedFormPayload>("grant_type=password"));
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, Wire::fromForm<RevokeOAuthToken::UrlEncodedFormPayload>("token_type_hint=x"));
    }

    // Each row holds two JSON texts for one type and whether their decoded values are equal. The
    // type names must be among those listed in equality().
    void equality_data()
    {
        test::addEqualityColumns();
        test::addEquality("cursor absent or present", "ListObjects.Ok", R"({"items":[]})", R"({"items":[],"next_cursor":"c"})",
                          false);
        // An absent cursor and a null one decode to equal values, so both mean that there is no
        // cursor.
        test::addEquality("two empty pages", "ListObjects.Ok", R"({"items":[]})", R"({"items":[],"next_cursor":null})", true);
        // The two texts hold the same values with their keys in reverse order, which must not
        // affect equality.
        test::addEquality("the token type takes no part", "OauthToken.Ok",
                          R"({"access_token":"a","token_type":"Bearer","expires_in":1,"refresh_token":"r","scope":"s"})",
                          R"({"scope":"s","refresh_token":"r","expires_in":1,"token_type":"Bearer","access_token":"a"})", true);
        test::addEquality("expiry differs", "OauthToken.Ok",
                          R"({"access_token":"a","token_type":"Bearer","expires_in":1,"refresh_token":"r","scope":"s"})",
                          R"({"access_token":"a","token_type":"Bearer","expires_in":2,"refresh_token":"r","scope":"s"})", false);
        // The two definitions are decoded separately, so they can be equal only if the comparison
        // looks at what they contain.
        test::addEquality("definitions by content", "QueryMetric.Input", R"({"definition":{"window":{"days":7}}})",
                          R"({"definition":{"window":{"days":7}}})", true);
        test::addEquality("groups differ", "QueryMetric.Input", R"({"group_by":["a"]})", R"({"group_by":[]})", false);
        test::addEquality("total differs", "ListMatchGroups.Ok", R"({"items":[],"total":1,"sure":0})",
                          R"({"items":[],"total":2,"sure":0})", false);
    }
    // Ties the four names used in equality_data() to their types. A row for another type needs an
    // entry in this list too.
    void equality()
    {
        test::checkEquality({test::comparing<ListObjects::OkJsonPayload>("ListObjects.Ok"),
                             test::comparing<OauthToken::Token>("OauthToken.Ok"),
                             test::comparing<QueryMetric::InputJsonPayload>("QueryMetric.Input"),
                             test::comparing<ListMatchGroups::OkJsonPayload>("ListMatchGroups.Ok")});
    }

    // Rebuilds the hash of a token by hand. The token type goes in as its text "Bearer", between
    // the access token and the lifetime, although it has a single accepted value. Leaving it out,
    // or feeding the members in another order, would give another hash.
    void aSingleCaseMemberIsHashedButNotCompared()
    {
        const auto token = Wire::fromJson<OauthToken::Token>(
            R"({"access_token":"a","token_type":"Bearer","expires_in":60,"refresh_token":"r","scope":"s"})");
        Wire::Hasher expected(4);
        expected.feed(u"a"_qs);
        expected.feed(u"Bearer"_qs);
        // The lifetime is fed as a 64-bit integer, not as text, matching the 60 in the JSON.
        expected.feed(qint64(60));
        expected.feed(u"r"_qs);
        expected.feed(u"s"_qs);
        QCOMPARE(qHash(token, 4), expected.finalize());
    }

    // The sample secrets are spelled with digits so that they can't be confused with key names: a
    // search for "code" would also match the key, while "c0de" can only come from the value.
    void secretsAreNotPrinted()
    {
        QString printed;
        // The temporary QDebug writes into the string and is destroyed at the end of the
        // statement, so the text is complete when it is checked.
        QDebug(&printed) << Wire::fromJson<CreateSession::JsonPayload>(R"({"code":"c0de","code_verifier":"v3rifier"})")
                         << Wire::fromJson<OauthToken::Token>(
                                R"({"access_token":"acc3ss","token_type":"Bearer","expires_in":1,"refresh_token":"r3fresh","scope":"s"})");
        QVERIFY2(!printed.contains(u"c0de") && !printed.contains(u"v3rifier") && !printed.contains(u"acc3ss")
                     && !printed.contains(u"r3fresh"),
                 qPrintable(printed));
        // Everything else prints its JSON.
        printed.clear();
        // An ordinary payload must still show its value. Without this check, printing nothing at
        // all for any type would pass.
        QDebug(&printed) << MergeObject::OkJsonPayload {u"m1"_qs};
        QVERIFY(printed.contains(u"m1"));
    }

private:
    // Ties the names in the fixture to the types they decode to; roundTrips_data() and
    // roundTrips() both use it. It stands outside the slots section, because Qt Test would treat a
    // private slot as a test. Shared list shapes use OpenAPI::Items with the element type.
    static test::TypeTable types()
    {
        return {
            test::roundTrip<SetMapping::OkJsonPayload>("SetMapping.Ok"),
            test::roundTrip<PreviewMapping::OkJsonPayload>("PreviewMapping.Ok"),
            test::roundTrip<ResyncStream::InputJsonPayload>("ResyncStream.Input"),
            test::roundTrip<LinkEntryObject::InputJsonPayload>("LinkEntryObject.Input"),
            test::roundTrip<ListObjects::OkJsonPayload>("ListObjects.Ok"),
            test::roundTrip<ListEntryObjects::OkJsonPayload>("ListEntryObjects.Ok"),
            test::roundTrip<ObjectCounts::OkJsonPayload>("ObjectCounts.Ok"),
            test::roundTrip<MergeObject::InputJsonPayload>("MergeObject.Input"),
            test::roundTrip<MergeObject::OkJsonPayload>("MergeObject.Ok"),
            test::roundTrip<SplitObject::InputJsonPayload>("SplitObject.Input"),
            test::roundTrip<SplitObject::OkJsonPayload>("SplitObject.Ok"),
            test::roundTrip<AddRelation::InputJsonPayload>("AddRelation.Input"),
            test::roundTrip<AddRelation::CreatedJsonPayload>("AddRelation.Created"),
            test::roundTrip<ProposeGraph::InputJsonPayload>("ProposeGraph.Input"),
            test::roundTrip<ListGraphProposals::OkJsonPayload>("ListGraphProposals.Ok"),
            test::roundTrip<ListMatchGroups::OkJsonPayload>("ListMatchGroups.Ok"),
            test::roundTrip<DecideMatchGroups::InputJsonPayload>("DecideMatchGroups.Input"),
            test::roundTrip<QueryMetric::InputJsonPayload>("QueryMetric.Input"),
            test::roundTrip<ListRecords::OkJsonPayload>("ListRecords.Ok"),
            test::roundTrip<GetRecordRaw::OkJsonPayload>("GetRecordRaw.Ok"),
            test::roundTrip<SetProviderAIKey::InputJsonPayload>("SetProviderAIKey.Input"),
            test::roundTrip<SetWorkspaceAIKey::InputJsonPayload>("SetWorkspaceAIKey.Input"),
            test::roundTrip<SetServerRuns::InputJsonPayload>("SetServerRuns.Input"),
            test::roundTrip<FinishRoutineRun::InputJsonPayload>("FinishRoutineRun.Input"),
            test::roundTrip<SaveMailDraft::InputJsonPayload>("SaveMailDraft.Input"),
            test::roundTrip<ReviewDocument::InputJsonPayload>("ReviewDocument.Input"),
            test::roundTrip<Health::JsonPayload>("Health.Ok"),
            test::roundTrip<ChangeEntityType::JsonPayload>("ChangeEntityType.Input"),
            test::roundTrip<OpenAPI::Items<ListSignInProviders::Provider>>("ListSignInProviders.Ok"),
            test::roundTrip<CreateSession::JsonPayload>("CreateSession.Input"),
            test::roundTrip<JoinWaitlist::JsonPayload>("JoinWaitlist.Input"),
            test::roundTrip<JoinWaitlist::Joined>("JoinWaitlist.Accepted"),
            test::roundTrip<CreateWorkspace::JsonPayload>("CreateWorkspace.Input"),
            test::roundTrip<CreateAnotherWorkspace::JsonPayload>("CreateAnotherWorkspace.Input"),
            test::roundTrip<SwitchWorkspace::JsonPayload>("SwitchWorkspace.Input"),
            test::roundTrip<UpdateWorkspace::JsonPayload>("UpdateWorkspace.Input"),
            test::roundTrip<StartConnectionSignIn::OkJsonPayload>("StartConnectionSignIn.Ok"),
            test::roundTrip<SetConnectionToken::InputJsonPayload>("SetConnectionToken.Input"),
            test::roundTrip<GetProtectedResourceMetadata::JsonPayload>("GetProtectedResourceMetadata.Ok"),
            test::roundTrip<GetAuthorizationServerMetadata::JsonPayload>("GetAuthorizationServerMetadata.Ok"),
            test::roundTrip<RegisterOAuthClient::JsonPayload>("RegisterOAuthClient.Input"),
            test::roundTrip<RegisterOAuthClient::Registered>("RegisterOAuthClient.Created"),
            test::roundTrip<OauthToken::Token>("OauthToken.Ok"),
            test::roundTrip<PushRaw::InputJsonPayload>("PushRaw.Input"),
            test::roundTrip<ListMappings::OkJsonPayload>("ListMappings.Ok"),
            test::roundTrip<ListAuditLog::JsonPayload>("ListAuditLog.Ok"),
            test::roundTrip<AppendConversationMessages::InputJsonPayload>("AppendConversationMessages.Input"),
            test::roundTrip<AppendConversationMessages::CreatedJsonPayload>("AppendConversationMessages.Created"),
            test::roundTrip<ListConversations::OkJsonPayload>("ListConversations.Ok"),
            test::roundTrip<CreateInvite::JsonPayload>("CreateInvite.Input"),
            test::roundTrip<ListConnections::OkJsonPayload>("ListConnections.Ok"),
            test::roundTrip<UpdateConnection::InputJsonPayload>("UpdateConnection.Input"),
            test::roundTrip<CreateConnection::InputJsonPayload>("CreateConnection.Input"),
            test::roundTrip<ClaimRoutineRun::Claimed>("ClaimRoutineRun.Ok"),
            test::roundTrip<OpenAPI::Items<Components::Schemas::RoutineRun>>("ListRoutineRuns.Ok"),
            test::roundTrip<ExecuteAction::InputJsonPayload>("ExecuteAction.Input"),
        };
    }

    // Ties the names in failures_data() to the types to decode. It is kept apart from types():
    // "ListDrafts.Ok", for one, appears here and has no entry there. The map holds one entry per
    // name, so a second entry under the same name would not take effect alongside the first.
    static std::map<QString, test::Failing> failingTypes()
    {
        return {
            test::failing<ListObjects::OkJsonPayload>("ListObjects.Ok"),
            test::failing<OpenAPI::Items<ListSignInProviders::Provider>>("ListSignInProviders.Ok"),
            test::failing<ListMatchGroups::OkJsonPayload>("ListMatchGroups.Ok"),
            test::failing<PreviewMapping::OkJsonPayload>("PreviewMapping.Ok"),
            test::failing<GetRecordRaw::OkJsonPayload>("GetRecordRaw.Ok"),
            test::failing<Health::JsonPayload>("Health.Ok"),
            test::failing<CreateSession::JsonPayload>("CreateSession.Input"),
            test::failing<ChangeEntityType::JsonPayload>("ChangeEntityType.Input"),
            test::failing<MergeObject::InputJsonPayload>("MergeObject.Input"),
            test::failing<SplitObject::InputJsonPayload>("SplitObject.Input"),
            test::failing<ProposeGraph::InputJsonPayload>("ProposeGraph.Input"),
            test::failing<AddRelation::InputJsonPayload>("AddRelation.Input"),
            test::failing<DecideMatchGroups::InputJsonPayload>("DecideMatchGroups.Input"),
            test::failing<FinishRoutineRun::InputJsonPayload>("FinishRoutineRun.Input"),
            test::failing<ResyncStream::InputJsonPayload>("ResyncStream.Input"),
            test::failing<SetServerRuns::InputJsonPayload>("SetServerRuns.Input"),
            test::failing<QueryMetric::InputJsonPayload>("QueryMetric.Input"),
            test::failing<JoinWaitlist::JsonPayload>("JoinWaitlist.Input"),
            test::failing<CreateWorkspace::JsonPayload>("CreateWorkspace.Input"),
            test::failing<UpdateWorkspace::JsonPayload>("UpdateWorkspace.Input"),
            test::failing<RegisterOAuthClient::JsonPayload>("RegisterOAuthClient.Input"),
            test::failing<RegisterOAuthClient::Registered>("RegisterOAuthClient.Created"),
            test::failing<OauthToken::Token>("OauthToken.Ok"),
            test::failing<PushRaw::InputJsonPayload>("PushRaw.Input"),
            test::failing<OpenAPI::Page<Components::Schemas::Draft>>("ListDrafts.Ok"),
            test::failing<ListAuditLog::JsonPayload>("ListAuditLog.Ok"),
            test::failing<AppendConversationMessages::CreatedJsonPayload>("AppendConversationMessages.Created"),
            test::failing<AppendConversationMessages::InputJsonPayload>("AppendConversationMessages.Input"),
            test::failing<CreateInvite::JsonPayload>("CreateInvite.Input"),
            test::failing<ListConnections::OkJsonPayload>("ListConnections.Ok"),
            test::failing<UpdateConnection::InputJsonPayload>("UpdateConnection.Input"),
            test::failing<ClaimRoutineRun::Claimed>("ClaimRoutineRun.Ok"),
            test::failing<ExecuteAction::InputJsonPayload>("ExecuteAction.Input"),
        };
    }
};

// The class carries Q_OBJECT and lives in a source file, so the generated moc file has to be
// included at the end, after the class is defined.
WENLO_TEST_MAIN(TestOperationPayloads)
#include "tst_operation_payloads.moc"
