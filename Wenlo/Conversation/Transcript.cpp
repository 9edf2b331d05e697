/*
 * Shows a conversation as a scrolling column of rows above a composer, making widgets only for
 * rows near the visible part. When items, status or waiting messages change, Transcript::refresh
 * picks the empty body or the column and passes the column its rows, reply state and waiting
 * messages. TranscriptColumn keeps a height for each row, estimated until the row is measured, and
 * layOut turns these into positions, widgets and the scroll range. m_follow decides whether a
 * layout holds to the bottom or to a row in view, and m_layingOut keeps layOut from entering
 * itself.
 */
#include "Transcript.h"

#include "Composer.h"
#include "ItemView.h"
#include "Messages.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "StepsRow.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QStringTokenizer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The height `widget` takes at `width`.
int measuredHeight(const QWidget &widget, int width)
{
    // A widget without height-for-width falls back to its size hint, which is -1 for a plain empty
    // widget. That is how m_bottom comes out at 1: its hint gives -1 and its fixed minimum height
    // of 1 wins.
    int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : -1;
    if (height < 0)
        height = widget.sizeHint().height();
    return qMax(height, widget.minimumHeight());
}

} // namespace

TranscriptColumn::TranscriptColumn(ConversationContext context, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_context(std::move(context))
    , m_content(new QWidget(viewport()))
    , m_thinking(new ThinkingIndicator(m_content))
    , m_waiting(new WaitingMessages(m_content))
    , m_bottom(new QWidget(m_content))
{
    setObjectName(QStringLiteral("transcriptScroll"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("transcriptColumn"));
    m_content->setFont(conversationFont());
    // m_content has no layout, so when a visible child changes its size hint Qt posts a
    // LayoutRequest to m_content. The filter is how the column hears of it.
    m_content->installEventFilter(this);
    m_bottom->setObjectName(QStringLiteral("bottomAnchor"));
    m_bottom->setFixedHeight(1);
    m_thinking->setVisible(false);
    m_waiting->setVisible(false);
    for (QWidget *widget : {static_cast<QWidget *>(m_thinking), static_cast<QWidget *>(m_waiting)})
        widget->installEventFilter(this);
}

QList<QWidget *> TranscriptColumn::rowWidgets() const
{
    QList<QWidget *> widgets;
    for (const Row &row : m_rows) {
        if (row.widget)
            widgets.append(row.widget);
    }
    return widgets;
}

QWidget *TranscriptColumn::rowWidget(qsizetype index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].widget : nullptr;
}

QRect TranscriptColumn::rowGeometry(qsizetype index) const
{
    // m_tops is filled only by layOut and can be shorter than m_rows until then, so both lengths
    // are checked. The rectangle is in the coordinates of m_content, not of the viewport.
    if (index < 0 || index >= m_rows.size() || index >= m_tops.size())
        return {};
    return {padding, m_tops[index], m_width, m_rows[index].height};
}

QWidget *TranscriptColumn::makeRow(const ConversationRow &row)
{
    // setRows compares this counter before and after to learn how many widgets its layout made.
    ++m_made;
    QWidget *widget = nullptr;
    if (const ConversationItem *item = row.asItem()) {
        widget = new ItemView(m_context, *item, m_content);
    } else {
        auto *steps = new StepsRow(m_context, m_content);
        steps->setSteps(row.asSteps()->items, row.asSteps()->working, m_canStop);
        widget = steps;
    }
    // Hidden until it is placed; a change inside it asks for a new measure.
    widget->hide();
    widget->installEventFilter(this);
    return widget;
}

// Returns false when the widget's class does not suit the row, as when an id that stood for an
// item now stands for a group. The caller must then discard the widget.
bool TranscriptColumn::updateRow(QWidget *widget, const ConversationRow &row)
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
    steps->setSteps(row.asSteps()->items, row.asSteps()->working, m_canStop);
    return true;
}

int TranscriptColumn::setRows(const QList<ConversationRow> &rows, bool canStop)
{
    // The result counts widget updates plus widgets made, not distinct rows: one whose widget had
    // to be replaced can count under both. Changed rows without a widget add nothing until layOut
    // makes one.
    const int madeBefore = m_made;
    int drawn = 0;
    const bool stopChanged = canStop != m_canStop;
    m_canStop = canStop;
    QHash<QUuid, qsizetype> oldIndex;
    oldIndex.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        oldIndex.insert(m_rows[i].id, i);
    QList<Row> next;
    next.reserve(rows.size());
    for (const ConversationRow &row : rows) {
        const QUuid id = row.id();
        const auto found = oldIndex.constFind(id);
        if (found == oldIndex.cend()) {
            // A height of -1 asks layOut for an estimate, and no widget is made until the row
            // comes near the view.
            next.append({id, row, nullptr, -1, -1});
            continue;
        }
        Row kept = m_rows[*found];
        // Taken: what is left in the old list afterwards goes.
        m_rows[*found].widget = nullptr;
        // A group's stop hint follows canStop even when its steps stay.
        const bool changed = !(kept.row == row) || (stopChanged && row.asSteps());
        if (changed) {
            if (kept.widget) {
                ++drawn;
                if (!updateRow(kept.widget, row)) {
                    // deleteLater keeps the widget alive until control returns to the event loop,
                    // so code still running inside it can finish. Hiding it first takes it off the
                    // screen at once.
                    kept.widget->hide();
                    kept.widget->deleteLater();
                    kept.widget = nullptr;
                    kept.height = -1;
                }
            }
            // The former height stays as the working estimate until the row is measured again, so
            // the rows below it do not jump back to a rougher guess.
            kept.measuredWidth = -1;
        }
        kept.row = row;
        next.append(kept);
    }
    for (const Row &old : std::as_const(m_rows)) {
        if (old.widget) {
            old.widget->hide();
            old.widget->deleteLater();
        }
    }
    m_rows = std::move(next);
    // Must come before layOut, which gives space below the rows only to indicators that are not
    // hidden.
    placeIndicators();
    layOut();
    return drawn + (m_made - madeBefore);
}

void TranscriptColumn::setReplying(bool replying, bool canStop)
{
    // isHidden tells whether the widget itself was hidden, even while the whole window is not on
    // screen; isVisible would read false there and miss the change.
    const bool wasShown = !m_thinking->isHidden();
    m_replying = replying;
    m_thinking->setStoppable(canStop);
    placeIndicators();
    if (wasShown != !m_thinking->isHidden())
        layOut();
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
    if (waiting.isEmpty() && m_waiting->isHidden())
        return;
    m_waiting->setMessages(waiting);
    m_waiting->setVisible(!waiting.isEmpty());
    layOut();
}

// A cheap guess that spares making a widget for every row. It sets the scroll range until layOut
// replaces it with a measured height, so it need only be near the truth.
int TranscriptColumn::estimate(const ConversationRow &row) const
{
    const QFontMetrics metrics(m_content->font());
    const int line = metrics.lineSpacing();
    const int width = qMax(m_width, 200);
    // Lines of `text` at `textWidth`, each as tall as a line of a reply.
    auto textHeight = [&](const QString &text, int textWidth) {
        // Each paragraph counts one line plus one for every full perLine characters. At 700 pixels
        // and 7 per character perLine is 100, so a paragraph of 250 characters takes 1 + 2 = 3
        // lines; an empty one still takes 1.
        const qsizetype perLine = qMax(10, textWidth / qMax(1, metrics.averageCharWidth()));
        qsizetype lines = 0;
        for (const QStringView paragraph : qTokenize(text, u'\n'))
            lines += 1 + paragraph.size() / perLine;
        return int(lines) * (line + 4);
    };
    const ConversationItem *item = row.asItem();
    if (!item)
        return line;
    const ConversationItemKind &kind = item->kind;
    if (const auto *user = kind.asUser())
        return textHeight(user->text, width - 80 - 24) + 16 + (user->attachments.isEmpty() ? 0 : 30);
    if (const auto *reply = kind.asAssistant())
        return textHeight(reply->text, width);
    if (kind.asDraft() || kind.asEmail())
        return 160;
    if (kind.asQuestion())
        return 120;
    return line;
}

qsizetype TranscriptColumn::rowOf(const QObject *widget) const
{
    // The indicators are watched by the same event filter but are not rows, so they give -1.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].widget == widget)
            return i;
    }
    return -1;
}

void TranscriptColumn::requestLayOut()
{
    // Many changes in one turn of the event loop share a single posted event. layOut clears the
    // flag, so a direct layout in the meantime turns the posted event into a no-op.
    if (m_layOutPending)
        return;
    m_layOutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TranscriptColumn::event(QEvent *event)
{
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::LayoutRequest && m_layOutPending)
        layOut();
    return handled;
}

bool TranscriptColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        if (watched == m_content) {
            // Some shown row changed its size hint: measure the shown rows again.
            for (Row &row : m_rows) {
                // Hidden rows can be skipped because layOut measures a hidden widget anyway before
                // showing it again.
                if (row.widget && !row.widget->isHidden())
                    row.measuredWidth = -1;
            }
        } else if (const qsizetype index = rowOf(watched); index >= 0) {
            m_rows[index].measuredWidth = -1;
        }
        // Posted, not run here: the filter sees the event before the watched widget does, so that
        // widget's own layout has not yet dealt with it.
        requestLayOut();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TranscriptColumn::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

void TranscriptColumn::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layOut();
}

void TranscriptColumn::scrollContentsBy(int, int)
{
    // Our own moves are placed by layOut itself.
    if (m_layingOut)
        return;
    // The steps of a glide pass through positions short of the bottom and must not end following.
    // A move by the user does decide it: leaving the bottom stops following and coming back
    // resumes it.
    const bool animating = m_animation && m_animation->state() == QAbstractAnimation::Running;
    if (!animating)
        m_follow = isAtBottom();
    // Scrolling itself moves nothing. layOut shifts m_content and makes the rows that have now
    // come near.
    layOut();
}

void TranscriptColumn::layOut()
{
    // Setting the scroll bar or showing a row inside a layout can lead back here through
    // scrollContentsBy or resizeEvent. The inner call is put off until the outer one is done.
    if (m_layingOut) {
        requestLayOut();
        return;
    }
    const QScopedValueRollback guard(m_layingOut, true);
    m_layOutPending = false;
    QScrollBar *bar = verticalScrollBar();
    const bool animating = m_animation && m_animation->state() == QAbstractAnimation::Running;
    const bool glide = m_glide && m_follow && !animating && animationsEnabled() && isVisible();
    // Cleared even when the glide was refused, so a request made while hidden or scrolled up does
    // not start a glide later.
    m_glide = false;
    const int oldScroll = bar->value();

    // What stays in place: the bottom, or the first row the view shows.
    qsizetype anchor = -1;
    int anchorOffset = 0;
    if (!m_follow) {
        for (qsizetype i = 0; i < m_rows.size() && i < m_tops.size(); ++i) {
            // The first row whose lower edge is below the view's top. With the scroll at 350, a
            // row at 300 of height 120 is chosen with offset -50; if measuring moves its top to
            // 380, the scroll becomes 430 and the row stays put on screen.
            if (m_tops[i] + m_rows[i].height > oldScroll) {
                anchor = i;
                anchorOffset = m_tops[i] - oldScroll;
                break;
            }
        }
    }

    // The scroll bar showing or going changes the width: lay out once more then.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize view = viewport()->size();
        const int columnWidth = qMin(view.width(), maxWidth);
        m_width = qMax(1, columnWidth - 2 * padding);
        for (Row &row : m_rows) {
            if (row.height < 0)
                row.height = estimate(row.row);
        }
        QList<std::pair<QWidget *, int>> trailing;
        // These always follow the rows in this order. They are measured directly at each pass,
        // without an estimate, since the content height depends on them.
        for (QWidget *widget : {static_cast<QWidget *>(m_thinking), static_cast<QWidget *>(m_waiting), m_bottom}) {
            if (!widget->isHidden())
                trailing.append({widget, measuredHeight(*widget, m_width)});
        }

        // Rows near the view are made and measured; measuring moves what is
        // near, so until nothing changes.
        int scroll = 0;
        int maxScroll = 0;
        int from = 0;
        int to = 0;
        for (int round = 0; round < 8; ++round) {
            m_tops.resize(m_rows.size());
            int y = padding;
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                m_tops[i] = y;
                y += m_rows[i].height + spacing;
            }
            for (const auto &[widget, height] : trailing)
                y += height + spacing;
            // Each part added spacing after itself; the last one gives way to the padding at the
            // foot.
            m_contentHeight = y - spacing + padding;
            maxScroll = qMax(0, m_contentHeight - view.height());
            // With a glide the view stays where it is, capped to the new range, and the animation
            // does the moving. Without one it jumps straight to the bottom.
            if (m_follow)
                scroll = glide || animating ? qMin(oldScroll, maxScroll) : maxScroll;
            else if (anchor >= 0)
                scroll = qBound(0, m_tops[anchor] - anchorOffset, maxScroll);
            else
                scroll = qBound(0, oldScroll, maxScroll);
            // One view's height either side; a glide makes its whole way.
            from = scroll - view.height();
            // Counted from the view's top, so two heights reach one beyond its lower edge. With a
            // view of 600 at scroll 1000 the span is 400 to 2200; a glide to 3000 extends it to
            // 4200, so rows on the way are ready.
            to = (glide ? maxScroll : scroll) + 2 * view.height();
            bool changed = false;
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                Row &row = m_rows[i];
                if (m_tops[i] + row.height < from || m_tops[i] > to)
                    continue;
                if (!row.widget)
                    row.widget = makeRow(row.row);
                // A cached height holds for one width only. Hidden rows are measured whatever the
                // cache says, because a hidden widget does not announce a changed size hint to its
                // parent.
                if (row.measuredWidth != m_width || row.widget->isHidden()) {
                    const int height = measuredHeight(*row.widget, m_width);
                    row.measuredWidth = m_width;
                    if (height != row.height) {
                        row.height = height;
                        changed = true;
                    }
                }
            }
            if (!changed)
                break;
        }

        // Content shorter than the view sits at its bottom edge.
        const int shift = qMax(0, view.height() - m_contentHeight);
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            Row &row = m_rows[i];
            if (!row.widget)
                continue;
            // Rows out of range are hidden, not deleted, so a group the reader opened is still
            // open when they scroll back.
            if (m_tops[i] + row.height < from || m_tops[i] > to) {
                if (!row.widget->isHidden())
                    row.widget->hide();
                continue;
            }
            const QRect place(padding, m_tops[i], m_width, row.height);
            // Placed before it is shown, so a new row never appears at a stale position.
            if (row.widget->geometry() != place)
                row.widget->setGeometry(place);
            if (row.widget->isHidden())
                row.widget->show();
        }
        int y = m_rows.isEmpty() ? padding : m_tops.last() + m_rows.last().height + spacing;
        for (const auto &[widget, height] : trailing) {
            widget->setGeometry(padding, y, m_width, height);
            y += height + spacing;
        }
        // Centred on the whole area, as the composer below it is, so a
        // scroll bar that shows does not push it aside; never under the bar.
        const int left = qMax(0, qMin((width() - columnWidth) / 2, view.width() - columnWidth));
        // This move is the actual scrolling. For content of 250 in a view of 600, scroll is 0 and
        // shift 350, which sets it against the lower edge.
        m_content->setGeometry(left, shift - scroll, columnWidth, m_contentHeight);
        bar->setPageStep(qMax(1, view.height() - 40));
        bar->setSingleStep(40);
        // The range comes before the value, because a scroll bar clamps its value to the range it
        // has at that moment.
        bar->setRange(0, maxScroll);
        if (glide) {
            bar->setValue(scroll);
            // No start value is set, so the animation starts from the bar's current one. Each step
            // reaches scrollContentsBy and lays out the rows for that position.
            m_animation = new QPropertyAnimation(bar, "value", bar);
            m_animation->setDuration(500);
            m_animation->setEasingCurve(QEasingCurve::OutCubic);
            m_animation->setEndValue(maxScroll);
            m_animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else if (animating) {
            // Content that grows during a glide moves its target, so it still finishes at the new
            // bottom. Setting the bar here as well would fight the animation.
            if (m_follow)
                m_animation->setEndValue(maxScroll);
        } else {
            bar->setValue(scroll);
        }
        // setRange may have shown or hidden the scroll bar. If the viewport kept its size, the
        // widths used above still hold and no further pass is needed.
        if (viewport()->size() == view)
            break;
    }
}

bool TranscriptColumn::isAtBottom() const
{
    const QScrollBar *bar = verticalScrollBar();
    // One pixel of slack counts as the bottom, and so does content that fits the view, where both
    // value and maximum are 0.
    return bar->value() >= bar->maximum() - 1;
}

void TranscriptColumn::scrollToBottom(bool animated)
{
    m_follow = true;
    if (animated)
        m_glide = true;
    layOut();
}

void TranscriptColumn::scrollToTop()
{
    // A glide left running would write its own value on the next step and pull the view away from
    // the top.
    if (m_animation)
        m_animation->stop();
    // Cleared by hand because scrollContentsBy does not run when the bar is already at 0.
    m_follow = false;
    verticalScrollBar()->setValue(0);
}

bool TranscriptColumn::scrollByKey(const QKeyEvent &event)
{
    // The keypad flag is dropped so that paging and arrow keys on the keypad match the plain ones.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    QScrollBar *bar = verticalScrollBar();
    if (m_animation)
        m_animation->stop();
    if (modifiers == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        default:
            return false;
        }
    }
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Home) {
        scrollToTop();
        return true;
    }
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_End) {
        scrollToBottom();
        return true;
    }
    return false;
}

void TranscriptColumn::keyPressEvent(QKeyEvent *event)
{
    // An ignored key goes on to the parent widget, which is how Escape pressed in the rows reaches
    // Transcript.
    if (scrollByKey(*event))
        event->accept();
    else
        event->ignore();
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
    // The composer's stop takes the same path as Escape, so waiting messages return to the text
    // field either way.
    composerOptions.stop = [this] { stopReply(); };
    m_composer = new Composer(*m_context.conversation, std::move(composerOptions), this);
    m_layout->addWidget(m_composer);

    ConversationModel *conversation = m_context.conversation;
    connect(conversation, &ConversationModel::itemsChanged, this, &Transcript::refresh);
    connect(conversation, &ConversationModel::statusChanged, this, &Transcript::refresh);
    connect(conversation, &ConversationModel::waitingChanged, this, &Transcript::refresh);
    // Another conversation opens at its end.
    connect(conversation, &ConversationModel::conversationIDChanged, this, [this] {
        if (m_column)
            m_column->scrollToBottom();
    });
    // Taken before the first refresh so that items already present do not count as new and set off
    // a glide.
    m_itemCount = conversation->items().size();
    m_waitingCount = conversation->waiting().size();
    m_status = conversation->status();
    refresh();
}

bool Transcript::canStop() const
{
    return !m_context.conversation->canSend() && m_options.continues;
}

// Keeps exactly one of m_empty and m_column in place, always at index 0 above the composer. Asking
// for the body already shown does nothing, so the column keeps its rows and scroll position across
// refreshes.
void Transcript::showBody(bool rows)
{
    if (rows && !m_column) {
        // Later: a click inside it (a starter) may be what emptied it.
        if (m_empty) {
            m_empty->hide();
            m_empty->deleteLater();
            m_empty = nullptr;
        }
        m_column = new TranscriptColumn(m_context, this);
        m_layout->insertWidget(0, m_column, 1);
    } else if (!rows && !m_empty) {
        if (m_column) {
            m_column->hide();
            m_column->deleteLater();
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
    const std::optional<ConversationItem> last = items.isEmpty() ? std::nullopt : std::optional(items.last());
    if (m_column) {
        // What the user just wrote comes into view wherever they were; the
        // rest follows only while they are at the bottom. New items, a new
        // status and a newly queued message glide; streamed text follows at once.
        if (items.size() > m_itemCount && last && last->kind.asUser())
            m_column->scrollToBottom(true);
        else if (items.size() != m_itemCount || conversation.waiting().size() != m_waitingCount
            || m_status != conversation.status())
            m_column->glideNext();
        m_column->setRows(ConversationModel::rows(items, replying), canStop());
        // Comes after setRows, since placeIndicators looks at the last row to decide whether the
        // thinking line is needed.
        m_column->setReplying(replying, canStop());
        m_column->setWaiting(conversation.waiting());
    }
    // Stored last: the comparisons above need the values from the previous refresh.
    m_status = conversation.status();
    m_itemCount = items.size();
    m_waitingCount = conversation.waiting().size();
}

bool Transcript::isAtBottom() const
{
    return !m_column || m_column->isAtBottom();
}

void Transcript::stopReply()
{
    ConversationModel &conversation = *m_context.conversation;
    // Waiting messages go back into the composer ahead of what is being typed. With "B" waiting
    // and "C" typed, the field holds "B", a blank line, then "C", so neither text is lost.
    const QString taken = conversation.takeWaiting();
    if (!taken.isEmpty()) {
        const QString text = m_composer->text();
        m_composer->setText(text.isEmpty() ? taken : taken + QStringLiteral("\n\n") + text);
    }
    conversation.stop();
}

void Transcript::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up only when there is a reply to stop; otherwise it passes on to the parent
    // widget.
    if (event->key() == Qt::Key_Escape && canStop()) {
        stopReply();
        event->accept();
        return;
    }
    // Paging keys the composer passed on scroll the rows.
    if (m_column && m_column->scrollByKey(*event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void Transcript::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is accepted while dragging; whether it is a local file is settled only on the drop.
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
        // Web addresses and other non-local URLs are left out, and attach is called only if at
        // least one path remains.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    if (!files.isEmpty())
        m_context.conversation->attach(files);
    // Accepted also when nothing was a file.
    event->acceptProposedAction();
}

} // namespace wenlo
