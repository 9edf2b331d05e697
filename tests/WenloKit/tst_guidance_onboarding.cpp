/*
 * Pins what a new workspace is guided through: the checklist and its progress, the prompts handed
 * to an AI tool, and the setup steps with their keys and website address. Most checks compare
 * finished text, so a changed word in a prompt has to be changed here as well. Small builders make
 * types and coverage rows, and the table-driven slots get their facts or typed addresses from the
 * _data slot of the same name. The last check switches the locale, and does so only after the
 * English text has been compared.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Guidance/Setup.h"

#include <QtTest>

using namespace wenlo;
using test::uuid;

namespace {

// The plural comes before the name because the checklist tests vary it: their prompts are built
// from the plural. The prompt for a new version uses the name instead.
EntityType type(const char *key, const char *plural = "Things", const char *name = "Thing")
{
    EntityType t;
    t.key = QString::fromUtf8(key);
    t.name = QString::fromUtf8(name);
    t.pluralName = QString::fromUtf8(plural);
    return t;
}

// The numbers are entries, complete entries and open questions, in that order; row("mission", 3,
// 0, 2) means three entries, none complete, two questions.
TypeCoverage row(const char *key, qint64 entries, qint64 complete, qint64 openQuestions = 0)
{
    TypeCoverage c;
    c.typeKey = QString::fromUtf8(key);
    c.entries = entries;
    c.complete = complete;
    c.openQuestions = openQuestions;
    return c;
}

using State = ChecklistItem::State;

} // namespace

// Needed for the table columns below, which hold these types; it must stay outside the unnamed
// namespace.
Q_DECLARE_METATYPE(wenlo::Setup::Facts)
Q_DECLARE_METATYPE(std::optional<wenlo::Setup::Step>)

class TestGuidanceOnboarding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checklist()
    {
        // Has the same key as another type in the list but a different plural, so the result shows
        // which of the two was used.
        EntityType secondMission = type("mission", "Second");
        const QList<EntityType> types {type("custom"), type("pricing", "Prices"), type("mission", "Missions"),
                                       secondMission, type("team", "Teams"), type("company_profile", "Profiles")};
        // mission has two rows that would give different states: the first has no complete entry,
        // the second has all three complete. custom is fully covered but isn't a checklist type.
        const QList<TypeCoverage> coverage {row("mission", 3, 0, 2), row("mission", 3, 3), row("pricing", 5, 1, 4),
                                            row("custom", 9, 9)};
        const auto items = Onboarding::checklist(types, coverage);
        // Six types go in and four items come out: custom is dropped despite its coverage, and the
        // second mission adds no item of its own.
        QCOMPARE(items.size(), 4);
        // The fixed order, not the order of the types.
        QCOMPARE(items[0].type.key, QStringLiteral("company_profile"));
        QCOMPARE(items[0].state, State::notStarted); // no coverage row
        QCOMPARE(items[0].openQuestions, 0);
        QCOMPARE(items[1].type.pluralName, QStringLiteral("Missions")); // the first of two types
        QCOMPARE(items[1].state, State::started); // the first of two rows
        QCOMPARE(items[1].openQuestions, 2);
        QCOMPARE(items[2].type.key, QStringLiteral("pricing"));
        // One complete entry out of five is enough for done, even with four questions open.
        // mission above has entries but none complete, so it is only started.
        QCOMPARE(items[2].state, State::done);
        QCOMPARE(items[3].type.key, QStringLiteral("team"));
        // The plural "Prices" is lower-cased inside the sentence, while the key goes in unchanged
        // as the argument for the drafting guide. The first sentence is also the interview's
        // title, as the next check shows.
        QCOMPARE(items[2].prompt, QStringLiteral("Let's work on our prices. Call get_drafting_guide for pricing, check "
                                                 "what we already have, then interview me following the guide."));
        QCOMPARE(interviewTitle(items[2].type), QStringLiteral("Let's work on our prices."));
        // Types outside the fixed order give an empty checklist, not items at its end.
        QVERIFY(Onboarding::checklist({type("custom")}, {}).isEmpty());
    }

    void progress()
    {
        // An empty checklist counts as no progress; dividing by the number of items would have no
        // result here.
        QCOMPARE(Onboarding::progress({}), 0.0);
        const auto item = [](State state) { return ChecklistItem {type("x"), state, 0, QString()}; };
        // A done item counts 1, a started one 0.5 and the rest 0: (1 + 0.5 + 0 + 0) / 4 = 0.375.
        QCOMPARE(Onboarding::progress({item(State::done), item(State::started), item(State::notStarted),
                                       item(State::notStarted)}),
                 0.375);
    }

    void newVersion()
    {
        Entity entry;
        // The id is written in capitals on purpose. QUuid keeps the value and not the spelling, so
        // the prompt shows it in lower case.
        entry.id = QUuid(QStringLiteral("ABCDEF01-2345-4678-89AB-CDEF01234567"));
        // Mixed case separates the two uses of the key: as a word in the sentence it becomes
        // tone_of_voice, as a tool argument it must stay exactly as stored.
        entry.typeKey = QStringLiteral("Tone_Of_Voice");
        entry.title = QStringLiteral("How we sound");
        QCOMPARE(Onboarding::newVersionTitle(entry), QStringLiteral("Let's write a new version of “How we sound”."));
        const QString prompt = Onboarding::newVersionPrompt(entry, std::nullopt);
        QVERIFY(prompt.startsWith(QStringLiteral("Let's write a new version of our tone_of_voice “How we sound” "
                                                 "(entity_id abcdef01-2345-4678-89ab-cdef01234567, type Tone_Of_Voice). "
                                                 "Read it with get_entry and call get_drafting_guide for Tone_Of_Voice.")));
        // The id occurs a second time at the end, now in quotes as an argument. Checking start and
        // end leaves the wording between them free to change.
        QVERIFY(prompt.endsWith(QStringLiteral("(entity_id \"abcdef01-2345-4678-89ab-cdef01234567\"), keeping what "
                                               "still holds.")));
        // When the type is known, its lower-cased name "voice" takes the place of the key in the
        // sentence.
        QVERIFY(Onboarding::newVersionPrompt(entry, type("tone_of_voice", "Voices", "Voice"))
                    .startsWith(QStringLiteral("Let's write a new version of our voice “")));
    }

    void readingPrompt()
    {
        const QStringList some {QStringLiteral("a.md")};
        const QString first = Onboarding::readingPrompt(some, some, true);
        // One paragraph for the website pages, one for the documents and one with the
        // instructions, parted by blank lines.
        QCOMPARE(first.split(QStringLiteral("\n\n")).size(), 3);
        QVERIFY(first.startsWith(QStringLiteral("I attached pages from our website.")));
        QVERIFY(first.contains(QStringLiteral("source of kind \"file\"")));
        const QString later = Onboarding::readingPrompt({}, {}, false);
        QVERIFY(later.startsWith(QStringLiteral("Read everything and compare it")));
        // With neither pages nor documents just the instructions remain, so there must be no
        // paragraph break left over.
        QVERIFY(!later.contains(QStringLiteral("\n")));
        // An empty list of pages drops its paragraph entirely, and the documents move up to first
        // place.
        QCOMPARE(Onboarding::readingPrompt({}, some, false).split(QStringLiteral("\n\n")).first(),
                 QStringLiteral("I attached some documents; cite each as a source of kind \"file\" with its file name."));
    }

    void newDocuments()
    {
        QCOMPARE(Onboarding::newDocumentsTitle(1, true), QStringLiteral("Go through my new email (private to me)."));
        QCOMPARE(Onboarding::newDocumentsTitle(3, true), QStringLiteral("Go through my 3 new emails (private to me)."));
        // Zero takes the plural like any number but one. One is also special in the mail title
        // above, which leaves the number out.
        QCOMPARE(Onboarding::newDocumentsTitle(0, false),
                 QStringLiteral("Draft from the 0 new documents in our tools and my Drive."));
        QVERIFY(Onboarding::newDocumentsPrompt(0, false)
                    .startsWith(QStringLiteral("There are 0 documents synced from our tools and my own Drive that are "
                                               "new or changed since anyone drafted from them. ")));
        // For a single document the verb, noun and pronoun all change: "are ... them" becomes "is
        // ... it".
        QVERIFY(Onboarding::newDocumentsPrompt(1, false)
                    .startsWith(QStringLiteral("There is 1 document synced from our tools and my own Drive that is new "
                                               "or changed since anyone drafted from it. ")));
        QVERIFY(Onboarding::newDocumentsPrompt(1, true)
                    .startsWith(QStringLiteral("There is 1 email thread from my own mailbox that is new since")));
        QVERIFY(Onboarding::newDocumentsPrompt(4, true).startsWith(QStringLiteral("There are 4 email threads from")));
    }

    void setupItems_data()
    {
        QTest::addColumn<Setup::Facts>("facts");
        QTest::addColumn<QList<Setup::Item>>("items");
        QTest::addColumn<std::optional<Setup::Step>>("next");
        using S = Setup::Step;
        // toolsConnected is set here without managesTools, and the tools step is missing from the
        // list. Both rows further down that set managesTools do list it.
        Setup::Facts aiTool;
        aiTool.aiToolConnected = true;
        aiTool.toolsConnected = true;
        QTest::newRow("editor with an AI tool")
            << aiTool
            << QList<Setup::Item> {{S::ai, true}, {S::knowledge, false}, {S::routines, false}, {S::team, false},
                                   {S::aiTools, true}}
            << std::optional(S::knowledge);
        // Filled by position, so the values depend on the order of the fields in Facts. If a field
        // were added, one of them would keep its default here.
        Setup::Facts all {true, true, true, true, true, true, true};
        // Nothing is left to do, so there is no next step. The empty optional is typed to match
        // the column.
        QTest::newRow("all done") << all
                                  << QList<Setup::Item> {{S::ai, true},       {S::knowledge, true}, {S::tools, true},
                                                         {S::routines, true}, {S::team, true},      {S::aiTools, true}}
                                  << std::optional<S>();
        Setup::Facts admin;
        admin.managesTools = true;
        admin.claudeCodeAllowed = true;
        QTest::newRow("admin") << admin
                               << QList<Setup::Item> {{S::ai, true},        {S::knowledge, false}, {S::tools, false},
                                                      {S::routines, false}, {S::team, false},      {S::aiTools, false}}
                               << std::optional(S::knowledge);
    }

    void setupItems()
    {
        QFETCH(Setup::Facts, facts);
        QFETCH(QList<Setup::Item>, items);
        QFETCH(std::optional<Setup::Step>, next);
        QCOMPARE(Setup::items(facts), items);
        // The next step is the first in list order that isn't done; in the editor row ai is done,
        // which makes it knowledge.
        QCOMPARE(Setup::nextStep(items), next);
    }

    void mostlyDone()
    {
        using S = Setup::Step;
        QList<Setup::Item> items {{S::ai, true}, {S::knowledge, true}, {S::routines, true}, {S::team, false},
                                  {S::aiTools, false}};
        // Three of five done is not enough; the fourth, set just below, tips it over.
        QVERIFY(!Setup::mostlyDone(items));
        items[3].done = true;
        QVERIFY(Setup::mostlyDone(items));
    }

    void keys()
    {
        const QUuid id(QStringLiteral("ABCDEF01-2345-4678-89AB-CDEF01234567"));
        // Each key is a prefix of its own plus the id in lower case without braces. The prefixes
        // keep the three values for one id apart.
        QCOMPARE(Setup::hiddenKey(id), QStringLiteral("setup.hidden.abcdef01-2345-4678-89ab-cdef01234567"));
        QCOMPARE(Setup::websiteKey(id), QStringLiteral("setup.website.abcdef01-2345-4678-89ab-cdef01234567"));
        QCOMPARE(Setup::checkedKey(id), QStringLiteral("setup.checked.abcdef01-2345-4678-89ab-cdef01234567"));
    }

    void websiteURL_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url"); // empty: none
        // A host typed without a scheme gets https.
        QTest::newRow("bare host") << QStringLiteral("acme.no") << QStringLiteral("https://acme.no");
        // White space around the address, line breaks included, is removed before it is read, and
        // the path is kept.
        QTest::newRow("padded") << QStringLiteral("  \nacme.no/om \t") << QStringLiteral("https://acme.no/om");
        // QUrl puts the scheme in lower case. A typed http stays http and is not turned into
        // https.
        QTest::newRow("HTTP") << QStringLiteral("HTTP://acme.no") << QStringLiteral("http://acme.no");
        // The host needs a dot with something on both sides. localhost has none, and in the next
        // two rows the dot stands at one end.
        QTest::newRow("no dot") << QStringLiteral("localhost") << QString();
        QTest::newRow("leading dot") << QStringLiteral("https://.acme") << QString();
        QTest::newRow("trailing dot") << QStringLiteral("acme.") << QString();
        // One inner dot is enough, whatever stands at the ends.
        QTest::newRow("inner and trailing dot") << QStringLiteral("acme.no.") << QStringLiteral("https://acme.no.");
        QTest::newRow("space") << QStringLiteral("acme .no") << QString();
        // A scheme other than http or https is refused, not replaced.
        QTest::newRow("ftp") << QStringLiteral("ftp://acme.no") << QString();
        QTest::newRow("empty") << QStringLiteral("   ") << QString();
    }

    void websiteURL()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        const auto result = Setup::websiteURL(typed);
        // No URL is turned into an empty string, which is how the table writes a refused address.
        QCOMPARE(result ? result->toString() : QString(), url);
    }

    void firstKnowledgePrompt()
    {
        QCOMPARE(Setup::firstKnowledgePrompt(QUrl(QStringLiteral("https://acme.no"))),
                 QStringLiteral("Read our website https://acme.no with Wenlo's read_web_page, then draft a first version "
                                "of our company's knowledge in Wenlo: start with the essentials, and ask me about what "
                                "the site doesn't say."));
        // The scope is a named variable so that it lasts to the end of the slot; the comparison
        // above still runs in English.
        test::LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Without a website there is nothing to read, so the prompt asks for an interview instead.
        QVERIFY(Setup::firstKnowledgePrompt(std::nullopt).startsWith(QStringLiteral("Intervju meg")));
    }
};

WENLO_TEST_MAIN(TestGuidanceOnboarding)
#include "tst_guidance_onboarding.moc"
