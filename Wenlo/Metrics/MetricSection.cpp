/*
 * Shows a metric's values for a chosen period and breakdown: per unit a headline total, with a
 * chart by period or, when there are too many groups to follow, a ranking. Picker and entity
 * changes lead to load(), which asks for the chart and total figures together and for a ranking
 * only if the chart rows hold an "others" group. Results or a failure are then stored in one go,
 * and finishLoad() has rebuild() draw them. Until then a reload leaves the old figures up, dimmed
 * under a spinner. Hovering one chart passes through setHovered() to every chart.
 */
#include "Metrics/MetricSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Markdown/ChartSeries.h"
#include "Markdown/RankingChart.h"
#include "Metrics/MetricChart.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Business/MetricDefinition.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Formatting.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <variant>

namespace wenlo {

namespace {

// rankingTop sets both the ranking query's limit and the number named in the text above the
// ranking, so the two stay in step. chartTop limits the series of a grouped chart.
constexpr int rankingTop = 10;
constexpr int chartTop = 5;

QLabel *sectionLabel(const QString &text, const QFont &font, QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

using Outcome = std::variant<MetricResult, QString>;

// A query's answer, or its failure's text.
QCoro::Task<Outcome> outcome(QCoro::Task<MetricResult> query)
{
    // The task is a by-value parameter, so this coroutine's frame owns it while it waits. With
    // failures turned into text, a caller can start several queries and await them in turn without
    // an exception from one skipping the wait for another.
    try {
        co_return co_await std::move(query);
    } catch (const WenloError &error) {
        co_return error.message();
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

// Amounts in different units can't share an axis, so each unit gets a block drawn from its own
// rows, kept in result order.
QList<MetricRow> rowsOfUnit(const MetricResult &result, const QString &unit)
{
    QList<MetricRow> rows;
    for (const MetricRow &row : result.rows) {
        if (row.unit == unit)
            rows.append(row);
    }
    return rows;
}

} // namespace

// These strings serve as the picker's item data and as part of the load key, so they are never
// translated; periodLabel() has the words for the user.
QString MetricSection::rawValue(Period period)
{
    switch (period) {
    case Period::last12:
        return QStringLiteral("last12");
    case Period::thisYear:
        return QStringLiteral("thisYear");
    case Period::lastYear:
        return QStringLiteral("lastYear");
    }
    return {};
}

std::optional<MetricSection::Period> MetricSection::periodFromRawValue(const QString &raw)
{
    // Looks the text up through rawValue(), so the two directions can't drift apart. A new period
    // has to be added to this list and to the one that fills the picker; unknown text gives none.
    for (Period period : {Period::last12, Period::thisYear, Period::lastYear}) {
        if (rawValue(period) == raw)
            return period;
    }
    return std::nullopt;
}

QString MetricSection::periodLabel(Period period)
{
    switch (period) {
    case Period::last12:
        return AppText::tr("Last 12 months");
    case Period::thisYear:
        return AppText::tr("This year");
    case Period::lastYear:
        return AppText::tr("Last year");
    }
    return {};
}

// Derives three queries from one span, so their figures cover the same dates: `main` for the
// chart, `total` for the headline and `ranking` for the largest groups. The last two take the span
// as a whole, without splitting it into periods.
MetricSection::Queries MetricSection::queries(Period period, const std::optional<QString> &groupBy,
    const QDateTime &now, const QTimeZone &zone)
{
    MetricQuery span;
    if (period == Period::last12) {
        span = MetricQuery::lastMonths(12, now, zone);
    } else {
        // The year is read in the given zone, which matters around New Year. With a `now` in June
        // 2025, last year gives 2024-01-01 to 2024-12-31; this year runs to 2025-12-31, the months
        // still ahead included.
        const int year = now.toTimeZone(zone).date().year() - (period == Period::lastYear ? 1 : 0);
        span.from = QStringLiteral("%1-01-01").arg(year);
        span.to = QStringLiteral("%1-12-31").arg(year);
        span.grain = MetricGrain::month;
        span.timeZone = zone;
    }
    Queries made {span, span, span};
    made.main.groupBy = groupBy;
    // Without a breakdown there are no groups to limit, so no top is sent.
    made.main.top = groupBy ? std::optional<qint64>(chartTop) : std::nullopt;
    made.total.grain = MetricGrain::none;
    made.total.top = made.main.top;
    made.ranking.grain = MetricGrain::none;
    made.ranking.groupBy = groupBy;
    // A ranking needs no room for periods, so it can name more groups than the chart does. load()
    // leaves this query unsent unless it is needed.
    made.ranking.top = rankingTop;
    return made;
}

QString MetricSection::dimensionLabel(const QString &key)
{
    // For display only: "sales_channel.name" becomes "Sales channel name", while queries keep the
    // key itself. The empty test guards at(0), which needs at least one character.
    QString label = key;
    label.replace(u'_', u' ').replace(u'.', u' ');
    if (!label.isEmpty())
        label[0] = label.at(0).toUpper();
    return label;
}

QString MetricSection::lighterMarksText(const MetricResult &shown, bool showsPeriods, bool running)
{
    // A ranking has no marks by period, so there is nothing lighter to explain.
    if (!showsPeriods || !shown.hasIncompleteRows())
        return {};
    // A period that simply hasn't ended is told apart from one whose data may be lacking. "Points"
    // or "bars" follows the kind of chart that is drawn for the metric.
    if (shown.incompleteRowsAreOngoing())
        return running ? AppText::tr("Lighter points are up until today.") : AppText::tr("Lighter bars are up until today.");
    return running ? AppText::tr("Lighter points may be missing data.") : AppText::tr("Lighter bars may be missing data.");
}

QString MetricSection::sourceLine(const MetricSourceStatus &source)
{
    const QString name = QStringLiteral("%1 (%2)").arg(source.connection, source.sourceObject);
    // The order of these tests matters. A pushed source is answered first, whatever its sync
    // status says, and a sync problem comes before the date, so a source with both an error and a
    // known date reports the problem.
    if (source.isPushed)
        return AppText::tr("%1: sent by an integration, so Wenlo can't tell whether it's complete.").arg(name);
    if (source.status == u"error" || source.status == u"mismatch")
        return AppText::tr("%1: has a sync problem; numbers may be off.").arg(name);
    if (source.completeThrough) {
        // The abbreviated month with the short time: "Mar 5, 2026, 14:30".
        const QString when = format::dateBySkeleton(*source.completeThrough, QStringLiteral("yMMMdjmm"),
            QTimeZone::systemTimeZone(), QLocale());
        return AppText::tr("%1: complete up to %2.").arg(name, when);
    }
    return AppText::tr("%1: not fully synced yet.").arg(name);
}

QStringList MetricSection::shownNotes(const MetricResult &shown, bool showsPeriods)
{
    QStringList notes;
    for (const QString &note : shown.notes) {
        // Both filters go by the note's opening words and depend on that wording. "Showing the"
        // notes are dropped only beside a ranking, which has its own sentence on how many groups
        // it lists.
        if (note.startsWith(u"Computed from") || (!showsPeriods && note.startsWith(u"Showing the")))
            continue;
        notes.append(note);
    }
    return notes;
}

MetricSection::MetricSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
{
    setObjectName(QStringLiteral("metricSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel *title = sectionLabel(AppText::tr("Values"), brandFont(TextStyle::subheadline, QFont::DemiBold), this,
        "metricValuesTitle");
    setForeground(title, Foreground::secondary);
    header->addWidget(title);
    header->addStretch(1);
    //: A breakdown
    m_breakdownTitle = sectionLabel(AppText::tr("By"), brandFont(TextStyle::callout), this, "breakdownTitle");
    m_breakdown = new QComboBox(this);
    m_breakdown->setObjectName(QStringLiteral("breakdownPicker"));
    m_breakdown->setAccessibleName(m_breakdownTitle->text());
    m_breakdownTitle->setBuddy(m_breakdown);
    connect(m_breakdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The "Total" entry carries no data, so its invalid variant stands for no breakdown.
        const QVariant key = m_breakdown->itemData(index);
        setGroupBy(key.isValid() ? std::optional(key.toString()) : std::nullopt);
    });
    header->addWidget(m_breakdownTitle);
    header->addWidget(m_breakdown);
    fillBreakdown();
    m_periodPicker = new QComboBox(this);
    m_periodPicker->setObjectName(QStringLiteral("periodPicker"));
    m_periodPicker->setAccessibleName(AppText::tr("Period"));
    for (Period period : {Period::last12, Period::thisYear, Period::lastYear})
        m_periodPicker->addItem(periodLabel(period), rawValue(period));
    // Connected after the items are in: adding the first item to an empty combo box selects it,
    // and that signal would reach setPeriod() before the section is built.
    connect(m_periodPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (const auto period = periodFromRawValue(m_periodPicker->itemData(index).toString()))
            setPeriod(*period);
    });
    header->addWidget(m_periodPicker);
    m_column->addLayout(header);

    // Kept out of the layout so that it can float over the dimmed body; placeSpinner() positions
    // it by hand.
    m_overSpinner = new Spinner(this);
    m_overSpinner->setObjectName(QStringLiteral("metricReloading"));
    m_overSpinner->setFixedSize(16, 16);
    m_overSpinner->hide();
    rebuild();
    load();
}

MetricSection::~MetricSection() = default;

void MetricSection::setEntity(const Entity &entity)
{
    // The key has to be taken before the entity is replaced. Afterwards it differs if the id or
    // version changed, or if fillBreakdown() dropped the breakdown, and only then is a load worth
    // its queries.
    const QString before = loadKey();
    m_entity = entity;
    // A new version may name other dimensions; a breakdown by one it no
    // longer has goes back to the total.
    fillBreakdown();
    if (loadKey() != before)
        load();
}

void MetricSection::fillBreakdown()
{
    const auto summary = entityMetricSummary(m_entity);
    const QStringList dimensions = summary ? summary->dimensions : QStringList();
    // Done before the picker is filled, so the lookup below finds the key whenever one is left.
    if (m_groupBy && !dimensions.contains(*m_groupBy))
        m_groupBy.reset();
    {
        // Clearing and refilling move the current index. Without the blocker each move would call
        // setGroupBy(), losing the user's choice and starting loads; whether to load is left to
        // the caller.
        const QSignalBlocker blocker(m_breakdown);
        m_breakdown->clear();
        m_breakdown->addItem(AppText::tr("Total"));
        for (const QString &dimension : dimensions)
            m_breakdown->addItem(dimensionLabel(dimension), dimension);
        m_breakdown->setCurrentIndex(m_groupBy ? m_breakdown->findData(*m_groupBy) : 0);
    }
    // With no dimensions "Total" would be the only choice, so the picker and its label are hidden.
    m_breakdownTitle->setVisible(!dimensions.isEmpty());
    m_breakdown->setVisible(!dimensions.isEmpty());
}

void MetricSection::setPeriod(Period period)
{
    if (period == m_period)
        return;
    // Stored before the picker is moved: setCurrentIndex() signals back into this method, which
    // then finds the same period and returns, so one change makes one load.
    m_period = period;
    const int index = m_periodPicker->findData(rawValue(period));
    if (index != m_periodPicker->currentIndex())
        m_periodPicker->setCurrentIndex(index);
    load();
}

void MetricSection::setGroupBy(const std::optional<QString> &groupBy)
{
    if (groupBy == m_groupBy)
        return;
    m_groupBy = groupBy;
    // As in setPeriod(), the member is already set when the picker signals back. A key the picker
    // doesn't hold gives -1, which would blank the selection, so it is left alone.
    const int index = groupBy ? m_breakdown->findData(*groupBy) : 0;
    if (index >= 0 && index != m_breakdown->currentIndex())
        m_breakdown->setCurrentIndex(index);
    load();
}

QString MetricSection::loadKey() const
{
    // Joins what decides a load's answer, for example "<id>|3|lastYear|channel". A missing version
    // counts as 0 and no breakdown as empty text.
    return QStringList {m_entity.id.toString(QUuid::WithoutBraces), QString::number(m_entity.version.value_or(0)),
        rawValue(m_period), m_groupBy.value_or(QString())}
        .join(u'|');
}

bool MetricSection::isRunning() const
{
    const auto summary = entityMetricSummary(m_entity);
    return summary && summary->isRunning;
}

QString MetricSection::headlineNote(const MetricRow &row) const
{
    // A running metric is a level at one moment, not a sum over the period, so its note names the
    // moment instead of the period.
    if (isRunning())
        return row.isIncomplete ? AppText::tr("Now") : AppText::tr("At the end of the period");
    QString note;
    if (row.isIncomplete) {
        // A row that is incomplete only because its period is still going reads as "Last 12 months
        // · up until today"; any other incomplete row warns of missing data.
        const bool upToDate = m_total && m_total->rowIsOngoing(row, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
        note = upToDate ? AppText::tr(" · up until today") : AppText::tr(" · may be missing data");
    }
    return periodLabel(m_period) + note;
}

void MetricSection::setHovered(const std::optional<QString> &label)
{
    if (label == m_hovered)
        return;
    // Remembered as well as passed on, because chartBlock() gives it to the charts of a later
    // rebuild, such as one after a palette change.
    m_hovered = label;
    for (MetricChart *chart : charts())
        chart->setHovered(label);
}

QList<MetricChart *> MetricSection::charts() const
{
    // Looked up on each call instead of kept in a list, so no pointers to charts of a deleted body
    // are left behind.
    return m_body ? m_body->findChildren<MetricChart *>() : QList<MetricChart *> {};
}

void MetricSection::load()
{
    const quint64 generation = ++m_generation;
    // The hovered label belongs to the periods on screen and may not exist in the new result.
    m_hovered.reset();
    for (MetricChart *chart : charts())
        chart->setHovered(std::nullopt);
    // Set before rebuild(), which reads it to dim the present figures instead of replacing them.
    m_isLoading = true;
    rebuild();
    // Fixed at the start and handed over by value, so later picker changes don't alter a load
    // under way.
    const Queries made = queries(m_period, m_groupBy, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
    // The section may be gone, or a newer choice made, when an answer comes:
    // a superseded load writes nothing.
    auto run = [](QPointer<MetricSection> self, quint64 generation, QPointer<AppModel> app, QUuid id,
                   Queries made) -> QCoro::Task<> {
        // Everything the coroutine needs comes as parameters, which live in its frame. This lambda
        // and `ask` refer to that frame, so a query started through them must end before the frame
        // does.
        const auto current = [&] { return self && self->m_generation == generation; };
        const auto ask = [&](const MetricQuery &query) -> QCoro::Task<MetricResult> {
            if (!app)
                throw WenloError::unauthenticated();
            co_return co_await app->runMetric(id, query);
        };
        // Both at once; the main query's failure is the one that counts.
        QCoro::Task<Outcome> mainTask = outcome(ask(made.main));
        // QCoro tasks start when they are created, so both queries are under way before the first
        // wait below.
        QCoro::Task<Outcome> totalTask = outcome(ask(made.total));
        Outcome main = co_await std::move(mainTask);
        if (const QString *failure = std::get_if<QString>(&main)) {
            // Said at once; the total is of no use now, and only waited
            // for so that nothing it holds ends before it does.
            if (current())
                self->fail(*failure);
            co_await std::move(totalTask);
            co_return;
        }
        // A failed total doesn't fail the load; it only costs the headline.
        Outcome total = co_await std::move(totalTask);
        std::optional<Outcome> ranking;
        if (const auto *answer = std::get_if<MetricResult>(&main); answer && made.main.groupBy) {
            // An "others" group means that the breakdown has more groups than chartTop lets
            // through. Only then is the ranking asked for, so a metric with few groups costs two
            // queries instead of three.
            const bool others = std::any_of(answer->rows.cbegin(), answer->rows.cend(),
                [](const MetricRow &row) { return row.group == u"others"; });
            // Checked before asking as well, to spare a query whose answer would be thrown away.
            if (others && current()) {
                QCoro::Task<Outcome> rankingTask = outcome(ask(made.ranking));
                ranking = co_await std::move(rankingTask);
            }
        }
        // Nothing has been stored up to here. After the last wait all results are written
        // together, so the screen never mixes figures of two loads.
        if (!current())
            co_return;
        if (ranking) {
            // Unlike the total's, this failure fails the whole load, since the ranking would have
            // stood in for the chart.
            if (const QString *failure = std::get_if<QString>(&*ranking)) {
                self->fail(*failure);
                co_return;
            }
        }
        // A failure in `main` has already returned above, so this get can't throw.
        self->m_result = std::get<MetricResult>(std::move(main));
        self->m_total = std::holds_alternative<MetricResult>(total)
            ? std::optional(std::get<MetricResult>(std::move(total))) : std::nullopt;
        self->m_ranking = ranking ? std::optional(std::get<MetricResult>(std::move(*ranking))) : std::nullopt;
        self->m_error.reset();
        self->finishLoad();
    };
    // The task is dropped but runs on; the generation and the QPointer decide whether it may still
    // write.
    run(QPointer<MetricSection>(this), generation, QPointer<AppModel>(m_env.app), m_entity.id, made);
}

void MetricSection::fail(const QString &failure)
{
    // rebuild() shows the error only when there is no result, so old figures have to go. Clearing
    // all three also keeps a later load from pairing them with new ones.
    m_result.reset();
    m_total.reset();
    m_ranking.reset();
    m_error = failure;
    finishLoad();
}

void MetricSection::finishLoad()
{
    // Cleared first, or rebuild() would take this for a reload and keep the old body. loaded()
    // comes last, so listeners find the new widgets in place.
    m_isLoading = false;
    m_loadedKey = loadKey();
    rebuild();
    Q_EMIT loaded();
}

QWidget *MetricSection::headline(const QString &unit, QWidget *parent)
{
    if (!m_total)
        return nullptr;
    // The total can hold a row for each unit. With no total or no row for this unit the result is
    // null, and the callers leave the headline out.
    const auto row = std::find_if(m_total->rows.cbegin(), m_total->rows.cend(),
        [&](const MetricRow &r) { return r.unit == unit; });
    if (row == m_total->rows.cend())
        return nullptr;
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("metricHeadline"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QFont figureFont = brandFont(TextStyle::title2, QFont::DemiBold);
    line->addWidget(sectionLabel(row->compactValueText(QLocale()), figureFont, box, "metricHeadlineValue"), 0,
        Qt::AlignBaseline);
    QLabel *note = sectionLabel(AppText::tr("  ") + headlineNote(*row), brandFont(TextStyle::callout), box,
        "metricHeadlineNote");
    setForeground(note, Foreground::secondary);
    line->addWidget(note, 0, Qt::AlignBaseline);
    line->addStretch(1);
    return box;
}

QWidget *MetricSection::rankingBlock(const QString &unit, QWidget *parent)
{
    // Needs m_ranking to be set; rebuild() calls it only then.
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("metricRankingBlock"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (QWidget *top = headline(unit, block))
        layout->addWidget(top);
    QLabel *text = sectionLabel(
        AppText::tr("The %1 largest for the period: too many to follow month by month.").arg(rankingTop),
        brandFont(TextStyle::callout), block, "metricRankingText");
    text->setWordWrap(true);
    setForeground(text, Foreground::secondary);
    layout->addWidget(text);
    auto *chart = new RankingChart(block);
    chart->setRows(rowsOfUnit(*m_ranking, unit), defaultSeriesName);
    layout->addWidget(chart);
    return block;
}

QWidget *MetricSection::chartBlock(const QString &unit, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("metricChartBlock"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (QWidget *top = headline(unit, block))
        layout->addWidget(top);
    // Needs m_result to be set, which rebuild() makes sure of.
    const QList<MetricRow> rows = rowsOfUnit(*m_result, unit);
    MetricChart::Look look;
    look.running = isRunning();
    look.grouped = m_groupBy.has_value();
    // Order and colours are worked out per unit, from its own rows, and belong together index by
    // index.
    look.order = seriesOrder(rows);
    look.colours = seriesColors(look.order, look.grouped, palette());
    auto *chart = new MetricChart(rows, unit, look, *m_result, block);
    chart->setHovered(m_hovered);
    // onHover is a plain function, not a signal connection that Qt would cut when the section
    // goes, so it tests a guarded pointer.
    const QPointer<MetricSection> self(this);
    chart->onHover = [self](const std::optional<QString> &label) {
        if (self)
            self->setHovered(label);
    };
    layout->addWidget(chart);
    return block;
}

QWidget *MetricSection::notesBlock(QWidget *parent)
{
    // The notes have to describe the result on screen: the ranking when there is one, else the
    // chart's.
    const bool showsPeriods = !m_ranking;
    const MetricResult &shown = m_ranking ? *m_ranking : *m_result;
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("metricNotes"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const QString legend = lighterMarksText(shown, showsPeriods, isRunning());
    if (!legend.isEmpty()) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *icon = new QLabel(block);
        setToneSymbol(icon, QStringLiteral("circle.lefthalf.filled"), textStyleSize(TextStyle::callout));
        line->addWidget(icon);
        line->addWidget(sectionLabel(legend, brandFont(TextStyle::callout), block, "metricLegendNote"), 1);
        layout->addLayout(line);
    }
    const auto caption = [&](const QString &text, const char *name) {
        QLabel *label = sectionLabel(text, brandFont(TextStyle::caption), block, name);
        label->setWordWrap(true);
        setForeground(label, Foreground::secondary);
        layout->addWidget(label);
    };
    for (const MetricSourceStatus &source : shown.sources)
        caption(sourceLine(source), "metricSourceNote");
    for (const QString &note : shownNotes(shown, showsPeriods))
        caption(note, "metricServerNote");
    return block;
}

void MetricSection::rebuild()
{
    // A reload keeps the figures on screen, dimmed; only an outcome replaces them.
    const bool replace = !m_body || !m_isLoading || !m_result;
    // False only for a reload over existing figures. The first build, an arriving outcome and a
    // load with no result to keep all make a new body.
    if (replace) {
        delete m_body;
        m_body = new QWidget(this);
        m_body->setObjectName(QStringLiteral("metricBody"));
        auto *body = new QVBoxLayout(m_body);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(14);
        if (!m_result) {
            // With no result, an error is shown if there is one; the spinner stands for no outcome
            // yet.
            if (m_error) {
                auto *line = new QHBoxLayout;
                line->setSpacing(6);
                auto *icon = new QLabel(m_body);
                setToneSymbol(icon, QStringLiteral("exclamationmark.triangle"), textStyleSize(TextStyle::body));
                QLabel *text = sectionLabel(*m_error, brandFont(TextStyle::body), m_body, "metricError");
                text->setWordWrap(true);
                setForeground(text, Foreground::secondary);
                line->addWidget(icon, 0, Qt::AlignTop);
                line->addWidget(text, 1);
                body->addLayout(line);
            } else {
                auto *spinner = new Spinner(m_body);
                spinner->setObjectName(QStringLiteral("metricLoading"));
                spinner->setFixedSize(16, 16);
                body->addWidget(spinner, 0, Qt::AlignLeft);
            }
        } else {
            // Tested before the ranking, so a result without rows gets a sentence instead of blank
            // blocks. The notes below still follow and may tell why it is empty.
            if (m_result->rows.isEmpty()) {
                QLabel *empty = sectionLabel(AppText::tr("No data for this period yet."), brandFont(TextStyle::body),
                    m_body, "metricEmpty");
                setForeground(empty, Foreground::secondary);
                body->addWidget(empty);
            } else if (m_ranking) {
                for (const QString &unit : m_ranking->units())
                    body->addWidget(rankingBlock(unit, m_body));
            } else {
                for (const QString &unit : m_result->units())
                    body->addWidget(chartBlock(unit, m_body));
            }
            body->addWidget(notesBlock(m_body));
        }
        m_column->addWidget(m_body);
    }
    const bool dimmed = m_isLoading && m_result;
    if (dimmed) {
        // The body takes ownership of the effect and deletes the one it had, so several loads in a
        // row don't pile up effects. Passing null removes it.
        auto *effect = new QGraphicsOpacityEffect(m_body);
        effect->setOpacity(0.3);
        m_body->setGraphicsEffect(effect);
    } else {
        m_body->setGraphicsEffect(nullptr);
    }
    // Keeps the pointer from reaching the dimmed charts, which would otherwise report hovers over
    // figures about to be replaced.
    m_body->setAttribute(Qt::WA_TransparentForMouseEvents, dimmed);
    m_overSpinner->setVisible(dimmed);
    placeSpinner();
}

void MetricSection::placeSpinner()
{
    // isVisibleTo() asks whether the spinner would show if the section did, so it is also placed
    // while the section itself is still hidden.
    if (!m_body || !m_overSpinner->isVisibleTo(this))
        return;
    const QRect area = m_body->geometry();
    // 8 is half the spinner's 16 pixels. A body of 400 by 200 at (0, 40) has its centre at (199,
    // 139), which puts the spinner at (191, 131). A body made after the spinner is stacked above
    // it, hence the raise.
    m_overSpinner->move(area.center() - QPoint(8, 8));
    m_overSpinner->raise();
}

void MetricSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

// Series colours are derived from the palette when the blocks are built, so a new palette needs
// new blocks. During a load none are made here, because finishLoad() rebuilds anyway.
void MetricSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Later: the change is still reaching the children that a rebuild replaces.
    if (event->type() == QEvent::PaletteChange && m_result && !m_isLoading)
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

} // namespace wenlo
