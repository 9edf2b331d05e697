/*
 * Lays out settings pages as a scrolling column of sections, each a header, a painted card of rows
 * and a footer. Header, card and footer are created once and hidden while they have nothing to
 * show. Rows belong to the section once added, and clearing destroys them.
 */
#include "Settings/SettingsForm.h"

#include "Common/Brand.h"
#include "Common/BrandViews.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int rowInset = 10;

// Paints the card behind its child rows, taking the palette anew at each paint so that a change of
// colours is followed.
class SectionCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 8, palette());
    }
};

} // namespace

SettingsSection::SettingsSection(const QString &header, const QString &footer, QWidget *parent)
    : QWidget(parent)
    , m_header(new QLabel(this))
    , m_card(new SectionCard(this))
    , m_cardLayout(new QVBoxLayout(m_card))
    , m_footer(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_header->setFont(brandFont(TextStyle::body, QFont::DemiBold));
    m_header->setContentsMargins(2, 0, 2, 0);
    m_footer->setFont(brandFont(TextStyle::caption));
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(2, 0, 2, 0);
    setForeground(m_footer, Foreground::secondary);
    m_cardLayout->setContentsMargins(rowInset, 2, rowInset, 2);
    m_cardLayout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_card);
    layout->addWidget(m_footer);
    setHeader(header);
    setFooter(footer);
    // Hidden until addRow() shows it, or an empty section would show a bare card.
    m_card->hide();
}

void SettingsSection::setHeader(const QString &header)
{
    m_header->setText(header);
    m_header->setVisible(!header.isEmpty());
}

void SettingsSection::setFooter(const QString &footer)
{
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}

// Puts a divider before every row but the first, so three rows make five layout items while m_rows
// counts three. The wrapping box gives the row its vertical margins and becomes its parent.
void SettingsSection::addRow(QWidget *row)
{
    if (!m_rows.isEmpty())
        m_cardLayout->addWidget(makeDivider(m_card));
    auto *box = new QWidget(m_card);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 7, 0, 7);
    boxLayout->addWidget(row);
    m_cardLayout->addWidget(box);
    m_rows.append(row);
    m_card->show();
}

// takeAt() gives back the item alone, so the widget has to be deleted too; deleting the box takes
// the row with it. This happens at once: pointers to old rows are dead afterwards, and a row must
// not trigger this from its own signal handler.
void SettingsSection::clearRows()
{
    while (QLayoutItem *item = m_cardLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    m_card->hide();
}

QLabel *makeSettingsErrorLine(QWidget *parent, const char *objectName)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = line->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0392B));
    line->setPalette(red);
    line->hide();
    return line;
}

SettingsForm::SettingsForm(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width, which wrapped text needs, as there is no
    // horizontal scrolling.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(this);
    content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(20, 18, 20, 20);
    m_layout->setSpacing(18);
    // The stretch must stay the last item, because addWidget() inserts just before it: the first
    // widget goes to index 0, the second to index 1.
    m_layout->addStretch(1);
    setWidget(content);
}

void SettingsForm::addSection(SettingsSection *section)
{
    addWidget(section);
}

void SettingsForm::addWidget(QWidget *widget)
{
    // `this->` is needed because the parameter hides the scroll area's own widget().
    widget->setParent(this->widget());
    m_layout->insertWidget(m_layout->count() - 1, widget);
}

} // namespace wenlo
