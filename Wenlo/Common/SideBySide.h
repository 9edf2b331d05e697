#pragma once

// Widgets side by side in equal shares of the width while each fits its
// share; one above the other, each the whole width, once one would not.

#include <QLayout>
#include <QList>

namespace wenlo {

class SideBySideLayout : public QLayout
{
public:
    explicit SideBySideLayout(int spacing, QWidget *parent = nullptr);
    ~SideBySideLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // Whether the widgets stand side by side at `width`, margins included.
    bool isSideBySide(int width) const;

private:
    QList<QLayoutItem *> shownItems() const;
    // Each widget's share of `width` (margins removed) when side by side.
    int share(int width, qsizetype items) const;
    static int heightAt(const QLayoutItem *item, int width);

    QList<QLayoutItem *> m_items;
};

} // namespace wenlo
