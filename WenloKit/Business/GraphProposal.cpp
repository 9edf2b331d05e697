/*
 * Builds groups of objects that may be duplicates and words the evidence behind a proposed merge
 * or relation. A group is put together by make, which settles its id once from the members it
 * receives; the member helpers then derive the keys to compare and the plain summaries from what
 * is stored. The evidence wording and the fixed row id stand apart from the groups and hold no
 * changing state.
 */
#include "GraphProposal.h"

#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"

namespace wenlo {

QStringList MatchMember::detailKeys(const BusinessType *type) const
{
    QStringList keys = orderedValueKeys(values, type);
    keys.removeAll(QStringLiteral("name"));
    return keys;
}

MatchGroup MatchGroup::make(QString typeKey, QList<MatchMember> members, QList<BusinessValue> shared,
                            QStringList reasons, double score, bool isSure)
{
    // Takes the id before the members are moved into the result; after the move the list can no
    // longer be relied on to have a first element.
    const QUuid id = members.isEmpty() ? QUuid::createUuid() : members.first().summary.id;
    return {id, std::move(typeKey), std::move(members), std::move(shared), std::move(reasons), score, isSure};
}

QList<BusinessObjectSummary> MatchGroup::memberSummaries() const
{
    QList<BusinessObjectSummary> summaries;
    summaries.reserve(members.size());
    for (const auto &member : members)
        summaries.append(member.summary);
    return summaries;
}

namespace GraphEvidence {

QString describe(const QString &rule, const std::optional<QString> &scheme, std::optional<double> score,
                 bool asRelation)
{
    const auto percent = [](double fraction) { return format::percent(fraction, QLocale()); };

    // Has to come before the general similar_name case below, which would otherwise catch
    // relations too. A score of 0.94 reads as a partial match with its percentage; 0.95, or no
    // score at all, reads as a full match.
    if (asRelation && rule == u"similar_name") {
        if (score && *score < 0.95)
            return KitText::tr("Their names partly match (%1)").arg(percent(*score));
        return KitText::tr("Their names match");
    }
    if (rule == u"shared_identifier") {
        if (scheme == u"email")
            return KitText::tr("Same email address");
        if (scheme == u"phone")
            return KitText::tr("Same phone number");
        if (scheme == u"domain")
            return KitText::tr("Same website");
        return KitText::tr("Same identifier");
    }
    if (rule == u"similar_name")
        return KitText::tr("Similar name (%1)").arg(percent(score.value_or(0)));
    if (rule == u"auto_conflict")
        return KitText::tr("Share an organisation number or barcode");
    if (rule == u"agent")
        return KitText::tr("Suggested by Claude");
    if (rule == u"manual")
        return KitText::tr("Suggested by a colleague");
    return rule;
}

} // namespace GraphEvidence

const QUuid &fixedRowID()
{
    // Function-local statics are initialised once, safely across threads.
    static const QUuid id(QStringLiteral("5E5E5E5E-0000-4000-8000-000000000000"));
    return id;
}

} // namespace wenlo
