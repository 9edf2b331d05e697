#pragma once

// The first-steps checklist of a workspace: which steps are done follows
// from the models every time; only "hidden", "checked" and the company
// website are stored, per workspace, in the user defaults.

#include "Common/Environment.h"
#include "Common/HelpTopic.h"
#include "Settings/SettingsView.h"
#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Guidance/Setup.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace wenlo {

// The texts of the steps, apart from the widgets.
namespace SetupTexts {

struct Context {
    std::optional<QUrl> website;
    bool claudeReady = false;
    bool claudeAllowed = false;
    QString accountLine;
    bool aiToolConnected = false;
    QList<Connector> connectors;
};

QString title(Setup::Step step, const std::optional<QUrl> &website);
QString details(Setup::Step step, const Context &context);
// The connectors' names, push kinds left out: "A", "A and B", "A, B and C".
QString toolNames(const QList<Connector> &connectors);
QString aiNote();

} // namespace SetupTexts

class SetupPath;

// One step: its mark and title; while open, its description and controls.
class SetupStepRow : public QAbstractButton
{
    Q_OBJECT
public:
    SetupStepRow(SetupPath &path, Setup::Item item, bool isOpen, QWidget *parent = nullptr);
    const Setup::Item &item() const { return m_item; }
    bool isOpen() const { return m_isOpen; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addControls(QLayout *line);
    void addKnowledgeControls(QLayout *line);
    QAbstractButton *prominent(const QString &title, QLayout *line, std::function<void()> action);
    QAbstractButton *link(const QString &title, QLayout *line, std::function<void()> action);

    SetupPath &m_path;
    Setup::Item m_item;
    bool m_isOpen;
    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
};

class SetupPath : public QWidget
{
    Q_OBJECT
public:
    struct Timing {
        // The open AI step's pause between two looks at the connected tools.
        std::chrono::milliseconds toolRecheck {4'000};
    };

    SetupPath(Environment environment, const QUuid &workspaceID, QWidget *parent = nullptr);
    SetupPath(Environment environment, const QUuid &workspaceID, Timing timing, QWidget *parent = nullptr);
    ~SetupPath() override;

    // Loads what the facts read (AI tools, members, server runs); for admins
    // and owners only, failures ignored.
    static void refresh(AppModel &app);

    Setup::Facts facts() const;
    QList<Setup::Item> items() const;
    bool isLoaded() const;
    // The user or the first check hid the checklist for this workspace.
    bool isDismissed() const;
    // The checklist has something to show (else the widget stays empty).
    bool isShowing() const { return m_content != nullptr; }
    bool isChecked() const;
    QString website() const;
    void setWebsite(const QString &text);
    std::optional<Setup::Step> currentStep() const;
    void open(Setup::Step step);
    void dismiss();
    void showSettings(SettingsTab tab);
    void showHelp(HelpTopic topic);
    // Asks the knowledge step to read the stored website now: it does when
    // the step is not done, Claude Code may be used and an address is stored.
    void requestReading();

    // The knowledge step: reading the website into a drafting conversation,
    // the company interview, and the prompt for the Claude app.
    void startReading(const QUrl &website);
    void getInterviewed();
    void copyPrompt(const QString &text);
    bool isReading() const { return m_reading; }
    const std::optional<QString> &readingError() const { return m_readingError; }
    bool isPromptCopied() const { return m_promptCopied; }
    // The step whose open-step task runs (the AI step's polling, the routines
    // step's refresh), if any.
    std::optional<Setup::Step> taskStep() const { return m_taskStep; }
    // The open AI step's watch runs.
    bool isWatching() const { return m_task && !m_task->isFinished(); }

    const Environment &environment() const { return m_env; }
    SetupTexts::Context textContext() const;

Q_SIGNALS:
    void settingsRequested();
    void helpRequested();
    void readingRequested();
    // A reading started here ended, read or failed.
    void readingEnded();

private:
    void scheduleRebuild();
    void rebuild();
    // Runs the task of the step now open, replacing the one of another step.
    void followOpenStep(std::optional<Setup::Step> step);

    Environment m_env;
    QUuid m_workspace;
    Timing m_timing;
    std::optional<Setup::Step> m_taskStep;
    std::optional<TaskHandle> m_task;
    // The knowledge row's state, kept here because rows are built anew.
    bool m_reading = false;
    std::optional<QString> m_readingError;
    bool m_promptCopied = false;
    std::optional<Setup::Step> m_opened;
    bool m_pending = false;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace wenlo
