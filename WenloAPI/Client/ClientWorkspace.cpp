// The client's operations for the workspace, members, keys, sessions and the OAuth endpoints. Each
// generic send is instantiated here, once, rather than in every file that
// includes the client.

#include "Client.h"

namespace wenlo {

// Nothing is awaited here, nor in the methods below, so the answer or a failure of the call
// reaches whoever awaits the returned task.
QCoro::Task<Operations::Health::Output> Client::health(Operations::Health::Input input) const
{
    return send<Operations::Health::Operation>(std::move(input));
}

QCoro::Task<Operations::GetMe::Output> Client::getMe(Operations::GetMe::Input input) const
{
    return send<Operations::GetMe::Operation>(std::move(input));
}

QCoro::Task<Operations::ListAPIKeys::Output> Client::listAPIKeys(Operations::ListAPIKeys::Input input) const
{
    return send<Operations::ListAPIKeys::Operation>(std::move(input));
}

// The answer goes to the caller alone. This method writes no part of it into the client, so
// creating a key does not by itself put that key to use.
QCoro::Task<Operations::CreateAPIKey::Output> Client::createAPIKey(Operations::CreateAPIKey::Input input) const
{
    return send<Operations::CreateAPIKey::Operation>(std::move(input));
}

QCoro::Task<Operations::RevokeAPIKey::Output> Client::revokeAPIKey(Operations::RevokeAPIKey::Input input) const
{
    return send<Operations::RevokeAPIKey::Operation>(std::move(input));
}

// One call makes one send; nothing here goes on to fetch further entries after the first answer.
QCoro::Task<Operations::ListAuditLog::Output> Client::listAuditLog(Operations::ListAuditLog::Input input) const
{
    return send<Operations::ListAuditLog::Operation>(std::move(input));
}

QCoro::Task<Operations::ListMembers::Output> Client::listMembers(Operations::ListMembers::Input input) const
{
    return send<Operations::ListMembers::Operation>(std::move(input));
}

QCoro::Task<Operations::RemoveMember::Output> Client::removeMember(Operations::RemoveMember::Input input) const
{
    return send<Operations::RemoveMember::Operation>(std::move(input));
}

QCoro::Task<Operations::ListSignInProviders::Output> Client::listSignInProviders(Operations::ListSignInProviders::Input input) const
{
    return send<Operations::ListSignInProviders::Operation>(std::move(input));
}

// As a const method that only forwards, this leaves no trace of the new session in the client; the
// caller takes what it needs from the output.
QCoro::Task<Operations::CreateSession::Output> Client::createSession(Operations::CreateSession::Input input) const
{
    return send<Operations::CreateSession::Operation>(std::move(input));
}

QCoro::Task<Operations::JoinWaitlist::Output> Client::joinWaitlist(Operations::JoinWaitlist::Input input) const
{
    return send<Operations::JoinWaitlist::Operation>(std::move(input));
}

// Sends the operation and touches nothing else. Whatever the caller keeps of the session is for
// the caller to drop.
QCoro::Task<Operations::EndSession::Output> Client::endSession(Operations::EndSession::Input input) const
{
    return send<Operations::EndSession::Operation>(std::move(input));
}

QCoro::Task<Operations::CreateWorkspace::Output> Client::createWorkspace(Operations::CreateWorkspace::Input input) const
{
    return send<Operations::CreateWorkspace::Operation>(std::move(input));
}

QCoro::Task<Operations::ListMyWorkspaces::Output> Client::listMyWorkspaces(Operations::ListMyWorkspaces::Input input) const
{
    return send<Operations::ListMyWorkspaces::Operation>(std::move(input));
}

// Kept apart from createWorkspace by its Operation type, which is what selects the endpoint in the
// generic send; the content of the input has no say in that choice.
QCoro::Task<Operations::CreateAnotherWorkspace::Output> Client::createAnotherWorkspace(Operations::CreateAnotherWorkspace::Input input) const
{
    return send<Operations::CreateAnotherWorkspace::Operation>(std::move(input));
}

// No record of a current workspace is changed here, so a caller that shows workspace data has to
// act on the output itself.
QCoro::Task<Operations::SwitchWorkspace::Output> Client::switchWorkspace(Operations::SwitchWorkspace::Input input) const
{
    return send<Operations::SwitchWorkspace::Operation>(std::move(input));
}

QCoro::Task<Operations::UpdateWorkspace::Output> Client::updateWorkspace(Operations::UpdateWorkspace::Input input) const
{
    return send<Operations::UpdateWorkspace::Operation>(std::move(input));
}

QCoro::Task<Operations::ListInvites::Output> Client::listInvites(Operations::ListInvites::Input input) const
{
    return send<Operations::ListInvites::Operation>(std::move(input));
}

QCoro::Task<Operations::CreateInvite::Output> Client::createInvite(Operations::CreateInvite::Input input) const
{
    return send<Operations::CreateInvite::Operation>(std::move(input));
}

QCoro::Task<Operations::RevokeInvite::Output> Client::revokeInvite(Operations::RevokeInvite::Input input) const
{
    return send<Operations::RevokeInvite::Operation>(std::move(input));
}

QCoro::Task<Operations::GetProtectedResourceMetadata::Output> Client::getProtectedResourceMetadata(Operations::GetProtectedResourceMetadata::Input input) const
{
    return send<Operations::GetProtectedResourceMetadata::Operation>(std::move(input));
}

QCoro::Task<Operations::GetAuthorizationServerMetadata::Output> Client::getAuthorizationServerMetadata(Operations::GetAuthorizationServerMetadata::Input input) const
{
    return send<Operations::GetAuthorizationServerMetadata::Operation>(std::move(input));
}

QCoro::Task<Operations::RegisterOAuthClient::Output> Client::registerOAuthClient(Operations::RegisterOAuthClient::Input input) const
{
    return send<Operations::RegisterOAuthClient::Operation>(std::move(input));
}

// NetworkTransport does not follow redirects. If the server answers with one, its status is
// matched against the operation's cases like any other, and it comes back as undocumented when no
// case has it.
QCoro::Task<Operations::AuthorizeOAuth::Output> Client::authorizeOAuth(Operations::AuthorizeOAuth::Input input) const
{
    return send<Operations::AuthorizeOAuth::Operation>(std::move(input));
}

// Whether the body goes out as a form or as JSON is decided by writeBody from the body's type, so
// this method looks the same either way.
QCoro::Task<Operations::OauthToken::Output> Client::oauthToken(Operations::OauthToken::Input input) const
{
    return send<Operations::OauthToken::Operation>(std::move(input));
}

// Separate from revokeAPIKey and endSession: none of the three calls another, so a caller that
// wants more than one of these effects has to make each call.
QCoro::Task<Operations::RevokeOAuthToken::Output> Client::revokeOAuthToken(Operations::RevokeOAuthToken::Input input) const
{
    return send<Operations::RevokeOAuthToken::Operation>(std::move(input));
}

QCoro::Task<Operations::OauthCallback::Output> Client::oauthCallback(Operations::OauthCallback::Input input) const
{
    return send<Operations::OauthCallback::Operation>(std::move(input));
}

} // namespace wenlo
