#pragma once

// Reading the answers of the status check: the version that "--version"
// prints and the sign-in that "auth status" reports. The probes themselves
// are ClaudeCodeEngine::status, models and probeModels.

#include "WenloKit/ClaudeCode/ClaudeCodeStatus.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace wenlo {

// The version in the output of "--version": its first word (split at white
// space), or "unknown".
QString versionFromOutput(QByteArrayView output);

// The answer of "auth status", a JSON object; keys other than these ignored.
struct AuthStatus {
    bool loggedIn = false;
    std::optional<QString> authMethod;
    std::optional<QString> email;
    std::optional<QString> subscriptionType;

    // None unless the output is one JSON object with a Boolean "loggedIn"
    // and, where present and not null, texts for the other three keys.
    static std::optional<AuthStatus> decode(QByteArrayView output);

    bool operator==(const AuthStatus &) const = default;
};

// The status of an installed Claude Code of `version` with this sign-in
// answer (none: the answer could not be read, so the tool is too old).
ClaudeCodeStatus statusFromAuth(const QString &version, const std::optional<AuthStatus> &auth);

} // namespace wenlo
