#pragma once

// Inline payloads of the waitlist, sessions and workspaces, connections, the
// server's OAuth endpoints and raw ingest.

#include "WenloAPI/Operations/InlinePayloads.h"
#include "WenloAPI/Schemas/Connections.h"
#include "WenloAPI/Schemas/Ingest.h"
#include "WenloAPI/Schemas/Workspace.h"

namespace wenlo::Operations {

namespace JoinWaitlist {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    enum class LanguagePayload { en, nb };
    friend constexpr auto enumTable(LanguagePayload)
    {
        return std::array {EnumName {LanguagePayload::en, u"en"}, EnumName {LanguagePayload::nb, u"nb"}};
    }

    enum class PlatformPayload { mac, windows, other };
    friend constexpr auto enumTable(PlatformPayload)
    {
        using enum PlatformPayload;
        return std::array {EnumName {mac, u"mac"}, EnumName {windows, u"windows"}, EnumName {other, u"other"}};
    }

    QString email;
    std::optional<QString> company;
    LanguagePayload language = LanguagePayload::en;
    PlatformPayload platform = PlatformPayload::mac;
    std::optional<QString> website;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"email", &P::email), Wire::key(u"company", &P::company),
                          Wire::key(u"language", &P::language), Wire::key(u"platform", &P::platform),
                          Wire::key(u"website", &P::website));
    }
};

struct AcceptedJsonPayload {
    enum class StatusPayload { joined };
    friend constexpr auto enumTable(StatusPayload) { return std::array {EnumName {StatusPayload::joined, u"joined"}}; }

    StatusPayload status = StatusPayload::joined;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"status", &AcceptedJsonPayload::status)); }
};
} // namespace JoinWaitlist

namespace CreateWorkspace {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString code;
    QString codeVerifier;
    QString companyName;
    std::optional<QString> device;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::secretKey(u"code", &P::code), Wire::secretKey(u"code_verifier", &P::codeVerifier),
                          Wire::key(u"company_name", &P::companyName), Wire::key(u"device", &P::device));
    }
};
} // namespace CreateWorkspace

namespace ListMyWorkspaces {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::WorkspaceChoice>;
} // namespace ListMyWorkspaces

namespace CreateAnotherWorkspace {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString companyName;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"company_name", &InputJsonPayload::companyName)); }
};
} // namespace CreateAnotherWorkspace

namespace SwitchWorkspace {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString tenantId;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"tenant_id", &InputJsonPayload::tenantId)); }
};
} // namespace SwitchWorkspace

namespace ListInvites {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::Invite>;
} // namespace ListInvites

namespace CreateInvite {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString email;
    Components::Schemas::Role role = Components::Schemas::Role::viewer;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"email", &InputJsonPayload::email), Wire::key(u"role", &InputJsonPayload::role));
    }
};
} // namespace CreateInvite

namespace UpdateWorkspace {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    enum class ContentLanguagePayload { en, nb, nn, sv, da, fi, de, nl, fr, es };
    friend constexpr auto enumTable(ContentLanguagePayload)
    {
        using enum ContentLanguagePayload;
        return std::array {EnumName {en, u"en"}, EnumName {nb, u"nb"}, EnumName {nn, u"nn"}, EnumName {sv, u"sv"},
                           EnumName {da, u"da"}, EnumName {fi, u"fi"}, EnumName {de, u"de"}, EnumName {nl, u"nl"},
                           EnumName {fr, u"fr"}, EnumName {es, u"es"}};
    }

    std::optional<QString> name;
    std::optional<bool> requireApproval;
    std::optional<ContentLanguagePayload> contentLanguage;
    std::optional<QString> timeZone;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"name", &P::name), Wire::key(u"require_approval", &P::requireApproval),
                          Wire::key(u"content_language", &P::contentLanguage), Wire::key(u"time_zone", &P::timeZone));
    }
};
} // namespace UpdateWorkspace

namespace ListConnectors {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::Connector>;
} // namespace ListConnectors

namespace ListConnections {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::Connection>;
} // namespace ListConnections

namespace CreateConnection {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString kind;
    std::optional<QString> name;
    std::optional<Components::Schemas::ConnectionConfig> config;
    std::optional<Components::Schemas::Sensitivity> sensitivity;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"name", &P::name), Wire::key(u"config", &P::config),
                          Wire::key(u"sensitivity", &P::sensitivity));
    }
};
} // namespace CreateConnection

namespace UpdateConnection {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    std::optional<QString> name;
    std::optional<Components::Schemas::ConnectionConfig> config;
    std::optional<Components::Schemas::Sensitivity> sensitivity;
    std::optional<bool> paused;
    std::optional<bool> testSync;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"name", &P::name), Wire::key(u"config", &P::config),
                          Wire::key(u"sensitivity", &P::sensitivity), Wire::key(u"paused", &P::paused),
                          Wire::key(u"test_sync", &P::testSync));
    }
};
} // namespace UpdateConnection

namespace StartConnectionSignIn {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QString url;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"url", &OkJsonPayload::url)); }
};
} // namespace StartConnectionSignIn

namespace SetConnectionToken {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString token;
    std::optional<QString> clientId;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::secretKey(u"token", &InputJsonPayload::token),
                          Wire::key(u"client_id", &InputJsonPayload::clientId));
    }
};
} // namespace SetConnectionToken

namespace ListConnectionFolders {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::SourceFolder>;
} // namespace ListConnectionFolders

namespace GetProtectedResourceMetadata {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QString resource;
    QList<QString> authorizationServers;
    std::optional<QList<QString>> scopesSupported;
    std::optional<QList<QString>> bearerMethodsSupported;
    std::optional<QString> resourceName;

    static constexpr auto wireKeys()
    {
        using P = OkJsonPayload;
        return Wire::keys(Wire::key(u"resource", &P::resource),
                          Wire::key(u"authorization_servers", &P::authorizationServers),
                          Wire::key(u"scopes_supported", &P::scopesSupported),
                          Wire::key(u"bearer_methods_supported", &P::bearerMethodsSupported),
                          Wire::key(u"resource_name", &P::resourceName));
    }
};
} // namespace GetProtectedResourceMetadata

namespace GetAuthorizationServerMetadata {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QString issuer;
    QString authorizationEndpoint;
    QString tokenEndpoint;
    std::optional<QString> registrationEndpoint;
    std::optional<QString> revocationEndpoint;
    std::optional<QList<QString>> codeChallengeMethodsSupported;
    std::optional<bool> clientIdMetadataDocumentSupported;

    static constexpr auto wireKeys()
    {
        using P = OkJsonPayload;
        return Wire::keys(Wire::key(u"issuer", &P::issuer),
                          Wire::key(u"authorization_endpoint", &P::authorizationEndpoint),
                          Wire::key(u"token_endpoint", &P::tokenEndpoint),
                          Wire::key(u"registration_endpoint", &P::registrationEndpoint),
                          Wire::key(u"revocation_endpoint", &P::revocationEndpoint),
                          Wire::key(u"code_challenge_methods_supported", &P::codeChallengeMethodsSupported),
                          Wire::key(u"client_id_metadata_document_supported", &P::clientIdMetadataDocumentSupported));
    }
};
} // namespace GetAuthorizationServerMetadata

namespace RegisterOAuthClient {
WENLO_WIRE_OPERATORS

// Open: clients may send further registration metadata.
struct InputJsonPayload {
    enum class TokenEndpointAuthMethodPayload { none, clientSecretPost, clientSecretBasic };
    friend constexpr auto enumTable(TokenEndpointAuthMethodPayload)
    {
        using enum TokenEndpointAuthMethodPayload;
        return std::array {EnumName {none, u"none"}, EnumName {clientSecretPost, u"client_secret_post"},
                           EnumName {clientSecretBasic, u"client_secret_basic"}};
    }

    std::optional<QString> clientName;
    QList<QString> redirectUris;
    std::optional<TokenEndpointAuthMethodPayload> tokenEndpointAuthMethod;
    std::optional<QList<QString>> grantTypes;
    std::optional<QList<QString>> responseTypes;

    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"client_name", &P::clientName), Wire::key(u"redirect_uris", &P::redirectUris),
                          Wire::key(u"token_endpoint_auth_method", &P::tokenEndpointAuthMethod),
                          Wire::key(u"grant_types", &P::grantTypes), Wire::key(u"response_types", &P::responseTypes));
    }
};

// Here the authentication method is plain text.
struct CreatedJsonPayload {
    QString clientId;
    std::optional<QString> clientSecret;
    qint64 clientIdIssuedAt = 0;
    std::optional<qint64> clientSecretExpiresAt;
    std::optional<QString> clientName;
    QList<QString> redirectUris;
    QString tokenEndpointAuthMethod;

    static constexpr auto wireKeys()
    {
        using P = CreatedJsonPayload;
        return Wire::keys(Wire::key(u"client_id", &P::clientId), Wire::secretKey(u"client_secret", &P::clientSecret),
                          Wire::key(u"client_id_issued_at", &P::clientIdIssuedAt),
                          Wire::key(u"client_secret_expires_at", &P::clientSecretExpiresAt),
                          Wire::key(u"client_name", &P::clientName), Wire::key(u"redirect_uris", &P::redirectUris),
                          Wire::key(u"token_endpoint_auth_method", &P::tokenEndpointAuthMethod));
    }
};
} // namespace RegisterOAuthClient

namespace OauthToken {
WENLO_WIRE_OPERATORS

// A URL-encoded form body; open, like every form.
struct InputFormPayload {
    enum class GrantTypePayload { authorizationCode, refreshToken };
    friend constexpr auto enumTable(GrantTypePayload)
    {
        return std::array {EnumName {GrantTypePayload::authorizationCode, u"authorization_code"},
                           EnumName {GrantTypePayload::refreshToken, u"refresh_token"}};
    }

    GrantTypePayload grantType = GrantTypePayload::authorizationCode;
    std::optional<QString> code;
    std::optional<QString> redirectUri;
    std::optional<QString> codeVerifier;
    std::optional<QString> refreshToken;
    std::optional<QString> resource;
    std::optional<QString> clientId;
    std::optional<QString> clientSecret;

    static constexpr auto wireKeys()
    {
        using P = InputFormPayload;
        return Wire::keys(Wire::key(u"grant_type", &P::grantType), Wire::secretKey(u"code", &P::code),
                          Wire::key(u"redirect_uri", &P::redirectUri), Wire::secretKey(u"code_verifier", &P::codeVerifier),
                          Wire::secretKey(u"refresh_token", &P::refreshToken), Wire::key(u"resource", &P::resource),
                          Wire::key(u"client_id", &P::clientId), Wire::secretKey(u"client_secret", &P::clientSecret));
    }
};

struct OkJsonPayload {
    // Always "Bearer", with a capital B; one case, so no part in equality.
    enum class TokenTypePayload { bearer };
    friend constexpr auto enumTable(TokenTypePayload)
    {
        return std::array {EnumName {TokenTypePayload::bearer, u"Bearer"}};
    }

    QString accessToken;
    TokenTypePayload tokenType = TokenTypePayload::bearer;
    qint64 expiresIn = 0;
    QString refreshToken;
    QString scope;

    static constexpr auto wireKeys()
    {
        using P = OkJsonPayload;
        return Wire::keys(Wire::secretKey(u"access_token", &P::accessToken), Wire::key(u"token_type", &P::tokenType),
                          Wire::key(u"expires_in", &P::expiresIn), Wire::secretKey(u"refresh_token", &P::refreshToken),
                          Wire::key(u"scope", &P::scope));
    }
};
} // namespace OauthToken

namespace RevokeOAuthToken {
WENLO_WIRE_OPERATORS

struct InputFormPayload {
    QString token;
    std::optional<QString> tokenTypeHint;
    std::optional<QString> clientId;
    std::optional<QString> clientSecret;

    static constexpr auto wireKeys()
    {
        using P = InputFormPayload;
        return Wire::keys(Wire::secretKey(u"token", &P::token), Wire::key(u"token_type_hint", &P::tokenTypeHint),
                          Wire::key(u"client_id", &P::clientId), Wire::secretKey(u"client_secret", &P::clientSecret));
    }
};
} // namespace RevokeOAuthToken

namespace PushRaw {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QList<Components::Schemas::RawItem> items;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &InputJsonPayload::items)); }
};
} // namespace PushRaw

namespace ListMappings {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::SourceObject>;
}

} // namespace wenlo::Operations
