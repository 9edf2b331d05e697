/*
 * Draws the capsule badge by hand and assembles the list row from labels. The badge's sizeHint and
 * paintEvent share the same paddings and icon size, so a change to one calculation has to be made
 * in the other. Its colours are read from the palette at each paint, so none are stored that could
 * go stale. The row creates its lock and detail on demand, and their pointers stay null otherwise.
 */
#include "ReviewRow.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int badgePadX = 7;
constexpr int badgePadY = 2;
constexpr int badgeIcon = 11;
constexpr int badgeIconGap = 3;

} // namespace

// MARK: CapsuleBadge

CapsuleBadge::CapsuleBadge(const QString &text, const QString &symbol, qreal fillOpacity, QWidget *parent)
    : QWidget(parent), m_text(text), m_symbol(symbol), m_fillOpacity(fillOpacity)
{
    setObjectName(QStringLiteral("capsuleBadge"));
    setFont(brandFont(TextStyle::caption, QFont::Medium));
    // Fixed both ways, so a layout gives the badge exactly its sizeHint and the capsule never
    // stretches.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize CapsuleBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A text 40 wide takes 40 + 14 = 54, and with a symbol 11 + 3 more, 68 in all.
    int width = metrics.horizontalAdvance(m_text) + 2 * badgePadX;
    if (!m_symbol.isEmpty())
        width += badgeIcon + badgeIconGap;
    return {width, metrics.height() + 2 * badgePadY};
}

void CapsuleBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = foreground(Foreground::quaternary, palette());
    // Scales the alpha the colour already has rather than replacing it, so 1.0 leaves the fill as
    // it is and 0.6 gives the fainter one of PrivateBadge.
    fill.setAlphaF(fill.alphaF() * m_fillOpacity);
    const QRectF shape(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height makes both ends half circles at any font size.
    painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    const QColor ink = foreground(Foreground::secondary, palette());
    int x = badgePadX;
    if (!m_symbol.isEmpty()) {
        const QRect icon(x, (height() - badgeIcon) / 2, badgeIcon, badgeIcon);
        symbolIcon(m_symbol, ink).paint(&painter, icon);
        x += badgeIcon + badgeIconGap;
    }
    painter.setPen(ink);
    // In the badge 68 wide, x is now 7 + 11 + 3 = 21, which leaves 68 - 21 - 7 + 1 = 41 for the
    // text of 40. The extra pixel keeps the text's last edge from being cut.
    painter.drawText(QRect(x, 0, width() - x - badgePadX + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void CapsuleBadge::changeEvent(QEvent *event)
{
    // The hint depends on the font, and the layout has to ask for it again or the badge keeps its
    // old size.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

// MARK: PrivateBadge

PrivateBadge::PrivateBadge(const QString &help, QWidget *parent)
    : CapsuleBadge(AppText::tr("Only you"), QStringLiteral("lock.fill"), 0.6, parent)
{
    // Replaces the name that the base constructor has just set.
    setObjectName(QStringLiteral("privateBadge"));
    setToolTip(help);
}

// MARK: ReviewRow

ReviewRow::ReviewRow(const QString &title, const QString &detail, bool isPrivate, int titleLines, QWidget *parent)
    : QWidget(parent), m_title(new ClampedLabel(title, titleLines, this))
{
    setObjectName(QStringLiteral("reviewRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(3);
    auto *head = new QHBoxLayout;
    head->setSpacing(5);
    m_title->setObjectName(QStringLiteral("rowTitle"));
    QFont titleFont = brandFont(TextStyle::body);
    titleFont.setPixelSize(15);
    m_title->setFont(titleFont);
    // Ignored drops the text's width from the layout's hints, so a long title is cut to the row
    // instead of widening the list.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_title, 1);
    if (isPrivate) {
        m_lock = new QLabel(this);
        m_lock->setObjectName(QStringLiteral("rowLock"));
        setToneSymbol(m_lock, QStringLiteral("lock.fill"), textStyleSize(TextStyle::caption), Foreground::secondary);
        m_lock->setToolTip(AppText::tr("Only you can see this"));
        // Centred on the whole title, also when that runs over several lines; the title's stretch
        // pushes the lock to the right edge.
        head->addWidget(m_lock, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    // Without a detail no label is added, so the row is not left with an empty line and its
    // spacing.
    if (!detail.isEmpty()) {
        m_detail = new ClampedLabel(detail, 1, this);
        m_detail->setObjectName(QStringLiteral("rowDetail"));
        m_detail->setFont(brandFont(TextStyle::callout));
        m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setForeground(m_detail, Foreground::secondary);
        column->addWidget(m_detail);
    }
}

} // namespace wenlo
