#pragma once

// The first-steps checklist of a workspace: which steps are done follows
// from the models every time; only "hidden", "checked" and the company
// website are stored, per workspace, in the user defaults.

#include "Shell/Environment.h"
#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Guidance/Setup.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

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

// The tabs and topics a row opens, stored under "settingsTab" and "helpTopic".
enum class SettingsTab { general, claude, routines, members, activity, sources };
enum class HelpTopic { claude, chatGPT, copilot, claudeCode };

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

private:
    void addControls(QLayout *line);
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
    SetupPath(Environment environment, const QUuid &workspaceID, QWidget *parent = nullptr);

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
    // Asks the knowledge step to read the stored website now.
    void requestReading();

    const Environment &environment() const { return m_env; }
    SetupTexts::Context textContext() const;

Q_SIGNALS:
    void settingsRequested();
    void helpRequested();
    void readingRequested();

private:
    void scheduleRebuild();
    void rebuild();

    Environment m_env;
    QUuid m_workspace;
    std::optional<Setup::Step> m_opened;
    bool m_pending = false;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace wenlo
