/*
 * Checks the figures and phrases that describe how complete and how fresh the entries of a type
 * are. Small builders make types, coverage records, health records and entries, so that a case
 * shows just the values it is about. BrainHealth::reports joins types with their records into
 * TypeHealth values, whose state and summary are then tested from tables. The remaining tests
 * cover overall completeness, staleness against a fixed present time, missing essential fields and
 * the identity of a source change.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/Coverage.h"

#include <QtTest>

#include <limits>

using namespace wenlo;

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// Everything is derived from the key and the flag, so two calls with the same arguments compare
// equal. The expected lists below rely on that.
FieldDefinition field(const char *key, bool essential = false)
{
    FieldDefinition definition;
    definition.key = str(key);
    definition.label = str(key).toUpper();
    definition.isEssential = essential;
    return definition;
}

// The order of the fields matters: reported gaps follow it.
EntityType productType()
{
    EntityType type;
    type.key = str("product");
    type.name = str("Product");
    type.pluralName = str("Products");
    type.fields = { field("name"), field("price"), field("audience") };
    return type;
}

TypeCoverage coverage(const char *typeKey, qint64 entries, qint64 complete)
{
    TypeCoverage record;
    record.typeKey = str(typeKey);
    record.entries = entries;
    record.complete = complete;
    return record;
}

// Six counts in a row share one type, so the compiler won't notice two swapped ones. Nothing
// checks that they fit together, which lets cases pass more complete entries than entries.
TypeHealth health(
    qint64 entries, qint64 complete, qint64 stale, qint64 sourcesChanged, qint64 pending, qint64 openQuestions)
{
    TypeHealth result;
    result.type = productType();
    result.entries = entries;
    result.complete = complete;
    result.stale = stale;
    result.sourcesChanged = sourcesChanged;
    result.pending = pending;
    result.openQuestions = openQuestions;
    return result;
}

// Without a verification time, lastVerifiedAt keeps its default.
Entity entryAt(const char *updatedAt, std::optional<const char *> verifiedAt)
{
    Entity entity;
    entity.updatedAt = test::utc(updatedAt);
    if (verifiedAt)
        entity.lastVerifiedAt = test::utc(*verifiedAt);
    return entity;
}

} // namespace

class TestCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reports()
    {
        TypeCoverage first = coverage("product", 5, 3);
        // Gaps in the map's order do not matter; non-positive counts and
        // unknown keys give nothing.
        first.gaps = { { str("audience"), 2 }, { str("name"), 1 }, { str("price"), 0 }, { str("colour"), 4 } };
        // A second record for the same type; the first one counts, so 99 must not show up in the
        // result.
        TypeCoverage second = coverage("product", 99, 99);
        TypeCoverage stranger = coverage("nobody", 1, 1);

        EntityType process;
        process.key = str("process");
        // The result has one report per type in the order of the types. The stranger comes first
        // among the records but belongs to no type, so it gives no report.
        const auto result = BrainHealth::reports({ productType(), process }, { stranger, first, second });

        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0].id(), str("product"));
        QCOMPARE(result[0].entries, 5);
        QCOMPARE(result[0].complete, 3);
        // Of the four gaps, price has count 0 and colour is no field of the type. The other two
        // come out in field order, name before audience.
        QCOMPARE(result[0].gaps, (QList<TypeHealth::Gap> { { field("name"), 1 }, { field("audience"), 2 } }));

        // A type without a record: all zero, no gaps, empty, only the entries phrase.
        QCOMPARE(result[1].type, process);
        QCOMPARE(result[1].entries, 0);
        QCOMPARE(result[1].openQuestions, 0);
        QVERIFY(result[1].gaps.isEmpty());
        QCOMPARE(result[1].state(), TypeHealth::State::empty);
        QCOMPARE(result[1].summary(), str("0 entries"));
    }

    void stateAndSummary_data()
    {
        QTest::addColumn<TypeHealth>("record");
        QTest::addColumn<TypeHealth::State>("state");
        QTest::addColumn<QString>("summary");

        // Drafts to review appear in the summary but don't affect the state.
        QTest::newRow("pending alone does not make it non-empty")
            << health(0, 0, 0, 0, 3, 0) << TypeHealth::State::empty << str("0 entries · 3 to review");
        // An open question does affect it, even with no entries.
        QTest::newRow("a question without entries")
            << health(0, 0, 0, 0, 0, 1) << TypeHealth::State::needsAttention << str("0 entries · 1 question");
        QTest::newRow("one complete entry") << health(1, 1, 0, 0, 0, 0) << TypeHealth::State::healthy << str("1 entry");
        // Incomplete is entries less complete, 5 - 3 = 2. Phrases keep this order, and those with
        // a zero count are left out in the other rows.
        QTest::newRow("everything")
            << health(5, 3, 1, 2, 1, 2) << TypeHealth::State::needsAttention
            << str("5 entries · 2 incomplete · 1 out of date · 2 with changed sources · 1 to review · 2 questions");
        // Here the difference is -1; the phrase is dropped rather than shown with a negative
        // number.
        QTest::newRow("more complete than entries")
            << health(2, 3, 0, 0, 0, 0) << TypeHealth::State::healthy << str("2 entries");
        QTest::newRow("stale only") << health(4, 4, 4, 0, 0, 0) << TypeHealth::State::needsAttention
                                    << str("4 entries · 4 out of date");
        // The difference of these two doesn't fit in qint64, and signed overflow is undefined in
        // C++. The entries are not zero either, so the state is not empty.
        QTest::newRow("counts beyond the range")
            << health(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, 0, 0, 0)
            << TypeHealth::State::healthy << str("-9223372036854775808 entries");
    }

    void stateAndSummary()
    {
        QFETCH(TypeHealth, record);
        QFETCH(TypeHealth::State, state);
        QFETCH(QString, summary);
        QCOMPARE(record.state(), state);
        QCOMPARE(record.summary(), summary);
    }

    void norwegianSummary()
    {
        test::LocaleScope nb(QLocale(str("nb_NO")));
        // The words for entry and question depend on the count, while "ufullstendige" is expected
        // unchanged for 1.
        QCOMPARE(health(1, 0, 0, 0, 0, 1).summary(), str("1 oppføring · 1 ufullstendige · 1 spørsmål"));
        // Numbers are written without a group separator, also in this locale.
        QCOMPARE(health(12345, 12345, 0, 3, 0, 0).summary(), str("12345 oppføringer · 3 med endrede kilder"));
    }

    void completeness()
    {
        // With no types, or no entries in them as in the next line, the result is 0 instead of a
        // division by zero.
        QCOMPARE(BrainHealth::completeness({}), 0.0);
        QCOMPARE(BrainHealth::completeness({ health(0, 0, 0, 0, 0, 0), health(0, 2, 0, 0, 0, 0) }), 0.0);
        // The counts are summed before dividing: (1 + 1) / (3 + 1) = 0.5. The mean of the two
        // shares, 1/3 and 1, would be about 0.67.
        QCOMPARE(BrainHealth::completeness({ health(3, 1, 0, 0, 0, 0), health(1, 1, 0, 0, 0, 0) }), 0.5);
    }

    void isStale_data()
    {
        QTest::addColumn<Entity>("entity");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<bool>("stale");

        // now is 2026-03-31T00:00:00Z; 30 days before is 2026-03-01T00:00:00Z.
        QTest::newRow("exactly the limit") << entryAt("2026-03-01T00:00:00Z", std::nullopt) << qint64(30) << false;
        QTest::newRow("one second more") << entryAt("2026-02-28T23:59:59Z", std::nullopt) << qint64(30) << true;
        // Half a second past the limit is enough, so the times must not be rounded to whole
        // seconds or days before comparing.
        QTest::newRow("a fraction of a second more")
            << entryAt("2026-02-28T23:59:59.500Z", std::nullopt) << qint64(30) << true;
        // The later of the two times counts, whichever it is; 10 March is 21 days before now.
        QTest::newRow("verified before the update: the update counts")
            << entryAt("2026-03-10T00:00:00Z", "2026-01-01T00:00:00Z") << qint64(30) << false;
        QTest::newRow("verified after the update: the verification counts")
            << entryAt("2026-01-01T00:00:00Z", "2026-03-10T00:00:00Z") << qint64(30) << false;
        // The later time, 2 January, is 88 days back and over the limit of 30.
        QTest::newRow("verified long ago, updated long ago")
            << entryAt("2026-01-01T00:00:00Z", "2026-01-02T00:00:00Z") << qint64(30) << true;
        QTest::newRow("zero days, a moment ago") << entryAt("2026-03-30T23:59:59Z", std::nullopt) << qint64(0) << true;
        QTest::newRow("zero days, now") << entryAt("2026-03-31T00:00:00Z", std::nullopt) << qint64(0) << false;
        // Turning this many days into seconds would overflow. The limit must not wrap round to a
        // later date, which would make the entry stale.
        QTest::newRow("days beyond the range")
            << entryAt("1970-01-01T00:00:00Z", std::nullopt) << std::numeric_limits<qint64>::max() << false;
    }

    void isStale()
    {
        QFETCH(Entity, entity);
        QFETCH(qint64, days);
        QFETCH(bool, stale);
        QCOMPARE(BrainHealth::isStale(entity, days, test::utc("2026-03-31T00:00:00Z")), stale);
    }

    void missingEssentials()
    {
        EntityType type;
        type.fields = { field("summary", true), field("price", true), field("tags", true), field("note"),
            field("audience", true), field("examples", true) };

        Entity entity;
        // Blank text and an empty list of examples count as missing. The number 0 and a list
        // holding one empty string count as filled in, and audience has no value at all.
        entity.fields = { { str("summary"), FieldValue::text(str(" \n\t")) }, { str("price"), FieldValue::number(0) },
            { str("tags"), FieldValue::list({ QString() }) }, { str("examples"), FieldValue::examples({}) } };
        QCOMPARE(BrainHealth::missingEssentials(entity, type),
            (QList<FieldDefinition> { field("summary", true), field("audience", true), field("examples", true) }));

        // With no fields set, the five essential ones are returned in the type's order; note is
        // not essential and stays out.
        QCOMPARE(BrainHealth::missingEssentials(Entity {}, type),
            (QList<FieldDefinition> { field("summary", true), field("price", true), field("tags", true),
                field("audience", true), field("examples", true) }));
    }

    void sourceChange()
    {
        SourceChange change { QUuid(str("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")), str("Refunds"), str("policy"),
            test::uuid(12), str("Handbook"), std::nullopt, test::utc("2026-03-01T00:00:00Z"), true };
        // The id joins the two UUIDs with a slash in upper case, though the first was given in
        // lower case.
        QCOMPARE(change.id(), str("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE/00000000-0000-4000-8000-000000000012"));
        SourceChange same = change;
        // Equal values must hash alike under the same seed.
        QCOMPARE(qHash(same, 3), qHash(change, 3));
        // The removed flag is the single difference, so this shows that equality takes it into
        // account.
        same.removed = false;
        QVERIFY(same != change);
    }
};

WENLO_TEST_MAIN(TestCoverage)
#include "tst_coverage.moc"
