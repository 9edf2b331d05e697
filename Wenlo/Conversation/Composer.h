#pragma once

// The message input at the foot of a transcript: the attached files, a field
// that grows to eight lines, the attach button and the send button that
// turns into a stop button while a reply runs.

#include "PasteMonitor.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <QFileDialog>
class QToolButton;

namespace wenlo {

class AttachmentRow;
class ConversationModel;

// Return submits, Shift-Return breaks the line, Ctrl-Return sends now.
class ComposerField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ComposerField(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    int visibleLines() const;

Q_SIGNALS:
    void submitted();
    void sendNowRequested();
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
};

class Composer : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        QString placeholder;
        // Takes the trimmed text in place of the conversation model.
        std::function<void(QString)> onSend;
        // Messages written during a reply queue behind it; it can be stopped here.
        bool continues = true;
        std::function<void()> stop;
    };

    Composer(ConversationModel &conversation, Options options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    ComposerField *field() const { return m_field; }
    QToolButton *sendButton() const { return m_send; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *attachButton() const { return m_attach; }
    AttachmentRow *attachmentRow() const { return m_row; }
    PasteMonitor &pasteMonitor() { return m_paste; }
    QFileDialog *fileChooser() const { return m_chooser; }

    bool hasContent() const;
    // Sends or queues what is written; `now` also stops the running reply.
    void send(bool now);
    // The paste monitor's handler: attaches the clipboard's files or image.
    bool paste();

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void refresh();
    void openChooser();
    void focusIfIdle();

    ConversationModel &m_conversation;
    Options m_options;
    AttachmentRow *m_row;
    ComposerField *m_field;
    QToolButton *m_attach;
    QToolButton *m_send;
    QToolButton *m_stop;
    PasteMonitor m_paste;
    QPointer<QFileDialog> m_chooser;
    bool m_hadItems = false;
};

} // namespace wenlo
