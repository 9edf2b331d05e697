// The sentence that tells when a routine runs, built from localised pieces.

#include "RoutineTrigger.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace {

// The key is compared with text that is already lower-case and free of spaces, so it must be
// written that way. The text is only marked for translation here; valueText translates it when it
// is used.
struct Anchor {
    QStringView key;
    const char *text;
};

// No key begins another, so at most one matches.
constexpr Anchor anchors[] = {
    {u"today", QT_TRANSLATE_NOOP("WenloKit", "today")},
    {u"start_of_week", QT_TRANSLATE_NOOP("WenloKit", "the start of the week")},
    {u"start_of_month", QT_TRANSLATE_NOOP("WenloKit", "the start of the month")},
    {u"start_of_quarter", QT_TRANSLATE_NOOP("WenloKit", "the start of the quarter")},
    {u"start_of_year", QT_TRANSLATE_NOOP("WenloKit", "the start of the year")},
};

// Takes one optional sign and then ASCII digits only: "7" and "+7" pass, while "", "-" and "7.5"
// fail. Size is not checked, so the caller must still test whether the conversion succeeded.
bool isDecimalInteger(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    // Needed because all_of is true for an empty range, which would let an empty text or a lone
    // sign through.
    if (digits.isEmpty())
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Leaves out the time zone, which summary appends when it has to be named.
QString scheduleSentence(const RoutineTrigger::Schedule &schedule)
{
    switch (schedule.every) {
    case RoutineTrigger::Frequency::day:
        return KitText::tr("Every day at %1").arg(schedule.at);
    case RoutineTrigger::Frequency::week:
        return RoutineTrigger::weeklyPhrase(schedule.weekday, schedule.at);
    case RoutineTrigger::Frequency::month:
        break;
    }
    // The two-argument arg() fills both places in one pass, so a "%" sequence inside the stored
    // time is not taken for a placeholder. It accepts strings only, hence the converted day.
    return KitText::tr("On day %1 of every month at %2").arg(QString::number(schedule.day), schedule.at);
}

// Turns a stored filter into words: field "customer.due_date" with lte and "today-7d" gives
// "customer › due date on or before 7 days ago".
QString filterPhrase(const RoutineTrigger::Filter &filter)
{
    QString field = filter.field;
    field.replace(QLatin1Char('_'), QLatin1Char(' '));
    field.replace(QLatin1Char('.'), QStringLiteral(" \u203A "));
    // exists and missing end here, so a value still stored with such a filter never shows.
    if (!RoutineTrigger::opNeedsValue(filter.op))
        return field + QLatin1Char(' ') + RoutineTrigger::opLabel(filter.op);
    return field + QLatin1Char(' ') + RoutineTrigger::opSummaryPhrase(filter.op) + QLatin1Char(' ')
        + RoutineTrigger::valueText(filter.value);
}

QString conditionSentence(const RoutineTrigger::Condition &condition,
                          const std::function<QString(const QString &)> &objectTypeName)
{
    // objectTypeName must be callable for a condition, since an empty std::function throws when
    // called. Schedules and events never call it.
    const QString typeName = objectTypeName(condition.objectType).toLower();
    QStringList phrases;
    for (const auto &filter : condition.filters)
        if (!filter.field.isEmpty())
            phrases.append(filterPhrase(filter));
    const QString joined = phrases.join(KitText::tr(" and "));
    // 30 gives ", again after 30 days"; 0 and negative numbers both mean once for each object.
    const QString repeat = condition.repeatAfterDays >= 1
        ? KitText::tr(", again after %1 days").arg(condition.repeatAfterDays)
        : KitText::tr(", once for each");
    // Decided by the first letter of the lower-cased name: "an invoice", but "a product". The
    // empty check must come first because front() needs at least one character.
    const bool vowel = !typeName.isEmpty() && QStringView(u"aeiou").contains(typeName.front());
    return vowel ? KitText::tr("When an %1 matches: %2%3").arg(typeName, joined, repeat)
                 : KitText::tr("When a %1 matches: %2%3").arg(typeName, joined, repeat);
}

QString eventSentence(const RoutineTrigger::EventTrigger &event)
{
    const auto known = RoutineTrigger::eventTypes();
    QStringList texts;
    for (const QString &type : event.types) {
        const auto it = std::find_if(known.cbegin(), known.cend(), [&type](const auto &pair) { return pair.first == type; });
        // A known type reads as its label, lower-cased to fit inside the sentence. An unknown one
        // shows its key exactly as stored, so new server types still appear.
        texts.append(it == known.cend() ? type : it->second.toLower());
    }
    QString sentence = texts.isEmpty() ? KitText::tr("When something happens")
                                       : KitText::tr("When %1").arg(texts.join(KitText::tr(", or ")));
    if (event.tools == RoutineTrigger::Tools::mine)
        sentence += KitText::tr(", only in my own email and Drive");
    return sentence;
}

} // namespace

QString RoutineTrigger::summary(const std::function<QString(const QString &)> &objectTypeName) const
{
    return summary(objectTypeName, deviceTimeZoneID());
}

QString RoutineTrigger::summary(const std::function<QString(const QString &)> &objectTypeName,
                                const QString &deviceTimeZone) const
{
    if (const Schedule *schedule = asSchedule()) {
        QString sentence = scheduleSentence(*schedule);
        // Identifiers are compared as text, so two different names for the same zone count as
        // different and the schedule's zone is shown.
        if (schedule->timeZone != deviceTimeZone)
            sentence += QStringLiteral(" (") + schedule->timeZone + QLatin1Char(')');
        return sentence;
    }
    if (const Condition *condition = asCondition())
        return conditionSentence(*condition, objectTypeName);
    // With the other two kinds ruled out, the variant holds an EventTrigger and the pointer is not
    // null.
    return eventSentence(*asEvent());
}

QString RoutineTrigger::weeklyPhrase(const QString &weekday, const QString &at)
{
    // The case numbers are positions in weekdays(), so that list must run from Monday to Sunday.
    // An unknown weekday gives -1 and takes the default, which shows the stored word capitalised.
    switch (weekdays().indexOf(weekday)) {
    case 0:
        return KitText::tr("Every Monday at %1").arg(at);
    case 1:
        return KitText::tr("Every Tuesday at %1").arg(at);
    case 2:
        return KitText::tr("Every Wednesday at %1").arg(at);
    case 3:
        return KitText::tr("Every Thursday at %1").arg(at);
    case 4:
        return KitText::tr("Every Friday at %1").arg(at);
    case 5:
        return KitText::tr("Every Saturday at %1").arg(at);
    case 6:
        return KitText::tr("Every Sunday at %1").arg(at);
    default:
        return KitText::tr("Every %1 at %2").arg(capitalizedWords(weekday), at);
    }
}

QString RoutineTrigger::opSummaryPhrase(Op op)
{
    // "is", "is not", "is filled in" and "is empty" read as their labels;
    // the comparisons read the same for dates and numbers.
    switch (op) {
    case Op::lt:
        return KitText::tr("before");
    case Op::lte:
        return KitText::tr("on or before");
    case Op::gt:
        return KitText::tr("after");
    case Op::gte:
        return KitText::tr("on or after");
    default:
        return opLabel(op);
    }
}

// Matches an anchor, then reads the rest as sign, number and a one-letter unit. "Start_Of_Month +
// 1W" becomes "start_of_month+1w", leaving "+1w", which gives "1 week after the start of the
// month". Text that doesn't fit this form comes back as `value`, with its own case and spaces, not
// as the normalised copy.
QString RoutineTrigger::valueText(const QString &value)
{
    const QString normalised = value.toLower().remove(QLatin1Char(' '));
    for (const Anchor &anchor : anchors) {
        if (!normalised.startsWith(anchor.key))
            continue;
        // rest and number are views into normalised, which must stay alive and unchanged while
        // they are used.
        const QStringView rest = QStringView(normalised).sliced(anchor.key.size());
        const QString anchorText = KitText::tr(anchor.text);
        if (rest.isEmpty())
            return anchorText;
        const QChar sign = rest.front();
        if (sign != u'+' && sign != u'-')
            return value;
        // Drops the sign and the unit: "-7d" leaves "7". The size check keeps a lone sign from
        // asking for a negative length.
        const QStringView number = rest.size() >= 2 ? rest.sliced(1, rest.size() - 2) : QStringView();
        bool ok = false;
        // ok stays false when the text is no integer, and toLongLong clears it when the number
        // doesn't fit 64 bits; both cases show the stored value.
        const qint64 n = isDecimalInteger(number) ? number.toLongLong(&ok) : 0;
        if (!ok)
            return value;
        const QString amount = amountText(n, rest.back());
        if (anchor.key == u"today")
            return sign == u'-' ? KitText::tr("%1 ago").arg(amount) : KitText::tr("in %1").arg(amount);
        return sign == u'-' ? KitText::tr("%1 before %2").arg(amount, anchorText)
                            : KitText::tr("%1 after %2").arg(amount, anchorText);
    }
    return value;
}

// The unit must be lower-case, as valueText passes it. Only exactly 1 takes the singular, so 0
// gives "0 days". An unknown unit is kept as it is: 2 with q gives "2 q".
QString RoutineTrigger::amountText(qint64 number, QChar unit)
{
    const bool one = number == 1;
    switch (unit.unicode()) {
    case u'd':
        return one ? KitText::tr("1 day") : KitText::tr("%1 days").arg(number);
    case u'w':
        return one ? KitText::tr("1 week") : KitText::tr("%1 weeks").arg(number);
    case u'm':
        return one ? KitText::tr("1 month") : KitText::tr("%1 months").arg(number);
    case u'y':
        return one ? KitText::tr("1 year") : KitText::tr("%1 years").arg(number);
    default:
        return QString::number(number) + QLatin1Char(' ') + unit;
    }
}

} // namespace wenlo
