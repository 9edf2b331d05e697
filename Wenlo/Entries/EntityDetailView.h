#pragma once

// The page of one entry: the entry as a document, writing in place with its
// writing bar, the toolbar with its actions and "More actions" menu, the
// review and change type sheets, and the history pane at its trailing side.
// The entry itself lives in the application model; the page keeps only what
// it shows, writes or presents.

#include "Common/Environment.h"
#include "WenloKit/Drafts/EntityDraft.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QMenu;

namespace wenlo {

class EntityDocument;
class HistoryInspector;
class WritingBar;

class EntityDetailView : public QWidget
{
    Q_OBJECT
public:
    // With `showsHistory` false the page offers no history and no revision
    // with the assistant (the conversation's side panel).
    EntityDetailView(Environment environment, QUuid id, bool showsHistory, QWidget *parent = nullptr);
    // Field changes left unsaved go to Review (saveOnLeave).
    ~EntityDetailView() override;

    const QUuid &id() const { return m_id; }
    bool showsHistory() const { return m_showsHistory; }

    // The model's copy: the latest one loaded, else the one in its list.
    std::optional<Entity> entity() const;
    const std::optional<QString> &loadError() const { return m_loadError; }

    // Writing in place.
    const std::optional<EntityDraft> &writing() const { return m_writing; }
    bool isSavingWriting() const { return m_isSavingWriting; }
    const std::optional<QString> &writingError() const { return m_writingError; }
    bool fieldsChanged() const;
    bool hasChanges() const;
    bool renameOnly() const;
    bool publishesAtOnce() const;
    QString versionLabel() const;
    void startWriting();
    void cancelWriting();
    void save(bool forReview);

    // The history pane: only with showsHistory.
    bool isShowingHistory() const { return m_isShowingHistory; }
    void setShowingHistory(bool showing);
    void toggleHistory();
    QWidget *historyPane() const;
    QSplitter *historySplit() const { return m_split; }

    // The toolbar's actions.
    void setVisibility(EntryVisibility visibility, bool confirmed);
    void revise();
    void openReview();
    void openChangeType();
    QMenu *moreMenu() const { return m_moreMenu; }

    // What is presented now, or null.
    QDialog *reviewSheet() const { return m_reviewSheet; }
    QDialog *changeTypeSheet() const { return m_changeTypeSheet; }
    QMessageBox *shareConfirmation() const { return m_shareConfirmation; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void refreshToolbar(const std::optional<Entity> &entity);
    void refreshWritingBar();
    void load();
    void storeFieldValue(const QString &key, const std::optional<FieldValue> &value);
    void storeTitle(const QString &title);
    void showSavingState();
    void confirmShare(EntryVisibility visibility);
    void saveOnLeave();
    // The workspace of the entry was left while writing.
    void keepWritingOfLeftWorkspace();
    bool isViewer() const;
    bool canReview() const;
    bool canSaveDirectly() const;

    Environment m_env;
    // The model outlives the page in the application; the save on leaving
    // still checks.
    QPointer<AppModel> m_app;
    QUuid m_id;
    bool m_showsHistory;

    std::optional<QString> m_loadError;
    // The entry type's fields as last shown.
    QList<FieldDefinition> m_shownFields;
    bool m_isShowingHistory = false;
    std::optional<EntityDraft> m_writing;
    std::optional<EntityDraft> m_writingBase;
    // The defaults editors show for empty fields: in both copies above,
    // saved with changed content, left out of a rename.
    FieldValues m_writingDefaults;
    bool m_isSavingWriting = false;
    std::optional<QString> m_writingError;
    // Raised whenever writing begins or ends: a draft that arrives for an
    // older request is dropped.
    quint64 m_writingGeneration = 0;
    bool m_refreshPending = false;

    QToolButton *m_review;
    QToolButton *m_edit;
    QToolButton *m_revise;
    QToolButton *m_history;
    QToolButton *m_more;
    QMenu *m_moreMenu;
    QMenu *m_visibilityMenu;
    QWidget *m_toolbar;
    QSplitter *m_split;
    QStackedWidget *m_body;
    QWidget *m_loading;
    QWidget *m_unavailable;
    QLabel *m_unavailableText;
    EntityDocument *m_document;
    WritingBar *m_writingBar;
    HistoryInspector *m_inspector;
    QPointer<QDialog> m_reviewSheet;
    QPointer<QDialog> m_changeTypeSheet;
    QPointer<QMessageBox> m_shareConfirmation;
};

} // namespace wenlo
