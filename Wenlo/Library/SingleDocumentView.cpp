/*
 * Finds the one entry that stands for a type and keeps a stack of spinner, empty state and entry
 * page in step with it. Signals from the app model lead to reloadIfNeeded, which compares a key
 * and starts a load; the coroutine there stores the entry id and the loaded flag, and showState
 * picks the page from those two. A generation counter and a guarded pointer drop answers that come
 * too late. The buttons of the empty state hand their request on and leave the page as it is; it
 * changes with a later load.
 */
#include "SingleDocumentView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/WorkspaceGuard.h"
#include "Common/Spinner.h"
#include "Entries/EntityDetailView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace wenlo {

// Entries A (not active), B and C (both active) give B, the first match in list order; A alone
// gives A.
std::optional<QUuid> SingleDocumentView::documentOf(const QList<Entity> &entries)
{
    for (const Entity &entry : entries)
        if (entry.status == EntityStatus::active)
            return entry.id;
    // This check must come before first(), which may not be called on an empty list.
    if (entries.isEmpty())
        return std::nullopt;
    return entries.first().id;
}

namespace {

// The document's entry page, with its history; it names the entry it shows.
QWidget *entryPage(const Environment &environment, const QUuid &id)
{
    auto *page = new EntityDetailView(environment, id, true);
    page->setObjectName(QStringLiteral("detail-entry"));
    return page;
}

} // namespace

SingleDocumentView::SingleDocumentView(Environment environment, EntityType type, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_type(std::move(type))
{
    setObjectName(QStringLiteral("page-single-document"));
    setWindowTitle(m_type.name);
    m_stack = new QStackedLayout(this);
    m_spinner = new Spinner(this);
    m_spinner->setObjectName(QStringLiteral("singleDocumentLoading"));
    m_stack->addWidget(m_spinner);
    // Reads m_type and m_env, so both must be set by now.
    m_empty = makeEmptyState();
    m_stack->addWidget(m_empty);
    m_stack->setCurrentWidget(m_spinner);

    AppModel &app = *m_env.app;
    connect(&app, &AppModel::inboxChanged, this, &SingleDocumentView::reloadIfNeeded);
    connect(&app, &AppModel::editorRequestChanged, this, &SingleDocumentView::reloadIfNeeded);
    // The first look, once the page is on its way to the screen.
    QTimer::singleShot(0, this, &SingleDocumentView::reloadIfNeeded);
}

QString SingleDocumentView::shown() const
{
    if (m_entryID)
        return QStringLiteral("document");
    // Nothing sets m_loaded back to false, so a reload keeps the present page up and does not
    // return to the spinner.
    return m_loaded ? QStringLiteral("empty") : QStringLiteral("loading");
}

// With three inbox items and no editor request the key ends in "|3|idle"; an editor request turns
// it into "|3|editing". A signal that leaves both the count and the editor state as they were
// therefore starts no load.
QString SingleDocumentView::loadKey() const
{
    const AppModel &app = *m_env.app;
    return m_type.key + u'|' + QString::number(app.inbox().size()) + u'|'
        + (app.editorRequest() ? QStringLiteral("editing") : QStringLiteral("idle"));
}

void SingleDocumentView::reloadIfNeeded()
{
    const QString key = loadKey();
    if (key == m_loadKey)
        return;
    // Stored before the load starts, so further signals with the same key don't start a second one
    // while it runs. The first call gets through because a key contains two bars and so differs
    // from the blank starting value.
    m_loadKey = key;
    load();
}

void SingleDocumentView::load()
{
    // If loads 1 and 2 overlap and 1 answers last, its number no longer matches m_generation and
    // its result is dropped.
    const quint64 generation = ++m_generation;
    QPointer<SingleDocumentView> self(this);
    AppModel *app = m_env.app;
    QString typeKey = m_type.key;
    // The values come in as parameters, which the coroutine frame copies. Captures would live in
    // the temporary lambda, which is gone after this statement while the coroutine may still be
    // waiting.
    [](QPointer<SingleDocumentView> self, AppModel *app, QString typeKey, quint64 generation) -> QCoro::Task<> {
        QList<Entity> entries;
        try {
            entries = co_await app->loadEntities(typeKey);
        } catch (...) {
            // A failed load counts as a type without entries.
        }
        // The page may have been destroyed during the wait, so self is tested before anything is
        // read through it. A dropped load emits no loadEnded.
        if (!self || self->m_generation != generation)
            co_return;
        self->m_entryID = documentOf(entries);
        // When no entry is found, the model's selection stays untouched.
        if (self->m_entryID)
            app->setSelectedEntityID(self->m_entryID);
        // Set before showState, which needs it to choose the empty state over the spinner; the
        // signal comes last, so listeners find the page already switched.
        self->m_loaded = true;
        self->showState();
        Q_EMIT self->loadEnded();
    }(self, app, std::move(typeKey), generation);
}

void SingleDocumentView::showState()
{
    if (!m_entryID) {
        m_stack->setCurrentWidget(m_loaded ? m_empty : m_spinner);
        if (m_document) {
            // Clearing m_document as well makes the next entry found build a new page.
            m_document->deleteLater();
            m_document = nullptr;
        }
        return;
    }
    // A different entry builds a new entry page with fresh state.
    if (m_document && m_document->property("entryID").toUuid() == *m_entryID)
        return;
    // Reached when there is no entry page yet or its entryID property differs. If that property
    // were missing, toUuid would give a null id and each load that finds an entry would rebuild
    // the page.
    QWidget *page = entryPage(m_env, *m_entryID);
    m_stack->addWidget(page);
    // The new page is in front before the old one is deleted, so the stack never has to fall back
    // to another page in between.
    m_stack->setCurrentWidget(page);
    if (m_document)
        m_document->deleteLater();
    m_document = page;
}

// Runs once, from the constructor, so the right to edit and the presence of a conversation are
// read at that time and decide for good which buttons exist.
QWidget *SingleDocumentView::makeEmptyState()
{
    auto *state = new QWidget(this);
    state->setObjectName(QStringLiteral("singleDocumentEmpty"));
    auto *outer = new QVBoxLayout(state);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(18);
    outer->addLayout(column);
    outer->addStretch(1);

    auto *symbol = new QLabel(state);
    symbol->setObjectName(QStringLiteral("singleDocumentSymbol"));
    setAccentSymbol(symbol, m_type.symbol, 34);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    auto *heading = new QLabel(AppText::tr("No %1 yet").arg(m_type.name.toLower()), state);
    heading->setObjectName(QStringLiteral("singleDocumentHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(displayFont(22));
    heading->setAlignment(Qt::AlignCenter);
    text->addWidget(heading, 0, Qt::AlignHCenter);
    if (!m_type.summary.isEmpty()) {
        auto *summary = new QLabel(m_type.summary, state);
        summary->setObjectName(QStringLiteral("singleDocumentSummary"));
        summary->setTextFormat(Qt::PlainText);
        // Text 200 pixels wide gets a width of 208 and stays on one line; text 900 wide is held to
        // 380 and wraps.
        summary->setWordWrap(true);
        summary->setAlignment(Qt::AlignCenter);
        // A wrapped label in a centred column would take its narrowest width.
        summary->setFixedWidth(std::min(380, summary->fontMetrics().horizontalAdvance(m_type.summary) + 8));
        setForeground(summary, Foreground::secondary);
        text->addWidget(summary, 0, Qt::AlignHCenter);
    }
    column->addLayout(text);

    if (m_env.app->canEdit()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *write = new QPushButton(AppText::tr("Write it"), state);
        write->setObjectName(QStringLiteral("writeIt"));
        write->setMinimumHeight(30);
        connect(write, &QPushButton::clicked, this, &SingleDocumentView::writeIt);
        row->addWidget(write);
        // updateSending uses the conversation without a null check and relies on this condition:
        // without a conversation there is no button.
        if (m_env.conversation && m_env.claude) {
            auto *work = new AccentButton(AppText::tr("Work it out with Wenlo"), state);
            work->setObjectName(QStringLiteral("workItOut"));
            connect(work, &QPushButton::clicked, this, &SingleDocumentView::workItOut);
            connect(m_env.conversation, &ConversationModel::statusChanged, this, &SingleDocumentView::updateSending);
            // Must be set before the updateSending call below, which reaches the button through it
            // and gives it its first state; later ones follow statusChanged.
            m_workItOut = work;
            row->addWidget(work);
            updateSending();
        }
        column->addLayout(row);
        column->setAlignment(row, Qt::AlignHCenter);
    }
    return state;
}

void SingleDocumentView::updateSending()
{
    if (m_workItOut)
        m_workItOut->setEnabled(m_env.conversation->canSend());
}

// Once the model reports the request, loadKey goes from idle to editing, and back when the request
// is gone. The load after that can find the newly written entry.
void SingleDocumentView::writeIt()
{
    m_env.app->setEditorRequest(EditorRequest::new_(m_type.key));
}

void SingleDocumentView::workItOut()
{
    // The prompt and the short sentence travel separately to the guided talk. The local variable
    // shown hides the method of the same name here.
    const QString prompt = interviewPrompt(m_type);
    // The page names the document by its singular name.
    const QString shown = AppText::tr("Let's work on our %1.").arg(m_type.name.toLower());
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

} // namespace wenlo
