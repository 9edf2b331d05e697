#pragma once

// What waits among the documents and e-mails the connected tools delivered,
// and the two ways to draft from them: once now in a conversation, or by a
// routine whenever something new syncs.

#include "Common/Environment.h"
#include "WenloKit/Routines/DocumentDrafting.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace wenlo {

class NewDocumentsBanner : public QWidget
{
    Q_OBJECT
public:
    explicit NewDocumentsBanner(Environment environment, QWidget *parent = nullptr);
    ~NewDocumentsBanner() override;

    // How the user's own documents and the company's are drafted, as last loaded.
    const DocumentDrafting &own() const { return m_own; }
    const DocumentDrafting &company() const { return m_company; }
    bool isStarting() const { return m_isStarting; }
    const std::optional<QString> &note() const { return m_note; }

    // Background routines on this machine with Claude Code allowed, or the
    // server running them.
    bool canRunRoutines() const;
    // The key of the drafting states' load: the workspace, the inbox's size
    // and canRunRoutines; a new key loads them again.
    QString loadKey() const;

    // "Draft automatically": makes sure a routine drafts from new documents
    // and runs it now. Does nothing while it already works.
    void draftAutomatically();

Q_SIGNALS:
    // The drafting states were loaded.
    void statesLoaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followKey();
    void startLoad();
    QCoro::Task<> loadStates();
    void startDrafting();
    void setStarting(bool starting);
    void scheduleRebuild();
    void rebuild();
    QWidget *makeRow(bool emails);
    QWidget *makeAutomation();

    Environment m_env;
    DocumentDrafting m_own = DocumentDrafting::manual();
    DocumentDrafting m_company = DocumentDrafting::manual();
    bool m_isStarting = false;
    std::optional<QString> m_note;

    std::optional<QString> m_loadedKey;
    std::optional<TaskHandle> m_load;
    quint64 m_loadGeneration = 0;
    bool m_rebuildPending = false;
    QVBoxLayout *m_layout;
};

} // namespace wenlo
