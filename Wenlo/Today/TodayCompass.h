#pragma once

// Where the company is headed, under the Today page's greeting: the vision
// (or else the mission) in large type, and the one next step the compass
// proposes. The section loads the entries it needs itself.

#include "Common/Environment.h"
#include "WenloKit/Conversation/Compass.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace wenlo {

class NextStepCard;

// The direction's row: one flat button that opens the entry in the library.
class DirectionLine : public QAbstractButton
{
    Q_OBJECT
public:
    DirectionLine(AppModel &app, Compass::Direction direction, std::optional<Compass::Direction> mission,
                  QWidget *parent = nullptr);

    static QString heading(const Compass::Direction &direction);
    void open();

protected:
    void paintEvent(QPaintEvent *) override { }

private:
    AppModel &m_app;
    Compass::Direction m_direction;
};

class TodayCompass : public QWidget
{
    Q_OBJECT
public:
    explicit TodayCompass(Environment environment, QWidget *parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    const std::optional<Compass::Direction> &direction() const { return m_direction; }
    const std::optional<Compass::Direction> &mission() const { return m_mission; }
    const QList<Entity> &initiatives() const { return m_initiatives; }
    // The compass's step for what the model holds now.
    Compass::Step step() const;
    // The workspace and the number of drafts waiting in Review: a change
    // loads the entries again.
    QString loadKey() const;

    DirectionLine *directionLine() const { return m_line; }
    NextStepCard *nextStepCard() const { return m_card; }

Q_SIGNALS:
    // A load ended and its result is shown.
    void loadEnded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadIfNeeded();
    void load();
    void showDirection();
    void scheduleStep();
    void updateStep();

    Environment m_env;
    std::optional<Compass::Direction> m_direction;
    std::optional<Compass::Direction> m_mission;
    QList<Entity> m_initiatives;
    bool m_loaded = false;
    bool m_started = false;
    bool m_stepPending = false;
    QString m_loadKey;
    // Only the newest load writes its result.
    quint64 m_generation = 0;
    QVBoxLayout *m_layout;
    DirectionLine *m_line = nullptr;
    NextStepCard *m_card = nullptr;
};

} // namespace wenlo
