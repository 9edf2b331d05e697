#pragma once

// One field's change between two versions: the field's label with a badge
// that says whether it is new, removed or changed, the old value and the
// new one. Review draws the full form; the version history passes compact.

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

class QLabel;

namespace wenlo {

class FieldChangeView : public QWidget
{
    Q_OBJECT
public:
    FieldChangeView(Environment environment, FieldChange change, bool compact, QWidget *parent = nullptr);

    const FieldChange &change() const { return m_change; }
    bool isCompact() const { return m_compact; }
    QLabel *badge() const { return m_badge; }

private:
    FieldChange m_change;
    bool m_compact;
    QLabel *m_badge;
};

} // namespace wenlo
