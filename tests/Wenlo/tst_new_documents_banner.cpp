/*
 * Drives the new-documents banner, alone and inside the knowledge and library pages, against a
 * scripted sample app instead of real services. Tests that need stored data seed documents,
 * routines or drafts through the fixture, have the app model read them with reload(), and only
 * then show the widget. The banner loads its drafting states asynchronously, so a test waits for
 * the first load before it judges rows and buttons. Later effects are awaited with QTRY macros,
 * while checks that nothing happened come after the event queue has been settled. Tests about
 * overlapping work hold a scripted call at a gate, act while it is stalled, then open it.
 */
#include "EntryPageFixture.h"

#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Common/ReviewRow.h"
#include "Knowledge/BrainView.h"
#include "Library/LibraryView.h"
#include "Review/NewDocumentsBanner.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Routines/RoutineTrigger.h"

#include <QAbstractButton>
#include <QPointer>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// A routine's trigger on changed documents in one side's tools.
QString documentsTrigger(RoutineTrigger::Tools tools)
{
    // JSON text is what the routine's "trigger" field stores, so seeded routines and drafts carry
    // the trigger in the same form.
    return RoutineTrigger::event({{QStringLiteral("document.changed")}, tools}).jsonText();
}

// How a data row sets up the company's side: manual seeds nothing, routine seeds an approved
// routine, and suggested seeds only a pending draft that would become one.
enum class Drafting { manual, routine, suggested };

// Adds a routine runner to the entry page fixture, plus helpers that seed the sample store.
// Seeding alone doesn't reach the app model; reload() has to follow it.
struct BannerFixture : EntryPageFixture {
    explicit BannerFixture(Who who = Who::owner)
        : EntryPageFixture(who)
    {
        // The runner starts switched off, so an approved routine counts as paused until a test, or
        // the banner itself, enables it.
        runner = std::make_unique<RoutineRunner>(*app, engine, defaults, [] { return false; }, RoutineRunner::Options());
    }
    // The body runs before the members are destroyed, so events still queued are handled while the
    // runner and the app exist.
    ~BannerFixture() { settleEvents(); }

    Environment environment()
    {
        Environment env = AppFixture::environment();
        // A plain pointer: the fixture keeps ownership, so widgets built from this environment
        // must be gone before the fixture is. Declaring them after it in a test gives that order.
        env.runner = runner.get();
        return env;
    }

    Connection connection(const QString &name, bool personal)
    {
        Connection c;
        // The fresh id is what ties documents to this connection; callers pass it on as `from`.
        c.id = QUuid::createUuid();
        c.kind = QStringLiteral("google_drive");
        c.name = name;
        c.isPersonal = personal;
        sample->addConnection(c);
        return c;
    }

    // `count` new documents delivered by the connection (or by none).
    void documents(qsizetype count, bool personal, bool mail, std::optional<QUuid> from = std::nullopt)
    {
        // A count of 0 adds nothing, which lets data rows leave a kind of document out by passing
        // 0.
        for (qsizetype i = 0; i < count; ++i) {
            SourceDocument d;
            d.id = QUuid::createUuid();
            // Without `from`, each document gets its own random id that belongs to no seeded
            // connection, so the banner has no tool name to show and speaks of "your tools".
            d.connectionID = from.value_or(QUuid::createUuid());
            d.title = QStringLiteral("Document %1").arg(i + 1);
            d.syncedAt = QDateTime::currentDateTimeUtc();
            d.isPersonal = personal;
            d.isMail = mail;
            sample->addDocument(d);
        }
    }

    // An active, published routine on changed documents of one side.
    QUuid routine(bool mine)
    {
        // The side is expressed twice, in the trigger's tools and in the entity's privacy below.
        // Both follow from `mine` and have to agree.
        Entity entity = seedEntry(QStringLiteral("routine"), mine ? QStringLiteral("My documents") : QStringLiteral("Company documents"),
            {{QStringLiteral("instructions"), FieldValue::text(QStringLiteral("Draft from what is new."))},
                {QStringLiteral("trigger"), FieldValue::text(documentsTrigger(mine ? RoutineTrigger::Tools::mine : RoutineTrigger::Tools::company))}},
            3);
        entity.isPrivate = mine;
        // isPrivate was changed on the local copy after seeding, so the entity is inserted again,
        // now together with an approved version 1 that makes the routine a published one.
        sample->insertEntity(entity, {seedVersion(entity, 1, VersionState::approved, entity.fields, {}, 3)});
        return entity.id;
    }

    // A pending draft of a new company routine on changed documents.
    QUuid suggestedRoutine()
    {
        // No entity is stored, only the draft, so the company has no routine until someone accepts
        // this.
        Draft draft;
        draft.id = QUuid::createUuid();
        draft.typeKey = QStringLiteral("routine");
        draft.title = QStringLiteral("Draft from the company's documents");
        draft.fields = {{QStringLiteral("instructions"), FieldValue::text(QStringLiteral("Draft from what is new."))},
            {QStringLiteral("trigger"), FieldValue::text(documentsTrigger(RoutineTrigger::Tools::company))}};
        draft.createdAt = QDateTime::currentDateTimeUtc();
        sample->insertDraft(draft);
        return draft.id;
    }

    // The model reads what was seeded.
    void reload()
    {
        app->refreshConnections();
        app->refreshInbox();
        // Waits for documents, so at least one must have been seeded or this times out. It doesn't
        // wait for the inbox; tests that depend on a draft wait for that themselves. A failure
        // here marks the test as failed but by default leaves only this helper, not the calling
        // test.
        QTRY_VERIFY(!app->newDocuments().isEmpty());
        settleEvents();
    }

    std::unique_ptr<RoutineRunner> runner;
};

// A banner on screen together with a count of its finished state loads.
struct ShownBanner {
    explicit ShownBanner(Environment env) : banner(std::move(env))
    {
        banner.resize(720, 300);
        banner.show();
    }
    // Waits for the first load of the drafting states.
    void loaded()
    {
        // Returns at once if a load has already been counted, so it can't be used to wait for a
        // second one; tests compare with QTRY for that. A timeout only warns, and the caller's own
        // checks then fail.
        if (!QTest::qWaitFor([this] { return loads > 0; }))
            qWarning("the drafting states never loaded");
        settleEvents();
    }
    NewDocumentsBanner banner;
    int loads = 0;
    // Member initializers run before the constructor's body, so this connection is in place before
    // show() and a load that showing sets off is counted. It must stay declared after the banner
    // it connects to.
    QMetaObject::Connection counting
        = QObject::connect(&banner, &NewDocumentsBanner::statesLoaded, &banner, [this] { ++loads; });
};

// Searches all descendants by object name, hidden ones included, and gives null when there is
// none.
QWidget *row(const QWidget &banner, const char *name)
{
    return banner.findChild<QWidget *>(QString::fromLatin1(name));
}

// A missing row gives an empty string, so an expected QString() also stands for "this area isn't
// there". A row that exists must contain the label.
QString rowText(const QWidget &banner, const char *name, const char *label)
{
    QWidget *r = row(banner, name);
    return r ? r->findChild<QLabel *>(QString::fromLatin1(label))->text() : QString();
}

// The button of a row: its title, "link" for the text link, "" for none.
QString rowButton(const QWidget &banner, const char *name)
{
    // Keeps "no row" apart from a row that exists without a button, which gives an empty string.
    // The automatic state is recognised by the latter.
    QWidget *r = row(banner, name);
    if (!r)
        return QStringLiteral("no row");
    // Takes the first button of any kind, so it relies on a row offering no more than one.
    auto *button = r->findChild<QAbstractButton *>();
    if (!button)
        return QString();
    return qobject_cast<TextLinkButton *>(button) ? QStringLiteral("link: ") + button->text() : button->text();
}

QAbstractButton *draftButton(const QWidget &banner, bool emails)
{
    return banner.findChild<QAbstractButton *>(emails ? QStringLiteral("draftFromEmails") : QStringLiteral("draftFromDocuments"));
}

} // namespace

// Lets the enums travel through QVariant as test data columns. The macro has to stand at global
// scope and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Drafting)
Q_DECLARE_METATYPE(wenlo::test::Who)

class TestNewDocumentsBanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, when the test's local widgets
    // and fixture are already gone, so nothing they left queued leaks into the next run.
    void cleanup() { settleEvents(); }

    // Which rows show, which button each row offers and what the automation
    // area says, by what is new and how each side is drafted.
    void rowsFollowTheDraftingStates_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("mails");
        QTest::addColumn<bool>("ownRoutine");
        QTest::addColumn<Drafting>("companyDrafting");
        QTest::addColumn<bool>("routinesRun");
        QTest::addColumn<QString>("documentsButton");
        QTest::addColumn<QString>("emailButton");
        QTest::addColumn<QString>("automation");
        // Shown when the routine really runs. The other text, canDraft, is an offer and comes with
        // the "draftAutomatically" button.
        const QString bySelf = QStringLiteral(
            "Wenlo drafts from these by itself as they sync, while it's open on this computer. What it drafts waits in Review.");
        const QString canDraft = QStringLiteral("Wenlo can draft from these by itself whenever something new syncs, with "
                                                "your Claude Code while Wenlo is open. What it drafts waits in Review for you to accept.");
        QTest::newRow("only e-mails") << 0 << 0 << 2 << false << Drafting::manual << true << "no row"
                                      << "Go through them" << QString();
        QTest::newRow("company documents, automatic") << 0 << 3 << 0 << false << Drafting::routine << true
                                                      << QString() << "no row" << bySelf;
        // One side is automatic and the other is not: the full button shrinks to a link for the
        // one own document, and neither automation text would be true for both.
        QTest::newRow("own manual, company automatic") << 1 << 3 << 0 << false << Drafting::routine << true
                                                       << "link: Just this once" << "no row" << QString();
        // The same seeds as the automatic case, but with the runner left off. That alone turns "by
        // itself" into an offer.
        QTest::newRow("company routine paused") << 0 << 3 << 0 << false << Drafting::routine << false
                                                << "link: Just this once" << "no row" << canDraft;
        // E-mails are seeded as personal, so the approved own routine covers the single e-mail and
        // its row has no button, while the company's documents still offer the link.
        QTest::newRow("company routine suggested") << 0 << 3 << 1 << true << Drafting::suggested << true
                                                   << "link: Just this once" << QString() << canDraft;
        QTest::newRow("everything by hand") << 2 << 1 << 1 << false << Drafting::manual << true
                                            << "Draft from them" << "Go through them" << QString();
    }
    void rowsFollowTheDraftingStates()
    {
        QFETCH(int, own);
        QFETCH(int, company);
        QFETCH(int, mails);
        QFETCH(bool, ownRoutine);
        QFETCH(Drafting, companyDrafting);
        QFETCH(bool, routinesRun);
        QFETCH(QString, documentsButton);
        QFETCH(QString, emailButton);
        QFETCH(QString, automation);
        BannerFixture f;
        // Own documents and e-mails are both personal and differ only in the mail flag; company
        // documents are neither.
        f.documents(own, true, false);
        f.documents(company, false, false);
        f.documents(mails, true, true);
        if (ownRoutine)
            f.routine(true);
        if (companyDrafting == Drafting::routine)
            f.routine(false);
        if (companyDrafting == Drafting::suggested)
            f.suggestedRoutine();
        // Consent and the runner are switched on together, so a row with routinesRun false has
        // neither.
        if (routinesRun) {
            f.allowClaude();
            f.runner->setEnabled(true);
        }
        f.reload();
        ShownBanner shown(f.environment());
        // Until the states load, both sides are drafted by hand.
        if (own + company > 0)
            QCOMPARE(rowButton(shown.banner, "documentsRow"), QStringLiteral("Draft from them"));
        shown.loaded();
        QCOMPARE(rowButton(shown.banner, "documentsRow"), documentsButton);
        QCOMPARE(rowButton(shown.banner, "emailRow"), emailButton);
        QCOMPARE(rowText(shown.banner, "bannerAutomation", "automationText"), automation);
        // Ties the button to the offer in both directions: it must exist with canDraft and must be
        // absent with bySelf or with no text.
        QCOMPARE(shown.banner.findChild<QPushButton *>(QStringLiteral("draftAutomatically")) != nullptr,
            automation.startsWith(u"Wenlo can draft"));
        // The one data row in which both document rows and the automation area show together.
        if (QTest::currentDataTag() == QByteArray("company routine suggested"))
            screenshot(shown.banner, QStringLiteral("new-documents-banner"));
    }

    void titlesAndSources_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("source");
        QTest::newRow("one, from no named tool") << 1 << false << "1 new document" << "From your tools, changed";
        // 99 is still written out, while 100 turns into "100+", so these two rows pin the boundary
        // from both sides.
        QTest::newRow("99, from two tools") << 99 << true << "99 new documents" << "From Handbook and Sales files, changed";
        QTest::newRow("100") << 100 << true << "100+ new documents" << "From Handbook and Sales files, changed";
    }
    void titlesAndSources()
    {
        QFETCH(int, count);
        QFETCH(bool, named);
        QFETCH(QString, title);
        QFETCH(QString, source);
        BannerFixture f;
        if (named) {
            const Connection sales = f.connection(QStringLiteral("Sales files"), false);
            const Connection handbook = f.connection(QStringLiteral("Handbook"), false);
            // Sales files is seeded first and delivers all but one document: 98 of 99, against 1
            // from Handbook. Handbook is still expected first, so neither seeding order nor share
            // decides how the tools are listed.
            f.documents(count - 1, false, false, sales.id);
            f.documents(1, false, false, handbook.id);
        } else {
            f.documents(count, false, false);
        }
        // As many e-mails as documents, so the expected e-mail title can be derived from the
        // document title below.
        f.documents(count, true, true);
        f.reload();
        ShownBanner shown(f.environment());
        shown.loaded();
        QCOMPARE(rowText(shown.banner, "documentsRow", "rowTitle"), title);
        // Only the start and the end of the subtitle are compared; the wording that follows
        // "changed" is left open.
        QVERIFY2(rowText(shown.banner, "documentsRow", "rowSubtitle").startsWith(source),
            qPrintable(rowText(shown.banner, "documentsRow", "rowSubtitle")));
        QVERIFY(rowText(shown.banner, "documentsRow", "rowSubtitle").endsWith(u"What you accept is shared with the company."));
        // "99 new documents" becomes "99 new emails", the plural s staying in place. replace()
        // edits in place, hence the copy.
        QCOMPARE(rowText(shown.banner, "emailRow", "rowTitle"), QString(title).replace(QStringLiteral("document"), QStringLiteral("email")));
        QVERIFY(row(shown.banner, "emailRow")->findChild<PrivateBadge *>());
    }

    // A fresh conversation when the transcript has items, else the current
    // one; the prompt goes to Claude Code, the short message to the
    // transcript, and the window turns to the conversation.
    void draftingStartsAConversation_data()
    {
        QTest::addColumn<bool>("emails");
        QTest::addColumn<bool>("earlierTalk");
        QTest::newRow("documents, empty transcript") << false << false;
        QTest::newRow("e-mails, after an earlier talk") << true << true;
    }
    void draftingStartsAConversation()
    {
        QFETCH(bool, emails);
        QFETCH(bool, earlierTalk);
        BannerFixture f;
        // The two counts differ, 3 and 2, so a title or prompt built from the wrong kind of
        // document fails.
        f.documents(3, false, false);
        f.documents(2, true, true);
        f.allowClaude();
        f.reload();
        if (earlierTalk) {
            f.conversation->send(QStringLiteral("Hello"));
            QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
            // The reply must be seen running before it is finished. Otherwise the canSend() check
            // after finishTurn() could pass on the state from before the turn.
            QTRY_VERIFY(!f.conversation->canSend());
            f.conversationEngine.channels.last()->finishTurn();
            QTRY_VERIFY(f.conversation->canSend());
        }
        ShownBanner shown(f.environment());
        shown.loaded();
        QAbstractButton *button = draftButton(shown.banner, emails);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->toolTip(), emails ? QStringLiteral("Wenlo reads them and drafts what's worth keeping, privately, for you to review")
                                           : QStringLiteral("Wenlo reads them and drafts what's new for you to review"));
        QTest::mouseClick(button, Qt::LeftButton);
        const qsizetype n = emails ? 2 : 3;
        // The exact list matters after an earlier talk: "Hello" must be gone, which shows that a
        // fresh conversation replaced the old one.
        QCOMPARE(userTexts(*f.conversation), QStringList({Onboarding::newDocumentsTitle(n, emails)}));
        QCOMPARE(*f.app->selection(), SidebarItem::conversation());
        // Each conversation opens its own engine channel, so the earlier talk's channel plus the
        // new one make 2. The last channel must have received the long prompt and nothing else.
        QTRY_COMPARE(f.conversationEngine.channels.size(), earlierTalk ? 2 : 1);
        QTRY_COMPARE(f.conversationEngine.channels.last()->sent, QStringList({Onboarding::newDocumentsPrompt(n, emails)}));
    }

    // While a reply runs no drafting starts, and consent that arrives after
    // a reply began starts nothing either.
    void draftingWaitsForTheReply()
    {
        // allowClaude() isn't called here, so the click below has to stop at the consent question
        // instead of sending.
        BannerFixture f;
        f.documents(3, false, false);
        f.documents(1, true, true);
        f.reload();
        ShownBanner shown(f.environment());
        shown.loaded();
        // Asked for consent first, then a reply starts before it comes.
        QTest::mouseClick(draftButton(shown.banner, false), Qt::LeftButton);
        QVERIFY(f.claude->isAsking());
        // Sent straight to the conversation, which doesn't pass through the banner's pending
        // consent question.
        f.conversation->send(QStringLiteral("What changed this week?"));
        QTRY_VERIFY(!f.conversation->canSend());
        settleEvents();
        for (bool emails : {false, true}) {
            QAbstractButton *button = draftButton(shown.banner, emails);
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), QStringLiteral("Wenlo is still replying"));
        }
        screenshot(shown.banner, QStringLiteral("new-documents-banner-replying"));
        ClaudeAccount account;
        account.email = QStringLiteral("ada@acme.no");
        // The ready status comes first and consent second, while the reply still runs. This is the
        // moment at which the parked drafting could wrongly go ahead.
        f.claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, account));
        f.claude->accept();
        settleEvents();
        QCOMPARE(userTexts(*f.conversation), QStringList({QStringLiteral("What changed this week?")}));
        QCOMPARE(f.conversationEngine.channels.size(), 1);
        // Compared as optionals, so having no selection at all passes too.
        QVERIFY(f.app->selection() != std::optional<SidebarItem>(SidebarItem::conversation()));
    }

    // "Draft automatically" pressed twice queues the routine once; with
    // background routines off it switches them on first, and the states load
    // again afterwards.
    void draftAutomaticallyStartsOnce()
    {
        BannerFixture f;
        f.documents(3, false, false);
        // Approved but with the runner off, which is why the state below is paused and carries
        // this routine's id.
        const QUuid routine = f.routine(false);
        f.allowClaude();
        f.reload();
        ShownBanner shown(f.environment());
        shown.loaded();
        QCOMPARE(shown.banner.company(), DocumentDrafting::paused(routine));
        // The gate must be in place before the click. It keeps the run request unanswered, so the
        // banner stays in its starting state for the presses that follow.
        Gate &queued = f.script->hold(QStringLiteral("runRoutine"));
        // The first click may rebuild the area and delete the button. The QPointer then turns null
        // and the second click is skipped; the direct draftAutomatically() call still makes a
        // repeated start certain.
        QPointer<QPushButton> start = shown.banner.findChild<QPushButton *>(QStringLiteral("draftAutomatically"));
        QTest::mouseClick(start, Qt::LeftButton);
        if (start)
            QTest::mouseClick(start, Qt::LeftButton);
        shown.banner.draftAutomatically();
        QVERIFY(shown.banner.isStarting());
        QTRY_COMPARE(queued.waiting(), 1);
        // Checked while the request is still held, so enabling can't have waited for the answer.
        QVERIFY(f.runner->isEnabled());
        // Looked up again rather than through `start`, since the button may be a new one. It must
        // stay visible in the tree but disabled.
        QVERIFY(!shown.banner.findChild<QPushButton *>(QStringLiteral("draftAutomatically"))->isEnabled());
        queued.open();
        QTRY_VERIFY(!shown.banner.isStarting());
        // Up to three presses, one request.
        QCOMPARE(f.script->count(QStringLiteral("runRoutine")), 1);
        QTRY_COMPARE(shown.banner.company(), DocumentDrafting::automatic(routine));
        QVERIFY(!f.app->actionError());
    }

    // The banner may close while the company's routine is being accepted
    // (its row goes when the draft leaves the inbox): the routine is still
    // queued, and background routines are switched on for it.
    void closingDuringTheAcceptStillSwitchesRoutinesOn()
    {
        BannerFixture f;
        f.documents(2, false, false);
        f.suggestedRoutine();
        f.allowClaude();
        f.reload();
        // The suggested state depends on the draft being in the inbox, which may arrive later than
        // the documents reload() waits for.
        QTRY_COMPARE(f.app->inbox().size(), 1);
        // On the heap, so that the test can delete it in the middle of the accept.
        auto *shown = new ShownBanner(f.environment());
        shown->loaded();
        QCOMPARE(shown->banner.company().draftingCase(), DocumentDrafting::Case::suggested);
        QVERIFY(!f.runner->isEnabled());
        Gate &accepting = f.script->hold(QStringLiteral("acceptDraft"));
        QTest::mouseClick(shown->banner.findChild<QPushButton *>(QStringLiteral("draftAutomatically")), Qt::LeftButton);
        QTRY_COMPARE(accepting.waiting(), 1);
        // The accept is still stalled at this point, so everything from here on has to finish
        // without the banner.
        delete shown;
        accepting.open();
        QTRY_COMPARE(f.script->count(QStringLiteral("runRoutine")), 1);
        QVERIFY(f.runner->isEnabled());
        QVERIFY(!f.app->actionError());
    }

    // An editor's accepted routine waits for an admin: the note says so,
    // nothing is queued, and the states load again with the smaller inbox.
    void suggestedRoutineWaitsForAnAdmin()
    {
        BannerFixture f(Who::editor);
        f.documents(2, false, false);
        f.suggestedRoutine();
        f.allowClaude();
        f.reload();
        QTRY_COMPARE(f.app->inbox().size(), 1);
        ShownBanner shown(f.environment());
        shown.loaded();
        QCOMPARE(shown.banner.company().draftingCase(), DocumentDrafting::Case::suggested);
        QTest::mouseClick(shown.banner.findChild<QPushButton *>(QStringLiteral("draftAutomatically")), Qt::LeftButton);
        QTRY_VERIFY(!shown.banner.isStarting());
        // Starting has ended by now, so a zero here means that no run was requested, not that it
        // is still to come.
        QCOMPARE(f.script->count(QStringLiteral("runRoutine")), 0);
        // note() is optional and empty until the accept has been answered; value_or keeps the
        // polling from reading an empty one.
        QTRY_COMPARE(shown.banner.note().value_or(QString()),
            QStringLiteral("The company's routine waits for an admin to approve it in Review. Until then, draft from its documents just this once."));
        QTRY_VERIFY(shown.banner.loadKey().endsWith(u"-0-false"));
        // Accepting took the draft out of the inbox and no approved routine exists yet, so the
        // side falls back to drafting by hand.
        QTRY_COMPARE(shown.banner.company(), DocumentDrafting::manual());
        settleEvents();
        // The note has to survive the second load of the states, so the label is read after that
        // load.
        QCOMPARE(shown.banner.findChild<QLabel *>(QStringLiteral("bannerNote"))->text(), *shown.banner.note());
    }

    // The knowledge page shows the banner on a card to those who may draft,
    // while something is new.
    void knowledgePageShowsTheCard_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner") << Who::owner << true;
        QTest::newRow("editor") << Who::editor << true;
        QTest::newRow("viewer") << Who::viewer << false;
    }
    void knowledgePageShowsTheCard()
    {
        QFETCH(Who, who);
        QFETCH(bool, shown);
        BannerFixture f(who);
        BrainView page(f.environment());
        page.resize(1000, 700);
        // isVisible() is true only when the parents are shown as well, so without this the card
        // would count as hidden for everyone.
        page.show();
        QWidget *card = page.findChild<QWidget *>(QStringLiteral("newDocumentsCard"));
        QVERIFY(!card->isVisible());
        SourceDocument document;
        document.id = QUuid::createUuid();
        document.title = QStringLiteral("Price list");
        // Set directly on the model without seeding or reload(). The plain QCOMPARE below requires
        // the card to follow within this call, and for a viewer to stay hidden although a document
        // is there.
        f.app->setNewDocuments({document});
        QCOMPARE(card->isVisible(), shown);
        f.app->setNewDocuments({});
        QVERIFY(!card->isVisible());
    }

    void libraryScreenshots()
    {
        BannerFixture f;
        // Company, personal and mail documents plus a suggested routine, so the pictures show the
        // banner with both rows and the offer.
        const Connection drive = f.connection(QStringLiteral("Company Drive"), false);
        f.documents(12, false, false, drive.id);
        f.documents(3, true, false, f.connection(QStringLiteral("Google Drive"), true).id);
        f.documents(4, true, true);
        f.suggestedRoutine();
        f.allowClaude();
        f.reload();
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        f.app->setSelection(SidebarItem::health());
        // The page with the banner may be built only after the selection changes, so its
        // existence, visibility and loaded state are each awaited. There is no load counter here
        // as in ShownBanner.
        QTRY_VERIFY(library.findChild<NewDocumentsBanner *>());
        NewDocumentsBanner *banner = library.findChild<NewDocumentsBanner *>();
        QTRY_VERIFY(banner->isVisible());
        QTRY_COMPARE(banner->company().draftingCase(), DocumentDrafting::Case::suggested);
        settleEvents();
        screenshot(library, QStringLiteral("knowledge-new-documents"));
        applyAppearance(Appearance::dark);
        screenshot(library, QStringLiteral("knowledge-new-documents-dark"));
        // The appearance applies beyond this widget, so it is set back for whatever runs later in
        // the process.
        applyAppearance(Appearance::light);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output named after the file has to
// be included below for its slots to be found and linked.
WENLO_WIDGET_TEST_MAIN(TestNewDocumentsBanner)
#include "tst_new_documents_banner.moc"
