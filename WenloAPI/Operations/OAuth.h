/*
 * Declares the OAuth endpoints as compile-time records of method, path, input and output, with the
 * bodies beside them. A client's path through them starts at the two metadata documents, goes on
 * to registration for a client id, then to the authorize page and the token endpoint, and ends
 * with revocation. The values link up by hand: the client id from registration goes into the
 * authorize query, and the code verifier sent for a token must belong to the challenge sent there.
 * Nothing in these types carries a value from one step to the next or checks the order.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// The server's OAuth authorization-server endpoints for MCP clients. They
// answer OAuth error documents or HTML pages instead of problem documents;
// the token and revocation requests are form-encoded. Codes, verifiers,
// tokens and client secrets are marked secret so that debug prints mask them.

#include "WenloAPI/Runtime/OperationInput.h"

namespace wenlo::Operations {

namespace OAuthCases {
using OpenAPI::Case;
using BadRequestError = Case<400, Components::Responses::OAuthError>;
using UnauthorizedError = Case<401, Components::Responses::OAuthError>;
using HtmlPage = OpenAPI::HtmlResponse;
} // namespace OAuthCases

namespace GetProtectedResourceMetadata {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"getProtectedResourceMetadata";
// The path is fixed by the OAuth discovery convention: the well-known prefix comes first and the
// resource's own path, /mcp, follows it. Clients build this address themselves, so it can't be
// changed freely.
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::get, u"/.well-known/oauth-protected-resource/mcp"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
// Only resource and authorizationServers are required. An empty optional list and an unset one are
// different values, so test for presence before reading.
struct JsonPayload {
    QString resource;
    // Issuer addresses of the authorization servers. A client picks one and reads its metadata
    // document next.
    QList<QString> authorizationServers;
    std::optional<QList<QString>> scopesSupported {};
    std::optional<QList<QString>> bearerMethodsSupported {};
    std::optional<QString> resourceName {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"resource", &JsonPayload::resource),
                          Wire::key(u"authorization_servers", &JsonPayload::authorizationServers),
                          Wire::key(u"scopes_supported", &JsonPayload::scopesSupported),
                          Wire::key(u"bearer_methods_supported", &JsonPayload::bearerMethodsSupported),
                          Wire::key(u"resource_name", &JsonPayload::resourceName));
    }
};
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Ok<JsonPayload>>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetProtectedResourceMetadata

namespace GetAuthorizationServerMetadata {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"getAuthorizationServerMetadata";
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::get, u"/.well-known/oauth-authorization-server"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
// The endpoints arrive as data, so a client that follows discovery takes the authorize and token
// addresses from here. The registration and revocation addresses are optional: check them before
// use.
struct JsonPayload {
    QString issuer;
    QString authorizationEndpoint;
    QString tokenEndpoint;
    std::optional<QString> registrationEndpoint {};
    std::optional<QString> revocationEndpoint {};
    // Plain texts, not the enumeration that the authorize query uses. The one method that query
    // can express is spelled "S256", so that is the text to look for here.
    std::optional<QList<QString>> codeChallengeMethodsSupported {};
    std::optional<bool> clientIdMetadataDocumentSupported {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(
            Wire::key(u"issuer", &JsonPayload::issuer),
            Wire::key(u"authorization_endpoint", &JsonPayload::authorizationEndpoint),
            Wire::key(u"token_endpoint", &JsonPayload::tokenEndpoint),
            Wire::key(u"registration_endpoint", &JsonPayload::registrationEndpoint),
            Wire::key(u"revocation_endpoint", &JsonPayload::revocationEndpoint),
            Wire::key(u"code_challenge_methods_supported", &JsonPayload::codeChallengeMethodsSupported),
            Wire::key(u"client_id_metadata_document_supported", &JsonPayload::clientIdMetadataDocumentSupported));
    }
};
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Ok<JsonPayload>>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetAuthorizationServerMetadata

namespace RegisterOAuthClient {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"registerOAuthClient";
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::post, u"/oauth/register"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
// Open: clients may send further registration metadata.
struct JsonPayload {
    // none is a real method, sent as "none", for clients that hold no secret. It differs from
    // leaving the optional member unset, which states no method at all.
    enum class TokenEndpointAuthMethodPayload { none, clientSecretPost, clientSecretBasic };
    // A hidden friend: it is found through the type of its argument, which is why the parameter
    // has no name and its value is not used. The wire spelling comes from this table alone, so
    // clientSecretPost becomes "client_secret_post". A new enumerator needs a row here.
    friend constexpr auto enumTable(TokenEndpointAuthMethodPayload)
    {
        using M = TokenEndpointAuthMethodPayload;
        return std::array {EnumName {M::none, u"none"}, EnumName {M::clientSecretPost, u"client_secret_post"},
                           EnumName {M::clientSecretBasic, u"client_secret_basic"}};
    }
    std::optional<QString> clientName {};
    // Required, but the type doesn't rule out an empty list. The redirect_uri of a later authorize
    // request is expected to be one of these.
    QList<QString> redirectUris;
    std::optional<TokenEndpointAuthMethodPayload> tokenEndpointAuthMethod {};
    std::optional<QList<QString>> grantTypes {};
    std::optional<QList<QString>> responseTypes {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"client_name", &JsonPayload::clientName),
                          Wire::key(u"redirect_uris", &JsonPayload::redirectUris),
                          Wire::key(u"token_endpoint_auth_method", &JsonPayload::tokenEndpointAuthMethod),
                          Wire::key(u"grant_types", &JsonPayload::grantTypes),
                          Wire::key(u"response_types", &JsonPayload::responseTypes));
    }
};
// Here the authentication method is plain text.
struct Registered {
    QString clientId;
    // Unset when the server issued no secret, as for a client that registers with the method
    // "none". Its key is made with secretKey, so keep that when editing wireKeys().
    std::optional<QString> clientSecret {};
    // Seconds since the Unix epoch, as in OAuth client registration. The initializer matters:
    // without it a default-made object would hold an indeterminate number.
    qint64 clientIdIssuedAt = 0;
    // By the registration standard 0 means that the secret does not expire. Keep 0 apart from
    // unset, and don't compare it with the current time before testing for 0.
    std::optional<qint64> clientSecretExpiresAt {};
    std::optional<QString> clientName {};
    QList<QString> redirectUris;
    // Because this is a QString, it can hold a method that the request's enumeration has no name
    // for. Compare it with the wire spelling, such as "client_secret_basic".
    QString tokenEndpointAuthMethod;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"client_id", &Registered::clientId),
                          Wire::secretKey(u"client_secret", &Registered::clientSecret),
                          Wire::key(u"client_id_issued_at", &Registered::clientIdIssuedAt),
                          Wire::key(u"client_secret_expires_at", &Registered::clientSecretExpiresAt),
                          Wire::key(u"client_name", &Registered::clientName),
                          Wire::key(u"redirect_uris", &Registered::redirectUris),
                          Wire::key(u"token_endpoint_auth_method", &Registered::tokenEndpointAuthMethod));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Created<Registered>, OAuthCases::BadRequestError>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RegisterOAuthClient

namespace AuthorizeOAuth {
inline constexpr QStringView id = u"authorizeOAuth";
// The normal answer is a redirect, declared below as a 302 case with an empty body. A transport
// that followed redirects by itself would hide that case from the caller.
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::get, u"/oauth/authorize"};
using AcceptableContentType = OpenAPI::HtmlOnlyContentType;
// Starts the authorization code flow with a code challenge. The client id, the challenge and both
// enumerations are required; the other items are optional.
struct Query {
    // With a single enumerator, value initialization already gives the right answer: responseType
    // {} is code, sent as "code".
    enum class ResponseTypePayload { code };
    friend constexpr auto enumTable(ResponseTypePayload)
    {
        return std::array {EnumName {ResponseTypePayload::code, u"code"}};
    }
    // The enumerator is lower case but the wire text is "S256" with a capital S. The plain method
    // of the standard has no enumerator, so this query can't ask for it.
    enum class CodeChallengeMethodPayload { s256 };
    friend constexpr auto enumTable(CodeChallengeMethodPayload)
    {
        return std::array {EnumName {CodeChallengeMethodPayload::s256, u"S256"}};
    }
    ResponseTypePayload responseType {};
    QString clientId;
    std::optional<QString> redirectUri {};
    // An opaque value of the client's own, which comes back with the redirect. The client compares
    // the two to tie the answer to its request.
    std::optional<QString> state {};
    // The base64url form of the SHA-256 hash of the code verifier. The verifier itself stays with
    // the client until the token request, where it goes into codeVerifier. An empty string passes
    // the type, so the caller must fill it.
    QString codeChallenge;
    CodeChallengeMethodPayload codeChallengeMethod {};
    std::optional<QString> resource {};
    std::optional<QString> scope {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"response_type", &Query::responseType),
                          Wire::key(u"client_id", &Query::clientId),
                          Wire::key(u"redirect_uri", &Query::redirectUri), Wire::key(u"state", &Query::state),
                          Wire::key(u"code_challenge", &Query::codeChallenge),
                          Wire::key(u"code_challenge_method", &Query::codeChallengeMethod),
                          Wire::key(u"resource", &Query::resource), Wire::key(u"scope", &Query::scope));
    }
};
// The query has required items: no default.
struct Input {
    using Query = AuthorizeOAuth::Query;
    // No initializer here, while headers has one: Input {query} is enough, and the headers then
    // take their defaults.
    Query query;
    OpenAPI::Headers<AcceptableContentType> headers {};
    friend bool operator==(const Input &, const Input &) = default;
};
using Output = OpenAPI::Output<OpenAPI::Case<302, OpenAPI::EmptyResponse>, OpenAPI::Case<400, OAuthCases::HtmlPage>>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace AuthorizeOAuth

namespace OauthToken {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"oauthToken";
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::post, u"/oauth/token"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
// Open, like every form.
struct UrlEncodedFormPayload {
    // Chooses which of the optional members below matter. The type does not enforce the choice.
    enum class GrantTypePayload { authorizationCode, refreshToken };
    friend constexpr auto enumTable(GrantTypePayload)
    {
        return std::array {EnumName {GrantTypePayload::authorizationCode, u"authorization_code"},
                           EnumName {GrantTypePayload::refreshToken, u"refresh_token"}};
    }
    // Value initialization gives the first enumerator, authorizationCode. A refresh must therefore
    // set grantType itself: filling in refreshToken alone would still send "authorization_code".
    GrantTypePayload grantType {};
    // For the authorization code grant, together with redirectUri and codeVerifier. If the
    // authorize request named a redirect address, the same one is expected here.
    std::optional<QString> code {};
    std::optional<QString> redirectUri {};
    std::optional<QString> codeVerifier {};
    // For the refresh token grant; code and codeVerifier then stay unset.
    std::optional<QString> refreshToken {};
    std::optional<QString> resource {};
    std::optional<QString> clientId {};
    std::optional<QString> clientSecret {};
    static constexpr auto wireKeys()
    {
        using P = UrlEncodedFormPayload;
        return Wire::keys(Wire::key(u"grant_type", &P::grantType), Wire::secretKey(u"code", &P::code),
                          Wire::key(u"redirect_uri", &P::redirectUri),
                          Wire::secretKey(u"code_verifier", &P::codeVerifier),
                          Wire::secretKey(u"refresh_token", &P::refreshToken), Wire::key(u"resource", &P::resource),
                          Wire::key(u"client_id", &P::clientId), Wire::secretKey(u"client_secret", &P::clientSecret));
    }
};
// The answer to both grants, so a refresh yields this same shape. The refresh token is not
// optional: each successful answer is expected to carry one, and a client should store it in place
// of the one it used.
struct Token {
    // Always "Bearer", with a capital B; one case, so no part in equality.
    enum class TokenTypePayload { bearer };
    // The spelling "Bearer" lives in this row alone. The member's {} picks the only enumerator, so
    // a default Token has it already.
    friend constexpr auto enumTable(TokenTypePayload)
    {
        return std::array {EnumName {TokenTypePayload::bearer, u"Bearer"}};
    }
    QString accessToken;
    TokenTypePayload tokenType {};
    // A lifetime in seconds, not a point in time. With 3600 the token ends one hour after the
    // answer, so note the time of receipt.
    qint64 expiresIn = 0;
    QString refreshToken;
    QString scope;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::secretKey(u"access_token", &Token::accessToken),
                          Wire::key(u"token_type", &Token::tokenType), Wire::key(u"expires_in", &Token::expiresIn),
                          Wire::secretKey(u"refresh_token", &Token::refreshToken),
                          Wire::key(u"scope", &Token::scope));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::FormBody<UrlEncodedFormPayload>, AcceptableContentType>;
using Output =
    OpenAPI::Output<OpenAPI::Ok<Token>, OAuthCases::BadRequestError, OAuthCases::UnauthorizedError>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace OauthToken

namespace RevokeOAuthToken {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"revokeOAuthToken";
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::post, u"/oauth/revoke"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
// Like the token form it sets no wireClosed, so it is open. Only the token is required; the client
// id and secret identify the client when it has them.
struct UrlEncodedFormPayload {
    QString token;
    // A hint about the kind of token, such as "refresh_token", held as free text here and not as
    // an enumeration.
    std::optional<QString> tokenTypeHint {};
    std::optional<QString> clientId {};
    std::optional<QString> clientSecret {};
    static constexpr auto wireKeys()
    {
        using P = UrlEncodedFormPayload;
        return Wire::keys(Wire::secretKey(u"token", &P::token), Wire::key(u"token_type_hint", &P::tokenTypeHint),
                          Wire::key(u"client_id", &P::clientId), Wire::secretKey(u"client_secret", &P::clientSecret));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::FormBody<UrlEncodedFormPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Case<200, OpenAPI::EmptyResponse>, OAuthCases::UnauthorizedError>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RevokeOAuthToken

namespace OauthCallback {
inline constexpr QStringView id = u"oauthCallback";
inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::get, u"/v1/oauth/callback"};
using AcceptableContentType = OpenAPI::HtmlOnlyContentType;
// All three items are optional since a redirect brings either a code or an error, usually with the
// state. The type allows both or neither, so a reader must test each one.
struct Query {
    std::optional<QString> state {};
    std::optional<QString> code {};
    std::optional<QString> error {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"state", &Query::state), Wire::key(u"code", &Query::code),
                          Wire::key(u"error", &Query::error));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output =
    OpenAPI::Output<OpenAPI::Case<200, OAuthCases::HtmlPage>, OpenAPI::Case<400, OAuthCases::HtmlPage>>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace OauthCallback

} // namespace wenlo::Operations
