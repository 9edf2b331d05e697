// The entry list's paging, reading entries without touching the list, and
// saving and changing one entry, against the sample workspace.

#include "AppModelPaging.h"
#include "TestSupport.h"
#include "WenloKit/Support/Localization.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

using Paging = PagingCanonService::Paging;

// A model over paged listings, connected, showing every entry.
struct PagedModel {
    ModelFixture f;
    // Shared with the paging service, so a test can change the page size, gates and faults after
    // the model is connected.
    std::shared_ptr<Paging> paging = std::make_shared<Paging>();

    explicit PagedModel(qsizetype pageSize = 2)
    {
        paging->pageSize = pageSize;
        usePaging(f, paging);
        f.connect();
        // The first page is loaded here, so a test begins with rows and a cursor in place. It also
        // means pagesServed is no longer 0, which is why tests that count pages reset it.
        f.model->setSelection(SidebarItem::all());
        ModelFixture::settle();
    }
    AppModel &model() { return *f.model; }
};

} // namespace

// The tests run against the scripted sample service, where f.script records the calls by name and
// can fail or hold one of them. Some loads begin only after a pause in typing; those are awaited
// with the QTRY macros, while other results are there after settle.
class TestAppModelEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextPagesAppendWhatIsNotListed();
    void failedNextPageKeepsRowsAndCursor();
    void nextPageDoesNothingWithoutAList_data();
    void nextPageDoesNothingWithoutAList();
    void nextPageOfAnOldListIsDropped_data();
    void nextPageOfAnOldListIsDropped();
    void noNextPageWhileAFirstPageWaitsForTyping();
    void readingEveryEntryReadsEveryPage_data();
    void readingEveryEntryReadsEveryPage();
    void readingStopsWhenTheCursorDoesNotMoveOn_data();
    void readingStopsWhenTheCursorDoesNotMoveOn();
    void nextPageThatDoesNotMoveOnEndsPaging_data();
    void nextPageThatDoesNotMoveOnEndsPaging();
    void entriesOfOneType_data();
    void entriesOfOneType();
    void entriesOfOneTypeFailOnALaterPage_data();
    void entriesOfOneTypeFailOnALaterPage();
    void loadingAnEntryUpdatesItsCopies();
    void editingStartsFromThePendingFirstVersion();
    void saving_data();
    void saving();
    void contentSavedButSettingsRefused();
    void newEntryIsShownAndSelected_data();
    void newEntryIsShownAndSelected();
    void changingTheTypeFollowsTheEntry_data();
    void changingTheTypeFollowsTheEntry();
    void saveResumingAfterSignOutWritesNothing();
};

void TestAppModelEntries::nextPagesAppendWhatIsNotListed()
{
    PagedModel m(2);
    // Set after the first page has been read, so it affects just the pages that follow. With two
    // rows a page and one of them repeated, each next page brings a single new title.
    m.paging->overlap = 1;
    AppModel &model = m.model();
    QCOMPARE(titlesOf(model.entities()), (QStringList {str("Mission"), str("Our voice")}));
    QVERIFY(model.canLoadMoreEntities());

    // The next page starts one row early: "Our voice" comes again and is not listed twice.
    model.loadMoreEntities();
    ModelFixture::settle();
    QCOMPARE(titlesOf(model.entities()), (QStringList {str("Mission"), str("Our voice"), str("Wenlo")}));
    model.loadMoreEntities();
    ModelFixture::settle();
    QCOMPARE(titlesOf(model.entities()),
             (QStringList {str("Mission"), str("Our voice"), str("Wenlo"), str("Go for the backend")}));
    // The cursor runs out once the fourth entry is in, and that alone is what turns
    // canLoadMoreEntities off.
    QCOMPARE(model.nextCursor(), std::nullopt);
    QVERIFY(!model.canLoadMoreEntities());
    QVERIFY(!model.isLoadingEntities());
}

void TestAppModelEntries::failedNextPageKeepsRowsAndCursor()
{
    PagedModel m(2);
    AppModel &model = m.model();
    model.setListError(str("an older failure"));
    model.setSelection(SidebarItem::all()); // unchanged: nothing reloads
    // Kept so the check after the failure can show that the cursor is the very same one, which
    // makes the page available for another try.
    const std::optional<QString> cursor = model.nextCursor();
    QVERIFY(cursor);

    m.f.script->failures.insert(str("entities"), WenloError::forbidden());
    model.loadMoreEntities();
    ModelFixture::settle();
    QCOMPARE(titlesOf(model.entities()), (QStringList {str("Mission"), str("Our voice")}));
    QCOMPARE(model.nextCursor(), cursor);
    // The new failure replaces the older text set above.
    QCOMPARE(model.listError(), std::optional(WenloError::forbidden().message()));
    QVERIFY(model.canLoadMoreEntities());
    // A forbidden answer is not a rejected key, so the session goes on.
    QVERIFY(model.phase().isSignedIn());

    // The same page can be asked for again; a next page leaves the error.
    m.f.script->failures.clear();
    model.loadMoreEntities();
    ModelFixture::settle();
    QCOMPARE(model.entities().size(), 4);
    // A next page that succeeds does not clear the error, so the message from the failed attempt
    // is still there.
    QCOMPARE(model.listError(), std::optional(WenloError::forbidden().message()));
}

void TestAppModelEntries::nextPageDoesNothingWithoutAList_data()
{
    // The text selects a branch in the test below. A name that has no branch of its own ends up
    // with the drafts tab.
    QTest::addColumn<QString>("situation");
    QTest::newRow("no cursor") << str("no cursor");
    QTest::newRow("a load runs") << str("loading");
    QTest::newRow("an object list") << str("objects");
    QTest::newRow("today") << str("today");
    QTest::newRow("another Review tab") << str("drafts");
    QTest::newRow("signed out") << str("signed out");
}

void TestAppModelEntries::nextPageDoesNothingWithoutAList()
{
    QFETCH(QString, situation);
    PagedModel m(2);
    AppModel &model = m.model();
    if (situation == str("no cursor")) {
        model.setNextCursor(std::nullopt);
    } else if (situation == str("loading")) {
        model.setIsLoadingEntities(true);
    } else if (situation == str("signed out")) {
        model.signOut();
        // Signing out comes first and the cursor is put back after it, so the missing session has
        // to be what stops the request and not a missing cursor.
        model.setNextCursor(str("2"));
    } else {
        const SidebarItem item = situation == str("objects") ? SidebarItem::objects(str("customer"))
            : situation == str("today")                      ? SidebarItem::today()
                                                             : SidebarItem::review(ReviewTab::drafts);
        model.setSelection(item);
        ModelFixture::settle();
        // Set after settling, so the switch to the other view cannot overwrite it. The view itself
        // is then the only reason to do nothing.
        model.setNextCursor(str("2"));
    }
    // Counted after the switch above, whose own requests must not be mistaken for a next page.
    const qsizetype before = m.f.script->count(str("entities"));
    model.loadMoreEntities();
    ModelFixture::settle();
    QCOMPARE(m.f.script->count(str("entities")), before);
}

void TestAppModelEntries::nextPageOfAnOldListIsDropped_data()
{
    QTest::addColumn<bool>("bySearch");
    QTest::newRow("another selection") << false;
    QTest::newRow("a new search") << true;
}

void TestAppModelEntries::nextPageOfAnOldListIsDropped()
{
    QFETCH(bool, bySearch);
    PagedModel m(2);
    AppModel &model = m.model();
    // Keeps the old list's next page out while the list is replaced. The loading flag is on as
    // soon as the request is waiting.
    m.paging->nextPages.hold();
    model.loadMoreEntities();
    QCOMPARE(m.paging->nextPages.waiting(), 1);
    QVERIFY(model.isLoadingEntities());

    // The new list arrives while the old list's next page is still out.
    if (bySearch)
        model.setSearch(str("go"));
    else
        model.setSelection(SidebarItem::type(str("decision")));
    // Both ways lead to the same single entry, so one set of checks serves both rows. The retry is
    // needed for the search, which waits for typing to stop.
    QTRY_COMPARE(titlesOf(model.entities()), QStringList {str("Go for the backend")});
    // The old request is still out, yet the flag is off: it speaks for the list now shown, not for
    // the one that was left.
    QVERIFY(!model.isLoadingEntities());

    m.paging->nextPages.open();
    // The three are the first page, the page of the new list and the released old page. Waiting
    // for the third makes sure the late answer has been given before the list is compared;
    // otherwise the checks could pass too early.
    QTRY_COMPARE(m.paging->pagesServed, 3);
    ModelFixture::settle();
    QCOMPARE(titlesOf(model.entities()), QStringList {str("Go for the backend")});
    QCOMPARE(model.nextCursor(), std::nullopt);
    QVERIFY(!model.isLoadingEntities());
}

void TestAppModelEntries::noNextPageWhileAFirstPageWaitsForTyping()
{
    PagedModel m(2);
    AppModel &model = m.model();
    // A search that matches more than two entries, so the new list has a further page and
    // canLoadMoreEntities can come back at the end.
    model.setSearch(str("o"));
    // The cursor still belongs to the list being replaced.
    QVERIFY(model.nextCursor());
    QVERIFY(!model.canLoadMoreEntities());
    const qsizetype before = m.f.script->count(str("entities"));
    model.loadMoreEntities();
    // Checked right away, before the pause in typing ends, so a request counted here could only
    // come from loadMoreEntities.
    QCOMPARE(m.f.script->count(str("entities")), before);
    // Exactly one more request, the first page of the new search.
    QTRY_COMPARE(m.f.script->count(str("entities")), before + 1);
    QTRY_VERIFY(model.canLoadMoreEntities());
}

void TestAppModelEntries::readingEveryEntryReadsEveryPage_data()
{
    // The page count is the number of entries divided by the page size and rounded up: 6,000 by 50
    // gives 120, and 6,000 by 60 gives 100.
    QTest::addColumn<qsizetype>("pageSize");
    QTest::addColumn<qsizetype>("held");
    QTest::addColumn<int>("pages");
    QTest::addColumn<qsizetype>("returned");
    // Past 5,000 too: a large workspace is counted whole.
    QTest::newRow("pages of 50") << qsizetype(50) << qsizetype(6000) << 120 << qsizetype(6000);
    QTest::newRow("pages of 60") << qsizetype(60) << qsizetype(6000) << 100 << qsizetype(6000);
    // Two full pages of 50 and a last one of 20 make 120 entries in three requests.
    QTest::newRow("a last page ends it") << qsizetype(50) << qsizetype(120) << 3 << qsizetype(120);
}

void TestAppModelEntries::readingEveryEntryReadsEveryPage()
{
    QFETCH(qsizetype, pageSize);
    QFETCH(qsizetype, held);
    QFETCH(int, pages);
    QFETCH(qsizetype, returned);
    PagedModel m(pageSize);
    m.paging->syntheticEntries = held;
    // Drops the page read while the model was set up, so the count covers allEntries alone.
    m.paging->pagesServed = 0;
    TASK_AWAIT(entries, m.model().allEntries());
    QCOMPARE(entries.size(), returned);
    QCOMPARE(m.paging->pagesServed, pages);
}

void TestAppModelEntries::readingStopsWhenTheCursorDoesNotMoveOn_data()
{
    QTest::addColumn<std::optional<int>>("stallAt");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<qsizetype>("returned");
    QTest::addColumn<int>("pages");
    // 250 entries at 50 a page take five requests, and no message is left behind.
    QTest::newRow("normal paging reads all") << std::optional<int>() << false << qsizetype(250) << 5;
    // The third page is kept; what it points at again is not read.
    QTest::newRow("a repeated cursor") << std::optional(3) << false << qsizetype(150) << 3;
    // The first two pages give 100 entries. The third is empty, so it adds nothing, and its cursor
    // is not followed although it has one.
    QTest::newRow("an empty page with a cursor") << std::optional(3) << true << qsizetype(100) << 3;
}

void TestAppModelEntries::readingStopsWhenTheCursorDoesNotMoveOn()
{
    QFETCH(std::optional<int>, stallAt);
    QFETCH(bool, empty);
    QFETCH(qsizetype, returned);
    QFETCH(int, pages);
    PagedModel m(50);
    m.paging->syntheticEntries = 250;
    m.paging->stallAt = stallAt;
    m.paging->emptyWhenStalled = empty;
    m.paging->pagesServed = 0;
    // Starts without an error, so the message found below must come from this reading, and the
    // normal row can expect none.
    m.model().setActionError(std::nullopt);
    TASK_AWAIT(entries, m.model().allEntries());
    QCOMPARE(entries.size(), returned);
    QCOMPARE(entries.first().title, str("0"));
    QCOMPARE(m.paging->pagesServed, pages);
    // Stopping early is not a failure of the task: the entries read so far are returned and the
    // user is told through actionError. The text goes through the same translation as the model's,
    // so the comparison does not depend on the language.
    const std::optional<QString> said = stallAt ? std::optional(KitText::tr(
        "The server's list of entries didn't move on to a new page, so reading stopped there. "
        "Some entries may be missing.")) : std::nullopt;
    QCOMPARE(m.model().actionError(), said);
}

void TestAppModelEntries::nextPageThatDoesNotMoveOnEndsPaging_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("titles");
    // The page whose cursor repeats still brings its two rows, which are kept. The empty page in
    // the other row adds none, so the list stays at two titles.
    QTest::newRow("a repeated cursor") << false
                                       << QStringList {str("Mission"), str("Our voice"), str("Wenlo"),
                                                       str("Go for the backend")};
    QTest::newRow("an empty page with a cursor") << true << QStringList {str("Mission"), str("Our voice")};
}

void TestAppModelEntries::nextPageThatDoesNotMoveOnEndsPaging()
{
    QFETCH(bool, empty);
    QFETCH(QStringList, titles);
    PagedModel m(2);
    AppModel &model = m.model();
    // Counted from the pages served so far, so the fault falls on the very next page whatever the
    // setup has already read.
    m.paging->stallAt = m.paging->pagesServed + 1;
    m.paging->emptyWhenStalled = empty;
    model.loadMoreEntities();
    ModelFixture::settle();
    // What came is kept; the list's end no longer asks for more.
    QCOMPARE(titlesOf(model.entities()), titles);
    // The cursor is dropped here, unlike after a refused request. Keeping one that leads nowhere
    // would make the list ask for the same page again and again.
    QCOMPARE(model.nextCursor(), std::nullopt);
    QVERIFY(!model.canLoadMoreEntities());
    QVERIFY(model.listError());
}

void TestAppModelEntries::entriesOfOneType_data()
{
    QTest::addColumn<qsizetype>("pageSize");
    QTest::addColumn<int>("pages");
    // The result stops at 1,000 of the 2,500 entries held, which takes ten pages of 100.
    QTest::newRow("pages of 100") << qsizetype(100) << 10;
    // Two pages of 600 would be 1,200 rows, so the second page is not used in full: the last title
    // is still "999".
    QTest::newRow("pages of 600") << qsizetype(600) << 2;
}

void TestAppModelEntries::entriesOfOneType()
{
    QFETCH(qsizetype, pageSize);
    QFETCH(int, pages);
    PagedModel m(pageSize);
    m.paging->syntheticEntries = 2500;
    m.paging->pagesServed = 0;
    TASK_AWAIT(entries, m.model().allEntriesOfType(str("policy")));
    QCOMPARE(entries.size(), 1000);
    QCOMPARE(entries.first().title, str("0"));
    QCOMPARE(entries.last().title, str("999"));
    QCOMPARE(m.paging->pagesServed, pages);

    // One page only, whatever the workspace holds.
    m.paging->pagesServed = 0;
    // Unlike allEntriesOfType, this does not follow the cursor, so it returns one page of 100 or
    // 600 entries.
    TASK_AWAIT(firstPage, m.model().loadEntities(str("policy")));
    QCOMPARE(firstPage.size(), pageSize);
    QCOMPARE(m.paging->pagesServed, 1);
}

void TestAppModelEntries::entriesOfOneTypeFailOnALaterPage_data()
{
    QTest::addColumn<WenloError>("failure");
    QTest::addColumn<bool>("signsOut");
    // A refused key ends the session even when it turns up in the middle of a reading. The
    // forbidden answer in the next row fails the call and leaves the user signed in.
    QTest::newRow("the key is refused") << WenloError::unauthenticated() << true;
    QTest::newRow("another refusal") << WenloError::forbidden() << false;
}

void TestAppModelEntries::entriesOfOneTypeFailOnALaterPage()
{
    QFETCH(WenloError, failure);
    QFETCH(bool, signsOut);
    PagedModel m(100);
    m.paging->syntheticEntries = 2500;
    m.paging->pagesServed = 0;
    // The first page of 100 entries has been read by then. The call fails as a whole with the
    // server's error and does not hand back that part.
    m.paging->failOnPage = 2;
    m.paging->failure = failure;
    TASK_FAILS(m.model().allEntriesOfType(str("policy")), failure);
    QCOMPARE(m.model().phase() == AppModel::Phase::signedOut(), signsOut);
}

void TestAppModelEntries::loadingAnEntryUpdatesItsCopies()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::type(str("mission")));
    ModelFixture::settle();
    const Entity mission = sampleEntry(f.sample, str("Mission"));
    const Entity product = sampleEntry(f.sample, str("Wenlo"));

    // Changed on the server behind the list's back.
    TASK_AWAIT(renamed, f.sample.withKey(f.sample.validKey).updateEntity(mission.id, patchOf(&EntityPatch::title, str("Our mission"))));
    // Reading one entry must refresh two places: the copy in latest and the row in the list. The
    // row is replaced where it stands, so the list still holds one entry.
    TASK_AWAIT(loaded, f.model->loadEntity(mission.id));
    QCOMPARE(loaded, renamed);
    QCOMPARE(f.model->latest().value(mission.id), renamed);
    QCOMPARE(f.model->entities(), QList<Entity> {renamed});

    // An entry the list does not show changes `latest` only.
    const QList<Entity> listed = f.model->entities();
    // The product is not in the list of missions. It must not be added to it just because it was
    // read.
    TASK_AWAIT(other, f.model->loadEntity(product.id));
    QCOMPARE(f.model->latest().value(product.id), other);
    QCOMPARE(f.model->entities(), listed);
}

void TestAppModelEntries::editingStartsFromThePendingFirstVersion()
{
    ModelFixture f;
    // Set before connecting. An editor's new entry is submitted and not published, which gives the
    // test an entry without a version.
    f.sample.sampleAccount.role = Role::editor;
    f.connect();

    EntityDraft created;
    created.typeKey = str("product");
    created.title = str("Ledger");
    created.fields.insert(str("description"), FieldValue::text(str("Books that balance.")));
    TASK_AWAIT(outcome, f.model->saveDraft(created));
    QVERIFY(outcome.isSubmitted());
    QCOMPARE(outcome.entity().version, std::nullopt);

    TASK_AWAIT(draft, f.model->loadEntryForEditing(outcome.entity().id));
    // The default is a number, which cannot equal the expected text, so a missing field fails the
    // comparison.
    QCOMPARE(draft.fields.value(str("description"), FieldValue::number(-1)), FieldValue::text(str("Books that balance.")));
    // 0 stands for an entry with no published version yet. The fields come from the version that
    // waits, since the entry has no published content to start from.
    QCOMPARE(draft.baseVersion, 0);
    QCOMPARE(draft.entityID, std::optional(outcome.entity().id));

    // A published entry: its own fields, an empty note, no sources.
    const Entity mission = sampleEntry(f.sample, str("Mission"));
    TASK_AWAIT(published, f.model->loadEntryForEditing(mission.id));
    QCOMPARE(published.fields, mission.fields);
    // A published entry is edited from its current version, which the draft carries along as its
    // base.
    QCOMPARE(published.baseVersion, *mission.version);
    QVERIFY(published.changeNote.isEmpty());
    QVERIFY(published.sources.isEmpty());
}

namespace {

// The three results a save can have, matched one to one with the predicates of SaveOutcome in the
// test below.
enum class Expect { published, submitted, unchanged };

} // namespace

// The macro must stand outside any namespace and before the first use of the type in a test
// column, so the enum has its own small namespace above the data method.
Q_DECLARE_METATYPE(Expect)

void TestAppModelEntries::saving_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("privateEntry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<Sensitivity>>("sensitivity");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("forReview");
    // A row sets either this or the expected result, never both: the test returns after comparing
    // a failure.
    QTest::addColumn<std::optional<WenloError>>("failure");
    QTest::addColumn<std::optional<Expect>>("expected");
    QTest::addColumn<QStringList>("sent");

    const QString title = str("Mission");
    // Has to match the statement the sample entry already holds. Rows that pass it on unchanged
    // then count as having no new content.
    const QString statement = str("Give every company a memory its people and agents can trust.");
    const auto titleIssue = [](const char *message) {
        return std::optional(WenloError::invalid({FieldIssue {str("title"), str(message)}}));
    };
    const auto renameRefused
        = titleIssue("Only admins and owners can rename a shared entry. Keep the old title, or ask one of them.");
    const auto renameWaits = titleIssue(
        "A new title takes effect at once and can't wait for review. Publish the change, or keep the old title.");
    const std::optional<WenloError> none;
    const QStringList nothing;
    const QStringList version {str("proposeVersion")};
    const QStringList patch {str("updateEntity")};

    // The title and the statement differ from the stored ones only in outer white space, so
    // nothing is sent to the server.
    QTest::newRow("only white space around the title and a value")
        << Role::owner << false << str("  Mission \n") << std::optional<Sensitivity>() << statement + str("  ")
        << false << none << std::optional(Expect::unchanged) << nothing;
    // The sensitivity is a setting, not content. It goes through updateEntity and creates no new
    // version.
    QTest::newRow("only the sensitivity") << Role::owner << false << title << std::optional(Sensitivity::internal)
                                          << statement << false << none
                                          << std::optional(Expect::published) << patch;
    QTest::newRow("content by the owner is published")
        << Role::owner << false << title << std::optional<Sensitivity>() << str("Remember everything.") << false
        << none << std::optional(Expect::published) << version;
    // The same call as for the owner above; the role alone decides that the version waits.
    QTest::newRow("content by an editor waits") << Role::editor << false << title << std::optional<Sensitivity>()
                                                << str("Remember everything.") << false << none
                                                << std::optional(Expect::submitted) << version;
    // The new statement would be allowed by itself. Because the rename is refused before the first
    // request, the content is not sent either, so the entry is not left half changed.
    QTest::newRow("an editor renames a shared entry")
        << Role::editor << false << str("Purpose") << std::optional<Sensitivity>() << str("Remember everything.")
        << false << renameRefused << std::optional<Expect>() << nothing;
    // An admin may rename, but a title cannot wait for review. The combination is refused by the
    // model, and no request goes out.
    QTest::newRow("an admin renames for review")
        << Role::admin << false << str("Purpose") << std::optional<Sensitivity>() << statement << true
        << renameWaits << std::optional<Expect>() << nothing;
    QTest::newRow("an admin renames at once") << Role::admin << false << str("Purpose") << std::optional<Sensitivity>()
                                              << statement << false << none
                                              << std::optional(Expect::published) << patch;
    // The model lets the title through; the sample server refuses editors
    // every rename.
    QTest::newRow("an editor renames a private entry for review")
        << Role::editor << true << str("Purpose") << std::optional<Sensitivity>() << statement << true
        << std::optional(WenloError::forbidden()) << std::optional<Expect>() << patch;
}

void TestAppModelEntries::saving()
{
    QFETCH(Role, role);
    QFETCH(bool, privateEntry);
    QFETCH(QString, title);
    QFETCH(std::optional<Sensitivity>, sensitivity);
    QFETCH(QString, statement);
    QFETCH(bool, forReview);
    QFETCH(std::optional<WenloError>, failure);
    QFETCH(std::optional<Expect>, expected);
    QFETCH(QStringList, sent);

    ModelFixture f;
    Entity mission = sampleEntry(f.sample, str("Mission"));
    if (privateEntry) {
        TASK_AWAIT(changed, f.sample.withKey(f.sample.validKey).updateEntity(mission.id, patchOf(&EntityPatch::isPrivate, true)));
        // The direct change returns the updated entry, and the draft below has to start from that
        // one and not from the copy read before it.
        mission = changed;
    }
    // Set after the direct change above, which is thus made with the sample's starting role, and
    // before connecting.
    f.sample.sampleAccount.role = role;
    f.connect();
    f.model->setSelection(SidebarItem::type(str("mission")));
    ModelFixture::settle();
    // Taken as a baseline because the sample may already hold versions that wait.
    const qint64 waiting = f.model->pendingVersionCount();

    EntityDraft draft = EntityDraft::forEntity(mission);
    draft.title = title;
    draft.sensitivity = sensitivity.value_or(mission.sensitivity);
    draft.fields.insert(str("statement"), FieldValue::text(statement));
    // A field with nothing but white space is added in every row. As the first row expects no
    // request, such a field must not count as a change.
    draft.fields.insert(str("blank"), FieldValue::text(str("  ")));
    draft.forReview = forReview;

    f.script->calls.clear();
    const auto outcome = outcomeOf(f.model->saveDraft(draft));
    QStringList changes = f.script->calls;
    // Leaves the two writing calls in the order they were made, so the reads around them do not
    // matter to the comparison.
    changes.removeIf([](const QString &call) { return call != str("proposeVersion") && call != str("updateEntity"); });
    QCOMPARE(changes, sent);
    if (failure) {
        QVERIFY2(outcome.error, qPrintable(outcome.describe()));
        QCOMPARE(*outcome.error, *failure);
        return;
    }
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
    const SaveOutcome &saved = *outcome.value;
    // The three checks together demand that exactly one predicate is true, the one the row names.
    QCOMPARE(saved.isPublished(), expected == Expect::published);
    QCOMPARE(saved.isSubmitted(), expected == Expect::submitted);
    QCOMPARE(saved.isUnchanged(), expected == Expect::unchanged);
    // The entry is reloaded after every save, and so is the list.
    QCOMPARE(f.script->calls.last(), str("entities"));
    QCOMPARE(f.model->latest().value(mission.id), saved.entity());
    // A change sent for review is counted where Review shows what waits.
    ModelFixture::settle();
    // Only a submitted version adds to the count; a published or an unchanged save leaves it as it
    // was.
    QCOMPARE(f.model->pendingVersionCount(), waiting + (saved.isSubmitted() ? 1 : 0));
}

void TestAppModelEntries::contentSavedButSettingsRefused()
{
    ModelFixture f;
    f.sample.sampleAccount.role = Role::admin;
    f.connect();
    const Entity mission = sampleEntry(f.sample, str("Mission"));
    EntityDraft draft = EntityDraft::forEntity(mission);
    draft.title = str("Purpose");
    draft.fields.insert(str("statement"), FieldValue::text(str("Remember everything.")));
    // Fails the settings and lets the content through. The save makes two requests here,
    // proposeVersion for the statement and updateEntity for the title, and the second is refused
    // after the first took effect.
    f.script->failures.insert(str("updateEntity"), WenloError::forbidden());

    TASK_FAILS(f.model->saveDraft(draft), WenloError::partiallySaved(WenloError::forbidden().message()));
    // The entry is shown as saved: the new content, the old title.
    const Entity shown = f.model->latest().value(mission.id);
    // Both halves are checked: the refused title is back to the stored one, while the new
    // statement is in place.
    QCOMPARE(shown.title, str("Mission"));
    QCOMPARE(shown.fields.value(str("statement"), FieldValue::number(-1)), FieldValue::text(str("Remember everything.")));
}

void TestAppModelEntries::newEntryIsShownAndSelected_data()
{
    QTest::addColumn<SidebarItem>("shown");
    QTest::addColumn<SidebarItem>("after");
    // A list of missions cannot show a product, so the selection moves to the product list. The
    // list of all entries can, and is just read again.
    QTest::newRow("another type's list switches") << SidebarItem::type(str("mission")) << SidebarItem::type(str("product"));
    QTest::newRow("all entries reload in place") << SidebarItem::all() << SidebarItem::all();
    QTest::newRow("Today switches") << SidebarItem::today() << SidebarItem::type(str("product"));
}

void TestAppModelEntries::newEntryIsShownAndSelected()
{
    QFETCH(SidebarItem, shown);
    QFETCH(SidebarItem, after);
    ModelFixture f;
    f.connect();
    f.model->setSelection(shown);
    ModelFixture::settle();

    EntityDraft draft;
    draft.typeKey = str("product");
    draft.title = str("Ledger");
    draft.fields.insert(str("description"), FieldValue::text(str("Books that balance.")));
    TASK_AWAIT(outcome, f.model->saveDraft(draft));
    QVERIFY(outcome.isPublished());
    ModelFixture::settle();
    QCOMPARE(f.model->selection(), std::optional(after));
    // Checked after settling, so the new entry must stay selected through the reload or the change
    // of list.
    QCOMPARE(f.model->selectedEntityID(), std::optional(outcome.entity().id));
    QVERIFY(titlesOf(f.model->entities()).contains(str("Ledger")));
}

void TestAppModelEntries::changingTheTypeFollowsTheEntry_data()
{
    QTest::addColumn<SidebarItem>("shown");
    QTest::addColumn<SidebarItem>("after");
    QTest::newRow("a type list moves to the new type")
        << SidebarItem::type(str("decision")) << SidebarItem::type(str("product"));
    QTest::newRow("all entries stay") << SidebarItem::all() << SidebarItem::all();
}

void TestAppModelEntries::changingTheTypeFollowsTheEntry()
{
    QFETCH(SidebarItem, shown);
    QFETCH(SidebarItem, after);
    ModelFixture f;
    f.connect();
    f.model->setSelection(shown);
    ModelFixture::settle();
    const Entity decision = sampleEntry(f.sample, str("Go for the backend"));
    f.model->setSelectedEntityID(decision.id);

    // Cleared so the counts below cover only the change of type and what follows from it.
    f.script->calls.clear();
    const auto outcome = outcomeOf(f.model->changeEntityType(decision.id, str("product")));
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
    ModelFixture::settle();
    QCOMPARE(f.model->selection(), std::optional(after));
    // Moving to another list must not lose the selected entry on the way.
    QCOMPARE(f.model->selectedEntityID(), std::optional(decision.id));
    QCOMPARE(f.model->latest().value(decision.id).typeKey, str("product"));
    QCOMPARE(f.script->count(str("coverage")), 1);
    // Exactly one read of the list in both rows: when the selection moves, the change of selection
    // and the reload after the change of type must not each send their own.
    QCOMPARE(f.script->count(str("entities")), 1);
    QVERIFY(titlesOf(f.model->entities()).contains(decision.title));
}

void TestAppModelEntries::saveResumingAfterSignOutWritesNothing()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::type(str("mission")));
    ModelFixture::settle();
    EntityDraft draft;
    draft.typeKey = str("product");
    draft.title = str("Ledger");

    // Stops the save at its request, so that signing out happens between sending it and dealing
    // with the answer.
    Gate &gate = f.script->hold(str("createEntity"));
    auto saving = settle(f.model->saveDraft(draft));
    QCOMPARE(gate.waiting(), 1);
    f.model->signOut();
    gate.open();
    const auto outcome = QCoro::waitFor(std::move(saving));
    // The save ends without a result. Had it carried on, it would have switched to the product
    // list and selected the new entry; the checks below show the signed-out state untouched, with
    // today selected and no entries.
    QVERIFY(!outcome.value);
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::today()));
    QCOMPARE(f.model->selectedEntityID(), std::nullopt);
    QVERIFY(f.model->entities().isEmpty());
}

WENLO_TEST_MAIN(TestAppModelEntries)
#include "tst_appmodel_entries.moc"
