#pragma once

// The company's AI provider keys, with which the server runs routines when
// no computer is open: admins and owners add, replace, remove and choose the
// key in use and its model; everyone but a viewer decides whether their own
// routines may run with it. The typed key lives only in the masked field
// until it is sent, and is cleared once the server has it or its workspace
// is left.

#include "Common/Environment.h"
#include "Common/SettingsForm.h"
#include "Settings/SettingsRow.h"
#include "WenloKit/Routines/RoutineRun.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wenlo {

class Spinner;

class APIKeySection : public FormSection
{
    Q_OBJECT
public:
    explicit APIKeySection(Environment environment, QWidget *parent = nullptr);

    // The keys the server holds, in its order.
    QList<AIKey> keys() const;
    // Signed in as admin or owner, whatever the clearance.
    bool canManage() const;
    // The stored key of the chosen provider.
    std::optional<AIKey> existingKey() const;
    // The model a save sends: none when it would not change the model, else
    // the trimmed field, which is empty to ask for the provider's default.
    std::optional<QString> modelToSave() const;
    bool canSave() const;
    QString saveTitle() const;
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &error() const { return m_error; }
    QString footerText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildKeyRows();
    void refresh();
    void chooseProvider(int index);
    void syncModelName();
    void save();
    void useForRoutines(AIProvider provider);
    void remove(AIProvider provider);
    // Sends one change about provider keys; `sentKey` clears the key field
    // when it succeeds.
    void send(std::function<QCoro::Task<>()> request, bool sentKey);

    Environment m_env;
    AIProvider m_provider = AIProvider::anthropic;
    bool m_isSaving = false;
    std::optional<QString> m_error;
    std::optional<ServerRuns> m_shownRuns;

    QWidget *m_notSetRow;
    QList<QWidget *> m_keyRows;
    QList<QWidget *> m_keyControls;
    QWidget *m_providerRow;
    QComboBox *m_providerPicker;
    QWidget *m_keyRow;
    QLabel *m_keyLabel;
    QLineEdit *m_key;
    QWidget *m_modelRow;
    QLineEdit *m_modelName;
    QWidget *m_saveRow;
    QPushButton *m_save;
    Spinner *m_spinner;
    QWidget *m_allowRow;
    QCheckBox *m_allow;
    QWidget *m_errorRow;
    QLabel *m_errorLabel;
};

} // namespace wenlo
