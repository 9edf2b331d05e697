/*
 * Wraps an optional update framework behind a Qt property. When updates are on, the constructor
 * starts the framework, reads its flag once and then subscribes to changes, which reach the setter
 * through the event loop. When they are off, nothing is started or observed and the flag stays
 * false.
 */
#include "AppUpdater.h"

#include "WenloKit/Support/Property.h"

#include <QMetaObject>
#include <QPointer>

namespace wenlo {

std::unique_ptr<UpdateFramework> platformUpdateFramework()
{
    return nullptr;
}

// The condition tests the member, since the parameter has been moved from; m_framework must
// therefore stay declared before m_isEnabled.
AppUpdater::AppUpdater(bool isEnabled, std::unique_ptr<UpdateFramework> framework, QObject *parent)
    : QObject(parent), m_framework(std::move(framework)), m_isEnabled(isEnabled && m_framework)
{
    if (!m_isEnabled)
        return;
    m_framework->start();
    setCanCheckForUpdates(m_framework->canCheckForUpdates());
    // The framework may report on any thread; the value is written on ours,
    // and dropped once the wrapper is gone.
    QPointer<AppUpdater> self(this);
    m_framework->observeCanCheck([self](bool value) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, value] {
                if (self)
                    self->setCanCheckForUpdates(value);
            },
            Qt::QueuedConnection);
    });
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::checkForUpdates()
{
    if (m_framework)
        m_framework->checkForUpdates();
}

void AppUpdater::setCanCheckForUpdates(bool value)
{
    assignProperty(m_canCheckForUpdates, value, this, &AppUpdater::canCheckForUpdatesChanged);
}

} // namespace wenlo
