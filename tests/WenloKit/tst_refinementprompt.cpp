/*
 * Checks the whole text of the prompt that opens a talk about refining a draft, and the helpers
 * that print field values and the closing request. Expected text is put together in the prompt's
 * own order: opening, draft id, headline, reason, field sections, working rules with ids and type
 * filled in, and the request. newDraft() and playType() spell the type key in different letter
 * case, so a raw key can be told from a lowered one.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/RefinementPrompt.h"

#include <QtTest>

using namespace wenlo;

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

const QString opening = str("I'm reviewing a draft in Wenlo's Review and want to fine-tune it with you before I "
                            "accept it.\n\nDraft id: ");
// Stops inside an open quotation mark: the draft id goes next, then the entity id for a change,
// then the type, and afterType starts with the mark that closes the last of them.
const QString howWeWork = str(
    "\n\nHow we work on it:\n- Talk it through in plain words. Ask me one question at a time when you need to know "
    "something, and read related entries and sources with your tools when it helps.\n- When we agree on a change, "
    "call propose_draft with replaces \"");
const QString afterType = str(
    "\", and only the fields that change (null clears one); everything else in the draft carries over. Then say in a "
    "sentence what you changed: the draft on my screen updates.\n- Don't make other drafts or questions unless I ask. "
    "I accept or dismiss it myself.\n\n");
const QString defaultRequest = str("Start by telling me in two or three sentences what this draft does, then the one "
                                   "thing you'd question or improve, and ask me what I want changed.");

const QUuid draftID(QStringLiteral("ABCDEF01-2345-4678-9ABC-DEF012345678"));
const QUuid entryID(QStringLiteral("0FEDCBA9-8765-4321-8FED-CBA987654321"));

Draft newDraft()
{
    Draft draft;
    draft.id = draftID;
    draft.typeKey = str("Sales_Play");
    draft.title = str("Enterprise deals");
    return draft;
}

FieldDefinition definition(const char *key, const char *label)
{
    FieldDefinition result;
    result.key = str(key);
    result.label = str(label);
    return result;
}

// The fields are out of alphabetical order, so sections that follow the type can be told from
// sections sorted by key.
EntityType playType()
{
    EntityType type;
    type.key = str("sales_play");
    type.name = str("Sales Play");
    type.fields = { definition("zeta", "Pitch"), definition("alpha", "Audience"), definition("count", "Count") };
    return type;
}

} // namespace

class TestRefinementPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no entityID the draft counts as new, even though existingEntityID is set. Without a
    // type the headline falls back to the lowered key "sales_play", while the brackets and the
    // rules keep "Sales_Play" as stored.
    void newDraftOfUnknownType()
    {
        const QString expected = opening + str("abcdef01-2345-4678-9abc-def012345678\n")
            + str("A new sales_play titled \u201CEnterprise deals\u201D (type Sales_Play).\n")
            + str("\nWhat it says:\n(nothing yet)") + howWeWork + str("abcdef01-2345-4678-9abc-def012345678")
            + str("\", type \"Sales_Play") + afterType + defaultRequest;
        Draft draft = newDraft();
        // A new-entry draft's headline ignores the entry added meanwhile and any current title.
        draft.existingEntityID = entryID;
        QCOMPARE(draftRefinementPrompt(draft, std::nullopt, str("Loaded title"), std::nullopt), expected);
    }

    void changeDraftWithSections()
    {
        Draft draft = newDraft();
        draft.entityID = entryID;
        draft.changesTitle = true;
        draft.rationale = str("The handbook changed.");
        // alpha is blank and empty is an empty list, so neither gets a section; count is 0 and
        // does, since zero is a value. notes and Extra are unknown to the type.
        draft.fields = { { str("zeta"), FieldValue::text(str("  Lead with ROI  ")) },
            { str("alpha"), FieldValue::text(str(" \n ")) }, { str("count"), FieldValue::number(0) },
            { str("notes"), FieldValue::list({ str("one"), str("two") }) },
            { str("Extra"), FieldValue::examples({ { str("Say hi"), str("Shout") }, { str("Wave"), QString() } }) },
            { str("empty"), FieldValue::list({}) } };
        draft.removeFields = { str("old_b"), str("old_a") };

        // Fields of the type come first, in its order and headed by label and key. The others
        // follow sorted by key, with the key as heading: "Extra" precedes "notes" because capitals
        // have lower code points. Removed keys are sorted too, and an empty "Don't" still gets its
        // line.
        const QString sections = str("## Pitch (zeta)\n  Lead with ROI  \n\n"
                                     "## Count (count)\n0\n\n"
                                     "## Extra\n- Do: Say hi\n  Don't: Shout\n- Do: Wave\n  Don't: \n\n"
                                     "## notes\n- one\n- two\n\n"
                                     "It clears: old_a, old_b.");
        const QString expected = opening + str("abcdef01-2345-4678-9abc-def012345678\n")
            + str("Changes to the sales play \u201CEnterprise\u201D (entity_id 0fedcba9-8765-4321-8fed-cba987654321, "
                  "type Sales_Play), renaming it \u201CEnterprise deals\u201D.\n")
            + str("\nWhy it was suggested: The handbook changed.\n") + str("\nWhat it changes:\n") + sections
            + howWeWork
            + str("abcdef01-2345-4678-9abc-def012345678\", entity_id \"0fedcba9-8765-4321-8fed-cba987654321")
            + str("\", type \"Sales_Play") + afterType + str("My first thought:  ");
        QCOMPARE(draftRefinementPrompt(draft, playType(), str("Enterprise"), str(" ")), expected);
    }

    void headlineOfChange_data()
    {
        QTest::addColumn<bool>("changesTitle");
        QTest::addColumn<std::optional<QString>>("currentTitle");
        QTest::addColumn<QString>("headline");
        // With no current title the draft's own title stands in, so it appears on both sides of
        // the renaming.
        QTest::newRow("rename, no current title")
            << true << std::optional<QString>()
            << str("Changes to the sales play \u201CEnterprise deals\u201D (entity_id "
                   "0fedcba9-8765-4321-8fed-cba987654321, "
                   "type Sales_Play), renaming it \u201CEnterprise deals\u201D.\n");
        QTest::newRow("no rename, current title")
            << false << std::optional(str("Big deals"))
            << str("Changes to the sales play \u201CBig deals\u201D (entity_id 0fedcba9-8765-4321-8fed-cba987654321, "
                   "type Sales_Play).\n");
    }

    void headlineOfChange()
    {
        QFETCH(bool, changesTitle);
        QFETCH(std::optional<QString>, currentTitle);
        QFETCH(QString, headline);
        Draft draft = newDraft();
        draft.entityID = entryID;
        draft.changesTitle = changesTitle;
        const QString prompt = draftRefinementPrompt(draft, playType(), currentTitle, std::nullopt);
        // The tail of the draft id anchors the headline to the line right after it. With no
        // rationale, the "What it changes" part must follow at once.
        QVERIFY2(prompt.contains(str("def012345678\n") + headline + str("\nWhat it changes:\n(nothing yet)")),
            qPrintable(prompt));
    }

    void fieldValuePromptText()
    {
        // The wenlo:: prefix is needed: inside this slot the plain name finds the slot itself, not
        // the function.
        QCOMPARE(wenlo::fieldValuePromptText(FieldValue::text(str(" as stored \n"))), str(" as stored \n"));
        QCOMPARE(wenlo::fieldValuePromptText(FieldValue::list({})), QString());
        QCOMPARE(wenlo::fieldValuePromptText(FieldValue::number(1234.5)), str("1,234.5"));
        QCOMPARE(wenlo::fieldValuePromptText(FieldValue::number(2.0)), str("2"));
        test::LocaleScope nb(QLocale(str("nb_NO")));
        // Norwegian groups digits with a no-break space and uses a decimal comma, so the text of
        // 1234.5 follows the locale in force.
        QCOMPARE(wenlo::fieldValuePromptText(FieldValue::number(1234.5)), str("1\u00A0234,5"));
    }

    void closingRequest()
    {
        QCOMPARE(draftRefinementOpening(QString()), str("Look at the files I attached: they show what I'd change."));
        QCOMPARE(draftRefinementOpening(str("Shorter")), str("My first thought: Shorter"));
        // An empty request differs from an absent one: QString() points to the attached files,
        // std::nullopt gives defaultRequest.
        const QString prompt = draftRefinementPrompt(newDraft(), std::nullopt, std::nullopt, QString());
        QVERIFY(prompt.endsWith(afterType + str("Look at the files I attached: they show what I'd change.")));
    }

    void keysSortByCodePoint()
    {
        // U+FF21 (fullwidth A) sorts after U+1F600 in UTF-16 units but before it by code point.
        Draft draft = newDraft();
        // U+1F600 is stored as the surrogates D83D DE00, and D83D is below FF21, so comparing
        // QStrings with < would put the smile before the wide letter. With no type given, all
        // these keys go through the sort.
        draft.fields
            = { { str("\U0001F600"), FieldValue::text(str("smile")) }, { str("\uFF21"), FieldValue::text(str("wide")) },
                  { str("b"), FieldValue::text(str("small")) }, { str("B"), FieldValue::text(str("capital")) } };
        const QString prompt = draftRefinementPrompt(draft, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY2(prompt.contains(str("## B\ncapital\n\n## b\nsmall\n\n## \uFF21\nwide\n\n## \U0001F600\nsmile")),
            qPrintable(prompt));
    }
};

WENLO_TEST_MAIN(TestRefinementPrompt)
#include "tst_refinementprompt.moc"
