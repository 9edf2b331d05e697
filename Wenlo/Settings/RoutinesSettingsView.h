#pragma once

// The Routines tab: whether this computer carries out routines in the
// background, whether the application opens at login, and what the routine
// runner is doing.

#include "Common/Environment.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace wenlo {

class FormSection;

class RoutinesSettingsView : public QWidget
{
    Q_OBJECT
public:
    // Reads whether the application opens at login once, here: a change
    // made elsewhere shows when the tab is built again.
    explicit RoutinesSettingsView(Environment environment, QWidget *parent = nullptr);
    ~RoutinesSettingsView() override;

    bool opensAtLogin() const { return m_opensAtLogin; }

private:
    void refresh();
    void setOpensAtLogin(bool on);

    Environment m_env;
    // As last read back from the system, never the value clicked.
    bool m_opensAtLogin = false;

    QCheckBox *m_background;
    QCheckBox *m_login;
    QWidget *m_statusRow;
    QLabel *m_statusTitle;
    QLabel *m_statusValue;
    FormSection *m_section;
};

} // namespace wenlo
