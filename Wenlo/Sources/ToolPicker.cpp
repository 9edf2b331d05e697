/*
 * Shows the connectors as a filtered list of buttons and reports the chosen one through a
 * callback. Each change of the search text runs rebuild(), which asks visibleConnectors() for the
 * sorted matches and makes fresh ToolChoice entries for them. A click passes that entry's
 * connector to the callback; Return in the search field passes the first visible one. The
 * catalogue and the set of connected kinds are fixed at construction, so the search text alone
 * decides what is listed.
 */
#include "Sources/ToolPicker.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Sources/ToolIcon.h"
#include "WenloKit/Support/Text.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

// Both the entry's fixed height and the scroll area's height calculation use this value, so they
// must change together.
constexpr int choiceHeight = 50;

// Text compared without case and accents: "Ø" stays, "é" becomes "e".
QString folded(const QString &text)
{
    // Decomposition splits "é" into "e" and a combining accent, which the loop then drops. "Ø" has
    // no such decomposition and is kept, while "Å" does and ends as "a".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    return kept.toCaseFolded();
}

} // namespace

// --- ToolChoice ---

ToolChoice::ToolChoice(const Connector &connector, bool isConnected, QWidget *parent)
    : QAbstractButton(parent)
    , m_connector(connector)
    , m_isConnected(isConnected)
    , m_summary(new ClampedLabel({}, 1))
{
    setObjectName(QStringLiteral("toolChoice-%1").arg(connector.kind));
    // The button itself has no text, as its labels are child widgets, so assistive tools need the
    // name from here.
    setAccessibleName(connector.name);
    setFixedHeight(choiceHeight);
    setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard focus from the search field.
    setFocusPolicy(Qt::NoFocus);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    row->addWidget(new ToolIcon(connector.kind), 0, Qt::AlignVCenter);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    auto *name = new QLabel(connector.name);
    name->setTextFormat(Qt::PlainText);
    lines->addWidget(name);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(brandFont(TextStyle::caption));
    setForeground(m_summary, Foreground::secondary);
    // The summary is cut to the row's width; it never widens the list.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The prefix is display text only; the search looks at the connector's own summary, so typing
    // "only you" does not find a tool through it.
    m_summary->setFullText(connector.isPersonal ? AppText::tr("Only you see it · %1").arg(connector.summary)
                                                : connector.summary);
    lines->addWidget(m_summary);
    row->addLayout(lines, 1);
    row->addSpacing(8);
    // The mark informs and does not disable: a connected tool can still be chosen.
    if (isConnected) {
        auto *connected = new QLabel(AppText::tr("Connected"));
        connected->setObjectName(QStringLiteral("connectedMark"));
        connected->setFont(brandFont(TextStyle::caption));
        setForeground(connected, Foreground::tertiary);
        row->addWidget(connected, 0, Qt::AlignVCenter);
    }
    // The entry is one button: its parts never take the pointer.
    for (QWidget *part : findChildren<QWidget *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ToolChoice::sizeHint() const
{
    return {QAbstractButton::sizeHint().width(), choiceHeight};
}

void ToolChoice::paintEvent(QPaintEvent *)
{
    // Only the hover background is painted here; icon and texts are children and draw themselves
    // on top.
    if (!m_hovering)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = foreground(Foreground::primary, palette());
    fill.setAlphaF(0.06);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(shape, fill);
}

void ToolChoice::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToolChoice::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- ToolPicker ---

ToolPicker::ToolPicker(QList<Connector> connectors, QSet<QString> connected,
    std::function<void(const Connector &)> choose, QWidget *parent)
    : QWidget(parent)
    , m_connectors(std::move(connectors))
    , m_connected(std::move(connected))
    , m_choose(std::move(choose))
    , m_search(new QLineEdit)
    , m_scroll(new QScrollArea)
    , m_list(new QVBoxLayout)
    , m_noMatch(new QLabel)
{
    setObjectName(QStringLiteral("toolPicker"));
    setFixedWidth(340);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 11, 14, 11);
    searchRow->setSpacing(8);
    auto *glass = new QLabel;
    setToneSymbol(glass, QStringLiteral("magnifyingglass"), 14, Foreground::secondary);
    searchRow->addWidget(glass);
    m_search->setObjectName(QStringLiteral("toolSearch"));
    m_search->setPlaceholderText(AppText::tr("Search tools"));
    m_search->setAccessibleName(AppText::tr("Search tools"));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchRow->addWidget(m_search, 1);
    column->addLayout(searchRow);
    column->addWidget(makeDivider(this));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("toolList"));
    // The list layout is installed before the widget goes into the scroll area, which Qt requires
    // for the content to be laid out and shown properly.
    content->setLayout(m_list);
    m_list->setContentsMargins(6, 6, 6, 6);
    m_list->setSpacing(0);
    m_scroll->setObjectName(QStringLiteral("toolScroll"));
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Sized for the whole catalogue, whatever the query leaves.
    m_scroll->setFixedHeight(std::min<int>(320, choiceHeight * int(m_connectors.size()) + 12));
    column->addWidget(m_scroll);

    // rebuild() puts this label into the layout only when nothing matches, so it needs a parent of
    // its own from the start; without one nobody would own it, and showing it would open a window.
    m_noMatch->setParent(content);
    m_noMatch->hide();
    m_noMatch->setObjectName(QStringLiteral("toolNoMatch"));
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatch->setWordWrap(true);
    m_noMatch->setContentsMargins(0, 18, 0, 0);
    setForeground(m_noMatch, Foreground::secondary);

    connect(m_search, &QLineEdit::textChanged, this, &ToolPicker::rebuild);
    connect(m_search, &QLineEdit::returnPressed, this, &ToolPicker::chooseFirst);
    // textChanged fires for later edits only, so the first, unfiltered list is built by hand.
    rebuild();
}

QList<Connector> ToolPicker::visibleConnectors(const QList<Connector> &connectors, const QString &query)
{
    QCollator collator {QLocale()};
    // Digits compare as numbers: "Tool 2" comes before "Tool 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<Connector> sorted = connectors;
    // Connectors whose names compare equal keep the order in which they were given.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Connector &a, const Connector &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // The query is folded like the names and summaries, so " CAFÉ " becomes "cafe" and finds
    // "Café". A query of spaces alone ends empty and leaves the whole list.
    const QString wanted = folded(trimmedSpacesAndTabs(query));
    if (wanted.isEmpty())
        return sorted;
    sorted.removeIf([&](const Connector &connector) {
        return !folded(connector.name).contains(wanted) && !folded(connector.summary).contains(wanted);
    });
    return sorted;
}

void ToolPicker::rebuild()
{
    // The member list is emptied before the widgets are deleted, so choices() and chooseFirst()
    // can't meet a dangling pointer. Deleting an entry also takes it out of the layout.
    for (ToolChoice *choice : std::exchange(m_choices, {}))
        delete choice;
    // The no-match label is reused, so it is only taken out of the layout. What the loop then
    // deletes are layout items, such as the stretch of the last run, which would otherwise pile
    // up.
    m_list->removeWidget(m_noMatch);
    while (m_list->count() > 0)
        delete m_list->takeAt(0);

    const QList<Connector> visible = visibleConnectors(m_connectors, m_search->text());
    for (const Connector &connector : visible) {
        auto *choice = new ToolChoice(connector, m_connected.contains(connector.kind));
        // The connector is captured by value because the list it comes from ends with this
        // function.
        connect(choice, &QAbstractButton::clicked, this, [this, connector] { m_choose(connector); });
        m_list->addWidget(choice);
        m_choices.append(choice);
    }
    if (visible.isEmpty()) {
        m_noMatch->setText(AppText::tr("No tools match “%1”").arg(m_search->text()));
        m_list->addWidget(m_noMatch);
    }
    m_noMatch->setVisible(visible.isEmpty());
    // The stretch takes the height left over, so a few matches stay at the top of the fixed-height
    // area.
    m_list->addStretch(1);
}

void ToolPicker::chooseFirst()
{
    // With no match there is no entry, and Return does nothing.
    if (!m_choices.isEmpty())
        m_choose(m_choices.first()->connector());
}

void ToolPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set at each showing, so the user can type at once. A query left from an earlier
    // showing stays in the field.
    m_search->setFocus(Qt::PopupFocusReason);
}

} // namespace wenlo
