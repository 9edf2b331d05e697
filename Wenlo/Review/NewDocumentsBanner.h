#pragma once

// What waits among the documents and e-mails the connected tools delivered,
// and the two ways to draft from them: once now in a conversation, or by a
// routine whenever something new syncs.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class NewDocumentsBanner : public QWidget
{
    Q_OBJECT
public:
    explicit NewDocumentsBanner(Environment environment, QWidget *parent = nullptr);

private:
    Environment m_env;
};

} // namespace wenlo
