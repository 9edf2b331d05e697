/*
 * Shows one metric entry as a clickable card and fills in its number asynchronously. The
 * constructor builds the labels once and calls load(), which asks the app model for the month's
 * total, stores the outcome in m_value and m_failed, and lets refresh() turn the two into text
 * through valueText(). A generation counter and guarded pointers drop an answer that comes after
 * the tile is gone or after a newer load has begun. A click runs open(), which moves the app's
 * selection to the entry.
 */
#include "Today/MetricTile.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/SidebarItem.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QLabel *faceLabel(const QString &text, const QFont &font, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Without this the label would be the mouse target; a press on the text has to reach the tile,
    // which is the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

MetricTile::MetricTile(Environment env, Entity entity, QWidget *parent, const Clock &clock)
    : QAbstractButton(parent)
    , m_env(std::move(env))
    , m_entity(std::move(entity))
    , m_clock(clock)
{
    setObjectName(QStringLiteral("metricTile"));
    setToolTip(AppText::tr("This month so far"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto *title = faceLabel(m_entity.title, brandFont(TextStyle::callout), "metricTitle", this);
    setForeground(title, Foreground::secondary);
    // With no minimum and an ignored size hint, a long title can't widen the tile or its grid
    // column; it is cut off instead.
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    QFont display = displayFont(24);
    // The single space keeps the line at full height, so the tile doesn't grow when the value
    // arrives.
    m_valueLabel = faceLabel(QStringLiteral(" "), display, "metricValue", this);
    column->addWidget(m_valueLabel);
    if (const QString target = targetText(m_entity); !target.isEmpty()) {
        auto *line = new ClampedLabel(target, 2, this);
        line->setObjectName(QStringLiteral("metricTarget"));
        line->setTextFormat(Qt::PlainText);
        line->setFont(brandFont(TextStyle::caption));
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeground(line, Foreground::secondary);
        column->addWidget(line);
    }
    // A taller neighbour in the grid leaves the room below the text.
    column->addStretch(1);
    connect(this, &QAbstractButton::clicked, this, &MetricTile::open);
    load();
}

QString MetricTile::valueText() const
{
    // A value wins over the failure flag. The space covers two cases: still loading, and an answer
    // without rows.
    if (m_value)
        return m_value->valueText(QLocale());
    return m_failed ? QStringLiteral("\u2014") : QStringLiteral(" ");
}

MetricQuery MetricTile::monthSoFar(const QDateTime &now, const QTimeZone &zone)
{
    // The day in the user's zone: near midnight the UTC day is another one,
    // and on the first of a month it is still last month.
    const QDate today = now.toTimeZone(zone).date();
    // For example, 03:30 UTC on 1 March 2024 is still 29 February in a zone five hours behind, so
    // the query runs from 2024-02-01 to 2024-02-29.
    MetricQuery query;
    query.to = today.toString(Qt::ISODate);
    query.from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    query.grain = MetricGrain::none;
    query.timeZone = zone;
    return query;
}

QString MetricTile::targetText(const Entity &entity)
{
    const auto target = entity.fields.constFind(QStringLiteral("target"));
    if (target == entity.fields.cend())
        return {};
    // A target that isn't text gives null here and is treated like a missing one.
    const QString *text = target->asText();
    if (!text || text->isEmpty())
        return {};
    return AppText::tr("Target: %1").arg(*text);
}

QSize MetricTile::sizeHint() const
{
    return {220, layout()->sizeHint().height()};
}

QSize MetricTile::minimumSizeHint() const
{
    return {120, layout()->minimumSize().height()};
}

void MetricTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 10, palette());
}

void MetricTile::load()
{
    const quint64 generation = ++m_generation;
    const QPointer<MetricTile> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_entity.id;
    const MetricQuery query = monthSoFar(m_clock.now(), m_clock.timeZone());
    TaskHandle::start([self, app, id, query, generation](std::stop_token) -> QCoro::Task<> {
        std::optional<MetricRow> row;
        bool failed = false;
        try {
            // Throwing sends a missing app model through the same catch as a failed request, so
            // both end with the dash.
            if (!app)
                throw std::runtime_error("signed out");
            const MetricResult result = co_await app->runMetric(id, query);
            if (!result.rows.isEmpty())
                row = result.rows.first();
        } catch (...) {
            // Any failure reads as an em dash; there is nothing to retry.
            failed = true;
        }
        // The tile may have been destroyed during the await, so self is tested before its
        // generation is read.
        if (!self || self->m_generation != generation)
            co_return;
        self->m_value = row;
        self->m_failed = failed;
        self->refresh();
        Q_EMIT self->loaded();
    });
}

void MetricTile::refresh()
{
    m_valueLabel->setText(valueText());
}

void MetricTile::open()
{
    AppModel *app = m_env.app;
    if (!app)
        return;
    // A new selection clears the selected entry, so the entry comes second.
    app->setSelection(SidebarItem::type(m_entity.typeKey));
    app->setSelectedEntityID(m_entity.id);
}

} // namespace wenlo
