/*
 * Shows the workspace's activity log by day, narrows it by area and person, and takes a click on a
 * row to what the event is about. Showing the page, switching workspace and "Show older" all go
 * through load, which starts the coroutine loading; its answer changes m_events, m_nextBefore or
 * m_error. refresh then rebuilds the filters, day sections and paging from those fields, so a
 * change of state has to be followed by it. The filters work on the events already loaded and ask
 * the server for nothing. m_generation ties an answer to the load that asked for it.
 */
#include "Settings/ActivityView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "Common/SettingsForm.h"
#include "Common/Spinner.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

// The order here is the order in the area box. Each value travels as the item's data, so the
// position in the box carries no meaning.
constexpr std::array areas {ActivityLog::Area::everything, ActivityLog::Area::knowledge, ActivityLog::Area::people,
    ActivityLog::Area::tools};

// Grouping, day titles and row times all use this zone. With different zones an event near
// midnight could show a time that does not belong to the day it stands under.
QTimeZone userZone()
{
    return QTimeZone::systemTimeZone();
}

// The text is escaped because it goes into rich text, where a name holding "<" would be read as
// markup. The color is inserted as it is, so it must be a plain color name such as "#3366ff".
QString medium(const QString &text, const QString &color = {})
{
    const QString style = color.isEmpty() ? QStringLiteral("font-weight:500")
                                          : QStringLiteral("font-weight:500; color:%1").arg(color);
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
}

} // namespace

// MARK: ActivityRowView

ActivityRowView::ActivityRowView(ActivityDay::Row row, QWidget *parent)
    : QAbstractButton(parent)
    , m_row(std::move(row))
    , m_sentence(new QLabel(this))
{
    setObjectName(QStringLiteral("activityRow"));
    setProperty("rowID", m_row.id());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_sentence->setWordWrap(true);
    // Only the label's own mouse handling would keep the click from the row.
    m_sentence->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_sentence, 1, Qt::AlignTop);
    // A row holds either tool syncs or one event. Syncs become a single muted summary in plain
    // text, with no time and no click, and the constructor ends here for them.
    if (const QList<ActivityDay::ToolSyncs> *syncs = m_row.asSyncs()) {
        m_sentence->setTextFormat(Qt::PlainText);
        m_sentence->setText(ActivityLog::syncSummary(*syncs));
        setForeground(m_sentence, Foreground::secondary);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    // Reached only when the row holds no syncs, so it must hold an event; the pointer is not
    // tested.
    const ActivityEvent &event = *m_row.asEvent();
    m_sentence->setTextFormat(Qt::RichText);
    setAccessibleName(event.sentence().text());
    auto *time = new QLabel(QLocale().toString(event.at.toTimeZone(userZone()).time(), QLocale::ShortFormat), this);
    time->setObjectName(QStringLiteral("activityTime"));
    time->setFont(brandFont(TextStyle::callout));
    // Like the sentence, the time lets the mouse through, so a click on it still reaches the row.
    time->setAttribute(Qt::WA_TransparentForMouseEvents);
    setForeground(time, Foreground::tertiary);
    layout->addWidget(time, 0, Qt::AlignTop | Qt::AlignRight);
    // Only an event that leads somewhere gets the hand cursor, the click and the keyboard focus;
    // tabbing passes over the others.
    if (destination()) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT opened(*destination()); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    showSentence();
}

std::optional<ActivityDestination> ActivityRowView::destination() const
{
    const ActivityEvent *event = m_row.asEvent();
    return event ? event->destination() : std::nullopt;
}

// Builds the whole sentence anew each time, because the accent color is written into the HTML.
// Hovering, leaving and a palette change therefore all come through here.
void ActivityRowView::showSentence()
{
    const ActivityEvent *event = m_row.asEvent();
    if (!event)
        return;
    const ActivitySentence sentence = event->sentence();
    QString html = medium(sentence.actor) + QLatin1Char(' ') + sentence.verb.toHtmlEscaped();
    if (sentence.target) {
        // The target is accented only when a click would open something, so the color never
        // promises a link that is not there.
        const bool accent = m_hovering && destination();
        html += QLatin1Char(' ') + medium(*sentence.target, accent ? brandColor(BrandColor::accent, this).name() : QString());
    }
    // The height allowed below is two line spacings and 2 pixels to spare: a spacing of 17 gives
    // 36.
    m_sentence->setText(html);
    // At most two lines: the label is cut under the second.
    m_sentence->setMaximumHeight(2 * m_sentence->fontMetrics().lineSpacing() + 2);
}

void ActivityRowView::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    showSentence();
}

void ActivityRowView::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    showSentence();
}

void ActivityRowView::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The accent follows the appearance.
    if (event->type() == QEvent::PaletteChange)
        showSentence();
}

// MARK: ActivitySettingsView

ActivitySettingsView::ActivitySettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_filters(new FormSection)
    , m_areaBox(new QComboBox)
    , m_personLabel(new QLabel(AppText::tr("By", "who did it")))
    , m_personBox(new QComboBox)
    , m_message(new FormSection)
    , m_days(new QWidget)
    , m_daysLayout(new QVBoxLayout(m_days))
    , m_paging(new QWidget)
    , m_spinner(new Spinner(m_paging))
    , m_showOlder(new QPushButton(AppText::tr("Show older"), m_paging))
{
    setObjectName(QStringLiteral("settings-activity"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    form->setObjectName(QStringLiteral("activityForm"));
    layout->addWidget(form);

    auto *filterRow = new QWidget;
    auto *filterLayout = new QHBoxLayout(filterRow);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(12);
    auto *showLabel = new QLabel(AppText::tr("Show"));
    m_areaBox->setObjectName(QStringLiteral("activityArea"));
    m_areaBox->setAccessibleName(showLabel->text());
    for (ActivityLog::Area area : areas)
        m_areaBox->addItem(areaLabel(area), int(area));
    m_personBox->setObjectName(QStringLiteral("activityPerson"));
    m_personBox->setAccessibleName(m_personLabel->text());
    // refreshPeople refills this box as pages arrive, and the box resizes to fit the names it then
    // holds.
    m_personBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *areaPair = new QHBoxLayout;
    areaPair->setSpacing(6);
    areaPair->addWidget(showLabel);
    areaPair->addWidget(m_areaBox);
    auto *personPair = new QHBoxLayout;
    personPair->setSpacing(6);
    personPair->addWidget(m_personLabel);
    personPair->addWidget(m_personBox);
    filterLayout->addLayout(areaPair);
    filterLayout->addLayout(personPair);
    filterLayout->addStretch(1);
    m_filters->addRow(filterRow);
    m_filters->setObjectName(QStringLiteral("activityFilters"));
    form->addSection(m_filters);
    // activated comes only from the user's own choice, so refresh can set the index without
    // calling back into setArea or setPerson.
    connect(m_areaBox, &QComboBox::activated, this,
        [this](int index) { setArea(ActivityLog::Area(m_areaBox->itemData(index).toInt())); });
    connect(m_personBox, &QComboBox::activated, this,
        [this](int index) { setPerson(m_personBox->itemData(index).toString()); });

    auto *messageRow = new QWidget;
    auto *messageLayout = new QVBoxLayout(messageRow);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    m_errorLine = makeSettingsErrorLine(messageRow, "activityError");
    m_emptyLine = new QLabel(messageRow);
    m_emptyLine->setObjectName(QStringLiteral("activityEmpty"));
    setForeground(m_emptyLine, Foreground::secondary);
    messageLayout->addWidget(m_errorLine);
    messageLayout->addWidget(m_emptyLine);
    m_message->addRow(messageRow);
    form->addSection(m_message);

    m_daysLayout->setContentsMargins(0, 0, 0, 0);
    m_daysLayout->setSpacing(18);
    form->addWidget(m_days);

    auto *pagingLayout = new QHBoxLayout(m_paging);
    pagingLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner->setObjectName(QStringLiteral("activityLoading"));
    m_spinner->setFixedSize(18, 18);
    m_showOlder->setObjectName(QStringLiteral("activityShowOlder"));
    // In a dialog a push button is otherwise an auto-default one, and Return could press it and
    // load a page.
    m_showOlder->setAutoDefault(false);
    pagingLayout->addStretch(1);
    pagingLayout->addWidget(m_spinner);
    pagingLayout->addWidget(m_showOlder);
    pagingLayout->addStretch(1);
    form->addWidget(m_paging);
    connect(m_showOlder, &QPushButton::clicked, this, [this] { load(true); });

    // Remembered so that followWorkspace can tell a switch of workspace from other phase changes.
    // Nothing is loaded yet; the first showEvent does that.
    const std::optional<Account> account = m_env.app->account();
    m_workspace = account ? std::optional(account->workspace.id) : std::nullopt;
    connect(m_env.app, &AppModel::phaseChanged, this, &ActivitySettingsView::followWorkspace);
    refresh();
}

ActivitySettingsView::~ActivitySettingsView() = default;

QString ActivitySettingsView::areaLabel(ActivityLog::Area area)
{
    switch (area) {
    case ActivityLog::Area::everything: return AppText::tr("Everything");
    case ActivityLog::Area::knowledge: return AppText::tr("Knowledge");
    case ActivityLog::Area::people: return AppText::tr("Members and keys");
    case ActivityLog::Area::tools: return AppText::tr("Tools");
    }
    return {};
}

// An event must pass both tests, and an empty person lets everyone through. The order of the
// events is kept.
QList<ActivityEvent> ActivitySettingsView::filteredEvents(
    const QList<ActivityEvent> &events, ActivityLog::Area area, const QString &person)
{
    QList<ActivityEvent> kept;
    for (const ActivityEvent &event : events)
        if (ActivityLog::areaKeeps(area, event) && (person.isEmpty() || event.actorDisplayName() == person))
            kept.append(event);
    return kept;
}

// Gives each display name once: Zoe, adam, Zoe becomes Zoe, adam, with capitals before small
// letters. These labels are also what filteredEvents compares with.
QStringList ActivitySettingsView::people(const QList<ActivityEvent> &events)
{
    QStringList labels;
    for (const ActivityEvent &event : events)
        labels.append(event.actorDisplayName());
    // Code unit by code unit, not the locale's collation.
    std::sort(labels.begin(), labels.end());
    // std::unique drops only neighboring repeats, so the sort has to come first.
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

// With today at 1 March, that day is "Today", the last day of February is "Yesterday", and earlier
// days get weekday, day and month in the locale's own order.
QString ActivitySettingsView::dayTitle(const QDate &day, const QDate &today, const QLocale &locale)
{
    if (day == today)
        return AppText::tr("Today");
    if (day == today.addDays(-1))
        return AppText::tr("Yesterday");
    const QTimeZone zone = userZone();
    // Where clocks go forward at midnight, that hour is missing from the day; noon stays clear of
    // the gap and of the day's edges.
    return format::dateBySkeleton(QDateTime(day, QTime(12, 0), zone), QStringLiteral("EEEEdMMMM"), zone, locale);
}

void ActivitySettingsView::setArea(ActivityLog::Area area)
{
    if (area == m_area)
        return;
    m_area = area;
    refresh();
}

void ActivitySettingsView::setPerson(const QString &person)
{
    if (person == m_person)
        return;
    m_person = person;
    refresh();
}

void ActivitySettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window returns, and do
    // not reload. Any other showing fetches the first page again, which replaces the older pages
    // loaded before.
    if (!event->spontaneous())
        load(false);
}

void ActivitySettingsView::followWorkspace()
{
    const std::optional<Account> account = m_env.app->account();
    const std::optional<QUuid> workspace = account ? std::optional(account->workspace.id) : std::nullopt;
    // The phase can change within one workspace. The log stays, but refresh looks again at whether
    // the account manages the workspace.
    if (workspace == m_workspace) {
        refresh();
        return;
    }
    m_workspace = workspace;
    // Nothing of the old workspace's log stays, and its page in flight is
    // dropped when it comes: the new workspace's first page replaces it.
    ++m_generation;
    // The dropped load will not lower this flag itself, and load turns away every call while it is
    // up.
    m_isLoading = false;
    m_events.clear();
    m_nextBefore.reset();
    m_error.reset();
    m_person.clear();
    // A hidden page is only emptied; showEvent loads it when it is next seen.
    if (isVisible())
        load(false);
    else
        refresh();
}

// One load runs at a time, and a call during it is ignored. With more, the page before
// m_nextBefore is asked for and appended; without, the newest page replaces what is there. The
// refresh in between puts up the spinner.
void ActivitySettingsView::load(bool more)
{
    if (m_isLoading)
        return;
    m_isLoading = true;
    const quint64 generation = ++m_generation;
    refresh();
    [[maybe_unused]] QCoro::Task<> task = loading(more ? m_nextBefore : std::nullopt, more, generation);
}

QCoro::Task<> ActivitySettingsView::loading(std::optional<qint64> before, bool more, quint64 generation)
{
    // The view may be gone when the answer comes, so after the wait members are reached only
    // through self, once it is tested. The arguments are taken by value and live on in the
    // coroutine.
    QPointer<ActivitySettingsView> self(this);
    AppModel *app = m_env.app;
    std::optional<ActivityPage> page;
    std::optional<QString> failure;
    // Nobody awaits this task, so a failure is turned into text here to be shown on the page.
    try {
        ActivityPage answer = co_await app->loadAuditLog(before);
        page = std::move(answer);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // Say a load took generation 4, then the workspace changed (5) and loaded its own page (6):
    // the answer to 4 is dropped. It leaves m_isLoading alone, since that now belongs to load 6.
    if (!self || self->m_generation != generation)
        co_return;
    if (page) {
        if (more)
            self->m_events.append(page->events);
        else
            self->m_events = page->events;
        // An answer without a nextBefore is the last page, and refreshDays then hides "Show
        // older".
        self->m_nextBefore = page->nextBefore;
        self->m_error.reset();
    } else if (failure) {
        // The events and m_nextBefore stay as they were, so "Show older" can ask for the same page
        // again.
        self->m_error = failure;
    }
    self->m_isLoading = false;
    self->refresh();
}

// The entry is loaded first because the sidebar item is chosen by its type key. If the load
// throws, the selection is left as it was.
QCoro::Task<> ActivitySettingsView::openEntry(AppModel *app, QUuid id)
{
    const Entity entity = co_await app->loadEntity(id);
    app->setSelection(SidebarItem::type(entity.typeKey));
    app->setSelectedEntityID(entity.id);
}

void ActivitySettingsView::open(const ActivityDestination &destination)
{
    AppModel *app = m_env.app;
    const QUuid id = destination.id();
    switch (destination.destinationCase()) {
    case ActivityDestination::Case::entry:
        // The lambda holds only app and id, so the view may go while the entry loads. openEntry is
        // the coroutine and has its own copies, so it does not need the lambda's captures once
        // started.
        app->perform([app, id] { return openEntry(app, id); });
        break;
    case ActivityDestination::Case::draft:
        app->openReview(ReviewTab::drafts);
        app->setSelectedDraftID(id);
        break;
    case ActivityDestination::Case::question:
        app->openReview(ReviewTab::questions);
        app->setSelectedQuestionID(id);
        break;
    }
    // showMain may be unset. It is called without waiting for an entry's load, so the main window
    // can appear before the entry is selected.
    if (m_env.showMain)
        m_env.showMain();
}

void ActivitySettingsView::refresh()
{
    // Admins and owners with restricted clearance: the whole log is theirs.
    const bool manages = m_env.app->isAdminOrOwner();
    m_personLabel->setVisible(manages);
    m_personBox->setVisible(manages);
    // Only admins and owners narrow by person: for anyone else nothing is.
    if (!manages)
        m_person.clear();
    m_filters->setFooter(manages
            ? AppText::tr("Everything is recorded. What people keep private, like their conversations, only they see.")
            : AppText::tr("What you've done in Wenlo. Your private things stay yours."));
    {
        const QSignalBlocker blocker(m_areaBox);
        m_areaBox->setCurrentIndex(m_areaBox->findData(int(m_area)));
    }
    refreshPeople();
    refreshDays();
}

// The names come from all loaded events, not just those of the chosen area, so changing the area
// does not shorten the list. A chosen name missing from them goes last, after the sorted ones.
void ActivitySettingsView::refreshPeople()
{
    const QSignalBlocker blocker(m_personBox);
    m_personBox->clear();
    m_personBox->addItem(AppText::tr("Anyone"), QString());
    QStringList choices = people(m_events);
    // A chosen person stays chosen while no loaded event names them.
    if (!m_person.isEmpty() && !choices.contains(m_person))
        choices.append(m_person);
    for (const QString &label : choices)
        m_personBox->addItem(label, label);
    // findData gives -1 when nothing matches, and qMax turns that into 0, the "Anyone" entry.
    m_personBox->setCurrentIndex(qMax(0, m_personBox->findData(m_person)));
}

void ActivitySettingsView::refreshDays()
{
    // Filtering comes before grouping, so a day with no matching event gets no section.
    const QList<ActivityDay> days = ActivityLog::days(filteredEvents(m_events, m_area, m_person), userZone());

    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    // Emptiness is not claimed during a load or beside an error, when it is not yet known.
    const bool empty = !m_error && days.isEmpty() && !m_isLoading;
    // Chosen by the unfiltered list: 40 loaded events with none kept give "Nothing matches.", and
    // no loaded events give "Nothing has happened yet."
    m_emptyLine->setText(m_events.isEmpty() ? AppText::tr("Nothing has happened yet.") : AppText::tr("Nothing matches."));
    m_emptyLine->setVisible(empty);
    m_message->setVisible(m_error || empty);

    // takeAt hands over the layout item but does not delete its widget, so both are deleted here
    // before the sections are built anew.
    while (QLayoutItem *item = m_daysLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QTimeZone zone = userZone();
    // Taken once per refresh, so all the titles in one pass agree on which day is today, even
    // across midnight.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
    for (const ActivityDay &day : days) {
        auto *section = new FormSection(dayTitle(day.day.toTimeZone(zone).date(), today), {}, m_days);
        section->setObjectName(QStringLiteral("activityDay"));
        for (const ActivityDay::Row &row : day.rows) {
            auto *view = new ActivityRowView(row);
            connect(view, &ActivityRowView::opened, this, &ActivitySettingsView::open);
            section->addRow(view);
        }
        m_daysLayout->addWidget(section);
    }
    m_days->setVisible(!days.isEmpty());

    // The row stays during a load even when no older page is known, as on the first load, because
    // the spinner stands in it. Spinner and button take turns.
    m_paging->setVisible(m_nextBefore || m_isLoading);
    m_spinner->setVisible(m_isLoading);
    m_showOlder->setVisible(!m_isLoading);
}

} // namespace wenlo
