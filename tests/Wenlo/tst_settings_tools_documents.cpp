// The documents sheet of a connection: it loads once, shows the loading,
// failed, empty or listed state, and tells of each document what became of
// it, how old it is, whether fewer people see it, and where it opens.

#include "ToolsFixture.h"

#include "Common/EmptyStates.h"
#include "Sources/SourceDocumentsSheet.h"

#include <QLabel>
#include <QToolButton>

using namespace wenlo;

namespace {

// Finds a row by its title label and returns that label's direct parent, so the title must sit
// straight in the row widget. The first match wins when two documents share a title. Null comes
// back, with a warning in the log, when no label matches, so a caller has to check before using
// it.
QWidget *documentRow(const SourceDocumentsSheet &sheet, const QString &title)
{
    // The comparison uses fullText(), not the text on screen, because a ClampedLabel may show a
    // long title cut short.
    for (auto *label : sheet.findChildren<ClampedLabel *>(QStringLiteral("documentTitle")))
        if (label->fullText() == title)
            return label->parentWidget();
    qWarning("No document titled %s", qPrintable(title));
    return nullptr;
}

// Builds a document that belongs to the given connection, with a fresh id and a sync time two days
// back in UTC. Address and sensitivity keep their defaults; the tests set the one they are about
// before adding the document to the sample.
SourceDocument document(const Connection &from, const QString &title)
{
    SourceDocument d;
    d.id = QUuid::createUuid();
    d.connectionID = from.id;
    d.title = title;
    d.syncedAt = QDateTime::currentDateTimeUtc().addDays(-2);
    return d;
}

} // namespace

// Tests that need their own connection and documents put them into f.sample before f.connect() and
// before the sheet is built, so that the sheet's single load finds them. The state is then awaited
// with QTRY_COMPARE, since the load finishes in the event loop.
class TestSourceDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, when the fixture and widgets
    // local to it are already destroyed.
    void cleanup() { test::settleEvents(); }

    void loadsOnceAndListsWhatBecameOfEach()
    {
        test::ToolsFixture f;
        f.connect();
        const Connection drive = f.connection(QStringLiteral("Google Drive"));
        // The gate has to be in place before the sheet exists. Otherwise the load could be
        // answered before the loading state is looked at.
        test::Gate &gate = f.script->hold(QStringLiteral("documents"));
        SourceDocumentsSheet sheet(f.environment(), drive);
        sheet.show();
        // One waiter at the gate proves that the request is under way, so the state compared next
        // is the one during the load and not the one before it.
        QTRY_COMPARE(gate.waiting(), 1);
        // Never "Nothing synced yet" while the load runs.
        QCOMPARE(sheet.shownState(), QStringLiteral("loading"));
        gate.open();
        QTRY_COMPARE(sheet.shownState(), QStringLiteral("list"));
        QCOMPARE(sheet.documents().size(), 4);
        // Counted after the list is shown: building the sheet, showing it and filling it took one
        // request together.
        QCOMPARE(f.script->count(QStringLiteral("documents")), 1);
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("documentsTitle"))->text(),
            QStringLiteral("Documents from Google Drive"));

        // The texts are plain char pointers holding UTF-8, which is why the loop converts them
        // with fromUtf8 before comparing.
        struct Expected {
            const char *title;
            const char *status;
            bool accent;
            bool lock;
            bool link;
            const char *age;
        };
        // The four documents differ in one respect or another: the accent goes with "New" alone,
        // the lock with the board minutes, and the supplier terms have no link. The long title
        // also checks that a row is found by its full text.
        const Expected expected[] = {
            {"Onboarding handbook", "New", true, false, true, "2 hours ago"},
            // No modification time: its sync's age.
            {"Price list 2026 for resellers, wholesale customers and the web shop, with volume discounts", "Drafted",
                false, false, true, "1 hour ago"},
            {"Board minutes March", "Ignored", false, true, true, "last week"},
            {"Old supplier terms", "Drafted", false, false, false, "3 days ago"},
        };
        for (const Expected &e : expected) {
            QWidget *row = documentRow(sheet, QString::fromUtf8(e.title));
            // QVERIFY leaves the test on a null row, so the lookups below don't dereference it.
            QVERIFY(row);
            auto *status = row->findChild<QLabel *>(QStringLiteral("documentStatus"));
            QCOMPARE(status->text(), QString::fromUtf8(e.status));
            // The accent is read from the palette role instead of a colour value, so the check
            // holds whatever the palette's colours are.
            QCOMPARE(status->foregroundRole() == QPalette::Link, e.accent);
            QCOMPARE(row->findChild<QLabel *>(QStringLiteral("documentAge"))->text(), QString::fromUtf8(e.age));
            auto *lock = row->findChild<QLabel *>(QStringLiteral("documentLock"));
            // The lock and the link are expected to be absent from a row that lacks them, not
            // merely hidden, so finding the child is the whole test.
            QCOMPARE(lock != nullptr, e.lock);
            if (lock)
                QCOMPARE(lock->toolTip(),
                    QStringLiteral("Only admins and owners see it: it's shared with fewer people in Google Drive"));
            QCOMPARE(row->findChild<QToolButton *>(QStringLiteral("documentLink")) != nullptr, e.link);
        }
        QWidget *first = documentRow(sheet, QStringLiteral("Onboarding handbook"));
        auto *link = first->findChild<QToolButton *>(QStringLiteral("documentLink"));
        QCOMPARE(link->toolTip(), QStringLiteral("Open in Google Drive"));
        // The fake desktop records the address instead of opening a browser.
        link->click();
        QCOMPARE(f.desktop.urls.size(), 1);
        QCOMPARE(f.desktop.urls.first().host(), QStringLiteral("drive.example.com"));
    }

    // A restricted document is marked only where its connection is seen by more people.
    void theLockMarksOnlyFewerPeople_data()
    {
        // The document is restricted in all three rows and the connection's sensitivity varies.
        // Under a public or internal connection fewer people see the document, so it is locked;
        // under a restricted one the audience is the same and a lock would say nothing new.
        QTest::addColumn<Sensitivity>("connection");
        QTest::addColumn<bool>("lock");
        QTest::newRow("public") << Sensitivity::public_ << true;
        QTest::newRow("internal") << Sensitivity::internal << true;
        QTest::newRow("restricted") << Sensitivity::restricted << false;
    }

    void theLockMarksOnlyFewerPeople()
    {
        QFETCH(Sensitivity, connection);
        QFETCH(bool, lock);
        test::ToolsFixture f;
        Connection site;
        site.id = QUuid::createUuid();
        site.kind = QStringLiteral("web_pages");
        site.name = QStringLiteral("Web pages");
        site.sensitivity = connection;
        f.sample.addConnection(site);
        SourceDocument secret = document(site, QStringLiteral("Salaries"));
        secret.sensitivity = Sensitivity::restricted;
        f.sample.addDocument(secret);
        f.connect();
        SourceDocumentsSheet sheet(f.environment(), site);
        sheet.show();
        QTRY_COMPARE(sheet.shownState(), QStringLiteral("list"));
        // The connection is new and holds this one document, so a search through the whole sheet
        // can find no other document's lock.
        QCOMPARE(sheet.findChild<QLabel *>(QStringLiteral("documentLock")) != nullptr, lock);
    }

    // Only web pages are offered as links: anything else would not open.
    void onlyWebAddressesAreLinks_data()
    {
        // The scheme decides: http and https give a link button, javascript and file give none.
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("link");
        QTest::newRow("https") << QUrl(QStringLiteral("https://shop.example.com/p/1")) << true;
        QTest::newRow("http") << QUrl(QStringLiteral("http://intranet.example.com/p/1")) << true;
        QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("file") << QUrl(QStringLiteral("file:///home/mira/notes.txt")) << false;
    }

    void onlyWebAddressesAreLinks()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, link);
        test::ToolsFixture f;
        Connection site;
        site.id = QUuid::createUuid();
        site.kind = QStringLiteral("web_pages");
        site.name = QStringLiteral("Web pages");
        f.sample.addConnection(site);
        SourceDocument page = document(site, QStringLiteral("A page"));
        page.url = url;
        f.sample.addDocument(page);
        f.connect();
        SourceDocumentsSheet sheet(f.environment(), site);
        sheet.show();
        QTRY_COMPARE(sheet.shownState(), QStringLiteral("list"));
        auto *button = sheet.findChild<QToolButton *>(QStringLiteral("documentLink"));
        QCOMPARE(button != nullptr, link);
        if (button)
            button->click();
        // Comparing the whole list checks that an offered address reaches the desktop once and
        // unchanged, and that a refused one opens nothing.
        QCOMPARE(f.desktop.urls, link ? QList<QUrl> {url} : QList<QUrl> {});
    }

    void emptyAndFailedLoads()
    {
        test::ToolsFixture f;
        f.connect();
        const Connection shop = f.connection(QStringLiteral("Mystore"));
        {
            // This sheet lives in its own block, so it is gone before the failure is scripted. The
            // failure then meets the load of a second, fresh sheet for the same connection.
            SourceDocumentsSheet sheet(f.environment(), shop);
            sheet.show();
            QTRY_COMPARE(sheet.shownState(), QStringLiteral("empty"));
            auto *empty = sheet.findChild<UnavailableState *>(QStringLiteral("documentsEmpty"));
            QCOMPARE(empty->titleLabel()->text(), QStringLiteral("Nothing synced yet"));
            QCOMPARE(empty->messageLabel()->text(), QStringLiteral("Documents appear here after the next sync."));
        }
        f.script->failures.insert(QStringLiteral("documents"), WenloError::unreachable(QStringLiteral("No answer.")));
        SourceDocumentsSheet sheet(f.environment(), shop);
        sheet.show();
        QTRY_COMPARE(sheet.shownState(), QStringLiteral("failed"));
        auto *failed = sheet.findChild<UnavailableState *>(QStringLiteral("documentsFailed"));
        QCOMPARE(failed->titleLabel()->text(), QStringLiteral("Couldn't load documents"));
        // The wording of the reason is left open here; it just has to be there and be visible
        // under the title.
        QVERIFY(!failed->messageLabel()->text().isEmpty());
        QVERIFY(failed->messageLabel()->isVisible());
        QVERIFY(sheet.documents().isEmpty());
    }

    // Return closes the sheet; a load still running ends with it.
    void returnCloses()
    {
        test::ToolsFixture f;
        f.connect();
        QWidget window;
        window.show();
        test::Gate &gate = f.script->hold(QStringLiteral("documents"));
        // The sheet is on the heap because closing deletes it. The QPointer turns null at that
        // moment, which is how the test sees the deletion; a plain pointer would be left dangling.
        QPointer<SourceDocumentsSheet> sheet = new SourceDocumentsSheet(f.environment(),
            f.connection(QStringLiteral("Google Drive")), &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        QTRY_COMPARE(gate.waiting(), 1);
        QTest::keyClick(sheet, Qt::Key_Return);
        // WA_DeleteOnClose deletes through the event loop, so the pointer is polled instead of
        // being checked straight after the key press.
        QTRY_VERIFY(!sheet);
        // The held answer is released after the sheet is gone. Settling the events gives a late
        // reply its chance to arrive, so one that still touched the sheet would show up here.
        gate.open();
        test::settleEvents();
    }

    void screenshots()
    {
        test::ToolsFixture f;
        f.connect();
        test::inBothAppearances([&](const QString &appearance) {
            // Both sheets are built anew for each appearance, and their final state is awaited
            // before the picture, so the loading state isn't captured by accident.
            SourceDocumentsSheet sheet(f.environment(), f.connection(QStringLiteral("Google Drive")));
            sheet.show();
            QTRY_COMPARE(sheet.shownState(), QStringLiteral("list"));
            test::screenshot(sheet, QStringLiteral("source-documents-%1").arg(appearance));
            SourceDocumentsSheet empty(f.environment(), f.connection(QStringLiteral("Mystore")));
            empty.show();
            QTRY_COMPARE(empty.shownState(), QStringLiteral("empty"));
            test::screenshot(empty, QStringLiteral("source-documents-empty-%1").arg(appearance));
        });
    }
};

WENLO_WIDGET_TEST_MAIN(TestSourceDocuments)
#include "tst_settings_tools_documents.moc"
