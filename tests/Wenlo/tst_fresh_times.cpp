// Relative times on the screens move on while the screen stays open: a date
// shown as "seconds ago" reads "1 minute ago" a little later, without the
// screen being loaded again.

#include "ToolsFixture.h"
#include "WidgetTesting.h"

#include "Business/RecordCard.h"
#include "Common/EmptyStates.h"
#include "Common/FreshTimes.h"
#include "Common/ReviewRow.h"
#include "Review/ActionsView.h"
#include "Review/QuestionsView.h"
#include "Settings/MembersSettingsView.h"
#include "Settings/SettingsRow.h"
#include "Sources/SourceDocumentsSheet.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace wenlo;

namespace {

// A screen showing one date, and how to read the words of that date.
struct Shown {
    // Owns the widgets that text reads from.
    std::unique_ptr<QWidget> screen;
    // Holds plain pointers into screen, so it may be called only while the screen lives.
    std::function<QString()> text;
};

// The detail line of the review row titled `title`.
QString reviewDetail(const QWidget *screen, const QString &title)
{
    // Compares the full text, since a narrow row may display a shortened title. With no such row,
    // or one without a detail line, the result is empty, which a retrying check simply treats as
    // not there yet.
    for (const ReviewRow *row : screen->findChildren<ReviewRow *>())
        if (row->titleLabel()->fullText() == title && row->detailLabel())
            return row->detailLabel()->fullText();
    return {};
}

// The helpers from here on each put one item dated `when` on a different screen. This one stores
// the action before connecting and waits for the model to have it, so the list is built with its
// row in place.
Shown actionList(test::ToolsFixture &f, const QDateTime &when)
{
    ActionProposal action;
    action.id = QUuid::createUuid();
    EmailPreview email;
    email.proposalID = action.id;
    email.to = {QStringLiteral("kari@kafe.example")};
    email.subject = QStringLiteral("The order");
    action.content = ActionProposal::Content::email(email);
    action.createdAt = when;
    f.sample.addAction(action);
    f.connect();
    f.model->refreshActions();
    // On failure the macro leaves with a bare return, which a function returning Shown can't
    // contain, so it runs inside a lambda that returns nothing.
    [&] { QTRY_COMPARE(f.model->actions().size(), 1); }();
    auto list = std::make_unique<ActionListView>(f.environment());
    // The plain pointer is taken before the unique_ptr is moved into the result. Moving passes on
    // ownership and leaves the widget where it is, so the pointer stays good.
    const QWidget *shown = list.get();
    return {std::move(list), [shown, title = action.title()] { return reviewDetail(shown, title); }};
}

Shown questionList(test::ToolsFixture &f, const QDateTime &when)
{
    OpenQuestion question;
    question.id = QUuid::createUuid();
    question.question = QStringLiteral("When does the café close on Sundays?");
    question.createdAt = when;
    f.sample.insertQuestion(question);
    f.connect();
    auto list = std::make_unique<QuestionsListView>(f.environment());
    const QWidget *shown = list.get();
    // The title is copied into the closure because `question` ends with this function.
    return {std::move(list), [shown, title = question.question] { return reviewDetail(shown, title); }};
}

Shown keyList(test::ToolsFixture &f, const QDateTime &when)
{
    f.sample.addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Till"), std::nullopt, Role::viewer, when, false,
        APIKey::Kind::key});
    f.connect();
    auto view = std::make_unique<MembersSettingsView>(f.environment());
    const QWidget *shown = view.get();
    return {std::move(view), [shown] {
                // Searches for the row on each call, so the reader still works if the view
                // replaces its rows while the time moves on.
                for (const SettingsRow *row : shown->findChildren<SettingsRow *>(QStringLiteral("keyRow")))
                    if (row->property("keyName").toString() == u"Till")
                        return row->detailLabel()->text();
                return QString();
            }};
}

Shown documentList(test::ToolsFixture &f, const QDateTime &when)
{
    // Connects first, unlike the lists above: the document needs the id of a connection that is
    // looked up here. It still has to be added before the sheet is made.
    f.connect();
    const Connection drive = f.connection(QStringLiteral("Google Drive"));
    SourceDocument document;
    document.id = QUuid::createUuid();
    document.connectionID = drive.id;
    document.title = QStringLiteral("Opening hours");
    document.syncedAt = when;
    f.sample.addDocument(document);
    auto sheet = std::make_unique<SourceDocumentsSheet>(f.environment(), drive);
    SourceDocumentsSheet *shown = sheet.get();
    return {std::move(sheet), [shown, id = document.id] {
                // The row is named by the document's id without braces, and the age label is
                // sought inside that row. Until both exist the text is empty, and the caller's
                // retry goes on.
                const QWidget *row = shown->findChild<QWidget *>(
                    QStringLiteral("document-%1").arg(id.toString(QUuid::WithoutBraces)));
                const QLabel *label = row ? row->findChild<QLabel *>(QStringLiteral("documentAge")) : nullptr;
                return label ? label->text() : QString();
            }};
}

// The card takes its record directly, so nothing is connected or stored for it.
Shown recordCard(test::ToolsFixture &f, const QDateTime &when)
{
    BusinessRecord record;
    record.id = QUuid::createUuid();
    record.system = QStringLiteral("Fiken");
    record.sourceObject = QStringLiteral("Customer");
    record.externalID = QStringLiteral("1042");
    record.updatedAt = when;
    auto card = std::make_unique<RecordCard>(&f.links, record, std::nullopt, false);
    // The label is looked up once and kept, so the card has to change the text of this same label
    // as time passes and may not put a new one in its place.
    const QLabel *subtitle = card->findChild<QLabel *>(QStringLiteral("recordSubtitle"));
    return {std::move(card), [subtitle] { return subtitle->text(); }};
}

} // namespace

class TestFreshTimes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row of the table. The interval is a global setting, so the short one used by
    // the test is taken back here, even when the test stopped early.
    void cleanup()
    {
        setRelativeTimeInterval(std::chrono::seconds(15));
        test::settleEvents();
    }

    void theTimeMovesOnWhileShown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("action in the review list") << QStringLiteral("actions");
        QTest::newRow("question in the review list") << QStringLiteral("questions");
        QTest::newRow("key in the members tab") << QStringLiteral("keys");
        QTest::newRow("document of a tool") << QStringLiteral("documents");
        QTest::newRow("record of a business object") << QStringLiteral("record");
    }

    void theTimeMovesOnWhileShown()
    {
        QFETCH(QString, screen);
        test::ToolsFixture f;
        // Set before the screen is made, so that its times are renewed every 50 ms instead of
        // every 15 seconds.
        setRelativeTimeInterval(std::chrono::milliseconds(50));
        // 58 seconds ago leaves about two seconds in which the screen can be built and still say
        // "seconds ago". After that the age passes 60 seconds and the words must change, which
        // keeps the real waiting short.
        const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-58);
        // The name from the table picks the screen; anything but the first four gives the record
        // card. The result is declared after the fixture, so the screen is destroyed before the
        // fixture it draws on.
        Shown shown = screen == u"actions" ? actionList(f, when)
            : screen == u"questions"        ? questionList(f, when)
            : screen == u"keys"             ? keyList(f, when)
            : screen == u"documents"        ? documentList(f, when)
                                            : recordCard(f, when);
        shown.screen->resize(600, 400);
        shown.screen->show();
        QTRY_VERIFY(shown.text().endsWith(QStringLiteral("seconds ago")));
        // Counted once the first words are visible, when the screen's own loading has been done,
        // so any later call would come from the passing of time.
        const qsizetype asked = f.script->calls.size();
        // The limit of ten seconds is generous: about two are needed for the age to reach a
        // minute.
        QTRY_VERIFY_WITH_TIMEOUT(shown.text().endsWith(QStringLiteral("1 minute ago")), 10000);
        // Only the words moved on: nothing was asked of the server again.
        QCOMPARE(f.script->calls.size(), asked);
    }
};

WENLO_WIDGET_TEST_MAIN(TestFreshTimes)
#include "tst_fresh_times.moc"
