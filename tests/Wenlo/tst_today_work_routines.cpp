// The suggested routines with real widgets offscreen: at most four rows with
// dividers between them, Accept by role, opening a suggestion in Review, and
// accepting it (once, also when pressed twice; failing).

#include "TodayWorkFixture.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Today/SuggestedRoutines.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using test::todayID;

namespace {

// Leaving out the rationale gives a row with a title only.
Draft suggestion(int n, const QString &title, const QString &rationale = {})
{
    Draft d;
    d.id = todayID(n);
    d.typeKey = QStringLiteral("routine");
    d.title = title;
    d.rationale = rationale;
    return d;
}

// Numbers run from 1, so the row at index 1 holds the draft with todayID(2). A count of 0 gives an
// empty list.
QList<Draft> suggestions(int count)
{
    QList<Draft> drafts;
    for (int n = 1; n <= count; ++n)
        drafts << suggestion(n, QStringLiteral("Routine %1").arg(n), QStringLiteral("Why %1").arg(n));
    return drafts;
}

// QLabel derives from QFrame, so labels are excluded explicitly and just the real horizontal lines
// are counted.
int dividers(const QWidget &section)
{
    int count = 0;
    for (QFrame *frame : section.findChildren<QFrame *>())
        if (frame->frameShape() == QFrame::HLine && !qobject_cast<QLabel *>(frame))
            ++count;
    return count;
}

} // namespace

// Suggestions are passed straight to the section, so its rows exist as soon as it is built. Role
// tests check which control a row offers. Accept tests store the draft in the sample service only
// where the request has to succeed; elsewhere, counting the requests is enough.
class TestTodayWorkRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts the light appearance back after each test function and data row, and lets pending
    // events finish before the next fixture is built.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    void rowsAndDividers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("dividers");
        QTest::newRow("one") << 1 << QStringList {QStringLiteral("Routine 1")} << 1;
        // Six suggestions are cut to the first four. The dividers are then the one above the
        // heading plus three between the rows, so 4; a single row leaves just the upper one, so 1.
        QTest::newRow("six") << 6
                             << QStringList {QStringLiteral("Routine 1"), QStringLiteral("Routine 2"),
                                             QStringLiteral("Routine 3"), QStringLiteral("Routine 4")}
                             << 4;
    }
    void rowsAndDividers()
    {
        QFETCH(int, count);
        test::AppFixture f;
        SuggestedRoutines section(f.environment(), suggestions(count));
        QStringList titles;
        for (SuggestionRow *row : section.rows())
            titles << row->draft().title;
        QTEST(titles, "titles");
        // The one above the heading, and one between each two rows.
        QTEST(dividers(section), "dividers");
    }

    void acceptByRole_data()
    {
        // An empty optional stands for being signed out, which is a case of its own beside the
        // roles.
        QTest::addColumn<std::optional<Role>>("role");
        QTest::addColumn<bool>("canAccept");
        QTest::newRow("signed out") << std::optional<Role>() << false;
        QTest::newRow("viewer") << std::optional(Role::viewer) << false;
        QTest::newRow("editor") << std::optional(Role::editor) << true;
        QTest::newRow("owner") << std::optional(Role::owner) << true;
    }
    void acceptByRole()
    {
        QFETCH(std::optional<Role>, role);
        QFETCH(bool, canAccept);
        // One check serves both fixtures below. A failing QCOMPARE returns from this lambda, not
        // from the test function, so code added after a call to check() would still run.
        const auto check = [&](test::AppFixture &f) {
            SuggestedRoutines section(f.environment(), suggestions(2));
            for (SuggestionRow *row : section.rows()) {
                QCOMPARE(row->acceptButton() != nullptr, canAccept);
                // The chevron and the Accept button exclude each other: a row that can't be
                // accepted shows that it can still be opened.
                QCOMPARE(row->findChild<QLabel *>(QStringLiteral("suggestionChevron")) != nullptr, !canAccept);
            }
        };
        if (role) {
            // The role is set on the sample account in the setup callback, so the app already has
            // it when the section is built.
            test::TodayWork f([&](SampleCanonService &s) { s.sampleAccount.role = *role; });
            check(f);
        } else {
            // This fixture is used without launching the app, so no account is signed in.
            test::AppFixture f;
            check(f);
        }
    }

    // A change of role inside the workspace gives or takes Accept at once.
    void acceptFollowsARoleChange_data()
    {
        QTest::addColumn<Role>("from");
        QTest::addColumn<Role>("to");
        QTest::newRow("viewer made editor") << Role::viewer << Role::editor;
        QTest::newRow("owner made viewer") << Role::owner << Role::viewer;
    }
    void acceptFollowsARoleChange()
    {
        QFETCH(Role, from);
        QFETCH(Role, to);
        test::TodayWork f([&](SampleCanonService &s) { s.sampleAccount.role = from; });
        SuggestedRoutines section(f.environment(), suggestions(2));
        // Changes a copy of the signed-in account and sets the phase again with it. The section
        // isn't rebuilt by the test, so it has to notice the change by itself.
        Account account = *f.app->account();
        account.role = to;
        f.app->setPhase(AppModel::Phase::signedIn(account));
        test::settleEvents();
        const bool canAccept = to != Role::viewer;
        // The rows are fetched again after the change, since pointers kept from before might no
        // longer be the ones on display.
        for (SuggestionRow *row : section.rows()) {
            QCOMPARE(row->acceptButton() != nullptr, canAccept);
            QCOMPARE(row->findChild<QLabel *>(QStringLiteral("suggestionChevron")) != nullptr, !canAccept);
        }
        if (canAccept) {
            // Pressing the new button shows that it is connected and not just visible. These
            // suggestions aren't in the sample service, so the request is counted and its outcome
            // isn't checked.
            QTest::mouseClick(section.rows().first()->acceptButton(), Qt::LeftButton);
            QTRY_COMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        }
    }

    void emptyRationaleLeavesTheTitleAlone()
    {
        test::AppFixture f;
        SuggestedRoutines section(f.environment(), {suggestion(1, QStringLiteral("Weekly stock check"))});
        // The detail label must be missing altogether, not present with an empty text.
        QVERIFY(!section.rows().first()->findChild<QLabel *>(QStringLiteral("itemDetail")));
        QCOMPARE(section.rows().first()->findChild<ClampedLabel *>(QStringLiteral("itemTitle"))->fullText(),
                 QStringLiteral("Weekly stock check"));
    }

    // Also as a viewer, and while Review shows another tab and draft.
    void clickingTheRowOpensItInReview()
    {
        test::TodayWork f([](SampleCanonService &s) { s.sampleAccount.role = Role::viewer; });
        f.app->openReview(ReviewTab::questions);
        // Review starts on another tab with an item selected, so the click has to change both the
        // tab and the selection.
        f.app->setSelectedQuestionID(todayID(40));
        SuggestedRoutines section(f.environment(), suggestions(3));
        section.resize(760, 400);
        section.show();
        QWidget *area = section.rows()[1]->findChild<QWidget *>(QStringLiteral("openSuggestion"));
        // Clicks two pixels from the right edge, away from the title, to show that the whole width
        // of the row opens the draft. The position depends on the laid-out size, which is why the
        // section is resized and shown first.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, area->height() / 2));
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::review(ReviewTab::drafts)));
        QCOMPARE(f.app->selectedDraftID(), std::optional(todayID(2)));
    }

    void doubleClickAcceptsOnce()
    {
        // Not const, because the setup callback changes its type key through the reference it
        // captures. The stored draft and the one given to the section then agree.
        Draft pending = suggestion(7, QStringLiteral("Weekly stock check"));
        test::TodayWork f([&](SampleCanonService &s) {
            // A type of which many entries may exist, so accepting succeeds.
            pending.typeKey = std::find_if(s.sampleTypes.cbegin(), s.sampleTypes.cend(), [](const EntityType &t) {
                return !t.isSingleton;
            })->key;
            s.insertDraft(pending);
        });
        SuggestedRoutines section(f.environment(), {pending});
        section.show();
        // Keeps the first request waiting, so the presses below arrive while it is still running.
        test::Gate &gate = f.script->hold(QStringLiteral("acceptDraft"));
        QPushButton *accept = section.rows().first()->acceptButton();
        QTest::mouseDClick(accept, Qt::LeftButton);
        QTest::mouseClick(accept, Qt::LeftButton);
        // Goes past the disabled button, so accept() itself must refuse a draft that is already
        // being accepted.
        section.accept(pending.id);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(!accept->isEnabled());
        gate.open();
        // Waits for either outcome, the draft stored as accepted or an error reported. A failure
        // then ends the wait at once instead of using up the whole timeout.
        QTRY_VERIFY([&] {
            const QList<Draft> stored = f.sample->storedDrafts();
            return std::any_of(stored.cbegin(), stored.cend(), [&](const Draft &d) {
                return d.id == pending.id && d.status == DraftStatus::accepted;
            });
        }() || f.app->actionError());
        // Compares the error as text, so a failed accept prints its message in the test output.
        QCOMPARE(f.app->actionError().value_or(QString()), QString());
        test::settleEvents();
        // The draft is accepted by now and its row is still in place. A late call must send no
        // request, which the count of 1 below confirms.
        section.accept(pending.id);
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        QVERIFY(!f.app->actionError());
    }

    void failedAcceptReportsAndAllowsAnotherTry()
    {
        test::TodayWork f;
        // This draft isn't put into the sample service. The test needs the scripted failure first
        // and then proof of a second request, not a successful accept.
        const Draft pending = suggestion(7, QStringLiteral("Weekly stock check"));
        f.script->failures.insert(QStringLiteral("acceptDraft"), WenloError::server(QStringLiteral("conflict")));
        SuggestedRoutines section(f.environment(), {pending});
        QPushButton *accept = section.rows().first()->acceptButton();
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_VERIFY(f.app->actionError().has_value());
        // The error is reported and the button is usable again. Both are waited for separately, so
        // their order doesn't matter.
        QTRY_VERIFY(accept->isEnabled());
        f.script->failures.clear();
        QTest::mouseClick(accept, Qt::LeftButton);
        // Counts the failed request as well, so the second press must have sent one more.
        QTRY_COMPARE(f.script->count(QStringLiteral("acceptDraft")), 2);
    }

    void screenshots_data() { test::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        test::TodayWork f;
        QWidget page;
        page.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        // The three rows cover a rationale too long for one line, none at all and a short one, so
        // uneven row heights and the dividers between them can be seen together.
        layout->addWidget(new SuggestedRoutines(f.environment(),
            {suggestion(1, QStringLiteral("Weekly stock check"),
                        QStringLiteral("You asked about low stock three times this month; a Monday check would catch it earlier "
                                       "and list what to reorder before the weekend rush, with suppliers and lead times.")),
             suggestion(2, QStringLiteral("Answer delivery questions")),
             suggestion(3, QStringLiteral("Month-end invoice reminder"), QStringLiteral("Invoices were paid late twice."))},
            &page));
        layout->addStretch(1);
        test::screenshot(page, QStringLiteral("today-routines-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
                         QSize(width, 420));
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayWorkRoutines)
#include "tst_today_work_routines.moc"
