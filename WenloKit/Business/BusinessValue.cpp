/*
 * Turns typed values into what a view needs: text, links, hashes and the order of keys.
 * displayText branches on the value's case and hands the payload to a formatter; a decimal or day
 * that does not parse is shown as its stored text, so odd data stays visible. Parsing happens on
 * the way out and leaves the stored value as it was. orderedValueKeys works on a whole map and
 * drops keys that hold nothing but references, although displayText can still render a single
 * reference.
 */
#include "BusinessValue.h"

#include "WenloKit/Support/Decimal.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace wenlo {

namespace {

// Day, abbreviated month, year.
const QString dateSkeleton = QStringLiteral("yMMMd");
// The same, with hour (and the day period where the locale has a 12-hour
// clock) and minute.
const QString dateTimeSkeleton = QStringLiteral("yMMMdjmm");

QString decimalText(const QString &text, const QLocale &locale)
{
    const auto number = parseDecimal(text);
    return number ? format::decimal(*number, locale) : text;
}

// A day written exactly as year-month-day; QDate alone would accept more.
std::optional<QDate> isoDay(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The pattern checks the shape alone: "2024-02-30" matches it and is turned away here because
    // no such day exists.
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString addressText(const BusinessValue::Address &address)
{
    // Postal code and city share one part, parted by a space, so a missing one leaves no stray
    // separator.
    QStringList place;
    for (const auto &part : {address.postalCode, address.city})
        if (part && !part->isEmpty())
            place.append(*part);

    QStringList parts = address.lines;
    parts.append(place.join(QLatin1Char(' ')));
    parts.append(address.region.value_or(QString()));
    parts.append(address.country.value_or(QString()));
    // Absent parts were added as empty strings and go here in one sweep, along with empty address
    // lines. The line "Storgata 1" with 0150, Oslo, no region and country NO gives "Storgata 1,
    // 0150 Oslo, NO".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString identifierText(const BusinessValue::Identifier &identifier)
{
    if (identifier.scheme == u"phone")
        return BusinessValue::phoneText(identifier.value);
    // The country goes in front for these two schemes only, as in "NO 123456789"; without a
    // country the bare value is returned.
    if ((identifier.scheme == u"org_no" || identifier.scheme == u"vat") && identifier.country)
        return *identifier.country + QLatin1Char(' ') + identifier.value;
    return identifier.value;
}

bool hasShownValue(const QList<BusinessValue> &list)
{
    // One value that is not a reference is enough; an empty list gives false.
    return std::any_of(list.cbegin(), list.cend(), [](const BusinessValue &v) { return !v.isReference(); });
}

} // namespace

std::optional<BusinessField> BusinessType::field(const QString &key) const
{
    for (const auto &field : fields)
        if (field.key == key)
            return field;
    return std::nullopt;
}

QString BusinessValue::displayText(const QLocale &locale, const QTimeZone &zone) const
{
    // The accessors return null for any other case, so each branch may dereference only the
    // accessor that matches its own label.
    switch (valueCase()) {
    case Case::text:
        return *asText();
    case Case::choice:
        return *asChoice();
    case Case::reference:
        return *asReference();
    case Case::number:
        return decimalText(*asNumber(), locale);
    case Case::bool_:
        return *asBool() ? KitText::tr("Yes") : KitText::tr("No");
    case Case::date: {
        // Midnight UTC of the stored day, shown in UTC: the day never shifts
        // with the user's time zone.
        const auto day = isoDay(*asDate());
        if (!day)
            return *asDate();
        return format::dateBySkeleton(day->startOfDay(QTimeZone::utc()), dateSkeleton, QTimeZone::utc(), locale);
    }
    case Case::dateTime:
        return format::dateBySkeleton(*asDateTime(), dateTimeSkeleton, zone, locale);
    case Case::money: {
        const auto &money = *asMoney();
        const auto amount = parseDecimal(money.amount);
        // The currency formatter needs a parsed number; without one the stored amount and currency
        // code are shown side by side.
        if (!amount)
            return money.amount + QLatin1Char(' ') + money.currency;
        return format::currency(*amount, money.currency, locale);
    }
    case Case::quantity: {
        const auto &quantity = *asQuantity();
        return decimalText(quantity.value, locale) + QLatin1Char(' ') + quantity.unit;
    }
    case Case::identifier:
        return identifierText(*asIdentifier());
    case Case::address:
        return addressText(*asAddress());
    }
    return {};
}

std::optional<QUrl> BusinessValue::link() const
{
    const Identifier *identifier = asIdentifier();
    if (!identifier)
        return std::nullopt;
    // Schemes are compared exactly, and those not named here, such as "vat", give no link.
    QString prefix;
    if (identifier->scheme == u"email")
        prefix = QStringLiteral("mailto:");
    else if (identifier->scheme == u"phone")
        prefix = QStringLiteral("tel:"); // the stored text, never the grouped form
    else if (identifier->scheme == u"domain")
        prefix = QStringLiteral("https://");
    else
        return std::nullopt;
    // Strict mode rejects a value with characters a URL may not hold, where the tolerant mode
    // would try to repair it.
    const QUrl url(prefix + identifier->value, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString BusinessValue::phoneText(const QString &text)
{
    // Eleven characters are "+47" and eight digits; the fixed length is also what keeps the slices
    // below within the text.
    if (text.size() != 11 || !text.startsWith(u"+47"))
        return text;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!text[i].isDigit())
            return text;

    const QStringView digits = QStringView(text).sliced(3);
    // Both groupings add up to eight, so the loop uses every digit: "+4791234567" becomes "+47 912
    // 34 567" and "+4722334455" becomes "+47 22 33 44 55".
    const QList<qsizetype> sizes = (digits[0] == u'4' || digits[0] == u'9') ? QList<qsizetype> {3, 2, 3}
                                                                             : QList<qsizetype> {2, 2, 2, 2};
    QString result = QStringLiteral("+47");
    qsizetype position = 0;
    for (const qsizetype size : sizes) {
        result += QLatin1Char(' ');
        result += digits.sliced(position, size);
        position += size;
    }
    return result;
}

size_t BusinessValue::hash(size_t seed) const
{
    // Mixing in the case first sets the text "5" apart from the number "5", which hold the same
    // string.
    seed = hashAll(seed, int(valueCase()));
    return std::visit(
        [seed](const auto &p) -> size_t {
            using P = std::decay_t<decltype(p)>;
            // A payload with several fields needs its own branch. Quantity and Identifier also
            // have a `value`, so in the last branch they would still compile but hash that field
            // alone.
            if constexpr (std::is_same_v<P, BusinessValue::Money>)
                return hashAll(seed, p.amount, p.currency);
            else if constexpr (std::is_same_v<P, BusinessValue::Quantity>)
                return hashAll(seed, p.value, p.unit);
            else if constexpr (std::is_same_v<P, BusinessValue::Identifier>)
                return hashAll(seed, p.scheme, p.country, p.value);
            else if constexpr (std::is_same_v<P, BusinessValue::Address>)
                return hashAll(seed, p.lines, p.postalCode, p.city, p.region, p.country);
            else
                return hashAll(seed, p.value);
        },
        m_value);
}

QStringList orderedValueKeys(const BusinessValues &values, const BusinessType *type)
{
    QStringList keys;
    QSet<QString> typed;
    if (type) {
        for (const auto &field : type->fields) {
            const auto found = values.constFind(field.key);
            // A key listed twice by the type is still shown once.
            if (found != values.cend() && hasShownValue(*found) && !typed.contains(field.key)) {
                // The set also keeps this key out of the second pass, which collects what the type
                // does not list.
                typed.insert(field.key);
                keys.append(field.key);
            }
        }
    }
    QStringList others;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (hasShownValue(it.value()) && !typed.contains(it.key()))
            others.append(it.key());
    // QHash iterates in no fixed order, so without the sort these keys could change places between
    // runs. With type fields b, a and values under a, b, d, c, the result is b, a, c, d.
    std::sort(others.begin(), others.end());
    // With a null type the first list is empty and the sorted keys are the whole result.
    return keys + others;
}

} // namespace wenlo
