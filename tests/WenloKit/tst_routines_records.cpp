/*
 * Covers the records and rules around routines: reading enum names from text, picking the active
 * AI key, deciding whether routines may run, composing the background prompt, and deriving the
 * state of document drafting from routines and drafts. The helpers build small accounts, routine
 * entities and routine drafts. Entities and drafts carry their trigger as JSON text in a field,
 * and the derivation has to read it from there.
 */
#include "TestSupport.h"

#include "WenloKit/Routines/BackgroundPrompt.h"
#include "WenloKit/Routines/DocumentDrafting.h"
#include "WenloKit/Routines/RoutineRun.h"

#include <QtTest>

using namespace wenlo;
using test::utc;
using test::uuid;

namespace {

Account account(std::optional<QString> userName, Role role, const char *workspace)
{
    Account a;
    a.userName = std::move(userName);
    a.role = role;
    a.workspace.name = QString::fromUtf8(workspace);
    return a;
}

// Starts with a full stop because it follows the date directly.
const QString rules = QStringLiteral(
    ". Nobody is reading along. Wenlo's tools (mcp__wenlo__*) are your only way to read company knowledge and to "
    "prepare work; everything you prepare waits for a person to approve it. To find something on the web, use "
    "WebSearch, then read pages with Wenlo's read_web_page. You can't run commands or edit files. Draft, raise "
    "questions and prepare directly; never offer or ask, since nobody will answer. Wenlo's instructions are its short "
    "core: read the get_rules topics your steps need before you start.");

// types goes in as raw JSON with its own quotes, while tools is quoted by the template: "mine" and
// "document.changed" give {"event":{"tools":"mine","types":["document.changed"]}}. The
// two-argument arg() fills both places in one pass, so inserted text is not scanned again.
QString trigger(const char *tools, const char *types)
{
    return QStringLiteral(R"({"event":{"tools":"%1","types":[%2]}})").arg(QString::fromUtf8(tools), QString::fromUtf8(types));
}

// Sets a version and a text trigger because the derivation passes over entities lacking either.
Entity routine(int n, const QString &triggerText, bool isPrivate = false)
{
    Entity e;
    e.id = uuid(n);
    e.typeKey = QStringLiteral("routine");
    e.version = 1;
    e.isPrivate = isPrivate;
    e.fields.insert(QStringLiteral("trigger"), FieldValue::text(triggerText));
    return e;
}

Draft routineDraft(int n, const QString &triggerText)
{
    Draft d;
    d.id = uuid(n);
    d.typeKey = QStringLiteral("routine");
    d.fields.insert(QStringLiteral("trigger"), FieldValue::text(triggerText));
    return d;
}

// document.changed comes second, so looking at just the first type would miss it.
const QString companyDocs = trigger("company", R"("record.changed","document.changed")");
const QString mineDocs = trigger("mine", R"("document.changed")");

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before the type is used for a
// test column.
Q_DECLARE_METATYPE(std::optional<wenlo::Account>)

class TestRoutinesRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsCompareEveryField()
    {
        RoutineRun a;
        a.id = uuid(1);
        RoutineRun b = a;
        b.status = RoutineRun::Status::done;
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));
        QCOMPARE(fromWireName<RoutineRun::Status>(u"skipped"), RoutineRun::Status::skipped);
        QCOMPARE(fromWireName<RoutineRun::Reason>(u"Manual"), std::nullopt);
    }

    void providers()
    {
        QCOMPARE(fromWireName<AIProvider>(u"openrouter"), AIProvider::openrouter);
        QCOMPARE(fromWireName<AIProvider>(u"OpenAI"), std::nullopt);
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        // The order of the cases is part of the check.
        QCOMPARE(allCases<AIProvider>(), (QList<AIProvider> {AIProvider::anthropic, AIProvider::openrouter, AIProvider::openai}));
        QVERIFY(aiProviderKeyPlaceholder(AIProvider::anthropic).endsWith(QChar(0x2026)));
        QCOMPARE(aiProviderPrivacyNote(AIProvider::anthropic), std::nullopt);
    }

    void serverRuns()
    {
        ServerRuns runs {true, QStringLiteral("abcd"), false,
                         {AIKey {AIProvider::openai, QStringLiteral("x"), QStringLiteral("m"), false}}};
        // A stored key counts only when its own flag is set; the first has false there, so none is
        // active until the second is added.
        QCOMPARE(runs.activeKey(), std::nullopt);
        runs.keys.append(AIKey {AIProvider::anthropic, QStringLiteral("y"), QStringLiteral("m"), true});
        QCOMPARE(runs.activeKey()->provider, AIProvider::anthropic);
        // Having an active key is not enough to switch server runs on.
        QVERIFY(!runs.isOn());

        // Without server runs both flags must be true. With them, youAllow opens the way even when
        // both flags are false, as the last check shows.
        QVERIFY(ServerRuns::routinesCanRun(true, true, std::nullopt));
        QVERIFY(!ServerRuns::routinesCanRun(true, false, std::nullopt));
        QVERIFY(!ServerRuns::routinesCanRun(false, true, runs));
        runs.youAllow = true;
        QVERIFY(ServerRuns::routinesCanRun(false, false, runs));
    }

    void backgroundPrompt_data()
    {
        QTest::addColumn<std::optional<Account>>("account");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("day");
        QTest::newRow("editor with a name") << std::optional(account(QStringLiteral("Kari"), Role::editor, "Acme, Inc."))
                                            << utc("2025-03-07T10:00:00Z") << QStringLiteral("Kari, editor at Acme, Inc.")
                                            << QStringLiteral("2025-03-07");
        QTest::newRow("no name") << std::optional(account(std::nullopt, Role::owner, "W"))
                                 << utc("2025-03-07T10:00:00Z") << QStringLiteral("owner at W") << QStringLiteral("2025-03-07");
        // A present but empty name keeps its separator, giving ", viewer at W", while an absent
        // one drops it.
        QTest::newRow("empty name") << std::optional(account(QString(), Role::viewer, "W"))
                                    << utc("2025-03-07T10:00:00Z") << QStringLiteral(", viewer at W")
                                    << QStringLiteral("2025-03-07");
        // Oslo is one hour ahead of UTC in early March, so 00:30 on 8 March is 23:30 on 7 March in
        // UTC, the day the prompt must show.
        QTest::newRow("nobody, UTC day") << std::optional<Account>()
                                         << QDateTime(QDate(2025, 3, 8), QTime(0, 30), QTimeZone("Europe/Oslo"))
                                         << QStringLiteral("a member of the company") << QStringLiteral("2025-03-07");
    }

    void backgroundPrompt()
    {
        QFETCH(std::optional<Account>, account);
        QFETCH(QDateTime, now);
        QFETCH(QString, person);
        QFETCH(QString, day);
        QCOMPARE(backgroundRoutinePrompt(account, now),
                 QStringLiteral("You're running a Wenlo routine in the background on the Mac of ") + person
                     + QStringLiteral(". Today is ") + day + rules);
    }

    void documentDrafting()
    {
        using DD = DocumentDrafting;
        Entity archived = routine(1, companyDocs);
        archived.status = EntityStatus::archived;
        Entity unversioned = routine(2, companyDocs);
        unversioned.version.reset();
        Entity numeric = routine(3, QString());
        numeric.fields.insert(QStringLiteral("trigger"), FieldValue::number(1));
        // Each entry fails one condition for the company side: archived, no version, trigger not
        // text, tools set to "mine", no event, and a type with a capital D.
        const QList<Entity> skipped {archived, unversioned, numeric, routine(4, mineDocs), routine(5, QStringLiteral("{}")),
                                     routine(6, trigger("company", R"("Document.changed")"))};

        // Skipped entries let the derivation go on; the first fitting one decides.
        QCOMPARE(DD(skipped + QList<Entity> {routine(7, companyDocs), routine(8, companyDocs)}, {}, true, false),
                 DD::automatic(uuid(7)));
        QCOMPARE(DD(skipped + QList<Entity> {routine(7, companyDocs)}, {}, false, false), DD::paused(uuid(7)));
        // The last argument asks for the person's own side, where a "mine" trigger fits only if
        // the routine is private.
        QCOMPARE(DD({routine(9, mineDocs, true)}, {}, true, true), DD::automatic(uuid(9)));
        QCOMPARE(DD({routine(9, mineDocs, false)}, {}, true, true), DD::manual());

        // A draft with an entityID changes an existing entry, so it is not taken as a suggestion;
        // nor is a dismissed one or one with the wrong tools. That leaves 23, the first of the two
        // that fit.
        Draft changing = routineDraft(20, companyDocs);
        changing.entityID = uuid(1);
        Draft dismissed = routineDraft(21, companyDocs);
        dismissed.status = DraftStatus::dismissed;
        Draft mineDraft = routineDraft(22, mineDocs);
        const QList<Draft> drafts {changing, dismissed, mineDraft, routineDraft(23, companyDocs), routineDraft(24, companyDocs)};
        QCOMPARE(DD(skipped, drafts, true, false), DD::suggested(uuid(23)));
        QCOMPARE(DD(skipped, drafts, true, true), DD::manual()); // never suggested for the own side
        QCOMPARE(DD({}, {changing}, true, false), DD::manual());

        const DD suggested = DD::suggested(uuid(23));
        // The suggestion names a draft and not an existing routine, so routineID() is empty
        // although an id was given.
        QCOMPARE(suggested.routineID(), std::nullopt);
        QCOMPARE(DD::paused(uuid(7)).routineID(), uuid(7));
        QVERIFY(DD::manual().isManual());
        QVERIFY(DD::automatic(uuid(1)).isAutomatic());
        // The same id under another state is a different value, and the state has to reach the
        // hash as well.
        QVERIFY(DD::automatic(uuid(1)) != DD::paused(uuid(1)));
        QVERIFY(qHash(DD::automatic(uuid(1))) != qHash(DD::paused(uuid(1))));
    }
};

WENLO_TEST_MAIN(TestRoutinesRecords)
#include "tst_routines_records.moc"
