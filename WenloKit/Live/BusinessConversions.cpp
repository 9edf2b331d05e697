/*
 * Turns the server's business answers into the model's records, field by field and without keeping
 * any state. The larger conversions rest on the small ones: businessObject and matchGroup send
 * their value maps through businessValues, which ends in businessValue for each single value, and
 * summaries, relation digests and quantities have one helper each. Ids pass through parseWireID,
 * whose failure leaves the whole conversion, so no half-filled record is returned.
 */
#include "BusinessConversions.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Overloaded.h"

#include <variant>

namespace wenlo::live {

namespace S = Components::Schemas;

BusinessObjectSummary objectSummary(const S::ObjectSummary &summary)
{
    BusinessObjectSummary result;
    result.id = parseWireID(summary.id);
    result.typeKey = summary.objectType;
    result.name = summary.displayName;
    result.records = summary.records;
    result.occurredAt = summary.occurredAt;
    return result;
}

BusinessValue businessValue(const S::TypedValue &value)
{
    // There is one handler per wire type and no catch-all, so a new alternative in the variant
    // stops the build here until it is given a meaning.
    return std::visit(
        Overloaded {
            [](const S::TextValue &v) { return BusinessValue::text(v.v); },
            [](const S::NumberValue &v) { return BusinessValue::number(v.v); },
            [](const S::BoolValue &v) { return BusinessValue::bool_(v.v); },
            [](const S::DateValue &v) { return BusinessValue::date(v.v); },
            [](const S::DateTimeValue &v) { return BusinessValue::dateTime(v.v); },
            [](const S::MoneyValue &v) { return BusinessValue::money(v.amount, v.currency); },
            [](const S::QuantityValue &v) { return BusinessValue::quantity(v.value, v.unit); },
            [](const S::EnumValue &v) { return BusinessValue::choice(v.v); },
            [](const S::IdentifierValue &v) { return BusinessValue::identifier(wireString(v.scheme), v.country, v.v); },
            [](const S::AddressValue &v) {
                // An address without lines gets an empty list; the other parts are passed on as
                // they came, missing ones included.
                return BusinessValue::address(
                    {v.lines.value_or(QList<QString> {}), v.postalCode, v.city, v.region, v.country});
            },
            // Only the external id identifies a reference: where it came from is dropped.
            [](const S::RefValue &v) { return BusinessValue::reference(v.externalId); },
        },
        value.value);
}

QList<BusinessValue> businessValues(const S::Values::AdditionalPropertiesPayload &entry)
{
    // The wire sends either one value or a list under a key. Both end as a list, so readers of the
    // model need only one path.
    if (const S::TypedValue *one = entry.getIf<0>())
        return {businessValue(*one)};
    QList<BusinessValue> list;
    if (const QList<S::TypedValue> *many = entry.getIf<1>()) {
        list.reserve(many->size());
        for (const S::TypedValue &value : *many)
            list.append(businessValue(value));
    }
    // An empty wire list comes back empty, and the map conversion below still inserts its key, so
    // a key with no values differs from an absent key.
    return list;
}

BusinessValues businessValues(const S::Values &values)
{
    BusinessValues result;
    result.reserve(values.additionalProperties.size());
    for (auto it = values.additionalProperties.cbegin(); it != values.additionalProperties.cend(); ++it)
        result.insert(it.key(), businessValues(it.value()));
    return result;
}

BusinessValue quantity(const QString &value, const QString &unit)
{
    return BusinessValue::quantity(value, unit);
}

BusinessRelationGroup relationGroup(const S::RelationGroup &group)
{
    BusinessRelationGroup result;
    result.kind = group.kind;
    result.name = group.name;
    result.isOutgoing = group.outgoing;
    result.total = group.total;
    result.firstAt = group.firstAt;
    result.lastAt = group.lastAt;
    // Each total keeps its own unit and its place in the list; nothing is added up across units,
    // so "5 kg" and "3 h" stay two entries.
    for (const S::Measure &measure : group.totals)
        result.totals.append(quantity(measure.value, measure.unit));
    result.otherTypeKey = group.otherType;
    return result;
}

QList<BusinessType> businessTypes(const QList<S::ObjectType> &types, const Operations::ObjectCounts::OkJsonPayload &counts)
{
    // The counts arrive as a separate list, so they are indexed by type key first; each type then
    // finds its count without another pass over that list.
    QHash<QString, qint64> countByType;
    for (const auto &item : counts.items)
        countByType.insert(item.objectType, item.objects);

    QList<BusinessType> result;
    result.reserve(types.size());
    // The loop runs over the types, not the counts, so a count for a type that is not listed is
    // dropped.
    for (const S::ObjectType &type : types) {
        BusinessType converted;
        converted.key = type.key;
        converted.name = type.name;
        converted.pluralName = type.pluralName;
        converted.summary = type.description;
        converted.symbol = type.icon;
        for (const S::ObjectFieldDef &field : type.fields)
            converted.fields.append(BusinessField {field.key, field.label, field.many});
        converted.objects = countByType.value(type.key, 0);
        result.append(std::move(converted));
    }
    return result;
}

BusinessObject businessObject(const S::Object &object)
{
    BusinessObject result;
    result.id = parseWireID(object.id);
    result.typeKey = object.objectType;
    result.name = object.displayName;
    // mergedInto is set only when the server names a target; parsing a missing id would fail the
    // whole object.
    if (object.mergedInto)
        result.mergedInto = parseWireID(*object.mergedInto);
    result.values = businessValues(object.values);
    const auto &sources = object.sources.additionalProperties;
    // Value sources are keyed like the values themselves, so a field's key leads to both its
    // values and the id of its source.
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        result.valueSources.insert(it.key(), parseWireID(it.value()));

    for (const auto &record : object.records) {
        // The record is filled by position, so this order has to follow the member order of
        // BusinessRecord; swapping two texts such as the connection name and the source object
        // would still compile.
        result.records.append(BusinessRecord {parseWireID(record.recordId), record.connectionName, record.sourceObject,
                                              record.externalId, record.deleted, businessValues(record.values),
                                              record.updatedAt});
    }

    using Origin = S::Object::RelationsPayloadPayload::OriginPayload;
    // An open bound comes as an empty text.
    const auto bound = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    for (const auto &relation : object.relations) {
        BusinessRelation converted;
        converted.kind = relation.kind;
        converted.name = relation.name;
        converted.isOutgoing = relation.outgoing;
        converted.other = objectSummary(relation.other);
        if (relation.quantity)
            converted.quantity = quantity(relation.quantity->value, relation.quantity->unit);
        // Both bounds go through the helper: "2024-01-01" with an empty end becomes a start and no
        // end, rather than an end that is an empty text.
        converted.validFrom = bound(relation.validFrom);
        converted.validTo = bound(relation.validTo);
        // Relations that a person or an agent entered count as added; every other origin gives
        // false.
        converted.isAdded = relation.origin == Origin::manual || relation.origin == Origin::agent;
        result.relations.append(std::move(converted));
    }

    for (const S::RelationGroup &group : object.relationGroups)
        result.relationGroups.append(relationGroup(group));
    for (const auto &link : object.canon)
        result.canon.append(CanonLink {parseWireID(link.id), link._type, link.title});
    return result;
}

GraphProposal graphProposal(const S::GraphProposal &proposal)
{
    GraphProposal result;
    result.id = parseWireID(proposal.id);
    // Every kind other than relation is read as a merge, so a new wire kind would need its own
    // case here.
    result.kind = proposal.kind == S::GraphProposal::KindPayload::relation ? GraphProposal::Kind::relation
                                                                           : GraphProposal::Kind::merge;
    result.a = objectSummary(proposal.objectA);
    result.b = objectSummary(proposal.objectB);
    result.score = proposal.score;
    // Taken from the converted kind and passed to each describe call, so the reasons are worded
    // for the same kind the proposal shows.
    const bool asRelation = result.kind == GraphProposal::Kind::relation;
    for (const S::MatchEvidence &evidence : proposal.evidence)
        result.reasons.append(GraphEvidence::describe(evidence.rule, evidence.scheme, evidence.score, asRelation));
    result.rationale = proposal.rationale;
    // The suggestion is filled whenever the server sends one, without a look at the kind; without
    // one, result.relation stays unset.
    if (const auto &relation = proposal.relation) {
        RelationSuggestion suggestion;
        suggestion.kind = relation->kind;
        if (relation->quantity)
            suggestion.quantity = quantity(relation->quantity->value, relation->quantity->unit);
        // Unlike the bounds in businessObject, these are copied unchanged, without turning an
        // empty text into a missing one.
        suggestion.validFrom = relation->validFrom;
        suggestion.validTo = relation->validTo;
        result.relation = std::move(suggestion);
    }
    result.byAgent = proposal.rule == u"agent";
    result.createdAt = proposal.createdAt;
    return result;
}

MatchGroup matchGroup(const S::MatchGroup &group)
{
    QList<MatchMember> members;
    members.reserve(group.objects.size());
    for (const S::MatchGroupObject &object : group.objects) {
        MatchMember member;
        // The group's objects have a wire type of their own, so the shared fields are repacked as
        // an ObjectSummary, by position, to reuse the one summary conversion and its id check.
        member.summary = objectSummary(
            S::ObjectSummary {object.id, object.objectType, object.displayName, object.records, object.occurredAt});
        member.systems = object.systems;
        member.values = businessValues(object.values);
        for (const S::RelationGroup &activity : object.activity)
            member.activity.append(relationGroup(activity));
        members.append(std::move(member));
    }

    QList<BusinessValue> shared;
    // The identifiers the members have in common become ordinary identifier values, in the
    // server's order; the scheme needs no wireString because it is handed over as it comes.
    for (const auto &identifier : group.shared)
        shared.append(BusinessValue::identifier(identifier.scheme, identifier.country, identifier.value));

    QStringList reasons;
    // A match group is about objects that may be the same, never about a relation, hence the fixed
    // false.
    for (const S::MatchEvidence &evidence : group.evidence)
        reasons.append(GraphEvidence::describe(evidence.rule, evidence.scheme, evidence.score, false));

    // The three lists are moved into the group and must not be read after this call.
    return MatchGroup::make(group.objectType, std::move(members), std::move(shared), std::move(reasons), group.score,
                            group.sure);
}

} // namespace wenlo::live
