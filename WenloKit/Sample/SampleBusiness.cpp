/*
 * Answers the business-object calls of the sample service from its sample state, which is reached
 * through withState after the access checks. Objects can be counted by type, listed in pages,
 * opened, split and, through accepted proposals, related or merged. A merge keeps the absorbed
 * object in the list and marks it with mergedInto, so lists and counts must skip it while a lookup
 * by id still finds it. Refusals are thrown as WenloError before the state is changed.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QSet>

#include <algorithm>

namespace wenlo {

namespace {

// fromUtf16 gets no length here, so both texts must end in a null character, as u"" literals do.
BusinessField field(const char16_t *key, const char16_t *label, bool holdsMany = false)
{
    return BusinessField {QString::fromUtf16(key), QString::fromUtf16(label), holdsMany};
}

// Built once per process and shared; each answer fills in its own counts.
const QList<BusinessType> &sampleObjectTypes()
{
    // The labels are plain literals and are not translated. The closing 0 in each entry is the
    // object count, which objectTypes fills in on its own copy.
    static const QList<BusinessType> types {
        BusinessType {QStringLiteral("party"),
                      QStringLiteral("Customer or contact"),
                      QStringLiteral("Customers and contacts"),
                      QStringLiteral("A person or organisation the company deals with."),
                      QStringLiteral("person.2"),
                      {field(u"name", u"Name"), field(u"org_no", u"Organisation number"),
                       field(u"emails", u"Email addresses", true), field(u"addresses", u"Addresses", true),
                       field(u"segment", u"Segment")},
                      0},
        BusinessType {QStringLiteral("product"),
                      QStringLiteral("Product"),
                      QStringLiteral("Products"),
                      QStringLiteral("Something the company sells."),
                      QStringLiteral("shippingbox"),
                      {field(u"name", u"Name")},
                      0},
        BusinessType {QStringLiteral("order"),
                      QStringLiteral("Order"),
                      QStringLiteral("Orders"),
                      QStringLiteral("A customer's order."),
                      QStringLiteral("cart"),
                      {field(u"number", u"Order number"), field(u"ordered_at", u"Ordered"), field(u"total", u"Total"),
                       field(u"channel", u"Channel")},
                      0},
        BusinessType {QStringLiteral("invoice"),
                      QStringLiteral("Invoice"),
                      QStringLiteral("Invoices"),
                      QStringLiteral("An invoice."),
                      QStringLiteral("doc.text"),
                      {},
                      0},
    };
    return types;
}

// The number is the count of source records, so it grows with a merge: an object with 2 records
// that absorbs one with 3 shows 5.
BusinessObjectSummary summaryOf(const BusinessObject &object)
{
    return BusinessObjectSummary {object.id, object.typeKey, object.name, qint64(object.records.size()), std::nullopt};
}

// The first object with the id, as lookups by id take the first match.
BusinessObject *findObject(QList<BusinessObject> &objects, const QUuid &id)
{
    // The pointer leads into the list itself, so changes made through it are kept, but it must not
    // be used after the list grows or shrinks. Merged objects are found too.
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const auto &o) { return o.id == id; });
    return found == objects.end() ? nullptr : &*found;
}

// Builds one side of an accepted relation. Both sides carry the same kind, and isOutgoing tells
// them apart, which the related filter in objects() relies on.
BusinessRelation addedRelation(const RelationSuggestion &suggestion, const QString &name, bool isOutgoing,
                               const BusinessObjectSummary &other)
{
    return BusinessRelation {suggestion.kind, name,      isOutgoing,   other, suggestion.quantity, suggestion.validFrom,
                             std::nullopt,    true};
}

} // namespace

QCoro::Task<QList<BusinessType>> SampleCanonService::objectTypes()
{
    checkKey();
    co_return withState([](sample::State &s) {
        // Copying first keeps the counts out of the shared list.
        QList<BusinessType> types = sampleObjectTypes();
        for (BusinessType &type : types)
            type.objects = std::count_if(s.objects.cbegin(), s.objects.cend(), [&](const BusinessObject &o) {
                // The same test as in objects(), so the count equals the length of that type's
                // list without search, filter or paging.
                return !o.mergedInto && o.typeKey == type.key;
            });
        return types;
    });
}

QCoro::Task<BusinessObjectPage> SampleCanonService::objects(QString typeKey, QString search,
                                                            std::optional<BusinessRelatedFilter> related,
                                                            std::optional<QString> cursor)
{
    checkKey();
    // Spaces and tabs only: a search of line breaks is searched for as it is.
    const QString needle = trimmedSpacesAndTabs(search).toLower();
    // Takes the list and the page size in one step, so the filtering below works on a snapshot
    // outside withState.
    const auto [objects, pageSize] = withState([](sample::State &s) { return std::pair(s.objects, s.objectPageSize); });

    // No set means no filter, while an empty set lets nothing through. An unknown starting object
    // therefore gives an empty page, not an error or the full list.
    std::optional<QSet<QUuid>> relatedIDs;
    if (related) {
        relatedIDs.emplace();
        const auto from = std::find_if(objects.cbegin(), objects.cend(),
                                       [&](const BusinessObject &o) { return o.id == related->objectID; });
        if (from != objects.cend())
            for (const BusinessRelation &relation : from->relations)
                if (relation.kind == related->kind && relation.isOutgoing == related->isOutgoing)
                    relatedIDs->insert(relation.other.id);
    }

    BusinessObjectPage page;
    for (const BusinessObject &object : objects) {
        if (object.typeKey != typeKey || object.mergedInto)
            continue;
        // Only the name is searched, in any position and without regard to case.
        if (!needle.isEmpty() && !object.name.toLower().contains(needle))
            continue;
        if (relatedIDs && !relatedIDs->contains(object.id))
            continue;
        page.items.append(summaryOf(object));
    }
    // A page size of 0 or less turns paging off: everything is returned and the cursor is not even
    // read.
    if (pageSize <= 0)
        co_return page;
    bool ok = false;
    // The cursor is an offset into the filtered list, written as a decimal number. With 120
    // matches and a page size of 50, the first call returns 50 items and cursor "50", the next
    // returns 50 and "100", and the last returns 20 and no cursor. Text such as "abc" or "-1" is
    // refused.
    const qsizetype start = cursor ? cursor->toLongLong(&ok) : 0;
    if (cursor && (!ok || start < 0))
        throw WenloError::invalid({});
    // Must come before the list is cut to one page, because it compares with the number of all
    // matches.
    if (start + pageSize < page.items.size())
        page.nextCursor = QString::number(start + pageSize);
    // An offset past the end gives an empty page without a next cursor.
    page.items = page.items.mid(start, pageSize);
    co_return page;
}

QCoro::Task<BusinessObject> SampleCanonService::object(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        const BusinessObject *found = findObject(s.objects, id);
        if (!found)
            throw WenloError::notFound();
        return *found;
    });
}

// Moves the chosen records into a new object of the same type and returns its id. With records r1,
// r2 and r3 and a request for r2, the new object gets r2 and the source keeps r1 and r3. The
// source's name, values and relations stay as they were.
QCoro::Task<QUuid> SampleCanonService::splitObject(QUuid id, QList<QUuid> recordIDs)
{
    requireAdmin();
    co_return withState([&](sample::State &s) {
        BusinessObject *source = findObject(s.objects, id);
        if (!source)
            throw WenloError::notFound();

        QList<BusinessRecord> selected;
        QList<BusinessRecord> kept;
        // Sorting by the source's own records keeps their order and makes repeated or unknown ids
        // harmless.
        for (const BusinessRecord &record : std::as_const(source->records))
            (recordIDs.contains(record.id) ? selected : kept).append(record);
        // Both sides need a record. Asking for all records, for none, or only for unknown ids
        // fails here, before anything has changed.
        if (selected.isEmpty() || kept.isEmpty())
            throw WenloError::invalid(
                {FieldIssue {QStringLiteral("record_ids"), KitText::tr("Must leave at least one record.")}});

        BusinessObject split;
        split.id = QUuid::createUuid();
        split.typeKey = source->typeKey;
        for (const BusinessRecord &record : std::as_const(selected)) {
            // The name comes from the first chosen record that has one; if none does, it stays
            // empty.
            const auto names = record.values.constFind(QStringLiteral("name"));
            if (names != record.values.cend() && !names->isEmpty()) {
                split.name = names->first().displayText(QLocale());
                break;
            }
        }
        // first() relies on the check above that selected is not empty.
        split.values = selected.first().values;
        split.records = selected;

        source->records = kept;
        // source points into the list: append only after the last use of it.
        s.objects.append(split);
        return split.id;
    });
}

QCoro::Task<QList<GraphProposal>> SampleCanonService::graphProposals()
{
    checkKey();
    requireEditor();
    // Copies the list out, so the selection below runs outside withState and leaves the stored
    // proposals alone.
    const QList<GraphProposal> proposals = withState([](sample::State &s) { return s.proposals; });
    // Merge proposals are offered as match groups instead.
    QList<GraphProposal> relations;
    std::copy_if(proposals.cbegin(), proposals.cend(), std::back_inserter(relations),
                 [](const GraphProposal &p) { return p.kind == GraphProposal::Kind::relation; });
    co_return relations;
}

// Removes the proposal whether it is accepted or not, so deciding it a second time ends in
// notFound. The last argument is not used.
QCoro::Task<void> SampleCanonService::decideGraphProposal(QUuid id, bool accept, QString)
{
    checkKey();
    const Account account = sampleAccount;
    withState([&](sample::State &s) {
        const auto found = std::find_if(s.proposals.cbegin(), s.proposals.cend(),
                                        [&](const GraphProposal &p) { return p.id == id; });
        if (found == s.proposals.cend())
            throw WenloError::notFound();
        // A copy is needed because removeIf invalidates the iterator, while the proposal's fields
        // are still read afterwards.
        const GraphProposal proposal = *found;
        // Only a merge needs this role and clearance. The check precedes the removal, so a refused
        // proposal stays open.
        if (proposal.kind == GraphProposal::Kind::merge
            && !(isAdminOrOwner(account.role) && account.clearance == Sensitivity::restricted))
            throw WenloError::forbidden();

        s.proposals.removeIf([&](const GraphProposal &p) { return p.id == id; });
        if (!accept)
            return;

        // Both pointers lead into the same list, so nothing may be added to or removed from
        // s.objects until the end of this function.
        BusinessObject *a = findObject(s.objects, proposal.a.id);
        BusinessObject *b = findObject(s.objects, proposal.b.id);
        // When either object is missing, the proposal is already gone and no object changes.
        if (!a || !b)
            return;

        if (proposal.kind == GraphProposal::Kind::relation) {
            if (!proposal.relation)
                return;
            // The relation is stored on both objects, each naming the other, so it can be followed
            // from either end. The summaries come from the proposal and are not rebuilt from the
            // current objects.
            a->relations.append(addedRelation(*proposal.relation, QStringLiteral("is made from"), true, proposal.b));
            b->relations.append(addedRelation(*proposal.relation, QStringLiteral("is used in"), false, proposal.a));
            return;
        }

        // An object is never merged into itself: such a proposal is only removed.
        if (a == b)
            return;
        // The first object takes over the records but keeps its own name and values. Appending
        // must come before the clear, or the records would be lost.
        a->records.append(b->records);
        b->records.clear();
        // From here on, the absorbed object is left out of lists and counts.
        b->mergedInto = a->id;
    });
    // Makes this function a coroutine; the return statements above belong to the lambda.
    co_return;
}

} // namespace wenlo
