/*
 * Decides what a link may do and carries it out. classify() sorts an address into desktop, entry,
 * object or refused without side effects, and open() acts on that: it hands the link to the
 * desktop, calls the handler for an entry or object, or emits refused. openWebPage() is the
 * narrower way in, letting only web addresses through to open().
 */
#include "LinkOpener.h"

#include "WenloKit/ClaudeCode/DesktopOpener.h"
#include "WenloKit/Drafts/Citations.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace wenlo {

Q_LOGGING_CATEGORY(linkLog, "wenlo.links")

LinkOpener::LinkOpener(DesktopOpener &desktop, QObject *parent) : QObject(parent), m_desktop(desktop) { }

LinkOpener::Outcome LinkOpener::classify(const QUrl &url)
{
    if (!url.isValid())
        return Outcome::refused;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return url.host().isEmpty() ? Outcome::refused : Outcome::desktop;
    // The address or number is the path, so "mailto:?subject=Hi" has none and is refused.
    if (scheme == u"mailto" || scheme == u"tel")
        return url.path().isEmpty() ? Outcome::refused : Outcome::desktop;
    const QString text = url.toString(QUrl::FullyEncoded);
    if (Citations::entryID(text))
        return Outcome::entry;
    if (Citations::objectID(text))
        return Outcome::object;
    // Anything not recognised above ends here, so a new kind of link must be added to this method
    // before open() will follow it.
    return Outcome::refused;
}

bool LinkOpener::open(const QUrl &url)
{
    // Encoded the same way as in classify(), so the ids found there are found again below and can
    // be dereferenced without another check.
    const QString text = url.toString(QUrl::FullyEncoded);
    switch (classify(url)) {
    case Outcome::desktop:
        if (m_desktop.openUrl(url))
            return true;
        qCWarning(linkLog) << "the desktop opened no program for a link with the scheme" << url.scheme();
        // The desktop layer stands below Common/, so its texts name their
        // catalogue context ("Wenlo", AppText's) themselves.
        reportFailure(url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0
                ? QCoreApplication::translate("Wenlo", "No email program on this computer could open %1.")
                      .arg(url.path())
                : url.scheme().compare(u"tel", Qt::CaseInsensitive) == 0
                ? QCoreApplication::translate("Wenlo", "Nothing on this computer could call %1.").arg(url.path())
                : QCoreApplication::translate("Wenlo", "No web browser on this computer could open %1.")
                      .arg(url.toDisplayString()));
        return false;
    case Outcome::entry:
        // Without a handler the link is left unopened and the caller learns it only from the false
        // result; no signal is sent. The same holds for objects.
        if (!m_entry)
            return false;
        m_entry(*Citations::entryID(text));
        return true;
    case Outcome::object:
        if (!m_object)
            return false;
        m_object(*Citations::objectID(text));
        return true;
    case Outcome::refused:
        break;
    }
    qCInfo(linkLog) << "refused a link with the scheme" << url.scheme();
    Q_EMIT refused(url);
    return false;
}

bool LinkOpener::isWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The desktop outcome also covers mailto and tel, so the scheme has to be tested as well.
    return classify(url) == Outcome::desktop && (scheme == u"http" || scheme == u"https");
}

bool LinkOpener::openWebPage(const QUrl &url)
{
    // Refused here, before open(), which would otherwise start an email program or call an entry
    // handler for such a link.
    if (!isWebPage(url)) {
        qCInfo(linkLog) << "refused a web page with the scheme" << url.scheme();
        Q_EMIT refused(url);
        return false;
    }
    return open(url);
}

void LinkOpener::reportFailure(const QString &message)
{
    Q_EMIT failed(message);
}

} // namespace wenlo
