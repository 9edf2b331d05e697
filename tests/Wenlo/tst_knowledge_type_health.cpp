// The health page of one entry type over a seeded workspace: which entries
// each section lists and how, the talks it hands to the assistant, the
// confirmations, the failures of its loads, and a switch of workspace while
// a load is on its way.

#include "EntrySeed.h"
#include "RecordedAppFixture.h"

#include "Common/Appearance.h"
#include "Knowledge/HealthSection.h"
#include "Knowledge/TypeHealthView.h"
#include "WenloKit/Drafts/KnowledgePrompts.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Default key for health(). It has to equal the key in beanType(), since health() finds the type
// by comparing keys.
constexpr auto beanKey = u"bean";

// Origin and roast carry the flag that makes them essential; notes does not, so an entry may leave
// notes out and still be complete.
EntityType beanType()
{
    return seedType(u"bean"_s, u"Bean"_s, u"Beans"_s, u"cup.and.saucer"_s,
        {seedField(u"origin"_s, u"Origin"_s, FieldKind::text, true),
            seedField(u"roast"_s, u"Roast"_s, FieldKind::list, true),
            seedField(u"notes"_s, u"Notes"_s, FieldKind::longtext)});
}

// Fills just the two essential fields. An entry with these values must stay out of "Missing
// information" even though it has no notes.
FieldValues completeFields()
{
    return {{u"origin"_s, FieldValue::text(u"Ethiopia"_s)}, {u"roast"_s, FieldValue::list({u"Light"_s})}};
}

// Builds a change from a copy of the entry's id, title and type key, so the entry itself need not
// be in the sample. Each call makes a new document id, which keeps several changes of one entry
// apart as different documents. A larger daysAgo means an older change.
SourceChange change(const Entity &entity, const QString &document, qint64 daysAgo, bool removed = false)
{
    SourceChange c;
    c.entityID = entity.id;
    c.entityTitle = entity.title;
    c.typeKey = entity.typeKey;
    c.documentID = QUuid::createUuid();
    c.documentTitle = document;
    c.changedAt = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    c.removed = removed;
    return c;
}

// The bean type's entries: one fine, one missing both essentials (a blank
// text and an empty list), one never published, one out of date with three
// changed documents, one with a proposed change; and a change of an entry
// the page never loads.
struct BeanSeed {
    // Copies of what was inserted, kept so that tests can compare titles with the page without
    // repeating them.
    Entity fine, missing, unpublished, stale, proposed;
    QList<SourceChange> staleChanges;
    // Belongs to an entry that is never inserted, and is kept apart from staleChanges so that
    // tests can check that it stays off the page and out of the prompts.
    SourceChange stray;
};

// Adds the bean type to the sample before a test launches the app. The tests seed first, then
// launch, then build the view, because the view is constructed from the health report of the
// launched app.
struct HealthFixture : RecordedAppFixture {
    explicit HealthFixture(Role role = Role::owner)
        : RecordedAppFixture(role)
    {
        sample->sampleTypes.append(beanType());
    }

    // Fills the sample so that every section of the page has something to show. With zero
    // questions the "Open questions" section would have nothing to count. Ages are given in
    // minutes: 200 * 24 * 60 is 200 days, old enough to be out of date, while the others are an
    // hour old or less.
    BeanSeed seedBeans(qint64 questions = 2)
    {
        BeanSeed s;
        s.fine = seedEntry(u"bean"_s, u"Yirgacheffe"_s, completeFields(), 60);
        // Whitespace and a line break count as no text, and a list without items as no value, so
        // the row must read "Missing origin and roast".
        FieldValues blank {{u"origin"_s, FieldValue::text(u"  \n"_s)}, {u"roast"_s, FieldValue::list({})}};
        s.missing = seedEntry(u"bean"_s, u"Huila"_s, blank, 60);
        // The empty last argument leaves out the publishing. This entry has no fields at all, yet
        // it must not be listed as missing information, which tells the two cases apart.
        s.unpublished = seedEntry(u"bean"_s, u"New bean"_s, {}, 30, std::nullopt);
        // Set on the local copy before the insertion below; setting it afterwards would not be
        // part of what is inserted.
        s.unpublished.hasPendingChanges = true;
        s.stale = seedEntry(u"bean"_s, u"Old Sidamo"_s, completeFields(), 200 * 24 * 60);
        s.proposed = seedEntry(u"bean"_s, u"Kenya AA"_s, completeFields(), 10);
        s.proposed.hasPendingChanges = true;
        for (const Entity &e : {s.proposed, s.stale, s.unpublished, s.missing, s.fine})
            sample->insertEntity(e);
        // The newest change comes first and is the one the row names; the other two become "and 2
        // more". Its title holds a line break, which the row must show as a space. The second
        // change is a removal.
        s.staleChanges = {change(s.stale, u"Price list\n2025"_s, 2), change(s.stale, u"Roast log"_s, 3, true),
            change(s.stale, u"Farm notes"_s, 4)};
        // Never handed to insertEntity, so its change points to an id that no loaded entry has.
        Entity unloaded = seedEntry(u"bean"_s, u"Elsewhere"_s, {}, 1);
        s.stray = change(unloaded, u"Stray"_s, 1);
        // The braces make a temporary copy, and the stray change is appended to that. staleChanges
        // keeps its three items, which the prompt test later uses as the exact expected list.
        sample->replaceSourceChanges(QList<SourceChange> {s.staleChanges} << s.stray);
        for (qint64 i = 0; i < questions; ++i) {
            OpenQuestion q;
            // The wording repeats, so the id is what makes these separate questions.
            q.id = QUuid::createUuid();
            q.typeKey = u"bean"_s;
            q.question = u"Who roasts it?"_s;
            sample->insertQuestion(q);
        }
        return s;
    }

    // Looks the type up in the app's current report on each call, so a later call can give newer
    // numbers. An unknown key gives a default TypeHealth instead of failing.
    TypeHealth health(const QString &key = QString::fromUtf16(beanKey)) const
    {
        for (const TypeHealth &h : app->healthReport())
            if (h.type.key == key)
                return h;
        return {};
    }

    // Shows the page and waits until its loads are over, whether they succeeded or failed. Needs a
    // launched app. A timeout only prints a warning, because the QTest checks return without a
    // value and cannot be used here; the caller's own checks then fail.
    std::unique_ptr<TypeHealthView> shownView(int width = 760)
    {
        auto view = std::make_unique<TypeHealthView>(environment(), health());
        view->resize(width, 700);
        view->show();
        if (!QTest::qWaitFor([&] { return !view->isLoading(); }))
            qWarning("the page never loaded");
        // Lets events that the finished load left behind run before the caller looks at the
        // widgets.
        settleEvents();
        return view;
    }

};

// Reads the rows in the order of the widget tree, which the tests take as the listed order. A null
// section gives an empty list, so a missing section shows up as a failed comparison and not as a
// crash.
QStringList rowTitles(const HealthSection *section)
{
    QStringList titles;
    if (section)
        for (const EntryRow *row : section->card()->findChildren<EntryRow *>())
            titles.append(row->entity().title);
    return titles;
}

// Asks for visibility relative to the page, which also works for a page that was never shown;
// plain isVisible() would be false for all its sections then.
QStringList sectionTitles(const TypeHealthView &view)
{
    QStringList titles;
    for (const HealthSection *section : view.findChildren<HealthSection *>())
        if (section->isVisibleTo(&view))
            titles.append(section->title());
    return titles;
}

// Null has two meanings: the page has no such section, or the section has no push button as its
// action. Tests that click the result rely on both being there.
QPushButton *askButton(const TypeHealthView &view, const QString &section)
{
    HealthSection *found = view.section(section);
    return found ? qobject_cast<QPushButton *>(found->action()) : nullptr;
}

// No label and an empty label both read as an empty string.
QString errorText(const TypeHealthView &view)
{
    auto *label = view.findChild<QLabel *>(u"typeHealthErrorText"_s);
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs the private slots one by one, calls cleanup() after each data row as well, and
// feeds a test from the slot of the same name ending in _data. Because Q_OBJECT stands in a source
// file, the generated moc file is included at the end.
class TestKnowledgeTypeHealth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareWidgets(); }
    void cleanup()
    {
        // The screenshot test switches to dark. Resetting here also covers a check that fails and
        // returns halfway, so the next test starts in light.
        applyAppearance(Appearance::light);
        settleEvents();
    }

    // Goes through the full page section by section. One entry may stand in several sections: "Old
    // Sidamo" is both changed at its source and out of date, while "Yirgacheffe" appears in none.
    void sectionsListTheirEntries()
    {
        HealthFixture f;
        const BeanSeed s = f.seedBeans();
        f.launch();
        auto view = f.shownView();
        // The order matters here, as the lists are compared item by item.
        QCOMPARE(sectionTitles(*view),
            (QStringList {u"Missing information"_s, u"Sources changed"_s, u"Out of date"_s, u"Waiting for review"_s,
                u"Open questions"_s}));
        QCOMPARE(view->findChild<QLabel *>(u"typeSummary"_s)->text(), f.health().summary());

        // Never published: not missing, but waiting as a new entry.
        HealthSection *missing = view->section(u"Missing information"_s);
        QCOMPARE(rowTitles(missing), QStringList {s.missing.title});
        QCOMPARE(missing->detail(), u"Entries without everything a complete bean needs."_s);
        QCOMPARE(missing->card()->findChild<EntryRow *>()->shownDetail(), u"Missing origin and roast"_s);

        // The stray change's entry was not loaded: it is not listed.
        HealthSection *changed = view->section(u"Sources changed"_s);
        QCOMPARE(rowTitles(changed), QStringList {s.stale.title});
        // Changes are grouped by entry, so three changes make one pair with three items and one
        // row. The stray fourth change is not among them.
        QCOMPARE(view->changedEntries().first().second.size(), 3);
        const QString detail = changed->card()->findChild<EntryRow *>()->shownDetail();
        QVERIFY2(detail.startsWith(u"\u201cPrice list 2025\u201d changed"_s), qPrintable(detail));
        QVERIFY2(detail.endsWith(u" and 2 more"_s), qPrintable(detail));

        HealthSection *stale = view->section(u"Out of date"_s);
        QCOMPARE(rowTitles(stale), QStringList {s.stale.title});
        // The number of days is taken from the app, so the test follows that setting instead of
        // fixing a value.
        QCOMPARE(stale->detail(),
            u"Not updated or checked in the last %1 days. Confirm they're still accurate, or edit them."_s.arg(
                f.app->staleAfterDays()));

        HealthSection *waiting = view->section(u"Waiting for review"_s);
        // The never published entry comes before the proposed change, although the seed inserts
        // them the other way round.
        QCOMPARE(rowTitles(waiting), (QStringList {s.unpublished.title, s.proposed.title}));
        QStringList waitingDetails;
        for (const EntryRow *row : waiting->card()->findChildren<EntryRow *>())
            waitingDetails.append(row->shownDetail());
        QCOMPARE(waitingDetails, (QStringList {u"New entry"_s, u"Changes proposed"_s}));

        QCOMPARE(view->section(u"Open questions"_s)->detail(),
            u"There are 2 things Wenlo couldn't answer about beans."_s);
        // Neither note belongs here: the first is for a page without sections, the second for a
        // list that has reached its limit.
        QVERIFY(!view->findChild<QWidget *>(u"healthyNote"_s));
        QVERIFY(!view->findChild<QWidget *>(u"entryLimitNote"_s));
    }

    void rowDetails_data()
    {
        QTest::addColumn<qint64>("verifiedAfterUpdate"); // seconds; -1: never checked
        QTest::addColumn<QString>("form");
        QTest::newRow("never checked") << qint64(-1) << u"Updated "_s;
        QTest::newRow("checked at the update") << qint64(0) << u"Updated "_s;
        QTest::newRow("checked a second later") << qint64(1) << u"Checked "_s;
    }
    // Calls the two text helpers directly, without an app or a page.
    void rowDetails()
    {
        QFETCH(qint64, verifiedAfterUpdate);
        QFETCH(QString, form);
        // Three days in minutes, so both dates lie clearly in the past.
        Entity e = seedEntry(u"bean"_s, u"x"_s, {}, 60 * 24 * 3);
        // The check is placed relative to the update. At 0 seconds the two are equal and the row
        // still says "Updated"; only a check that is later, here by 1 second, turns it into
        // "Checked".
        if (verifiedAfterUpdate >= 0)
            e.lastVerifiedAt = e.updatedAt.addSecs(verifiedAfterUpdate);
        QVERIFY(TypeHealthView::staleDetail(e, QDateTime::currentDateTimeUtc()).startsWith(form));

        // A Unicode line separator inside a title is kept as it is, unlike the plain line break in
        // the seeded title. A removal also gets its own wording, without a time.
        const SourceChange removed = change(e, u"Old\u2028sheet"_s, 1, true);
        QCOMPARE(TypeHealthView::changeDetail({removed}, QDateTime::currentDateTimeUtc()),
            u"\u201cOld\u2028sheet\u201d was removed"_s);
        // No changes give an empty text, so a caller may pass an empty list.
        QCOMPARE(TypeHealthView::changeDetail({}, QDateTime::currentDateTimeUtc()), QString());
    }

    // A type without entries: either nothing at all (no request, "Not
    // started"), or only its open questions.
    void typesWithoutEntries_data()
    {
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QString>("detail");
        QTest::newRow("nothing") << qint64(0) << QStringList {u"Not started"_s}
                                 << u"Nothing has been written about beans yet."_s;
        QTest::newRow("one question") << qint64(1) << QStringList {u"Open questions"_s}
                                      << u"There is 1 thing Wenlo couldn't answer about beans."_s;
        QTest::newRow("two questions") << qint64(2) << QStringList {u"Open questions"_s}
                                       << u"There are 2 things Wenlo couldn't answer about beans."_s;
    }
    // Checks from the constructor on when the page loads: with no entries and no questions it must
    // be finished at once, with questions it must ask for the entries.
    void typesWithoutEntries()
    {
        QFETCH(qint64, questions);
        QFETCH(QStringList, sections);
        QFETCH(QString, detail);
        HealthFixture f;
        for (qint64 i = 0; i < questions; ++i) {
            // The question text stays empty because the page only shows how many there are.
            OpenQuestion q;
            q.id = QUuid::createUuid();
            q.typeKey = u"bean"_s;
            f.sample->insertQuestion(q);
        }
        f.launch();
        // Launching may already have asked for entries, so the page's own requests are measured
        // against this count.
        const qsizetype listsBefore = f.script->count(u"entities"_s);
        // Never shown: loading starts in the constructor, and isLoading() is read straight after
        // it, before events can run.
        TypeHealthView view(f.environment(), f.health());
        // Nothing to load for an empty type: done at once, no spinner.
        QCOMPARE(view.isLoading(), questions > 0);
        QTRY_VERIFY(!view.isLoading());
        // One comparison for both cases: with 0 questions the count must stay the same, with 1 or
        // 2 it must have grown.
        QCOMPARE(f.script->count(u"entities"_s) > listsBefore, questions > 0);
        QCOMPARE(sectionTitles(view), sections);
        QCOMPARE(view.findChildren<HealthSection *>().first()->detail(), detail);
        QVERIFY(!view.findChild<QWidget *>(u"typeHealthLoading"_s));
        // Without entries and questions the page introduces the type with its own summary;
        // otherwise it shows the summary of the health report.
        QCOMPARE(view.findChild<QLabel *>(u"typeSummary"_s)->text(),
            questions == 0 ? beanType().summary : f.health().summary());
    }

    // A single complete, published and recent entry gives no section a reason to appear, so the
    // note takes their place.
    void aHealthyTypeSaysSo()
    {
        HealthFixture f;
        f.sample->insertEntity(seedEntry(u"bean"_s, u"Yirgacheffe"_s, completeFields(), 60));
        f.launch();
        auto view = f.shownView();
        QVERIFY(sectionTitles(*view).isEmpty());
        QVERIFY(view->findChild<QWidget *>(u"healthyNote"_s));
    }

    // Both sides of the limit. The note is expected once the list holds 1,000 entries, even when
    // there are exactly that many and nothing was left out.
    void manyEntriesAreCut_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("999") << 999;
        QTest::newRow("1000") << 1000;
    }
    void manyEntriesAreCut()
    {
        QFETCH(int, count);
        HealthFixture f;
        for (int i = 0; i < count; ++i)
            f.sample->insertEntity(seedEntry(u"bean"_s, u"Bean %1"_s.arg(i), completeFields(), 60));
        // Launched after the seeding, so the report that the page starts from already counts all
        // the entries.
        f.launch();
        auto view = f.shownView();
        QCOMPARE(view->entries().size(), count);
        auto *note = view->findChild<QLabel *>(u"entryLimitNote"_s);
        QCOMPARE(note != nullptr, count == 1000);
        if (note)
            QCOMPARE(note->text(), u"Showing the first 1,000 entries"_s);
    }

    // Viewers keep the talks that only ask and "Answer"; checking sources and
    // confirming need an editor.
    void rolesDecideTheControls_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("edits");
        QTest::newRow("viewer") << Role::viewer << false;
        QTest::newRow("editor") << Role::editor << true;
    }
    // Runs the same seed for both roles, so a control that differs does so because of the role and
    // not because of the entries.
    void rolesDecideTheControls()
    {
        QFETCH(Role, role);
        QFETCH(bool, edits);
        HealthFixture f(role);
        f.seedBeans();
        f.launch();
        auto view = f.shownView();
        QCOMPARE(view->canEdit(), edits);
        QVERIFY(askButton(*view, u"Missing information"_s));
        QVERIFY(askButton(*view, u"Open questions"_s));
        // For a viewer the button must be absent, not just disabled.
        QCOMPARE(askButton(*view, u"Sources changed"_s) != nullptr, edits);
        QCOMPARE(view->findChildren<QPushButton *>(u"stillAccurate"_s).isEmpty(), !edits);
    }

    void askButtonsWaitForTheReply()
    {
        HealthFixture f;
        f.seedBeans();
        f.launch();
        f.allowClaude();
        auto view = f.shownView();
        // The pointer is kept through the whole reply and read again at the end. This works as
        // long as the page updates the button in place; rebuilding the section would leave the
        // pointer dangling.
        QPushButton *fill = askButton(*view, u"Missing information"_s);
        QCOMPARE(fill->toolTip(), u"Talk it through with Wenlo"_s);
        f.conversation->send(u"Hello"_s);
        // The talk buttons follow canSend(), so the test waits for it to turn false before it
        // checks them.
        QTRY_VERIFY(!f.conversation->canSend());
        QVERIFY(!fill->isEnabled());
        QVERIFY(!askButton(*view, u"Sources changed"_s)->isEnabled());
        QCOMPARE(fill->toolTip(), u"Wenlo is still replying"_s);
        // "Answer" only navigates: it stays.
        QVERIFY(askButton(*view, u"Open questions"_s)->isEnabled());
        // The channel may open later than send() returns, and last() needs a list that is not
        // empty.
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());
        QVERIFY(fill->isEnabled());
        // The conversation now holds "Hello", so the tooltip says that a talk starts a new one. At
        // the start of the test it was empty and the tooltip was the shorter one.
        QCOMPARE(fill->toolTip(), u"Starts a new conversation. Your current one is saved in History."_s);
    }

    void talksSendTheirPrompts_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("earlierTalk");
        QTest::newRow("fill in, empty conversation") << u"Missing information"_s << false;
        QTest::newRow("check, after an earlier talk") << u"Sources changed"_s << true;
    }
    // A talk has two texts: a short title that the user sees in the conversation, and the full
    // prompt that goes to the assistant's channel. Both are checked.
    void talksSendTheirPrompts()
    {
        QFETCH(QString, section);
        QFETCH(bool, earlierTalk);
        HealthFixture f;
        const BeanSeed s = f.seedBeans();
        f.launch();
        f.allowClaude();
        // The earlier turn has to end before the click, since the talk buttons are disabled while
        // a reply is running.
        if (earlierTalk) {
            f.conversation->send(u"Earlier"_s);
            QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
            f.conversationEngine.channels.last()->finishTurn();
            QTRY_VERIFY(f.conversation->canSend());
        }
        auto view = f.shownView();
        const EntityType type = f.health().type;
        const bool fill = section == u"Missing information";
        // The fill-in prompt is built from the entries the page has loaded, the source check from
        // the seeded changes without the stray one.
        const QString prompt = fill ? BrainHealth::fillInPrompt(type, view->missingEntries())
                                    : BrainHealth::sourceCheckPrompt(type, s.staleChanges);
        const QString shown = fill ? BrainHealth::fillInTitle(type) : BrainHealth::sourceCheckTitle(type);
        askButton(*view, section)->click();
        // A fresh conversation when the earlier one had items.
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        // After an earlier talk there is already a channel, so this passes at once. The next line
        // therefore looks up last() on each try, until the new channel has received the prompt.
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        QTRY_VERIFY(f.conversationEngine.channels.last()->sent.join(QString()).contains(prompt));
        // The id is compared without braces, because a text search for the braced form would miss
        // an id written plainly.
        QVERIFY(!f.conversationEngine.channels.last()->sent.join(QString()).contains(
            s.stray.entityID.toString(QUuid::WithoutBraces)));
    }

    // The click alone must not send anything. The talk is kept while the consent question is open
    // and goes on by itself once that is accepted.
    void talksWaitForConsent()
    {
        HealthFixture f;
        f.launch();
        // Without entries and questions nothing is loaded, so the section can be read without
        // waiting.
        TypeHealthView view(f.environment(), f.health());
        QVERIFY(view.section(u"Not started"_s));
        askButton(view, u"Not started"_s)->click();
        // Gives a message that was sent too early the chance to appear before the check that there
        // is none.
        QCoreApplication::processEvents();
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.claude->isAsking());
        f.allowClaude();
        f.claude->accept();
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {interviewTitle(beanType())});
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        QTRY_VERIFY(f.conversationEngine.channels.last()->sent.join(QString()).contains(interviewPrompt(beanType())));
    }

    void answerOpensTheTypesQuestions()
    {
        HealthFixture f;
        f.seedBeans();
        f.launch();
        // Selects some question first; otherwise the later check for no selection would pass
        // without the click having done anything.
        f.app->setSelectedQuestionID(QUuid::createUuid());
        auto view = f.shownView();
        askButton(*view, u"Open questions"_s)->click();
        QCOMPARE(f.app->questionFilter(), std::optional<QString>(u"bean"_s));
        QCOMPARE(f.app->selectedQuestionID(), std::nullopt);
        QCOMPARE(f.app->selection(), SidebarItem::review(ReviewTab::questions));
    }

    // One confirmation in "Sources changed" must also clear "Out of date", since both list the
    // same entry, and it must reach the server just once.
    void confirmingTakesTheEntryOff()
    {
        HealthFixture f;
        const BeanSeed s = f.seedBeans();
        f.launch();
        auto view = f.shownView();
        auto *row = view->section(u"Sources changed"_s)->card()->findChild<EntryRow *>();
        // Confirming removes this row, so the pointer is not used after the click.
        qobject_cast<QPushButton *>(row->accessory())->click();
        QTRY_VERIFY(!view->section(u"Sources changed"_s));
        QTRY_VERIFY(!view->section(u"Out of date"_s));
        // Two results are accepted: no changes left, or just the stray one, which never belonged
        // to this entry.
        QVERIFY(view->changes().isEmpty() || view->changes() == QList<SourceChange> {s.stray});
        QVERIFY(!view->error());
        QCOMPARE(f.script->count(u"verifyEntity"_s), 1);
    }

    void aFailedConfirmationChangesNothing()
    {
        HealthFixture f;
        f.seedBeans();
        f.launch();
        auto view = f.shownView();
        const QList<Entity> before = view->entries();
        // Set after the page has loaded, so it is the confirmation that fails.
        f.script->failures.insert(u"verifyEntity"_s, WenloError::unreachable(u"Offline."_s));
        auto *row = view->section(u"Out of date"_s)->card()->findChild<EntryRow *>();
        qobject_cast<QPushButton *>(row->accessory())->click();
        QTRY_VERIFY(view->error());
        QCOMPARE(errorText(*view), WenloError::unreachable(u"Offline."_s).message());
        QCOMPARE(view->entries(), before);
        QVERIFY(view->section(u"Sources changed"_s));
        QVERIFY(view->section(u"Out of date"_s));
    }

    // "Open questions" stays in both cases, because its count comes from the health report and not
    // from a load. Without the entries the other sections have nothing to list; without the
    // changes just their own section is gone.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("entries") << u"entities"_s << QStringList {u"Open questions"_s};
        QTest::newRow("source changes") << u"sourceChanges"_s
                                        << QStringList {u"Missing information"_s, u"Out of date"_s,
                                               u"Waiting for review"_s, u"Open questions"_s};
    }
    void failedLoads()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, sections);
        HealthFixture f;
        f.seedBeans();
        f.launch();
        // Set between launch and view: the launch has to succeed, and the page's first load has to
        // fail.
        f.script->failures.insert(operation, WenloError::unreachable(u"Offline."_s));
        auto view = f.shownView();
        QCOMPARE(errorText(*view), WenloError::unreachable(u"Offline."_s).message());
        QCOMPARE(sectionTitles(*view), sections);
        // A later load that succeeds clears the message.
        f.script->failures.clear();
        TypeHealth again = f.health();
        // Makes the new health differ from the one the page holds, which the test uses to start
        // another load.
        again.stale += 1;
        view->setHealth(again);
        QTRY_VERIFY(!view->error());
        QVERIFY(!view->findChild<QLabel *>(u"typeHealthErrorText"_s));
    }

    // The old workspace's answer arrives after the switch: it is dropped,
    // and the page asks to be left.
    void aWorkspaceSwitchDropsTheOldAnswer()
    {
        HealthFixture f;
        f.seedBeans();
        const auto other = f.addOtherWorkspace();
        f.launch();
        // Held only after the launch, so that the launch itself is not stopped at the gate.
        Gate &held = f.script->hold(u"entities"_s);
        TypeHealthView view(f.environment(), f.health());
        QSignalSpy back(&view, &TypeHealthView::backRequested);
        // The request must be waiting at the gate before the switch; otherwise there would be no
        // late answer to drop.
        QTRY_COMPARE(held.waiting(), 1);

        f.switchTo(other);
        // Read without waiting: the signal has been sent by the time switchTo() returns, and
        // exactly once.
        QCOMPARE(back.size(), 1);
        held.open();
        settleEvents();
        // Some extra time for an answer that takes several turns of the event loop, as the checks
        // below look for things that must not appear.
        QTest::qWait(20);
        QVERIFY(view.entries().isEmpty());
        QVERIFY(view.findChildren<EntryRow *>().isEmpty());
        QVERIFY(view.findChildren<HealthSection *>().isEmpty());
        // Nothing is asked for the old type any more.
        const qsizetype lists = f.script->count(u"entities"_s);
        // Two events that could start a load: a new health for the page and a refresh of the app's
        // report. Neither may add a request.
        view.setHealth(TypeHealth {});
        f.app->refreshCoverage();
        settleEvents();
        QCOMPARE(f.script->count(u"entities"_s), lists);
    }

    // Consent given after a switch of workspace sends nothing of the old one.
    void aTalkWaitingForConsentDiesWithTheWorkspace()
    {
        HealthFixture f;
        f.seedBeans();
        const auto other = f.addOtherWorkspace();
        f.launch();
        auto view = f.shownView();
        // Leaves the talk waiting for consent while the workspace changes.
        askButton(*view, u"Missing information"_s)->click();
        QVERIFY(f.claude->isAsking());
        f.switchTo(other);
        f.allowClaude();
        f.claude->accept();
        settleEvents();
        QVERIFY(f.conversation->items().isEmpty());
    }

    // Makes pictures and compares nothing: the full page in both appearances and two widths, then
    // the page of a type not started, then a failed load.
    void typeHealthScreenshots()
    {
        HealthFixture f;
        f.seedBeans();
        f.launch();
        auto view = f.shownView();
        for (const bool dark : {false, true}) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            for (int width : {760, 520})
                screenshot(*view, u"knowledge_typehealth_%1_%2"_s.arg(dark ? u"dark" : u"light").arg(width),
                    QSize(width, 1100));
        }
        applyAppearance(Appearance::light);

        HealthFixture empty;
        empty.launch();
        TypeHealthView notStarted(empty.environment(), empty.health());
        notStarted.show();
        QTRY_VERIFY(!notStarted.isLoading());
        screenshot(notStarted, u"knowledge_typehealth_empty_light_520"_s, QSize(520, 400));

        HealthFixture failing;
        failing.seedBeans();
        failing.launch();
        // Only the source changes fail, so the picture shows the message together with the
        // sections that remain.
        failing.script->failures.insert(u"sourceChanges"_s,
            WenloError::unreachable(u"The server could not be reached. Check your connection and try again."_s));
        auto failed = failing.shownView(520);
        screenshot(*failed, u"knowledge_typehealth_error_light_520"_s, QSize(520, 700));
    }
};

WENLO_WIDGET_TEST_MAIN(TestKnowledgeTypeHealth)
#include "tst_knowledge_type_health.moc"
