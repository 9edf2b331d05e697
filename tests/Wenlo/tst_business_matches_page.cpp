// The page of one graph proposal: who may decide, why Wenlo asks, and a
// decision that is sent once however often it is asked for.

#include "../WenloKit/AppModelTesting.h"
#include "WidgetTesting.h"

#include "Business/GraphProposalView.h"
#include "Business/MergeQuestion.h"
#include "Business/ObjectColumn.h"
#include "Business/RelationQuestion.h"
#include "Common/Appearance.h"
#include "Common/EmptyStates.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

using namespace wenlo;

// Drives GraphProposalDetailView against a scripted sample account. The tests build a Page
// fixture, construct the view for one proposal id and find its widgets by object name. Decisions
// are checked from both ends: by what the view shows, and by how often the script recorded a
// decideGraphProposal call. A held gate or an injected failure puts a decision in flight or makes
// it fail. The fixture must connect before proposals are placed in the model, and settle() has to
// run before results are read. The metatype declarations let the whoDecides table carry Role and
// Kind in its columns.
Q_DECLARE_METATYPE(wenlo::Role)
Q_DECLARE_METATYPE(wenlo::GraphProposal::Kind)

namespace {

QUuid sampleObject(int number)
{
    // Zero padding to twelve decimal digits fills the last UUID group, so 1 ends in 000000000001.
    // An unpadded number would not parse and would give a null id.
    return QUuid(QStringLiteral("0199A000-0000-7000-8000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

// The sample's own merge, offered as a proposal (the sample offers merges
// only as match groups).
GraphProposal mergeProposal()
{
    GraphProposal merge;
    // A fresh id on each call keeps two merges apart. The rationale stays unset, and whyWenloAsks
    // relies on that to find no quoted line.
    merge.id = QUuid::createUuid();
    merge.kind = GraphProposal::Kind::merge;
    merge.a = BusinessObjectSummary {sampleObject(1), QStringLiteral("party"), QStringLiteral("Tindrel Mokka AS"), 2,
        std::nullopt};
    merge.b = BusinessObjectSummary {sampleObject(2), QStringLiteral("party"), QStringLiteral("Kafé Ormelund"), 1,
        std::nullopt};
    merge.reasons = {QStringLiteral("Same email address"), QStringLiteral("Similar name")};
    return merge;
}

// Offers one merge and, where the sample has one, a relation. The environment borrows the model as
// a raw pointer, so a test declares its Page before the views, which are then destroyed first.
struct Page : test::ModelFixture {
    explicit Page(Role role = Role::owner)
    {
        // The role is in the account before connect(), so the model starts out with it.
        sample.sampleAccount.role = role;
        connect();
        merge = mergeProposal();
        // The merge goes to both sides: into the sample, so the service knows it when it is
        // decided, and into the model's list, where the view looks it up.
        sample.insertProposal(merge);
        offerMerge();
        // With several relations the last one wins. With none, as for a viewer, relation stays
        // default constructed and the test has to supply one.
        for (const GraphProposal &each : model->graphProposals()) {
            if (each.kind == GraphProposal::Kind::relation)
                relation = each;
        }
    }
    // Passes on what the model already offers along with the merge, so the sample's relation is
    // not lost. A second call would list the merge twice.
    void offerMerge() { model->setGraphProposals(model->graphProposals() + QList<GraphProposal> {merge}); }
    Environment environment()
    {
        Environment env;
        env.app = model.get();
        return env;
    }
    QUuid idOf(GraphProposal::Kind kind) const
    {
        return kind == GraphProposal::Kind::merge ? merge.id : relation.id;
    }

    GraphProposal merge;
    GraphProposal relation;
};

bool showsDecided(const GraphProposalDetailView &page)
{
    // Reads the page the stack currently shows, not whether a widget of that name exists, because
    // the decided state may sit in the stack unseen.
    const auto *stack = page.findChild<QStackedWidget *>();
    return stack->currentWidget()->objectName() == QStringLiteral("proposalDecided");
}

} // namespace

class TestBusinessMatchesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test row. The screenshots end in the dark appearance, which would otherwise
    // carry over.
    void cleanup() { applyAppearance(Appearance::light); }

    void unknownProposalIsDecided();
    void whoDecides_data();
    void whoDecides();
    void whyWenloAsks();
    void decisionTitles();
    void decidingTwiceSendsOne();
    void failedDecisionKeepsNote();
    void screenshots();
};

// The random id matches nothing in the model, and there is no settle() here: the page has to read
// as decided as soon as it is built and shown.
void TestBusinessMatchesPage::unknownProposalIsDecided()
{
    Page f;
    GraphProposalDetailView page(f.environment(), QUuid::createUuid());
    page.show();
    QVERIFY(showsDecided(page));
    auto *decided = page.findChild<UnavailableState *>(QStringLiteral("proposalDecided"));
    QCOMPARE(decided->titleLabel()->text(), QStringLiteral("Decided"));
    QCOMPARE(decided->messageLabel()->text(), QStringLiteral("Choose another suggestion to review it."));
}

void TestBusinessMatchesPage::whoDecides_data()
{
    using Kind = GraphProposal::Kind;
    // The decides column serves twice, for which of the two widgets is visible and for the number
    // of calls expected after Return. An editor settles relations but not merges.
    QTest::addColumn<Role>("role");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("decides");
    QTest::newRow("viewer, merge") << Role::viewer << Kind::merge << false;
    QTest::newRow("viewer, relation") << Role::viewer << Kind::relation << false;
    QTest::newRow("editor, merge") << Role::editor << Kind::merge << false;
    QTest::newRow("editor, relation") << Role::editor << Kind::relation << true;
    QTest::newRow("admin, merge") << Role::admin << Kind::merge << true;
    QTest::newRow("owner, relation") << Role::owner << Kind::relation << true;
}

void TestBusinessMatchesPage::whoDecides()
{
    QFETCH(Role, role);
    QFETCH(GraphProposal::Kind, kind);
    QFETCH(bool, decides);
    Page f(role);
    if (role == Role::viewer) {
        // A viewer is sent no proposals; the page is asked about one all the same.
        GraphProposal relation = mergeProposal();
        // A merge with its kind changed stands in for the missing relation. It is stored in the
        // fixture as well, since idOf() takes the id from there.
        relation.kind = GraphProposal::Kind::relation;
        f.relation = relation;
        f.model->setGraphProposals({f.merge, relation});
    }
    GraphProposalDetailView page(f.environment(), f.idOf(kind));
    page.resize(760, 700);
    page.show();
    f.settle();
    QVERIFY(!showsDecided(page));
    // isVisible() is true only when the ancestors are shown too, so page.show() has to come first.
    QCOMPARE(page.findChild<QWidget *>(QStringLiteral("proposalDecision"))->isVisible(), decides);
    auto *admin = page.findChild<QLabel *>(QStringLiteral("adminDecides"));
    QCOMPARE(admin->isVisible(), !decides);
    QCOMPARE(admin->text(), QStringLiteral("An admin decides this."));
    // Return decides nothing for whoever may not.
    QTest::keyClick(&page, Qt::Key_Return);
    f.settle();
    // Holds for both outcomes: a permitted decision has been answered by now, and a refused one
    // never started.
    QCOMPARE(page.isDeciding(), false);
    QCOMPARE(f.script->count(QStringLiteral("decideGraphProposal")), decides ? 1 : 0);
}

void TestBusinessMatchesPage::whyWenloAsks()
{
    Page f;
    {
        GraphProposalDetailView page(f.environment(), f.merge.id);
        page.show();
        // Two reasons, and no quoted line for an empty rationale.
        QCOMPARE(page.findChildren<QWidget *>(QStringLiteral("proposalReason")).size(), 2);
        // An empty rationale must leave no label at all, not an empty one.
        QVERIFY(!page.findChild<QLabel *>(QStringLiteral("proposalRationale")));
        QVERIFY(page.findChild<MergeQuestion *>());
        QCOMPARE(page.windowTitle(), QStringLiteral("Same thing?"));
    }
    GraphProposalDetailView page(f.environment(), f.relation.id);
    page.show();
    QVERIFY(page.findChild<RelationQuestion *>());
    QCOMPARE(page.windowTitle(), QStringLiteral("New relation"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("proposalRationale"))->text(),
        QStringLiteral("“The spring roast plan uses 60 % Brazil Cerrado.”"));
}

// Neither page is shown or settled, so the button titles have to be in place once the constructor
// returns.
void TestBusinessMatchesPage::decisionTitles()
{
    Page f;
    GraphProposalDetailView merge(f.environment(), f.merge.id);
    QCOMPARE(merge.rejectButton()->text(), QStringLiteral("Not the same"));
    QCOMPARE(merge.acceptButton()->text(), QStringLiteral("Same, combine them"));
    // The sample's relation is "made_from".
    GraphProposalDetailView relation(f.environment(), f.relation.id);
    QCOMPARE(relation.rejectButton()->text(), QStringLiteral("Not made from it"));
    QCOMPARE(relation.acceptButton()->text(), QStringLiteral("Yes, made from it"));
}

void TestBusinessMatchesPage::decidingTwiceSendsOne()
{
    Page f;
    // Selecting the proposal first makes it visible later that deciding moves the selection on.
    f.model->setSelectedProposalID(f.relation.id);
    GraphProposalDetailView page(f.environment(), f.relation.id);
    page.resize(760, 700);
    page.show();
    f.settle();
    // The held gate keeps the first decision unanswered, so the clicks and keys that follow meet a
    // page that is still deciding.
    test::Gate &gate = f.script->hold(QStringLiteral("decideGraphProposal"));
    QTest::keyClicks(page.noteField(), QStringLiteral("Checked"));
    // A double click, then Return in the note and on the page, while the first is on its way.
    QTest::mouseClick(page.acceptButton(), Qt::LeftButton);
    QTest::mouseClick(page.acceptButton(), Qt::LeftButton);
    QTest::mouseClick(page.rejectButton(), Qt::LeftButton);
    QTest::keyClick(page.noteField(), Qt::Key_Return);
    QTest::keyClick(&page, Qt::Key_Return);
    // A direct call goes past the disabled buttons, so decide() itself has to refuse a second
    // decision.
    page.decide(true);
    f.settle();
    QCOMPARE(f.script->count(QStringLiteral("decideGraphProposal")), 1);
    QVERIFY(page.isDeciding());
    QVERIFY(!page.acceptButton()->isEnabled());
    QVERIFY(!page.rejectButton()->isEnabled());
    QVERIFY(!page.noteField()->isReadOnly());
    // The Return pressed in the note must not have added a line break either.
    QCOMPARE(page.noteField()->toPlainText(), QStringLiteral("Checked"));

    // Only now does the one request get its answer. The count is checked again, since a queued
    // second decision would be sent at this point.
    gate.open();
    f.settle(20);
    QCOMPARE(f.script->count(QStringLiteral("decideGraphProposal")), 1);
    QVERIFY(!page.isDeciding());
    // A successful decision clears the note, while failedDecisionKeepsNote expects a failed one to
    // leave it.
    QVERIFY(page.noteField()->toPlainText().isEmpty());
    // The proposal is gone: the page reads "Decided" and the selection moved on.
    QVERIFY(showsDecided(page));
    QVERIFY(f.model->selectedProposalID() != f.relation.id);
    QCOMPARE(f.model->actionError(), std::nullopt);
}

void TestBusinessMatchesPage::failedDecisionKeepsNote()
{
    Page f;
    GraphProposalDetailView page(f.environment(), f.relation.id);
    page.resize(760, 700);
    page.show();
    f.settle();
    // Goes in after the page has settled, so it strikes the decision alone.
    f.script->failures.insert(QStringLiteral("decideGraphProposal"), WenloError::server(QStringLiteral("busy")));
    QTest::keyClicks(page.noteField(), QStringLiteral("Not this one"));
    QTest::mouseClick(page.rejectButton(), Qt::LeftButton);
    f.settle(20);
    QVERIFY(f.model->actionError().has_value());
    QVERIFY(!page.isDeciding());
    QVERIFY(page.acceptButton()->isEnabled());
    QCOMPARE(page.noteField()->toPlainText(), QStringLiteral("Not this one"));
    QVERIFY(!showsDecided(page));

    // Deciding again is possible after a failure.
    f.script->failures.clear();
    QTest::mouseClick(page.rejectButton(), Qt::LeftButton);
    f.settle(20);
    // The failed attempt counts as a call, so one failure and one success make 2.
    QCOMPARE(f.script->count(QStringLiteral("decideGraphProposal")), 2);
    QVERIFY(showsDecided(page));
}

// Two appearances, two widths and two proposals give eight pictures.
void TestBusinessMatchesPage::screenshots()
{
    Page f;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        applyAppearance(appearance);
        const QString tone = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const int width : {760, 520}) {
            for (const auto &[name, id] : {std::pair {QStringLiteral("merge"), f.merge.id},
                     std::pair {QStringLiteral("relation"), f.relation.id}}) {
                GraphProposalDetailView page(f.environment(), id);
                page.resize(width, 760);
                page.show();
                f.settle(10);
                // The first arg() fills %1 and %2 together and the second fills %3, as in
                // business_merge_question_light_760.
                test::screenshot(page, QStringLiteral("business_%1_question_%2_%3").arg(name, tone).arg(width),
                    {width, 760});
                // Nothing is cut at the side: the column fits the page's width.
                auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("proposalScroll"));
                QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
                for (ObjectColumn *column : page.findChildren<ObjectColumn *>())
                    QVERIFY(column->object().has_value());
            }
        }
    }
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
WENLO_WIDGET_TEST_MAIN(TestBusinessMatchesPage)
#include "tst_business_matches_page.moc"
