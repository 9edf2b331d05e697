/*
 * Pins the exact wording in which a metric's JSON definition becomes one or two sentences, along
 * with the helpers that supply its words. Most checks are data driven: a slot ending in _data
 * declares columns and fills rows, then Qt Test runs the slot of the same name once per row, and
 * that slot fetches the columns by name and compares whole strings. The other slots compare
 * directly, because they need a Norwegian locale, hand-built nodes or generated text. The
 * anonymous namespace holds a shared list of business types, and rows of the main test choose
 * whether words are looked up there or made from the bare keys.
 */
#include "TestSupport.h"

#include "WenloKit/Business/MetricDescription.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::MetricDescription;

namespace {

// Fields keep the order of the list, and each gets false as its third member. Members of the type
// that aren't set here keep their defaults, so a test that depends on one must set it itself.
BusinessType businessType(const char *key, const char *name, const char *plural,
                          std::initializer_list<std::pair<const char *, const char *>> fields)
{
    BusinessType type;
    type.key = QString::fromUtf8(key);
    type.name = QString::fromUtf8(name);
    type.pluralName = QString::fromUtf8(plural);
    for (const auto &[fieldKey, label] : fields)
        type.fields.append(BusinessField {QString::fromUtf8(fieldKey), QString::fromUtf8(label), false});
    return type;
}

// Labels differ from keys so that every look-up shows in the words.
QList<BusinessType> workspaceTypes()
{
    // "customer" is both a field of order, labelled "Buyer", and a type of its own, named
    // "Customer". An expected "per buyer" therefore proves that the field's label was used, not
    // the type's name.
    return {businessType("order", "Order", "Orders",
                         {{"customer", "Buyer"},
                          {"amount", "Amount"},
                          {"vat_no", "VAT number"},
                          {"total", "Total incl. VAT"},
                          {"price", "Unit price"},
                          {"quantity", "Quantity"},
                          {"status", "Status"}}),
            businessType("customer", "Customer", "Customers", {{"kind", "Kind"}}),
            // A second type with the same key is never consulted.
            businessType("order", "Duplicate", "Duplicates", {{"amount", "Wrong"}, {"region", "Wrong"}})};
}

// Described once in English and once in Norwegian, both times without business types, so the words
// come from the keys alone: dots and underscores turn into spaces, as when "customer.kind" becomes
// "customer kind".
const QString exampleDefinition = QStringLiteral(R"({
    "object_type": "order",
    "measure": {"agg": "sum", "field": "total_excl_vat"},
    "filters": [{"field": "status", "op": "not_in", "values": ["cancelled", "refunded"]}],
    "dimensions": ["customer.kind"]
})");

} // namespace

// The class has no members, so slots hand nothing to each other and each builds its own input.
class TestMetricDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describe_data()
    {
        // Rows stream their values in the order the columns are added, and Qt Test compares the
        // type of each value with its column at run time. A changed type must be changed here, in
        // the rows and in the QFETCH that reads it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withTypes");
        QTest::addColumn<std::optional<QString>>("expected");
        // No description at all, which is not the same as a description that is an empty string.
        const std::optional<QString> nothing;
        // The last parameter turns a plain QString into the optional that the column declares
        // before it is streamed. The row for the shared example can't go through here, as its text
        // is a QString already, so it wraps its expectation in std::optional itself.
        auto row = [](const char *name, const char *text, bool withTypes, std::optional<QString> expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << withTypes << expected;
        };

        // Nothing to say.
        row("empty object", "{}", false, nothing);
        // A sentence is built around a measure, so an object type, filters, a window or dimensions
        // have nothing to attach to without one.
        row("only filters", R"({"object_type":"order","filters":[{"field":"a","op":"exists"}]})", false, nothing);
        row("only a window", R"({"window":{"months":3}})", false, nothing);
        row("only dimensions", R"({"dimensions":["region"]})", false, nothing);
        // Broken JSON gives the same empty result as readable JSON with nothing to say, so a
        // caller can't tell the two apart from the return value.
        row("unreadable", R"({"measure":)", false, nothing);
        row("empty text", "", false, nothing);
        // A missing aggregation silences the measure, while an unknown one, such as "median"
        // below, is still spoken.
        row("measure without agg", R"({"measure":{"field":"amount"}})", false, nothing);

        // Words without business types.
        QTest::newRow("example") << exampleDefinition << false
                                 << std::optional(QStringLiteral("The total excl vat of order records where status "
                                                                 "isn't cancelled or refunded. You can see it per "
                                                                 "customer kind."));
        // The threshold counts records of the object type, not distinct values, hence "order
        // records" at the end.
        row("distinct with at least 2",
            R"({"object_type":"order","measure":{"agg":"count_distinct","field":"customer","at_least":2}})", false,
            QStringLiteral("The number of different customers with at least 2 order records."));
        // Each value that is counted occurs in at least one record, so a threshold of 1 adds
        // nothing and is left out. The words start at 2.
        row("distinct with at least 1",
            R"({"object_type":"order","measure":{"agg":"count_distinct","field":"customer","at_least":1}})", false,
            QStringLiteral("The number of different customers."));
        // "value" stands in for the missing field, and becomes "values" where the aggregation
        // needs a plural.
        row("sum without field", R"({"object_type":"order","measure":{"agg":"sum"}})", false,
            QStringLiteral("The total value of order records."));
        row("distinct without field", R"({"object_type":"order","measure":{"agg":"count_distinct"}})", false,
            QStringLiteral("The number of different values."));
        // An aggregation that isn't recognised is worded as a sum.
        row("unknown aggregation", R"({"object_type":"order","measure":{"agg":"median","field":"amount"}})", false,
            QStringLiteral("The total amount of order records."));
        // A count has no field to multiply, so the factor is dropped from the words.
        row("count ignores times", R"({"object_type":"order","measure":{"agg":"count","times":"quantity"}})", false,
            QStringLiteral("The number of order records."));
        row("no object type", R"({"measure":{"agg":"count"}})", false, QStringLiteral("The number of records."));
        // An average speaks of one record, "per record", and so needs the singular noun where the
        // count above takes the plural.
        row("average without object type", R"({"measure":{"agg":"avg"}})", false,
            QStringLiteral("The average value per record."));
        // With no known type the noun comes from the key: "sales_order" becomes "sales order", and
        // the plural is made by adding "records" instead of bending the key's own words.
        row("unknown object type, plural", R"({"object_type":"sales_order","measure":{"agg":"count"}})", false,
            QStringLiteral("The number of sales order records."));
        row("unknown object type, singular", R"({"object_type":"sales_order","measure":{"agg":"avg"}})", false,
            QStringLiteral("The average value per sales order."));

        // Windows.
        row("days when months are 0", R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":0,"days":30}})",
            false, QStringLiteral("The number of order records over the last 30 days."));
        // Months win over days when they are above zero, so the 30 days go unmentioned. A length
        // of 1 is spoken without its number.
        row("one month", R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":1,"days":30}})", false,
            QStringLiteral("The number of order records over the last month."));
        // Negative months count as unset, just like 0, and the days are used instead.
        row("one day", R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":-2,"days":1}})", false,
            QStringLiteral("The number of order records over the last day."));
        // A window in which neither length is above zero adds no words, the same as an empty
        // window or none at all.
        row("both 0", R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":0,"days":0}})", false,
            QStringLiteral("The number of order records."));
        row("empty window", R"({"object_type":"order","measure":{"agg":"count"},"window":{}})", false,
            QStringLiteral("The number of order records."));

        // Filters and dimensions.
        row("two filters",
            R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":6},
                "filters":[{"field":"status","op":"ne","value":"open"},{"field":"amount","op":"gte","value":"5"}]})",
            false,
            QStringLiteral("The number of order records where status isn't open and amount is at least 5 over the "
                           "last 6 months."));
        // An empty list must not leave a dangling "where" behind.
        row("empty filter list", R"({"object_type":"order","measure":{"agg":"count"},"filters":[]})", false,
            QStringLiteral("The number of order records."));
        row("in without values", R"({"object_type":"order","measure":{"agg":"count"},"filters":[{"field":"status","op":"in"}]})",
            false, QStringLiteral("The number of order records where status is ."));
        // Dimensions form a second sentence, joined by commas with "and" before the last. In
        // "customer.kind_name" both the dot and the underscore become spaces.
        row("three dimensions", R"({"measure":{"agg":"count"},"dimensions":["region","sales_channel","customer.kind_name"]})",
            false, QStringLiteral("The number of records. You can see it per region, sales channel and customer kind name."));
        row("one dimension", R"({"measure":{"agg":"count"},"dimensions":["region"]})", false,
            QStringLiteral("The number of records. You can see it per region."));
        row("empty dimensions", R"({"measure":{"agg":"count"},"dimensions":[]})", false,
            QStringLiteral("The number of records."));

        // Ratios and formulas.
        row("formula add",
            R"({"formula":{"op":"add","left":{"object_type":"order","measure":{"agg":"count"}},
                                       "right":{"object_type":"customer","measure":{"agg":"count"}}}})",
            false, QStringLiteral("The number of order records plus the number of customer records."));
        // Each operand is a full phrase with its own article, and the operator's words go between
        // them. Only the first letter of the finished sentence is raised.
        row("formula subtract",
            R"({"formula":{"op":"subtract","left":{"measure":{"agg":"count"}},"right":{"measure":{"agg":"max","field":"x"}}}})",
            false, QStringLiteral("The number of records minus the largest x of records."));
        // Only "add" and "subtract" have words of their own here; "multiply" is worded as a
        // division.
        row("formula with another operator",
            R"({"formula":{"op":"multiply","left":{"measure":{"agg":"count"}},"right":{"measure":{"agg":"count"}}}})",
            false, QStringLiteral("The number of records divided by the number of records."));
        // "Add" is not "add", so it takes the same path as an unknown operator and reads as a
        // division.
        row("formula operator compared exactly",
            R"({"formula":{"op":"Add","left":{"measure":{"agg":"count"}},"right":{"measure":{"agg":"count"}}}})",
            false, QStringLiteral("The number of records divided by the number of records."));
        // The denominator has filters but no measure, so it yields no phrase, and a ratio with one
        // silent side is dropped whole. The root's own measure then speaks, with the root's window
        // and filters.
        row("ratio without a denominator phrase falls back to the measure",
            R"({"object_type":"order","measure":{"agg":"count"},"window":{"days":7},
                "filters":[{"field":"status","op":"eq","value":"open"}],
                "ratio":{"numerator":{"measure":{"agg":"count"}},"denominator":{"filters":[]}}})",
            false, QStringLiteral("The number of order records where status is open over the last 7 days."));
        // The numerator could be spoken alone, but half a ratio would mislead, and the root has
        // neither formula nor measure to fall back on.
        row("ratio without a denominator phrase and no measure",
            R"({"ratio":{"numerator":{"measure":{"agg":"count"}},"denominator":{"window":{"days":3}}}})", false,
            nothing);
        // When both are complete the ratio is spoken and the formula ignored. With the rows around
        // this one, the order of preference is ratio, formula, measure.
        row("ratio before formula",
            R"({"ratio":{"numerator":{"measure":{"agg":"min","field":"a"}},"denominator":{"measure":{"agg":"max","field":"b"}}},
                "formula":{"op":"add","left":{"measure":{"agg":"count"}},"right":{"measure":{"agg":"count"}}}})",
            false, QStringLiteral("The smallest a of records divided by the largest b of records."));
        // The empty numerator silences the ratio, and the formula is tried next.
        row("formula when the ratio is silent",
            R"({"ratio":{"numerator":{},"denominator":{"measure":{"agg":"count"}}},
                "formula":{"op":"subtract","left":{"measure":{"agg":"count"}},"right":{"measure":{"agg":"avg"}}}})",
            false, QStringLiteral("The number of records minus the average value per record."));
        // The root's 12 months and its filter on x are absent from the expected text. Operands
        // inherit nothing either: the denominator names no object type, so it says "records"
        // although the root says "order". The value "z" is unused because "missing" needs none.
        row("operands speak their own window and filters",
            R"({"object_type":"order","window":{"months":12},"filters":[{"field":"x","op":"exists"}],
                "ratio":{"numerator":{"object_type":"order","measure":{"agg":"count"},"window":{"months":2}},
                         "denominator":{"measure":{"agg":"count"},"filters":[{"field":"y","op":"missing","value":"z"}]}}})",
            false,
            QStringLiteral("The number of order records over the last 2 months divided by the number of records where "
                           "y is empty."));

        // Words from the workspace's business types.
        row("count with window and dimension",
            R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":12},"dimensions":["customer"]})",
            true, QStringLiteral("The number of orders over the last 12 months. You can see it per buyer."));
        // The label "Amount" is written for a heading, so its first letter is lowered in the
        // middle of a sentence.
        row("labelled field", R"({"object_type":"order","measure":{"agg":"sum","field":"amount"}})", true,
            QStringLiteral("The total amount of orders."));
        // The label "Total incl. VAT" already opens with the word for a sum, so it isn't repeated:
        // the text is "The total incl. VAT", not "The total total incl. VAT". The labelled
        // "amount" above keeps the word.
        row("field named as a total", R"({"object_type":"order","measure":{"agg":"sum","field":"total"}})", true,
            QStringLiteral("The total incl. VAT of orders."));
        // Both factors are looked up, so "price" gives "unit price". An average ends in "per" and
        // the singular noun, where the smallest and the total below end in "of" and the plural.
        row("average with times", R"({"object_type":"order","measure":{"agg":"avg","field":"price","times":"quantity"}})",
            true, QStringLiteral("The average unit price times quantity per order."));
        row("smallest with times", R"({"object_type":"order","measure":{"agg":"min","field":"price","times":"quantity"}})",
            true, QStringLiteral("The smallest unit price times quantity of orders."));
        row("total with times", R"({"object_type":"order","measure":{"agg":"sum","field":"price","times":"quantity"}})",
            true, QStringLiteral("The total unit price times quantity of orders."));
        // The plural is the label with an "s" added, and "VAT" keeps its capitals because its
        // second letter is a capital too.
        row("capitals kept", R"({"object_type":"order","measure":{"agg":"count_distinct","field":"vat_no"}})", true,
            QStringLiteral("The number of different VAT numbers."));
        // In "customer.kind" only "customer" is looked up, giving "buyer", and "kind" is used as
        // written. "region" appears solely in the duplicate order type, so its label "Wrong" must
        // not show.
        row("dimensions on the root's type",
            R"({"object_type":"order","measure":{"agg":"count"},"dimensions":["customer.kind","status","vat_no","region"]})",
            true, QStringLiteral("The number of orders. You can see it per buyer kind, status, VAT number and region."));
        // Each operand takes its words from its own object type, so the denominator says
        // "customers". The numerator's dimension "amount" is left out, because only the root's
        // dimensions make the closing sentence, and "B2B" is inserted unchanged.
        row("ratio across types, nested dimensions unspoken",
            R"({"object_type":"order","dimensions":["status"],
                "ratio":{"numerator":{"object_type":"order","measure":{"agg":"sum","field":"amount"},"dimensions":["amount"]},
                         "denominator":{"object_type":"customer","measure":{"agg":"count"},
                                        "filters":[{"field":"kind","op":"eq","value":"B2B"}]}}})",
            true,
            QStringLiteral("The total amount of orders divided by the number of customers where kind is B2B. You can see "
                           "it per status."));
        // Neither the noun nor the field is found, since no type has the key "invoice". The words
        // fall back to the keys even though other types are present.
        row("unknown object type among known ones",
            R"({"object_type":"invoice","measure":{"agg":"avg","field":"amount"}})", true,
            QStringLiteral("The average amount per invoice."));
    }

    // Compares the optionals themselves, so a row that expects nothing fails if an empty string
    // comes back.
    void describe()
    {
        QFETCH(QString, text);
        QFETCH(bool, withTypes);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(MetricDescription::describe(text, withTypes ? workspaceTypes() : QList<BusinessType>()), expected);
    }

    void describesInNorwegian()
    {
        // Must stand before the first call and must have a name, since an unnamed temporary would
        // be destroyed at the end of its own statement. It lasts until the end of the slot and so
        // covers each comparison below.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        // The field already starts with "total", so no second word for the sum is added in
        // Norwegian either. A field such as "amount" gets "Samlet" in front, as the last
        // comparison shows.
        QCOMPARE(MetricDescription::describe(exampleDefinition, {}),
                 QStringLiteral("Total excl vat for order-oppføringer der status ikke er cancelled eller refunded. "
                                "Du kan se det fordelt på customer kind."));
        // Only the sentence around them is translated: "orders", "buyer" and "status" come from
        // the workspace's names and labels and stay as they are.
        QCOMPARE(MetricDescription::describe(
                     QStringLiteral(R"({"object_type":"order","measure":{"agg":"count"},"window":{"months":12},
                                        "dimensions":["customer","status","region"]})"),
                     workspaceTypes()),
                 QStringLiteral("Antall orders de siste 12 månedene. Du kan se det fordelt på buyer, status og region."));
        // Covers forms that differ from the plural ones: a window of a single day, the singular
        // noun after an average, and a threshold of 3.
        QCOMPARE(MetricDescription::describe(
                     QStringLiteral(R"({"ratio":{"numerator":{"measure":{"agg":"avg"},"window":{"days":1}},
                                                 "denominator":{"measure":{"agg":"count_distinct","field":"customer",
                                                                           "at_least":3}}}})"),
                     {}),
                 QStringLiteral("Gjennomsnittlig verdi per oppføring det siste døgnet delt på antall ulike verdier for "
                                "customer med minst 3 oppføringer."));
        // Two filters are joined with the Norwegian "og", and "exists" has a translated phrase of
        // its own.
        QCOMPARE(MetricDescription::describe(
                     QStringLiteral(R"({"object_type":"sales_order","measure":{"agg":"sum","field":"amount"},
                                        "filters":[{"field":"a","op":"gt","value":"1"},{"field":"b","op":"exists"}]})"),
                     {}),
                 QStringLiteral("Samlet amount for sales order-oppføringer der a er mer enn 1 og b er fylt ut."));
    }

    // Many rows give both a single value and a list, which shows which of the two an operator
    // reads: "ne" must say 7 and leave out a, b and c, while "in" must do the reverse.
    void filterPhrase_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<QStringList>>("values");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> noValue;
        const std::optional<QStringList> noValues;
        const std::optional<QString> seven(QStringLiteral("7"));
        const std::optional<QStringList> abc(QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QTest::newRow("ne") << QStringLiteral("ne") << seven << abc << QStringLiteral("sales channel isn't 7");
        QTest::newRow("in") << QStringLiteral("in") << seven << abc << QStringLiteral("sales channel is a, b or c");
        // A single value takes no joining word.
        QTest::newRow("in, one value") << QStringLiteral("in") << noValue
                                       << std::optional(QStringList {QStringLiteral("web")})
                                       << QStringLiteral("sales channel is web");
        QTest::newRow("not_in") << QStringLiteral("not_in") << seven << abc
                                << QStringLiteral("sales channel isn't a, b or c");
        QTest::newRow("not_in without values") << QStringLiteral("not_in") << seven << noValues
                                               << QStringLiteral("sales channel isn't ");
        QTest::newRow("gt") << QStringLiteral("gt") << seven << abc << QStringLiteral("sales channel is more than 7");
        QTest::newRow("gte") << QStringLiteral("gte") << seven << noValues
                             << QStringLiteral("sales channel is at least 7");
        QTest::newRow("lt") << QStringLiteral("lt") << seven << noValues << QStringLiteral("sales channel is less than 7");
        QTest::newRow("lte") << QStringLiteral("lte") << seven << noValues << QStringLiteral("sales channel is at most 7");
        // The list is no substitute for a missing single value, so a, b and c stay out of the
        // phrase.
        QTest::newRow("lt without value") << QStringLiteral("lt") << noValue << abc
                                          << QStringLiteral("sales channel is less than ");
        // Both presence checks ignore the value and the list, even when a row supplies them.
        QTest::newRow("exists") << QStringLiteral("exists") << seven << abc << QStringLiteral("sales channel is filled in");
        QTest::newRow("missing") << QStringLiteral("missing") << seven << abc << QStringLiteral("sales channel is empty");
        QTest::newRow("eq") << QStringLiteral("eq") << seven << abc << QStringLiteral("sales channel is 7");
        // Operators are compared exactly and an unknown one is worded as equality, so "GT" reads
        // "is 7" and not "is more than 7".
        QTest::newRow("op in another case") << QStringLiteral("GT") << seven << noValues
                                            << QStringLiteral("sales channel is 7");
        // Values are inserted as written, never re-read as placeholders.
        QTest::newRow("value with a placeholder") << QStringLiteral("ne") << std::optional(QStringLiteral("%1 %2"))
                                                  << noValues << QStringLiteral("sales channel isn't %1 %2");
    }

    void filterPhrase()
    {
        QFETCH(QString, op);
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<QStringList>, values);
        QFETCH(QString, expected);
        // Filled by position, so the order of the members matters: field, operator, single value,
        // list. The field isn't among those of order, so its words come from the key.
        const Filter filter {QStringLiteral("sales_channel"), op, value, values};
        QCOMPARE(MetricDescription::filterPhrase(filter, QStringLiteral("order"), workspaceTypes()), expected);
    }

    void fieldLabel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QString>>("objectType");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> order(QStringLiteral("order"));
        const std::optional<QString> customer(QStringLiteral("customer"));
        const std::optional<QString> none;
        QTest::newRow("label") << QStringLiteral("amount") << order << QStringLiteral("amount");
        QTest::newRow("label with capitals") << QStringLiteral("vat_no") << order << QStringLiteral("VAT number");
        // "customer" is found on order and becomes "buyer"; "kind" is not looked up on the
        // customer type.
        QTest::newRow("only the first piece is looked up") << QStringLiteral("customer.kind") << order
                                                           << QStringLiteral("buyer kind");
        // Only the first piece is lowered. Later ones merely trade underscores for spaces, so
        // "Kind_Name" becomes "Kind Name".
        QTest::newRow("further pieces keep their case") << QStringLiteral("customer.Kind_Name") << order
                                                        << QStringLiteral("buyer Kind Name");
        QTest::newRow("key not among the fields") << QStringLiteral("sales_channel") << order
                                                  << QStringLiteral("sales channel");
        QTest::newRow("field of another type") << QStringLiteral("amount") << customer << QStringLiteral("amount");
        // Finding order stops the search for a type, even when the field is missing from it.
        // Otherwise the duplicate would supply "Wrong".
        QTest::newRow("first type with the key") << QStringLiteral("region") << order << QStringLiteral("region");
        // Without an object type no label can be found, so the key itself is used and not "buyer".
        QTest::newRow("no object type") << QStringLiteral("customer") << none << QStringLiteral("customer");
        // The underscore becomes a space and just the first letter of the whole is lowered, which
        // leaves "Amount" with its capital.
        QTest::newRow("unknown key lower-cased") << QStringLiteral("Net_Amount") << none << QStringLiteral("net Amount");
        QTest::newRow("unknown key in capitals") << QStringLiteral("VAT_rate") << none << QStringLiteral("VAT rate");
        // Splitting at the dots gives empty pieces at both ends and in the middle; keeping them
        // would leave stray spaces in the label.
        QTest::newRow("empty pieces dropped") << QStringLiteral(".customer..kind.") << order
                                              << QStringLiteral("buyer kind");
        // Dropping the empty pieces leaves none at all, and then the path comes back unchanged so
        // that the label isn't blank.
        QTest::newRow("only dots") << QStringLiteral("..") << order << QStringLiteral("..");
        QTest::newRow("empty") << QString() << order << QString();
    }

    void fieldLabel()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<QString>, objectType);
        QFETCH(QString, expected);
        QCOMPARE(MetricDescription::fieldLabel(path, objectType, workspaceTypes()), expected);
    }

    // A missing object type gives the generic noun, a known one its workspace name with the first
    // letter lowered, and an unknown one words made from its key.
    void nouns()
    {
        const auto types = workspaceTypes();
        QCOMPARE(pluralNoun(std::nullopt, types), QStringLiteral("records"));
        QCOMPARE(singularNoun(std::nullopt, types), QStringLiteral("record"));
        QCOMPARE(pluralNoun(QStringLiteral("order"), types), QStringLiteral("orders"));
        QCOMPARE(singularNoun(QStringLiteral("order"), types), QStringLiteral("order"));
        QCOMPARE(pluralNoun(QStringLiteral("sales_order"), types), QStringLiteral("sales order records"));
        QCOMPARE(singularNoun(QStringLiteral("sales_order"), types), QStringLiteral("sales order"));
        QCOMPARE(pluralNoun(QStringLiteral("Sales_order"), {}), QStringLiteral("sales order records"));
        // The second letter is a capital, so the first is kept; "Sales_order" above is lowered
        // because its second letter is small.
        QCOMPARE(singularNoun(QStringLiteral("CRM_lead"), {}), QStringLiteral("CRM lead"));
        const QList<BusinessType> acronyms {businessType("sku", "SKU", "SKUs", {})};
        QCOMPARE(pluralNoun(QStringLiteral("sku"), acronyms), QStringLiteral("SKUs"));

        // Declared halfway on purpose: the comparisons above need the English words, and those
        // below run under this locale until the slot ends.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(pluralNoun(std::nullopt, types), QStringLiteral("oppføringer"));
        QCOMPARE(singularNoun(std::nullopt, types), QStringLiteral("oppføring"));
        // Norwegian joins the key's words and the generic noun with a hyphen, where English puts a
        // space.
        QCOMPARE(pluralNoun(QStringLiteral("sales_order"), types), QStringLiteral("sales order-oppføringer"));
        // The workspace's own names are never translated.
        QCOMPARE(pluralNoun(QStringLiteral("order"), types), QStringLiteral("orders"));
    }

    // The first letter is lowered unless the character after it is a capital, which marks an
    // acronym such as VAT.
    void lowercasingFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one letter") << QStringLiteral("A") << QStringLiteral("a");
        QTest::newRow("word") << QStringLiteral("Amount") << QStringLiteral("amount");
        QTest::newRow("already lower") << QStringLiteral("amount") << QStringLiteral("amount");
        QTest::newRow("capitals kept") << QStringLiteral("VAT number") << QStringLiteral("VAT number");
        // A digit is not a capital, so the rule doesn't take "B2B" for an acronym and its first
        // letter is lowered.
        QTest::newRow("second is a digit") << QStringLiteral("B2B deals") << QStringLiteral("b2B deals");
        QTest::newRow("second is a space") << QStringLiteral("A list") << QStringLiteral("a list");
        QTest::newRow("non-Latin") << QStringLiteral("Ørsted") << QStringLiteral("ørsted");
        // Characters are what the reader sees: a combining accent belongs to its letter.
        QTest::newRow("combining accent, capital after")
            << QStringLiteral("E\u0301XPO") << QStringLiteral("E\u0301XPO");
        // The accent is a separate code unit, so the next character is "c" and not the accent. The
        // letter is lowered and its accent stays in place. In the row above the next character is
        // "X", and nothing changes.
        QTest::newRow("combining accent, lower after")
            << QStringLiteral("E\u0301cole") << QStringLiteral("e\u0301cole");
    }

    void lowercasingFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MetricDescription::lowercasingFirstLetter(text), expected);
    }

    void listJoined()
    {
        const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
        const QString andWord = QStringLiteral("and");
        QCOMPARE(MetricDescription::listJoined({}, andWord), QString());
        QCOMPARE(MetricDescription::listJoined({a}, andWord), a);
        QCOMPARE(MetricDescription::listJoined({a, b}, andWord), QStringLiteral("a and b"));
        // Repeated items are kept, and there is no comma before the last joining word.
        QCOMPARE(MetricDescription::listJoined({a, b, c, a}, QStringLiteral("or")), QStringLiteral("a, b, c or a"));
        // Empty items still hold their places, so two of them leave just the joining word and its
        // spaces.
        QCOMPARE(MetricDescription::listJoined({QString(), QString()}, andWord), QStringLiteral(" and "));
    }

    void phraseOfHandBuiltNodes()
    {
        // Records built in code may leave an operand empty; it is then silent.
        Definition node;
        // One operand is a null pointer and the other an empty definition. The null one must be
        // checked before it is followed.
        node.ratio = Ratio {nullptr, std::make_shared<const Definition>()};
        QCOMPARE(phrase(node, {}), std::nullopt);
        // The ratio stays set, so this also shows that a hand-built node falls back to its measure
        // when the ratio is silent.
        node.measure = Measure {QStringLiteral("count"), std::nullopt, std::nullopt, std::nullopt};
        // The phrase has a small first letter and no full stop, so it can be used as an operand
        // inside a longer sentence; describe gives the finished sentence both.
        QCOMPARE(phrase(node, {}), QStringLiteral("the number of records"));
    }

    void describesDeepestReadableDefinition()
    {
        // Every level of a maximal chain of formulas is spoken.
        QString text = QStringLiteral(R"({"measure":{"agg":"count"}})");
        // Counting starts at 1 because the bare measure is already one level deep. Each round
        // wraps the whole text as the right operand of a new formula, so the final depth is
        // exactly the maximum.
        for (int level = 1; level < maximumDefinitionDepth; ++level)
            text = QStringLiteral(R"({"formula":{"op":"add","left":{"measure":{"agg":"count"}},"right":%1}})").arg(text);
        const auto description = MetricDescription::describe(text, {});
        // Must come first: on failure it leaves the slot, so the empty optional isn't dereferenced
        // below.
        QVERIFY(description);
        // The search is case sensitive, so the opening "The number of records" isn't counted. A
        // depth of 3 would hold three measures and give two matches.
        QCOMPARE(description->count(QStringLiteral("the number of records")), maximumDefinitionDepth - 1);
        QVERIFY(description->startsWith(QStringLiteral("The number of records plus the number")));
    }
};

// Supplies the program's main function. The moc output is included below because a class with
// Q_OBJECT that is declared in a source file needs its meta-object code compiled there, after the
// class.
WENLO_TEST_MAIN(TestMetricDescription)
#include "tst_metricdescription.moc"
