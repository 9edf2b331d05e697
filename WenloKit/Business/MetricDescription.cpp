/*
 * Puts a metric definition into a sentence in the user's language. The text is read into a
 * definition tree, which phrase walks recursively: a ratio or formula joins the phrases of its two
 * sides, and a measure is worded with its filters and time window. Field and type names come from
 * the given business types where they are found and otherwise from the raw keys with underscores
 * turned into spaces. Phrases stay without capital and full stop until describe finishes the
 * sentence, because they may end up in the middle of a longer one.
 */
#include "MetricDescription.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <iterator>

namespace wenlo::MetricDescription {

namespace {

// How each filter operator is worded, and which operand it speaks.
enum class Operand { value, values, none };

struct FilterWording {
    QStringView op;
    // The source text, marked here for translation; filterPhrase translates it at each use, which
    // lets the table be a compile-time constant.
    const char *text;
    Operand operand;
};

// The operand must agree with the text: an entry without an operand has only the place %1, the
// others have %1 and %2.
constexpr FilterWording filterWordings[] = {
    {u"ne", QT_TRANSLATE_NOOP("WenloKit", "%1 isn't %2"), Operand::value},
    {u"in", QT_TRANSLATE_NOOP("WenloKit", "%1 is %2"), Operand::values},
    {u"not_in", QT_TRANSLATE_NOOP("WenloKit", "%1 isn't %2"), Operand::values},
    {u"gt", QT_TRANSLATE_NOOP("WenloKit", "%1 is more than %2"), Operand::value},
    {u"gte", QT_TRANSLATE_NOOP("WenloKit", "%1 is at least %2"), Operand::value},
    {u"lt", QT_TRANSLATE_NOOP("WenloKit", "%1 is less than %2"), Operand::value},
    {u"lte", QT_TRANSLATE_NOOP("WenloKit", "%1 is at most %2"), Operand::value},
    {u"exists", QT_TRANSLATE_NOOP("WenloKit", "%1 is filled in"), Operand::none},
    {u"missing", QT_TRANSLATE_NOOP("WenloKit", "%1 is empty"), Operand::none},
};

// Any other operator reads as equality.
constexpr FilterWording equalityWording {u"", QT_TRANSLATE_NOOP("WenloKit", "%1 is %2"), Operand::value};

// The result points into the caller's list and is valid only as long as that list is alive and
// unchanged.
const BusinessType *typeWithKey(const std::optional<QString> &key, const QList<BusinessType> &types)
{
    if (!key)
        return nullptr;
    for (const BusinessType &type : types)
        if (type.key == *key)
            return &type;
    return nullptr;
}

QString spaced(QString key)
{
    // The key is taken by value because replace changes it in place: "order_date" becomes "order
    // date".
    return key.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Upper case as a character property: it changes when lower-cased and not
// when upper-cased (digits and punctuation are neither).
bool isUppercase(const QString &character)
{
    return character.toLower() != character && character.toUpper() == character;
}

// Calls back into phrase for a nested node. The depth limit applied when the text is read bounds
// this recursion.
std::optional<QString> phraseOf(const DefinitionPtr &node, const QList<BusinessType> &types)
{
    if (!node)
        return std::nullopt;
    return phrase(*node, types);
}

// The leading space belongs to each text, since the caller appends it directly to the phrase and
// an empty result must add nothing. Months take precedence over days, as in the summary's window
// text.
QString windowWords(const Window &window)
{
    if (window.months && *window.months > 0) {
        if (*window.months == 1)
            return KitText::tr(" over the last month");
        return KitText::tr(" over the last %1 months").arg(*window.months);
    }
    if (window.days && *window.days > 0) {
        if (*window.days == 1)
            return KitText::tr(" over the last day");
        return KitText::tr(" over the last %1 days").arg(*window.days);
    }
    return {};
}

} // namespace

std::optional<QString> describe(const QString &definitionText, const QList<BusinessType> &types)
{
    const DefinitionPtr root = Definition::read(definitionText);
    if (!root)
        return std::nullopt;
    const auto spoken = phrase(*root, types);
    if (!spoken)
        return std::nullopt;

    // One user-perceived character; its upper case may be longer ("ß" gives "SS").
    const QString first = leftCharacters(*spoken, 1);
    // The rest starts after the original character, not after its upper case, whose length may
    // differ.
    QString description = first.toUpper() + spoken->mid(first.size()) + QLatin1Char('.');

    if (root->dimensions && !root->dimensions->isEmpty()) {
        QStringList labels;
        for (const QString &dimension : std::as_const(*root->dimensions))
            labels.append(fieldLabel(dimension, root->objectType, types));
        description += KitText::tr(" You can see it per %1.").arg(listJoined(labels, KitText::tr("and")));
    }
    return description;
}

// Tries ratio, formula and measure in that order. A ratio or formula with a side that has no
// phrase is passed over, so a measure on the same node can still speak for it; with none of the
// three usable there is no phrase.
std::optional<QString> phrase(const Definition &node, const QList<BusinessType> &types)
{
    if (node.ratio) {
        const auto numerator = phraseOf(node.ratio->numerator, types);
        const auto denominator = phraseOf(node.ratio->denominator, types);
        if (numerator && denominator)
            return KitText::tr("%1 divided by %2").arg(*numerator, *denominator);
    }
    if (node.formula) {
        const auto left = phraseOf(node.formula->left, types);
        const auto right = phraseOf(node.formula->right, types);
        if (left && right) {
            if (node.formula->op == u"add")
                return KitText::tr("%1 plus %2").arg(*left, *right);
            if (node.formula->op == u"subtract")
                return KitText::tr("%1 minus %2").arg(*left, *right);
            // Any operator other than "add" and "subtract" is worded as a division.
            return KitText::tr("%1 divided by %2").arg(*left, *right);
        }
    }
    if (!node.measure)
        return std::nullopt;

    QString spoken = measurePhrase(*node.measure, node.objectType, types);
    if (node.filters && !node.filters->isEmpty()) {
        QStringList conditions;
        for (const Filter &filter : std::as_const(*node.filters))
            conditions.append(filterPhrase(filter, node.objectType, types));
        spoken = KitText::tr("%1 where %2").arg(spoken, conditions.join(KitText::tr(" and ")));
    }
    if (node.window)
        spoken += windowWords(*node.window);
    return spoken;
}

// Without an object type, a "sum" of field "unit_price" times "quantity" passes all the named
// cases and ends as "the total unit price times quantity of records".
QString measurePhrase(const Measure &measure, const std::optional<QString> &objectType,
                      const QList<BusinessType> &types)
{
    const QString plural = pluralNoun(objectType, types);
    const QString singular = singularNoun(objectType, types);
    const QString field = measure.field ? fieldLabel(*measure.field, objectType, types) : KitText::tr("value");
    // Carries its own leading space, so that "%1%2" closes up when there is no second factor.
    const QString times =
        measure.times ? KitText::tr(" times %1").arg(fieldLabel(*measure.times, objectType, types)) : QString();
    const QString &agg = measure.agg;

    if (agg == u"count")
        return KitText::tr("the number of %1").arg(plural);
    if (agg == u"count_distinct") {
        // A minimum below 2 is no condition, as every value that is counted occurs at least once.
        if (!measure.atLeast || *measure.atLeast < 2)
            return KitText::tr("the number of different %1s").arg(field);
        return KitText::tr("the number of different %1s with at least %2 %3")
            .arg(field, QString::number(*measure.atLeast), plural);
    }
    if (agg == u"avg")
        return KitText::tr("the average %1%2 per %3").arg(field, times, singular);
    if (agg == u"min")
        return KitText::tr("the smallest %1%2 of %3").arg(field, times, plural);
    if (agg == u"max")
        return KitText::tr("the largest %1%2 of %3").arg(field, times, plural);
    // A field already named as a total gets no second "total".
    if (field.toLower().startsWith(u"total"))
        return KitText::tr("the %1%2 of %3").arg(field, times, plural);
    // The last case takes every other aggregation, "sum" among them.
    return KitText::tr("the total %1%2 of %3").arg(field, times, plural);
}

QString filterPhrase(const Filter &filter, const std::optional<QString> &objectType, const QList<BusinessType> &types)
{
    const FilterWording *wording = &equalityWording;
    for (const FilterWording &candidate : filterWordings) {
        if (candidate.op == filter.op) {
            wording = &candidate;
            break;
        }
    }

    const QString field = fieldLabel(filter.field, objectType, types);
    const QString text = KitText::tr(wording->text);
    switch (wording->operand) {
    case Operand::value:
        // Both texts go into one arg call, which fills the places in a single pass; with chained
        // calls, a "%2" inside a label would itself be replaced. A missing value leaves its place
        // empty.
        return text.arg(field, filter.value.value_or(QString()));
    case Operand::values:
        return text.arg(field, listJoined(filter.values.value_or(QStringList()), KitText::tr("or")));
    case Operand::none:
        break;
    }
    return text.arg(field);
}

// With no matching type, "customer.country_code" becomes "customer country code". Empty pieces are
// skipped, and a path with nothing but dots or no text at all is given back as it is.
QString fieldLabel(const QString &path, const std::optional<QString> &objectType, const QList<BusinessType> &types)
{
    const QStringList pieces = path.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return path;

    std::optional<BusinessField> field;
    // A missing type and a type without this field both leave `field` empty, and the label then
    // falls back to the key itself.
    if (const BusinessType *type = typeWithKey(objectType, types))
        field = type->field(pieces.first());
    QStringList words {lowercasingFirstLetter(field ? field->label : spaced(pieces.first()))};
    // Further pieces are never looked up: they belong to other types.
    for (auto piece = std::next(pieces.cbegin()); piece != pieces.cend(); ++piece)
        words.append(spaced(*piece));
    return words.join(QLatin1Char(' '));
}

QString pluralNoun(const std::optional<QString> &objectType, const QList<BusinessType> &types)
{
    if (!objectType)
        return KitText::tr("records");
    if (const BusinessType *type = typeWithKey(objectType, types))
        return lowercasingFirstLetter(type->pluralName);
    // An unknown type still gets a usable noun from its key: "sales_order" gives "sales order
    // records".
    return lowercasingFirstLetter(KitText::tr("%1 records").arg(spaced(*objectType)));
}

QString singularNoun(const std::optional<QString> &objectType, const QList<BusinessType> &types)
{
    if (!objectType)
        return KitText::tr("record");
    if (const BusinessType *type = typeWithKey(objectType, types))
        return lowercasingFirstLetter(type->name);
    return lowercasingFirstLetter(spaced(*objectType));
}

QString lowercasingFirstLetter(const QString &text)
{
    const QString first = leftCharacters(text, 1);
    if (first.isEmpty())
        return text;
    const QString rest = text.mid(first.size());
    const QString second = leftCharacters(rest, 1);
    // A capital in second place marks an abbreviation, which keeps its case: "VAT number" stays,
    // while "Order date" becomes "order date". A single letter has no second character and is
    // lower-cased.
    if (!second.isEmpty() && isUppercase(second))
        return text;
    return first.toLower() + rest;
}

QString listJoined(const QStringList &texts, const QString &conjunction)
{
    if (texts.isEmpty())
        return {};
    if (texts.size() == 1)
        return texts.first();
    // Commas separate all but the last text, and none stands before the conjunction: three texts
    // give "a, b or c", two give "a or b".
    return texts.first(texts.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + conjunction
        + QLatin1Char(' ') + texts.last();
}

} // namespace wenlo::MetricDescription
