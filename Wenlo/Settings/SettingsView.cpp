/*
 * Builds a tab widget whose tabs depend on the app model's account and edit right, and keeps the
 * chosen tab in the settings store. A phase change runs rebuild, which replaces the pages when the
 * list of tabs differs, and followStoredTab then selects the stored one. m_shown maps a tab index
 * to its SettingsTab, so it must match the widget's order. m_rebuilding marks selection changes
 * made by code, which must not be stored as the user's choice.
 */
#include "SettingsView.h"

#include "Common/AppText.h"
#include "Common/Symbols.h"
#include "Settings/ActivityView.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/MembersSettingsView.h"
#include "Settings/RoutinesSettingsView.h"
#include "Sources/SourcesView.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QString tabLabel(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return AppText::tr("General");
    case SettingsTab::claude: return AppText::tr("AI");
    case SettingsTab::routines: return AppText::tr("Routines");
    case SettingsTab::members: return AppText::tr("Members");
    case SettingsTab::activity: return AppText::tr("Activity");
    case SettingsTab::sources: return AppText::tr("Tools");
    }
    // Reached by a value outside the enum. With no default case, a compiler can warn when a new
    // tab lacks a label.
    return {};
}

QString tabSymbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("gearshape");
    case SettingsTab::claude: return QStringLiteral("sparkles");
    case SettingsTab::routines: return QStringLiteral("clock.arrow.circlepath");
    case SettingsTab::members: return QStringLiteral("person.2");
    case SettingsTab::activity: return QStringLiteral("list.bullet.clipboard");
    case SettingsTab::sources: return QStringLiteral("externaldrive.connected.to.line.below");
    }
    return {};
}

} // namespace

QString settingsTabKey()
{
    return QStringLiteral("settingsTab");
}

SettingsTab storedSettingsTab(const QSettings &defaults)
{
    return fromWireName<SettingsTab>(defaults.value(settingsTabKey()).toString()).value_or(SettingsTab::general);
}

void storeSettingsTab(QSettings &defaults, SettingsTab tab)
{
    defaults.setValue(settingsTabKey(), wireString(tab));
}

SettingsView::SettingsView(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("settingsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setFixedSize(580, 540);
    layout->addWidget(m_tabs, 0, Qt::AlignCenter);
    // Adding the first tab or removing the current one also emits currentChanged, so the slot
    // needs m_rebuilding to tell those from a click.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Choosing a tab remembers it; rebuilding the row does not.
        if (m_rebuilding || index < 0 || index >= m_shown.size() || !m_env.defaults)
            return;
        storeSettingsTab(*m_env.defaults, m_shown.at(index));
    });
    connect(m_env.app, &AppModel::phaseChanged, this, &SettingsView::rebuild);
    rebuild();
}

QList<SettingsTab> SettingsView::shownTabs() const
{
    const AppModel &app = *m_env.app;
    // General is there in every state, so the list is not empty. An account adds four tabs, making
    // five, and the edit right adds the sixth.
    QList<SettingsTab> tabs {SettingsTab::general};
    if (app.account())
        tabs << SettingsTab::claude << SettingsTab::routines << SettingsTab::members << SettingsTab::activity;
    if (app.canEdit())
        tabs << SettingsTab::sources;
    return tabs;
}

SettingsTab SettingsView::currentTab() const
{
    const int index = m_tabs->currentIndex();
    return index >= 0 && index < m_shown.size() ? m_shown.at(index) : SettingsTab::general;
}

void SettingsView::followStoredTab()
{
    const SettingsTab stored = m_env.defaults ? storedSettingsTab(*m_env.defaults) : SettingsTab::general;
    // A remembered tab that is not shown leaves the setting alone and shows General.
    const qsizetype index = m_shown.indexOf(stored);
    m_rebuilding = true;
    // indexOf gives -1 for a tab that is not shown, and qMax turns that into 0, the place of
    // General.
    m_tabs->setCurrentIndex(int(qMax<qsizetype>(0, index)));
    m_rebuilding = false;
}

void SettingsView::rebuild()
{
    const QList<SettingsTab> tabs = shownTabs();
    // An unchanged list keeps the live pages and their state. On the first call m_shown is empty
    // while the new list has at least General, so the pages get built.
    if (tabs == m_shown && m_tabs->count() == tabs.size())
        return;
    m_rebuilding = true;
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        // removeTab takes a page out without deleting it. The deletion waits for the event loop,
        // should this run inside a call from that page.
        page->deleteLater();
    }
    m_shown = tabs;
    for (SettingsTab tab : tabs)
        m_tabs->addTab(makePage(tab), symbolIcon(tabSymbol(tab)), tabLabel(tab));
    m_rebuilding = false;
    // Needs the new m_shown, and comes after the flag is cleared because it sets and clears the
    // flag itself.
    followStoredTab();
}

QWidget *SettingsView::makePage(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return new GeneralSettingsView(m_env);
    case SettingsTab::claude:
        return new ClaudeSettingsView(m_env);
    case SettingsTab::routines:
        return new RoutinesSettingsView(m_env);
    case SettingsTab::members:
        return new MembersSettingsView(m_env);
    case SettingsTab::activity:
        return new ActivitySettingsView(m_env);
    case SettingsTab::sources:
        return new SourcesSettingsView(m_env);
    }
    return nullptr;
}

} // namespace wenlo
