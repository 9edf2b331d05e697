/*
 * Decides which connecting step a connection is at and writes the lines that tell a user how its
 * sync is going. A small constant table of connector kinds supplies the symbol and tells whether
 * folders must be chosen; a kind outside it gets a generic symbol and no folder step.
 */
#include "Connection.h"

#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"

#include <QLocale>

namespace wenlo {

namespace {

struct KnownConnector
{
    QStringView kind;
    QStringView symbol;
    bool choosesFolders;
};

constexpr KnownConnector knownConnectors[] = {
    { u"google_drive", u"externaldrive.connected.to.line.below", true },
    { u"fiken", u"building.columns", true },
    { u"mystore", u"storefront", true },
    { u"gmail", u"envelope", true },
    { u"cropster", u"cup.and.saucer", false },
};

// The result points into the constant table, so it stays valid and needs no owner; null means the
// kind has no row.
const KnownConnector *knownConnector(QStringView kind)
{
    for (const auto &known : knownConnectors)
        if (known.kind == kind)
            return &known;
    return nullptr;
}

} // namespace

QString connectorSymbol(QStringView kind)
{
    if (const auto *known = knownConnector(kind))
        return known->symbol.toString();
    return QStringLiteral("point.3.connected.trianglepath.dotted");
}

Connection::Setup Connection::setup(bool signsIn, bool usesToken) const
{
    // The order of these tests is the order of the steps. A connector with both flags asks for
    // sign-in first, and once isSignedIn is set neither of the first two steps applies.
    if (signsIn && !isSignedIn)
        return Setup::signIn;
    if (usesToken && !isSignedIn)
        return Setup::enterToken;
    // Folders already chosen settle the matter whatever the kind, so the table is asked only when
    // there are none.
    if (!folders.isEmpty())
        return Setup::ready;
    if (const auto *known = knownConnector(kind); known && known->choosesFolders)
        return Setup::chooseFolders;
    return Setup::ready;
}

QString Connection::problemText(const Clock &clock) const
{
    QString text = lastError.isEmpty() ? KitText::tr("Couldn't sync.") : lastError;
    // The duration is added from the third failure on, and only when the start is known.
    if (failures <= 2 || !failingSince)
        return text;
    // The full stop keeps the error apart from the sentence added next: "Timed out" becomes "Timed
    // out." before "Failing since".
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    const QString since = format::relativeDate(*failingSince, clock.now(), clock.timeZone(), QLocale());
    // Both texts go into one arg call, which replaces in a single pass, so a "%2" inside the error
    // text is left as it is.
    return KitText::tr("%1 Failing since %2.").arg(text, since);
}

QString SyncProgress::text() const
{
    // "purchase_orders" becomes "purchase orders"; "skus" is special because it needs capitals.
    const QString unit
        = kind == u"skus" ? QStringLiteral("SKUs") : QString(kind).replace(QLatin1Char('_'), QLatin1Char(' '));
    const QLocale locale;
    QString line = expected
        ? KitText::tr("%1 of %2 %3").arg(format::integer(done, locale), format::integer(*expected, locale), unit)
        : KitText::tr("%1 %2 so far").arg(format::integer(done, locale), unit);
    if (secondsLeft)
        line += QStringLiteral(" \u00B7 ") + timeLeftText(*secondsLeft);
    return line;
}

QString SyncProgress::timeLeftText(qint64 seconds)
{
    // Rounded to the nearest whole unit, halves up; written as quotient and
    // remainder so that a huge estimate cannot overflow.
    const auto rounded = [seconds](qint64 unit) { return seconds / unit + (seconds % unit >= unit / 2 ? 1 : 0); };
    if (seconds < 60)
        return KitText::tr("less than a minute left");
    // The limit is 90 minutes, which keeps "1 hours" from appearing: 5399 seconds gives 90 min,
    // while 5400 is one hour with 1800 left over and rounds up to 2 hours.
    if (seconds < 5400)
        return KitText::tr("about %1 min left").arg(rounded(60));
    return KitText::tr("about %1 hours left").arg(rounded(3600));
}

} // namespace wenlo
