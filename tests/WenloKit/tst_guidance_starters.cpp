/*
 * Tests the suggested prompts offered to a user: which ones a context unlocks, what their texts
 * say, and how a seeded choice takes a few of them. A context holds edit rights, counts of entries
 * and objects, open questions and connected sources. Most tests build one, ask for the available
 * starters and look them up by title. The order of the six starters in alwaysOffered matters
 * throughout, because one test compares the whole list and another refers to its elements by
 * index.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Guidance/Starters.h"

#include <QtTest>

using namespace wenlo;
using Starters::Context;
using Starters::Kind;

namespace {

// Keeps the order of the starters, so that a comparison of titles also checks the order.
QStringList titles(const QList<Starters::Starter> &starters)
{
    QStringList result;
    for (const auto &s : starters)
        result.append(s.title);
    return result;
}

// The starters that need neither edit rights nor content. pickFollowsSplitMix64 addresses them by
// position, so moving a line here changes what that test expects.
const QStringList alwaysOffered {
    QStringLiteral("What should a new employee know in their first week?"),
    QStringLiteral("Explain what we do as if I were a new customer"),
    QStringLiteral("Write a LinkedIn post about what we do"),
    QStringLiteral("Draft a welcome email for a new customer"),
    QStringLiteral("Draft a job ad for our next hire"),
    QStringLiteral("What could hold us back next year?"),
};

} // namespace

// Lets a Context travel through a test column; it has to stand at global scope.
Q_DECLARE_METATYPE(wenlo::Starters::Context)

class TestGuidanceStarters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewerInAnEmptyWorkspace()
    {
        // A default context has no edit rights and no content. The result must be exactly the
        // fixed six, so a new starter without a condition has to be added to that list too.
        QCOMPARE(titles(Starters::available(Context {})), alwaysOffered);
    }

    void conditions_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("offered");

        // Most contexts below are copies of this one with a single addition, so a row's outcome
        // can be traced to that addition.
        Context editor;
        editor.canEdit = true;
        Context policyAndPlaybook = editor;
        policyAndPlaybook.entries = {{QStringLiteral("policy"), 1}, {QStringLiteral("playbook"), 2}};
        Context onlyPlaybook = editor;
        onlyPlaybook.entries = {{QStringLiteral("playbook"), 1}};
        Context viewerWithPolicy;
        viewerWithPolicy.entries = {{QStringLiteral("policy"), 1}};
        // The type is present in the counts, but with zero entries.
        Context zeroCount = editor;
        zeroCount.entries = {{QStringLiteral("pricing"), 0}};
        // No edit rights here; editorInvoices adds them to the same invoices, so the two contexts
        // differ in nothing else.
        Context invoices;
        invoices.objects = {{QStringLiteral("invoice"), 3}};
        Context editorInvoices = invoices;
        editorInvoices.canEdit = true;
        Context tone = editor;
        tone.entries = {{QStringLiteral("tone_of_voice"), 1}};
        Context questions = editor;
        questions.openQuestions = 2;
        Context gmail;
        gmail.sources = {QStringLiteral("gmail")};

        const QString policies = QStringLiteral("Which policies and playbooks do we need?");
        const QString precise = QStringLiteral("Make our knowledge more precise");
        // For an editor this starter stays until both types have entries: neither and playbook
        // alone offer it, policy and playbook together remove it. The viewer doesn't get it
        // although playbooks are missing.
        QTest::newRow("policies: neither") << editor << policies << true;
        QTest::newRow("policies: both") << policyAndPlaybook << policies << false;
        QTest::newRow("policies: one") << onlyPlaybook << policies << true;
        QTest::newRow("policies: viewer") << viewerWithPolicy << policies << false;
        // This one needs edit rights and something to improve. The viewer fails the first
        // condition, and the zero count below fails the second.
        QTest::newRow("precise: playbook") << onlyPlaybook << precise << true;
        QTest::newRow("precise: viewer") << viewerWithPolicy << precise << false;
        QTest::newRow("precise: zero counts as absent") << zeroCount << precise << false;
        QTest::newRow("unpaid invoices") << invoices << QStringLiteral("Which invoices are still unpaid?") << true;
        // Asking which invoices are unpaid is open to a viewer, but setting up reminders for the
        // same invoices requires editing.
        QTest::newRow("reminders need edit") << invoices << QStringLiteral("Remind customers about overdue invoices") << false;
        QTest::newRow("reminders") << editorInvoices << QStringLiteral("Remind customers about overdue invoices") << true;
        // Once a tone of voice is recorded there is nothing left to capture, so the starter
        // disappears.
        QTest::newRow("tone: capture gone") << tone << QStringLiteral("Help me capture our tone of voice") << false;
        QTest::newRow("tone: capture") << editor << QStringLiteral("Help me capture our tone of voice") << true;
        // The same entry also swaps a title: the post is now offered "in our tone of voice", and
        // the shorter form in the next row must be gone, so that the two never stand side by side.
        QTest::newRow("tone: long form") << tone
                                         << QStringLiteral("Write a LinkedIn post about what we do, in our tone of voice")
                                         << true;
        QTest::newRow("tone: short form gone") << tone << QStringLiteral("Write a LinkedIn post about what we do") << false;
        QTest::newRow("questions") << questions << QStringLiteral("Help me answer the open questions") << true;
        QTest::newRow("gmail") << gmail << QStringLiteral("Which emails are waiting for my reply?") << true;
        // The title is taken from Initiatives and not written out, so this row follows a change of
        // wording there.
        QTest::newRow("next steps") << editor << Initiatives::nextStepsTitle() << true;
    }

    void conditions()
    {
        QFETCH(Context, context);
        QFETCH(QString, title);
        QFETCH(bool, offered);
        // contains on a string list compares whole titles. The short LinkedIn title is therefore
        // not found inside the longer one that begins with it.
        QCOMPARE(titles(Starters::available(context)).contains(title), offered);
    }

    void prompts()
    {
        Context context;
        context.canEdit = true;
        // One context that unlocks everything looked up below: edit rights and an invoice for the
        // reminder, a tone of voice for the long post title, and neither policies nor playbooks.
        context.objects = {{QStringLiteral("invoice"), 1}};
        context.entries = {{QStringLiteral("tone_of_voice"), 2}};
        const auto starters = Starters::available(context);
        // Searches by exact title and returns a copy. The title has to be one this context offers,
        // because the iterator is dereferenced directly.
        const auto find = [&starters](const QString &title) {
            return *std::find_if(starters.cbegin(), starters.cend(), [&](const auto &s) { return s.title == title; });
        };
        const auto reminder = find(QStringLiteral("Remind customers about overdue invoices"));
        QCOMPARE(reminder.prompt,
                 QStringLiteral("Help me set up a routine for reminding customers about overdue invoices, following our "
                                "payment playbook if we have one. Call get_drafting_guide for routine, check that we "
                                "don't have one like it, ask me what you need to know (when it runs, what you prepare, "
                                "who reviews it), then propose it."));
        QCOMPARE(reminder.kind, Kind::automate);
        QVERIFY(reminder.isSpecific);
        const auto post = find(QStringLiteral("Write a LinkedIn post about what we do, in our tone of voice"));
        // For this starter the title itself is the prompt.
        QCOMPARE(post.prompt, post.title);
        // The long prompts are pinned by length instead of being repeated. size() counts UTF-16
        // code units, so rewording one usually means a new number here.
        QCOMPARE(find(QStringLiteral("Which policies and playbooks do we need?")).prompt.size(), 332);
        QCOMPARE(find(QStringLiteral("Which routines could save us time?")).prompt.size(), 342);
        QCOMPARE(find(QStringLiteral("Interview me about what's missing")).prompt.size(), 174);
        QCOMPARE(find(Initiatives::nextStepsTitle()).prompt, Initiatives::nextStepsPrompt());
    }

    void pickIsSeededAndPrefersSpecificKinds()
    {
        // A count of zero or less gives an empty list; it is not an error.
        QVERIFY(Starters::pick(Context {}, 0, 1).isEmpty());
        QVERIFY(Starters::pick(Context {}, -3, 1).isEmpty());
        // Asking for more than there is returns each starter once, six here, without filling up by
        // repetition.
        QCOMPARE(Starters::pick(Context {}, 100, 7).size(), alwaysOffered.size());

        // Empty workspace: one ask, one write and one plan, then the first
        // not yet taken.
        for (std::uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
            const auto picked = Starters::pick(Context {}, 4, seed);
            QCOMPARE(picked.size(), 4);
            // The choice depends only on context, count and seed, so the same three give the same
            // starters in the same order.
            QCOMPARE(Starters::pick(Context {}, 4, seed), picked);
            // Compared as a set because the seed decides which of the three kinds comes first.
            QSet<Kind> firstKinds {picked[0].kind, picked[1].kind, picked[2].kind};
            QCOMPARE(firstKinds, (QSet<Kind> {Kind::ask, Kind::write, Kind::plan}));
            const QStringList names = titles(picked);
            // Four different titles: the extra starter after the three kinds must not be one
            // already taken.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 4);
        }

        // Specific starters of four kinds: all four picks are specific.
        Context rich;
        rich.entries = {{QStringLiteral("product"), 1}, {QStringLiteral("metric"), 1}, {QStringLiteral("pricing"), 1},
                        {QStringLiteral("initiative"), 1}};
        rich.sources = {QStringLiteral("gmail")};
        // Which starters come up varies with the seed, so twenty seeds are tried where one could
        // pass by luck.
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            const auto picked = Starters::pick(rich, 4, seed);
            QVERIFY(std::all_of(picked.cbegin(), picked.cend(), [](const auto &s) { return s.isSpecific; }));
        }
    }

    void pickFollowsSplitMix64()
    {
        // Worked out independently from the generator's definition.
        QCOMPARE(titles(Starters::pick(Context {}, 6, 0)),
                 (QStringList {alwaysOffered[5], alwaysOffered[3], alwaysOffered[0], alwaysOffered[2], alwaysOffered[4],
                               alwaysOffered[1]}));
        // A second seed starts differently, 0, 2, 5 instead of 5, 3, 0, which shows that the seed
        // really steers the order.
        QCOMPARE(titles(Starters::pick(Context {}, 6, 12345)),
                 (QStringList {alwaysOffered[0], alwaysOffered[2], alwaysOffered[5], alwaysOffered[1], alwaysOffered[3],
                               alwaysOffered[4]}));
    }
};

WENLO_TEST_MAIN(TestGuidanceStarters)
#include "tst_guidance_starters.moc"
