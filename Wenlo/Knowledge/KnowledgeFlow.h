#pragma once

// "Where it comes from": the feeds on the left, the knowledge as one hub in
// the middle, the type groups it fills on the right, joined by curves that
// grow with their counts. The curves are painted here from the boxes' places,
// behind the boxes.

#include "Common/Environment.h"
#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Guidance/KnowledgeMap.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QVBoxLayout;

namespace wenlo {

class KnowledgeFlow : public QWidget
{
    Q_OBJECT
public:
    // One box of the right-hand column.
    struct GroupRow {
        QString title;
        QString symbol;
        qint64 count = 0;
        bool records = false; // counts business records rather than entries
        bool operator==(const GroupRow &) const = default;
    };

    // One curve, ready to stroke.
    struct Line {
        QPointF from;
        QPointF to;
        qreal width = 1;
        qreal opacity = 0.25;
        bool dashed = false;
        QPainterPath path() const;
        bool operator==(const Line &) const = default;
    };

    KnowledgeFlow(Environment environment, QList<Entity> entries, QWidget *parent = nullptr);
    void setEntries(QList<Entity> entries);

    const QList<KnowledgeMap::Feed> &feeds() const { return m_feeds; }
    const QList<GroupRow> &groupRows() const { return m_rows; }
    // The curves between the boxes as they are laid out now.
    QList<Line> lines() const;

    // Signed-in connections, kind to name; the first of a kind keeps its name.
    static QHash<QString, QString> connectedTools(const QList<Connection> &connections);
    // Connections whose connector syncs records, in order.
    static QList<KnowledgeMap::BusinessSource> recordSources(const AppModel &app);
    static QList<GroupRow> groupRows(const AppModel &app);
    // The curves for boxes at `boxes` (by box name: "hub", "feed.<id>",
    // "group.<title>"); none without a hub.
    static QList<Line> lines(const QHash<QString, QRectF> &boxes, const QList<KnowledgeMap::Feed> &feeds,
        const QList<GroupRow> &rows);
    static Line line(QPointF from, QPointF to, qint64 count, qint64 columnMax);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void scheduleRebuild();
    void rebuild();
    QHash<QString, QRectF> boxes() const;

    Environment m_env;
    QList<Entity> m_entries;
    QList<KnowledgeMap::Feed> m_feeds;
    QList<GroupRow> m_rows;
    QWidget *m_feedColumn;
    QWidget *m_hubSlot;
    QWidget *m_groupColumn;
    QWidget *m_hub = nullptr;
    bool m_pending = false;
};

} // namespace wenlo
