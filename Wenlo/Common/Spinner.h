#pragma once

// A small busy indicator, painted, centred in whatever space it is given.
// Tests switch animations off through setAnimationsEnabled(false).

#include <QBasicTimer>
#include <QWidget>

namespace wenlo {

// The one switch for animations; tests turn it off.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

// It turns only while some of it can be seen: a paint starts it, and it
// stops once hidden or out of its parents' sight (an index widget an item
// view keeps outside its viewport, a page behind another), where turning
// would wake the program for nothing. A turn repaints only the ring.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }
    bool isTurning() const { return m_turn.isActive(); }

protected:
    // Where the ring is drawn, pen included.
    virtual QRectF ring() const;
    // The arc's start, in degrees.
    qreal angle() const;

    bool event(QEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QBasicTimer m_turn;
    int m_step = 0;
};

} // namespace wenlo
