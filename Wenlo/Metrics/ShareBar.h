#pragma once

// What share of a whole one part is: a faint fixed-width track with a
// stronger fill from its leading edge.

#include <QWidget>

namespace wenlo {

class ShareBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal trackWidth = 120;
    static constexpr qreal barHeight = 6;
    static constexpr qreal minimumFill = 3;

    // `share` as the caller computed it: negative, above 1 or not a number too.
    explicit ShareBar(double share, QWidget *parent = nullptr);

    double share() const { return m_share; }
    // Between 3 and 120 whatever the share: a stub for none, a full track
    // for more than the whole, a stub for a share that is not a number.
    static qreal fillWidth(double share);
    // The share unclamped, as a whole percentage of the current locale.
    static QString shareLabel(double share);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double m_share;
};

} // namespace wenlo
