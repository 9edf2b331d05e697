/*
 * Fills a sample service with types, entries and version histories, and hands back the ids a test
 * needs to find them again. The small builders each make one field, type, entry or version, and
 * the last function combines them: types first, then numbered customers in bulk, then hand-made
 * entries for the special cases. Ids are random and dates count back from the current time, so
 * both differ on each run and a test must use the returned ids. The draft and entry page fixtures
 * seed their sample this way before they build the app model, and the drafts lean on the version
 * numbers set here.
 */
#pragma once

// A workspace richer than the sample for the entry screens' tests: a type
// with a field of every kind (grouped by its first field), enough entries of
// it for three pages, long and empty values, versions waiting for review,
// an archived and a private entry, and a metric and a routine entry.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QDateTime>
#include <QTimeZone>

namespace wenlo::test {

struct EntrySeed {
    // The type with a field of every kind, and its key.
    static constexpr auto typeKey = u"account";
    // Handed to the service as the last step of seeding.
    static constexpr qsizetype pageSize = 50;
    // The exclusive upper bound of the customer numbers, which run from 4 to 119: 116 entries. The
    // six hand-made ones of the same type bring the store to 122, so pages of 50 come out as 50,
    // 50 and 22.
    static constexpr qsizetype accountCount = 120;

    // The entry with a value in every field, one with no values, one waiting
    // for its first approval, one with a published and a waiting version.
    QUuid full;
    QUuid empty;
    QUuid firstApproval;
    // The same entry as full: its published version has the value in every field, and a newer
    // version waits on top.
    QUuid changed;
    QUuid archived;
    QUuid privateEntry;
    QUuid metric;
    // A value in every field and two published versions, nothing waiting.
    QUuid settled;
    QUuid routine;
};

// Only key, label and kind are required. Help left out stays nullopt, while the seats field passes
// an empty string, so its help is present but has no text; screens meet both cases.
inline FieldDefinition seedField(QString key, QString label, FieldKind kind, bool essential = false,
    std::optional<QString> help = std::nullopt, QStringList suggestions = {})
{
    FieldDefinition definition;
    definition.key = std::move(key);
    definition.label = std::move(label);
    definition.kind = kind;
    definition.isEssential = essential;
    definition.help = std::move(help);
    definition.suggestions = std::move(suggestions);
    return definition;
}

// Leaves groupBy unset, so of the seeded types only the account type and its partner twin, which
// set it afterwards, have a grouping field.
inline EntityType seedType(QString key, QString name, QString plural, QString symbol, QList<FieldDefinition> fields)
{
    EntityType type;
    type.key = std::move(key);
    type.name = std::move(name);
    type.pluralName = std::move(plural);
    type.summary = QStringLiteral("Seeded for the entry screens.");
    type.symbol = std::move(symbol);
    type.defaultSensitivity = Sensitivity::internal;
    type.fields = std::move(fields);
    return type;
}

// The type of every field kind; its list groups by segment.
inline EntityType everyKindType()
{
    using K = FieldKind;
    // The field order matters: the draft fixture lists its conflicts as summary, segment to get
    // the reverse of the order here. The segment suggestions leave out Public sector, which some
    // customers carry, so a value outside the suggestions occurs too.
    EntityType type = seedType(QString::fromUtf16(EntrySeed::typeKey), QStringLiteral("Account"),
        QStringLiteral("Accounts"), QStringLiteral("building.2"),
        {
            seedField(QStringLiteral("segment"), QStringLiteral("Segment"), K::text, true, std::nullopt,
                {QStringLiteral("Enterprise"), QStringLiteral("Mid-market"), QStringLiteral("Small business")}),
            seedField(QStringLiteral("summary"), QStringLiteral("Summary"), K::longtext, true,
                QStringLiteral("What we know about them, in a few sentences.")),
            seedField(QStringLiteral("contacts"), QStringLiteral("Contacts"), K::list),
            seedField(QStringLiteral("phrasing"), QStringLiteral("How we talk to them"), K::examples),
            seedField(QStringLiteral("website"), QStringLiteral("Website"), K::url),
            seedField(QStringLiteral("seats"), QStringLiteral("Seats"), K::number, false, QString()),
            seedField(QStringLiteral("renewal"), QStringLiteral("Renewal"), K::date),
            seedField(QStringLiteral("email"), QStringLiteral("E-mail"), K::email),
            seedField(QStringLiteral("phone"), QStringLiteral("Phone"), K::phone),
            seedField(QStringLiteral("usage"), QStringLiteral("Usage metric"), K::metricDefinition),
            seedField(QStringLiteral("check_in"), QStringLiteral("Check-in"), K::triggerDefinition),
        });
    // Must be the key of one of the fields above.
    type.groupBy = QStringLiteral("segment");
    return type;
}

// Builds an entry last updated minutesAgo and created exactly 30 days before that, as both dates
// come from one reading of the clock. With 90 minutes, the update lies 5400 seconds back and the
// creation 2597400. A version of nullopt means nothing has been published yet.
inline Entity seedEntry(const QString &typeKey, const QString &title, FieldValues fields, qint64 minutesAgo,
    std::optional<qint64> version = 1)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Entity entity;
    entity.id = QUuid::createUuid();
    entity.typeKey = typeKey;
    entity.title = title;
    entity.sensitivity = Sensitivity::internal;
    entity.version = version;
    entity.fields = std::move(fields);
    entity.createdAt = now.addSecs(-minutesAgo * 60 - 86400 * 30);
    entity.updatedAt = now.addSecs(-minutesAgo * 60);
    return entity;
}

// Dates the version back from the entry's updatedAt, not from now, so the entry's dates must be
// set first. The fields are passed separately because a waiting or older version differs from what
// the entry itself holds.
inline Version seedVersion(const Entity &entity, qint64 number, VersionState state, FieldValues fields,
    QString note, qint64 daysAgo)
{
    Version version;
    version.id = QUuid::createUuid();
    version.number = number;
    version.fields = std::move(fields);
    version.changeNote = std::move(note);
    version.state = state;
    version.createdAt = entity.updatedAt.addDays(-daysAgo);
    // A pending version keeps no review date. Others are reviewed an hour after creation, so give
    // them a daysAgo of at least 1: with 0, an entry updated minutes ago would have a review in
    // the future.
    if (state != VersionState::pending)
        version.reviewedAt = version.createdAt.addSecs(3600);
    return version;
}

// Fills the service's store and types; the list answers in pages of
// EntrySeed::pageSize. Call before the model connects.
inline EntrySeed seedEntries(SampleCanonService &service)
{
    EntrySeed seed;
    const QString key = QString::fromUtf16(EntrySeed::typeKey);
    // Types are appended to those the sample already has, so seeding the same service twice would
    // list each key twice.
    service.sampleTypes.append(everyKindType());
    // The same fields under another name: a type an account can move to
    // and keep everything.
    EntityType partner = everyKindType();
    // Only the key, names and symbol change. The field keys and the grouping by segment stay,
    // which is what lets an account's values carry over.
    partner.key = QStringLiteral("partner");
    partner.name = QStringLiteral("Partner");
    partner.pluralName = QStringLiteral("Partners");
    partner.symbol = QStringLiteral("person.2");
    service.sampleTypes.append(partner);
    service.sampleTypes.append(seedType(QStringLiteral("metric"), QStringLiteral("Metric"), QStringLiteral("Metrics"),
        QStringLiteral("chart.bar"), {seedField(QStringLiteral("definition"), QStringLiteral("Definition"),
                                        FieldKind::metricDefinition, true)}));
    service.sampleTypes.append(seedType(QStringLiteral("routine"), QStringLiteral("Routine"),
        QStringLiteral("Routines"), QStringLiteral("clock.arrow.circlepath"),
        {seedField(QStringLiteral("instructions"), QStringLiteral("Instructions"), FieldKind::longtext, true),
            seedField(QStringLiteral("trigger"), QStringLiteral("Trigger"), FieldKind::triggerDefinition)}));

    // The empty last item stands for a customer without a segment.
    const QStringList segments {QStringLiteral("Enterprise"), QStringLiteral("Mid-market"),
        QStringLiteral("Small business"), QStringLiteral("Public sector"), QString()};
    // Oldest first, so the newest ends up first in the list.
    for (qsizetype i = EntrySeed::accountCount - 1; i >= 4; --i) {
        // The remainder of i by 5 picks the segment: 118 gives 3, Public sector, and 119 gives 4,
        // the empty one, for which no segment key is stored at all rather than an empty text.
        FieldValues fields;
        const QString segment = segments.at(i % segments.size());
        if (!segment.isEmpty())
            fields.insert(QStringLiteral("segment"), FieldValue::text(segment));
        fields.insert(QStringLiteral("summary"),
            FieldValue::text(QStringLiteral("Customer number %1, in touch since spring.").arg(i)));
        // The number is padded to three digits, so 4 becomes Customer 004 and titles sort as text
        // in number order. Ages run from 119 * 90 minutes, over a week, down to 6 hours, which
        // leaves every hand-made entry below newer than these.
        service.insertEntity(seedEntry(key, QStringLiteral("Customer %1").arg(i, 3, 10, QLatin1Char('0')),
            fields, i * 90));
    }

    const QString longSummary = QStringLiteral(
        "Nordlys Shipping runs forty vessels along the coast and has used us since 2021.\n\n"
        "They care about **punctual reports** and plain language. Their finance team reads every invoice line, "
        "so a change in pricing needs a heads-up a month ahead. ")
                                    .repeated(3);
    // One value for each of the eleven fields of the account type, under the same keys. Only the
    // list, examples and number kinds have a value form of their own; links, dates, e-mail, phone
    // and both definitions are stored as text.
    FieldValues every {
        {QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise"))},
        {QStringLiteral("summary"), FieldValue::text(longSummary)},
        {QStringLiteral("contacts"),
            FieldValue::list({QStringLiteral("Ingrid Berg, head of operations"), QStringLiteral("Ola Nilsen, CFO")})},
        {QStringLiteral("phrasing"),
            FieldValue::examples({Example {QStringLiteral("Your reports are ready."),
                                      QStringLiteral("We have finally finished the reports.")},
                Example {QStringLiteral("We'll call you Tuesday."), QStringLiteral("Someone will be in touch.")}})},
        {QStringLiteral("website"), FieldValue::text(QStringLiteral("https://nordlys-shipping.example"))},
        {QStringLiteral("seats"), FieldValue::number(1250.5)},
        {QStringLiteral("renewal"), FieldValue::text(QStringLiteral("2027-03-01"))},
        {QStringLiteral("email"), FieldValue::text(QStringLiteral("ingrid.berg@nordlys-shipping.example"))},
        {QStringLiteral("phone"), FieldValue::text(QStringLiteral("+47 912 34 567"))},
        {QStringLiteral("usage"),
            FieldValue::text(QStringLiteral(
                R"({"object_type":"report","measure":{"agg":"count"},"dimensions":["region"]})"))},
        {QStringLiteral("check_in"),
            FieldValue::text(QStringLiteral(
                R"({"schedule":{"at":"08:00","every":"week","time_zone":"Europe/Oslo","weekday":"monday"}})"))},
    };

    // The keys exist but hold only spaces and an empty list, so a screen that merely checks for a
    // key would take them for values.
    Entity empty = seedEntry(key, QStringLiteral("Blank Ltd"),
        {{QStringLiteral("summary"), FieldValue::text(QStringLiteral("   "))},
            {QStringLiteral("contacts"), FieldValue::list({})}},
        3);
    seed.empty = empty.id;
    service.insertEntity(empty, {seedVersion(empty, 1, VersionState::approved, empty.fields, {}, 2)});

    Entity archived = seedEntry(key, QStringLiteral("Old Harbour AS"),
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Small business"))}}, 2, 3);
    archived.status = EntityStatus::archived;
    seed.archived = archived.id;
    service.insertEntity(archived, {seedVersion(archived, 3, VersionState::approved, archived.fields, {}, 1)});

    Entity hidden = seedEntry(key, QStringLiteral("My own notes on Fjord"),
        {{QStringLiteral("summary"), FieldValue::text(QStringLiteral("Only for me."))}}, 1);
    // Private and restricted, where the other seeded entries are internal, the clearance the
    // fixtures give an editor or viewer.
    hidden.isPrivate = true;
    hidden.sensitivity = Sensitivity::restricted;
    seed.privateEntry = hidden.id;
    service.insertEntity(hidden, {seedVersion(hidden, 1, VersionState::approved, hidden.fields, {}, 1)});

    // No published version: the entry holds just the segment, and the summary exists only in the
    // pending version 1.
    Entity waiting = seedEntry(key, QStringLiteral("Brand new customer"),
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Mid-market"))}}, 1, std::nullopt);
    waiting.hasPendingChanges = true;
    seed.firstApproval = waiting.id;
    Version first = seedVersion(waiting, 1, VersionState::pending,
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Mid-market"))},
            {QStringLiteral("summary"), FieldValue::text(QStringLiteral("Met them at a fair."))}},
        QStringLiteral("First draft"), 0);
    service.insertEntity(waiting, {first});

    // Against version 2, version 1 has fewer seats, another summary and no phone, so a comparison
    // shows changed fields and an added one. The waiting version 3 differs from version 2 in seats
    // alone, 1250.5 to 1400.
    FieldValues older = every;
    older.insert(QStringLiteral("seats"), FieldValue::number(900));
    older.remove(QStringLiteral("phone"));
    older.insert(QStringLiteral("summary"), FieldValue::text(QStringLiteral("A shipping company on the coast.")));
    FieldValues proposed = every;
    proposed.insert(QStringLiteral("seats"), FieldValue::number(1400));
    // The entry carries the values and number of published version 2; the proposal lives only in
    // the history, which is passed newest first.
    Entity changed = seedEntry(key, QStringLiteral("Nordlys Shipping"), every, 0, 2);
    changed.hasPendingChanges = true;
    changed.lastVerifiedAt = QDateTime::currentDateTimeUtc().addDays(-3);
    seed.changed = changed.id;
    seed.full = changed.id;
    service.insertEntity(changed,
        {seedVersion(changed, 3, VersionState::pending, proposed, QStringLiteral("More seats from March"), 0),
            seedVersion(changed, 2, VersionState::approved, every, QStringLiteral("Added contacts and phrasing"), 5),
            seedVersion(changed, 1, VersionState::approved, older, {}, 40)});

    FieldValues settledValues = every;
    settledValues.insert(QStringLiteral("summary"), FieldValue::text(QStringLiteral("A bakery chain in the mountains.")));
    // Must stay at version 2: the draft fixture bases its stale draft on version 1 of this entry
    // and its plain one on version 2.
    Entity settled = seedEntry(key, QStringLiteral("Fjellheim Bakeri"), settledValues, 30, 2);
    seed.settled = settled.id;
    FieldValues settledFirst = settledValues;
    settledFirst.remove(QStringLiteral("contacts"));
    service.insertEntity(settled,
        {seedVersion(settled, 2, VersionState::approved, settledValues, QStringLiteral("Added the contacts"), 3),
            seedVersion(settled, 1, VersionState::approved, settledFirst, {}, 20)});

    // Reuses the usage definition under another key. The lookup is dereferenced unchecked, so the
    // full set of values must keep usage, and check_in for the routine's trigger below.
    Entity metric = seedEntry(QStringLiteral("metric"), QStringLiteral("Reports sent"),
        {{QStringLiteral("definition"), *every.constFind(QStringLiteral("usage"))}}, 5);
    seed.metric = metric.id;
    service.insertEntity(metric, {seedVersion(metric, 1, VersionState::approved, metric.fields, {}, 5)});
    Entity routine = seedEntry(QStringLiteral("routine"), QStringLiteral("Weekly account check"),
        {{QStringLiteral("instructions"), FieldValue::text(QStringLiteral("Look for accounts that went quiet."))},
            {QStringLiteral("trigger"), *every.constFind(QStringLiteral("check_in"))}},
        6);
    seed.routine = routine.id;
    service.insertEntity(routine, {seedVersion(routine, 1, VersionState::approved, routine.fields, {}, 6)});

    service.pageEntitiesBy(EntrySeed::pageSize);
    return seed;
}

} // namespace wenlo::test
