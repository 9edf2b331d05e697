/*
 * Works with business objects, the proposals and match groups that await a decision, and the links
 * between entries and objects. An operation turns its arguments into a request, awaits callServer
 * and checks the output with expectSuccess; the payload is then converted, or dropped where
 * nothing is returned. A failure can thus arise in two places: while the call runs, or when its
 * answer is not a success. objectTypes joins two requests and uses Settled to hold back the first
 * kind of failure until both have ended.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/BusinessConversions.h"
#include "WenloKit/Support/Text.h"

#include <exception>

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;
namespace Op = Operations;

namespace {

constexpr qint64 objectPage = 50;
constexpr qint64 reviewPage = 200;

// A call run to its end, its failure kept for later.
template <class T>
struct Settled {
    // Once settled returns, exactly one of the two is set. The value may therefore be dereferenced
    // after failure has been found null.
    std::optional<T> value;
    std::exception_ptr failure;
};

// Takes the task by value, so this coroutine owns it until it has ended. A failure of the call is
// stored in the result, not thrown to whoever awaits.
template <class T>
QCoro::Task<Settled<T>> settled(QCoro::Task<T> call)
{
    Settled<T> result;
    try {
        result.value.emplace(co_await std::move(call));
    } catch (...) {
        // The pointer keeps the exception alive after the catch block, so it can be rethrown later
        // with its type intact.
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
    const auto client = m_client;
    // Both requests are in flight together; each is awaited to its end, so
    // neither outlives the operation.
    auto typesCall = settled(callServer(client->listObjectTypes()));
    auto countsCall = settled(callServer(client->objectCounts()));
    // Neither line throws for a failed call, so the second request is awaited even when the first
    // has failed.
    const auto types = co_await std::move(typesCall);
    const auto counts = co_await std::move(countsCall);
    // If both calls failed, the types' exception is the one thrown and that of the counts is
    // dropped. Both checks must come before the values are dereferenced below.
    if (types.failure)
        std::rethrow_exception(types.failure);
    if (counts.failure)
        std::rethrow_exception(counts.failure);
    // The counts answer speaks first: its failure wins over the types' own.
    const auto &countsPayload = expectSuccess(*counts.value);
    co_return live::businessTypes(expectSuccess(*types.value).items, countsPayload);
}

QCoro::Task<BusinessObjectPage> LiveCanonService::objects(QString typeKey, QString search,
                                                          std::optional<BusinessRelatedFilter> related,
                                                          std::optional<QString> cursor)
{
    const auto client = m_client;
    Op::ListObjects::Input input;
    input.query._type = std::move(typeKey);
    // A search of white space alone leaves the search term unset.
    if (QString trimmed = search.trimmed(); !trimmed.isEmpty())
        input.query.q = std::move(trimmed);
    input.query.limit = objectPage;
    input.query.cursor = std::move(cursor);
    // The three parts of the relation filter are set together or not at all: the object, the kind
    // of relation and its direction.
    if (related) {
        input.query.relatedTo = wireID(related->objectID);
        input.query.relation = related->kind;
        input.query.outgoing = related->isOutgoing;
    }
    auto call = client->listObjects(std::move(input));
    const auto output = co_await callServer(std::move(call));
    const auto &page = expectSuccess(output);
    // nextCursor is handed back as it came; passing it in again with the same filters asks for the
    // next page.
    co_return BusinessObjectPage {convertAll(page.items, live::objectSummary), page.nextCursor};
}

QCoro::Task<BusinessObject> LiveCanonService::object(QUuid id)
{
    const auto client = m_client;
    auto call = client->getObject({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::businessObject(expectSuccess(output));
}

QCoro::Task<QUuid> LiveCanonService::splitObject(QUuid id, QList<QUuid> recordIDs)
{
    const auto client = m_client;
    Op::SplitObject::InputJsonPayload body;
    for (const QUuid &record : recordIDs)
        body.recordIds.append(wireID(record));
    auto call = client->splitObject({.path = {wireID(id)}, .body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    // The result is the object identifier named in the answer, not the one passed in.
    co_return parseWireID(expectSuccess(output).objectId);
}

QCoro::Task<QList<GraphProposal>> LiveCanonService::graphProposals()
{
    const auto client = m_client;
    // Merges are reviewed as match groups; only relations come from here.
    Op::ListGraphProposals::Input input;
    input.query.status = Op::ListGraphProposals::QueryStatusPayload::pending;
    input.query.kind = Op::ListGraphProposals::QueryKindPayload::relation;
    input.query.limit = reviewPage;
    auto call = client->listGraphProposals(std::move(input));
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, live::graphProposal);
}

// The note goes through decisionNote untrimmed, so a note of one space is sent, unlike in
// decideVersion. It is moved in both branches, but only one of them runs.
QCoro::Task<void> LiveCanonService::decideGraphProposal(QUuid id, bool accept, QString note)
{
    const auto client = m_client;
    if (accept) {
        auto call = client->acceptGraphProposal({.path = {wireID(id)}, .body = decisionNote(std::move(note))});
        const auto output = co_await callServer(std::move(call));
        expectSuccess(output);
    } else {
        auto call = client->rejectGraphProposal({.path = {wireID(id)}, .body = decisionNote(std::move(note))});
        const auto output = co_await callServer(std::move(call));
        expectSuccess(output);
    }
}

QCoro::Task<MatchGroupPage> LiveCanonService::matchGroups()
{
    const auto client = m_client;
    auto call = client->listMatchGroups({.query = {.limit = reviewPage}});
    const auto output = co_await callServer(std::move(call));
    const auto &page = expectSuccess(output);
    // The total and sure counts come from the answer, not from the length of the list, which is
    // limited to one page.
    co_return MatchGroupPage {convertAll(page.items, live::matchGroup), page.total, page.sure};
}

QCoro::Task<void> LiveCanonService::decideMatchGroups(QList<MatchGroupDecision> decisions, QString note)
{
    const auto client = m_client;
    const auto lowered = [](const QList<QUuid> &ids) {
        QList<QString> texts;
        for (const QUuid &id : ids)
            texts.append(wireID(id));
        return texts;
    };
    Op::DecideMatchGroups::InputJsonPayload body;
    // All decisions go out in one request. Each becomes one group with two lists of identifiers,
    // those to combine first and those to keep apart second; swapping them would reverse the
    // decision.
    for (const MatchGroupDecision &decision : decisions)
        body.groups.append({lowered(decision.combine), lowered(decision.apart)});
    if (!note.isEmpty())
        body.note = std::move(note);
    auto call = client->decideMatchGroups({.body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    expectSuccess(output);
}

QCoro::Task<QList<BusinessObjectSummary>> LiveCanonService::entryObjects(QUuid entityID)
{
    const auto client = m_client;
    auto call = client->listEntryObjects({.path = {wireID(entityID)}});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, live::objectSummary);
}

QCoro::Task<void> LiveCanonService::linkObject(QUuid entityID, QUuid objectID)
{
    const auto client = m_client;
    auto call = client->linkEntryObject( {.path = {wireID(entityID)}, .body = {Op::LinkEntryObject::InputJsonPayload {wireID(objectID)}}});
    const auto output = co_await callServer(std::move(call));
    expectSuccess(output);
}

QCoro::Task<void> LiveCanonService::unlinkObject(QUuid entityID, QUuid objectID)
{
    const auto client = m_client;
    // Both identifiers are part of the path here, entry first and object second. linkObject puts
    // the object in the body instead.
    auto call = client->unlinkEntryObject({.path = {wireID(entityID), wireID(objectID)}});
    const auto output = co_await callServer(std::move(call));
    expectSuccess(output);
}

} // namespace wenlo
