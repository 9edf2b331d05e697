/*
 * Checks the entry model: the preview line of an Entity, grouping entries by a field, the texts
 * and choices for visibility, wire names, and calendar days. The grouping and preview tests share
 * one contact type and small builders, and describe() flattens groups into strings so that one
 * comparison covers titles, members and order. Texts and sort order follow the current locale, so
 * the Norwegian checks run under a LocaleScope, and English results are taken before it opens.
 * Most tests are tables, with rows filled by the slot ending in _data.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/Entity.h"

#include <QtTest>

using namespace wenlo;

namespace {

FieldValue text(const char *value)
{
    return FieldValue::text(QString::fromUtf8(value));
}

// The label is just the key. The kind matters to previews and the suggestions to group order.
FieldDefinition definition(const char *key, FieldKind kind = FieldKind::text, QStringList suggestions = {})
{
    FieldDefinition d;
    d.key = QString::fromLatin1(key);
    d.label = d.key;
    d.kind = kind;
    d.suggestions = std::move(suggestions);
    return d;
}

// A contact type: a link first, then name and notes; grouped by region.
EntityType contactType()
{
    EntityType type;
    type.key = QStringLiteral("contact");
    // The order counts twice: preview() walks the fields in this order, and
    // groupEntriesSuggestionOrder() reaches "region" as fields[3]. Add new fields at the end.
    type.fields = {definition("link", FieldKind::url), definition("name"), definition("notes", FieldKind::longtext),
                   definition("region", FieldKind::text, {QStringLiteral("North"), QStringLiteral("South")})};
    type.groupBy = QStringLiteral("region");
    return type;
}

Entity entry(const char *title, FieldValues fields = {})
{
    Entity e;
    // A version 5 UUID is computed from its input, so the same title gives the same id in every
    // run. Two entries with one title would share an id, so keep titles distinct within a list.
    e.id = QUuid::createUuidV5(QUuid(), QString::fromUtf8(title));
    e.typeKey = QStringLiteral("contact");
    e.title = QString::fromUtf8(title);
    e.fields = std::move(fields);
    return e;
}

Entity inRegion(const char *title, FieldValue region)
{
    return entry(title, {{QStringLiteral("region"), std::move(region)}});
}

// "Title: entry, entry" per group, "-" for the group without a title.
QStringList describe(const QList<EntityGroup> &groups)
{
    // A group whose title really was "-" would look like the one without a title, so no test value
    // should be "-".
    QStringList lines;
    for (const auto &group : groups) {
        QStringList titles;
        for (const auto &e : group.entities)
            titles.append(e.title);
        lines.append(group.title.value_or(QStringLiteral("-")) + QStringLiteral(": ") + titles.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace

class TestEntity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview is the first non-empty text found, walking the type's fields in order or,
    // without a type, the keys by code point. In the last row, U+1F600 is stored as the units D83D
    // DE00, and D83D is below FF5E. Sorting by QString's own operator would therefore give "emoji"
    // instead of "tilde".
    void preview_data()
    {
        QTest::addColumn<FieldValues>("fields");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<std::optional<QString>>("preview");
        const QString link = QStringLiteral("link");
        const QString name = QStringLiteral("name");
        const QString notes = QStringLiteral("notes");
        using P = std::optional<QString>;

        // Only an empty text is passed over. Blanks are not trimmed, unlike in groupValue(), so
        // three spaces beat the notes.
        QTest::newRow("spaces are a preview") << FieldValues {{name, text("   ")}, {notes, text("Notes")}} << true
                                              << P(QStringLiteral("   "));
        QTest::newRow("line feed becomes a space") << FieldValues {{name, text("two\nwords")}} << true
                                                   << P(QStringLiteral("two words"));
        // Each line feed becomes one space and is not merged with its neighbour: "\r\n" turns into
        // "\r " and "\n\n" into two spaces. The line separator U+2028 is left alone.
        QTest::newRow("only line feeds change") << FieldValues {{name, text("a\r\nb\u2028c\n\nd")}} << true
                                                << P(QStringLiteral("a\r b\u2028c  d"));
        QTest::newRow("empty text skipped") << FieldValues {{name, text("")}, {notes, text("Long notes")}} << true
                                            << P(QStringLiteral("Long notes"));
        // The value is ordinary text. It is the url kind in the type's definition that rules it
        // out, although "link" comes first.
        QTest::newRow("link skipped with type") << FieldValues {{link, text("https://a.example")}, {name, text("Ann")}}
                                                << true << P(QStringLiteral("Ann"));
        // With no type there is no kind to check, so "link" wins by sorting before "name".
        QTest::newRow("link can preview without type")
            << FieldValues {{link, text("https://a.example")}, {name, text("Ann")}} << false
            << P(QStringLiteral("https://a.example"));
        // Values that are not text are passed over, never converted, so 3 does not become "3".
        QTest::newRow("numbers and lists give none")
            << FieldValues {{name, FieldValue::number(3)}, {notes, FieldValue::list({QStringLiteral("x")})}} << true
            << P();
        QTest::newRow("examples give none")
            << FieldValues {{name, FieldValue::examples({{QStringLiteral("do"), QStringLiteral("don't")}})}} << false
            << P();
        // With a type, only the keys it defines are looked at, so a stray field cannot show up.
        QTest::newRow("undefined key ignored with type") << FieldValues {{QStringLiteral("extra"), text("Hidden")}}
                                                         << true << P();
        QTest::newRow("undefined key used without type") << FieldValues {{QStringLiteral("extra"), text("Shown")}}
                                                         << false << P(QStringLiteral("Shown"));
        QTest::newRow("no fields") << FieldValues {} << false << P();
        // Without a type, keys sort by code point: capitals first.
        QTest::newRow("case-sensitive key order")
            << FieldValues {{QStringLiteral("b"), text("lower b")}, {QStringLiteral("B"), text("capital B")},
                            {QStringLiteral("a"), text("lower a")}}
            << false << P(QStringLiteral("capital B"));
        // U+FF5E sorts before U+1F600 by code point, though not by UTF-16 unit.
        QTest::newRow("code point key order")
            << FieldValues {{QStringLiteral("\U0001F600"), text("emoji")}, {QStringLiteral("\uFF5E"), text("tilde")}}
            << false << P(QStringLiteral("tilde"));
    }

    void preview()
    {
        QFETCH(FieldValues, fields);
        QFETCH(bool, withType);
        const auto e = entry("Ann", fields);
        const auto type = withType ? std::optional(contactType()) : std::nullopt;
        // The type may be passed as an optional, as a plain EntityType or not at all. All the
        // forms must give the row's expected preview.
        QTEST(e.preview(type), "preview");
        if (type)
            QTEST(e.preview(*type), "preview");
        else
            QTEST(e.preview(), "preview");
    }

    // Only text can name a group. It is trimmed at both ends first, and what is then empty counts
    // as no value.
    void groupValue_data()
    {
        QTest::addColumn<FieldValues>("fields");
        QTest::addColumn<std::optional<QString>>("value");
        const QString region = QStringLiteral("region");
        using G = std::optional<QString>;
        QTest::newRow("trimmed") << FieldValues {{region, text(" \tOslo \n")}} << G(QStringLiteral("Oslo"));
        QTest::newRow("inner spaces kept") << FieldValues {{region, text("Nord Norge")}} << G(QStringLiteral("Nord Norge"));
        QTest::newRow("blank") << FieldValues {{region, text("  \n")}} << G();
        QTest::newRow("empty") << FieldValues {{region, text("")}} << G();
        // The number 10 gives no group, whereas the text "10" does, as the grouping rows below
        // show.
        QTest::newRow("number") << FieldValues {{region, FieldValue::number(10)}} << G();
        QTest::newRow("list") << FieldValues {{region, FieldValue::list({QStringLiteral("North")})}} << G();
        QTest::newRow("missing") << FieldValues {{QStringLiteral("name"), text("North")}} << G();
    }

    void groupValue()
    {
        QFETCH(FieldValues, fields);
        QTEST(entry("Ann", fields).groupValue(contactType()), "value");
    }

    void groupValueNeedsTypeAndGroupBy()
    {
        // The entry has a usable region, so the missing type or the missing groupBy is what leaves
        // it without a value.
        const auto e = inRegion("Ann", text("North"));
        QCOMPARE(e.groupValue(), std::nullopt);
        auto type = contactType();
        type.groupBy.reset();
        QCOMPARE(e.groupValue(type), std::nullopt);
    }

    void groupEntries_data()
    {
        QTest::addColumn<QList<Entity>>("entities");
        QTest::addColumn<QStringList>("groups");

        QTest::newRow("empty list") << QList<Entity> {} << QStringList {};
        // " Oslo " and "oslo" fall together once trimmed and compared without case. The group
        // takes the trimmed spelling of its first entry, and the groups are then sorted, so Bergen
        // leads.
        QTest::newRow("first spelling names the group")
            << QList<Entity> {inRegion("A", text(" Oslo ")), inRegion("B", text("Bergen")), inRegion("C", text("oslo"))}
            << QStringList {QStringLiteral("Bergen: B"), QStringLiteral("Oslo: A, C")};
        // North and South are suggestions, so their groups come first in that order, and "south"
        // keeps its own spelling. The rest sort with digits read as numbers, so 9 comes before 10,
        // and words follow.
        QTest::newRow("suggestions first, then file-browser order")
            << QList<Entity> {inRegion("1", text("south")), inRegion("2", text("east")), inRegion("3", text("North")),
                              inRegion("4", text("10")), inRegion("5", text("9"))}
            << QStringList {QStringLiteral("North: 3"), QStringLiteral("south: 1"), QStringLiteral("9: 5"),
                            QStringLiteral("10: 4"), QStringLiteral("east: 2")};
        // None of these is a suggestion. Sorting by character code would put "alpha" last, since
        // capitals have lower codes.
        QTest::newRow("case-insensitive order")
            << QList<Entity> {inRegion("1", text("Zulu")), inRegion("2", text("alpha")), inRegion("3", text("Bravo"))}
            << QStringList {QStringLiteral("alpha: 2"), QStringLiteral("Bravo: 3"), QStringLiteral("Zulu: 1")};
        // Numbers, lists, blanks and missing fields all lack a group value. They share one group
        // without a title, which comes last and keeps the order of the input.
        QTest::newRow("ungrouped last, in list order")
            << QList<Entity> {inRegion("1", FieldValue::number(3)), inRegion("2", text("North")),
                              inRegion("3", FieldValue::list({QStringLiteral("South")})), inRegion("4", text("")),
                              inRegion("5", text(" \n")), entry("6")}
            << QStringList {QStringLiteral("North: 2"), QStringLiteral("-: 1, 3, 4, 5, 6")};
        // North is suggested too, but groups come from the entries, so it does not appear as an
        // empty group.
        QTest::newRow("unused suggestions make no group")
            << QList<Entity> {inRegion("1", text("South"))} << QStringList {QStringLiteral("South: 1")};
    }

    void groupEntries()
    {
        QFETCH(QList<Entity>, entities);
        QTEST(describe(contactType().groupEntries(entities)), "groups");
    }

    void groupEntriesInNorwegian()
    {
        // The file-browser order follows the current locale: æ, ø and å come
        // after z in Norwegian.
        const QList<Entity> entities {inRegion("1", text("Ålesund")), inRegion("2", text("Zeta")),
                                      inRegion("3", text("10")), inRegion("4", text("9"))};
        // In English, Å sorts as a kind of A and so comes before Z. Digits are read as numbers in
        // both locales.
        const QStringList english {QStringLiteral("9: 4"), QStringLiteral("10: 3"), QStringLiteral("Ålesund: 1"),
                                   QStringLiteral("Zeta: 2")};
        QCOMPARE(describe(contactType().groupEntries(entities)), english);
        // The same list is grouped again under the new locale, so the collation must be chosen per
        // call. One cached from the English call would fail the check below.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        const QStringList norwegian {QStringLiteral("9: 4"), QStringLiteral("10: 3"), QStringLiteral("Zeta: 2"),
                                     QStringLiteral("Ålesund: 1")};
        QCOMPARE(describe(contactType().groupEntries(entities)), norwegian);
    }

    void groupEntriesWithoutGroupBy()
    {
        const QList<Entity> entities {inRegion("1", text("South")), entry("2"), inRegion("3", text("North"))};
        auto type = contactType();
        type.groupBy.reset();
        // Without groupBy there is nothing to sort by: all entries land in one group in their
        // given order. South is not moved behind North, as suggestion order would do.
        const auto groups = type.groupEntries(entities);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().title, std::nullopt);
        QCOMPARE(groups.first().entities, entities);
        // A group without a title has an empty id, while a titled one uses its title, as the
        // suggestion test below shows.
        QCOMPARE(groups.first().id(), QString());
    }

    void groupEntriesSuggestionOrder()
    {
        // A groupBy key that no definition has gives no suggestion order.
        auto type = contactType();
        // The field's value still forms groups even though the type does not define the key,
        // unlike in preview(). With no suggestions to follow, the groups sort by name.
        type.groupBy = QStringLiteral("city");
        const QList<Entity> entities {entry("1", {{QStringLiteral("city"), text("South")}}),
                                      entry("2", {{QStringLiteral("city"), text("North")}})};
        QCOMPARE(describe(type.groupEntries(entities)), (QStringList {QStringLiteral("North: 2"), QStringLiteral("South: 1")}));

        // Suggestions match whatever their case; the first position counts.
        type = contactType();
        // "WEST" and "West" are the same suggestion, so it counts at position 0, ahead of "east"
        // at 1. Had the later position 2 replaced it, East would come first. "a" is not suggested
        // and goes last despite the alphabet.
        type.fields[3].suggestions = {QStringLiteral("WEST"), QStringLiteral("east"), QStringLiteral("West")};
        const QList<Entity> regions {inRegion("1", text("East")), inRegion("2", text("west")), inRegion("3", text("a"))};
        const auto groups = type.groupEntries(regions);
        QCOMPARE(describe(groups), (QStringList {QStringLiteral("west: 2"), QStringLiteral("East: 1"), QStringLiteral("a: 3")}));
        // The id follows the entry's spelling, not the suggestion's "WEST".
        QCOMPARE(groups.first().id(), QStringLiteral("west"));
    }

    // Each visibility has three texts: a short title, a caption and a full explanation. The rows
    // cover English, Norwegian and a locale without a translation.
    void visibilityTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<EntryVisibility>("visibility");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("explanation");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("company") << en << EntryVisibility::company << QStringLiteral("Anyone in the company")
                                 << QStringLiteral("Visible to anyone in the company")
                                 << QStringLiteral("Anyone in the company can see it.");
        QTest::newRow("admins") << en << EntryVisibility::admins << QStringLiteral("Admins and owners only")
                                << QStringLiteral("Visible to admins and owners only")
                                << QStringLiteral("Only admins and owners can see it.");
        QTest::newRow("only me") << en << EntryVisibility::onlyMe << QStringLiteral("Only me")
                                 << QStringLiteral("Only you can see this")
                                 << QStringLiteral("Only you can see it: not admins, not owners, not anyone else's AI "
                                                   "tools. If you leave the company, it's deleted.");
        QTest::newRow("nb admins") << QStringLiteral("nb_NO") << EntryVisibility::admins
                                   << QStringLiteral("Bare administratorer og eiere")
                                   << QStringLiteral("Synlig bare for administratorer og eiere")
                                   << QStringLiteral("Bare administratorer og eiere kan se den.");
        QTest::newRow("nb only me") << QStringLiteral("nb_NO") << EntryVisibility::onlyMe << QStringLiteral("Bare meg")
                                    << QStringLiteral("Bare du kan se dette")
                                    << QStringLiteral("Bare du kan se den: ikke administratorer, ikke eiere, ikke andres "
                                                      "AI-verktøy. Hvis du slutter i selskapet, blir den slettet.");
        // A locale without a translation gets the English texts, not empty ones or keys.
        QTest::newRow("de falls back") << QStringLiteral("de_DE") << EntryVisibility::company
                                       << QStringLiteral("Anyone in the company")
                                       << QStringLiteral("Visible to anyone in the company")
                                       << QStringLiteral("Anyone in the company can see it.");
    }

    void visibilityTexts()
    {
        QFETCH(QString, locale);
        QFETCH(EntryVisibility, visibility);
        // The braces matter. With parentheses, C++ would read this line as the declaration of a
        // function taking a QLocale, and no locale would be set.
        test::LocaleScope scope {QLocale(locale)};
        QTEST(entryVisibilityTitle(visibility), "title");
        QTEST(entryVisibilityCaption(visibility), "caption");
        QTEST(entryVisibilityExplanation(visibility), "explanation");
    }

    void visibilitySymbols()
    {
        QCOMPARE(entryVisibilitySymbolName(EntryVisibility::company), QStringLiteral("building.2"));
        QCOMPARE(entryVisibilitySymbolName(EntryVisibility::admins), QStringLiteral("lock"));
        QCOMPARE(entryVisibilitySymbolName(EntryVisibility::onlyMe), QStringLiteral("person.crop.circle"));
        // Symbols are names, never translated.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(entryVisibilitySymbolName(EntryVisibility::admins), QStringLiteral("lock"));
    }

    // The company choice comes first in all rows. Admins is added only under the restricted
    // ceiling, and only me comes last, when allowed. The comparison covers order as well as
    // content.
    void visibilityChoices_data()
    {
        using V = EntryVisibility;
        QTest::addColumn<Sensitivity>("ceiling");
        QTest::addColumn<bool>("allowsOnlyMe");
        QTest::addColumn<QList<EntryVisibility>>("choices");
        QTest::newRow("public") << Sensitivity::public_ << false << QList<V> {V::company};
        QTest::newRow("internal, only me") << Sensitivity::internal << true << QList<V> {V::company, V::onlyMe};
        QTest::newRow("restricted") << Sensitivity::restricted << false << QList<V> {V::company, V::admins};
        QTest::newRow("restricted, only me") << Sensitivity::restricted << true
                                             << QList<V> {V::company, V::admins, V::onlyMe};
    }

    void visibilityChoices()
    {
        QFETCH(Sensitivity, ceiling);
        QFETCH(bool, allowsOnlyMe);
        QTEST(entryVisibilityChoices(ceiling, allowsOnlyMe), "choices");
    }

    void wireNames()
    {
        QCOMPARE(fromWireName<VersionState>(u"approved"), VersionState::approved);
        // Wire names are matched by exact case, so neither "Approved" nor "URL" is known.
        QCOMPARE(fromWireName<VersionState>(u"Approved"), std::nullopt);
        QCOMPARE(fromWireName<EntityStatus>(u"archived"), EntityStatus::archived);
        QCOMPARE(fromWireName<Source::Kind>(u"url"), Source::Kind::url);
        QCOMPARE(fromWireName<Source::Kind>(u"URL"), std::nullopt);
        QCOMPARE(wireString(EntryVisibility::onlyMe), QStringLiteral("onlyMe"));
        // The name is written in camelCase, and the snake_case spelling is not accepted as another
        // form.
        QCOMPARE(fromWireName<EntryVisibility>(u"only_me"), std::nullopt);
        // The list must hold the cases in this order, not merely contain them.
        QCOMPARE(allCases<EntryVisibility>(),
                 (QList<EntryVisibility> {EntryVisibility::company, EntryVisibility::admins, EntryVisibility::onlyMe}));
    }

    void formatCalendarDay_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        // Half an hour past midnight UTC is a useful moment: eight hours behind, it is 16:30 the
        // day before, so a formatter that ignored the zone would be caught.
        const auto halfPastMidnight = test::utc("2026-03-01T00:30:00Z");
        QTest::newRow("utc") << halfPastMidnight << QByteArray("UTC") << QStringLiteral("2026-03-01");
        QTest::newRow("eight hours behind") << halfPastMidnight << QByteArray("America/Los_Angeles")
                                            << QStringLiteral("2026-02-28");
        QTest::newRow("fixed offset behind") << halfPastMidnight << QByteArray("UTC-08:00") << QStringLiteral("2026-02-28");
        // The opposite case: 23:30 UTC is 00:30 in Oslo, which is an hour ahead in winter, so day,
        // month and year all roll over.
        QTest::newRow("ahead") << test::utc("2026-12-31T23:30:00Z") << QByteArray("Europe/Oslo")
                               << QStringLiteral("2027-01-01");
        QTest::newRow("year padded to four digits") << test::utc("0987-06-05T12:00:00Z") << QByteArray("UTC")
                                                    << QStringLiteral("0987-06-05");
        // An invalid date gives an empty text rather than a made-up day.
        QTest::newRow("invalid date") << QDateTime() << QByteArray("UTC") << QString();
    }

    void formatCalendarDay()
    {
        QFETCH(QDateTime, date);
        QFETCH(QByteArray, zone);
        QTEST(CalendarDay::format(date, QTimeZone(zone)), "text");
    }

    // The expected value is the first instant of the day in the zone, given in UTC. In the
    // Santiago row, midnight does not exist: clocks go from UTC-4 to UTC-3 at that moment, so the
    // day starts at 01:00 local time, which is 04:00 UTC.
    void parseCalendarDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<std::optional<QDateTime>>("start");
        using D = std::optional<QDateTime>;
        const QString march1 = QStringLiteral("2026-03-01");
        QTest::newRow("utc") << march1 << QByteArray("UTC") << D(test::utc("2026-03-01T00:00:00Z"));
        // Midnight in Oslo is 23:00 UTC the day before, as the zone is an hour ahead in winter.
        // Los Angeles, eight hours behind, gives 08:00 UTC on the same day.
        QTest::newRow("Oslo") << march1 << QByteArray("Europe/Oslo") << D(test::utc("2026-02-28T23:00:00Z"));
        QTest::newRow("Los Angeles") << march1 << QByteArray("America/Los_Angeles") << D(test::utc("2026-03-01T08:00:00Z"));
        QTest::newRow("leap day") << QStringLiteral("2028-02-29") << QByteArray("UTC") << D(test::utc("2028-02-29T00:00:00Z"));
        // Clocks in Santiago jump from midnight to one o'clock on this day.
        QTest::newRow("midnight skipped") << QStringLiteral("2025-09-07") << QByteArray("America/Santiago")
                                          << D(test::utc("2025-09-07T04:00:00Z"));
        QTest::newRow("words") << QStringLiteral("1 March 2026") << QByteArray("UTC") << D();
        // Only four digits, two and two, joined by dashes, will do. The rows that follow come
        // close to that shape and must still fail.
        QTest::newRow("single digits") << QStringLiteral("2026-3-1") << QByteArray("UTC") << D();
        QTest::newRow("with time") << QStringLiteral("2026-03-01T00:00:00Z") << QByteArray("UTC") << D();
        QTest::newRow("leading blank") << QStringLiteral(" 2026-03-01") << QByteArray("UTC") << D();
        // A regular expression that ends in $ would let this through, because $ also matches
        // before a final line feed.
        QTest::newRow("trailing line feed") << QStringLiteral("2026-03-01\n") << QByteArray("UTC") << D();
        QTest::newRow("no dashes") << QStringLiteral("20260301") << QByteArray("UTC") << D();
        QTest::newRow("slashes") << QStringLiteral("2026/03/01") << QByteArray("UTC") << D();
        QTest::newRow("signed year") << QStringLiteral("+2026-03-01") << QByteArray("UTC") << D();
        QTest::newRow("five-digit year") << QStringLiteral("12026-03-01") << QByteArray("UTC") << D();
        // These are digits to Unicode, so a check such as QChar::isDigit() would accept them. Only
        // 0 to 9 are allowed.
        QTest::newRow("full-width digits") << QStringLiteral("２０２６-03-01") << QByteArray("UTC") << D();
        // The shape is right, but 2026 is not a leap year. The day must be refused, not moved on
        // to 1 March.
        QTest::newRow("no such day") << QStringLiteral("2026-02-29") << QByteArray("UTC") << D();
        QTest::newRow("month 13") << QStringLiteral("2026-13-01") << QByteArray("UTC") << D();
        QTest::newRow("empty") << QString() << QByteArray("UTC") << D();
    }

    void parseCalendarDay()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, zone);
        QFETCH(std::optional<QDateTime>, start);
        const QTimeZone timeZone(zone);
        // A zone id unknown to the system gives an invalid QTimeZone. Stopping here shows that as
        // the cause instead of a puzzling wrong date.
        QVERIFY(timeZone.isValid());
        const auto parsed = CalendarDay::parse(text, timeZone);
        QCOMPARE(parsed, start);
        if (parsed) {
            // QDateTime compares instants, so the comparison above would also accept the same
            // moment in local time. The result has to be in UTC, and that needs its own check.
            QCOMPARE(parsed->timeSpec(), Qt::UTC);
            // Parsing and formatting must undo each other in the same zone, also on the day that
            // starts at one o'clock.
            QCOMPARE(CalendarDay::format(*parsed, timeZone), text);
        }
    }
};

WENLO_TEST_MAIN(TestEntity)
#include "tst_entity.moc"
