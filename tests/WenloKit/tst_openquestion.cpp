/*
 * Pins the exact text an open question adds to prompts, how its status is read from text, how
 * these records compare and hash, and what applying an update changes. Table-driven slots come in
 * pairs: the one ending in _data fills named rows, and Qt Test then runs its partner once per row,
 * where QFETCH reads the columns by name. Cases mostly copy sampleQuestion() and change one thing,
 * so a failure points at that field.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/OpenQuestion.h"

#include <QtTest>

using namespace wenlo;

namespace {

// An id with hexadecimal letters, so its case shows in the prompt.
const QUuid lettersID(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));

// Values are given by position and must keep the order of the struct's fields. Other cases lean on
// them: the empty context keeps round brackets out of promptLine(), the private flag gives the
// share row something to turn off, and the run id gives the equality case something to reset.
OpenQuestion sampleQuestion()
{
    return OpenQuestion {test::uuid(1),
                         QStringLiteral("Who signs off refunds?"),
                         QString(),
                         QStringLiteral("policy"),
                         QStringLiteral("owner"),
                         test::uuid(2),
                         OpenQuestion::Status::open,
                         std::nullopt,
                         QString(),
                         test::utc("2026-03-01T00:30:00Z"),
                         true,
                         test::uuid(3)};
}

// Begins with two line breaks because the answer before it ends without one. Prompts are compared
// whole, so each blank counts.
const QString answerClosing = QStringLiteral(
    "\n\nIf something's unclear or missing, ask me one follow-up question at a time. When it's answered, call "
    "record_answer with my answer, and propose a draft if it changes or adds to an entry. If I say someone else "
    "knows, assign it to them with assign_open_question.");

const QString workThroughClosing = QStringLiteral(
    "\n\nAsk me about them one at a time. When I've answered one, call record_answer with my answer, and propose a "
    "draft when it gives us new or better information. If I say someone else knows, assign it to them with "
    "assign_open_question. If I still don't know something, say so and move on.");

} // namespace

class TestOpenQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void promptLine_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("expected");
        // An empty context drops the round brackets together with the blank before them.
        QTest::newRow("no context") << QStringLiteral("Who signs off refunds?") << QString()
                                    << QStringLiteral("- Who signs off refunds? [question id: "
                                                      "6f9619ff-8b86-d011-b42d-00cf4fc964ff]");
        QTest::newRow("context") << QStringLiteral("Who signs off refunds?") << QStringLiteral("Asked by Finance")
                                 << QStringLiteral("- Who signs off refunds? (Asked by Finance) [question id: "
                                                   "6f9619ff-8b86-d011-b42d-00cf4fc964ff]");
        // The context is not trimmed, so a blank one still gets its brackets.
        QTest::newRow("blank context") << QStringLiteral("Q") << QStringLiteral(" ")
                                       << QStringLiteral("- Q ( ) [question id: 6f9619ff-8b86-d011-b42d-00cf4fc964ff]");
        // Guards against chained QString::arg() calls: once the context "%1" is in place, a later
        // arg(id) would fill it and put the id inside the round brackets. The outer blanks show
        // that the question is not trimmed.
        QTest::newRow("texts unchanged") << QStringLiteral("  Å (b)  ") << QStringLiteral("%1")
                                         << QStringLiteral("-   Å (b)   (%1) [question id: "
                                                           "6f9619ff-8b86-d011-b42d-00cf4fc964ff]");
    }

    void promptLine()
    {
        QFETCH(QString, question);
        QFETCH(QString, context);
        QFETCH(QString, expected);
        OpenQuestion q = sampleQuestion();
        // Same id as lettersID, written with braces and capitals. QUuid holds the value and not
        // the spelling, so the bare lower-case form in the rows has to come from promptLine().
        q.id = QUuid(QStringLiteral("{6F9619FF-8B86-D011-B42D-00CF4FC964FF}"));
        q.question = question;
        q.context = context;
        QCOMPARE(q.promptLine(), expected);
    }

    void answerPrompt_data()
    {
        QTest::addColumn<std::optional<QString>>("subject");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        // Tied to answerPrompt(), which sets the question to "Q" and the id to lettersID; change
        // them together. The two line breaks put a blank line before the answer.
        const QString line = QStringLiteral("- Q [question id: 6f9619ff-8b86-d011-b42d-00cf4fc964ff]\n\n");
        QTest::newRow("no subject") << std::optional<QString>() << QStringLiteral("Anna does.")
                                    << QStringLiteral("I'm answering an open question:\n") + line
                                           + QStringLiteral("My answer: Anna does.") + answerClosing;
        QTest::newRow("subject lowered") << std::optional<QString>(QStringLiteral("Customer POLICIES"))
                                         << QStringLiteral("Anna does.")
                                         << QStringLiteral("I'm answering an open question about our customer "
                                                           "policies:\n")
                                                + line + QStringLiteral("My answer: Anna does.") + answerClosing;
        // Lowering has to reach beyond ASCII: "Ø" becomes "ø", which a plain A to Z mapping would
        // leave alone.
        QTest::newRow("non-ASCII subject") << std::optional<QString>(QStringLiteral("ØKONOMI-Rutiner"))
                                           << QStringLiteral("Ja")
                                           << QStringLiteral("I'm answering an open question about our "
                                                             "økonomi-rutiner:\n")
                                                  + line + QStringLiteral("My answer: Ja") + answerClosing;
        // An optional holding an empty string still counts as a subject, so nothing stands between
        // "our" and the colon. Only an absent one picks the short opening.
        QTest::newRow("empty subject") << std::optional<QString>(QString()) << QStringLiteral("x")
                                       << QStringLiteral("I'm answering an open question about our :\n") + line
                                              + QStringLiteral("My answer: x") + answerClosing;
        QTest::newRow("empty answer") << std::optional<QString>() << QString()
                                      << QStringLiteral("I'm answering an open question:\n") + line
                                             + QStringLiteral("My answer is in the files I attached.") + answerClosing;
        // Emptiness is tested without trimming. One blank comes from the fixed text and one from
        // the answer, hence two after the colon.
        QTest::newRow("blank answer is an answer") << std::optional<QString>() << QStringLiteral(" ")
                                                   << QStringLiteral("I'm answering an open question:\n") + line
                                                          + QStringLiteral("My answer:  ") + answerClosing;
    }

    void answerPrompt()
    {
        QFETCH(std::optional<QString>, subject);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        OpenQuestion q = sampleQuestion();
        q.id = lettersID;
        q.question = QStringLiteral("Q");
        const QString prompt = OpenQuestion::answerPrompt(q, subject, answer);
        QCOMPARE(prompt, expected);
        // The comparison would still pass if answerClosing and the prompt both lost their last
        // full stop; this check would not.
        QVERIFY(prompt.endsWith(u'.'));
    }

    void workThroughPrompt()
    {
        OpenQuestion first = sampleQuestion();
        first.question = QStringLiteral("First?");
        OpenQuestion second = sampleQuestion();
        second.id = lettersID;
        second.question = QStringLiteral("Second?");
        second.context = QStringLiteral("ctx");

        // An empty list is accepted: the heading keeps its line break, which makes three in a row
        // with the two that open the closing text.
        QCOMPARE(OpenQuestion::workThroughPrompt({}, std::nullopt),
                 QStringLiteral("Let's work through these open questions:\n") + workThroughClosing);
        // Passing second before first shows that the given order is kept. Lines are joined by one
        // line break with none after the last, and the subject is lowered as in answerPrompt().
        // first still has test::uuid(1), which prints as the id ending in 001.
        QCOMPARE(OpenQuestion::workThroughPrompt({second, first}, QStringLiteral("Suppliers")),
                 QStringLiteral("Let's work through these open questions about our suppliers:\n"
                                "- Second? (ctx) [question id: 6f9619ff-8b86-d011-b42d-00cf4fc964ff]\n"
                                "- First? [question id: 00000000-0000-4000-8000-000000000001]")
                     + workThroughClosing);
    }

    void statusFromWireName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<OpenQuestion::Status>>("expected");
        QTest::newRow("open") << QStringLiteral("open") << std::optional(OpenQuestion::Status::open);
        QTest::newRow("answered") << QStringLiteral("answered") << std::optional(OpenQuestion::Status::answered);
        QTest::newRow("dismissed") << QStringLiteral("dismissed") << std::optional(OpenQuestion::Status::dismissed);
        // Matching is exact: "Open" and " open" give an empty optional instead of being folded or
        // trimmed into open.
        QTest::newRow("capital") << QStringLiteral("Open") << std::optional<OpenQuestion::Status>();
        QTest::newRow("blank around") << QStringLiteral(" open") << std::optional<OpenQuestion::Status>();
        QTest::newRow("empty") << QString() << std::optional<OpenQuestion::Status>();
    }

    void statusFromWireName()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<OpenQuestion::Status>, expected);
        QCOMPARE(fromWireName<OpenQuestion::Status>(text), expected);
    }

    // Two separately built samples must be equal and hash alike; the copies after that differ in
    // one field. Hashes can be compared only under the same seed, hence the fixed 7. Unequal
    // values may in general share a hash, so the inequality checks speak for these samples alone.
    void equalityCoversEveryField()
    {
        const OpenQuestion base = sampleQuestion();
        QCOMPARE(base, sampleQuestion());
        QCOMPARE(qHash(base, 7), qHash(sampleQuestion(), 7));

        OpenQuestion answered = base;
        answered.answer = QStringLiteral("Anna");
        QVERIFY(answered != base);
        OpenQuestion noRun = base;
        noRun.routineRunID.reset();
        QVERIFY(noRun != base);
        QVERIFY(qHash(noRun, 7) != qHash(base, 7));
        OpenQuestion emptyType = base;
        emptyType.typeKey = QString(); // present but empty is not absent
        OpenQuestion noType = base;
        noType.typeKey.reset();
        QVERIFY(emptyType != noType);
        // Neither value has any type text, so hashing just the characters would give the same
        // number. Whether the optional holds a value has to reach the hash.
        QVERIFY(qHash(emptyType, 7) != qHash(noType, 7));
    }

    void applyingUpdate_data()
    {
        QTest::addColumn<QuestionUpdate>("update");
        QTest::addColumn<OpenQuestion>("expected");

        // Must match the start value rebuilt in applyingUpdate(). Assignee and answer are filled
        // in so that the rows which clear them have something to clear.
        OpenQuestion base = sampleQuestion();
        base.assigneeID = test::uuid(9);
        base.answer = QStringLiteral("Earlier");

        QTest::newRow("empty update changes nothing") << QuestionUpdate {} << base;

        OpenQuestion answered = base;
        answered.answer = QStringLiteral("Anna");
        QTest::newRow("answer keeps status")
            << QuestionUpdate {std::nullopt, QStringLiteral("Anna"), std::nullopt, false} << answered;

        OpenQuestion dismissed = base;
        dismissed.status = OpenQuestion::Status::dismissed;
        QTest::newRow("status keeps answer")
            << QuestionUpdate {OpenQuestion::Status::dismissed, std::nullopt, std::nullopt, false} << dismissed;

        // A present but empty answer overwrites "Earlier", whereas std::nullopt in that place
        // keeps it.
        OpenQuestion cleared = base;
        cleared.answer = QString();
        QTest::newRow("empty answer replaces")
            << QuestionUpdate {std::nullopt, QString(), std::nullopt, false} << cleared;

        // The assignee part has three cases: std::nullopt keeps uuid(9), person(...) replaces it
        // and nobody() clears it.
        OpenQuestion reassigned = base;
        reassigned.assigneeID = test::uuid(10);
        QTest::newRow("assign person")
            << QuestionUpdate {std::nullopt, std::nullopt, QuestionUpdate::Assignee::person(test::uuid(10)), false}
            << reassigned;

        OpenQuestion unassigned = base;
        unassigned.assigneeID.reset();
        QTest::newRow("assign nobody")
            << QuestionUpdate {std::nullopt, std::nullopt, QuestionUpdate::Assignee::nobody(), false} << unassigned;

        // True in the last place turns isPrivate off; the rows that pass false leave the sample's
        // true standing.
        OpenQuestion shared = base;
        shared.isPrivate = false;
        QTest::newRow("share") << QuestionUpdate {std::nullopt, std::nullopt, std::nullopt, true} << shared;

        OpenQuestion all = base;
        all.status = OpenQuestion::Status::answered;
        all.answer = QStringLiteral("Done");
        all.assigneeID.reset();
        all.isPrivate = false;
        QTest::newRow("everything")
            << QuestionUpdate {OpenQuestion::Status::answered, QStringLiteral("Done"),
                               QuestionUpdate::Assignee::nobody(), true}
            << all;
    }

    void applyingUpdate()
    {
        QFETCH(QuestionUpdate, update);
        QFETCH(OpenQuestion, expected);
        OpenQuestion base = sampleQuestion();
        base.assigneeID = test::uuid(9);
        base.answer = QStringLiteral("Earlier");
        QCOMPARE(base.applying(update), expected);
    }

    void updatesCompareByAssignee()
    {
        using A = QuestionUpdate::Assignee;
        QCOMPARE(A::person(test::uuid(1)), A::person(test::uuid(1)));
        QVERIFY(A::person(test::uuid(1)) != A::person(test::uuid(2)));
        // A person with a null id is still a person. Were nobody() stored as a null id, the two
        // would be equal and hash alike.
        QVERIFY(A::person(QUuid()) != A::nobody());
        QVERIFY(qHash(A::person(QUuid()), 3) != qHash(A::nobody(), 3));
        QCOMPARE(*A::person(test::uuid(4)).asPerson(), test::uuid(4));
        QVERIFY(!A::nobody().asPerson());

        const QuestionUpdate none;
        // Leaving the assignee out keeps whoever has the question, while nobody() removes them.
        // Equality and hash must see this, or a clearing update could pass for an empty one.
        const QuestionUpdate unassign {std::nullopt, std::nullopt, A::nobody(), false};
        QVERIFY(none != unassign);
        QVERIFY(qHash(none, 3) != qHash(unassign, 3));
    }

    void membersAndInvites()
    {
        const Member member {test::uuid(1), QStringLiteral("Anna"), QStringLiteral("anna@example.com"), Role::editor};
        Member promoted = member;
        promoted.role = Role::admin;
        QVERIFY(member != promoted);
        QVERIFY(qHash(member, 1) != qHash(promoted, 1));

        const Invite invite {test::uuid(2), QStringLiteral("bo@example.com"), Role::viewer,
                             test::utc("2026-03-01T00:00:00Z"), test::utc("2026-03-08T00:00:00Z")};
        Invite extended = invite;
        extended.expiresAt = test::utc("2026-03-15T00:00:00Z");
        QVERIFY(invite != extended);
        // A copy has to hash like its source, since lookups in a QHash depend on it.
        QCOMPARE(qHash(invite, 1), qHash(Invite(invite), 1));
    }
};

// The moc output has to be included after the class: with Q_OBJECT in a .cpp file, the meta-object
// functions would otherwise stay undefined at link time.
WENLO_TEST_MAIN(TestOpenQuestion)
#include "tst_openquestion.moc"
