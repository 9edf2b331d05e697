#pragma once

// The open questions: the list grouped by entry type (Review's questions
// tab) and one question's page, where it is assigned, shared, dismissed or
// answered in a conversation (the environment's `conversation`).

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Domain/OpenQuestion.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QWidget>

#include <optional>

class QMenu;

namespace wenlo {

class ClampedLabel;
class SelectableColumn;
class Transcript;

class QuestionsListView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionsListView(Environment environment, QWidget *parent = nullptr);

    SelectableColumn *column() const { return m_column; }

    // The questions the filter keeps, in the server's order.
    static QList<OpenQuestion> filtered(const QList<OpenQuestion> &questions, const std::optional<QString> &filter);
    // The sections in the workspace's type order, the questions without a
    // type last under the empty key; a type key no type has gets none.
    static QList<std::pair<QString, QList<OpenQuestion>>> sections(
        const QList<OpenQuestion> &questions, const QList<EntityType> &types);
    // "For …" when the assignee is a known member, then "Asked …".
    static QString rowDetail(const OpenQuestion &question, const QList<Member> &members, const QDateTime &now,
        const QTimeZone &zone);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *filterHeader(const QString &filter);

    Environment m_env;
    SelectableColumn *m_column;
};

class QuestionDetailView : public QWidget
{
    Q_OBJECT
public:
    QuestionDetailView(Environment environment, OpenQuestion question, QWidget *parent = nullptr);

    const OpenQuestion &question() const { return m_question; }
    // The host hands in a newer copy of the same question.
    void setQuestion(OpenQuestion question);

    // The conversation is about this question.
    bool isDiscussing() const;
    // The question has left the open questions since it was handed in.
    bool isClosed() const;
    std::optional<EntityType> questionType() const;
    QList<Member> assignableMembers() const;
    const std::optional<QString> &error() const { return m_error; }

    // The one way the page changes its question.
    void applyUpdate(const QuestionUpdate &update);
    // Whether an update takes the question out of the user's hands.
    bool leavesList(const QuestionUpdate &update) const;
    // Through the Claude Code consent gate, then the conversation about the question.
    void talkItThrough(const std::optional<QString> &answer);

    Transcript *transcript() const { return m_transcript; }
    QToolButton *assignButton() const { return m_assign; }
    QPushButton *shareButton() const { return m_share; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // Null while the transcript shows the conversation.
    QPushButton *askButton() const { return m_ask; }
    QLabel *newConversationNote() const { return m_note; }

private:
    // The controls whose update may be in flight; each runs once at a time.
    enum class Control { assign, share, dismiss };

    void updateHeader();
    void updateMenu();
    void updateInvitation();
    void updateControls();
    void send(Control control, QuestionUpdate update);
    void startUpdate(const QuestionUpdate &update, std::optional<Control> control);
    // A new transcript when the conversation starts or stops being about the question.
    void scheduleTranscript();
    void buildTranscript();
    QWidget *invitation(QWidget *parent);

    Environment m_env;
    OpenQuestion m_question;
    std::optional<QString> m_error;
    QList<Control> m_inFlight;

    QLabel *m_typeIcon;
    QLabel *m_topic;
    QWidget *m_answered;
    ClampedLabel *m_text;
    ClampedLabel *m_context;
    QWidget *m_errorRow;
    QLabel *m_errorText;
    QToolButton *m_assign;
    QMenu *m_menu;
    // What the menu was last made from.
    QList<Member> m_menuMembers;
    bool m_menuUnassigns = false;
    QPushButton *m_share;
    QPushButton *m_dismiss;
    QWidget *m_talk;
    Transcript *m_transcript = nullptr;
    bool m_transcriptDiscusses = false;
    bool m_transcriptPending = false;
    QPointer<QPushButton> m_ask;
    QPointer<QLabel> m_note;
};

} // namespace wenlo
