// Saved conversations, the decision on a pending version, and the links of
// answers: the conversation inspector and revealing entries and objects.

#include "AppModelPaging.h"
#include "SampleTesting.h"
#include "TestSupport.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

OpenQuestion question(int n, OpenQuestion::Status status = OpenQuestion::Status::open)
{
    OpenQuestion made;
    made.id = uuid(n);
    made.question = str("Who decides?");
    made.status = status;
    made.createdAt = utc("2026-03-01T00:00:00Z");
    return made;
}

using Item = std::optional<ConversationInspectorItem>;

} // namespace

class TestAppModelConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedConversations();
    void decidingAPendingVersion();
    void refusedDecisionFetchesNothing();
    void inspectorItemValues();
    void inspectorPrecedence_data();
    void inspectorPrecedence();
    void linksOnTheConversationScreen();
    void linksElsewhereRevealInTheLibrary();
    void unavailableLinksLeaveTheSelection_data();
    void unavailableLinksLeaveTheSelection();
    void openingAnObject();
    void operationsResumingInANewStateWriteNothing_data();
    void operationsResumingInANewStateWriteNothing();
};

void TestAppModelConversations::savedConversations()
{
    ModelFixture f;
    f.connect();
    f.script->calls.clear();
    TASK_AWAIT(created, f.model->createConversation(str("Pricing")));
    ModelFixture::settle();
    QCOMPARE(f.script->calls, (QStringList {str("createConversation"), str("conversations")}));
    QVERIFY(f.model->savedConversations().contains(created));

    // A rename or new messages do not reload the list; a deletion does.
    f.script->calls.clear();
    TASK_AWAIT(renamed, f.model->updateConversation(created.id, str("Prices"), std::nullopt));
    Q_UNUSED(renamed);
    TASK_AWAIT(appended, f.model->appendMessages(created.id, {}));
    Q_UNUSED(appended);
    ModelFixture::settle();
    QCOMPARE(f.script->calls, (QStringList {str("updateConversation"), str("appendMessages")}));
    TASK_AWAIT(transcript, f.model->loadConversation(created.id));
    QCOMPARE(transcript.conversation.title, str("Prices"));

    f.script->calls.clear();
    TASK_AWAIT(deleted, f.model->deleteConversation(created.id));
    Q_UNUSED(deleted);
    ModelFixture::settle();
    QCOMPARE(f.script->calls, (QStringList {str("deleteConversation"), str("conversations")}));
    QVERIFY(!f.model->savedConversations().contains(created));

    // A failed deletion reloads nothing.
    f.script->calls.clear();
    f.script->failures.insert(str("deleteConversation"), WenloError::notFound());
    TASK_FAILS(f.model->deleteConversation(created.id), WenloError::notFound());
    ModelFixture::settle();
    QCOMPARE(f.script->calls, QStringList {str("deleteConversation")});
}

void TestAppModelConversations::decidingAPendingVersion()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::review(ReviewTab::changes));
    ModelFixture::settle();
    const Entity voice = sampleEntry(f.sample, str("Our voice"));
    QVERIFY(voice.hasPendingChanges);
    const qint64 waiting = f.model->pendingVersionCount();
    QVERIFY(waiting >= 1);

    f.script->calls.clear();
    TASK_AWAIT(entity, f.model->decideVersion(voice.id, *voice.version + 1, ReviewDecision::reject, str("Too short")));
    ModelFixture::settle();
    QVERIFY(!entity.hasPendingChanges);
    QCOMPARE(f.model->latest().value(voice.id), entity);
    // Decided, the counts asked for again, fetched, and the list reloaded
    // once, at once.
    QCOMPARE(f.script->calls, (QStringList {str("decideVersion"), str("coverage"), str("entity"), str("entities")}));
    QVERIFY(f.model->entities().isEmpty());
    // The Review badge and the Changes tab count one version fewer.
    QCOMPARE(f.model->pendingVersionCount(), waiting - 1);
}

void TestAppModelConversations::refusedDecisionFetchesNothing()
{
    ModelFixture f;
    f.connect();
    const Entity voice = sampleEntry(f.sample, str("Our voice"));
    f.script->calls.clear();
    f.script->failures.insert(str("decideVersion"), WenloError::forbidden());
    TASK_FAILS(f.model->decideVersion(voice.id, *voice.version + 1, ReviewDecision::approve, QString()),
               WenloError::forbidden());
    QCOMPARE(f.script->calls, QStringList {str("decideVersion")});
    QVERIFY(f.model->latest().isEmpty());
}

void TestAppModelConversations::inspectorItemValues()
{
    using I = ConversationInspectorItem;
    QCOMPARE(I::entry(uuid(1)), I::entry(uuid(1)));
    QCOMPARE(qHash(I::entry(uuid(1)), 7), qHash(I::entry(uuid(1)), 7));
    QVERIFY(I::entry(uuid(1)) != I::object(uuid(1)));
    QVERIFY(qHash(I::entry(uuid(1)), 7) != qHash(I::object(uuid(1)), 7));
    QVERIFY(I::question(question(1)) != I::question(question(1, OpenQuestion::Status::answered)));
    QCOMPARE(qHash(I::question(question(1)), 7), qHash(I::question(question(1)), 7));
    QCOMPARE(*I::draft(uuid(2)).asDraft(), uuid(2));
    QCOMPARE(I::draft(uuid(2)).asEntry(), nullptr);
}

void TestAppModelConversations::inspectorPrecedence_data()
{
    QTest::addColumn<std::optional<QUuid>>("selectedQuestion");
    QTest::addColumn<std::optional<QUuid>>("citedEntry");
    QTest::addColumn<std::optional<QUuid>>("citedObject");
    QTest::addColumn<std::optional<QUuid>>("selectedDraft");
    QTest::addColumn<Item>("expected");

    const std::optional<QUuid> none;
    QTest::newRow("nothing") << none << none << none << none << Item();
    QTest::newRow("a question wins over a cited entry")
        << std::optional(uuid(1)) << std::optional(uuid(2)) << none << none
        << Item(ConversationInspectorItem::question(question(1)));
    QTest::newRow("an unknown question falls through")
        << std::optional(uuid(9)) << std::optional(uuid(2)) << none << none << Item(ConversationInspectorItem::entry(uuid(2)));
    QTest::newRow("an entry before a draft")
        << none << std::optional(uuid(2)) << none << std::optional(uuid(4)) << Item(ConversationInspectorItem::entry(uuid(2)));
    QTest::newRow("an object before a draft")
        << none << none << std::optional(uuid(3)) << std::optional(uuid(4)) << Item(ConversationInspectorItem::object(uuid(3)));
    QTest::newRow("a draft") << none << none << none << std::optional(uuid(4)) << Item(ConversationInspectorItem::draft(uuid(4)));
}

void TestAppModelConversations::inspectorPrecedence()
{
    QFETCH(std::optional<QUuid>, selectedQuestion);
    QFETCH(std::optional<QUuid>, citedEntry);
    QFETCH(std::optional<QUuid>, citedObject);
    QFETCH(std::optional<QUuid>, selectedDraft);
    QFETCH(Item, expected);
    ModelFixture f;
    f.model->setOpenQuestions({question(1)});
    // In this order, so the selections' own clearing leaves all four set.
    f.model->setSelectedDraftID(selectedDraft);
    f.model->setSelectedQuestionID(selectedQuestion);
    f.model->setCitedObjectID(citedObject);
    f.model->setCitedEntityID(citedEntry);
    QCOMPARE(f.model->inspectorItem(), expected);

    f.model->closeInspector();
    QCOMPARE(f.model->inspectorItem(), Item());
}

void TestAppModelConversations::linksOnTheConversationScreen()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::conversation());
    f.model->setOpenQuestions({question(1)});
    f.model->setSelectedDraftID(uuid(4));
    f.model->setSelectedQuestionID(uuid(1));
    f.model->setCitedObjectID(uuid(3));

    f.script->calls.clear();
    f.model->openEntryLink(uuid(2));
    QCOMPARE(f.model->inspectorItem(), Item(ConversationInspectorItem::entry(uuid(2))));
    QCOMPARE(f.model->selectedQuestionID(), std::nullopt);
    QCOMPARE(f.model->selectedDraftID(), std::nullopt);
    QCOMPARE(f.model->citedObjectID(), std::nullopt);

    f.model->openObjectLink(uuid(3));
    QCOMPARE(f.model->inspectorItem(), Item(ConversationInspectorItem::object(uuid(3))));
    QCOMPARE(f.model->citedEntityID(), std::nullopt);
    ModelFixture::settle();
    QVERIFY(f.script->calls.isEmpty());
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::conversation()));
}

void TestAppModelConversations::linksElsewhereRevealInTheLibrary()
{
    ModelFixture f;
    f.connect();
    const Entity decision = sampleEntry(f.sample, str("Go for the backend"));
    f.model->openEntryLink(decision.id);
    ModelFixture::settle();
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::type(str("decision"))));
    QCOMPARE(f.model->selectedEntityID(), std::optional(decision.id));
    QCOMPARE(f.model->latest().value(decision.id), decision);

    f.model->openObjectLink(espresso);
    ModelFixture::settle();
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::objects(str("product"))));
    QCOMPARE(f.model->selectedObjectID(), std::optional(espresso));
    QCOMPARE(f.model->actionError(), std::nullopt);
}

void TestAppModelConversations::unavailableLinksLeaveTheSelection_data()
{
    QTest::addColumn<bool>("object");
    QTest::addColumn<QString>("message");
    QTest::newRow("an entry") << false
                              << str("That entry isn't available. It may have been archived, or you may not have "
                                     "access to it.");
    QTest::newRow("an object") << true
                               << str("That isn't available. It may have been merged or deleted, or you may not have "
                                      "access to it.");
}

void TestAppModelConversations::unavailableLinksLeaveTheSelection()
{
    QFETCH(bool, object);
    QFETCH(QString, message);
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::all());
    if (object)
        f.model->openObjectLink(uuid(404));
    else
        f.model->openEntryLink(uuid(404));
    ModelFixture::settle();
    QCOMPARE(f.model->actionError(), std::optional(message));
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::all()));
}

void TestAppModelConversations::openingAnObject()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    f.model->setObjectSearch(str("kaf"));
    // Of the type already shown: the search stays.
    f.model->openObject(tindrel, str("party"));
    QCOMPARE(f.model->objectSearch(), str("kaf"));
    QCOMPARE(f.model->selectedObjectID(), std::optional(tindrel));
    // Of another type: the search is cleared and the list switches.
    f.model->openObject(espresso, str("product"));
    QVERIFY(f.model->objectSearch().isEmpty());
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::objects(str("product"))));
    QCOMPARE(f.model->selectedObjectID(), std::optional(espresso));
}

void TestAppModelConversations::operationsResumingInANewStateWriteNothing_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"createConversation", "syncConnection", "setProviderKey", "splitObject",
                                  "updateQuestion", "executeAction"})
        QTest::newRow(operation) << str(operation);
}

void TestAppModelConversations::operationsResumingInANewStateWriteNothing()
{
    QFETCH(QString, operation);
    ModelFixture f;
    f.connect();
    SampleCanonService server = f.sample.withKey(f.sample.validKey);
    TASK_AWAIT(connection, server.createConnection(str("google_drive"), Sensitivity::internal));
    TASK_AWAIT(customer, server.object(tindrel));
    ActionProposal action;
    action.id = uuid(70);
    EmailPreview email;
    email.proposalID = action.id;
    email.to = {str("ola@acme.example")};
    action.content = ActionProposal::Content::email(email);
    f.sample.addAction(action);
    OpenQuestion asked;
    asked.id = uuid(80);
    asked.question = str("Who decides?");
    f.sample.insertQuestion(asked);

    AppModel &model = *f.model;
    Gate &gate = f.script->hold(operation);
    QCoro::Task<> running = [&]() -> QCoro::Task<> {
        if (operation == str("createConversation"))
            return [](AppModel &m) -> QCoro::Task<> { co_await m.createConversation(str("Old")); }(model);
        if (operation == str("syncConnection"))
            return model.syncConnection(connection.id);
        if (operation == str("setProviderKey"))
            return model.setProviderKey(AIProvider::anthropic, str("sk-ant-0123456789abcdefghijklmnopqrstuvwxyz"),
                                        str("claude"), true);
        if (operation == str("splitObject"))
            return model.splitObject(tindrel, {customer.records.last().id});
        if (operation == str("updateQuestion")) {
            QuestionUpdate update;
            update.status = OpenQuestion::Status::dismissed;
            return model.updateQuestion(asked.id, update);
        }
        return [](AppModel &m, EmailPreview e) -> QCoro::Task<> { co_await m.executeAction(std::move(e)); }(model, email);
    }();
    auto outcome = settle(std::move(running));
    QCOMPARE(gate.waiting(), 1);

    // Signed out and in again: a new state with its own lists.
    model.signOut();
    f.connect();
    const QList<Connection> connections = model.connections();
    const std::optional<ServerRuns> serverRuns = model.serverRuns();
    const qint64 revision = model.businessRevision();
    f.script->calls.clear();
    gate.open();
    const auto ended = QCoro::waitFor(std::move(outcome));
    ModelFixture::settle();
    // A conversation the server made is handed back all the same: its
    // caller keeps what was said in it, in the workspace left.
    QCOMPARE(ended.value.has_value(), operation == str("createConversation"));
    QVERIFY2(!ended.error, qPrintable(ended.describe()));
    QCOMPARE(model.connections(), connections);
    QCOMPARE(model.serverRuns(), serverRuns);
    QCOMPARE(model.businessRevision(), revision);
    QVERIFY(model.phase().isSignedIn());
    // No follow-up ran: no refresh of the new state's lists.
    QVERIFY2(f.script->calls.isEmpty(), qPrintable(f.script->calls.join(str(", "))));
}

WENLO_TEST_MAIN(TestAppModelConversations)

#include "tst_appmodel_conversations.moc"
