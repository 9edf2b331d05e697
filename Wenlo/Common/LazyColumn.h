#pragma once

// Rows one under another in a page that scrolls, made only as they come
// near the view.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

namespace wenlo {

// A column of rows inside the page's scroll area (its nearest scrolling
// ancestor), placed by the column itself at its width.
//
// A row's widget is made the first time the row comes near the view (a
// view's height either side) and is then kept by the row's id: a new list of
// rows keeps every widget whose id stays, and only the rows named as changed
// are made again. A row far from the view is hidden, so it costs no layout.
// Until its widget is made, a row is as tall as the host's estimate.
//
// A column outside any scroll area has nothing to wait for: it makes every
// row at once. Inside one, it makes rows once it is shown.
class LazyColumn : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        QString id;
        // Its height before its widget is made.
        int estimate = 0;
    };
    // Makes the widget of the row at `index` of the host's present rows.
    using Maker = std::function<QWidget *(qsizetype index, QWidget *parent)>;

    explicit LazyColumn(Maker maker, QWidget *parent = nullptr);

    void setSpacing(int spacing);
    // Shows `rows`: a row whose id stays keeps its widget unless its id is
    // in `changed`; the widgets of rows that go are deleted.
    void setRows(const QList<Row> &rows, const QSet<QString> &changed = {});
    // Makes every made row again (what they show depends on something
    // beyond their own value).
    void remakeAll();

    qsizetype rowCount() const { return m_rows.size(); }
    // The widget of row `index`, or null while that row has not come near the view.
    QWidget *rowWidget(qsizetype index) const;
    // The widgets made so far, in row order.
    QList<QWidget *> rowWidgets() const;
    // The row's place in the column, as last laid out.
    QRect rowGeometry(qsizetype index) const;
    // How many widgets have been made since the column was created.
    int madeCount() const { return m_made; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Slot {
        QString id;
        int estimate = 0;
        QWidget *widget = nullptr;
        int height = 0;
        // The width `height` was measured at; -1 while it is an estimate or stale.
        int measuredWidth = -1;
    };
    // The viewport of the scroll area the column is in, or null.
    QWidget *followScrollArea();
    void drop(Slot &slot);
    // Makes and measures the rows near the view and places them; at once.
    void layOut();
    void requestLayOut();

    Maker m_maker;
    QList<Slot> m_rows;
    QList<int> m_tops;
    int m_spacing = 0;
    int m_made = 0;
    bool m_layingOut = false;
    bool m_layOutPending = false;
    QPointer<QWidget> m_viewport;
    QPointer<QObject> m_scrollBar;
};

} // namespace wenlo
