/*
 * Shows one suggested change to a field: its label, a badge for the kind of change, and the value
 * before and after. FieldChangeView builds everything in its constructor, either as two columns
 * side by side or, when compact, as a stack, and puts each value in a FieldValueBox. The box
 * builds on TintedPanel for its optional tint and holds either a value view or a placeholder
 * label. Secondary text colour reaches the value's labels through the box's palette, so the box
 * works it out again whenever its palette or parent changes.
 */
#include "FieldChangeView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/ReviewRow.h"
#include "Entries/FieldValueView.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. The empty text after it is reached only by a value outside the three kinds.
QString badgeText(FieldChange::Kind kind)
{
    switch (kind) {
    case FieldChange::Kind::added: return AppText::tr("New");
    case FieldChange::Kind::removed: return AppText::tr("Removed");
    case FieldChange::Kind::modified: return AppText::tr("Changed");
    }
    return {};
}

} // namespace

// MARK: TintedPanel

TintedPanel::TintedPanel(qreal opacity, qreal radius, QWidget *parent)
    : QWidget(parent), m_opacity(opacity), m_radius(radius)
{
}

void TintedPanel::paintEvent(QPaintEvent *)
{
    // A box that isn't highlighted passes 0 and so paints nothing, letting whatever lies behind
    // show through.
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The accent is looked up at each paint, so the tint follows the current palette without being
    // stored.
    QColor fill = brandColor(BrandColor::accent, palette());
    fill.setAlphaF(m_opacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, fill);
}

// MARK: FieldValueBox

FieldValueBox::FieldValueBox(Environment environment, const std::optional<FieldValue> &value, FieldKind kind,
    const QString &placeholder, int padding, bool highlighted, QWidget *parent)
    : TintedPanel(highlighted ? 0.06 : 0, 8, parent)
{
    setObjectName(QStringLiteral("fieldValueBox"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // Either the value view or the placeholder is created, so code using one of these pointers
    // must allow for the other case.
    if (value) {
        m_value = new FieldValueView(std::move(environment), *value, kind, this);
        layout->addWidget(m_value);
    } else {
        m_placeholder = new QLabel(placeholder, this);
        m_placeholder->setObjectName(QStringLiteral("valuePlaceholder"));
        QFont italic = m_placeholder->font();
        italic.setItalic(true);
        m_placeholder->setFont(italic);
        setForeground(m_placeholder, Foreground::tertiary);
        layout->addWidget(m_placeholder);
    }
    // A box taller than its content keeps the content at the top.
    layout->addStretch(1);
}

void FieldValueBox::setSecondary(bool secondary)
{
    if (secondary == m_secondary)
        return;
    // Set before the palette is touched: setPalette sends a PaletteChange that leads back to
    // applyTone, which must already see the new state.
    m_secondary = secondary;
    if (!secondary) {
        // An empty palette drops the box's own colours, so it inherits its surroundings' again.
        setPalette(QPalette());
        return;
    }
    applyTone();
}

void FieldValueBox::changeEvent(QEvent *event)
{
    // A value view draws its own labels in the text colour; the box gives
    // them the secondary level through its palette, taken again from the
    // surroundings whenever they change (a switch of appearance).
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyTone();
    TintedPanel::changeEvent(event);
}

void FieldValueBox::applyTone()
{
    if (!m_secondary)
        return;
    // Starts from the parent's palette because the box's own already carries the ink of an earlier
    // call and would hide a change around it.
    const QPalette around = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    const QColor ink = foreground(Foreground::secondary, around);
    QPalette own = palette();
    // Ends the loop: setPalette below triggers changeEvent and this method again, and that second
    // pass finds both roles already equal to the ink.
    if (own.color(QPalette::WindowText) == ink && own.color(QPalette::Text) == ink)
        return;
    own.setColor(QPalette::WindowText, ink);
    own.setColor(QPalette::Text, ink);
    setPalette(own);
}

// MARK: FieldChangeView

FieldChangeView::FieldChangeView(Environment environment, FieldChange change, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_change(std::move(change))
    , m_compact(compact)
    , m_label(new QLabel(m_change.definition.label))
    , m_badge(new CapsuleBadge(badgeText(m_change.kind)))
{
    // From here on only m_change may be read, since the change parameter was moved into it. The
    // key in the object name tells the views of different fields apart.
    setObjectName(QStringLiteral("fieldChange-") + m_change.definition.key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(compact ? 8 : 12);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    m_label->setParent(this);
    m_label->setObjectName(QStringLiteral("changeLabel"));
    // A field's label is data: shown as written, never as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(compact ? brandFont(TextStyle::subheadline, QFont::DemiBold) : brandFont(TextStyle::headline));
    head->addWidget(m_label, 0, Qt::AlignVCenter);
    m_badge->setParent(this);
    m_badge->setObjectName(QStringLiteral("changeBadge"));
    head->addWidget(m_badge, 0, Qt::AlignVCenter);
    head->addStretch(1);
    layout->addLayout(head);

    const FieldKind kind = m_change.definition.kind;
    const QString removed = AppText::tr("Removed");
    if (!compact) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        const QStringList headers {AppText::tr("Now"), AppText::tr("Suggested")};
        for (int column = 0; column < 2; ++column) {
            auto *header = new QLabel(headers.at(column), this);
            header->setObjectName(column == 0 ? QStringLiteral("nowHeader") : QStringLiteral("suggestedHeader"));
            header->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
            setForeground(header, Foreground::secondary);
            grid->addWidget(header, 0, column);
        }
        // Here the before box is always built, with "Not set" for a missing value, so both columns
        // stay filled. The environment is copied because the second box needs it too.
        m_before = new FieldValueBox(environment, m_change.before, kind, AppText::tr("Not set"), 10, false, this);
        m_before->setSecondary(true);
        m_after = new FieldValueBox(environment, m_change.after, kind, removed, 10, true, this);
        grid->addWidget(m_before, 1, 0);
        grid->addWidget(m_after, 1, 1);
        layout->addLayout(grid);
    } else {
        auto *values = new QWidget(this);
        values->setObjectName(QStringLiteral("changeValues"));
        values->setFont(brandFont(TextStyle::callout));
        auto *column = new QVBoxLayout(values);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Without an earlier value there is no before box, so its empty placeholder never shows.
        // An added field thus gives one tinted box, while a removed one gives its old value struck
        // out above "Removed".
        if (m_change.before) {
            m_before = new FieldValueBox(environment, m_change.before, kind, QString(), 8, false, values);
            m_before->setSecondary(true);
            if (!m_change.after) {
                QFont struck = m_before->font();
                struck.setStrikeOut(true);
                // Set on the box rather than on its labels, because child widgets inherit their
                // parent's font.
                m_before->setFont(struck);
            }
            column->addWidget(m_before);
        }
        m_after = new FieldValueBox(environment, m_change.after, kind, removed, 8, true, values);
        column->addWidget(m_after);
        layout->addWidget(values);
    }
    // The before box is missing for a compact change without an earlier value; the after box
    // exists in both layouts. These names replace the general one given by the box's constructor.
    if (m_before)
        m_before->setObjectName(QStringLiteral("beforeValue"));
    m_after->setObjectName(QStringLiteral("afterValue"));
}

} // namespace wenlo
