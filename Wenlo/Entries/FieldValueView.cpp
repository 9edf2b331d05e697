/*
 * Builds a read-only widget for one stored value, and lays widgets out in wrapping rows. The
 * constructor and setValue both end in rebuild, which deletes the old content and picks a builder
 * by the value's shape; text goes on to makeText, which picks by kind and falls back to plain or
 * raw text when the text does not parse. The label helpers set format, wrapping and object name
 * together, so callers that want another name or font set it afterwards. The flow layout breaks
 * its rows in one routine, used for measuring and for placing, so both agree for the same width.
 */
#include "Entries/FieldValueView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "Markdown/MarkdownText.h"
#include "Platform/LinkOpener.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Business/MetricDescription.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Routines/RoutineTrigger.h"
#include "WenloKit/Support/Formatting.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimeZone>
#include <QVBoxLayout>

#include <limits>

namespace wenlo {

namespace {

void showPlain(QLabel *label, const QString &text)
{
    label->setText(text);
    // With QLabel's automatic detection a stored "<b>x</b>" would turn bold; plain format shows
    // the characters themselves.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setObjectName(QStringLiteral("fieldText"));
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    showPlain(label, text);
    return label;
}

// Text that is not what its kind promises, shown as stored and selectable.
void showRaw(QLabel *label, const QString &text)
{
    // Must come first: showPlain sets an object name too, and the one set at the end here has to
    // win.
    showPlain(label, text);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(textStyleSize(TextStyle::callout));
    label->setFont(font);
    label->setObjectName(QStringLiteral("fieldRaw"));
}

QLabel *rawLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    showRaw(label, text);
    return label;
}

// The dot of a bullet line: 4 across, its bottom 4 above the first baseline
// of the item beside it.
class BulletDot final : public QWidget
{
public:
    // The height is left open here; it comes from fitTo, which bulletList calls for each new dot.
    explicit BulletDot(QWidget *parent) : QWidget(parent) { setFixedWidth(4); }

    // An ascent of 15 gives a height of 11, and the circle is drawn from 7 to 11, so it ends 4
    // above the baseline when the tops of dot and text line up. The floor of 4 keeps the whole
    // circle visible in a tiny font.
    void fitTo(const QFont &font) { setFixedHeight(qMax(4, QFontMetrics(font).ascent() - 4)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(foreground(Foreground::tertiary, palette()));
        painter.drawEllipse(QRectF(0, height() - 4, 4, 4));
    }
    void changeEvent(QEvent *event) override
    {
        // A font inherited from a parent arrives here too, so the dot follows the baseline when
        // the text size changes.
        if (event->type() == QEvent::FontChange)
            fitTo(font());
        QWidget::changeEvent(event);
    }
};

QWidget *bulletList(const QStringList &items, QWidget *parent)
{
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("fieldList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const QString &item : items) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *dot = new BulletDot(list);
        // The item labels get no font of their own, so the list's font stands in for theirs when
        // the ascent is measured.
        dot->fitTo(list->font());
        row->addWidget(dot, 0, Qt::AlignTop);
        row->addWidget(plainLabel(item, list), 1, Qt::AlignTop);
        column->addLayout(row);
    }
    return list;
}

// Green and red that read on either appearance.
QColor exampleColor(bool positive, const QPalette &palette)
{
    if (isDark(palette))
        return positive ? QColor(0x4c, 0xc7, 0x64) : QColor(0xff, 0x6b, 0x5e);
    return positive ? QColor(0x24, 0x8a, 0x3d) : QColor(0xc4, 0x2b, 0x1c);
}

// "Do" with a checkmark in green, "Don't" with an x in red, caption semibold.
class ExampleHeading final : public QWidget
{
public:
    ExampleHeading(bool positive, QWidget *parent)
        : QWidget(parent), m_positive(positive)
    {
        setObjectName(positive ? QStringLiteral("exampleDoHeading") : QStringLiteral("exampleDontHeading"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_symbol = new QLabel(this);
        m_title = new QLabel(positive ? AppText::tr("Do") : AppText::tr("Don't"), this);
        m_title->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
        row->addWidget(m_symbol);
        row->addWidget(m_title);
        row->addStretch();
        paintColors();
    }
    QString title() const { return m_title->text(); }

protected:
    void changeEvent(QEvent *event) override
    {
        // paintColors changes the palette of the title label, not of this widget, so it does not
        // set off this event again.
        if (event->type() == QEvent::PaletteChange)
            paintColors();
        QWidget::changeEvent(event);
    }

private:
    void paintColors()
    {
        const QColor color = exampleColor(m_positive, palette());
        const int size = textStyleSize(TextStyle::caption);
        // The pixmap has its colour baked in, so it has to be drawn again whenever the palette
        // changes; a palette alone would not recolour it.
        m_symbol->setPixmap(symbolIcon(m_positive ? QStringLiteral("checkmark") : QStringLiteral("xmark"), color)
                                .pixmap(size, size));
        // Starting from the title's own palette leaves its other colour roles as they are.
        QPalette own = m_title->palette();
        own.setColor(QPalette::WindowText, color);
        m_title->setPalette(own);
    }

    bool m_positive;
    QLabel *m_symbol;
    QLabel *m_title;
};

// Do and Don't side by side: a heading over each column, a divider, then
// one row per example.
class ExamplesGrid final : public QWidget
{
public:
    ExamplesGrid(const QList<Example> &examples, QWidget *parent);
};

ExamplesGrid::ExamplesGrid(const QList<Example> &examples, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("examplesGrid"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(28);
    layout->setVerticalSpacing(12);
    // Equal stretch shares spare width evenly, whichever column holds the longer text.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->addWidget(makeExampleHeading(true, this), 0, 0);
    layout->addWidget(makeExampleHeading(false, this), 0, 1);
    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("examplesDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setForeground(divider, Foreground::quaternary);
    layout->addWidget(divider, 1, 0, 1, 2);
    for (qsizetype i = 0; i < examples.size(); ++i) {
        // Rows 0 and 1 hold the headings and the divider, so example 0 goes to row 2 and example 3
        // to row 5.
        const int row = int(i) + 2;
        QLabel *doText = plainLabel(examples.at(i).doText, this);
        // Set after plainLabel, which has already given the label a general name.
        doText->setObjectName(QStringLiteral("exampleDo"));
        QLabel *dontText = plainLabel(examples.at(i).dontText, this);
        dontText->setObjectName(QStringLiteral("exampleDont"));
        setForeground(dontText, Foreground::secondary);
        layout->addWidget(doText, row, 0);
        layout->addWidget(dontText, row, 1);
    }
}

// A metric definition in words, with the model's types for its names; a
// text that is no metric definition shows as stored.
class MetricDefinitionText final : public QLabel
{
public:
    MetricDefinitionText(const AppModel *app, const QString &json, QWidget *parent) : QLabel(parent)
    {
        // Without an app model the description still runs, against an empty list of types; it is a
        // missing result that leads to the raw text.
        const QList<BusinessType> types = app ? app->businessTypes() : QList<BusinessType>();
        const std::optional<QString> words = MetricDescription::describe(json, types);
        if (!words) {
            showRaw(this, json);
            // Leaves here so that the fixed-pitch font and the name from showRaw stay in place.
            return;
        }
        showPlain(this, *words);
        QFont font(textFamily());
        font.setPixelSize(16);
        setFont(font);
        setObjectName(QStringLiteral("fieldMetric"));
    }
};

} // namespace

// Lets other code make the heading while its class stays private to the unnamed namespace.
QWidget *makeExampleHeading(bool positive, QWidget *parent)
{
    return new ExampleHeading(positive, parent);
}

FieldValueView::FieldValueView(Environment environment, FieldValue value, FieldKind kind, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_value(std::move(value)), m_kind(kind)
{
    setObjectName(QStringLiteral("fieldValue"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout has to exist by now, since rebuild adds the content through layout().
    rebuild();
}

void FieldValueView::setValue(FieldValue value, FieldKind kind)
{
    // Keeping the widgets when nothing differs also keeps any text the user has selected in them.
    // The kind counts as well, because the same text can look different under another kind.
    if (value == m_value && kind == m_kind)
        return;
    m_value = std::move(value);
    m_kind = kind;
    rebuild();
}

std::optional<QUrl> FieldValueView::webLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    if (url.scheme() != u"https" && url.scheme() != u"http")
        return std::nullopt;
    return url;
}

std::optional<QUrl> FieldValueView::addressLink(const QString &scheme, const QString &text)
{
    QUrl url;
    url.setScheme(scheme);
    // Decoded: a "%" or "?" in the text is a character of the address, never
    // an escape or the start of a query.
    url.setPath(text, QUrl::DecodedMode);
    // Empty text needs its own test, because a URL that has a scheme and nothing else can still
    // count as valid.
    if (!url.isValid() || text.isEmpty())
        return std::nullopt;
    return url;
}

QString FieldValueView::numberText(double value)
{
    // QLocale() is the application's default locale, so the separators follow the user's settings
    // and not the stored form.
    return format::decimal(value, QLocale());
}

QString FieldValueView::triggerWords(const RoutineTrigger &trigger)
{
    // replace works in place, so each key is copied before its underscores become spaces.
    return trigger.summary([](const QString &key) { return QString(key).replace(u'_', u' '); });
}

void FieldValueView::rebuild()
{
    // Deletes at once, not later, so pointers into the old content are dead from here on. On the
    // first call m_content is null, which delete ignores. The deleted widget also leaves the
    // layout, which therefore holds one item at a time. Each case below has to set m_content anew.
    delete m_content;
    switch (m_value.valueCase()) {
    case FieldValue::Case::text:
        // makeText gets the kind that showsAsLongText returns, not m_kind itself; that result
        // decides whether the text is drawn as Markdown.
        m_content = makeText(*m_value.asText(), m_value.showsAsLongText(m_kind));
        break;
    case FieldValue::Case::number:
        m_content = plainLabel(numberText(*m_value.asNumber()), this);
        m_content->setObjectName(QStringLiteral("fieldNumber"));
        break;
    case FieldValue::Case::list:
        m_content = bulletList(*m_value.asList(), this);
        break;
    case FieldValue::Case::examples:
        m_content = new ExamplesGrid(*m_value.asExamples(), this);
        break;
    }
    layout()->addWidget(m_content);
}

QWidget *FieldValueView::makeLink(const QString &title, const QUrl &url)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *link = new TextLinkButton(title, holder);
    link->setObjectName(QStringLiteral("fieldLink"));
    link->setProperty("url", url);
    // The title may be the host alone, so the tooltip carries the rest of the address.
    link->setToolTip(plainToolTip(url.toDisplayString()));
    // The handler copies the opener pointer and the URL and uses no member of the view. The opener
    // has to outlive the link; with none, the link still shows and a click does nothing.
    LinkOpener *links = m_env.links;
    connect(link, &QAbstractButton::clicked, this, [links, url] {
        if (links)
            links->open(url);
    });
    row->addWidget(link);
    // Takes up the spare width, so that the clickable area ends with the link's text.
    row->addStretch();
    return holder;
}

QWidget *FieldValueView::makeText(const QString &text, FieldKind kind)
{
    switch (kind) {
    case FieldKind::longtext: {
        auto *markdown = new MarkdownText(m_env.links, this);
        markdown->setObjectName(QStringLiteral("fieldMarkdown"));
        markdown->setMarkdown(text);
        return markdown;
    }
    case FieldKind::url:
        if (const auto url = webLink(text))
            return makeLink(url->host(QUrl::FullyEncoded).isEmpty() ? text : url->host(QUrl::FullyEncoded), *url);
        return plainLabel(text, this);
    case FieldKind::email:
    case FieldKind::phone:
        if (const auto url = addressLink(kind == FieldKind::email ? QStringLiteral("mailto") : QStringLiteral("tel"), text))
            return makeLink(text, *url);
        return plainLabel(text, this);
    case FieldKind::date: {
        // One zone serves both parsing and formatting; with two different ones the day shown could
        // be off by one.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (const auto day = CalendarDay::parse(text, zone)) {
            // The skeleton names the parts to show, and the locale decides their order: "March 5"
            // in one, "5 March" in another.
            QLabel *label = plainLabel(format::dateBySkeleton(*day, QStringLiteral("yMMMMd"), zone, QLocale()), this);
            label->setObjectName(QStringLiteral("fieldDate"));
            return label;
        }
        return plainLabel(text, this);
    }
    case FieldKind::metricDefinition:
        return new MetricDefinitionText(m_env.app, text, this);
    case FieldKind::triggerDefinition:
        if (const auto trigger = RoutineTrigger::fromJSON(text)) {
            QLabel *label = plainLabel(triggerWords(*trigger), this);
            label->setObjectName(QStringLiteral("fieldTrigger"));
            return label;
        }
        // Raw, not plain: the text is a definition that could not be read, so it is shown in the
        // fixed-pitch font as stored.
        return rawLabel(text, this);
    // Text stored under these kinds, such as "12 kg" in a number field, has no special form and
    // shows as plain text. Naming them instead of writing a default lets the compiler warn when a
    // kind is added.
    case FieldKind::text:
    case FieldKind::list:
    case FieldKind::examples:
    case FieldKind::number:
        break;
    }
    return plainLabel(text, this);
}

// ---- FlowLayout -----------------------------------------------------------

FlowLayout::FlowLayout(int spacing, Qt::Alignment rowAlignment, QWidget *parent)
    : QLayout(parent), m_gap(spacing), m_rowAlignment(rowAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // Frees the layout items alone; the widgets belong to their parent widget and live on. Use
    // clear to delete them too.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    // The layout owns the item from here until takeAt hands it back.
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index past the end has to
    // be answered, not asserted against.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // Ownership passes to the caller. The null for an empty list is what ends the loops in the
    // destructor and in clear.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::clear()
{
    while (QLayoutItem *item = takeAt(0)) {
        // The item is already out of m_items, so Qt finds nothing to remove when the widget's
        // deletion is announced, and the item is deleted once, below. An item without a widget
        // gives null, which delete ignores.
        delete item->widget();
        delete item;
    }
}

QList<FlowLayout::Row> FlowLayout::rows(std::optional<int> maxWidth) const
{
    // 64 bits wide, so that adding widths in the comparison below cannot overflow, even with no
    // limit.
    const qint64 limit = maxWidth ? *maxWidth : std::numeric_limits<qint64>::max();
    // Starts with one empty row, so last() is valid from the outset and a layout with nothing to
    // show still returns one row of height 0.
    QList<Row> rows(1);
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // With a gap of 8 and a limit of 100, widths 40 and 52 share a row, as 40 + 8 + 52 is
        // exactly 100; a further 30 would need 138 and starts the next row.
        Row *row = &rows.last();
        // Exactly filling the row still fits; a first child always stays.
        if (!row->items.isEmpty() && qint64(row->width) + m_gap + hint.width() > limit) {
            rows.append(Row());
            // append may move the rows in memory, so the pointer is taken again.
            row = &rows.last();
        }
        // The gap is counted before each item but the first, so a row's width has no trailing gap
        // to throw off its alignment.
        row->width += (row->items.isEmpty() ? 0 : m_gap) + hint.width();
        row->height = qMax(row->height, hint.height());
        row->items.append(item);
    }
    return rows;
}

QSize FlowLayout::sizeThatFits(std::optional<int> width) const
{
    const QList<Row> broken = rows(width);
    int widest = 0;
    int height = 0;
    for (const Row &row : broken) {
        widest = qMax(widest, row.width);
        height += row.height;
    }
    // Two rows of 20 and 30 with a gap of 8 make 58. rows returns at least one row, so the count
    // of gaps is never negative.
    height += m_gap * int(broken.size() - 1);
    // A child of 150 in an offered width of 100 reports 100: it will reach past the edge instead
    // of asking for more room.
    if (width)
        widest = qMin(widest, *width);
    const QMargins margins = contentsMargins();
    return {widest + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // sizeThatFits takes the width of the content and adds the margins itself, so they come off
    // first.
    return sizeThatFits(width - margins.left() - margins.right()).height();
}

QSize FlowLayout::minimumSize() const
{
    // Any width will do: a child too wide for it reaches past the edge.
    return {0, 0};
}

QSize FlowLayout::sizeHint() const
{
    // Unbounded, so the preferred size is that of all shown items in a single row.
    return sizeThatFits(std::nullopt);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    // Broken again for the width granted, which may differ from any asked.
    int y = bounds.top();
    for (const Row &row : rows(bounds.width())) {
        int x = bounds.left();
        // A row wider than the bounds gets a negative offset: 130 in 100 starts 30 left of the
        // edge when aligned right, and 15 left of it when centred, reaching out equally on both
        // sides.
        if (m_rowAlignment & Qt::AlignRight)
            x = bounds.left() + bounds.width() - row.width;
        else if (m_rowAlignment & Qt::AlignHCenter)
            x = bounds.left() + (bounds.width() - row.width) / 2;
        for (QLayoutItem *item : row.items) {
            const QSize hint = item->sizeHint();
            // A widget is placed directly: its item would clip it to the
            // layout's rectangle instead of letting it reach past an edge.
            const QRect place(QPoint(x, y), hint);
            if (QWidget *widget = item->widget())
                widget->setGeometry(place);
            else
                item->setGeometry(place);
            x += hint.width() + m_gap;
        }
        y += row.height + m_gap;
    }
}

} // namespace wenlo
