#pragma once

// A proposed e-mail as a card: read it, edit the recipients, subject and
// body, choose the signature, and save it to the user's mailbox drafts. The
// application never sends e-mail.

#include "ConversationContext.h"
#include "WenloKit/Domain/EmailPreview.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace wenlo {

class EmailDraftCard : public QWidget
{
    Q_OBJECT
public:
    EmailDraftCard(ConversationContext context, EmailPreview proposal, QWidget *parent = nullptr);
    ~EmailDraftCard() override;

    // "a, b,,c " as the list a, b, c: split at commas, spaces and tabs trimmed, empty pieces dropped.
    static QStringList addressList(const QString &text);

    const EmailPreview &email() const { return m_email; }
    const std::optional<SavedEmailDraft> &saved() const { return m_saved; }
    const std::optional<SavedEmailDraft> &earlier() const { return m_earlier; }
    const std::optional<QString> &error() const { return m_error; }
    bool isEditing() const { return m_editing; }
    bool isSaving() const { return m_saving; }
    QString statusText() const;
    QString saveTitle() const;
    QString saveHelp() const;
    bool showsSaveButton() const;
    bool canSave() const;
    // The load of what is already saved, while it runs.
    const std::optional<TaskHandle> &loading() const { return m_loading; }

    void save();
    void undoChanges();

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void build();
    void refresh();
    void loadSavedState();
    void setEditing(bool editing);
    void fillEditor();

    ConversationContext m_context;
    EmailPreview m_proposal;
    EmailPreview m_email;
    bool m_editing = false;
    bool m_saving = false;
    std::optional<SavedEmailDraft> m_saved;
    std::optional<SavedEmailDraft> m_earlier;
    std::optional<EmailPreview> m_savedEmail;
    std::optional<QString> m_error;
    std::optional<TaskHandle> m_loading;

    QLabel *m_kind = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_views = nullptr;
    QWidget *m_editor = nullptr;
    QWidget *m_read = nullptr;
    QLabel *m_readTo = nullptr;
    QLabel *m_readCc = nullptr;
    QLabel *m_readSubject = nullptr;
    QList<QLabel *> m_readLabels;
    QLabel *m_readBody = nullptr;
    QLineEdit *m_editTo = nullptr;
    QLineEdit *m_editCc = nullptr;
    QLineEdit *m_editSubject = nullptr;
    QPlainTextEdit *m_editBody = nullptr;
    QCheckBox *m_signatureBox = nullptr;
    QLabel *m_signature = nullptr;
    QLabel *m_errorLine = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace wenlo
