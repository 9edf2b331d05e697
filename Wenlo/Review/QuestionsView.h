#pragma once

// The open questions: the list grouped by entry type (Review's questions
// tab) and one question's page, where it is assigned, shared, dismissed or
// answered in a conversation (the environment's `conversation`).

#include "Common/Environment.h"
#include "WenloKit/Domain/OpenQuestion.h"

#include <QWidget>

namespace wenlo {

class QuestionsListView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionsListView(Environment environment, QWidget *parent = nullptr);

private:
    Environment m_env;
};

class QuestionDetailView : public QWidget
{
    Q_OBJECT
public:
    QuestionDetailView(Environment environment, OpenQuestion question, QWidget *parent = nullptr);

    const OpenQuestion &question() const { return m_question; }
    // The host hands in a newer copy of the same question.
    void setQuestion(OpenQuestion question);

private:
    Environment m_env;
    OpenQuestion m_question;
};

} // namespace wenlo
