/*
 * Models failures in two layers. The Schemas part holds the JSON object itself, a Problem with an
 * optional list of FieldError. The Responses part wraps a payload in a Body with a single
 * alternative and passes it through wireWrapped, so the member name body never becomes a key. A
 * reader goes from the response to body and through its accessor to the payload; the OAuth error
 * takes the same path with a smaller payload of its own.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// The problem document by which the server reports a failure, and the two
// shared error responses that carry a body.

#include "WenloAPI/Runtime/Coding.h"

namespace wenlo::Components::Schemas {

// Record in Streams.h uses this type for its issues, so a changed key alters records as well as
// problem documents.
struct FieldError {
    QString field;
    QString message;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"field", &FieldError::field), Wire::key(u"message", &FieldError::message));
    }
};

struct Problem {
    enum class CodePayload {
        badRequest,
        unauthenticated,
        forbidden,
        notFound,
        conflict,
        validationFailed,
        payloadTooLarge,
        unavailable,
        _internal,
        emailNotVerified,
        rateLimited,
    };
    friend constexpr auto enumTable(CodePayload)
    {
        // The texts are written out, not derived from the names: renaming notFound leaves
        // not_found unchanged.
        return std::array {EnumName {CodePayload::badRequest, u"bad_request"},
                           EnumName {CodePayload::unauthenticated, u"unauthenticated"},
                           EnumName {CodePayload::forbidden, u"forbidden"},
                           EnumName {CodePayload::notFound, u"not_found"},
                           EnumName {CodePayload::conflict, u"conflict"},
                           EnumName {CodePayload::validationFailed, u"validation_failed"},
                           EnumName {CodePayload::payloadTooLarge, u"payload_too_large"},
                           EnumName {CodePayload::unavailable, u"unavailable"},
                           EnumName {CodePayload::_internal, u"internal"},
                           EnumName {CodePayload::emailNotVerified, u"email_not_verified"},
                           EnumName {CodePayload::rateLimited, u"rate_limited"}};
    }

    QString _type;
    QString title;
    // A plain number that nothing here ties to code, so setting one does not set the other.
    qint64 status = 0;
    // The empty braces give the first enumerator, so a Problem built in code and left unfilled
    // says badRequest with status 0.
    CodePayload code {};
    std::optional<QString> detail {};
    std::optional<QList<FieldError>> errors {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"type", &Problem::_type), Wire::key(u"title", &Problem::title),
                          Wire::key(u"status", &Problem::status), Wire::key(u"code", &Problem::code),
                          Wire::key(u"detail", &Problem::detail), Wire::key(u"errors", &Problem::errors));
    }
};

} // namespace wenlo::Components::Schemas

namespace wenlo::Components::Responses {

// What every declared error status carries: a problem document.
struct Problem {
    // Inside this namespace the plain name Problem means the response wrapper, so the payload
    // needs the Schemas qualifier.
    struct Body : Wire::OneOf<Schemas::Problem> {
        using OneOf::OneOf;
        // Index 0 is the only alternative. The reference points into this Body, so it must not
        // outlive the response it came from.
        const Schemas::Problem &applicationProblemJson() const { return std::get<0>(value); }
    };

    Body body;
    static constexpr auto wireWrapped() { return &Problem::body; }
};

// The body of the OAuth endpoints' error (OAuthError::Body::JsonPayload).
struct OAuthErrorJsonPayload {
    QString error;
    std::optional<QString> errorDescription {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"error", &OAuthErrorJsonPayload::error),
                          Wire::key(u"error_description", &OAuthErrorJsonPayload::errorDescription));
    }
};

// The error of the OAuth endpoints.
struct OAuthError {
    // The payload is declared outside because a base class list cannot name a type nested in the
    // class being defined; the alias gives it its short name back.
    struct Body : Wire::OneOf<OAuthErrorJsonPayload> {
        using JsonPayload = OAuthErrorJsonPayload;
        using OneOf::OneOf;
        const JsonPayload &json() const { return std::get<0>(value); }
    };

    Body body;
    static constexpr auto wireWrapped() { return &OAuthError::body; }
};

} // namespace wenlo::Components::Responses
