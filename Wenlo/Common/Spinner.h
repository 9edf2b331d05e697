#pragma once

// A small busy indicator, painted, centred in whatever space it is given.
// Tests switch animations off through setAnimationsEnabled(false).

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

namespace wenlo {

// The one switch for animations; tests turn it off.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

// It turns only while some of it can be seen: a paint starts it, and it
// stops once hidden or out of its parents' sight (an index widget an item
// view keeps outside its viewport, a page behind another), or once its
// window is minimised or no longer exposed (covered, where the platform
// says so), where turning would wake the program for nothing. A turn
// repaints only the ring.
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void timerEvent(QTimerEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    // Whether its window is on screen: not minimised, and exposed.
    bool windowShown() const;

    QBasicTimer m_turn;
    // The window whose minimising and restoring it follows.
    QPointer<QWidget> m_window;
    int m_step = 0;
};

} // namespace wenlo
