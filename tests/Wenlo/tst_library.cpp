/*
 * Drives the library window, its sidebar, its pages and the workspace footer with clicks, keys and
 * model changes, and checks that widgets and app model agree. A test that needs a model builds its
 * own fixture and hands the fixture's environment to the widgets, so a change on the model shows
 * up in them and a click can be read back from the model. Much of this arrives through the event
 * loop: the QTRY checks wait for something to happen, while settling events before a plain check
 * shows that nothing did. Appearance is application-wide state, so a test that turns it dark turns
 * it light again.
 */
#include "AppFixture.h"
#include "RecordedAppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Business/GraphProposalView.h"
#include "Common/Appearance.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Library/LibraryView.h"
#include "Library/NewWorkspaceSheet.h"
#include "Library/SidebarView.h"
#include "Library/WorkspaceFooter.h"
#include "Review/ReviewView.h"
#include "SignIn/NewWorkspaceFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// A signed-in model over the sample workspace.
struct Library : test::AppFixture {
    // Waits until the model is signed in, so that a test body can dereference the account and the
    // selection straight away.
    Library()
    {
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }
};

using Case = SidebarItem::Case;

// The fixed rows' items; Review stands for any of its tabs.
SidebarItem fixedRow(int itemCase)
{
    // The row's case travels through the test data as an int and is cast back here. Whatever is
    // not listed falls to the knowledge row, so a new fixed row needs its own case.
    switch (Case(itemCase)) {
    case Case::today: return SidebarItem::today();
    case Case::conversation: return SidebarItem::conversation();
    case Case::review: return SidebarItem::review(ReviewTab::drafts);
    default: return SidebarItem::health();
    }
}

// The library at the main window's size, shown and active as a user has it.
struct ActiveLibrary {
    // Tests that send keys to the application's focus widget need an active window, since Qt
    // reports no focus widget without one.
    explicit ActiveLibrary(Environment env) : view(std::move(env))
    {
        view.resize(1180, 760);
        view.show();
        view.activateWindow();
        // Only warns, because a constructor cannot end the test. The test's own focus checks then
        // decide, and this line in the log explains their failure.
        if (!QTest::qWaitForWindowActive(&view))
            qWarning("the library never became active");
    }
    LibraryView view;
};

} // namespace

// QTest runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the rows for the test of the same name, which then runs once per row with freshly built
// locals.
class TestLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, when the locals of the test are already destroyed.
    // Events they left behind are dealt with here and not in the middle of the next test.
    void cleanup() { test::settleEvents(); }

    // The stored text lists the sections that differ from their default, one per line, not the
    // open ones. "Goals and routines" is open by default, so its name in the text means closed,
    // while "Library" in the text means open.
    void sectionExpansionIsStored()
    {
        using namespace Sidebar;
        QVERIFY(isExpanded({}, QStringLiteral("Goals and routines")));
        for (const char *key : {"Identity", "Market", "Organization", "Other", "Business data", "Library"})
            QVERIFY(!isExpanded({}, QString::fromLatin1(key)));
        // Closing the section that is open by default writes its name; opening it again, in the
        // next check, takes the name out and leaves an empty text.
        QCOMPARE(setExpanded({}, QStringLiteral("Goals and routines"), false), QStringLiteral("Goals and routines"));
        QCOMPARE(setExpanded(QStringLiteral("Goals and routines"), QStringLiteral("Goals and routines"), true), QString());
        QString text = setExpanded({}, QStringLiteral("Library"), true);
        text = setExpanded(text, QStringLiteral("Identity"), true);
        // Names are appended in the order they were toggled, and removing the first must not leave
        // an empty line behind.
        QCOMPARE(text, QStringLiteral("Library\nIdentity"));
        QCOMPARE(setExpanded(text, QStringLiteral("Library"), false), QStringLiteral("Identity"));
        // Empty lines and unknown pieces: read as absent, kept on write.
        const QString messy = QStringLiteral("\n\nStale\n\nLibrary\n");
        QVERIFY(isExpanded(messy, QStringLiteral("Library")));
        // Of the six pieces between the line breaks the four empty ones drop out. "Stale" keeps
        // its place although it is none of the sections above, and the new name goes to the end.
        QCOMPARE(setExpanded(messy, QStringLiteral("Identity"), true), QStringLiteral("Stale\nLibrary\nIdentity"));
    }

    void badges_data()
    {
        QTest::addColumn<qint64>("waiting");
        QTest::addColumn<bool>("many");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << qint64(0) << false << QString();
        QTest::newRow("seven") << qint64(7) << false << QStringLiteral("7");
        QTest::newRow("seven of many") << qint64(7) << true << QStringLiteral("7+");
        // Guards against a number formatted for the locale, which could come out as 1,234.
        QTest::newRow("no grouping") << qint64(1234) << false << QStringLiteral("1234");
    }

    void badges()
    {
        QFETCH(qint64, waiting);
        QFETCH(bool, many);
        QFETCH(QString, badge);
        // A missing badge is turned into an empty string, so that the "none" row can share this
        // comparison with the rows that expect a text.
        QCOMPARE(reviewBadge(waiting, many).value_or(QString()), badge);
        // These checks do not depend on the data row. The first half of the pair is the optional
        // badge, cut off at 99, and the second is a sentence that is there even when nothing is
        // new.
        QCOMPARE(Sidebar::knowledgeBadge(3).first.value_or(QString()), QStringLiteral("3 new"));
        QCOMPARE(Sidebar::knowledgeBadge(100).first.value_or(QString()), QStringLiteral("99+ new"));
        QVERIFY(!Sidebar::knowledgeBadge(0).first);
        QCOMPARE(Sidebar::knowledgeBadge(0).second, QStringLiteral("What your knowledge covers and what's missing"));
    }

    // A change of the model that leaves the shown page's key alone builds no
    // page: nothing is loaded from the server for it, and the page stays.
    void aModelChangeLoadsNoPage_data()
    {
        QTest::addColumn<QString>("page");
        // Four of these are the object names of the pages and are compared as such. "proposal" is
        // only a label of this test, and that page is recognised by its class instead.
        for (const char *page : {"page-today", "page-knowledge", "detail-entry", "proposal", "detail-match-group"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    // Brings up the page, waits until its own calls to the server have stopped, forgets them, and
    // then changes the open questions. An empty call list and an unchanged page pointer together
    // show that nothing was loaded or rebuilt.
    void aModelChangeLoadsNoPage()
    {
        QFETCH(QString, page);
        test::RecordedAppFixture f;
        f.launch();
        AppModel &app = *f.app;
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        if (page == u"page-today") {
            app.setSelection(SidebarItem::today());
        } else if (page == u"page-knowledge") {
            app.setSelection(SidebarItem::health());
        } else if (page == u"detail-entry") {
            app.setSelection(SidebarItem::all());
            // The entries arrive after the selection is made, and first() must not be called on an
            // empty list.
            QTRY_VERIFY(!app.entities().isEmpty());
            app.setSelectedEntityID(app.entities().first().id);
        } else {
            app.openReview(ReviewTab::matches);
            // Match groups and graph proposals are both reached through the matches tab and
            // selected through the same property. Only the list that supplies the id decides which
            // detail page appears.
            const bool merge = page == u"detail-match-group";
            QTRY_VERIFY(merge ? !app.matchGroups().isEmpty() : !app.graphProposals().isEmpty());
            app.setSelectedProposalID(merge ? app.matchGroups().first().id : app.graphProposals().first().id);
        }
        // The page may be null while it is being replaced, so the pointer is tested before its
        // name or class is read.
        const auto shows = [&] {
            QWidget *shown = library.page();
            return shown && (page == u"proposal" ? qobject_cast<GraphProposalDetailView *>(shown) != nullptr
                                                 : shown->objectName() == page);
        };
        QTRY_VERIFY(shows());
        // Kept only to compare identity at the end. A page of the same kind built anew would have
        // the same name but not this address.
        QWidget *shown = library.page();
        // The page's own loads end first.
        qsizetype calls = -1;
        // Goes round until a full pass of settling and 50 ms of waiting adds no call. Starting
        // from -1 forces at least one pass: with 3 calls recorded the first pass notes 3, and the
        // loop ends only if there are still 3 afterwards.
        while (calls != f.script->calls.size()) {
            calls = f.script->calls.size();
            test::settleEvents();
            QTest::qWait(50);
        }
        f.script->calls.clear();

        OpenQuestion question;
        question.id = QUuid::createUuid();
        question.question = QStringLiteral("Who signs the contracts?");
        // Appends to the present list, so the model really changes while the selection, and with
        // it the page's key, stays as it was.
        app.setOpenQuestions(app.openQuestions() + QList<OpenQuestion> {question});
        // A QTRY check would pass at once here, because the list has just been cleared. The wait
        // between two rounds of settling gives an unwanted load the time to show itself.
        test::settleEvents();
        QTest::qWait(50);
        test::settleEvents();
        QCOMPARE(f.script->calls, QStringList());
        QCOMPARE(library.page(), shown);
    }

    // Walks from the first page through the keyboard and the mouse to the list of entries, taking
    // screenshots on the way. The steps build on each other: the arrow keys start from Today, and
    // the row of all entries can be clicked only after its section is opened.
    void libraryOnTheSampleWorkspace()
    {
        Library f;
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QTRY_VERIFY(library.page());
        // Today is a full page beside the sidebar.
        QCOMPARE(library.layoutShown(), LibraryView::Layout::twoColumns);
        QCOMPARE(library.page()->objectName(), QStringLiteral("page-today"));
        SidebarView *sidebar = library.sidebar();
        // A row can be missing until the sidebar has built its rows. It is looked up by item each
        // time and not kept, since the sidebar can rebuild its rows and a kept pointer would then
        // dangle.
        QTRY_VERIFY(sidebar->row(SidebarItem::today()));
        QVERIFY(sidebar->row(SidebarItem::today())->isChosen());
        test::screenshot(library, QStringLiteral("library-today"));

        // The arrow keys walk the rows; Up on Today stays.
        sidebar->setFocus();
        QTest::keyClick(sidebar, Qt::Key_Up);
        // The selection on the model changes within the key press, so no waiting is needed here;
        // the page below follows later.
        QCOMPARE(*f.app->selection(), SidebarItem::today());
        QTest::keyClick(sidebar, Qt::Key_Down);
        QCOMPARE(*f.app->selection(), SidebarItem::conversation());
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("page-conversation"));

        // All entries: three columns, the entry prompt.
        QTest::mouseClick(test::child<QToolButton>(*sidebar, "section-Library"), Qt::LeftButton);
        QTRY_VERIFY(sidebar->row(SidebarItem::all()) && sidebar->row(SidebarItem::all())->isVisible());
        QTest::mouseClick(sidebar->row(SidebarItem::all()), Qt::LeftButton);
        QTRY_COMPARE(library.layoutShown(), LibraryView::Layout::threeColumns);
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("detail-choose-entry"));
        // Opening the section is also saved to the settings. The text holds just this name,
        // because Library is now the one section away from its default.
        QCOMPARE(f.defaults.value(Sidebar::toggledKey()).toString(), QStringLiteral("Library"));
        // A section header shows where the keyboard is.
        QTRY_VERIFY(sidebar->findChild<QToolButton *>(QStringLiteral("section-Library")));
        // The reason for the focus tells the header that it came from the keyboard, which is the
        // state the screenshot is meant to record.
        sidebar->findChild<QToolButton *>(QStringLiteral("section-Library"))->setFocus(Qt::TabFocusReason);
        test::screenshot(library, QStringLiteral("library-section-focus"));
        test::screenshot(library, QStringLiteral("library-all-entries"));
        applyAppearance(Appearance::dark);
        test::screenshot(library, QStringLiteral("library-all-entries-dark"));
        // The appearance belongs to the application and not to this window, so without this line
        // later tests would start dark.
        applyAppearance(Appearance::light);
    }

    // Chooses a Review tab first and empties its list afterwards, so the empty page has to appear
    // in answer to the model change and not merely on opening the tab.
    void reviewDetailStates()
    {
        Library f;
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        f.app->setSelection(SidebarItem::review(ReviewTab::questions));
        f.app->setOpenQuestions({});
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("detail-no-questions"));
        f.app->setSelection(SidebarItem::review(ReviewTab::actions));
        f.app->setActions({});
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("detail-no-actions"));
        QCOMPARE(library.contentColumn()->minimumWidth(), 320);
        // The Review row stays chosen on every tab; clicking it keeps the tab.
        QTRY_VERIFY(library.sidebar()->row(SidebarItem::review(ReviewTab::drafts))->isChosen());
        QTest::mouseClick(library.sidebar()->row(SidebarItem::review(ReviewTab::drafts)), Qt::LeftButton);
        // A click that simply selected the row's own item would move the user from actions to
        // another tab.
        QCOMPARE(*f.app->selection(), SidebarItem::review(ReviewTab::actions));
    }

    // Takes one type through its states by editing a copy of the coverage and setting it back. No
    // entries and nothing pending gives the invitation, and a single pending item is enough for
    // the list.
    void emptyTypeInvitesAndSingletonsGetTheirPage()
    {
        Library f;
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QList<TypeCoverage> coverage = f.app->coverage();
        for (TypeCoverage &row : coverage)
            if (row.typeKey == u"decision")
                row.entries = 0, row.pending = 0;
        f.app->setCoverage(coverage);
        f.app->setSelection(SidebarItem::type(QStringLiteral("decision")));
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("topicInvitation"));
        test::screenshot(library, QStringLiteral("library-topic-invitation"));
        QTest::mouseClick(test::child<QPushButton>(library, "writeItYourself"), Qt::LeftButton);
        // The button only places a request on the model, with the type's key in it. The sheet is
        // opened in answer to that request, which is why the next check has to wait.
        QCOMPARE(f.app->editorRequest(), EditorRequest::new_(QStringLiteral("decision")));
        // The request opens the editor's sheet over the window; closing it ends the request.
        QTRY_VERIFY(library.editorSheet() && library.editorSheet()->isVisible());
        QTest::mouseClick(library.editorSheet()->findChild<QPushButton *>(QStringLiteral("editorSheetClose")),
            Qt::LeftButton);
        // Closing must end both halves, the request on the model and the sheet in the window. The
        // second check waits for the library to report no sheet at all, not just a hidden one.
        QTRY_VERIFY(!f.app->editorRequest());
        QTRY_VERIFY(!library.editorSheet());
        // One pending item: the list instead.
        for (TypeCoverage &row : coverage)
            if (row.typeKey == u"decision")
                row.pending = 1;
        // The local copy still has zero entries from above, so the pending item alone brings the
        // list back.
        f.app->setCoverage(coverage);
        QTRY_COMPARE(library.layoutShown(), LibraryView::Layout::threeColumns);
        // A singleton type: its document page, even when empty.
        f.app->setSelection(SidebarItem::type(QStringLiteral("mission")));
        QTRY_COMPARE(library.page()->objectName(), QStringLiteral("page-single-document"));
    }

    void footerSwitcherFollowsTheAppearanceAndOpensTheMenu()
    {
        Library f;
        WorkspaceFooter footer(f.environment());
        footer.resize(240, 60);
        footer.show();
        const Account account = *f.app->account();
        // The switcher is shown once the model has a list of workspaces, and a list of one is
        // enough.
        f.app->setWorkspaces({WorkspaceChoice {account.workspace.id, account.workspace.name, account.role}});
        QTRY_VERIFY(footer.switcher()->isVisible());
        // The colour of the symbol's most opaque pixel (it is drawn at the
        // secondary level, half transparent).
        auto ink = [&footer] {
            const QImage image = footer.switcher()->icon().pixmap(16, 16).toImage();
            QColor best(0, 0, 0, 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > best.alpha())
                        best = image.pixelColor(x, y);
            return best.rgb();
        };
        const QRgb light = ink();
        applyAppearance(Appearance::dark);
        // The icon is redrawn some time after the appearance changes, so the colour is sampled
        // again on every try.
        QTRY_VERIFY(ink() != light);
        applyAppearance(Appearance::light);
        // Going back must give exactly the first colour, which shows that the icon is drawn for
        // the current appearance and not altered step by step.
        QTRY_COMPARE(ink(), light);

        QTest::mouseClick(footer.switcher(), Qt::LeftButton);
        auto *menu = footer.findChild<QMenu *>(QStringLiteral("workspaceMenu"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), account.workspace.name);
        menu->close();
    }

    // Puts the library inside an ordinary window, reports an error on the model, and follows it
    // until the user has dismissed it.
    void actionErrorsShowOnceAndClear()
    {
        Library f;
        // Declared after the fixture and so destroyed before it: the library, which becomes a
        // child of this window through the layout, never outlives the model it looks at.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *library = new LibraryView(f.environment());
        layout->addWidget(library);
        window.resize(1180, 760);
        window.show();
        // The tags are there on purpose. A label left to guess its format would take this text for
        // markup and show a bold word.
        f.app->setActionError(QStringLiteral("<b>Server</b> said no"));
        QTRY_VERIFY(library->actionAlert() && library->actionAlert()->isVisible());
        QMessageBox *alert = library->actionAlert();
        QCOMPARE(alert->text(), QStringLiteral("Something went wrong"));
        // The server's words as written, never read as markup.
        QCOMPARE(alert->informativeText(), QStringLiteral("<b>Server</b> said no"));
        // The message box makes its labels itself, so they are searched for as children. Those
        // without text are let through, since their format affects nothing.
        for (const QLabel *label : alert->findChildren<QLabel *>())
            QVERIFY(label->textFormat() == Qt::PlainText || label->text().isEmpty());
        test::screenshot(window, QStringLiteral("library-action-error"));
        alert->buttons().first()->click();
        // The error has to leave the model as well as the screen, or it would still be there for
        // the next alert to show.
        QTRY_VERIFY(!f.app->actionError());
    }

    // Covers the footer's two lines of text, the menu's entries and the sheet for a new workspace.
    // The sheet is opened through the model, and cancelling it is checked there too.
    void workspaceFooter()
    {
        Library f;
        WorkspaceFooter footer(f.environment());
        footer.show();
        const Account account = *f.app->account();
        QCOMPARE(footer.workspaceLabel()->text(), account.workspace.name);
        // Only the end of the line is compared, because the role follows other text about the
        // user.
        QVERIFY(footer.userLabel()->text().endsWith(roleLabel(account.role)));
        f.app->setWorkspaces({});
        QTRY_VERIFY(!footer.switcher()->isVisible());
        f.app->setWorkspaces({WorkspaceChoice {account.workspace.id, account.workspace.name, account.role}});
        QTRY_VERIFY(footer.switcher()->isVisible());
        QMenu menu;
        // Fills a menu of the test's own rather than the footer's, so the entries can be examined
        // and triggered without opening a popup.
        fillWorkspaceMenu(menu, *f.app, true);
        QCOMPARE(menu.actions().size(), 3); // the workspace, a divider, "Create workspace…"
        QVERIFY(menu.actions().first()->isChecked());
        // The first workspace answers to the digit 1. On macOS, Qt's CTRL is the Command key and
        // META the Control key.
        QCOMPARE(menu.actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_1));
        menu.actions().last()->trigger();
        // Triggering the entry only sets a flag on the model. The footer had no part in this menu,
        // so the sheet that appears next shows that it follows the flag.
        QVERIFY(f.app->isCreatingWorkspace());

        // The footer opens the new-workspace sheet; closing it clears the flag.
        QTRY_VERIFY(footer.window()->findChild<NewWorkspaceSheet *>());
        auto *sheet = footer.window()->findChild<NewWorkspaceSheet *>();
        QVERIFY(!sheet->createButton()->isEnabled());
        QTest::keyClicks(sheet->fields()->companyField(), QStringLiteral("Globex"));
        // The company name alone is enough, so an empty website is accepted. The website typed
        // further down then shows that one which does not read as an address blocks the button
        // again.
        QVERIFY(sheet->createButton()->isEnabled());
        {
            // As on every sheet: Cancel, then the prominent action.
            auto *cancel = sheet->findChild<QPushButton *>(QStringLiteral("newWorkspaceCancel"));
            // The two buttons share a row, and Cancel must end before the other one begins.
            QCOMPARE(cancel->y(), sheet->createButton()->y());
            QVERIFY(cancel->geometry().right() < sheet->createButton()->x());
            const QImage face = sheet->createButton()->grab().toImage();
            // Samples a point 6 pixels in from the left at half height, on the button's face and
            // short of its label. The masks drop the alpha byte, leaving red, green and blue to
            // compare.
            QCOMPARE(face.pixel(6, face.height() / 2) & 0xFFFFFF, brandColor(BrandColor::accent, sheet).rgb() & 0xFFFFFF);
        }
        QTest::keyClicks(sheet->fields()->websiteField(), QStringLiteral("no site"));
        QVERIFY(!sheet->createButton()->isEnabled());
        test::screenshot(*sheet, QStringLiteral("library-new-workspace"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("newWorkspaceCancel")), Qt::LeftButton);
        QTRY_VERIFY(!f.app->isCreatingWorkspace());
    }

    // A row's count keeps its distance from the title, whole or shortened
    // (a scroll bar at the window's minimum takes width from the rows).
    void aCountKeepsAGapFromItsTitle_data()
    {
        // Pixels taken off the width the row asks for: 0 leaves the title whole, and 30 is meant
        // to make it too long for its place.
        QTest::addColumn<int>("narrower");
        QTest::newRow("whole") << 0;
        QTest::newRow("shortened") << 30;
    }

    // Renders a single row without any model and measures the blank columns between title and
    // count in the picture, so the check holds for what is painted and not only for the layout's
    // numbers.
    void aCountKeepsAGapFromItsTitle()
    {
        QFETCH(int, narrower);
        const QString count = u"4"_s;
        SidebarRow row(SidebarItem::objects(u"party"_s), u"Customers and contacts"_s, u"person.2"_s, count);
        row.resize(row.sizeHint().width() - narrower, row.sizeHint().height());
        const QImage image = row.grab().toImage();
        // The count is drawn at the right, inside the row's 8 of margin;
        // the title's last coloured column comes before it.
        const int countLeft = row.width() - 8 - QFontMetrics(brandFont(TextStyle::callout)).horizontalAdvance(count);
        // The top right corner lies in the margin, beyond title and count, and serves as the
        // background colour.
        const QRgb ground = image.pixel(image.width() - 1, 0);
        // Columns are visited from left to right, so the last one written is the rightmost
        // coloured one. The loop stops short of the count, whose own pixels would otherwise be
        // taken for the title.
        int titleEnd = -1;
        for (int x = 0; x < countLeft; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != ground)
                    titleEnd = x;
        QVERIFY2(countLeft - titleEnd - 1 >= 8,
            qPrintable(u"%1 px between the title and its count"_s.arg(countLeft - titleEnd - 1)));
    }

    // At the default size the sidebar is wide enough for every title
    // ("Customers and contacts" among the business data); once the user
    // drags its edge, the width stays theirs.
    void theSidebarFitsItsTitles()
    {
        // Opens the section with the longest title, checks the fitted width, then drags the edge
        // and forces a rebuild to see that the dragged width survives it.
        Library f;
        ActiveLibrary library(f.environment());
        SidebarView *sidebar = library.view.sidebar();
        QTRY_VERIFY(sidebar->findChild<SidebarRow *>(u"row-objects-party"_s));
        sidebar->setExpanded(u"Business data"_s, true);
        // The row is looked up again on each try, since opening a section can replace the rows.
        QTRY_VERIFY(sidebar->findChild<SidebarRow *>(u"row-objects-party"_s)
            && sidebar->findChild<SidebarRow *>(u"row-objects-party"_s)->isVisible());
        test::settleEvents();
        for (const SidebarRow *row : sidebar->rows()) {
            // Rows in closed sections are not laid out for the user, so their width says nothing.
            if (!row->isVisible())
                continue;
            // A row at least as wide as its size hint has room for the whole title. The message
            // gives both widths, for example "Customers and contacts: 210 of 224".
            QVERIFY2(row->width() >= row->sizeHint().width(),
                qPrintable(u"%1: %2 of %3"_s.arg(row->text()).arg(row->width()).arg(row->sizeHint().width())));
        }
        test::screenshot(library.view, u"library-sidebar-fits"_s);
        auto *split = library.view.findChild<QSplitter *>(u"librarySplit"_s);
        const int before = sidebar->width();
        // Handle 0 of a QSplitter is always hidden; handle 1 is the one between the sidebar and
        // what stands beside it.
        QSplitterHandle *handle = split->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // Built by hand so that the event says the left button is held down, without which the
        // splitter's handle ignores a move. For a move the button itself is NoButton and the held
        // ones go in the next argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-30, 0)), handle->mapToGlobal(QPointF(grip + QPoint(-30, 0))),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-30, 0));
        QTRY_VERIFY(sidebar->width() < before);
        const int placed = sidebar->width();
        // Watches from before the toggle, so the rebuild cannot be missed. Rebuilding is the
        // moment when the sidebar could fit itself to its titles again, and comparing widths
        // without one would prove nothing.
        QSignalSpy rebuilt(sidebar, &SidebarView::rowsRebuilt);
        sidebar->setExpanded(u"Library"_s, false);
        QTRY_VERIFY(rebuilt.count() > 0);
        test::settleEvents();
        QCOMPARE(sidebar->width(), placed);
    }

    // A user clicks a row and goes on with the arrow keys: the keys reach
    // whatever the click left the focus with.
    void arrowKeysFollowAClickOnARow_data()
    {
        // Rows and keys are passed as plain ints and cast back in the test. Together the data
        // lines give the order Today, conversation, Review, knowledge.
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("reachedRow");
        QTest::newRow("Today, down") << int(Case::today) << int(Qt::Key_Down) << int(Case::conversation);
        QTest::newRow("conversation, up") << int(Case::conversation) << int(Qt::Key_Up) << int(Case::today);
        QTest::newRow("conversation, down") << int(Case::conversation) << int(Qt::Key_Down) << int(Case::review);
        QTest::newRow("knowledge, up") << int(Case::health) << int(Qt::Key_Up) << int(Case::review);
    }

    // Clicks one row, sends an arrow key to whatever then has the focus, and expects the
    // neighbouring row to be shown as selected.
    void arrowKeysFollowAClickOnARow()
    {
        QFETCH(int, clickedRow);
        QFETCH(int, key);
        QFETCH(int, reachedRow);
        const SidebarItem clicked = fixedRow(clickedRow);
        const SidebarItem reached = fixedRow(reachedRow);
        Library f;
        ActiveLibrary library(f.environment());
        SidebarView *sidebar = library.view.sidebar();
        QTRY_VERIFY(sidebar->row(clicked));
        QTest::mouseClick(sidebar->row(clicked), Qt::LeftButton);
        QTRY_COMPARE(sidebar->shownSelection(), std::optional(clicked));
        QTRY_VERIFY(sidebar->row(clicked) && sidebar->row(clicked)->isChosen());
        // The selection may still cause rows to be rebuilt. Reading the focus before that is over
        // could give a widget about to be deleted.
        test::settleEvents();

        // Asks the application and not the sidebar, because real key presses go to this widget. If
        // the click had left the focus on a row that was since removed, the check below would
        // notice.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key));
        QTRY_COMPARE(sidebar->shownSelection(), std::optional(reached));
    }

    // At the smallest window with every section open the rows run below the
    // sidebar's bottom edge. A row chosen there, clicked or reached with the
    // arrow keys from Today, stays in view while the sidebar is made anew,
    // and a click keeps the scroll the user left.
    void theChosenRowStaysInView_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("click") << false;
        QTest::newRow("arrow keys") << true;
    }
    // Both ways share the setup and the two helpers. The click branch returns early, and what
    // follows it is the walk with the arrow keys.
    void theChosenRowStaysInView()
    {
        QFETCH(bool, byKeys);
        Library f;
        ActiveLibrary library(f.environment());
        library.view.resize(960, 600);
        SidebarView *sidebar = library.view.sidebar();
        // With the sections opened before anything is measured, the rows are as tall a list as the
        // sidebar can show.
        for (const QString &key : {u"Goals and routines"_s, u"Identity"_s, u"Market"_s, u"Organization"_s, u"Other"_s,
                 u"Business data"_s, u"Library"_s})
            sidebar->setExpanded(key, true);
        f.app->setSelection(SidebarItem::today());
        QTRY_VERIFY(sidebar->row(SidebarItem::all()) && sidebar->row(SidebarItem::all())->isVisible());
        test::settleEvents();
        auto *scroll = sidebar->findChild<QScrollArea *>(u"sidebarScroll"_s);
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // A precondition of the whole test: if the list fitted, each row would be in view whatever
        // the sidebar did.
        QVERIFY2(bar->maximum() > 0, "the open sections fit: nothing to scroll");
        // The row's rectangle is moved into the viewport's coordinates and must lie in it
        // completely. In a viewport 500 high, a row 28 high at 480 would reach past the edge and
        // count as out of view.
        const auto inView = [&](const SidebarItem &item) {
            const SidebarRow *row = sidebar->row(item);
            return row && row->isVisible()
                && scroll->viewport()->rect().contains(QRect(row->mapTo(scroll->viewport(), QPoint()), row->size()));
        };
        // Puts the positions into the failure message, with "no row" and -1 if the row is gone. It
        // returns bytes because QVERIFY2 takes a char pointer, which stays valid until the end of
        // the statement that made them.
        const auto why = [&](const SidebarItem &item) {
            const SidebarRow *row = sidebar->row(item);
            return u"%1 at %2 in a viewport of %3, scrolled %4 of %5"_s.arg(row ? row->text() : u"no row"_s)
                .arg(row ? row->mapTo(scroll->viewport(), QPoint()).y() : -1)
                .arg(scroll->viewport()->height())
                .arg(bar->value())
                .arg(bar->maximum())
                .toLocal8Bit();
        };

        if (!byKeys) {
            // Scrolled down as a wheel would, to the last row.
            bar->setValue(bar->maximum());
            QVERIFY2(inView(SidebarItem::all()), why(SidebarItem::all()).constData());
            // Remembered so that the check after the click catches a jump to the top as well as a
            // small shift that would still leave the row in view.
            const int scrolled = bar->value();
            QTest::mouseClick(sidebar->row(SidebarItem::all()), Qt::LeftButton);
            QTRY_COMPARE(f.app->selection(), std::optional(SidebarItem::all()));
            QTRY_VERIFY(sidebar->row(SidebarItem::all()) && sidebar->row(SidebarItem::all())->isChosen());
            test::settleEvents();
            QVERIFY2(inView(SidebarItem::all()), why(SidebarItem::all()).constData());
            QCOMPARE(bar->value(), scrolled);
            return;
        }
        // Gives the keyboard a known start: the click both selects Today and leaves the focus
        // where the first Down is sent.
        QTest::mouseClick(sidebar->row(SidebarItem::today()), Qt::LeftButton);
        const QList<SidebarItem> order = sidebar->keyboardOrder();
        // Makes sure the walk really ends at the bottom, below the edge, where scrolling is
        // needed.
        QCOMPARE(order.last(), SidebarItem::all());
        // Starts at 1 because the click has already reached the first row. The focus is read again
        // and the view checked on every step, so a failure names the row at which the scrolling
        // fell behind.
        for (qsizetype step = 1; step < order.size(); ++step) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Down);
            QTRY_COMPARE(sidebar->shownSelection(), std::optional(order.at(step)));
            QTRY_VERIFY(sidebar->row(order.at(step)) && sidebar->row(order.at(step))->isChosen());
            test::settleEvents();
            QVERIFY2(inView(order.at(step)), why(order.at(step)).constData());
        }
        test::screenshot(library.view, u"library-sidebar-all-entries-960x600"_s);
    }

    // A section header reached with Tab keeps the arrow keys for the rows.
    void arrowKeysFromASectionHeader()
    {
        Library f;
        ActiveLibrary library(f.environment());
        SidebarView *sidebar = library.view.sidebar();
        QTRY_VERIFY(sidebar->findChild<QToolButton *>(QStringLiteral("section-Library")));
        // Sets the starting point, since Down moves on from the selected row and not from the
        // header's place in the list. From Today the next row is the conversation.
        f.app->setSelection(SidebarItem::today());
        auto *header = sidebar->findChild<QToolButton *>(QStringLiteral("section-Library"));
        header->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), header);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(sidebar->shownSelection(), std::optional(SidebarItem::conversation()));
    }

    // The workspace's name and the user's line open the menu as the chevron
    // does, once the workspaces are known; before, a click does nothing.
    void theWholeWorkspaceLabelOpensTheMenu_data()
    {
        // These are object names, used to find the label that is clicked.
        QTest::addColumn<QString>("part");
        QTest::newRow("workspace name") << QStringLiteral("footerWorkspace");
        QTest::newRow("user line") << QStringLiteral("footerUser");
    }

    void theWholeWorkspaceLabelOpensTheMenu()
    {
        QFETCH(QString, part);
        Library f;
        WorkspaceFooter footer(f.environment());
        footer.resize(240, 60);
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));
        auto *menu = footer.findChild<QMenu *>(QStringLiteral("workspaceMenu"));
        auto *target = footer.findChild<QWidget *>(part);
        QVERIFY(target);
        f.app->setWorkspaces({});
        // The name is clicked for both data rows. It is the same kind of click that must open the
        // menu further down, so only the missing workspaces can make the difference.
        QTest::mouseClick(footer.workspaceLabel(), Qt::LeftButton);
        test::settleEvents();
        QVERIFY(!menu->isVisible());

        const Account account = *f.app->account();
        f.app->setWorkspaces({WorkspaceChoice {account.workspace.id, account.workspace.name, account.role}});
        // The visible switcher is the sign that the footer has taken in the workspaces; a click
        // before that could come too early.
        QTRY_VERIFY(footer.switcher()->isVisible());
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), account.workspace.name);
        menu->close();
    }
};

// The include after this line is needed because a class with Q_OBJECT is declared in a source
// file, so its generated code has to be compiled along with it.
WENLO_WIDGET_TEST_MAIN(TestLibrary)
#include "tst_library.moc"
