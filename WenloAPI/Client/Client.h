#pragma once

// The server's operations, one method each, named by the operation id. A
// method takes the operation's whole input; the input's parts default as the
// operation states (an absent query, the default Accept list, an absent
// optional body), so a call names only what it sets:
//
//     co_await client.getEntity({.path = {id}});
//     co_await client.listEntities({.query = {.q = text, .limit = 50}});

#include "WenloAPI/Client/GenericClient.h"
#include "WenloAPI/Operations/Canon.h"

#include <QLoggingCategory>
#include <QSet>

namespace wenlo {

Q_DECLARE_LOGGING_CATEGORY(lcClient)

class Client
{
public:
    Client(QUrl serverUrl, std::shared_ptr<OpenAPI::ClientTransport> transport,
           std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> middlewares = {})
        : client(std::move(serverUrl), std::move(transport), std::move(middlewares))
    {
    }

    template <class Operation>
    QCoro::Task<typename Operation::Output> send(typename Operation::Input input) const
    {
        return client.send<Operation>(std::move(input));
    }

    // Every page of a paged list, from the input's cursor on. A page that is
    // not `ok` fails with UnexpectedStatusError; a cursor the server hands out
    // twice ends the loop instead of running it for ever.
    template <class Operation>
    QCoro::Task<decltype(std::declval<typename Operation::Output>().ok().body.json().items)>
    allPages(typename Operation::Input input) const
    {
        decltype(std::declval<typename Operation::Output>().ok().body.json().items) items;
        QSet<QString> seen;
        while (true) {
            const typename Operation::Output output = co_await send<Operation>(input);
            const auto &page = output.ok().body.json();
            items.append(page.items);
            if (!page.nextCursor)
                break;
            if (seen.contains(*page.nextCursor)) {
                qCWarning(lcClient) << Operation::id << "repeated a page cursor; paging stops";
                break;
            }
            seen.insert(*page.nextCursor);
            input.query.cursor = page.nextCursor;
        }
        co_return items;
    }

    // Canon and review
    auto listEntities(Operations::ListEntities::Input input = {}) const { return send<Operations::ListEntities>(std::move(input)); }
    auto createEntity(Operations::CreateEntity::Input input) const { return send<Operations::CreateEntity>(std::move(input)); }
    auto getEntity(Operations::GetEntity::Input input) const { return send<Operations::GetEntity>(std::move(input)); }
    auto updateEntity(Operations::UpdateEntity::Input input) const { return send<Operations::UpdateEntity>(std::move(input)); }
    auto verifyEntity(Operations::VerifyEntity::Input input) const { return send<Operations::VerifyEntity>(std::move(input)); }
    auto changeEntityType(Operations::ChangeEntityType::Input input) const { return send<Operations::ChangeEntityType>(std::move(input)); }
    auto listEntityTypes(Operations::ListEntityTypes::Input input = {}) const { return send<Operations::ListEntityTypes>(std::move(input)); }
    auto getEntityType(Operations::GetEntityType::Input input) const { return send<Operations::GetEntityType>(std::move(input)); }
    auto listVersions(Operations::ListVersions::Input input) const { return send<Operations::ListVersions>(std::move(input)); }
    auto proposeVersion(Operations::ProposeVersion::Input input) const { return send<Operations::ProposeVersion>(std::move(input)); }
    auto approveVersion(Operations::ApproveVersion::Input input) const { return send<Operations::ApproveVersion>(std::move(input)); }
    auto rejectVersion(Operations::RejectVersion::Input input) const { return send<Operations::RejectVersion>(std::move(input)); }
    auto getCoverage(Operations::GetCoverage::Input input = {}) const { return send<Operations::GetCoverage>(std::move(input)); }
    auto listSourceChanges(Operations::ListSourceChanges::Input input = {}) const { return send<Operations::ListSourceChanges>(std::move(input)); }
    auto listOpenQuestions(Operations::ListOpenQuestions::Input input = {}) const { return send<Operations::ListOpenQuestions>(std::move(input)); }
    auto createOpenQuestion(Operations::CreateOpenQuestion::Input input) const { return send<Operations::CreateOpenQuestion>(std::move(input)); }
    auto getOpenQuestion(Operations::GetOpenQuestion::Input input) const { return send<Operations::GetOpenQuestion>(std::move(input)); }
    auto updateOpenQuestion(Operations::UpdateOpenQuestion::Input input) const { return send<Operations::UpdateOpenQuestion>(std::move(input)); }
    auto listDrafts(Operations::ListDrafts::Input input = {}) const { return send<Operations::ListDrafts>(std::move(input)); }
    auto proposeDraft(Operations::ProposeDraft::Input input) const { return send<Operations::ProposeDraft>(std::move(input)); }
    auto getDraft(Operations::GetDraft::Input input) const { return send<Operations::GetDraft>(std::move(input)); }
    auto acceptDraft(Operations::AcceptDraft::Input input) const { return send<Operations::AcceptDraft>(std::move(input)); }
    auto dismissDraft(Operations::DismissDraft::Input input) const { return send<Operations::DismissDraft>(std::move(input)); }

    OpenAPI::GenericClient client;
};

} // namespace wenlo
