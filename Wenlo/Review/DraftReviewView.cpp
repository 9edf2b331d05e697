#include "DraftReviewView.h"

namespace wenlo {

// Interim: the document, its bars and the talk take this place.
DraftReviewView::DraftReviewView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_id(id)
{
    setObjectName(QStringLiteral("draftReview"));
}

} // namespace wenlo
