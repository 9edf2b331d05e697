/*
 * Builds the English prompt texts for answering one open question or working through several, and
 * merges an update into a copy of a question. Both prompts share the same subject phrase and the
 * same one-line form of a question. The id in that line is what ties a later tool call to the
 * right question. The functions only return new values, so the questions passed in stay as they
 * were.
 */
#include "OpenQuestion.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace {

// The leading space belongs to the result, so callers can join it straight between their opening
// words and the colon. A subject of "Pricing Plans" gives " about our pricing plans"; without a
// subject the sentence simply closes up.
QString subjectPhrase(const std::optional<QString> &subject)
{
    if (!subject)
        return {};
    return QStringLiteral(" about our ") + subject->toLower();
}

} // namespace

QString OpenQuestion::promptLine() const
{
    QString line = QStringLiteral("- ") + question;
    // The context is shown as given: even a blank context gets its brackets.
    if (!context.isEmpty())
        line += QStringLiteral(" (") + context + QLatin1Char(')');
    line += QStringLiteral(" [question id: ") + uuidLower(id) + QLatin1Char(']');
    return line;
}

QString OpenQuestion::answerPrompt(const OpenQuestion &question, const std::optional<QString> &subject,
                                   const QString &answer)
{
    QString prompt = QStringLiteral("I'm answering an open question") + subjectPhrase(subject) + QStringLiteral(":\n")
                     + question.promptLine() + QStringLiteral("\n\n");
    // An empty answer means the user attached files instead of writing one.
    if (answer.isEmpty())
        prompt += QStringLiteral("My answer is in the files I attached.");
    else
        prompt += QStringLiteral("My answer: ") + answer;
    prompt += QStringLiteral(
        "\n\nIf something's unclear or missing, ask me one follow-up question at a time. When it's answered, call "
        "record_answer with my answer, and propose a draft if it changes or adds to an entry. If I say someone else "
        "knows, assign it to them with assign_open_question.");
    return prompt;
}

QString OpenQuestion::workThroughPrompt(const QList<OpenQuestion> &questions, const std::optional<QString> &subject)
{
    QStringList lines;
    lines.reserve(questions.size());
    for (const OpenQuestion &question : questions)
        lines.append(question.promptLine());
    return QStringLiteral("Let's work through these open questions") + subjectPhrase(subject) + QStringLiteral(":\n")
           + lines.join(QLatin1Char('\n'))
           + QStringLiteral(
               "\n\nAsk me about them one at a time. When I've answered one, call record_answer with my answer, and "
               "propose a draft when it gives us new or better information. If I say someone else knows, assign it to "
               "them with assign_open_question. If I still don't know something, say so and move on.");
}

// Works on a copy and returns it, so the caller must store the result for the update to take
// effect.
OpenQuestion OpenQuestion::applying(const QuestionUpdate &update) const
{
    OpenQuestion changed = *this;
    if (update.status)
        changed.status = *update.status;
    // Tests for presence, not content: an answer that is present but empty replaces the old one.
    if (update.answer)
        changed.answer = *update.answer;
    // Three outcomes: an absent assignee keeps the current one, a person replaces it, and nobody
    // clears it.
    if (update.assignee) {
        if (const QUuid *member = update.assignee->asPerson())
            changed.assigneeID = *member;
        else
            changed.assigneeID.reset();
    }
    // Works in one direction only: false leaves the privacy as it was, so an update can't make a
    // shared question private again.
    if (update.share)
        changed.isPrivate = false;
    return changed;
}

} // namespace wenlo
