/*
 * Builds a SessionResult straight from a session's JSON object. A workspace that can't be read
 * throws and no partial result is returned, while missing texts are let through as empty.
 */
#include "Session.h"

#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QJsonArray>

namespace wenlo {

namespace {

WenloError mismatch()
{
    return WenloError::server(QStringLiteral("invalid_response"),
                              KitText::tr("The server's answer didn't match this version of Wenlo. Make sure the "
                                          "app and the server are both up to date, then try again."));
}

} // namespace

SessionResult SessionResult::fromSession(const QJsonObject &session)
{
    // A missing or mistyped user gives an empty object, so name and email become empty strings
    // without an error.
    const QJsonObject user = session.value(u"user").toObject();
    SessionResult result;
    result.name = user.value(u"name").toString();
    result.email = user.value(u"email").toString();
    for (const QJsonValue &entry : session.value(u"workspaces").toArray()) {
        const QJsonObject workspace = entry.toObject();
        const std::optional<QUuid> id = parseUuid(workspace.value(u"tenant_id").toString());
        // The role must be one that fromWireName knows; there is no default role here.
        const std::optional<Role> role = fromWireName<Role>(workspace.value(u"role").toString());
        if (!id || !role)
            throw mismatch();
        result.workspaces.append(WorkspaceChoice {*id, workspace.value(u"name").toString(), *role});
    }
    // A missing or null key leaves apiKey unset, but an empty string is kept as a key that is
    // present.
    if (const QJsonValue key = session.value(u"api_key"); key.isString())
        result.apiKey = key.toString();
    return result;
}

} // namespace wenlo
