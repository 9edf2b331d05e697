#pragma once

// How one object is connected to others: its relations grouped by kind and
// direction. A short group lists every relation; a long one is summarised,
// lists its first few and links to the objects list filtered to all of them.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace wenlo {

class RelationList : public QWidget
{
    Q_OBJECT
public:
    // One group as drawn: the server's summary (or one made from the
    // relations) and the object's relations of that kind and direction.
    struct Group {
        BusinessRelationGroup summary;
        QList<BusinessRelation> items;
        QString id() const { return summary.id(); }
    };

    RelationList(Environment environment, const BusinessObject &object, int listedInFull, int latest,
        QWidget *parent = nullptr);

    void setObject(const BusinessObject &object);
    const BusinessObject &object() const { return m_object; }

    static QList<Group> groups(const BusinessObject &object);
    // "14 orders · Mar 2024 – May 2025 · NOK 48,250"; `otherType` names what
    // is counted (the first item's type), none leaves the bare number.
    static QString summaryLine(const Group &group, const BusinessType *otherType);
    // The date, quantity, validity and added mark of a row, or none.
    static std::optional<QString> detailLine(const BusinessRelation &relation);

private:
    void rebuild();

    Environment m_env;
    BusinessObject m_object;
    int m_listedInFull;
    int m_latest;
    QVBoxLayout *m_column;
};

} // namespace wenlo
