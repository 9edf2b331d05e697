/*
 * Runs a callback at a shared interval for as long as its widget is visible. A FreshTimer filters
 * the widget's events: showing runs the callback and starts the timer, hiding stops it. The label
 * overloads wrap their text function in such a callback.
 */
#include "Common/FreshTimes.h"

#include "Common/EmptyStates.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace wenlo {

namespace {

std::chrono::milliseconds interval {15'000};

// Starts its timer when the widget shows and stops it when the widget hides.
class FreshTimer final : public QObject
{
public:
    FreshTimer(QWidget *widget, std::function<void()> update)
        : QObject(widget), m_widget(widget), m_update(std::move(update))
    {
        m_timer.setTimerType(Qt::VeryCoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_widget->isVisible())
                m_update();
        });
        widget->installEventFilter(this);
        // A widget already on screen gets no Show event now, so the timer starts here; its present
        // content stands until the first tick.
        if (widget->isVisible())
            m_timer.start(interval);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            // A Show that comes while the timer runs leaves the running pause as it is.
            if (event->type() == QEvent::Show) {
                // What was shown before may have aged while hidden.
                if (!m_timer.isActive()) {
                    m_update();
                    m_timer.start(interval);
                }
            } else if (event->type() == QEvent::Hide) {
                m_timer.stop();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_widget;
    std::function<void()> m_update;
    QTimer m_timer;
};

} // namespace

void refreshWhileShown(QWidget *widget, std::function<void()> update)
{
    // The widget owns the timer as its parent. A second call for the same widget adds a second
    // timer beside the first.
    new FreshTimer(widget, std::move(update));
}

void refreshTextWhileShown(QLabel *label, std::function<QString()> text)
{
    // The bare label pointer holds because the timer that calls this is the label's child.
    refreshWhileShown(label, [label, text = std::move(text)] {
        const QString now = text();
        if (now != label->text())
            label->setText(now);
    });
}

void refreshTextWhileShown(ClampedLabel *label, std::function<QString()> text)
{
    refreshWhileShown(label, [label, text = std::move(text)] {
        const QString now = text();
        if (now != label->fullText())
            label->setFullText(now);
    });
}

std::chrono::milliseconds relativeTimeInterval()
{
    return interval;
}

void setRelativeTimeInterval(std::chrono::milliseconds pause)
{
    interval = pause;
}

} // namespace wenlo
