/*
 * Exercises the coverage figures of SampleCanonService and the source changes and open questions
 * that feed them. The tests put the service into a known state by replacing its types, inserting
 * questions or changing entries, then compare whole results with expected rows. Services derived
 * with withKey() work on the same store but have their own key and account, which lets a test act
 * as an editor, a viewer or a stranger and check the effect through the original service. Small
 * builders in the anonymous namespace supply fixed values, so each test spells out just what
 * matters to it.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QTest>

#include <optional>

using namespace wenlo;
using namespace wenlo::test;

// The data table of updateQuestion() passes these types through Qt's meta-type system. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(QuestionUpdate)
Q_DECLARE_METATYPE(OpenQuestion)

namespace {

const QString validKey = QStringLiteral("sample-key");

// The figures of one type, for comparing rows at a glance.
TypeCoverage row(const char *typeKey, qint64 entries, qint64 complete, qint64 pending, qint64 sourcesChanged,
                 qint64 openQuestions, QHash<QString, qint64> gaps = {})
{
    // The stale count is fixed at 0, so every expected row also states that no entry is stale. The
    // numbers a caller passes are entries, complete, pending, source changes and open questions,
    // in that order.
    return TypeCoverage {QString::fromUtf8(typeKey), entries, complete, pending, 0, sourcesChanged, openQuestions,
                         std::move(gaps)};
}

// Renders one line for each type, so that a failed comparison shows readable figures. A product
// row with two entries reads "product: entries 2 complete 1 pending 1 stale 0 sources 0 questions
// 0 gaps [description=1]".
QString coverageText(const Coverage &coverage)
{
    QStringList lines {QStringLiteral("staleAfterDays %1").arg(coverage.staleAfterDays)};
    for (const TypeCoverage &t : coverage.types) {
        QStringList gaps;
        for (auto it = t.gaps.cbegin(); it != t.gaps.cend(); ++it)
            gaps.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
        // QHash iterates in no fixed order; without sorting, equal gaps could give different
        // texts.
        gaps.sort();
        // One arg() call takes all eight values and replaces the markers in a single pass, so a
        // percent sign inside a key is not mistaken for a marker.
        lines.append(QStringLiteral("%1: entries %2 complete %3 pending %4 stale %5 sources %6 questions %7 gaps [%8]")
                         .arg(t.typeKey, QString::number(t.entries), QString::number(t.complete),
                              QString::number(t.pending), QString::number(t.stale), QString::number(t.sourcesChanged),
                              QString::number(t.openQuestions), gaps.join(u',')));
    }
    return lines.join(u'\n');
}

// A macro rather than a function, because QCOMPARE returns from the function it stands in: a
// failure here ends the test itself and is reported at the test's line.
#define COMPARE_COVERAGE(actual, expected) QCOMPARE(coverageText(actual), coverageText(expected))

// Returns a reference into the list that was passed, so that list must outlive its use. An unknown
// key ends the program through qFatal(), which is why no value is returned after it.
const EntityType &typeNamed(const QList<EntityType> &types, const char *key)
{
    for (const EntityType &type : types)
        if (type.key == QLatin1StringView(key))
            return type;
    qFatal("no sample type %s", key);
}

// Picks the first entry of the type. As with typeNamed(), the reference is valid only while the
// caller's list exists, so callers keep the list in a variable.
const Entity &entryOfType(const QList<Entity> &entries, const char *key)
{
    for (const Entity &entry : entries)
        if (entry.typeKey == QLatin1StringView(key))
            return entry;
    qFatal("no sample entry of type %s", key);
}

// The key also serves as the second text, so a test field is recognised by its key alone.
FieldDefinition field(const char *key, FieldKind kind, bool essential)
{
    return FieldDefinition {QString::fromUtf8(key), QString::fromUtf8(key), kind, essential, std::nullopt, {}};
}

EntityType typeWith(const char *key, QList<FieldDefinition> fields)
{
    EntityType type;
    type.key = QString::fromUtf8(key);
    type.name = type.pluralName = QString::fromUtf8(key);
    type.fields = std::move(fields);
    return type;
}

// The document number determines both id and title: 3 gives uuid(503) and "Price list 3". Calls
// with the same arguments therefore give equal changes, which sourceChanges() uses to store a
// duplicate.
SourceChange change(const QUuid &entityID, const char *typeKey, int document, bool removed = false)
{
    SourceChange c;
    c.entityID = entityID;
    c.entityTitle = QStringLiteral("Some entry");
    c.typeKey = QString::fromUtf8(typeKey);
    c.documentID = test::uuid(500 + document);
    c.documentTitle = QStringLiteral("Price list %1").arg(document);
    c.changedAt = test::utc("2026-03-01T00:30:00Z");
    c.removed = removed;
    return c;
}

// Only the id, status and type vary. The other fields get non-default values so that an update
// which lost one of them would fail the equality checks, and the question starts private so that
// sharing it is visible.
OpenQuestion question(int n, OpenQuestion::Status status, std::optional<QString> typeKey)
{
    OpenQuestion q;
    q.id = test::uuid(n);
    q.question = QStringLiteral("Who decides the spring roast?");
    q.context = QStringLiteral("Two entries name different people.");
    q.typeKey = std::move(typeKey);
    q.fieldKey = QStringLiteral("decision");
    q.entityID = test::uuid(600);
    q.status = status;
    q.createdAt = test::utc("2026-02-20T09:00:00Z");
    q.isPrivate = true;
    q.routineRunID = test::uuid(700);
    return q;
}

} // namespace

// Holds no state between slots: each one builds its own service. updateQuestion() runs once for
// each row of updateQuestion_data().
class TestSampleCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialSample();
    void rowsFollowTheServiceTypes();
    void entriesChangedThroughTheService();
    void sourceChanges();
    void openQuestions();
    void updateQuestion_data();
    void updateQuestion();
    void updateQuestionRefused();
    void wrongKeyRefusesEverything();
};

void TestSampleCoverage::initialSample()
{
    SampleCanonService service(validKey);
    const Coverage coverage = awaited(service.coverage());
    // The 90 is staleAfterDays. Pending is independent of complete: the tone_of_voice entry is
    // counted in both.
    const Coverage expected {90,
                             {row("mission", 1, 1, 0, 0, 0), row("tone_of_voice", 1, 1, 1, 0, 0),
                              row("product", 1, 1, 0, 0, 0), row("decision", 1, 1, 0, 0, 0)}};
    // The text comparison comes first because its failure message names the differing figures; the
    // comparison of the values themselves follows.
    COMPARE_COVERAGE(coverage, expected);
    QCOMPARE(coverage, expected);
}

void TestSampleCoverage::rowsFollowTheServiceTypes()
{
    SampleCanonService service(validKey);
    const QList<Entity> entries = service.storedEntities();
    const QUuid missionID = entryOfType(entries, "mission").id;
    const QUuid decisionID = entryOfType(entries, "decision").id;

    // This copy's types: another order, no decision type, a type without entries,
    // and more essential fields on the sample entries' own values.
    EntityType mission = typeNamed(service.sampleTypes, "mission");
    // The sample mission has a statement and a rationale but no vision or history, so it has two
    // gaps and is not complete. The audience field is not essential and can never be a gap.
    mission.fields = {field("statement", FieldKind::longtext, true), field("rationale", FieldKind::longtext, true),
                      field("vision", FieldKind::longtext, true), field("history", FieldKind::longtext, true),
                      field("audience", FieldKind::text, false)};
    EntityType voice = typeNamed(service.sampleTypes, "tone_of_voice");
    // The sample entry fills every field of this type, so its row stays complete even under the
    // stricter definition.
    for (FieldDefinition &f : voice.fields)
        f.isEssential = true;
    // The product type is copied out of the old list before the assignment replaces that list, so
    // reading and writing sampleTypes in one statement works.
    service.sampleTypes = {typeWith("routine", {field("instructions", FieldKind::longtext, true)}), voice,
                           typeNamed(service.sampleTypes, "product"), mission};

    // The count is of entries, not documents: three changes to the mission, one of them a removal,
    // count as 1. The routine change counts although no entry has its id, and the decision change
    // has no row to appear in.
    service.replaceSourceChanges({change(missionID, "mission", 1), change(missionID, "mission", 2, true),
                                  change(missionID, "mission", 3), change(test::uuid(404), "routine", 4),
                                  change(decisionID, "decision", 5)});
    // Only open questions with a listed type are counted. Of the six, routine gets 1 and mission
    // gets 1; the answered, the dismissed, the untyped and the decision question add nothing.
    service.insertQuestion(question(1, OpenQuestion::Status::open, QStringLiteral("routine")));
    service.insertQuestion(question(2, OpenQuestion::Status::open, QStringLiteral("mission")));
    service.insertQuestion(question(3, OpenQuestion::Status::answered, QStringLiteral("mission")));
    service.insertQuestion(question(4, OpenQuestion::Status::dismissed, QStringLiteral("mission")));
    service.insertQuestion(question(5, OpenQuestion::Status::open, std::nullopt));
    service.insertQuestion(question(6, OpenQuestion::Status::open, QStringLiteral("decision")));

    // Rows come in the order of the service's types, and a type without entries still has its row.
    const Coverage expected {90,
                             {row("routine", 0, 0, 0, 1, 1), row("tone_of_voice", 1, 1, 1, 0, 0),
                              row("product", 1, 1, 0, 0, 0),
                              row("mission", 1, 0, 0, 1, 1, {{QStringLiteral("vision"), 1}, {QStringLiteral("history"), 1}})}};
    COMPARE_COVERAGE(awaited(service.coverage()), expected);

    // Another copy of the same store keeps its own types.
    SampleCanonService plain(validKey);
    QCOMPARE(awaited(plain.coverage()).types.size(), 4);

    // Emptying the source changes empties every count of them.
    service.replaceSourceChanges({});
    const Coverage after = awaited(service.coverage());
    for (const TypeCoverage &t : after.types)
        QCOMPARE(t.sourcesChanged, 0);
}

// Entries that the sample data does not have, made through the entry operations.
void TestSampleCoverage::entriesChangedThroughTheService()
{
    SampleCanonService service(validKey);
    // Kept in a variable because mission below is a reference into this list.
    const QList<Entity> entries = service.storedEntities();
    const Entity &mission = entryOfType(entries, "mission");
    const QUuid decisionID = entryOfType(entries, "decision").id;

    // The types are edited in a copy and assigned back once it is complete.
    QList<EntityType> types = service.sampleTypes;
    for (EntityType &type : types)
        if (type.key == QLatin1StringView("mission"))
            type.fields = {field("statement", FieldKind::longtext, true), field("headcount", FieldKind::number, true),
                           field("values", FieldKind::list, true), field("examples", FieldKind::examples, true),
                           field("founded", FieldKind::number, true)};
    types.append(typeWith("note", {field("body", FieldKind::longtext, false)}));
    service.sampleTypes = types;

    // Blank text, an empty list and empty examples are missing; a number, even 0, is not.
    const FieldValues blankish {{QStringLiteral("statement"), FieldValue::text(QStringLiteral(" \n\t "))},
                                {QStringLiteral("headcount"), FieldValue::number(0)},
                                {QStringLiteral("values"), FieldValue::list({})},
                                {QStringLiteral("examples"), FieldValue::examples({})},
                                {QStringLiteral("founded"), FieldValue::number(-0.0)}};
    // The base is the entry's current version, which must be present since it is dereferenced. The
    // expected row has no pending change and already shows the blanks, so this account's proposal
    // takes effect without review.
    awaited(service.proposeVersion(mission.id, blankish, {}, QStringLiteral("Blanks"), *mission.version, false));

    // An archived entry counts nowhere; its source changes still do.
    EntityPatch archive;
    archive.status = EntityStatus::archived;
    awaited(service.updateEntity(decisionID, archive));
    service.replaceSourceChanges({change(decisionID, "decision", 1)});

    // An editor's new entries wait for review: no version, no fields.
    SampleCanonService editor = service.withKey(validKey);
    // The role is changed on the derived service alone. What it creates still lands in the common
    // store, where the original service counts it below.
    editor.sampleAccount.role = Role::editor;
    EntityDraft note;
    note.typeKey = QStringLiteral("note");
    note.title = QStringLiteral("Roast notes");
    note.fields.insert(QStringLiteral("body"), FieldValue::text(QStringLiteral("Lighter this spring.")));
    QCOMPARE(awaited(editor.createEntity(note)).version, std::nullopt);
    EntityDraft product;
    product.typeKey = QStringLiteral("product");
    product.title = QStringLiteral("Grinder");
    // This description exists only in the waiting proposal, so the entry itself still lacks it and
    // the product row shows a gap.
    product.fields.insert(QStringLiteral("description"), FieldValue::text(QStringLiteral("Burr grinder.")));
    awaited(editor.createEntity(product));

    // The mission has gaps for statement, values and examples, but none for the two zeros. Product
    // has two entries, of which only the sample one is complete. The note has no essential field
    // and thus no gap, yet it is not complete, because it has no version.
    const Coverage expected {
        90,
        {row("mission", 1, 0, 0, 0, 0,
             {{QStringLiteral("statement"), 1}, {QStringLiteral("values"), 1}, {QStringLiteral("examples"), 1}}),
         row("tone_of_voice", 1, 1, 1, 0, 0), row("product", 2, 1, 1, 0, 0, {{QStringLiteral("description"), 1}}),
         row("decision", 0, 0, 0, 1, 0), row("note", 1, 0, 1, 0, 0)}};
    COMPARE_COVERAGE(awaited(service.coverage()), expected);
}

void TestSampleCoverage::sourceChanges()
{
    SampleCanonService service(validKey);
    QVERIFY(awaited(service.sourceChanges(std::nullopt)).isEmpty());

    // The last change repeats the first. Both must be returned, in the order given, so the list is
    // neither sorted nor stripped of duplicates.
    const QList<SourceChange> changes {change(test::uuid(1), "product", 1), change(test::uuid(2), "mission", 2, true),
                                       change(test::uuid(3), "product", 3), change(test::uuid(1), "product", 1)};
    service.replaceSourceChanges(changes);

    QCOMPARE(awaited(service.sourceChanges(std::nullopt)), changes);
    QCOMPARE(awaited(service.sourceChanges(QStringLiteral("product"))),
             (QList<SourceChange> {changes[0], changes[2], changes[3]}));
    QCOMPARE(awaited(service.sourceChanges(QStringLiteral("mission"))), QList<SourceChange> {changes[1]});
    // Exact keys only.
    QVERIFY(awaited(service.sourceChanges(QStringLiteral("Product"))).isEmpty());
    // An empty key is still a filter and matches no type; only an absent one returns everything.
    QVERIFY(awaited(service.sourceChanges(QString())).isEmpty());
}

void TestSampleCoverage::openQuestions()
{
    SampleCanonService service(validKey);
    QVERIFY(awaited(service.openQuestions(std::nullopt)).isEmpty());

    const OpenQuestion first = question(1, OpenQuestion::Status::open, QStringLiteral("mission"));
    const OpenQuestion second = question(2, OpenQuestion::Status::answered, std::nullopt);
    const OpenQuestion third = question(3, OpenQuestion::Status::open, std::nullopt);
    service.insertQuestion(first);
    service.insertQuestion(second);
    service.insertQuestion(third);

    // The latest insertion comes first. All three questions share one creation time, so the order
    // cannot come from that, and filtering by status keeps it.
    QCOMPARE(awaited(service.openQuestions(std::nullopt)), (QList<OpenQuestion> {third, second, first}));
    QCOMPARE(awaited(service.openQuestions(OpenQuestion::Status::open)), (QList<OpenQuestion> {third, first}));
    QCOMPARE(awaited(service.openQuestions(OpenQuestion::Status::answered)), QList<OpenQuestion> {second});
    QVERIFY(awaited(service.openQuestions(OpenQuestion::Status::dismissed)).isEmpty());
}

void TestSampleCoverage::updateQuestion_data()
{
    QTest::addColumn<OpenQuestion>("before");
    QTest::addColumn<QuestionUpdate>("update");
    QTest::addColumn<OpenQuestion>("after");

    // The starting point of every row. An assignee and an answer are set so that clearing,
    // replacing and keeping them can be told apart.
    OpenQuestion assigned = question(1, OpenQuestion::Status::open, QStringLiteral("decision"));
    assigned.assigneeID = test::uuid(20);
    assigned.answer = QStringLiteral("Earlier answer");

    // Edits a copy of the starting question, so rows do not affect each other and each states only
    // its differences. Whatever a row does not edit must come back unchanged.
    const auto changed = [&](auto edit) {
        OpenQuestion q = assigned;
        edit(q);
        return q;
    };
    using S = OpenQuestion::Status;

    QTest::newRow("nothing") << assigned << QuestionUpdate {} << assigned;
    QTest::newRow("status keeps the answer")
        << assigned << QuestionUpdate {S::dismissed, std::nullopt, std::nullopt, false}
        << changed([](OpenQuestion &q) { q.status = S::dismissed; });
    QTest::newRow("answer keeps the status")
        << assigned << QuestionUpdate {std::nullopt, QStringLiteral("Mira"), std::nullopt, false}
        << changed([](OpenQuestion &q) { q.answer = QStringLiteral("Mira"); });
    // An empty answer is a value and overwrites the earlier one, whereas an absent answer keeps
    // it.
    QTest::newRow("empty answer replaces")
        << assigned << QuestionUpdate {std::nullopt, QString(), std::nullopt, false}
        << changed([](OpenQuestion &q) { q.answer.clear(); });
    QTest::newRow("another person")
        << assigned << QuestionUpdate {std::nullopt, std::nullopt, QuestionUpdate::Assignee::person(test::uuid(21)), false}
        << changed([](OpenQuestion &q) { q.assigneeID = test::uuid(21); });
    // Removing the assignee needs the explicit nobody value, because an absent assignee leaves the
    // current person in place.
    QTest::newRow("nobody") << assigned
                            << QuestionUpdate {std::nullopt, std::nullopt, QuestionUpdate::Assignee::nobody(), false}
                            << changed([](OpenQuestion &q) { q.assigneeID.reset(); });
    QTest::newRow("share") << assigned << QuestionUpdate {std::nullopt, std::nullopt, std::nullopt, true}
                           << changed([](OpenQuestion &q) { q.isPrivate = false; });
    QTest::newRow("everything")
        << assigned
        << QuestionUpdate {S::answered, QStringLiteral("Mira decides."), QuestionUpdate::Assignee::nobody(), true}
        << changed([](OpenQuestion &q) {
               q.status = S::answered;
               q.answer = QStringLiteral("Mira decides.");
               q.assigneeID.reset();
               q.isPrivate = false;
           });
}

void TestSampleCoverage::updateQuestion()
{
    QFETCH(OpenQuestion, before);
    QFETCH(QuestionUpdate, update);
    QFETCH(OpenQuestion, after);

    SampleCanonService service(validKey);
    // Inserted first and so listed second. It shows that an update leaves other questions alone
    // and that the changed one keeps its place in the list.
    const OpenQuestion other = question(2, OpenQuestion::Status::open, QStringLiteral("decision"));
    service.insertQuestion(other);
    service.insertQuestion(before);

    QCOMPARE(awaited(service.updateQuestion(before.id, update)), after);
    QCOMPARE(awaited(service.openQuestions(std::nullopt)), (QList<OpenQuestion> {after, other}));
}

void TestSampleCoverage::updateQuestionRefused()
{
    SampleCanonService service(validKey);
    const OpenQuestion stored = question(1, OpenQuestion::Status::open, QStringLiteral("decision"));
    service.insertQuestion(stored);
    // Changes the status, the answer and the privacy at once, so a refused call that applied any
    // part of it would show in the comparison with the stored question.
    const QuestionUpdate answer {OpenQuestion::Status::answered, QStringLiteral("Mira"), std::nullopt, true};

    TASK_FAILS(service.updateQuestion(test::uuid(9), answer), WenloError::notFound());

    // The role comes before the lookup.
    SampleCanonService viewer = service.withKey(validKey);
    viewer.sampleAccount.role = Role::viewer;
    TASK_FAILS(viewer.updateQuestion(stored.id, answer), WenloError::forbidden());
    TASK_FAILS(viewer.updateQuestion(test::uuid(9), answer), WenloError::forbidden());

    // Any role above viewer may answer.
    SampleCanonService editor = service.withKey(validKey);
    editor.sampleAccount.role = Role::editor;
    // Has to run before the editor's update below, which does change the question: here it shows
    // that the refused calls stored nothing.
    QCOMPARE(awaited(service.openQuestions(std::nullopt)), QList<OpenQuestion> {stored});
    QCOMPARE(awaited(editor.updateQuestion(stored.id, answer)).status, OpenQuestion::Status::answered);

    // Of two questions with one id, the first is changed.
    OpenQuestion twin = stored;
    // The different wording tells which of the two questions an update returns.
    twin.question = QStringLiteral("A later copy");
    service.insertQuestion(twin);
    // Being inserted later, the twin stands ahead of the original in the list and is the one
    // found.
    QCOMPARE(awaited(service.updateQuestion(stored.id, QuestionUpdate {OpenQuestion::Status::dismissed, {}, {}, false}))
                 .question,
             twin.question);
    // The original keeps the answered status the editor gave it, so exactly one such question
    // remains after the twin is dismissed.
    QCOMPARE(awaited(service.openQuestions(OpenQuestion::Status::answered)).size(), 1);
}

void TestSampleCoverage::wrongKeyRefusesEverything()
{
    SampleCanonService service(validKey);
    const OpenQuestion stored = question(1, OpenQuestion::Status::open, QStringLiteral("decision"));
    service.insertQuestion(stored);
    SampleCanonService stranger = service.withKey(QStringLiteral("revoked"));
    // The key is checked before the role.
    stranger.sampleAccount.role = Role::viewer;

    TASK_FAILS(stranger.coverage(), WenloError::unauthenticated());
    TASK_FAILS(stranger.sourceChanges(std::nullopt), WenloError::unauthenticated());
    TASK_FAILS(stranger.openQuestions(std::nullopt), WenloError::unauthenticated());
    TASK_FAILS(stranger.updateQuestion(stored.id, QuestionUpdate {OpenQuestion::Status::answered, {}, {}, true}),
                   WenloError::unauthenticated());
    // Read through the service with the valid key, as the stranger cannot list anything. The
    // question is still open, private and unanswered.
    QCOMPARE(awaited(service.openQuestions(std::nullopt)), QList<OpenQuestion> {stored});
}

WENLO_TEST_MAIN(TestSampleCoverage)
#include "tst_sample_coverage.moc"
