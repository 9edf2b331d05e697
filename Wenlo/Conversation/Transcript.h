#pragma once

// A conversation's rows in a scroll view above the composer, or the empty
// content while there is nothing to show. Rows are laid out once and kept by
// id: only a row whose value changed is drawn again, so a streamed delta
// touches only the last row.

#include "ConversationContext.h"
#include "WenloKit/Conversation/ConversationRow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <QScrollArea>
class QVBoxLayout;

namespace wenlo {

class Composer;
class ThinkingIndicator;
class WaitingMessages;

// The column of rows, the thinking line, the waiting messages and the bottom
// anchor.
class TranscriptColumn : public QWidget
{
    Q_OBJECT
public:
    explicit TranscriptColumn(ConversationContext context, QWidget *parent = nullptr);

    // Shows `rows`; reuses every row widget whose row id stays, and draws
    // again only those whose row changed. Returns how many were built or
    // drawn again.
    int setRows(const QList<ConversationRow> &rows, bool canStop);
    void setReplying(bool replying, bool canStop);
    void setWaiting(const QList<WaitingMessage> &waiting);

    QList<QWidget *> rowWidgets() const;
    ThinkingIndicator *thinking() const { return m_thinking; }
    WaitingMessages *waiting() const { return m_waiting; }
    QWidget *bottomAnchor() const { return m_bottom; }

private:
    struct Row {
        QUuid id;
        ConversationRow row;
        QWidget *widget;
    };
    QWidget *makeRow(const ConversationRow &row, bool canStop);
    // Updates the widget in place; false when the row changed its case.
    bool updateRow(QWidget *widget, const ConversationRow &row, bool canStop);
    void placeIndicators();

    ConversationContext m_context;
    QVBoxLayout *m_layout;
    QList<Row> m_rows;
    ThinkingIndicator *m_thinking;
    WaitingMessages *m_waiting;
    QWidget *m_bottom;
    bool m_replying = false;
    bool m_canStop = false;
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
    // Null while the empty content stands.
    QScrollArea *scrollArea() const { return m_scroll; }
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
    void scheduleScroll(bool animated);
    void scrollToBottom(bool animated);

    ConversationContext m_context;
    Options m_options;
    QVBoxLayout *m_layout;
    QPointer<QScrollArea> m_scroll;
    QPointer<TranscriptColumn> m_column;
    QPointer<QWidget> m_empty;
    Composer *m_composer;
    // The values whose change scrolls to the newest content.
    qsizetype m_itemCount = 0;
    qsizetype m_waitingCount = 0;
    std::optional<ConversationItem> m_lastItem;
    std::optional<ConversationStatus> m_status;
    bool m_scrollPending = false;
    bool m_scrollAnimated = false;
};

} // namespace wenlo
