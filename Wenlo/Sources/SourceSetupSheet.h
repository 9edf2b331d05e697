#pragma once

// The modal sheet that takes one connection through its setup: it waits for
// the browser sign-in, or hosts the token entry or the folder, label,
// company or shop picker, and moves on by itself where a step is done.

#include "Common/Environment.h"
#include "Sources/SourceSetup.h"
#include "WenloKit/AppModel/AppTask.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class Spinner;

class SourceSetupSheet : public QDialog
{
    Q_OBJECT
public:
    SourceSetupSheet(Environment environment, SourceSetup setup, QWidget *parent = nullptr);
    ~SourceSetupSheet() override;

    // The sheet's own copy, moved on as steps are done.
    const SourceSetup &setup() const { return m_setup; }
    // The wait for the browser sign-in ran out.
    bool gaveUp() const { return m_gaveUp; }
    // The connection's kind as the model lists it; empty when it lists none.
    QString kind() const;
    // The catalogue's name of that kind, or "the tool".
    QString toolName() const;

    // Opens the step's sign-in address again (only a web page's) and, after
    // the wait ran out, waits again afresh.
    void openBrowserAgain();

    // Closes once: a task that ends later closes nothing, and the sheet
    // tells it was closed only once.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setStep(SourceSetup::Step step);
    void setGaveUp(bool gaveUp);
    void waitForSignIn();
    void stopWaiting();
    void tokenSaved();
    void showStep();
    QWidget *makeSignInPanel();
    void refresh();

    Environment m_env;
    SourceSetup m_setup;
    bool m_gaveUp = false;
    bool m_isClosed = false;
    std::optional<AppTask> m_wait;

    QVBoxLayout *m_layout;
    QWidget *m_step = nullptr;
    // The sign-in panel's parts, while it is shown.
    Spinner *m_spinner = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_explanation = nullptr;
};

} // namespace wenlo
