#include "QuestionsView.h"

namespace wenlo {

// Interim: the list and the page take these places.
QuestionsListView::QuestionsListView(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("questionsList"));
}

QuestionDetailView::QuestionDetailView(Environment environment, OpenQuestion question, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_question(std::move(question))
{
    setObjectName(QStringLiteral("questionDetail"));
}

void QuestionDetailView::setQuestion(OpenQuestion question)
{
    m_question = std::move(question);
}

} // namespace wenlo
