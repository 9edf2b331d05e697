/*
 * Turns a count of waiting things into a badge label and announces it to docks over the session
 * bus. The label is the only thing passed between the two steps, so setLabel() reads the number
 * back out of its text.
 */
#include "DockBadge.h"

#include "Platform/DesktopEntry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace wenlo {

std::optional<QString> badgeLabel(int waitingCount)
{
    if (waitingCount < 1)
        return std::nullopt;
    if (waitingCount >= 100)
        return QStringLiteral("99+");
    return QString::number(waitingCount);
}

void UnityDockBadge::setLabel(const std::optional<QString> &label)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    qint64 count = 0;
    // "7" is sent as 7 and "99+" as 100; without a label the count stays 0 and count-visible is
    // false, which hides the badge.
    if (label)
        count = *label == u"99+" ? 100 : label->toLongLong();
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/no/wenlo/app/badge"), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), count);
    properties.insert(QStringLiteral("count-visible"), label.has_value());
    signal << QStringLiteral("application://%1").arg(desktopFileName()) << properties;
    bus.send(signal);
}

} // namespace wenlo
