#pragma once

// Places its widgets left to right at their preferred widths and starts a
// new row when the next one would not fit; rows are aligned left, centred or
// right, and the layout asks for the height its rows take at a given width.

#include <QLayout>
#include <QList>

namespace wenlo {

class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(int spacing, Qt::Alignment rowAlignment = Qt::AlignLeft, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Removes and deletes every widget.
    void clear();

private:
    // Lays the items out in `rect`; moves them only when `apply`. Returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    Qt::Alignment m_rowAlignment;
};

} // namespace wenlo
