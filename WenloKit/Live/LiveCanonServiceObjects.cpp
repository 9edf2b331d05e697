#include "WenloKit/Live/BusinessConversions.h"
#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Text.h"

#include <exception>

namespace wenlo {

namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

constexpr qint64 objectPage = 50;
constexpr qint64 reviewPage = 200;

// A call run to its end, its failure kept for later.
template <class T>
struct Settled {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <class T>
QCoro::Task<Settled<T>> settled(QCoro::Task<T> call)
{
    Settled<T> result;
    try {
        result.value.emplace(co_await std::move(call));
    } catch (...) {
        result.failure = std::current_exception();
    }
    co_return result;
}

std::optional<S::DecisionNote> decisionNote(QString note)
{
    // An empty note sends no body at all; any other is sent as it is.
    if (note.isEmpty())
        return std::nullopt;
    return S::DecisionNote {std::move(note)};
}

} // namespace

QCoro::Task<QList<BusinessType>> LiveCanonService::objectTypes()
{
    // Both requests are in flight together; each is awaited to its end, so
    // neither outlives the operation.
    auto typesCall = settled(callServer(client().listObjectTypes()));
    auto countsCall = settled(callServer(client().objectCounts()));
    const auto types = co_await std::move(typesCall);
    const auto counts = co_await std::move(countsCall);
    if (types.failure)
        std::rethrow_exception(types.failure);
    if (counts.failure)
        std::rethrow_exception(counts.failure);
    // The counts answer speaks first: its failure wins over the types' own.
    const auto countsPayload = answer(*counts.value, [](const auto &ok) { return ok.body.json(); });
    co_return answer(*types.value,
                     [&](const auto &ok) { return live::businessTypes(ok.body.json().items, countsPayload); });
}

QCoro::Task<BusinessObjectPage> LiveCanonService::objects(QString typeKey, QString search,
                                                          std::optional<BusinessRelatedFilter> related,
                                                          std::optional<QString> cursor)
{
    Op::ListObjects::Input input;
    input.query._type = std::move(typeKey);
    if (QString trimmed = search.trimmed(); !trimmed.isEmpty())
        input.query.q = std::move(trimmed);
    input.query.limit = objectPage;
    input.query.cursor = std::move(cursor);
    if (related) {
        input.query.relatedTo = uuidLower(related->objectID);
        input.query.relation = related->kind;
        input.query.outgoing = related->isOutgoing;
    }
    const auto output = co_await callServer(client().listObjects(std::move(input)));
    co_return answer(output, [](const auto &ok) {
        const auto &page = ok.body.json();
        return BusinessObjectPage {convertAll(page.items, live::objectSummary), page.nextCursor};
    });
}

QCoro::Task<BusinessObject> LiveCanonService::object(QUuid id)
{
    const auto output = co_await callServer(client().getObject({.path = {uuidLower(id)}}));
    co_return answer(output, [](const auto &ok) { return live::businessObject(ok.body.json()); });
}

QCoro::Task<QUuid> LiveCanonService::splitObject(QUuid id, QList<QUuid> recordIDs)
{
    Op::SplitObject::InputJsonPayload body;
    for (const QUuid &record : recordIDs)
        body.recordIds.append(uuidLower(record));
    const auto output =
        co_await callServer(client().splitObject({.path = {uuidLower(id)}, .body = {std::move(body)}}));
    co_return answer(output, [](const auto &ok) { return parseWireID(ok.body.json().objectId); });
}

QCoro::Task<QList<GraphProposal>> LiveCanonService::graphProposals()
{
    // Merges are reviewed as match groups; only relations come from here.
    Op::ListGraphProposals::Input input;
    input.query.status = Op::ListGraphProposals::QueryStatusPayload::pending;
    input.query.kind = Op::ListGraphProposals::QueryKindPayload::relation;
    input.query.limit = reviewPage;
    const auto output = co_await callServer(client().listGraphProposals(std::move(input)));
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::graphProposal); });
}

QCoro::Task<void> LiveCanonService::decideGraphProposal(QUuid id, bool accept, QString note)
{
    if (accept) {
        const auto output = co_await callServer(
            client().acceptGraphProposal({.path = {uuidLower(id)}, .body = decisionNote(std::move(note))}));
        answer(output, [](const auto &) {});
    } else {
        const auto output = co_await callServer(
            client().rejectGraphProposal({.path = {uuidLower(id)}, .body = decisionNote(std::move(note))}));
        answer(output, [](const auto &) {});
    }
}

QCoro::Task<MatchGroupPage> LiveCanonService::matchGroups()
{
    const auto output = co_await callServer(client().listMatchGroups({.query = {.limit = reviewPage}}));
    co_return answer(output, [](const auto &ok) {
        const auto &page = ok.body.json();
        return MatchGroupPage {convertAll(page.items, live::matchGroup), page.total, page.sure};
    });
}

QCoro::Task<void> LiveCanonService::decideMatchGroups(QList<MatchGroupDecision> decisions, QString note)
{
    const auto lowered = [](const QList<QUuid> &ids) {
        QList<QString> texts;
        for (const QUuid &id : ids)
            texts.append(uuidLower(id));
        return texts;
    };
    Op::DecideMatchGroups::InputJsonPayload body;
    for (const MatchGroupDecision &decision : decisions)
        body.groups.append({lowered(decision.combine), lowered(decision.apart)});
    if (!note.isEmpty())
        body.note = std::move(note);
    const auto output = co_await callServer(client().decideMatchGroups({.body = {std::move(body)}}));
    answer(output, [](const auto &) {});
}

QCoro::Task<QList<BusinessObjectSummary>> LiveCanonService::entryObjects(QUuid entityID)
{
    const auto output = co_await callServer(client().listEntryObjects({.path = {uuidLower(entityID)}}));
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::objectSummary); });
}

QCoro::Task<void> LiveCanonService::linkObject(QUuid entityID, QUuid objectID)
{
    const auto output = co_await callServer(client().linkEntryObject(
        {.path = {uuidLower(entityID)}, .body = {Op::LinkEntryObject::InputJsonPayload {uuidLower(objectID)}}}));
    answer(output, [](const auto &) {});
}

QCoro::Task<void> LiveCanonService::unlinkObject(QUuid entityID, QUuid objectID)
{
    const auto output =
        co_await callServer(client().unlinkEntryObject({.path = {uuidLower(entityID), uuidLower(objectID)}}));
    answer(output, [](const auto &) {});
}

} // namespace wenlo
