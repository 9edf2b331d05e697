/*
 * Keeps a one-line status in step with the app's running and waiting work, and paces the reads
 * that keep it current. Change signals from the app, runner and conversation go to scheduleUpdate,
 * which folds a burst of them into one refresh. refresh works out a new Activity and fills in the
 * texts; when the bar must appear or go, it also starts a fade and restarts the timer at the other
 * pace. Timer turns call tick, which starts the coroutine that reads. The fade and the timer both
 * go by m_showing, so it is set before either starts.
 */
#include "Settings/ActivityBar.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace wenlo {

namespace {

// One line, cut at the end with an ellipsis; it takes the width it is given.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // A width of 0 keeps a long text from widening the bar; the row's stretch gives the label what
    // is left.
    QSize sizeHint() const override { return {0, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws in place of QLabel, so the text is cut afresh for the current width while text() keeps
    // the whole of it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// The card the bar's line sits on; all of it takes the click.
class BarButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 8, palette());
    }
};

} // namespace

ActivityBar::ActivityBar(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_button(new BarButton(this))
    , m_spinner(new Spinner(m_button))
    , m_pause(new QLabel(m_button))
    , m_label(new ElidedLabel(m_button))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QVariantAnimation(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("activityBar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 0);
    outer->addWidget(m_button);
    m_button->setObjectName(QStringLiteral("activityBarButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(m_button);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    m_spinner->setObjectName(QStringLiteral("activityBarSpinner"));
    m_spinner->setFixedSize(14, 14);
    m_pause->setObjectName(QStringLiteral("activityBarWaiting"));
    m_pause->setPixmap(symbolIcon(QStringLiteral("pause.circle"), QColor(0xF0, 0x8A, 0x24)).pixmap(14, 14));
    m_label->setObjectName(QStringLiteral("activityBarLabel"));
    m_label->setFont(brandFont(TextStyle::callout));
    setForeground(m_label, Foreground::secondary);
    row->addWidget(m_spinner);
    row->addWidget(m_pause);
    row->addWidget(m_label, 1);
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_env.app->setSelection(SidebarItem::today()); });

    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(200);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_opacity->setOpacity(value.toReal()); });
    // Only the end of a fade out hides the bar; after a fade in m_showing is true and it stays.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_showing)
            hide();
    });

    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &ActivityBar::tick);

    AppModel *app = m_env.app;
    connect(app, &AppModel::routineRunsChanged, this, &ActivityBar::scheduleUpdate);
    connect(app, &AppModel::connectionsChanged, this, &ActivityBar::scheduleUpdate);
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::currentChanged, this, &ActivityBar::scheduleUpdate);
    if (m_env.conversation)
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &ActivityBar::scheduleUpdate);

    // Set before refresh, which then finds no change and starts no fade. It leaves the loop alone
    // too, so restartLoop is called here for the first read.
    m_showing = activity().isActive() || activity().waiting > 0;
    setVisible(m_showing);
    refresh();
    restartLoop();
}

ActivityBar::~ActivityBar() = default;

QString ActivityBar::waitingText(qint64 count)
{
    if (count == 1)
        return AppText::tr("1 routine waiting to run");
    return AppText::tr("%1 routines waiting to run").arg(count);
}

// Waiting routines go unmentioned once there are items: three items, the first "Syncing", give
// "Syncing +2" whatever the waiting count.
QString ActivityBar::label(const Activity &activity)
{
    if (activity.items.isEmpty())
        return waitingText(activity.waiting);
    const QString first = activity.items.first().text;
    if (activity.items.size() == 1)
        return first;
    return first + QStringLiteral(" +") + QString::number(activity.items.size() - 1);
}

QString ActivityBar::helpText(const Activity &activity)
{
    QStringList lines;
    for (const Activity::Item &item : activity.items)
        lines.append(item.text);
    if (activity.waiting >= 1)
        lines.append(waitingText(activity.waiting));
    return lines.join(QLatin1Char('\n'));
}

Activity ActivityBar::activity() const
{
    // Runner and conversation may be null; they then count as nothing running and no reply under
    // way.
    const std::optional<RoutineRun> current = m_env.runner ? m_env.runner->current() : std::nullopt;
    const bool replying = m_env.conversation && !m_env.conversation->canSend();
    return Activity(current, m_env.app->routineRuns(), m_env.app->connections(), replying);
}

std::chrono::milliseconds ActivityBar::interval() const
{
    return m_showing ? m_showingInterval : m_hiddenInterval;
}

void ActivityBar::setIntervals(std::chrono::milliseconds showing, std::chrono::milliseconds hidden)
{
    m_showingInterval = showing;
    m_hiddenInterval = hidden;
    restartLoop();
}

void ActivityBar::scheduleUpdate()
{
    // Ten signals in one turn of the event loop give one refresh. The flag falls as refresh
    // begins, so a later change schedules another.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, &ActivityBar::refresh);
}

void ActivityBar::refresh()
{
    m_updatePending = false;
    const Activity now = activity();
    const bool showing = now.isActive() || now.waiting > 0;
    // A bar about to go keeps its last text and icon, which stay readable while it fades.
    if (showing) {
        m_spinner->setVisible(now.isActive());
        m_pause->setVisible(!now.isActive());
        m_label->setText(label(now));
        m_label->update();
        m_button->setToolTip(plainToolTip(helpText(now)));
        m_button->setAccessibleName(label(now));
    }
    if (showing == m_showing)
        return;
    m_showing = showing;
    fade(showing);
    restartLoop();
}

void ActivityBar::fade(bool in)
{
    // Stopping early does not emit finished, so a fade cut short does not hide the bar.
    m_fade->stop();
    if (!animationsEnabled()) {
        // A fade stopped halfway would otherwise leave the bar faint.
        m_opacity->setOpacity(1.0);
        setVisible(in);
        return;
    }
    // Only a hidden bar starts from 0. One still fading out turns back from its present opacity,
    // say 0.4, without a jump.
    if (in && isHidden()) {
        m_opacity->setOpacity(0.0);
        show();
    }
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(in ? 1.0 : 0.0);
    m_fade->start();
}

void ActivityBar::restartLoop()
{
    // Starting a running timer begins its pause again, so the next turn is a full interval away.
    m_timer->start(interval());
    tick();
}

void ActivityBar::tick()
{
    // A slow read is not doubled up; the loop keeps its rhythm.
    if (m_reading || !m_env.app->service())
        return;
    // The task starts at once, so m_reading is set before this line ends, and it runs on after its
    // handle is dropped.
    [[maybe_unused]] QCoro::Task<> task = reading();
}

QCoro::Task<> ActivityBar::reading()
{
    // The bar can be destroyed during the wait; self is then null and no member is touched.
    QPointer<ActivityBar> self(this);
    m_reading = true;
    AppModel *app = m_env.app;
    // The loader reports nothing: a failed read keeps what is shown.
    co_await app->loadRunsAndConnections(app->service());
    if (self)
        self->m_reading = false;
}

} // namespace wenlo
