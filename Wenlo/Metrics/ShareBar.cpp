/*
 * Paints a share as a small bar of fixed size and offers it to assistive technology as a
 * percentage. The share is kept as given: fillWidth() limits it only for painting, while
 * shareLabel() words the same value unlimited, so a bar that looks full can still read as more
 * than the whole.
 */
#include "Metrics/ShareBar.h"

#include "WenloKit/Support/Formatting.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace wenlo {

ShareBar::ShareBar(double share, QWidget *parent)
    : QWidget(parent)
    , m_share(share)
{
    setObjectName(QStringLiteral("shareBar"));
    setFixedSize(sizeHint());
    setAccessibleName(shareLabel(m_share));
}

qreal ShareBar::fillWidth(double share)
{
    if (share <= 0)
        return minimumFill;
    if (share > 1)
        return trackWidth;
    // A share that is not a number lands here; the product is not one either.
    const qreal width = trackWidth * share;
    // Small shares are raised to the stub: 0.01 gives 1.2 and is drawn as 3, while 0.5 gives 60.
    // NaN is tested first because std::max would return it when it is the first argument.
    return std::isnan(width) ? minimumFill : std::max(width, minimumFill);
}

QString ShareBar::shareLabel(double share)
{
    if (std::isnan(share))
        return QStringLiteral("–");
    return format::percent(share, QLocale());
}

QSize ShareBar::sizeHint() const
{
    return {int(trackWidth), int(barHeight)};
}

void ShareBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange)
        setAccessibleName(shareLabel(m_share));
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor colour = palette().color(QPalette::WindowText);
    const qreal top = (height() - barHeight) / 2;
    const qreal radius = barHeight / 2;
    colour.setAlphaF(0.08);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0, top, trackWidth, barHeight), radius, radius);
    colour.setAlphaF(0.45);
    painter.setBrush(colour);
    const qreal fill = fillWidth(m_share);
    // In a right-to-left layout the fill ends at the track's right edge: a share of 0.25 is 30
    // wide and starts at 90.
    const qreal x = layoutDirection() == Qt::RightToLeft ? trackWidth - fill : 0;
    painter.drawRoundedRect(QRectF(x, top, fill, barHeight), radius, radius);
}

} // namespace wenlo
