/*
 * Small widgets that draw themselves with the brand's colours and fonts, plus a few factory
 * functions for ready-made lines and buttons. Colours are looked up from the widget's palette
 * inside each paint event, so a repaint after a palette change picks up the new ones; symbolLine()
 * instead fixes the colour its caller passes. Where text decides a size, measuring and painting
 * share the same helper or the same paddings, and a change to one side must be made on the other.
 * ToolbarRow works in a loop with its layout: a resize or layout request leads to a new fit, which
 * may restyle the buttons and so request layout again. ActionList stacks ActionRow widgets and
 * draws the card and dividers beneath them.
 */
#include "BrandViews.h"

#include "Common/PlainText.h"
#include "Common/Symbols.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QPainterPath roundedSquare(qreal x, qreal y, qreal side, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, side, side), radius, radius);
    return path;
}

} // namespace

// MARK: WenloMark

WenloMark::WenloMark(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName({}); // Decorative.
}

// Static so that WenloLogo can draw the same mark inside its own widget. The scale comes from the
// width alone, hence the need for a square `rect`: at 32 pixels one unit is 0.5, and the 12-unit
// cells are 6 pixels wide.
void WenloMark::paint(QPainter &painter, const QRectF &rect, const QPalette &palette)
{
    // The painter belongs to the caller, which may go on drawing with it as WenloLogo does, so the
    // translation, pen, brush and render hint are undone at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal u = rect.width() / 64.0;
    painter.translate(rect.topLeft());
    painter.fillPath(roundedSquare(0, 0, 64 * u, 14 * u), brandColor(BrandColor::accent, palette));
    const QColor light = brandColor(BrandColor::markLight, palette);
    // Filled and outlined cells together make a three by three grid with a step of 16 units,
    // starting at 10.
    for (const QPointF cell : {QPointF(10, 10), QPointF(42, 10), QPointF(10, 26), QPointF(42, 26), QPointF(26, 42)})
        painter.fillPath(roundedSquare(cell.x() * u, cell.y() * u, 12 * u, 1.5 * u), light);
    QColor open = light;
    open.setAlphaF(0.6);
    painter.setPen(QPen(open, 1.5 * u));
    painter.setBrush(Qt::NoBrush);
    // Outlined cells are inset by half their 1.5-unit pen so that they cover the same area as the
    // filled ones: 10.75 - 0.75 = 10 on the near side and 10.75 + 10.5 + 0.75 = 22 on the far
    // side, just as 10 + 12.
    for (const QPointF cell :
        {QPointF(26.75, 10.75), QPointF(26.75, 26.75), QPointF(10.75, 42.75), QPointF(42.75, 42.75)})
        painter.drawPath(roundedSquare(cell.x() * u, cell.y() * u, 10.5 * u, 1.2 * u));
    painter.restore();
}

void WenloMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int side = qMin(width(), height());
    paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), palette());
}

// MARK: WenloLogo

WenloLogo::WenloLogo(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setAccessibleName(QStringLiteral("Wenlo"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Used for both measuring and painting, so the word always fits the hint. Everything scales with
// the mark: a size of 100 gives 86-pixel letters set 3.01 pixels closer together.
QFont WenloLogo::wordFont() const
{
    QFont font(textFamily());
    font.setPixelSize(qRound(0.86 * m_size));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.035 * 0.86 * m_size);
    return font;
}

QSize WenloLogo::sizeHint() const
{
    const QFontMetricsF metrics(wordFont());
    // Mark, gap and word: a size of 50 takes 50 + 17 pixels before the word starts. paintEvent()
    // places the word with the same 0.34 factor.
    const qreal width = m_size + 0.34 * m_size + metrics.horizontalAdvance(QStringLiteral("wenlo"));
    return {qCeil(width), qMax(m_size, qCeil(metrics.height()))};
}

void WenloLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The widget can be taller than the mark when the word's font needs more height; at a size of
    // 20 in a height of 26 the mark starts at 3.
    const qreal top = (height() - m_size) / 2.0;
    WenloMark::paint(painter, QRectF(0, top, m_size, m_size), palette());
    painter.setFont(wordFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF textRect(m_size + 0.34 * m_size, 0, width(), height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("wenlo"));
}

// MARK: SectionLabel

SectionLabel::SectionLabel(const QString &title, QWidget *parent) : QLabel(title.toUpper(), parent)
{
    // Plain text keeps a title containing markup characters from being read as rich text. The
    // upper-casing happens once, in the initialiser above; a later setText() shows its text as
    // given.
    setTextFormat(Qt::PlainText);
    QFont font = brandFont(TextStyle::caption, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(font);
    setForeground(this, Foreground::secondary);
}

// MARK: SymbolLine

QWidget *symbolLine(const QString &name, const QString &symbol, const QString &text, const QColor &color, bool selectable,
    QWidget *parent)
{
    // The line belongs to `parent`, or to the caller when that is null. The pixmap and text colour
    // are fixed here, so a switch between light and dark needs a new line or new colours.
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel(line);
    icon->setObjectName(QStringLiteral("symbol"));
    // Keeps the symbol's name readable on the label, since the pixmap alone no longer tells which
    // symbol it shows.
    icon->setProperty("symbol", symbol);
    icon->setPixmap(symbolIcon(symbol, color).pixmap(14, 14));
    // Top alignment keeps the symbol beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new QLabel(line);
    label->setObjectName(QStringLiteral("text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    // Only the text role is replaced in a copy of the palette; the other roles stay as they were.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(label, 1);
    return line;
}

// MARK: LabeledToolbarButton

QFrame *makeDivider(QWidget *parent, QPalette::ColorRole role)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    // A plain frame draws its line in the widget's foreground role, which is what lets `role`
    // choose the colour and follow the palette.
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(role);
    return line;
}

QToolButton *makeLabeledToolbarButton(const QString &title, const QString &symbol, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The title is set even though a narrow ToolbarRow shows only the icon: the row measures with
    // it, and the tooltip and accessible name still carry it then.
    button->setText(title);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setIcon(symbolIcon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setContentsMargins(8, 0, 8, 0);
    return button;
}

// MARK: ToolbarRow

ToolbarRow::ToolbarRow(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this)), m_measure(new QToolButton(this))
{
    setObjectName(QStringLiteral("toolbarRow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    // The leading stretch takes the spare width and pushes the buttons added after it to the
    // trailing side.
    m_layout->addStretch(1);
    // An explicit hide keeps this child from appearing with the row. It also makes its geometry
    // updates do nothing, so measuring inside a layout request does not cause another one.
    m_measure->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The row becomes the button's parent. The button must get the current style here, because fit()
// restyles buttons only when the titles switch on or off. The list keeps plain pointers and
// nothing takes them out, so an added button has to live as long as the row is in use.
void ToolbarRow::addButton(QToolButton *button)
{
    button->setParent(this);
    button->setToolButtonStyle(m_titled ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_layout->addWidget(button);
    m_buttons.append(button);
}

// Starts from the layout's present width and swaps each shown button's present width for its width
// in `style`, leaving the real buttons untouched. With a layout hint of 164 and buttons 90 and 70
// wide that measure 30 each as icons, the result is 164 - 60 - 40 = 64.
int ToolbarRow::widthIn(Qt::ToolButtonStyle style) const
{
    int width = m_layout->sizeHint().width();
    for (const QToolButton *button : m_buttons) {
        // Explicitly hidden buttons take no part in the layout's hint, so there is nothing to
        // swap. isVisible() would not do here: it is false for every button until the row itself
        // is on screen.
        if (button->isHidden())
            continue;
        // Whatever affects a button's width has to be copied before the hint is read, as the
        // measuring button still holds the previous button's look.
        m_measure->setFont(button->font());
        m_measure->setIcon(button->icon());
        m_measure->setIconSize(button->iconSize());
        m_measure->setText(button->text());
        m_measure->setPopupMode(button->popupMode());
        m_measure->setAutoRaise(button->autoRaise());
        m_measure->setContentsMargins(button->contentsMargins());
        m_measure->setToolButtonStyle(style);
        width += m_measure->sizeHint().width() - button->sizeHint().width();
    }
    return width;
}

// Asks for the titled width even while only symbols show; otherwise a narrowed row would never ask
// for the room to show its titles again.
QSize ToolbarRow::sizeHint() const
{
    return {widthIn(Qt::ToolButtonTextBesideIcon), m_layout->sizeHint().height()};
}

QSize ToolbarRow::minimumSizeHint() const
{
    return {widthIn(Qt::ToolButtonIconOnly), m_layout->minimumSize().height()};
}

// Compares with the titled width, which does not depend on the style now shown, so the row cannot
// flicker between the two: with a titled width of 164 it shows titles at 164 and symbols at 163.
void ToolbarRow::fit()
{
    const bool titled = width() >= widthIn(Qt::ToolButtonTextBesideIcon);
    // Restyling the buttons requests layout, which leads back here through event(); stopping when
    // nothing changed ends that loop.
    if (titled == m_titled)
        return;
    m_titled = titled;
    for (QToolButton *button : m_buttons)
        button->setToolButtonStyle(titled ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

bool ToolbarRow::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // A button shown, hidden or retitled: the titles may fit now, or no longer.
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return done;
}

void ToolbarRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

// MARK: TextLinkButton

TextLinkButton::TextLinkButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Hides the base class's setText(), which is not virtual: a call through a QAbstractButton pointer
// skips the accessible name set here.
void TextLinkButton::setText(const QString &text)
{
    setLiteralText(this, text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextLinkButton::setWordWrap(bool wraps)
{
    if (wraps == m_wraps)
        return;
    m_wraps = wraps;
    // Wrapping, it gives way in width and takes the height its lines need.
    QSizePolicy policy = sizePolicy();
    // Preferred lets a layout go below the hinted width, where heightForWidth() then supplies the
    // extra lines.
    if (wraps) {
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        policy.setVerticalPolicy(QSizePolicy::Preferred);
    }
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QSize TextLinkButton::sizeHint() const
{
    // Rounded up: a wrapping link breaks a line wider than its room by any fraction.
    const QFontMetricsF metrics(font());
    // The added 2 is one pixel on each side, matched by the inset in paintEvent() and the `width -
    // 2` in heightForWidth(). A text 80.2 pixels wide gives 81 + 2 = 83.
    return {qCeil(metrics.horizontalAdvance(text())) + 2, qCeil(metrics.height()) + 2};
}

namespace {

// A long word breaks where it must, as the words around it do at spaces.
QTextOption linkWrapping()
{
    // heightForWidth() and paintEvent() both use this option; with different wrapping, the painted
    // lines could outgrow the measured height.
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

// Breaks the text as painting will and adds up the line heights: three lines of 17.5 make 52.5,
// rounded up to 53, plus the 2 pixels of inset. The lines get no positions because this layout is
// never drawn.
int TextLinkButton::heightForWidth(int width) const
{
    if (!m_wraps)
        return sizeHint().height();
    QTextLayout layout(text(), font());
    layout.setTextOption(linkWrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Keeps the line width positive when a layout asks about a width of 2 or less.
        line.setLineWidth(qMax(1, width - 2));
        height += line.height();
    }
    layout.endLayout();
    return qCeil(height) + 2;
}

void TextLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = brandColor(BrandColor::accent, palette());
    if (isDown())
        color.setAlphaF(0.6);
    // Comes after the pressed check so that the disabled opacity wins if both apply.
    if (!isEnabled())
        color.setAlphaF(0.4);
    painter.setPen(color);
    painter.setFont(font());
    if (m_wraps) {
        painter.drawText(QRectF(rect()).adjusted(1, 1, -1, -1), text(), linkWrapping());
        return;
    }
    // Narrower than its text only where its layout lets it shrink.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

// MARK: AccentButton

AccentButton::AccentButton(const QString &text, QWidget *parent, bool large) : QPushButton(parent), m_large(large)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
}

void AccentButton::setText(const QString &text)
{
    setLiteralText(this, text);
}

QSize AccentButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int padding = m_large ? 14 : 10;
    int width = metrics.horizontalAdvance(text()) + 2 * padding;
    // The 6 is the gap between icon and text that paintEvent() uses too. A large button with 60
    // pixels of text and a 16-pixel icon is 60 + 28 + 22 = 110 wide.
    if (!icon().isNull())
        width += iconSize().width() + 6;
    // As tall as a plain button of its size beside it: a pair of choices
    // stands even.
    const int plain = QPushButton::sizeHint().height();
    // With a font height of 17 and a plain height of 28, a large button is 31 tall and a small one
    // 28.
    return {width, m_large ? qMax(plain, metrics.height() + 14) : plain};
}

void AccentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = brandColor(BrandColor::accent, palette());
    if (!isEnabled())
        fill.setAlphaF(0.4);
    else if (isDown())
        fill = fill.darker(120);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(path, fill);
    painter.setPen(QColor(0xFBFAF8));
    painter.setFont(font());
    QRect content = rect();
    if (!icon().isNull()) {
        const QFontMetrics metrics(font());
        // Icon and text are centred as one group: 16 + 6 + 78 = 100 pixels in a width of 200 put
        // the icon at 50 and the text at 72.
        const int total = iconSize().width() + 6 + metrics.horizontalAdvance(text());
        const int left = (width() - total) / 2;
        icon().paint(&painter, QRect(left, (height() - iconSize().height()) / 2, iconSize().width(), iconSize().height()));
        content.setLeft(left + iconSize().width() + 6);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
        return;
    }
    painter.drawText(content, Qt::AlignCenter, text());
}

// MARK: ActionRow

namespace {
constexpr int kRowPaddingH = 10;
constexpr int kRowPaddingV = 9;
constexpr int kCircle = 30;
constexpr int kSpacing = 12;
constexpr int kChevronWidth = 12;

// Room left for text between the circle and the chevron; the 8 is the gap before the chevron. A
// row of 320 leaves 320 - 20 - 30 - 12 - 8 - 12 = 238. The floor of 40 keeps the line width usable
// in very narrow rows.
int textColumnWidth(int rowWidth)
{
    return qMax(40, rowWidth - 2 * kRowPaddingH - kCircle - kSpacing - 8 - kChevronWidth);
}

// Lays `text` out in at most `maxLines` lines of `width`, the last one cut
// with an ellipsis.
QStringList linesOf(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just its own part, so that
        // eliding sees whether anything is left over; a remainder that fits comes back unchanged.
        // `maxLines` must be at least 1, since 0 would never match and set no limit.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space at which the line was broken.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
} // namespace

ActionRow::ActionRow(const QString &symbol, const QString &title, const QString &detail, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol), m_detail(detail)
{
    setLiteralText(this, title);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::TabFocus);
}

QSize ActionRow::sizeHint() const
{
    // 320 is only a nominal width; layouts get the height for the real one from heightForWidth().
    return {320, heightForWidth(320)};
}

// Must add up the same parts as paintEvent(). One title line of 16 and a detail of 15 give 16 + 2
// + 15 = 33, plus 18 of padding = 51; the title alone is lower than the circle, so the row is 30 +
// 18 = 48.
int ActionRow::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const int lines = linesOf(text(), font(), textColumnWidth(width), 2).size();
    // An empty title still counts as one line.
    int textHeight = qMax(1, lines) * metrics.lineSpacing();
    if (!m_detail.isEmpty())
        textHeight += 2 + QFontMetrics(brandFont(TextStyle::callout)).lineSpacing();
    return qMax(kCircle, textHeight) + 2 * kRowPaddingV;
}

void ActionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // The hover flag is kept whether or not the row is enabled, so both are checked here.
    if (m_hovering && isEnabled()) {
        QPainterPath hover;
        hover.addRoundedRect(QRectF(rect()), 9, 9);
        QColor tint = palette().color(QPalette::WindowText);
        tint.setAlphaF(0.05);
        painter.fillPath(hover, tint);
    }
    const QColor accent = brandColor(BrandColor::accent, palette());
    QColor circle = accent;
    circle.setAlphaF(0.1);
    const QRectF circleRect(kRowPaddingH, (height() - kCircle) / 2.0, kCircle, kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    painter.drawEllipse(circleRect);
    // An inset of 8 on each side leaves the symbol a square of 14 inside the circle of 30.
    symbolIcon(m_symbol, accent).paint(&painter, circleRect.adjusted(8, 8, -8, -8).toRect());

    // This comes to 52, the offset ActionList::paintEvent() uses as a literal for its dividers;
    // the two must change together.
    const int left = kRowPaddingH + kCircle + kSpacing;
    const int columnWidth = textColumnWidth(width());
    const QFontMetrics metrics(font());
    const QStringList lines = linesOf(text(), font(), columnWidth, 2);
    const QFont detailFont = brandFont(TextStyle::callout);
    int textHeight = lines.size() * metrics.lineSpacing();
    if (!m_detail.isEmpty())
        textHeight += 2 + QFontMetrics(detailFont).lineSpacing();
    // Title and detail are centred as one block, which also holds when the layout gives more
    // height than asked: in a row of 51 a block of 33 starts at 9.
    int y = (height() - textHeight) / 2;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    for (const QString &line : lines) {
        painter.drawText(QRect(left, y, columnWidth, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
    if (!m_detail.isEmpty()) {
        y += 2;
        painter.setFont(detailFont);
        painter.setPen(foreground(Foreground::secondary, palette()));
        const QString detail = QFontMetrics(detailFont).elidedText(m_detail, Qt::ElideRight, columnWidth);
        painter.drawText(QRect(left, y, columnWidth, QFontMetrics(detailFont).lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter, detail);
    }
    const QRect chevron(width() - kRowPaddingH - kChevronWidth, (height() - kChevronWidth) / 2, kChevronWidth,
        kChevronWidth);
    symbolIcon(QStringLiteral("chevron.right"), foreground(Foreground::tertiary, palette())).paint(&painter, chevron);
}

void ActionRow::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    update();
}

void ActionRow::leaveEvent(QEvent *)
{
    m_hovering = false;
    update();
}

void ActionRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, QRectF(rect()), m_radius, palette());
}

// MARK: ActionList

ActionList::ActionList(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    // Keeps the rows, and their hover tint, off the card's border. The dividers end at the same 6
    // pixels from the right edge.
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(0);
}

// The list becomes the row's parent, and the order of calls is the order on screen, which the
// dividers rely on.
void ActionList::addRow(ActionRow *row)
{
    row->setParent(this);
    m_layout->addWidget(row);
    m_rows.append(row);
    update();
}

void ActionList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 12, palette());
    painter.setPen(QPen(brandColor(BrandColor::border, palette()), 1));
    // Starts at 1 because the first row has no line above it. The rows are painted over the list,
    // and the lines show through since a row fills no opaque background.
    for (qsizetype i = 1; i < m_rows.size(); ++i) {
        const int y = m_rows[i]->geometry().top();
        // With the margin of 6 the line starts at 6 + 52 = 58, under the row's text. The half
        // pixel centres the 1-pixel pen on the row's top pixel line: for y = 60 it covers 60 to
        // 61.
        painter.drawLine(QPointF(m_rows[i]->geometry().left() + 52, y + 0.5), QPointF(width() - 6, y + 0.5));
    }
}

} // namespace wenlo
