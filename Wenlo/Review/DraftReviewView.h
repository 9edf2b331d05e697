#pragma once

// The review of one draft waiting in Review: the draft as a document with
// what changed while it waited, edited in place or talked through with
// Wenlo, and the decision to accept or dismiss it. Its talk runs in the
// environment's `conversation`.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Drafts/EntityDraft.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <stop_token>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace wenlo {

class DraftDocument;
class Spinner;
class Transcript;
class UnavailableState;

class DraftReviewView : public QWidget
{
    Q_OBJECT
public:
    DraftReviewView(Environment environment, QUuid id, QWidget *parent = nullptr);
    ~DraftReviewView() override;

    QUuid draftID() const { return m_id; }

    const std::optional<Draft> &draft() const { return m_draft; }
    const std::optional<Entity> &current() const { return m_current; }
    const std::optional<QString> &error() const { return m_error; }
    bool isWorking() const { return m_working; }
    const std::optional<EntityDraft> &writing() const { return m_writing; }
    const std::optional<EntityDraft> &writingBase() const { return m_writingBase; }
    bool showsDocument() const { return m_showsDocument; }

    // The conversation talks about this draft and the document is not asked for.
    bool isDiscussing() const;
    bool hasUnsavedEdits() const;
    std::optional<QUuid> newerDraftID() const;
    // The draft to select once `id` is decided, among `ids` in their order.
    static std::optional<QUuid> nextDraftID(const QUuid &id, const QList<QUuid> &ids);

    // The sentences of "Changed while it waited", for a pending draft of `type`.
    static QStringList conflictNotice(const Draft &draft, const EntityType &type, bool editing);
    // The metric definition the metric check runs; none for other drafts.
    static std::optional<QString> metricCheckDefinition(const Draft &draft, const std::optional<Entity> &current);

    // Edit mode.
    void startEditing();
    void discardEdits();
    // One conflict's side: true takes the draft's value into the editing
    // copy, false keeps the latest. Reads false outside edit mode.
    bool conflictChoice(const QString &key) const;
    void setConflictChoice(const QString &key, bool draftsSide);

    // The decisions, as their buttons run them.
    void accept();
    void acceptAsIs();
    void dismiss();
    void talkItThrough();
    void discuss(const std::optional<QString> &message);
    // The transcript's draft cards: this draft shows its document, another is selected.
    void openDraft(const QUuid &id);
    void setShowsDocument(bool shows);

    // What is on screen now: the spinner, the unavailable state, the document or the discussion.
    QWidget *shownPage() const;
    DraftDocument *document() const { return m_document; }
    Transcript *transcript() const { return m_transcript; }
    QPushButton *acceptButton() const { return m_accept; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Loads the draft and its entry; of overlapping loads only the latest
    // started may show its answer.
    QCoro::Task<> load(std::stop_token cancelled = {});
    void restartLoading();
    void decide(bool acceptsAsIs, std::function<QCoro::Task<>()> work);
    void refresh();
    void refreshBars();
    void refreshDocument();
    void storeTitle(const QString &title);
    void storeField(const QString &key, const std::optional<FieldValue> &value);
    std::optional<EntityType> entityType() const;
    void setError(std::optional<QString> error);

    Environment m_env;
    QUuid m_id;

    std::optional<Draft> m_draft;
    std::optional<Entity> m_current;
    std::optional<QString> m_error;
    bool m_working = false;
    std::optional<EntityDraft> m_writing;
    std::optional<EntityDraft> m_writingBase;
    bool m_showsDocument = false;

    // The loading task, keyed by the draft and the drafts revision.
    std::optional<TaskHandle> m_loading;
    QString m_loadingKey;
    // Every load takes the next number; an answer older than the one shown is dropped.
    quint64 m_loadsStarted = 0;
    quint64 m_loadShown = 0;
    // Raised by every Edit, discard and successful decision: an editing copy
    // that arrives for an older request is dropped.
    quint64 m_editRequest = 0;
    // What the conversation last named as the newest draft of this one.
    QUuid m_followed;
    bool m_refreshPending = false;

    QStackedWidget *m_stack;
    Spinner *m_spinner;
    UnavailableState *m_unavailable;
    QWidget *m_documentPage;
    DraftDocument *m_document;
    QWidget *m_barDivider;
    QWidget *m_decisionBar;
    QWidget *m_newerBar;
    QWidget *m_acceptedBar;
    QLabel *m_errorLabel;
    QPushButton *m_dismiss;
    QPushButton *m_edit;
    QPushButton *m_talk;
    QPushButton *m_discard;
    QPushButton *m_accept;
    Spinner *m_acceptSpinner;
    QWidget *m_discussionPage;
    QWidget *m_discussionBar;
    QLabel *m_discussionError;
    QPushButton *m_discussionDismiss;
    QPushButton *m_discussionAccept;
    Spinner *m_discussionSpinner;
    Transcript *m_transcript = nullptr;
};

} // namespace wenlo
