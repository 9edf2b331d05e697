#pragma once

// What the Today view shows: the work waiting for a decision grouped by the
// routine that prepared it, recent routine runs worth noticing or that
// failed, questions assigned to the user, other drafts, suggested routines,
// and the one sentence that sums up what waits.

#include "WenloKit/Business/ActionProposal.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Routines/RoutineRun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace wenlo {

struct TodayDigest {
    // The work one routine prepared; routineID none for the items without a
    // known routine.
    struct Prepared {
        std::optional<QUuid> routineID;
        QString title;
        QList<ActionProposal> actions;
        QList<Draft> drafts;
        QList<OpenQuestion> questions;

        // The routine id in upper case, or "other".
        QString id() const;
        qsizetype itemCount() const { return actions.size() + drafts.size() + questions.size(); }

        bool operator==(const Prepared &) const = default;
    };

    // Seven days.
    static constexpr qint64 recentWindow = 604'800;

    QList<Prepared> prepared;
    QList<RoutineRun> noticed; // at most 5
    QList<RoutineRun> failed;  // at most 3
    QList<OpenQuestion> assignedToMe;
    qint64 otherDrafts = 0;
    QList<Draft> suggestedRoutines;

    static TodayDigest make(const QList<ActionProposal> &actions, const QList<Draft> &drafts,
                            const QList<OpenQuestion> &questions, const QList<RoutineRun> &runs,
                            const std::optional<QUuid> &memberID, const QDateTime &now);

    bool isEmpty() const;

    // "2 drafts and 1 question are waiting for you.", localised; empty when
    // nothing waits. With matchesAtLeast the match count is a lower bound.
    static QString waitingSentence(qint64 drafts, qint64 questions, qint64 emails, qint64 matches,
                                   bool matchesAtLeast, qint64 changes);

    bool operator==(const TodayDigest &) const = default;
};

} // namespace wenlo
