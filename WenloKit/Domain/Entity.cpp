/*
 * Derives what an entry list shows: a preview line and a group for each entry, the groups in
 * display order, and the words for who may see an entry. Grouping rests on groupValue, whose
 * trimmed text gives both a group's title and, lower-cased, its key. The last part converts
 * between instants and calendar days written as text, and the same time zone must be used both
 * ways for a day to come back unchanged.
 */
#include "Entity.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QCollator>
#include <QDate>

#include <algorithm>

namespace wenlo {

namespace {

// Plain text order: Unicode code points of the canonical (NFC) form, so the
// order does not depend on UTF-16 surrogates or on how an accent was typed.
bool codePointLess(const QString &a, const QString &b)
{
    // UCS-4 makes a surrogate pair one number. U+1F600 starts with the unit D83D and would sort
    // before U+FF5E by UTF-16 units; by code points it sorts after it.
    const auto ca = a.normalized(QString::NormalizationForm_C).toUcs4();
    const auto cb = b.normalized(QString::NormalizationForm_C).toUcs4();
    if (ca != cb)
        return std::lexicographical_compare(ca.cbegin(), ca.cend(), cb.cbegin(), cb.cend());
    // Canonically equal but different texts still need a fixed order.
    const auto ra = a.toUcs4();
    const auto rb = b.toUcs4();
    return std::lexicographical_compare(ra.cbegin(), ra.cend(), rb.cbegin(), rb.cend());
}

// QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<QString> Entity::preview(const EntityType *type) const
{
    QStringList keys;
    // With a type, only the fields it defines are tried, so text under a key that the type lacks
    // does not become the preview.
    if (type) {
        for (const FieldDefinition &definition : type->fields)
            if (definition.kind != FieldKind::url)
                keys.append(definition.key);
    } else {
        keys = fields.keys();
        // Sorting makes the choice of field depend on the keys alone, not on the order in which
        // the container lists them.
        std::sort(keys.begin(), keys.end(), codePointLess);
    }
    for (const QString &key : std::as_const(keys)) {
        const auto it = fields.constFind(key);
        if (it == fields.cend())
            continue;
        const QString *text = it->asText();
        // Not trimmed: a text of spaces is a preview.
        if (!text || text->isEmpty())
            continue;
        QString line = *text;
        // One space for each line feed; other white space stays as it is.
        line.replace(QChar(u'\n'), QChar(u' '));
        return line;
    }
    return std::nullopt;
}

std::optional<QString> Entity::groupValue(const EntityType *type) const
{
    if (!type || !type->groupBy)
        return std::nullopt;
    const auto it = fields.constFind(*type->groupBy);
    if (it == fields.cend())
        return std::nullopt;
    const QString *text = it->asText();
    if (!text)
        return std::nullopt;
    // Trimmed here, unlike in preview, so that " Oslo " and "Oslo" fall into one group.
    QString value = trimmed(*text);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// Buckets the entries by lower-cased group value, sorts the keys, then moves the buckets out in
// that order. Entries keep their input order within a group. An empty input gives an empty list,
// and a type without groupBy puts every entry in the single untitled group.
QList<EntityGroup> EntityType::groupEntries(const QList<Entity> &entities) const
{
    struct Group {
        QString title;
        QList<Entity> entities;
    };
    QHash<QString, Group> groups;
    QStringList keys; // in the order first met
    QList<Entity> ungrouped;
    for (const Entity &entity : entities) {
        const auto value = entity.groupValue(this);
        if (!value) {
            ungrouped.append(entity);
            continue;
        }
        // "Oslo" and "oslo" share a key, and the title keeps the spelling of whichever entry came
        // first.
        const QString key = value->toLower();
        auto it = groups.find(key);
        if (it == groups.end()) {
            it = groups.insert(key, Group {*value, {}});
            // Recorded only when the group is created, so each key occurs once. The hash itself
            // has no order to rely on.
            keys.append(key);
        }
        it->entities.append(entity);
    }

    QStringList order;
    if (groupBy) {
        const auto definition = std::find_if(fields.cbegin(), fields.cend(),
                                             [&](const FieldDefinition &d) { return d.key == *groupBy; });
        if (definition != fields.cend())
            for (const QString &suggestion : definition->suggestions)
                order.append(suggestion.toLower());
    }

    QCollator collator {QLocale()};
    // Numeric mode puts "phase 2" before "phase 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so keys the collator finds equal keep the order they were met in.
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        // indexOf gives -1 for a key that is no suggestion. Suggested groups come first, in the
        // order of the suggestions, and the rest follow by collation: with suggestions High and
        // Low, the keys "low", "misc", "high" become "high", "low", "misc".
        const qsizetype ia = order.indexOf(a);
        const qsizetype ib = order.indexOf(b);
        if (ia >= 0 && ib >= 0)
            return ia < ib;
        if (ia >= 0 || ib >= 0)
            return ia >= 0;
        return collator.compare(a, b) < 0;
    });

    QList<EntityGroup> result;
    result.reserve(keys.size() + 1);
    for (const QString &key : std::as_const(keys)) {
        // Moving out of the hash works because each key is visited once and the groups are not
        // read again.
        Group &group = groups[key];
        result.append({std::move(group.title), std::move(group.entities)});
    }
    // Added after the sort, so entries without a group value come last, and only if there are any.
    if (!ungrouped.isEmpty())
        result.append({std::nullopt, std::move(ungrouped)});
    return result;
}

EntryVisibility entryVisibility(bool isPrivate, Sensitivity sensitivity)
{
    // Privacy is tested first: a private entry that is also restricted is shown as visible to its
    // owner alone, not to admins.
    if (isPrivate)
        return EntryVisibility::onlyMe;
    if (sensitivity == Sensitivity::restricted)
        return EntryVisibility::admins;
    return EntryVisibility::company;
}

QString entryVisibilityTitle(EntryVisibility visibility)
{
    switch (visibility) {
    case EntryVisibility::company:
        return KitText::tr("Anyone in the company");
    case EntryVisibility::admins:
        return KitText::tr("Admins and owners only");
    case EntryVisibility::onlyMe:
        return KitText::tr("Only me");
    }
    // Reached only by a value outside the enumerators; the switches below end in the same way.
    return {};
}

QString entryVisibilityCaption(EntryVisibility visibility)
{
    switch (visibility) {
    case EntryVisibility::company:
        return KitText::tr("Visible to anyone in the company");
    case EntryVisibility::admins:
        return KitText::tr("Visible to admins and owners only");
    case EntryVisibility::onlyMe:
        return KitText::tr("Only you can see this");
    }
    return {};
}

QString entryVisibilityExplanation(EntryVisibility visibility)
{
    switch (visibility) {
    case EntryVisibility::company:
        return KitText::tr("Anyone in the company can see it.");
    case EntryVisibility::admins:
        return KitText::tr("Only admins and owners can see it.");
    case EntryVisibility::onlyMe:
        return KitText::tr("Only you can see it: not admins, not owners, not anyone else's AI tools. If you "
                           "leave the company, it's deleted.");
    }
    return {};
}

QString entryVisibilitySymbolName(EntryVisibility visibility)
{
    switch (visibility) {
    case EntryVisibility::company:
        return QStringLiteral("building.2");
    case EntryVisibility::admins:
        return QStringLiteral("lock");
    case EntryVisibility::onlyMe:
        return QStringLiteral("person.crop.circle");
    }
    return {};
}

QList<EntryVisibility> entryVisibilityChoices(Sensitivity ceiling, bool allowsOnlyMe)
{
    QList<EntryVisibility> choices {EntryVisibility::company};
    if (ceiling == Sensitivity::restricted)
        choices.append(EntryVisibility::admins);
    if (allowsOnlyMe)
        choices.append(EntryVisibility::onlyMe);
    return choices;
}

IsoDayStyle isoDayStyle(const QTimeZone &zone)
{
    return IsoDayStyle {zone};
}

QString IsoDayStyle::format(const QDateTime &date) const
{
    if (!date.isValid() || !timeZone.isValid())
        return {};
    // The zone decides the day: 23:30 UTC on 28 February 2026 is already 1 March in Oslo, one hour
    // ahead.
    const QDate day = date.toTimeZone(timeZone).date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::optional<QDateTime> IsoDayStyle::parse(QStringView text) const
{
    // Exactly yyyy-MM-dd in ASCII digits: Qt's own ISO reader would also take
    // a time, a zone or surrounding blanks.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // The eight positions around the hyphens at 4 and 7. With them checked, the toInt calls below
    // cannot meet a sign or a blank.
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(text[i]))
            return std::nullopt;
    const QDate day(text.sliced(0, 4).toInt(), text.sliced(5, 2).toInt(), text.sliced(8, 2).toInt());
    // The shape alone is not enough: "2026-02-30" passes the tests above but names no real day.
    if (!day.isValid() || !timeZone.isValid())
        return std::nullopt;
    // startOfDay finds the first moment of the day even where a clock change
    // skips midnight.
    const QDateTime start = day.startOfDay(timeZone);
    if (!start.isValid())
        return std::nullopt;
    // In Oslo "2026-03-01" gives 23:00 UTC on 28 February, which format turns back into
    // "2026-03-01" in the same zone but into the day before in UTC.
    return start.toUTC();
}

} // namespace wenlo
