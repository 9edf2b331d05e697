/*
 * Tests field values and entity types: when a value is empty, when text is shown as long text,
 * what makes values equal, how field kinds map to wire names, and which changes a type reports
 * between two sets of values. Most tests feed rows from a _data slot into a partner that compares
 * result and expectation. The change tests rest on abcType(), which supplies both the type under
 * test and the definitions in the expected changes, so editing it affects both sides.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/EntityType.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace wenlo;

namespace {

FieldDefinition definition(const char *key, FieldKind kind = FieldKind::text)
{
    FieldDefinition d;
    d.key = QString::fromLatin1(key);
    d.label = d.key.toUpper();
    d.kind = kind;
    return d;
}

// A type with the fields a, b and c, in that order.
EntityType abcType()
{
    EntityType type;
    type.key = QStringLiteral("note");
    type.fields = {definition("a"), definition("b"), definition("c", FieldKind::list)};
    return type;
}

FieldValue text(const char *value)
{
    return FieldValue::text(QString::fromUtf8(value));
}

// Takes the definition from abcType(), because changes are compared with their whole definition;
// for c that includes the kind list. A key outside the type would get a plain text definition,
// which no row below uses.
FieldChange change(const char *key, FieldChange::Kind kind, std::optional<FieldValue> before,
                   std::optional<FieldValue> after)
{
    const auto type = abcType();
    for (const auto &d : type.fields)
        if (d.key == QLatin1String(key))
            return {d, kind, std::move(before), std::move(after)};
    return {definition(key), kind, std::move(before), std::move(after)};
}

QString repeated(const QString &unit, int count)
{
    QString result;
    for (int i = 0; i < count; ++i)
        result += unit;
    return result;
}

} // namespace

class TestEntityType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEmpty_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty text") << text("") << true;
        QTest::newRow("spaces and line breaks") << text(" \n\t \r\n ") << true;
        // Blank covers Unicode white space as well as ASCII: no-break space, line separator and
        // next line.
        QTest::newRow("no-break space and line separator") << text("\u00a0\u2028\u0085") << true;
        QTest::newRow("text with a word") << text("  a  ") << false;
        QTest::newRow("zero") << FieldValue::number(0) << false;
        QTest::newRow("nan") << FieldValue::number(std::nan("")) << false;
        QTest::newRow("empty list") << FieldValue::list({}) << true;
        // Lists and examples are judged by their count, not by what the items hold, so a single
        // blank item makes the value non-empty.
        QTest::newRow("list of one empty text") << FieldValue::list({QString()}) << false;
        QTest::newRow("no examples") << FieldValue::examples({}) << true;
        QTest::newRow("one blank example") << FieldValue::examples({Example {}}) << false;
    }

    void isEmpty()
    {
        QFETCH(FieldValue, value);
        QTEST(value.isEmpty(), "empty");
    }

    // Only text in a field declared as text is raised to longtext, either by more than 500
    // characters or by a line break anywhere, even at the end. Other declared kinds come back
    // unchanged.
    void showsAsLongText_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<FieldKind>("declared");
        QTest::addColumn<FieldKind>("shown");
        const QString a500 = repeated(QStringLiteral("a"), 500);
        QTest::newRow("500 characters") << FieldValue::text(a500) << FieldKind::text << FieldKind::text;
        QTest::newRow("501 characters") << FieldValue::text(a500 + u'a') << FieldKind::text << FieldKind::longtext;
        // 1,000 code units but 500 characters: e + combining acute.
        QTest::newRow("500 decomposed accents") << FieldValue::text(repeated(QStringLiteral("e\u0301"), 500))
                                                << FieldKind::text << FieldKind::text;
        // A character is what a reader sees as one. Each family is three emoji of two code units
        // plus two joiners, 8 units in all, so 4,000 code units still count as 500 characters.
        QTest::newRow("500 family emoji") << FieldValue::text(repeated(QStringLiteral("👨‍👩‍👧"), 500))
                                          << FieldKind::text << FieldKind::text;
        QTest::newRow("line feed") << text("one\ntwo") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("line feed at the end") << text("one\n") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("CR LF") << text("one\r\ntwo") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("vertical tab") << text("a\u000bb") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("form feed") << text("a\u000cb") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("next line") << text("a\u0085b") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("line separator") << text("a\u2028b") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("paragraph separator") << text("a\u2029b") << FieldKind::text << FieldKind::longtext;
        QTest::newRow("tab is no break") << text("a\tb") << FieldKind::text << FieldKind::text;
        QTest::newRow("declared longtext") << text("short") << FieldKind::longtext << FieldKind::longtext;
        // Both reasons for long text apply, 505 characters and a line feed, but the declared kind
        // wins.
        QTest::newRow("url stays url") << FieldValue::text(a500 + QStringLiteral("\nmore")) << FieldKind::url
                                       << FieldKind::url;
        QTest::newRow("number stays number") << text("1\n2") << FieldKind::number << FieldKind::number;
        // The line feed sits inside a list item, and a list is not text, so the declared kind
        // stands.
        QTest::newRow("list in a text field") << FieldValue::list({QStringLiteral("a\nb")}) << FieldKind::text
                                              << FieldKind::text;
    }

    void showsAsLongText()
    {
        QFETCH(FieldValue, value);
        QFETCH(FieldKind, declared);
        QTEST(value.showsAsLongText(declared), "shown");
    }

    void fieldValueEquality_data()
    {
        QTest::addColumn<FieldValue>("left");
        QTest::addColumn<FieldValue>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("zero and negative zero") << FieldValue::number(0.0) << FieldValue::number(-0.0) << true;
        // Numbers compare as floating-point values do: NaN differs from itself, while 0.0 equals
        // -0.0 in the row above.
        QTest::newRow("nan") << FieldValue::number(std::nan("")) << FieldValue::number(std::nan("")) << false;
        QTest::newRow("number and its text") << FieldValue::number(2) << text("2") << false;
        QTest::newRow("list order") << FieldValue::list({QStringLiteral("a"), QStringLiteral("b")})
                                    << FieldValue::list({QStringLiteral("b"), QStringLiteral("a")}) << false;
        // The kind of value is part of equality. For the same reason empty text differs from an
        // empty list below, though isEmpty() is true for both.
        QTest::newRow("list and its only text") << FieldValue::list({QStringLiteral("a")}) << text("a") << false;
        QTest::newRow("same examples")
            << FieldValue::examples({{QStringLiteral("Say hi"), QStringLiteral("Say yo")}})
            << FieldValue::examples({{QStringLiteral("Say hi"), QStringLiteral("Say yo")}}) << true;
        QTest::newRow("examples differ in don't")
            << FieldValue::examples({{QStringLiteral("Say hi"), QStringLiteral("Say yo")}})
            << FieldValue::examples({{QStringLiteral("Say hi"), QStringLiteral("Say hey")}}) << false;
        QTest::newRow("empty text and empty list") << text("") << FieldValue::list({}) << false;
    }

    void fieldValueEquality()
    {
        QFETCH(FieldValue, left);
        QFETCH(FieldValue, right);
        QFETCH(bool, equal);
        QCOMPARE(left == right, equal);
        // Equal values must hash alike, or a hash container would miss them. The critical row is
        // 0.0 and -0.0, whose bits differ, so a hash of the raw bytes would fail. Unequal values
        // may share a hash and are not checked.
        if (equal)
            QCOMPARE(qHash(left, 7), qHash(right, 7));
    }

    void fieldKindWireNames_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("wire");
        QTest::newRow("text") << FieldKind::text << QStringLiteral("text");
        QTest::newRow("longtext") << FieldKind::longtext << QStringLiteral("longtext");
        QTest::newRow("metric definition") << FieldKind::metricDefinition << QStringLiteral("metric_definition");
        QTest::newRow("trigger definition") << FieldKind::triggerDefinition << QStringLiteral("trigger_definition");
    }

    void fieldKindWireNames()
    {
        QFETCH(FieldKind, kind);
        QFETCH(QString, wire);
        // Both directions are checked, so a kind that is written out reads back as itself.
        QCOMPARE(wireString(kind), wire);
        QCOMPARE(fromWireName<FieldKind>(wire), kind);
    }

    void fieldKindFromUnknownText()
    {
        // Adding a kind changes this count, and adding it at the end also changes the last case,
        // so these two lines must be updated with the enum.
        QCOMPARE(allCases<FieldKind>().size(), 11);
        QCOMPARE(allCases<FieldKind>().last(), FieldKind::triggerDefinition);
        // Matching is exact: a capital letter, the enumerator's own spelling or a near miss gives
        // nullopt.
        QCOMPARE(fromWireName<FieldKind>(u"Text"), std::nullopt);
        QCOMPARE(fromWireName<FieldKind>(u"metricDefinition"), std::nullopt);
        QCOMPARE(fromWireName<FieldKind>(u"long_text"), std::nullopt);
    }

    // Empty values count as absent on both sides, and that decides the kind: absent to present is
    // added, the reverse is removed, and two differing present values are modified. The absent
    // side is reported as nullopt, even where a blank text was stored.
    void fieldChanges_data()
    {
        using K = FieldChange::Kind;
        QTest::addColumn<FieldValues>("before");
        QTest::addColumn<FieldValues>("after");
        QTest::addColumn<QList<FieldChange>>("changes");
        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        const QString c = QStringLiteral("c");

        QTest::newRow("nothing") << FieldValues {} << FieldValues {} << QList<FieldChange> {};
        QTest::newRow("same values") << FieldValues {{a, text("x")}, {c, FieldValue::list({a})}}
                                     << FieldValues {{c, FieldValue::list({a})}, {a, text("x")}} << QList<FieldChange> {};
        // Values are compared untrimmed, so a single trailing space is a modification.
        QTest::newRow("trailing space") << FieldValues {{a, text("Oslo")}} << FieldValues {{a, text("Oslo ")}}
                                        << QList<FieldChange> {change("a", K::modified, text("Oslo"), text("Oslo "))};
        QTest::newRow("empty text to nothing") << FieldValues {{a, text("")}} << FieldValues {} << QList<FieldChange> {};
        QTest::newRow("blank text to text") << FieldValues {{a, text(" \n")}} << FieldValues {{a, text("Hi")}}
                                            << QList<FieldChange> {change("a", K::added, std::nullopt, text("Hi"))};
        QTest::newRow("list to empty list")
            << FieldValues {{c, FieldValue::list({a})}} << FieldValues {{c, FieldValue::list({})}}
            << QList<FieldChange> {change("c", K::removed, FieldValue::list({a}), std::nullopt)};
        QTest::newRow("number to text") << FieldValues {{b, FieldValue::number(2)}} << FieldValues {{b, text("2")}}
                                        << QList<FieldChange> {change("b", K::modified, FieldValue::number(2), text("2"))};
        QTest::newRow("zero to negative zero") << FieldValues {{b, FieldValue::number(0.0)}}
                                               << FieldValues {{b, FieldValue::number(-0.0)}} << QList<FieldChange> {};
        // Only keys that the type defines are reported, so zz is ignored although its text
        // differs.
        QTest::newRow("undefined key") << FieldValues {{QStringLiteral("zz"), text("old")}}
                                       << FieldValues {{QStringLiteral("zz"), text("new")}} << QList<FieldChange> {};
        // b is equal on both sides and yields nothing; a exists only after and c only before,
        // which gives one addition and one removal.
        QTest::newRow("added, unchanged, removed")
            << FieldValues {{b, text("same")}, {c, FieldValue::list({a})}}
            << FieldValues {{a, text("new")}, {b, text("same")}}
            << QList<FieldChange> {change("a", K::added, std::nullopt, text("new")),
                                   change("c", K::removed, FieldValue::list({a}), std::nullopt)};
        // Both sides name c first, but the result runs a, b, c as the type does.
        QTest::newRow("in the type's order")
            << FieldValues {{c, FieldValue::list({a})}, {a, text("1")}}
            << FieldValues {{c, FieldValue::list({b})}, {a, text("2")}, {b, text("3")}}
            << QList<FieldChange> {change("a", K::modified, text("1"), text("2")),
                                   change("b", K::added, std::nullopt, text("3")),
                                   change("c", K::modified, FieldValue::list({a}), FieldValue::list({b}))};
    }

    void fieldChanges()
    {
        QFETCH(FieldValues, before);
        QFETCH(FieldValues, after);
        QTEST(abcType().fieldChanges(before, after), "changes");
    }

    // Help and suggestions are set so that a definition rebuilt from the key alone would not
    // match; the change has to carry the type's whole definition.
    void fieldChangesCarryTheDefinition()
    {
        auto type = abcType();
        type.fields[0].help = QStringLiteral("Who to call");
        type.fields[0].suggestions = {QStringLiteral("Ann")};
        const auto changes = type.fieldChanges({}, {{QStringLiteral("a"), text("Ann")}});
        // This must come before first(), which needs a non-empty list; a failed QCOMPARE leaves
        // the function.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().definition, type.fields[0]);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included after it, under this file's
// name.
WENLO_TEST_MAIN(TestEntityType)
#include "tst_entitytype.moc"
