#pragma once

// The sheet in which an admin or owner approves or rejects the waiting
// versions of one entry, each compared with the entry's current content.
// It loads the versions once when it shows and closes itself after a
// decision went through.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace wenlo {

class AccentButton;
class ClampedLabel;
class Spinner;
class UnavailableState;

class ReviewSheet : public QDialog
{
    Q_OBJECT
public:
    // `type` is none when the workspace has no type of the entry's key.
    ReviewSheet(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent = nullptr);
    ~ReviewSheet() override;

    const Entity &entity() const { return m_entity; }

    // The waiting versions, highest number first.
    const QList<Version> &pending() const { return m_pending; }
    bool isLoading() const { return m_isLoading; }
    std::optional<ReviewDecision> inFlight() const { return m_inFlight; }
    const std::optional<QString> &error() const { return m_error; }
    // The chosen version, else the newest waiting one.
    std::optional<Version> selectedVersion() const;
    // Whether a decision can be sent now: only while the changes of a
    // chosen version are on screen and no decision runs.
    bool canDecide() const;

    // Sends the decision on the selected version; does nothing while one
    // runs or when there is nothing to decide.
    void decide(ReviewDecision decision);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void load();
    void selectNumber(qint64 number);
    void refresh();
    // "Title · Version 3 · Proposed 2 minutes ago".
    QString lineText(const Version &version) const;
    void rebuildChanges();

    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;

    QList<Version> m_pending;
    std::optional<qint64> m_selectedNumber;
    bool m_isLoading = true;
    std::optional<ReviewDecision> m_inFlight;
    std::optional<QString> m_error;
    std::optional<TaskHandle> m_load;
    // The number whose changes the middle shows.
    std::optional<qint64> m_shownNumber;

    QLabel *m_line;
    QLabel *m_changeNote;
    QComboBox *m_picker;
    QStackedWidget *m_middle;
    Spinner *m_loading;
    QScrollArea *m_scroll;
    UnavailableState *m_nothing;
    QLineEdit *m_note;
    QWidget *m_errorRow;
    ClampedLabel *m_errorText;
    QPushButton *m_cancel;
    QPushButton *m_reject;
    AccentButton *m_approve;
    Spinner *m_approving;
};

} // namespace wenlo
