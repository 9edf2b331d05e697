#pragma once

// One metric entry on Today: its title, its value for the month so far, its
// target; a click opens the entry.

#include "Common/Environment.h"
#include "WenloKit/Business/Metric.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/Clock.h"

#include <QAbstractButton>

#include <optional>

class QLabel;

namespace wenlo {

class MetricTile : public QAbstractButton
{
    Q_OBJECT
public:
    // `clock` gives today and the user's time zone; it must outlive the tile.
    MetricTile(Environment env, Entity entity, QWidget *parent = nullptr, const Clock &clock = Clock::system());

    const Entity &entity() const { return m_entity; }
    const std::optional<MetricRow> &value() const { return m_value; }
    bool failed() const { return m_failed; }
    // The value line as shown: the value, an em dash, or a space.
    QString valueText() const;

    // From the first day of the month of `now` in `zone` through its day, one
    // total: the user's own month, which the server also counts in `zone`.
    static MetricQuery monthSoFar(const QDateTime &now, const QTimeZone &zone);
    // "Target: …" when the entry's target is a non-empty text, else empty.
    static QString targetText(const Entity &entity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void load();
    void open();
    void refresh();

    Environment m_env;
    Entity m_entity;
    const Clock &m_clock;
    std::optional<MetricRow> m_value;
    bool m_failed = false;
    quint64 m_generation = 0;
    QLabel *m_valueLabel;
};

} // namespace wenlo
