/*
 * Pins the wording of the prompts and titles that BrainHealth builds for an assistant, character
 * by character. The helpers build bare entity types, entries, fields and source changes; the tests
 * pass these to BrainHealth and compare the result with text written out in full. The long closing
 * paragraphs are shared constants, so a filled list and an empty one are held to the same ending.
 * Titles follow the current locale while the fill-in prompt stays in English, and the last test
 * sets a Norwegian locale to show both.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/KnowledgePrompts.h"
#include "WenloKit/Support/Text.h"

#include <QtTest>

using namespace wenlo;

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// Written in capitals with letters among its digits, so that the lower case the prompts must use
// for ids is really put to the test.
const QUuid upperID(QStringLiteral("ABCDEF01-2345-4678-9ABC-DEF012345678"));

EntityType typeNamed(const char *key, const char *plural)
{
    EntityType type;
    type.key = str(key);
    type.pluralName = str(plural);
    return type;
}

Entity entity(const QUuid &id, const QString &title)
{
    Entity result;
    result.id = id;
    result.title = title;
    return result;
}

// The key is the label in lower case, as in "target group" for "Target group". The two differ, so
// a prompt that listed keys instead of labels would fail.
FieldDefinition labelled(const char *label)
{
    FieldDefinition definition;
    definition.key = str(label).toLower();
    definition.label = str(label);
    return definition;
}

SourceChange change(
    const QUuid &entityID, const char *entityTitle, const QUuid &documentID, const char *documentTitle, bool removed)
{
    SourceChange result;
    result.entityID = entityID;
    result.entityTitle = str(entityTitle);
    result.documentID = documentID;
    result.documentTitle = str(documentTitle);
    result.removed = removed;
    return result;
}

// Names the key sales_Play, so it fits only a type with that key. The capital P must survive: the
// plural name is put in lower case, the key is not. The leading blank line belongs here because
// the list before it ends without a line break.
const QString fillInTail = str(
    "\n\nTitles are quoted as they appear in Wenlo. Call get_drafting_guide for sales_Play and get_entry for each of "
    "these, then ask me for the missing information one entry at a time. Propose a draft for an entry once I've told "
    "you enough. If I don't know something, raise an open question instead of guessing.");

// Names no type, so it serves whichever type a source check is about.
const QString sourceCheckTail = str(
    "\n\nTitles are quoted as they appear in Wenlo. For each, get_entry and get_document, and compare. Propose a draft "
    "where the entry should change, citing the document. Raise an open question about the entry where the document "
    "contradicts it and it's unclear which is right. Tell me which entries are still accurate, so I can mark them "
    "Still accurate. A removed document only means its source is gone, not that the entry is wrong.");

} // namespace

class TestKnowledgePrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedPrompts()
    {
        const QString check = BrainHealth::knowledgeCheckPrompt();
        // The length, together with the fixed start and end, catches most edits to the middle
        // without repeating the whole text. A deliberate change of wording needs a new count here.
        QCOMPARE(check.size(), 459);
        QVERIFY(check.startsWith(str("Check what's missing in our company knowledge. Follow Wenlo's KNOWLEDGE CHECK")));
        QVERIFY(check.endsWith(str("First read get_rules knowledge_check, ideating, precision and policies_playbooks, "
                                   "in one call.")));
        const QString precision = BrainHealth::precisionPrompt();
        QCOMPARE(precision.size(), 438);
        QVERIFY(
            precision.startsWith(str("Make our company knowledge precise enough to act on. Follow Wenlo's PRECISION")));
        QVERIFY(!check.contains(u'\n') && !precision.contains(u'\n'));

        QCOMPARE(BrainHealth::knowledgeCheckTitle(), str("Check what's missing in our knowledge."));
        QCOMPARE(BrainHealth::precisionTitle(), str("Make our knowledge precise enough to act on."));
    }

    void quotedTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two lines") << str("Refund\npolicy") << str("Refund policy");
        // A run of breaks gives one space: CR LF, CR LF and U+2028 between A and B become a single
        // one. The lone U+0085 before C counts as a break too.
        QTest::newRow("breaks in a row") << str("A\r\n\r\n\u2028B\u0085C") << str("A B C");
        // Only the line break is turned into a space. The space already before it stays, so two
        // stand between the tab and B, and the outer spaces are not trimmed.
        QTest::newRow("other white space stays") << str("  A\t \nB  ") << str("  A\t  B  ");
        QTest::newRow("leading and trailing breaks") << str("\nA\n") << str("A");
        QTest::newRow("only breaks") << str("\n\r\u2029") << QString();
        QTest::newRow("quote kept") << str("The \"Gold\" plan") << str("The \"Gold\" plan");
        // The cut is made at 120 characters and adds no ellipsis.
        QTest::newRow("150 characters") << QString(150, u'x') << QString(120, u'x');
        // Characters, not UTF-16 units: each flag is four units.
        QTest::newRow("flags") << QString(130, u'x').replace(0, 1, str("🇳🇴")) << str("🇳🇴") + QString(119, u'x');
    }

    void quotedTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(BrainHealth::quotedTitle(title), expected);
    }

    void fillInPrompt()
    {
        const EntityType type = typeNamed("sales_Play", "Sales Plays");
        // The first entry joins a line break, inner quotes, a capital id and two labels. The
        // second has no missing fields and still gets its line, which then ends in a colon and a
        // space.
        const QList<std::pair<Entity, QList<FieldDefinition>>> entries {
            { entity(upperID, str("Enterprise\ndeal \"fast\"")), { labelled("Pitch"), labelled("Target group") } },
            { entity(test::uuid(2), str("Renewal")), {} }
        };
        const QString expected = str("Let's fill in what's missing from our sales plays:\n"
                                     "- id abcdef01-2345-4678-9abc-def012345678, titled \"Enterprise deal \"fast\"\": "
                                     "Pitch, Target group\n"
                                     "- id 00000000-0000-4000-8000-000000000002, titled \"Renewal\": ")
            + fillInTail;
        QCOMPARE(BrainHealth::fillInPrompt(type, entries), expected);

        // Without entries the introduction and the closing paragraph still stand, with nothing
        // between them.
        QCOMPARE(BrainHealth::fillInPrompt(type, {}),
            str("Let's fill in what's missing from our sales plays:\n") + fillInTail);
        QCOMPARE(BrainHealth::fillInTitle(type), str("Let's fill in what's missing from our sales plays."));
    }

    void sourceCheckPrompt()
    {
        const EntityType type = typeNamed("policy", "Company Policies");
        // Both changes belong to the same entry and differ in their document. They are not merged:
        // each gives a line of its own that repeats the entry's id and title.
        const QList<SourceChange> changes { change(upperID, "Refunds", test::uuid(5), "Handbook\n2026", false),
            change(upperID, "Refunds", test::uuid(6), "Old wiki", true) };
        const QString expected
            = str("These company policies cite documents that changed since they were written or "
                  "last checked:\n"
                  "- entry id abcdef01-2345-4678-9abc-def012345678, titled \"Refunds\": document id "
                  "00000000-0000-4000-8000-000000000005, titled \"Handbook 2026\" (changed)\n"
                  "- entry id abcdef01-2345-4678-9abc-def012345678, titled \"Refunds\": document id "
                  "00000000-0000-4000-8000-000000000006, titled \"Old wiki\" (removed at its source)")
            + sourceCheckTail;
        QCOMPARE(BrainHealth::sourceCheckPrompt(type, changes), expected);

        QCOMPARE(BrainHealth::sourceCheckPrompt(type, {}),
            str("These company policies cite documents that changed since they were written or last checked:\n")
                + sourceCheckTail);
        QCOMPARE(
            BrainHealth::sourceCheckTitle(type), str("Check our company policies against their changed documents."));
    }

    void pluralNameLowerCasedInFull()
    {
        // Full mapping: a capital I with dot above becomes two code points.
        const EntityType type = typeNamed("k", "İşler");
        // The five letters become six code points, since the dotted capital turns into i followed
        // by U+0307. A mapping of one character to one would not give this text.
        QCOMPARE(BrainHealth::fillInTitle(type), str("Let's fill in what's missing from our i\u0307şler."));
    }

    void norwegianTitlesAndEnglishPrompts()
    {
        const EntityType type = typeNamed("policy", "Retningslinjer");
        // Built before the Norwegian locale is set, so that the last comparison sets a prompt made
        // under the test's starting locale against one made under nb_NO. Moving this line below
        // the scope would make that comparison empty.
        const QString prompt = BrainHealth::fillInPrompt(type, {});
        test::LocaleScope nb(QLocale(str("nb_NO")));
        QCOMPARE(BrainHealth::knowledgeCheckTitle(), str("Sjekk hva som mangler i kunnskapen vår."));
        QCOMPARE(BrainHealth::fillInTitle(type), str("La oss fylle ut det som mangler i våre retningslinjer."));
        QCOMPARE(
            BrainHealth::sourceCheckTitle(type), str("Sjekk våre retningslinjer mot de endrede dokumentene deres."));
        QCOMPARE(BrainHealth::fillInPrompt(type, {}), prompt);
    }
};

WENLO_TEST_MAIN(TestKnowledgePrompts)
#include "tst_knowledgeprompts.moc"
