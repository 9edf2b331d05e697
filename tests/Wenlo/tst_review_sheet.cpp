/*
 * Drives a ReviewSheet against a scripted backend and checks what it shows, what it sends and when
 * it goes away. Each test stores an entry with a chosen set of versions, opens the sheet on it,
 * acts through widgets found by object name, then compares visible texts, request counts and
 * sometimes the stored versions. Versions and scripted failures go in before the step that asks
 * for them, and so does a gate that must catch a request midway. The sheet is deleted when it
 * closes, so a QPointer turning null is how the tests see that it closed.
 */
#include "EntryPageFixture.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/Spinner.h"
#include "Entries/FieldChangeView.h"
#include "Entries/ReviewSheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The order matters: changedValues() alters keys from the front, and the tests expect the shown
// changes in this same order.
const QStringList fiveKeys {QStringLiteral("region"), QStringLiteral("segment"), QStringLiteral("owner"),
    QStringLiteral("tier"), QStringLiteral("notes")};

// A type of five text fields.
EntityType fiveFields()
{
    QList<FieldDefinition> fields;
    // The label is the key with its first letter raised, so "region" becomes "Region".
    for (const QString &key : fiveKeys)
        fields.append(seedField(key, key.at(0).toUpper() + key.mid(1), FieldKind::text));
    return seedType(QStringLiteral("fivefold"), QStringLiteral("Fivefold"), QStringLiteral("Fivefolds"),
        QStringLiteral("doc.text"), fields);
}

// The entry's values with the first `changed` fields given new ones.
FieldValues changedValues(const FieldValues &current, int changed)
{
    // Works on a copy, so the entry keeps its old values to be compared with. With changed = 2,
    // region and segment become "New region" and "New segment" while owner, tier and notes stay
    // "Old …". The count must lie between 0 and the five keys, since at() doesn't accept an index
    // past the end.
    FieldValues fields = current;
    for (int i = 0; i < changed; ++i)
        fields.insert(fiveKeys.at(i), FieldValue::text(QStringLiteral("New ") + fiveKeys.at(i)));
    return fields;
}

struct SheetFixture : EntryPageFixture {
    SheetFixture()
    {
        FieldValues fields;
        for (const QString &key : fiveKeys)
            fields.insert(key, FieldValue::text(QStringLiteral("Old ") + key));
        // These "Old …" values are the "before" side of each change the sheet shows; version()
        // derives the "after" side from them.
        entity = seedEntry(QStringLiteral("fivefold"), QStringLiteral("Nordlys Shipping"), fields, 10, 3);
    }

    // Stores the entry with these versions.
    void insert(QList<Version> versions) { sample->insertEntity(entity, std::move(versions)); }

    // Builds a version from the entry as it is now, so changed = 0 gives values equal to the
    // entry's own. The last argument falls as the number rises: version 7 gets 1 and version 3
    // gets 5. Numbers below 8 keep it positive.
    Version version(qint64 number, VersionState state, int changed, QString note = {})
    {
        return seedVersion(entity, number, state, changedValues(entity.fields, changed), std::move(note), 8 - number);
    }

    // The sheet over nothing, opened as the entry page opens it.
    QPointer<ReviewSheet> open(std::optional<EntityType> type = fiveFields())
    {
        auto *sheet = new ReviewSheet(environment(), entity, std::move(type));
        // Closing deletes the sheet, which is why callers hold it in a QPointer and wait for null.
        // No parent is given either, so a test has to bring the sheet to a close itself.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        // Only a warning, because QVERIFY returns without a value and can't be used in a function
        // that returns one.
        if (!QTest::qWaitForWindowExposed(sheet))
            qWarning("the sheet never showed");
        return sheet;
    }

    Entity entity;
};

// The stack shows one page at a time, and the page's object name tells the state:
// reviewSheetLoading, reviewSheetChanges or reviewSheetNothing.
QWidget *middle(const ReviewSheet &sheet)
{
    return sheet.findChild<QStackedWidget *>(QStringLiteral("reviewSheetMiddle"))->currentWidget();
}

// A wrong name gives null, and the callers use the result unchecked, so the name must be one the
// sheet has.
QPushButton *button(const ReviewSheet &sheet, const char *name)
{
    return sheet.findChild<QPushButton *>(QString::fromLatin1(name));
}

QStringList pickerItems(const ReviewSheet &sheet)
{
    auto *picker = sheet.findChild<QComboBox *>(QStringLiteral("versionPicker"));
    QStringList items;
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    return items;
}

// Keys of the changes on show, in the order the child search meets them. A compact view adds
// "compact " before its key, so a comparison with plain keys fails and names the culprit.
QStringList shownChanges(const ReviewSheet &sheet)
{
    QStringList keys;
    for (const FieldChangeView *view : sheet.findChildren<FieldChangeView *>()) {
        // The sheet shows the full form; a compact one would stand out.
        if (view->isVisibleTo(&sheet))
            keys << (view->isCompact() ? QStringLiteral("compact ") : QString()) + view->change().definition.key;
    }
    return keys;
}

// A missing label, a hidden one and an empty one all give an empty string, so comparing with
// QString() means "the user sees no such text", not "the label doesn't exist".
QString visibleText(const ReviewSheet &sheet, const char *name)
{
    auto *label = sheet.findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisibleTo(&sheet) ? label->text() : QString();
}

// Return as the user presses it, in the note field.
void pressReturn(ReviewSheet &sheet)
{
    // The event is delivered to the field directly, so this works wherever the focus is.
    QTest::keyClick(sheet.findChild<QLineEdit *>(QStringLiteral("reviewSheetNote")), Qt::Key_Return);
}

} // namespace

class TestReviewSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, so events left by one sheet are handled before the next row
    // builds its fixture.
    void cleanup() { settleEvents(); }

    // Loading, then the newest waiting version; another one from the picker
    // changes the header and the changes together, and the typed note stays.
    void pendingVersionsNewestFirst()
    {
        SheetFixture f;
        // Five versions in three states: only 7, 5 and 4 are pending, so approved 3 and rejected 6
        // must stay out of the picker. The differing change counts (2, 1 and 4) let the list of
        // changes tell which version is on show.
        f.insert({f.version(7, VersionState::pending, 2, QStringLiteral("New owner after the merger")),
            f.version(5, VersionState::pending, 1), f.version(4, VersionState::pending, 4),
            f.version(3, VersionState::approved, 0), f.version(6, VersionState::rejected, 5)});
        // Held before the sheet opens, because opening starts the load. Without the gate the
        // loading page could be gone before it is checked.
        Gate &versions = f.script->hold(QStringLiteral("versions"));
        QPointer<ReviewSheet> sheet = f.open();
        QCOMPARE(sheet->size(), QSize(760, 600));
        QCOMPARE(middle(*sheet)->objectName(), QStringLiteral("reviewSheetLoading"));
        QVERIFY(!button(*sheet, "reviewSheetApprove")->isEnabled());
        QVERIFY(!button(*sheet, "reviewSheetReject")->isEnabled());
        versions.open();
        QTRY_VERIFY(!sheet->isLoading());

        QCOMPARE(pickerItems(*sheet), QStringList({QStringLiteral("Version 7"), QStringLiteral("Version 5"),
                                          QStringLiteral("Version 4")}));
        QVERIFY(sheet->findChild<QComboBox *>(QStringLiteral("versionPicker"))->isVisible());
        QCOMPARE(sheet->selectedVersion()->number, 7);
        QVERIFY(visibleText(*sheet, "reviewSheetLine").startsWith(QStringLiteral("Nordlys Shipping · Version 7 · Proposed ")));
        QCOMPARE(visibleText(*sheet, "reviewSheetChangeNote"), QStringLiteral("“New owner after the merger”"));
        QCOMPARE(middle(*sheet)->objectName(), QStringLiteral("reviewSheetChanges"));
        QCOMPARE(shownChanges(*sheet), QStringList({QStringLiteral("region"), QStringLiteral("segment")}));
        const FieldChangeView *first = sheet->findChild<FieldChangeView *>(QStringLiteral("fieldChange-region"));
        QCOMPARE(first->change().before, FieldValue::text(QStringLiteral("Old region")));
        QCOMPARE(first->change().after, FieldValue::text(QStringLiteral("New region")));
        QVERIFY(button(*sheet, "reviewSheetApprove")->isEnabled());
        QVERIFY(button(*sheet, "reviewSheetReject")->isEnabled());
        screenshot(*sheet, QStringLiteral("review-sheet"));
        applyAppearance(Appearance::dark);
        screenshot(*sheet, QStringLiteral("review-sheet-dark"));
        // The appearance isn't tied to this sheet, so light is put back for the checks and tests
        // that follow.
        applyAppearance(Appearance::light);

        auto *note = sheet->findChild<QLineEdit *>(QStringLiteral("reviewSheetNote"));
        QTest::keyClicks(note, QStringLiteral("Checked with sales"));
        auto *picker = sheet->findChild<QComboBox *>(QStringLiteral("versionPicker"));
        // Setting the index from code doesn't emit activated(), which QComboBox keeps for a user's
        // choice. The test therefore moves the index first and then emits the signal by hand.
        // Index 1 is the second item, Version 5.
        picker->setCurrentIndex(1);
        Q_EMIT picker->activated(1);
        QCOMPARE(sheet->selectedVersion()->number, 5);
        QVERIFY(visibleText(*sheet, "reviewSheetLine").contains(QStringLiteral("Version 5")));
        // Version 5 was made without a note, so the quoted note of version 7 has to disappear.
        QCOMPARE(visibleText(*sheet, "reviewSheetChangeNote"), QString());
        QCOMPARE(shownChanges(*sheet), QStringList({QStringLiteral("region")}));
        QCOMPARE(note->text(), QStringLiteral("Checked with sales"));
        // Loaded once while the sheet stays open.
        QCOMPARE(f.script->count(QStringLiteral("versions")), 1);

        // One waiting version needs no picker.
        sheet->close();
        SheetFixture one;
        one.insert({one.version(2, VersionState::pending, 1), one.version(1, VersionState::approved, 0)});
        QPointer<ReviewSheet> single = one.open();
        QTRY_VERIFY(!single->isLoading());
        QCOMPARE(single->selectedVersion()->number, 2);
        // The picker still exists here; it is hidden rather than left out, so findChild finds it.
        QVERIFY(!single->findChild<QComboBox *>(QStringLiteral("versionPicker"))->isVisible());
        single->close();
    }

    // The list ends with a line on the fields it leaves alone, when it has
    // changes and leaves some.
    void unchangedFields_data()
    {
        // The unchanged count is the five fields less the changed ones: 5 - 2 = 3 takes the
        // plural, 5 - 4 = 1 the singular, and 5 - 5 = 0 leaves the line out. With no change at
        // all, the "doesn't change any content" text stands alone.
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("unchanged");
        QTest::newRow("equal values") << 0 << "This version doesn't change any content." << QString();
        QTest::newRow("two of five") << 2 << QString() << "3 other fields are unchanged.";
        QTest::newRow("four of five") << 4 << QString() << "1 other field is unchanged.";
        QTest::newRow("all five") << 5 << QString() << QString();
    }
    void unchangedFields()
    {
        QFETCH(int, changed);
        QFETCH(QString, none);
        QFETCH(QString, unchanged);
        SheetFixture f;
        f.insert({f.version(4, VersionState::pending, changed)});
        QPointer<ReviewSheet> sheet = f.open();
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(shownChanges(*sheet).size(), changed);
        QCOMPARE(visibleText(*sheet, "noContentChanges"), none);
        QCOMPARE(visibleText(*sheet, "unchangedFields"), unchanged);
        sheet->close();
    }

    // "Nothing to review" offers no decision: the buttons are off and
    // Return sends nothing, whatever brought it; Escape still closes.
    void nothingToReviewOffersNoDecision_data()
    {
        // Three separate ways to the same page: no pending version, a load that fails although one
        // is pending, and a pending version whose type is missing. The last shares its description
        // with the first.
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<bool>("knownType");
        QTest::addColumn<QString>("description");
        QTest::newRow("no waiting version") << false << false << true << "This entry has no pending changes.";
        QTest::newRow("load failed") << true << true << true << "The server refused it.";
        QTest::newRow("type unknown") << true << false << false << "This entry has no pending changes.";
    }
    void nothingToReviewOffersNoDecision()
    {
        QFETCH(bool, pending);
        QFETCH(bool, loadFails);
        QFETCH(bool, knownType);
        QFETCH(QString, description);
        SheetFixture f;
        f.insert({f.version(3, pending ? VersionState::pending : VersionState::approved, 2),
            f.version(2, VersionState::rejected, 1)});
        if (loadFails)
            f.script->failures.insert(QStringLiteral("versions"), WenloError::conflict(QStringLiteral("The server refused it.")));
        // An empty optional stands for a type that isn't known. The failure above has to be
        // scripted by now, since opening asks for the versions.
        QPointer<ReviewSheet> sheet = f.open(knownType ? std::optional<EntityType>(fiveFields()) : std::nullopt);
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(middle(*sheet)->objectName(), QStringLiteral("reviewSheetNothing"));
        // The cast is unchecked and relies on the object name compared just above: a different
        // page would have ended the test there.
        auto *nothing = static_cast<UnavailableState *>(middle(*sheet));
        QCOMPARE(nothing->titleLabel()->text(), QStringLiteral("Nothing to review"));
        QCOMPARE(nothing->messageLabel()->text(), description);
        QVERIFY(!button(*sheet, "reviewSheetApprove")->isEnabled());
        QVERIFY(!button(*sheet, "reviewSheetReject")->isEnabled());
        // The unknown type still names the waiting version in the header.
        QCOMPARE(visibleText(*sheet, "reviewSheetLine").isEmpty(), !(pending && !loadFails));
        pressReturn(*sheet);
        // Calls the decision directly, past the disabled buttons, so the sheet itself has to
        // refuse it. Events are settled before counting, so that a request still queued would be
        // counted.
        sheet->decide(ReviewDecision::approve);
        settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("decideVersion")), 0);
        // Neither attempt may close the sheet; only the Escape below does.
        QVERIFY(sheet);
        if (QTest::currentDataTag() == QByteArray("no waiting version"))
            screenshot(*sheet, QStringLiteral("review-sheet-nothing"));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    // While an approval runs: a spinner in Approve, both decisions off, and
    // more Returns or a double click send nothing more; Cancel still works.
    // Once it goes through the sheet closes itself.
    void approvesOnce_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("Return pressed again") << true;
        QTest::newRow("double click") << false;
    }
    void approvesOnce()
    {
        QFETCH(bool, byKeyboard);
        SheetFixture f;
        f.insert({f.version(5, VersionState::pending, 2, QStringLiteral("Tier after the review")),
            f.version(4, VersionState::pending, 1)});
        QPointer<ReviewSheet> sheet = f.open();
        QTRY_VERIFY(!sheet->isLoading());
        // Set once loading is done and before any decision, so the approval stays under way while
        // the checks below look at the sheet.
        Gate &decision = f.script->hold(QStringLiteral("decideVersion"));
        auto *approve = button(*sheet, "reviewSheetApprove");
        if (byKeyboard) {
            pressReturn(*sheet);
            pressReturn(*sheet);
        } else {
            // A double click brings two presses and releases. With the Return that follows, this
            // row makes three attempts, as the keyboard row does with its three Returns, and one
            // request may result.
            QTest::mouseDClick(approve, Qt::LeftButton);
        }
        pressReturn(*sheet);
        QCOMPARE(sheet->inFlight(), ReviewDecision::approve);
        QVERIFY(sheet->findChild<Spinner *>(QStringLiteral("reviewSheetApproving"))->isVisible());
        // The label gives way to the spinner. A rejection under way leaves it in place, as
        // failedDecisionKeepsWhatWasTyped() checks.
        QVERIFY(approve->text().isEmpty());
        QVERIFY(!approve->isEnabled());
        QVERIFY(!button(*sheet, "reviewSheetReject")->isEnabled());
        QVERIFY(button(*sheet, "reviewSheetCancel")->isEnabled());
        if (byKeyboard)
            screenshot(*sheet, QStringLiteral("review-sheet-approving"));
        QCOMPARE(f.script->count(QStringLiteral("decideVersion")), 1);
        decision.open();
        QTRY_VERIFY(!sheet);
        // Counted again after the sheet has closed, in case one of the extra attempts was sent
        // only once the first had finished.
        QCOMPARE(f.script->count(QStringLiteral("decideVersion")), 1);
        // Read back from the store rather than the sheet: version 5 is approved, and version 4
        // must still be pending.
        const QList<Version> stored = awaited(f.app->loadVersions(f.entity.id));
        for (const Version &version : stored)
            QCOMPARE(version.state, version.number == 5 ? VersionState::approved : VersionState::pending);
    }

    // Return on a focused button presses that button; anywhere else it is
    // the default action, Approve.
    void returnPressesTheFocusedButton_data()
    {
        // "focused" is an object name, looked up with findChild. The state travels as an int and
        // is cast back to int for the comparison. Cancel expects no request and an untouched
        // version.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("decisions");
        QTest::addColumn<int>("state");
        QTest::newRow("Cancel") << "reviewSheetCancel" << 0 << int(VersionState::pending);
        QTest::newRow("Reject") << "reviewSheetReject" << 1 << int(VersionState::rejected);
        QTest::newRow("the note") << "reviewSheetNote" << 1 << int(VersionState::approved);
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, focused);
        QFETCH(int, decisions);
        QFETCH(int, state);
        SheetFixture f;
        f.insert({f.version(5, VersionState::pending, 2)});
        QPointer<ReviewSheet> sheet = f.open();
        QTRY_VERIFY(!sheet->isLoading());
        // A widget has focus only in an active window, so the window must be active before the
        // focus is set and waited for.
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto *target = sheet->findChild<QWidget *>(focused);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QTRY_VERIFY(!sheet);
        // The sheet may be gone before all its events are handled; settling first keeps a late
        // request from escaping the count.
        settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("decideVersion")), decisions);
        const QList<Version> stored = awaited(f.app->loadVersions(f.entity.id));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(int(stored.first().state), state);
    }

    // A refused rejection leaves the note and the chosen version, says why
    // in the footer, and lets the user decide again, which clears it.
    void failedDecisionKeepsWhatWasTyped()
    {
        SheetFixture f;
        f.insert({f.version(5, VersionState::pending, 2), f.version(4, VersionState::pending, 1)});
        QPointer<ReviewSheet> sheet = f.open();
        QTRY_VERIFY(!sheet->isLoading());
        auto *picker = sheet->findChild<QComboBox *>(QStringLiteral("versionPicker"));
        // Chooses version 4 instead of the default 5, so that a sheet falling back to the newest
        // version after the failure would be caught below.
        picker->setCurrentIndex(1);
        Q_EMIT picker->activated(1);
        auto *note = sheet->findChild<QLineEdit *>(QStringLiteral("reviewSheetNote"));
        QTest::keyClicks(note, QStringLiteral("Not what we sell"));
        // Both the failure and the gate are in place before the click: the gate shows the
        // rejection under way, and opening it lets the refusal arrive.
        f.script->failures.insert(QStringLiteral("decideVersion"), WenloError::conflict(QStringLiteral("Someone decided first.")));
        Gate &decision = f.script->hold(QStringLiteral("decideVersion"));
        QTest::mouseClick(button(*sheet, "reviewSheetReject"), Qt::LeftButton);
        // A rejection on its way: Approve keeps its label, but is off.
        QCOMPARE(sheet->inFlight(), ReviewDecision::reject);
        QCOMPARE(button(*sheet, "reviewSheetApprove")->text(), QStringLiteral("Approve"));
        QVERIFY(!button(*sheet, "reviewSheetApprove")->isEnabled());
        decision.open();
        // Waits for the decision to end, not for the sheet to close, since a refused one must
        // leave the sheet open.
        QTRY_VERIFY(!sheet->inFlight());
        QVERIFY(sheet);
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("reviewSheetError"))->isVisible());
        QCOMPARE(sheet->findChild<ClampedLabel *>(QStringLiteral("reviewSheetErrorText"))->fullText(),
            QStringLiteral("Someone decided first."));
        QCOMPARE(note->text(), QStringLiteral("Not what we sell"));
        QCOMPARE(sheet->selectedVersion()->number, 4);
        QVERIFY(button(*sheet, "reviewSheetApprove")->isEnabled());
        QVERIFY(button(*sheet, "reviewSheetReject")->isEnabled());
        screenshot(*sheet, QStringLiteral("review-sheet-failed"));

        // The next decision clears the failure before it is sent.
        decision.hold();
        // The gate is held again, so the error can be seen to vanish while this request is still
        // waiting, not because it succeeded.
        QTest::mouseClick(button(*sheet, "reviewSheetReject"), Qt::LeftButton);
        QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("reviewSheetError"))->isVisible());
        // The scripted failure from the first attempt is still in place; it is removed before the
        // gate opens so that this rejection goes through and the sheet closes.
        f.script->failures.clear();
        decision.open();
        QTRY_VERIFY(!sheet);
    }

    // Closing while the versions load ends the load with the sheet.
    void closingWhileLoading()
    {
        SheetFixture f;
        f.insert({f.version(5, VersionState::pending, 2)});
        Gate &versions = f.script->hold(QStringLiteral("versions"));
        QPointer<ReviewSheet> sheet = f.open();
        // Cancel is pressed while the gate still holds the versions, so the sheet is deleted with
        // its load unfinished.
        QTest::mouseClick(button(*sheet, "reviewSheetCancel"), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        // Lets the held load go on after its sheet is gone, then gives anything still pending a
        // chance to run. The count of one shows that closing didn't start another load.
        versions.open();
        settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("versions")), 1);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
WENLO_WIDGET_TEST_MAIN(TestReviewSheet)
#include "tst_review_sheet.moc"
