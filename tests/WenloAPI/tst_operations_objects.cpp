// Every operation on business objects, their entry links, merges, splits and
// relations, graph proposals and match groups over loopback HTTP: its
// success answer and a documented error answer, one table row each.

#include "OperationTesting.h"


using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

// A 204 whose answer carries a body and a content type anyway.
ScriptedAnswer noContentWithBody()
{
    // The values are status, content type and body. Rows using this answer still expect plain
    // noContent, which shows that the status decides and that the HTML is never decoded.
    return {204, "text/html", "<html>ignored</html>"};
}

// Makes one call against a server of its own and returns the decoded output, for tests that look
// at payload fields. Output and Input are deduced from the member pointer alone, because a braced
// argument takes no part in deduction; that is why callers can pass {} or designated initialisers
// as the input.
template <class Output, class Input>
Output outputOf(QCoro::Task<Output> (Client::*method)(Input) const, Input input, ScriptedAnswer answer)
{
    // The transport is given a raw pointer to network, so network is declared before the client
    // and thus destroyed after it.
    QNetworkAccessManager network;
    ScenarioServer server;
    server.answer(std::move(answer));
    const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
    auto outcome = outcomeOf((client.*method)(std::move(input)));
    // QVERIFY fails by a plain return, which a function with a result cannot use. A failed call
    // therefore ends the whole test program, with the outcome's description as the message.
    if (!outcome.value)
        qFatal("%s", qPrintable(outcome.describe()));
    // The value sits inside a local outcome, so it is not moved implicitly; the explicit move
    // avoids a copy and hands it out before the locals go.
    return std::move(*outcome.value);
}

} // namespace

// Most checks run through two tables, one for documented answers and one for statuses an operation
// does not document, which share the row format but not their rows. The remaining slots test what
// a row cannot express: single payload fields, the text of an error, and that a refused call sends
// nothing. Each slot starts from fresh objects, so they can run alone or in any order.
class TestOperationsObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");

        // Holds just the three required members. The copy below adds the optional ones, so the two
        // addRelation rows differ by exactly quantity and valid_from.
        Op::AddRelation::InputJsonPayload relation {.kind = u"supplies"_s, .from = u"a"_s, .to = u"b"_s};
        Op::AddRelation::InputJsonPayload measured = relation;
        // The amount is text, so 2.50 keeps its trailing zero, which a number would lose.
        measured.quantity = Op::AddRelation::InputJsonPayload::QuantityPayload {u"2.50"_s, u"kg"_s};
        // The member is a string that the client does not check as a date: the row using it
        // expects valid_from to be sent and the server to answer.
        measured.validFrom = u"not a date"_s;
        // Left as constructed: kind is not optional, so it goes out with its default value and is
        // the one key the row expects.
        Op::ProposeGraph::InputJsonPayload merge;
        // The expected keys name the top level of the body only, so the kind inside relation adds
        // no entry of its own to the list.
        Op::ProposeGraph::InputJsonPayload relate {.kind = Op::ProposeGraph::InputJsonPayload::KindPayload::relation,
                                                   .from = u"a"_s,
                                                   .to = u"b"_s,
                                                   .relation = S::RelationSpec {.kind = u"supplies"_s},
                                                   .rationale = u"same invoices"_s};
        Op::DecideMatchGroups::InputJsonPayload decision;
        // Two groups, the second without any ids, so a group left empty goes through the request
        // as well. The row sees one key, groups, however many entries it holds.
        decision.groups = {{.combine = QList<QString> {u"o1"_s, u"o2"_s}}, {}};
        Op::DecideMatchGroups::InputJsonPayload noted = decision;
        noted.note = u"checked"_s;
        using ProposalsQuery = Op::ListGraphProposals::Input::Query;
        // Fixed in UTC so the as_of text is the same on machines in any time zone.
        const QDateTime then(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

        // Entry links and object reads
        QTest::newRow("listEntryObjects ok") << row(&Client::listEntryObjects, {.path = {u"e1"_s}}, "GET",
                                                    "/v1/entities/e1/objects", {}, jsonAnswer(200, "object_summaries.json"));
        // The id has to stay one path segment. Left as it is, the slash in a/b?c would add a
        // segment and the question mark would start a query.
        QTest::newRow("listEntryObjects notFound") << row(&Client::listEntryObjects, {.path = {u"a/b?c"_s}}, "GET",
                                                          "/v1/entities/a%2Fb%3Fc/objects", {}, problemAnswer(404));
        // Operations whose documented success is a 204 pass problemAccept as the last argument, in
        // their error rows too. They have no JSON success to ask for; rows of the other operations
        // leave it out.
        QTest::newRow("linkEntryObject noContent")
            << row(&Client::linkEntryObject, {.path = {u"e1"_s}, .body = {Op::LinkEntryObject::InputJsonPayload {u"o1"_s}}}, "POST", "/v1/entities/e1/objects",
                   QStringList {u"object_id"_s}, emptyAnswer(204), problemAccept);
        QTest::newRow("linkEntryObject noContent, body ignored")
            << row(&Client::linkEntryObject, {.path = {u"e1"_s}, .body = {Op::LinkEntryObject::InputJsonPayload {u"o1"_s}}}, "POST", "/v1/entities/e1/objects",
                   QStringList {u"object_id"_s}, noContentWithBody(), problemAccept);
        QTest::newRow("linkEntryObject conflict")
            << row(&Client::linkEntryObject, {.path = {u"e1"_s}, .body = {Op::LinkEntryObject::InputJsonPayload {u"o1"_s}}}, "POST", "/v1/entities/e1/objects",
                   QStringList {u"object_id"_s}, problemAnswer(409), problemAccept);
        // Both ids are plain strings given by position, so the compiler would not notice a swap;
        // the path would then read /v1/entities/o1/objects/e1.
        QTest::newRow("unlinkEntryObject noContent, entry first")
            << row(&Client::unlinkEntryObject, {.path = {u"e1"_s, u"o1"_s}}, "DELETE", "/v1/entities/e1/objects/o1", {},
                   emptyAnswer(204), problemAccept);
        // A space in a path must become %20; a plus sign there would stand for itself.
        QTest::newRow("unlinkEntryObject forbidden")
            << row(&Client::unlinkEntryObject, {.path = {u"e1"_s, u"o 1"_s}}, "DELETE", "/v1/entities/e1/objects/o%201",
                   {}, problemAnswer(403), problemAccept);
        QTest::newRow("listObjects ok, no query")
            << row(&Client::listObjects, {}, "GET", "/v1/objects", {}, jsonAnswer(200, "objects_page.json"));
        // The value acme & co becomes acme%20%26%20co, since a bare & would end q and start
        // another parameter. Designated initialisers have to follow the order of declaration, so
        // unlike field by field assignment they cannot be shuffled here.
        QTest::newRow("listObjects ok, every item in order")
            << row(&Client::listObjects,
                   {.query = {._type = u"customer"_s, .q = u"acme & co"_s, .limit = 50, .cursor = u"c2"_s,
                              .relatedTo = u"o1"_s, .relation = u"supplies"_s, .outgoing = true}},
                   "GET",
                   "/v1/objects?type=customer&q=acme%20%26%20co&limit=50&cursor=c2&related_to=o1&relation=supplies"
                   "&outgoing=true",
                   {}, jsonAnswer(200, "objects_page.json"));
        // An explicit false is sent, so the server can tell it from an outgoing that was never
        // set.
        QTest::newRow("listObjects badRequest, false is written")
            << row(&Client::listObjects, {.query = {.q = u"x"_s, .outgoing = false}}, "GET",
                   "/v1/objects?q=x&outgoing=false", {}, problemAnswer(400));
        QTest::newRow("objectCounts ok")
            << row(&Client::objectCounts, {}, "GET", "/v1/object-counts", {}, jsonAnswer(200, "object_counts.json"));
        QTest::newRow("objectCounts unauthorized")
            << row(&Client::objectCounts, {}, "GET", "/v1/object-counts", {}, problemAnswer(401));
        QTest::newRow("getObject ok") << row(&Client::getObject, {.path = {u"o1"_s}}, "GET", "/v1/objects/o1", {},
                                             jsonAnswer(200, "object.json"));
        QTest::newRow("getObject ok, no content type")
            << row(&Client::getObject, {.path = {u"o1"_s}}, "GET", "/v1/objects/o1", {},
                   ScriptedAnswer {200, "", ScriptedAnswer::fixture(u"object.json"_s)});
        // The time goes out with milliseconds and a Z, and its colons are escaped: 10:00 UTC turns
        // into 10%3A00%3A00.000Z.
        QTest::newRow("getObject badRequest, as of")
            << row(&Client::getObject, {.path = {u"o1"_s}, .query = {then}}, "GET",
                   "/v1/objects/o1?as_of=2026-03-01T10%3A00%3A00.000Z", {}, problemAnswer(400));

        // Merges, splits and relations
        QTest::newRow("mergeObject ok") << row(&Client::mergeObject, {.path = {u"o1"_s}, .body = {Op::MergeObject::InputJsonPayload {u"o2"_s}}}, "POST",
                                               "/v1/objects/o1/merge", QStringList {u"into"_s}, jsonAnswer(200, "merge.json"));
        // Merging o1 into itself is not caught by the client. The request goes out like any other
        // and the refusal is the server's 422.
        QTest::newRow("mergeObject unprocessableContent")
            << row(&Client::mergeObject, {.path = {u"o1"_s}, .body = {Op::MergeObject::InputJsonPayload {u"o1"_s}}}, "POST", "/v1/objects/o1/merge",
                   QStringList {u"into"_s}, problemAnswer(422));
        QTest::newRow("splitObject ok")
            << row(&Client::splitObject, {.path = {u"o1"_s}, .body = {Op::SplitObject::InputJsonPayload {{u"r1"_s, u"r2"_s}}}}, "POST",
                   "/v1/objects/o1/split", QStringList {u"record_ids"_s}, jsonAnswer(200, "split.json"));
        // The list is required, so an empty one is still written as record_ids instead of being
        // dropped from the body.
        QTest::newRow("splitObject conflict, no records")
            << row(&Client::splitObject, {.path = {u"o1"_s}, .body = {Op::SplitObject::InputJsonPayload {}}}, "POST",
                   "/v1/objects/o1/split", QStringList {u"record_ids"_s}, problemAnswer(409));
        // A POST without a body: the expected keys are a bare {}, not an empty list.
        QTest::newRow("undoMerge noContent") << row(&Client::undoMerge, {.path = {u"m1"_s}}, "POST", "/v1/merges/m1/undo",
                                                    {}, emptyAnswer(204), problemAccept);
        QTest::newRow("undoMerge conflict") << row(&Client::undoMerge, {.path = {u"m1"_s}}, "POST", "/v1/merges/m1/undo",
                                                   {}, problemAnswer(409), problemAccept);
        // Creation is documented as 201, so the answer arrives as created and not as ok.
        QTest::newRow("addRelation created, required only")
            << row(&Client::addRelation, {.body = {relation}}, "POST", "/v1/relations",
                   QStringList {u"kind"_s, u"from"_s, u"to"_s}, jsonAnswer(201, "relation_created.json"));
        QTest::newRow("addRelation notFound, quantity and start")
            << row(&Client::addRelation, {.body = {measured}}, "POST", "/v1/relations",
                   QStringList {u"kind"_s, u"from"_s, u"to"_s, u"quantity"_s, u"valid_from"_s}, problemAnswer(404));
        QTest::newRow("endRelation noContent") << row(&Client::endRelation, {.path = {u"r1"_s}}, "DELETE",
                                                      "/v1/relations/r1", {}, emptyAnswer(204), problemAccept);
        QTest::newRow("endRelation notFound") << row(&Client::endRelation, {.path = {u"r1"_s}}, "DELETE",
                                                     "/v1/relations/r1", {}, problemAnswer(404), problemAccept);

        // Graph proposals
        QTest::newRow("listGraphProposals ok, no query")
            << row(&Client::listGraphProposals, {}, "GET", "/v1/graph-proposals", {},
                   jsonAnswer(200, "graph_proposals.json"));
        // Enumerators are written to the query as their wire words, here pending and relation.
        QTest::newRow("listGraphProposals ok, pending relations")
            << row(&Client::listGraphProposals,
                   {.query = {.status = ProposalsQuery::StatusPayload::pending,
                              .kind = ProposalsQuery::KindPayload::relation, .limit = 200}},
                   "GET", "/v1/graph-proposals?status=pending&kind=relation&limit=200", {},
                   jsonAnswer(200, "graph_proposals.json"));
        // Zero is sent as given. It is neither taken for an unset limit nor checked against a
        // range before the request leaves.
        QTest::newRow("listGraphProposals unprocessableContent")
            << row(&Client::listGraphProposals, {.query = {.limit = 0}}, "GET", "/v1/graph-proposals?limit=0", {},
                   problemAnswer(422));
        QTest::newRow("proposeGraph created, kind only")
            << row(&Client::proposeGraph, {.body = {merge}}, "POST", "/v1/graph-proposals", QStringList {u"kind"_s},
                   jsonAnswer(201, "graph_proposal.json"));
        QTest::newRow("proposeGraph conflict, relation")
            << row(&Client::proposeGraph, {.body = {relate}}, "POST", "/v1/graph-proposals",
                   QStringList {u"kind"_s, u"from"_s, u"to"_s, u"relation"_s, u"rationale"_s}, problemAnswer(409));
        // The decision body is optional, and leaving it out sends no body at all, not an empty
        // object.
        QTest::newRow("acceptGraphProposal ok, no body")
            << row(&Client::acceptGraphProposal, {.path = {u"p1"_s}}, "POST", "/v1/graph-proposals/p1/accept", {},
                   jsonAnswer(200, "graph_proposal.json"));
        // Here the body is present but its note is unset, so an object without keys is sent.
        // QStringList {} keeps this case apart from the bare {} of the row above.
        QTest::newRow("acceptGraphProposal notFound, empty note")
            << row(&Client::acceptGraphProposal,
                   {.path = {u"p1"_s}, .body = OpenAPI::JsonBody<S::DecisionNote> {S::DecisionNote {}}}, "POST",
                   "/v1/graph-proposals/p1/accept", QStringList {}, problemAnswer(404));
        QTest::newRow("rejectGraphProposal ok, note")
            << row(&Client::rejectGraphProposal,
                   {.path = {u"p1"_s}, .body = OpenAPI::JsonBody<S::DecisionNote> {S::DecisionNote {u"no"_s}}}, "POST",
                   "/v1/graph-proposals/p1/reject", QStringList {u"note"_s}, jsonAnswer(200, "graph_proposal.json"));
        QTest::newRow("rejectGraphProposal conflict")
            << row(&Client::rejectGraphProposal, {.path = {u"p1"_s}}, "POST", "/v1/graph-proposals/p1/reject", {},
                   problemAnswer(409));

        // Match groups
        QTest::newRow("listMatchGroups ok") << row(&Client::listMatchGroups, {.query = {200}}, "GET",
                                                   "/v1/match-groups?limit=200", {}, jsonAnswer(200, "match_groups.json"));
        QTest::newRow("listMatchGroups ok, no content type")
            << row(&Client::listMatchGroups, {}, "GET", "/v1/match-groups", {},
                   ScriptedAnswer {200, "", ScriptedAnswer::fixture(u"match_groups.json"_s)});
        QTest::newRow("listMatchGroups forbidden")
            << row(&Client::listMatchGroups, {}, "GET", "/v1/match-groups", {}, problemAnswer(403));
        QTest::newRow("decideMatchGroups noContent, body ignored")
            << row(&Client::decideMatchGroups, {.body = {decision}}, "POST", "/v1/match-groups/decide",
                   QStringList {u"groups"_s}, noContentWithBody(), problemAccept);
        // Same groups as the row before; the note is the one difference and adds the one extra
        // key.
        QTest::newRow("decideMatchGroups unprocessableContent, note")
            << row(&Client::decideMatchGroups, {.body = {noted}}, "POST", "/v1/match-groups/decide",
                   QStringList {u"groups"_s, u"note"_s}, problemAnswer(422), problemAccept);
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        // Without a second argument the row's status counts as one the operation documents.
        runOperationRow(row);
    }

    // Statuses one operation documents and a neighbour does not: handed on
    // as undocumented, never read as the neighbour's case.
    void undocumentedStatuses_data()
    {
        // Qt Test keeps a separate table for each test, so the column has to be added again here.
        QTest::addColumn<OperationRow>("row");
        // Linking documents 409 and unlinking does not, although both work on the same entry and
        // object.
        QTest::newRow("unlinkEntryObject 409")
            << row(&Client::unlinkEntryObject, {.path = {u"e"_s, u"o"_s}}, "DELETE", "/v1/entities/e/objects/o", {},
                   problemAnswer(409), problemAccept);
        // The body is valid JSON that another operation reads as its success. Linking documents no
        // 200, so it must not be taken for one.
        QTest::newRow("linkEntryObject 200")
            << row(&Client::linkEntryObject, {.path = {u"e"_s}, .body = {Op::LinkEntryObject::InputJsonPayload {u"o"_s}}}, "POST", "/v1/entities/e/objects",
                   QStringList {u"object_id"_s}, jsonAnswer(200, "object_summaries.json"), problemAccept);
        QTest::newRow("listObjects 404") << row(&Client::listObjects, {}, "GET", "/v1/objects", {}, problemAnswer(404));
        QTest::newRow("getObject 403")
            << row(&Client::getObject, {.path = {u"o"_s}}, "GET", "/v1/objects/o", {}, problemAnswer(403));
        QTest::newRow("undoMerge 422") << row(&Client::undoMerge, {.path = {u"m"_s}}, "POST", "/v1/merges/m/undo", {},
                                              problemAnswer(422), problemAccept);
        // Required strings are written even when empty, which is why a default payload still
        // yields kind, from and to.
        QTest::newRow("addRelation 409")
            << row(&Client::addRelation, {.body = {Op::AddRelation::InputJsonPayload {}}}, "POST", "/v1/relations",
                   QStringList {u"kind"_s, u"from"_s, u"to"_s}, problemAnswer(409));
        // The same fixture decodes as created when it comes with 201. Only the status differs, so
        // a good body alone does not make a success.
        QTest::newRow("addRelation 200")
            << row(&Client::addRelation, {.body = {Op::AddRelation::InputJsonPayload {}}}, "POST", "/v1/relations",
                   QStringList {u"kind"_s, u"from"_s, u"to"_s}, jsonAnswer(200, "relation_created.json"));
        QTest::newRow("endRelation 409") << row(&Client::endRelation, {.path = {u"r"_s}}, "DELETE", "/v1/relations/r",
                                                {}, problemAnswer(409), problemAccept);
        QTest::newRow("rejectGraphProposal 422")
            << row(&Client::rejectGraphProposal, {.path = {u"p"_s}}, "POST", "/v1/graph-proposals/p/reject", {},
                   problemAnswer(422));
        QTest::newRow("proposeGraph 200")
            << row(&Client::proposeGraph, {.body = {Op::ProposeGraph::InputJsonPayload {}}}, "POST",
                   "/v1/graph-proposals", QStringList {u"kind"_s}, jsonAnswer(200, "graph_proposal.json"));
        // The reverse of the ignored 204 body: a 200 with readable JSON is still not this
        // operation's success.
        QTest::newRow("decideMatchGroups 200")
            << row(&Client::decideMatchGroups, {.body = {Op::DecideMatchGroups::InputJsonPayload {}}}, "POST",
                   "/v1/match-groups/decide", QStringList {u"groups"_s}, jsonAnswer(200, "match_groups.json"),
                   problemAccept);
        QTest::newRow("listMatchGroups 422")
            << row(&Client::listMatchGroups, {}, "GET", "/v1/match-groups", {}, problemAnswer(422));
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        // With true, runOperationRow is told to expect a status outside the operation's documented
        // ones.
        runOperationRow(row, true);
    }

    // The answers' payloads arrive whole, not just as the right case.
    void answersDecodeWhole()
    {
        // Kept in a named variable because items below is a reference into it; taken from a
        // temporary, the reference would dangle.
        const auto counts = outputOf(&Client::objectCounts, {}, jsonAnswer(200, "object_counts.json"));
        const auto &items = counts.ok().body.json().items;
        // The size is compared first because a failed QCOMPARE leaves the slot, so the indexing
        // below is reached only with two items present.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].objectType, u"customer"_s);
        QCOMPARE(items[0].objects, 12);
        // A type with no objects stays in the list with a count of 0 instead of being left out.
        QCOMPARE(items[1].objects, 0);

        // The one item against a total of 3 shows that total is read from its own field and not
        // derived from the length of the list.
        const auto groups = outputOf(&Client::listMatchGroups, {}, jsonAnswer(200, "match_groups.json"));
        QCOMPARE(groups.ok().body.json().items.size(), 1);
        QCOMPARE(groups.ok().body.json().total, 3);
        QCOMPARE(groups.ok().body.json().sure, 1);

        const auto merged = outputOf(&Client::mergeObject, {.path = {u"o1"_s}, .body = {Op::MergeObject::InputJsonPayload {u"o2"_s}}},
                                     jsonAnswer(200, "merge.json"));
        QCOMPARE(merged.ok().body.json().mergeId, u"m1"_s);
        // The payload is left empty because the scripted server answers the same whatever it is
        // sent. The answer is read through created, as its status is 201.
        const auto added = outputOf(&Client::addRelation, {.body = {Op::AddRelation::InputJsonPayload {}}},
                                    jsonAnswer(201, "relation_created.json"));
        QCOMPARE(added.created().body.json().id, u"r1"_s);

        const auto page = outputOf(&Client::listObjects, {}, jsonAnswer(200, "objects_page.json"));
        QCOMPARE(page.ok().body.json().nextCursor, u"o2"_s);
    }

    // A problem answer whose content type is not the problem type is no
    // answer the operation documents: the call fails and says why.
    void problemWithJsonContentTypeFails()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        // A 401 is documented and the body is the problem fixture, so the content type is the only
        // thing left to object to.
        server.answer({401, "application/json", ScriptedAnswer::fixture(u"problem.json"_s)});
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        const auto outcome = outcomeOf(client.objectCounts());
        // The pointer must be known to be set before it is rethrown, since rethrowing a null one
        // is undefined.
        QVERIFY(outcome.exception);
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const OpenAPI::ClientError &error) {
            QCOMPARE(error.operationId, u"objectCounts"_s);
            // The text has to name the type that was wanted. The received application/json would
            // not satisfy this check, because it does not contain problem+json.
            QVERIFY(error.causeDescription.contains(u"application/problem+json"_s));
        }
    }

    // An id that would leave its path segment is refused before anything is sent.
    void dotSegmentIdIsRefused()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        // No answer is scripted, since no request is meant to arrive.
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        // With .. as the object id the path would resolve to /v1/entities/e1/, so the DELETE would
        // be aimed at the entry itself. Escaping is no help, as %2E means the same as a dot in a
        // URL.
        const auto outcome = outcomeOf(client.unlinkEntryObject({.path = {u"e1"_s, u".."_s}}));
        QVERIFY(outcome.exception);
        // The exception alone would not prove the point, since a request that was sent and then
        // failed would raise one too.
        QVERIFY(server.received().isEmpty());
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class, as
// the next line does.
QTEST_GUILESS_MAIN(TestOperationsObjects)
#include "tst_operations_objects.moc"
