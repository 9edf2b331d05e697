#pragma once

// The badge on the application's launcher icon: the Unity launcher-entry
// D-Bus signal, which docks and task managers (Plasma, Dash to Dock, Plank)
// show as a count.

#include <QString>

#include <optional>

namespace wenlo {

// The label for a number of things waiting: none below 1, "99+" from 100 on.
std::optional<QString> badgeLabel(int waitingCount);

class DockBadge
{
public:
    virtual ~DockBadge() = default;
    // Shows `count` (the label's number; "99+" is sent as 100 and shown
    // capped by the dock) or removes the badge when `label` is none.
    virtual void setLabel(const std::optional<QString> &label) = 0;
};

// Sends com.canonical.Unity.LauncherEntry.Update on the session bus for our
// desktop entry; without a session bus it does nothing.
class UnityDockBadge final : public DockBadge
{
public:
    void setLabel(const std::optional<QString> &label) override;
};

} // namespace wenlo
