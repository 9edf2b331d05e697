/*
 * Shows the company's direction and one next step, from entries it loads itself and from lists the
 * model already holds. Loading starts with the first show event and repeats when loadKey()
 * changes; it fetches missions, visions and initiatives, then rebuilds the direction line and
 * refreshes the step card. Changes of coverage, types or open questions skip the load and
 * recompute just the step, merged into one pass of the event loop. Both paths end in updateStep(),
 * which does nothing until a first load has ended. The environment's app must be set, as the
 * constructor dereferences it.
 */
#include "TodayCompass.h"

#include "NextStepCard.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/Initiatives.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace wenlo {

namespace {

// The first page of one type's entries; a failed load counts as none.
QCoro::Task<std::optional<QList<Entity>>> loadQuietly(AppModel *app, QString typeKey)
{
    // Catching here keeps the three loads independent: when the missions fail, the vision and the
    // initiatives are still used.
    try {
        QList<Entity> entries = co_await app->loadEntities(std::move(typeKey));
        co_return entries;
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<Entity> firstOf(const std::optional<QList<Entity>> &entries)
{
    // A failed load and an empty list both give nothing, so first() is reached with at least one
    // entry.
    if (!entries || entries->isEmpty())
        return std::nullopt;
    return entries->first();
}

} // namespace

// MARK: DirectionLine

DirectionLine::DirectionLine(AppModel &app, Compass::Direction direction, std::optional<Compass::Direction> mission,
                             QWidget *parent)
    : QAbstractButton(parent)
    , m_app(app)
    , m_direction(std::move(direction))
{
    setObjectName(QStringLiteral("directionLine"));
    setCursor(Qt::PointingHandCursor);
    const bool isMission = m_direction.kind == u"Mission";
    setToolTip(isMission ? AppText::tr("Open our mission") : AppText::tr("Open our vision"));
    // The button sets no text and paints nothing itself, so assistive tools get the statement from
    // here.
    setAccessibleName(m_direction.statement);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(this);
    column->setMaximumWidth(720);
    // The labels let clicks through to the row, between the lines too.
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    auto *heading = new SectionLabel(DirectionLine::heading(m_direction), column);
    heading->setObjectName(QStringLiteral("directionHeading"));
    lines->addWidget(heading);
    auto *statement = new QLabel(m_direction.statement, column);
    statement->setObjectName(QStringLiteral("directionStatement"));
    // The default format would render a statement that looks like HTML as rich text.
    statement->setTextFormat(Qt::PlainText);
    statement->setWordWrap(true);
    statement->setFont(displayFont(23, QFont::Normal));
    lines->addWidget(statement);
    if (mission) {
        auto *missionLine = new QLabel(AppText::tr("Our mission: %1").arg(mission->statement), column);
        missionLine->setObjectName(QStringLiteral("directionMission"));
        missionLine->setTextFormat(Qt::PlainText);
        missionLine->setWordWrap(true);
        missionLine->setFont(brandFont(TextStyle::body));
        setForeground(missionLine, Foreground::secondary);
        lines->addWidget(missionLine);
    }
    // As wide as the page allows up to 720, at the leading edge.
    row->addWidget(column, 1, Qt::AlignTop);
    row->addStretch(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::clicked, this, &DirectionLine::open);
}

QString DirectionLine::heading(const Compass::Direction &direction)
{
    // A mission's horizon is ignored. For another kind, the horizon "2030" gives "Where we're
    // headed · 2030", and an empty one gives the bare phrase.
    if (direction.kind == u"Mission")
        return AppText::tr("Our mission");
    if (!direction.horizon.isEmpty())
        return AppText::tr("Where we're headed · %1").arg(direction.horizon);
    return AppText::tr("Where we're headed");
}

void DirectionLine::open()
{
    // The selection first: a changed selection clears the selected entry.
    m_app.setSelection(SidebarItem::type(m_direction.entry.typeKey));
    m_app.setSelectedEntityID(m_direction.entry.id);
}

// MARK: TodayCompass

TodayCompass::TodayCompass(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("todayCompass"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(44);
    AppModel &app = *m_env.app;
    // These two signals can change the parts loadKey() is made of. When the key stays the same,
    // the reload ends at the comparison.
    connect(&app, &AppModel::phaseChanged, this, &TodayCompass::reloadIfNeeded);
    connect(&app, &AppModel::inboxChanged, this, &TodayCompass::reloadIfNeeded);
    // The step follows the checklist and the coverage as they change.
    connect(&app, &AppModel::coverageChanged, this, &TodayCompass::scheduleStep);
    connect(&app, &AppModel::typesChanged, this, &TodayCompass::scheduleStep);
    connect(&app, &AppModel::openQuestionsChanged, this, &TodayCompass::scheduleStep);
}

QString TodayCompass::loadKey() const
{
    // Without an account the first part is empty, so an inbox of three gives "-3". The hyphen is
    // there in every case, so a key differs from the initial empty m_loadKey and the first check
    // leads to a load.
    const std::optional<Account> account = m_env.app->account();
    const QString workspace = account ? account->workspace.id.toString(QUuid::WithoutBraces) : QString();
    return workspace + u'-' + QString::number(m_env.app->inbox().size());
}

void TodayCompass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the call, because reloadIfNeeded() returns while it is false.
    m_started = true;
    reloadIfNeeded();
}

void TodayCompass::reloadIfNeeded()
{
    if (!m_started)
        return;
    const QString key = loadKey();
    if (key == m_loadKey)
        return;
    // Stored before the load ends, so further signals with the same key do not start a second one
    // meanwhile.
    m_loadKey = key;
    load();
}

void TodayCompass::load()
{
    // Example: a load gets generation 1, then a new key starts another with 2. Whichever finishes
    // first, the older one finds 2 instead of 1 and leaves without writing.
    const quint64 generation = ++m_generation;
    // The lambda takes parameters instead of captures: the closure is a temporary that dies with
    // this statement, while parameters are kept in the coroutine's frame. The QPointer tells after
    // the awaits whether the widget still exists.
    [](QPointer<TodayCompass> self, AppModel *app, quint64 generation) -> QCoro::Task<> {
        // Started together, awaited in order.
        QCoro::Task<std::optional<QList<Entity>>> missions = loadQuietly(app, QStringLiteral("mission"));
        QCoro::Task<std::optional<QList<Entity>>> visions = loadQuietly(app, QStringLiteral("vision"));
        QCoro::Task<std::optional<QList<Entity>>> initiatives =
            loadQuietly(app, Initiatives::typeKey.toString());
        const std::optional<QList<Entity>> missionResult = co_await missions;
        const std::optional<QList<Entity>> visionResult = co_await visions;
        std::optional<QList<Entity>> initiativeResult = co_await initiatives;
        // The null test has to come first, as the page may have deleted this section while the
        // requests ran.
        if (!self || self->m_generation != generation)
            co_return;
        const std::optional<Entity> mission = firstOf(missionResult);
        self->m_direction = Compass::directions(mission, firstOf(visionResult));
        self->m_mission = Compass::directions(mission, std::nullopt);
        self->m_initiatives = initiativeResult.value_or(QList<Entity>());
        // Must be set before updateStep(), which returns early without it.
        self->m_loaded = true;
        self->showDirection();
        self->updateStep();
        Q_EMIT self->loadEnded();
    }(QPointer<TodayCompass>(this), m_env.app, generation);
}

void TodayCompass::showDirection()
{
    delete m_line;
    m_line = nullptr;
    if (!m_direction)
        return;
    std::optional<Compass::Direction> mission;
    // When the direction is itself the mission, the kinds match and the statement is not repeated
    // as a second line.
    if (m_mission && m_mission->kind != m_direction->kind)
        mission = m_mission;
    m_line = new DirectionLine(*m_env.app, *m_direction, mission, this);
    // Index 0 keeps the line above the step card, which is made once and stays in the layout over
    // later loads.
    m_layout->insertWidget(0, m_line);
    m_line->show();
}

Compass::Step TodayCompass::step() const
{
    QHash<QString, qint64> counts;
    // If a type is listed twice, its first count wins.
    for (const TypeCoverage &coverage : m_env.app->coverage())
        if (!counts.contains(coverage.typeKey))
            counts.insert(coverage.typeKey, coverage.entries);
    return Compass::nextStep(m_env.app->checklist(), counts, m_initiatives, QDateTime::currentDateTimeUtc());
}

void TodayCompass::scheduleStep()
{
    // Several of the model's lists change in one step: one refresh for all.
    if (m_stepPending)
        return;
    m_stepPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change signalled while it runs can schedule another
        // pass.
        m_stepPending = false;
        updateStep();
    });
}

void TodayCompass::updateStep()
{
    // The step also depends on m_initiatives. Signals that arrive before the first load are
    // dropped here, and load() makes this call itself when it ends.
    if (!m_loaded)
        return;
    // An existing card is refilled in place, unlike the direction line, which is deleted and built
    // again.
    if (m_card) {
        m_card->setStep(step());
        return;
    }
    m_card = new NextStepCard(m_env, step(), this);
    m_layout->addWidget(m_card);
    m_card->show();
}

} // namespace wenlo
