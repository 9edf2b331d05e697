/*
 * Tests the knowledge overview's three widgets (fact sheet, knowledge flow and knowledge gaps)
 * from plain values up to real clicks. Small builders make the facts, entries, gaps and
 * connections, and a fixture supplies a launched app over sample data. The widgets are then found
 * by object names such as "fact.product" or "gap.policies", clicked, and judged by the app's
 * selection, the conversation or their own layout. Sample data has to be in place before launch,
 * because the overview's figures are loaded there. The screenshot tests render the same widgets in
 * light and dark.
 */
#include "AppFixture.h"
#include "TaskTesting.h"

#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Knowledge/FactSheet.h"
#include "Knowledge/KnowledgeFlow.h"
#include "Knowledge/KnowledgeGaps.h"
#include "WenloKit/Conversation/Compass.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using namespace wenlo::test;
using KnowledgeMap::Fact;
using KnowledgeMap::Feed;
using KnowledgeMap::Gap;
using Line = KnowledgeFlow::Line;

namespace {

// Leaving out the entry gives a fact that stands for a whole type, so a click on its row has no
// single entry to select.
Fact fact(const QString &typeKey, const QString &label, const QString &text, std::optional<QUuid> entry = {})
{
    return Fact {typeKey, label, QStringLiteral("building.2"), text, entry};
}

// Each call draws a fresh random id, so two entries of the same type stay distinct and a test can
// tell by id which one was opened.
Entity entry(const QString &typeKey, EntityStatus status = EntityStatus::active)
{
    Entity e;
    e.id = QUuid::createUuid();
    e.typeKey = typeKey;
    e.title = typeKey;
    e.status = status;
    return e;
}

// The key serves as both the gap's id and the topic it opens. A test can therefore find the row as
// "gap." plus the key and expect the selection to land on that same key.
Gap openGap(const QString &key)
{
    return Gap {key, QStringLiteral("exclamationmark.triangle"), QStringLiteral("Open ") + key,
        QStringLiteral("Needs attention"), Gap::Action::openTopic(key)};
}

// The prompt carries the type's key while the visible title uses its plural name, so a test can
// search the sent text for "Interview about " plus the key. The detail stays empty, which gives a
// row without a second line.
Gap topicGap(const EntityType &type)
{
    ChecklistItem item;
    item.type = type;
    item.prompt = QStringLiteral("Interview about ") + type.key;
    return Gap {type.key, QStringLiteral("sparkles"), QStringLiteral("Nothing about ") + type.pluralName.toLower(),
        QString(), Gap::Action::startTopic(item)};
}

// The fixed id makes the row's object name "gap.policies", which several tests look up.
Gap policiesGap()
{
    return Gap {QStringLiteral("policies"), QStringLiteral("checkmark.shield"), QStringLiteral("No policies yet"),
        QStringLiteral("The rules and procedures a company that sells what you sell needs"), Gap::Action::policies()};
}

// With the default of zero records the connection counts as signed in or out but has delivered
// nothing. A flow test relies on that state for its caption.
Connection connection(const QString &kind, const QString &name, bool signedIn, qint64 records = 0)
{
    Connection c;
    c.id = QUuid::createUuid();
    c.kind = kind;
    c.name = name;
    c.isSignedIn = signedIn;
    c.records = records;
    return c;
}

// A page's column: the view on the window background in a scroll area.
QWidget *page(QWidget *view)
{
    auto *window = new QScrollArea;
    window->setWidgetResizable(true);
    window->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    // Adding the view to the layout reparents it under the content widget, so deleting the
    // returned window deletes the view too. The view must therefore be on the heap and not be
    // deleted by the caller.
    layout->addWidget(view);
    layout->addStretch();
    window->setWidget(content);
    return window;
}

// Takes ownership of the view and destroys it on return, so callers pass a fresh heap object and
// must not use it afterwards. The default widths give four images, named like
// "fact-sheet-light-760" and "fact-sheet-dark-520".
void screenshots(QWidget *view, const QString &name, QList<int> widths = {760, 520})
{
    std::unique_ptr<QWidget> window(page(view));
    for (const bool dark : {false, true}) {
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        for (int width : widths)
            screenshot(*window, QStringLiteral("%1-%2-%3").arg(name, dark ? u"dark" : u"light").arg(width),
                QSize(width, 560));
    }
    // The appearance outlives the window, so it goes back to light here. Otherwise tests that run
    // later would start in dark mode.
    applyAppearance(Appearance::light);
}

// Construction alone does not launch the app. That leaves a test room to put questions,
// connections or source changes into the sample first, and to skip launch() when it needs no
// loaded figures.
struct LaunchedApp : AppFixture {
    LaunchedApp() { }
    // Signed in, with the figures the overview reads loaded.
    void launch()
    {
        awaited(app->launch());
        app->refreshCoverage();
        app->refreshBusinessTypes();
        // Coverage arrives asynchronously, so this spins the event loop until it is there. Tests
        // that read types or coverage right after launch() depend on this wait.
        QTRY_VERIFY(!app->coverage().isEmpty());
        settleEvents();
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot whose name ends in _data fills the
// table for its namesake, which then runs once per row. Tests that need an app build their own, so
// selections and conversations don't leak between them.
class TestKnowledgeMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- The fact sheet ---

    void factCardsDivideTheirRows()
    {
        LaunchedApp f;
        FactSheet sheet(f.environment(),
            {{TypeGroup::identity, {fact(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("One"))}},
                {TypeGroup::market,
                    {fact(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("Two")),
                        fact(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("Three")),
                        fact(QStringLiteral("d"), QStringLiteral("D"), QStringLiteral("Four"))}}});
        const QList<FactCard *> cards = sheet.findChildren<FactCard *>();
        QCOMPARE(cards.size(), 2);
        sheet.resize(600, sheet.sizeHint().height());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Lines are counted down the middle of a card and separate neighbouring rows, so n rows
        // give n - 1 lines: none for the single identity fact, two for the three market facts.
        QCOMPARE(test::drawnLines(*cards[0], cards[0]->width() / 2), 0);
        QCOMPARE(test::drawnLines(*cards[1], cards[1]->width() / 2), 2);
        // The group titles come as they are.
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("factGroup.market")));

        // No events run between this call and the checks, so the old rows must have left the
        // widget tree by the time setGroups() returns. A plain deleteLater() on them would still
        // be found here.
        sheet.setGroups({});
        QVERIFY(sheet.findChildren<FactRow *>().isEmpty());
        QCOMPARE(sheet.sizeHint().height(), 0);
    }

    void openingAFact_data()
    {
        // The two flags are crossed into four rows because the selected entry must come out right
        // whether or not the click also changes the selected type.
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<bool>("alreadyOnType");
        QTest::newRow("type only") << false << false;
        QTest::newRow("type and entry") << true << false;
        QTest::newRow("type already selected, entry") << true << true;
        QTest::newRow("type already selected, no entry") << false << true;
    }

    void openingAFact()
    {
        QFETCH(bool, hasEntry);
        QFETCH(bool, alreadyOnType);
        LaunchedApp f;
        // Two different ids tell the outcomes apart: after the click the selection holds the
        // target if the fact names an entry, and otherwise still holds the earlier id.
        const QUuid before = QUuid::createUuid();
        const QUuid target = QUuid::createUuid();
        f.app->setSelection(alreadyOnType ? SidebarItem::type(QStringLiteral("product")) : SidebarItem::today());
        f.app->setSelectedEntityID(before);
        const Fact shown = fact(QStringLiteral("product"), QStringLiteral("Products"), QStringLiteral("Widgets"),
            hasEntry ? std::optional(target) : std::nullopt);
        FactSheet sheet(f.environment(), {{TypeGroup::market, {shown}}});
        sheet.resize(760, 200);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // A click on the statement's place reaches the row.
        auto *row = sheet.findChild<FactRow *>(QStringLiteral("fact.product"));
        QVERIFY(row);
        auto *text = row->findChild<QWidget *>(QStringLiteral("factText"));
        QTest::mouseClick(row, Qt::LeftButton, {}, text->geometry().center());
        QCOMPARE(f.app->selection(), SidebarItem::type(QStringLiteral("product")));
        QCOMPARE(f.app->selectedEntityID(), std::optional(hasEntry ? target : before));
    }

    void factSheetRebuiltByItsOwnClick()
    {
        // The page gives new groups as soon as the selection changes, while
        // the clicked row is still handling its click.
        LaunchedApp f;
        FactSheet sheet(f.environment(), {{TypeGroup::market, {fact(QStringLiteral("product"), QStringLiteral("P"), QStringLiteral("T"))}}});
        // The slot runs inside click(), so the row is replaced while its own click handler is
        // still on the stack. Deleting the row outright in setGroups() would leave that handler
        // working on a destroyed object.
        connect(f.app.get(), &AppModel::selectionChanged, &sheet, [&] {
            sheet.setGroups({{TypeGroup::identity, {fact(QStringLiteral("mission"), QStringLiteral("M"), QStringLiteral("T"))}}});
        });
        sheet.findChild<FactRow *>(QStringLiteral("fact.product"))->click();
        // Lets deferred deletions finish, so the count below sees just the new "mission" row.
        settleEvents();
        QCOMPARE(sheet.findChildren<FactRow *>().size(), 1);
        QVERIFY(sheet.findChild<FactRow *>(QStringLiteral("fact.mission")));
    }

    void factRowShowsItsChevronOnlyWhileHovered()
    {
        LaunchedApp f;
        // Twenty repeats of 25 characters make 500, far more than two lines hold at this width, so
        // the statement is forced to clamp.
        const QString longText = QStringLiteral("A statement that goes on ").repeated(20);
        const QString longLabel = QStringLiteral("A label far wider than its column allows");
        FactSheet sheet(f.environment(), {{TypeGroup::identity, {fact(QStringLiteral("a"), longLabel, longText)}}});
        sheet.resize(760, 200);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto *row = sheet.findChild<FactRow *>();
        QVERIFY(!row->chevron()->isVisible());
        const QRect textPlace = row->findChild<QWidget *>(QStringLiteral("factText"))->geometry();
        // Hover is sent as events rather than by moving the real pointer, so the result does not
        // depend on where the cursor happens to be.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row, &enter);
        QVERIFY(row->chevron()->isVisible());
        // Gives a pending relayout the chance to happen before the geometry is compared. The text
        // must not move or rewrap when the chevron appears.
        QCoreApplication::processEvents();
        QCOMPARE(row->findChild<QWidget *>(QStringLiteral("factText"))->geometry(), textPlace);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        QVERIFY(!row->chevron()->isVisible());

        // The statement stops at two lines, the label at one.
        auto *statement = row->findChild<ClampedLabel *>(QStringLiteral("factText"));
        QVERIFY(statement->text().endsWith(QChar(0x2026)));
        // Together the two height checks pin the statement to two lines: more than one line
        // spacing, and at most two plus 4 pixels of slack.
        QVERIFY(statement->height() <= 2 * statement->fontMetrics().lineSpacing() + 4);
        QVERIFY(statement->height() > statement->fontMetrics().lineSpacing());
        auto *label = row->findChild<QLabel *>(QStringLiteral("factLabel"));
        QVERIFY(label->text() != longLabel && label->text().endsWith(QChar(0x2026)));
    }

    void factSheetScreenshots()
    {
        LaunchedApp f;
        const QUuid one = QUuid::createUuid();
        // On the heap because screenshots() takes it over. It is destroyed there, before the app
        // whose environment it uses.
        auto *sheet = new FactSheet(f.environment(),
            {{TypeGroup::goals,
                 {fact(QStringLiteral("goal"), QStringLiteral("Goals"), QStringLiteral("Double recurring revenue by next summer"))}},
                {TypeGroup::identity,
                    {fact(QStringLiteral("company_profile"), QStringLiteral("Company profile"),
                         QStringLiteral("A small bakery chain in Bergen with six shops and a central kitchen that bakes "
                                        "everything by night, delivering to cafés and hotels across western Norway."),
                         one),
                        fact(QStringLiteral("product"), QStringLiteral("Products"), QStringLiteral("12 products, most of them bread")),
                        fact(QStringLiteral("value"), QStringLiteral("Values and principles that guide every decision"),
                            QStringLiteral("Honest bread"))}}});
        screenshots(sheet, QStringLiteral("fact-sheet"));
    }

    // --- The knowledge flow ---

    void flowLines_data()
    {
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QList<qreal>>("opacities");
        QTest::addColumn<QList<bool>>("dashed");
        // The expected figures fit a width of 1.5 + 7 × share and an opacity of 0.18 + 0.25 ×
        // share, where share is the count divided by the largest. For 5 of 10 the share is 0.5,
        // giving 5 and 0.305.
        QTest::newRow("largest and half") << QList<qint64> {10, 5} << QList<qreal> {8.5, 5} << QList<qreal> {0.43, 0.305}
                                          << QList<bool> {false, false};
        // Zero does not follow the scale, which would give 1.5 and 0.18. It gets a dashed line of
        // width 1 and opacity 0.25 instead.
        QTest::newRow("zero beside others") << QList<qint64> {4, 0} << QList<qreal> {8.5, 1} << QList<qreal> {0.43, 0.25}
                                            << QList<bool> {false, true};
        // With no largest count to divide by, both lines must still come out as the dashed zero
        // line rather than as an undefined share.
        QTest::newRow("every count zero") << QList<qint64> {0, 0} << QList<qreal> {1, 1} << QList<qreal> {0.25, 0.25}
                                          << QList<bool> {true, true};
        QTest::newRow("one below the raised maximum") << QList<qint64> {1} << QList<qreal> {8.5} << QList<qreal> {0.43}
                                                      << QList<bool> {false};
    }

    void flowLines()
    {
        QFETCH(QList<qint64>, counts);
        QFETCH(QList<qreal>, widths);
        QFETCH(QList<qreal>, opacities);
        QFETCH(QList<bool>, dashed);
        // The same counts on both sides: feeds run into the hub, the hub into groups.
        QHash<QString, QRectF> boxes {{QStringLiteral("hub"), QRectF(300, 100, 100, 80)}};
        QList<Feed> feeds;
        QList<KnowledgeFlow::GroupRow> rows;
        // Two different kinds keep the feed ids, and so the box keys, apart. A data row can hold
        // at most two counts, since kinds is indexed by the count's position.
        const QList<Feed::Kind> kinds {Feed::Kind::conversations, Feed::Kind::manual};
        for (qsizetype i = 0; i < counts.size(); ++i) {
            feeds.append(Feed {kinds[i], QStringLiteral("Feed"), QStringLiteral("tray"), counts[i], {}});
            rows.append({QStringLiteral("Group %1").arg(i), QStringLiteral("person.2"), counts[i], false});
            // The keys must match what lines() looks up: "feed." with the feed's id, "group." with
            // the row's title, and plain "hub".
            boxes.insert(QStringLiteral("feed.") + feeds.last().id(), QRectF(0, i * 60, 230, 50));
            boxes.insert(QStringLiteral("group.") + rows.last().title, QRectF(500, i * 60, 190, 50));
        }
        const QList<Line> lines = KnowledgeFlow::lines(boxes, feeds, rows);
        QCOMPARE(lines.size(), counts.size() * 2);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype k = i % counts.size();
            QCOMPARE(lines[i].width, widths[k]);
            QVERIFY2(qAbs(lines[i].opacity - opacities[k]) < 1e-9, qPrintable(QString::number(lines[i].opacity)));
            QCOMPARE(lines[i].dashed, dashed[k]);
        }
        // Feed lines leave their box's right edge for the hub's centre; group
        // lines arrive at their box's left edge.
        QCOMPARE(lines[0].from, QPointF(230, 25));
        QCOMPARE(lines[0].to, QPointF(350, 140));
        QCOMPARE(lines[counts.size()].from, QPointF(350, 140));
        QCOMPARE(lines[counts.size()].to, QPointF(500, 25));
        // Both ends are left and reached horizontally.
        const QPainterPath path = lines[0].path();
        // Elements 1 and 2 are the control points of the cubic curve. Sharing the y of the start
        // (25) and of the end (140) makes the curve horizontal at both ends.
        QCOMPARE(path.elementAt(1).y, 25.0);
        QCOMPARE(path.elementAt(2).y, 140.0);
    }

    void flowWithoutHubDrawsNothing()
    {
        const Feed feed {Feed::Kind::manual, QStringLiteral("Manual"), QStringLiteral("pencil"), 3, {}};
        const QHash<QString, QRectF> boxes {{QStringLiteral("feed.") + feed.id(), QRectF(0, 0, 10, 10)},
            {QStringLiteral("group.A"), QRectF(50, 0, 10, 10)}};
        // Feed and group both have boxes here, so the missing hub alone must be what leaves the
        // list empty.
        QVERIFY(KnowledgeFlow::lines(boxes, {feed}, {{QStringLiteral("A"), {}, 2, false}}).isEmpty());
    }

    void connectedToolsKeepTheFirstName()
    {
        // The result maps a tool's kind to one name. The second mailbox must not overwrite the
        // first, and the signed-out drive must be left out altogether.
        const QHash<QString, QString> tools = KnowledgeFlow::connectedTools(
            {connection(QStringLiteral("gmail"), QStringLiteral("Sales mail"), true),
                connection(QStringLiteral("gmail"), QStringLiteral("Support mail"), true),
                connection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false)});
        QCOMPARE(tools, (QHash<QString, QString> {{QStringLiteral("gmail"), QStringLiteral("Sales mail")}}));
    }

    void flowShowsTheWorkspace()
    {
        LaunchedApp f;
        f.sample->setConnectors(SampleCanonService::toolCatalogue());
        f.sample->addConnection(connection(QStringLiteral("gmail"), QStringLiteral("Sales mail"), true));
        // A kind the catalogue does not hold never brings records.
        f.sample->addConnection(connection(QStringLiteral("unknown_tool"), QStringLiteral("Mystery"), true, 40));
        // Launched after the connectors and connections are set, so that the loaded workspace
        // already includes them.
        f.launch();
        QVERIFY(!f.app->types().isEmpty());
        KnowledgeFlow flow(f.environment(), {});
        for (const Feed &feed : flow.feeds())
            QVERIFY2(feed.name != QStringLiteral("Mystery"), "a connection without a connector gave records");
        // The connected mailbox delivered nothing yet.
        auto *mail = flow.findChild<QWidget *>(QStringLiteral("feed.gmail"));
        QVERIFY(mail);
        QCOMPARE(mail->findChild<QLabel *>(QStringLiteral("nodeCaption"))->toolTip(),
            QStringLiteral("Connected, nothing drafted yet"));

        // Without business records: no business row, one line of totals.
        qint64 records = 0;
        for (const BusinessType &type : f.app->businessTypes())
            records += type.objects;
        // The business row, when there is one, comes last and is marked by its records flag.
        // Checking the last row is therefore enough.
        const bool hasBusinessRow = !flow.groupRows().isEmpty() && flow.groupRows().last().records;
        QCOMPARE(hasBusinessRow, records > 0);
        const QString totals = flow.findChild<QLabel *>(QStringLiteral("hubTotals"))->text();
        QCOMPARE(totals.contains(QLatin1Char('\n')), records > 0);

        // Every box is joined to the hub once laid out.
        flow.resize(760, flow.sizeHint().height());
        flow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flow));
        // Lines are worked out from the boxes' positions, so the count is checked after the flow
        // has been sized and shown.
        QCOMPARE(flow.lines().size(), flow.feeds().size() + flow.groupRows().size());
    }

    void groupRowsCountCoverage()
    {
        LaunchedApp f;
        f.launch();
        const QList<KnowledgeFlow::GroupRow> rows = KnowledgeFlow::groupRows(*f.app);
        qint64 covered = 0;
        for (const TypeCoverage &coverage : f.app->coverage())
            covered += coverage.entries;
        qint64 counted = 0;
        // A business row counts records rather than knowledge entries, so it is left out of the
        // sum that has to equal the coverage.
        for (const KnowledgeFlow::GroupRow &row : rows)
            if (!row.records)
                counted += row.count;
        QCOMPARE(counted, covered);
        QCOMPARE(rows.first().title, typeGroupTitle(typeGroupsOf(f.app->types()).first().first));
    }

    void knowledgeFlowScreenshots()
    {
        LaunchedApp f;
        f.sample->setConnectors(SampleCanonService::toolCatalogue());
        f.sample->addConnection(connection(QStringLiteral("gmail"), QStringLiteral("Sales mail"), true));
        f.launch();
        auto *flow = new KnowledgeFlow(f.environment(), {entry(QStringLiteral("product")), entry(QStringLiteral("product"))});
        screenshots(flow, QStringLiteral("knowledge-flow"), {760});
    }

    // --- The knowledge gaps ---

    void gapsShowFiveUntilAskedForAll()
    {
        LaunchedApp f;
        QList<Gap> gaps;
        for (int i = 0; i < 5; ++i)
            gaps.append(openGap(QStringLiteral("type%1").arg(i)));
        KnowledgeGaps view(f.environment(), gaps, {});
        // Five gaps is the limit itself: they fit without a button, so showAllButton() is null.
        // The sixth brings the button, and its label gives the full count, not the number hidden.
        QCOMPARE(view.list()->rowCount(), 5);
        QVERIFY(!view.showAllButton());

        gaps.append(openGap(QStringLiteral("type5")));
        view.setGaps(gaps, {});
        QCOMPARE(view.list()->rowCount(), 5);
        QVERIFY(view.showAllButton());
        QCOMPARE(view.showAllButton()->text(), QStringLiteral("Show all 6"));
        view.showAllButton()->click();
        QCOMPARE(view.list()->rowCount(), 6);
        QCOMPARE(view.showAllButton()->text(), QStringLiteral("Show fewer"));
        view.showAllButton()->click();
        QCOMPARE(view.list()->rowCount(), 5);
    }

    void gapWithoutDetailHasNoDetailLine()
    {
        LaunchedApp f;
        Gap plain = openGap(QStringLiteral("a"));
        // The two gaps differ in detail but have equally short titles, so at the same width the
        // difference in height comes from the detail line.
        plain.detail.clear();
        KnowledgeGaps view(f.environment(), {plain, openGap(QStringLiteral("b"))}, {});
        auto *bare = view.findChild<ActionRow *>(QStringLiteral("gap.a"));
        auto *detailed = view.findChild<ActionRow *>(QStringLiteral("gap.b"));
        QVERIFY(bare->heightForWidth(600) < detailed->heightForWidth(600));
    }

    void talkRowsWaitForTheReply()
    {
        LaunchedApp f;
        f.launch();
        f.allowClaude();
        const EntityType type = f.app->types().first();
        KnowledgeGaps view(f.environment(), {topicGap(type), openGap(QStringLiteral("x")), policiesGap()}, {});
        f.conversation->send(QStringLiteral("Hello"));
        // While a reply is pending, rows that would start a talk are disabled, since their message
        // could not be sent. Opening a topic just changes the selection, so "gap.x" stays enabled.
        QTRY_VERIFY(!f.conversation->canSend());
        QVERIFY(!view.findChild<ActionRow *>(QStringLiteral("gap.") + type.key)->isEnabled());
        QVERIFY(!view.findChild<ActionRow *>(QStringLiteral("gap.policies"))->isEnabled());
        QVERIFY(view.findChild<ActionRow *>(QStringLiteral("gap.x"))->isEnabled());
        // The engine's channel appears some time after send(), so it has to be awaited before
        // last() may be called on the list.
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());
        QVERIFY(view.findChild<ActionRow *>(QStringLiteral("gap.policies"))->isEnabled());
    }

    void openingATopic_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("sourceChange");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("expected"); // "review", "type", "entry"
        // The rows set out an order of precedence. Questions alone lead to the review tab, but a
        // changed source beside them leads to the type. Without either, exactly one active entry
        // is opened directly, and none or several lead to the type.
        QTest::newRow("questions only") << true << false << 0 << QStringLiteral("review");
        QTest::newRow("questions and a changed source") << true << true << 0 << QStringLiteral("type");
        QTest::newRow("one active entry") << false << false << 1 << QStringLiteral("entry");
        QTest::newRow("two active entries") << false << false << 2 << QStringLiteral("type");
        QTest::newRow("nothing") << false << false << 0 << QStringLiteral("type");
    }

    void openingATopic()
    {
        QFETCH(bool, question);
        QFETCH(bool, sourceChange);
        QFETCH(int, active);
        QFETCH(QString, expected);
        // A sample type that nothing troubles yet.
        QString key;
        {
            // A first app is used just to pick the key and is gone before the real one is built.
            // The type must start without gaps, stale entries, changed sources or questions, or
            // the sample's own troubles would mix with those the data row adds.
            LaunchedApp probe;
            probe.launch();
            for (const TypeHealth &health : probe.app->healthReport())
                if (health.gaps.isEmpty() && health.stale == 0 && health.sourcesChanged == 0 && health.openQuestions == 0)
                    key = health.type.key;
        }
        QVERIFY(!key.isEmpty());
        LaunchedApp f;
        if (question) {
            OpenQuestion q;
            q.id = QUuid::createUuid();
            q.typeKey = key;
            q.question = QStringLiteral("Who else sells bread here?");
            f.sample->insertQuestion(q);
        }
        if (sourceChange) {
            SourceChange change;
            change.entityID = QUuid::createUuid();
            change.typeKey = key;
            f.sample->replaceSourceChanges({change});
        }
        f.launch();
        // Two decoys that must not count: an archived entry of the right type and an active one
        // filed under "product". With active = 1 the list holds three entries, and the last is the
        // one expected to open.
        QList<Entity> entries {entry(key, EntityStatus::archived), entry(QStringLiteral("product"))};
        for (int i = 0; i < active; ++i)
            entries.append(entry(key));
        f.app->setSelection(SidebarItem::today());
        // Cleared first, so that an id found afterwards can only come from the click. The "type"
        // rows expect it to stay empty.
        f.app->setSelectedEntityID(std::nullopt);
        KnowledgeGaps view(f.environment(), {openGap(key)}, entries);
        view.findChild<ActionRow *>(QStringLiteral("gap.") + key)->click();
        if (expected == u"review") {
            QCOMPARE(f.app->selection(), SidebarItem::review(ReviewTab::questions));
            return;
        }
        QCOMPARE(f.app->selection(), SidebarItem::type(key));
        QCOMPARE(f.app->selectedEntityID(),
            expected == u"entry" ? std::optional(entries.last().id) : std::optional<QUuid>());
    }

    void talkActions_data()
    {
        QTest::addColumn<bool>("policies");
        QTest::addColumn<bool>("earlierTalk");
        QTest::newRow("topic in an empty conversation") << false << false;
        QTest::newRow("topic after an earlier talk") << false << true;
        QTest::newRow("policies") << true << false;
    }

    void talkActions()
    {
        QFETCH(bool, policies);
        QFETCH(bool, earlierTalk);
        LaunchedApp f;
        f.launch();
        f.allowClaude();
        // The earlier turn has to finish before the click, because talk rows are disabled until
        // the conversation can send again.
        if (earlierTalk) {
            f.conversation->send(QStringLiteral("Earlier"));
            QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
            f.conversationEngine.channels.last()->finishTurn();
            QTRY_VERIFY(f.conversation->canSend());
        }
        const EntityType type = f.app->types().first();
        const Gap gap = policies ? policiesGap() : topicGap(type);
        KnowledgeGaps view(f.environment(), {gap}, {});
        view.findChild<ActionRow *>(QStringLiteral("gap.") + gap.id)->click();
        const QString shown = policies ? Compass::policiesTitle() : interviewTitle(type);
        // Expects exactly one user message, the title, even after "Earlier" was sent. A topic
        // therefore starts with an empty conversation instead of adding to the old one.
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        const QString prompt = policies ? Compass::policiesPrompt() : QStringLiteral("Interview about ") + type.key;
        // The user sees the short title while the engine receives the full prompt. After an
        // earlier talk the list of channels is already filled, so the wait above passes at once,
        // and this one retries on the newest channel until the prompt arrives.
        QTRY_VERIFY(f.conversationEngine.channels.last()->sent.join(QString()).contains(prompt));
    }

    void talkWaitsForConsent()
    {
        LaunchedApp f;
        f.launch();
        KnowledgeGaps view(f.environment(), {policiesGap()}, {});
        // Consent has not been given yet, so the click must raise the question and leave the
        // conversation empty.
        view.findChild<ActionRow *>(QStringLiteral("gap.policies"))->click();
        QCoreApplication::processEvents();
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.claude->isAsking());
        f.allowClaude();
        f.claude->accept();
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {Compass::policiesTitle()});
        // Accepting a second time must not send the waiting message again, so the count stays at
        // one.
        f.claude->accept();
        QCoreApplication::processEvents();
        QCOMPARE(userTexts(*f.conversation).size(), 1);
    }

    void knowledgeGapsScreenshots()
    {
        LaunchedApp f;
        f.launch();
        QList<Gap> gaps {policiesGap()};
        for (const EntityType &type : f.app->types().mid(0, 5))
            gaps.append(topicGap(type));
        // Index 1 is the first topic gap, after the policies gap, so at least one type must have
        // been loaded. Its added detail shows a topic row with two lines beside plain ones.
        gaps[1].detail = QStringLiteral("One of the essentials");
        gaps.append(openGap(QStringLiteral("product")));
        screenshots(new KnowledgeGaps(f.environment(), gaps, {}), QStringLiteral("knowledge-gaps"));
    }
};

// The .moc include has to come after the class, because it defines the meta-object code for a
// Q_OBJECT class declared in a .cpp file. Without it the test slots could not be found or linked.
WENLO_WIDGET_TEST_MAIN(TestKnowledgeMap)
#include "tst_knowledge_map.moc"
