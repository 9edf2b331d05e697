#pragma once

// The checklist of knowledge topics that a new workspace works through, and
// the fixed texts with which screens start guided conversations. Prompts go
// to the assistant verbatim in English; their titles are localised.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Drafts/Coverage.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wenlo {

// One topic of the checklist.
struct ChecklistItem {
    enum class State { notStarted, started, done };

    EntityType type;
    State state = State::notStarted;
    qint64 openQuestions = 0;
    QString prompt; // the type's interview prompt

    QString id() const { return type.key; }

    bool operator==(const ChecklistItem &) const = default;
};

inline size_t qHash(const ChecklistItem &item, size_t seed = 0)
{
    return hashAll(seed, item.type, item.state, item.openQuestions, item.prompt);
}

// The topic interview for one entry type: "Let's work on our <plural>."
QString interviewTitle(const EntityType &type);
QString interviewPrompt(const EntityType &type);

namespace Onboarding {

// The 14 essential entry types, in checklist order.
const QStringList &checklistKeys();

// One item per checklist key that a type carries (the first type with the
// key), its state from the first coverage row of that key.
QList<ChecklistItem> checklist(const QList<EntityType> &types, const QList<TypeCoverage> &coverage);

// The mean of 1 (done), 0.5 (started) and 0 (not started); 0 when empty.
double progress(const QList<ChecklistItem> &items);

QString companyInterviewTitle();
QString companyInterviewPrompt();

QString newVersionTitle(const Entity &entity);
QString newVersionPrompt(const Entity &entity, const std::optional<EntityType> &type);

// Only whether each list is empty matters.
QString readingPrompt(const QStringList &webPages, const QStringList &documents, bool firstRound);

QString newDocumentsTitle(qint64 count, bool mail);
QString newDocumentsPrompt(qint64 count, bool mail);

} // namespace Onboarding

} // namespace wenlo
