// The account, entry types, entries and versions, and the conversions of
// entries and versions that other operations share.

#include "LiveCalls.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

// Shared conversion of the signed-in account. The workspace and key identifiers must parse, or the
// whole account fails.
Account live::makeAccount(const S::Me &me)
{
    Account account;
    account.workspace.id = parseWireID(me.tenant.id);
    account.workspace.slug = me.tenant.slug;
    account.workspace.name = me.tenant.name;
    account.workspace.requireApproval = me.tenant.requireApproval;
    account.workspace.contentLanguage = me.tenant.contentLanguage;
    // The answer may carry no user. Name and email then keep their default values, while
    // workspace, role and key are still filled in.
    if (me.user) {
        account.userName = me.user->name;
        account.userEmail = me.user->email;
    }
    // A role without a counterpart by name becomes viewer, so a new role on the server does not
    // make the account unreadable.
    account.role = byName(me.role, Role::viewer);
    account.clearance = byName(me.clearance, Sensitivity::restricted);
    account.keyID = parseWireID(me.apiKeyId);
    return account;
}

namespace {

// The braces fill the definition by position. A kind that is not known becomes text, and absent
// suggestions become an empty list, so callers need not tell the two apart.
FieldDefinition makeFieldDefinition(const S::FieldDef &wire)
{
    return FieldDefinition {wire.key,
                            wire.label,
                            byName(wire.kind, FieldKind::text),
                            wire.essential,
                            wire.help,
                            wire.suggestions.value_or(QStringList {})};
}

EntityType makeEntityType(const S::EntityType &wire)
{
    EntityType type;
    type.key = wire.key;
    type.name = wire.name;
    type.pluralName = wire.pluralName;
    type.summary = wire.description;
    type.symbol = wire.icon;
    type.isSingleton = wire.singleton;
    type.defaultSensitivity = byName(wire.defaultSensitivity, Sensitivity::restricted);
    type.fields = convertAll(wire.fields, makeFieldDefinition);
    type.isSystem = wire.system;
    // An empty groupBy is treated like an absent one, so whoever reads the type has a single case
    // for no grouping.
    if (wire.groupBy && !wire.groupBy->isEmpty())
        type.groupBy = wire.groupBy;
    return type;
}

// Spaces, tabs and the other space separators, but not line breaks.
QString trimmedOfSpaces(const QString &text)
{
    // A tab is a control character, not a space separator, so it needs its own test. Line breaks
    // are control characters too and fail both tests, as do the Unicode line and paragraph
    // separators.
    auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // The kept text is the half-open range from begin to end. For a space, "a b" and a tab, five
    // characters in all, begin stops at 1 and end at 4, which keeps the three characters of "a b".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    // The bound on begin matters for text made up of spaces alone: begin has already reached end,
    // so this loop does not run and the result is empty.
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Turns empty text into an unset field. Text of spaces is not empty here, so a caller that wants
// it dropped must trim first.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Shared by every operation here that answers with an entry. Fields and sources go through
// makeFields and makeSources, and an identifier that does not parse fails the conversion.
Entity LiveCanonService::makeEntity(const S::Entity &wire)
{
    Entity entity;
    entity.id = parseWireID(wire.id);
    entity.typeKey = wire._type;
    entity.title = wire.title;
    // An unknown sensitivity is taken as restricted and an unknown status as active, so a name
    // added on the server does not fail the entry.
    entity.sensitivity = byName(wire.sensitivity, Sensitivity::restricted);
    entity.status = byName(wire.status, EntityStatus::active);
    entity.version = wire.version;
    entity.fields = makeFields(wire.fields);
    entity.sources = makeSources(wire.sources);
    entity.hasPendingChanges = wire.hasPendingChanges;
    entity.lastVerifiedAt = wire.lastVerifiedAt;
    entity.createdAt = wire.createdAt;
    entity.updatedAt = wire.updatedAt;
    entity.isPrivate = wire._private;
    return entity;
}

Version LiveCanonService::makeVersion(const S::Version &wire)
{
    Version version;
    version.id = parseWireID(wire.id);
    // This is the number that decideVersion takes to name a version within its entry; the
    // identifier above is not used for that.
    version.number = wire.version;
    version.fields = makeFields(wire.fields);
    version.sources = makeSources(wire.sources);
    version.changeNote = wire.changeNote;
    // Pending is the fallback for a state that is not known by name.
    version.state = byName(wire.state, VersionState::pending);
    version.createdAt = wire.createdAt;
    version.reviewedAt = wire.reviewedAt;
    version.reviewNote = wire.reviewNote;
    return version;
}

// Each wire value holds one of four alternatives, and each caseN accessor gives a pointer that is
// null unless its alternative is held. The first match decides the kind of the FieldValue. A value
// that matches none is left out, so its key is missing from the result.
FieldValues LiveCanonService::makeFields(const S::Fields &wire)
{
    FieldValues fields;
    fields.reserve(wire.additionalProperties.size());
    for (auto it = wire.additionalProperties.cbegin(); it != wire.additionalProperties.cend(); ++it) {
        const S::FieldValue &value = it.value();
        if (const QString *text = value.case1())
            fields.insert(it.key(), FieldValue::text(*text));
        else if (const double *number = value.case2())
            fields.insert(it.key(), FieldValue::number(*number));
        else if (const QList<QString> *list = value.case3())
            fields.insert(it.key(), FieldValue::list(*list));
        else if (const QList<S::Example> *examples = value.case4())
            fields.insert(it.key(), FieldValue::examples(convertAll(*examples, [](const S::Example &example) {
                              // Filled by position: the wire's do text becomes doText and its dont
                              // text becomes dontText. wireFields maps them back in the same
                              // order.
                              return Example {example._do, example.dont};
                          })));
    }
    return fields;
}

QList<Source> LiveCanonService::makeSources(const QList<S::Source> &wire)
{
    return convertAll(wire, [](const S::Source &source) {
        std::optional<QUrl> url;
        if (source.url) {
            // Strict parsing refuses malformed addresses instead of repairing them. Such a source
            // is kept with its title and excerpt but without a URL, so one bad address does not
            // fail the entry.
            const QUrl parsed(*source.url, QUrl::StrictMode);
            if (parsed.isValid() && !parsed.isEmpty())
                url = parsed;
        }
        return Source {byName(source.kind, Source::Kind::manual), source.title, url, source.excerpt};
    });
}

// The reverse of makeFields. A new kind of field value needs a branch in both, or it would be
// dropped on its way in or out.
S::Fields LiveCanonService::wireFields(const FieldValues &fields)
{
    S::Fields wire;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const FieldValue &value = it.value();
        // The case names the alternative held, which is what allows the matching pointer to be
        // dereferenced without a null check.
        switch (value.valueCase()) {
        case FieldValue::Case::text:
            wire.additionalProperties.insert(it.key(), S::FieldValue(*value.asText()));
            break;
        case FieldValue::Case::number:
            wire.additionalProperties.insert(it.key(), S::FieldValue(*value.asNumber()));
            break;
        case FieldValue::Case::list:
            wire.additionalProperties.insert(it.key(), S::FieldValue(QList<QString>(*value.asList())));
            break;
        case FieldValue::Case::examples:
            wire.additionalProperties.insert(it.key(), S::FieldValue(convertAll(*value.asExamples(), [](const Example &e) {
                                                 return S::Example {e.doText, e.dontText};
                                             })));
            break;
        }
    }
    return wire;
}

std::optional<QList<S::Source>> LiveCanonService::wireSources(const QList<Source> &sources)
{
    // No sources leaves the field unset instead of sending an empty list.
    if (sources.isEmpty())
        return std::nullopt;
    return convertAll(sources, [](const Source &source) {
        S::Source wire;
        wire.kind = toWire<S::Source::KindPayload>(source.kind);
        wire.title = source.title;
        // The fully encoded form is plain ASCII: a space in the path goes out as %20.
        if (source.url)
            wire.url = source.url->toString(QUrl::FullyEncoded);
        wire.excerpt = source.excerpt;
        return wire;
    });
}

QCoro::Task<Account> LiveCanonService::account()
{
    const auto client = m_client;
    auto call = client->getMe();
    const auto output = co_await callServer(std::move(call));
    co_return makeAccount(expectSuccess(output));
}

QCoro::Task<QList<EntityType>> LiveCanonService::entityTypes()
{
    const auto client = m_client;
    auto call = client->listEntityTypes();
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeEntityType);
}

// One page per call. The caller starts without a cursor and passes the nextCursor of one page to
// get the next, with the same query.
QCoro::Task<EntityPage> LiveCanonService::entities(EntityQuery query, std::optional<QString> cursor)
{
    const auto client = m_client;
    Operations::ListEntities::Query wire;
    wire._type = query.typeKey;
    // Trimming comes before the test for empty, so a search of two spaces becomes empty and then
    // unset, and no search term is sent.
    wire.q = unlessEmpty(trimmedOfSpaces(query.search));
    // The filter is set only to true. Without pendingOnly it is left out, not sent as false.
    if (query.pendingOnly)
        wire.pending = true;
    wire.limit = entityPageSize;
    wire.cursor = std::move(cursor);
    auto call = client->listEntities({.query = std::move(wire)});
    const auto output = co_await callServer(std::move(call));
    const auto &page = expectSuccess(output);
    co_return EntityPage {convertAll(page.items, makeEntity), page.nextCursor};
}

QCoro::Task<Entity> LiveCanonService::entity(QUuid id)
{
    const auto client = m_client;
    auto call = client->getEntity({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeEntity(expectSuccess(output));
}

QCoro::Task<QList<Version>> LiveCanonService::versions(QUuid entityID)
{
    const auto client = m_client;
    auto call = client->listVersions({.path = {wireID(entityID)}});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeVersion);
}

QCoro::Task<Entity> LiveCanonService::createEntity(EntityDraft draft)
{
    const auto client = m_client;
    S::CreateEntity body;
    body._type = draft.typeKey;
    // trimmed() removes line breaks at the ends as well, which trimmedOfSpaces would keep.
    body.title = draft.title.trimmed();
    body.sensitivity = toWire<S::Sensitivity>(draft.sensitivity);
    // The values are trimmed before conversion. proposeVersion does not do this and sends its
    // fields as they come.
    body.fields = wireFields(trimFieldValues(draft.fields));
    // The note is not trimmed, so a note of spaces alone is still sent.
    body.changeNote = unlessEmpty(draft.changeNote);
    body.sources = wireSources(draft.sources);
    if (draft.isPrivate)
        body._private = true;
    auto call = client->createEntity({.body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeEntity(expectSuccess(output));
}

QCoro::Task<Entity> LiveCanonService::updateEntity(QUuid entityID, EntityPatch patch)
{
    const auto client = m_client;
    S::UpdateEntity body;
    body.title = patch.title;
    // Sensitivity and status are optional and need conversion, so each is unwrapped first and
    // stays unset in the body when the patch does not give it.
    if (patch.sensitivity)
        body.sensitivity = toWire<S::Sensitivity>(*patch.sensitivity);
    if (patch.status)
        body.status = toWire<S::EntityStatus>(*patch.status);
    body._private = patch.isPrivate;
    auto call = client->updateEntity({.path = {wireID(entityID)}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeEntity(expectSuccess(output));
}

QCoro::Task<Entity> LiveCanonService::verifyEntity(QUuid entityID)
{
    const auto client = m_client;
    auto call = client->verifyEntity({.path = {wireID(entityID)}});
    const auto output = co_await callServer(std::move(call));
    // The entry is built from the answer, so the caller gets the server's state after the
    // verification, including lastVerifiedAt.
    co_return makeEntity(expectSuccess(output));
}

QCoro::Task<Version> LiveCanonService::decideVersion(QUuid entityID, qint64 number, ReviewDecision decision,
                                                     QString note)
{
    const auto client = m_client;
    // The body is always sent, empty when there is no note.
    S::Review review;
    // A note of spaces or line breaks alone counts as no note.
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        review.note = trimmed;
    // One input serves both decisions, as approving and rejecting take the same path and body.
    Operations::ApproveVersion::Input input {.path = {wireID(entityID), number}, .body = std::move(review)};
    // Just one branch is evaluated, so the input is moved from once. Any decision other than
    // approve rejects.
    auto call = decision == ReviewDecision::approve ? client->approveVersion(std::move(input))
                                                    : client->rejectVersion(std::move(input));
    const auto output = co_await callServer(std::move(call));
    co_return makeVersion(expectSuccess(output));
}

QCoro::Task<Version> LiveCanonService::proposeVersion(QUuid entityID, FieldValues fields, QList<Source> sources,
                                                      QString changeNote, qint64 baseVersion, bool review)
{
    const auto client = m_client;
    S::ProposeVersion body;
    body.fields = wireFields(fields);
    body.changeNote = unlessEmpty(changeNote);
    body.sources = wireSources(sources);
    // The base version is sent with every proposal, while the request for review below is set only
    // when asked for.
    body.baseVersion = baseVersion;
    if (review)
        body.forReview = true;
    auto call = client->proposeVersion({.path = {wireID(entityID)}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeVersion(expectSuccess(output));
}

QCoro::Task<Entity> LiveCanonService::changeEntityType(QUuid entityID, QString typeKey)
{
    const auto client = m_client;
    // The type key is the whole body. The answer is the entry under its new type, so a caller
    // should replace the entry it holds.
    auto call = client->changeEntityType({.path = {wireID(entityID)}, .body = Operations::ChangeEntityType::JsonPayload {std::move(typeKey)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeEntity(expectSuccess(output));
}

} // namespace wenlo
