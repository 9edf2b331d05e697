// A customer whose page has something in every part: values from three
// tools, a record its tool has deleted, canon links and more orders than a
// page lists.
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

// Adds one customer and returns its id, which is new on each call. The orders argument sets how
// many order relations it gets; zero or less gives none, and no order group either.
QUuid SampleCanonService::addObjectPageSample(int orders)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto text = [](const char *value) { return BusinessValue::text(QString::fromUtf8(value)); };
    // Leaves the middle argument empty. The organisation number is built without this helper
    // because it passes "NO" there.
    const auto identifier = [](const char *scheme, const char *value) {
        return BusinessValue::identifier(QString::fromUtf8(scheme), std::nullopt, QString::fromUtf8(value));
    };
    // These values are built once and used in both the source records and the customer's own
    // values, so the two cannot drift apart.
    const BusinessValue name = text("Fjellbris Kaffebar AS");
    const BusinessValue email = identifier("email", "hei@fjellbris.no");
    const BusinessValue phone = identifier("phone", "+4791234567");
    const BusinessValue web = identifier("domain", "fjellbris.no");
    const BusinessValue orgNo =
        BusinessValue::identifier(QStringLiteral("org_no"), QStringLiteral("NO"), QStringLiteral("918273645"));
    const BusinessValue address = BusinessValue::address({{QStringLiteral("Strandkaien 3")}, QStringLiteral("5013"),
        QStringLiteral("Bergen"), std::nullopt, QStringLiteral("NO")});

    const BusinessRecord accounting {QUuid::createUuid(), QStringLiteral("Accounting"), QStringLiteral("customer"),
        QStringLiteral("20871"),
        false,
        {{QStringLiteral("name"), {name}}, {QStringLiteral("org_no"), {orgNo}}, {QStringLiteral("emails"), {email}},
            {QStringLiteral("addresses"), {address}}},
        now.addDays(-2)};
    // The shop has a shorter name than the accounting record, and it is the only record with a
    // phone and a website.
    const BusinessRecord shop {QUuid::createUuid(), QStringLiteral("Webshop"), QStringLiteral("customer"),
        QStringLiteral("w-88"), false,
        {{QStringLiteral("name"), {text("Fjellbris")}}, {QStringLiteral("phones"), {phone}},
            {QStringLiteral("website"), {web}}},
        now.addDays(-1)};
    // The true marks this as the record its tool has deleted. Its Segment is still among the
    // customer's values, while its owner field is not.
    const BusinessRecord crm {QUuid::createUuid(), QStringLiteral("CRM"), QStringLiteral("account"),
        QStringLiteral("A-3310"), true,
        {{QStringLiteral("name"), {text("Fjellbris Kaffebar")}}, {QStringLiteral("Segment"), {text("Café")}},
            {QStringLiteral("owner"), {text("Kari Nordmann")}}},
        now.addDays(-40)};

    BusinessObject customer;
    customer.id = QUuid::createUuid();
    customer.typeKey = QStringLiteral("party");
    // A fixed locale keeps the name the same whatever the machine's language settings.
    customer.name = name.displayText(QLocale::c());
    customer.records = {accounting, shop, crm};
    // Where the records differ, one value is chosen: the three give different names, and the
    // accounting one is used here.
    customer.values = {{QStringLiteral("name"), {name}}, {QStringLiteral("org_no"), {orgNo}},
        {QStringLiteral("emails"), {email}}, {QStringLiteral("phones"), {phone}},
        {QStringLiteral("website"), {web}}, {QStringLiteral("addresses"), {address}},
        {QStringLiteral("Segment"), {text("Café")}}};
    // The keys are the same as in values, and each id belongs to one of the three records above. A
    // value added there needs its source here.
    customer.valueSources = {{QStringLiteral("name"), accounting.id}, {QStringLiteral("org_no"), accounting.id},
        {QStringLiteral("emails"), accounting.id}, {QStringLiteral("phones"), shop.id},
        {QStringLiteral("website"), shop.id}, {QStringLiteral("addresses"), accounting.id},
        {QStringLiteral("Segment"), crm.id}};

    // Related objects exist only as these summaries with new ids; just the customer itself is
    // passed to addObject.
    const auto other = [](const QString &typeKey, const QString &otherName, std::optional<QDateTime> at) {
        return BusinessObjectSummary {QUuid::createUuid(), typeKey, otherName, 1, at};
    };
    // Two people, one added in the application.
    customer.relations.append(BusinessRelation {QStringLiteral("contact_of"), QStringLiteral("contacts"), false,
        other(QStringLiteral("person"), QStringLiteral("Kari Nordmann"), std::nullopt), std::nullopt,
        QStringLiteral("2024-03-01"), std::nullopt, false});
    customer.relations.append(BusinessRelation {QStringLiteral("contact_of"), QStringLiteral("contacts"), false,
        other(QStringLiteral("person"), QStringLiteral("Ola Berg"), std::nullopt), std::nullopt, std::nullopt,
        std::nullopt, true});
    // What the customer buys, with a quantity and a period.
    customer.relations.append(BusinessRelation {QStringLiteral("buys"), QStringLiteral("buys"), true,
        other(QStringLiteral("product"), QStringLiteral("Espresso blend"), std::nullopt),
        BusinessValue::quantity(QStringLiteral("12"), QStringLiteral("kg")), QStringLiteral("2024-01-01"),
        QStringLiteral("2025-12-31"), false});
    const QDateTime first = now.addDays(-30 * 14);
    // The newest order comes first with the highest number. With three orders they are 7003 now,
    // 7002 three days ago and 7001 six days ago.
    for (int i = 0; i < orders; ++i)
        customer.relations.append(BusinessRelation {QStringLiteral("placed_by"), QStringLiteral("placed"), false,
            other(QStringLiteral("order"), QString::number(7000 + orders - i), now.addDays(-3 * i)), std::nullopt,
            std::nullopt, std::nullopt, false});
    // The group describes the orders as a whole. Its count follows the argument, but its start,
    // 420 days back, and its amount are the same whatever number of orders is asked for.
    if (orders > 0)
        customer.relationGroups.append(BusinessRelationGroup {QStringLiteral("placed_by"), QStringLiteral("placed"),
            false, orders, first, now, {BusinessValue::money(QStringLiteral("48250"), QStringLiteral("NOK"))},
            QStringLiteral("order")});

    customer.canon = {CanonLink {QUuid::createUuid(), QStringLiteral("customer"), QStringLiteral("Fjellbris Kaffebar")},
        CanonLink {QUuid::createUuid(), QStringLiteral("memo"), QStringLiteral("Visit in May")}};
    addObject(customer);
    return customer.id;
}

} // namespace wenlo
