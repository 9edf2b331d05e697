/*
 * Nests three levels of widgets: a scrolling column holds sections, a section stacks header, card
 * and footer, and the card lays out rows and paints the lines between them. A row enters through
 * FormSection::addRow(), which sets its margins and shows the card, so rows put straight into the
 * card get neither. Ownership follows the widget tree: what is added belongs to the form from then
 * on. The helpers at the end make labels for such rows and keep a widget's text red through
 * palette changes.
 */
#include "Common/SettingsForm.h"

#include "Common/Brand.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int rowMargin = 10;
constexpr qreal cardRadius = 8;

// Keeps a widget's text red as the appearance changes under it.
class DestructiveTone : public QObject
{
public:
    // As a child of the widget the filter is deleted with it. It colours the widget at once, since
    // no palette event need come before the first paint.
    explicit DestructiveTone(QWidget *widget) : QObject(widget) { apply(widget); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The red is chosen from the palette, so it has to be chosen again when the palette
        // changes, for example from light to dark.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            apply(static_cast<QWidget *>(watched));
        // The event is only observed; returning true would keep the widget from handling its own
        // palette change.
        return false;
    }

    static void apply(QWidget *widget)
    {
        // A lighter red on dark backgrounds and a deeper one on light ones, so that the text stays
        // readable on both.
        const QColor red = isDark(widget->palette()) ? QColor(0xFF, 0x5A, 0x52) : QColor(0xC8, 0x1E, 0x1E);
        QPalette palette = widget->palette();
        // setPalette() below sends another PaletteChange, which comes back through the filter;
        // finding the red already in place ends that round.
        if (palette.color(QPalette::ButtonText) == red && palette.color(QPalette::WindowText) == red)
            return;
        // Buttons draw their text with ButtonText and labels with WindowText, so both are set. The
        // Disabled group is left alone, and a disabled widget keeps its usual faded text.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
                palette.setColor(group, role, red);
        widget->setPalette(palette);
    }
};

} // namespace

FormCard::FormCard(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void FormCard::insertRow(int index, QWidget *row)
{
    // A negative index appends and one past the end is clamped: with three rows, -1 and 9 both
    // give 3. Hidden rows count as positions too.
    m_layout->insertWidget(index < 0 ? m_layout->count() : qMin(index, m_layout->count()), row);
}

int FormCard::rowCount() const
{
    return m_layout->count();
}

void FormCard::clear()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. The rows die at
    // once, unlike in removeRow(), so a row's own signal handler must not end up here.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void FormCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, QRectF(rect()), cardRadius, palette());
    // Smoothing is for the card's round corners; without it the one-pixel lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(brandColor(BrandColor::border, this));
    bool first = true;
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget *row = m_layout->itemAt(i)->widget();
        // Hidden rows get no line: with A, a hidden B and C, only the top of C is marked.
        if (!row || row->isHidden())
            continue;
        if (!first)
            painter.drawLine(rowMargin, row->y(), width() - rowMargin, row->y());
        first = false;
    }
}

FormSection::FormSection(const QString &header, const QString &footer, QWidget *parent)
    : QWidget(parent), m_header(new QLabel(header, this)), m_card(new FormCard(this)), m_footer(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_header->setFont(brandFont(TextStyle::headline));
    m_header->setContentsMargins(rowMargin, 0, rowMargin, 0);
    m_header->setVisible(!header.isEmpty());
    m_footer->setFont(brandFont(TextStyle::caption));
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(rowMargin, 0, rowMargin, 0);
    setForeground(m_footer, Foreground::secondary);
    layout->addWidget(m_header);
    layout->addWidget(m_card);
    layout->addWidget(m_footer);
    setFooter(footer);
    // Hidden until addRow() brings the first row, so an empty section paints no bare card.
    m_card->hide();
}

QWidget *FormSection::addRow(QWidget *row, int index)
{
    // Changing the parent hides a widget, which is why show() follows below.
    row->setParent(m_card);
    if (row->layout())
        row->layout()->setContentsMargins(rowMargin, 7, rowMargin, 7);
    else
        row->setContentsMargins(rowMargin, 7, rowMargin, 7);
    // The margins above went to the row's layout if it has one, so a row must have its layout
    // before it is added.
    m_card->insertRow(index, row);
    // At once, not on the next turn of the loop: rows come and go with the model.
    row->show();
    m_card->show();
    return row;
}

QWidget *FormSection::addLabeledRow(const QString &label, QWidget *value, int index)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    auto *title = new QLabel(label, row);
    title->setObjectName(QStringLiteral("rowLabel"));
    title->setFont(brandFont(TextStyle::body));
    line->addWidget(title);
    line->addStretch(1);
    line->addWidget(value, 0, Qt::AlignVCenter);
    // A screen reader would not connect the value with the title beside it; a name the caller has
    // set is kept.
    if (value->accessibleName().isEmpty())
        value->setAccessibleName(label);
    return addRow(row, index);
}

void FormSection::removeRow(QWidget *row)
{
    row->hide();
    // Without its parent the row leaves the card's layout at once, so rowCount() drops before the
    // deletion, which waits for the event loop and lets a row's own button remove it.
    row->setParent(nullptr);
    row->deleteLater();
}

void FormSection::clearRows()
{
    m_card->clear();
    m_card->hide();
}

void FormSection::setHeader(const QString &text)
{
    m_header->setText(text);
    m_header->setVisible(!text.isEmpty());
}

void FormSection::setFooter(const QString &text)
{
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

SettingsForm::SettingsForm(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 12, 20, 12);
    m_column->setSpacing(14);
    // The stretch goes in first and has to stay the last item, because addWidget() inserts at
    // count() - 1: with two sections the count is 3 and the next goes to index 2.
    m_column->addStretch(1);
    setWidget(content);
}

FormSection *SettingsForm::addSection(const QString &header, const QString &footer)
{
    auto *section = new FormSection(header, footer);
    addWidget(section);
    return section;
}

void SettingsForm::addSection(FormSection *section)
{
    addWidget(section);
}

void SettingsForm::addWidget(QWidget *widget)
{
    // Before the closing stretch, which keeps the sections at the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}

QLabel *makeValueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text shows any markup in a value as it is written instead of rendering it.
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::body));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setForeground(label, Foreground::secondary);
    return label;
}

QLabel *makeSettingsErrorLine(QWidget *parent, const char *objectName)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setDestructive(line);
    line->hide();
    return line;
}

void setDestructive(QWidget *widget)
{
    // Each call installs another filter, so one call per widget is enough.
    widget->installEventFilter(new DestructiveTone(widget));
}

} // namespace wenlo
