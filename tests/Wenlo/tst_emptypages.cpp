/*
 * Checks what the library's pages show when there is nothing to show, and how their buttons lead
 * on to the editor or the conversation. Tests that need the application build a Pages fixture
 * first, which is signed in by the time its constructor ends, and then build the page from the
 * fixture's environment. Loading runs asynchronously, so a test counts loadEnded signals before it
 * reads a page's state. Sent messages are followed through the fixture's conversation engine,
 * where a reply stays open until finishReply ends it.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Library/SingleDocumentView.h"
#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/TopicInvitation.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;

namespace {

struct Pages : test::AppFixture {
    Pages()
    {
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }
};

// The key and the name both read "charter" in the tests that use this, so expected texts such as
// "No charter yet" match either one apart from the capital.
EntityType singleton(const QString &key, const QString &summary = QStringLiteral("Why the company exists."))
{
    EntityType type;
    type.key = key;
    type.name = QStringLiteral("Charter");
    type.pluralName = QStringLiteral("Charters");
    type.summary = summary;
    type.symbol = QStringLiteral("doc.text");
    type.isSingleton = true;
    return type;
}

// Each entry gets a fresh random id, so two entries with the same status can still be told apart
// by id alone.
Entity entry(EntityStatus status)
{
    Entity e;
    e.id = QUuid::createUuid();
    e.status = status;
    return e;
}

QString labelText(const QWidget &view, const char *name)
{
    auto *label = view.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Returns null when the button does not exist. Tests for signed-out users rely on that to prove a
// button was left out, not merely disabled.
QPushButton *button(const QWidget &view, const char *name)
{
    return view.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Ends the reply the conversation waits for, so it can send again.
void finishReply(Pages &f)
{
    // The channel appears some time after the message is sent, so last() may only be called once
    // the list has an entry. The last channel belongs to the newest conversation.
    QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
    f.conversationEngine.channels.last()->finishTurn();
    QTRY_VERIFY(f.conversation->canSend());
}

} // namespace

class TestEmptyPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A short message under a centred title stays on one line; a long one
    // wraps at the state's width for messages, not at a guess of its own.
    void aMessageWrapsOnlyAtItsWidth_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << QStringLiteral("A significant decision.") << 1;
        QTest::newRow("long") << QStringLiteral("Emails and other things Wenlo prepares for you appear here, and nothing "
                                               "goes out until you say yes.") << 2;
    }

    void aMessageWrapsOnlyAtItsWidth()
    {
        QFETCH(QString, message);
        QFETCH(int, lines);
        SpotState state(Spot::questions, QStringLiteral("Decisions"), message);
        state.resize(940, 740);
        state.show();
        QVERIFY(QTest::qWaitForWindowExposed(&state));
        auto *label = state.findChild<QLabel *>(QStringLiteral("spotMessage"));
        QVERIFY(label);
        // Integer division turns the height into a line count: a label 35 pixels high with a line
        // spacing of 17 counts as 2. It is retried because the layout may still settle after the
        // window is exposed.
        QTRY_COMPARE(label->height() / label->fontMetrics().lineSpacing(), lines);
    }

    // An empty state put into the window the user works in, with a
    // description or without, opens no window of its own: the window keeps
    // the activation and the keys, as when a page of the library shows one.
    void anEmptyStateKeepsTheKeysWithItsWindow_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("with a description") << QStringLiteral("Pick an entry in the list.");
        QTest::newRow("without") << QString();
    }
    void anEmptyStateKeepsTheKeysWithItsWindow()
    {
        QFETCH(QString, description);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        column->addWidget(field);
        window.resize(480, 360);
        window.show();
        // Focus and key events only reach a widget in the active window, so this wait has to come
        // before setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Made as the pages make it, then placed.
        auto *state = new UnavailableState(QStringLiteral("doc.text"), QStringLiteral("Choose an entry"), description);
        // The state was made without a parent, so it counts as a top-level widget until this call
        // hands it to the window, which then owns and deletes it.
        column->addWidget(state);
        test::settleEvents();
        // A visible top-level widget other than the test's window fails the test and is reported
        // by its class name.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(top == &window || !top->isVisible(), top->metaObject()->className());
        QCOMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), field);
        // The keys go to whatever holds the focus, not straight to the field, so the text compared
        // below proves where typing really lands.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("still here"));
        QCOMPARE(field->text(), QStringLiteral("still here"));
    }

    // Runs after each data row too, so events left over from one row are handled before the next
    // begins.
    void cleanup() { test::settleEvents(); }

    void documentIsTheFirstActiveEntry_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // 0 active, 1 archived
        QTest::addColumn<int>("chosen");          // -1: none
        QTest::newRow("none") << QList<int> {} << -1;
        QTest::newRow("one active") << QList<int> {0} << 0;
        QTest::newRow("archived then active") << QList<int> {1, 0} << 1;
        // With no active entry the first one still counts as the document: {1, 1} gives index 0,
        // while {1, 0} skips the archived entry and gives index 1.
        QTest::newRow("all archived") << QList<int> {1, 1} << 0;
        QTest::newRow("two active") << QList<int> {0, 0} << 0;
    }

    void documentIsTheFirstActiveEntry()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, chosen);
        QList<Entity> entries;
        for (int status : statuses)
            entries.append(entry(status == 0 ? EntityStatus::active : EntityStatus::archived));
        // The -1 row must be turned into an empty optional before the list is indexed, since
        // entries[-1] is out of range.
        const std::optional<QUuid> expected = chosen < 0 ? std::nullopt : std::optional<QUuid>(entries[chosen].id);
        QCOMPARE(SingleDocumentView::documentOf(entries), expected);
    }

    void typeWithoutItsDocument_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("owner") << "Why the company exists." << true;
        QTest::newRow("no summary") << "" << true;
        QTest::newRow("signed out") << "Why the company exists." << false;
    }

    void typeWithoutItsDocument()
    {
        QFETCH(QString, summary);
        QFETCH(bool, signedIn);
        Pages f;
        // Signing out comes before the page is built, so the page never sees a signed-in user in
        // this row.
        if (!signedIn)
            f.app->signOut();
        SingleDocumentView page(f.environment(), singleton(QStringLiteral("charter"), summary));
        // The load ends only once the event loop runs, so the page still says "loading" here, and
        // the spy created next cannot miss the signal.
        QCOMPARE(page.shown(), QStringLiteral("loading"));
        QSignalSpy loaded(&page, &SingleDocumentView::loadEnded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(page.shown(), QStringLiteral("empty"));
        QCOMPARE(labelText(page, "singleDocumentHeading"), QStringLiteral("No charter yet"));
        QCOMPARE(labelText(page, "singleDocumentSummary"), summary.isEmpty() ? QStringLiteral("<none>") : summary);
        QCOMPARE(button(page, "writeIt") != nullptr, signedIn);
        QCOMPARE(button(page, "workItOut") != nullptr, signedIn);
        if (signedIn && !summary.isEmpty()) {
            page.resize(900, 600);
            test::screenshot(page, QStringLiteral("single-document-empty"));
            // The appearance applies to the whole application, so it is set back to light
            // afterwards; otherwise later tests would run in dark.
            applyAppearance(Appearance::dark);
            test::screenshot(page, QStringLiteral("single-document-empty-dark"));
            applyAppearance(Appearance::light);
        }
    }

    void documentFoundIsShownAndSelected()
    {
        Pages f;
        // This type comes from the launched application instead of singleton(), because the test
        // needs a type whose document exists.
        const std::optional<EntityType> mission = f.app->entityType(QStringLiteral("mission"));
        QVERIFY(mission && mission->isSingleton);
        SingleDocumentView page(f.environment(), *mission);
        QSignalSpy loaded(&page, &SingleDocumentView::loadEnded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(page.shown(), QStringLiteral("document"));
        // Guards the dereference of the optional further down.
        QVERIFY(page.entryID());
        QCOMPARE(f.app->selectedEntityID(), page.entryID());
        auto *entryPage = page.findChild<QWidget *>(QStringLiteral("detail-entry"));
        // The page itself is never shown, so isVisible() would be false here; isVisibleTo asks
        // whether the entry page would appear if its parent did.
        QVERIFY(entryPage && entryPage->isVisibleTo(&page));
        QCOMPARE(entryPage->property("entryID").toUuid(), *page.entryID());
    }

    void reloadsWhenSomethingMayHaveCreatedIt()
    {
        Pages f;
        SingleDocumentView page(f.environment(), singleton(QStringLiteral("charter")));
        QSignalSpy loaded(&page, &SingleDocumentView::loadEnded);
        QTRY_COMPARE(loaded.size(), 1);
        // "Write it" opens the editor on a new entry of the type, and the
        // editor opening and closing each looks again, without a spinner.
        QTest::mouseClick(button(page, "writeIt"), Qt::LeftButton);
        QCOMPARE(f.app->editorRequest(), EditorRequest::new_(QStringLiteral("charter")));
        // The count climbs by one for each cause: 1 for the first load, 2 for the editor opening,
        // 3 for it closing, 4 for the new draft.
        QTRY_COMPARE(loaded.size(), 2);
        f.app->setEditorRequest(std::nullopt);
        QTRY_COMPARE(loaded.size(), 3);
        QCOMPARE(page.shown(), QStringLiteral("empty"));
        // A draft arriving in Review looks again; an unchanged count does not.
        Draft draft;
        draft.id = QUuid::createUuid();
        f.app->setInbox(f.app->inbox() + QList<Draft> {draft});
        QTRY_COMPARE(loaded.size(), 4);
        QList<Draft> same = f.app->inbox();
        // Only the id changes and the number of drafts stays the same, so the content of the inbox
        // differs without a reason to reload.
        same.first().id = QUuid::createUuid();
        f.app->setInbox(same);
        // Gives queued events a turn, so a reload signalled that way would show in the count
        // below.
        QTest::qWait(0);
        QCOMPARE(loaded.size(), 4);
    }

    void workItOutInterviewsInTheConversation()
    {
        Pages f;
        // With consent given beforehand the click sends at once; without it the click asks first,
        // as in declinedConsentSendsNothing.
        f.allowClaude();
        const EntityType type = singleton(QStringLiteral("charter"));
        SingleDocumentView page(f.environment(), type);
        page.resize(800, 600);
        page.show();
        QSignalSpy loaded(&page, &SingleDocumentView::loadEnded);
        QTRY_COMPARE(loaded.size(), 1);

        // An empty conversation takes the message as it is.
        QTest::mouseClick(button(page, "workItOut"), Qt::LeftButton);
        QCOMPARE(test::userTexts(*f.conversation), QStringList {QStringLiteral("Let's work on our charter.")});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
        // The interview prompt travels to the engine, while the user's own message in the
        // conversation stays the short sentence checked above.
        QTRY_VERIFY(f.conversationEngine.channels.last()->sent.join(u'\n').contains(interviewPrompt(type)));
        // While the reply runs, no second message can be started.
        QTRY_VERIFY(!button(page, "workItOut")->isEnabled());
        finishReply(f);
        QTRY_VERIFY(button(page, "workItOut")->isEnabled());

        // A conversation with items: a fresh one first.
        f.app->setSelection(SidebarItem::today());
        QTest::mouseClick(button(page, "workItOut"), Qt::LeftButton);
        // One text, not two, shows that the second message went into a fresh conversation instead
        // of being added to the first.
        QCOMPARE(test::userTexts(*f.conversation), QStringList {QStringLiteral("Let's work on our charter.")});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        QTRY_COMPARE(f.conversationEngine.channels.size(), 2);
    }

    void declinedConsentSendsNothing()
    {
        Pages f;
        SingleDocumentView page(f.environment(), singleton(QStringLiteral("charter")));
        page.resize(800, 600);
        page.show();
        QSignalSpy loaded(&page, &SingleDocumentView::loadEnded);
        QTRY_COMPARE(loaded.size(), 1);
        // Sets a known selection, so the last check can tell that declining did not move the user
        // to the conversation.
        f.app->setSelection(SidebarItem::today());
        QTest::mouseClick(button(page, "workItOut"), Qt::LeftButton);
        QTRY_VERIFY(f.claude->isAsking());
        f.claude->decline();
        QVERIFY(f.conversation->items().isEmpty());
        QCOMPARE(f.app->selection(), SidebarItem::today());
    }

    void invitationTalks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a topic") << "decision" << "Let's work on our decisions.";
        // Initiatives open with a question of their own; other topics put their plural name into
        // the sentence, so "Decisions" becomes "our decisions".
        QTest::newRow("initiatives") << "initiative" << "What should we do next?";
    }

    void invitationTalks()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        Pages f;
        f.allowClaude();
        EntityType type;
        type.key = key;
        type.name = key;
        type.pluralName = key == u"decision" ? QStringLiteral("Decisions") : QStringLiteral("Initiatives");
        TopicInvitation invitation(f.environment(), type);
        invitation.resize(800, 600);
        invitation.show();
        // The type has no summary here, so the label falls back to a general text. With a summary,
        // the label shows that instead.
        QCOMPARE(invitation.messageLabel()->text(), QStringLiteral("Nothing here yet."));
        auto *work = button(invitation, "workItOut");
        QCOMPARE(work->toolTip(), QStringLiteral("Wenlo asks you a few questions and drafts it for you to review"));
        QTest::mouseClick(work, Qt::LeftButton);
        QCOMPARE(test::userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        QTRY_VERIFY(!work->isEnabled());
        QCOMPARE(work->toolTip(), QStringLiteral("Wenlo is still replying"));
        // A running reply blocks only the button that would send a message; writing the entry by
        // hand stays possible.
        QVERIFY(button(invitation, "writeItYourself")->isEnabled());
        finishReply(f);
        QTRY_VERIFY(work->isEnabled());
    }

    void invitationForSomeoneSignedOutHasNoActions()
    {
        Pages f;
        // Must come before the invitation is built, so that it is made for a signed-out user.
        f.app->signOut();
        EntityType type = singleton(QStringLiteral("charter"));
        TopicInvitation invitation(f.environment(), type);
        QCOMPARE(invitation.messageLabel()->text(), type.summary);
        QVERIFY(!button(invitation, "workItOut"));
        QVERIFY(!button(invitation, "writeItYourself"));
    }
};

WENLO_WIDGET_TEST_MAIN(TestEmptyPages)
#include "tst_emptypages.moc"
