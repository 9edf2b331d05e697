// The sample workspace that every new sample store starts from: the account,
// the four entry types, the four entries and the versions derived from them.
#include "WenloKit/Sample/SampleStore.h"

namespace wenlo::sample {

namespace {

// Both units are in seconds because the ages below are handed to addSecs: 12 * day is 1,036,800
// seconds.
constexpr qint64 day = 86400;
constexpr qint64 hour = 3600;

// The texts must be null-terminated UTF-16, as fromUtf16 is given no length and reads up to the
// terminator.
FieldDefinition field(const char16_t *key, const char16_t *label, FieldKind kind, bool essential)
{
    FieldDefinition definition;
    definition.key = QString::fromUtf16(key);
    definition.label = QString::fromUtf16(label);
    definition.kind = kind;
    definition.isEssential = essential;
    return definition;
}

// Marks each type it builds as a system type; there is no parameter for it, so a type that is not
// one needs the flag cleared afterwards.
EntityType type(const char16_t *key, const char16_t *name, const char16_t *pluralName, const char16_t *summary,
    const char16_t *symbol, bool singleton, Sensitivity sensitivity, QList<FieldDefinition> fields)
{
    EntityType entityType;
    entityType.key = QString::fromUtf16(key);
    entityType.name = QString::fromUtf16(name);
    entityType.pluralName = QString::fromUtf16(pluralName);
    entityType.summary = QString::fromUtf16(summary);
    entityType.symbol = QString::fromUtf16(symbol);
    entityType.isSingleton = singleton;
    entityType.defaultSensitivity = sensitivity;
    entityType.fields = std::move(fields);
    entityType.isSystem = true;
    return entityType;
}

// Field keys tie the sample together: the entries and the pending version below store their values
// under these same strings, so renaming a key here means renaming it there. The singleton flag
// makes createEntity refuse a second active entry of the type, which applies to mission and tone
// of voice.
QList<EntityType> buildTypes()
{
    using K = FieldKind;
    return {
        type(u"mission", u"Mission", u"Mission", u"Why the company exists.", u"scope", true, Sensitivity::public_,
            { field(u"statement", u"Statement", K::longtext, true),
                field(u"rationale", u"Rationale", K::longtext, false) }),
        type(u"tone_of_voice", u"Tone of voice", u"Tone of voice", u"How the company sounds.", u"quote.bubble", true,
            Sensitivity::public_,
            { field(u"summary", u"Summary", K::longtext, true), field(u"principles", u"Principles", K::list, false),
                field(u"examples", u"Do / don't", K::examples, false),
                field(u"vocabulary_avoid", u"Words we avoid", K::list, false) }),
        type(u"product", u"Product", u"Products", u"Something the company offers.", u"shippingbox", false,
            Sensitivity::public_,
            { field(u"description", u"Description", K::longtext, true),
                field(u"features", u"Key features", K::list, false), field(u"url", u"Link", K::url, false) }),
        type(u"decision", u"Decision", u"Decisions", u"A significant decision.", u"signpost.right", false,
            Sensitivity::internal,
            { field(u"context", u"Context", K::longtext, true), field(u"decision", u"Decision", K::longtext, true),
                field(u"decided_on", u"Decided on", K::date, false) }),
    };
}

// Also carries the values of link and date fields, which the sample entries store as plain text.
FieldValue text(const char16_t *value)
{
    return FieldValue::text(QString::fromUtf16(value));
}

FieldValue list(std::initializer_list<const char16_t *> items)
{
    QStringList values;
    for (const char16_t *item : items)
        values.append(QString::fromUtf16(item));
    return FieldValue::list(values);
}

// Ages are seconds counted back from t0, so a larger number means longer ago. Without verifiedAgo
// the entry has no verification time at all. The version is a plain number here, so every entry
// built this way counts as published, and its id is random rather than derived from the title.
Entity entry(const QDateTime &t0, const char16_t *typeKey, const char16_t *title, Sensitivity sensitivity,
    qint64 version, bool pending, std::optional<qint64> verifiedAgo, qint64 createdAgo, qint64 updatedAgo,
    FieldValues fields)
{
    Entity entity;
    entity.id = QUuid::createUuid();
    entity.typeKey = QString::fromUtf16(typeKey);
    entity.title = QString::fromUtf16(title);
    entity.sensitivity = sensitivity;
    entity.status = EntityStatus::active;
    entity.version = version;
    entity.fields = std::move(fields);
    entity.hasPendingChanges = pending;
    if (verifiedAgo)
        entity.lastVerifiedAt = t0.addSecs(-*verifiedAgo);
    entity.createdAt = t0.addSecs(-createdAgo);
    entity.updatedAt = t0.addSecs(-updatedAgo);
    entity.isPrivate = false;
    return entity;
}

QList<Entity> buildEntities()
{
    // Read once and shared, so the ages of the four entries are measured from the same moment and
    // their distances stay exact.
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    // Only "Our voice" is marked pending. initialState builds a pending version for any entry with
    // that mark, and pendingVersion writes tone of voice fields, so marking another entry would
    // give it a summary and words to avoid.
    return {
        entry(t0, u"mission", u"Mission", Sensitivity::public_, 3, false, 12 * day, 90 * day, 12 * day,
            { { QStringLiteral("statement"), text(u"Give every company a memory its people and agents can trust.") },
                { QStringLiteral("rationale"),
                    text(u"Context is scattered across docs, chats and heads. Every new tool starts from zero.") } }),
        entry(t0, u"tone_of_voice", u"Our voice", Sensitivity::public_, 5, true, std::nullopt, 60 * day, hour,
            { { QStringLiteral("summary"), text(u"Warm, plain and confident. We explain, we don't impress.") },
                { QStringLiteral("principles"),
                    list({ u"Plain words over jargon", u"Short sentences", u"Say what we did, not what we are" }) },
                { QStringLiteral("examples"),
                    FieldValue::examples(
                        { { QStringLiteral("We fixed it."), QStringLiteral("The issue has been remediated.") },
                            { QStringLiteral("You can export everything."),
                                QStringLiteral("Leverage our robust export capabilities.") } }) },
                { QStringLiteral("vocabulary_avoid"), list({ u"leverage", u"synergy", u"best-in-class" }) } }),
        entry(t0, u"product", u"Wenlo", Sensitivity::public_, 1, false, std::nullopt, 3 * day, 3 * day,
            { { QStringLiteral("description"), text(u"Everything the company knows.") },
                { QStringLiteral("features"), list({ u"Canon", u"MCP server", u"Mac app" }) },
                { QStringLiteral("url"), text(u"https://wenlo.app") } }),
        entry(t0, u"decision", u"Go for the backend", Sensitivity::internal, 1, false, std::nullopt, day, day,
            { { QStringLiteral("context"), text(u"We needed a fast, secure API language with a mature MCP SDK.") },
                { QStringLiteral("decision"), text(u"Use Go for the API, MCP server and workers.") },
                { QStringLiteral("decided_on"), text(u"2026-10-07") } }),
    };
}

// The review waiting on "Our voice": a tighter summary, one more word to
// avoid, and the principles dropped.
Version pendingVersion(const Entity &entity, const QDateTime &now)
{
    Version version;
    version.id = QUuid::createUuid();
    // Follows the published number: "Our voice" is at version 5, so its review is version 6. An
    // entry without a version would start at 1.
    version.number = entity.version.value_or(0) + 1;
    // A version holds the full set of fields, not a difference, because approving it replaces the
    // entry's fields as a whole. Starting from a copy is what keeps the untouched examples in
    // place.
    version.fields = entity.fields;
    version.fields.insert(QStringLiteral("summary"), text(u"Warm, plain and confident."));
    version.fields.insert(
        QStringLiteral("vocabulary_avoid"), list({ u"leverage", u"synergy", u"best-in-class", u"solution" }));
    version.fields.remove(QStringLiteral("principles"));
    version.changeNote = QStringLiteral("Tighten the summary");
    version.state = VersionState::pending;
    // One hour back, the same age as the last update of "Our voice".
    version.createdAt = now.addSecs(-hour);
    return version;
}

} // namespace

// Each call makes a new workspace id, so two accounts from here do not share one. Code that needs
// a steady id must keep the account it got.
Account sampleAccount()
{
    Account account;
    account.workspace.id = QUuid::createUuid();
    account.workspace.slug = QStringLiteral("acme");
    account.workspace.name = QStringLiteral("Acme");
    account.workspace.requireApproval = true;
    account.workspace.contentLanguage = QStringLiteral("en");
    account.userName = QStringLiteral("Mira Holt");
    account.userEmail = QStringLiteral("mira@acme.example");
    account.role = Role::owner;
    account.clearance = Sensitivity::restricted;
    return account;
}

// Built on first use and then shared; the initialisation of a local static is thread-safe, and the
// reference stays good until static objects are destroyed at exit.
const QList<EntityType> &sampleTypes()
{
    static const QList<EntityType> types = buildTypes();
    return types;
}

const QList<Entity> &sampleEntities()
{
    // Built once per process, so every store of one run shares the entry ids.
    static const QList<Entity> entities = buildEntities();
    return entities;
}

// Gives each store its own copy of the entries to change. The entry ids are the same in every
// store of the process, but version ids are made anew on each call, so they cannot be compared
// between stores.
State initialState()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    State state;
    state.entities = sampleEntities();
    for (const Entity &entity : std::as_const(state.entities)) {
        QList<Version> versions;
        // Only the current version is recreated, not the history before it: the mission entry is
        // at version 3 and its list holds version 3 alone. Its creation and review times both come
        // from the entry's last update.
        if (entity.version) {
            Version approved;
            approved.id = QUuid::createUuid();
            approved.number = *entity.version;
            approved.fields = entity.fields;
            approved.sources = {};
            approved.state = VersionState::approved;
            approved.createdAt = entity.updatedAt;
            approved.reviewedAt = entity.updatedAt;
            versions.append(approved);
        }
        // Newest first, the order proposeVersion keeps as well: the list for "Our voice" becomes 6
        // (pending), then 5 (approved).
        if (entity.hasPendingChanges)
            versions.prepend(pendingVersion(entity, now));
        if (!versions.isEmpty())
            state.versions.insert(entity.id, versions);
    }
    state.objects = sampleObjects();
    state.proposals = sampleProposals();
    return state;
}

} // namespace wenlo::sample
