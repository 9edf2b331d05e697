#pragma once

// The bar over an object list narrowed to the objects related to one object:
// how many there are and to what, a link to that object, and a way back to
// the whole list.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace wenlo {

class TextLinkButton;

class RelatedFilterBar : public QWidget
{
    Q_OBJECT
public:
    RelatedFilterBar(Environment environment, BusinessRelatedFilter filter, QWidget *parent = nullptr);

    const BusinessRelatedFilter &filter() const { return m_filter; }
    QLabel *countLabel() const { return m_count; }
    TextLinkButton *nameButton() const { return m_name; }
    QToolButton *clearButton() const { return m_clear; }
    // The object's name as the link draws it at its present width.
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Environment m_env;
    BusinessRelatedFilter m_filter;
    QLabel *m_count;
    TextLinkButton *m_name;
    QToolButton *m_clear;
};

} // namespace wenlo
