#pragma once

// Graph proposals: the server's suggestions to merge two business objects
// or to relate them, waiting for a person's decision.

#include "WenloAPI/Schemas/MatchGroups.h"

namespace wenlo::Components::Schemas {

// A relation to be added. Unlike an object's relation, its bounds are
// optional and an open bound is an absent key.
struct RelationSpec {
    // The same keys as a measure, but a type of its own.
    struct QuantityPayload {
        QString value;
        QString unit;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"value", &QuantityPayload::value), Wire::key(u"unit", &QuantityPayload::unit));
        }
    };

    QString kind;
    std::optional<QuantityPayload> quantity;
    std::optional<QString> validFrom;
    std::optional<QString> validTo;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &RelationSpec::kind), Wire::key(u"quantity", &RelationSpec::quantity),
                          Wire::key(u"valid_from", &RelationSpec::validFrom),
                          Wire::key(u"valid_to", &RelationSpec::validTo));
    }
};

struct GraphProposal {
    enum class KindPayload { merge, relation };
    friend constexpr auto enumTable(KindPayload)
    {
        return std::array {EnumName {KindPayload::merge, u"merge"}, EnumName {KindPayload::relation, u"relation"}};
    }

    enum class StatusPayload { pending, accepted, rejected, superseded };
    friend constexpr auto enumTable(StatusPayload)
    {
        using enum StatusPayload;
        return std::array {EnumName {pending, u"pending"}, EnumName {accepted, u"accepted"},
                           EnumName {rejected, u"rejected"}, EnumName {superseded, u"superseded"}};
    }

    QString id;
    KindPayload kind = KindPayload::merge;
    // Nothing ties the relation to the kind: the server decides.
    std::optional<RelationSpec> relation;
    ObjectSummary objectA;
    ObjectSummary objectB;
    double score = 0;
    // "agent" marks a proposal made by the assistant.
    QString rule;
    QList<MatchEvidence> evidence;
    QString rationale;
    StatusPayload status = StatusPayload::pending;
    std::optional<QString> proposedBy;
    std::optional<QString> decidedBy;
    std::optional<QDateTime> decidedAt;
    QDateTime createdAt;

    static constexpr auto wireKeys()
    {
        using P = GraphProposal;
        return Wire::keys(Wire::key(u"id", &P::id), Wire::key(u"kind", &P::kind), Wire::key(u"relation", &P::relation),
                          Wire::key(u"object_a", &P::objectA), Wire::key(u"object_b", &P::objectB),
                          Wire::key(u"score", &P::score), Wire::key(u"rule", &P::rule),
                          Wire::key(u"evidence", &P::evidence), Wire::key(u"rationale", &P::rationale),
                          Wire::key(u"status", &P::status), Wire::key(u"proposed_by", &P::proposedBy),
                          Wire::key(u"decided_by", &P::decidedBy), Wire::key(u"decided_at", &P::decidedAt),
                          Wire::key(u"created_at", &P::createdAt));
    }
};

// The body of an acceptance or a rejection; without a note it is {}.
struct DecisionNote {
    std::optional<QString> note;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"note", &DecisionNote::note)); }
};

} // namespace wenlo::Components::Schemas
