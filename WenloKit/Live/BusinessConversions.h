#pragma once

// The business data of the server's answers (object summaries, typed values,
// value maps, relation digests) as the business model's records. Wire types
// stand in this header, so only the live service's own sources include it.

// The wire headers come first: their unqualified qHash calls must not see our overloads.
#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Schemas/BusinessObjects.h"
#include "WenloAPI/Schemas/GraphProposals.h"
#include "WenloAPI/Schemas/MatchGroups.h"

#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Business/GraphProposal.h"

namespace wenlo::live {

// Fails as parseWireID does when "id" is not a UUID.
BusinessObjectSummary objectSummary(const Components::Schemas::ObjectSummary &summary);

// Never fails; numbers, amounts and dates stay the server's text.
BusinessValue businessValue(const Components::Schemas::TypedValue &value);

// One entry of a values map: a single value becomes a list of one.
QList<BusinessValue> businessValues(const Components::Schemas::Values::AdditionalPropertiesPayload &entry);

// Every key of the map with its converted list.
BusinessValues businessValues(const Components::Schemas::Values &values);

// A value with its unit is always a quantity.
BusinessValue quantity(const QString &value, const QString &unit);

// Object pages and match members share this digest: its totals and the
// other side's type are both kept.
BusinessRelationGroup relationGroup(const Components::Schemas::RelationGroup &group);

// The types in the server's order, each with its count (0 when the counts
// do not name it; a later count of the same key wins).
QList<BusinessType> businessTypes(const QList<Components::Schemas::ObjectType> &types,
                                  const Operations::ObjectCounts::OkJsonPayload &counts);

// Fails as parseWireID does on any id of the object, its records, relations,
// value sources or linked entries.
BusinessObject businessObject(const Components::Schemas::Object &object);

// Fails as parseWireID does on its id or either object's id.
GraphProposal graphProposal(const Components::Schemas::GraphProposal &proposal);

// Fails as parseWireID does on any member's id. A group without members
// gets a new random id.
MatchGroup matchGroup(const Components::Schemas::MatchGroup &group);

} // namespace wenlo::live
