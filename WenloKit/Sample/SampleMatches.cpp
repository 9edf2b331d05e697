/*
 * Turns merge proposals into match groups, applies an admin's decisions on them, and links
 * business objects to canon entries. Reads and changes go through withState, and the account
 * checks come ahead of that access in each method. Deciding a group drops its proposals from the
 * state, so a later matchGroups call builds its page without them. An object merged by a decision
 * stays in the list with mergedInto set, and entryObjects uses that mark to leave it out.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include <QSet>

#include <algorithm>

namespace wenlo {

namespace {

BusinessObjectSummary summaryOf(const BusinessObject &object)
{
    return BusinessObjectSummary {object.id, object.typeKey, object.name, qint64(object.records.size()), std::nullopt};
}

// Gives a pointer into the list itself so that callers can change the object in place, or null for
// an unknown id. The pointer holds only until the list gains or loses an element.
BusinessObject *findObject(QList<BusinessObject> &objects, const QUuid &id)
{
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const auto &o) { return o.id == id; });
    return found == objects.end() ? nullptr : &*found;
}

MatchMember member(const BusinessObjectSummary &summary)
{
    return MatchMember {summary, {}, {}, {}};
}

// The sample keeps no groups of its own: each merge proposal is a group of
// two, named after its first object.
MatchGroup groupOf(const GraphProposal &proposal)
{
    // The group counts as sure when both names match apart from letter case: "Fjord Bar" and
    // "FJORD BAR" do, "Fjord Bar" and "Fjord Bar AS" do not.
    return MatchGroup {proposal.a.id,
                       proposal.a.typeKey,
                       {member(proposal.a), member(proposal.b)},
                       {},
                       proposal.reasons,
                       proposal.score,
                       proposal.a.name.toLower() == proposal.b.name.toLower()};
}

} // namespace

QCoro::Task<MatchGroupPage> SampleCanonService::matchGroups()
{
    checkKey();
    requireEditor();
    MatchGroupPage page;
    // Editors, and admins without restricted clearance, may not see the
    // groups; they get an empty page rather than an error.
    if (!isAdminOrOwner(sampleAccount.role) || sampleAccount.clearance != Sensitivity::restricted)
        co_return page;

    const QList<GraphProposal> proposals = withState([](sample::State &s) { return s.proposals; });
    for (const GraphProposal &proposal : proposals) {
        if (proposal.kind != GraphProposal::Kind::merge)
            continue;
        page.groups.append(groupOf(proposal));
        if (page.groups.last().isSure)
            ++page.sure;
    }
    page.total = page.groups.size();
    co_return page;
}

QCoro::Task<void> SampleCanonService::decideMatchGroups(QList<MatchGroupDecision> decisions, QString)
{
    requireAdmin();
    withState([&](sample::State &s) {
        for (const MatchGroupDecision &decision : std::as_const(decisions)) {
            // A proposal is settled once both of its objects are named, on whichever side. With
            // combine {A, B} and apart {C}, the proposals A-B, A-C and B-C go, while A-D stays
            // open.
            QSet<QUuid> named(decision.combine.cbegin(), decision.combine.cend());
            named.unite(QSet<QUuid>(decision.apart.cbegin(), decision.apart.cend()));
            s.proposals.removeIf([&](const GraphProposal &p) {
                return p.kind == GraphProposal::Kind::merge && named.contains(p.a.id) && named.contains(p.b.id);
            });

            // A decision that only keeps objects apart ends here, after its proposals are gone.
            // The check also guards first() and sliced(1) below, which need at least one id.
            if (decision.combine.isEmpty())
                continue;
            const QUuid remainingID = decision.combine.first();
            // Both pointers stay valid: nothing here adds to or removes from the list.
            BusinessObject *remaining = findObject(s.objects, remainingID);
            if (!remaining)
                continue;
            for (const QUuid &id : decision.combine.sliced(1)) {
                // The remaining object is never merged into itself: a repeat of its id is skipped.
                if (id == remainingID)
                    continue;
                BusinessObject *merged = findObject(s.objects, id);
                if (!merged)
                    continue;
                // Records are copied over before the source is cleared. An id repeated in combine
                // therefore adds an empty list the second time, and no record is doubled.
                remaining->records.append(merged->records);
                merged->records.clear();
                merged->mergedInto = remainingID;
            }
        }
    });
    co_return;
}

QCoro::Task<QList<BusinessObjectSummary>> SampleCanonService::entryObjects(QUuid entityID)
{
    checkKey();
    const QList<BusinessObject> objects = withState([](sample::State &s) { return s.objects; });
    QList<BusinessObjectSummary> linked;
    for (const BusinessObject &object : objects) {
        const bool links = std::any_of(object.canon.cbegin(), object.canon.cend(),
                                       [&](const CanonLink &link) { return link.id == entityID; });
        if (!object.mergedInto && links)
            linked.append(summaryOf(object));
    }
    co_return linked;
}

QCoro::Task<void> SampleCanonService::linkObject(QUuid entityID, QUuid objectID)
{
    checkKey();
    requireEditor();
    withState([&](sample::State &s) {
        const auto entry = std::find_if(s.entities.cbegin(), s.entities.cend(),
                                        [&](const Entity &e) { return e.id == entityID; });
        // Both lookups throw before anything is changed, so a failed call leaves the links as they
        // were.
        if (entry == s.entities.cend())
            throw WenloError::notFound();
        BusinessObject *object = findObject(s.objects, objectID);
        if (!object)
            throw WenloError::notFound();
        // An existing link is kept as it was made, with the title of that time.
        const bool linked = std::any_of(object->canon.cbegin(), object->canon.cend(),
                                        [&](const CanonLink &link) { return link.id == entityID; });
        if (!linked)
            object->canon.append(CanonLink {entry->id, entry->typeKey, entry->title});
    });
    co_return;
}

QCoro::Task<void> SampleCanonService::unlinkObject(QUuid entityID, QUuid objectID)
{
    checkKey();
    requireEditor();
    // Unlike in linkObject, an unknown object or a link that is not there is no error; the call
    // then changes nothing and can be repeated.
    withState([&](sample::State &s) {
        if (BusinessObject *object = findObject(s.objects, objectID))
            object->canon.removeIf([&](const CanonLink &link) { return link.id == entityID; });
    });
    co_return;
}

} // namespace wenlo
