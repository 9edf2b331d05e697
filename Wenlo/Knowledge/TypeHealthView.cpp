/*
 * Draws the health of one knowledge type: a title, a summary and a section for each kind of entry
 * that needs attention. The constructor and setHealth() draw what is at hand and then call load(),
 * whose coroutine stores the entries and source changes and draws again. render() rebuilds the
 * content from the members, so other methods change a member first and then call it. m_generation
 * lets load() discard answers that have been overtaken. A switch of workspace sets m_gone for
 * good, after which the page stays empty and its actions do nothing.
 */
#include "Knowledge/TypeHealthView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/FreshTimes.h"
#include "Common/WorkspaceGuard.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Knowledge/HealthSection.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Drafts/KnowledgePrompts.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/TaskHandle.h"
#include "Common/PageScroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QString relative(const QDateTime &date, const QDateTime &now)
{
    return format::relativeDate(date, now, QTimeZone::systemTimeZone(), QLocale());
}

// A label with a symbol before its text, as the page's notes are drawn.
QWidget *noteLabel(const QString &symbol, const QColor &color, const QString &text, const QString &name)
{
    auto *note = new QWidget;
    note->setObjectName(name);
    auto *row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel(note);
    // One text line high, and aligned to the top below, so the symbol stays beside the first line
    // when the text wraps.
    const int size = QFontMetrics(brandFont(TextStyle::body)).height();
    icon->setPixmap(symbolIcon(symbol, color).pixmap(size, size));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new QLabel(text, note);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(brandFont(TextStyle::body));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    row->addWidget(label, 1);
    return note;
}

} // namespace

TypeHealthView::TypeHealthView(Environment environment, TypeHealth health, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_health(std::move(health))
    , m_scroll(new QScrollArea(this))
    , m_title(new QLabel)
    , m_summary(new QLabel)
{
    setObjectName(QStringLiteral("typeHealthView"));
    setWindowTitle(m_health.type.pluralName);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The column stays at most 760 wide in the middle of the page.
    auto *canvas = new QWidget;
    auto *centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new QWidget(canvas);
    columnWidget->setMaximumWidth(760);
    centring->addWidget(columnWidget, 1);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(24);

    auto *header = new QVBoxLayout;
    header->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *symbol = new QLabel(columnWidget);
    symbol->setObjectName(QStringLiteral("typeSymbol"));
    setToneSymbol(symbol, m_health.type.symbol, 22, Foreground::primary);
    titleRow->addWidget(symbol, 0, Qt::AlignVCenter);
    m_title->setObjectName(QStringLiteral("typeTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(m_health.type.pluralName);
    m_title->setWordWrap(true);
    m_title->setFont(displayFont(24, QFont::Medium));
    titleRow->addWidget(m_title, 1);
    header->addLayout(titleRow);
    m_summary->setObjectName(QStringLiteral("typeSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setFont(brandFont(TextStyle::body));
    setForeground(m_summary, Foreground::secondary);
    header->addWidget(m_summary);
    m_column->addLayout(header);

    // The stretch stays the last item and pushes the rest to the top. render() counts on it: it
    // inserts the content at count() - 1, just before the stretch.
    m_column->addStretch(1);
    setPageContent(*m_scroll, canvas);

    m_workspace = currentWorkspace(m_env.app);
    if (m_env.app) {
        // Connected ahead of render(), and Qt calls slots in the order of connection. On a switch
        // of workspace the page is therefore emptied first, and render() then draws the emptied
        // page, not the old entries under the new account.
        connect(m_env.app, &AppModel::phaseChanged, this, &TypeHealthView::workspaceMayHaveChanged);
        connect(m_env.app, &AppModel::coverageChanged, this, &TypeHealthView::followCoverage);
        connect(m_env.app, &AppModel::typesChanged, this, &TypeHealthView::followCoverage);
        // "Still accurate" appears and goes with the role.
        connect(m_env.app, &AppModel::phaseChanged, this, &TypeHealthView::render);
    }
    if (m_env.conversation) {
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &TypeHealthView::updateAskButtons);
        connect(m_env.conversation, &ConversationModel::itemsChanged, this, &TypeHealthView::updateAskButtons);
    }
    // Drawn before loading, so the header is filled while the request runs. For an empty type
    // load() ends at once and emits loadEnded() before the constructor returns, too early for a
    // caller to have connected.
    render();
    load();
}

// An equal health is ignored, which keeps repeated coverage signals from starting a load each
// time.
void TypeHealthView::setHealth(TypeHealth health)
{
    if (m_gone || health == m_health)
        return;
    m_health = std::move(health);
    m_title->setText(m_health.type.pluralName);
    setWindowTitle(m_health.type.pluralName);
    // The old sections stay until the new results replace them.
    render();
    load();
}

// Finds this page's type in the model's report by its key, so a type with a new name is still
// followed. If the report lacks the type, the page stays as it is.
void TypeHealthView::followCoverage()
{
    if (!m_env.app || m_gone)
        return;
    for (const TypeHealth &health : m_env.app->healthReport())
        if (health.type.key == m_health.type.key) {
            setHealth(health);
            return;
        }
}

// Runs on each phase change but acts only on the first real switch: m_workspace keeps its value
// from construction, and m_gone isn't cleared again.
void TypeHealthView::workspaceMayHaveChanged()
{
    if (m_gone || currentWorkspace(m_env.app) == m_workspace)
        return;
    // Nothing of the old workspace stays, and no late answer is taken.
    m_gone = true;
    ++m_generation;
    m_entries.clear();
    m_changes.clear();
    m_error.reset();
    m_isLoading = false;
    render();
    // Comes last, with the page already emptied: no member is touched after it, so a receiver may
    // put the page away.
    Q_EMIT backRequested();
}

bool TypeHealthView::canEdit() const
{
    const std::optional<Account> account = m_env.app ? m_env.app->account() : std::nullopt;
    return account && account->role != Role::viewer;
}

// Entries without a version are skipped: render() lists them as new entries when they have pending
// changes, not as incomplete ones.
QList<std::pair<Entity, QList<FieldDefinition>>> TypeHealthView::missingEntries() const
{
    QList<std::pair<Entity, QList<FieldDefinition>>> result;
    for (const Entity &entity : m_entries) {
        if (!entity.version)
            continue;
        QList<FieldDefinition> missing = BrainHealth::missingEssentials(entity, m_health.type);
        if (!missing.isEmpty())
            result.append({entity, std::move(missing)});
    }
    return result;
}

QList<Entity> TypeHealthView::staleEntries(const QDateTime &now) const
{
    const qint64 days = m_env.app ? m_env.app->staleAfterDays() : 90;
    QList<Entity> result;
    for (const Entity &entity : m_entries)
        if (BrainHealth::isStale(entity, days, now))
            result.append(entity);
    return result;
}

QList<Entity> TypeHealthView::pendingEntries() const
{
    QList<Entity> result;
    for (const Entity &entity : m_entries)
        if (entity.hasPendingChanges)
            result.append(entity);
    return result;
}

// Groups the changes by entry, in the order in which the entries first appear among them, and
// drops changes whose entry isn't loaded. Changes for B, A, B and an unknown X give B with two and
// A with one. `order` keeps that sequence because a QHash has none of its own. If an entry id
// occurs twice, the first entry counts.
QList<std::pair<Entity, QList<SourceChange>>> TypeHealthView::changedEntries() const
{
    QHash<QUuid, qsizetype> byID;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!byID.contains(m_entries[i].id))
            byID.insert(m_entries[i].id, i);
    QList<QUuid> order;
    QHash<QUuid, QList<SourceChange>> groups;
    for (const SourceChange &change : m_changes) {
        if (!byID.contains(change.entityID))
            continue;
        if (!groups.contains(change.entityID))
            order.append(change.entityID);
        groups[change.entityID].append(change);
    }
    QList<std::pair<Entity, QList<SourceChange>>> result;
    for (const QUuid &id : std::as_const(order))
        result.append({m_entries[byID.value(id)], groups.value(id)});
    return result;
}

// Names the later of two events. An entry checked on 3 May after an update on 1 May reads as
// checked; with equal times, or without a check, it reads as updated.
QString TypeHealthView::staleDetail(const Entity &entity, const QDateTime &now)
{
    if (entity.lastVerifiedAt && *entity.lastVerifiedAt > entity.updatedAt)
        return AppText::tr("Checked %1").arg(relative(*entity.lastVerifiedAt, now));
    return AppText::tr("Updated %1").arg(relative(entity.updatedAt, now));
}

// Describes the first change and counts the rest: three changes end in “and 2 more”. A removal is
// told without a time.
QString TypeHealthView::changeDetail(const QList<SourceChange> &changes, const QDateTime &now)
{
    if (changes.isEmpty())
        return {};
    const SourceChange &first = changes.first();
    const QString part = first.removed
        ? AppText::tr("“%1” was removed").arg(first.documentTitle)
        : AppText::tr("“%1” changed %2").arg(first.documentTitle, relative(first.changedAt, now));
    if (changes.size() == 1)
        return part;
    // Both values go in through one arg() call, which replaces in a single pass, so a title that
    // itself holds “%2” is left as it is.
    return AppText::tr("%1 and %2 more").arg(part, QLocale().toString(changes.size() - 1));
}

QString TypeHealthView::missingDetail(const QList<FieldDefinition> &missing)
{
    QStringList labels;
    for (const FieldDefinition &field : missing)
        labels.append(field.label.toLower());
    return AppText::tr("Missing %1").arg(format::list(labels, QLocale()));
}

// Finds a section by its shown title, or null when it isn't drawn. The pointer is good only until
// the next render(), which deletes the sections.
HealthSection *TypeHealthView::section(const QString &title) const
{
    if (!m_content)
        return nullptr;
    for (HealthSection *section : m_content->findChildren<HealthSection *>())
        if (section->title() == title)
            return section;
    return nullptr;
}

// Counting up first makes loads still running late, even when no new one starts. An empty type or
// a missing app needs no request, and loadEnded() then comes before load() returns.
void TypeHealthView::load()
{
    const quint64 generation = ++m_generation;
    if (m_gone)
        return;
    if (m_health.state() == TypeHealth::State::empty || !m_env.app) {
        m_isLoading = false;
        render();
        Q_EMIT loadEnded();
        return;
    }
    const QPointer<TypeHealthView> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QString key = m_health.type.key;
    const bool wantsChanges = m_health.sourcesChanged > 0;
    // Page and model can both be gone after a co_await, so they are held as guarded pointers, and
    // late() tests `self` before it reads the generation. The key and the flag are copies, because
    // setHealth() can replace m_health meanwhile.
    TaskHandle::start([self, app, generation, key, wantsChanges](std::stop_token) -> QCoro::Task<> {
        // A newer run, a switch of workspace or the page's end make the answer late.
        const auto late = [&] { return !self || self->m_generation != generation; };
        std::optional<QString> failure;
        QList<Entity> entries;
        QList<SourceChange> changes;
        bool gotEntries = false;
        try {
            entries = co_await app->allEntriesOfType(key);
            gotEntries = true;
            if (!late() && wantsChanges && app)
                changes = co_await app->loadSourceChanges(key);
        } catch (const WenloError &error) {
            failure = error.message();
        } catch (...) {
            // Superseded by a newer state: the page is already reset.
            co_return;
        }
        if (late())
            co_return;
        // Keeps what it can on failure. If the entries came but the changes failed, the new
        // entries stand beside the old changes and the error note; if the entries failed, both
        // lists stay as they were. On success, changes that weren't requested are an empty list,
        // which clears the old ones, and an empty `failure` clears an old error.
        if (gotEntries)
            self->m_entries = std::move(entries);
        if (!failure)
            self->m_changes = std::move(changes);
        self->m_error = failure;
        self->m_isLoading = false;
        self->render();
        Q_EMIT self->loadEnded();
    });
}

// Has the model verify one entry, then updates the page without a load: the returned entry
// replaces the old one and its source changes are dropped, so its row leaves “Sources changed” at
// once. A failure changes only the error note. The generation isn't checked, so a load started
// meanwhile doesn't discard the result.
void TypeHealthView::confirm(const QUuid &entityID)
{
    if (!m_env.app || m_gone)
        return;
    const QPointer<TypeHealthView> self(this);
    const QPointer<AppModel> app(m_env.app);
    const std::optional<QUuid> workspace = m_workspace;
    TaskHandle::start([self, app, entityID, workspace](std::stop_token) -> QCoro::Task<> {
        std::optional<Entity> returned;
        std::optional<QString> failure;
        try {
            Entity entity = co_await app->verifyEntity(entityID);
            returned = std::move(entity);
        } catch (const WenloError &error) {
            failure = error.message();
        } catch (...) {
            co_return;
        }
        if (!self || self->m_gone || self->m_workspace != workspace)
            co_return;
        if (failure) {
            self->m_error = failure;
        } else {
            for (Entity &entity : self->m_entries)
                if (entity.id == returned->id) {
                    entity = *returned;
                    break;
                }
            self->m_changes.removeIf([&](const SourceChange &c) { return c.entityID == returned->id; });
        }
        self->render();
    });
}

void TypeHealthView::startTalk(const QString &prompt, const QString &shown)
{
    if (m_gone)
        return;
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

void TypeHealthView::startInterview()
{
    startTalk(interviewPrompt(m_health.type), interviewTitle(m_health.type));
}

void TypeHealthView::fillIn()
{
    startTalk(BrainHealth::fillInPrompt(m_health.type, missingEntries()), BrainHealth::fillInTitle(m_health.type));
}

// Flattens the groups of changedEntries(), so the prompt gets the changes entry by entry, and only
// those whose entry is loaded.
void TypeHealthView::checkSources()
{
    QList<SourceChange> all;
    for (const auto &[entity, changes] : changedEntries())
        all.append(changes);
    startTalk(BrainHealth::sourceCheckPrompt(m_health.type, all), BrainHealth::sourceCheckTitle(m_health.type));
}

// The filter is set and the chosen question cleared before the sidebar moves, so both are in place
// when the questions come up.
void TypeHealthView::answerQuestions()
{
    if (!m_env.app || m_gone)
        return;
    m_env.app->setQuestionFilter(m_health.type.key);
    m_env.app->setSelectedQuestionID(std::nullopt);
    m_env.app->setSelection(SidebarItem::review(ReviewTab::questions));
}

// Builds a button without a parent, which the caller hands to a section, and keeps it in
// m_askButtons. Whether it is enabled and what its tooltip says comes from updateAskButtons(),
// which has to run once the buttons are built.
QPushButton *TypeHealthView::askButton(const QString &title, void (TypeHealthView::*work)())
{
    auto *button = new QPushButton(title);
    button->setObjectName(QStringLiteral("askButton"));
    button->setFont(brandFont(TextStyle::footnote));
    connect(button, &QPushButton::clicked, this, work);
    m_askButtons.append(button);
    return button;
}

// Without a conversation canSend is false and the buttons are disabled. For the tooltip, not being
// able to send outranks having items.
void TypeHealthView::updateAskButtons()
{
    const bool canSend = m_env.conversation && m_env.conversation->canSend();
    const bool hasItems = m_env.conversation && !m_env.conversation->items().isEmpty();
    const QString help = !canSend ? AppText::tr("Wenlo is still replying")
        : hasItems                ? AppText::tr("Starts a new conversation. Your current one is saved in History.")
                                  : AppText::tr("Talk it through with Wenlo");
    for (QPushButton *button : std::as_const(m_askButtons)) {
        button->setEnabled(canSend);
        button->setToolTip(help);
    }
}

QPushButton *TypeHealthView::confirmButton(const Entity &entity, const QString &help)
{
    auto *button = new QPushButton(AppText::tr("Still accurate"));
    button->setObjectName(QStringLiteral("stillAccurate"));
    button->setToolTip(help);
    // Not disabled while a confirmation runs: a second press confirms again.
    connect(button, &QPushButton::clicked, this, [this, id = entity.id] { confirm(id); });
    return button;
}

// Tears down and rebuilds what stands below the header. A page that is gone gets empty content, an
// empty type only its start section, and a first load only the spinner. Otherwise each list with
// entries gets a section, and one entry can appear in several of them.
void TypeHealthView::render()
{
    const TypeHealth::State state = m_health.state();
    m_summary->setText(state == TypeHealth::State::empty ? m_health.type.summary : m_health.summary());
    m_summary->setVisible(!m_gone);
    m_title->setVisible(!m_gone);

    delete m_errorNote;
    m_errorNote = nullptr;
    if (m_error) {
        m_errorNote = noteLabel(QStringLiteral("exclamationmark.circle.fill"), QColor(0xD7, 0x37, 0x2F), *m_error,
            QStringLiteral("typeHealthError"));
        // Index 1 is right below the header. The column then reads header, error, content,
        // stretch; without an error the content itself takes index 1.
        m_column->insertWidget(1, m_errorNote);
    }

    // The list holds plain pointers to buttons inside m_content, so it is emptied before they are
    // deleted. Otherwise the next updateAskButtons() would reach deleted buttons.
    m_askButtons.clear();
    delete m_content;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("typeHealthContent"));
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    m_column->insertWidget(m_column->count() - 1, m_content);
    if (m_gone)
        return;

    const QString plural = m_health.type.pluralName.toLower();
    const bool editor = canEdit();
    if (state == TypeHealth::State::empty) {
        auto *section = new HealthSection(AppText::tr("Not started"),
            AppText::tr("Nothing has been written about %1 yet.").arg(plural), m_content);
        section->setAction(askButton(AppText::tr("Start with Wenlo"), &TypeHealthView::startInterview));
        layout->addWidget(section);
        updateAskButtons();
        return;
    }
    // load() clears this flag but doesn't set it, so after the first answer a reload keeps the
    // sections on screen without a spinner.
    if (m_isLoading) {
        auto *spinner = new Spinner(m_content);
        spinner->setObjectName(QStringLiteral("typeHealthLoading"));
        layout->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }

    // One moment for the whole draw, so the choice of stale entries and the ages in the rows
    // agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_entries.size() >= entryLimit) {
        auto *note = new QLabel(AppText::tr("Showing the first %1 entries").arg(QLocale().toString(entryLimit)),
            m_content);
        note->setObjectName(QStringLiteral("entryLimitNote"));
        note->setFont(brandFont(TextStyle::caption));
        setForeground(note, Foreground::secondary);
        layout->addWidget(note);
    }
    if (state == TypeHealth::State::healthy)
        layout->addWidget(noteLabel(QStringLiteral("checkmark.circle.fill"), QColor(0x2E, 0x9E, 0x4F),
            AppText::tr("Everything here is complete and up to date."), QStringLiteral("healthyNote")));

    const auto missing = missingEntries();
    if (!missing.isEmpty()) {
        auto *section = new HealthSection(AppText::tr("Missing information"),
            AppText::tr("Entries without everything a complete %1 needs.").arg(m_health.type.name.toLower()),
            m_content);
        section->setAction(askButton(AppText::tr("Fill in with Wenlo"), &TypeHealthView::fillIn));
        for (const auto &[entity, fields] : missing)
            section->addRow(new EntryRow(m_env, entity, missingDetail(fields)));
        layout->addWidget(section);
    }

    const auto changed = changedEntries();
    if (!changed.isEmpty()) {
        auto *section = new HealthSection(AppText::tr("Sources changed"),
            AppText::tr("Documents these entries were written from have changed since. Check that they're still "
                        "accurate."),
            m_content);
        if (editor)
            section->setAction(askButton(AppText::tr("Check with Wenlo"), &TypeHealthView::checkSources));
        for (const auto &[entity, changes] : changed) {
            QWidget *accessory =
                editor ? confirmButton(entity, AppText::tr("Mark as checked against the changed documents")) : nullptr;
            auto *row = new EntryRow(m_env, entity, changeDetail(changes, now), accessory);
            // `changes` is copied because the list it comes from ends with render(), while the row
            // renews its ages for as long as it is shown.
            refreshWhileShown(row, [row, changes] { row->setDetail(changeDetail(changes, QDateTime::currentDateTimeUtc())); });
            section->addRow(row);
        }
        layout->addWidget(section);
    }

    const QList<Entity> stale = staleEntries(now);
    if (!stale.isEmpty()) {
        const qint64 days = m_env.app ? m_env.app->staleAfterDays() : 90;
        auto *section = new HealthSection(AppText::tr("Out of date"),
            AppText::tr("Not updated or checked in the last %1 days. Confirm they're still accurate, or edit them.")
                .arg(days),
            m_content);
        for (const Entity &entity : stale) {
            QWidget *accessory = editor
                ? confirmButton(entity, AppText::tr("Confirm it's still accurate: Wenlo asks again in 90 days"))
                : nullptr;
            auto *row = new EntryRow(m_env, entity, staleDetail(entity, now), accessory);
            refreshWhileShown(row, [row] { row->setDetail(staleDetail(row->entity(), QDateTime::currentDateTimeUtc())); });
            section->addRow(row);
        }
        layout->addWidget(section);
    }

    const QList<Entity> pending = pendingEntries();
    if (!pending.isEmpty()) {
        auto *section = new HealthSection(AppText::tr("Waiting for review"),
            AppText::tr("Changes someone proposed that nobody has approved yet."), m_content);
        for (const Entity &entity : pending)
            section->addRow(new EntryRow(
                m_env, entity, entity.version ? AppText::tr("Changes proposed") : AppText::tr("New entry")));
        layout->addWidget(section);
    }

    if (m_health.openQuestions >= 1) {
        const QString detail = m_health.openQuestions == 1
            ? AppText::tr("There is 1 thing Wenlo couldn't answer about %1.").arg(plural)
            : AppText::tr("There are %1 things Wenlo couldn't answer about %2.")
                  .arg(QLocale().toString(m_health.openQuestions), plural);
        auto *section = new HealthSection(AppText::tr("Open questions"), detail, m_content);
        // Not put among the ask buttons, since it only leads to the questions: it stays usable
        // while a reply is running.
        auto *answer = new QPushButton(AppText::tr("Answer"));
        answer->setObjectName(QStringLiteral("answerQuestions"));
        answer->setFont(brandFont(TextStyle::footnote));
        connect(answer, &QPushButton::clicked, this, &TypeHealthView::answerQuestions);
        section->setAction(answer);
        layout->addWidget(section);
    }
    // Runs after the sections, so that it reaches each ask button made in this draw. The spinner's
    // return above can skip it because no such button exists there.
    updateAskButtons();
}

} // namespace wenlo
