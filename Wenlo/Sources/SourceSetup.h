#pragma once

// The connection being set up and the step it is at: the Tools tab holds an
// optional one and presents the setup sheet for it; the connection row and
// the sheet itself move it on.

#include <QUrl>
#include <QUuid>

#include <variant>

namespace wenlo {

struct SourceSetup {
    // Waiting for the browser sign-in at this address.
    struct SigningIn {
        QUrl url;
        bool operator==(const SigningIn &) const = default;
    };
    struct EnteringToken {
        bool operator==(const EnteringToken &) const = default;
    };
    struct ChoosingFolders {
        bool operator==(const ChoosingFolders &) const = default;
    };
    using Step = std::variant<SigningIn, EnteringToken, ChoosingFolders>;

    QUuid connectionID;
    Step step;

    bool operator==(const SourceSetup &) const = default;
};

} // namespace wenlo
