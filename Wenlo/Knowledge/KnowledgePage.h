#pragma once

// The Knowledge page as far as the shell builds it: the setup checklist
// first, for admins and owners, above the page's own content.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class SetupPath;

class KnowledgePage : public QWidget
{
    Q_OBJECT
public:
    explicit KnowledgePage(Environment environment, QWidget *parent = nullptr);
    // None for roles below admin, or while nobody is signed in.
    SetupPath *setupPath() const { return m_setup; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Environment m_env;
    SetupPath *m_setup = nullptr;
};

} // namespace wenlo
