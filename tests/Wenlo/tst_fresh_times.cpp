// Relative times on the screens move on while the screen stays open: a date
// shown as "seconds ago" reads "1 minute ago" a little later, without the
// screen being loaded again.

#include "ToolsFixture.h"

#include "Business/RecordCard.h"
#include "Common/EmptyStates.h"
#include "Common/FreshTimes.h"
#include "Review/ActionsView.h"
#include "Sources/SourceDocumentsSheet.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace wenlo;

namespace {

// A screen showing one date, and how to read the words of that date.
struct Shown {
    std::unique_ptr<QWidget> screen;
    std::function<QString()> text;
};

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
    [&] { QTRY_COMPARE(f.model->actions().size(), 1); }();
    auto list = std::make_unique<ActionListView>(f.environment());
    const ClampedLabel *detail = list->findChild<ClampedLabel *>(QStringLiteral("rowDetail"));
    return {std::move(list), [detail] { return detail ? detail->fullText() : QString(); }};
}

Shown documentList(test::ToolsFixture &f, const QDateTime &when)
{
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
                const QWidget *row = shown->findChild<QWidget *>(
                    QStringLiteral("document-%1").arg(id.toString(QUuid::WithoutBraces)));
                const QLabel *label = row ? row->findChild<QLabel *>(QStringLiteral("documentAge")) : nullptr;
                return label ? label->text() : QString();
            }};
}

Shown recordCard(test::ToolsFixture &f, const QDateTime &when)
{
    BusinessRecord record;
    record.id = QUuid::createUuid();
    record.system = QStringLiteral("Fiken");
    record.sourceObject = QStringLiteral("Customer");
    record.externalID = QStringLiteral("1042");
    record.updatedAt = when;
    auto card = std::make_unique<RecordCard>(&f.links, record, std::nullopt, false);
    const QLabel *subtitle = card->findChild<QLabel *>(QStringLiteral("recordSubtitle"));
    return {std::move(card), [subtitle] { return subtitle->text(); }};
}

} // namespace

class TestFreshTimes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        setRelativeTimeInterval(std::chrono::seconds(15));
        test::settleEvents();
    }

    void theTimeMovesOnWhileShown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("action in the review list") << QStringLiteral("actions");
        QTest::newRow("document of a tool") << QStringLiteral("documents");
        QTest::newRow("record of a business object") << QStringLiteral("record");
    }

    void theTimeMovesOnWhileShown()
    {
        QFETCH(QString, screen);
        test::ToolsFixture f;
        setRelativeTimeInterval(std::chrono::milliseconds(50));
        const QDateTime when = QDateTime::currentDateTimeUtc().addSecs(-58);
        Shown shown = screen == u"actions" ? actionList(f, when)
            : screen == u"documents"        ? documentList(f, when)
                                            : recordCard(f, when);
        shown.screen->resize(600, 400);
        shown.screen->show();
        QTRY_VERIFY(shown.text().endsWith(QStringLiteral("seconds ago")));
        const qsizetype asked = f.script->calls.size();
        QTRY_VERIFY_WITH_TIMEOUT(shown.text().endsWith(QStringLiteral("1 minute ago")), 10000);
        // Only the words moved on: nothing was asked of the server again.
        QCOMPARE(f.script->calls.size(), asked);
    }
};

QTEST_MAIN(TestFreshTimes)
#include "tst_fresh_times.moc"
