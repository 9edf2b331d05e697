#pragma once

// The one way any view opens a link or address. Web, mail and phone links go
// to the desktop; entry and object links stay inside and go to the handlers
// the library installs; everything else is refused.

#include <QObject>
#include <QUrl>
#include <QUuid>

#include <functional>

namespace wenlo {

class DesktopOpener;

class LinkOpener : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { desktop, entry, object, refused };
    Q_ENUM(Outcome)

    // `desktop` opens what goes outside; it must outlive the opener.
    explicit LinkOpener(DesktopOpener &desktop, QObject *parent = nullptr);

    // What a link would do, without doing it.
    static Outcome classify(const QUrl &url);
    // Opens the link; false when it was refused or nothing could open it.
    // A link the desktop could not open is reported through failed().
    bool open(const QUrl &url);
    // The same for an address that must be a web page (a tool's sign-in,
    // a document in its tool): anything but http and https is refused.
    bool openWebPage(const QUrl &url);
    // Whether the address is a web page: http or https, with a host.
    static bool isWebPage(const QUrl &url);
    // Tells the user that something they asked for could not be opened (a
    // terminal that did not start): the same report as a link's.
    void reportFailure(const QString &message);

    void setEntryHandler(std::function<void(QUuid)> handler) { m_entry = std::move(handler); }
    void setObjectHandler(std::function<void(QUuid)> handler) { m_object = std::move(handler); }

Q_SIGNALS:
    void refused(const QUrl &url);
    // Nothing on this computer opened what the user asked for (no browser,
    // no mail program, no terminal); `message` says so, for the user.
    void failed(const QString &message);

private:
    DesktopOpener &m_desktop;
    std::function<void(QUuid)> m_entry;
    std::function<void(QUuid)> m_object;
};

} // namespace wenlo
