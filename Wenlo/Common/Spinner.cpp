#include "Spinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace wenlo {

namespace {
bool g_animations = true;
} // namespace

void setAnimationsEnabled(bool enabled)
{
    g_animations = enabled;
}

bool animationsEnabled()
{
    return g_animations;
}

Spinner::Spinner(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setAccessibleName(QStringLiteral("Loading"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(900);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void Spinner::showEvent(QShowEvent *)
{
    if (g_animations)
        m_animation->start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_animation->stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = 18;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.12);
    painter.setPen(QPen(track, 2.5));
    painter.drawEllipse(box);
    QColor arc = palette().color(QPalette::WindowText);
    arc.setAlphaF(0.55);
    painter.setPen(QPen(arc, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, int(-m_angle * 16), 90 * 16);
}

} // namespace wenlo
