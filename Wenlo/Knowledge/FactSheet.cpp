/*
 * Turns groups of facts into cards of clickable rows and sends a click on to the app's selection.
 * The sheet keeps the groups it was last given and, when they differ, throws away its blocks and
 * builds new ones, so a row is not updated in place. Each row copies its fact into its click
 * handler, which calls open() on the sheet. Rows draw only their hover fill; the card beneath them
 * draws the background and the dividers, reading the rows' geometry at paint time.
 */
#include "FactSheet.h"

#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/PlainText.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A fixed width lines the statements up from row to row and card to card: each starts at 12 (row
// margin) + 210 + 16 (spacing) = 238 pixels from the row's left edge.
constexpr int labelWidth = 210;
constexpr int symbolSize = 14;

// The fact's symbol and label, cut on one line within the label column.
QWidget *makeFactLabel(const KnowledgeMap::Fact &fact, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedWidth(labelWidth);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *symbol = new QLabel(box);
    setToneSymbol(symbol, fact.symbol, symbolSize);
    symbol->setFixedSize(symbolSize, symbolSize);
    auto *text = new QLabel(box);
    text->setObjectName(QStringLiteral("factLabel"));
    text->setTextFormat(Qt::PlainText);
    text->setFont(brandFont(TextStyle::body));
    setForeground(text, Foreground::secondary);
    // What is left for the text once the symbol and the gap are taken: 210 - 14 - 6 = 190 pixels.
    // The font has to be set before the label is measured and cut to this width.
    const int room = labelWidth - symbolSize - layout->spacing();
    text->setText(text->fontMetrics().elidedText(fact.label, Qt::ElideRight, room));
    // The tooltip holds the full label, whether or not the shown one was cut.
    text->setToolTip(plainToolTip(fact.label));
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(text, 1, Qt::AlignTop);
    return box;
}

} // namespace

FactSheet::FactSheet(Environment environment, Groups groups, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_groups(std::move(groups))
{
    setObjectName(QStringLiteral("factSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    // The layout must be installed by now, since rebuild() fetches it back through layout().
    rebuild();
}

void FactSheet::setGroups(Groups groups)
{
    // Equal groups leave the rows alone, so a reload without changes does not drop the hover state
    // or rebuild widgets under the pointer.
    if (groups == m_groups)
        return;
    m_groups = std::move(groups);
    rebuild();
}

void FactSheet::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // A row's click can bring new groups: its block goes once the click returns.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *block = item->widget()) {
            // Hiding and unparenting take the old block off the sheet at once, while its deletion
            // waits for the event loop. Deleting it here could destroy the row whose click is
            // still being handled.
            block->hide();
            block->setParent(nullptr);
            block->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting that does not delete the widget it
        // held; the two need separate clean-up.
        delete item;
    }
    for (const auto &[group, facts] : std::as_const(m_groups)) {
        auto *block = new QWidget(this);
        block->setObjectName(QStringLiteral("factGroup.") + wireString(group));
        auto *blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(8);
        blockLayout->addWidget(new SectionLabel(typeGroupTitle(group), block));
        auto *card = new FactCard(block);
        for (const KnowledgeMap::Fact &fact : facts) {
            auto *row = new FactRow(fact, card);
            // The fact is captured by value, as setGroups() may replace m_groups while this row
            // lives. open() takes a reference to this copy and reads it again after changing the
            // selection, so it must not point into the list.
            connect(row, &QAbstractButton::clicked, this, [this, fact] { open(fact); });
            card->addRow(row);
        }
        blockLayout->addWidget(card);
        layout->addWidget(block);
    }
}

// Does nothing without an app. A fact without an entry ID stops at its type and sets no entry.
void FactSheet::open(const KnowledgeMap::Fact &fact)
{
    if (!m_env.app)
        return;
    m_env.app->setSelection(SidebarItem::type(fact.typeKey));
    if (fact.entryID)
        m_env.app->setSelectedEntityID(fact.entryID);
}

FactRow::FactRow(const KnowledgeMap::Fact &fact, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("fact.") + fact.id());
    setAccessibleName(fact.label);
    setCursor(Qt::PointingHandCursor);
    // As tall as its pieces, never stretched by a taller page.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A narrower row wraps its statement onto a second line and needs more height, so the row has
    // to report its height for a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(16);
    layout->addWidget(makeFactLabel(fact, this), 0, Qt::AlignTop);
    auto *statement = new ClampedLabel(fact.text, 2, this);
    statement->setObjectName(QStringLiteral("factText"));
    statement->setFont(brandFont(TextStyle::body));
    statement->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its width comes from the row; its height from the lines it wraps to.
    QSizePolicy fill(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Ignoring the width hint keeps a long statement from widening the row; it takes what the
    // label and the chevron leave.
    fill.setHeightForWidth(true);
    statement->setSizePolicy(fill);
    // Never taller than its two lines, whatever width a layout tries first.
    statement->setMaximumHeight(2 * statement->fontMetrics().lineSpacing() + 4);
    // The cap above comes from the font: with a line spacing of 16 it is 2 * 16 + 4 = 36 pixels.
    // The stretch of 1 gives the statement the spare width.
    layout->addWidget(statement, 1);
    auto *chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("factChevron"));
    setToneSymbol(chevron, QStringLiteral("chevron.right"), textStyleSize(TextStyle::caption), Foreground::tertiary);
    // Hidden, it keeps its place, so the row does not change width on hover.
    QSizePolicy keep = chevron->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    chevron->setSizePolicy(keep);
    chevron->setVisible(false);
    layout->addWidget(chevron, 0, Qt::AlignVCenter);
    m_chevron = chevron;
    // The whole row takes the clicks, not the pieces on it.
    for (QWidget *piece : findChildren<QWidget *>())
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FactRow::setHovering(bool hovering)
{
    // A repeated enter or leave changes nothing and costs no repaint.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    m_chevron->setVisible(hovering);
    update();
}

void FactRow::enterEvent(QEnterEvent *)
{
    setHovering(true);
}

void FactRow::leaveEvent(QEvent *)
{
    setHovering(false);
}

void FactRow::paintEvent(QPaintEvent *)
{
    // Without the pointer the row paints nothing, and the card shows through.
    if (!m_hovering)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    // Five percent of the text colour, so the fill darkens a light card and lightens a dark one.
    fill.setAlphaF(0.05);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, fill);
}

FactCard::FactCard(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // No spacing of its own: addRow() puts in the single pixel between rows, and paintEvent()
    // counts on it.
    layout->setSpacing(0);
}

void FactCard::addRow(FactRow *row)
{
    // One pixel between rows for the divider.
    if (!m_rows.isEmpty())
        static_cast<QVBoxLayout *>(layout())->addSpacing(1);
    m_rows.append(row);
    layout()->addWidget(row);
}

void FactCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 12, palette());
    painter.setPen(QPen(brandColor(BrandColor::border, palette()), 1));
    // Starts at the second row, so one row or none gives no divider.
    for (qsizetype i = 1; i < m_rows.size(); ++i) {
        const QRect row = m_rows[i]->geometry();
        // The middle of the spare pixel above the row. With a first row at 4 and 40 high, the gap
        // is pixel 44, the next row's top is 45 and the line runs at 44.5.
        const qreal y = row.top() - 0.5;
        // The left inset equals the row's own margin, so the divider starts under the label.
        // QRect::right() is one less than the true edge, hence the + 1.
        painter.drawLine(QPointF(row.left() + 12, y), QPointF(row.right() + 1, y));
    }
}

} // namespace wenlo
