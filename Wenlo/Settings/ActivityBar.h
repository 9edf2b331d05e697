#pragma once

// The sidebar's line on the work under way: a routine carried out here,
// routines running on the server, tools syncing, the assistant replying, and
// the routines waiting to run. It is there only while something runs or
// waits, and a click shows the Today view.
//
// It also keeps the routine runs and the connections fresh: a read at once
// whenever it shows or hides, then one every 5 seconds while shown and every
// 30 seconds while hidden, never a second while one is on its way.

#include "Common/Environment.h"
#include "WenloKit/Business/ActivityProgress.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <chrono>

class QGraphicsOpacityEffect;
class QLabel;
class QTimer;
class QVariantAnimation;

namespace wenlo {

class Spinner;

class ActivityBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityBar(Environment environment, QWidget *parent = nullptr);
    ~ActivityBar() override;

    // The first item's text, "+" and how many more; the waiting text alone
    // when nothing runs.
    static QString label(const Activity &activity);
    // Every item's text and then the waiting text, one per line.
    static QString helpText(const Activity &activity);
    // "1 routine waiting to run", "2 routines waiting to run".
    static QString waitingText(qint64 count);

    // The work under way now.
    Activity activity() const;
    // Something runs or waits: the bar is there.
    bool isShowing() const { return m_showing; }
    // A read of the runs and connections is on its way.
    bool isReading() const { return m_reading; }
    // The pause before the next read.
    std::chrono::milliseconds interval() const;
    // Tests shorten the pauses; the loop starts over with them.
    void setIntervals(std::chrono::milliseconds showing, std::chrono::milliseconds hidden);
    // One turn of the loop: a read unless one is on its way.
    void tick();
    QAbstractButton *button() const { return m_button; }
    QLabel *labelView() const { return m_label; }

private:
    void scheduleUpdate();
    void refresh();
    // A read at once, then the pause that fits whether the bar shows.
    void restartLoop();
    QCoro::Task<> reading();
    void fade(bool in);

    Environment m_env;
    QAbstractButton *m_button;
    Spinner *m_spinner;
    QLabel *m_pause;
    QLabel *m_label;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_fade;
    QTimer *m_timer;
    std::chrono::milliseconds m_showingInterval {5'000};
    std::chrono::milliseconds m_hiddenInterval {30'000};
    bool m_showing = false;
    bool m_reading = false;
    bool m_updatePending = false;
};

} // namespace wenlo
