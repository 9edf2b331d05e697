/*
 * Checks how a single business value is shown, linked, compared and hashed, and how the keys of a
 * value map are ordered for display. Most checks are tables: a _data slot adds rows of input and
 * expected text, and the slot of the same name runs once for each row. The display rows carry an
 * English and a Norwegian text and are formatted with an explicit locale and time zone, so the
 * machine's own settings do not decide the result. Yes and No are the exception, as they follow
 * the current translations, which test::LocaleScope switches.
 */
#include "TestSupport.h"

#include "WenloKit/Business/BusinessValue.h"

#include <QtTest>

using namespace wenlo;

namespace {

// The braces fill Address by position, and the last four members share one type, so two of them
// swapped would still compile and only the address rows would notice.
BusinessValue::Address address(QStringList lines, std::optional<QString> postalCode, std::optional<QString> city,
                               std::optional<QString> region, std::optional<QString> country)
{
    return {std::move(lines), std::move(postalCode), std::move(city), std::move(region), std::move(country)};
}

// Stands for "no link" in the expected column, which can then be a plain string and print readably
// when a row fails.
const QString none = QStringLiteral("<none>");

} // namespace

class TestBusinessValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayText_data()
    {
        QTest::addColumn<BusinessValue>("value");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");

        // For values that read alike in both languages. The one text fills both columns, so the
        // row fails if either locale begins to format it.
        const auto same = [](const char *name, const BusinessValue &value, const QString &text) {
            QTest::newRow(name) << value << text << text;
        };
        same("text", BusinessValue::text(QStringLiteral("1234.5")), QStringLiteral("1234.5"));
        same("choice", BusinessValue::choice(QStringLiteral("Gold")), QStringLiteral("Gold"));
        same("reference", BusinessValue::reference(QStringLiteral("INV-42")), QStringLiteral("INV-42"));

        // Norwegian groups with a no-break space and uses a decimal comma. The escapes keep
        // characters visible that would look like a plain space in the source.
        QTest::newRow("number grouped") << BusinessValue::number(QStringLiteral("1234.5")) << QStringLiteral("1,234.5")
                                        << QStringLiteral("1\u00a0234,5");
        // The Norwegian minus is U+2212, not the ASCII hyphen that the stored text uses.
        QTest::newRow("negative number") << BusinessValue::number(QStringLiteral("-0.25")) << QStringLiteral("-0.25")
                                         << QStringLiteral("\u22120,25");
        // Text that cannot be read as a number is shown as it came, not as zero or as nothing.
        same("number without digits", BusinessValue::number(QStringLiteral("ab")), QStringLiteral("ab"));
        // The server's decimal texts never use a comma, whatever the user's locale.
        same("number with a comma", BusinessValue::number(QStringLiteral("12,5")), QStringLiteral("12,5"));
        // A parser that skips leading blanks would give "12", so the kept space shows that the
        // reading is strict.
        same("number with a space", BusinessValue::number(QStringLiteral(" 12")), QStringLiteral(" 12"));

        QTest::newRow("date") << BusinessValue::date(QStringLiteral("2024-03-05")) << QStringLiteral("Mar 5, 2024")
                              << QStringLiteral("5. mar. 2024");
        // Only the year-month-day form is read as a date; other forms are shown unchanged.
        same("date in another form", BusinessValue::date(QStringLiteral("05.03.2024")), QStringLiteral("05.03.2024"));
        // A full timestamp in a date value is not cut down to its day.
        same("date with a time", BusinessValue::date(QStringLiteral("2024-03-05T10:00:00Z")),
             QStringLiteral("2024-03-05T10:00:00Z"));
        // The form is right, but February 2024 ends on the 29th. The text stays as it is and does
        // not roll over to March 1.
        same("date that does not exist", BusinessValue::date(QStringLiteral("2024-02-30")),
             QStringLiteral("2024-02-30"));

        // 13:07 UTC is 14:07 in Oslo, the zone passed in.
        QTest::newRow("date-time") << BusinessValue::dateTime(test::utc("2026-03-05T13:07:00Z"))
                                   << QStringLiteral("Mar 5, 2026, 2:07\u202fPM") << QStringLiteral("5. mar. 2026, 14:07");

        // English shows the currency code and Norwegian its own symbol, both followed by a
        // no-break space.
        QTest::newRow("money") << BusinessValue::money(QStringLiteral("1234.56"), QStringLiteral("NOK"))
                               << QStringLiteral("NOK\u00a01,234.56") << QStringLiteral("kr\u00a01\u00a0234,56");
        // The amount is filled up to two decimals, -5 becoming 5.00 with a sign. The minus stands
        // before the symbol in English and after it in Norwegian.
        QTest::newRow("money in euro") << BusinessValue::money(QStringLiteral("-5"), QStringLiteral("EUR"))
                                       << QStringLiteral("-\u20ac5.00") << QStringLiteral("\u20ac\u00a0\u22125,00");
        // An amount that cannot be read keeps its text, with the currency code after a plain
        // space.
        same("money without digits", BusinessValue::money(QStringLiteral("n/a"), QStringLiteral("EUR")),
             QStringLiteral("n/a EUR"));

        // The amount is formatted like a number, and the unit follows unchanged after a plain
        // space.
        QTest::newRow("quantity") << BusinessValue::quantity(QStringLiteral("2500.5"), QStringLiteral("kg"))
                                  << QStringLiteral("2,500.5 kg") << QStringLiteral("2\u00a0500,5 kg");
        // The space before the unit is there even when the unit is empty, so the expected text
        // ends with one.
        same("quantity without unit", BusinessValue::quantity(QStringLiteral("3"), QString()), QStringLiteral("3 "));
        same("quantity without digits", BusinessValue::quantity(QStringLiteral("some"), QStringLiteral("pcs")),
             QStringLiteral("some pcs"));

        // The phone scheme gives the same grouping that phoneText_data expects for this number.
        same("mobile phone", BusinessValue::identifier(QStringLiteral("phone"), {}, QStringLiteral("+4791234567")),
             QStringLiteral("+47 912 34 567"));
        same("org number with country",
             BusinessValue::identifier(QStringLiteral("org_no"), QStringLiteral("NO"), QStringLiteral("923456789")),
             QStringLiteral("NO 923456789"));
        // With no country there is no leading space either.
        same("org number alone", BusinessValue::identifier(QStringLiteral("org_no"), {}, QStringLiteral("923456789")),
             QStringLiteral("923456789"));
        same("vat with country",
             BusinessValue::identifier(QStringLiteral("vat"), QStringLiteral("SE"), QStringLiteral("556677889901")),
             QStringLiteral("SE 556677889901"));
        // Only organisation and VAT numbers show their country.
        same("email ignores country",
             BusinessValue::identifier(QStringLiteral("email"), QStringLiteral("NO"), QStringLiteral("ola@firma.no")),
             QStringLiteral("ola@firma.no"));
        // Schemes are compared with case, so "Phone" is an unknown scheme and its number is not
        // grouped.
        same("phone scheme is exact", BusinessValue::identifier(QStringLiteral("Phone"), {}, QStringLiteral("+4791234567")),
             QStringLiteral("+4791234567"));

        // Postal code and city form one part, "0155 Oslo", and the parts are joined with commas.
        // The missing region leaves no gap between city and country.
        same("address", BusinessValue::address(address({QStringLiteral("Storgata 1"), QStringLiteral("3. etasje")},
                                                        QStringLiteral("0155"), QStringLiteral("Oslo"), {},
                                                        QStringLiteral("Norway"))),
             QStringLiteral("Storgata 1, 3. etasje, 0155 Oslo, Norway"));
        same("address with a city alone", BusinessValue::address(address({}, {}, QStringLiteral("Bergen"), {}, {})),
             QStringLiteral("Bergen"));
        // Empty strings count like missing parts, so the result is empty and not a row of commas.
        same("address with empty parts",
             BusinessValue::address(address({QString()}, QString(), QString(), QString(), QString())), QString());
        // Without a city the postal code is a part of its own, so a comma and not a space comes
        // before the region.
        same("address with a postal code and region",
             BusinessValue::address(address({}, QStringLiteral("5003"), {}, QStringLiteral("Vestland"), {})),
             QStringLiteral("5003, Vestland"));
    }

    void displayText()
    {
        QFETCH(BusinessValue, value);
        // The date-time row depends on this zone: its 13:07 UTC must come out as 14:07.
        const QTimeZone oslo("Europe/Oslo");
        QTEST(value.displayText(QLocale(QStringLiteral("en_US")), oslo), "english");
        QTEST(value.displayText(QLocale(QStringLiteral("nb_NO")), oslo), "norwegian");
    }

    // The zones lie at UTC+14 and UTC-11. If the date were treated as midnight UTC, March 5 would
    // still be March 4, 13:00, in Pago Pago and the day shown would be wrong.
    void dateKeepsTheStoredDayInEveryZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("far east") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("far west") << QByteArray("Pacific/Pago_Pago");
    }

    void dateKeepsTheStoredDayInEveryZone()
    {
        QFETCH(QByteArray, zone);
        const auto value = BusinessValue::date(QStringLiteral("2024-03-05"));
        QCOMPARE(value.displayText(QLocale(QStringLiteral("en_US")), QTimeZone(zone)), QStringLiteral("Mar 5, 2024"));
    }

    void boolFollowsTheCurrentTranslations()
    {
        const QLocale english(QStringLiteral("en_US"));
        // These two checks need the run to begin with English translations, so they must come
        // before the switch below.
        QCOMPARE(BusinessValue::bool_(true).displayText(english), QStringLiteral("Yes"));
        QCOMPARE(BusinessValue::bool_(false).displayText(english), QStringLiteral("No"));
        // The locale argument stays English from here on, so only this scope can change the words.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        // The word comes from the user's language, not from the locale argument.
        QCOMPARE(BusinessValue::bool_(true).displayText(english), QStringLiteral("Ja"));
        QCOMPARE(BusinessValue::bool_(false).displayText(english), QStringLiteral("Nei"));
    }

    // A number is grouped when +47 is followed by exactly eight digits. A first digit of 4 or 9
    // marks a mobile, split 3-2-3, so 91234567 becomes 912 34 567; the landline row is split in
    // pairs, 22 33 44 55. The other rows come back unchanged.
    void phoneText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mobile starting with 9") << QStringLiteral("+4791234567") << QStringLiteral("+47 912 34 567");
        QTest::newRow("mobile starting with 4") << QStringLiteral("+4741234567") << QStringLiteral("+47 412 34 567");
        QTest::newRow("landline") << QStringLiteral("+4722334455") << QStringLiteral("+47 22 33 44 55");
        // Grouping a number twice must give the same text as grouping it once.
        QTest::newRow("already grouped") << QStringLiteral("+47 912 34 567") << QStringLiteral("+47 912 34 567");
        // Eight digits follow +46 here too, so the country code alone keeps the number ungrouped.
        QTest::newRow("other country") << QStringLiteral("+4681234567") << QStringLiteral("+4681234567");
        // Seven digits after +47, and ten in the next row.
        QTest::newRow("too short") << QStringLiteral("+479123456") << QStringLiteral("+479123456");
        QTest::newRow("too long") << QStringLiteral("+479123456789") << QStringLiteral("+479123456789");
        // Eight characters follow +47, so the length fits and only the letter stops the grouping.
        QTest::newRow("letter") << QStringLiteral("+4791234x67") << QStringLiteral("+4791234x67");
        // The 0047 prefix is not taken for +47.
        QTest::newRow("no plus") << QStringLiteral("004791234567") << QStringLiteral("004791234567");
        QTest::newRow("empty") << QString() << QString();
    }

    void phoneText()
    {
        QFETCH(QString, text);
        QTEST(BusinessValue::phoneText(text), "expected");
    }

    void link_data()
    {
        QTest::addColumn<BusinessValue>("value");
        QTest::addColumn<QString>("expected");
        // Leaves the country out, which none of these links need.
        const auto id = [](const char *scheme, const char *value) {
            return BusinessValue::identifier(QString::fromLatin1(scheme), {}, QString::fromLatin1(value));
        };
        QTest::newRow("email") << id("email", "ola@firma.no") << QStringLiteral("mailto:ola@firma.no");
        // The stored number, not the grouped display form.
        QTest::newRow("phone") << id("phone", "+4791234567") << QStringLiteral("tel:+4791234567");
        QTest::newRow("domain") << id("domain", "firma.no") << QStringLiteral("https://firma.no");
        // A space cannot stand in a host name, so there is no link at all instead of a broken one.
        QTest::newRow("domain with a space") << id("domain", "fir ma.no") << none;
        QTest::newRow("sku") << id("sku", "A-100") << none;
        QTest::newRow("org number") << id("org_no", "923456789") << none;
        QTest::newRow("scheme is exact") << id("Email", "ola@firma.no") << none;
        // What the text looks like does not matter: a web address held as plain text gets no link.
        QTest::newRow("text") << BusinessValue::text(QStringLiteral("https://firma.no")) << none;
        QTest::newRow("reference") << BusinessValue::reference(QStringLiteral("firma.no")) << none;
    }

    void link()
    {
        QFETCH(BusinessValue, value);
        QFETCH(QString, expected);
        const auto url = value.link();
        // A missing link becomes the marker, so that one comparison covers both outcomes.
        QCOMPARE(url ? url->toString() : none, expected);
    }

    void orderedValueKeys_data()
    {
        QTest::addColumn<BusinessValues>("values");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<QStringList>("expected");

        const auto text = BusinessValue::text(QStringLiteral("x"));
        const auto reference = BusinessValue::reference(QStringLiteral("r"));
        const BusinessValues four {{QStringLiteral("name"), {text}},
                                   {QStringLiteral("email"), {text}},
                                   {QStringLiteral("zeta"), {text}},
                                   {QStringLiteral("alpha"), {text}}};
        // The type in the test below lists email, phone, name and email again. Phone has no value
        // and the second email adds nothing, which leaves email and name, then the keys the type
        // does not know in sorted order: alpha, zeta.
        QTest::newRow("type fields first") << four << true
                                           << QStringList {QStringLiteral("email"), QStringLiteral("name"),
                                                           QStringLiteral("alpha"), QStringLiteral("zeta")};
        QTest::newRow("no type") << four << false
                                 << QStringList {QStringLiteral("alpha"), QStringLiteral("email"), QStringLiteral("name"),
                                                 QStringLiteral("zeta")};

        // name holds nothing but a reference and email an empty list, so both go although the type
        // lists them. owner stays because one of its two values is not a reference.
        const BusinessValues hidden {{QStringLiteral("name"), {reference}},
                                     {QStringLiteral("email"), {}},
                                     {QStringLiteral("owner"), {reference, text}},
                                     {QStringLiteral("Zeta"), {text}}};
        // Plain character comparison puts upper case first.
        QTest::newRow("references and empty lists left out")
            << hidden << true << QStringList {QStringLiteral("Zeta"), QStringLiteral("owner")};
        QTest::newRow("empty map") << BusinessValues {} << true << QStringList {};
    }

    void orderedValueKeys()
    {
        QFETCH(BusinessValues, values);
        QFETCH(bool, withType);
        // The type lists a field with no value and one key twice.
        BusinessType type;
        type.fields = {{QStringLiteral("email"), QStringLiteral("Email"), true},
                       {QStringLiteral("phone"), QStringLiteral("Phone"), true},
                       {QStringLiteral("name"), QStringLiteral("Name"), false},
                       {QStringLiteral("email"), QStringLiteral("Email again"), false}};
        // The namespace is needed: inside the class the bare name would find this slot and not the
        // function under test.
        QTEST(wenlo::orderedValueKeys(values, withType ? &type : nullptr), "expected");
    }

    void fieldForKey()
    {
        BusinessType type;
        type.fields = {{QStringLiteral("email"), QStringLiteral("Email"), true},
                       {QStringLiteral("email"), QStringLiteral("Second"), false}};
        // When a key is listed twice, the first field wins.
        QCOMPARE(type.field(QStringLiteral("email"))->label, QStringLiteral("Email"));
        // Keys are matched with case, and one that matches no field gives an empty optional.
        QCOMPARE(type.field(QStringLiteral("Email")), std::nullopt);
        QCOMPARE(type.field(QString()), std::nullopt);
    }

    void equalityAndHashing()
    {
        const auto text = BusinessValue::text(QStringLiteral("a"));
        const auto choice = BusinessValue::choice(QStringLiteral("a"));
        QVERIFY(text != choice); // same payload, another case
        // Unequal values may share a hash in general. This asks for more, that the case takes part
        // in the hash as well as the payload.
        QVERIFY(qHash(text) != qHash(choice));

        // One instant written in two zones.
        const auto utc = BusinessValue::dateTime(test::utc("2026-03-05T13:00:00Z"));
        // The same moment, shown as 14:00 in Oslo. Equality goes by the instant, so the hash must
        // not depend on the zone.
        const auto oslo = BusinessValue::dateTime(test::utc("2026-03-05T13:00:00Z").toTimeZone(QTimeZone("Europe/Oslo")));
        QCOMPARE(utc, oslo);
        QCOMPARE(qHash(utc), qHash(oslo));

        const auto noCountry = BusinessValue::identifier(QStringLiteral("vat"), {}, QStringLiteral("1"));
        // Here the country is present but empty, while the braces above leave it out. The two are
        // different values.
        const auto emptyCountry = BusinessValue::identifier(QStringLiteral("vat"), QString(), QStringLiteral("1"));
        QVERIFY(noCountry != emptyCountry);

        // The two maps get the same entries in opposite order, which must affect neither equality
        // nor the hash.
        BusinessValues first;
        first.insert(QStringLiteral("a"), {text});
        first.insert(QStringLiteral("b"), {choice, text});
        BusinessValues second;
        second.insert(QStringLiteral("b"), {choice, text});
        second.insert(QStringLiteral("a"), {text});
        QCOMPARE(first, second);
        QCOMPARE(hashAll(0, first), hashAll(0, second));
        // Same two values under the same key, only swapped within the list.
        second[QStringLiteral("b")] = {text, choice};
        QVERIFY(first != second); // lists keep their order
    }
};

WENLO_TEST_MAIN(TestBusinessValue)
#include "tst_businessvalue.moc"
