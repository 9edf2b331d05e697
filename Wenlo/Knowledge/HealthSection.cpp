/*
 * Lays out entry rows under a titled header and draws a small text button with a symbol. A section
 * passes its rows to its card, which stays hidden until the first one arrives and paints the
 * background and dividers from the rows' geometry. An entry row keeps its full texts apart from
 * its labels and cuts them afresh whenever its width or detail changes. Its button selects the
 * entry through the app, which must therefore be present in the environment.
 */
#include "Knowledge/HealthSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The small control size: controls beside the rows' text, not above it.
void makeSmall(QWidget *control)
{
    control->setFont(brandFont(TextStyle::footnote));
}

} // namespace

HealthCard::HealthCard(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

// Takes the row over as a child. m_rows keeps the same order as the layout, which paintEvent()
// needs to find the gaps between neighbours.
void HealthCard::addRow(QWidget *row)
{
    row->setParent(this);
    // A pixel between rows for the divider.
    if (!m_rows.isEmpty())
        m_layout->addSpacing(1);
    m_layout->addWidget(row);
    m_rows.append(row);
    update();
}

void HealthCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 12, palette());
    painter.setPen(QPen(brandColor(BrandColor::border, palette()), 1));
    // The last row is left out, and with one row or none the loop does not run.
    for (qsizetype i = 0; i + 1 < m_rows.size(); ++i) {
        // The middle of the pixel left free below the row: a row at 0 and 40 high has bottom() 39,
        // the gap is pixel 40, and the line runs at 40.5.
        const qreal y = m_rows[i]->geometry().bottom() + 1.5;
        painter.drawLine(QPointF(12, y), QPointF(width(), y));
    }
}

HealthSection::HealthSection(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_detail(new QLabel(detail, this))
    , m_header(new QHBoxLayout)
    , m_card(new HealthCard(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Titles and details carry type names.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::headline));
    texts->addWidget(m_title);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setFont(brandFont(TextStyle::callout));
    m_detail->setWordWrap(true);
    setForeground(m_detail, Foreground::secondary);
    texts->addWidget(m_detail);

    m_header->setSpacing(8);
    // The stretch goes to the texts, which pushes a control added later by setAction() to the
    // trailing end.
    m_header->addLayout(texts, 1);
    layout->addLayout(m_header);

    // An empty card would still paint its background, so it stays hidden until addRow() shows it.
    m_card->hide();
    layout->addWidget(m_card);
}

// The section owns its control: the earlier one is deleted, which also takes it out of the header.
// Null leaves the header without a control.
void HealthSection::setAction(QWidget *action)
{
    delete m_action;
    m_action = action;
    if (action)
        m_header->addWidget(action, 0, Qt::AlignTop);
}

void HealthSection::setDetail(const QString &detail)
{
    m_detail->setText(detail);
}

void HealthSection::addRow(QWidget *row)
{
    m_card->addRow(row);
    m_card->show();
}

QString HealthSection::title() const
{
    return m_title->text();
}

QString HealthSection::detail() const
{
    return m_detail->text();
}

EntryRow::EntryRow(Environment environment, Entity entity, const QString &detail, QWidget *accessory, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
    , m_detailText(detail)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_accessory(accessory)
    , m_open(new QPushButton(AppText::tr("Open"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setTextFormat(Qt::PlainText);
    // A label without word wrap asks for at least its text's width, which would stop the row from
    // shrinking below the text it shows now. A minimum of 1 lifts that limit, and elide() then
    // cuts the text to the new width.
    m_title->setMinimumWidth(1);
    texts->addWidget(m_title);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setFont(brandFont(TextStyle::caption));
    m_detail->setMinimumWidth(1);
    setForeground(m_detail, Foreground::secondary);
    texts->addWidget(m_detail);
    // The texts give way to the controls; each is cut to one line.
    layout->addLayout(texts, 1);

    if (m_accessory) {
        // The row takes ownership of the accessory, and gives it the same small font as the "Open"
        // button.
        m_accessory->setParent(this);
        makeSmall(m_accessory);
        layout->addWidget(m_accessory);
    }
    makeSmall(m_open);
    layout->addWidget(m_open);
    connect(m_open, &QPushButton::clicked, this, &EntryRow::open);
    // The labels have no laid-out width yet, so this is a first cut; resizeEvent() repeats it once
    // the row gets its size.
    elide();
}

QString EntryRow::shownTitle() const
{
    return m_title->text();
}

QString EntryRow::shownDetail() const
{
    return m_detail->text();
}

void EntryRow::setDetail(const QString &detail)
{
    if (detail == m_detailText)
        return;
    // The uncut text is kept, so that a row made wider later can show more of it.
    m_detailText = detail;
    elide();
}

void EntryRow::open()
{
    // The list first: choosing it would otherwise not keep the entry.
    m_env.app->setSelection(SidebarItem::type(m_entity.typeKey));
    m_env.app->setSelectedEntityID(m_entity.id);
}

void EntryRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout handles a resize before this handler runs, so the labels already have their new
    // widths here.
    elide();
}

// Cuts from the stored texts and not from the labels, which may already be shortened; otherwise a
// widened row could never get its words back.
void EntryRow::elide()
{
    // Line breaks in a title would make a second line.
    const QString title = m_entity.title.simplified();
    const QString detail = m_detailText.simplified();
    // Both labels share one column, so the title's width serves for the detail too.
    const int width = qMax(1, m_title->width());
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, width));
    m_detail->setText(m_detail->fontMetrics().elidedText(detail, Qt::ElideRight, width));
    // Only a cut title gets a tooltip. The comparison uses the simplified title, so line breaks
    // alone do not count as a cut.
    m_title->setToolTip(title == m_title->text() ? QString() : plainToolTip(title));
}

ChatSuggestion::ChatSuggestion(const QString &symbol, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    // The title stays in text() even when only the symbol is drawn, where it becomes the tooltip.
    setText(title);
    setFont(brandFont(TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void ChatSuggestion::setIconOnly(bool iconOnly)
{
    if (m_iconOnly == iconOnly)
        return;
    m_iconOnly = iconOnly;
    setToolTip(iconOnly ? plainToolTip(text()) : QString());
    // The size policy is fixed, so the button changes width only when the layout asks for the size
    // hint again.
    updateGeometry();
    update();
}

QColor ChatSuggestion::titleColor() const
{
    // A disabled button keeps the plain colour even with the pointer over it.
    if (m_hovering && isEnabled())
        return brandColor(BrandColor::accent, palette());
    return foreground(Foreground::primary, palette());
}

int ChatSuggestion::iconSize() const
{
    // The symbol is as tall as a line of the title and follows the font.
    return fontMetrics().height();
}

QSize ChatSuggestion::sizeHint() const
{
    const int icon = iconSize();
    if (m_iconOnly)
        return {icon + 4, icon + 4};
    // With a font height of 16 and a title 50 wide this gives 16 + 6 + 50 + 4 = 76 by 20 pixels;
    // the symbol alone takes 20 by 20. paintEvent() must keep to the same margins and gap.
    return {icon + 6 + fontMetrics().horizontalAdvance(text()) + 4, icon + 4};
}

void ChatSuggestion::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Set before anything is drawn, so the symbol and the title fade together.
    painter.setOpacity(shownOpacity());
    const int icon = iconSize();
    const QRect iconRect(2, (height() - icon) / 2, icon, icon);
    symbolIcon(m_symbol, brandColor(BrandColor::accent, palette())).paint(&painter, iconRect);
    if (m_iconOnly)
        return;
    painter.setPen(titleColor());
    painter.setFont(font());
    // For a 16 pixel symbol at 2, right() is 17 and the text starts at 24, 6 pixels after the
    // symbol. In the 76 pixel button above, 52 remain for a 50 pixel title.
    const QRect textRect(iconRect.right() + 7, 0, width() - iconRect.right() - 7, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void ChatSuggestion::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChatSuggestion::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChatSuggestion::changeEvent(QEvent *event)
{
    // The enabled state decides both the opacity and the hover colour.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace wenlo
