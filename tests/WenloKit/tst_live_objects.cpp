/*
 * Exercises the business-object calls of the live service against scripted replies: object types,
 * pages and single objects, splits, graph proposals, match groups and entry links. A test sets its
 * reply, makes the call, then compares the recorded request, the decoded answer or the failure.
 * Small builders at the top produce JSON, and acme() and type() give the decoded counterparts, so
 * a builder and its counterpart have to change together. Several tests alter a builder's output by
 * text replacement, which ties them to its exact spelling. objectTypes() makes two requests and
 * has a failure test of its own, while the other operations go through the table at the end of the
 * class.
 */
#include "LiveTesting.h"

#include <QJsonArray>
#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The id is in upper case here and in lower case in objectJson(), yet both must read as hexID1,
// because identifiers are compared as QUuid and not as text.
const QByteArray summaryJson = R"({"id":"ABCDEF01-2345-4678-9ABC-DEF012345678","object_type":"customer",
    "display_name":"Acme","records":2,"occurred_at":"2026-03-01T00:00:00Z"})";

// What summaryJson must decode to. Pages, relations, proposals and entry links embed that JSON and
// compare with this value, so a change to one needs the same change to the other.
BusinessObjectSummary acme()
{
    return {hexID1, QStringLiteral("customer"), QStringLiteral("Acme"), 2, utc("2026-03-01T00:00:00Z")};
}

// The key is the one part that varies, so two types in a list differ by key alone. The
// sensitivity, system and version entries have no place in the value that type() expects.
QByteArray typeJson(const QByteArray &key)
{
    return R"({"key":")" + key + R"(","name":"N","plural_name":"Ns","description":"D","icon":"building.2",
        "default_sensitivity":"internal","system":true,"version":1,"extension_version":0,
        "fields":[{"key":"name","label":"Name","type":"text","many":false,"custom":false},
                  {"key":"tags","label":"Tags","type":"text","many":true,"custom":true}]})";
}

// The decoded form of typeJson(). The object count is a parameter because it comes from a separate
// request and is joined to the type by key.
BusinessType type(const QString &key, qint64 objects)
{
    return {key,
            QStringLiteral("N"),
            QStringLiteral("Ns"),
            QStringLiteral("D"),
            QStringLiteral("building.2"),
            {{QStringLiteral("name"), QStringLiteral("Name"), false}, {QStringLiteral("tags"), QStringLiteral("Tags"), true}},
            objects};
}

// Tests swap fragments such as "values":{} or "canon":[] by exact text, and QByteArray::replace
// changes nothing when the text is not found. Keep the spelling, and keep sources through canon as
// one unbroken run, since one test replaces that whole run. The extra text lands just before the
// closing brace, so it must begin with a comma.
QByteArray objectJson(const QByteArray &extra = {})
{
    return R"({"id":"abcdef01-2345-4678-9abc-def012345678","object_type":"customer","display_name":"Acme",
        "sensitivity":"internal","created_at":"2026-03-01T00:00:00Z","updated_at":"2026-03-01T00:00:00Z",
        "values":{},"sources":{},"records":[],"relations":[],"relation_groups":[],"canon":[])"
           + extra + "}";
}

// The second object has no occurred_at, and the two evidence entries each lack a field the other
// has: the first has a score but no scheme, the second a scheme but no score. The extra text must
// begin with a comma. It comes last, so a key repeated there follows the built-in one.
QByteArray proposalJson(const QByteArray &kind, const QByteArray &rule, const QByteArray &extra = {})
{
    return R"({"id":"00000000-0000-4000-8000-000000000005","kind":")" + kind + R"(","object_a":)" + summaryJson
           + R"(,"object_b":{"id":"00000000-0000-4000-8000-000000000002","object_type":"customer",
           "display_name":"ACME AS","records":1},"score":0.8,"rule":")"
           + rule + R"(","evidence":[{"rule":"similar_name","score":0.5},{"rule":"shared_identifier","scheme":"email"}],
           "rationale":"Same firm","status":"pending","created_at":"2026-03-03T00:00:00Z")"
           + extra + "}";
}

} // namespace

class TestLiveObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- Typed values ---

    void valuesKeepTheServersText()
    {
        LiveScenario live;
        // Numbers, amounts and dates must come through as the server wrote them: "1e3" is not
        // expanded, "2.000" keeps its zeros, and "2026-13-45" is accepted although there is no
        // month 13. The keys "empty", "one" and "list" cover the shapes a field may take: an empty
        // array, a bare value and an array of values.
        live.ok(objectJson().replace(R"("values":{})", R"("values":{
            "n":{"t":"number","v":"1e3"},
            "m":{"t":"money","amount":"12.50","currency":"NOK"},
            "q":{"t":"quantity","value":"2.000","unit":"kg"},
            "b":{"t":"bool","v":true},
            "d":{"t":"date","v":"2026-13-45"},
            "dt":{"t":"datetime","v":"2026-03-01T10:00:00Z"},
            "e":{"t":"enum","v":"gold"},
            "i":{"t":"identifier","scheme":"org_no","country":"NO","v":"912345678"},
            "a":{"t":"address","city":"Oslo"},
            "r":{"t":"ref","source_object":"invoice","external_id":"X-1","valid_from":"2026-01-01"},
            "empty":[],
            "one":{"t":"text","v":"x"},
            "list":[{"t":"text","v":"x"},{"t":"text","v":"y"}]})"));

        TASK_AWAIT(object, live.service.object(hexID1));

        // The city is the one part the reply gives, so the other parts of the address must stay at
        // their defaults.
        BusinessValue::Address oslo;
        oslo.city = QStringLiteral("Oslo");
        // A bare value becomes a list of one, and an empty array keeps its key with an empty list.
        // The datetime is the entry compared as a parsed moment. For the ref, the external id is
        // what is expected, without source_object or valid_from.
        const BusinessValues expected {
            {QStringLiteral("n"), {BusinessValue::number(QStringLiteral("1e3"))}},
            {QStringLiteral("m"), {BusinessValue::money(QStringLiteral("12.50"), QStringLiteral("NOK"))}},
            {QStringLiteral("q"), {BusinessValue::quantity(QStringLiteral("2.000"), QStringLiteral("kg"))}},
            {QStringLiteral("b"), {BusinessValue::bool_(true)}},
            {QStringLiteral("d"), {BusinessValue::date(QStringLiteral("2026-13-45"))}},
            {QStringLiteral("dt"), {BusinessValue::dateTime(utc("2026-03-01T10:00:00Z"))}},
            {QStringLiteral("e"), {BusinessValue::choice(QStringLiteral("gold"))}},
            {QStringLiteral("i"),
             {BusinessValue::identifier(QStringLiteral("org_no"), QStringLiteral("NO"), QStringLiteral("912345678"))}},
            {QStringLiteral("a"), {BusinessValue::address(oslo)}},
            {QStringLiteral("r"), {BusinessValue::reference(QStringLiteral("X-1"))}},
            {QStringLiteral("empty"), {}},
            {QStringLiteral("one"), {BusinessValue::text(QStringLiteral("x"))}},
            {QStringLiteral("list"), {BusinessValue::text(QStringLiteral("x")), BusinessValue::text(QStringLiteral("y"))}},
        };
        QCOMPARE(object.values, expected);
    }

    void unknownValueKindsMakeTheAnswerUnreadable_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("kind") << QByteArray(R"({"t":"colour","v":"red"})");
        // The kind is known here and the scheme is not, so an identifier's scheme is checked as
        // strictly as its kind.
        QTest::newRow("scheme") << QByteArray(R"({"t":"identifier","scheme":"iban","v":"NO93"})");
    }

    void unknownValueKindsMakeTheAnswerUnreadable()
    {
        QFETCH(QByteArray, value);
        LiveScenario live;
        live.ok(objectJson().replace(R"("values":{})", R"("values":{"x":)" + value + "}"));
        // One value that cannot be read fails the whole answer. Skipping it quietly would show the
        // object as if the field had never been there.
        QVERIFY(isInvalidResponse(failureOf(live.service.object(hexID1))));
    }

    // --- Object types ---

    void typesCarryTheirCounts()
    {
        // This operation makes two requests, so replies are bound to paths instead of being set
        // with ok().
        LiveScenario live;
        live.server.route(QStringLiteral("/v1/object-types"), 200,
                          R"({"items":[)" + typeJson("customer") + "," + typeJson("product") + "]}");
        // Covers three ways the counts can disagree with the types. The customer entry appears
        // twice, 3 and then 5, and the later one wins. The ghost entry has no type and is dropped.
        // Product has no count and gets 0.
        live.server.route(QStringLiteral("/v1/object-counts"), 200,
                          R"({"items":[{"object_type":"customer","objects":3},{"object_type":"ghost","objects":9},
                             {"object_type":"customer","objects":5}]})");

        TASK_AWAIT(types, live.service.objectTypes());

        QCOMPARE(live.requests(), 2);
        QStringList paths;
        for (const ReceivedRequest &request : live.server.received())
            paths.append(QString::fromUtf8(request.target));
        // The test does not rely on which of the two requests arrives first, so the paths are
        // sorted before they are compared.
        paths.sort();
        QCOMPARE(paths, (QStringList {QStringLiteral("/v1/object-counts"), QStringLiteral("/v1/object-types")}));
        QCOMPARE(types, (QList<BusinessType> {type(QStringLiteral("customer"), 5), type(QStringLiteral("product"), 0)}));
    }

    void typesFailWithEitherCall_data()
    {
        QTest::addColumn<int>("typesStatus");
        QTest::addColumn<int>("countsStatus");
        QTest::addColumn<Failure>("failure");
        // A 401 is reported as forbidden, whichever of the two calls receives it.
        QTest::newRow("counts refused") << 200 << 401 << failed(WenloError::forbidden());
        QTest::newRow("types refused") << 401 << 200 << failed(WenloError::forbidden());
        // The statuses differ so that the result tells which call was heard: the 500 of the types
        // call would give unexpectedStatus(500), while the 401 of the counts call gives forbidden.
        QTest::newRow("counts win when both fail") << 500 << 401 << failed(WenloError::forbidden());
        // The same check with the failures turned round. The types call alone would give
        // forbidden, but the 500 from the counts is what gets reported.
        QTest::newRow("counts undocumented") << 401 << 500 << failed(WenloError::unexpectedStatus(500));
        // A types call that throws ends it before the counts are looked at.
        QTest::newRow("types unreadable") << 200 << 401 << failed(mismatch());
    }

    void typesFailWithEitherCall()
    {
        QFETCH(int, typesStatus);
        QFETCH(int, countsStatus);
        QFETCH(Failure, failure);
        // This row has the same statuses as "counts refused", 200 and 401, so its tag is what
        // selects the broken body. Renaming the row without changing this text would give it a
        // readable body.
        const bool unreadable = QByteArrayView(QTest::currentDataTag()) == "types unreadable";
        LiveScenario live;
        // A status other than 200 gets a problem body. With 200, the unreadable row gets a number
        // where the key should be text, and the other rows get one valid type.
        live.server.route(QStringLiteral("/v1/object-types"), typesStatus,
                          typesStatus != 200 ? problemBody(typesStatus, "forbidden")
                          : unreadable       ? QByteArray(R"({"items":[{"key":1}]})")
                                             : R"({"items":[)" + typeJson("customer") + "]}");
        live.server.route(QStringLiteral("/v1/object-counts"), countsStatus,
                          countsStatus == 200 ? QByteArray(R"({"items":[]})") : problemBody(countsStatus, "forbidden"));
        QCOMPARE(failureOf(live.service.objectTypes()), failure);
        QCOMPARE(live.requests(), 2); // both calls ran to their end
    }

    // --- Object pages ---

    void pageQueries_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<BusinessRelatedFilter>>("related");
        QTest::addColumn<std::optional<QString>>("cursor");
        QTest::addColumn<QString>("query");
        // Trimming leaves nothing to search for, so q is left out entirely instead of being sent
        // empty.
        QTest::newRow("spaces only") << QStringLiteral("   ") << std::optional<BusinessRelatedFilter>()
                                     << std::optional<QString>() << QStringLiteral("type=customer&limit=50");
        // Trimming removes the line break as well as the spaces. The search goes between type and
        // limit, and the cursor comes last.
        QTest::newRow("trimmed, with cursor")
            << QStringLiteral("  acme\n") << std::optional<BusinessRelatedFilter>() << std::optional(QStringLiteral("c2"))
            << QStringLiteral("type=customer&q=acme&limit=50&cursor=c2");
        // Of the filter, the id, the relation and the direction are sent. The type "order", the
        // "O-1" text and the number 3 must not reach the query.
        QTest::newRow("related") << QString()
                                 << std::optional(BusinessRelatedFilter {hexID2, QStringLiteral("order"),
                                                                         QStringLiteral("O-1"), QStringLiteral("bought"),
                                                                         true, 3})
                                 << std::optional<QString>()
                                 << u"type=customer&limit=50&related_to="_qs + lower(hexID2)
                                        + u"&relation=bought&outgoing=true"_qs;
    }

    void pageQueries()
    {
        QFETCH(QString, search);
        QFETCH(std::optional<BusinessRelatedFilter>, related);
        QFETCH(std::optional<QString>, cursor);
        QFETCH(QString, query);
        LiveScenario live;
        // An empty next_cursor is kept as an empty string, which the page tells apart from a
        // missing one.
        live.ok(R"({"items":[)" + summaryJson + R"(],"next_cursor":""})");

        TASK_AWAIT(page, live.service.objects(QStringLiteral("customer"), search, related, cursor));

        QCOMPARE(live.path(), u"/v1/objects");
        // The query is compared as one decoded string, so the order of the parameters is checked
        // along with their values.
        QCOMPARE(live.query().toString(QUrl::FullyDecoded), query);
        QCOMPARE(page, (BusinessObjectPage {{acme()}, QString()}));
    }

    void lastPageHasNoCursor()
    {
        LiveScenario live;
        // The reply has neither next_cursor nor occurred_at, and both must read as nullopt. The
        // empty name and the zero count are real values and are kept.
        live.ok(R"({"items":[{"id":"00000000-0000-4000-8000-000000000002","object_type":"customer",
                    "display_name":"","records":0}]})");
        TASK_AWAIT(page, live.service.objects(QStringLiteral("customer"), QString(), std::nullopt, std::nullopt));
        QCOMPARE(page, (BusinessObjectPage {{{uuid(2), QStringLiteral("customer"), QString(), 0, std::nullopt}},
                                            std::nullopt}));
    }

    // --- One object ---

    void objectReadsRecordsRelationsAndLinks()
    {
        LiveScenario live;
        // The unknown key "extra" has to be ignored, not rejected. The two relations mirror each
        // other: one has an empty valid_from and a date in valid_to, the other the reverse, and
        // one comes from an agent while the other comes from a record.
        live.ok(objectJson(R"(,"merged_into":"FEDCBA98-7654-4321-8FED-CBA987654321"
            ,"extra":1)").replace(R"("sources":{},"records":[],"relations":[],"relation_groups":[],"canon":[])",
            R"("sources":{"name":"00000000-0000-4000-8000-000000000007"},
            "records":[{"record_id":"00000000-0000-4000-8000-000000000007","connection_id":"c","connection_name":"Shop",
                "source_object":"customer","external_id":"C-1","deleted":true,"values":{"name":{"t":"text","v":"Acme"}},
                "updated_at":"2026-03-01T00:00:00Z","method":"rule","rule":"r","linked_at":"2026-03-01T00:00:00Z"}],
            "relations":[
                {"kind":"bought","outgoing":true,"name":"Bought","other":)" + summaryJson + R"(,
                 "quantity":{"value":"3","unit":"pcs"},"valid_from":"","valid_to":"2026-12-31","origin":"agent"},
                {"kind":"bought","outgoing":false,"name":"Sold to","other":)" + summaryJson + R"(,
                 "valid_from":"2026-01-01","valid_to":"","origin":"record"}],
            "relation_groups":[{"kind":"bought","outgoing":true,"name":"Bought","total":2,
                "first_at":"2026-01-01T00:00:00Z","totals":[{"value":"3","unit":"pcs"},{"value":"9.5","unit":"NOK"}],
                "other_type":"product"}],
            "canon":[{"id":"00000000-0000-4000-8000-000000000009","type":"policy","title":"Terms"}])"));

        TASK_AWAIT(object, live.service.object(hexID1));

        QCOMPARE(live.path(), u"/v1/objects/"_qs + lower(hexID1));
        QCOMPARE(live.query().toString(), QString()); // never "as_of"
        QCOMPARE(object.id, hexID1);
        QCOMPARE(object.mergedInto, std::optional(hexID2));
        QCOMPARE(object.valueSources, (QHash<QString, QUuid> {{QStringLiteral("name"), uuid(7)}}));
        // The expected record carries no connection_id, method or rule, although the reply has
        // them. The connection is known by its name.
        QCOMPARE(object.records,
                 (QList<BusinessRecord> {{uuid(7), QStringLiteral("Shop"), QStringLiteral("customer"),
                                          QStringLiteral("C-1"), true,
                                          {{QStringLiteral("name"), {BusinessValue::text(QStringLiteral("Acme"))}}},
                                          utc("2026-03-01T00:00:00Z")}}));
        // An empty validity date means no limit and reads as nullopt, as does a missing quantity.
        // The last flag is true for the origin "agent" and false for "record".
        QCOMPARE(object.relations,
                 (QList<BusinessRelation> {
                     {QStringLiteral("bought"), QStringLiteral("Bought"), true, acme(),
                      BusinessValue::quantity(QStringLiteral("3"), QStringLiteral("pcs")), std::nullopt,
                      QStringLiteral("2026-12-31"), true},
                     {QStringLiteral("bought"), QStringLiteral("Sold to"), false, acme(), std::nullopt,
                      QStringLiteral("2026-01-01"), std::nullopt, false},
                 }));
        QCOMPARE(object.relationGroups.size(), 1);
        // Totals come without a "t" kind and still become quantities, in the order sent. That
        // holds for the NOK entry too, which does not turn into money.
        QCOMPARE(object.relationGroups[0].totals,
                 (QList<BusinessValue> {BusinessValue::quantity(QStringLiteral("3"), QStringLiteral("pcs")),
                                        BusinessValue::quantity(QStringLiteral("9.5"), QStringLiteral("NOK"))}));
        // The reply gives first_at but no last_at, so the two moments must be read independently.
        QCOMPARE(object.relationGroups[0].firstAt, std::optional(utc("2026-01-01T00:00:00Z")));
        QCOMPARE(object.relationGroups[0].lastAt, std::nullopt);
        QCOMPARE(object.canon, (QList<CanonLink> {{uuid(9), QStringLiteral("policy"), QStringLiteral("Terms")}}));
    }

    void anyBadIdentifierFailsTheObject_data()
    {
        // Each row swaps one fragment of objectJson() for one that holds the bad id "obj-1" in a
        // different place.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("object") << QByteArray("abcdef01-2345-4678-9abc-def012345678") << QByteArray("obj-1");
        // objectJson() has no merged_into of its own, so the key is added next to the canon
        // fragment.
        QTest::newRow("merged into") << QByteArray(R"("canon":[])")
                                     << QByteArray(R"("canon":[],"merged_into":"obj-1")");
        QTest::newRow("value source") << QByteArray(R"("sources":{})") << QByteArray(R"("sources":{"name":"obj-1"})");
        QTest::newRow("record") << QByteArray(R"("records":[])")
                                << QByteArray(R"("records":[{"record_id":"obj-1","connection_id":"c",
                                    "connection_name":"S","source_object":"s","external_id":"e","deleted":false,
                                    "values":{},"updated_at":"2026-03-01T00:00:00Z","method":"new","rule":"",
                                    "linked_at":"2026-03-01T00:00:00Z"}])");
        // The bad id sits in the related object, one level deeper than the relation itself, and
        // must still fail the whole object.
        QTest::newRow("relation") << QByteArray(R"("relations":[])")
                                  << QByteArray(R"("relations":[{"kind":"k","outgoing":true,"name":"n",
                                      "other":{"id":"obj-1","object_type":"t","display_name":"d","records":0},
                                      "valid_from":"","valid_to":"","origin":"manual"}])");
        QTest::newRow("canon") << QByteArray(R"("canon":[])")
                               << QByteArray(R"("canon":[{"id":"obj-1","type":"t","title":"x"}])");
    }

    void anyBadIdentifierFailsTheObject()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        LiveScenario live;
        // If the fragment no longer occurred in objectJson(), the reply would stay valid and the
        // check below would fail, so a changed builder does not go unnoticed.
        live.ok(objectJson().replace(from, to));
        // The failure has to name the identifier that could not be read, not just report a bad
        // answer.
        QVERIFY(isInvalidIdentifier(failureOf(live.service.object(hexID1)), QStringLiteral("obj-1")));
    }

    void splitSendsTheRecordsInOrder_data()
    {
        QTest::addColumn<QList<QUuid>>("records");
        QTest::addColumn<QJsonArray>("sent");
        // hexID2 comes first on purpose: it begins with FEDCBA98 and hexID1 with ABCDEF01, so
        // sorting the ids would change the order and fail the row.
        QTest::newRow("two") << QList<QUuid> {hexID2, hexID1} << QJsonArray {lower(hexID2), lower(hexID1)};
        // With no records the key is still sent, holding an empty array.
        QTest::newRow("none") << QList<QUuid>() << QJsonArray();
    }

    void splitSendsTheRecordsInOrder()
    {
        QFETCH(QList<QUuid>, records);
        QFETCH(QJsonArray, sent);
        LiveScenario live;
        live.ok(R"({"object_id":"00000000-0000-4000-8000-000000000004"})");

        TASK_AWAIT(split, live.service.splitObject(hexID1, records));

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/objects/"_qs + lower(hexID1) + u"/split"_qs);
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("record_ids"), sent}}));
        // The result is the object named in the answer, not the one that was split.
        QCOMPARE(split, uuid(4));
    }

    void splitAnswerMustNameAnObject()
    {
        LiveScenario live;
        // The call succeeds at the HTTP level, but "new" is not a UUID, so the caller must get a
        // failure instead of a null id.
        live.ok(R"({"object_id":"new"})");
        QVERIFY(isInvalidIdentifier(failureOf(live.service.splitObject(hexID1, {})), QStringLiteral("new")));
    }

    // --- Graph proposals ---

    void proposalsAskForPendingRelations()
    {
        LiveScenario live;
        // The two proposals cross their clues: the first has the rule "agent" but was proposed by
        // "someone", the second was proposed by "agent" under another rule. The second also
        // repeats the evidence key with an empty list, and the later key is expected to win.
        live.ok(R"({"items":[)"
                + proposalJson("relation", "agent", R"(,"proposed_by":"someone",
                    "relation":{"kind":"supplies","quantity":{"value":"1","unit":"pcs"},"valid_from":""})")
                + "," + proposalJson("merge", "similar_name", R"(,"proposed_by":"agent","evidence":[])") + "]}");

        TASK_AWAIT(proposals, live.service.graphProposals());

        QCOMPARE(live.path(), u"/v1/graph-proposals");
        // The request asks for relations alone, yet the merge in the reply is still returned
        // below, so the answer is not filtered again after it arrives.
        QCOMPARE(live.query().toString(), u"status=pending&kind=relation&limit=200");
        const BusinessObjectSummary b {uuid(2), QStringLiteral("customer"), QStringLiteral("ACME AS"), 1, std::nullopt};
        // Evidence is compared through GraphEvidence::describe, with nullopt for the field an
        // entry lacks. The suggestion keeps an empty valid_from as an empty string, whereas a
        // relation on an object turns it into nullopt. A missing valid_to is nullopt here as well.
        const GraphProposal relation {
            uuid(5),
            GraphProposal::Kind::relation,
            acme(),
            b,
            0.8,
            {GraphEvidence::describe(QStringLiteral("similar_name"), std::nullopt, 0.5, true),
             GraphEvidence::describe(QStringLiteral("shared_identifier"), QStringLiteral("email"), std::nullopt, true)},
            QStringLiteral("Same firm"),
            RelationSuggestion {QStringLiteral("supplies"), BusinessValue::quantity(QStringLiteral("1"), QStringLiteral("pcs")),
                                QString(), std::nullopt},
            true,
            utc("2026-03-03T00:00:00Z")};
        QCOMPARE(proposals.size(), 2);
        QCOMPARE(proposals[0], relation);
        QCOMPARE(proposals[1].kind, GraphProposal::Kind::merge);
        QCOMPARE(proposals[1].byAgent, false); // only the rule tells, not who proposed it
        QCOMPARE(proposals[1].reasons, QStringList());
        QCOMPARE(proposals[1].relation, std::nullopt);
    }

    void badObjectInAProposalFailsTheList()
    {
        LiveScenario live;
        // The id replaced is that of object_b, so the second object of a proposal is checked too.
        // One bad proposal fails the list instead of being left out.
        live.ok(R"({"items":[)" + proposalJson("merge", "r").replace("00000000-0000-4000-8000-000000000002", "b-2")
                + "]}");
        QVERIFY(isInvalidIdentifier(failureOf(live.service.graphProposals()), QStringLiteral("b-2")));
    }

    void decisionsSendTheNoteOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Without a note the request has no body at all, not even an empty JSON object.
        QTest::newRow("accept without note") << true << QString() << QStringLiteral("/accept") << QByteArray();
        // A note is sent as typed. Unlike a search text, a single space is not trimmed away and
        // counts as a note.
        QTest::newRow("reject with a space") << false << QStringLiteral(" ") << QStringLiteral("/reject")
                                             << QByteArray(R"({"note":" "})");
    }

    void decisionsSendTheNoteOnlyWhenThereIsOne()
    {
        QFETCH(bool, accept);
        QFETCH(QString, note);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        LiveScenario live;
        live.ok(proposalJson("merge", "r"));

        QCOMPARE(failureOf(live.service.decideGraphProposal(hexID1, accept, note)), succeeded);

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/graph-proposals/"_qs + lower(hexID1) + path);
        // Parsing first makes the comparison independent of spacing. For the row without a note
        // both sides parse to a null document, as malformed text would too, so the next line also
        // compares emptiness.
        QCOMPARE(QJsonDocument::fromJson(live.request().body), QJsonDocument::fromJson(body));
        QCOMPARE(live.request().body.isEmpty(), body.isEmpty());
    }

    // --- Match groups ---

    void matchGroupsKeepMembersInOrder()
    {
        LiveScenario live;
        // The two members write the same tag differently, one as a bare value and one as an array.
        // The second group has no objects, which leaves it without a first member to take an id
        // from.
        live.ok(R"({"total":7,"sure":2,"items":[
            {"object_type":"customer","score":0.9,"sure":true,"proposals":3,
             "shared":[{"scheme":"email","value":"a@acme.example"},{"scheme":"gln","country":"NO","value":"7"}],
             "evidence":[{"rule":"similar_name","score":0.5,"detail":"x"}],
             "objects":[
               {"id":"FEDCBA98-7654-4321-8FED-CBA987654321","object_type":"customer","display_name":"B","records":1,
                "systems":["Shop","Books"],"values":{"tags":{"t":"text","v":"x"}},
                "activity":[{"kind":"bought","outgoing":true,"name":"Bought","total":2,"totals":[],
                             "other_type":"product"}]},
               {"id":"abcdef01-2345-4678-9abc-def012345678","object_type":"customer","display_name":"A","records":4,
                "systems":[],"values":{"tags":[{"t":"text","v":"x"}]},"activity":[]}]},
            {"object_type":"product","score":0.1,"sure":false,"proposals":0,"shared":[],"evidence":[],"objects":[]}]})");

        TASK_AWAIT(page, live.service.matchGroups());

        QCOMPARE(live.path(), u"/v1/match-groups");
        QCOMPARE(live.query().toString(), u"limit=200");
        // Both totals are the server's own figures. Here total is 7 while the page holds 2 groups,
        // so it must not be counted from the list.
        QCOMPARE(page.total, 7);
        QCOMPARE(page.sure, 2);
        QCOMPARE(page.groups.size(), 2);
        const MatchGroup &group = page.groups[0];
        QCOMPARE(group.id, hexID2); // the first member's id
        QCOMPARE(group.typeKey, u"customer");
        QCOMPARE(group.isSure, true);
        QCOMPARE(group.score, 0.9);
        // Shared identifiers have no "t" kind in the reply. One without a country reads as
        // nullopt, not as an empty country.
        QCOMPARE(group.shared,
                 (QList<BusinessValue> {
                     BusinessValue::identifier(QStringLiteral("email"), std::nullopt, QStringLiteral("a@acme.example")),
                     BusinessValue::identifier(QStringLiteral("gln"), QStringLiteral("NO"), QStringLiteral("7"))}));
        // The last argument is false here and true for graph proposals, so the same evidence is
        // described in two ways. The "detail" text in the reply is not passed on.
        QCOMPARE(group.reasons,
                 QStringList {GraphEvidence::describe(QStringLiteral("similar_name"), std::nullopt, 0.5, false)});
        QCOMPARE(group.members.size(), 2);
        QCOMPARE(group.members[0].summary,
                 (BusinessObjectSummary {hexID2, QStringLiteral("customer"), QStringLiteral("B"), 1, std::nullopt}));
        QCOMPARE(group.members[0].systems, (QStringList {QStringLiteral("Shop"), QStringLiteral("Books")}));
        QCOMPARE(group.members[0].activity[0].otherTypeKey, std::optional(QStringLiteral("product")));
        // One value and a list of one are the same list.
        QCOMPARE(group.members[0].values, group.members[1].values);

        QVERIFY(page.groups[1].members.isEmpty());
        // A group without members still needs an id that is not null.
        QVERIFY(!page.groups[1].id.isNull());
    }

    void badMemberFailsThePage()
    {
        LiveScenario live;
        live.ok(R"({"total":1,"sure":0,"items":[{"object_type":"customer","score":0.9,"sure":false,"proposals":0,
            "shared":[],"evidence":[],"objects":[{"id":"m-1","object_type":"customer","display_name":"B",
            "records":1,"systems":[],"values":{},"activity":[]}]}]})");
        // A bad id two levels down, in a member of a group, fails the whole page. Dropping that
        // member would offer a group for decision that is not the one the server holds.
        QVERIFY(isInvalidIdentifier(failureOf(live.service.matchGroups()), QStringLiteral("m-1")));
    }

    void matchDecisionsAreSentInOrder_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QJsonObject>("body");
        // Both rows expect the same groups. The second is an empty decision and is still sent with
        // both arrays present, so it keeps its place in the list.
        const QJsonArray groups {
            QJsonObject {{QStringLiteral("combine"), QJsonArray {lower(hexID1), lower(hexID2)}},
                         {QStringLiteral("apart"), QJsonArray {lower(hexID2)}}},
            QJsonObject {{QStringLiteral("combine"), QJsonArray()}, {QStringLiteral("apart"), QJsonArray()}},
        };
        QTest::newRow("no note") << QString() << QJsonObject {{QStringLiteral("groups"), groups}};
        // The spaces around the note are kept, and in the row above a missing note leaves out the
        // key.
        QTest::newRow("note") << QStringLiteral(" ok ")
                              << QJsonObject {{QStringLiteral("groups"), groups}, {QStringLiteral("note"), QStringLiteral(" ok ")}};
    }

    void matchDecisionsAreSentInOrder()
    {
        QFETCH(QString, note);
        QFETCH(QJsonObject, body);
        LiveScenario live;
        // The server answers 204 without a body, so success must not depend on JSON being there.
        live.empty(204);

        // The first decision combines hexID1 with hexID2 and also lists hexID2 as apart. The lists
        // are passed on as given, without checking one against the other.
        QCOMPARE(failureOf(live.service.decideMatchGroups({{{hexID1, hexID2}, {hexID2}}, {}}, note)), succeeded);

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/match-groups/decide");
        QCOMPARE(live.body(), body);
    }

    // --- Entry-object links ---

    void entryObjectsAreListed()
    {
        LiveScenario live;
        live.ok(R"({"items":[)" + summaryJson + "]}");
        TASK_AWAIT(objects, live.service.entryObjects(hexID2));
        QCOMPARE(live.path(), u"/v1/entities/"_qs + lower(hexID2) + u"/objects"_qs);
        // This list is plain, without a cursor, and its items are read as the same summaries that
        // object pages use.
        QCOMPARE(objects, QList<BusinessObjectSummary> {acme()});
    }

    void linkSendsOnlyTheObject()
    {
        LiveScenario live;
        live.empty(204);
        QCOMPARE(failureOf(live.service.linkObject(hexID2, hexID1)), succeeded);
        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/entities/"_qs + lower(hexID2) + u"/objects"_qs);
        // The entry is named by the path, so the body holds the object id and nothing else.
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("object_id"), lower(hexID1)}}));
    }

    void unlinkNamesBothInThePath()
    {
        LiveScenario live;
        live.empty(204);
        // The entry id comes first and the object id second, as in linkObject(). Both are UUIDs,
        // so the compiler would not notice a swap, but the path check below does.
        QCOMPARE(failureOf(live.service.unlinkObject(hexID2, hexID1)), succeeded);
        QCOMPARE(live.method(), "DELETE");
        QCOMPARE(live.path(), u"/v1/entities/"_qs + lower(hexID2) + u"/objects/"_qs + lower(hexID1));
        QVERIFY(live.request().body.isEmpty());
    }

    // --- What every operation shares ---

    void failures_data() { addCallRows(calls()); }

    void failures()
    {
        // The index selects a case from calls(), so the rows must be made from that same list in
        // the same order.
        QFETCH(int, index);
        checkFailures(calls()[index]);
    }

private:
    static const std::vector<LiveCallCase> &calls()
    {
        // Built once, on first use, and then shared by the data function and the test. Accept and
        // reject are listed separately because they go to different paths. An operation added to
        // the service needs an entry here to get the shared failure checks.
        static const std::vector<LiveCallCase> all {
            {"objects", LIVE_CALL(service.objects(QStringLiteral("c"), QString(), std::nullopt, std::nullopt)), 400, 404},
            {"object", LIVE_CALL(service.object(hexID1)), 404, 403},
            {"split", LIVE_CALL(service.splitObject(hexID1, {})), 409, 500},
            {"proposals", LIVE_CALL(service.graphProposals()), 422, 404},
            {"accept", LIVE_CALL(service.decideGraphProposal(hexID1, true, QString())), 409, 422},
            {"reject", LIVE_CALL(service.decideGraphProposal(hexID1, false, QString())), 404, 400},
            {"match groups", LIVE_CALL(service.matchGroups()), 403, 404},
            {"match decisions", LIVE_CALL(service.decideMatchGroups({}, QString())), 422, 200},
            {"entry objects", LIVE_CALL(service.entryObjects(hexID1)), 404, 403},
            {"link", LIVE_CALL(service.linkObject(hexID1, hexID2)), 409, 200},
            {"unlink", LIVE_CALL(service.unlinkObject(hexID1, hexID2)), 404, 409},
        };
        return all;
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included at the end, where the class is
// already complete.
WENLO_TEST_MAIN(TestLiveObjects)
#include "tst_live_objects.moc"
