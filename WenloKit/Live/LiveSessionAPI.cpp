/*
 * Lists sign-in providers and trades a sign-in grant for a session, in an existing workspace or a
 * new one. Each public call builds a client with keylessClient, awaits the answer through
 * LiveCanonService::callServer and hands it to sessionSuccess, which throws the error from
 * mapProblem when the server sent a problem document. The calls that open a session finish in
 * live::sessionResult, which LiveCanonService uses as well. Between calls only m_connection is
 * kept, and it is only read.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/LiveMiddlewares.h"
#include "WenloKit/Live/LiveSessionAPI.h"
#include "WenloKit/Support/Text.h"

#include "WenloAPI/Client/NetworkTransport.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// Makes a server's fragment fit to show as a sentence: "must not be blank" becomes "Must not be
// blank."
QString capitalisedSentence(QString message)
{
    if (!message.isEmpty())
        message[0] = message[0].toUpper();
    return message + u'.';
}

// The answer rule with this interface's own problem mapping.
template <class Output>
const auto &sessionSuccess(const Output &output)
{
    constexpr size_t index = successIndex<Output>();
    // A success leaves at once, so the visit below only meets the failure cases.
    if (std::get_if<index>(&output.value))
        return expectSuccess(output);
    std::visit(
        [](const auto &held) {
            using Held = std::remove_cvref_t<decltype(held)>;
            // Compiled only for cases that can hold a problem document; the status comes from the
            // case's type. For other cases the visit does nothing, and the expectSuccess after it
            // deals with them by the general rule.
            if constexpr (requires { held.value.body.applicationProblemJson(); })
                throw LiveSessionAPI::mapProblem(held.value.body.applicationProblemJson(), Held::status);
        },
        output.value);
    return expectSuccess(output);
}

} // namespace

SessionResult live::sessionResult(const S::Session &session)
{
    SessionResult result;
    result.name = session.user.name;
    result.email = session.user.email;
    for (const S::WorkspaceChoice &workspace : session.workspaces) {
        // A single unreadable workspace id rejects the whole session, key included.
        const std::optional<QUuid> id = parseUuid(workspace.tenantId);
        if (!id)
            throw mismatch();
        result.workspaces.append(WorkspaceChoice {*id, workspace.name, byName(workspace.role, Role::viewer)});
    }
    result.apiKey = session.apiKey;
    return result;
}

// The order decides: a validation problem becomes invalid whatever its status, so one sent with
// 401 is not reported as unauthenticated.
WenloError LiveSessionAPI::mapProblem(const S::Problem &problem, int status)
{
    if (problem.code == S::Problem::CodePayload::validationFailed) {
        QList<FieldIssue> issues;
        // A validation problem without an errors list still gives an invalid error, with no issues
        // in it.
        for (const auto &error : problem.errors.value_or(QList<S::FieldError> {}))
            issues.append(FieldIssue {error.field, capitalisedSentence(error.message)});
        return WenloError::invalid(std::move(issues));
    }
    if (status == 401)
        return WenloError::unauthenticated();
    // The title stands in only when the problem has no detail.
    return WenloError::server(wireName(problem.code).toString(), problem.detail.value_or(problem.title));
}

namespace {

// Uses the connection's own network object when it has one, else the shared one. BearerAuth is
// left out of the middleware list on purpose of these calls, which run before there is a key.
std::shared_ptr<const Client> keylessClient(QUrl serverURL, const LiveConnection &connection)
{
    OpenAPI::NetworkTransport::Options options;
    options.transferTimeout = connection.transferTimeout;
    return std::make_shared<const Client>(
        std::move(serverURL),
        std::make_shared<OpenAPI::NetworkTransport>(connection.network ? connection.network : sharedNetwork(), options),
        std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> {std::make_shared<AcceptLanguage>()});
}

} // namespace

QCoro::Task<QList<SignInProvider>> LiveSessionAPI::signInProviders(QUrl serverURL)
{
    const auto client = keylessClient(std::move(serverURL), m_connection);
    auto call = client->listSignInProviders();
    const auto output = co_await LiveCanonService::callServer(std::move(call));
    co_return convertAll(sessionSuccess(output).items, [](const Operations::ListSignInProviders::Provider &provider) {
        return SignInProvider {provider.id, provider.name};
    });
}

QCoro::Task<SessionResult> LiveSessionAPI::createSession(QUrl serverURL, SignInGrant grant, QString device,
                                                         std::optional<QUuid> workspaceID)
{
    const auto client = keylessClient(std::move(serverURL), m_connection);
    // The workspace is left out unless the caller names one.
    Operations::CreateSession::JsonPayload body {grant.code, grant.verifier, device, std::nullopt};
    if (workspaceID)
        body.tenantId = wireID(*workspaceID);
    auto call = client->createSession({.body = std::move(body)});
    const auto output = co_await LiveCanonService::callServer(std::move(call));
    co_return sessionResult(sessionSuccess(output));
}

QCoro::Task<SessionResult> LiveSessionAPI::createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
                                                           QString device)
{
    const auto client = keylessClient(std::move(serverURL), m_connection);
    // Filled by position, with companyName before device. Both are QString, so swapping them would
    // compile without a word.
    Operations::CreateWorkspace::JsonPayload body {grant.code, grant.verifier, companyName, device};
    auto call = client->createWorkspace({.body = std::move(body)});
    const auto output = co_await LiveCanonService::callServer(std::move(call));
    co_return sessionResult(sessionSuccess(output));
}

} // namespace wenlo
