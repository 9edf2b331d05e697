/*
 * Checks how Review's open questions are listed, filtered, shown, updated and talked over, mostly
 * on single widgets over a sample service. QuestionsFixture seeds that service with known people
 * and questions, puts an AppModel on top of it and waits until both have loaded; the tests then
 * build a list, a page or a panel from its environment. Updates travel from a page through the
 * model to a recording service, which counts, holds or fails them on request. Results are read
 * back from the model, the widgets and the sample's own store. The conversation tests read what
 * was sent from the fixture's fake channels.
 */
#include "AppFixture.h"
#include "AppModelTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Conversation/Composer.h"
#include "Conversation/Transcript.h"
#include "Library/ConversationWorkspace.h"
#include "Library/LibraryView.h"
#include "Review/QuestionsView.h"
#include "Review/ReviewView.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// The workspace's people: the signed-in user's member carries the account's
// e-mail in another letter case.
struct People {
    // Ids are created anew for each People value, so tests must compare with the fixture's own
    // people and never with those of another instance.
    Member mira {QUuid::createUuid(), QStringLiteral("Mira Hansen"), QStringLiteral("Mira@Acme.example"), Role::owner};
    Member kari {QUuid::createUuid(), QStringLiteral("Kari Nordmann"), QStringLiteral("kari@acme.example"), Role::editor};
    Member ola {QUuid::createUuid(), QStringLiteral("Ola Berg"), QStringLiteral("ola@acme.example"), Role::viewer};
    Member per {QUuid::createUuid(), QStringLiteral("Per Lund"), QStringLiteral("per@acme.example"), Role::admin};
    // Tests rely on this order and number: Kari is taken by index 1 when she is renamed, and the
    // first four entries of an assign menu are skipped as the members.
    QList<Member> all() const { return {mira, kari, ola, per}; }
};

// The recording service, answering with the test's people.
class QuestionsService final : public test::RecordingCanonService
{
public:
    // The script is shared and not copied, so every service the model creates records into the
    // same script the test reads and steers.
    QuestionsService(SampleCanonService sample, std::shared_ptr<test::ServiceScript> script, QList<Member> people)
        : RecordingCanonService(std::move(sample), std::move(script)), m_people(std::move(people))
    {
    }
    QCoro::Task<QList<Member>> members() override
    {
        // The base call still runs, so the script sees this request like any other. Only its
        // answer is dropped in favour of the test's people.
        co_await RecordingCanonService::members();
        co_return m_people;
    }

private:
    QList<Member> m_people;
};

// The age is counted back from now, so the rows' texts stay the same whatever the day: 3 gives
// "Asked 3 days ago" and 1 gives "Asked yesterday".
OpenQuestion question(const QString &text, std::optional<QString> typeKey, qint64 daysAgo)
{
    OpenQuestion q;
    q.id = QUuid::createUuid();
    q.question = text;
    q.typeKey = std::move(typeKey);
    q.createdAt = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    return q;
}

// Questions of several types in the server's order, of which one has a type
// the workspace lacks and one has none.
struct Questions {
    Questions(const People &people)
    {
        pro = question(QStringLiteral("Is the Pro tier still sold?"), QStringLiteral("product"), 2);
        pro.assigneeID = QUuid::createUuid(); // nobody the workspace knows
        launch = question(QStringLiteral("Did we move the launch to May?"), QStringLiteral("decision"), 5);
        // The only private question, and so the one the tests use for sharing. Being assigned to
        // Mira and having a context, it also covers those parts of the page's header.
        launch.isPrivate = true;
        launch.assigneeID = people.mira.id;
        launch.context = QStringLiteral("A thread with the printer says the launch moved. The decision log still says April.");
        fridays = question(QStringLiteral("Who answers the phone on Fridays?"), std::nullopt, 1);
        support = question(QStringLiteral("Which plans include phone support? The feature list and the price page "
                                          "disagree, and two customers asked this week."),
            QStringLiteral("product"), 3);
        // A field the product type has; the header shows it by its title, "Key features", after
        // the type's name.
        support.fieldKey = QStringLiteral("features");
        support.assigneeID = people.kari.id;
        // Its type is missing from the workspace, so the list leaves it out, though the model
        // still counts it among the open questions.
        ghost = question(QStringLiteral("What does the old warehouse keep?"), QStringLiteral("warehouse"), 4);
        mission = question(QStringLiteral("Is the mission still right after the merger?"), QStringLiteral("mission"), 10);
        // The mission type has no such field, so the header falls back to the type's name alone.
        mission.fieldKey = QStringLiteral("nonexistent");
    }
    // The server's order.
    QList<OpenQuestion> all() const { return {pro, launch, fridays, support, ghost, mission}; }

    OpenQuestion pro, launch, fridays, support, ghost, mission;
};

// Replaces the base fixture's model with one whose service answers with the test's people and
// records its calls. When the constructor returns, the questions tab is selected and the questions
// and members are loaded, so tests can compare at once.
struct QuestionsFixture : test::AppFixture {
    explicit QuestionsFixture(std::optional<QString> accountEmail = QStringLiteral("mira@acme.example"),
        bool seeded = true)
        : questions(people)
    {
        // Set before the launch below, so that the account is loaded with it. The current member
        // is found through this address, and a null value stands for an account without one.
        sample->sampleAccount.userEmail = accountEmail;
        if (seeded) {
            // The sample lists the newest insertion first.
            const QList<OpenQuestion> all = questions.all();
            // Walking backwards turns the insertions into the server's order: mission goes in
            // first and pro last, so pro ends up at the top.
            for (auto q = all.crbegin(); q != all.crend(); ++q)
                sample->insertQuestion(*q);
        }
        // The old conversation was made for the old model, so it has to go before that model is
        // replaced. A new one is built on the new model further down.
        conversation.reset();
        // Local copies let the factory below own what it needs, so it does not reach back into the
        // fixture when the model asks for a service.
        const std::shared_ptr<SampleCanonService> base = sample;
        const std::shared_ptr<test::ServiceScript> calls = script;
        const QList<Member> members = people.all();
        app = std::make_unique<AppModel>(secrets, defaults,
            [base, calls, members](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                // Each service starts from the same sample with the given key. Updates made
                // through it must show up in the fixture's sample, because stored() reads them
                // there.
                return std::make_shared<QuestionsService>(base->withKey(key), calls, members);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        test::awaited(app->launch());
        app->setSelection(SidebarItem::review(ReviewTab::questions));
        app->refreshOpenQuestions();
        // Without seeds the count is zero from the start, so the members are what this really
        // waits for. A timeout only prints a warning, and the test's own checks then fail on the
        // missing data.
        if (!QTest::qWaitFor([&] { return app->openQuestions().size() == (seeded ? 6 : 0) && !app->members().isEmpty(); }))
            qWarning("the questions never loaded");
    }

    // The model's copy of a question, as the pages get it in the application. It can lag behind
    // the service until the model refreshes; stored() gives the other side.
    OpenQuestion open(const QUuid &id) const
    {
        for (const OpenQuestion &q : app->openQuestions())
            if (q.id == id)
                return q;
        qWarning("no open question with that id");
        return {};
    }
    // Asks the sample directly and not the recording service, so the reading is neither counted
    // nor held by a gate. Dismissed questions are found here too, which the update tests need
    // after the model has dropped them.
    OpenQuestion stored(const QUuid &id)
    {
        for (const OpenQuestion &q : test::awaited(sample->openQuestions(std::nullopt)))
            if (q.id == id)
                return q;
        return {};
    }
    // Calls are counted when they start, so one that is still held by a gate is already included.
    qsizetype updates() const { return script->count(QStringLiteral("updateQuestion")); }

    // Must stay declared before the questions: members are built in this order, and the questions
    // take Mira's and Kari's ids from here.
    People people;
    Questions questions;
    std::shared_ptr<test::ServiceScript> script = std::make_shared<test::ServiceScript>();
};

// Gives the widget a fixed size before showing it, so that wrapping, cutting and clicks work on a
// real layout. A window that never appears only causes a warning, as a helper cannot end the
// calling test.
template <class View>
void show(View &view, QSize size)
{
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qWarning("the view never showed");
}

// isHidden tells only whether a label itself was hidden, so the result does not depend on the list
// being on the screen. The titles come in the order of the list's children.
QStringList sectionTitles(const QWidget &list)
{
    QStringList titles;
    for (const QLabel *label : list.findChildren<QLabel *>(QStringLiteral("questionSection")))
        if (!label->isHidden())
            titles << label->text();
    return titles;
}

QString rowDetail(const SelectableColumn &column, const QUuid &id)
{
    const SelectableRow *row = column.row(id);
    // A row that is not listed gives a marker and a row without details an empty text, so a failed
    // comparison tells the two apart.
    if (!row)
        return QStringLiteral("<not listed>");
    const auto *review = qobject_cast<const ReviewRow *>(row->content());
    return review->detailLabel() ? review->detailLabel()->fullText() : QString();
}

// Separators appear as dashes, so a test can check their place too. A menu for an assigned
// question ends in "---" and "Unassign".
QStringList menuTitles(const QuestionDetailView &page)
{
    QStringList titles;
    for (const QAction *action : page.assignButton()->menu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return titles;
}

// Searches by the visible title. Callers trigger the action directly, so the menu never opens and
// no popup has to be handled.
QAction *menuItem(const QuestionDetailView &page, const QString &title)
{
    for (QAction *action : page.assignButton()->menu()->actions())
        if (action->text() == title)
            return action;
    qWarning("no menu item %s", qPrintable(title));
    return nullptr;
}

// Null counts as not shown, so a test need not know whether the page hides a part or never creates
// it.
bool shown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

// Joins the messages of all channels, so a search finds a text whichever channel carried it.
QString sentToClaude(const test::AppFixture &f)
{
    QStringList sent;
    for (const auto &channel : f.conversationEngine.channels)
        sent += channel->sent;
    return sent.join(u'\n');
}

using IDs = QList<QUuid>;

} // namespace

// Every test builds its own fixture, so no selection, filter or recorded call passes from one to
// the next. The appearance is the exception: it belongs to the whole application, and cleanup()
// resets it.
class TestReviewQuestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Runs after every test and every data row, also after a failure, so a screenshot test
        // that stops while dark cannot colour the tests that follow. Settling then clears leftover
        // events before the next fixture is built.
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    // MARK: The list

    void listsSectionsInTypeOrderAndOpensFirst()
    {
        // The server's order pro, launch, fridays, support, ghost, mission becomes mission, pro,
        // support, launch, fridays. Sections follow the workspace's types, with untyped questions
        // last under General, and within a section the server's order holds: pro stays before
        // support.
        QuestionsFixture f;
        QuestionsListView list(f.environment());
        show(list, {340, 700});
        const Questions &q = f.questions;
        QCOMPARE(sectionTitles(list), (QStringList {u"Mission"_s, u"Products"_s, u"Decisions"_s, u"General"_s}));
        // The keys move as the rows stand, the one of an unknown type left out.
        const IDs order {q.mission.id, q.pro.id, q.support.id, q.launch.id, q.fridays.id};
        QCOMPARE(list.column()->ids(), order);
        // Nothing has been selected yet, so the list opens its first row by itself. The loop
        // therefore starts at 1, with each Down moving exactly one row further, also across a
        // section's edge.
        QTRY_COMPARE(f.app->selectedQuestionID(), std::optional(q.mission.id));
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(list.column(), Qt::Key_Down);
            QCOMPARE(f.app->selectedQuestionID(), std::optional(order.at(i)));
            QVERIFY(list.column()->row(order.at(i))->isSelected());
        }
        QVERIFY(!list.column()->emptyLabel()->isVisible());
        QCOMPARE(list.column()->row(q.support.id)->toolTip(), q.support.question);
    }

    void filter_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("sections");
        // An empty text here means that the empty label must not be visible at all.
        QTest::addColumn<QString>("empty");
        // The header names the filter by the type's plural, while a key without a type gets the
        // general wording "Only one topic".
        QTest::newRow("a type with questions") << true << u"product"_s << u"Only products"_s << QStringList {u"Products"_s}
                                               << QString();
        QTest::newRow("a type without questions") << true << u"tone_of_voice"_s << u"Only tone of voice"_s << QStringList {}
                                                  << u"None on this topic"_s;
        // Its one question has a type the workspace lacks: not listed, yet the list is not empty.
        QTest::newRow("a key no type has") << true << u"warehouse"_s << u"Only one topic"_s << QStringList {} << QString();
        // Same filter as in the first row but nothing seeded: the label then says that nothing
        // waits at all, not that this topic has none.
        QTest::newRow("no questions at all") << false << u"product"_s << u"Only products"_s << QStringList {}
                                             << u"Nothing waiting"_s;
    }
    void filter()
    {
        QFETCH(bool, seeded);
        QFETCH(QString, filter);
        QFETCH(QString, header);
        QFETCH(QStringList, sections);
        QFETCH(QString, empty);
        QuestionsFixture f(QStringLiteral("mira@acme.example"), seeded);
        // Set before the list exists, so this checks that a new list takes over a filter already
        // in the model, not only that it reacts to a change.
        f.app->setQuestionFilter(filter);
        QuestionsListView list(f.environment());
        show(list, {340, 700});
        auto *text = list.findChild<QLabel *>(QStringLiteral("questionFilterText"));
        QVERIFY(shown(text));
        QCOMPARE(text->text(), header);
        QCOMPARE(sectionTitles(list), sections);
        QCOMPARE(list.column()->emptyLabel()->isVisible(), !empty.isEmpty());
        if (!empty.isEmpty())
            QCOMPARE(list.column()->emptyLabel()->text(), empty);
    }

    void showAllClearsTheFilter()
    {
        QuestionsFixture f;
        f.app->setQuestionFilter(QStringLiteral("decision"));
        QuestionsListView list(f.environment());
        show(list, {340, 700});
        // Proves that the filter was in force, since otherwise the full list at the end would say
        // nothing about the button.
        QCOMPARE(sectionTitles(list), QStringList {u"Decisions"_s});
        auto *all = list.findChild<QPushButton *>(QStringLiteral("questionFilterShowAll"));
        QVERIFY(shown(all));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(f.app->questionFilter(), std::nullopt);
        // The model's filter is cleared within the click, but the list may rebuild its rows later,
        // so events are settled before the sections are read.
        test::settleEvents();
        QVERIFY(!shown(list.findChild<QWidget *>(QStringLiteral("questionFilterHeader"))));
        QCOMPARE(sectionTitles(list), (QStringList {u"Mission"_s, u"Products"_s, u"Decisions"_s, u"General"_s}));
    }

    void rowDetails()
    {
        QuestionsFixture f;
        QuestionsListView list(f.environment());
        show(list, {340, 700});
        const Questions &q = f.questions;
        // The assignee's name comes first and the age after it, and the name depends on the
        // members being loaded, which the fixture has waited for.
        QCOMPARE(rowDetail(*list.column(), q.support.id), QStringLiteral("For Kari Nordmann \u00b7 Asked 3 days ago"));
        // Given to somebody the workspace does not know: the age alone.
        QCOMPARE(rowDetail(*list.column(), q.pro.id), QStringLiteral("Asked 2 days ago"));
        QCOMPARE(rowDetail(*list.column(), q.fridays.id), QStringLiteral("Asked yesterday"));
        const auto *privateRow = qobject_cast<ReviewRow *>(list.column()->row(q.launch.id)->content());
        QVERIFY(privateRow->lockLabel());
        // The full text is compared because the title on display may be cut to the row's width.
        QCOMPARE(privateRow->titleLabel()->fullText(), q.launch.question);
    }

    void followsTheModelAndReloadsWhenShown()
    {
        QuestionsFixture f;
        QuestionsListView list(f.environment());
        show(list, {340, 700});
        // A new question reaches the list the next time it is shown.
        OpenQuestion later = question(QStringLiteral("Do we still ship to Iceland?"), QStringLiteral("product"), 0);
        f.sample->insertQuestion(later);
        // Inserting into the sample tells the model nothing. Being shown again is what makes the
        // list ask for the questions, so it is hidden and shown with no explicit refresh.
        list.hide();
        list.show();
        QTRY_VERIFY(list.column()->row(later.id));
        // The members' names follow a reload of the people.
        QList<Member> renamed = f.app->members();
        // Index 1 is Kari, who holds the support question. The row must carry her new name as soon
        // as the model has the members, without a new load of the questions.
        renamed[1].name = QStringLiteral("Kari N.");
        f.app->setMembers(renamed);
        QCOMPARE(rowDetail(*list.column(), f.questions.support.id), QStringLiteral("For Kari N. \u00b7 Asked 3 days ago"));
        // The selection also goes the other way: set in the model, it marks the row without a
        // click or a key.
        f.app->setSelectedQuestionID(f.questions.launch.id);
        QVERIFY(list.column()->row(f.questions.launch.id)->isSelected());
    }

    // MARK: The page's header

    void header_data()
    {
        // Names the question, as the fixture with the real ones does not exist yet when the rows
        // are made; header() looks the name up.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("context");
        QTest::addColumn<bool>("share");
        QTest::addColumn<QString>("assign");
        QTest::newRow("type and field, assigned") << u"support"_s << u"Product \u00b7 Key features"_s << false << false
                                                  << u"For Kari Nordmann"_s;
        QTest::newRow("private with context") << u"launch"_s << u"Decision"_s << true << true << u"For Mira Hansen"_s;
        // An unknown field loses only its own part of the topic, so "Mission" remains. An unknown
        // type, as in the next row, takes the whole topic away together with its icon.
        QTest::newRow("a field the type lacks") << u"mission"_s << u"Mission"_s << false << false << u"Assign"_s;
        QTest::newRow("a type the workspace lacks") << u"ghost"_s << QString() << false << false << u"Assign"_s;
        QTest::newRow("no type") << u"fridays"_s << QString() << false << false << u"Assign"_s;
        QTest::newRow("given to an unknown member") << u"pro"_s << u"Product"_s << false << false << u"Assign"_s;
    }
    void header()
    {
        QFETCH(QString, which);
        QFETCH(QString, topic);
        QFETCH(bool, context);
        QFETCH(bool, share);
        QFETCH(QString, assign);
        QuestionsFixture f;
        const Questions &q = f.questions;
        const QHash<QString, OpenQuestion> byName {{u"support"_s, q.support}, {u"launch"_s, q.launch}, {u"mission"_s, q.mission},
            {u"ghost"_s, q.ghost}, {u"fridays"_s, q.fridays}, {u"pro"_s, q.pro}};
        // The page gets the model's copy, found by id, so it starts from a question the model
        // lists as open. Otherwise it would show itself as answered, which is checked to be absent
        // below.
        QuestionDetailView page(f.environment(), f.open(byName.value(which).id));
        show(page, {760, 700});
        auto *topicLabel = page.findChild<QLabel *>(QStringLiteral("questionTopic"));
        QCOMPARE(shown(topicLabel), !topic.isEmpty());
        QCOMPARE(shown(page.findChild<QLabel *>(QStringLiteral("questionTypeIcon"))), !topic.isEmpty());
        if (!topic.isEmpty())
            QCOMPARE(topicLabel->text(), topic);
        QVERIFY(!shown(page.findChild<QWidget *>(QStringLiteral("questionAnswered"))));
        QCOMPARE(shown(page.findChild<QWidget *>(QStringLiteral("questionContext"))), context);
        // Only launch is private, so it is the only row where sharing is offered.
        QCOMPARE(page.shareButton()->isVisible(), share);
        QCOMPARE(page.assignButton()->text(), assign);
        QVERIFY(page.dismissButton()->isEnabled());
        QVERIFY(!shown(page.findChild<QWidget *>(QStringLiteral("questionError"))));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("questionText"))->toolTip(), byName.value(which).question);
        QCOMPARE(page.windowTitle(), QStringLiteral("Open question"));
    }

    void longTextsAreCutWithTheWholeInTheirTooltip()
    {
        QuestionsFixture f;
        // Only this copy is lengthened; the id stays that of a listed question. The page shows the
        // question it is handed, so the long texts need not be stored anywhere.
        OpenQuestion wordy = f.open(f.questions.launch.id);
        wordy.context = QString(QStringLiteral("The printer wrote again about the date. ")).repeated(20);
        wordy.question = QString(QStringLiteral("Did the launch move? ")).repeated(30);
        QuestionDetailView page(f.environment(), wordy);
        show(page, {420, 700});
        auto *context = page.findChild<ClampedLabel *>(QStringLiteral("questionContext"));
        auto *text = page.findChild<ClampedLabel *>(QStringLiteral("questionText"));
        // The context may take four lines and the question six. With a line spacing of 16 pixels
        // the context must stay under 5 × 16 = 80, which leaves no room for a fifth full line.
        for (auto [label, lines] : {std::pair {context, 4}, std::pair {text, 6}}) {
            QCOMPARE(label->toolTip(), label->fullText());
            QVERIFY(label->text() != label->fullText());
            // No room for a line more.
            QVERIFY(label->height() < (lines + 1) * QFontMetrics(label->font()).lineSpacing());
        }
    }

    void assignMenu_data()
    {
        // The optional type keeps an account without an e-mail apart from one with an empty
        // e-mail.
        QTest::addColumn<std::optional<QString>>("accountEmail");
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("shared: every member") << std::optional<QString>(u"mira@acme.example"_s) << false
                                              << QStringList {u"Mira Hansen"_s, u"Kari Nordmann"_s, u"Ola Berg"_s, u"Per Lund"_s};
        // currentMemberID finds Mira ignoring case; the private list does not.
        QTest::newRow("private, e-mail in another case") << std::optional<QString>(u"mira@acme.example"_s) << true
                                                         << QStringList {};
        QTest::newRow("private, the same e-mail") << std::optional<QString>(u"Mira@Acme.example"_s) << true
                                                  << QStringList {u"Mira Hansen"_s};
        QTest::newRow("private, no e-mail") << std::optional<QString>() << true << QStringList {};
    }
    void assignMenu()
    {
        QFETCH(std::optional<QString>, accountEmail);
        QFETCH(bool, isPrivate);
        QFETCH(QStringList, members);
        QuestionsFixture f(accountEmail);
        // Whenever there is an address, the current member is Mira, even in the row whose private
        // menu is empty. The two lookups differ on letter case, and this check keeps that
        // difference visible.
        if (accountEmail)
            QCOMPARE(f.app->currentMemberID(), std::optional(f.people.mira.id));
        // This question has no assignee, so the menu has no "Unassign" and its titles can be
        // compared with the members alone.
        OpenQuestion shown = f.open(f.questions.fridays.id);
        shown.isPrivate = isPrivate;
        QuestionDetailView page(f.environment(), shown);
        QCOMPARE(menuTitles(page), members);
        // The page is never shown here, so isVisible would be false in any case. isHidden reports
        // whether the page itself hid the button.
        QCOMPARE(page.shareButton()->isHidden(), !isPrivate);
    }

    void unassignFollowsAnAssigneeEvenAnUnknownOne()
    {
        QuestionsFixture f;
        QuestionDetailView unknown(f.environment(), f.open(f.questions.pro.id));
        QCOMPARE(unknown.assignButton()->text(), QStringLiteral("Assign"));
        // Skips the four members. The assignee is unknown, so the button reads "Assign", but the
        // question still has an assignee that can be taken away.
        QCOMPARE(menuTitles(unknown).mid(4), (QStringList {u"---"_s, u"Unassign"_s}));
        QuestionDetailView nobody(f.environment(), f.open(f.questions.fridays.id));
        QVERIFY(!menuTitles(nobody).contains(QStringLiteral("Unassign")));
    }

    // MARK: Updates

    void updates_data()
    {
        QTest::addColumn<QString>("control");
        // The selection stays as long as the question remains open and was not given to somebody
        // else. Taking it oneself, unassigning it and sharing it keep the page open.
        QTest::addColumn<bool>("keepsSelection");
        // The current member is found ignoring the e-mail's case.
        QTest::newRow("assign to oneself") << u"Mira Hansen"_s << true;
        QTest::newRow("assign to another") << u"Ola Berg"_s << false;
        QTest::newRow("unassign") << u"Unassign"_s << true;
        QTest::newRow("share") << u"share"_s << true;
        QTest::newRow("dismiss") << u"dismiss"_s << false;
    }
    void updates()
    {
        QFETCH(QString, control);
        QFETCH(bool, keepsSelection);
        QuestionsFixture f;
        // Only a private question can be shared.
        const QUuid id = control == u"share" ? f.questions.launch.id : f.questions.support.id;
        // The question has to be selected before the update, or the final check could not tell a
        // selection that was cleared from one never made.
        f.app->setSelectedQuestionID(id);
        QuestionDetailView page(f.environment(), f.open(id));
        show(page, {760, 700});
        if (control == u"share")
            QTest::mouseClick(page.shareButton(), Qt::LeftButton);
        else if (control == u"dismiss")
            QTest::mouseClick(page.dismissButton(), Qt::LeftButton);
        else
            menuItem(page, control)->trigger();
        // The count rises when the call starts, so it proves that one call was made, not that it
        // has been answered.
        QTRY_COMPARE(f.updates(), 1);
        // Done once the refreshed list holds the change.
        QTRY_VERIFY(f.app->openQuestions() != f.questions.all()
            && page.dismissButton()->isEnabled() == (control != u"dismiss"));
        // The selection may change only after the refresh, so remaining events run before the
        // result is compared. Without this, a selection cleared late would pass as kept.
        test::settleEvents();
        // Read from the service's store, because a dismissed question is no longer in the model's
        // list.
        const OpenQuestion stored = f.stored(id);
        if (control == u"share")
            QVERIFY(!stored.isPrivate);
        else if (control == u"dismiss")
            QCOMPARE(stored.status, OpenQuestion::Status::dismissed);
        else if (control == u"Unassign")
            QCOMPARE(stored.assigneeID, std::nullopt);
        else
            QCOMPARE(stored.assigneeID, std::optional(control == u"Mira Hansen" ? f.people.mira.id : f.people.ola.id));
        QCOMPARE(f.app->selectedQuestionID(), keepsSelection ? std::optional(id) : std::nullopt);
        QVERIFY(!page.error());
    }

    void assigningWithoutACurrentMemberClearsTheSelection()
    {
        // The address fits no member, so no choice in the menu can be recognised as the user's
        // own. Assigning to Mira, which keeps the selection for her own account, here clears it.
        QuestionsFixture f(QStringLiteral("nobody@elsewhere.example"));
        QCOMPARE(f.app->currentMemberID(), std::nullopt);
        const QUuid id = f.questions.fridays.id;
        f.app->setSelectedQuestionID(id);
        QuestionDetailView page(f.environment(), f.open(id));
        menuItem(page, QStringLiteral("Mira Hansen"))->trigger();
        QTRY_COMPARE(f.app->selectedQuestionID(), std::nullopt);
    }

    // Given to another in the conversation's panel, the question leaves the
    // list and the panel drops its page with the Assign button and its menu;
    // the service answers at once, while the menu still handles the click.
    void assigningInThePanelOutlivesItsPage()
    {
        QuestionsFixture f;
        const QUuid id = f.questions.support.id;
        f.app->setSelectedQuestionID(id);
        ConversationDetailView panel(f.environment());
        show(panel, {1000, 700});
        // The panel builds this page for the selected question and owns it, so the pointer must
        // not be used once the assignment has gone through. The later checks use the panel and the
        // guarded menu pointer.
        auto *page = qobject_cast<QuestionDetailView *>(panel.panelContent());
        QVERIFY(page);
        // QPointer turns null when its object is deleted, which lets the test see that the menu
        // went with its page without touching freed memory.
        const QPointer<QMenu> menu = page->assignButton()->menu();
        // Prepared before the press, because the press may not return until the menu has closed
        // again.
        test::clickWhenOpen(menu, u"Ola Berg"_s);
        // The press opens the menu; the click in it may take the button.
        QTest::mousePress(page->assignButton(), Qt::LeftButton);
        QTRY_COMPARE(f.stored(id).assigneeID, std::optional(f.people.ola.id));
        // Both waits are needed: the panel may let go of its page first and delete it later, and
        // the menu disappears only with that deletion.
        QTRY_VERIFY(!panel.panelContent());
        QTRY_VERIFY(!menu);
        QCOMPARE(f.app->selectedQuestionID(), std::nullopt);
    }

    void anUpdateClearsOnlyTheQuestionStillSelected()
    {
        QuestionsFixture f;
        const QUuid id = f.questions.launch.id;
        f.app->setSelectedQuestionID(id);
        QuestionDetailView page(f.environment(), f.open(id));
        show(page, {760, 700});
        // While the gate is held, the update has started but has no answer. That opens the moment
        // in which the user can select something else.
        test::Gate &gate = f.script->hold(QStringLiteral("updateQuestion"));
        QTest::mouseClick(page.dismissButton(), Qt::LeftButton);
        // Makes sure that the call has reached the gate. Changing the selection earlier would not
        // test an answer that comes late.
        QTRY_COMPARE(gate.waiting(), 1);
        // The user moves on before the server answers.
        f.app->setSelectedQuestionID(f.questions.pro.id);
        gate.open();
        QTRY_COMPARE(f.stored(id).status, OpenQuestion::Status::dismissed);
        QTRY_VERIFY(!page.dismissButton()->isEnabled() && page.isClosed());
        test::settleEvents();
        // The finished update may clear the selection only if its own question still has it. Here
        // launch was dismissed while pro was selected, so pro must remain.
        QCOMPARE(f.app->selectedQuestionID(), std::optional(f.questions.pro.id));
    }

    void aControlSendsItsUpdateOnceAtATime()
    {
        // The account's e-mail as the member has it: the private question is Mira's to take.
        QuestionsFixture f(QStringLiteral("Mira@Acme.example"));
        const QUuid id = f.questions.launch.id;
        f.app->setSelectedQuestionID(id);
        QuestionDetailView page(f.environment(), f.open(id));
        show(page, {760, 700});
        test::Gate &gate = f.script->hold(QStringLiteral("updateQuestion"));
        // The double click and the extra click all fall in the time of the first update, and only
        // the first of them may send anything.
        QTest::mouseDClick(page.dismissButton(), Qt::LeftButton);
        QTest::mouseClick(page.dismissButton(), Qt::LeftButton);
        QAction *mira = menuItem(page, QStringLiteral("Mira Hansen"));
        // Triggered on the action itself, so the second attempt does not depend on whether the
        // disabled button would still open its menu.
        mira->trigger();
        mira->trigger();
        QVERIFY(!page.dismissButton()->isEnabled());
        QVERIFY(!page.assignButton()->isEnabled());
        // Another control's update may run beside them.
        QVERIFY(page.shareButton()->isEnabled());
        QTest::mouseClick(page.shareButton(), Qt::LeftButton);
        // Three calls wait together: one from dismissing, one from assigning and one from sharing.
        // The repeated clicks and the second trigger added none.
        QTRY_COMPARE(gate.waiting(), 3);
        test::settleEvents();
        QCOMPARE(f.updates(), 3);
        gate.open();
        QTRY_COMPARE(f.stored(id).status, OpenQuestion::Status::dismissed);
        QTRY_VERIFY(page.assignButton()->isEnabled());
        // Still three after the gate has opened, so the ignored attempts were dropped and not kept
        // for later.
        QCOMPARE(f.updates(), 3);
    }

    void aFailedUpdateShowsUntilTheNextStarts()
    {
        QuestionsFixture f;
        const QUuid id = f.questions.launch.id;
        f.app->setSelectedQuestionID(id);
        QuestionDetailView page(f.environment(), f.open(id));
        show(page, {760, 700});
        // Each update fails with this conflict until the failures are cleared. Its message has to
        // reach the label, so the test looks for the same sentence there.
        f.script->failures.insert(QStringLiteral("updateQuestion"), WenloError::conflict(QStringLiteral("The question changed meanwhile.")));
        QTest::mouseClick(page.dismissButton(), Qt::LeftButton);
        auto *error = page.findChild<QLabel *>(QStringLiteral("questionErrorText"));
        QTRY_VERIFY(shown(error));
        QVERIFY(error->text().contains(QStringLiteral("The question changed meanwhile.")));
        // A failed dismissal changes nothing: the question stays selected and its button works
        // again, so the user can retry.
        QCOMPARE(f.app->selectedQuestionID(), std::optional(id));
        QVERIFY(page.dismissButton()->isEnabled());
        f.script->failures.clear();
        // Held so that the next checks fall between the start of the update and its answer. The
        // old error must be gone by then, before any success is known.
        test::Gate &gate = f.script->hold(QStringLiteral("updateQuestion"));
        QTest::mouseClick(page.shareButton(), Qt::LeftButton);
        QVERIFY(!shown(error));
        QVERIFY(!page.error());
        gate.open();
        QTRY_VERIFY(!f.stored(id).isPrivate);
        QTRY_VERIFY(page.shareButton()->isEnabled());
    }

    void aQuestionThatLeftTheListShowsAnswered()
    {
        QuestionsFixture f;
        // Taken from the model before the change, so the page keeps showing a question that has
        // since been answered elsewhere.
        const OpenQuestion launch = f.open(f.questions.launch.id);
        QuestionDetailView page(f.environment(), launch);
        show(page, {760, 700});
        auto *answered = page.findChild<QWidget *>(QStringLiteral("questionAnswered"));
        QVERIFY(!shown(answered));
        // Only the status is set.
        QuestionUpdate done;
        done.status = OpenQuestion::Status::answered;
        // Goes straight to the sample, past the model, like an answer given somewhere else. The
        // model learns of it only through the refresh on the next line.
        test::awaited(f.sample->updateQuestion(launch.id, done));
        f.app->refreshOpenQuestions();
        QTRY_VERIFY(shown(answered));
        // Leaving the list switches off dismissing alone; assigning and sharing stay possible.
        QVERIFY(!page.dismissButton()->isEnabled());
        QVERIFY(page.assignButton()->isEnabled());
        QVERIFY(page.shareButton()->isEnabled());
    }

    // MARK: The conversation

    void askingStartsTheTalkOnceAllowed()
    {
        QuestionsFixture f;
        ClaudeAccount account;
        account.email = QStringLiteral("ada@acme.no");
        // Claude Code is ready and signed in, yet the user has not allowed its use. This differs
        // from allowClaude() in the tests below, where no consent is asked for.
        f.claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, account));
        const OpenQuestion launch = f.open(f.questions.launch.id);
        QuestionDetailView page(f.environment(), launch);
        show(page, {760, 700});
        QVERIFY(shown(page.askButton()));
        // Before a talk the transcript has no scroll area but an invitation with the ask button,
        // so the scroll area serves these tests as the sign that a conversation is on display.
        QVERIFY(!page.transcript()->scrollArea());
        QTest::mouseClick(page.askButton(), Qt::LeftButton);
        // Nothing before the user's consent.
        QVERIFY(f.claude->isAsking());
        test::settleEvents();
        // Settling first gives a message sent too early the time to show up. Neither the talk nor
        // a channel may exist until the user agrees.
        QVERIFY(!page.isDiscussing());
        QVERIFY(f.conversationEngine.channels.isEmpty());
        f.claude->accept();
        QVERIFY(page.isDiscussing());
        // The page counts as discussing as soon as consent is given, while the message reaches a
        // channel later, so only this part is awaited.
        QTRY_VERIFY(sentToClaude(f).contains(launch.question));
        // The type's plural name is the subject.
        QVERIFY(sentToClaude(f).contains(QStringLiteral(" about our decisions")));
        QCOMPARE(test::userTexts(*f.conversation), QStringList {u"Let's figure this out: "_s + launch.question});
        // The invitation gives way to the conversation.
        QTRY_VERIFY(page.transcript()->scrollArea());
        // The button is gone from the page and not just hidden, so code that holds on to an
        // earlier pointer must not use it after the talk starts.
        QVERIFY(!page.askButton());
    }

    void theComposerAnswersAndKeepsItsText()
    {
        QuestionsFixture f;
        // Consent is given up front, so sending starts the talk at once and this test deals with
        // the text alone.
        f.allowClaude();
        const OpenQuestion ghost = f.open(f.questions.ghost.id);
        QuestionDetailView page(f.environment(), ghost);
        show(page, {760, 700});
        // The spaces around the text are deliberate: the message must arrive without them, and the
        // composer must be empty after sending.
        page.transcript()->composer()->setText(QStringLiteral("  Spare parts for the old presses.  "));
        page.transcript()->composer()->send(false);
        QVERIFY(page.isDiscussing());
        QTRY_VERIFY(page.transcript()->scrollArea());
        QCOMPARE(test::userTexts(*f.conversation), QStringList {u"Spare parts for the old presses."_s});
        QTRY_VERIFY(sentToClaude(f).contains(QStringLiteral("Spare parts for the old presses.")));
        QCOMPARE(page.transcript()->composer()->text(), QString());
        // A question of a type the workspace lacks names no subject.
        QVERIFY(sentToClaude(f).contains(QStringLiteral("I'm answering an open question:")));

        // A newer copy of the question keeps the talk and the unsent text.
        page.transcript()->composer()->setText(QStringLiteral("And the forklift"));
        // Kept for comparison below. A rebuilt transcript could look the same and still have lost
        // the unsent text and the place in the talk.
        Transcript *talk = page.transcript();
        // Same id with another assignee, as a refresh would deliver it. Because the id is
        // unchanged, the page must update only its header.
        OpenQuestion assigned = ghost;
        assigned.assigneeID = f.people.kari.id;
        page.setQuestion(assigned);
        test::settleEvents();
        QCOMPARE(page.assignButton()->text(), QStringLiteral("For Kari Nordmann"));
        QCOMPARE(page.transcript(), talk);
        QVERIFY(page.transcript()->scrollArea());
        QCOMPARE(page.transcript()->composer()->text(), QStringLiteral("And the forklift"));
    }

    void aReplyAboutSomethingElseHoldsTheTalkBack()
    {
        QuestionsFixture f;
        f.allowClaude();
        // A general conversation that has nothing to do with the question. Its reply stays
        // unfinished until the test calls finishTurn(), so everything until then happens while
        // Claude is busy.
        f.conversation->send(QStringLiteral("What did we decide about pricing?"));
        QTRY_VERIFY(!f.conversation->canSend());
        const OpenQuestion launch = f.open(f.questions.launch.id);
        QuestionDetailView page(f.environment(), launch);
        show(page, {760, 700});
        QVERIFY(!page.transcript()->scrollArea());
        QVERIFY(!page.askButton()->isEnabled());
        // On Review's questions tab, with a conversation under way.
        QVERIFY(shown(page.newConversationNote()));
        page.transcript()->composer()->setText(QStringLiteral("It moved to May."));
        page.transcript()->composer()->send(false);
        // Events are settled so that a message wrongly let through would appear among the user's
        // texts. Only the first one about pricing may be there.
        test::settleEvents();
        QVERIFY(!page.isDiscussing());
        QCOMPARE(test::userTexts(*f.conversation), QStringList {u"What did we decide about pricing?"_s});

        // The note depends on where the page is used: it disappears when the conversation itself
        // is selected and returns with the questions tab, while the talk stays the same.
        f.app->setSelection(SidebarItem::conversation());
        QVERIFY(!shown(page.newConversationNote()));
        f.app->setSelection(SidebarItem::review(ReviewTab::questions));
        QVERIFY(shown(page.newConversationNote()));
        // Ends the running reply, and only that makes the question's own talk possible again.
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(page.askButton()->isEnabled());
    }

    // MARK: Screenshots

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("default") << QSize(1180, 760) << QString();
        // A default QSize is invalid, which screenshots() takes as the request for the smallest
        // width the library allows, at a height of 600.
        QTest::newRow("minimum") << QSize() << QStringLiteral("-minimum");
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QuestionsFixture f;
        f.allowClaude();
        LibraryView library(f.environment());
        library.resize(size.isValid() ? size : QSize(library.minimumSizeHint().width(), 600));
        library.show();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        // Review's questions tab shows the list.
        auto *review = library.findChild<ReviewView *>();
        QVERIFY(review);
        QTRY_VERIFY(review->findChild<QuestionsListView *>());
        QTRY_VERIFY(review->findChild<QuestionsListView *>()->isVisible());
        // Found by object name, so the wait ends on the library's own detail page for a question.
        QTRY_VERIFY(library.findChild<QuestionDetailView *>(QStringLiteral("detail-question")));
        // Takes the current state in light and then in dark, and returns to light so that the next
        // pair starts from the same appearance. The suffix keeps the two window sizes from
        // overwriting each other's pictures.
        const auto both = [&](const QString &name) {
            test::settleEvents();
            test::screenshot(library, name + suffix);
            applyAppearance(Appearance::dark);
            test::screenshot(library, name + suffix + QStringLiteral("-dark"));
            applyAppearance(Appearance::light);
        };
        f.app->setSelectedQuestionID(f.questions.launch.id);
        // The selection changes in the model first and the page follows, so the picture must wait
        // until the page has the new question.
        QTRY_COMPARE(library.findChild<QuestionDetailView *>(QStringLiteral("detail-question"))->question().id,
            f.questions.launch.id);
        both(QStringLiteral("review-questions"));
        // The filter hides the selected question: the list opens its first.
        f.app->setQuestionFilter(QStringLiteral("product"));
        // Launch is a decision and falls outside the product filter. Of the two questions left,
        // pro stands before support and is opened.
        QTRY_COMPARE(f.app->selectedQuestionID(), std::optional(f.questions.pro.id));
        QTRY_COMPARE(library.findChild<QuestionDetailView *>(QStringLiteral("detail-question"))->question().id,
            f.questions.pro.id);
        both(QStringLiteral("review-questions-filtered"));
    }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
WENLO_WIDGET_TEST_MAIN(TestReviewQuestions)
#include "tst_review_questions.moc"
