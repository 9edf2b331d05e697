#pragma once

// A conversation's rows in a scrolling column above the composer, or the
// empty content while there is nothing to show.

#include "ConversationContext.h"
#include "WenloKit/Conversation/ConversationRow.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QPropertyAnimation;
class QVBoxLayout;

namespace wenlo {

class Composer;
class ThinkingIndicator;
class WaitingMessages;

// The rows, the thinking line, the waiting messages and the bottom anchor in
// a column at most 760 wide, centred in a view that scrolls.
//
// The column places its rows itself. It keeps each row's height: measured at
// the column's width once the row has come near the view, estimated from its
// text before that. A row's widget is made the first time the row comes near
// the view and is then kept by id: only a row whose value changed is drawn
// again, and a row far from the view is hidden, so it costs no layout. Opening
// a long conversation makes the widgets of its end only, and a streamed delta
// measures one row.
//
// While the user is at the bottom, the bottom stays in view as the content
// grows; once they scroll up, the first row they see stays where it is.
class TranscriptColumn : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 760;
    static constexpr int padding = 20;
    static constexpr int spacing = 14;

    explicit TranscriptColumn(ConversationContext context, QWidget *parent = nullptr);

    // Shows `rows`; reuses every row widget whose row id stays, and draws
    // again only those whose row changed. Returns how many widgets were made
    // or drawn again.
    int setRows(const QList<ConversationRow> &rows, bool canStop);
    void setReplying(bool replying, bool canStop);
    void setWaiting(const QList<WaitingMessage> &waiting);

    // The widgets of the rows made so far, in row order.
    QList<QWidget *> rowWidgets() const;
    qsizetype rowCount() const { return m_rows.size(); }
    // The widget of row `index`, or null while that row has not come near the view.
    QWidget *rowWidget(qsizetype index) const;
    // The row's place in the column's content (its top, from the content's top).
    QRect rowGeometry(qsizetype index) const;
    ThinkingIndicator *thinking() const { return m_thinking; }
    WaitingMessages *waiting() const { return m_waiting; }
    QWidget *bottomAnchor() const { return m_bottom; }
    // The column itself; its geometry is the column's place in the view.
    QWidget *content() const { return m_content; }
    int contentHeight() const { return m_contentHeight; }

    bool isAtBottom() const;
    // The content's growth keeps the bottom in view.
    bool followsBottom() const { return m_follow; }
    void scrollToBottom(bool animated = false);
    void scrollToTop();
    // The next layout that grows the content while the bottom is followed
    // glides to the new bottom instead of jumping.
    void glideNext() { m_glide = true; }
    // Page Up and Down, Ctrl+Home and Ctrl+End, Up and Down; false for any other key.
    bool scrollByKey(const QKeyEvent &event);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row {
        QUuid id;
        ConversationRow row;
        QWidget *widget = nullptr;
        int height = 0;
        // The width `height` was measured at; -1 while it is an estimate or stale.
        int measuredWidth = -1;
    };
    QWidget *makeRow(const ConversationRow &row);
    // Updates the widget in place; false when the row changed its case.
    bool updateRow(QWidget *widget, const ConversationRow &row);
    void placeIndicators();
    int estimate(const ConversationRow &row) const;
    // Lays out what is near the view and places the column; runs at once.
    void layOut();
    // Lays out on the next turn, once.
    void requestLayOut();
    qsizetype rowOf(const QObject *widget) const;

    ConversationContext m_context;
    QWidget *m_content;
    QList<Row> m_rows;
    // Each row's top in the content, from the last layout.
    QList<int> m_tops;
    ThinkingIndicator *m_thinking;
    WaitingMessages *m_waiting;
    QWidget *m_bottom;
    bool m_replying = false;
    bool m_canStop = false;
    bool m_follow = true;
    bool m_glide = false;
    bool m_layingOut = false;
    bool m_layOutPending = false;
    // The width rows are measured at.
    int m_width = -1;
    int m_contentHeight = 0;
    int m_made = 0;
    QPointer<QPropertyAnimation> m_animation;
};

class Transcript : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        bool showsItems = true;
        QString placeholder;
        // Takes the composer's text in place of the conversation model.
        std::function<void(QString)> send;
        bool continues = true;
        // Builds the content shown while there are no rows.
        std::function<QWidget *(QWidget *)> empty;
    };

    Transcript(ConversationContext context, Options options, QWidget *parent = nullptr);

    Composer *composer() const { return m_composer; }
    // The scrolling rows; null while the empty content stands.
    QAbstractScrollArea *scrollArea() const { return m_column; }
    TranscriptColumn *column() const { return m_column; }
    QWidget *emptyContent() const { return m_empty; }

    bool canStop() const;
    // Takes the waiting messages back into the composer, then stops the reply.
    void stopReply();
    bool isAtBottom() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void showBody(bool rows);

    ConversationContext m_context;
    Options m_options;
    QVBoxLayout *m_layout;
    QPointer<TranscriptColumn> m_column;
    QPointer<QWidget> m_empty;
    Composer *m_composer;
    // The values whose change brings the newest content into view.
    qsizetype m_itemCount = 0;
    qsizetype m_waitingCount = 0;
    std::optional<ConversationStatus> m_status;
};

} // namespace wenlo
