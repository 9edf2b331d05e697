// Review with real widgets offscreen: the tab strip (which tabs, their
// counts, wrapping), the inbox's rows and their texts, and how the selection
// moves by click, arrows and as the inbox changes, in the library window.

#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Library/LibraryView.h"
#include "Review/ActionsView.h"
#include "Review/ReviewView.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace wenlo;

namespace {

// The number becomes the first field of the id and the rest stay zero, so equal numbers give equal
// ids and a test can name an id again later. Zero would give the null QUuid. The helpers keep
// their ranges apart: drafts use small numbers, entities 50 and 51, actions start above 100 and
// proposals at 1000.
QUuid uuid(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// With neither entityID nor existingEntityID set, the draft reads as a new entry; tests that need
// a change or a clash set those fields themselves.
Draft draft(int n, const QString &title, const QString &typeKey = QStringLiteral("policy"))
{
    Draft d;
    d.id = uuid(n);
    d.typeKey = typeKey;
    d.title = title;
    // A fixed UTC time keeps the data the same on each run. Drafts made here share it, so their
    // order in the inbox cannot be told from createdAt.
    d.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    return d;
}

ActionProposal action(int n, const QString &subject)
{
    ActionProposal a;
    a.id = uuid(100 + n);
    EmailPreview email;
    // The preview carries the id of the proposal that holds it; keep the two equal when changing
    // how ids are made.
    email.proposalID = a.id;
    email.to = {QStringLiteral("kari@kafe.example")};
    email.subject = subject;
    email.body = QStringLiteral("Hei Kari,\n\nTakk for sist.");
    a.content = ActionProposal::Content::email(email);
    // Counted back from the clock, so the action is one day old whenever the test runs, unlike the
    // drafts with their fixed date.
    a.createdAt = QDateTime::currentDateTimeUtc().addDays(-1);
    return a;
}

// Only the ids are filled in, because the tests look at how many proposals there are. For 200 they
// run from 1000 to 1199, clear of the other helpers' ids.
QList<GraphProposal> proposals(int count)
{
    QList<GraphProposal> list;
    for (int i = 0; i < count; ++i) {
        GraphProposal p;
        p.id = uuid(1000 + i);
        list.append(p);
    }
    return list;
}

// Signed in to the sample workspace with a role; a "Playbook" type besides
// the sample's own.
struct Review : test::AppFixture {
    explicit Review(Role role = Role::owner, QList<Draft> drafts = {})
    {
        // Role, type and drafts go into the sample before launch, so the app finds them on its
        // first load and the tests need no refresh.
        sample->sampleAccount.role = role;
        EntityType playbook;
        playbook.key = QStringLiteral("playbook");
        playbook.name = QStringLiteral("Playbook");
        playbook.pluralName = QStringLiteral("Playbooks");
        sample->sampleTypes.append(playbook);
        for (const Draft &d : drafts)
            sample->insertDraft(d);
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        // Launching alone is not enough: the inbox and the types are waited for separately. The
        // size must match exactly, so a draft the sample already held would make this wait fail.
        QTRY_COMPARE(app->inbox().size(), drafts.size());
        QTRY_VERIFY(app->entityType(QStringLiteral("playbook")));
        test::settleEvents();
    }

    // The library at the main window's size showing Review's tab.
    std::unique_ptr<LibraryView> library(ReviewTab tab)
    {
        // The tab is chosen before the view exists, so the library comes up on it instead of
        // switching to it. The caller owns the view and must let it go before the fixture whose
        // environment it uses; declaring it after the fixture does that.
        app->openReview(tab);
        auto view = std::make_unique<LibraryView>(environment());
        view->resize(1180, 760);
        view->show();
        return view;
    }
};

// Null while the library shows no review. Look it up again after a change of tab instead of
// keeping the old pointer.
ReviewView *reviewOf(const LibraryView &library)
{
    return library.findChild<ReviewView *>();
}

// A tab without a button is skipped, as is one whose button is hidden. The names come in the order
// of the list below, not by position on screen, so this does not check how the strip orders its
// buttons. isVisibleTo asks about the button within the view, whether or not the window itself is
// shown.
QStringList shownTabs(const ReviewView &view)
{
    QStringList names;
    for (ReviewTab tab : {ReviewTab::drafts, ReviewTab::actions, ReviewTab::questions, ReviewTab::matches,
             ReviewTab::changes})
        if (ReviewTabButton *button = view.tabButton(tab); button && button->isVisibleTo(&view))
            names.append(button->title());
    return names;
}

} // namespace

// Each test builds its own Review fixture first and its widgets after it, so the widgets are
// destroyed before the app they read from. QTRY_ checks are for what arrives through the event
// loop; a plain QCOMPARE states that the value must already be there.
class TestReviewScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, when the test's own fixture
    // and widgets are already gone, so leftover events do not run into the next one.
    void cleanup() { test::settleEvents(); }

    void tabsFollowTheRole_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QStringList>("tabs");
        const QString d = QStringLiteral("Drafts"), q = QStringLiteral("Questions"), m = QStringLiteral("Matches"),
                      c = QStringLiteral("Changes");
        // The same work waits for each role, so the rows differ by role alone: Matches starts at
        // editor and Changes at admin. Actions is missing from the lists because no action is
        // waiting.
        QTest::newRow("viewer") << Role::viewer << QStringList {d, q};
        QTest::newRow("editor") << Role::editor << QStringList {d, q, m};
        QTest::newRow("admin") << Role::admin << QStringList {d, q, m, c};
        QTest::newRow("owner") << Role::owner << QStringList {d, q, m, c};
    }

    void tabsFollowTheRole()
    {
        QFETCH(Role, role);
        QFETCH(QStringList, tabs);
        Review f(role);
        f.app->setMatchGroupsWaiting(1);
        // The values are positional. The fourth, here 2, is the one that shows up as the count on
        // Changes.
        f.app->setCoverage({TypeCoverage {QStringLiteral("policy"), 3, 3, 2, 0, 0, 0, {}}});
        ReviewView view(f.environment(), ReviewTab::drafts);
        view.resize(480, 600);
        view.show();
        QTRY_COMPARE(shownTabs(view), tabs);
        // Nothing waiting: Drafts and Questions stay, without counts.
        f.app->setMatchGroupsWaiting(0);
        // Matches adds up groups and proposals, so both must be empty before its tab can go.
        f.app->setGraphProposals({});
        f.app->setCoverage({});
        QTRY_COMPARE(shownTabs(view), (QStringList {QStringLiteral("Drafts"), QStringLiteral("Questions")}));
        QCOMPARE(view.tabButton(ReviewTab::drafts)->count(), QString());
        QCOMPARE(view.tabButton(ReviewTab::questions)->count(), QString());
    }

    void counts_data()
    {
        QTest::addColumn<int>("proposals");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("matches");
        QTest::newRow("199 proposals") << 199 << 0 << QStringLiteral("199");
        // The plus depends on the proposals alone: 199 is shown as it is, while 200 gets the plus.
        // Groups are added to the number, so 3 groups and 200 proposals give 203+, and 4 groups
        // without proposals give a plain 4.
        QTest::newRow("200 proposals: more wait") << 200 << 0 << QStringLiteral("200+");
        QTest::newRow("3 groups and 200 proposals") << 200 << 3 << QStringLiteral("203+");
        QTest::newRow("groups alone") << 0 << 4 << QStringLiteral("4");
    }

    void counts()
    {
        QFETCH(int, proposals);
        QFETCH(int, groups);
        QFETCH(QString, matches);
        Review f(Role::owner, {draft(1, QStringLiteral("Refund policy")), draft(2, QStringLiteral("Pricing"))});
        // QFETCH names its variable after the column, which hides the helper function of the same
        // name; the leading colons reach the function.
        f.app->setGraphProposals(::proposals(proposals));
        f.app->setMatchGroupsWaiting(groups);
        // 1500 and 1234 differ so that the check on Changes shows which of them is counted.
        f.app->setCoverage({TypeCoverage {QStringLiteral("policy"), 1500, 0, 1234, 0, 0, 0, {}}});
        ReviewView view(f.environment(), ReviewTab::matches);
        view.resize(480, 600);
        view.show();
        QTRY_COMPARE(view.tabButton(ReviewTab::matches)->count(), matches);
        // Only the matches ever get a plus; large numbers are not grouped.
        QCOMPARE(view.tabButton(ReviewTab::drafts)->count(), QStringLiteral("2"));
        QCOMPARE(view.tabButton(ReviewTab::changes)->count(), QStringLiteral("1234"));
        QVERIFY(view.tabButton(ReviewTab::matches)->isSelected());
        QVERIFY(!view.tabButton(ReviewTab::drafts)->isSelected());
        // This asks only that the list exists, and it must do so even in the row with groups and
        // no proposals.
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("graphProposalList")));
    }

    // One action is needed here because the Actions tab appears only with something waiting or
    // while it is selected; with it the strip has its full five buttons.
    void stripWrapsInANarrowColumn()
    {
        Review f(Role::owner, {draft(1, QStringLiteral("Refund policy"))});
        f.app->setActions({action(1, QStringLiteral("Your order"))});
        f.app->setGraphProposals(::proposals(200));
        f.app->setMatchGroupsWaiting(5);
        f.app->setCoverage({TypeCoverage {QStringLiteral("policy"), 40, 0, 12, 0, 0, 0, {}}});
        f.app->openReview(ReviewTab::drafts);
        ReviewView view(f.environment(), ReviewTab::drafts);
        view.resize(480, 600);
        view.show();
        // Waiting for five tabs also guarantees that each tabButton call in rowsOf returns a
        // button, which it uses without a null check.
        QTRY_COMPARE(shownTabs(view).size(), 5);
        // A lambda rather than a stored list, so that each retry of a QTRY_ check reads the
        // geometry afresh after a new layout. Buttons on one line share the same top.
        const auto rowsOf = [&view] {
            QList<int> tops;
            for (ReviewTab tab : {ReviewTab::drafts, ReviewTab::actions, ReviewTab::questions, ReviewTab::matches,
                     ReviewTab::changes})
                tops.append(view.tabButton(tab)->geometry().top());
            return tops;
        };
        QTRY_COMPARE(rowsOf().last(), rowsOf().first());
        // The content column's narrowest: the last buttons go to a second line.
        view.resize(320, 600);
        QTRY_VERIFY(rowsOf().last() > rowsOf().first());
        // Only the end of the strip may wrap: the second button must still be beside the first.
        QCOMPARE(rowsOf().first(), rowsOf().at(1));
        const QRect last = view.tabButton(ReviewTab::changes)->geometry();
        // QRect::right() is the last column inside the button, so in a strip 320 wide the button
        // may reach column 310 at most. The left side has its margin of 10 checked just below.
        QVERIFY(last.right() <= view.strip()->width() - 10);
        QCOMPARE(view.tabButton(ReviewTab::drafts)->geometry().left(), 10);
        test::screenshot(view, QStringLiteral("review-tabs-narrow"));
    }

    void inboxRowTexts_data()
    {
        QTest::addColumn<Draft>("item");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("locked");

        // No type with the key "policy" is loaded for this row, so the detail has to be worded
        // from the key itself. The rationale, when there is one, becomes the tooltip; the other
        // two rows have none and fall back to the title.
        Draft unknownType = draft(1, QStringLiteral("Refunds"), QStringLiteral("policy"));
        unknownType.rationale = QStringLiteral("From the support thread");
        QTest::newRow("new, type not loaded") << unknownType << QStringLiteral("New policy")
                                              << QStringLiteral("From the support thread") << false;
        Draft change = draft(2, QStringLiteral("Onboarding"), QStringLiteral("playbook"));
        // An entityID makes the draft a change to an existing entry, which turns "New" into
        // "Changes to a".
        change.entityID = uuid(50);
        QTest::newRow("change to a loaded type") << change << QStringLiteral("Changes to a playbook")
                                                 << QStringLiteral("Onboarding") << false;
        Draft added = draft(3, QStringLiteral("Pricing"), QStringLiteral("playbook"));
        // existingEntityID without entityID stands for a new draft whose entry has since been
        // added by someone else; that message replaces the type wording. isPrivate is independent
        // of it and only brings the lock.
        added.existingEntityID = uuid(51);
        added.isPrivate = true;
        QTest::newRow("added meanwhile, private") << added << QStringLiteral("Someone added this entry meanwhile")
                                                  << QStringLiteral("Pricing") << true;
    }

    void inboxRowTexts()
    {
        QFETCH(Draft, item);
        QFETCH(QString, detail);
        QFETCH(QString, help);
        QFETCH(bool, locked);
        Review f(Role::owner, {item});
        InboxListView list(f.environment());
        list.resize(320, 400);
        list.show();
        QTRY_COMPARE(list.column()->rows().size(), 1);
        SelectableRow *row = list.column()->rows().first();
        auto *content = qobject_cast<ReviewRow *>(row->content());
        QVERIFY(content);
        // fullText is the text before any cutting, so the comparison does not depend on what fits
        // in a list 320 wide.
        QCOMPARE(content->titleLabel()->fullText(), item.title);
        QVERIFY(content->detailLabel());
        QCOMPARE(content->detailLabel()->fullText(), detail);
        QCOMPARE(row->toolTip(), help);
        // A draft that is not private has no lock label at all, rather than a hidden one.
        QCOMPARE(content->lockLabel() != nullptr, locked);
    }

    void longTitleIsCutOnOneLine()
    {
        Review f(Role::owner,
            {draft(1, QStringLiteral("A very long draft title that goes on and on about the refund policy for "
                                     "customers who bought the annual plan"))});
        InboxListView list(f.environment());
        list.resize(320, 400);
        list.show();
        QTRY_COMPARE(list.column()->rows().size(), 1);
        auto *content = qobject_cast<ReviewRow *>(list.column()->rows().first()->content());
        // Retried because the title is cut only once the row has its width. The ending is the
        // single ellipsis character U+2026, not three dots.
        QTRY_VERIFY(content->titleLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(!content->titleLabel()->text().contains(u'\n'));
    }

    void inboxSelectionInTheLibrary()
    {
        Review f(Role::owner,
            {draft(1, QStringLiteral("Refund policy")), draft(2, QStringLiteral("Pricing")),
                draft(3, QStringLiteral("Tone of voice"))});
        // The ids are read back from the inbox instead of assuming that drafts 1, 2 and 3 come in
        // that order, since they share one creation time.
        const QUuid first = f.app->inbox().at(0).id, second = f.app->inbox().at(1).id,
                    third = f.app->inbox().at(2).id;
        auto library = f.library(ReviewTab::drafts);
        // The inbox opens on its first draft.
        QTRY_COMPARE(f.app->selectedDraftID(), std::optional(first));
        ReviewView *review = reviewOf(*library);
        QVERIFY(review);
        auto *inbox = qobject_cast<InboxListView *>(review->content());
        QVERIFY(inbox);
        QCOMPARE(inbox->column()->ids(), (QList<QUuid> {first, second, third}));
        QTRY_VERIFY(inbox->column()->row(first) && inbox->column()->row(first)->isSelected());
        // The refresh sits in the title row, at its trailing side.
        QToolButton *refresh = inbox->refreshButton();
        QVERIFY(refresh->isVisible());
        QCOMPARE(refresh->parentWidget()->objectName(), QStringLiteral("reviewHeader"));
        test::screenshot(*library, QStringLiteral("review-drafts"));
        applyAppearance(Appearance::dark);
        test::screenshot(*library, QStringLiteral("review-drafts-dark"));
        // Back to light, so the checks and screenshots that follow are not left in the dark
        // appearance.
        applyAppearance(Appearance::light);

        // A click selects; the arrows move from there.
        QTest::mouseClick(inbox->column()->row(third), Qt::LeftButton);
        QCOMPARE(f.app->selectedDraftID(), std::optional(third));
        // The key goes to the column, not to a row. From the third draft, one step up is the
        // second; the app's selection must have changed by the time the call returns, while the
        // row's highlight may follow later.
        QTest::keyClick(inbox->column(), Qt::Key_Up);
        QCOMPARE(f.app->selectedDraftID(), std::optional(second));
        QTRY_VERIFY(inbox->column()->row(second)->isSelected());

        // Clicking the tab already open keeps the draft and the screen.
        QTest::mouseClick(review->tabButton(ReviewTab::drafts), Qt::LeftButton);
        // Nothing is expected to change, so there is nothing to wait for; handling the pending
        // events first gives a late rebuild or reselection the chance to show itself.
        test::settleEvents();
        QCOMPARE(f.app->selectedDraftID(), std::optional(second));
        QCOMPARE(reviewOf(*library), review);

        // The selected draft is dismissed: the first remaining one opens.
        test::awaited(f.app->dismissDraft(second, {}));
        QTRY_COMPARE(f.app->inbox().size(), 2);
        QTRY_COMPARE(f.app->selectedDraftID(), std::optional(first));
        QTRY_VERIFY(!inbox->column()->row(second));
    }

    void emptyInboxThenADraftArrives()
    {
        Review f;
        auto library = f.library(ReviewTab::drafts);
        QTRY_VERIFY(reviewOf(*library));
        auto *inbox = qobject_cast<InboxListView *>(reviewOf(*library)->content());
        QTRY_VERIFY(inbox->column()->emptyLabel()->isVisible());
        QCOMPARE(inbox->column()->emptyLabel()->text(), QStringLiteral("Nothing waiting"));
        QVERIFY(!f.app->selectedDraftID());
        test::screenshot(*library, QStringLiteral("review-drafts-empty"));
        applyAppearance(Appearance::dark);
        test::screenshot(*library, QStringLiteral("review-drafts-empty-dark"));
        applyAppearance(Appearance::light);

        // Refresh reads the inbox again; the new draft opens at once.
        f.sample->insertDraft(draft(9, QStringLiteral("Holiday hours")));
        QTest::mouseClick(inbox->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(f.app->inbox().size(), 1);
        QTRY_COMPARE(f.app->selectedDraftID(), std::optional(uuid(9)));
        QVERIFY(!inbox->column()->emptyLabel()->isVisible());
    }

    void everyTabHasTheSameLayout()
    {
        // Title row, then the tabs, then the list, in a column whose width
        // does not move as the user goes from tab to tab.
        Review f;
        auto library = f.library(ReviewTab::drafts);
        // Positions and widths are compared below, so the window has to be on screen with its
        // layout done first.
        QVERIFY(QTest::qWaitForWindowExposed(library.get()));
        QTRY_VERIFY(reviewOf(*library));
        std::optional<int> stripTop;
        std::optional<int> columnWidth;
        // Drafts comes twice so that returning to a tab is compared as well as leaving it.
        for (const ReviewTab tab : {ReviewTab::drafts, ReviewTab::questions, ReviewTab::changes, ReviewTab::drafts}) {
            f.app->openReview(tab);
            // The review may be missing for a moment during the switch, hence the null check
            // before tab(). The pointer is fetched anew on each pass.
            QTRY_VERIFY(reviewOf(*library) && reviewOf(*library)->tab() == tab);
            ReviewView *review = reviewOf(*library);
            QTRY_VERIFY(review->isVisible() && review->content()->isVisible());
            test::settleEvents();
            const QString name = QString::number(int(tab));
            auto *title = review->findChild<QLabel *>(QStringLiteral("reviewTitle"));
            QVERIFY2(title && title->isVisible(), qPrintable(name));
            // mapTo gives positions within the review however deeply a widget is nested, so title,
            // strip and content can be compared directly.
            const int top = review->strip()->mapTo(review, QPoint()).y();
            QVERIFY2(top > title->mapTo(review, QPoint()).y(), qPrintable(name));
            QVERIFY2(review->content()->mapTo(review, QPoint()).y() >= top + review->strip()->height(), qPrintable(name));
            // On the first pass there is no earlier value, so top is compared with itself; from
            // the second pass on it must equal the one before.
            QCOMPARE(top, stripTop.value_or(top));
            QCOMPARE(review->width(), columnWidth.value_or(review->width()));
            stripTop = top;
            columnWidth = review->width();
            // No second title inside the list.
            for (QLabel *label : review->content()->findChildren<QLabel *>(QStringLiteral("entryListTitle")))
                QVERIFY(!label->isVisibleTo(review));
            // A list's Refresh reads the same in the title row of every tab.
            for (QToolButton *button : review->findChildren<QToolButton *>()) {
                // Only a visible Refresh button is checked, so a tab without one passes.
                if (button->isVisibleTo(review) && button->accessibleName() == u"Refresh") {
                    QCOMPARE(button->text(), QStringLiteral("Refresh"));
                    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
                }
            }
            if (tab == ReviewTab::changes)
                test::screenshot(*library, QStringLiteral("review-changes-tab"));
        }
    }

    void actionsTabStaysWhileSelected()
    {
        Review f;
        // Added to the sample and then loaded through refreshActions, the path the app itself
        // uses, where other tests set the app's list directly.
        f.sample->addAction(action(1, QStringLiteral("Your order")));
        f.app->refreshActions();
        QTRY_COMPARE(f.app->actions().size(), 1);
        auto library = f.library(ReviewTab::actions);
        QTRY_VERIFY(reviewOf(*library));
        ReviewView *review = reviewOf(*library);
        QTRY_COMPARE(review->tabButton(ReviewTab::actions)->count(), QStringLiteral("1"));
        QVERIFY(review->tabButton(ReviewTab::actions)->isSelected());
        auto *list = qobject_cast<ActionListView *>(review->content());
        QVERIFY(list);
        QCOMPARE(list->refreshButton()->parentWidget()->objectName(), QStringLiteral("reviewHeader"));

        // The last action is carried out: the tab stays, without a count.
        f.app->setActions({});
        QTRY_COMPARE(review->tabButton(ReviewTab::actions)->count(), QString());
        QVERIFY(review->tabButton(ReviewTab::actions));
        QTRY_VERIFY(list->column()->emptyLabel()->isVisible());
        test::screenshot(*library, QStringLiteral("review-actions-empty"));
        applyAppearance(Appearance::dark);
        test::screenshot(*library, QStringLiteral("review-actions-empty-dark"));
        applyAppearance(Appearance::light);

        // Another tab chosen: it is gone.
        QTest::mouseClick(review->tabButton(ReviewTab::questions), Qt::LeftButton);
        // After the click the review is looked up again; the earlier review and list pointers are
        // not used past this point.
        QTRY_VERIFY(reviewOf(*library) && reviewOf(*library)->tab() == ReviewTab::questions);
        // Unselected and with nothing waiting, the Actions tab has no button at all: tabButton
        // returns null, not a hidden button.
        QTRY_VERIFY(!reviewOf(*library)->tabButton(ReviewTab::actions));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, under this
// file's base name; renaming the file means changing the include too.
WENLO_WIDGET_TEST_MAIN(TestReviewScreen)
#include "tst_review_screen.moc"
