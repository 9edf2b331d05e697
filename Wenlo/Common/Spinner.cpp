#include "Spinner.h"

#include <QPainter>
#include <QTimerEvent>
#include <QWindow>

namespace wenlo {

namespace {
bool g_animations = true;

// A turn takes 0.9 s in 27 steps: 30 frames a second, plenty for a ring.
constexpr int stepsPerTurn = 27;
constexpr int stepInterval = 900 / stepsPerTurn;
} // namespace

void setAnimationsEnabled(bool enabled)
{
    g_animations = enabled;
}

bool animationsEnabled()
{
    return g_animations;
}

Spinner::Spinner(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Loading"));
}

QRectF Spinner::ring() const
{
    // The pen's width and a pixel of smoothing round the circle.
    const qreal side = 18 + 2.5 + 2;
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

qreal Spinner::angle() const
{
    return 360.0 * m_step / stepsPerTurn;
}

bool Spinner::windowShown() const
{
    const QWidget *top = window();
    if (top->isMinimized())
        return false;
    const QWindow *handle = top->windowHandle();
    return !handle || handle->isExposed();
}

bool Spinner::event(QEvent *event)
{
    // Whatever a subclass paints, a paint means it can be seen.
    if (event->type() == QEvent::Paint && g_animations && !m_turn.isActive() && windowShown())
        m_turn.start(stepInterval, this);
    return QWidget::event(event);
}

bool Spinner::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window may stay exposed (the platform decides), and a
    // restored one is not always painted again: its state says both.
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        if (m_window->isMinimized())
            m_turn.stop();
        else if (isVisible())
            update(ring().toAlignedRect());
    }
    return QWidget::eventFilter(watched, event);
}

void Spinner::showEvent(QShowEvent *)
{
    // Its window is known once it is shown; a spinner moved to another
    // window follows that one.
    QWidget *top = window();
    if (top == m_window || top == this)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    m_window->installEventFilter(this);
}

void Spinner::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_turn.timerId())
        return QWidget::timerEvent(event);
    // Out of sight: the next paint, when it comes back in view, goes on.
    if (visibleRegion().isEmpty() || !windowShown()) {
        m_turn.stop();
        return;
    }
    m_step = (m_step + 1) % stepsPerTurn;
    update(ring().toAlignedRect());
}

void Spinner::hideEvent(QHideEvent *)
{
    m_turn.stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = 2.5;
    const qreal in = pen / 2 + 1;
    const QRectF box = ring().adjusted(in, in, -in, -in);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.12);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    QColor arc = palette().color(QPalette::WindowText);
    arc.setAlphaF(0.55);
    painter.setPen(QPen(arc, pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, int(-angle() * 16), 90 * 16);
}

} // namespace wenlo
