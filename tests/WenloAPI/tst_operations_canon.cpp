// Every canon and review operation over loopback HTTP: its success answer
// and a documented error answer, one table row each.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Runs the client's entity, version, coverage, source change, open question and draft operations
// against a scripted server on the loopback interface. A row ties a client method and its input to
// the request expected on the wire and to the answer the server gives back. exchanges_data builds
// the table, Qt Test then calls exchanges once per row, and that hands the row to runOperationRow.
// undocumentedStatus takes the same path with a single row and a flag that changes the expected
// result. The rows draw on a few input values built at the top of the table and not changed after
// that.
class TestOperationsCanon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with exchanges through the _data suffix, so renaming one without the
    // other leaves the test without its table. Operations come in pairs of rows, a success answer
    // followed by a problem answer, and the row name says which documented case is meant.
    void exchanges_data()
    {
        // The column has to exist before the first newRow. A single column carries the whole
        // exchange, and its name must match the variable that QFETCH declares in exchanges.
        QTest::addColumn<OperationRow>("row");

        // The fields member is not assigned here, yet the createEntity rows expect a "fields" key
        // beside type and title: it is sent even when it holds nothing.
        S::CreateEntity created;
        created._type = u"policy"_s;
        created.title = u"Travel"_s;
        // One member is set, and the updateEntity row expects exactly the key "status". Members
        // left unset must stay out of a PATCH body, or the request would touch more than the
        // caller asked for.
        S::UpdateEntity archive;
        archive.status = S::EntityStatus::archived;
        // As with createEntity, fields stays unassigned but is expected in the body, next to
        // changeNote, which travels as "change_note".
        S::ProposeVersion proposal;
        proposal.changeNote = u"tighter"_s;
        S::CreateOpenQuestion question;
        question.question = u"Who owns it?"_s;
        S::UpdateOpenQuestion answer;
        answer.answer = u"Kari"_s;
        S::ProposeDraft draft;
        draft.title = u"Travel"_s;
        S::AcceptDraft edits;
        edits.note = u"ok"_s;
        const QString id = u"5f0c6a8e-8a4b-4d21-9d57-0b7d3c1e2a10"_s;
        using EntitiesQuery = Op::ListEntities::Input::Query;
        using QuestionsQuery = Op::ListOpenQuestions::Input::Query;
        using DraftsQuery = Op::ListDrafts::Input::Query;

        // The members _type and limit become type=policy&limit=50. Query members that are not set,
        // such as status, leave no trace in the target, not even an empty parameter.
        QTest::newRow("listEntities ok") << row(&Client::listEntities, {.query = {._type = u"policy"_s, .limit = 50}},
                                                "GET", "/v1/entities?type=policy&limit=50", {},
                                                jsonAnswer(200, "entities_page.json"));
        QTest::newRow("listEntities badRequest")
            << row(&Client::listEntities, {.query = {.status = EntitiesQuery::StatusPayload::all}}, "GET",
                   "/v1/entities?status=all", {}, problemAnswer(400));
        // The string list names the keys expected in the JSON body that was sent. It says nothing
        // about their values, so a wrong title would not show up in this list.
        QTest::newRow("createEntity created") << row(&Client::createEntity, {.body = {created}}, "POST", "/v1/entities",
                                                     QStringList {u"type"_s, u"title"_s, u"fields"_s},
                                                     jsonAnswer(201, "entity.json"));
        QTest::newRow("createEntity contentTooLarge")
            << row(&Client::createEntity, {.body = {created}}, "POST", "/v1/entities",
                   QStringList {u"type"_s, u"title"_s, u"fields"_s}, problemAnswer(413));
        // The identifier consists of hex digits and hyphens, so toLatin1 loses nothing and the
        // path segment needs no escaping.
        QTest::newRow("getEntity ok") << row(&Client::getEntity, {.path = {id}}, "GET", "/v1/entities/" + id.toLatin1(),
                                             {}, jsonAnswer(200, "entity.json"));
        QTest::newRow("getEntity notFound") << row(&Client::getEntity, {.path = {u"gone"_s}}, "GET",
                                                   "/v1/entities/gone", {}, problemAnswer(404));
        QTest::newRow("updateEntity ok") << row(&Client::updateEntity, {.path = {u"e"_s}, .body = {archive}}, "PATCH",
                                                "/v1/entities/e", QStringList {u"status"_s},
                                                jsonAnswer(200, "entity.json"));
        // An empty update still sends a JSON object, just one without keys. That is written as
        // QStringList {}, in contrast to the plain {} of the rows that send no body at all.
        QTest::newRow("updateEntity conflict") << row(&Client::updateEntity, {.path = {u"e"_s}, .body = {S::UpdateEntity {}}},
                                                      "PATCH", "/v1/entities/e", QStringList {}, problemAnswer(409));
        QTest::newRow("verifyEntity ok") << row(&Client::verifyEntity, {.path = {u"e"_s}}, "POST",
                                                "/v1/entities/e/verify", {}, jsonAnswer(200, "entity.json"));
        QTest::newRow("verifyEntity forbidden") << row(&Client::verifyEntity, {.path = {u"e"_s}}, "POST",
                                                       "/v1/entities/e/verify", {}, problemAnswer(403));
        QTest::newRow("changeEntityType ok")
            << row(&Client::changeEntityType, {.path = {u"e"_s}, .body = {Op::ChangeEntityType::JsonPayload {u"playbook"_s}}},
                   "POST", "/v1/entities/e/type-change", QStringList {u"type"_s}, jsonAnswer(200, "entity.json"));
        // The type key "x" goes out like any other. The 422 comes from the scripted answer, so the
        // row covers how the refusal is read and not a check of the key on the client side.
        QTest::newRow("changeEntityType unprocessableContent")
            << row(&Client::changeEntityType, {.path = {u"e"_s}, .body = {Op::ChangeEntityType::JsonPayload {u"x"_s}}},
                   "POST", "/v1/entities/e/type-change", QStringList {u"type"_s}, problemAnswer(422));
        QTest::newRow("listEntityTypes ok") << row(&Client::listEntityTypes, {}, "GET", "/v1/entity-types", {},
                                                   jsonAnswer(200, "entity_types.json"));
        QTest::newRow("listEntityTypes unauthorized")
            << row(&Client::listEntityTypes, {}, "GET", "/v1/entity-types", {}, problemAnswer(401));
        // A path parameter must remain one segment: in "how to/do" the space becomes %20 and the
        // slash %2F. An unescaped slash would address a different, deeper path.
        QTest::newRow("getEntityType ok") << row(&Client::getEntityType, {.path = {u"how to/do"_s}}, "GET",
                                                 "/v1/entity-types/how%20to%2Fdo", {}, jsonAnswer(200, "entity_type.json"));
        QTest::newRow("getEntityType notFound") << row(&Client::getEntityType, {.path = {u"x"_s}}, "GET",
                                                       "/v1/entity-types/x", {}, problemAnswer(404));
        QTest::newRow("listVersions ok") << row(&Client::listVersions, {.path = {u"e"_s}}, "GET",
                                                "/v1/entities/e/versions", {}, jsonAnswer(200, "versions.json"));
        QTest::newRow("listVersions notFound") << row(&Client::listVersions, {.path = {u"e"_s}}, "GET",
                                                      "/v1/entities/e/versions", {}, problemAnswer(404));
        QTest::newRow("proposeVersion created")
            << row(&Client::proposeVersion, {.path = {u"e"_s}, .body = {proposal}}, "POST", "/v1/entities/e/versions",
                   QStringList {u"fields"_s, u"change_note"_s}, jsonAnswer(201, "version.json"));
        QTest::newRow("proposeVersion conflict")
            << row(&Client::proposeVersion, {.path = {u"e"_s}, .body = {proposal}}, "POST", "/v1/entities/e/versions",
                   QStringList {u"fields"_s, u"change_note"_s}, problemAnswer(409));
        // The body is optional for this operation and is left out, so the row expects none. The
        // number 3 in the path input becomes the segment between "versions" and "approve".
        QTest::newRow("approveVersion ok, no body")
            << row(&Client::approveVersion, {.path = {u"e"_s, 3}}, "POST", "/v1/entities/e/versions/3/approve", {},
                   jsonAnswer(200, "version.json"));
        // An optional body has to be wrapped in JsonBody explicitly, here around a review whose
        // note is set, which gives a body with the single key "note".
        QTest::newRow("approveVersion conflict, note")
            << row(&Client::approveVersion, {.path = {u"e"_s, 3}, .body = OpenAPI::JsonBody<S::Review> {S::Review {u"fine"_s}}},
                   "POST", "/v1/entities/e/versions/3/approve", QStringList {u"note"_s}, problemAnswer(409));
        // This is the middle case between no body and a note: the body is present but its note is
        // unset, so an object without keys is sent.
        QTest::newRow("rejectVersion ok, empty note")
            << row(&Client::rejectVersion, {.path = {u"e"_s, 4}, .body = OpenAPI::JsonBody<S::Review> {S::Review {}}},
                   "POST", "/v1/entities/e/versions/4/reject", QStringList {}, jsonAnswer(200, "version.json"));
        QTest::newRow("rejectVersion forbidden") << row(&Client::rejectVersion, {.path = {u"e"_s, 4}}, "POST",
                                                        "/v1/entities/e/versions/4/reject", {}, problemAnswer(403));
        QTest::newRow("getCoverage ok") << row(&Client::getCoverage, {}, "GET", "/v1/coverage", {},
                                               jsonAnswer(200, "coverage.json"));
        QTest::newRow("getCoverage unauthorized")
            << row(&Client::getCoverage, {}, "GET", "/v1/coverage", {}, problemAnswer(401));
        QTest::newRow("listSourceChanges ok") << row(&Client::listSourceChanges, {.query = {u"policy"_s}}, "GET",
                                                     "/v1/source-changes?type=policy", {},
                                                     jsonAnswer(200, "source_changes.json"));
        QTest::newRow("listSourceChanges unauthorized")
            << row(&Client::listSourceChanges, {}, "GET", "/v1/source-changes", {}, problemAnswer(401));
        // The query parameters appear in the order status, entity_id, limit, and the member
        // entityId takes its wire name entity_id. The target is written out as one string, so
        // their order is part of the expectation.
        QTest::newRow("listOpenQuestions ok")
            << row(&Client::listOpenQuestions,
                   {.query = {.status = QuestionsQuery::StatusPayload::open, .entityId = u"e"_s, .limit = 100}}, "GET",
                   "/v1/open-questions?status=open&entity_id=e&limit=100", {}, jsonAnswer(200, "questions_page.json"));
        QTest::newRow("listOpenQuestions badRequest")
            << row(&Client::listOpenQuestions, {}, "GET", "/v1/open-questions", {}, problemAnswer(400));
        QTest::newRow("createOpenQuestion created")
            << row(&Client::createOpenQuestion, {.body = {question}}, "POST", "/v1/open-questions",
                   QStringList {u"question"_s}, jsonAnswer(201, "question.json"));
        QTest::newRow("createOpenQuestion unprocessableContent")
            << row(&Client::createOpenQuestion, {.body = {question}}, "POST", "/v1/open-questions",
                   QStringList {u"question"_s}, problemAnswer(422));
        QTest::newRow("getOpenQuestion ok") << row(&Client::getOpenQuestion, {.path = {u"q"_s}}, "GET",
                                                   "/v1/open-questions/q", {}, jsonAnswer(200, "question.json"));
        QTest::newRow("getOpenQuestion notFound") << row(&Client::getOpenQuestion, {.path = {u"q"_s}}, "GET",
                                                         "/v1/open-questions/q", {}, problemAnswer(404));
        QTest::newRow("updateOpenQuestion ok")
            << row(&Client::updateOpenQuestion, {.path = {u"q"_s}, .body = {answer}}, "PATCH", "/v1/open-questions/q",
                   QStringList {u"answer"_s}, jsonAnswer(200, "question.json"));
        QTest::newRow("updateOpenQuestion forbidden")
            << row(&Client::updateOpenQuestion, {.path = {u"q"_s}, .body = {answer}}, "PATCH", "/v1/open-questions/q",
                   QStringList {u"answer"_s}, problemAnswer(403));
        // The cursor "c 1" must arrive as c%201. The space is percent-encoded and not turned into
        // a plus sign.
        QTest::newRow("listDrafts ok")
            << row(&Client::listDrafts, {.query = {.status = DraftsQuery::StatusPayload::pending, .cursor = u"c 1"_s}},
                   "GET", "/v1/drafts?status=pending&cursor=c%201", {}, jsonAnswer(200, "drafts_page.json"));
        QTest::newRow("listDrafts unauthorized")
            << row(&Client::listDrafts, {}, "GET", "/v1/drafts", {}, problemAnswer(401));
        QTest::newRow("proposeDraft created") << row(&Client::proposeDraft, {.body = {draft}}, "POST", "/v1/drafts",
                                                     QStringList {u"title"_s}, jsonAnswer(201, "draft.json"));
        QTest::newRow("proposeDraft conflict") << row(&Client::proposeDraft, {.body = {draft}}, "POST", "/v1/drafts",
                                                      QStringList {u"title"_s}, problemAnswer(409));
        QTest::newRow("getDraft ok") << row(&Client::getDraft, {.path = {u"d"_s}}, "GET", "/v1/drafts/d", {},
                                            jsonAnswer(200, "draft.json"));
        QTest::newRow("getDraft notFound")
            << row(&Client::getDraft, {.path = {u"d"_s}}, "GET", "/v1/drafts/d", {}, problemAnswer(404));
        QTest::newRow("acceptDraft ok, no body") << row(&Client::acceptDraft, {.path = {u"d"_s}}, "POST",
                                                        "/v1/drafts/d/accept", {}, jsonAnswer(200, "accepted_draft.json"));
        // The edits carry nothing but a note, so "note" is the one key expected. Unset edits such
        // as the title are left out and not sent as null.
        QTest::newRow("acceptDraft conflict, edits")
            << row(&Client::acceptDraft, {.path = {u"d"_s}, .body = OpenAPI::JsonBody<S::AcceptDraft> {edits}}, "POST",
                   "/v1/drafts/d/accept", QStringList {u"note"_s}, problemAnswer(409));
        QTest::newRow("dismissDraft ok") << row(&Client::dismissDraft, {.path = {u"d"_s}}, "POST", "/v1/drafts/d/dismiss",
                                                {}, jsonAnswer(200, "draft.json"));
        QTest::newRow("dismissDraft notFound")
            << row(&Client::dismissDraft, {.path = {u"d"_s}, .body = OpenAPI::JsonBody<S::Review> {S::Review {u"dup"_s}}},
                   "POST", "/v1/drafts/d/dismiss", QStringList {u"note"_s}, problemAnswer(404));
    }
    // Called once for each row of exchanges_data. A failing row is reported under its row name,
    // and the remaining rows still run.
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    // A status the operation does not document is no error: it is handed on.
    void undocumentedStatus()
    {
        // The table above knows verifyEntity with 200 and 403, while 409 is a documented answer of
        // updateEntity and others. The request side of this row equals that of the verifyEntity
        // rows, so the status is what makes the difference.
        OperationRow undocumented = row(&Client::verifyEntity, {.path = {u"e"_s}}, "POST", "/v1/entities/e/verify", {},
                                        problemAnswer(409));
        // The second argument tells the runner to expect an undocumented answer. Without it the
        // row would be held to the same expectation as those in exchanges.
        runOperationRow(undocumented, true);
    }
};

// Creates a QCoreApplication, which gives the network classes their event loop without needing a
// display. The moc include below it is required because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(TestOperationsCanon)
#include "tst_operations_canon.moc"
