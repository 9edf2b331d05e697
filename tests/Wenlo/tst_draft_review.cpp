/*
 * Drives the review screen of one draft from loading to the decision, by pressing its buttons and
 * reading its widgets, and then checks what was stored. A widget test builds a fixture, opens a
 * view on one of its drafts and waits for the page it expects, because loading is asynchronous.
 * Editing works on a copy, view.writing(), which the fields and the title change and which the
 * acceptance sends. The fixture's script counts calls, makes them fail or holds them at a gate, so
 * a test can choose when an answer arrives. The rules for the next draft, the metric definition
 * and the notice are static functions and are tested with plain values, without a view.
 */
#include "DraftReviewFixture.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/ReviewRow.h"
#include "Conversation/Composer.h"
#include "Conversation/Transcript.h"
#include "Entries/DocumentField.h"
#include "Entries/FieldChangeView.h"
#include "Entries/TitleEdit.h"
#include "Library/LibraryView.h"
#include "Metrics/MetricCheckSection.h"
#include "Review/DraftDocument.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Collects the labels' texts in child order, hidden labels included. Comparing the whole list
// checks the number of labels along with their texts, and a missing label gives an empty list.
QStringList texts(const QWidget &parent, const char *name)
{
    QStringList found;
    for (const QLabel *label : parent.findChildren<QLabel *>(QString::fromLatin1(name)))
        found << label->text();
    return found;
}

// A missing key becomes null, so a comparison fails with a message where reading through the end
// iterator would be undefined.
std::optional<FieldValue> valueIn(const FieldValues &fields, const QString &key)
{
    const auto found = fields.constFind(key);
    return found != fields.cend() ? std::optional(*found) : std::nullopt;
}

// Finds hidden buttons too, so finding one says nothing about whether it can be seen; tests ask
// isVisible() for that. Null means that there is no such button.
QPushButton *button(const QWidget &parent, const char *name)
{
    return parent.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Waits for the data first and the page second, since both come after the constructor returns. The
// macros return from this helper alone: after a timeout the failure is recorded, but the calling
// test runs on.
void waitForDocument(DraftReviewView &view)
{
    QTRY_VERIFY(view.draft().has_value());
    QTRY_COMPARE(view.shownPage()->objectName(), QStringLiteral("draftDocumentPage"));
}

// The copy does not exist as soon as the button is pressed, because the entry is read first. Tests
// that edit have to wait for writing() as this does.
void beginEditing(DraftReviewView &view)
{
    waitForDocument(view);
    QTest::mouseClick(button(view, "editDraft"), Qt::LeftButton);
    QTRY_VERIFY(view.writing().has_value());
}

// Takes direct children only, in the order they were added to the parent, and skips hidden ones.
// isHidden() asks about the widget itself, so the result does not depend on whether a parent is on
// screen.
QList<QString> childNames(const QWidget &column)
{
    QList<QString> names;
    for (QObject *child : column.children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isHidden())
            names << widget->objectName();
    return names;
}

} // namespace

class DraftReviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextDraft_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // Positions stand for ids, and an expected -1 means that there is no next draft. From
        // index 0 of three the next is 1; from the last, index 2, it falls back to 1, the one
        // before. A draft that is not in the list leads to the first one, if there is any.
        QTest::newRow("only one") << 0 << 1 << -1;
        QTest::newRow("first of three") << 0 << 3 << 1;
        QTest::newRow("last of three") << 2 << 3 << 1;
        QTest::newRow("not listed") << -1 << 2 << 0;
        QTest::newRow("not listed, empty") << -1 << 0 << -1;
    }
    void nextDraft()
    {
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(int, expected);
        QList<QUuid> ids;
        for (int i = 0; i < count; ++i)
            ids << QUuid::createUuid();
        // For -1 a fresh id is made, which is not in the list.
        const QUuid id = at >= 0 ? ids.at(at) : QUuid::createUuid();
        const std::optional<QUuid> next = DraftReviewView::nextDraftID(id, ids);
        // Presence is compared first, so an expected -1 never reaches ids.at().
        QCOMPARE(next.has_value(), expected >= 0);
        if (next)
            QCOMPARE(*next, ids.at(expected));
    }

    // A new entry: its kind, only its non-empty fields in the type's order,
    // the private badge before the status, the rationale and every source.
    void newEntryDraft()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.newEntry);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        // The draft proposes an entry that does not exist yet, so there is no current version to
        // compare with.
        QVERIFY(!view.current());
        QCOMPARE(texts(view, "draftKindText"), QStringList {QStringLiteral("New account")});
        QCOMPARE(texts(view, "draftTitle"), QStringList {QStringLiteral("Havbris Fiskeoppdrett")});
        QWidget *fields = view.findChild<QWidget *>(QStringLiteral("draftFields"));
        // The exact list shows both rules at once: any other field of the type would be an extra
        // name, and a wrong order would fail too.
        QCOMPARE(childNames(*fields),
            (QList<QString> {QStringLiteral("documentField-segment"), QStringLiteral("documentField-contacts")}));
        auto *badge = view.findChild<PrivateBadge *>();
        QVERIFY(badge);
        // x() is relative to the parent, so the comparison holds as long as the badge and the
        // status sit in the same row.
        QVERIFY(badge->x() < view.findChild<QWidget *>(QStringLiteral("statusBadge"))->x());
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("rationaleCard")));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("draftNotice")));

        // Sources: the symbol of each kind; only the one with an address is a link.
        QStringList symbols;
        // The label carries its symbol's name as a property, which can be compared where its
        // picture could not.
        for (QLabel *icon : view.findChildren<QLabel *>(QStringLiteral("sourceSymbol")))
            symbols << icon->property("symbol").toString();
        QCOMPARE(symbols, (QStringList {QStringLiteral("bubble.left"), QStringLiteral("doc"), QStringLiteral("link"),
                              QStringLiteral("pencil")}));
        const auto titles = view.findChildren<QLabel *>(QStringLiteral("sourceTitle"));
        QCOMPARE(titles.size(), 4);
        // Rich text marks the title that carries a link. The others stay plain, so markup in a
        // source's title is shown as it was written.
        QCOMPARE(titles.at(2)->textFormat(), Qt::RichText);
        QCOMPARE(titles.at(1)->textFormat(), Qt::PlainText);
        // The empty excerpt shows no quoted line; the file's does.
        QCOMPARE(texts(view, "sourceExcerpt"), QStringList {QStringLiteral("\u201CThree sites\u201D")});
        // Emitted directly, which avoids having to hit the link's text with the mouse. The
        // fixture's desktop records the address, so the test can read it back.
        Q_EMIT titles.at(2)->linkActivated(QStringLiteral("https://havbris.example"));
        QCOMPARE(f.desktop.urls, QList<QUrl> {QUrl(QStringLiteral("https://havbris.example"))});

        // Edit mode: every field of the type, empty ones too; the banner
        // takes the rationale's place; the title is editable.
        beginEditing(view);
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("editingBanner")));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("rationaleCard")));
        // Compared with the type and not with a fixed number, so a kind added to the type has to
        // appear here as well.
        QCOMPARE(view.findChildren<DocumentField *>().size(), everyKindType().fields.size());
        QVERIFY(view.findChild<TitleEdit *>(QStringLiteral("draftTitleEdit")));
        QVERIFY(!button(view, "editDraft")->isVisible());
        QVERIFY(button(view, "discardEdits")->isVisible());
        // Opening the copy is not an edit: the text stays "Accept" until a value in the copy has
        // changed, as the check after the cleared field shows.
        QCOMPARE(button(view, "acceptDraft")->text(), QStringLiteral("Accept"));
        // Clearing a field removes its key from the copy.
        Q_EMIT view.document()->field(QStringLiteral("contacts"))->valueChanged(std::nullopt);
        QVERIFY(!view.writing()->fields.contains(QStringLiteral("contacts")));
        QCOMPARE(button(view, "acceptDraft")->text(), QStringLiteral("Accept with your edits"));
        // Discarding takes effect at once, without a load, so the checks after it do not wait.
        QTest::mouseClick(button(view, "discardEdits"), Qt::LeftButton);
        QVERIFY(!view.writing());
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("rationaleCard")));
    }

    // The notice, the conflicts in the type's order, choosing a side, and
    // the acceptance that sends each side chosen.
    void conflictsAreChosenThenSent()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.conflicted);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        QCOMPARE(texts(view, "noticeSentence"),
            (QStringList {QStringLiteral("This account changed after the draft was made. Accepting it adds the draft's "
                                         "changes to the latest version."),
                QStringLiteral("Both changed \u201CSegment\u201D and \u201CSummary\u201D. The latest stays unless you "
                               "edit the draft and choose the draft's.")}));
        QWidget *column = view.document()->column();
        // Filters the column down to the conflict blocks, so only their order counts and not what
        // stands between them.
        QList<QString> order;
        for (const QString &name : childNames(*column))
            if (name.startsWith(u"conflict-"))
                order << name;
        QCOMPARE(order, (QList<QString> {QStringLiteral("conflict-segment"), QStringLiteral("conflict-summary")}));
        QWidget *segment = view.findChild<QWidget *>(QStringLiteral("conflict-segment"));
        // The draft's side of this conflict is a removal, so its box shows a word in place of a
        // value.
        QCOMPARE(texts(*segment->findChild<QWidget *>(QStringLiteral("draftBox")), "valuePlaceholder"),
            QStringList {QStringLiteral("Removed")});
        // While reading there is nothing to choose with; the buttons come with the editing copy.
        QVERIFY(!segment->findChild<QPushButton *>(QStringLiteral("useDrafts")));
        // A conflicting field is no change in the list.
        QVERIFY(!view.findChild<FieldChangeView *>(QStringLiteral("fieldChange-summary")));
        // "seats" was changed by the draft alone, so it stays in the list of changes and needs no
        // choice.
        QVERIFY(view.findChild<FieldChangeView *>(QStringLiteral("fieldChange-seats")));

        // Accept first opens the copy; nothing is sent.
        QCOMPARE(button(view, "acceptDraft")->text(), QStringLiteral("Choose what to keep"));
        // With conflicts still open, the first press has to act like Edit. The count of zero below
        // proves that no acceptance went out with it.
        QTest::mouseClick(button(view, "acceptDraft"), Qt::LeftButton);
        QTRY_VERIFY(view.writing().has_value());
        QCOMPARE(f.script->count(QStringLiteral("acceptDraft")), 0);
        // No side counts as chosen yet, although the copy already holds the latest value.
        QVERIFY(!view.conflictChoice(QStringLiteral("segment")));
        QVERIFY(texts(view, "noticeSentence").last().endsWith(u"unless you choose the draft's."));

        // The draft's side of a removed field removes the key, and reads so.
        segment = view.findChild<QWidget *>(QStringLiteral("conflict-segment"));
        // The block is looked up again because the document now shows its editing form; a pointer
        // kept from reading might be stale.
        QTest::mouseClick(segment->findChild<QPushButton *>(QStringLiteral("useDrafts")), Qt::LeftButton);
        QVERIFY(!view.writing()->fields.contains(QStringLiteral("segment")));
        QVERIFY(view.conflictChoice(QStringLiteral("segment")));
        QVERIFY(segment->findChild<QPushButton *>(QStringLiteral("useDrafts"))->isChecked());
        // Going back must restore the latest value, "Enterprise", under the key that the other
        // choice had just removed. The press after it chooses the draft's side again, which is
        // what gets sent.
        QTest::mouseClick(segment->findChild<QPushButton *>(QStringLiteral("keepLatest")), Qt::LeftButton);
        QCOMPARE(valueIn(view.writing()->fields, QStringLiteral("segment")), FieldValue::text(QStringLiteral("Enterprise")));
        QTest::mouseClick(segment->findChild<QPushButton *>(QStringLiteral("useDrafts")), Qt::LeftButton);
        test::screenshot(view, QStringLiteral("draft-review-conflict-editing"));

        QTest::mouseClick(button(view, "acceptDraft"), Qt::LeftButton);
        QTRY_COMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        // The call being counted does not say that the decision is finished, so the entry is read
        // back only after the work has ended.
        QTRY_VERIFY(!view.isWorking());
        QVERIFY(!view.error());
        const Entity entity = awaited(f.sample->entity(f.entries.settled));
        // The three outcomes of one acceptance: "segment" is gone because the draft's side was
        // chosen, "summary" keeps the latest because nothing was chosen, and "seats" takes the
        // draft's 1400 because it never was in conflict.
        QVERIFY(!entity.fields.contains(QStringLiteral("segment")));
        QCOMPARE(valueIn(entity.fields, QStringLiteral("summary")),
            FieldValue::text(QStringLiteral("A bakery chain in the mountains.")));
        QCOMPARE(valueIn(entity.fields, QStringLiteral("seats")), FieldValue::number(1400));
    }

    // A plain acceptance refused because the entry moved on reloads the
    // draft and opens the editing copy, with no error left.
    void staleAcceptLeadsIntoEditing()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.stale);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        // Unlike the conflicted draft, this one looks acceptable, so the press does send an
        // acceptance and its refusal is what opens the copy.
        QTest::mouseClick(button(view, "acceptDraft"), Qt::LeftButton);
        QTRY_VERIFY(view.writing().has_value());
        QTRY_VERIFY(!view.isWorking());
        QVERIFY(!view.error());
        // The copy has to name the reloaded version as its base. With the old one, the acceptance
        // below would be refused as the first was.
        QCOMPARE(view.writing()->baseVersion, 2);
        // A refused acceptance is no decision, so it must not move the selection on to another
        // draft.
        QCOMPARE(f.app->selectedDraftID(), std::nullopt);
        // Accepted with the copy, it goes through.
        Q_EMIT view.document()->field(QStringLiteral("seats"))->valueChanged(FieldValue::number(61));
        QTest::mouseClick(button(view, "acceptDraft"), Qt::LeftButton);
        QTRY_VERIFY(!view.isWorking());
        QVERIFY(!view.error());
        QCOMPARE(valueIn(awaited(f.sample->entity(f.entries.settled)).fields, QStringLiteral("seats")),
            FieldValue::number(61));
    }

    // While a decision runs nothing typed goes in, and no second press
    // (a double click, Ctrl+Return again) decides a second time.
    void aDecisionRunsOnce()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.newEntry);
        DraftReviewView &view = shown.view;
        beginEditing(view);
        TitleEdit *title = view.document()->titleEdit();
        // Reaches the copy at once, as typing would, which gives the test a value to compare
        // before the decision starts.
        title->setPlainText(QStringLiteral("Havbris AS"));
        QCOMPARE(view.writing()->title, QStringLiteral("Havbris AS"));
        // Keeps the acceptance unanswered until open(), so everything up to there happens while
        // the decision is running.
        Gate &gate = f.script->hold(QStringLiteral("acceptDraft"));
        QPushButton *accept = button(view, "acceptDraft");
        // A double click, a further click and the shortcut all fall into the same running
        // decision; just one of them may lead to a call.
        QTest::mouseDClick(accept, Qt::LeftButton);
        QTest::mouseClick(accept, Qt::LeftButton);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(view.isWorking());
        QVERIFY(title->isReadOnly());
        QVERIFY(!accept->isEnabled() || !accept->parentWidget()->isEnabled());
        for (DocumentField *field : view.findChildren<DocumentField *>())
            for (QWidget *editor : field->findChildren<QTextEdit *>())
                QVERIFY(static_cast<QTextEdit *>(editor)->isReadOnly());
        // Stands for a change that an editor reports late, past its read-only state. The view
        // itself has to drop it, so the copy keeps "Mid-market".
        Q_EMIT view.document()->field(QStringLiteral("segment"))->valueChanged(FieldValue::text(QStringLiteral("Late")));
        QCOMPARE(valueIn(view.writing()->fields, QStringLiteral("segment")), FieldValue::text(QStringLiteral("Mid-market")));
        gate.open();
        QTRY_VERIFY(!view.isWorking() || f.app->selectedDraftID() != f.drafts.newEntry);
        // The first check waits for the call to arrive. The second, after the pending events have
        // run, would catch another call that was still queued.
        QTRY_COMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
    }

    // Ctrl+Return moves no focus: a number still being typed is accepted
    // with the edits all the same.
    void ctrlReturnAcceptsANumberStillBeingTyped()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.plain);
        DraftReviewView &view = shown.view;
        beginEditing(view);
        // Keyboard focus needs an active window; without this wait setFocus() might not take
        // effect.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto *seats = view.document()->field(QStringLiteral("seats"))->findChild<QLineEdit *>(QStringLiteral("numberField"));
        seats->setFocus();
        QTRY_VERIFY(seats->hasFocus());
        // Selected so that the typed "95" replaces the old number and is not added to it.
        seats->selectAll();
        QTest::keyClicks(seats, QStringLiteral("95"));
        // Sent to the line edit, which keeps the focus throughout. The acceptance therefore has to
        // take in the unfinished number by itself and cannot count on the field being left.
        QTest::keyClick(seats, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        QTRY_VERIFY(!view.isWorking());
        QCOMPARE(valueIn(awaited(f.sample->entity(f.entries.settled)).fields, QStringLiteral("seats")),
            FieldValue::number(95));
    }

    // After a decision the next draft is selected only while this one still is.
    void selectionMovesOnlyFromThisDraft_data()
    {
        QTest::addColumn<bool>("chooseAnother");
        QTest::newRow("still selected") << false;
        QTest::newRow("another chosen meanwhile") << true;
    }
    void selectionMovesOnlyFromThisDraft()
    {
        QFETCH(bool, chooseAnother);
        DraftReviewFixture f;
        // Selected before the view opens, so the row without another choice starts with this draft
        // as the app's selection.
        f.app->setSelectedDraftID(f.drafts.plain);
        ShownReview shown(f.environment(), f.drafts.plain);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        QList<QUuid> ids;
        for (const Draft &draft : f.app->inbox())
            ids << draft.id;
        // Worked out from the inbox as it is before the decision, because the dismissal may change
        // that list.
        const std::optional<QUuid> next = DraftReviewView::nextDraftID(f.drafts.plain, ids);
        QVERIFY(next);
        // Holds the answer back, which leaves time for the selection to change between the press
        // and the result.
        Gate &gate = f.script->hold(QStringLiteral("dismissDraft"));
        QTest::mouseClick(button(view, "dismissDraft"), Qt::LeftButton);
        // If the next draft were the one chosen by hand below, both rows would end on the same id
        // and prove nothing.
        QVERIFY(next != f.drafts.newEntry);
        if (chooseAnother)
            f.app->setSelectedDraftID(f.drafts.newEntry);
        gate.open();
        QTRY_COMPARE(f.script->count(QStringLiteral("dismissDraft")), 1);
        QTRY_VERIFY(!view.isWorking());
        // When the selection has moved meanwhile it is left alone; otherwise it goes to the draft
        // worked out above.
        QCOMPARE(f.app->selectedDraftID(), chooseAnother ? std::optional(f.drafts.newEntry) : next);
    }

    // Deciding while the window shows something else selects nothing.
    void decidingOutsideReviewSelectsNothing()
    {
        DraftReviewFixture f;
        // Set before the view opens. Other drafts are waiting in this fixture, so the null
        // selection at the end does not come from an empty inbox.
        f.app->setSelection(SidebarItem::today());
        ShownReview shown(f.environment(), f.drafts.plain);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        QTest::mouseClick(button(view, "acceptDraft"), Qt::LeftButton);
        QTRY_VERIFY(!view.isWorking());
        QCOMPARE(f.app->selectedDraftID(), std::nullopt);
    }

    // A discard while the copy loads, and the newer of two Edit presses.
    void editCopiesThatArriveLate()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.conflicted);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        // Starting to edit reads the entry, so holding this operation stops the copy halfway.
        // waiting() tells when the read has reached the gate.
        Gate &gate = f.script->hold(QStringLiteral("entity"));
        view.startEditing();
        QTRY_COMPARE(gate.waiting(), 1);
        view.discardEdits();
        gate.open();
        // That something does not happen cannot be waited for with a retry, so the late answer
        // gets the pending events and 20 ms more to arrive.
        settleEvents();
        QTest::qWait(20);
        QVERIFY(!view.writing());

        // Two presses: the second's copy is the one kept, whichever comes last.
        f.script->hold(QStringLiteral("entity"));
        QTest::mouseClick(button(view, "editDraft"), Qt::LeftButton);
        // The gate was closed again above, and the same reference still counts: one read is
        // waiting now, and two after the second press.
        QTRY_COMPARE(gate.waiting(), 1);
        f.replaceDraft(f.drafts.conflicted, [](Draft &draft) { draft.title = QStringLiteral("Renamed meanwhile"); });
        // The entry is read, renamed and put back through the sample itself, which the held
        // operation does not block. Between the two presses both the draft and the entry therefore
        // change.
        f.sample->insertEntity([&] {
            Entity entity = awaited(f.sample->entity(f.entries.settled));
            entity.title = QStringLiteral("Fjellheim Bakeri AS");
            return entity;
        }());
        QTest::mouseClick(button(view, "editDraft"), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 2);
        gate.open();
        QTRY_VERIFY(view.writing().has_value());
        settleEvents();
        // The title comes from the renamed entry, not from the draft's "Renamed meanwhile".
        QCOMPARE(view.writing()->title, QStringLiteral("Fjellheim Bakeri AS"));
        // Copy and base have to come from the same load. A base left from the other press would
        // make an untouched copy look edited.
        QCOMPARE(view.writing(), view.writingBase());
    }

    // A reload started later wins over an earlier one answered later.
    void olderLoadNeverOverwritesNewer()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.plain);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        // Shared because the fixture's reads keep the gate too. It stops the next read; the later
        // reload gets through while it is still closed, which puts the two answers in reverse
        // order.
        auto first = std::make_shared<Gate>();
        first->hold();
        f.reads->gates.push_back(first);
        f.app->raiseDraftsRevision();
        QTRY_COMPARE(first->waiting(), 1);
        // Changed after the first read is held and before the second begins, so the status tells
        // which load is being shown.
        f.replaceDraft(f.drafts.plain, [](Draft &draft) { draft.status = DraftStatus::dismissed; });
        f.app->raiseDraftsRevision();
        QTRY_COMPARE(view.draft()->status, DraftStatus::dismissed);
        // Lets the older answer go last. The short wait gives it the chance to overwrite the newer
        // one, which the repeated check would notice.
        first->open();
        settleEvents();
        QTest::qWait(20);
        QCOMPARE(view.draft()->status, DraftStatus::dismissed);
        // Accepting and dismissing are offered for a pending draft, so the bar has to disappear
        // with the new status.
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("decisionBar"))->isVisible());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("draft") << QStringLiteral("draft");
        QTest::newRow("entry") << QStringLiteral("entity");
    }
    void failures()
    {
        QFETCH(QString, operation);
        DraftReviewFixture f;
        // Put in place before the view exists, so its very first load meets the failure.
        f.script->failures.insert(operation, WenloError::notFound());
        ShownReview shown(f.environment(), f.drafts.plain);
        DraftReviewView &view = shown.view;
        QTRY_COMPARE(view.shownPage()->objectName(), QStringLiteral("draftUnavailable"));
        // Holds for the entry's row as well: a draft whose entry could not be read is not kept
        // half loaded.
        QVERIFY(!view.draft());
        // The cast relies on the page's name checked above; that check returns from the test on
        // failure, so another page never gets here.
        auto *state = static_cast<UnavailableState *>(view.shownPage());
        QCOMPARE(state->titleLabel()->text(), QStringLiteral("Couldn't load draft"));
        QCOMPARE(state->messageLabel()->text(), *view.error());
        QVERIFY(!state->messageLabel()->text().isEmpty());
        QVERIFY(state->messageLabel()->isVisible());
    }

    // The bars of a draft no longer pending, and the metric check.
    void barsAfterTheDecision()
    {
        // Each block closes its view before the next one opens, so a single view at a time reacts
        // to the app's selection.
        DraftReviewFixture f;
        {
            ShownReview shown(f.environment(), f.drafts.superseded);
            waitForDocument(shown.view);
            QVERIFY(shown.view.findChild<QWidget *>(QStringLiteral("newerDraftBar"))->isVisible());
            QTest::mouseClick(button(shown.view, "openNewerDraft"), Qt::LeftButton);
            // The bar leads to the draft that took this one's place, which here is the plain one.
            QCOMPARE(f.app->selectedDraftID(), f.drafts.plain);
        }
        {
            ShownReview shown(f.environment(), f.drafts.accepted);
            waitForDocument(shown.view);
            QVERIFY(shown.view.findChild<QWidget *>(QStringLiteral("acceptedBar"))->isVisible());
            QTest::mouseClick(button(shown.view, "openEntry"), Qt::LeftButton);
            // Opening the entry changes three things together: the sidebar goes to the entry's
            // type, the entry is selected and the draft's selection is cleared.
            QCOMPARE(f.app->selection(), SidebarItem::type(QString::fromUtf16(EntrySeed::typeKey)));
            QCOMPARE(f.app->selectedEntityID(), f.entries.settled);
            QCOMPARE(f.app->selectedDraftID(), std::nullopt);
        }
        {
            ShownReview shown(f.environment(), f.drafts.metric);
            waitForDocument(shown.view);
            auto *check = shown.view.findChild<MetricCheckSection *>();
            QVERIFY(check);
            QVERIFY(check->definition().contains(u"sum"));
        }
    }

    void metricDefinition_data()
    {
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<bool>("removes");
        QTest::addColumn<QVariant>("drafted");
        QTest::addColumn<QString>("expected");
        // "{a}" is the drafted definition and "{old}" the entry's. A plain draft gives "{a}"; a
        // draft that removes the field gives "{old}", although a drafted value is present too. A
        // list, an empty text and another type lead to no text to check.
        QTest::newRow("drafted text") << "metric" << false << QVariant(QStringLiteral("{a}")) << "{a}";
        QTest::newRow("removed: the entry's") << "metric" << true << QVariant(QStringLiteral("{a}")) << "{old}";
        QTest::newRow("empty text") << "metric" << false << QVariant(QString()) << QString();
        QTest::newRow("a list") << "metric" << false << QVariant(QStringList {QStringLiteral("x")}) << QString();
        QTest::newRow("not a metric") << "account" << false << QVariant(QStringLiteral("{a}")) << QString();
    }
    void metricDefinition()
    {
        QFETCH(QString, typeKey);
        QFETCH(bool, removes);
        QFETCH(QVariant, drafted);
        QFETCH(QString, expected);
        Draft draft;
        draft.typeKey = typeKey;
        const QString key = QStringLiteral("definition");
        // The variant's type picks the way the value is built, because one column has to carry
        // both texts and lists.
        draft.fields.insert(key, drafted.typeId() == QMetaType::QStringList ? FieldValue::list(drafted.toStringList())
                                                                           : FieldValue::text(drafted.toString()));
        if (removes)
            draft.removeFields << key;
        Entity current;
        current.fields.insert(key, FieldValue::text(QStringLiteral("{old}")));
        // Null and an empty text both compare as empty here, so these rows do not tell the two
        // apart.
        QCOMPARE(DraftReviewView::metricCheckDefinition(draft, current).value_or(QString()), expected);
    }

    void noticeSentences_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("entryChanged");
        QTest::addColumn<bool>("sourcesChanged");
        QTest::addColumn<QStringList>("starts");
        // Both flags are set, yet one sentence is expected: an entry that someone else added
        // replaces the remark about the change and is not shown beside it.
        QTest::newRow("existing wins over changed") << true << true << false << QStringList {QStringLiteral("Someone added this account")};
        QTest::newRow("source only") << false << false << true << QStringList {QStringLiteral("A source it cites")};
    }
    void noticeSentences()
    {
        QFETCH(bool, existing);
        QFETCH(bool, entryChanged);
        QFETCH(bool, sourcesChanged);
        QFETCH(QStringList, starts);
        Draft draft;
        if (existing)
            draft.existingEntityID = QUuid::createUuid();
        draft.entryChanged = entryChanged;
        draft.sourcesChanged = sourcesChanged;
        const QStringList sentences = DraftReviewView::conflictNotice(draft, everyKindType(), false);
        // The number is compared first. It rules out extra sentences and keeps the index below in
        // range.
        QCOMPARE(sentences.size(), starts.size());
        for (qsizetype i = 0; i < starts.size(); ++i)
            QVERIFY2(sentences.at(i).startsWith(starts.at(i)), qPrintable(sentences.at(i)));
    }

    // Talking it through: consent first, then the talk over a slim bar; back
    // to the draft and to the talk again.
    void talkingItThrough()
    {
        DraftReviewFixture f;
        f.allowClaude();
        ShownReview shown(f.environment(), f.drafts.conflicted);
        DraftReviewView &view = shown.view;
        waitForDocument(view);
        QTest::mouseClick(button(view, "talkDraft"), Qt::LeftButton);
        // Starting the talk is asynchronous, so the conversation is awaited first and the page
        // that shows it second.
        QTRY_VERIFY(f.conversation->discusses(f.drafts.conflicted));
        QTRY_COMPARE(view.shownPage()->objectName(), QStringLiteral("draftDiscussionPage"));
        QVERIFY(view.transcript());
        QCOMPARE(view.transcript()->composer()->findChild<QPlainTextEdit *>()->placeholderText(),
            QStringLiteral("Tell Wenlo what to change…"));
        QTest::mouseClick(button(view, "backToDraft"), Qt::LeftButton);
        // Going back swaps the page at once and ends nothing: the button's hint now offers the way
        // back to the same talk.
        QCOMPARE(view.shownPage()->objectName(), QStringLiteral("draftDocumentPage"));
        QCOMPARE(button(view, "talkDraft")->toolTip(), QStringLiteral("Back to the conversation about this draft"));
        QTest::mouseClick(button(view, "talkDraft"), Qt::LeftButton);
        // Not retried, unlike the first time: the conversation exists already, so the press just
        // has to show it.
        QCOMPARE(view.shownPage()->objectName(), QStringLiteral("draftDiscussionPage"));
        // A draft card in the talk opens this draft's document, or selects another.
        view.openDraft(f.drafts.conflicted);
        // The view already has this draft, so it turns to its document; the metric draft below is
        // another one and changes the app's selection.
        QVERIFY(view.showsDocument());
        view.openDraft(f.drafts.metric);
        QCOMPARE(f.app->selectedDraftID(), f.drafts.metric);
    }

    // Without consent nothing happens.
    void talkWithoutConsent()
    {
        DraftReviewFixture f;
        ShownReview shown(f.environment(), f.drafts.plain);
        waitForDocument(shown.view);
        QTest::mouseClick(button(shown.view, "talkDraft"), Qt::LeftButton);
        // Runs whatever the press may have queued, so a talk that started late would be seen.
        settleEvents();
        QVERIFY(!f.conversation->discusses(f.drafts.plain));
        QCOMPARE(shown.view.shownPage()->objectName(), QStringLiteral("draftDocumentPage"));
    }

    // An editor in a workspace that needs approval renames only new entries.
    void titleEditable_data()
    {
        // The role travels as an int and is turned back into the enum where the fixture is built.
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("newEntry");
        QTest::addColumn<bool>("editable");
        QTest::newRow("editor, change") << int(Role::editor) << false << false;
        QTest::newRow("editor, new entry") << int(Role::editor) << true << true;
        QTest::newRow("owner, change") << int(Role::owner) << false << true;
    }
    void titleEditable()
    {
        QFETCH(int, role);
        QFETCH(bool, newEntry);
        QFETCH(bool, editable);
        // The braces matter: with parentheses the line would declare a function taking a Role, not
        // a fixture.
        DraftReviewFixture f {Role(role)};
        ShownReview shown(f.environment(), newEntry ? f.drafts.newEntry : f.drafts.plain);
        beginEditing(shown.view);
        // A title that may not be changed has no editor at all, so null is the answer here and not
        // a disabled widget.
        QCOMPARE(shown.view.document()->titleEdit() != nullptr, editable);
    }

    // The screen inside the library at the main window's size.
    void screenshots()
    {
        DraftReviewFixture f;
        f.allowClaude();
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        // Selects a draft through the app and waits until the library shows its document. The view
        // is looked up in each round because the library may replace it, and its id is compared so
        // that the previous draft's view is not taken for the new one.
        const auto review = [&](const QUuid &id) -> DraftReviewView * {
            f.app->setSelectedDraftID(id);
            DraftReviewView *view = nullptr;
            // A view that never shows its document fails the check below.
            [[maybe_unused]] const bool shown = QTest::qWaitFor([&] {
                view = library.findChild<DraftReviewView *>();
                return view && view->draftID() == id && view->draft()
                    && view->shownPage()->objectName() == u"draftDocumentPage";
            });
            return view;
        };
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            applyAppearance(appearance);
            const QString suffix = appearance == Appearance::dark ? QStringLiteral("-dark") : QString();
            QVERIFY(review(f.drafts.conflicted));
            test::screenshot(library, QStringLiteral("draft-review-conflict") + suffix);
            DraftReviewView *view = review(f.drafts.newEntry);
            QVERIFY(view);
            test::screenshot(library, QStringLiteral("draft-review-new") + suffix);
            // Edits the new entry's draft before the plain one is selected, so the picture after
            // it belongs to another view state.
            beginEditing(*view);
            test::screenshot(library, QStringLiteral("draft-review-editing") + suffix);
            view = review(f.drafts.plain);
            QVERIFY(view);
            QTest::mouseClick(button(*view, "talkDraft"), Qt::LeftButton);
            QTRY_COMPARE(view->shownPage()->objectName(), QStringLiteral("draftDiscussionPage"));
            test::screenshot(library, QStringLiteral("draft-review-discussion") + suffix);
            // Leaves the talk of this round behind, so the dark round starts with a new
            // conversation.
            f.conversation->startNew();
        }
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(DraftReviewTest)
#include "tst_draft_review.moc"
