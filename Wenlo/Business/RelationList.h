#pragma once

// How one object is connected to others: its relations grouped by kind and
// direction. A short group lists every relation; a long one is summarised,
// lists its first few and links to the objects list filtered to all of them.
// A group is drawn once it comes near the view and then kept by its id until
// it changes.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace wenlo {

class LazyColumn;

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

    // The groups as drawn; a group's widget is made as it comes near the view.
    LazyColumn *column() const { return m_column; }

private:
    void refresh();
    QWidget *groupBox(const Group &group, QWidget *parent);
    int estimate(const Group &group) const;
    bool isListedInFull(const Group &group) const { return group.summary.total <= m_listedInFull; }

    Environment m_env;
    BusinessObject m_object;
    int m_listedInFull;
    int m_latest;
    QList<Group> m_groups;
    LazyColumn *m_column;
    // A relation's row and a group's other lines, before they are measured.
    int m_rowHeight;
    int m_lineHeight;
};

} // namespace wenlo
