/*
 * Drives the entry list over a sample workspace and checks how it groups, marks, paints, loads and
 * selects entries. A test signs in a seeded app model, sets a selection on it and shows a view
 * built on the same environment. From there, state set on the model is read back from the list's
 * rows, widgets or pixels, or a click or key in the view is read back from the model. Tests that
 * plant their own entries or an error do so after the selection's load has ended, so that its
 * answer cannot replace them. Changes may reach the view through the event loop, which is why many
 * expectations wait with the QTRY macros instead of comparing at once.
 */
#include "AppFixture.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Entries/EntityListView.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// A signed-in model over the sample workspace with the seeded entries, which
// the list answers 50 at a time.
struct Seeded : test::AppFixture {
    // The role has to be known at construction, because signing in happens here and not in the
    // tests. Without an argument the account may write.
    explicit Seeded(Role role = Role::admin)
    {
        // The entries and the role go in before the launch, so whatever the launch reads is
        // already there.
        seed = test::seedEntries(*sample);
        sample->sampleAccount.role = role;
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }

    // Selects `item` and waits until its first page is in.
    void choose(const SidebarItem &item)
    {
        // The selection decides which entries the model loads. Tests that replace the entries by
        // hand rely on the wait below, since a load still running could overwrite them.
        app->setSelection(item);
        QTRY_VERIFY(!app->isLoadingEntities());
    }

    // Names the seeded entries that tests look up by id, such as the one with waiting changes or
    // the private one. It is filled before the launch, so it can be used as soon as the fixture
    // exists.
    test::EntrySeed seed;
};

// The list on its own at the width the library gives it.
struct ShownList {
    // Declare this after the Seeded it takes its environment from: locals die in reverse order, so
    // the view goes before the model it shows.
    explicit ShownList(Environment env) : view(std::move(env))
    {
        // The height is fixed as well, so a page of 50 entries overflows the window and the
        // scrolling test has something to scroll.
        view.resize(340, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the list never showed");
    }
    EntityListView view;
};

using Kind = EntityListModel::RowKind;

// The model hands the kind over as an int. An index without that role reads as 0, so callers
// should pass only rows that exist.
Kind kindOf(const QModelIndex &index)
{
    return Kind(index.data(EntityListModel::RowKindRole).toInt());
}

// Collects the display texts of the header rows from top to bottom, so a comparison checks their
// order as well as their wording. A model without headers gives an empty list.
QStringList headers(const QAbstractItemModel &model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        if (kindOf(model.index(row, 0)) == Kind::header)
            titles << model.index(row, 0).data().toString();
    return titles;
}

// The object name of the state over the list, or empty while the list shows.
QString stateShown(const EntityListView &view)
{
    // isVisible() is also false while a parent is hidden, so this answer means something only for
    // a view that has been shown.
    if (view.list()->isVisible())
        return {};
    // The first visible name is returned; a second state showing at the same time would go
    // unnoticed.
    for (const char *name : {"entryListError", "entryListNoResults", "entryListNothingToApprove", "entryListEmpty"})
        if (auto *state = view.findChild<QWidget *>(QString::fromLatin1(name)); state && state->isVisible())
            return QString::fromLatin1(name);
    // No test expects this text. A hidden list with none of the known states in its place
    // therefore fails the comparison and doesn't pass as empty.
    return QStringLiteral("?");
}

// Makes an entry of the type `stage_type`, so a test has to register a type under exactly that key
// before the list can group or name it.
Entity staged(const QString &title, std::optional<FieldValue> stage)
{
    Entity entity = test::seedEntry(QStringLiteral("stage_type"), title, {}, 5);
    // Without a value the field is left out altogether, which is a different case from a blank
    // text or a number in it.
    if (stage)
        entity.fields.insert(QStringLiteral("stage"), *stage);
    return entity;
}

} // namespace

// Each test builds its own signed-in app, so no entries, selection or search carry over from one
// to the next. The appearance is the exception: it is set without naming a view, and the tests
// that darken it set it back to light.
class TestEntryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, when the test's own locals
    // are already gone.
    void cleanup() { test::settleEvents(); }

    void seededTypeIsGroupedInTheSuggestionsOrder()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        ShownList shown(f.environment());
        // Checks the model's consistency as rows come and go, and reports a breach as a failure of
        // this test. It is declared last and so is destroyed before the view that owns the rows.
        QAbstractItemModelTester tester(shown.view.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(shown.view.rows()->rowCount() > 50);
        // The first four titles are the field's suggestions in their own order, not the
        // alphabet's. Entries without a value come last, under a title made from the field's name.
        QCOMPARE(headers(*shown.view.rows()),
            QStringList({QStringLiteral("Enterprise"), QStringLiteral("Mid-market"), QStringLiteral("Small business"),
                QStringLiteral("Public sector"), QStringLiteral("No segment")}));
        QCOMPARE(test::child<QLabel>(shown.view, "entryListTitle")->text(), QStringLiteral("Accounts"));
        // A type's own rows never name the type.
        const EntityListModel &rows = *shown.view.rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            QVERIFY(rows.index(row).data(EntityListModel::TypeNameRole).toString().isEmpty());
        // Every listed entry is a row under some header; the last row asks for more.
        QCOMPARE(rows.rowCount(), int(f.app->entities().size()) + 5 + 1);
        // For a first page of 50 entries the count above is 50 + 5 headers + 1 = 56 rows, with the
        // progress row at index 55. It is there only while a next page is left.
        QCOMPARE(kindOf(rows.index(rows.rowCount() - 1)), Kind::progress);
    }

    // Each row names the field to group by, that field's suggestions, one value per entry and the
    // headers wanted from top to bottom. An empty optional stands for an entry without the field.
    void grouping_data()
    {
        QTest::addColumn<QString>("groupBy");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QList<std::optional<FieldValue>>>("values");
        QTest::addColumn<QStringList>("expected");
        using V = std::optional<FieldValue>;
        auto text = [](const char *value) { return V(FieldValue::text(QString::fromUtf8(value))); };
        // The suggestions put draft before live although live is listed first. The rest is sorted
        // without regard to case: archived comes before Beta, where a plain comparison would put
        // the capital B first. The titles keep the entries' spelling, so it is "draft" and not the
        // suggestion's "Draft".
        QTest::newRow("suggestions first, then the rest in order")
            << QStringLiteral("stage") << QStringList {QStringLiteral("Draft"), QStringLiteral("Live")}
            << QList<V> {text("live"), text("Beta"), text("draft"), text("archived")}
            << QStringList {QStringLiteral("draft"), QStringLiteral("live"), QStringLiteral("archived"),
                   QStringLiteral("Beta")};
        // All three values are equal once trimmed and compared without case. The first entry's
        // "Live" gives the title, so the order of the entries matters here.
        QTest::newRow("case and surrounding spaces make one group, titled by the first")
            << QStringLiteral("stage") << QStringList {} << QList<V> {text("Live"), text("live "), text(" LIVE")}
            << QStringList {QStringLiteral("Live")};
        // Four of the five entries end up under "No stage": the number, the blank text, the list
        // and the missing value. "Live" comes first although its entry is the last one given.
        QTest::newRow("numbers, lists and blank texts go to the untitled group last")
            << QStringLiteral("stage") << QStringList {}
            << QList<V> {V(FieldValue::number(3)), text("  \n"), V(FieldValue::list({QStringLiteral("a")})), V(),
                   text("Live")}
            << QStringList {QStringLiteral("Live"), QStringLiteral("No stage")};
        // The type has only the field `stage`, so "x", which is stored there, plays no part. Both
        // entries lack `Phase` and share one group, whose title shows the key in lower case.
        QTest::newRow("a field the type lacks groups by its key")
            << QStringLiteral("Phase") << QStringList {} << QList<V> {text("x"), V()}
            << QStringList {QStringLiteral("No phase")};
    }

    void grouping()
    {
        QFETCH(QString, groupBy);
        QFETCH(QStringList, suggestions);
        QFETCH(QList<std::optional<FieldValue>>, values);
        QFETCH(QStringList, expected);
        Seeded f;
        // The key matches the one staged() gives its entries, and the suggestions of the data row
        // become those of the type's single field.
        EntityType type = test::seedType(QStringLiteral("stage_type"), QStringLiteral("Product"),
            QStringLiteral("Products"), QStringLiteral("shippingbox"),
            {test::seedField(QStringLiteral("stage"), QStringLiteral("Stage"), FieldKind::text, false, std::nullopt,
                suggestions)});
        type.groupBy = groupBy;
        // The type is appended to a copy of the present types, so the seeded ones stay. It has to
        // be registered before it is selected.
        f.app->setTypes(QList<EntityType>(f.app->types()) << type);
        f.choose(SidebarItem::type(type.key));
        QList<Entity> entities;
        for (qsizetype i = 0; i < values.size(); ++i)
            entities << staged(QStringLiteral("Product %1").arg(i), values.at(i));
        f.app->setEntities(entities);
        // Without a next cursor there is no progress row, so the row count below is exactly
        // entries plus headers.
        f.app->setNextCursor(std::nullopt);
        ShownList shown(f.environment());
        // The first data row gives 4 entries + 4 headers = 8 rows, the third 5 + 2 = 7. Waiting
        // for the full count keeps headers() from reading a half-filled model.
        QTRY_COMPARE(shown.view.rows()->rowCount(), int(entities.size() + expected.size()));
        QCOMPARE(headers(*shown.view.rows()), expected);
    }

    void plainRowsNameTheirTypesOutsideATypeList()
    {
        Seeded f;
        f.choose(SidebarItem::all());
        // No registered type has the key `gone`, which makes this an entry whose type cannot be
        // looked up.
        Entity stray = test::seedEntry(QStringLiteral("gone"), QStringLiteral("Of a removed type"), {}, 1);
        f.app->setEntities(QList<Entity>(f.app->entities()) << stray);
        ShownList shown(f.environment());
        // A reference to the view's own row model. It stays usable when the selection changes
        // further down, since the view remains the same.
        const EntityListModel &rows = *shown.view.rows();
        QTRY_VERIFY(rows.rowOf(stray.id) >= 0);
        // Grouping belongs to a single type's list; here the entries follow one another without
        // headers.
        QVERIFY(headers(rows).isEmpty());
        QCOMPARE(rows.index(rows.rowOf(f.seed.changed)).data(EntityListModel::TypeNameRole).toString(),
            QStringLiteral("Account"));
        QCOMPARE(rows.index(rows.rowOf(f.seed.metric)).data(EntityListModel::TypeSymbolRole).toString(),
            QStringLiteral("chart.bar"));
        // An entry whose type is unknown shows no type at all.
        QVERIFY(rows.index(rows.rowOf(stray.id)).data(EntityListModel::TypeNameRole).toString().isEmpty());
        QCOMPARE(test::child<QLabel>(shown.view, "entryListTitle")->text(), QStringLiteral("All entries"));

        // The changes tab names types too, and lists what waits.
        f.choose(SidebarItem::review(ReviewTab::changes));
        // The wait is for an entry to disappear. The changed entry is in both lists, so waiting
        // for that one would succeed before the rows had switched.
        QTRY_VERIFY(rows.rowOf(f.seed.empty) < 0);
        QVERIFY(rows.rowOf(f.seed.changed) >= 0);
        QCOMPARE(rows.index(rows.rowOf(f.seed.changed)).data(EntityListModel::TypeNameRole).toString(),
            QStringLiteral("Account"));
        QCOMPARE(test::child<QLabel>(shown.view, "entryListTitle")->text(), QStringLiteral("Review"));
    }

    void marksAndRoles()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        ShownList shown(f.environment());
        const EntityListModel &rows = *shown.view.rows();
        QTRY_VERIFY(rows.rowOf(f.seed.changed) >= 0);
        // This is a plain index, not a persistent one, so it is good only as long as the rows stay
        // put. Nothing below it changes the model.
        const QModelIndex changed = rows.index(rows.rowOf(f.seed.changed));
        QVERIFY(changed.data(EntityListModel::PendingRole).toBool());
        QVERIFY(changed.data(EntityListModel::VisibilityMarkRole).toString().isEmpty());
        QVERIFY(changed.data(Qt::AccessibleTextRole).toString().contains(u"Changes waiting for review"));
        // "Enterprise" has 10 letters and up to 20 are compared, so this holds only if the whole
        // preview is that one word.
        QCOMPARE(changed.data(EntityListModel::PreviewRole).toString().left(20), QStringLiteral("Enterprise"));
        const QModelIndex plain = rows.index(rows.rowOf(f.seed.empty));
        QVERIFY(!plain.data(EntityListModel::PendingRole).toBool());
        // Private and restricted: only the "Only me" mark.
        const QModelIndex mine = rows.index(rows.rowOf(f.seed.privateEntry));
        QCOMPARE(mine.data(EntityListModel::VisibilityMarkRole).toString(), QStringLiteral("onlyMe"));
        QCOMPARE(mine.data(Qt::AccessibleTextRole).toString(), QStringLiteral("My own notes on Fjord, Only me"));
        // An archived entry is listed like any other.
        QVERIFY(rows.rowOf(f.seed.archived) >= 0);
        // Headers and the progress row cannot be chosen.
        QCOMPARE(rows.flags(rows.index(0)), Qt::NoItemFlags);
        // The comparison is exact: an entry that also became editable or draggable would fail
        // here.
        QCOMPARE(rows.flags(changed), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    // Each row sets up a list without entries and names the state that must cover it. An empty
    // expectation means that the list itself stays visible.
    void states_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("item"); // "account", "all" or "changes"
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("expected");
        const int admin = int(Role::admin);
        QTest::newRow("error wins over a search")
            << admin << "account" << "zzz" << "The server is down." << false << "entryListError";
        QTest::newRow("error wins over the changes tab")
            << admin << "changes" << "" << "The server is down." << false << "entryListError";
        QTest::newRow("a running load shows no state") << admin << "account" << "zzz" << "Down." << true << "";
        // The spaces count as a search: the list says that nothing was found, not that there are
        // no entries yet.
        QTest::newRow("spaces that find nothing") << admin << "account" << "   " << "" << false << "entryListNoResults";
        QTest::newRow("nothing to approve") << admin << "changes" << "" << "" << false << "entryListNothingToApprove";
        QTest::newRow("no entries yet") << admin << "all" << "" << "" << false << "entryListEmpty";
        // The viewer sees the same state as the admin. The difference is the missing button, which
        // states() checks from the role.
        QTest::newRow("no entries yet, viewer") << int(Role::viewer) << "all" << "" << "" << false << "entryListEmpty";
    }

    // Lets the real selection and search finish first, then overwrites entries, cursor, error and
    // loading flag by hand, so each combination is reached without a server that fails or stalls.
    void states()
    {
        QFETCH(int, role);
        QFETCH(QString, item);
        QFETCH(QString, search);
        QFETCH(QString, error);
        QFETCH(bool, loading);
        QFETCH(QString, expected);
        Seeded f {Role(role)};
        f.choose(item == u"changes" ? SidebarItem::review(ReviewTab::changes)
                : item == u"all"    ? SidebarItem::all()
                                    : SidebarItem::type(QStringLiteral("account")));
        ShownList shown(f.environment());
        if (!search.isEmpty()) {
            f.app->setSearch(search);
            // Both conditions are needed: nothing is loading before the search has begun either,
            // and only the empty result shows that its answer is in.
            QTRY_VERIFY(!f.app->isLoadingEntities() && f.app->entities().isEmpty());
        }
        f.app->setEntities({});
        f.app->setNextCursor(std::nullopt);
        // An absent error and an empty message are different things to the model, so an empty
        // column becomes no error at all.
        f.app->setListError(error.isEmpty() ? std::nullopt : std::optional(error));
        f.app->setIsLoadingEntities(loading);
        QTRY_COMPARE(stateShown(shown.view), expected);
        // Read only in the branches where `expected` names a state. With the empty expectation the
        // pointer is left alone.
        auto *state = shown.view.findChild<UnavailableState *>(expected);
        if (expected == u"entryListError")
            QCOMPARE(state->messageLabel()->text(), error);
        if (expected == u"entryListNoResults")
            QVERIFY(state->titleLabel()->text().contains(search));
        // New entry is offered to those who may write, in the bar and in the empty state.
        const bool writes = Role(role) != Role::viewer;
        QCOMPARE(test::child<QToolButton>(shown.view, "newEntry")->isVisible(), writes);
        QVERIFY(test::child<QToolButton>(shown.view, "refreshEntries")->isVisible());
        // For a viewer the button must not exist at all; a hidden one would still be found and
        // fail the comparison.
        if (expected == u"entryListEmpty")
            QCOMPARE(bool(state->findChild<QPushButton *>(QStringLiteral("emptyNewEntry"))), writes);
        // The flag was set by hand with no load behind it to clear it, so it is put back before
        // the fixture is torn down.
        f.app->setIsLoadingEntities(false);
    }

    void tryAgainReloads()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        ShownList shown(f.environment());
        f.app->setEntities({});
        f.app->setListError(QStringLiteral("The server is down."));
        QTRY_COMPARE(stateShown(shown.view), QStringLiteral("entryListError"));
        test::screenshot(shown.view, QStringLiteral("entry-list-error"));
        applyAppearance(Appearance::dark);
        test::screenshot(shown.view, QStringLiteral("entry-list-error-dark"));
        // Back to light before the click, so neither the rest of this test nor a later one runs in
        // the dark appearance.
        applyAppearance(Appearance::light);
        QTest::mouseClick(test::child<QPushButton>(shown.view, "tryAgain"), Qt::LeftButton);
        // The click has to clear the error and bring back the first page. The entries were emptied
        // above, so a full page can only come from a new load.
        QTRY_VERIFY(!f.app->listError());
        QTRY_COMPARE(f.app->entities().size(), test::EntrySeed::pageSize);
        QTRY_COMPARE(stateShown(shown.view), QString());
    }

    // A type's list passes its key on to the editor. Lists that mix types pass no key, which is
    // not the same as an empty one.
    void newEntryAsksForTheSelectedType_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<std::optional<QString>>("typeKey");
        QTest::newRow("a type's list") << "account" << std::optional(QStringLiteral("account"));
        QTest::newRow("a single-entry type") << "mission" << std::optional(QStringLiteral("mission"));
        QTest::newRow("all entries") << "all" << std::optional<QString>();
        QTest::newRow("the changes tab") << "changes" << std::optional<QString>();
    }

    void newEntryAsksForTheSelectedType()
    {
        QFETCH(QString, item);
        QFETCH(std::optional<QString>, typeKey);
        Seeded f;
        // Sets the selection without waiting for its entries, unlike choose(): the request depends
        // on what is selected and not on what has loaded.
        f.app->setSelection(item == u"changes" ? SidebarItem::review(ReviewTab::changes)
                : item == u"all"               ? SidebarItem::all()
                                               : SidebarItem::type(item));
        ShownList shown(f.environment());
        QTest::mouseClick(test::child<QToolButton>(shown.view, "newEntry"), Qt::LeftButton);
        // No wait is needed, as the simulated click is handled before mouseClick() returns.
        QCOMPARE(f.app->editorRequest(), EditorRequest::new_(typeKey));
        QCOMPARE(test::child<QToolButton>(shown.view, "newEntry")->toolTip(), QStringLiteral("New entry (Ctrl+N)"));
    }

    void scrollingToTheEndLoadsTheNextPageOnce()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        int loads = 0;
        // The signal comes at the start and at the end of a load. Adding the flag counts 1 for a
        // start and 0 for an end, so `loads` is the number of loads begun. Connecting after
        // choose() leaves the first page out.
        connect(f.app.get(), &AppModel::isLoadingEntitiesChanged, this, [&] { loads += f.app->isLoadingEntities(); });
        ShownList shown(f.environment());
        QAbstractItemModelTester tester(shown.view.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QListView *list = shown.view.list();
        // Until the list is laid out its scroll range is 0 and scrolling to the bottom would move
        // nothing.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        // Showing the top of the list asks for nothing.
        QTest::qWait(50);
        QCOMPARE(loads, 0);
        list->scrollToBottom();
        // More scrolling while the page loads asks nothing more.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 1);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTRY_COMPARE(f.app->entities().size(), 2 * test::EntrySeed::pageSize);
        QTRY_VERIFY(!f.app->isLoadingEntities());
        // A surplus load would need the event loop to show up, so the test lets it run for a
        // moment before it trusts the count.
        QTest::qWait(50);
        QCOMPARE(loads, 1);
        QCOMPARE(f.app->entities().size(), 2 * test::EntrySeed::pageSize);
        // The next end loads the last page, and the progress row goes.
        list->scrollToBottom();
        QTRY_VERIFY(!f.app->nextCursor());
        // -1 means that there is no such row. With the cursor gone nothing is left to ask for.
        QTRY_COMPARE(shown.view.rows()->progressRow(), -1);
        QVERIFY(f.app->entities().size() > 2 * test::EntrySeed::pageSize);
        QCOMPARE(loads, 2);
    }

    // Works in two steps. Each preview's wrapping width is found by bisection and the row is
    // painted into an image around that width, to see whether paint leaves the measured height.
    // Then the view's own row positions are checked while its width changes.
    void rowsPaintWhatTheyWereMeasuredFor()
    {
        // A row is as tall as the lines its preview is painted in, at every
        // width: the measure and the painting break a preview at the same
        // point, also at the width where it just fits on one line (there the
        // text's fractional width and its rounded measure disagree), and the
        // rows follow the width when the scroll bar comes or goes.
        Seeded f;
        // The type names no field to group by, so the 13 previews give 13 rows and row `i` belongs
        // to `previews.at(i)`.
        EntityType type = test::seedType(QStringLiteral("stage_type"), QStringLiteral("Product"),
            QStringLiteral("Products"), QStringLiteral("shippingbox"),
            {test::seedField(QStringLiteral("stage"), QStringLiteral("Stage"), FieldKind::text)});
        f.app->setTypes(QList<EntityType>(f.app->types()) << type);
        f.choose(SidebarItem::type(type.key));
        const QStringList previews {QStringLiteral("Sold in every shop along the coast"),
            QStringLiteral("Made to order in small batches"), QStringLiteral("Our best seller since the spring of 2021"),
            QStringLiteral("Discontinued; the last crates went north"), QStringLiteral("Priced per metre, cut on site"),
            QStringLiteral("Waiting for the new supplier's samples"), QStringLiteral("Only sold to existing customers"),
            QStringLiteral("Shipped flat, assembled by the buyer"),
            // Kerned pairs, letters outside Latin, combining marks, a script
            // that joins its letters.
            QStringLiteral("AVAWAY To Tokyo: WAVY Yachts, LT Yoke"),
            QStringLiteral("Ελληνικά προϊόντα για κάθε κατάστημα"), QStringLiteral("Доставка по всему побережью каждый день"),
            QStringLiteral("Cafe\u0301 cre\u0300me, served at every table"),
            QStringLiteral("توصيل إلى كل متجر على الساحل كل يوم")};
        QList<Entity> entities;
        for (const QString &preview : previews)
            entities << staged(preview.left(12), FieldValue::text(preview));
        f.app->setEntities(entities);
        f.app->setNextCursor(std::nullopt);
        ShownList shown(f.environment());
        QListView *list = shown.view.list();
        QTRY_COMPARE(shown.view.rows()->rowCount(), int(previews.size()));
        // A scroll bar that came and went during the measuring would change the room for the text
        // by itself. Without it only the window's width matters.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

        QStyleOptionViewItem option;
        // Filled once, so its rect keeps the first width while widen() changes the view. Heights
        // that follow the width must therefore get it from somewhere other than this rect.
        option.initFrom(list->viewport());
        const auto wanted = [&](const QModelIndex &index) {
            return list->itemDelegate()->sizeHint(option, index).height();
        };
        // The row painted alone, with room below it: nothing may land there.
        const auto inkBelow = [&](const QModelIndex &index) {
            const int height = wanted(index);
            // The 40 pixels below the row catch a line that was painted but not measured. The
            // painter has no clip, so such a line really lands there.
            QImage image(list->viewport()->width(), height + 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QStyleOptionViewItem row = option;
            row.rect = QRect(0, 0, image.width(), height);
            list->itemDelegate()->paint(&painter, row, index);
            // The painter is finished before the pixels are read, so all of its drawing is in the
            // image.
            painter.end();
            for (int y = height; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) != 0)
                        return true;
            return false;
        };
        const auto widen = [&](int width) { shown.view.resize(width, 760); };
        // The widest width at which the preview wraps and the narrowest at
        // which it fits on one line.
        const auto wrapPoint = [&](const QModelIndex &index) {
            // At 900 the previews are taken to fit on one line, and at 150 to wrap. The bisection
            // rests on both: `wraps` stays a width that wraps and `fits` one that doesn't.
            widen(900);
            const int oneLine = wanted(index);
            int wraps = 150;
            int fits = 900;
            // The first width tried is (150 + 900) / 2 = 525. If the preview wraps there the next
            // is 712, otherwise 337. The gap of 750 shrinks to 1 in at most 10 steps.
            while (fits - wraps > 1) {
                const int middle = (wraps + fits) / 2;
                widen(middle);
                (wanted(index) > oneLine ? wraps : fits) = middle;
            }
            // The view is left at whatever width was tried last, so callers have to set the width
            // they want afterwards.
            return std::pair {wraps, fits};
        };

        // Where each preview starts to fit lies as far beyond its shaped
        // width as every other's: the row's insets.
        const QFontMetrics previewMetrics(brandFont(TextStyle::callout));
        // Empty until the first preview is measured. That one is compared with itself through
        // value_or() and sets the figure for the others: if it needs 60 pixels beyond its text,
        // each later preview must need exactly 60.
        std::optional<int> insets;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            QCOMPARE(kindOf(index), Kind::entry);
            const auto [wraps, fits] = wrapPoint(index);
            const int beyond = fits - previewMetrics.horizontalAdvance(previews.at(i));
            QCOMPARE(beyond, insets.value_or(beyond));
            insets = beyond;
            widen(fits);
            const int oneLine = wanted(index);
            // Far from the edge a preview is measured without being shaped:
            // the lines still agree with the painting.
            for (const int width : {wraps * 4 / 5, wraps, fits, fits * 6 / 5}) {
                // With a turning point of 299 and 300 the widths tried are 239, 299, 300 and 360:
                // two that must wrap and two that must not, one of each right at the edge.
                widen(width);
                const QString where = u"\""_s + previews.at(i) + u"\" at the width "_s + QString::number(width);
                QVERIFY2(!inkBelow(index), qPrintable(where));
                QVERIFY2((wanted(index) == oneLine) == (width >= fits), qPrintable(where));
            }
        }

        // The rows follow a width that alone changes, as when the column is
        // dragged narrower or wider, or the scroll bar takes its room: each
        // row starts where the one above it ends.
        const auto abutting = [list] {
            // QRect::bottom() is the last pixel inside the rect, hence the + 1: a row covering 50
            // to 79 must be followed by one starting at 80.
            for (int i = 1; i < list->model()->rowCount(); ++i)
                if (list->visualRect(list->model()->index(i, 0)).top()
                    != list->visualRect(list->model()->index(i - 1, 0)).bottom() + 1)
                    return false;
            return true;
        };
        const QModelIndex first = list->model()->index(0, 0);
        const auto [wraps, fits] = wrapPoint(first);
        // One pixel less makes the first row taller and one more makes it lower again, so every
        // row below has to move both ways.
        for (const int width : {fits, wraps, fits}) {
            widen(width);
            QTRY_VERIFY2(abutting(), qPrintable(u"at the width "_s + QString::number(width)));
        }
        // Here the window keeps its size and only the viewport changes, which a list that listens
        // to its own resizing alone could miss.
        for (const auto policy : {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff}) {
            list->setVerticalScrollBarPolicy(policy);
            QTRY_VERIFY(abutting());
        }
    }

    // The chosen row takes the same tint as every other list's chosen row
    // (the text colour at 7 %), focused or not, never the accent.
    void theChosenRowTakesTheListsTint()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        // Chosen before the view exists, so the list has to pick up a selection it was never told
        // about as a change.
        f.app->setSelectedEntityID(f.seed.changed);
        ShownList shown(f.environment());
        QTRY_COMPARE(shown.view.list()->selectionModel()->selectedIndexes().size(), 1);
        shown.view.list()->setFocus();
        test::settleEvents();
        QListView *list = shown.view.list();
        const QModelIndex chosen = list->selectionModel()->selectedIndexes().first();
        const QRect row = list->visualRect(chosen);
        // Another entry row to compare the ground with.
        QRect other;
        // Stops at the first entry row that isn't the chosen one; a header may have a ground of
        // its own and is passed over.
        for (int i = 0; i < list->model()->rowCount() && other.isNull(); ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            if (index != chosen && kindOf(index) == Kind::entry)
                other = list->visualRect(index);
        }
        QVERIFY(!other.isNull());
        const QImage image = list->viewport()->grab().toImage();
        // Right of the texts, below the top inset.
        const int x = row.right() - 16;
        // Both colours are taken at the same x and the same distance from the top of their row, so
        // the tint is the only difference expected between them.
        const QColor picked = image.pixelColor(x, row.top() + 6);
        const QColor ground = image.pixelColor(x, other.top() + 6);
        const QColor text = list->palette().color(QPalette::WindowText);
        // Lays 7 % of the text colour over the ground, per channel: black text on a white ground
        // gives 255 * 0.93 = 237.15, so 237. The comparison allows 2 either way for rounding in
        // the painting.
        const auto mix = [](int g, int t) { return qRound(g * 0.93 + t * 0.07); };
        const QColor expected(mix(ground.red(), text.red()), mix(ground.green(), text.green()), mix(ground.blue(), text.blue()));
        QVERIFY2(qAbs(picked.red() - expected.red()) <= 2 && qAbs(picked.green() - expected.green()) <= 2
                && qAbs(picked.blue() - expected.blue()) <= 2,
            qPrintable(picked.name() + u" for "_s + expected.name()));
    }

    void searchIsTheModels()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        f.app->setSelectedEntityID(f.seed.changed);
        ShownList shown(f.environment());
        auto *field = test::child<QLineEdit>(shown.view, "entrySearch");
        QCOMPARE(field->placeholderText(), QStringLiteral("Search"));
        QTRY_COMPARE(shown.view.list()->selectionModel()->selectedIndexes().size(), 1);
        QTest::keyClicks(field, QStringLiteral("Customer 01"));
        // Compared without waiting: the field must pass each keystroke straight to the model, even
        // though the results arrive later.
        QCOMPARE(f.app->search(), QStringLiteral("Customer 01"));
        QTRY_COMPARE(f.app->entities().size(), 10);
        QTRY_COMPARE(shown.view.rows()->rowOf(f.seed.changed), -1);
        // The selected entry is not among the results: no row is chosen.
        QVERIFY(!f.app->selectedEntityID());
        QVERIFY(shown.view.list()->selectionModel()->selectedIndexes().isEmpty());
        // The model's search shows in the field.
        f.app->setSearch(QStringLiteral("Nordlys"));
        // The other direction: a search set on the model replaces the text typed before.
        QTRY_COMPARE(field->text(), QStringLiteral("Nordlys"));
        QTRY_VERIFY(shown.view.rows()->rowOf(f.seed.changed) >= 0);
    }

    void selectionIsTheModels()
    {
        Seeded f;
        f.choose(SidebarItem::type(QStringLiteral("account")));
        ShownList shown(f.environment());
        QListView *list = shown.view.list();
        const EntityListModel &rows = *shown.view.rows();
        QTRY_VERIFY(rows.rowCount() > 2);
        // The first entry sits under the first header.
        QCOMPARE(kindOf(rows.index(0)), Kind::header);
        const QModelIndex first = rows.index(1);
        // Item views take mouse events on their viewport, and visualRect() is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QCOMPARE(f.app->selectedEntityID(), first.data(EntityListModel::EntityIDRole).toUuid());
        // The arrows walk the entries and step over headers.
        int lastOfGroup = 1;
        while (kindOf(rows.index(lastOfGroup + 1)) == Kind::entry)
            ++lastOfGroup;
        f.app->setSelectedEntityID(rows.index(lastOfGroup).data(EntityListModel::EntityIDRole).toUuid());
        // The arrow keys start from the list's current row, so the list must have followed the
        // model before a key is sent.
        QTRY_COMPARE(list->currentIndex().row(), lastOfGroup);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        // If the first group ends at row 12, row 13 is the next header and Down has to land on row
        // 14, hence + 2. Up then has to cross the same header back to row 12.
        QCOMPARE(f.app->selectedEntityID(), rows.index(lastOfGroup + 2).data(EntityListModel::EntityIDRole).toUuid());
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(f.app->selectedEntityID(), rows.index(lastOfGroup).data(EntityListModel::EntityIDRole).toUuid());
        // Cleared in the model, cleared in the list.
        f.app->setSelectedEntityID(std::nullopt);
        QTRY_VERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    }

    void inTheLibrary()
    {
        Seeded f;
        f.app->setSelection(SidebarItem::type(QStringLiteral("account")));
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        QTRY_VERIFY(library.contentColumn() && library.contentColumn()->objectName() == u"content-entries");
        auto *view = qobject_cast<EntityListView *>(library.contentColumn());
        QVERIFY(view);
        // More than 50 rows means that a full page and at least one header are in, so the
        // screenshots below show a filled, grouped list.
        QTRY_VERIFY(view->rows()->rowCount() > 50);
        f.app->setSelectedEntityID(f.seed.changed);
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("detail-entry"));
        // The list pane stays the same view while the detail changes.
        QCOMPARE(library.contentColumn(), view);
        for (int width : {260, 440}) {
            auto *columns = library.findChild<QSplitter *>(QStringLiteral("libraryColumns"));
            // Gives the panes 260 and 700, then 440 and 520, the same total of 960 both times, so
            // only the split between list and detail moves.
            columns->setSizes({width, 1180 - 220 - width});
            const QString name = QStringLiteral("entry-list-grouped-%1").arg(width);
            test::screenshot(library, name);
            applyAppearance(Appearance::dark);
            test::screenshot(library, name + QStringLiteral("-dark"));
            applyAppearance(Appearance::light);
        }
        // Review's changes tab shows the same list under its tabs.
        f.app->setSelection(SidebarItem::review(ReviewTab::changes));
        // `view` is only compared as an address from here on. The library may have deleted the
        // widget when it swapped the column.
        QTRY_VERIFY(library.contentColumn() && library.contentColumn() != view);
        QCOMPARE(library.contentColumn()->objectName(), QStringLiteral("content-review"));
        // The list is looked up as a descendant because the column itself is now the review page
        // around it.
        QTRY_VERIFY(library.contentColumn()->findChild<EntityListView *>());
        // An empty list in place.
        f.app->setSelection(SidebarItem::all());
        // The load for all entries has to end before the list is emptied, or its answer would fill
        // the list again.
        QTRY_VERIFY(!f.app->isLoadingEntities());
        f.app->setEntities({});
        f.app->setNextCursor(std::nullopt);
        QTRY_VERIFY(library.findChild<QWidget *>(QStringLiteral("entryListEmpty")));
        QTRY_VERIFY(library.findChild<QWidget *>(QStringLiteral("entryListEmpty"))->isVisible());
        test::screenshot(library, QStringLiteral("entry-list-empty"));
        applyAppearance(Appearance::dark);
        test::screenshot(library, QStringLiteral("entry-list-empty-dark"));
        applyAppearance(Appearance::light);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here, after the class.
WENLO_WIDGET_TEST_MAIN(TestEntryList)
#include "tst_entry_list.moc"
