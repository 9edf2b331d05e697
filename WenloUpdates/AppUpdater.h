#pragma once

// The application's one contact with a software-update framework: whether
// updates are on, whether a check can start now, and starting one. Linux has
// no such framework, so there the wrapper reports updates as off.

#include <QObject>

#include <functional>
#include <memory>

namespace wenlo {

// What the wrapper needs of an update framework.
class UpdateFramework
{
public:
    virtual ~UpdateFramework() = default;
    // Starts the framework's own updater (at creation, when updates are on).
    virtual void start() = 0;
    // Whether a check can start now.
    virtual bool canCheckForUpdates() const = 0;
    // Calls `changed` with each new value of the flag, from any thread.
    virtual void observeCanCheck(std::function<void(bool)> changed) = 0;
    // Starts a check the user asked for; the framework shows the outcome.
    virtual void checkForUpdates() = 0;
};

// The framework of this platform, or none where there is none (Linux).
std::unique_ptr<UpdateFramework> platformUpdateFramework();

class AppUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    // Updates are on only when asked for and a framework exists.
    explicit AppUpdater(bool isEnabled, std::unique_ptr<UpdateFramework> framework = platformUpdateFramework(),
        QObject *parent = nullptr);
    ~AppUpdater() override;

    bool isEnabled() const { return m_isEnabled; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    void setCanCheckForUpdates(bool value);

    std::unique_ptr<UpdateFramework> m_framework;
    bool m_isEnabled = false;
    bool m_canCheckForUpdates = false;
};

} // namespace wenlo
