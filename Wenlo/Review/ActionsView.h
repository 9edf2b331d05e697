#pragma once

// The action proposals: the list of those waiting (Review's actions tab) and
// one proposal's detail with its e-mail card.

#include "Common/Environment.h"

#include <QUuid>
#include <QWidget>

namespace wenlo {

class ActionListView : public QWidget
{
    Q_OBJECT
public:
    explicit ActionListView(Environment environment, QWidget *parent = nullptr);

private:
    Environment m_env;
};

class ActionDetailView : public QWidget
{
    Q_OBJECT
public:
    ActionDetailView(Environment environment, QUuid id, QWidget *parent = nullptr);

    QUuid actionID() const { return m_id; }

private:
    Environment m_env;
    QUuid m_id;
};

} // namespace wenlo
