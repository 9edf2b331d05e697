/*
 * Sums up what the workspace knows, where it came from and what it lacks. facts condenses the
 * active entries into one line per type, feeds counts entries by the kind of source behind them
 * and adds the records of business sources, and gaps turns checklist items and type health into an
 * ordered list of things to do. The functions share no mutable state and work only on the lists
 * passed in. Numbers and joined lists follow the default locale, and most wording goes through
 * KitText.
 */
#include "KnowledgeMap.h"

#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace wenlo::KnowledgeMap {

namespace {

// Gmail's web app; Google Drive's web app and Google's online documents.
constexpr QStringView gmailHost = u"mail.google.com";
constexpr QStringView driveHosts[] = {u"drive.google.com", u"docs.google.com"};

QString kindSymbol(Feed::Kind kind)
{
    switch (kind) {
    case Feed::Kind::conversations:
        return QStringLiteral("bubble.left.and.bubble.right");
    case Feed::Kind::gmail:
        return QStringLiteral("envelope");
    case Feed::Kind::drive:
        return QStringLiteral("externaldrive.connected.to.line.below");
    case Feed::Kind::web:
        return QStringLiteral("globe");
    case Feed::Kind::documents:
        return QStringLiteral("doc");
    case Feed::Kind::manual:
        return QStringLiteral("pencil");
    case Feed::Kind::records:
        break;
    }
    return QStringLiteral("building.columns");
}

QString connectorSymbol(const QString &connectorKind)
{
    // Built once, on the first call, and only read afterwards. A connector kind without an entry
    // gets the generic symbol.
    static const QHash<QString, QString> symbols {
        {QStringLiteral("google_drive"), QStringLiteral("externaldrive.connected.to.line.below")},
        {QStringLiteral("fiken"), QStringLiteral("building.columns")},
        {QStringLiteral("cropster"), QStringLiteral("cup.and.saucer")},
        {QStringLiteral("mystore"), QStringLiteral("storefront")},
        {QStringLiteral("gmail"), QStringLiteral("envelope")},
    };
    return symbols.value(connectorKind, QStringLiteral("point.3.connected.trianglepath.dotted"));
}

Feed::Kind urlKind(const std::optional<QUrl> &url)
{
    if (!url)
        return Feed::Kind::web;
    // Hosts are compared whole, so docs.google.com counts as drive while sites.google.com falls
    // through to web.
    const QString host = url->host().toLower();
    if (host == gmailHost)
        return Feed::Kind::gmail;
    for (const QStringView drive : driveHosts)
        if (host == drive)
            return Feed::Kind::drive;
    return Feed::Kind::web;
}

bool hasCurrentVersion(const Entity &entity)
{
    return entity.version.has_value();
}

} // namespace

// There is at most one feed for each other kind, so the kind's wire name identifies it. Several
// records feeds can stand side by side, and the source's name tells them apart.
QString Feed::id() const
{
    if (kind == Kind::records)
        return QStringLiteral("records.") + name;
    return wireString(kind);
}

QString Feed::countText() const
{
    if (kind == Kind::records)
        return count == 1 ? KitText::tr("1 record")
                          : KitText::tr("%1 records").arg(format::integer(count, QLocale()));
    return count == 1 ? KitText::tr("1 entry") : KitText::tr("%1 entries").arg(format::integer(count, QLocale()));
}

// Builds the feeds for kinds counted from entries. The site counts matter to the web feed alone;
// the others get an empty detail text.
Feed Feed::make(Kind kind, qint64 count, const QHash<QString, QString> &connectedTools,
                const QHash<QString, qint64> &siteCounts)
{
    return Feed {kind, defaultName(kind, connectedTools), kindSymbol(kind), count,
                 kind == Kind::web ? siteSummary(siteCounts) : QString()};
}

// For gmail and drive the name recorded for the connected tool wins over the product name.
QString Feed::defaultName(Kind kind, const QHash<QString, QString> &connectedTools)
{
    switch (kind) {
    case Kind::conversations:
        return KitText::tr("Conversations");
    case Kind::gmail:
        return connectedTools.value(QStringLiteral("gmail"), QStringLiteral("Gmail"));
    case Kind::drive:
        return connectedTools.value(QStringLiteral("google_drive"), QStringLiteral("Google Drive"));
    case Kind::web:
        return KitText::tr("Websites");
    case Kind::documents:
        return KitText::tr("Documents you added");
    case Kind::manual:
        return KitText::tr("Written by hand");
    case Kind::records:
        break;
    }
    return KitText::tr("Business data");
}

QHash<QString, QList<Entity>> entriesByType(const QList<Entity> &entries)
{
    QHash<QString, QList<Entity>> byType;
    for (const Entity &entity : entries)
        byType[entity.typeKey].append(entity);
    return byType;
}

// A type without entries gives no fact. A single entry is shown by its preview, or its title when
// it has none, and is the one case that sets entryID; several entries are shown as a list of
// titles.
std::optional<Fact> fact(const EntityType &type, const QHash<QString, QList<Entity>> &byType)
{
    const QList<Entity> entries = byType.value(type.key);
    if (entries.isEmpty())
        return std::nullopt;
    Fact result {type.key, type.pluralName, type.symbol, QString(), std::nullopt};
    if (entries.size() == 1) {
        result.text = entries.first().preview(type).value_or(entries.first().title);
        result.entryID = entries.first().id;
        return result;
    }
    QStringList titles;
    for (const Entity &entity : entries)
        titles.append(entity.title);
    // Sorted by UTF-16 unit, not by the locale's alphabet, so the text doesn't depend on the order
    // of the entries.
    std::sort(titles.begin(), titles.end());
    // Six titles are all listed; eight give the first six and "2 more".
    if (titles.size() <= 6) {
        result.text = format::list(titles, QLocale());
    } else {
        result.text = KitText::tr("%1 and %2 more")
                          .arg(titles.first(6).join(QStringLiteral(", ")), QString::number(titles.size() - 6));
    }
    return result;
}

QList<std::pair<TypeGroup, QList<Fact>>> facts(const QList<EntityType> &types, const QList<Entity> &entries)
{
    // Filtering comes before grouping, so a type whose entries are all inactive or without a
    // version counts as empty in fact.
    QList<Entity> current;
    for (const Entity &entity : entries)
        if (hasCurrentVersion(entity) && entity.status == EntityStatus::active)
            current.append(entity);
    const auto byType = entriesByType(current);

    QList<std::pair<TypeGroup, QList<Fact>>> result;
    for (const auto &[group, groupTypes] : typeGroupsOf(types)) {
        QList<Fact> groupFacts;
        for (const EntityType &type : groupTypes)
            if (auto made = fact(type, byType))
                groupFacts.append(*made);
        // A group in which no type has a fact is dropped, so its heading never stands alone.
        if (!groupFacts.isEmpty())
            result.append({group, groupFacts});
    }
    return result;
}

// Each entry counts once in every kind of feed it draws on, so the counts of the feeds can add up
// to more than the number of entries. An entry from a conversation and two files adds one to
// conversations and one to documents.
QList<Feed> feeds(const QList<Entity> &entries, const QHash<QString, QString> &connectedTools,
                  const QList<BusinessSource> &businessSources)
{
    // Kinds serve as array indexes, which holds as long as records stays the last enumerator.
    constexpr int kindCount = int(Feed::Kind::records) + 1;
    // Present kinds only; gmail and drive may be present with no entries.
    std::array<std::optional<qint64>, kindCount> counts {};
    QHash<QString, qint64> siteCounts;
    for (const Entity &entity : entries) {
        if (!hasCurrentVersion(entity))
            continue;
        // Flags, not counters: several sources of one kind in the same entry set the same flag and
        // count once.
        std::array<bool, kindCount> kinds {};
        const auto add = [&kinds](Feed::Kind kind) { kinds[size_t(kind)] = true; };
        // An entry that names no source is taken as written by hand.
        if (entity.sources.isEmpty())
            add(Feed::Kind::manual);
        for (const Source &source : entity.sources) {
            switch (source.kind) {
            case Source::Kind::conversation:
                add(Feed::Kind::conversations);
                break;
            case Source::Kind::file:
                add(Feed::Kind::documents);
                break;
            case Source::Kind::manual:
                add(Feed::Kind::manual);
                break;
            case Source::Kind::url: {
                const Feed::Kind kind = urlKind(source.url);
                add(kind);
                // Sites are counted per source, unlike the feeds: an entry citing two pages of one
                // site adds two here but one to the web feed. These numbers only rank the sites in
                // siteSummary.
                if (kind == Feed::Kind::web && source.url && !source.url->host().isEmpty()) {
                    QString site = source.url->host();
                    if (site.startsWith(QStringLiteral("www.")))
                        site.remove(0, 4);
                    ++siteCounts[site];
                }
                break;
            }
            }
        }
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i])
                counts[i] = counts[i].value_or(0) + 1;
    }
    // A connected tool shows up with 0 before any entry draws on it. The test is for an absent
    // count, so a real one is never overwritten.
    if (connectedTools.contains(QStringLiteral("gmail")) && !counts[size_t(Feed::Kind::gmail)])
        counts[size_t(Feed::Kind::gmail)] = 0;
    if (connectedTools.contains(QStringLiteral("google_drive")) && !counts[size_t(Feed::Kind::drive)])
        counts[size_t(Feed::Kind::drive)] = 0;

    QList<Feed> result;
    // The records slot is never filled above, so this loop adds no records feed; those come from
    // the business sources below.
    for (const Feed::Kind kind : allCases<Feed::Kind>())
        if (const auto count = counts[size_t(kind)])
            result.append(Feed::make(kind, *count, connectedTools, siteCounts));
    for (const BusinessSource &source : businessSources)
        if (source.records > 0)
            result.append(Feed {Feed::Kind::records, source.name, connectorSymbol(source.connectorKind), source.records,
                                QString()});

    // Largest count first. Ties go by kind and then by name, which in practice separates records
    // feeds, the one kind that can occur more than once.
    std::stable_sort(result.begin(), result.end(), [](const Feed &a, const Feed &b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (a.kind != b.kind)
            return a.kind < b.kind; // declaration order
        return a.name < b.name;
    });
    return result;
}

QString siteSummary(const QHash<QString, qint64> &siteCounts)
{
    QList<std::pair<QString, qint64>> sites;
    for (auto it = siteCounts.cbegin(); it != siteCounts.cend(); ++it)
        sites.append({it.key(), it.value()});
    // Equal counts fall back to the host name, because the hash yields its keys in no dependable
    // order and the summary would otherwise vary between runs.
    std::sort(sites.begin(), sites.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // One or two hosts are written out. From three on, the two most cited are named and the rest
    // counted: five sites give "a, b and 3 more".
    if (sites.size() < 3) {
        QStringList hosts;
        for (const auto &site : sites)
            hosts.append(site.first);
        return hosts.join(QStringLiteral(", "));
    }
    return KitText::tr("%1, %2 and %3 more").arg(sites[0].first, sites[1].first, QString::number(sites.size() - 2));
}

// Joins the troubles that apply, in a fixed order: missing fields, open questions, stale entries,
// changed sources. None is returned when there is nothing to say, and gaps relies on that to skip
// the type.
std::optional<QString> attentionText(const TypeHealth &health)
{
    QStringList parts;
    if (!health.gaps.isEmpty()) {
        // Only the first missing field is named. Three gaps starting with Budget read "Missing
        // budget and 2 more".
        const QString label = health.gaps.first().field.label.toLower();
        parts.append(health.gaps.size() == 1
                         ? KitText::tr("Missing %1").arg(label)
                         : KitText::tr("Missing %1 and %2 more").arg(label, QString::number(health.gaps.size() - 1)));
    }
    if (health.openQuestions > 0)
        parts.append(health.openQuestions == 1 ? KitText::tr("1 open question")
                                               : KitText::tr("%1 open questions").arg(health.openQuestions));
    if (health.stale > 0)
        parts.append(KitText::tr("%1 out of date").arg(health.stale));
    if (health.sourcesChanged > 0)
        parts.append(health.sourcesChanged == 1 ? KitText::tr("1 source changed")
                                                : KitText::tr("%1 sources changed").arg(health.sourcesChanged));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00B7 "));
}

// The order of the result is its priority: essentials not yet started, essentials that need work,
// the shared row for policies and playbooks, then the other types that need work.
QList<Gap> gaps(const QList<TypeHealth> &health, const QList<ChecklistItem> &checklist)
{
    QList<Gap> result;
    for (const ChecklistItem &item : checklist) {
        if (item.state != ChecklistItem::State::notStarted)
            continue;
        result.append(Gap {item.type.key, item.type.symbol,
                           KitText::tr("Nothing about %1 yet").arg(item.type.pluralName.toLower()),
                           item.type.summary.isEmpty() ? KitText::tr("One of the essentials") : item.type.summary,
                           Gap::Action::startTopic(item)});
    }

    // Picks the troubled types once, for the two loops that place them before and after the
    // policies row. The pointers refer into the caller's list, which isn't changed while they are
    // in use.
    QList<std::pair<const TypeHealth *, QString>> picked;
    for (const TypeHealth &type : health) {
        const bool troubled = type.entries - type.complete > 0 || type.pending > 0 || type.stale > 0
            || type.sourcesChanged > 0 || type.openQuestions > 0;
        // Types without entries are left to the checklist rows and the policies row.
        if (type.entries <= 0 || !troubled)
            continue;
        // A type can be troubled and still have no text, for instance when pending is its only
        // count above zero; it then gets no row.
        if (auto text = attentionText(type))
            picked.append({&type, *text});
    }
    const auto topicGap = [](const TypeHealth &type, const QString &text) {
        return Gap {type.type.key, type.type.symbol, type.type.pluralName, text, Gap::Action::openTopic(type.type.key)};
    };
    const QStringList &essentials = Onboarding::checklistKeys();
    for (const auto &[type, text] : picked)
        if (essentials.contains(type->type.key))
            result.append(topicGap(*type, text));

    const auto findType = [&health](QStringView key) -> const TypeHealth * {
        for (const TypeHealth &type : health)
            if (type.type.key == key)
                return &type;
        return nullptr;
    };
    const TypeHealth *policies = findType(u"policy");
    const TypeHealth *playbooks = findType(u"playbook");
    // Both types must appear in the health list; if either is absent there, nothing is said about
    // them. One empty type is enough for the row, and the title names whichever is empty, or both.
    if (policies && playbooks && (policies->entries == 0 || playbooks->entries == 0)) {
        const QString title = policies->entries == 0 && playbooks->entries == 0 ? KitText::tr("No policies or playbooks yet")
            : playbooks->entries == 0                                            ? KitText::tr("No playbooks yet")
                                                                                 : KitText::tr("No policies yet");
        result.append(Gap {QStringLiteral("policies"), QStringLiteral("checkmark.shield"), title,
                           KitText::tr("The rules and procedures a company that sells what you sell needs"),
                           Gap::Action::policies()});
    }

    // Takes the picked types the essentials loop passed over, so none is listed twice. Policy and
    // playbook get no row of their own here.
    for (const auto &[type, text] : picked) {
        const QString &key = type->type.key;
        if (!essentials.contains(key) && key != u"policy" && key != u"playbook")
            result.append(topicGap(*type, text));
    }
    return result;
}

} // namespace wenlo::KnowledgeMap
