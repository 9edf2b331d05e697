#pragma once

// The one settings window's content: a row of tabs over a fixed pane. The
// tabs shown follow sign-in and role; the chosen tab is remembered under
// "settingsTab", which other screens write before they open the window.

#include "Common/Environment.h"
#include "WenloKit/Support/EnumNames.h"

#include <QList>
#include <QWidget>

#include <optional>

class QSettings;
class QTabWidget;

namespace wenlo {

enum class SettingsTab { general, claude, routines, members, activity, sources };

constexpr auto enumTable(SettingsTab)
{
    using T = SettingsTab;
    return std::array {EnumName {T::general, QStringView(u"general")}, EnumName {T::claude, QStringView(u"claude")},
        EnumName {T::routines, QStringView(u"routines")}, EnumName {T::members, QStringView(u"members")},
        EnumName {T::activity, QStringView(u"activity")}, EnumName {T::sources, QStringView(u"sources")}};
}

// The setting that remembers the tab.
QString settingsTabKey();
// The remembered tab: general when none is stored or the text names no tab.
SettingsTab storedSettingsTab(const QSettings &defaults);
void storeSettingsTab(QSettings &defaults, SettingsTab tab);

class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(Environment environment, QWidget *parent = nullptr);

    // The tabs shown now, in order.
    QList<SettingsTab> shownTabs() const;
    // The tab on screen; general when the remembered one is not shown.
    SettingsTab currentTab() const;
    QTabWidget *tabs() const { return m_tabs; }
    // Shows the remembered tab, as another screen may have just stored it.
    void followStoredTab();

private:
    void rebuild();
    QWidget *makePage(SettingsTab tab);

    Environment m_env;
    QTabWidget *m_tabs;
    QList<SettingsTab> m_shown;
    bool m_rebuilding = false;
};

} // namespace wenlo
