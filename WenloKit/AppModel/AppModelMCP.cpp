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
    const StateGuard guard = stateGuard();

    QString name = ClaudeCodeConnection::keyName(m_device);
    const CreatedAPIKey created = co_await service->createAPIKey(std::move(name), account->role);
    if (!guard)
        throw Superseded();

    // The user's older keys of this name are withdrawn, so one live key per
    // machine remains. From here on nothing fails: the key exists.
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
        if (!guard)
            throw Superseded();
    }
    co_return ClaudeCodeConnection::addCommand(m_serverURL, created.secret);
}

} // namespace wenlo
