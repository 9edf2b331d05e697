#pragma once

// The modal sheet that takes one connection through its setup: it waits for
// the browser sign-in, or hosts the token entry or the folder, label,
// company or shop picker, and moves on by itself where a step is done.

#include "Common/Environment.h"
#include "Sources/SourceSetup.h"

#include <QDialog>

namespace wenlo {

class SourceSetupSheet : public QDialog
{
    Q_OBJECT
public:
    SourceSetupSheet(Environment environment, SourceSetup setup, QWidget *parent = nullptr);
    ~SourceSetupSheet() override;

    // The sheet's own copy, moved on as steps are done.
    const SourceSetup &setup() const { return m_setup; }

private:
    Environment m_env;
    SourceSetup m_setup;
};

} // namespace wenlo
