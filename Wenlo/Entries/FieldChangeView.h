#pragma once

// One field's change between two versions: the field's label with a badge
// that says whether it is new, removed or changed, the old value and the
// new one. Review compares them side by side under "Now" and "Suggested";
// the version history passes compact and gets the old value over the new.

#include "Common/Environment.h"
#include "Common/ReviewRow.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace wenlo {

class FieldValueView;

// A rounded panel on the accent colour at a low opacity: a proposed value,
// a row that needs attention.
class TintedPanel : public QWidget
{
    Q_OBJECT
public:
    TintedPanel(qreal opacity, qreal radius, QWidget *parent = nullptr);
    qreal tintOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_opacity;
    qreal m_radius;
};

// One side of a comparison: the value as its field's kind shows it, or an
// italic placeholder when there is none, padded on every side and as wide
// as it is let. Highlighted, it lies on the tint of a proposed value.
class FieldValueBox : public TintedPanel
{
    Q_OBJECT
public:
    FieldValueBox(Environment environment, const std::optional<FieldValue> &value, FieldKind kind,
        const QString &placeholder, int padding, bool highlighted, QWidget *parent = nullptr);

    // Null when the placeholder stands in.
    FieldValueView *valueView() const { return m_value; }
    // Null when there is a value.
    QLabel *placeholderLabel() const { return m_placeholder; }
    bool isHighlighted() const { return tintOpacity() > 0; }
    // The old value's look: its text in the secondary level.
    void setSecondary(bool secondary);
    bool isSecondary() const { return m_secondary; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTone();
    FieldValueView *m_value = nullptr;
    QLabel *m_placeholder = nullptr;
    bool m_secondary = false;
};

class FieldChangeView : public QWidget
{
    Q_OBJECT
public:
    FieldChangeView(Environment environment, FieldChange change, bool compact, QWidget *parent = nullptr);

    const FieldChange &change() const { return m_change; }
    bool isCompact() const { return m_compact; }
    QLabel *label() const { return m_label; }
    CapsuleBadge *badge() const { return m_badge; }
    // The compact form has no before box when there was no value.
    FieldValueBox *beforeBox() const { return m_before; }
    FieldValueBox *afterBox() const { return m_after; }

private:
    FieldChange m_change;
    bool m_compact;
    QLabel *m_label;
    CapsuleBadge *m_badge;
    FieldValueBox *m_before = nullptr;
    FieldValueBox *m_after = nullptr;
};

} // namespace wenlo
