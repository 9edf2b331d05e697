/*
 * Drives the entry page with simulated clicks and key presses, and checks both what it shows and
 * how often the service was called. Each test builds a fixture first and its page second, so the
 * page is destroyed while the fixture it uses still stands. The fixture's script can make a
 * service call fail or hold it at a gate, which makes loading, saving and failing states last long
 * enough to look at. Tests about leaving put the page in an inner block and judge by the service
 * or the app model afterwards. A waiting macro stands where a result comes through the event loop;
 * a plain comparison says the result must already be there.
 */
#include "EntryPageFixture.h"

#include "Entries/ReviewSheet.h"
#include "Routines/TriggerEditor.h"
#include "WenloKit/Domain/WenloError.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace wenlo;
using test::EntryPageFixture;
using test::ShownPage;
using test::Who;

namespace {

// The visibility part of the status line for an entry that the whole company can see; three of the
// four status rows below share it.
const QString company = QStringLiteral("Visible to anyone in the company");

// Found by object name, so the editor is returned while it is hidden as well, and null comes back
// if the page has no such child. The title shown for reading is a separate label, documentTitle.
QTextEdit *titleEdit(const QWidget &page)
{
    return page.findChild<QTextEdit *>(QStringLiteral("titleEdit"));
}

// Lets a test search for buttons inside the bar alone, so that a widget elsewhere on the page
// can't answer for one of the bar's.
QWidget *bar(const QWidget &page)
{
    return page.findChild<QWidget *>(QStringLiteral("writingBar"));
}

// A held call of the service, reached by the page.
test::Gate &hold(EntryPageFixture &f, const char *operation)
{
    // The operation name is the same key that the script's failures and count use, so one test can
    // hold a call, make it fail and count it under a single name.
    return f.script->hold(QString::fromLatin1(operation));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot
// named before the suffix, and the two must agree on column names and types, since QFETCH looks
// columns up by name.
class TestEntryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, also after a failed one. The test's page
    // and fixture are gone by then, so whatever their end left in the event queue is dealt with
    // here instead of in the next test.
    void cleanup() { test::settleEvents(); }

    // MARK: Reading

    void anEntryTheModelHoldsShowsAtOnce()
    {
        EntryPageFixture f;
        // Brings the entry into the model before the page is built. That order is what allows the
        // plain comparisons below: the document has to be there straight after construction, with
        // no turn of the event loop.
        f.stored(f.seed.full);
        EntityDetailView page(f.environment(), f.seed.full, true);
        QCOMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        QCOMPARE(test::labelText(page, "documentTitle"), QStringLiteral("Nordlys Shipping"));
        QCOMPARE(test::labelText(page, "typeName"), QStringLiteral("Account"));
    }

    void anEntryNotYetLoadedShowsProgressThenTheDocument()
    {
        EntryPageFixture f;
        EntityDetailView page(f.environment(), f.seed.empty, true);
        // Compared before the event loop has turned, so the progress body must be in place from
        // the start. The waiting comparison after it then lets the load finish.
        QCOMPARE(test::shownBody(page)->objectName(), QStringLiteral("entryLoading"));
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        QCOMPARE(test::labelText(page, "documentTitle"), QStringLiteral("Blank Ltd"));
    }

    void aFailedLoadShowsItsMessageUntilTheEntryArrives()
    {
        EntryPageFixture f;
        // Scripted before the page exists, because the page starts loading its entry without being
        // asked. Inserted later, the failure could miss that first load.
        f.script->failures.insert(QStringLiteral("entity"), WenloError::unreachable(QStringLiteral("No route to the server.")));
        EntityDetailView page(f.environment(), f.seed.empty, true);
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entryUnavailable"));
        QVERIFY(test::labelText(page, "entryUnavailableText").contains(QStringLiteral("No route to the server.")));
        // Asks isHidden because nothing in this test shows the page: isVisible is false for every
        // child of a window that isn't shown, whatever the page did with its toolbar.
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("entryToolbar"))->isHidden());
        // Anyone loading it later brings the document.
        f.script->failures.clear();
        // The failure is cleared first so that this load can succeed. The page isn't told to try
        // again; it has to notice the entry in the model and leave its failed state.
        f.stored(f.seed.empty);
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
    }

    void statusLineTellsVersionDateVisibilityAndArchive_data()
    {
        // An index into the ids array of the test, because the seed's ids belong to a fixture and
        // there is none yet while the table is filled.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("verified") << 0 << QStringLiteral("Version 2 · Verified 3 days ago · ") + company
                                  << QStringLiteral("Anyone in the company can see it.");
        // Without a version the first part goes together with its separator, so the line starts at
        // the date.
        QTest::newRow("no version yet") << 1 << QStringLiteral("Updated 1 minute ago · ") + company
                                        << QStringLiteral("Anyone in the company can see it.");
        QTest::newRow("archived") << 2 << QStringLiteral("Version 3 · Updated 2 minutes ago · ") + company + QStringLiteral(" · Archived")
                                  << QStringLiteral("Anyone in the company can see it.");
        // When an entry is both private and restricted the private wording wins: neither the line
        // nor the tooltip mentions the restriction.
        QTest::newRow("private and restricted")
            << 3 << QStringLiteral("Version 1 · Updated 1 minute ago · Only you can see this")
            << QStringLiteral("Only you can see it: not admins, not owners, not anyone else's AI tools. If you leave the "
                              "company, it's deleted.");
    }
    void statusLineTellsVersionDateVisibilityAndArchive()
    {
        QFETCH(int, which);
        QFETCH(QString, line);
        QFETCH(QString, tooltip);
        EntryPageFixture f;
        // The order must match the numbers in the table: 0 is full, 1 firstApproval, 2 archived, 3
        // privateEntry. Putting a new entry anywhere but at the end would point existing rows at
        // the wrong one.
        const QUuid ids[] = {f.seed.full, f.seed.firstApproval, f.seed.archived, f.seed.privateEntry};
        f.stored(ids[which]);
        EntityDetailView page(f.environment(), ids[which], true);
        const auto *status = page.findChild<QLabel *>(QStringLiteral("statusLine"));
        // Compared as a whole, so the order of the parts and the dots between them count as well
        // as the words.
        QCOMPARE(status->text(), line);
        QCOMPARE(status->toolTip(), tooltip);
    }

    void waitingBannerOffersReviewOnlyToReviewers_data()
    {
        QTest::addColumn<Who>("who");
        // Chooses the entry and with it the wording: true takes the one waiting for its first
        // approval, false the one with a waiting change. The user decides about the buttons.
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reviews");
        QTest::newRow("owner, waiting change") << Who::owner << false
                                               << QStringLiteral("A proposed change is waiting for review.") << true;
        QTest::newRow("editor, first approval")
            << Who::editor << true << QStringLiteral("This entry is waiting for its first approval.") << false;
    }
    void waitingBannerOffersReviewOnlyToReviewers()
    {
        QFETCH(Who, who);
        QFETCH(bool, first);
        QFETCH(QString, message);
        QFETCH(bool, reviews);
        EntryPageFixture f(who);
        const QUuid id = first ? f.seed.firstApproval : f.seed.changed;
        // Shown in a window, since the test asks isVisible and sends clicks. The entry wasn't
        // loaded beforehand, so the document has to be waited for before the banner is looked at.
        ShownPage shown(f.environment(), id);
        EntityDetailView &page = shown.page;
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("waitingBanner"))->isVisible());
        QCOMPARE(test::labelText(page, "waitingMessage"), message);
        QPushButton *review = test::pushButton(page, "bannerReview");
        QCOMPARE(review->isVisible(), reviews);
        // The review button and this note take turns: whoever can review gets the button, anyone
        // else the note. The note's text is compared in both rows, so it must be set even while
        // hidden.
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("bannerAdminNote"))->isVisible(), !reviews);
        QCOMPARE(test::labelText(page, "bannerAdminNote"), QStringLiteral("An admin will review it."));
        QCOMPARE(test::toolButton(page, "reviewChanges")->isVisible(), reviews);
        if (!reviews)
            return;
        // The review sheet opens, closes however it closes, and opens again.
        QTest::mouseClick(review, Qt::LeftButton);
        QTRY_VERIFY(page.reviewSheet());
        QVERIFY(page.reviewSheet()->isVisible());
        QCOMPARE(page.reviewSheet()->windowModality(), Qt::WindowModal);
        QTest::keyClick(page.reviewSheet(), Qt::Key_Escape);
        // The page has to forget a closed sheet. If reviewSheet() still returned the old one, the
        // wait after the second click would succeed without anything having opened.
        QTRY_VERIFY(!page.reviewSheet());
        QTest::mouseClick(test::toolButton(page, "reviewChanges"), Qt::LeftButton);
        QTRY_VERIFY(page.reviewSheet());
        // The cast relies on this accessor handing out a ReviewSheet. Comparing the id shows that
        // the toolbar button opens the sheet for this very entry, just as the banner's button
        // should.
        QCOMPARE(static_cast<ReviewSheet *>(page.reviewSheet())->entity().id, id);
    }

    void readingShowsFilledFieldsOnlyAndWritingShowsThemAll()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        const QList<DocumentField *> fields = page.findChildren<DocumentField *>();
        // findChildren also returns hidden widgets, so this counts the fields of the type, not
        // those on screen. The same pointers are used again once writing has begun, which means
        // the page must show its existing field widgets then and not replace them.
        QCOMPARE(fields.size(), 11);
        // Blank text and an empty list are no content.
        for (DocumentField *field : fields)
            QVERIFY2(!field->isVisible(), qPrintable(field->objectName()));
        test::beginWriting(page);
        for (DocumentField *field : fields) {
            QVERIFY2(field->isVisible() && field->isWriting(), qPrintable(field->objectName()));
        }
        // Cleared fields leave the working copy; an empty text stays under its key.
        test::write(page, QStringLiteral("summary"), std::nullopt);
        // Clearing with nullopt removes the key itself, which is different from storing an empty
        // text, the case that follows.
        QVERIFY(!page.writing()->fields.contains(QStringLiteral("summary")));
        test::write(page, QStringLiteral("website"), FieldValue::text(QString()));
        // The fallback is deliberately of another kind. If the key were missing, value() would
        // return the number 0 and the comparison would fail, so this proves that an empty text is
        // really stored. Other tests here pick a fallback that can't equal the expected value for
        // the same reason.
        QCOMPARE(page.writing()->fields.value(QStringLiteral("website"), FieldValue::number(0)), FieldValue::text(QString()));
    }

    void anEntryOfAnUnknownTypeShowsNoFieldsButItsTitleCanBeRenamed()
    {
        EntryPageFixture f;
        // Its type key belongs to no type the app knows. The body value is there so that the test
        // can tell a page that shows no fields from an entry that has none.
        Entity loose = test::seedEntry(QStringLiteral("gone"), QStringLiteral("Loose note"),
            {{QStringLiteral("body"), FieldValue::text(QStringLiteral("Text"))}}, 4);
        f.sample->insertEntity(loose, {test::seedVersion(loose, 1, VersionState::approved, loose.fields, {}, 1)});
        ShownPage shown(f.environment(), loose.id);
        EntityDetailView &page = shown.page;
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("typeLabel"))->isHidden());
        // The field widgets come from the type, so without one the stored body has no widget at
        // all, not merely a hidden one.
        QVERIFY(page.findChildren<DocumentField *>().isEmpty());
        test::beginWriting(page);
        QVERIFY(titleEdit(page)->isVisible());
    }

    // MARK: Writing in place

    void theWritingBarSaysWhatSavingDoes_data()
    {
        // Three cases meet in this table. Whoever may publish gets two buttons for a changed
        // field: publish, or send for review. A changed title alone is a rename and gets one. An
        // editor whose changes need approval also gets one, but there the main button is the one
        // that submits for review, so the second is hidden.
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("changeField");
        QTest::addColumn<bool>("changeTitle");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("main");
        QTest::addColumn<bool>("sendsForReview");
        // The entry stands at version 1, so a changed field makes 1 + 1 = 2. The headline, the
        // publish button and the tooltip for sending must agree on that number.
        const QString editing = QStringLiteral("You're editing. Saving creates version 2.");
        QTest::newRow("owner, a field") << Who::owner << true << false << editing
                                        << QStringLiteral("Publish it now, or send it for review so someone looks first. "
                                                          "Markdown works: # headings, - lists, **bold**.")
                                        << QStringLiteral("Publish version 2") << true;
        QTest::newRow("owner, the title")
            << Who::owner << false << true
            << QStringLiteral("You're renaming it. The content stays as it is; the new title shows at once.")
            << QStringLiteral("Renaming doesn't create a new version.") << QStringLiteral("Rename it") << false;
        QTest::newRow("editor, a field")
            << Who::editor << true << false << editing
            << QStringLiteral("An admin reviews it before it's published. Markdown works: # headings, - lists, **bold**.")
            << QStringLiteral("Submit for review") << false;
        QTest::newRow("editor without approval, a field") << Who::editorWithoutApproval << true << false << editing
                                                          << QStringLiteral("Publish it now, or send it for review so "
                                                                            "someone looks first. Markdown works: # "
                                                                            "headings, - lists, **bold**.")
                                                          << QStringLiteral("Publish version 2") << true;
    }
    void theWritingBarSaysWhatSavingDoes()
    {
        QFETCH(Who, who);
        QFETCH(bool, changeField);
        QFETCH(bool, changeTitle);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        QFETCH(QString, main);
        QFETCH(bool, sendsForReview);
        EntryPageFixture f(who);
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        QWidget *writingBar = bar(page);
        QVERIFY(writingBar->isVisible());
        // Nothing differs from the stored entry yet, so the button is off and its tooltip says
        // why. Further down, with a change made, the tooltip has to be empty again.
        QVERIFY(!test::pushButton(*writingBar, "writingSave")->isEnabled());
        QCOMPARE(test::pushButton(*writingBar, "writingSave")->toolTip(), QStringLiteral("Nothing has changed yet"));
        // Only those whose changes take effect at once may rename.
        QCOMPARE(titleEdit(page)->isVisible(), who != Who::editor);
        QCOMPARE(test::labelText(page, "documentTitle"), QStringLiteral("Blank Ltd"));
        if (changeField)
            test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        if (changeTitle) {
            titleEdit(page)->setFocus();
            // The keys go in at the cursor, so writing must begin with it at the end of the title.
            // At the start, the result would be " GroupBlank Ltd".
            QTest::keyClicks(titleEdit(page), QStringLiteral(" Group"));
            QCOMPARE(page.writing()->title, QStringLiteral("Blank Ltd Group"));
        }
        QCOMPARE(test::labelText(*writingBar, "writingHeadline"), headline);
        QCOMPARE(test::labelText(*writingBar, "writingDetail"), detail);
        QPushButton *save = test::pushButton(*writingBar, "writingSave");
        QCOMPARE(save->text(), main);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->toolTip(), QString());
        QPushButton *send = test::pushButton(*writingBar, "writingSendForReview");
        QCOMPARE(send->isVisible(), sendsForReview);
        if (sendsForReview)
            QCOMPARE(send->toolTip(), QStringLiteral("Save version 2 and leave it waiting in Review"));
        // The toolbar's Edit goes while writing.
        QVERIFY(!test::toolButton(page, "editEntry")->isVisible());
    }

    void aWaitingChangeMakesTheVersionLabelGeneral()
    {
        EntryPageFixture f;
        // With a change already waiting, neither the headline nor the button names a number,
        // unlike the "version 2" of an entry with nothing waiting.
        ShownPage shown(f.environment(), f.seed.changed);
        test::beginWriting(shown.page);
        test::write(shown.page, QStringLiteral("seats"), FieldValue::number(2000));
        QCOMPARE(test::labelText(shown.page, "writingHeadline"), QStringLiteral("You're editing. Saving creates a new version."));
        QCOMPARE(test::pushButton(shown.page, "writingSave")->text(), QStringLiteral("Publish a new version"));
    }

    void whitespaceAloneIsNoChangeAndCtrlSSendsNothing()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        // This and the space typed into the title do alter the raw text. hasChanges has to look
        // past outer whitespace, in a field and in the title alike.
        test::write(page, QStringLiteral("summary"), FieldValue::text(QStringLiteral("  \n ")));
        titleEdit(page)->setFocus();
        QTest::keyClick(titleEdit(page), Qt::Key_Space);
        QVERIFY(!page.hasChanges());
        QVERIFY(!test::pushButton(page, "writingSave")->isEnabled());
        QTest::keyClick(titleEdit(page), Qt::Key_S, Qt::ControlModifier);
        // A fixed wait, because the right outcome is that nothing happens and there is no event to
        // wait for. It gives a save that was started by mistake time to show itself.
        QTest::qWait(200);
        // With nothing to save, the shortcut leaves writing open. A direct call of save(), made
        // next, closes it.
        QVERIFY(page.writing());
        // Saving with nothing changed ends writing and sends nothing.
        page.save(false);
        QVERIFY(!page.writing());
        // Fields travel through proposeVersion. updateEntity is counted too, so that the stray
        // space in the title can't go out unnoticed as a change of the entry itself.
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);
        QCOMPARE(f.script->count(QStringLiteral("updateEntity")), 0);
    }

    void ctrlSPublishesAndTheDocumentShowsTheNewVersion()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        // Padded on purpose: the stored value is compared with "Enterprise" below, so saving must
        // trim the outer spaces.
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral(" Enterprise ")));
        titleEdit(page)->setFocus();
        // Sent to the title editor, which has the focus, so the shortcut must also work while a
        // text editor is receiving the keys.
        QTest::keyClick(titleEdit(page), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!page.writing());
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 1);
        QVERIFY(!page.writingError());
        // Waited for separately, because the status line follows the stored entry and may change a
        // moment after writing has ended.
        QTRY_VERIFY(test::labelText(page, "statusLine").startsWith(QStringLiteral("Version 2 · ")));
        const Entity entity = *page.entity();
        QCOMPARE(entity.fields.value(QStringLiteral("segment"), FieldValue::number(0)), FieldValue::text(QStringLiteral("Enterprise")));
        QVERIFY(!entity.hasPendingChanges);
    }

    // Neither Ctrl+S nor leaving the page moves the focus first: a number
    // still being typed is saved all the same, also as the only change.
    void aNumberStillBeingTypedIsSaved_data()
    {
        QTest::addColumn<bool>("byLeaving");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("leaving the page") << true;
    }
    void aNumberStillBeingTypedIsSaved()
    {
        QFETCH(bool, byLeaving);
        EntryPageFixture f;
        {
            // The inner block is the life of the page. In the leaving row its end destroys the
            // page while the 12 is still an unfinished edit in the number field.
            ShownPage shown(f.environment(), f.seed.empty);
            EntityDetailView &page = shown.page;
            test::beginWriting(page);
            // A widget gets the keyboard focus only in an active window. Without this the field
            // might never be focused, and the test would not cover an edit still in progress.
            QVERIFY(QTest::qWaitForWindowActive(&page));
            auto *seats = test::documentField(page, QStringLiteral("seats"))->findChild<QLineEdit *>(QStringLiteral("numberField"));
            seats->setFocus();
            QTRY_VERIFY(seats->hasFocus());
            QTest::keyClicks(seats, QStringLiteral("12"));
            if (!byLeaving) {
                QTest::keyClick(seats, Qt::Key_S, Qt::ControlModifier);
                QTRY_VERIFY(!page.writing());
            }
        }
        QTRY_COMPARE(f.script->count(QStringLiteral("proposeVersion")), 1);
        // Looked up among the versions and not on the entry, because the two rows end differently:
        // Ctrl+S publishes version 2, while leaving only sends it for review and the entry stays
        // at version 1. The highest number is the right one in both.
        const QList<Version> versions = test::awaited(f.app->loadVersions(f.seed.empty));
        const auto newest = std::max_element(versions.cbegin(), versions.cend(),
            [](const Version &a, const Version &b) { return a.number < b.number; });
        QCOMPARE(newest->number, 2);
        QCOMPARE(newest->fields.value(QStringLiteral("seats"), FieldValue::text({})), FieldValue::number(12));
    }

    // What an empty trigger shows is what a save stores; shown and left
    // alone, it is no change.
    void aSaveStoresTheScheduleAnEmptyTriggerShows()
    {
        EntryPageFixture f;
        // Taken from the editor itself, so a new default schedule needs no change here.
        const FieldValue weekly = FieldValue::text(TriggerEditor::defaultJSON());
        {
            ShownPage shown(f.environment(), f.seed.empty);
            test::beginWriting(shown.page);
            // The default reaches the working copy without any input, shortly after writing
            // begins. The copy then differs from the stored entry, yet hasChanges must not count
            // it, or opening an entry and leaving it again would send a version.
            QTRY_COMPARE(shown.page.writing()->fields.value(QStringLiteral("check_in"), FieldValue::text({})), weekly);
            QVERIFY(!shown.page.hasChanges());
            QVERIFY(!test::pushButton(shown.page, "writingSave")->isEnabled());
        }
        // Leaving submits unsaved changes by itself, so a wrong submission gets the chance to
        // arrive before the calls are counted.
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);

        // A second page on the same entry, which still has no stored schedule. This time a real
        // change is made, and the default shown beside it must be saved along with it.
        ShownPage shown(f.environment(), f.seed.empty);
        test::beginWriting(shown.page);
        QTRY_COMPARE(shown.page.writing()->fields.value(QStringLiteral("check_in"), FieldValue::text({})), weekly);
        test::write(shown.page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        QTest::mouseClick(test::pushButton(shown.page, "writingSave"), Qt::LeftButton);
        QTRY_VERIFY(!shown.page.writing());
        QCOMPARE(f.stored(f.seed.empty).fields.value(QStringLiteral("check_in"), FieldValue::text({})), weekly);
    }

    void renamingAloneNeedsNoVersion()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        titleEdit(page)->setFocus();
        QTest::keyClicks(titleEdit(page), QStringLiteral(" AS"));
        // Return does not break the title.
        QTest::keyClick(titleEdit(page), Qt::Key_Return);
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_VERIFY(!page.writing());
        // No version was proposed and yet the new title appears: a rename takes effect at once and
        // leaves nothing to review.
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);
        QTRY_COMPARE(test::labelText(page, "documentTitle"), QStringLiteral("Blank Ltd AS"));
    }

    void aNewTitleCannotWaitForReviewButPublishingSavesBoth()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        titleEdit(page)->setFocus();
        QTest::keyClicks(titleEdit(page), QStringLiteral(" Group"));
        // Both a field and the title have changed. Sending is refused as a whole, so that the
        // field doesn't go out while the title is quietly dropped. Leaving the page, tested
        // further down, does split the two.
        QTest::mouseClick(test::pushButton(page, "writingSendForReview"), Qt::LeftButton);
        QTRY_VERIFY(page.writingError());
        QCOMPARE(*page.writingError(), QStringLiteral("A new title takes effect at once and can't wait for review. "
                                                      "Publish the change, or keep the old title."));
        // The message takes the place of the explanation in the bar. Writing, the typed title and
        // the title editor must all remain usable, as the next checks show.
        QCOMPARE(test::labelText(page, "writingDetail"), *page.writingError());
        QVERIFY(page.writing());
        QCOMPARE(page.writing()->title, QStringLiteral("Blank Ltd Group"));
        QVERIFY(!page.isSavingWriting());
        QVERIFY(!titleEdit(page)->isReadOnly());

        // Nothing is typed again: the working copy kept after the refusal is published as it is,
        // giving the new title and version 2 in one go and clearing the error.
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_VERIFY(!page.writing());
        QVERIFY(!page.writingError());
        const Entity entity = f.stored(f.seed.empty);
        QCOMPARE(entity.title, QStringLiteral("Blank Ltd Group"));
        QCOMPARE(entity.version, 2);
    }

    void validationIssuesShowOnOneLineAndNothingIsSent()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        titleEdit(page)->selectAll();
        titleEdit(page)->setFocus();
        QTest::keyClick(titleEdit(page), Qt::Key_Backspace);
        test::write(page, QStringLiteral("website"), FieldValue::text(QStringLiteral("nordlys")));
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        // Not waited for: validation must answer within the click, before any call is made. The
        // title's issue comes before the field's, joined by a space.
        QCOMPARE(page.writingError(), QStringLiteral("Add a title. Enter a full link starting with https://."));
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);
        QVERIFY(page.writing());
    }

    void aFailedSaveKeepsTheTextAndASecondSaveClearsTheError()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        f.script->failures.insert(QStringLiteral("proposeVersion"), WenloError::unreachable(QStringLiteral("The server can't be reached.")));
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_VERIFY(page.writingError());
        // Asks for the service's message as a part, which leaves the page free to put words of its
        // own around it.
        QVERIFY(page.writingError()->contains(QStringLiteral("The server can't be reached.")));
        QVERIFY(!page.isSavingWriting());
        QCOMPARE(page.writing()->fields.value(QStringLiteral("segment"), FieldValue::number(0)), FieldValue::text(QStringLiteral("Enterprise")));
        QVERIFY(test::pushButton(page, "writingSave")->isEnabled());
        f.script->failures.clear();
        // The second save sends the text that was kept, with nothing typed in between. It must
        // also remove the old error.
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_VERIFY(!page.writing());
        QVERIFY(!page.writingError());
    }

    void escapeEndsWritingButNotWhileSaving()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        // Held before the click, so the save stops at the service and stays in progress until the
        // gate is opened. Without it the saving state could pass before it was looked at.
        test::Gate &gate = hold(f, "proposeVersion");
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(page.isSavingWriting());
        QVERIFY(!test::pushButton(page, "writingCancel")->isEnabled());
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("writingSpinner"))->isVisible());
        // The spinner stands in for the label, so the button has no text while saving.
        QCOMPARE(test::pushButton(page, "writingSave")->text(), QString());
        titleEdit(page)->setFocus();
        QTest::keyClick(titleEdit(page), Qt::Key_Escape);
        QTest::qWait(200);
        QVERIFY(page.writing());
        gate.open();
        QTRY_VERIFY(!page.writing());

        // Writing again and Escape: nothing is sent.
        test::beginWriting(page);
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Small business")));
        titleEdit(page)->setFocus();
        QTest::keyClick(titleEdit(page), Qt::Key_Escape);
        QTRY_VERIFY(!page.writing());
        // Still the one call of the first save. Were Escape treated like leaving the page, the
        // second change would have been submitted and the count would be 2.
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 1);
    }

    // MARK: Leaving the page

    void leavingSendsUnsavedFieldsForReviewWithTheOldTitle()
    {
        EntryPageFixture f;
        {
            ShownPage shown(f.environment(), f.seed.empty);
            test::beginWriting(shown.page);
            test::write(shown.page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
            titleEdit(shown.page)->setFocus();
            QTest::keyClicks(titleEdit(shown.page), QStringLiteral(" Group"));
        }
        // The page was destroyed at the end of the block, and that is what starts the submission.
        // It has to run on without the page.
        QTRY_COMPARE(f.script->count(QStringLiteral("proposeVersion")), 1);
        QTRY_VERIFY(f.app->latest().value(f.seed.empty).hasPendingChanges);
        const Entity entity = f.stored(f.seed.empty);
        // The field waits as a proposal, so the entry is still at version 1. A title can't wait
        // for review, so leaving drops the new one and makes no updateEntity call for it.
        QCOMPARE(entity.title, QStringLiteral("Blank Ltd"));
        QCOMPARE(entity.version, 1);
        QCOMPARE(f.script->count(QStringLiteral("updateEntity")), 0);
    }

    void leavingWithOnlyANewTitleSendsNothing()
    {
        EntryPageFixture f;
        {
            ShownPage shown(f.environment(), f.seed.empty);
            test::beginWriting(shown.page);
            titleEdit(shown.page)->setFocus();
            QTest::keyClicks(titleEdit(shown.page), QStringLiteral(" Group"));
        }
        // Counting zero right after the block would prove nothing, as a submission might still be
        // in the queue.
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);
        QCOMPARE(f.script->count(QStringLiteral("updateEntity")), 0);
    }

    // Leaving while the save runs: that save carries the changes, and
    // nothing goes out a second time.
    void leavingWhileSavingSubmitsNothingTwice()
    {
        EntryPageFixture f;
        test::Gate &gate = hold(f, "proposeVersion");
        {
            ShownPage shown(f.environment(), f.seed.empty);
            test::beginWriting(shown.page);
            test::write(shown.page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
            QTest::mouseClick(test::pushButton(shown.page, "writingSave"), Qt::LeftButton);
            QTRY_COMPARE(gate.waiting(), 1);
        }
        // If leaving started a submission of its own, it would come up here, while the first save
        // is still held.
        test::settleEvents();
        gate.open();
        // Version 2 shows that the running save finished as a publication although its page had
        // gone. A submission on leaving would have left the entry at version 1 with a waiting
        // change.
        QTRY_VERIFY(!f.app->latest().value(f.seed.empty).fields.isEmpty()
            && f.app->latest().value(f.seed.empty).version == 2);
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 1);
        QVERIFY(!f.app->actionError());
    }

    void aSaveThatFailsAfterThePageWentIsReported()
    {
        EntryPageFixture f;
        // The gate and the failure work together: the call is kept running until the page has
        // gone, and its failure comes out only after the gate opens.
        test::Gate &gate = hold(f, "proposeVersion");
        f.script->failures.insert(QStringLiteral("proposeVersion"), WenloError::unreachable(QStringLiteral("Offline.")));
        {
            ShownPage shown(f.environment(), f.seed.empty);
            test::beginWriting(shown.page);
            test::write(shown.page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
            QTest::mouseClick(test::pushButton(shown.page, "writingSave"), Qt::LeftButton);
            QTRY_COMPARE(gate.waiting(), 1);
        }
        gate.open();
        // The page and its writing bar no longer exist, so the error has to end up in the app's
        // own actionError to be seen at all.
        QTRY_VERIFY(f.app->actionError());
        QVERIFY(f.app->actionError()->contains(QStringLiteral("Offline.")));
    }

    // Nothing can be typed while a save runs; a change that still came in
    // keeps writing open instead of vanishing with the ended writing.
    void fieldsTakeNoTypingWhileSavingAndNothingTypedIsLost()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        test::beginWriting(page);
        test::write(page, QStringLiteral("segment"), FieldValue::text(QStringLiteral("Enterprise")));
        test::Gate &gate = hold(f, "proposeVersion");
        QTest::mouseClick(test::pushButton(page, "writingSave"), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(titleEdit(page)->isReadOnly());
        titleEdit(page)->setFocus();
        // The keys do reach the editor, which has the focus, and must be ignored because it is
        // read-only.
        QTest::keyClicks(titleEdit(page), QStringLiteral("xyz"));
        QCOMPARE(page.writing()->title, QStringLiteral("Blank Ltd"));
        // Stands for a change that reaches the working copy after the save has set off, and so
        // isn't part of what is being saved.
        test::write(page, QStringLiteral("summary"), FieldValue::text(QStringLiteral("Typed during the save")));
        gate.open();
        QTRY_VERIFY(!page.isSavingWriting());
        // The save succeeds, which would normally end writing. It stays open here because the
        // summary is newer than what was sent, and the title can be edited again.
        QVERIFY(page.writing());
        QCOMPARE(page.writing()->fields.value(QStringLiteral("summary"), FieldValue::number(0)),
            FieldValue::text(QStringLiteral("Typed during the save")));
        QVERIFY(page.hasChanges());
        QVERIFY(!titleEdit(page)->isReadOnly());
    }

    void signedOutThereIsNothingToEditOrReview()
    {
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.changed);
        EntityDetailView &page = shown.page;
        // Seen as visible first, so that its absence after signing out means something.
        QTRY_VERIFY(test::pushButton(page, "bannerReview")->isVisible());
        f.app->signOut();
        // Only the first button is waited for. The other two are compared at once after it, so the
        // page must update all three in the same step.
        QTRY_VERIFY(!test::toolButton(page, "moreActions")->isVisible());
        QVERIFY(!test::toolButton(page, "editEntry")->isVisible());
        QVERIFY(!test::pushButton(page, "bannerReview")->isVisible());
    }
};

// The moc include has to follow the class: Q_OBJECT stands in a .cpp file here, so the generated
// code that lists the test slots must be compiled into the same file.
WENLO_WIDGET_TEST_MAIN(TestEntryPage)
#include "tst_entry_page.moc"
