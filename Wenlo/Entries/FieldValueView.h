#pragma once

// One stored field value, read-only, shown by the value's shape and the
// field's kind: Markdown for long text, links for addresses, a day in words,
// bullet lines, a Do and Don't grid, metric definitions and triggers in
// words. Links open through the shell's link opener.

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

namespace wenlo {

class FieldValueView : public QWidget
{
    Q_OBJECT
public:
    FieldValueView(Environment environment, FieldValue value, FieldKind kind, QWidget *parent = nullptr);

    const FieldValue &value() const { return m_value; }
    FieldKind kind() const { return m_kind; }
    // Rebuilds the content when either differs.
    void setValue(FieldValue value, FieldKind kind);

private:
    void rebuild();

    Environment m_env;
    FieldValue m_value;
    FieldKind m_kind;
};

} // namespace wenlo
