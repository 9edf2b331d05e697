#pragma once

// Where the company is heading and what to work on next with the assistant,
// derived from what the caller passes in; the compass keeps no state.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace wenlo::Compass {

// The statement of the vision or mission entry.
struct Direction {
    Entity entry;
    QString kind; // "Vision" or "Mission"
    QString statement;
    QString horizon; // a vision's horizon; empty for a mission

    bool operator==(const Direction &) const = default;
};

// The vision when usable, else the mission; none when neither has an
// active, versioned entry with a statement.
std::optional<Direction> directions(const std::optional<Entity> &mission, const std::optional<Entity> &vision);

class Step
{
public:
    enum class Case { setDirection, buildPolicies, catchUp, keepGoing, start, chooseNext };

    struct Counts {
        qint64 policies = 0;
        qint64 playbooks = 0;

        bool operator==(const Counts &) const = default;
    };

    static Step setDirection(ChecklistItem item) { return Step(Case::setDirection, std::move(item)); }
    static Step buildPolicies(qint64 policies, qint64 playbooks)
    {
        return Step(Case::buildPolicies, Counts {policies, playbooks});
    }
    static Step catchUp(Entity initiative) { return Step(Case::catchUp, std::move(initiative)); }
    static Step keepGoing(Entity initiative) { return Step(Case::keepGoing, std::move(initiative)); }
    static Step start(Entity initiative) { return Step(Case::start, std::move(initiative)); }
    static Step chooseNext() { return Step(Case::chooseNext, std::monostate {}); }

    Case stepCase() const { return m_case; }
    const ChecklistItem *checklistItem() const { return std::get_if<ChecklistItem>(&m_payload); }
    const Counts *counts() const { return std::get_if<Counts>(&m_payload); }
    // The initiative of catchUp, keepGoing and start.
    std::optional<Entity> entry() const;

    // What starting the step sends to the assistant (never translated), and
    // the localised text shown as the user's message.
    QString prompt() const;
    QString title() const;

    bool operator==(const Step &) const = default;

private:
    using Payload = std::variant<std::monostate, ChecklistItem, Counts, Entity>;
    Step(Case stepCase, Payload payload)
        : m_case(stepCase)
        , m_payload(std::move(payload))
    {
    }

    Case m_case;
    Payload m_payload;
};

// countsByType: entries per entry-type key.
Step nextStep(const QList<ChecklistItem> &checklist, const QHash<QString, qint64> &countsByType,
              const QList<Entity> &initiatives, const QDateTime &now);

QString policiesPrompt();
QString policiesTitle();
QString initiativePrompt(const Entity &entry);
QString initiativeTitle(const Entity &entry);

} // namespace wenlo::Compass
