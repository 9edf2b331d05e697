/*
 * Runs a metric definition against the previous calendar month and draws what it yields: the total
 * and, when the definition names a dimension, a breakdown with share bars. runCheck() asks for the
 * total first and the groups second, stores each answer, and has rebuild() draw the widgets anew
 * from the stored state. A generation counter ties each answer to the check that asked, so a later
 * setDefinition() voids earlier ones. Figures stay up while a new check runs, which is why the
 * definitions behind the total and the groups are stored beside them.
 */
#include "Metrics/MetricCheckSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Metrics/ShareBar.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Business/MetricDefinition.h"
#include "WenloKit/Domain/WenloError.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <variant>

namespace wenlo {

namespace {

QLabel *textLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Built without a locale, so the digits are plain and zero-padded whatever the user's language: 1
// March 2025 gives "2025-03-01".
QString dayString(const QDate &day)
{
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

} // namespace

MetricCheckSection::MetricCheckSection(Environment environment, QString definition, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_definition(std::move(definition))
{
    setObjectName(QStringLiteral("metricCheck"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    QLabel *heading = textLabel(AppText::tr("Check the numbers"), this, "metricCheckHeading");
    heading->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(heading, Foreground::secondary);
    m_column->addWidget(heading);
    rebuild();
    runCheck();
}

MetricCheckSection::~MetricCheckSection() = default;

MetricCheckSection::CheckPeriod MetricCheckSection::checkPeriod(const QDateTime &now, const QTimeZone &zone,
    const QLocale &locale)
{
    // The zone decides which month counts as the current one: at 23:30 UTC on 31 March it is
    // already April two hours further east, so March is checked there and February in UTC.
    const QDate today = now.toTimeZone(zone).date();
    // Starting from the first of the month keeps addMonths() from clamping the day in a short
    // month, and January rolls back a year: 15 January 2025 gives 1 December 2024. The end is
    // found from the next month's first day, so month lengths and leap years need no table: 1
    // February 2024 leads to 29 February.
    const QDate start = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate end = start.addMonths(1).addDays(-1);
    return {dayString(start), dayString(end), locale.toString(start, QStringLiteral("MMMM yyyy"))};
}

QString MetricCheckSection::periodText(const QString &definition, const QString &label)
{
    // A definition that can't be parsed gets the same wording as one without a window: the month
    // in all.
    const auto summary = MetricDefinitionSummary::parse(definition);
    if (summary && !summary->window.isEmpty())
        return AppText::tr("The %1 to the end of %2").arg(summary->window, label);
    return AppText::tr("In all, %1").arg(label);
}

double MetricCheckSection::share(const MetricRow &row, const std::optional<MetricResult> &total)
{
    // A missing total, one without rows and a first row without a number all become 0 here, and
    // the guard below then returns a share of 0 instead of dividing. A group of 25 against a total
    // of 100 gives 0.25. The quotient isn't clamped, so a negative group gives a negative share.
    const double whole = total && !total->rows.isEmpty() ? total->rows.first().number().value_or(0) : 0;
    // Also false for a whole that is not a number.
    if (!(whole > 0))
        return 0;
    return row.number().value_or(0) / whole;
}

void MetricCheckSection::setDefinition(const QString &definition)
{
    if (definition == m_definition)
        return;
    m_definition = definition;
    // Asks nothing by itself: it redraws from the stored answers, whose captions follow their own
    // definitions and not the new one.
    rebuild();
    runCheck();
}

void MetricCheckSection::runCheck()
{
    // Raised before the coroutine starts, so a check still waiting for an answer finds a different
    // number and stops.
    const quint64 generation = ++m_generation;
    // The section may be gone, or its definition changed, when an answer
    // comes: a check that was superseded writes nothing.
    auto run = [](QPointer<MetricCheckSection> self, quint64 generation, QPointer<AppModel> app,
                   QString definition) -> QCoro::Task<> {
        // The outer lambda captures nothing on purpose: parameters are copied into the coroutine's
        // frame, while captures would die with the lambda object when runCheck() returns. The
        // inner lambdas refer to that frame.
        const auto current = [&] { return self && self->m_generation == generation; };
        const CheckPeriod period = checkPeriod(QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
        const auto summary = MetricDefinitionSummary::parse(definition);
        // Only the first dimension is broken down. Without one the check ends after the total.
        const std::optional<QString> dimension =
            summary && !summary->dimensions.isEmpty() ? std::optional(summary->dimensions.first()) : std::nullopt;
        MetricQuery query;
        query.from = period.from;
        query.to = period.to;
        query.grain = MetricGrain::none;
        query.timeZone = QTimeZone::systemTimeZone();
        const auto ask = [&](MetricQuery q) -> QCoro::Task<std::variant<MetricResult, QString>> {
            // Exceptions become text here, so the caller tells success from failure by the
            // variant's type. A vanished app model takes the same path as a failed query.
            try {
                if (!app)
                    throw WenloError::unauthenticated();
                co_return co_await app->checkMetric(definition, std::move(q));
            } catch (const WenloError &error) {
                co_return error.message();
            } catch (const std::exception &error) {
                co_return QString::fromUtf8(error.what());
            }
        };
        auto asked = ask(query);
        auto total = co_await std::move(asked);
        // The wait may have outlived the section, so this test has to come before any use of
        // `self`. The same holds after the second wait.
        if (!current())
            co_return;
        if (auto *failure = std::get_if<QString>(&total)) {
            self->m_failure = *failure;
            self->rebuild();
            co_return;
        }
        self->m_total = std::get<MetricResult>(std::move(total));
        self->m_totalDefinition = definition;
        if (!dimension) {
            // The groups of an earlier definition are not this one's.
            self->m_groups.reset();
            self->m_failure.reset();
            self->rebuild();
            co_return;
        }
        // Redrawn between the two queries, so that a first total doesn't have to wait for the
        // groups.
        self->rebuild();
        // The second query is the first one with a grouping added, so both cover the same month in
        // the same zone and the shares compare like with like.
        query.groupBy = dimension;
        query.top = 5;
        auto askedGroups = ask(query);
        auto groups = co_await std::move(askedGroups);
        if (!current())
            co_return;
        if (auto *failure = std::get_if<QString>(&groups)) {
            // The total stays stored, but rebuild() shows the failure in place of all figures.
            self->m_failure = *failure;
        } else {
            self->m_groups = std::get<MetricResult>(std::move(groups));
            self->m_groupsDefinition = definition;
            self->m_failure.reset();
        }
        self->rebuild();
    };
    // The returned task is dropped. A QCoro task starts at once and goes on without its handle, so
    // destroying the section doesn't cancel it; the QPointer tests inside do that work.
    run(QPointer<MetricCheckSection>(this), generation, QPointer<AppModel>(m_env.app), m_definition);
}

void MetricCheckSection::rebuild()
{
    const QString label = checkPeriod(QDateTime::currentDateTime(), QTimeZone::systemTimeZone()).label;
    // Deleting a widget also takes it out of its layout, so index 1, between the heading and the
    // body, is free again for the new sentence. On the first call the pointer is null and the
    // delete does nothing.
    delete m_sentence;
    QLabel *sentence = textLabel(AppText::tr("This is what it calculates for %1. Compare it with a figure you know, "
                                             "such as your shop's own sales report, before you accept.")
                                     .arg(label),
        this, "metricCheckSentence");
    sentence->setFont(brandFont(TextStyle::callout));
    sentence->setWordWrap(true);
    setForeground(sentence, Foreground::secondary);
    m_sentence = sentence;
    m_column->insertWidget(1, sentence);

    // Everything drawn below is a child of the body, so this one delete clears the previous
    // outcome.
    delete m_body;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("metricCheckBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    m_column->addWidget(m_body);

    // Tested before the total, so a failure hides figures that are still stored.
    if (m_failure) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        auto *icon = new QLabel(m_body);
        QLabel *text = textLabel(*m_failure, m_body, "metricCheckFailure");
        text->setWordWrap(true);
        const QColor orange(0xE0, 0x7B, 0x16);
        icon->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle"), orange).pixmap(14, 14));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, orange);
        text->setPalette(palette);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        body->addLayout(row);
        Q_EMIT checked();
        return;
    }
    // Neither a failure nor a total means the first answer is still due. It isn't an outcome, so
    // this path leaves without emitting checked().
    if (!m_total) {
        auto *spinner = new Spinner(m_body);
        spinner->setFixedSize(16, 16);
        body->addWidget(spinner, 0, Qt::AlignLeft);
        return;
    }
    for (const MetricRow &row : m_total->rows) {
        auto *block = new QVBoxLayout;
        block->setContentsMargins(0, 4, 0, 0);
        block->setSpacing(2);
        QLabel *value = textLabel(row.compactValueText(QLocale()), m_body, "metricCheckTotal");
        value->setFont(displayFont(30));
        // The caption and the heading are those of the definition the figures
        // come from, until the new one's arrive.
        QLabel *caption = textLabel(periodText(m_totalDefinition, label), m_body, "metricCheckPeriod");
        caption->setFont(brandFont(TextStyle::callout));
        setForeground(caption, Foreground::secondary);
        block->addWidget(value);
        block->addWidget(caption);
        body->addLayout(block);
    }
    if (m_groups && !m_groups->rows.isEmpty()) {
        auto *list = new QVBoxLayout;
        list->setContentsMargins(0, 10, 0, 0);
        list->setSpacing(6);
        const auto summary = MetricDefinitionSummary::parse(m_groupsDefinition);
        // Underscores and dots become spaces for reading: "sales_channel.name" is shown as "sales
        // channel name". The fallback word covers a definition that no longer yields a dimension.
        QString dimension = summary && !summary->dimensions.isEmpty() ? summary->dimensions.first()
                                                                      : QStringLiteral("group");
        dimension.replace(u'_', u' ').replace(u'.', u' ');
        QLabel *heading = textLabel(AppText::tr("By %1").arg(dimension), m_body, "metricCheckGroupsHeading");
        heading->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
        setForeground(heading, Foreground::secondary);
        list->addWidget(heading);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(0);
        int line = 0;
        for (const MetricRow &row : m_groups->rows) {
            if (line > 0) {
                auto *divider = new QFrame(m_body);
                divider->setFrameShape(QFrame::HLine);
                divider->setObjectName(QStringLiteral("metricCheckDivider"));
                setForeground(divider, Foreground::quaternary);
                grid->addWidget(divider, line++, 0, 1, 3);
            }
            // The group key "others" marks the row for what the named groups leave over; it gets a
            // translated name and a paler colour.
            const bool rest = row.group == u"others";
            QLabel *name = textLabel(rest ? AppText::tr("The rest") : row.group.value_or(QString()), m_body,
                "metricCheckGroup");
            QLabel *value = textLabel(row.compactValueText(QLocale()), m_body, "metricCheckGroupValue");
            for (QLabel *text : {name, value}) {
                text->setContentsMargins(0, 7, 0, 7);
                if (rest)
                    setForeground(text, Foreground::secondary);
            }
            grid->addWidget(name, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(new ShareBar(share(row, m_total), m_body), line, 1, Qt::AlignVCenter);
            grid->addWidget(value, line, 2, Qt::AlignRight | Qt::AlignVCenter);
            ++line;
        }
        // Column 3 is empty and takes the spare width, which keeps name, bar and value close
        // together.
        grid->setColumnStretch(3, 1);
        list->addLayout(grid);
        body->addLayout(list);
    }
    // Notes are drawn even when the total has no rows. The filter goes by the note's opening
    // words, so it depends on their exact wording.
    for (const QString &note : m_total->notes) {
        if (note.startsWith(u"Computed from"))
            continue;
        QLabel *text = textLabel(note, m_body, "metricCheckNote");
        text->setFont(brandFont(TextStyle::caption));
        text->setWordWrap(true);
        setForeground(text, Foreground::secondary);
        body->addWidget(text);
    }
    // With a dimension this is reached after the total and again after the groups, so a listener
    // can hear checked() twice for one check.
    Q_EMIT checked();
}

} // namespace wenlo
