#pragma once

// The main window's first column: the fixed destinations, the workspace's
// entry types in collapsible groups, the business data and the whole
// library; the logo above, the workspace footer below.

#include "Common/Environment.h"
#include "Common/SelectableList.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Guidance/Navigation.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace wenlo {

class ActivityBar;
class WorkspaceFooter;

// The pure rules of the sidebar, apart from the widgets.
namespace Sidebar {

QString toggledKey(); // "sidebarToggledSections"
// Section keys: "Goals and routines", "Identity", "Market", "Organization",
// "Other", "Business data", "Library".
bool isExpanded(const QString &toggled, const QString &key);
// The stored text after setting a section's expansion.
QString setExpanded(const QString &toggled, const QString &key, bool value);
// The Knowledge row's badge and tooltip for a number of new documents.
std::pair<std::optional<QString>, QString> knowledgeBadge(qint64 newDocuments);

// The section key a type group's expansion is stored under (its English title).
QString groupKey(TypeGroup group);

} // namespace Sidebar

// One row: symbol, title and an optional badge; highlighted when chosen.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarRow(SidebarItem item, const QString &title, const QString &symbol, std::optional<QString> badge,
        QWidget *parent = nullptr);
    const SidebarItem &item() const { return m_item; }
    const std::optional<QString> &badge() const { return m_badge; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    SidebarItem m_item;
    QString m_symbol;
    std::optional<QString> m_badge;
    bool m_chosen = false;
};

class SidebarView : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarView(Environment environment, QWidget *parent = nullptr);

    bool isExpanded(const QString &key) const;
    void setExpanded(const QString &key, bool value);
    // The destinations the arrow keys walk, in order.
    QList<SidebarItem> keyboardOrder() const;
    QList<EntityType> visibleTypes() const;
    // Reads the selection as the rows show it (any Review tab is Review).
    std::optional<SidebarItem> shownSelection() const;
    // Writes a row's choice into the model.
    void choose(const SidebarItem &item);
    // The rows now shown.
    QList<SidebarRow *> rows() const;
    SidebarRow *row(const SidebarItem &item) const;
    // The width at which every row shows its whole title, room for a
    // scroll bar included.
    int preferredWidth() const;

Q_SIGNALS:
    void rowsRebuilt();

private:
    void scheduleRebuild();
    void rebuild();
    void followSelection();
    QString toggled() const;
    void addSection(const QString &key, const QString &title, bool collapsible, const QList<SidebarRow *> &rows);
    std::optional<QString> sectionKey(const std::optional<SidebarItem> &item) const;

    Environment m_env;
    // Up and Down walk keyboardOrder().
    SelectableList<SidebarItem> *m_keys;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    ActivityBar *m_activityBar = nullptr;
    WorkspaceFooter *m_footer = nullptr;
    QVBoxLayout *m_layout;
    bool m_rebuildPending = false;
    // The row chosen when the rows were last made: a row chosen since is
    // brought into view.
    std::optional<SidebarItem> m_chosenBefore;
};

} // namespace wenlo
