#pragma once

// The server addresses the API document names: one, a server on this
// machine for local development.

#include "WenloAPI/Runtime/Converter.h"

#include <QUrl>

namespace wenlo::Servers {

struct Server1 {
    // Throws OpenAPI::RequestError if the address does not parse.
    static QUrl url()
    {
        const QUrl address(QStringLiteral("http://127.0.0.1:8080"), QUrl::StrictMode);
        if (!address.isValid())
            throw OpenAPI::RequestError(QStringLiteral("Invalid server URL: %1").arg(address.errorString()));
        return address;
    }
};

inline QUrl server1()
{
    return Server1::url();
}

} // namespace wenlo::Servers
