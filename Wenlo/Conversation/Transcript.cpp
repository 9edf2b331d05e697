#include "Transcript.h"

#include "CenteredColumn.h"
#include "Composer.h"
#include "ItemView.h"
#include "Messages.h"
#include "Shell/Brand.h"
#include "Shell/Spinner.h"
#include "StepsRow.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

TranscriptColumn::TranscriptColumn(ConversationContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_layout(new QVBoxLayout(this))
    , m_thinking(new ThinkingIndicator(this))
    , m_waiting(new WaitingMessages(this))
    , m_bottom(new QWidget(this))
{
    setObjectName(QStringLiteral("transcriptColumn"));
    setFont(conversationFont());
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(14);
    // Content shorter than the view sits at its bottom edge.
    m_layout->addStretch(1);
    m_layout->addWidget(m_thinking);
    m_layout->addWidget(m_waiting);
    m_bottom->setObjectName(QStringLiteral("bottomAnchor"));
    m_bottom->setFixedHeight(1);
    m_layout->addWidget(m_bottom);
    m_thinking->setVisible(false);
    m_waiting->setVisible(false);
}

QList<QWidget *> TranscriptColumn::rowWidgets() const
{
    QList<QWidget *> widgets;
    for (const Row &row : m_rows)
        widgets.append(row.widget);
    return widgets;
}

QWidget *TranscriptColumn::makeRow(const ConversationRow &row, bool canStop)
{
    if (const ConversationItem *item = row.asItem())
        return new ItemView(m_context, *item, this);
    auto *steps = new StepsRow(m_context, this);
    steps->setSteps(row.asSteps()->items, row.asSteps()->working, canStop);
    return steps;
}

bool TranscriptColumn::updateRow(QWidget *widget, const ConversationRow &row, bool canStop)
{
    if (const ConversationItem *item = row.asItem()) {
        auto *view = qobject_cast<ItemView *>(widget);
        if (!view)
            return false;
        view->setItem(*item);
        return true;
    }
    auto *steps = qobject_cast<StepsRow *>(widget);
    if (!steps)
        return false;
    steps->setSteps(row.asSteps()->items, row.asSteps()->working, canStop);
    return true;
}

int TranscriptColumn::setRows(const QList<ConversationRow> &rows, bool canStop)
{
    int drawn = 0;
    const bool stopChanged = canStop != m_canStop;
    m_canStop = canStop;
    QHash<QUuid, qsizetype> oldIndex;
    oldIndex.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        oldIndex.insert(m_rows[i].id, i);
    QList<Row> next;
    next.reserve(rows.size());
    QSet<QWidget *> kept;
    for (const ConversationRow &row : rows) {
        const QUuid id = row.id();
        const auto found = oldIndex.constFind(id);
        if (found != oldIndex.cend()) {
            Row old = m_rows[*found];
            // A group's stop hint follows canStop even when its steps stay.
            const bool changed = !(old.row == row) || (stopChanged && row.asSteps());
            if (changed) {
                ++drawn;
                if (!updateRow(old.widget, row, canStop)) {
                    old.widget->deleteLater();
                    old.widget->hide();
                    old.widget = makeRow(row, canStop);
                }
            }
            old.row = row;
            kept.insert(old.widget);
            next.append(old);
        } else {
            ++drawn;
            QWidget *widget = makeRow(row, canStop);
            kept.insert(widget);
            next.append({id, row, widget});
        }
    }
    for (const Row &old : std::as_const(m_rows)) {
        if (!kept.contains(old.widget))
            delete old.widget;
    }
    // Place widgets only where the order changed: one pointer check per row.
    for (qsizetype i = 0; i < next.size(); ++i) {
        const int position = int(i) + 1;
        QLayoutItem *at = m_layout->itemAt(position);
        if (!at || at->widget() != next[i].widget) {
            m_layout->removeWidget(next[i].widget);
            m_layout->insertWidget(position, next[i].widget);
        }
    }
    m_rows = std::move(next);
    placeIndicators();
    return drawn;
}

void TranscriptColumn::setReplying(bool replying, bool canStop)
{
    m_replying = replying;
    m_thinking->setStoppable(canStop);
    placeIndicators();
}

void TranscriptColumn::placeIndicators()
{
    // A working group's own line stands in for the thinking line.
    bool lastIsWorkingGroup = false;
    if (!m_rows.isEmpty()) {
        if (const ConversationRow::Steps *steps = m_rows.last().row.asSteps())
            lastIsWorkingGroup = steps->working;
    }
    m_thinking->setVisible(m_replying && !lastIsWorkingGroup);
}

void TranscriptColumn::setWaiting(const QList<WaitingMessage> &waiting)
{
    m_waiting->setMessages(waiting);
    m_waiting->setVisible(!waiting.isEmpty());
}

Transcript::Transcript(ConversationContext context, Options options, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_options(std::move(options))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("transcript"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    Composer::Options composerOptions;
    composerOptions.placeholder = m_options.placeholder;
    composerOptions.onSend = m_options.send;
    composerOptions.continues = m_options.continues;
    composerOptions.stop = [this] { stopReply(); };
    m_composer = new Composer(*m_context.conversation, std::move(composerOptions), this);
    m_layout->addWidget(m_composer);

    ConversationModel *conversation = m_context.conversation;
    connect(conversation, &ConversationModel::itemsChanged, this, &Transcript::refresh);
    connect(conversation, &ConversationModel::statusChanged, this, &Transcript::refresh);
    connect(conversation, &ConversationModel::waitingChanged, this, &Transcript::refresh);
    connect(conversation, &ConversationModel::conversationIDChanged, this, [this] { scheduleScroll(false); });
    m_itemCount = conversation->items().size();
    m_waitingCount = conversation->waiting().size();
    if (!conversation->items().isEmpty())
        m_lastItem = conversation->items().last();
    m_status = conversation->status();
    refresh();
    if (m_scroll)
        scheduleScroll(false);
}

bool Transcript::canStop() const
{
    return !m_context.conversation->canSend() && m_options.continues;
}

void Transcript::showBody(bool rows)
{
    if (rows && !m_scroll) {
        // Later: a click inside it (a starter) may be what emptied it.
        if (m_empty) {
            m_empty->hide();
            m_empty->deleteLater();
            m_empty = nullptr;
        }
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("transcriptScroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_column = new TranscriptColumn(m_context);
        auto *content = new CenteredColumn(m_column, 760, m_scroll);
        content->setObjectName(QStringLiteral("transcriptContent"));
        m_scroll->setWidget(content);
        m_layout->insertWidget(0, m_scroll, 1);
        scheduleScroll(false);
    } else if (!rows && !m_empty) {
        if (m_scroll) {
            m_scroll->hide();
            m_scroll->deleteLater();
            m_scroll = nullptr;
            m_column = nullptr;
        }
        // Built anew each time it appears (the starters with a new seed).
        m_empty = m_options.empty ? m_options.empty(this) : new QWidget(this);
        m_layout->insertWidget(0, m_empty, 1);
    }
}

void Transcript::refresh()
{
    ConversationModel &conversation = *m_context.conversation;
    const QList<ConversationItem> &items = conversation.items();
    const bool replying = !conversation.canSend();
    showBody(m_options.showsItems && !items.isEmpty());
    if (m_column) {
        m_column->setRows(ConversationModel::rows(items, replying), canStop());
        m_column->setReplying(replying, canStop());
        m_column->setWaiting(conversation.waiting());
    }

    // Streamed text follows at once; new items, a new status and a newly
    // queued message glide into view.
    const std::optional<ConversationItem> last = items.isEmpty() ? std::nullopt : std::optional(items.last());
    if (items.size() != m_itemCount || conversation.waiting().size() != m_waitingCount)
        scheduleScroll(true);
    else if (last != m_lastItem)
        scheduleScroll(false);
    else if (m_status != conversation.status())
        scheduleScroll(true);
    m_status = conversation.status();
    m_itemCount = items.size();
    m_waitingCount = conversation.waiting().size();
    m_lastItem = last;
}

void Transcript::scheduleScroll(bool animated)
{
    m_scrollAnimated = m_scrollAnimated || animated;
    if (m_scrollPending)
        return;
    m_scrollPending = true;
    // After the new content has been laid out.
    QTimer::singleShot(0, this, [this] {
        m_scrollPending = false;
        const bool animated = m_scrollAnimated;
        m_scrollAnimated = false;
        scrollToBottom(animated);
    });
}

void Transcript::scrollToBottom(bool animated)
{
    if (!m_scroll)
        return;
    if (m_scroll->widget())
        m_scroll->widget()->adjustSize();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (!animated || !animationsEnabled()) {
        bar->setValue(bar->maximum());
        return;
    }
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(bar->maximum());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Transcript::isAtBottom() const
{
    if (!m_scroll)
        return true;
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void Transcript::stopReply()
{
    ConversationModel &conversation = *m_context.conversation;
    const QString taken = conversation.takeWaiting();
    if (!taken.isEmpty()) {
        const QString text = m_composer->text();
        m_composer->setText(text.isEmpty() ? taken : taken + QStringLiteral("\n\n") + text);
    }
    conversation.stop();
}

void Transcript::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && canStop()) {
        stopReply();
        event->accept();
        return;
    }
    event->ignore();
}

void Transcript::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Transcript::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Transcript::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    if (!files.isEmpty())
        m_context.conversation->attach(files);
    // Accepted also when nothing was a file.
    event->acceptProposedAction();
}

} // namespace wenlo
