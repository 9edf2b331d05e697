// The client's operations for connectors, connections, raw ingest, mappings and streams. Each
// generic send is instantiated here, once, rather than in every file that
// includes the client.

#include "Client.h"

namespace wenlo {

// As a plain forwarding function this adds no suspension point of its own. Writing co_return
// co_await here instead would turn it into a coroutine with its own frame and a copy or move of
// input into it.
QCoro::Task<Operations::ListConnectors::Output> Client::listConnectors(Operations::ListConnectors::Input input) const
{
    return send<Operations::ListConnectors::Operation>(std::move(input));
}

QCoro::Task<Operations::ListConnections::Output> Client::listConnections(Operations::ListConnections::Input input) const
{
    return send<Operations::ListConnections::Operation>(std::move(input));
}

// Creates and nothing more: sign-in, setting a token and syncing are separate methods that are not
// called from here.
QCoro::Task<Operations::CreateConnection::Output> Client::createConnection(Operations::CreateConnection::Input input) const
{
    return send<Operations::CreateConnection::Operation>(std::move(input));
}

QCoro::Task<Operations::GetConnection::Output> Client::getConnection(Operations::GetConnection::Input input) const
{
    return send<Operations::GetConnection::Operation>(std::move(input));
}

QCoro::Task<Operations::UpdateConnection::Output> Client::updateConnection(Operations::UpdateConnection::Input input) const
{
    return send<Operations::UpdateConnection::Operation>(std::move(input));
}

// Does not wait for or cancel a syncConnection call that is still running; a caller that cares
// about the order awaits that task first.
QCoro::Task<Operations::DeleteConnection::Output> Client::deleteConnection(Operations::DeleteConnection::Input input) const
{
    return send<Operations::DeleteConnection::Operation>(std::move(input));
}

// A finished task means that send has finished. Nothing here polls, so whether the sync itself is
// over is for the caller to find out.
QCoro::Task<Operations::SyncConnection::Output> Client::syncConnection(Operations::SyncConnection::Input input) const
{
    return send<Operations::SyncConnection::Operation>(std::move(input));
}

// Covers only the start of the sign-in. Acting on Output and learning how the sign-in ended are
// left to the caller.
QCoro::Task<Operations::StartConnectionSignIn::Output> Client::startConnectionSignIn(Operations::StartConnectionSignIn::Input input) const
{
    return send<Operations::StartConnectionSignIn::Operation>(std::move(input));
}

// Neither logs nor stores input. Keep it that way when adding tracing, since this is the call that
// sets a token.
QCoro::Task<Operations::SetConnectionToken::Output> Client::setConnectionToken(Operations::SetConnectionToken::Input input) const
{
    return send<Operations::SetConnectionToken::Operation>(std::move(input));
}

QCoro::Task<Operations::ListConnectionFolders::Output> Client::listConnectionFolders(Operations::ListConnectionFolders::Input input) const
{
    return send<Operations::ListConnectionFolders::Operation>(std::move(input));
}

// A raw push may carry a large payload, so losing the std::move here could cost a further copy of
// it.
QCoro::Task<Operations::PushRaw::Output> Client::pushRaw(Operations::PushRaw::Input input) const
{
    return send<Operations::PushRaw::Operation>(std::move(input));
}

QCoro::Task<Operations::ListMappings::Output> Client::listMappings(Operations::ListMappings::Input input) const
{
    return send<Operations::ListMappings::Operation>(std::move(input));
}

// Does not call previewMapping before or replayMapping after. A caller that wants those steps
// makes each call and awaits them in order.
QCoro::Task<Operations::SetMapping::Output> Client::setMapping(Operations::SetMapping::Input input) const
{
    return send<Operations::SetMapping::Operation>(std::move(input));
}

QCoro::Task<Operations::PreviewMapping::Output> Client::previewMapping(Operations::PreviewMapping::Input input) const
{
    return send<Operations::PreviewMapping::Operation>(std::move(input));
}

QCoro::Task<Operations::ReplayMapping::Output> Client::replayMapping(Operations::ReplayMapping::Input input) const
{
    return send<Operations::ReplayMapping::Operation>(std::move(input));
}

QCoro::Task<Operations::ListStreams::Output> Client::listStreams(Operations::ListStreams::Input input) const
{
    return send<Operations::ListStreams::Operation>(std::move(input));
}

// Sends for what input names and does not go through syncConnection, so the two can overlap unless
// the caller awaits one before the other.
QCoro::Task<Operations::ResyncStream::Output> Client::resyncStream(Operations::ResyncStream::Input input) const
{
    return send<Operations::ResyncStream::Operation>(std::move(input));
}

} // namespace wenlo
