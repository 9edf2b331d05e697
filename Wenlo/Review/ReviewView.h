#pragma once

// Review: a strip of tab buttons (each with its count) above the list of the
// open tab. The inbox of waiting drafts is the drafts tab's list.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;
class QToolButton;

namespace wenlo {

class SelectableColumn;

// The Review row's badge: the waiting count, "+" when the proposals may be
// more than were loaded; none below 1.
std::optional<QString> reviewBadge(qint64 waiting, bool manyProposals);

// One tab of the strip: its title and, when there is one, its count in
// digits of equal width; the selected tab lies on a faint rounded rectangle.
class ReviewTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    ReviewTabButton(const QString &title, const QString &count, bool isSelected, QWidget *parent = nullptr);

    QString title() const { return text(); }
    QString count() const { return m_count; }
    void setCount(const QString &count);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    int countWidth() const;

    QString m_count;
    bool m_selected;
};

// A Review list: selectable rows over one of the model's lists, whose
// selected row is the model's selection id, the quiet text while it is
// empty, and a Refresh for the window's toolbar.
class ReviewList : public QWidget
{
    Q_OBJECT
public:
    SelectableColumn *column() const { return m_column; }
    // What the window's toolbar would hold; the host places it.
    QToolButton *refreshButton() const { return m_refresh; }

protected:
    using Read = std::function<std::optional<QUuid>()>;
    using Write = std::function<void(std::optional<QUuid>)>;
    ReviewList(Environment environment, Read read, Write write, const QString &refreshName,
        std::function<void()> refresh, QWidget *parent);

    // Adds the rows, in order, to column().
    virtual void fillRows() = 0;
    // Builds the rows anew on the next turn; calls in between add nothing.
    void scheduleRows();
    void buildRows();

    Environment m_env;

private:
    SelectableColumn *m_column;
    QToolButton *m_refresh;
    bool m_rowsPending = false;
};

// The drafts waiting in Review, one row each; the selected one is the
// model's selected draft.
class InboxListView : public ReviewList
{
    Q_OBJECT
public:
    explicit InboxListView(Environment environment, QWidget *parent = nullptr);

    // A draft's second line: what changed while it waited, else what it proposes.
    static QString detail(const Draft &draft, const AppModel &app);

protected:
    void fillRows() override;
};

class ReviewView : public QWidget
{
    Q_OBJECT
public:
    ReviewView(Environment environment, ReviewTab tab, QWidget *parent = nullptr);

    ReviewTab tab() const { return m_tab; }
    // The strip's button for a tab; null when the strip does not list it.
    ReviewTabButton *tabButton(ReviewTab tab) const;
    QWidget *strip() const { return m_strip; }
    QWidget *content() const { return m_content; }

    // The count a tab shows: empty for none, a "+" after the matches while
    // more proposals wait than were loaded.
    static QString countText(const AppModel &app, ReviewTab tab);

    // The column's ideal width, whatever the tab's list would like: moving
    // between tabs never changes the column.
    QSize sizeHint() const override;

private:
    void scheduleRefresh();
    void refreshStrip();

    Environment m_env;
    ReviewTab m_tab;
    QWidget *m_strip;
    std::array<ReviewTabButton *, 5> m_buttons {};
    QWidget *m_content = nullptr;
    bool m_refreshPending = false;
};

} // namespace wenlo
