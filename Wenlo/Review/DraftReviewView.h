#pragma once

// The review of one draft waiting in Review: the draft as a document with
// what changed while it waited, edited in place or talked through with
// Wenlo, and the decision to accept or dismiss it. Its talk runs in the
// environment's `conversation`.

#include "Common/Environment.h"

#include <QUuid>
#include <QWidget>

namespace wenlo {

class DraftReviewView : public QWidget
{
    Q_OBJECT
public:
    DraftReviewView(Environment environment, QUuid id, QWidget *parent = nullptr);

    QUuid draftID() const { return m_id; }

private:
    Environment m_env;
    QUuid m_id;
};

} // namespace wenlo
