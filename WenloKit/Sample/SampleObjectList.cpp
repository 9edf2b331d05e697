// A customer list long enough to page through, and a customer whose orders
// the relation filter can narrow the order list to.
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

// Fills the store with 64 customers, 14 orders and the customer who placed them. The returned seed
// carries the buyer's id and name, the relation kind and the number of orders, which is what a
// caller needs to filter by that relation and check the outcome.
SampleCanonService::ObjectListSeed SampleCanonService::seedObjectList()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList systems {QStringLiteral("Webshop"), QStringLiteral("Fiken"), QStringLiteral("HubSpot")};
    const QStringList first {QStringLiteral("Kaffebrenneriet"), QStringLiteral("Bønne"), QStringLiteral("Fjord"),
                             QStringLiteral("Espresso"), QStringLiteral("Nordlys"), QStringLiteral("Havn"),
                             QStringLiteral("Torget"), QStringLiteral("Brygga")};
    const QStringList second {QStringLiteral("Café"), QStringLiteral("Bar"), QStringLiteral("Kantine AS"),
                              QStringLiteral("Hotell"), QStringLiteral("Bakeri"), QStringLiteral("Kiosk"),
                              QStringLiteral("Bistro"), QStringLiteral("Mathall")};
    // Each record comes from a different system, so count may be at most three, the length of
    // systems. The callers below stay within 1 to 3.
    const auto records = [&](int count, const QString &name) {
        QList<BusinessRecord> made;
        for (int i = 0; i < count; ++i)
            made.append(BusinessRecord {QUuid::createUuid(), systems.at(i), QStringLiteral("customer"),
                                        QString::number(4000 + i), false,
                                        {{QStringLiteral("name"), {BusinessValue::text(name)}}}, now});
        return made;
    };
    const auto summaryOf = [](const BusinessObject &object) {
        return BusinessObjectSummary {object.id, object.typeKey, object.name, qint64(object.records.size()),
                                      std::nullopt};
    };

    // Eight first words times eight second words make 64 different names; a higher limit would
    // index past the end of second. For n = 9 both indexes are 1, giving "Bønne Bar".
    for (int n = 0; n < 64; ++n) {
        BusinessObject customer;
        customer.id = QUuid::createUuid();
        customer.typeKey = QStringLiteral("party");
        // One customer came from a tool that knew no name for it.
        customer.name = n == 17 ? QString() : first.at(n % first.size()) + QLatin1Char(' ') + second.at(n / first.size());
        customer.records = records(1 + n % 3, customer.name);
        addObject(std::move(customer));
    }

    ObjectListSeed seed;
    seed.customerName = QStringLiteral("Fjellkaffe Bergen AS");
    seed.orderKind = QStringLiteral("placed");
    BusinessObject buyer;
    buyer.id = QUuid::createUuid();
    buyer.typeKey = QStringLiteral("party");
    buyer.name = seed.customerName;
    buyer.records = records(2, buyer.name);
    for (int n = 0; n < 14; ++n) {
        BusinessObject order;
        order.id = QUuid::createUuid();
        order.typeKey = QStringLiteral("order");
        order.name = QStringLiteral("Order %1").arg(20410 + n);
        order.records = records(1 + n % 2, order.name);
        // The summary is taken before the order is moved into the store, since a moved-from object
        // can no longer be relied on for its name or records.
        buyer.relations.append(BusinessRelation {seed.orderKind, QStringLiteral("Placed"), true, summaryOf(order),
                                                 std::nullopt, std::nullopt, std::nullopt, false});
        addObject(std::move(order));
    }
    // The id and the count are read before buyer is moved from. It is added last, once its
    // relations are complete.
    seed.customer = buyer.id;
    seed.orders = buyer.relations.size();
    addObject(std::move(buyer));
    return seed;
}

} // namespace wenlo
