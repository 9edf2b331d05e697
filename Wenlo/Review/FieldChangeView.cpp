/*
 * Builds a small widget that shows one field's change as a column: a head row with label and
 * badge, then the old value, then the new one. Everything is created once in the constructor from
 * the FieldChange it takes over, so a different change needs a new widget. The optional before and
 * after values decide what appears below the head row.
 */
#include "FieldChangeView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Entries/FieldValueView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QString badgeText(FieldChange::Kind kind)
{
    switch (kind) {
    case FieldChange::Kind::added: return AppText::tr("New");
    case FieldChange::Kind::removed: return AppText::tr("Removed");
    case FieldChange::Kind::modified: return AppText::tr("Changed");
    }
    // Reached only for a value outside the enumerators. With no default case, compilers can warn
    // when a new kind is not handled.
    return {};
}

} // namespace

// Until Review's own view lands: the label, the badge and both values, plain.
FieldChangeView::FieldChangeView(Environment environment, FieldChange change, bool compact, QWidget *parent)
    : QWidget(parent), m_change(std::move(change)), m_compact(compact), m_badge(new QLabel(badgeText(m_change.kind)))
{
    setObjectName(QStringLiteral("fieldChange-") + m_change.definition.key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *label = new QLabel(m_change.definition.label, this);
    label->setObjectName(QStringLiteral("changeLabel"));
    // Plain text keeps a label containing markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    head->addWidget(label);
    // The initializer list created the badge without a parent; this gives ownership to the widget.
    m_badge->setParent(this);
    m_badge->setObjectName(QStringLiteral("changeBadge"));
    m_badge->setFont(brandFont(TextStyle::caption, QFont::Medium));
    setForeground(m_badge, Foreground::secondary);
    head->addWidget(m_badge);
    head->addStretch(1);
    layout->addLayout(head);
    const FieldKind kind = m_change.definition.kind;
    if (m_change.before) {
        auto *before = new FieldValueView(environment, *m_change.before, kind, this);
        before->setObjectName(QStringLiteral("beforeValue"));
        layout->addWidget(before);
    }
    // Without a new value, a "Removed" line takes its place under the same object name, so a
    // lookup of afterValue finds a widget either way.
    if (m_change.after) {
        auto *after = new FieldValueView(environment, *m_change.after, kind, this);
        after->setObjectName(QStringLiteral("afterValue"));
        layout->addWidget(after);
    } else {
        auto *removed = new QLabel(AppText::tr("Removed"), this);
        removed->setObjectName(QStringLiteral("afterValue"));
        setForeground(removed, Foreground::tertiary);
        layout->addWidget(removed);
    }
}

} // namespace wenlo
