/*
 * Lists an entry's versions, newest first, as rows that open to show what each one changed.
 * Loading starts when the view is shown, or when the entry's id, version or pending state changes
 * while it is visible. Each load takes a new generation number, and an answer counts only while
 * its number is current; rebuildRows then makes the rows and refresh picks the page: spinner,
 * failure or list. Rebuilding throws the rows away, so their open state lives in m_opened, by
 * version id. A row compares its version with the newest approved one below it.
 */
#include "HistoryView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/FreshTimes.h"
#include "Common/Failure.h"
#include "Common/Spinner.h"
#include "Entries/FieldChangeView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

// MARK: VersionLabel

VersionLabel::VersionLabel(const Version &version, bool isCurrent, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_badge(new QLabel)
{
    setObjectName(QStringLiteral("versionLabel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *number = new QLabel(AppText::tr("Version %1").arg(QString::number(version.number)), this);
    number->setObjectName(QStringLiteral("versionNumber"));
    number->setTextFormat(Qt::PlainText);
    number->setFont(brandFont(TextStyle::body, QFont::Medium));
    top->addWidget(number);
    // The badge was made without a parent, so this row's label takes ownership of it here.
    m_badge->setParent(this);
    m_badge->setObjectName(QStringLiteral("versionBadge"));
    m_badge->setFont(brandFont(TextStyle::caption, QFont::Medium));
    // Being current outranks the state, so the current version never reads as pending or rejected.
    if (isCurrent) {
        m_badge->setText(AppText::tr("Current"));
        setAccentForeground(m_badge);
    } else if (version.state == VersionState::pending) {
        m_badge->setText(AppText::tr("Pending"));
        QPalette orange = m_badge->palette();
        orange.setColor(QPalette::WindowText, systemOrange());
        m_badge->setPalette(orange);
    } else if (version.state == VersionState::rejected) {
        m_badge->setText(AppText::tr("Rejected"));
        setForeground(m_badge, Foreground::secondary);
    }
    // Has to follow setParent, as a label shown without a parent would open as a window of its
    // own. A version that is not current, pending or rejected has no badge text, and hiding the
    // badge keeps it from taking space.
    m_badge->setVisible(!m_badge->text().isEmpty());
    top->addWidget(m_badge);
    top->addStretch(1);
    layout->addLayout(top);
    if (!version.changeNote.isEmpty()) {
        auto *note = new ClampedLabel(version.changeNote, 2, this);
        note->setObjectName(QStringLiteral("changeNote"));
        note->setFont(brandFont(TextStyle::callout));
        layout->addWidget(note);
    }
    auto *date = new QLabel(format::relativeDate(version.createdAt, clock.now(), clock.timeZone(), QLocale()), this);
    date->setObjectName(QStringLiteral("versionDate"));
    // The lambda works the text out anew from a copy of the creation time and the address of the
    // clock, so the clock must outlive this label.
    refreshTextWhileShown(date, [clock = &clock, when = version.createdAt] {
        return format::relativeDate(when, clock->now(), clock->timeZone(), QLocale());
    });
    date->setFont(brandFont(TextStyle::caption));
    setForeground(date, Foreground::tertiary);
    layout->addWidget(date);
}

QString VersionLabel::badgeText() const
{
    return m_badge->text();
}

// MARK: VersionRow

VersionRow::VersionRow(Environment environment, Version version, bool isCurrent, std::optional<Version> baseline,
    std::optional<EntityType> type, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_version(std::move(version))
    , m_baseline(std::move(baseline))
    , m_type(std::move(type))
    , m_header(new QWidget(this))
    , m_chevron(new QLabel(m_header))
    , m_label(new VersionLabel(m_version, isCurrent, *m_env.app->options().clock, m_header))
    , m_layout(new QVBoxLayout(this))
{
    // The parameters have been moved into the members by now, so code here and in the initializers
    // reads m_version and m_env. The label dereferences the app and its clock, so neither may be
    // null.
    setObjectName(QStringLiteral("version-%1").arg(m_version.number));
    // Without keyboard focus the row would get no key presses, and keyPressEvent could not open
    // it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(AppText::tr("Version %1").arg(QString::number(m_version.number)));
    m_layout->setContentsMargins(4, 6, 4, 6);
    m_layout->setSpacing(0);
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
    m_chevron->setObjectName(QStringLiteral("versionChevron"));
    // Centred on the label's first line (its 2-point top margin included).
    m_chevron->setFixedSize(14, QFontMetrics(brandFont(TextStyle::body, QFont::Medium)).height() + 4);
    m_chevron->setAlignment(Qt::AlignCenter);
    setToneSymbol(m_chevron, QStringLiteral("chevron.right"), 12);
    head->addWidget(m_chevron, 0, Qt::AlignTop);
    head->addWidget(m_label, 1);
    m_layout->addWidget(m_header);
}

void VersionRow::setOpen(bool open)
{
    // No change, no signal: pressing Right on an open row does nothing.
    if (open == m_open)
        return;
    m_open = open;
    // The comparison is made when the row first opens, so rows left closed cost nothing. Closing
    // merely hides the result, and opening again reuses it.
    if (open && !m_changes) {
        m_changes = makeChanges();
        m_layout->addWidget(m_changes);
    }
    if (m_changes)
        m_changes->setVisible(open);
    setToneSymbol(m_chevron, open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 12);
    // Sent last, when m_open and the widgets already show the new state.
    Q_EMIT toggled(open);
}

QWidget *VersionRow::makeChanges()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("versionChanges"));
    auto *column = new QVBoxLayout(box);
    // Under the label's text, past the chevron.
    column->setContentsMargins(20, 6, 0, 6);
    column->setSpacing(14);
    // Without the entry's type there is nothing to compare by.
    if (!m_type)
        return box;
    // With no approved version before it, a version is compared with an empty set of values.
    const QList<FieldChange> changes
        = m_type->fieldChanges(m_baseline ? m_baseline->fields : FieldValues(), m_version.fields);
    auto selectable = [](QLabel *label) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setFont(brandFont(TextStyle::callout));
        setForeground(label, Foreground::secondary);
    };
    if (changes.isEmpty()) {
        auto *none = new QLabel(AppText::tr("No content changes."), box);
        none->setObjectName(QStringLiteral("noContentChanges"));
        selectable(none);
        column->addWidget(none);
    }
    for (const FieldChange &change : changes) {
        auto *view = new FieldChangeView(m_env, change, true, box);
        // Adds to the flags instead of replacing them, so whatever interaction a label already
        // allows is kept.
        for (QLabel *label : view->findChildren<QLabel *>())
            label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        column->addWidget(view);
    }
    // Stands apart from the changes above, so the note also shows under "No content changes."
    if (!m_version.reviewNote.isEmpty()) {
        auto *line = new QWidget(box);
        line->setObjectName(QStringLiteral("reviewNote"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *symbol = new QLabel(line);
        setToneSymbol(symbol, QStringLiteral("text.bubble"), 14);
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto *text = new QLabel(m_version.reviewNote, line);
        text->setObjectName(QStringLiteral("reviewNoteText"));
        selectable(text);
        row->addWidget(text, 1);
        column->addWidget(line);
    }
    return box;
}

void VersionRow::mousePressEvent(QMouseEvent *event)
{
    // Header geometry and press position are both in this row's coordinates. A press below the
    // header does not toggle, so working with the opened changes does not close them.
    if (m_header->geometry().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        setOpen(!m_open);
        return;
    }
    QWidget::mousePressEvent(event);
}

void VersionRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // These keys toggle, while Right and Left below name the state they want and can be repeated
    // without effect.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: setOpen(!m_open); return;
    case Qt::Key_Right: setOpen(true); return;
    case Qt::Key_Left: setOpen(false); return;
    // The base class leaves the key to the parent widgets, so that Up and Down, for one, can still
    // scroll the list.
    default: QWidget::keyPressEvent(event);
    }
}

void VersionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A hairline under each row, as a list draws its separators.
    painter.setPen(brandColor(BrandColor::border, palette()));
    // Inset by 4 at both ends to match the layout's side margins, on the row's last line of
    // pixels.
    painter.drawLine(QPoint(4, height() - 1), QPoint(width() - 4, height() - 1));
}

// MARK: HistoryView

HistoryView::HistoryView(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
    , m_type(std::move(type))
    , m_stack(new QStackedWidget(this))
    , m_progress(new QWidget)
    , m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("historyView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_progress->setObjectName(QStringLiteral("historyLoading"));
    auto *progressLayout = new QVBoxLayout(m_progress);
    auto *spinner = new Spinner(m_progress);
    spinner->setFixedSize(20, 20);
    progressLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // m_progress and m_scroll are made without a parent; adding them to the stack gives them their
    // owner.
    m_stack->addWidget(m_progress);

    m_scroll->setObjectName(QStringLiteral("historyList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("historyRows"));
    rows->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(8, 4, 8, 8);
    m_rowsLayout->setSpacing(0);
    // This stretch stays the last item and pushes the rows to the top; rebuildRows inserts in
    // front of it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(rows);
    m_stack->addWidget(m_scroll);
    // Picks the first page without asking for data; the loading waits for showEvent.
    refresh();
}

HistoryView::~HistoryView()
{
    // A task that still resumes after this finds its QPointer to the view null and stops.
    if (m_task)
        m_task->cancel();
}

HistoryView::LoadKey HistoryView::loadKey() const
{
    // The parts of an entry that call for a new load when they change. An entry without a version
    // counts as 0, and an edit that leaves all three alone does not reload.
    return {m_entity.id, m_entity.version.value_or(0), m_entity.hasPendingChanges ? 1 : 0};
}

void HistoryView::setEntity(Entity entity, std::optional<EntityType> type)
{
    // The key and both comparisons must be taken before the members are overwritten and the
    // arguments moved from.
    const LoadKey before = loadKey();
    const bool otherEntry = entity.id != m_entity.id;
    const bool typeChanged = type != m_type;
    m_entity = std::move(entity);
    m_type = std::move(type);
    if (otherEntry) {
        // Another entry's history starts from nothing; its rows are not ours.
        if (m_task)
            m_task->cancel();
        // Makes a late answer for the old entry fail its check, even when the view is hidden and
        // no new load starts below.
        ++m_generation;
        m_versions.clear();
        m_error.reset();
        // Together with the emptied list this makes refresh show the spinner, not an empty
        // history, until the load begins.
        m_isLoading = true;
        m_opened.clear();
        rebuildRows();
        refresh();
    } else if (typeChanged) {
        // Each row was given the type when it was made, so a new type needs new rows.
        rebuildRows();
    }
    // A hidden view skips this and loads when it is next shown. When the same entry goes from
    // version 3 to 4, the old rows stay in view until the answer comes.
    if (loadKey() != before && isVisible())
        load();
}

void HistoryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored,
    // and do not reload.
    if (!event->spontaneous())
        load();
}

void HistoryView::load()
{
    if (m_task)
        m_task->cancel();
    // If one load holds 5, the next holds 6, so the first answer is dropped even if its
    // cancellation comes too late.
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    refresh();
    // The task can resume after the view or the model is gone; these pointers turn null then,
    // where a plain one would dangle.
    const QPointer<HistoryView> self(this);
    const QPointer<AppModel> app(m_env.app);
    // Copied, because m_entity may describe another entry by the time the task runs on.
    const QUuid id = m_entity.id;
    m_task = TaskHandle::start([self, app, id, generation](std::stop_token stop) -> QCoro::Task<> {
        if (!app)
            co_return;
        std::optional<QList<Version>> loaded;
        std::optional<QString> failure;
        bool quiet = false;
        try {
            QList<Version> answer = co_await app->loadVersions(id);
            loaded = std::move(answer);
        } catch (...) {
            failure = failureText(std::current_exception());
            // A failure without text ends the loading silently: rows and any earlier error stay as
            // they were.
            quiet = !failure;
        }
        // An answer for an entry or a state no longer shown is dropped.
        if (stop.stop_requested() || !self || self->m_generation != generation)
            co_return;
        if (loaded) {
            // rebuildRows adds rows in list order, so sorting here puts the newest on top.
            // Versions with equal numbers keep the order they came in.
            std::stable_sort(loaded->begin(), loaded->end(),
                [](const Version &a, const Version &b) { return a.number > b.number; });
            self->m_versions = std::move(*loaded);
            self->m_error.reset();
            self->rebuildRows();
        } else if (!quiet) {
            // m_versions is kept, though refresh puts the failure page ahead of the rows until a
            // load succeeds.
            self->m_error = failure;
        }
        self->m_isLoading = false;
        self->refresh();
    });
}

std::optional<Version> HistoryView::baseline(const QList<Version> &versions, qint64 number)
{
    // With 5 pending, 4 rejected, 3 and 2 approved, the baseline of 5 is 3, that of 3 is 2, and 2
    // has none. The whole list is scanned, so its order does not matter.
    std::optional<Version> found;
    for (const Version &version : versions) {
        if (version.state == VersionState::approved && version.number < number
            && (!found || version.number > found->number))
            found = version;
    }
    return found;
}

void HistoryView::rebuildRows()
{
    for (VersionRow *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    QWidget *container = m_scroll->widget();
    for (const Version &version : std::as_const(m_versions)) {
        const bool current = m_entity.version && *m_entity.version == version.number;
        auto *row = new VersionRow(m_env, version, current, baseline(m_versions, version.number), m_type, container);
        // Index count - 1 is the place just before the closing stretch: with two rows in place the
        // count is 3 and the new row goes in at 2.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        const QUuid id = version.id;
        // Records the state and no more; a rebuild from here would delete the row that is still
        // sending the signal.
        connect(row, &VersionRow::toggled, this, [this, id](bool open) { m_opened.insert(id, open); });
        // An id not yet recorded gives false, so new versions start closed. Opening sends toggled,
        // which stores the same true again.
        if (m_opened.value(id))
            row->setOpen(true);
        m_rows.append(row);
    }
}

void HistoryView::refresh()
{
    // The spinner is for a view with no rows yet; a reload leaves the present page up while it
    // runs.
    if (m_isLoading && m_versions.isEmpty()) {
        m_stack->setCurrentWidget(m_progress);
        return;
    }
    if (m_error) {
        // A repeat of the same failure keeps its page. The text is stored as a property on the
        // page so that it can be compared here.
        if (!m_failure || m_failure->property("text").toString() != *m_error) {
            if (m_failure)
                m_failure->deleteLater();
            m_failure = new UnavailableState(QStringLiteral("exclamationmark.triangle"),
                AppText::tr("Couldn't load history"), *m_error);
            m_failure->setObjectName(QStringLiteral("historyError"));
            m_failure->setProperty("text", *m_error);
            m_stack->addWidget(m_failure);
        }
        m_stack->setCurrentWidget(m_failure);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
}

} // namespace wenlo
