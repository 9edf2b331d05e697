/*
 * Draws a tool kind's icon by hand and pairs a small symbol with a title in a label. ToolIcon
 * keeps just the kind and looks up symbol and colours at each paint, while VisibilityLabel passes
 * its values to two child labels and remembers the symbol to avoid rendering it again.
 */
#include "Sources/ToolIcon.h"

#include "Common/Brand.h"
#include "Common/Symbols.h"
#include "WenloKit/Domain/Connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace wenlo {

ToolIcon::ToolIcon(const QString &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setFixedSize(30, 30);
}

void ToolIcon::setKind(const QString &kind)
{
    // An unchanged kind costs no repaint, so callers may set it freely on each refresh.
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

void ToolIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is taken from the palette at paint time, so a switch between light and dark needs
    // no stored state.
    const QColor accent = brandColor(BrandColor::accent, palette());
    QColor fill = accent;
    fill.setAlphaF(0.10);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(square, fill);
    // A 14-pixel symbol at offset 8 leaves 8 pixels on the far side too: 8 + 14 + 8 = 30, the
    // fixed size of the widget.
    const QRect symbol(QPoint(8, 8), QSize(14, 14));
    symbolIcon(connectorSymbol(m_kind), accent).paint(&painter, symbol);
}

VisibilityLabel::VisibilityLabel(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    m_title->setTextFormat(Qt::PlainText);
    setForeground(m_title, Foreground::secondary);
    m_icon->setObjectName(QStringLiteral("visibilityIcon"));
    m_title->setObjectName(QStringLiteral("visibilityTitle"));
}

void VisibilityLabel::setLabel(const QString &symbol, const QString &title)
{
    // The title is set before the early return, because it can change while the symbol stays the
    // same.
    m_title->setText(title);
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // The small image scale: a little under the text's own height.
    const int size = QFontMetrics(font()).ascent();
    setToneSymbol(m_icon, symbol, size, Foreground::secondary);
}

QString VisibilityLabel::title() const
{
    return m_title->text();
}

} // namespace wenlo
