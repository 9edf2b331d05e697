#pragma once

// Business data for the window tests: a customer object and a proposal to
// combine two of them.

#include "WenloKit/Business/GraphProposal.h"

#include <QDateTime>
#include <QUuid>

namespace wenlo::test {

inline BusinessObject seedCustomer(const QString &name)
{
    BusinessObject object;
    object.id = QUuid::createUuid();
    object.typeKey = QStringLiteral("party");
    object.name = name;
    object.values = {{QStringLiteral("name"), {BusinessValue::text(name)}}};
    return object;
}

inline GraphProposal seedMerge(const BusinessObject &a, const BusinessObject &b)
{
    GraphProposal proposal;
    proposal.id = QUuid::createUuid();
    proposal.kind = GraphProposal::Kind::merge;
    proposal.a = BusinessObjectSummary {a.id, a.typeKey, a.name, 1, std::nullopt};
    proposal.b = BusinessObjectSummary {b.id, b.typeKey, b.name, 1, std::nullopt};
    proposal.score = 0.8;
    proposal.createdAt = QDateTime::currentDateTimeUtc();
    return proposal;
}

} // namespace wenlo::test
