// The sample workspace's business graph: a small coffee roastery with two
// customers, one web-shop order, two products, and two proposals to join them.
#include "WenloKit/Sample/SampleStore.h"

namespace wenlo::sample {

namespace {

// The same ids in every store and every run, so that links and tests can name them.
QUuid objectID(int number)
{
    // Pads the number with zeros to the twelve digits of the last group, so 3 ends in
    // 000000000003. The number is all that tells two sample objects apart, so each object needs
    // its own.
    return QUuid(QStringLiteral("0199A000-0000-7000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

// Built from a number, not from the object, so a relation can point at one made further down, as
// customer 1 does with order 3. Nothing compares the two: a renamed object needs its summaries
// changed as well.
BusinessObjectSummary summary(int number, const QString &typeKey, const QString &name, qint64 records)
{
    return BusinessObjectSummary {objectID(number), typeKey, name, records, std::nullopt};
}

BusinessValues named(const QString &name)
{
    return {{QStringLiteral("name"), {BusinessValue::text(name)}}};
}

// Unlike an object's id, a record's id is random on every call. Keep the returned record when its
// id is needed later; across calls only the system, source object and external ID identify it.
BusinessRecord record(const QString &system, const QString &sourceObject, const QString &externalID,
                      BusinessValues values, const QDateTime &updatedAt)
{
    return BusinessRecord {QUuid::createUuid(), system, sourceObject, externalID, false, std::move(values), updatedAt};
}

// Fills in id, type and name only; records, values, sources and relations keep their defaults
// until the caller sets them.
BusinessObject object(int number, const QString &typeKey, const QString &name)
{
    BusinessObject made;
    made.id = objectID(number);
    made.typeKey = typeKey;
    made.name = name;
    return made;
}

} // namespace

QList<BusinessObject> sampleObjects()
{
    // One reading of the clock for the whole graph keeps the distances between its times exact.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString party = QStringLiteral("party");
    const QString webshop = QStringLiteral("Webshop");
    const QString customer = QStringLiteral("customer");

    const BusinessValue name1 = BusinessValue::text(QStringLiteral("Tindrel Mokka AS"));
    const BusinessValue orgNo =
        BusinessValue::identifier(QStringLiteral("org_no"), QStringLiteral("NO"), QStringLiteral("921456780"));
    // Customer 2 gets this address too; the overlap is the shared identifier the merge proposal
    // gives as its reason, so both must keep it.
    const BusinessValue generalEmail =
        BusinessValue::identifier(QStringLiteral("email"), std::nullopt, QStringLiteral("post@tindrelmokka.no"));
    const BusinessValue purchasingEmail =
        BusinessValue::identifier(QStringLiteral("email"), std::nullopt, QStringLiteral("innkjop@tindrelmokka.no"));
    const BusinessValue address = BusinessValue::address({{QStringLiteral("Kongens gate 14")},
                                                          QStringLiteral("6002"),
                                                          QStringLiteral("Ålesund"),
                                                          std::nullopt,
                                                          QStringLiteral("NO")});
    const BusinessValue segment = BusinessValue::text(QStringLiteral("Café"));

    BusinessObject customer1 = object(1, party, QStringLiteral("Tindrel Mokka AS"));
    // Held in a variable because valueSources needs its generated id. Last updated three days ago
    // (3 * 86400 seconds).
    const BusinessRecord accounting = record(QStringLiteral("Accounting"), customer, QStringLiteral("10432"),
                                             {{QStringLiteral("name"), {name1}},
                                              {QStringLiteral("org_no"), {orgNo}},
                                              {QStringLiteral("emails"), {generalEmail}},
                                              {QStringLiteral("addresses"), {address}}},
                                             now.addSecs(-3 * 86400));
    // An hour old and so newer than the accounting record, yet its shorter name does not become
    // the customer's: the merged values below take name1 from accounting.
    const BusinessRecord shop = record(webshop, customer, QStringLiteral("w-1"),
                                       {{QStringLiteral("name"), {BusinessValue::text(QStringLiteral("Tindrel Mokka"))}},
                                        {QStringLiteral("emails"), {purchasingEmail}},
                                        {QStringLiteral("segment"), {segment}}},
                                       now.addSecs(-3600));
    customer1.records = {accounting, shop};
    // The two records combined by hand: emails joins one address from each, accounting's first,
    // while org_no and addresses come only from accounting and segment only from the shop.
    customer1.values = {{QStringLiteral("name"), {name1}},
                        {QStringLiteral("org_no"), {orgNo}},
                        {QStringLiteral("emails"), {generalEmail, purchasingEmail}},
                        {QStringLiteral("addresses"), {address}},
                        {QStringLiteral("segment"), {segment}}};
    // One source per key, not per value: emails names accounting although its second address came
    // from the shop.
    customer1.valueSources = {{QStringLiteral("name"), accounting.id},
                              {QStringLiteral("org_no"), accounting.id},
                              {QStringLiteral("emails"), accounting.id},
                              {QStringLiteral("addresses"), accounting.id},
                              {QStringLiteral("segment"), shop.id}};
    // The customer's end of the link to order 3. The order holds the other end under the same key,
    // with true in place of false and its own label, so the two have to be changed together.
    customer1.relations = {BusinessRelation {QStringLiteral("placed_by"), QStringLiteral("placed"), false,
                                             summary(3, QStringLiteral("order"), QStringLiteral("5001"), 1),
                                             std::nullopt, std::nullopt, std::nullopt, false}};

    BusinessObject customer2 = object(2, party, QStringLiteral("Kafé Ormelund"));
    customer2.records = {record(webshop, customer, QStringLiteral("w-2"), named(customer2.name), now)};
    customer2.values = named(customer2.name);
    customer2.values.insert(QStringLiteral("emails"), {generalEmail});

    BusinessObject order = object(3, QStringLiteral("order"), QStringLiteral("5001"));
    // The record carries no values; those of the order are set on the object directly.
    order.records = {record(webshop, QStringLiteral("order"), QStringLiteral("5001"), {}, now)};
    order.values = {{QStringLiteral("number"), {BusinessValue::text(QStringLiteral("5001"))}},
                    {QStringLiteral("ordered_at"), {BusinessValue::dateTime(now.addSecs(-86400))}},
                    {QStringLiteral("total"), {BusinessValue::money(QStringLiteral("1249.5"), QStringLiteral("NOK"))}},
                    {QStringLiteral("channel"), {BusinessValue::text(QStringLiteral("webshop"))}}};
    order.relations = {BusinessRelation {QStringLiteral("placed_by"), QStringLiteral("placed by"), true,
                                         summary(1, party, QStringLiteral("Tindrel Mokka AS"), 1), std::nullopt,
                                         std::nullopt, std::nullopt, false}};

    BusinessObject blend = object(4, QStringLiteral("product"), QStringLiteral("Espresso blend"));
    blend.records = {record(webshop, QStringLiteral("product"), QStringLiteral("esp"), named(blend.name), now)};
    blend.values = named(blend.name);

    BusinessObject green = object(5, QStringLiteral("product"), QStringLiteral("Brazil Cerrado green"));
    // What a system calls its record need not match the graph type: a green_bean feeds a product
    // here.
    green.records = {
        record(QStringLiteral("Roastery"), QStringLiteral("green_bean"), QStringLiteral("BR-7"), named(green.name), now)};
    green.values = named(green.name);

    return {customer1, customer2, order, blend, green};
}

// Both proposals name their objects by number, so they fit the graph of sampleObjects even though
// that is built in a separate call. The proposals' own ids are new each time.
QList<GraphProposal> sampleProposals()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();

    GraphProposal merge;
    merge.id = QUuid::createUuid();
    merge.kind = GraphProposal::Kind::merge;
    // The counts 2 and 1 repeat the number of records sampleObjects gives these customers and have
    // to follow it.
    merge.a = summary(1, QStringLiteral("party"), QStringLiteral("Tindrel Mokka AS"), 2);
    merge.b = summary(2, QStringLiteral("party"), QStringLiteral("Kafé Ormelund"), 1);
    merge.score = 0.9;
    merge.reasons = {GraphEvidence::describe(QStringLiteral("shared_identifier"), QStringLiteral("email"),
                                             std::nullopt, false)};
    merge.byAgent = false;
    merge.createdAt = now.addSecs(-7200);

    GraphProposal relation;
    relation.id = QUuid::createUuid();
    relation.kind = GraphProposal::Kind::relation;
    // made_from reads from a to b: the blend is made from the green beans. Neither object has a
    // relation in sampleObjects, so the link exists only as this proposal.
    relation.a = summary(4, QStringLiteral("product"), QStringLiteral("Espresso blend"), 1);
    relation.b = summary(5, QStringLiteral("product"), QStringLiteral("Brazil Cerrado green"), 1);
    relation.score = 0.5;
    relation.reasons = {GraphEvidence::describe(QStringLiteral("agent"), std::nullopt, std::nullopt, false)};
    relation.rationale = QStringLiteral("The spring roast plan uses 60 % Brazil Cerrado.");
    relation.relation = RelationSuggestion {QStringLiteral("made_from"),
                                            BusinessValue::quantity(QStringLiteral("0.6"), QStringLiteral("kg")),
                                            QStringLiteral("2026-03-01"), std::nullopt};
    relation.byAgent = true;
    relation.createdAt = now.addSecs(-600);

    return {merge, relation};
}

} // namespace wenlo::sample
