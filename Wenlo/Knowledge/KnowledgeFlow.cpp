/*
 * Turns the app model and a list of entries into a three-column diagram and strokes the curves
 * that join it. A rebuild deletes every box and makes new ones, and the curves are worked out
 * afresh at each paint from where the layout has put the boxes. Object names tie the two halves
 * together: the name given to a box when it is built is the key under which its place is later
 * looked up. Model signals and new entries go through one deferred rebuild, so the feeds and rows
 * held here change only when that runs.
 */
#include "KnowledgeFlow.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PlainText.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

using KnowledgeMap::Feed;

const QString hubBox = QStringLiteral("hub");

// Serves both as the widget's object name and as its key in boxes(). Building, locating and
// joining the boxes all go through this function, so the format can change here alone.
QString feedBox(const Feed &feed)
{
    return QStringLiteral("feed.") + feed.id();
}

// The title is the whole identity of a row, so titles must differ within the column: two equal
// ones would share a key and both curves would end at the same box.
QString groupBox(const KnowledgeFlow::GroupRow &row)
{
    return QStringLiteral("group.") + row.title;
}

QString groupSymbol(TypeGroup group)
{
    switch (group) {
    case TypeGroup::goals:
        return QStringLiteral("flag.checkered");
    case TypeGroup::identity:
        return QStringLiteral("building.2");
    case TypeGroup::market:
        return QStringLiteral("person.2");
    case TypeGroup::organization:
        return QStringLiteral("person.2.circle");
    // Leaves the switch for the general symbol below. With no default label, the compiler can warn
    // when a new group is added without a case.
    case TypeGroup::custom:
        break;
    }
    return QStringLiteral("square.grid.2x2");
}

// A feed's or a group's box: a symbol beside a name over a caption line, on
// a card. Its fill is opaque, so the curves behind it seem to end at its edge.
class NodeBox : public QWidget
{
public:
    // With `wraps` the caption may take several lines and shows its text as given. Without it the
    // caption is kept to one line, and m_caption is set so that resizeEvent cuts it to fit.
    NodeBox(const QString &symbol, bool accent, const QString &name, const QString &detail, bool wraps,
        QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(10);
        auto *image = new QLabel(this);
        if (accent)
            setAccentSymbol(image, symbol, 16);
        else
            setToneSymbol(image, symbol, 16);
        // One width for every symbol, so that the names line up from box to box.
        image->setFixedWidth(18);
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *title = new QLabel(this);
        title->setObjectName(QStringLiteral("nodeTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(brandFont(TextStyle::body));
        // Elided to the box (resizeEvent), so the text never widens it.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The label only ever holds the cut text. The full name stays here, so a box that grows
        // again can show more of it, and the tooltip gives it whole.
        m_title = name;
        title->setToolTip(plainToolTip(name));
        auto *caption = new QLabel(detail, this);
        caption->setObjectName(QStringLiteral("nodeCaption"));
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(brandFont(TextStyle::caption));
        setForeground(caption, Foreground::secondary);
        caption->setWordWrap(wraps);
        if (!wraps) {
            caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            m_caption = caption;
            m_detail = detail;
            caption->setToolTip(plainToolTip(detail));
        }
        m_titleLabel = title;
        texts->addWidget(title);
        texts->addWidget(caption);
        layout->addLayout(texts, 1);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // One line each: cut at the box's edge.
        const int room = std::max(0, m_titleLabel->width());
        m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, room));
        if (m_caption)
            m_caption->setText(m_caption->fontMetrics().elidedText(m_detail, Qt::ElideRight, m_caption->width()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 10, palette());
    }

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_caption = nullptr;
    QString m_title;
    QString m_detail;
};

// The knowledge itself: the mark, "Knowledge" and its totals, at its own size.
class HubNode : public QWidget
{
public:
    // Both totals are fixed at construction; new figures need a new hub, which rebuild() makes.
    HubNode(qint64 entries, qint64 records, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("flowHub"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(22, 16, 22, 16);
        layout->setSpacing(6);
        layout->addWidget(new WenloMark(36, this), 0, Qt::AlignHCenter);
        auto *title = new QLabel(AppText::tr("Knowledge"), this);
        title->setFont(displayFont(17));
        layout->addWidget(title, 0, Qt::AlignHCenter);
        // A throwaway Feed is made just for its countText(), so the hub words its totals as the
        // boxes do. The records line is left out when there are none.
        QString totals = Feed {Feed::Kind::manual, {}, {}, entries, {}}.countText();
        if (records >= 1)
            totals += QLatin1Char('\n') + Feed {Feed::Kind::records, {}, {}, records, {}}.countText();
        auto *figures = new QLabel(totals, this);
        figures->setObjectName(QStringLiteral("hubTotals"));
        figures->setTextFormat(Qt::PlainText);
        figures->setFont(brandFont(TextStyle::caption));
        figures->setAlignment(Qt::AlignHCenter);
        setForeground(figures, Foreground::secondary);
        layout->addWidget(figures, 0, Qt::AlignHCenter);
        // The hub never stretches or shrinks; a change in window width is taken up by the columns
        // and the gaps between them.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Moved in by half a pixel so that the one-pixel outline lies wholly inside the widget and
        // isn't clipped at its edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        const QColor accent = brandColor(BrandColor::accent, palette());
        // The curves run on to the hub's centre, so the surface colour goes down first to cover
        // them. The tint alone, at 5 percent, would let them show through.
        painter.fillPath(shape, brandColor(BrandColor::surface, palette()));
        QColor tint = accent;
        tint.setAlphaF(0.05);
        painter.fillPath(shape, tint);
        QColor edge = accent;
        edge.setAlphaF(0.25);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(shape);
    }
};

// A column of boxes at its own width, narrowed in a narrow window so that
// the diagram never runs past the page.
class FlowColumn : public QWidget
{
public:
    FlowColumn(int width, QWidget *parent) : QWidget(parent), m_width(width)
    {
        setMinimumWidth(narrowest());
        setMaximumWidth(width);
    }
    // The width is the column's own, whatever its boxes ask for; the height still comes from the
    // layout.
    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {narrowest(), QWidget::minimumSizeHint().height()}; }

private:
    // Three fifths of the full width: 230 narrows to 138 and 190 to 114. The multiplication comes
    // first because 3 / 5 in integers would be zero.
    int narrowest() const { return m_width * 3 / 5; }
    int m_width;
};

QWidget *makeColumn(int width, QWidget *parent)
{
    auto *column = new FlowColumn(width, parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return column;
}

// Taking an item hands its ownership to the caller, so both the widget and its item are deleted
// here. The widgets go at once, so a later search by name can't find an old box. This must not be
// called from a box's own event handler.
void clearColumn(QWidget *column)
{
    while (QLayoutItem *item = column->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

// Both control points sit halfway across, each at the height of its own end, so the curve leaves
// and arrives level. From (0, 0) to (100, 40) they are (50, 0) and (50, 40).
QPainterPath KnowledgeFlow::Line::path() const
{
    const qreal half = (to.x() - from.x()) * 0.5;
    QPainterPath path(from);
    path.cubicTo(QPointF(from.x() + half, from.y()), QPointF(to.x() - half, to.y()), to);
    return path;
}

KnowledgeFlow::KnowledgeFlow(Environment environment, QList<Entity> entries, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("knowledgeFlow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    m_feedColumn = makeColumn(230, this);
    // A lasting holder for the hub, which is itself replaced at each rebuild; the place in the row
    // stays the same.
    m_hubSlot = new QWidget(this);
    auto *hubLayout = new QVBoxLayout(m_hubSlot);
    hubLayout->setContentsMargins(0, 0, 0, 0);
    m_hubSlot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_groupColumn = makeColumn(190, this);
    layout->addWidget(m_feedColumn, 0, Qt::AlignVCenter);
    // Room for the curves, however narrow the window.
    layout->addSpacerItem(new QSpacerItem(24, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    layout->addWidget(m_hubSlot, 0, Qt::AlignVCenter);
    layout->addSpacerItem(new QSpacerItem(24, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    layout->addWidget(m_groupColumn, 0, Qt::AlignVCenter);
    if (AppModel *app = m_env.app) {
        for (auto changed : {&AppModel::connectionsChanged, &AppModel::connectorsChanged, &AppModel::coverageChanged,
                 &AppModel::typesChanged, &AppModel::businessTypesChanged})
            connect(app, changed, this, &KnowledgeFlow::scheduleRebuild);
    }
    // The first build is immediate, so feeds() and groupRows() are filled when the constructor
    // returns.
    rebuild();
}

// The new entries show only after control returns to the event loop; until then feeds() still
// gives the old ones.
void KnowledgeFlow::setEntries(QList<Entity> entries)
{
    m_entries = std::move(entries);
    scheduleRebuild();
}

void KnowledgeFlow::scheduleRebuild()
{
    // Several properties change in one step: build once.
    if (m_pending)
        return;
    m_pending = true;
    // With `this` as context the call is dropped if the widget is destroyed first. The flag is
    // cleared before building, so a change that arrives during the rebuild asks for another one.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        rebuild();
    });
}

QHash<QString, QString> KnowledgeFlow::connectedTools(const QList<Connection> &connections)
{
    QHash<QString, QString> tools;
    for (const Connection &connection : connections)
        if (connection.isSignedIn && !tools.contains(connection.kind))
            tools.insert(connection.kind, connection.name);
    return tools;
}

// A connection whose kind has no known connector is skipped. Being signed in isn't asked for here,
// unlike in connectedTools(), so a signed-out connection still counts as a source.
QList<KnowledgeMap::BusinessSource> KnowledgeFlow::recordSources(const AppModel &app)
{
    QList<KnowledgeMap::BusinessSource> sources;
    for (const Connection &connection : app.connections()) {
        const std::optional<Connector> connector = app.connector(connection.kind);
        if (connector && connector->syncsRecords)
            sources.append({connection.name, connection.kind, connection.records});
    }
    return sources;
}

QList<KnowledgeFlow::GroupRow> KnowledgeFlow::groupRows(const AppModel &app)
{
    // Entry counts by type key, the first element for a key winning. A type without coverage
    // counts as zero below, and a group whose types are all at zero still gets its row.
    QHash<QString, qint64> counts;
    for (const TypeCoverage &coverage : app.coverage())
        if (!counts.contains(coverage.typeKey))
            counts.insert(coverage.typeKey, coverage.entries);
    QList<GroupRow> rows;
    for (const auto &[group, types] : typeGroupsOf(app.types())) {
        qint64 count = 0;
        for (const EntityType &type : types)
            count += counts.value(type.key);
        rows.append({typeGroupTitle(group), groupSymbol(group), count, false});
    }
    qint64 records = 0;
    for (const BusinessType &type : app.businessTypes())
        records += type.objects;
    // Business records form one extra row at the end, and only when there are some.
    if (records > 0)
        rows.append({Feed::defaultName(Feed::Kind::records, {}), QStringLiteral("tablecells"), records, true});
    return rows;
}

// Works from the current model and entries alone, keeping nothing from the previous build.
void KnowledgeFlow::rebuild()
{
    clearColumn(m_feedColumn);
    clearColumn(m_hubSlot);
    clearColumn(m_groupColumn);
    // The old hub was deleted with its slot's contents, and boxes() reads this pointer.
    m_hub = nullptr;
    m_feeds.clear();
    m_rows.clear();
    if (!m_env.app) {
        // Without an app the diagram is empty; the repaint wipes the curves drawn before.
        update();
        return;
    }
    const AppModel &app = *m_env.app;
    m_feeds = KnowledgeMap::feeds(m_entries, connectedTools(app.connections()), recordSources(app));
    m_rows = groupRows(app);
    qint64 entries = 0;
    for (const TypeCoverage &coverage : app.coverage())
        entries += coverage.entries;
    qint64 records = 0;
    for (const BusinessType &type : app.businessTypes())
        records += type.objects;

    for (const Feed &feed : std::as_const(m_feeds)) {
        // A feed with a count of zero keeps this caption. Otherwise it shows the count, followed
        // by a middle dot and the detail if there is one.
        QString caption = AppText::tr("Connected, nothing drafted yet");
        if (feed.count != 0) {
            caption = feed.countText();
            if (!feed.detail.isEmpty())
                caption += QStringLiteral(" \u00B7 ") + feed.detail;
        }
        auto *node = new NodeBox(feed.symbol, true, feed.name, caption, false, m_feedColumn);
        node->setObjectName(feedBox(feed));
        m_feedColumn->layout()->addWidget(node);
    }
    m_hub = new HubNode(entries, records, m_hubSlot);
    m_hubSlot->layout()->addWidget(m_hub);
    for (const GroupRow &row : std::as_const(m_rows)) {
        // The kind tells countText() whether it is wording records or entries.
        const QString caption = Feed {row.records ? Feed::Kind::records : Feed::Kind::manual, {}, {}, row.count, {}}.countText();
        auto *node = new NodeBox(row.symbol, false, row.title, caption, true, m_groupColumn);
        node->setObjectName(groupBox(row));
        m_groupColumn->layout()->addWidget(node);
    }
    // The curves belong to this widget rather than to the boxes, so it needs a repaint of its own.
    update();
}

// Places are in this widget's coordinates, since the boxes sit inside columns. Boxes that aren't
// visible are left out, so while the diagram is hidden the result is empty and lines() draws
// nothing.
QHash<QString, QRectF> KnowledgeFlow::boxes() const
{
    QHash<QString, QRectF> boxes;
    const auto place = [&](const QString &name, const QWidget *box) {
        if (box && box->isVisible())
            boxes.insert(name, QRectF(QRect(box->mapTo(this, QPoint(0, 0)), box->size())));
    };
    place(hubBox, m_hub);
    for (const Feed &feed : m_feeds)
        place(feedBox(feed), m_feedColumn->findChild<QWidget *>(feedBox(feed), Qt::FindDirectChildrenOnly));
    for (const GroupRow &row : m_rows)
        place(groupBox(row), m_groupColumn->findChild<QWidget *>(groupBox(row), Qt::FindDirectChildrenOnly));
    return boxes;
}

QList<KnowledgeFlow::Line> KnowledgeFlow::lines() const
{
    return lines(boxes(), m_feeds, m_rows);
}

// A zero count gives a thin, faint, dashed line. Otherwise the share of the column's largest count
// sets width and opacity: 10 of 40 gives 0.25, so 3.25 wide at 0.2425, and the largest itself gets
// 8.5 at 0.43. `columnMax` must be positive and no smaller than `count`.
KnowledgeFlow::Line KnowledgeFlow::line(QPointF from, QPointF to, qint64 count, qint64 columnMax)
{
    if (count == 0)
        return {from, to, 1, 0.25, true};
    const qreal ratio = qreal(count) / qreal(columnMax);
    return {from, to, ratio * 7 + 1.5, ratio * 0.25 + 0.18, false};
}

QList<KnowledgeFlow::Line> KnowledgeFlow::lines(const QHash<QString, QRectF> &boxes,
    const QList<KnowledgeMap::Feed> &feeds, const QList<GroupRow> &rows)
{
    QList<Line> lines;
    const auto hub = boxes.constFind(hubBox);
    if (hub == boxes.cend())
        return lines;
    const QPointF centre = hub->center();
    // Each side is scaled by its own largest count, so thickness compares within a column and not
    // across the hub. Starting at 1 keeps the divisor above zero when all counts are zero.
    qint64 feedMax = 1;
    for (const Feed &feed : feeds)
        feedMax = std::max(feedMax, feed.count);
    for (const Feed &feed : feeds) {
        const auto box = boxes.constFind(feedBox(feed));
        // A feed without a placed box loses its curve, but its count has still entered the
        // maximum.
        if (box != boxes.cend())
            lines.append(line(QPointF(box->right(), box->center().y()), centre, feed.count, feedMax));
    }
    // The records row shares this maximum with the entry groups, so a large number of records
    // makes their curves thinner.
    qint64 rowMax = 1;
    for (const GroupRow &row : rows)
        rowMax = std::max(rowMax, row.count);
    for (const GroupRow &row : rows) {
        const auto box = boxes.constFind(groupBox(row));
        if (box != boxes.cend())
            lines.append(line(centre, QPointF(box->left(), box->center().y()), row.count, rowMax));
    }
    return lines;
}

// Qt paints a parent before its children, which is what puts the curves behind the boxes.
void KnowledgeFlow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = brandColor(BrandColor::accent, palette());
    for (const Line &line : lines()) {
        QColor colour = accent;
        colour.setAlphaF(line.opacity);
        QPen pen(colour, line.width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt measures dashes in pen widths; dividing by the width gives dashes of 3 and gaps of 4
        // pixels whatever the thickness.
        if (line.dashed)
            pen.setDashPattern({3.0 / line.width, 4.0 / line.width});
        painter.setPen(pen);
        painter.drawPath(line.path());
    }
}

} // namespace wenlo
