#pragma once

// The values of one key, one line each; an e-mail address, a phone number
// or a web domain is a link that opens through the link opener.

#include "WenloKit/Business/BusinessValue.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace wenlo {

class LinkOpener;

class ValuesView : public QWidget
{
    Q_OBJECT
public:
    // `links` opens the links (nothing opens without one).
    ValuesView(LinkOpener *links, const QList<BusinessValue> &values, QWidget *parent = nullptr);

    // One label per value, in order.
    const QList<QLabel *> &lines() const { return m_lines; }
    // The address a line opens; empty for a plain line.
    static QUrl lineLink(const QLabel *line);

private:
    QList<QLabel *> m_lines;
};

} // namespace wenlo
