#pragma once

// What one connected tool holds about an object, as a card: the tool, which
// of its objects it is and when it changed, whether the tool has deleted
// it, its values folded away, and (where allowed) the offer to make the
// record a separate object.

#include "Common/BrandViews.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QDateTime>

#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace wenlo {

class LinkOpener;

class RecordCard : public CardView
{
    Q_OBJECT
public:
    RecordCard(LinkOpener *links, const BusinessRecord &record, const std::optional<BusinessType> &type, bool canSplit,
        QWidget *parent = nullptr);

    const BusinessRecord &record() const { return m_record; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // "Customer 123 · updated yesterday", relative to `now`.
    static QString subtitle(const BusinessRecord &record, const QDateTime &now = QDateTime::currentDateTime());
    // The value keys in plain string order.
    static QStringList orderedKeys(const BusinessRecord &record);
    // The type's label for the key, or the key itself.
    static QString label(const QString &key, const std::optional<BusinessType> &type);

    QLabel *badge() const { return m_badge; }
    QToolButton *actions() const { return m_actions; }
    QToolButton *disclosure() const { return m_disclosure; }
    QWidget *valuesGrid() const { return m_grid; }

Q_SIGNALS:
    void splitRequested();
    void expandedChanged(bool expanded);

private:
    BusinessRecord m_record;
    bool m_expanded = false;
    QLabel *m_badge = nullptr;
    QToolButton *m_actions = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_grid = nullptr;
};

} // namespace wenlo
