#pragma once

// The sheet in which a person creates an entry, edits one, adjusts a Review
// draft before accepting it, or creates an entry about a business object.
// It keeps only view state: the working copy, its issues and what runs;
// every read and every change goes through the application model.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Drafts/EditorRequest.h"
#include "WenloKit/Drafts/EntityDraft.h"
#include "WenloKit/Drafts/FieldIssue.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace wenlo {

class ClampedLabel;
class FieldEditor;
class Spinner;

class EditorSheet : public QDialog
{
    Q_OBJECT
public:
    enum class State { loading, failed, editing };

    EditorSheet(Environment environment, EditorRequest request, QWidget *parent = nullptr);

    const EditorRequest &request() const { return m_request; }
    State state() const;
    const std::optional<EntityDraft> &draft() const { return m_draft; }
    const QList<FieldIssue> &issues() const { return m_issues; }
    const std::optional<QString> &message() const { return m_message; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    bool isSaving() const { return m_isSaving; }
    bool savedPartially() const { return m_savedPartially; }
    const std::optional<Draft> &reviewing() const { return m_reviewing; }
    // The entry an `about` request created while its link is still to be made.
    const std::optional<QUuid> &createdEntity() const { return m_createdEntity; }

    // The types a new entry may take: a singleton that already has its entry
    // only when it is the draft's own type.
    QList<EntityType> creatableTypes() const;

    // Checks the working copy, then saves it (or accepts the Review draft);
    // returns at once. `forReview` asks for review where the account could
    // publish.
    void save(bool forReview);
    // The type picker's choice: a fresh copy of that type, keeping the title.
    void changeType(const QString &typeKey);

    // Whether closing now would drop what the user changed: the working
    // copy differs from what the sheet opened with, and no save carries it.
    bool hasUnsavedChanges() const;
    // Cancel and Escape: closes the sheet, after asking when it has unsaved
    // changes.
    void cancel();

    QPushButton *primaryButton() const { return m_primary; }
    QPushButton *reviewButton() const { return m_review; }
    // The button that closes the sheet in its current state.
    QPushButton *closeButton() const;
    FieldEditor *fieldEditor(const QString &key) const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> runSave(EntityDraft copy);
    // The workspace is being left: the request ends and the sheet closes
    // without asking, so unsaved changes are told, with what was written.
    void keepTypingOfLeftWorkspace();
    // What the notice of unsaved changes names: the entry's title, else
    // its type's name.
    QString unsavedTitle(const EntityDraft &written) const;
    // What was written in `written` that the sheet did not open with.
    QString writtenText(const EntityDraft &written) const;
    // Its part of writtenText: the new title, if the title changed.
    QString renamedTitle(const EntityDraft &written) const;
    // The window the sheet covers, which outlives it.
    QWidget *coveredWindow() const;
    void setDraft(EntityDraft draft);
    void placeCursor();
    void setLoadError(const QString &error);
    void failed(std::exception_ptr failure);
    void rebuildForm();
    void rebuildTypePicker();
    void rebuildVisibility();
    void applyIssues();
    void refresh();
    std::optional<QString> issueFor(const QString &key) const;
    bool maySaveDirectly() const;
    // Nothing in the form changes what is sent: a save runs, or the entry
    // of an `about` request exists and only its link is left.
    bool isFormLocked() const;
    QWidget *buildEditing();
    QWidget *buildFooter();

    Environment m_env;
    EditorRequest m_request;
    std::optional<EntityDraft> m_draft;
    // The working copy as it opened (for another type: as that type starts),
    // with the defaults its editors show.
    std::optional<EntityDraft> m_opened;
    QList<FieldIssue> m_issues;
    std::optional<QString> m_message;
    std::optional<QString> m_loadError;
    bool m_isSaving = false;
    bool m_savedPartially = false;
    std::optional<Draft> m_reviewing;
    std::optional<QUuid> m_createdEntity;
    bool m_loadStarted = false;
    // Raised when the sheet ends, so a load still running never writes.
    quint64 m_generation = 0;

    QStackedWidget *m_pages;
    QWidget *m_loadingPage;
    QWidget *m_failedPage = nullptr;
    QWidget *m_editingPage;
    QWidget *m_footer;
    QLabel *m_heading;
    QLabel *m_subtitle;
    QScrollArea *m_scroll;
    QWidget *m_typeRow;
    QComboBox *m_typePicker;
    QLineEdit *m_title;
    QLabel *m_renameCaption;
    QLabel *m_titleIssue;
    QComboBox *m_visibility;
    QLabel *m_visibilityCaption;
    QLabel *m_visibilityIssue;
    QVBoxLayout *m_fieldsLayout;
    QList<FieldEditor *> m_editors;
    QWidget *m_changeNoteSection;
    QLineEdit *m_changeNote;
    QLabel *m_messageIcon;
    ClampedLabel *m_messageLabel;
    QPushButton *m_close;
    QPointer<QMessageBox> m_discardQuestion;
    QPushButton *m_failedClose = nullptr;
    QPushButton *m_review;
    QPushButton *m_primary;
    Spinner *m_saving;
};

} // namespace wenlo
