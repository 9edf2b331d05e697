/*
 * Checks how ids of entries and objects are read from links of the app's own scheme, and how
 * citations are collected from Markdown. A link on its own is read leniently in case and in what
 * trails it, but strictly in the form of the id. Collecting from text yields an entry once, under
 * the first title given, in the order of appearance. The text that asks for such links is checked
 * by its key phrases.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/Citations.h"

#include <QtTest>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both ids contain a hex letter, so toUpper really changes them and the rows on case prove
// something.
const QString id1 = u"0000000a-0000-4000-8000-000000000001"_s;
const QString id2 = u"0000000b-0000-4000-8000-000000000002"_s;

QUuid uuidOf(const QString &text)
{
    return QUuid(text);
}

} // namespace

class TestCitations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the expected result of both readers, so an entry link must also be refused as
    // an object link, and the other way round.
    void readLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<QUuid>>("entry");
        QTest::addColumn<std::optional<QUuid>>("object");
        const auto none = std::optional<QUuid>();
        const auto one = std::optional(uuidOf(id1));

        QTest::newRow("entry") << u"wenlo://entry/"_s + id1 << one << none;
        QTest::newRow("object") << u"wenlo://object/"_s + id1 << none << one;
        // A link on its own may be in any case. Links inside a text are stricter, see "upper-case
        // scheme not matched" in extract_data.
        QTest::newRow("upper case throughout") << u"WENLO://ENTRY/"_s + id1.toUpper() << one << none;
        QTest::newRow("trailing slash") << u"wenlo://entry/"_s + id1 + u'/' << one << none;
        QTest::newRow("query and fragment ignored") << u"wenlo://object/"_s + id1 + u"?a=1#b"_s << none << one;
        QTest::newRow("second path piece") << u"wenlo://entry/"_s + id1 + u"/more"_s << none << none;
        // Without the two slashes "entry" belongs to the path and there is no host to tell entries
        // from objects.
        QTest::newRow("no host") << u"wenlo:entry/"_s + id1 << none << none;
        // %30 stands for "0", the first digit of the id, so decoding would give a valid id. The
        // link has to be refused as written.
        QTest::newRow("percent-encoded id") << u"wenlo://entry/%30"_s + id1.mid(1) << none << none;
        QTest::newRow("percent-encoded host") << u"wenlo://%65ntry/"_s + id1 << none << none;
        QTest::newRow("other scheme") << u"https://entry/"_s + id1 << none << none;
        // remove changes a string in place, hence the copy of the constant.
        QTest::newRow("no hyphens") << u"wenlo://entry/"_s + QString(id1).remove(u'-') << none << none;
        // QUuid itself accepts an id in braces, so refusing this takes a check of the form besides
        // the conversion.
        QTest::newRow("braces") << u"wenlo://entry/{"_s + id1 + u'}' << none << none;
        QTest::newRow("not a link") << u"wenlo://entry/ "_s + id1 << none << none;
        QTest::newRow("empty") << QString() << none << none;
    }

    void readLinks()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<QUuid>, entry);
        QFETCH(std::optional<QUuid>, object);
        QCOMPARE(Citations::entryID(link), entry);
        QCOMPARE(Citations::objectID(link), object);
    }

    void entryURLRoundTrips()
    {
        const QUuid id = uuidOf(id2);
        const QUrl url = Citations::entryURL(id);
        // The id is written in lower case and without the braces that QUuid adds by default; with
        // them entryID would refuse the link.
        QCOMPARE(url.toString(), u"wenlo://entry/"_s + id2);
        QCOMPARE(Citations::entryID(url.toString()), id);
    }

    void extract_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Citation>>("citations");
        const QUuid one = uuidOf(id1);
        const QUuid two = uuidOf(id2);

        QTest::newRow("none") << u"Nothing cited. [a](https://example.com)"_s << QList<Citation> {};
        // The larger id comes first in the text, so this order can't come from sorting by id.
        QTest::newRow("two in order") << u"See [Pricing](wenlo://entry/"_s + id2 + u") and [Crew](wenlo://entry/"_s
                + id1 + u")."_s << QList<Citation> { { two, u"Pricing"_s }, { one, u"Crew"_s } };
        // Ids are compared by value, so the upper-case one is the same entry, and its title is
        // dropped with it.
        QTest::newRow("first title wins") << u"[First](wenlo://entry/"_s + id1 + u") [Second](wenlo://entry/"_s
                + id1.toUpper() + u')' << QList<Citation> { { one, u"First"_s } };
        QTest::newRow("title trimmed") << u"[  Pricing\t](wenlo://entry/"_s + id1 + u')'
                                       << QList<Citation> { { one, u"Pricing"_s } };
        // A blank title still makes a citation, just with an empty title.
        QTest::newRow("title of spaces") << u"[   ](wenlo://entry/"_s + id1 + u')' << QList<Citation> { { one, {} } };
        // The title runs from an earlier bracket and may hold further ones: of "a [b [c]" it is "b
        // [c", not "c".
        QTest::newRow("stray bracket") << u"a [b [c](wenlo://entry/"_s + id1 + u')'
                                       << QList<Citation> { { one, u"b [c"_s } };
        QTest::newRow("upper-case scheme not matched") << u"[a](WENLO://ENTRY/"_s + id1 + u')' << QList<Citation> {};
        // 32 hex digits and four zeros make 36 characters, the right length for an id, but the
        // hyphens are missing.
        QTest::newRow("no hyphens skipped")
            << u"[a](wenlo://entry/"_s + QString(id1).remove(u'-') + u"0000)"_s << QList<Citation> {};
        QTest::newRow("blank before parenthesis") << u"[a] (wenlo://entry/"_s + id1 + u')' << QList<Citation> {};
        QTest::newRow("line feed in the text") << u"[a\nb](wenlo://entry/"_s + id1 + u')' << QList<Citation> {};
        QTest::newRow("objects are not citations") << u"[a](wenlo://object/"_s + id1 + u')' << QList<Citation> {};
        // 36 hyphens have the length of an id without being one. The search has to go on after the
        // refused link.
        QTest::newRow("bad one does not hide the next") << u"[x](wenlo://entry/"_s + QString(36, u'-')
                + u") [y](wenlo://entry/"_s + id2 + u')' << QList<Citation> { { two, u"y"_s } };
    }

    void extract()
    {
        QFETCH(QString, text);
        QFETCH(QList<Citation>, citations);
        QCOMPARE(Citations::extract(text), citations);
    }

    void extractIsLinearOnBrackets()
    {
        // A long line of openers that never close (the time-out catches a
        // quadratic scan).
        QString text(1 << 20, u'[');
        text += u"a](wenlo://entry/"_s + id1 + u')';
        // The first of the 1,048,576 brackets opens the link, so the title is the other 1,048,575
        // and the "a".
        QCOMPARE(Citations::extract(text), (QList<Citation> { { uuidOf(id1), QString((1 << 20) - 1, u'[') + u'a' } }));
        // Again about a million characters, now of link starts that break off right after the
        // parenthesis.
        QVERIFY(Citations::extract(u"[a]("_s.repeated(1 << 18)).isEmpty());
    }

    void instructions()
    {
        const QString text = Citations::instructions();
        // The instructions have to stay a single line. Below, just fragments are compared, so the
        // wording between them can change freely.
        QVERIFY(!text.contains(u'\n'));
        QVERIFY(text.startsWith(u"In this app, answers link what they rely on. Cite every entry inline"_s));
        QVERIFY(text.contains(u"like [Crew handbook](https://"_s));
        QVERIFY(text.contains(u"/...), and each customer"_s));
        QVERIFY(text.contains(u"say \"Wenlo has nothing on that yet\" and offer"_s));
        QVERIFY(text.endsWith(u"Use Markdown tables for comparisons; keep them short."_s));
    }

    void equalityAndHash()
    {
        const Citation a { uuidOf(id1), u"A"_s };
        QCOMPARE(a, (Citation { uuidOf(id1), u"A"_s }));
        // Both hashes use the same seed; with different seeds equal values may differ.
        QCOMPARE(qHash(a, 2), qHash(Citation { uuidOf(id1), u"A"_s }, 2));
        // The id is the same, so the title alone makes the two unequal.
        QVERIFY(a != (Citation { uuidOf(id1), u"B"_s }));
    }
};

WENLO_TEST_MAIN(TestCitations)
#include "tst_citations.moc"
