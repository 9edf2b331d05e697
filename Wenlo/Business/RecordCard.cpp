/*
 * Builds the widgets for one business record once, in the constructor, and afterwards only changes
 * whether the values are unfolded. The badge, the actions button and the disclosure with its grid
 * are made only when the record or the caller gives cause, so their pointers can stay null.
 * Clicking the disclosure and calling setExpanded end in the same function, which keeps button,
 * arrow and grid in step. The menu entry merely emits splitRequested and leaves the record
 * untouched. The static functions turn a record into text and need no card.
 */
#include "Business/RecordCard.h"

#include "Business/ValuesView.h"
#include "Common/AppText.h"
#include "Common/FreshTimes.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "WenloKit/Support/Formatting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <QTimeZone>

#include <algorithm>

namespace wenlo {

namespace {

// "Deleted in …" on the quaternary fill in a capsule.
class Badge : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The capsule goes down first and QLabel then draws its text over it. The painter has to end
    // before the base call, because QLabel opens its own painter on the same widget and Qt allows
    // one at a time.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(foreground(Foreground::quaternary, palette()));
        // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half
        // the height makes the ends round: a height of 21 gives a shape 20 high with radius 10.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

RecordCard::RecordCard(LinkOpener *links, const BusinessRecord &record, const std::optional<BusinessType> &type,
    bool canSplit, QWidget *parent)
    : CardView(10, parent)
    , m_record(record)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *system = new QLabel(record.system, this);
    system->setObjectName(QStringLiteral("recordSystem"));
    system->setTextFormat(Qt::PlainText);
    system->setFont(brandFont(TextStyle::body, QFont::Medium));
    system->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *subtitleLabel = new QLabel(subtitle(record), this);
    subtitleLabel->setObjectName(QStringLiteral("recordSubtitle"));
    // Reads m_record, not the constructor's parameter, because the function runs again long after
    // that reference may be gone. Each run takes a new current time from the default argument of
    // subtitle.
    refreshTextWhileShown(subtitleLabel, [this] { return subtitle(m_record); });
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setWordWrap(false);
    subtitleLabel->setFont(brandFont(TextStyle::caption));
    subtitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForeground(subtitleLabel, Foreground::secondary);
    titles->addWidget(system);
    titles->addWidget(subtitleLabel);
    header->addLayout(titles);
    if (record.isDeleted) {
        m_badge = new Badge(AppText::tr("Deleted in %1").arg(record.system), this);
        m_badge->setObjectName(QStringLiteral("recordDeleted"));
        m_badge->setTextFormat(Qt::PlainText);
        m_badge->setFont(brandFont(TextStyle::caption));
        m_badge->setContentsMargins(6, 2, 6, 2);
        // Fixed in both directions, so the capsule hugs its text and margins instead of stretching
        // with the header.
        m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        header->addWidget(m_badge, 0, Qt::AlignTop);
    }
    header->addStretch(1);
    if (canSplit) {
        m_actions = new QToolButton(this);
        m_actions->setObjectName(QStringLiteral("recordActions"));
        m_actions->setAutoRaise(true);
        m_actions->setAccessibleName(AppText::tr("Actions"));
        m_actions->setToolTip(AppText::tr("This record isn't the same thing"));
        m_actions->setPopupMode(QToolButton::InstantPopup);
        // A tool button with a menu would otherwise draw a small arrow beside the symbol.
        m_actions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        setToneSymbol(m_actions, QStringLiteral("ellipsis.circle"));
        auto *menu = new QMenu(m_actions);
        QAction *separate = menu->addAction(symbolIcon(QStringLiteral("arrow.triangle.branch")),
            AppText::tr("Make separate…"));
        separate->setObjectName(QStringLiteral("makeSeparate"));
        connect(separate, &QAction::triggered, this, &RecordCard::splitRequested);
        m_actions->setMenu(menu);
        header->addWidget(m_actions, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    // Without values neither the disclosure nor the grid exists, and setExpanded does nothing.
    if (!record.values.isEmpty()) {
        m_disclosure = new QToolButton(this);
        m_disclosure->setObjectName(QStringLiteral("recordDisclosure"));
        m_disclosure->setText(plainTitle(AppText::tr("What %1 says").arg(record.system)));
        m_disclosure->setFont(brandFont(TextStyle::callout));
        m_disclosure->setCheckable(true);
        m_disclosure->setAutoRaise(true);
        m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_disclosure->setArrowType(Qt::RightArrow);
        m_disclosure->setCursor(Qt::PointingHandCursor);
        column->addWidget(m_disclosure, 0, Qt::AlignLeft);

        m_grid = new QWidget(this);
        m_grid->setObjectName(QStringLiteral("recordValues"));
        m_grid->setFont(brandFont(TextStyle::callout));
        auto *grid = new QGridLayout(m_grid);
        grid->setContentsMargins(0, 6, 0, 0);
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(6);
        int row = 0;
        for (const QString &key : orderedKeys(record)) {
            auto *name = new QLabel(label(key, type), m_grid);
            name->setTextFormat(Qt::PlainText);
            name->setTextInteractionFlags(Qt::TextSelectableByMouse);
            setForeground(name, Foreground::secondary);
            grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(new ValuesView(links, record.values.value(key), m_grid), row, 1, Qt::AlignTop);
            ++row;
        }
        // Spare width goes to the values, so the names' column stays as narrow as its longest
        // label.
        grid->setColumnStretch(1, 1);
        // Hidden explicitly to match m_expanded and the right arrow; otherwise the grid would
        // appear along with the card.
        m_grid->setVisible(false);
        column->addWidget(m_grid);
        connect(m_disclosure, &QToolButton::toggled, this, &RecordCard::setExpanded);
    }
}

void RecordCard::setExpanded(bool expanded)
{
    // Also stops the recursion: setChecked below emits toggled, which calls back here, but
    // m_expanded already holds the new value by then. One change therefore emits expandedChanged
    // once, whether it came from a click or from code.
    if (!m_disclosure || expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_disclosure->setChecked(expanded);
    m_disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_grid->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}

QString RecordCard::subtitle(const BusinessRecord &record, const QDateTime &now)
{
    // One arg call with three texts fills the places in a single pass, so an external ID that
    // itself contains "%3" is not replaced again.
    return AppText::tr("%1 %2 · updated %3")
        .arg(record.sourceObject, record.externalID, format::relativeDate(record.updatedAt, now, QTimeZone::systemTimeZone(), QLocale()));
}

QStringList RecordCard::orderedKeys(const BusinessRecord &record)
{
    QStringList keys = record.values.keys();
    // Compares by character code, independent of the locale, so capitals come first: "Zip" sorts
    // before "address".
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return keys;
}

QString RecordCard::label(const QString &key, const std::optional<BusinessType> &type)
{
    if (type)
        if (const std::optional<BusinessField> field = type->field(key))
            return field->label;
    // Reached when there is no type and also when the type doesn't know the key, so a value never
    // goes without a name.
    return key;
}

} // namespace wenlo
