/*
 * Checks what a Draft makes of an entry's fields, which entry it targets, which note it shows, and
 * how it compares and hashes. Apart from the wire-name test, the tests start from changeDraft(),
 * in the slot itself or in its data rows, and adjust their own copy, so no state passes between
 * them. The table-driven tests come in pairs: a slot ending in _data fills the rows, and Qt Test
 * then runs the slot of the same name once per row. QFETCH finds a column by its name at run time,
 * so names and types must agree within a pair.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/Draft.h"

#include <QtTest>

using namespace wenlo;

namespace {

FieldValue text(const char *value)
{
    return FieldValue::text(QString::fromUtf8(value));
}

// Takes Latin-1, so pass ASCII only: a UTF-8 "ø" would turn into two characters. The Norwegian
// notes further down use QStringLiteral instead.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

Source source(Source::Kind kind, const char *title)
{
    Source result;
    result.kind = kind;
    result.title = QString::fromUtf8(title);
    return result;
}

// A draft that changes entry 2 by setting "a" and clearing "b".
Draft changeDraft()
{
    Draft draft;
    draft.id = test::uuid(1);
    draft.entityID = test::uuid(2);
    draft.typeKey = key("process");
    draft.title = key("Onboarding");
    draft.fields.insert(key("a"), text("draft a"));
    draft.removeFields = { key("b") };
    draft.createdAt = test::utc("2026-03-01T00:30:00Z");
    return draft;
}

// Key "c" is one that changeDraft() neither sets nor clears, so it shows whether untouched fields
// survive.
FieldValues entryFields()
{
    return { { key("a"), text("entry a") }, { key("b"), text("entry b") }, { key("c"), FieldValue::number(3) } };
}

} // namespace

class TestDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusWireNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<DraftStatus>>("expected");
        QTest::newRow("pending") << key("pending") << std::optional(DraftStatus::pending);
        QTest::newRow("superseded") << key("superseded") << std::optional(DraftStatus::superseded);
        // Names match by exact case, and an unknown name gives no value rather than a default
        // status.
        QTest::newRow("capitalised") << key("Pending") << std::optional<DraftStatus>();
        QTest::newRow("empty") << QString() << std::optional<DraftStatus>();
    }

    void statusWireNames()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<DraftStatus>, expected);
        QCOMPARE(fromWireName<DraftStatus>(text), expected);
        // Only known names can be written back, so the round trip is skipped for rows that expect
        // nothing.
        if (expected)
            QCOMPARE(wireString(*expected), text);
    }

    void targetOfNewAndChangedDrafts()
    {
        Draft draft = changeDraft();
        QVERIFY(!draft.isNew());
        QCOMPARE(draft.targetEntityID(), test::uuid(2));

        // isNew() depends on entityID alone. With no existingEntityID either, there is no target
        // at all.
        draft.entityID.reset();
        QVERIFY(draft.isNew());
        QCOMPARE(draft.targetEntityID(), std::nullopt);

        // Someone added the entry meanwhile: still new, but it has a target.
        draft.existingEntityID = test::uuid(3);
        QVERIFY(draft.isNew());
        QCOMPARE(draft.targetEntityID(), test::uuid(3));
    }

    void proposedValue()
    {
        Draft draft = changeDraft();
        // "b" is now both set and listed for removal, and removal wins, so no value is proposed.
        // "z" is in neither place, and "A" shows that keys are case-sensitive.
        draft.fields.insert(key("b"), text("set and removed"));
        QCOMPARE(draft.proposedValue(key("a")), text("draft a"));
        QCOMPARE(draft.proposedValue(key("b")), std::nullopt);
        QCOMPARE(draft.proposedValue(key("z")), std::nullopt);
        QCOMPARE(draft.proposedValue(key("A")), std::nullopt);
    }

    void equalityAndHashing()
    {
        Draft a = changeDraft();
        a.fields.insert(key("x"), FieldValue::list({ key("one") }));
        a.conflicts = { key("a"), key("x") };
        a.sources = { source(Source::Kind::url, "One"), source(Source::Kind::file, "Two") };

        // The same content, the map filled in another order.
        Draft b = a;
        b.fields.clear();
        b.fields.insert(key("x"), FieldValue::list({ key("one") }));
        b.fields.insert(key("a"), text("draft a"));
        QCOMPARE(a, b);
        // Equal drafts must hash alike under the same seed, whatever order their fields were
        // inserted in.
        QCOMPARE(qHash(a, 7), qHash(b, 7));

        // Unlike the fields, conflicts and sources are ordered lists: the same items in another
        // order make a different draft.
        Draft conflictsSwapped = a;
        conflictsSwapped.conflicts = { key("x"), key("a") };
        QVERIFY(a != conflictsSwapped);

        Draft sourcesSwapped = a;
        std::swap(sourcesSwapped.sources[0], sourcesSwapped.sources[1]);
        QVERIFY(a != sourcesSwapped);

        // changeDraft() leaves baseVersion unset. An unset version and version 0 must stay
        // distinct, in equality and in the hash.
        Draft noBase = a;
        Draft zeroBase = a;
        zeroBase.baseVersion = 0;
        QVERIFY(noBase != zeroBase);
        QVERIFY(qHash(noBase) != qHash(zeroBase));

        Draft later = a;
        later.createdAt = later.createdAt.addMSecs(1);
        QVERIFY(a != later);
    }

    void resultingFields_data()
    {
        QTest::addColumn<Draft>("draft");
        QTest::addColumn<FieldValues>("input");
        QTest::addColumn<FieldValues>("expected");

        const Draft change = changeDraft();
        // The basic merge: "a" goes from "entry a" to "draft a", "b" is dropped and "c" stays 3.
        QTest::newRow("sets a, clears b")
            << change << entryFields()
            << FieldValues { { key("a"), text("draft a") }, { key("c"), FieldValue::number(3) } };

        // A conflict holds back only its own key. The draft's "a" is not applied, yet "b" is still
        // removed.
        Draft aConflicts = change;
        aConflicts.conflicts = { key("a") };
        QTest::newRow("a in conflict keeps the entry's a")
            << aConflicts << entryFields()
            << FieldValues { { key("a"), text("entry a") }, { key("c"), FieldValue::number(3) } };
        // The draft's "a" is held back, so it is not added, and "b" is removed, which leaves
        // nothing.
        QTest::newRow("a conflicting key the entry lacks stays absent")
            << aConflicts << FieldValues { { key("b"), text("entry b") } } << FieldValues {};

        // A conflict shields a key from removal just as it does from being set.
        Draft bConflicts = change;
        bConflicts.conflicts = { key("b") };
        QTest::newRow("b in conflict stays")
            << bConflicts << entryFields()
            << FieldValues { { key("a"), text("draft a") }, { key("b"), text("entry b") },
                   { key("c"), FieldValue::number(3) } };

        // "b" is set and removed at once and ends up absent, in line with proposedValue(). "d" is
        // not in the entry, and removing it does nothing.
        Draft setAndRemoved = change;
        setAndRemoved.fields.insert(key("b"), text("draft b"));
        setAndRemoved.removeFields.append(key("d"));
        QTest::newRow("removal wins over setting; unknown removals pass")
            << setAndRemoved << entryFields()
            << FieldValues { { key("a"), text("draft a") }, { key("c"), FieldValue::number(3) } };

        Draft empty = change;
        empty.fields.clear();
        empty.removeFields.clear();
        QTest::newRow("empty draft with a target") << empty << entryFields() << entryFields();

        // Without a target there is no entry to build on, so the result is the draft's own fields
        // even when input is passed.
        Draft newEntry = change;
        newEntry.entityID.reset();
        QTest::newRow("new entry ignores input and removals")
            << newEntry << entryFields() << FieldValues { { key("a"), text("draft a") } };

        // This draft still counts as new, but existingEntityID gives it a target, so input and
        // removals apply again. The target decides this, not isNew().
        Draft existing = newEntry;
        existing.existingEntityID = test::uuid(9);
        QTest::newRow("new entry laid over the one added meanwhile")
            << existing << entryFields()
            << FieldValues { { key("a"), text("draft a") }, { key("c"), FieldValue::number(3) } };
    }

    void resultingFields()
    {
        QFETCH(Draft, draft);
        QFETCH(FieldValues, input);
        QFETCH(FieldValues, expected);
        QCOMPARE(draft.resultingFields(input), expected);
    }

    // Several flags may be set at once, but one note is shown. The rows fix the precedence:
    // conflicts, then an entry added meanwhile, then a changed entry, then changed sources. An
    // empty text in the last two columns stands for no note.
    void conflictNote_data()
    {
        QTest::addColumn<bool>("conflicts");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("entryChanged");
        QTest::addColumn<bool>("sourcesChanged");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");

        const QString note1 = key("Changed since it was drafted: choose what to keep");
        QTest::newRow("conflicts win over everything")
            << true << true << true << true << note1
            << QStringLiteral("Endret siden utkastet ble laget: velg hva du vil beholde");
        QTest::newRow("added meanwhile before entry changed")
            << false << true << true << false << key("Someone added this entry meanwhile")
            << QStringLiteral("Noen la til denne oppføringen i mellomtiden");
        QTest::newRow("entry changed") << false << false << true << true
                                       << key("The entry changed since it was drafted")
                                       << QStringLiteral("Oppføringen er endret siden utkastet ble laget");
        QTest::newRow("only sources changed")
            << false << false << false << true << key("Its source changed since it was drafted")
            << QStringLiteral("Kilden er endret siden utkastet ble laget");
        QTest::newRow("nothing happened") << false << false << false << false << QString() << QString();
    }

    void conflictNote()
    {
        QFETCH(bool, conflicts);
        QFETCH(bool, existing);
        QFETCH(bool, entryChanged);
        QFETCH(bool, sourcesChanged);
        QFETCH(QString, english);
        QFETCH(QString, norwegian);

        Draft draft = changeDraft();
        // A conflict need not be among the draft's own fields.
        if (conflicts)
            draft.conflicts = { key("elsewhere") };
        if (existing)
            draft.existingEntityID = test::uuid(5);
        draft.entryChanged = entryChanged;
        draft.sourcesChanged = sourcesChanged;

        // The columns hold plain strings, so empty is mapped to nullopt here. conflictNote() must
        // return nullopt, not an empty string, when nothing happened.
        const auto expectedEnglish = english.isEmpty() ? std::nullopt : std::optional(english);
        const auto expectedNorwegian = norwegian.isEmpty() ? std::nullopt : std::optional(norwegian);
        QCOMPARE(draft.conflictNote(), expectedEnglish);
        // The English check has to come before this, since the scope lasts to the end of the
        // function. The same draft then answers in Norwegian, so the text must follow the locale
        // at the time of the call.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(draft.conflictNote(), expectedNorwegian);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below, after the
// class.
WENLO_TEST_MAIN(TestDraft)
#include "tst_draft.moc"
