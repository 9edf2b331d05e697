/*
 * Checks small helpers for enum names, hashing, strict parsing of decimals and UUIDs, counting of
 * characters, and formatting by locale. Most tests are tables of input and expected text. The
 * formatters get their locale as an argument, and the date ones also their time zone, so the
 * expected strings do not depend on the machine's own settings. One test changes the process-wide
 * numeric locale and puts it back, and another formats dates from several threads at once.
 */
#include "TestSupport.h"

#include "WenloKit/Support/Decimal.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Hashing.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QtTest>

#include <clocale>
#include <thread>

using namespace wenlo;

namespace {

// A small enum of its own. The wire name dark_blue differs from the identifier darkBlue, so a
// result can be traced to the table.
enum class Colour { red, darkBlue };

// The unnamed parameter serves only to select this overload by type. It has to stay in the same
// namespace as Colour so that the enum templates can find it through their argument.
constexpr auto enumTable(Colour)
{
    return std::array {EnumName {Colour::red, QStringView(u"red")},
                       EnumName {Colour::darkBlue, QStringView(u"dark_blue")}};
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enumNames()
    {
        QCOMPARE(wireString(Colour::darkBlue), QStringLiteral("dark_blue"));
        QCOMPARE(fromWireName<Colour>(u"red"), Colour::red);
        // Names are matched exactly, so a capital letter or an empty text gives no value rather
        // than a default.
        QCOMPARE(fromWireName<Colour>(u"Red"), std::nullopt);
        QCOMPARE(fromWireName<Colour>(u""), std::nullopt);
        // The cases come back in the order of the table's entries.
        QCOMPARE(allCases<Colour>(), (QList<Colour> {Colour::red, Colour::darkBlue}));
    }

    void hashingFollowsEquality()
    {
        // The two maps are equal although they are filled in opposite orders and y is -0.0 in one
        // and 0.0 in the other. Those zeros compare equal but differ in their bits, so a hash over
        // raw bytes or in iteration order could break the rule that equal values hash alike.
        QHash<QString, double> a {{QStringLiteral("x"), 1.0}, {QStringLiteral("y"), -0.0}};
        QHash<QString, double> b;
        b.insert(QStringLiteral("y"), 0.0);
        b.insert(QStringLiteral("x"), 1.0);
        QCOMPARE(hashAll(0, a), hashAll(0, b));
        QCOMPARE(hashAll(7, std::optional<QString> {}), hashAll(7, std::optional<QString> {}));
        // An absent string and a present but empty one are different values and must not hash the
        // same here.
        QVERIFY(hashAll(7, std::optional<QString> {}) != hashAll(7, std::optional<QString> {QString()}));
        // Order is ignored for maps but counts for lists.
        QVERIFY(hashAll(0, QStringList {QStringLiteral("a"), QStringLiteral("b")})
                != hashAll(0, QStringList {QStringLiteral("b"), QStringLiteral("a")}));
    }

    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("plain") << QStringLiteral("1234.56") << std::optional(1234.56);
        QTest::newRow("negative") << QStringLiteral("-2.5") << std::optional(-2.5);
        // A leading plus and an exponent are both part of the accepted form: 1e3 gives 1000.
        QTest::newRow("plus sign") << QStringLiteral("+3") << std::optional(3.0);
        QTest::newRow("exponent") << QStringLiteral("1e3") << std::optional(1000.0);
        // Refused outright, rather than read as 1 up to the comma or as 15 without it.
        QTest::newRow("comma is not a separator") << QStringLiteral("1,5") << std::optional<double>();
        QTest::newRow("grouping") << QStringLiteral("1,000.5") << std::optional<double>();
        // The whole text must be a number; surrounding space is not trimmed and a trailing unit is
        // not cut off.
        QTest::newRow("leading space") << QStringLiteral(" 1") << std::optional<double>();
        QTest::newRow("trailing text") << QStringLiteral("12kg") << std::optional<double>();
        QTest::newRow("empty") << QString() << std::optional<double>();
        // The C function strtod() would accept both nan and 0x10, so these two rows rule out a
        // plain call to it.
        QTest::newRow("nan") << QStringLiteral("nan") << std::optional<double>();
        QTest::newRow("hex") << QStringLiteral("0x10") << std::optional<double>();
        QTest::newRow("no digits") << QStringLiteral("-.") << std::optional<double>();
    }

    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        // Qualified because inside this class the bare name means the test slot, which hides the
        // function.
        QCOMPARE(wenlo::parseDecimal(text), expected);
    }

    void parseDecimalIgnoresProcessLocale()
    {
        // QCoreApplication has set the process locale from LC_ALL; force a
        // comma-decimal one so the test means something in every run.
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        // Copied because the string returned by setlocale() may be overwritten by the next call to
        // it.
        const QByteArray saved(previous ? previous : "C");
        // A null answer leaves the locale as it was, so skipping here has nothing to restore.
        if (!std::setlocale(LC_NUMERIC, "nb_NO.UTF-8"))
            QSKIP("nb_NO.UTF-8 is not generated on this machine");
        // With a comma as decimal sign, a parser that follows the C locale would stop at the point
        // and read 1.
        QCOMPARE(wenlo::parseDecimal(u"1.5"), std::optional(1.5));
        QCOMPARE(wenlo::parseDecimal(u"1,5"), std::nullopt);
        // The setting belongs to the whole process and would otherwise carry over into the tests
        // that run after this one.
        std::setlocale(LC_NUMERIC, saved.constData());
    }

    void uuidText()
    {
        const QUuid id(QStringLiteral("6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2"));
        // Neither form has braces, which QUuid::toString() adds by default.
        QCOMPARE(uuidUpper(id), QStringLiteral("6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2"));
        QCOMPARE(uuidLower(id), QStringLiteral("6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2"));
    }

    void parseUuid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("lower") << QStringLiteral("6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2") << true;
        QTest::newRow("upper") << QStringLiteral("6F1C2B3A-0D4E-4F5A-8B6C-7D8E9FA0B1C2") << true;
        // QUuid itself reads the braced form, so this refusal has to come from the parser's own
        // check.
        QTest::newRow("braces") << QStringLiteral("{6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1c2}") << false;
        QTest::newRow("no hyphens") << QStringLiteral("6f1c2b3a0d4e4f5a8b6c7d8e9fa0b1c2") << false;
        QTest::newRow("not hex") << QStringLiteral("6f1c2b3a-0d4e-4f5a-8b6c-7d8e9fa0b1cg") << false;
        // One digit has moved across the first hyphen, giving groups of nine and three. The length
        // is still 36, so checking length and digits alone would let it pass.
        QTest::newRow("hyphen moved") << QStringLiteral("6f1c2b3a0-d4e-4f5a-8b6c-7d8e9fa0b1c2") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void parseUuid()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto id = wenlo::parseUuid(text);
        QCOMPARE(id.has_value(), valid);
        // The comparison above has just shown that the id is present, so it can be dereferenced.
        // The upper case row must come back as the same UUID in lower case.
        if (valid)
            QCOMPARE(uuidLower(*id), text.toLower());
    }

    // Counts what a reader sees as one character, not QChar units or code points.
    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("ascii") << QStringLiteral("abc") << qsizetype(3);
        QTest::newRow("combining accent") << QStringLiteral("e\u0301") << qsizetype(1);
        // Two regional indicators form one flag. Each takes two QChars, so the string's size is 4
        // while the count is 1.
        QTest::newRow("flag") << QStringLiteral("\U0001F1F3\U0001F1F4") << qsizetype(1);
        // The emoji counts as one and the four indicators after it pair up into two flags, three
        // in all. Pairing has to start after the emoji, not at the start of the text.
        QTest::newRow("flags after an emoji")
            << QStringLiteral("\U0001F389\U0001F1F3\U0001F1F4\U0001F1F8\U0001F1EA") << qsizetype(3);
        // The accent joins the flag before it, which leaves the exclamation mark as the second
        // character.
        QTest::newRow("flag with a mark") << QStringLiteral("\U0001F1F3\U0001F1F4\u0301!") << qsizetype(2);
        QTest::newRow("crlf is one") << QStringLiteral("a\r\nb") << qsizetype(3);
        QTest::newRow("empty") << QString() << qsizetype(0);
    }

    void characters()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QCOMPARE(characterCount(text), count);
        // Taking as many characters as were counted must return the whole text. If
        // leftCharacters() cut by QChar instead, the flag row with its count of 1 would keep only
        // half a surrogate pair.
        QCOMPARE(leftCharacters(text, count), text);
    }

    void trimming()
    {
        // At the end only the last space goes: the newline stops the trimming, so the tab in front
        // of it stays.
        QCOMPARE(trimmedSpacesAndTabs(u" \t a b\t\n "), QStringLiteral("a b\t\n"));
        // Here line breaks count as space too, including the Unicode paragraph separator.
        QCOMPARE(trimmed(QStringLiteral("\n a \u2029")), QStringLiteral("a"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("wholeCurrency");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("integer");
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("1,234.5") << QStringLiteral("NOK\u00a01,234.56")
                               << QStringLiteral("NOK\u00a01,235") << QStringLiteral("87%") << QStringLiteral("1,500");
        QTest::newRow("nb_NO") << QStringLiteral("nb_NO") << QStringLiteral("1\u00a0234,5")
                               << QStringLiteral("kr\u00a01\u00a0234,56") << QStringLiteral("kr\u00a01\u00a0235")
                               << QStringLiteral("87\u00a0%") << QStringLiteral("1\u00a0500");
    }

    void numbers()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        QTEST(format::decimal(1234.5, l), "decimal");
        QTEST(format::currency(1234.56, QStringLiteral("NOK"), l), "currency");
        // The last argument is the number of decimals; with 0 the amount is rounded, from 1234.56
        // to 1,235 in the English row.
        QTEST(format::currency(1234.56, QStringLiteral("NOK"), l, 0), "wholeCurrency");
        // Takes a fraction, so 0.87 becomes 87 percent.
        QTEST(format::percent(0.87, l), "percent");
        QTEST(format::integer(1500, l), "integer");
    }

    void skeletonDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("skeleton");
        QTest::addColumn<QString>("expected");
        // A skeleton names the fields wanted, and the locale decides order and punctuation: MMMd
        // gives "Mar 5" here but "5. mar." in Norwegian.
        QTest::newRow("en day") << QStringLiteral("en_US") << QStringLiteral("MMMd") << QStringLiteral("Mar 5");
        QTest::newRow("en month") << QStringLiteral("en_US") << QStringLiteral("MMMyy") << QStringLiteral("Mar 26");
        QTest::newRow("en quarter") << QStringLiteral("en_US") << QStringLiteral("QQQyy") << QStringLiteral("Q1 26");
        QTest::newRow("nb day") << QStringLiteral("nb_NO") << QStringLiteral("MMMd") << QStringLiteral("5. mar.");
        QTest::newRow("nb year") << QStringLiteral("nb_NO") << QStringLiteral("yyyy") << QStringLiteral("2026");
        // Thai would default to the Buddhist calendar (year 2569).
        QTest::newRow("th is gregorian") << QStringLiteral("th_TH") << QStringLiteral("y") << QStringLiteral("2026");
    }

    void skeletonDates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, skeleton);
        // 23:30 UTC is already the next day in Oslo.
        const auto date = test::utc("2026-03-04T23:30:00Z");
        // Oslo is one hour ahead of UTC in early March, making this 00:30 on the 5th. Formatting
        // in UTC would give the 4th and fail the day rows.
        QTEST(format::dateBySkeleton(date, skeleton, QTimeZone("Europe/Oslo"), QLocale(locale)), "expected");
    }

    void skeletonCacheIsThreadSafe()
    {
        const auto date = test::utc("2026-03-05T12:00:00Z");
        std::vector<std::thread> threads;
        // Threads count mismatches here instead of using QCOMPARE, which on failure would only
        // return from the lambda. It is atomic because all of them may add to it.
        std::atomic<int> wrong = 0;
        // Four threads with 200 rounds each make 800 calls for the same skeleton and locale, so
        // they compete for the same cached entry.
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    if (format::dateBySkeleton(date, QStringLiteral("MMMd"), QTimeZone::utc(), QLocale(QStringLiteral("en_US")))
                        != QStringLiteral("Mar 5"))
                        ++wrong;
            });
        }
        // Has to come before the count is read and before the locals captured by reference go
        // away; destroying a thread that was not joined would end the process.
        for (auto &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }

    void relativeDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        // This is 27 hours before the fixed now, yet it is worded by calendar day and not as a
        // number of hours.
        QTest::newRow("yesterday") << en << test::utc("2026-03-09T09:00:00Z") << QStringLiteral("yesterday");
        QTest::newRow("2 days ago") << en << test::utc("2026-03-08T12:00:00Z") << QStringLiteral("2 days ago");
        QTest::newRow("3 hours ago") << en << test::utc("2026-03-10T09:00:00Z") << QStringLiteral("3 hours ago");
        // Fourteen days ahead are given in weeks, the largest unit that fits.
        QTest::newRow("in 2 weeks") << en << test::utc("2026-03-24T12:00:00Z") << QStringLiteral("in 2 weeks");
        QTest::newRow("nb yesterday") << nb << test::utc("2026-03-09T09:00:00Z") << QStringLiteral("i går");
        // Norwegian has a word of its own for two days ago, so no number appears where English has
        // one.
        QTest::newRow("nb 2 days ago") << nb << test::utc("2026-03-08T12:00:00Z") << QStringLiteral("i forgårs");
        // No plural rules of its own: English forms, never "1 hours ago".
        const QString c = QStringLiteral("C");
        QTest::newRow("C 1 hour ago") << c << test::utc("2026-03-10T11:00:00Z") << QStringLiteral("1 hour ago");
        QTest::newRow("C 3 hours ago") << c << test::utc("2026-03-10T09:00:00Z") << QStringLiteral("3 hours ago");
        QTest::newRow("C 1 minute ago") << c << test::utc("2026-03-10T11:59:00Z") << QStringLiteral("1 minute ago");
    }

    void relativeDates()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, date);
        // Passed in instead of read from the clock, so the distances in the rows stay the same
        // whenever the test runs.
        const auto now = test::utc("2026-03-10T12:00:00Z");
        QTEST(format::relativeDate(date, now, QTimeZone::utc(), QLocale(locale)), "expected");
    }

    void lists()
    {
        const QStringList items {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Joining words and commas come from the locale: English puts a comma before "and",
        // Norwegian puts none before "og".
        QCOMPARE(format::list(items, QLocale(QStringLiteral("en_US"))), QStringLiteral("A, B, and C"));
        QCOMPARE(format::list(items, QLocale(QStringLiteral("nb_NO"))), QStringLiteral("A, B og C"));
    }
};

WENLO_TEST_MAIN(TestSupport)
#include "tst_support.moc"
