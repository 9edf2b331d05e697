// Coverage, source changes, open questions and the type change preview.

#include "LiveCalls.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// The list of gaps becomes a map from field to count. Two gaps for one field with 2 and 3 entries
// end as 5, because operator[] starts a new key at zero.
TypeCoverage makeTypeCoverage(const S::TypeCoverage &wire)
{
    TypeCoverage coverage;
    coverage.typeKey = wire._type;
    coverage.entries = wire.entries;
    coverage.complete = wire.complete;
    coverage.pending = wire.pending;
    coverage.stale = wire.stale;
    coverage.sourcesChanged = wire.sourcesChanged;
    coverage.openQuestions = wire.openQuestions;
    // A field may be listed twice; its counts add up.
    for (const auto &gap : wire.gaps)
        coverage.gaps[gap.field] += gap.entries;
    return coverage;
}

// Both identifiers must parse. convertAll runs this for each item, so one malformed identifier
// fails the whole list instead of dropping a row.
SourceChange makeSourceChange(const S::SourceChange &wire)
{
    SourceChange change;
    change.entityID = parseWireID(wire.entityId);
    change.documentID = parseWireID(wire.documentId);
    change.entityTitle = wire.entityTitle;
    change.typeKey = wire._type;
    change.documentTitle = wire.documentTitle;
    change.documentURL = optionalURL(wire.documentUrl);
    change.changedAt = wire.changedAt;
    change.removed = wire.removed;
    return change;
}

OpenQuestion makeQuestion(const S::OpenQuestion &wire)
{
    OpenQuestion question;
    // The identifiers first, in this order: the first that fails names itself.
    question.id = parseWireID(wire.id);
    // These three may be absent, unlike the question's own identifier, which is required.
    question.entityID = optionalID(wire.entityId);
    question.assigneeID = optionalID(wire.assigneeUserId);
    question.routineRunID = optionalID(wire.routineRunId);
    question.question = wire.question;
    question.context = wire.context;
    question.typeKey = wire._type;
    question.fieldKey = wire.field;
    // Open is the fallback for a status that has no counterpart by name.
    question.status = byName(wire.status, OpenQuestion::Status::open);
    question.answer = wire.answer;
    question.createdAt = wire.createdAt;
    question.isPrivate = wire._private;
    return question;
}

} // namespace

QCoro::Task<Coverage> LiveCanonService::coverage()
{
    const auto client = m_client;
    auto call = client->getCoverage();
    const auto output = co_await callServer(std::move(call));
    const S::Coverage &wire = expectSuccess(output);
    // The braces fill Coverage by position, so the order here must follow the order of its
    // members.
    co_return Coverage {wire.staleAfterDays, convertAll(wire.types, makeTypeCoverage)};
}

QCoro::Task<QList<SourceChange>> LiveCanonService::sourceChanges(std::optional<QString> typeKey)
{
    const auto client = m_client;
    // An absent typeKey is passed on as absent, which leaves the query without a type.
    auto call = client->listSourceChanges({.query = {std::move(typeKey)}});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeSourceChange);
}

QCoro::Task<QList<OpenQuestion>> LiveCanonService::openQuestions(std::optional<OpenQuestion::Status> status)
{
    using Status = Operations::ListOpenQuestions::Query::StatusPayload;
    const auto client = m_client;
    Operations::ListOpenQuestions::Query query;
    // No status does not mean an unset parameter: all is sent by name. A given status is converted
    // to its wire value instead.
    query.status = status ? toWire<Status>(*status) : Status::all;
    // One page is requested and no cursor is read from the answer, so listPageSize bounds what the
    // caller sees.
    query.limit = listPageSize;
    auto call = client->listOpenQuestions({.query = std::move(query)});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeQuestion);
}

QCoro::Task<OpenQuestion> LiveCanonService::updateQuestion(QUuid id, QuestionUpdate update)
{
    const auto client = m_client;
    S::UpdateOpenQuestion body;
    // Only the parts present in the update are filled in. A status that is not given stays unset
    // in the body, so it is not sent as a change.
    if (update.status)
        body.status = toWire<S::QuestionStatus>(*update.status);
    body.answer = update.answer;
    // There are three cases. No assignee leaves the field unset, a person sends that person's
    // identifier, and an assignee that is not a person still sets the field, but with no
    // identifier.
    if (update.assignee) {
        // The pointer refers into update, which lives in the coroutine frame, and is null when the
        // assignee is not a person.
        const QUuid *person = update.assignee->asPerson();
        body.assigneeUserId = person ? wireID(*person) : QStringLiteral("");
    }
    // Sharing only ever makes a question visible; this never makes one private.
    if (update.share)
        body._private = false;
    auto call = client->updateOpenQuestion({.path = {wireID(id)}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeQuestion(expectSuccess(output));
}

QCoro::Task<TypeChangePreview> LiveCanonService::previewTypeChange(QUuid entityID, QString typeKey)
{
    const auto client = m_client;
    auto call = client->previewTypeChange({.path = {wireID(entityID)}, .query = {std::move(typeKey)}});
    const auto output = co_await callServer(std::move(call));
    const S::TypeChange &wire = expectSuccess(output);
    // Filled by position: the type before, the type after, the fields kept, then those moved to
    // notes.
    co_return TypeChangePreview {wire.fromType, wire.toType, wire.kept, wire.movedToNotes};
}

} // namespace wenlo
