// The AI settings, routine run, action and mail draft operations over
// loopback HTTP: their success answers and documented error answers, one
// table row each, and the statuses they leave undocumented.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Runs the client's AI settings, routine run, action and mail draft calls against scripted answers
// and checks both the request and the case the answer is read as. The payloads are built at the
// top of the first data slot, and several rows reuse one so that only the answer changes between
// them. Both tables feed a slot that hands each row to runOperationRow, and the second table's
// slot adds true for statuses the operation does not document. Rows stand alone and can be added
// or reordered freely, as long as their names stay distinct.
class TestOperationsRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        // The name row is what QFETCH looks for in exchanges, so the two must be renamed together.
        QTest::addColumn<OperationRow>("row");

        using Provider = Op::ProviderPath::ProviderPayload;
        // Members left unset are not written, so this body carries model alone and says nothing
        // about the key or its use.
        Op::SetProviderAIKey::JsonPayload modelOnly;
        modelOnly.model = u"claude-sonnet"_s;
        Op::SetProviderAIKey::JsonPayload stopUsing;
        stopUsing.apiKey = u"sk-test"_s;
        // An explicit false is a value of its own and goes out as use; leaving the member unset
        // would drop the key.
        stopUsing.use = false;
        Op::FinishRoutineRun::JsonPayload done;
        done.status = Op::FinishRoutineRun::JsonPayload::StatusPayload::done;
        // The error text is optional and is set only here, so the two finish rows differ by the
        // error key.
        Op::FinishRoutineRun::JsonPayload failed;
        failed.status = Op::FinishRoutineRun::JsonPayload::StatusPayload::failed;
        failed.error = u"timed out"_s;
        Op::ExecuteAction::JsonPayload signOnly;
        signOnly.signature = true;
        Op::ExecuteAction::JsonPayload approved;
        // The whole e-mail travels as one nested object, so the row expects a single email key and
        // not to, subject and body.
        approved.email = S::EmailActionInput {.to = {u"ola@acme.no"_s}, .subject = u"Hei"_s, .body = u"Hei Ola"_s};
        approved.signature = false;
        // Shared by the three saveMailDraft rows. A field added here needs its wire name in
        // mailKeys too, or all three stop matching.
        Op::SaveMailDraft::JsonPayload mail;
        mail.proposalId = u"p"_s;
        mail.to = {u"ola@acme.no"_s};
        mail.subject = u"Hei"_s;
        mail.body = u"Hei Ola"_s;
        const QStringList mailKeys {u"proposal_id"_s, u"to"_s, u"subject"_s, u"body"_s};
        using RunsQuery = Op::ListRoutineRuns::Input::Query;
        using ActionsQuery = Op::ListActions::Input::Query;

        // AI settings
        QTest::newRow("getWorkspaceAI ok")
            << row(&Client::getWorkspaceAI, {}, "GET", "/v1/workspace/ai", {}, jsonAnswer(200, "workspace_ai.json"));
        QTest::newRow("getWorkspaceAI unauthorized")
            << row(&Client::getWorkspaceAI, {}, "GET", "/v1/workspace/ai", {}, problemAnswer(401));
        // The provider enumerator is turned into the last path segment, so the path and the value
        // in the input must be changed together.
        QTest::newRow("setProviderAIKey ok, model only")
            << row(&Client::setProviderAIKey, {.path = {Provider::anthropic}, .body = {modelOnly}}, "PUT",
                   "/v1/workspace/ai/keys/anthropic", QStringList {u"model"_s}, jsonAnswer(200, "workspace_ai.json"));
        QTest::newRow("setProviderAIKey conflict, use false")
            << row(&Client::setProviderAIKey, {.path = {Provider::openrouter}, .body = {stopUsing}}, "PUT",
                   "/v1/workspace/ai/keys/openrouter", QStringList {u"api_key"_s, u"use"_s}, problemAnswer(409));
        // None of the members is required, so an empty object is a valid body. It is still a body,
        // hence QStringList {} and not {}.
        QTest::newRow("setProviderAIKey ok, empty object")
            << row(&Client::setProviderAIKey, {.path = {Provider::openai}, .body = {Op::SetProviderAIKey::JsonPayload {}}},
                   "PUT", "/v1/workspace/ai/keys/openai", QStringList {}, jsonAnswer(200, "workspace_ai.json"));
        // Removing a key answers 200 with the settings, like the reads and writes of this group,
        // so the row needs no problemAccept.
        QTest::newRow("removeProviderAIKey ok")
            << row(&Client::removeProviderAIKey, {.path = {Provider::openai}}, "DELETE", "/v1/workspace/ai/keys/openai",
                   {}, jsonAnswer(200, "workspace_ai.json"));
        QTest::newRow("removeProviderAIKey unprocessableContent")
            << row(&Client::removeProviderAIKey, {.path = {Provider::anthropic}}, "DELETE",
                   "/v1/workspace/ai/keys/anthropic", {}, problemAnswer(422));
        QTest::newRow("setWorkspaceAIKey ok")
            << row(&Client::setWorkspaceAIKey, {.body = {Op::SetWorkspaceAIKey::JsonPayload {u"sk-test"_s}}}, "PUT",
                   "/v1/workspace/ai/key", QStringList {u"api_key"_s}, jsonAnswer(200, "workspace_ai.json"));
        // The key is required, so it is written even when never filled in; the client leaves it to
        // the server to refuse with 400.
        QTest::newRow("setWorkspaceAIKey badRequest")
            << row(&Client::setWorkspaceAIKey, {.body = {Op::SetWorkspaceAIKey::JsonPayload {}}}, "PUT",
                   "/v1/workspace/ai/key", QStringList {u"api_key"_s}, problemAnswer(400));
        QTest::newRow("removeWorkspaceAIKey ok") << row(&Client::removeWorkspaceAIKey, {}, "DELETE",
                                                        "/v1/workspace/ai/key", {}, jsonAnswer(200, "workspace_ai.json"));
        QTest::newRow("removeWorkspaceAIKey forbidden")
            << row(&Client::removeWorkspaceAIKey, {}, "DELETE", "/v1/workspace/ai/key", {}, problemAnswer(403));
        // The flag is required, so false is sent as allowed and not mistaken for a missing value.
        QTest::newRow("setServerRuns ok, not allowed")
            << row(&Client::setServerRuns, {.body = {Op::SetServerRuns::JsonPayload {false}}}, "PUT",
                   "/v1/workspace/ai/server-runs", QStringList {u"allowed"_s}, jsonAnswer(200, "workspace_ai.json"));
        QTest::newRow("setServerRuns forbidden")
            << row(&Client::setServerRuns, {.body = {Op::SetServerRuns::JsonPayload {true}}}, "PUT",
                   "/v1/workspace/ai/server-runs", QStringList {u"allowed"_s}, problemAnswer(403));

        // Routine runs
        QTest::newRow("listRoutineRuns ok, status and limit")
            << row(&Client::listRoutineRuns, {.query = {.status = S::RoutineRunStatus::failed, .limit = 20}}, "GET",
                   "/v1/routine-runs?status=failed&limit=20", {}, jsonAnswer(200, "routine_runs.json"));
        // The mixed case shows that the id is passed on as text; reading it as a UUID or lowering
        // its case would change AB-c.
        QTest::newRow("listRoutineRuns ok, routine id kept as given")
            << row(&Client::listRoutineRuns, {.query = RunsQuery {.routineId = u"AB-c"_s}}, "GET",
                   "/v1/routine-runs?routine_id=AB-c", {}, jsonAnswer(200, "routine_runs.json"));
        QTest::newRow("listRoutineRuns badRequest")
            << row(&Client::listRoutineRuns, {}, "GET", "/v1/routine-runs", {}, problemAnswer(400));
        // Claiming has two documented successes: a 200 with the claimed run, and a 204 that
        // carries none. A caller has to handle both.
        QTest::newRow("claimRoutineRun ok") << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {},
                                                   jsonAnswer(200, "claimed_run.json"));
        // Unlike operations that succeed only with 204, this one can also return JSON, so
        // problemAccept is left out.
        QTest::newRow("claimRoutineRun noContent")
            << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {}, emptyAnswer(204));
        // The body would fail as JSON and its type is unknown, so the row passes only if a 204 is
        // settled by its status before either is looked at.
        QTest::newRow("claimRoutineRun noContent, body and odd type ignored")
            << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {},
                   ScriptedAnswer {204, "text/x-odd", "not json"});
        QTest::newRow("claimRoutineRun forbidden")
            << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {}, problemAnswer(403));
        QTest::newRow("claimRoutineRun unauthorized, no content type")
            << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {},
                   ScriptedAnswer {401, "", ScriptedAnswer::fixture(u"problem.json"_s)});
        // With the error unset, status is the only key sent.
        QTest::newRow("finishRoutineRun ok, status only")
            << row(&Client::finishRoutineRun, {.path = {u"r"_s}, .body = {done}}, "POST", "/v1/routine-runs/r/finish",
                   QStringList {u"status"_s}, jsonAnswer(200, "routine_run.json"));
        QTest::newRow("finishRoutineRun conflict")
            << row(&Client::finishRoutineRun, {.path = {u"r"_s}, .body = {failed}}, "POST", "/v1/routine-runs/r/finish",
                   QStringList {u"status"_s, u"error"_s}, problemAnswer(409));
        // Starting a run is documented as 201, though the fixture is the same one that finishing a
        // run returns with 200.
        QTest::newRow("runRoutine created") << row(&Client::runRoutine, {.path = {u"e"_s}}, "POST", "/v1/routines/e/run",
                                                   {}, jsonAnswer(201, "routine_run.json"));
        QTest::newRow("runRoutine notFound")
            << row(&Client::runRoutine, {.path = {u"e"_s}}, "POST", "/v1/routines/e/run", {}, problemAnswer(404));

        // Actions and mail drafts
        QTest::newRow("listActions ok, status and limit")
            << row(&Client::listActions, {.query = {.status = ActionsQuery::StatusPayload::all, .limit = 100}}, "GET",
                   "/v1/actions?status=all&limit=100", {}, jsonAnswer(200, "actions_page.json"));
        // With no filter set the path ends without a question mark.
        QTest::newRow("listActions unauthorized, bare path")
            << row(&Client::listActions, {}, "GET", "/v1/actions", {}, problemAnswer(401));
        QTest::newRow("getAction ok")
            << row(&Client::getAction, {.path = {u"a"_s}}, "GET", "/v1/actions/a", {}, jsonAnswer(200, "action.json"));
        QTest::newRow("getAction notFound")
            << row(&Client::getAction, {.path = {u"a"_s}}, "GET", "/v1/actions/a", {}, problemAnswer(404));
        // The body is optional here: leaving it out sends none, which the bare {} stands for.
        QTest::newRow("executeAction ok, no body") << row(&Client::executeAction, {.path = {u"a"_s}}, "POST",
                                                          "/v1/actions/a/execute", {}, jsonAnswer(200, "action.json"));
        // Only the signature is set, so the e-mail is left out of the body entirely and not sent
        // as null or as an empty object.
        QTest::newRow("executeAction ok, signature only")
            << row(&Client::executeAction, {.path = {u"a"_s}, .body = OpenAPI::JsonBody<Op::ExecuteAction::JsonPayload> {signOnly}},
                   "POST", "/v1/actions/a/execute", QStringList {u"signature"_s}, jsonAnswer(200, "action.json"));
        // The signature is false here and is sent all the same, next to the e-mail.
        QTest::newRow("executeAction conflict, e-mail")
            << row(&Client::executeAction, {.path = {u"a"_s}, .body = OpenAPI::JsonBody<Op::ExecuteAction::JsonPayload> {approved}},
                   "POST", "/v1/actions/a/execute", QStringList {u"email"_s, u"signature"_s}, problemAnswer(409));
        QTest::newRow("dismissAction ok") << row(&Client::dismissAction, {.path = {u"a"_s}}, "POST",
                                                 "/v1/actions/a/dismiss", {}, jsonAnswer(200, "action.json"));
        QTest::newRow("dismissAction conflict")
            << row(&Client::dismissAction, {.path = {u"a"_s}}, "POST", "/v1/actions/a/dismiss", {}, problemAnswer(409));
        // This row and the next send the same request and get the same fixture. The status alone
        // tells them apart: 200 for a draft that was replaced, 201 for a new one.
        QTest::newRow("saveMailDraft ok, replaced")
            << row(&Client::saveMailDraft, {.body = {mail}}, "POST", "/v1/mail/drafts", mailKeys,
                   jsonAnswer(200, "mail_draft.json"));
        QTest::newRow("saveMailDraft created")
            << row(&Client::saveMailDraft, {.body = {mail}}, "POST", "/v1/mail/drafts", mailKeys,
                   jsonAnswer(201, "mail_draft.json"));
        QTest::newRow("saveMailDraft unprocessableContent")
            << row(&Client::saveMailDraft, {.body = {mail}}, "POST", "/v1/mail/drafts", mailKeys, problemAnswer(422));
        // The path takes the proposal's id, the same p that the saved mail carries as proposalId,
        // and not an id of the draft.
        QTest::newRow("getMailDraft ok, by proposal")
            << row(&Client::getMailDraft, {.path = {u"p"_s}}, "GET", "/v1/mail/drafts/p", {},
                   jsonAnswer(200, "mail_draft.json"));
        QTest::newRow("getMailDraft notFound")
            << row(&Client::getMailDraft, {.path = {u"p"_s}}, "GET", "/v1/mail/drafts/p", {}, problemAnswer(404));
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    // Statuses one operation documents and a neighbour does not: handed on
    // as undocumented, never read as the neighbour's case.
    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        // The 422 is documented for removing a single provider's key but not for removing the
        // workspace key, though both calls are a DELETE with the same success answer.
        QTest::newRow("removeWorkspaceAIKey 422")
            << row(&Client::removeWorkspaceAIKey, {}, "DELETE", "/v1/workspace/ai/key", {}, problemAnswer(422));
        QTest::newRow("getWorkspaceAI 403")
            << row(&Client::getWorkspaceAI, {}, "GET", "/v1/workspace/ai", {}, problemAnswer(403));
        // The body is a readable run, yet this operation documents only 201 as success, so the 200
        // must not be taken for it.
        QTest::newRow("runRoutine 200 with a run")
            << row(&Client::runRoutine, {.path = {u"e"_s}}, "POST", "/v1/routines/e/run", {},
                   jsonAnswer(200, "routine_run.json"));
        // The status is required and goes out with its default value even from an untouched
        // payload.
        QTest::newRow("finishRoutineRun 403")
            << row(&Client::finishRoutineRun,
                   {.path = {u"r"_s}, .body = {Op::FinishRoutineRun::JsonPayload {}}}, "POST",
                   "/v1/routine-runs/r/finish", QStringList {u"status"_s}, problemAnswer(403));
        // A 404 is documented for runRoutine; claiming signals that there is nothing to claim with
        // 204 instead.
        QTest::newRow("claimRoutineRun 404")
            << row(&Client::claimRoutineRun, {}, "POST", "/v1/routine-runs/claim", {}, problemAnswer(404));
        QTest::newRow("dismissAction 400")
            << row(&Client::dismissAction, {.path = {u"a"_s}}, "POST", "/v1/actions/a/dismiss", {}, problemAnswer(400));
        QTest::newRow("listActions 403") << row(&Client::listActions, {}, "GET", "/v1/actions", {}, problemAnswer(403));
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        // The true is what sets this slot apart from exchanges: the same kind of row, but with a
        // status the operation does not document.
        runOperationRow(row, true);
    }
};

// Supplies a main with a core application, enough for the event loop that the loopback HTTP
// traffic needs, without opening a display.
QTEST_GUILESS_MAIN(TestOperationsRoutines)
#include "tst_operations_routines.moc"
