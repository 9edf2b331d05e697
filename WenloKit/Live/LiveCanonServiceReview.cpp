// Drafts in Review.

#include "LiveCalls.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// An absent id stays absent, while text that is present goes through the same parseWireID as a
// required id, so a malformed one is not quietly read as "none".
std::optional<QUuid> optionalID(const std::optional<QString> &text)
{
    return text ? std::optional<QUuid>(parseWireID(*text)) : std::nullopt;
}

// Every method here that returns a draft converts it through this one function, so a new wire
// field needs mapping only once.
Draft makeDraft(const S::Draft &wire)
{
    Draft draft;
    // The identifiers first, in this order: the first that fails names itself.
    draft.id = parseWireID(wire.id);
    draft.entityID = optionalID(wire.entityId);
    draft.resultEntityID = optionalID(wire.resultEntityId);
    draft.routineRunID = optionalID(wire.routineRunId);
    draft.supersededBy = optionalID(wire.supersededBy);
    draft.existingEntityID = optionalID(wire.existingEntityId);
    draft.typeKey = wire._type;
    draft.title = wire.title;
    draft.changesTitle = wire.changesTitle;
    draft.sensitivity = byName(wire.sensitivity, Sensitivity::restricted);
    draft.fields = LiveCanonService::makeFields(wire.fields);
    draft.removeFields = wire.removeFields;
    draft.sources = LiveCanonService::makeSources(wire.sources);
    draft.rationale = wire.rationale;
    draft.baseVersion = wire.baseVersion;
    draft.status = byName(wire.status, DraftStatus::pending);
    draft.createdAt = wire.createdAt;
    draft.isPrivate = wire._private;
    // Fields the server may leave out get a plain value here: absent flags read as false and
    // absent conflicts as an empty list. A Draft therefore can't tell "not sent" from "sent as
    // false".
    draft.entryChanged = wire.entryChanged.value_or(false);
    draft.sourcesChanged = wire.sourcesChanged.value_or(false);
    draft.conflicts = wire.conflicts.value_or(QStringList {});
    return draft;
}

// Turns an empty note into an unset field, so that the body carries no note at all. Only the empty
// text counts: a note of one space is still sent.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Makes a single call for at most listPageSize drafts and asks for no further page. Without a
// status the query says Status::all outright instead of leaving the field unset.
QCoro::Task<QList<Draft>> LiveCanonService::drafts(std::optional<DraftStatus> status)
{
    using Status = Operations::ListDrafts::Query::StatusPayload;
    // The local copy lives in the coroutine's frame, so the client is at hand for the whole call
    // and nothing after the co_await has to read m_client. The other methods do the same.
    const auto client = m_client;
    Operations::ListDrafts::Query query;
    query.status = status ? toWire<Status>(*status) : Status::all;
    query.limit = listPageSize;
    auto call = client->listDrafts({.query = std::move(query)});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeDraft);
}

QCoro::Task<Draft> LiveCanonService::draft(QUuid id)
{
    const auto client = m_client;
    auto call = client->getDraft({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeDraft(expectSuccess(output));
}

// Without edits the body holds at most the note, with title, sensitivity, fields and baseVersion
// left as default-constructed.
QCoro::Task<AcceptedDraft> LiveCanonService::acceptDraft(QUuid id, std::optional<DraftEdits> edits, QString note)
{
    const auto client = m_client;
    S::AcceptDraft body;
    if (edits) {
        body.title = edits->title;
        // An edit that leaves sensitivity or fields unset leaves them unset in the body too, which
        // is not the same as sending an empty list of fields.
        if (edits->sensitivity)
            body.sensitivity = toWire<S::Sensitivity>(*edits->sensitivity);
        if (edits->fields)
            body.fields = wireFields(*edits->fields);
        body.baseVersion = edits->baseVersion;
    }
    body.note = unlessEmpty(note);
    auto call = client->acceptDraft({.path = {wireID(id)}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    // This refers into output, so output must stay a named local until both the draft and the
    // entity have been converted.
    const auto &accepted = expectSuccess(output);
    Draft draft = makeDraft(accepted.draft);
    Entity entity = makeEntity(accepted.entity);
    co_return AcceptedDraft {std::move(draft), std::move(entity)};
}

QCoro::Task<Draft> LiveCanonService::dismissDraft(QUuid id, QString note)
{
    const auto client = m_client;
    auto call = client->dismissDraft({.path = {wireID(id)}, .body = S::Review {unlessEmpty(note)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeDraft(expectSuccess(output));
}

} // namespace wenlo
