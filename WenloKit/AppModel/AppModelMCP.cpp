// The texts that connect Claude Code (or another MCP client) to the
// server's MCP endpoint.

#include "AppModel.h"

#include "WenloKit/ClaudeCode/MCPRegistration.h"

namespace wenlo {

QUrl AppModel::mcpURL() const
{
    return ClaudeCodeConnection::endpoint(m_serverURL);
}

QString AppModel::mcpAddCommand() const
{
    return ClaudeCodeConnection::addCommandWithoutKey(m_serverURL);
}

QCoro::Task<QString> AppModel::makeKeyCommand()
{
    const ServicePointer service = requireService();
    const Account *account = m_phase.account();
    if (!account)
        throw WenloError::unauthenticated();
    // The command names the server the key is made on, whatever the state
    // does meanwhile.
    const QUrl serverURL = m_serverURL;

    QString name = ClaudeCodeConnection::keyName(m_device);
    const CreatedAPIKey created = co_await service->createAPIKey(std::move(name), account->role);

    // From here on nothing fails, not even a sign-out or a workspace switch
    // in between: the key exists, and only the command shows it to anyone.
    // The user's older keys of this name are withdrawn on the service that
    // made it, so one live key per machine remains.
    if (const std::optional<QUuid> user = created.key.userID) {
        std::optional<QList<APIKey>> keys;
        try {
            QList<APIKey> read = co_await service->apiKeys();
            keys = std::move(read);
        } catch (const std::exception &) {
        }
        for (const APIKey &key : keys.value_or(QList<APIKey>())) {
            if (key.name != created.key.name || key.userID != user || key.id == created.key.id || key.isRevoked
                || key.isSession())
                continue;
            try {
                co_await service->revokeAPIKey(key.id);
            } catch (const std::exception &) {
            }
        }
    }
    co_return ClaudeCodeConnection::addCommand(serverURL, created.secret);
}

} // namespace wenlo
