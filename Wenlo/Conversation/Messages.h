#pragma once

// The small views of a transcript: file chips, the user's message bubble,
// the messages waiting for the reply to end, the thinking line and the stop
// hint.

#include "Common/Spinner.h"
#include "WenloKit/Conversation/ConversationItem.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

class QToolButton;

namespace wenlo {

class ConversationModel;
class FlowLayout;

// "photo" for a name whose extension is an image type, else "doc".
QString attachmentSymbol(const QString &name);
// The symbol of a chip under a message: "globe" for the pages a website
// reading sent, else attachmentSymbol.
QString messageChipSymbol(const QString &name);

// A capsule with a symbol and a name cut in the middle; the composer's chips
// also carry a remove button.
class FileChip : public QWidget
{
    Q_OBJECT
public:
    FileChip(const QString &symbol, const QString &name, int maxTextWidth, bool removable, QWidget *parent = nullptr);
    QString name() const { return m_name; }
    QString symbol() const { return m_symbol; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void removeClicked();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QString m_symbol;
    QToolButton *m_remove = nullptr;
};

// The read-only chips under a written message, flush right.
class AttachmentChips : public QWidget
{
    Q_OBJECT
public:
    explicit AttachmentChips(const QStringList &names, QWidget *parent = nullptr);
    QList<FileChip *> chips() const;
};

// The composer's removable chips, mirroring the conversation's attachments.
class AttachmentRow : public QWidget
{
    Q_OBJECT
public:
    explicit AttachmentRow(ConversationModel &conversation, QWidget *parent = nullptr);
    QList<FileChip *> chips() const;

private:
    void refresh();
    ConversationModel &m_conversation;
    FlowLayout *m_flow;
};

// Text on the card surface in a rounded rectangle; selectable, plain text.
class Bubble : public QWidget
{
    Q_OBJECT
public:
    explicit Bubble(const QString &text, QWidget *parent = nullptr);
    QLabel *label() const { return m_label; }
    // As wide as the longest line, and wrapping when given less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {40, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_label;
};

// A message the user wrote: chips and a bubble, kept 80 points off the
// leading edge.
class UserMessage : public QWidget
{
    Q_OBJECT
public:
    UserMessage(const QString &text, const QStringList &attachments, QWidget *parent = nullptr);
    Bubble *bubble() const { return m_bubble; }
    AttachmentChips *chips() const { return m_chips; }

private:
    Bubble *m_bubble = nullptr;
    AttachmentChips *m_chips = nullptr;
};

// The queued messages, dimmed, with the line that says when they go out.
class WaitingMessages : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingMessages(QWidget *parent = nullptr);
    void setMessages(const QList<WaitingMessage> &messages);
    QString hint() const;
    int messageCount() const { return int(m_messages.size()); }

private:
    QList<WaitingMessage> m_messages;
    QWidget *m_list;
    QLabel *m_hint;
};

// "Esc to stop" in the tertiary colour.
QLabel *makeStopHint(QWidget *parent = nullptr);

// A spinner, "Thinking…" and, when stoppable, the stop hint.
class ThinkingIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ThinkingIndicator(QWidget *parent = nullptr);
    void setStoppable(bool stoppable);
    bool isStoppable() const;

private:
    QLabel *m_hint;
};

// A small painted busy circle for inline lines.
class MiniSpinner : public Spinner
{
    Q_OBJECT
public:
    explicit MiniSpinner(int size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    QRectF ring() const override { return rect(); }
    void paintEvent(QPaintEvent *) override;

private:
    int m_size;
};

} // namespace wenlo
