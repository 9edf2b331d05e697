// A card of prepared work with real widgets offscreen: its header and rows,
// the detail line of an e-mail proposal, opening an item in Review, and
// dismissing a proposal (once, also when pressed twice; failing).

#include "TodayWorkFixture.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Today/PreparedCard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using test::todayID;

namespace {

// The status follows from the error: an empty one gives a pending proposal, any other text a
// failed one. The e-mail carries the proposal's own id, so the two always match.
ActionProposal proposal(int n, const QString &subject, QStringList to, bool reply = false, QString error = {})
{
    ActionProposal a;
    a.id = todayID(n);
    a.status = error.isEmpty() ? ActionProposal::Status::pending : ActionProposal::Status::failed;
    a.error = error;
    EmailPreview email;
    email.proposalID = a.id;
    email.to = std::move(to);
    email.subject = subject;
    email.reply = reply;
    email.body = QStringLiteral("Hi Kari,\n\nThe order ships on Friday.\n\nBest,\nMira");
    a.content = ActionProposal::Content::email(email);
    a.createdAt = QDateTime::currentDateTimeUtc().addDays(-1);
    return a;
}

// The rationale becomes the second line of the draft's row, and an empty one means the row has no
// such line.
Draft draft(int n, const QString &title, const QString &rationale)
{
    Draft d;
    d.id = todayID(n);
    d.title = title;
    d.rationale = rationale;
    d.typeKey = QStringLiteral("process");
    return d;
}

OpenQuestion question(int n, const QString &text)
{
    OpenQuestion q;
    q.id = todayID(n);
    q.question = text;
    return q;
}

// Holds one item of each kind with ids 1, 2 and 3, the numbers the Review test uses to pick a row.
// Each call builds the group anew with the same ids, so a test can take an action from one call
// and find its row in a card built from another.
TodayDigest::Prepared routineGroup()
{
    TodayDigest::Prepared group;
    group.routineID = todayID(99);
    group.title = QStringLiteral("Morning inbox sweep");
    group.actions = {proposal(1, QStringLiteral("Your order ships Friday"),
                              {QStringLiteral("kari@kafe.example"), QStringLiteral("ola@kafe.example"),
                               QStringLiteral("per@kafe.example")})};
    group.drafts = {draft(2, QStringLiteral("Returns process"), QStringLiteral("Three customers asked how returns work."))};
    group.questions = {question(3, QStringLiteral("Who signs off supplier invoices?"))};
    return group;
}

// Finds rows by object name. This works on a card that was never shown, since the rows are created
// in its constructor.
QList<QWidget *> rows(const PreparedCard &card)
{
    return card.findChildren<QWidget *>(QStringLiteral("preparedRow"));
}

// Rows carry their item's id in the "itemID" property. The result is null when no row matches, and
// callers that use it directly must ask for an id that is in the group.
QWidget *rowOf(const PreparedCard &card, const QUuid &id)
{
    for (QWidget *row : rows(card))
        if (row->property("itemID").value<QUuid>() == id)
            return row;
    return nullptr;
}

QString text(const QWidget *row, const char *name)
{
    auto *label = row->findChild<QLabel *>(QString::fromLatin1(name));
    if (!label)
        return QStringLiteral("<none>");
    // A clamped label may display a shortened text, so the full one is read to keep the comparison
    // independent of the card's width.
    if (auto *clamped = qobject_cast<ClampedLabel *>(label))
        return clamped->fullText();
    return label->text();
}

} // namespace

// Cards are built straight from a prepared group, so rows can be checked at once without waiting
// for a load. The tests of the buttons go further: they press a button and then follow the result
// through the app model's selection or error, and through the number of requests the script has
// counted.
class TestTodayWorkPrepared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and data row, so a dark screenshot doesn't carry over into the
    // next test.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    void header_data()
    {
        QTest::addColumn<bool>("fromRoutine");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::newRow("routine") << true << QStringLiteral("clock.arrow.circlepath") << QStringLiteral("Morning inbox sweep");
        QTest::newRow("conversations") << false << QStringLiteral("bubble.left") << QStringLiteral("From your conversations");
    }
    void header()
    {
        QFETCH(bool, fromRoutine);
        test::AppFixture f;
        TodayDigest::Prepared group = routineGroup();
        // The group keeps its title "Morning inbox sweep", yet the card must show the general one.
        // The routine id decides the header, not whether a title is present.
        if (!fromRoutine)
            group.routineID.reset();
        PreparedCard card(f.environment(), group);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        QCOMPARE(test::child<QLabel>(card, "preparedSymbol")->property("symbol").toString(), symbol);
        QCOMPARE(test::child<QLabel>(card, "preparedTitle")->text(), title);
    }

    void rowsInOrder()
    {
        test::AppFixture f;
        PreparedCard card(f.environment(), routineGroup());
        const QList<QWidget *> all = rows(card);
        QCOMPARE(all.size(), 3);
        QStringList symbols;
        for (QWidget *row : all)
            symbols << row->findChild<QLabel *>(QStringLiteral("itemSymbol"))->property("symbol").toString();
        // The symbols identify the kinds: e-mail proposals first, then drafts, then questions.
        QCOMPARE(symbols, (QStringList {QStringLiteral("envelope"), QStringLiteral("doc.badge.plus"),
                                        QStringLiteral("questionmark.circle")}));
        // The group's proposal has three recipients, and the row names just the first.
        QCOMPARE(text(all[0], "itemDetail"), QStringLiteral("Email to kari@kafe.example"));
        QCOMPARE(text(all[1], "itemDetail"), QStringLiteral("Three customers asked how returns work."));
        // Only proposals can be dismissed; questions never have a detail.
        QCOMPARE(all[0]->findChildren<QPushButton *>(QStringLiteral("dismissPrepared")).size(), 1);
        QCOMPARE(all[1]->findChildren<QPushButton *>(QStringLiteral("dismissPrepared")).size(), 0);
        QCOMPARE(all[2]->findChildren<QPushButton *>(QStringLiteral("dismissPrepared")).size(), 0);
        QCOMPARE(text(all[2], "itemDetail"), QStringLiteral("<none>"));
        QCOMPARE(all[2]->findChild<QPushButton *>(QStringLiteral("reviewPrepared"))->text(), QStringLiteral("Review"));
    }

    void actionDetail_data()
    {
        QTest::addColumn<ActionProposal>("action");
        QTest::addColumn<QString>("detail");
        QTest::newRow("first of three recipients")
            << proposal(1, QStringLiteral("Order"), {QStringLiteral("a@x.example"), QStringLiteral("b@x.example"), QStringLiteral("c@x.example")})
            << QStringLiteral("Email to a@x.example");
        QTest::newRow("reply") << proposal(1, QStringLiteral("Re: order"), {QStringLiteral("a@x.example")}, true)
                               << QStringLiteral("Reply to a@x.example");
        // Without a recipient the "to" is dropped as well, leaving the bare word.
        QTest::newRow("no recipient") << proposal(1, QStringLiteral("Order"), {}) << QStringLiteral("Email");
        QTest::newRow("reply without recipient") << proposal(1, QStringLiteral("Re"), {}, true) << QStringLiteral("Reply");
        // The error replaces the recipient line, although this proposal does have a recipient.
        QTest::newRow("failed") << proposal(1, QStringLiteral("Order"), {QStringLiteral("a@x.example")}, false,
                                            QStringLiteral("Gmail refused the draft"))
                                << QStringLiteral("Couldn't be saved: Gmail refused the draft");
    }
    void actionDetail()
    {
        QFETCH(ActionProposal, action);
        QFETCH(QString, detail);
        QCOMPARE(PreparedCard::actionDetail(action), detail);
    }

    void emptyRationaleHasNoSecondLine()
    {
        test::AppFixture f;
        // The routine id is left unset and the draft has a null rationale. The row must then have
        // no detail label at all, not an empty one that would still take up space.
        TodayDigest::Prepared group;
        group.drafts = {draft(2, QStringLiteral("Returns"), QString())};
        PreparedCard card(f.environment(), group);
        QCOMPARE(text(rowOf(card, todayID(2)), "itemDetail"), QStringLiteral("<none>"));
    }

    // Opening Review clears the selection, so the item must stay selected
    // after the tab switch, whichever tab was open before.
    void reviewSelectsAfterSwitchingTab_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<ReviewTab>("tab");
        QTest::newRow("action") << 1 << ReviewTab::actions;
        QTest::newRow("draft") << 2 << ReviewTab::drafts;
        QTest::newRow("question") << 3 << ReviewTab::questions;
    }
    void reviewSelectsAfterSwitchingTab()
    {
        QFETCH(int, item);
        QFETCH(ReviewTab, tab);
        test::AppFixture f;
        // The app must be signed in before the click, so the test waits for the phase and not just
        // for launch() to return.
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        // Starts on a tab other than the expected one, so the click really has to switch: the
        // draft row starts from questions, the other two from drafts.
        f.app->openReview(tab == ReviewTab::drafts ? ReviewTab::questions : ReviewTab::drafts);
        PreparedCard card(f.environment(), routineGroup());
        QTest::mouseClick(rowOf(card, todayID(item))->findChild<QPushButton *>(QStringLiteral("reviewPrepared")),
                          Qt::LeftButton);
        // Both the tab and the selected item are checked. If the item were selected before the
        // switch, this line would still pass and the comparison below would fail.
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::review(tab)));
        // Kept as an optional because QCOMPARE needs the same type on both sides, and the model's
        // selected ids are optionals.
        const std::optional<QUuid> expected = todayID(item);
        QCOMPARE(tab == ReviewTab::actions ? f.app->selectedActionID()
                 : tab == ReviewTab::drafts ? f.app->selectedDraftID()
                                            : f.app->selectedQuestionID(),
                 expected);
    }

    void doubleClickDismissesOnce()
    {
        const ActionProposal action = routineGroup().actions.first();
        // The proposal is stored in the sample service too, so that the dismissal can succeed
        // there and its new status can be read back.
        test::TodayWork f([&](SampleCanonService &s) { s.addAction(action); });
        TodayDigest::Prepared group = routineGroup();
        PreparedCard card(f.environment(), group);
        card.show();
        // The gate holds the first request open while the further presses arrive. Without it the
        // request might finish in between, and the presses would no longer overlap.
        test::Gate &gate = f.script->hold(QStringLiteral("dismissAction"));
        auto *dismiss = rowOf(card, action.id)->findChild<QPushButton *>(QStringLiteral("dismissPrepared"));
        // A double click delivers two presses of its own, and the plain click after it adds a
        // third.
        QTest::mouseDClick(dismiss, Qt::LeftButton);
        QTest::mouseClick(dismiss, Qt::LeftButton);
        // Calls the card directly, past the disabled button, so dismiss() itself must also refuse
        // an id whose request is still running.
        card.dismiss(action.id);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(!dismiss->isEnabled());
        gate.open();
        // Waits for the stored status and not for the button, since this shows that the service
        // carried out the one request.
        QTRY_COMPARE(test::awaited(f.sample->withKey(QStringLiteral("sample-key")).action(action.id)).status,
                     ActionProposal::Status::dismissed);
        // Lets the card handle the reply first, so the next call tests the state after success and
        // not the request still in progress.
        test::settleEvents();
        // The row stays until the digest changes; a click now would dismiss
        // a proposal that is already gone.
        card.dismiss(action.id);
        test::settleEvents();
        // One request for the whole test: the repeats while it was running and the call after it
        // succeeded sent none.
        QCOMPARE(f.script->count(QStringLiteral("dismissAction")), 1);
        QVERIFY(!f.app->actionError());
    }

    void failedDismissalReportsAndAllowsAnotherTry()
    {
        const ActionProposal action = routineGroup().actions.first();
        test::TodayWork f([&](SampleCanonService &s) { s.addAction(action); });
        // The failure stays in place until it is cleared, so it applies to the first press and not
        // to the second.
        f.script->failures.insert(QStringLiteral("dismissAction"), WenloError::server(QStringLiteral("unavailable"), QStringLiteral("Server down")));
        PreparedCard card(f.environment(), routineGroup());
        auto *dismiss = rowOf(card, action.id)->findChild<QPushButton *>(QStringLiteral("dismissPrepared"));
        QTest::mouseClick(dismiss, Qt::LeftButton);
        QTRY_VERIFY(f.app->actionError().has_value());
        // The button comes back after a failure, unlike after a success, where a further dismissal
        // must do nothing.
        QTRY_VERIFY(dismiss->isEnabled());
        f.script->failures.clear();
        QTest::mouseClick(dismiss, Qt::LeftButton);
        // The failed request is counted too, so 2 means that the second press sent one of its own.
        QTRY_COMPARE(f.script->count(QStringLiteral("dismissAction")), 2);
        QVERIFY(rowOf(card, action.id));
    }

    void screenshots_data() { test::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        test::AppFixture f;
        TodayDigest::Prepared group = routineGroup();
        // A second proposal with an overlong subject and error shows how a row copes with text
        // wider than the card, next to rows of ordinary length.
        group.actions.append(proposal(4, QStringLiteral("A very long subject line about the spring catalogue, the price list and the delivery terms for next season"),
                                      {QStringLiteral("ola@kafe.example")}, false,
                                      QStringLiteral("The mail server refused the draft because the attachment was larger than the limit the account allows")));
        QWidget page;
        page.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(new PreparedCard(f.environment(), group, &page));
        // The second card has no routine id and its draft no rationale, so the picture also covers
        // the general title and a row with a single line.
        TodayDigest::Prepared conversations;
        conversations.drafts = {draft(5, QStringLiteral("Opening hours"), QString())};
        layout->addWidget(new PreparedCard(f.environment(), conversations, &page));
        layout->addStretch(1);
        // No wait is needed before the picture, since the cards were given all their content when
        // they were built. The row's tag goes into the file name, which keeps the rows' pictures
        // apart.
        test::screenshot(page, QStringLiteral("today-prepared-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
                         QSize(width, 460));
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayWorkPrepared)
#include "tst_today_work_prepared.moc"
