/*
 * Describes a suspected duplicate as one MatchGroup: the objects in question, the identifiers they
 * have in common, and the evidence with an overall score. The objects carry their own values and
 * activity, so a group can be shown side by side without looking each one up. Nothing is computed
 * here; scores and flags arrive ready made.
 */
#pragma once

// Match groups: business objects that the server takes to be one and the
// same, with what they share and why.

#include "WenloAPI/Schemas/BusinessObjects.h"

namespace wenlo::Components::Schemas {

// One reason to take objects to be the same; also a graph proposal's evidence.
struct MatchEvidence {
    QString rule;
    std::optional<QString> scheme;
    // Unset means that this reason comes without a score, which is not the same as a score of 0.
    // The group's own score below is a plain number.
    std::optional<double> score;
    std::optional<QString> detail;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"rule", &MatchEvidence::rule), Wire::key(u"scheme", &MatchEvidence::scheme),
                          Wire::key(u"score", &MatchEvidence::score), Wire::key(u"detail", &MatchEvidence::detail));
    }
};

struct MatchGroupObject {
    QString id;
    QString objectType;
    QString displayName;
    qint64 records = 0;
    // Optional, as not every object stands for something that happened at a given time.
    std::optional<QDateTime> occurredAt;
    QList<QString> systems;
    Values values;
    QList<RelationGroup> activity;

    static constexpr auto wireKeys()
    {
        using P = MatchGroupObject;
        return Wire::keys(Wire::key(u"id", &P::id), Wire::key(u"object_type", &P::objectType),
                          Wire::key(u"display_name", &P::displayName), Wire::key(u"records", &P::records),
                          Wire::key(u"occurred_at", &P::occurredAt), Wire::key(u"systems", &P::systems),
                          Wire::key(u"values", &P::values), Wire::key(u"activity", &P::activity));
    }
};

struct MatchGroup {
    // An identifier the objects share; its scheme is any text here.
    struct SharedPayloadPayload {
        QString scheme;
        // Part of the identifier when present: compare scheme, country and value together. An
        // unset country does not equal a set one, so the same value with and without a country
        // counts as two.
        std::optional<QString> country;
        QString value;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"scheme", &SharedPayloadPayload::scheme),
                              Wire::key(u"country", &SharedPayloadPayload::country),
                              Wire::key(u"value", &SharedPayloadPayload::value));
        }
    };

    QString objectType;
    QList<MatchGroupObject> objects;
    QList<SharedPayloadPayload> shared;
    QList<MatchEvidence> evidence;
    double score = 0;
    // A separate statement from the server, not derived from score here. Use this flag rather than
    // a threshold of your own.
    bool sure = false;
    qint64 proposals = 0;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"object_type", &MatchGroup::objectType),
                          Wire::key(u"objects", &MatchGroup::objects), Wire::key(u"shared", &MatchGroup::shared),
                          Wire::key(u"evidence", &MatchGroup::evidence), Wire::key(u"score", &MatchGroup::score),
                          Wire::key(u"sure", &MatchGroup::sure), Wire::key(u"proposals", &MatchGroup::proposals));
    }
};

} // namespace wenlo::Components::Schemas
