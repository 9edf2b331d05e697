// Work started in one workspace never reaches the next: talks that wait for
// Claude Code's consent, the tools tab's open sheets, the members' and AI
// tabs' sheets and confirmations, and an entry being written in place, when
// the workspace is switched or signed out of.

#include "EntrySeed.h"
#include "RecordedAppFixture.h"

#include "Entries/EntityDetailView.h"
#include "Knowledge/AddInformationForm.h"
#include "Knowledge/KnowledgeGaps.h"
#include "Review/QuestionsView.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/InviteSheet.h"
#include "Settings/MembersSettingsView.h"
#include "Knowledge/HealthSection.h"
#include "Common/BrandViews.h"
#include "Conversation/Cards.h"
#include "Entries/DocumentField.h"
#include "Sources/SourcesView.h"
#include "Today/NextStepCard.h"
#include "WenloKit/Guidance/KnowledgeMap.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <tuple>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

enum class Leaving { switching, signingOut };
enum class Asker { nextStep, knowledgeGap, addInformation, question };
enum class SettingsSheet { invite, removeMember, revokeKey, disconnectTool };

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
        if (how == Leaving::switching)
            switchTo(other);
        else
            app->signOut();
        QVERIFY(!app->account() || app->account()->workspace.id == other->sampleAccount.workspace.id);
    }
    std::shared_ptr<SampleCanonService> other;
    EntrySeed seed;
};

} // namespace

Q_DECLARE_METATYPE(Leaving)
Q_DECLARE_METATYPE(Asker)
Q_DECLARE_METATYPE(SettingsSheet)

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
                 std::pair("open question", Asker::question)}) {
            QTest::addRow("%s, consent after a switch", name) << asker << true;
            QTest::addRow("%s, consent in the same workspace", name) << asker << false;
        }
    }
    void talksWaitingForConsent()
    {
        QFETCH(Asker, asker);
        QFETCH(bool, leaves);
        Workspaces f;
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
        }
        QTRY_VERIFY(f.claude->isAsking());
        if (leaves)
            f.leave(Leaving::switching);
        f.allowClaude();
        f.claude->accept();
        settleEvents();
        QCOMPARE(userTexts(*f.conversation).size(), leaves ? 0 : 1);
        if (leaves)
            QVERIFY(f.conversationEngine.channels.isEmpty());
    }

    // The tools tab stays; the sheets of the old workspace close, and a tool
    // added there opens nothing here.
    void toolSheetsCloseWithTheirWorkspace_data()
    {
        QTest::addColumn<Leaving>("how");
        QTest::newRow("switch") << Leaving::switching;
        QTest::newRow("sign-out") << Leaving::signingOut;
    }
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

    // Writing in place when the workspace is left: nothing is sent to the
    // next workspace (or without one), no error appears, and the person is
    // told what was not saved, with what they wrote.
    void writingOfALeftWorkspaceIsKeptNotSent_data()
    {
        QTest::addColumn<Leaving>("how");
        QTest::newRow("switch") << Leaving::switching;
        QTest::newRow("sign-out") << Leaving::signingOut;
    }
    void writingOfALeftWorkspaceIsKeptNotSent()
    {
        QFETCH(Leaving, how);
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

        f.leave(how);
        delete page; // the library drops the old workspace's page
        settleEvents();
        QCOMPARE(f.script->count(u"proposeVersion"_s), 0);
        QVERIFY(!f.app->actionError());
        auto *notice = window.findChild<QMessageBox *>(u"unsavedWritingNotice"_s);
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(u"Blank Ltd"_s));
        QVERIFY(notice->detailedText().contains(u"Enterprise"_s));
    }
};

WENLO_WIDGET_TEST_MAIN(TestWorkspaceLeft)
#include "tst_workspace_left.moc"
