/*
 * Turns each HTTP request into a change or a reading of an in-memory workspace and sends back JSON
 * in the server's shape. handleRequest() has respond() split the request into a Call, try the
 * sign-in routes of beforeKey(), check the key, then route through withKey() to the entry,
 * connection and draft handlers. The functions in namespace story convert between records and JSON
 * in both directions. The handlers share the member lists and m_highestVersion, so a later read
 * shows what an earlier write did. An empty optional from a handler means it has no route, which
 * respond() turns into a refusal.
 */
#pragma once

// A stand-in for the product's server that keeps a small workspace (the
// account, the entry types, entries with their version numbers, drafts) and
// answers by method and path, so that each answer follows from the requests
// before it. The calls made before a key exists must come without a key,
// every other one with the key the sign-in issued. A request it has no answer
// for, or one with the wrong key, is refused and kept in faults(): a story
// cannot pass by a request that went astray.

#include "LiveTesting.h"

#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Drafts/EntityDraft.h"
#include "WenloKit/Identity/SignIn.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <optional>

namespace wenlo::test {

namespace story {

// Converts to UTC before writing, so the text ends in Z whatever zone the date was in: 14:30 at
// +02:00 is written as 12:30:00.000Z. It returns a JSON value so that it can be handed to
// insertPresent() as the writer.
inline QJsonValue wireDate(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

// The text has lower-case hex digits and no braces. Code that reads ids back parses them to QUuid
// or compares without regard to case, so a client may send either case.
inline QString wireUUID(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// Puts the value under the key only when there is one.
template <typename T, typename Write>
void insertPresent(QJsonObject &object, const QString &key, const std::optional<T> &value, Write write)
{
    if (value)
        object.insert(key, write(*value));
}

// Each kind of value gets its own JSON type, because fieldsFrom() has nothing but that type to
// tell the kinds apart. A value that is none of the four kinds is left out.
inline QJsonObject fieldsJson(const FieldValues &fields)
{
    QJsonObject object;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const FieldValue &value = it.value();
        if (const QString *text = value.asText())
            object.insert(it.key(), *text);
        else if (const double *number = value.asNumber())
            object.insert(it.key(), *number);
        else if (const QStringList *list = value.asList())
            object.insert(it.key(), QJsonArray::fromStringList(*list));
        else if (const QList<Example> *examples = value.asExamples()) {
            QJsonArray array;
            for (const Example &example : *examples)
                array.append(QJsonObject {{QStringLiteral("do"), example.doText},
                                          {QStringLiteral("dont"), example.dontText}});
            object.insert(it.key(), array);
        }
    }
    return object;
}

// The reverse of fieldsJson(), without the type's field definitions: "5" in quotes becomes a text
// and a bare 5 a number.
inline FieldValues fieldsFrom(const QJsonObject &object)
{
    FieldValues fields;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString()) {
            fields.insert(it.key(), FieldValue::text(value.toString()));
        } else if (value.isDouble()) {
            fields.insert(it.key(), FieldValue::number(value.toDouble()));
        } else if (value.isArray() && !value.toArray().isEmpty() && value.toArray().first().isObject()) {
            QList<Example> examples;
            for (const QJsonValue &example : value.toArray())
                examples.append(Example {example[u"do"].toString(), example[u"dont"].toString()});
            fields.insert(it.key(), FieldValue::examples(examples));
        } else {
            // This branch also takes what is neither text, number nor array: toArray() then gives
            // an empty array, and the field becomes an empty list instead of being dropped.
            QStringList list;
            for (const QJsonValue &item : value.toArray())
                list.append(item.toString());
            fields.insert(it.key(), FieldValue::list(list));
        }
    }
    return fields;
}

// A source without an address or excerpt gets no such key at all, not a null. sourcesFrom() relies
// on this to leave the optional unset again.
inline QJsonArray sourcesJson(const QList<Source> &sources)
{
    QJsonArray array;
    for (const Source &source : sources) {
        QJsonObject object {{QStringLiteral("kind"), wireString(source.kind)}, {QStringLiteral("title"), source.title}};
        insertPresent(object, QStringLiteral("url"), source.url,
                      [](const QUrl &url) { return url.toString(QUrl::FullyEncoded); });
        insertPresent(object, QStringLiteral("excerpt"), source.excerpt, [](const QString &text) { return text; });
        array.append(object);
    }
    return array;
}

inline QList<Source> sourcesFrom(const QJsonArray &array)
{
    QList<Source> sources;
    for (const QJsonValue &value : array) {
        Source source;
        // A missing or unknown kind is read as manual, so an odd source does not make the request
        // fail.
        source.kind = fromWireName<Source::Kind>(value[u"kind"].toString()).value_or(Source::Kind::manual);
        source.title = value[u"title"].toString();
        // Testing for a string treats a null like a missing key. An empty string still counts as
        // present and sets the optional.
        if (value[u"url"].isString())
            source.url = QUrl(value[u"url"].toString());
        if (value[u"excerpt"].isString())
            source.excerpt = value[u"excerpt"].toString();
        sources.append(source);
    }
    return sources;
}

inline QJsonObject entityJson(const Entity &entity)
{
    QJsonObject object {{QStringLiteral("id"), wireUUID(entity.id)},
                        {QStringLiteral("type"), entity.typeKey},
                        {QStringLiteral("title"), entity.title},
                        {QStringLiteral("sensitivity"), wireString(entity.sensitivity)},
                        {QStringLiteral("status"), wireString(entity.status)},
                        {QStringLiteral("private"), entity.isPrivate},
                        {QStringLiteral("fields"), fieldsJson(entity.fields)},
                        {QStringLiteral("sources"), sourcesJson(entity.sources)},
                        {QStringLiteral("has_pending_changes"), entity.hasPendingChanges},
                        {QStringLiteral("created_at"), wireDate(entity.createdAt)},
                        {QStringLiteral("updated_at"), wireDate(entity.updatedAt)}};
    // An entry that was never published has no version, and the key is then absent. A client sees
    // such an entry by this and by has_pending_changes.
    insertPresent(object, QStringLiteral("version"), entity.version, [](qint64 number) { return number; });
    insertPresent(object, QStringLiteral("last_verified_at"), entity.lastVerifiedAt, wireDate);
    return object;
}

inline QJsonObject versionJson(const Version &version)
{
    QJsonObject object {{QStringLiteral("id"), wireUUID(version.id)},
                        {QStringLiteral("version"), version.number},
                        {QStringLiteral("fields"), fieldsJson(version.fields)},
                        {QStringLiteral("sources"), sourcesJson(version.sources)},
                        {QStringLiteral("change_note"), version.changeNote},
                        {QStringLiteral("state"), wireString(version.state)},
                        {QStringLiteral("review_note"), version.reviewNote},
                        {QStringLiteral("created_at"), wireDate(version.createdAt)}};
    // addVersion() sets the review time only when it publishes, so a version that still waits for
    // review is sent without this key.
    insertPresent(object, QStringLiteral("reviewed_at"), version.reviewedAt, wireDate);
    return object;
}

// The keys for the decision note and the linked objects are fixed to empty values, and updated_at
// repeats the creation time, so accepting a draft does not move it. What accepting changes is the
// status and result_entity_id.
inline QJsonObject draftJson(const Draft &draft)
{
    QJsonObject object {{QStringLiteral("id"), wireUUID(draft.id)},
                        {QStringLiteral("type"), draft.typeKey},
                        {QStringLiteral("title"), draft.title},
                        {QStringLiteral("changes_title"), draft.changesTitle},
                        {QStringLiteral("sensitivity"), wireString(draft.sensitivity)},
                        {QStringLiteral("fields"), fieldsJson(draft.fields)},
                        {QStringLiteral("remove_fields"), QJsonArray::fromStringList(draft.removeFields)},
                        {QStringLiteral("sources"), sourcesJson(draft.sources)},
                        {QStringLiteral("rationale"), draft.rationale},
                        {QStringLiteral("status"), wireString(draft.status)},
                        {QStringLiteral("decision_note"), QString()},
                        {QStringLiteral("private"), draft.isPrivate},
                        {QStringLiteral("object_ids"), QJsonArray {}},
                        {QStringLiteral("created_at"), wireDate(draft.createdAt)},
                        {QStringLiteral("updated_at"), wireDate(draft.createdAt)},
                        {QStringLiteral("entry_changed"), draft.entryChanged},
                        {QStringLiteral("sources_changed"), draft.sourcesChanged},
                        {QStringLiteral("conflicts"), QJsonArray::fromStringList(draft.conflicts)}};
    insertPresent(object, QStringLiteral("entity_id"), draft.entityID, wireUUID);
    insertPresent(object, QStringLiteral("base_version"), draft.baseVersion, [](qint64 number) { return number; });
    insertPresent(object, QStringLiteral("result_entity_id"), draft.resultEntityID, wireUUID);
    insertPresent(object, QStringLiteral("routine_run_id"), draft.routineRunID, wireUUID);
    insertPresent(object, QStringLiteral("superseded_by"), draft.supersededBy, wireUUID);
    insertPresent(object, QStringLiteral("existing_entity_id"), draft.existingEntityID, wireUUID);
    return object;
}

// Some keys differ from the member names: summary travels as "description", symbol as "icon" and
// isEssential as "essential". A rename on one side must not be carried over to the other.
inline QJsonObject typeJson(const EntityType &type)
{
    QJsonArray fields;
    for (const FieldDefinition &field : type.fields) {
        QJsonObject object {{QStringLiteral("key"), field.key},
                            {QStringLiteral("label"), field.label},
                            {QStringLiteral("kind"), wireString(field.kind)},
                            {QStringLiteral("essential"), field.isEssential},
                            {QStringLiteral("suggestions"), QJsonArray::fromStringList(field.suggestions)}};
        insertPresent(object, QStringLiteral("help"), field.help, [](const QString &text) { return text; });
        fields.append(object);
    }
    QJsonObject object {{QStringLiteral("key"), type.key},
                        {QStringLiteral("name"), type.name},
                        {QStringLiteral("plural_name"), type.pluralName},
                        {QStringLiteral("description"), type.summary},
                        {QStringLiteral("icon"), type.symbol},
                        {QStringLiteral("singleton"), type.isSingleton},
                        {QStringLiteral("default_sensitivity"), wireString(type.defaultSensitivity)},
                        {QStringLiteral("fields"), fields},
                        {QStringLiteral("system"), type.isSystem},
                        {QStringLiteral("guide"), QJsonObject {}}};
    insertPresent(object, QStringLiteral("group_by"), type.groupBy, [](const QString &text) { return text; });
    return object;
}

// Listings share this envelope. With no items the key is still there and holds an empty array.
inline QJsonObject itemsJson(const QJsonArray &items)
{
    return QJsonObject {{QStringLiteral("items"), items}};
}

// The order of the list is kept, so the client sees entries in the order of the member list.
template <typename T, typename Write>
QJsonArray arrayOf(const QList<T> &values, Write write)
{
    QJsonArray array;
    for (const T &value : values)
        array.append(write(value));
    return array;
}

} // namespace story

// One server stands for one workspace, one user and one session. A story first asks for the
// providers, then posts its grant to get issuedKey, and sends that key from then on until it
// deletes the session. The server changes its state while it answers, so the order of requests
// matters.
class StoryServer : public ScenarioServer
{
public:
    // The workspace it starts with; the user signs in with `grant`.
    StoryServer(Account account, QList<EntityType> types, QList<Entity> entities, SignInGrant grant)
        : m_account(std::move(account))
        , m_types(std::move(types))
        , m_entities(std::move(entities))
        , m_grant(std::move(grant))
    {
        // m_keyID is also what meJson() reports as the key's id, so account() agrees with what the
        // client reads after signing in.
        m_account.keyID = m_keyID;
        // A pending change already holds the number after the published one. An entry at version 3
        // with pending changes starts at 4, so the next version added becomes 5; without pending
        // changes it becomes 4.
        for (const Entity &entity : std::as_const(m_entities))
            m_highestVersion.insert(entity.id, entity.version.value_or(0) + (entity.hasPendingChanges ? 1 : 0));
    }

    // The one provider that the listing before sign-in offers. It is static, so a test can name it
    // without a server at hand.
    static inline const SignInProvider provider {QStringLiteral("google"), QStringLiteral("Google")};

    // The key a session of the sign-in carries.
    const QString issuedKey = QStringLiteral("wk_story_4e8b1c2a9d");

    const Account &account() const { return m_account; }
    // A view of the live list, not a snapshot. A new entry goes to the front, so an index or
    // element reference taken before a request may be wrong after it; copy what has to last.
    const QList<Entity> &entities() const { return m_entities; }
    // A draft that names an entry needs that entry in the workspace too, or accepting it is
    // answered with 404.
    void addDraft(Draft draft) { m_drafts.append(std::move(draft)); }
    // Holds every grant posted to the sessions route, in order of arrival, including those that
    // were turned down. A test can thus check what the client sent even when the sign-in failed.
    const QList<SignInGrant> &exchangedGrants() const { return m_exchanged; }
    // Turns true with the client's DELETE of the current session and stays true for the life of
    // the server.
    bool sessionEnded() const { return m_sessionEnded; }
    // Tools: a catalogue entry in the server's shape ("kind", "name",
    // "description", "auth"), the folders every connection offers, and the
    // documents a connection delivered.
    void addConnector(QJsonObject connector) { m_connectors.append(connector); }
    void setToolFolders(QJsonArray folders) { m_toolFolders = std::move(folders); }
    // The document's "connection_id" is what ties it to a connection when the client filters the
    // listing. The connection's own "documents" count is not touched.
    void addToolDocument(QJsonObject document) { m_toolDocuments.append(document); }
    // The user finished the tool's sign-in in the browser.
    void completeToolSignIn(const QUuid &connectionID)
    {
        // Nothing is sent to the client: it learns of the credentials when it next reads the
        // connections. An unknown id is ignored without a fault, so a test should take the id from
        // connections().
        if (QJsonObject *connection = findConnection(connectionID))
            connection->insert(u"has_credentials"_qs, true);
    }
    // Returns a copy, so a list taken before a request can be compared with one taken after it.
    QList<QJsonObject> connections() const { return m_connections; }
    // The sign-in address it hands out for a connection.
    static QUrl toolSignInURL(const QUuid &connectionID)
    {
        // The sign-in route builds its answer with this same function, so a test can work out the
        // expected address from the connection's id alone.
        return QUrl(u"https://accounts.tools.example/authorize?connection="_qs + story::wireUUID(connectionID));
    }

    // The requests it refused, as "METHOD target: why".
    const QStringList &faults() const { return m_faults; }

protected:
    // The answer is handed to the base class before the request is, so that it is ready when the
    // base class serves that request. By then respond() has already applied the request's changes
    // to the workspace.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        answer(respond(request));
        return ScenarioServer::handleRequest(request, socket);
    }

private:
    struct Call {
        QByteArray method;
        QStringList path; // the segments after "/v1"
        QUrlQuery query;
        // A body that is missing or not a JSON object gives an empty object. Handlers then read
        // empty texts, zeros and false, and must use contains() where an absent key means
        // something different.
        QJsonObject body;
    };

    // For requests that went astray only. A failure that a story may provoke on purpose, such as a
    // version conflict, is answered with problem() directly and leaves no entry in faults().
    ScriptedAnswer refuse(const QHttpServerRequest &request, const QString &why, int status, const QString &code)
    {
        // All three texts go in with one arg() call. With chained calls, an escape such as %2F in
        // the target would be taken for the placeholder %2.
        m_faults.append(QStringLiteral("%1 %2: %3")
                            .arg(QString::fromUtf8(methodOf(request)),
                                 request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), why));
        return problem(status, code);
    }

    // Other methods, HEAD among them, become "OTHER", which matches no route, so they end as a
    // refusal.
    static QByteArray methodOf(const QHttpServerRequest &request)
    {
        switch (request.method()) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Post: return "POST";
        case QHttpServerRequest::Method::Put: return "PUT";
        case QHttpServerRequest::Method::Patch: return "PATCH";
        case QHttpServerRequest::Method::Delete: return "DELETE";
        default: return "OTHER";
        }
    }

    ScriptedAnswer respond(const QHttpServerRequest &request)
    {
        // Skipping empty parts drops the one before the leading slash: "/v1/me" gives "v1" and
        // "me", and the call's path is then just "me". value(0) yields an empty text for the bare
        // "/", where indexing would be out of range.
        const QStringList segments = request.url().path().split(u'/', Qt::SkipEmptyParts);
        if (segments.value(0) != u"v1")
            return refuse(request, QStringLiteral("not an API path"), 404, QStringLiteral("not_found"));
        const Call call {methodOf(request), segments.mid(1), QUrlQuery(request.url()),
                         QJsonDocument::fromJson(request.body()).object()};
        const QByteArray authorization = request.value("Authorization");

        // Before a key exists: no key at all.
        if (std::optional<ScriptedAnswer> answer = beforeKey(call)) {
            // beforeKey() has already run at this point, so a grant posted together with a key is
            // refused here and yet appears in exchangedGrants().
            if (!authorization.isEmpty())
                return refuse(request, QStringLiteral("a key before sign-in"), 400, QStringLiteral("bad_request"));
            return *answer;
        }
        // The key is checked before the route, so an unknown path without the key gives 401 and
        // not 404. The header must match exactly, and once the session has ended even the issued
        // key is refused.
        if (m_sessionEnded || authorization != "Bearer " + issuedKey.toUtf8())
            return refuse(request, QStringLiteral("without the issued key"), 401, QStringLiteral("unauthenticated"));
        if (std::optional<ScriptedAnswer> answer = withKey(call))
            return *answer;
        // Besides unknown paths, this catches an id that names no entry, connection or draft,
        // since the handlers return an empty optional for those as well.
        return refuse(request, QStringLiteral("no answer for this request"), 404, QStringLiteral("not_found"));
    }

    // Looks at method and path but not at the key; respond() judges that once it knows that the
    // call belongs to the sign-in.
    std::optional<ScriptedAnswer> beforeKey(const Call &call)
    {
        if (call.method == "GET" && call.path == QStringList {u"auth"_qs, u"providers"_qs})
            return ok(story::itemsJson(
                {QJsonObject {{QStringLiteral("id"), provider.id}, {QStringLiteral("name"), provider.name}}}));
        if (call.method == "POST" && call.path == QStringList {u"sessions"_qs}) {
            const SignInGrant grant {call.body[u"code"].toString(), call.body[u"code_verifier"].toString()};
            // Recorded before it is compared, so that a wrong grant is kept too. The comparison
            // covers the code and its verifier; a mismatch is answered with 401 and is not a
            // fault.
            m_exchanged.append(grant);
            if (grant != m_grant)
                return problem(401, QStringLiteral("unauthenticated"));
            return ok(sessionJson());
        }
        return std::nullopt;
    }

    std::optional<ScriptedAnswer> withKey(const Call &call)
    {
        using namespace story;
        const QStringList &path = call.path;
        const QString head = path.value(0);
        const bool get = call.method == "GET";

        // Plain listings come first and need exactly one segment. Other methods on the same names
        // fall through to the handlers below, which is how a POST to "entities" reaches
        // entityCall().
        if (get && path.size() == 1) {
            if (head == u"me")
                return ok(meJson());
            if (head == u"entity-types")
                return ok(itemsJson(arrayOf(m_types, typeJson)));
            if (head == u"entities")
                return ok(listEntities(call.query));
            if (head == u"drafts")
                return ok(listDrafts(call.query));
            if (head == u"connectors")
                return ok(itemsJson(arrayOfObjects(m_connectors)));
            if (head == u"connections")
                return ok(itemsJson(arrayOfObjects(m_connections)));
            if (head == u"documents")
                return ok(listToolDocuments(call.query));
            // The rest of the workspace holds nothing.
            static const QStringList empty {u"actions"_qs,     u"routine-runs"_qs, u"conversations"_qs,
                                            u"open-questions"_qs, u"members"_qs,   u"object-types"_qs,
                                            u"object-counts"_qs, u"graph-proposals"_qs, u"invites"_qs,
                                            u"api-keys"_qs};
            // A name that is not in this set is not treated as empty: it goes on and ends as a
            // fault. A listing that the client newly asks for has to be added here or get its own
            // answer above.
            if (empty.contains(head))
                return ok(itemsJson({}));
            if (head == u"coverage")
                return ok({{u"stale_after_days"_qs, 90}, {u"types"_qs, QJsonArray {}}});
            if (head == u"match-groups")
                return ok({{u"items"_qs, QJsonArray {}}, {u"total"_qs, 0}, {u"sure"_qs, 0}});
        }
        if (get && path == QStringList {u"me"_qs, u"workspaces"_qs})
            return ok(itemsJson({workspaceJson()}));
        if (get && path == QStringList {u"workspace"_qs, u"ai"_qs})
            return ok({{u"key_set"_qs, false}, {u"key_hint"_qs, QString()}, {u"you_allow"_qs, false}});
        if (call.method == "DELETE" && path == QStringList {u"sessions"_qs, u"current"_qs}) {
            // The key was checked before this, so the deletion itself still succeeds. Any later
            // call outside the sign-in routes gets 401 and is kept as a fault.
            m_sessionEnded = true;
            return raw(204, {}, {});
        }
        if (head == u"entities")
            return entityCall(call);
        if (head == u"connections")
            return connectionCall(call);
        // The size is tested before path[2] and path[1] are read; the order of these conditions
        // keeps the indexing in range.
        if (call.method == "POST" && path.size() == 3 && head == u"drafts" && path[2] == u"accept")
            return acceptDraft(QUuid::fromString(path[1]), call.body);
        return std::nullopt;
    }

    std::optional<ScriptedAnswer> entityCall(const Call &call)
    {
        using namespace story;
        const QStringList &path = call.path;
        if (call.method == "POST" && path.size() == 1)
            return ok(entityJson(createEntry(call.body)), 201);
        // An id that does not parse becomes the null UUID and, like an unknown one, normally finds
        // nothing. The pointer leads into m_entities, so the changes below act on the stored
        // entry.
        Entity *entity = path.size() >= 2 ? find(QUuid::fromString(path[1])) : nullptr;
        if (!entity)
            return std::nullopt;
        if (call.method == "GET" && path.size() == 2)
            return ok(entityJson(*entity));
        if (call.method == "PATCH" && path.size() == 2) {
            updateEntry(*entity, call.body);
            return ok(entityJson(*entity));
        }
        if (call.method == "POST" && path.size() == 3 && path[2] == u"versions") {
            const qint64 base = call.body[u"base_version"].toInteger();
            // The client must name the published version it edited. With the entry at 3, base 3
            // passes and base 2 is a conflict. A pending version does not move the published
            // number, so a second change from base 3 still passes. For an unpublished entry the
            // base is 0, which a missing key also gives.
            if (base != entity->version.value_or(0))
                return problem(409, QStringLiteral("conflict"));
            // Asks for a review even where the account could publish at once; when the key is
            // absent it is false.
            const bool review = call.body[u"for_review"].toBool();
            const Version version = addVersion(*entity, fieldsFrom(call.body[u"fields"].toObject()),
                                               sourcesFrom(call.body[u"sources"].toArray()),
                                               call.body[u"change_note"].toString(), review);
            return ok(versionJson(version), 201);
        }
        return std::nullopt;
    }

    static QJsonArray arrayOfObjects(const QList<QJsonObject> &objects)
    {
        QJsonArray array;
        for (const QJsonObject &object : objects)
            array.append(object);
        return array;
    }

    QJsonObject *findConnection(const QUuid &id)
    {
        // Ids are compared as UUIDs, so the letter case in the address does not matter. The
        // pointer returned leads into m_connections and must not be kept past the creation of
        // another connection, which shifts the list.
        for (QJsonObject &connection : m_connections)
            if (QUuid::fromString(connection[u"id"].toString()) == id)
                return &connection;
        return nullptr;
    }

    std::optional<ScriptedAnswer> connectionCall(const Call &call)
    {
        using namespace story;
        const QStringList &path = call.path;
        const QString now = wireDate(QDateTime::currentDateTimeUtc()).toString();
        if (call.method == "POST" && path.size() == 1) {
            const QString kind = call.body[u"kind"].toString();
            // The catalogue gives the connection its display name. A kind that is not in the
            // catalogue is accepted as well and keeps the kind as its name.
            QString name = kind;
            for (const QJsonObject &connector : std::as_const(m_connectors))
                if (connector[u"kind"].toString() == kind)
                    name = connector[u"name"].toString();
            const QJsonObject connection {{u"id"_qs, wireUUID(QUuid::createUuid())},
                                          {u"kind"_qs, kind},
                                          {u"name"_qs, name},
                                          {u"config"_qs, QJsonObject {}},
                                          {u"sensitivity"_qs, call.body[u"sensitivity"].toString(u"internal"_qs)},
                                          {u"status"_qs, u"active"_qs},
                                          {u"last_error"_qs, QString()},
                                          {u"has_credentials"_qs, false},
                                          {u"syncing"_qs, false},
                                          {u"documents"_qs, 0},
                                          {u"next_sync_at"_qs, now},
                                          {u"created_by"_qs, wireUUID(m_userID)},
                                          {u"created_at"_qs, now},
                                          {u"updated_at"_qs, now},
                                          {u"personal"_qs, false}};
            // Newest first, as with entries. The connection starts without credentials; asking for
            // the sign-in address does not change that, only completeToolSignIn() does.
            m_connections.prepend(connection);
            return ok(connection, 201);
        }
        QJsonObject *connection = path.size() >= 2 ? findConnection(QUuid::fromString(path[1])) : nullptr;
        if (!connection)
            return std::nullopt;
        if (call.method == "POST" && path.size() == 3 && path[2] == u"sign-in")
            return ok({{u"url"_qs, toolSignInURL(QUuid::fromString(path[1])).toString()}});
        if (call.method == "GET" && path.size() == 3 && path[2] == u"folders")
            return ok(itemsJson(m_toolFolders));
        // Keys that are absent leave their values alone, but a config that is sent replaces the
        // old one whole instead of being merged into it. "paused" is not stored as such: true
        // becomes the status "paused" and false "active".
        if (call.method == "PATCH" && path.size() == 2) {
            if (call.body.contains(u"config"))
                connection->insert(u"config"_qs, call.body[u"config"]);
            if (call.body.contains(u"sensitivity"))
                connection->insert(u"sensitivity"_qs, call.body[u"sensitivity"]);
            if (call.body.contains(u"paused"))
                connection->insert(u"status"_qs, call.body[u"paused"].toBool() ? u"paused"_qs : u"active"_qs);
            connection->insert(u"updated_at"_qs, now);
            return ok(*connection);
        }
        if (call.method == "POST" && path.size() == 3 && path[2] == u"sync") {
            // Marks the connection as syncing and does no more: no documents are fetched, and
            // nothing here clears the mark. The documents that a client then finds are those the
            // test added.
            connection->insert(u"syncing"_qs, true);
            return ok(*connection);
        }
        return std::nullopt;
    }

    QJsonObject listToolDocuments(const QUrlQuery &query) const
    {
        const QString connection = query.queryItemValue(QStringLiteral("connection_id"));
        QJsonArray items;
        // Without a connection_id in the query all documents are listed. The ids are compared as
        // text without regard to case, because the test's documents and the client's query may
        // write them differently.
        for (const QJsonObject &document : m_toolDocuments)
            if (connection.isEmpty() || document[u"connection_id"].toString().compare(connection, Qt::CaseInsensitive) == 0)
                items.append(document);
        return story::itemsJson(items);
    }

    QJsonObject listEntities(const QUrlQuery &query) const
    {
        const QString type = query.queryItemValue(QStringLiteral("type"));
        // Decoded in full, so that escaped characters compare as what they stand for, and lowered
        // like the title: "REF" finds "Refunds". The search covers titles, not field contents.
        const QString search = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toLower();
        const bool pendingOnly = query.queryItemValue(QStringLiteral("pending")) == u"true";
        QJsonArray items;
        for (const Entity &entity : m_entities) {
            // The filters add up: an entry must pass each one that is set, and a filter left empty
            // passes everything. The pending filter takes effect only for the exact word "true".
            if ((!type.isEmpty() && entity.typeKey != type) || (pendingOnly && !entity.hasPendingChanges)
                || (!search.isEmpty() && !entity.title.toLower().contains(search)))
                continue;
            items.append(story::entityJson(entity));
        }
        return story::itemsJson(items);
    }

    QJsonObject listDrafts(const QUrlQuery &query) const
    {
        const QString status = query.queryItemValue(QStringLiteral("status"));
        QJsonArray items;
        for (const Draft &draft : m_drafts) {
            // Every draft is listed only for the explicit word "all"; leaving the status out does
            // not mean the same.
            if (status == u"all" || wireString(draft.status) == status)
                items.append(story::draftJson(draft));
        }
        return story::itemsJson(items);
    }

    // The pointer leads into m_entities and is valid until the list changes. createEntry() puts an
    // entry at the front, so call find() again after it.
    Entity *find(const QUuid &id)
    {
        const auto found = std::find_if(m_entities.begin(), m_entities.end(),
                                        [&](const Entity &entity) { return entity.id == id; });
        return found == m_entities.end() ? nullptr : &*found;
    }

    // A private entry needs no approval, whatever the account's rights; for the others the rule of
    // accountCanSaveDirectly() decides.
    bool publishesDirectly(bool isPrivate) const { return isPrivate || accountCanSaveDirectly(m_account); }

    // A new entry, newest first; published at once where the account may.
    Entity createEntry(const QJsonObject &body)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Entity entity;
        entity.id = QUuid::createUuid();
        entity.typeKey = body[u"type"].toString();
        entity.title = body[u"title"].toString();
        // A missing or unknown level falls back to internal.
        entity.sensitivity = fromWireName<Sensitivity>(body[u"sensitivity"].toString()).value_or(Sensitivity::internal);
        entity.isPrivate = body[u"private"].toBool();
        entity.createdAt = now;
        entity.updatedAt = now;
        const bool publish = publishesDirectly(entity.isPrivate);
        // An entry held for review shows neither version nor fields nor sources; the pending flag
        // set below is what tells the client that something waits.
        if (publish) {
            entity.version = 1;
            entity.fields = story::fieldsFrom(body[u"fields"].toObject());
            entity.sources = story::sourcesFrom(body[u"sources"].toArray());
        }
        entity.hasPendingChanges = !publish;
        // The first number is used up in both cases, published or pending, so the next version of
        // this entry is 2.
        m_highestVersion.insert(entity.id, 1);
        m_entities.prepend(entity);
        return entity;
    }

    // Changes the entry itself without making a version, so a base version that the client holds
    // stays good. A sensitivity or status that is absent or has an unknown name does not convert
    // and leaves the old value.
    void updateEntry(Entity &entity, const QJsonObject &body)
    {
        if (body.contains(u"title"))
            entity.title = body[u"title"].toString();
        if (const auto sensitivity = fromWireName<Sensitivity>(body[u"sensitivity"].toString()))
            entity.sensitivity = *sensitivity;
        if (const auto status = fromWireName<EntityStatus>(body[u"status"].toString()))
            entity.status = *status;
        if (body.contains(u"private"))
            entity.isPrivate = body[u"private"].toBool();
        entity.updatedAt = QDateTime::currentDateTimeUtc();
    }

    Version addVersion(Entity &entity, FieldValues fields, QList<Source> sources, QString note, bool review)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const bool publish = publishesDirectly(false) && !review;
        Version version;
        version.id = QUuid::createUuid();
        // The number is taken for pending versions too and is not given out again. From 3, a
        // version sent for review gets 4 while the entry stays at 3; one published after it gets
        // 5.
        version.number = ++m_highestVersion[entity.id];
        version.fields = std::move(fields);
        version.sources = std::move(sources);
        version.changeNote = std::move(note);
        version.state = publish ? VersionState::approved : VersionState::pending;
        version.createdAt = now;
        // Publishing copies the content into the entry, where later reads find it. A pending
        // version leaves the entry's content as it was and is carried by the answer alone.
        // Publishing does not clear the pending flag, since an earlier version may still wait.
        if (publish) {
            version.reviewedAt = now;
            entity.version = version.number;
            entity.fields = version.fields;
            entity.sources = version.sources;
            entity.updatedAt = now;
        } else {
            entity.hasPendingChanges = true;
        }
        return version;
    }

    std::optional<ScriptedAnswer> acceptDraft(const QUuid &id, const QJsonObject &body)
    {
        const auto draft = std::find_if(m_drafts.begin(), m_drafts.end(), [&](const Draft &d) { return d.id == id; });
        if (draft == m_drafts.end())
            return std::nullopt;
        // A draft can be decided once. Accepting it again is a conflict for the client to handle,
        // not a fault.
        if (draft->status != DraftStatus::pending)
            return problem(409, QStringLiteral("conflict"));
        // Fields in the request are the user's edits and take the place of the draft's proposal as
        // a whole. Without the key the proposal stands, while an empty object counts as an edit.
        const std::optional<FieldValues> edited
            = body.contains(u"fields") ? std::optional(story::fieldsFrom(body[u"fields"].toObject())) : std::nullopt;
        Entity result;
        if (!draft->entityID) {
            // Put into the shape of a creation request so that createEntry() applies the same
            // rules as for a POST. A title or sensitivity in the request wins over the draft's.
            QJsonObject entry {{u"type"_qs, draft->typeKey},
                               {u"title"_qs, body[u"title"].toString(draft->title)},
                               {u"sensitivity"_qs, body[u"sensitivity"].toString(wireString(draft->sensitivity))},
                               {u"fields"_qs, story::fieldsJson(edited.value_or(draft->fields))},
                               {u"sources"_qs, story::sourcesJson(draft->sources)}};
            result = createEntry(entry);
        } else {
            Entity *entity = find(*draft->entityID);
            if (!entity)
                return problem(404, QStringLiteral("not_found"));
            // The version sent by the client wins over the one the draft was based on. With a
            // draft made at 3 and the entry now at 4, accepting conflicts unless the request says
            // 4.
            const qint64 base = body.contains(u"base_version") ? body[u"base_version"].toInteger()
                                                               : draft->baseVersion.value_or(0);
            if (base != entity->version.value_or(0))
                return problem(409, QStringLiteral("conflict"));
            // The resulting fields are worked out from the entry's current ones before
            // addVersion() overwrites them. The copy below is taken afterwards, so the answer
            // shows the new state.
            addVersion(*entity, edited.value_or(draft->resultingFields(entity->fields)), draft->sources,
                       QStringLiteral("From a draft"), false);
            result = *entity;
        }
        // Set only after all checks have passed, so a conflict or a missing entry leaves the draft
        // pending and it can be accepted later.
        draft->status = DraftStatus::accepted;
        draft->resultEntityID = result.id;
        return ok({{u"draft"_qs, story::draftJson(*draft)}, {u"entity"_qs, story::entityJson(result)}});
    }

    QJsonObject workspaceJson() const
    {
        return {{u"tenant_id"_qs, story::wireUUID(m_account.workspace.id)},
                {u"slug"_qs, m_account.workspace.slug},
                {u"name"_qs, m_account.workspace.name},
                {u"role"_qs, wireString(m_account.role)}};
    }

    QJsonObject userJson() const
    {
        // The keys for address and name are sent even when the account has none; the values are
        // then empty texts.
        return {{u"id"_qs, story::wireUUID(m_userID)},
                {u"email"_qs, m_account.userEmail.value_or(QString())},
                {u"name"_qs, m_account.userName.value_or(QString())}};
    }

    QJsonObject sessionJson() const
    {
        // The session names a time 30 days ahead, but the server does not enforce it: the key
        // works until the client ends the session.
        return {{u"user"_qs, userJson()},
                {u"workspaces"_qs, QJsonArray {workspaceJson()}},
                {u"tenant_id"_qs, story::wireUUID(m_account.workspace.id)},
                {u"api_key"_qs, issuedKey},
                {u"expires_at"_qs, story::wireDate(QDateTime::currentDateTimeUtc().addDays(30))}};
    }

    QJsonObject meJson() const
    {
        const Workspace &workspace = m_account.workspace;
        return {{u"tenant"_qs, QJsonObject {{u"id"_qs, story::wireUUID(workspace.id)},
                                            {u"slug"_qs, workspace.slug},
                                            {u"name"_qs, workspace.name},
                                            {u"require_approval"_qs, workspace.requireApproval},
                                            {u"content_language"_qs, workspace.contentLanguage},
                                            {u"time_zone"_qs, u"UTC"_qs}}},
                {u"user"_qs, userJson()},
                {u"role"_qs, wireString(m_account.role)},
                {u"clearance"_qs, wireString(m_account.clearance)},
                {u"api_key_id"_qs, story::wireUUID(m_keyID)}};
    }

    // Declared before m_account, so it has its value when the constructor copies it there. Both
    // ids are made anew for each server, so a test cannot rely on fixed ones.
    const QUuid m_keyID = QUuid::createUuid();
    const QUuid m_userID = QUuid::createUuid();
    Account m_account;
    QList<EntityType> m_types;
    QList<Entity> m_entities;
    // The highest version number handed out per entry, pending ones included, so it can be ahead
    // of the entry's published version. Code that adds an entry to m_entities must set it here as
    // well, or its numbering starts again at 1.
    QHash<QUuid, qint64> m_highestVersion;
    QList<Draft> m_drafts;
    SignInGrant m_grant;
    QList<SignInGrant> m_exchanged;
    bool m_sessionEnded = false;
    QStringList m_faults;
    QList<QJsonObject> m_connectors;
    QList<QJsonObject> m_connections;
    QJsonArray m_toolFolders;
    QList<QJsonObject> m_toolDocuments;
};

} // namespace wenlo::test
