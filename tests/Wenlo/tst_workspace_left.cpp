// Work started in one workspace never reaches the next: talks that wait for
// Claude Code's consent, the tools tab's open sheets, the members' and AI
// tabs' sheets and confirmations, an entry being written in place or in the
// editor sheet, and the conversation with its Claude Code run, when the
// workspace is switched, left for a new one or signed out of.

#include "EntrySeed.h"
#include "FakeClaude.h"
#include "RecordedAppFixture.h"

#include "Entries/EntityDetailView.h"
#include "Knowledge/AddInformationForm.h"
#include "Knowledge/KnowledgeGaps.h"
#include "Review/QuestionsView.h"
#include "Settings/APIKeySection.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/InviteSheet.h"
#include "Settings/MembersSettingsView.h"
#include "Knowledge/HealthSection.h"
#include "Common/BrandViews.h"
#include "Conversation/Cards.h"
#include "Entries/DocumentField.h"
#include "Sources/SourcesView.h"
#include "Today/NextStepCard.h"
#include "Common/Appearance.h"
#include "Entries/EditorSheet.h"
#include "Entries/FieldEditor.h"
#include "Library/LibraryView.h"
#include "Library/NewWorkspaceSheet.h"
#include "SignIn/NewWorkspaceFields.h"
#include "Review/DraftReviewView.h"
#include "Review/NewDocumentsBanner.h"
#include "Routines/RoutineSection.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/Guidance/KnowledgeMap.h"
#include "WenloKit/Support/Text.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLineEdit>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <tuple>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

enum class Leaving { switching, enteringNew, signingOut };
enum class Asker { nextStep, knowledgeGap, addInformation, question, draft };
enum class SettingsSheet { invite, removeMember, revokeKey, disconnectTool };
// Where an editor sheet's save stands when its workspace is left: the server
// has yet to read the entry, or has taken the new entry (one written about
// an object, then not linked), the changed content, or the content with a
// new title that is then never sent.
enum class SheetSave { notYetRead, newEntry, aboutAnObject, content, contentAndTitle };

// Signed in to the sample workspace, with another one to switch to.
struct Workspaces : RecordedAppFixture {
    // `fill` seeds both workspaces alike before signing in.
    explicit Workspaces(const std::function<void(SampleCanonService &)> &fill = {})
    {
        seed = seedEntries(*sample);
        other = addOtherWorkspace();
        if (fill) {
            fill(*sample);
            fill(*other);
        }
        launch();
    }
    void leave(Leaving how)
    {
        switch (how) {
        case Leaving::switching:
            switchTo(other);
            QCOMPARE(app->account()->workspace.id, other->sampleAccount.workspace.id);
            return;
        case Leaving::enteringNew:
            // The workspace made here is served by `created` from then on.
            created = std::make_shared<SampleCanonService>(QStringLiteral("sample-key"));
            app->setIsSession(true);
            serving = created;
            awaited(app->createAnotherWorkspace(QStringLiteral("Fresh Ltd"), QStringLiteral("en"), std::nullopt));
            QCOMPARE(app->account()->workspace.id, created->sampleAccount.workspace.id);
            return;
        case Leaving::signingOut:
            app->signOut();
            QVERIFY(!app->account());
            return;
        }
    }
    // Gives Claude Code's consent once it is asked for: after a switch of
    // workspace when `leaves` (`then` runs in the next workspace), else in
    // the workspace it was asked in.
    void consent(bool leaves, const std::function<void()> &then = {})
    {
        QTRY_VERIFY(claude->isAsking());
        if (leaves) {
            leave(Leaving::switching);
            if (then)
                then();
        }
        allowClaude();
        claude->accept();
        settleEvents();
    }
    // The talk asked for started in its workspace, and nothing after it
    // was left.
    void verifyTalkStarted(bool leaves)
    {
        QCOMPARE(userTexts(*conversation).size(), leaves ? 0 : 1);
        if (leaves)
            QVERIFY(conversationEngine.channels.isEmpty());
    }
    // The workspace that serves after the leave, if any.
    std::shared_ptr<SampleCanonService> next(Leaving how) const
    {
        return how == Leaving::switching ? other : how == Leaving::enteringNew ? created : nullptr;
    }
    // No conversation reached the next workspace; a sign-out (with a
    // session) ended the session only after the saves of the workspace
    // left went out with its key.
    void verifyConversationsStayed(Leaving how) const
    {
        if (const std::shared_ptr<SampleCanonService> serving = next(how)) {
            QVERIFY(awaited(serving->conversations()).isEmpty());
            return;
        }
        QTRY_COMPARE(script->count(u"endSession"_s), 1);
        QVERIFY(script->calls.lastIndexOf(u"appendMessages"_s) < script->calls.indexOf(u"endSession"_s));
    }
    std::shared_ptr<SampleCanonService> other;
    std::shared_ptr<SampleCanonService> created;
    EntrySeed seed;
};

// Whether the process runs.
bool running(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The stand-in's starts for a conversation (those given an MCP configuration).
QList<QJsonObject> conversationRuns(const FakeClaudeHome &home)
{
    QList<QJsonObject> runs;
    for (const QJsonObject &record : home.records())
        if (FakeClaudeHome::arguments(record).contains(u"--mcp-config"_s))
            runs.append(record);
    return runs;
}

// The saved conversation's messages in `service`, as "kind: text".
QStringList savedTexts(SampleCanonService &service, const QUuid &id)
{
    QStringList texts;
    for (const SavedMessage &message : awaited(service.conversation(id)).messages)
        texts.append(wireName(message.kind).toString() + u": "_s + message.text);
    return texts;
}

// `count` new documents (or e-mails) of the company in `service`.
void addNewDocuments(SampleCanonService &service, int count, bool mail)
{
    for (int i = 0; i < count; ++i) {
        SourceDocument document;
        document.id = QUuid::createUuid();
        document.connectionID = QUuid::createUuid();
        document.title = u"Document %1"_s.arg(i + 1);
        document.syncedAt = QDateTime::currentDateTimeUtc();
        document.isPersonal = mail;
        document.isMail = mail;
        service.addDocument(document);
    }
}

// The notice over `window` and the window drawn with it, as the person sees
// them, saved under `name`.
void screenshotNotice(QWidget &window, QMessageBox &notice, const QString &name)
{
    const QStringList faults = visibleFaults(notice) + cutButtons(notice);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
    const QPixmap box = notice.grab();
    painter.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 3, box);
    painter.end();
    // The first test of a fresh build to write a screenshot makes the folder.
    QVERIFY(QDir().mkpath(QStringLiteral(WENLO_SCREENSHOTS_DIR)));
    QVERIFY(shot.save(QStringLiteral(WENLO_SCREENSHOTS_DIR "/") + name + u".png"_s));
}

} // namespace

Q_DECLARE_METATYPE(Leaving)
Q_DECLARE_METATYPE(Asker)
Q_DECLARE_METATYPE(SettingsSheet)
Q_DECLARE_METATYPE(SheetSave)

namespace {

// The three ways a workspace is left, as rows.
void addLeavingRows()
{
    QTest::addColumn<Leaving>("how");
    QTest::newRow("switch") << Leaving::switching;
    QTest::newRow("new workspace") << Leaving::enteringNew;
    QTest::newRow("sign-out") << Leaving::signingOut;
}

// A switch and a sign-out, as rows.
void addSwitchAndSignOutRows()
{
    QTest::addColumn<Leaving>("how");
    QTest::newRow("switch") << Leaving::switching;
    QTest::newRow("sign-out") << Leaving::signingOut;
}

} // namespace

class TestWorkspaceLeft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { settleEvents(); }

    // A consent given after the workspace was left starts no talk, in the
    // next workspace or any; one given before still does.
    void talksWaitingForConsent_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::addColumn<bool>("leaves");
        for (const auto &[name, asker] : {std::pair("next step", Asker::nextStep),
                 std::pair("knowledge gap", Asker::knowledgeGap), std::pair("add information", Asker::addInformation),
                 std::pair("open question", Asker::question), std::pair("draft talked through", Asker::draft)}) {
            QTest::addRow("%s, consent after a switch", name) << asker << true;
            QTest::addRow("%s, consent in the same workspace", name) << asker << false;
        }
    }
    void talksWaitingForConsent()
    {
        QFETCH(Asker, asker);
        QFETCH(bool, leaves);
        // Both workspaces hold a draft of this id: the talk must not find it
        // in the next one.
        Draft draft;
        draft.id = QUuid::createUuid();
        draft.typeKey = QString::fromUtf16(EntrySeed::typeKey);
        draft.title = u"Havbris Fiskeoppdrett"_s;
        draft.createdAt = QDateTime::currentDateTimeUtc();
        Workspaces f([&draft](SampleCanonService &service) { service.insertDraft(draft); });
        std::unique_ptr<QWidget> view;
        switch (asker) {
        case Asker::nextStep: {
            view = std::make_unique<NextStepCard>(f.environment(), Compass::Step::chooseNext());
            view->show();
            QTest::mouseClick(view->findChild<QPushButton *>(u"nextStepStart"_s), Qt::LeftButton);
            break;
        }
        case Asker::knowledgeGap: {
            const KnowledgeMap::Gap gap {u"policies"_s, u"checkmark.shield"_s, u"No policies yet"_s, u"Rules"_s,
                KnowledgeMap::Gap::Action::policies()};
            auto *gaps = new KnowledgeGaps(f.environment(), {gap}, {});
            view.reset(gaps);
            gaps->findChild<ActionRow *>(u"gap.policies"_s)->click();
            break;
        }
        case Asker::addInformation: {
            auto *form = new AddInformationForm(f.environment());
            view.reset(form);
            form->show();
            QTest::mouseClick(form->option(u"getInterviewed"_s), Qt::LeftButton);
            break;
        }
        case Asker::question: {
            OpenQuestion question;
            question.id = QUuid::createUuid();
            question.question = u"Who signs our supplier contracts?"_s;
            question.createdAt = QDateTime::currentDateTimeUtc();
            view = std::make_unique<QuestionDetailView>(f.environment(), question);
            view->show();
            QTest::mouseClick(view->findChild<QPushButton *>(u"questionAsk"_s), Qt::LeftButton);
            break;
        }
        case Asker::draft: {
            auto *review = new DraftReviewView(f.environment(), draft.id);
            view.reset(review);
            review->show();
            QTRY_VERIFY(review->draft());
            QTest::mouseClick(view->findChild<QPushButton *>(u"talkDraft"_s), Qt::LeftButton);
            break;
        }
        }
        f.consent(leaves);
        f.verifyTalkStarted(leaves);
    }

    // "Run now" waits for consent too: given after the workspace was left,
    // it asks no workspace to run the old one's routine.
    void aRoutineRunWaitingForConsent_data()
    {
        QTest::addColumn<bool>("leaves");
        QTest::newRow("consent after a switch") << true;
        QTest::newRow("consent in the same workspace") << false;
    }
    void aRoutineRunWaitingForConsent()
    {
        QFETCH(bool, leaves);
        const Entity routine = seedEntry(u"routine"_s, u"Weekly account check"_s, {}, 30);
        Workspaces f([&routine](SampleCanonService &service) { service.insertEntity(routine); });
        RoutineSection section(f.environment(), routine);
        section.show();
        QTest::mouseClick(section.findChild<QPushButton *>(u"routineRunNow"_s), Qt::LeftButton);
        f.consent(leaves);
        QTRY_VERIFY(!section.isQueueing());
        settleEvents();
        QCOMPARE(f.script->count(u"runRoutine"_s), leaves ? 0 : 1);
    }

    // The tools tab stays; the sheets of the old workspace close, and a tool
    // added there opens nothing here.
    void toolSheetsCloseWithTheirWorkspace_data() { addSwitchAndSignOutRows(); }
    void toolSheetsCloseWithTheirWorkspace()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        SourcesSettingsView view(f.environment());
        view.resize(600, 500);
        view.show();
        const QUuid id = QUuid::createUuid();
        view.presentSetup(SourceSetup {id, SourceSetup::EnteringToken {}});
        Connection connection;
        connection.id = id;
        connection.kind = u"drive"_s;
        connection.name = u"Drive"_s;
        view.presentDocuments(connection);
        QPointer<SourceSetupSheet> setup = view.setupSheet();
        QPointer<SourceDocumentsSheet> documents = view.documentsSheet();
        QVERIFY(setup && documents);
        f.leave(how);
        QVERIFY(!view.setupSheet() && !view.documentsSheet());
        QVERIFY(!view.setup() && !view.documentsFor());
        QTRY_VERIFY(!setup && !documents);
    }

    // The settings window stays open across a switch: the sheets and
    // confirmations of the workspace left close with it, and a click already
    // on its way sends nothing to the next one. The person and key share
    // their ids with the other workspace, where they stay.
    void settingsSheetsCloseWithTheirWorkspace_data()
    {
        QTest::addColumn<SettingsSheet>("sheet");
        QTest::addColumn<Leaving>("how");
        QTest::addColumn<QString>("operation");
        for (const auto &[name, sheet, operation] : {std::tuple("invite sheet", SettingsSheet::invite, "createInvite"),
                 std::tuple("remove a member", SettingsSheet::removeMember, "removeMember"),
                 std::tuple("revoke a key", SettingsSheet::revokeKey, "revokeAPIKey"),
                 std::tuple("disconnect a tool", SettingsSheet::disconnectTool, "revokeAPIKey")}) {
            QTest::addRow("%s, switch", name) << sheet << Leaving::switching << QString::fromLatin1(operation);
            QTest::addRow("%s, sign-out", name) << sheet << Leaving::signingOut << QString::fromLatin1(operation);
        }
    }
    void settingsSheetsCloseWithTheirWorkspace()
    {
        QFETCH(SettingsSheet, sheet);
        QFETCH(Leaving, how);
        QFETCH(QString, operation);
        const Member vera {QUuid::createUuid(), u"Vera Viewer"_s, u"vera@acme.example"_s, Role::viewer};
        const APIKey key {QUuid::createUuid(), u"Reporting"_s, vera.id, Role::viewer, std::nullopt, false,
            APIKey::Kind::key};
        const QUuid own = SampleCanonService::sampleUserID();
        // The key this computer uses tells the model whose tools to list.
        const APIKey computer {QUuid::createUuid(), u"This laptop"_s, own, Role::owner, std::nullopt, false,
            APIKey::Kind::key};
        const APIKey tool {QUuid::createUuid(), u"ChatGPT"_s, own, Role::owner, std::nullopt, false,
            APIKey::Kind::aiTool};
        Workspaces f([&](SampleCanonService &workspace) {
            workspace.sampleAccount.keyID = computer.id;
            workspace.addMember(vera);
            for (const APIKey &k : {key, computer, tool})
                workspace.addAPIKey(k);
        });

        QPointer<QDialog> open;
        QPointer<QAbstractButton> go;
        std::unique_ptr<QWidget> view;
        if (sheet == SettingsSheet::disconnectTool) {
            auto *tab = new ClaudeSettingsView(f.environment());
            view.reset(tab);
            tab->resize(580, 540);
            tab->show();
            QPushButton *disconnect = nullptr;
            QTRY_VERIFY((disconnect = tab->findChild<QPushButton *>(u"disconnectTool"_s)));
            disconnect->click();
            open = tab->confirmation();
            QVERIFY(open);
            go = open->findChild<QPushButton *>(u"confirmDisconnect"_s);
        } else {
            auto *tab = new MembersSettingsView(f.environment());
            view.reset(tab);
            tab->resize(580, 540);
            tab->show();
            QTRY_VERIFY(!f.app->apiKeys().isEmpty() && f.app->members().size() > 1);
            if (sheet == SettingsSheet::invite) {
                tab->openInviteSheet();
                QTest::keyClicks(tab->inviteSheet()->emailField(), u"new@acme.example"_s);
                open = tab->inviteSheet();
                go = tab->inviteSheet()->inviteButton();
            } else {
                if (sheet == SettingsSheet::removeMember)
                    tab->confirmRemoval(vera);
                else
                    tab->confirmRevocation(key);
                open = tab->confirmation();
                QVERIFY(open);
                go = open->findChild<QPushButton *>(u"confirmButton"_s);
            }
        }
        QVERIFY(open && open->isVisible() && go && go->isEnabled());
        const qsizetype before = f.script->count(operation);

        f.leave(how);
        QVERIFY(!open || !open->isVisible());
        // A click that was on its way while the box closed.
        if (go)
            go->click();
        settleEvents();
        QVERIFY(!open);
        QCOMPARE(f.script->count(operation), before);
        QVERIFY(awaited(f.other->members()).contains(vera));
        QCOMPARE(awaited(f.other->apiKeys()).size(), 3);
    }

    // A workspace whose making the server answers once the one it was asked
    // from was left exists: its sheet closes rather than offer to make it
    // a second time.
    void aWorkspaceMadeWhileLeavingIsNotOfferedAgain_data() { addSwitchAndSignOutRows(); }
    void aWorkspaceMadeWhileLeavingIsNotOfferedAgain()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        f.app->setIsSession(true);
        QWidget window;
        window.resize(1180, 760);
        window.show();
        const QPointer<NewWorkspaceSheet> sheet = new NewWorkspaceSheet(*f.app, u"en"_s, &window);
        sheet->open();
        QTest::keyClicks(sheet->fields()->companyField(), u"Globex"_s);
        Gate &gate = f.script->hold(u"createAnotherWorkspace"_s);
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);

        f.leave(how);
        gate.open();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(f.script->count(u"createAnotherWorkspace"_s), 1);
    }

    // A provider key typed in the AI tab and not yet added goes with its
    // workspace, with what was said of it: the field is empty in the next
    // one, and Return there adds nothing.
    void aTypedProviderKeyGoesWithItsWorkspace_data() { addLeavingRows(); }
    void aTypedProviderKeyGoesWithItsWorkspace()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        ClaudeSettingsView tab(f.environment());
        tab.resize(580, 540);
        tab.show();
        APIKeySection *keys = tab.keySection();
        auto *field = keys->findChild<QLineEdit *>(u"providerKeyField"_s);
        QTRY_VERIFY(field && field->isVisible());
        field->setFocus();
        QTest::keyClicks(field, u"sk-ant-short"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(keys->error());
        field->clear();
        QTest::keyClicks(field, u"sk-ant-api03-0123456789abcdefAN22"_s);

        f.leave(how);
        QCOMPARE(field->text(), QString());
        QVERIFY(!keys->error());
        if (f.next(how)) {
            QTRY_VERIFY(field->isVisible());
            QTest::keyClick(field, Qt::Key_Return);
            settleEvents();
        }
        QCOMPARE(f.script->count(u"setProviderKey"_s), 1);
        QVERIFY(!f.app->serverRuns() || f.app->serverRuns()->keys.isEmpty());
    }

    // Writing in place when the workspace is left: nothing is sent to the
    // next workspace (or without one), no error appears, and the person is
    // told what was not saved, with what they wrote. A save on its way is
    // told so only when the server had not yet read it; what it took stays
    // saved, untold.
    void writingOfALeftWorkspaceIsKeptNotSent_data()
    {
        QTest::addColumn<Leaving>("how");
        QTest::addColumn<QString>("saving");
        // Saved by the page itself as it goes (the person chose another
        // page), before the workspace is left.
        QTest::addColumn<bool>("savedOnLeavingThePage");
        for (const auto &[leaving, how] :
            {std::pair("switch", Leaving::switching), std::pair("sign-out", Leaving::signingOut)}) {
            QTest::addRow("%s", leaving) << how << QString() << false;
            QTest::addRow("%s, its save not yet read", leaving) << how << u"entity"_s << false;
            QTest::addRow("%s, its save taken", leaving) << how << u"proposeVersion"_s << false;
            QTest::addRow("%s, saved on leaving the page, not yet read", leaving) << how << u"entity"_s << true;
            QTest::addRow("%s, saved on leaving the page, taken", leaving) << how << u"proposeVersion"_s << true;
        }
    }
    void writingOfALeftWorkspaceIsKeptNotSent()
    {
        QFETCH(Leaving, how);
        QFETCH(QString, saving);
        QFETCH(bool, savedOnLeavingThePage);
        const bool taken = saving == u"proposeVersion";
        Workspaces f;
        QWidget window;
        window.resize(800, 700);
        auto *page = new EntityDetailView(f.environment(), f.seed.empty, true, &window);
        page->resize(760, 700);
        window.show();
        QTRY_VERIFY(page->findChild<QToolButton *>(u"editEntry"_s)
            && page->findChild<QToolButton *>(u"editEntry"_s)->isVisible());
        QTest::mouseClick(page->findChild<QToolButton *>(u"editEntry"_s), Qt::LeftButton);
        QTRY_VERIFY(page->writing().has_value());
        auto *field = page->findChild<DocumentField *>(u"documentField-segment"_s);
        QVERIFY(field);
        Q_EMIT field->valueChanged(FieldValue::text(u"Enterprise"_s));
        QVERIFY(page->hasChanges());
        Gate *gate = nullptr;
        if (!saving.isEmpty()) {
            gate = &f.script->hold(saving);
            if (savedOnLeavingThePage)
                delete std::exchange(page, nullptr);
            else
                QTest::mouseClick(page->findChild<QPushButton *>(u"writingSave"_s), Qt::LeftButton);
            QTRY_COMPARE(gate->waiting(), 1);
        }

        f.leave(how);
        delete page; // the library drops the old workspace's page
        const auto stored = [&f] {
            const QList<Entity> all = f.sample->storedEntities();
            return *std::find_if(all.cbegin(), all.cend(), [&f](const Entity &e) { return e.id == f.seed.empty; });
        };
        const auto segment = [&stored] { return stored().fields.value(u"segment"_s, FieldValue::text(QString())); };
        if (gate) {
            gate->open();
            // The save has ended once the server has what it took (leaving
            // the page sends it for review), or the notice tells what it did
            // not.
            if (taken && savedOnLeavingThePage)
                QTRY_VERIFY(stored().hasPendingChanges);
            else if (taken)
                QTRY_COMPARE(segment(), FieldValue::text(u"Enterprise"_s));
            else
                QTRY_VERIFY(window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s));
        }
        settleEvents();
        QCOMPARE(f.script->count(u"proposeVersion"_s), taken ? 1 : 0);
        QVERIFY(!f.app->actionError());
        auto *notice = window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s);
        if (taken) {
            QVERIFY2(!notice, qPrintable(notice ? notice->text() : QString()));
            return;
        }
        QCOMPARE(segment(), FieldValue::text(QString()));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(u"Blank Ltd"_s));
        QVERIFY(notice->detailedText().contains(u"Enterprise"_s));
    }

    // A save of the editor sheet whose answer comes once its workspace was
    // left (the sheet closed with it): what the server took is saved there,
    // once, and not told as lost; only what it never took is.
    void editorSheetSaveTakenBeforeALeave_data()
    {
        QTest::addColumn<SheetSave>("save");
        QTest::addColumn<Leaving>("how");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("details");
        const QString unsent
            = u"You left its workspace before they were sent. What you wrote is under Show Details, to copy."_s;
        const struct {
            const char *name;
            SheetSave save;
            const char *headline;
            QString why;
            const char *details;
        } rows[] = {
            {"not yet read", SheetSave::notYetRead, "Your changes to “Blank Ltd” weren't saved.", unsent, "Enterprise"},
            {"a new entry", SheetSave::newEntry, "", {}, ""},
            {"an entry about an object", SheetSave::aboutAnObject,
                "Some of your changes to “Nordlys Kaffe AS” weren't saved.",
                u"The entry was saved, but you left its workspace before it was linked."_s, ""},
            {"changed content", SheetSave::content, "", {}, ""},
            {"changed content and title", SheetSave::contentAndTitle,
                "Some of your changes to “Blank Ltd” weren't saved.",
                u"Its fields were saved, but you left its workspace before its title and visibility were sent. "
                 "What you wrote is under Show Details, to copy."_s,
                "Title\nBlank Holding"},
        };
        for (const auto &row : rows) {
            for (const auto &[leaving, how] :
                {std::pair("switch", Leaving::switching), std::pair("sign-out", Leaving::signingOut)}) {
                QTest::addRow("%s, %s", row.name, leaving)
                    << row.save << how << QString::fromUtf8(row.headline) << row.why << QString::fromUtf8(row.details);
            }
        }
    }
    void editorSheetSaveTakenBeforeALeave()
    {
        QFETCH(SheetSave, save);
        QFETCH(Leaving, how);
        QFETCH(QString, headline);
        QFETCH(QString, why);
        QFETCH(QString, details);
        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = u"customer"_s;
        object.name = u"Nordlys Kaffe AS"_s;
        Workspaces f([&object](SampleCanonService &service) { service.addObject(object); });
        QWidget window;
        window.resize(1180, 760);
        auto *library = new LibraryView(f.environment(), &window);
        library->resize(window.size());
        window.show();
        const bool isNew = save == SheetSave::newEntry || save == SheetSave::aboutAnObject;
        if (save == SheetSave::newEntry)
            f.app->setEditorRequest(EditorRequest::new_(u"account"_s));
        else if (save == SheetSave::aboutAnObject)
            f.app->setEditorRequest(EditorRequest::about(u"account"_s, u"Nordlys Kaffe AS"_s, object.id));
        else
            f.app->setEditorRequest(EditorRequest::edit(f.seed.empty));
        QTRY_VERIFY(library->editorSheet());
        const QPointer<EditorSheet> sheet = library->editorSheet();
        QTRY_COMPARE(sheet->state(), EditorSheet::State::editing);
        auto *title = sheet->findChild<QLineEdit *>(u"editorTitle"_s);
        if (save == SheetSave::newEntry || save == SheetSave::contentAndTitle) {
            title->setFocus();
            title->selectAll();
            QTest::keyClicks(title, save == SheetSave::newEntry ? u"Fjell Bakeri"_s : u"Blank Holding"_s);
        }
        auto *segment = sheet->fieldEditor(u"segment"_s)->findChild<QLineEdit *>();
        segment->setFocus();
        QTest::keyClicks(segment, u"Enterprise"_s);
        const QString sending = isNew ? u"createEntity"_s
            : save == SheetSave::notYetRead ? u"entity"_s
                                            : u"proposeVersion"_s;
        Gate &gate = f.script->hold(sending);
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);

        f.leave(how);
        QTRY_VERIFY(!sheet);
        gate.open();
        const QString made = save == SheetSave::newEntry ? u"Fjell Bakeri"_s : u"Nordlys Kaffe AS"_s;
        const auto madeOnce = [&f, &made] {
            const QList<Entity> all = f.sample->storedEntities();
            return std::count_if(all.cbegin(), all.cend(), [&](const Entity &e) { return e.title == made; }) == 1;
        };
        const auto blank = [&f] {
            const QList<Entity> all = f.sample->storedEntities();
            return *std::find_if(all.cbegin(), all.cend(), [&f](const Entity &e) { return e.id == f.seed.empty; });
        };
        // The save has ended once the server has what it took, or the
        // notice tells what it did not.
        if (isNew)
            QTRY_VERIFY(madeOnce());
        else if (save == SheetSave::notYetRead)
            QTRY_VERIFY(window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s));
        else
            QTRY_VERIFY(blank().fields.contains(u"segment"_s));
        settleEvents();
        if (!isNew) {
            QCOMPARE(blank().fields.contains(u"segment"_s), save != SheetSave::notYetRead);
            QCOMPARE(blank().title, u"Blank Ltd"_s);
        }
        QCOMPARE(f.script->count(u"linkObject"_s), 0);
        QVERIFY(!f.app->actionError());

        auto *notice = window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s);
        if (headline.isEmpty()) {
            QVERIFY2(!notice, qPrintable(notice ? notice->text() + u' ' + notice->informativeText() : QString()));
            return;
        }
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), headline);
        QCOMPARE(notice->informativeText(), why);
        if (details.isEmpty())
            QCOMPARE(notice->detailedText(), QString());
        else
            QVERIFY2(notice->detailedText().contains(details), qPrintable(notice->detailedText()));
        if (save == SheetSave::contentAndTitle)
            QVERIFY(!notice->detailedText().contains(u"Enterprise"_s));
        screenshotNotice(window, *notice, u"editor-sheet-left-"_s
                + QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"-"_s).replace(u' ', u'-'));
    }

    // The conversation of a left workspace ends mid-reply: its Claude Code
    // run (which holds that workspace's key) ends, what Stop would keep (the
    // question and the reply as far as it came) is saved in that workspace,
    // the transcript starts afresh, and the next message starts a new run
    // in a new conversation of the next workspace, never one under the old
    // conversation's id.
    void conversationEndsWithItsWorkspace_data() { addLeavingRows(); }
    void conversationEndsWithItsWorkspace()
    {
        QFETCH(Leaving, how);
        QStandardPaths::setTestModeEnabled(true);
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation,hold"_s);
        qint64 pid = 0;
        const auto letGo = qScopeGuard([&home, &pid] {
            home.releaseTurns();
            for (QDeadlineTimer ended(5000); running(pid) && !ended.hasExpired();)
                QTest::qWait(20);
        });
        Workspaces f;
        f.app->setIsSession(true);
        ClaudeCodeEngine engine(home.engineOptions());
        auto talk = std::make_unique<ConversationModel>(*f.app, engine, f.defaults);
        // The stand-in streams the start of its reply and waits.
        talk->send(u"Tell it slowly"_s);
        QTRY_COMPARE_WITH_TIMEOUT(conversationRuns(home).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(talk->hasChannel() && talk->conversationID(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(talk->items().size() > 1, 20000);
        QVERIFY(talk->items().constLast().isStreaming);
        pid = conversationRuns(home).constFirst().value(u"pid").toInteger();
        const QUuid old = *talk->conversationID();
        QVERIFY(running(pid));

        f.leave(how);
        QVERIFY(userTexts(*talk).isEmpty());
        QVERIFY(!talk->conversationID());
        QVERIFY(!talk->hasChannel());
        QVERIFY(talk->canSend());
        QTRY_VERIFY_WITH_TIMEOUT(!running(pid), 10000);
        const QStringList said {u"user: Tell it slowly"_s, u"assistant: Thinking about it"_s};
        QTRY_COMPARE(savedTexts(*f.sample, old), said);
        f.verifyConversationsStayed(how);
        const std::shared_ptr<SampleCanonService> next = f.next(how);
        if (!next)
            return;

        home.releaseTurns();
        talk->send(u"Hello again"_s);
        QTRY_COMPARE_WITH_TIMEOUT(conversationRuns(home).size(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(talk->canSend() && talk->items().size() > 1, 20000);
        const QJsonObject second = conversationRuns(home).constLast();
        QVERIFY(second.value(u"pid").toInteger() != pid);
        QVERIFY(second.value(u"environment").toObject().value(u"WENLO_API_KEY").toString() == f.app->apiKey());
        const QString header = QJsonDocument::fromJson(home.mcpCopy())
                                   .object()
                                   .value(u"mcpServers")
                                   .toObject()
                                   .value(u"wenlo")
                                   .toObject()
                                   .value(u"headers")
                                   .toObject()
                                   .value(u"X-Wenlo-Conversation")
                                   .toString();
        QVERIFY(talk->conversationID() && *talk->conversationID() != old);
        QCOMPARE(header, uuidLower(*talk->conversationID()));
        // What the next workspace keeps is the new conversation alone.
        settleEvents();
        const QList<SavedConversation> kept = awaited(next->conversations());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.constFirst().id, *talk->conversationID());
        const ConversationTranscript transcript = awaited(next->conversation(kept.constFirst().id));
        QVERIFY(!transcript.messages.isEmpty());
    }

    // Saves of a conversation that still wait when its workspace is left
    // go to that workspace, in order, and send nothing to the next one
    // under its id.
    void savesOfALeftConversationStayInItsWorkspace_data() { addLeavingRows(); }
    void savesOfALeftConversationStayInItsWorkspace()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        f.app->setIsSession(true);
        Gate &saving = f.script->hold(u"appendMessages"_s);
        f.conversation->send(u"Hello"_s);
        QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
        QTRY_COMPARE(saving.waiting(), 1);
        const QUuid old = *f.conversation->conversationID();
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());
        // Its save waits for the first.
        f.conversation->send(u"And then?"_s);
        QTRY_COMPARE(f.conversationEngine.channels.last()->sent.size(), 2);
        f.leave(how);
        saving.open();
        QTRY_COMPARE(f.script->count(u"appendMessages"_s), 2);
        settleEvents();
        QCOMPARE(savedTexts(*f.sample, old), (QStringList {u"user: Hello"_s, u"user: And then?"_s}));
        f.verifyConversationsStayed(how);
    }

    // The server makes the first message's conversation only after its
    // workspace was left: the message is kept in it, in that workspace, and
    // nothing of it starts or is sent in the next.
    void aConversationMadeAfterItsWorkspaceWasLeft_data() { addLeavingRows(); }
    void aConversationMadeAfterItsWorkspaceWasLeft()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        f.app->setIsSession(true);
        Gate &creating = f.script->hold(u"createConversation"_s);
        f.conversation->send(u"Who are our biggest customers?"_s);
        QTRY_COMPARE(creating.waiting(), 1);
        f.leave(how);
        creating.open();
        QTRY_COMPARE(f.script->count(u"appendMessages"_s), 1);
        settleEvents();
        const QList<SavedConversation> made = awaited(f.sample->conversations());
        const auto found = std::find_if(made.cbegin(), made.cend(),
            [](const SavedConversation &saved) { return saved.title == u"Who are our biggest customers?"; });
        QVERIFY(found != made.cend());
        QCOMPARE(savedTexts(*f.sample, found->id), QStringList {u"user: Who are our biggest customers?"_s});
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.conversationEngine.channels.isEmpty());
        f.verifyConversationsStayed(how);
    }

    // A saved conversation whose loading ends after its workspace was left
    // is not opened in the next one.
    void openingASavedConversationWhileLeaving_data() { addLeavingRows(); }
    void openingASavedConversationWhileLeaving()
    {
        QFETCH(Leaving, how);
        Workspaces f;
        const SavedConversation saved = awaited(f.sample->createConversation(u"Pricing"_s));
        Gate &loading = f.script->hold(u"conversation"_s);
        QCoro::Task<> opening = f.conversation->openSaved(saved.id);
        QTRY_COMPARE(loading.waiting(), 1);
        f.leave(how);
        loading.open();
        awaited(std::move(opening));
        QVERIFY(!f.conversation->conversationID());
        QVERIFY(f.conversation->items().isEmpty());
    }

    // Drafting from new documents or e-mails waits for consent: given after
    // the workspace was left, it starts no talk, though the next workspace
    // has new documents of its own.
    void draftingFromDocumentsWaitingForConsent_data()
    {
        QTest::addColumn<bool>("emails");
        QTest::addColumn<bool>("leaves");
        for (const auto &[name, emails] : {std::pair("documents", false), std::pair("e-mails", true)}) {
            QTest::addRow("%s, consent after a switch", name) << emails << true;
            QTest::addRow("%s, consent in the same workspace", name) << emails << false;
        }
    }
    void draftingFromDocumentsWaitingForConsent()
    {
        QFETCH(bool, emails);
        QFETCH(bool, leaves);
        Workspaces f;
        for (SampleCanonService *service : {f.sample.get(), f.other.get()}) {
            addNewDocuments(*service, 3, false);
            addNewDocuments(*service, 2, true);
        }
        f.app->refreshConnections();
        f.app->refreshInbox();
        QTRY_VERIFY(!f.app->newDocuments().isEmpty());
        NewDocumentsBanner banner(f.environment());
        banner.resize(720, 300);
        banner.show();
        settleEvents();
        auto *button = banner.findChild<QAbstractButton *>(emails ? u"draftFromEmails"_s : u"draftFromDocuments"_s);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The next workspace has new documents too.
        f.consent(leaves, [&f] {
            f.app->refreshConnections();
            f.app->refreshInbox();
            QTRY_VERIFY(!f.app->newDocuments().isEmpty());
        });
        f.verifyTalkStarted(leaves);
    }

    // An entry typed into the editor sheet when the server ends the session
    // (a 401 signs out): the sheet closes, and the person is told what was
    // not saved, with what they wrote, as writing in place does.
    void editorSheetTypingOutlivesAForcedSignOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        for (const bool dark : {false, true}) {
            QTest::addRow("%s, 1180x760", dark ? "dark" : "light") << dark << QSize(1180, 760);
            QTest::addRow("%s, 960x600", dark ? "dark" : "light") << dark << QSize(960, 600);
        }
    }
    void editorSheetTypingOutlivesAForcedSignOut()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        const auto light = qScopeGuard([] { applyAppearance(Appearance::light); });
        Workspaces f;
        QWidget window;
        window.resize(size);
        auto *library = new LibraryView(f.environment(), &window);
        library->resize(size);
        window.show();
        f.app->setEditorRequest(EditorRequest::edit(f.seed.empty));
        QTRY_VERIFY(library->editorSheet());
        const QPointer<EditorSheet> sheet = library->editorSheet();
        QTRY_COMPARE(sheet->state(), EditorSheet::State::editing);
        auto *segment = sheet->fieldEditor(u"segment"_s)->findChild<QLineEdit *>();
        QVERIFY(segment);
        segment->setFocus();
        QTest::keyClicks(segment, u"Enterprise"_s);

        // The entry list's next load is refused.
        f.script->failures.insert(u"entities"_s, WenloError::unauthenticated());
        f.app->setSelection(SidebarItem::all());
        f.app->reloadEntities(false);
        QTRY_VERIFY(!f.app->account());
        QTRY_VERIFY(!sheet);
        QCOMPARE(f.script->count(u"proposeVersion"_s), 0);
        auto *notice = window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s);
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), u"Your changes to “Blank Ltd” weren't saved."_s);
        QCOMPARE(notice->informativeText(),
            u"You left its workspace before they were sent. What you wrote is under Show Details, to copy."_s);
        QVERIFY(notice->detailedText().contains(u"Enterprise"_s));
        screenshotNotice(window, *notice,
            u"editor-sheet-signed-out-notice-%1x%2-%3"_s.arg(size.width()).arg(size.height()).arg(dark ? u"dark"_s : u"light"_s));
    }
};

WENLO_WIDGET_TEST_MAIN(TestWorkspaceLeft)
#include "tst_workspace_left.moc"
