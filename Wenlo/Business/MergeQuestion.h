#pragma once

// Whether two business objects are one: a heading and the two objects side
// by side, loaded together. No evidence and no decision: the page around it
// has those.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QWidget>

class QLabel;

namespace wenlo {

class ObjectColumn;
class ObjectPairLoad;

class MergeQuestion : public QWidget
{
    Q_OBJECT
public:
    MergeQuestion(Environment environment, BusinessObjectSummary a, BusinessObjectSummary b, QWidget *parent = nullptr);

    // Another pair: the columns keep what they show until the new pair has loaded.
    void setPair(BusinessObjectSummary a, BusinessObjectSummary b);

    QLabel *heading() const { return m_heading; }
    ObjectColumn *columnA() const { return m_columnA; }
    ObjectColumn *columnB() const { return m_columnB; }

private:
    void build();
    void refreshHeading();

    Environment m_env;
    BusinessObjectSummary m_a;
    BusinessObjectSummary m_b;
    std::optional<BusinessObject> m_objectA;
    std::optional<BusinessObject> m_objectB;
    QLabel *m_heading;
    QWidget *m_columns = nullptr;
    ObjectColumn *m_columnA = nullptr;
    ObjectColumn *m_columnB = nullptr;
    ObjectPairLoad *m_load;
};

} // namespace wenlo
