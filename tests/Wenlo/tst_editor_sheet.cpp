// The entry editor's sheet with real widgets offscreen: what each request
// opens, the checks and the saves by role, each outcome and failure, and the
// keys.

#include "../WenloKit/AppModelTesting.h"
#include "AppFixture.h"
#include "EntrySeed.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Entries/EditorSheet.h"
#include "Entries/FieldEditor.h"
#include "Library/LibraryView.h"
#include "Routines/TriggerEditor.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace wenlo;

namespace {

// Drives the sheet by keys and clicks on controls found by object name, then reads the outcome
// from the widgets, the service script's call counts and the sample's stored entities. The Sheets
// fixture builds a signed-in app for each test, opens a sheet from an EditorRequest and hands it
// back once its form is up. To look at a load or save halfway, a test takes a gate from the script
// before starting it and opens the gate later; a failure likewise has to be set before the call it
// should hit. Sheets opened through the fixture delete themselves on closing, so tests that wait
// for that end hold them by QPointer.
const QString account = QStringLiteral("account");

// The sample workspace with the seeded entries, behind a service that
// records its calls and can hold or fail any of them, signed in with a role.
struct Sheets : test::AppFixture
{
    // Replaces the base fixture's app with one whose services go through the recording wrapper.
    // Role and approval are written into the sample before the launch, so the app signs in with
    // them already in place; the defaults give an owner in a workspace that requires approval.
    explicit Sheets(Role role = Role::owner, bool requireApproval = true)
    {
        seed = test::seedEntries(*sample);
        sample->sampleAccount.role = role;
        sample->sampleAccount.workspace.requireApproval = requireApproval;
        // The conversation refers to the app it was built on, so it goes before that app is
        // replaced and is made again for the new one.
        conversation.reset();
        // Copies of the pointers for the lambda to keep, so it doesn't capture the fixture. Each
        // service the factory makes wraps the same sample and the same script, whatever key it is
        // made for, and so counts, gates and failures all meet in one place.
        auto base = sample;
        auto calls = script;
        app = std::make_unique<AppModel>(
            secrets, defaults,
            [base, calls](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<test::RecordingCanonService>(base->withKey(key), calls);
            },
            sessions, sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        // Sheets are opened right after construction, and they draw on the signed-in account, the
        // types and the coverage. Waiting for both here keeps each test from racing the launch.
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        QTRY_VERIFY(!app->coverage().isEmpty());
        window.resize(1180, 760);
        window.show();
    }

    // Shows the sheet modal to the window and returns at once, perhaps while it is still loading.
    // The sheet frees itself when it closes: a plain pointer to it is good only until then, and a
    // QPointer turns null.
    EditorSheet *open(const EditorRequest &request)
    {
        auto *editor = new EditorSheet(environment(), request, &window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        return editor;
    }

    // The request opened and its working copy shown.
    EditorSheet *editing(const EditorRequest &request)
    {
        // Waits with the event loop running, for at most qWaitFor's default of five seconds. The
        // QVERIFY macros can't be used here because they return without a value, so a timeout
        // prints a warning and the caller's own checks fail on the unready sheet.
        EditorSheet *editor = open(request);
        if (!QTest::qWaitFor([editor] { return editor->state() == EditorSheet::State::editing; }))
            qWarning("The sheet did not reach its form");
        return editor;
    }

    // Reads the sample's store directly rather than the app's copy, so it shows what a save really
    // left behind. An unknown id gives a default Entity, which callers recognise by its null id.
    Entity stored(const QUuid &id) const
    {
        for (const Entity &entity : sample->storedEntities())
            if (entity.id == id)
                return entity;
        return {};
    }

    // For entries whose id the test can't know because the save made them. The first match wins,
    // so titles used with it should be unique in the sample; callers that dereference the result
    // at once rely on the entry being there.
    std::optional<Entity> storedTitled(const QString &title) const
    {
        for (const Entity &entity : sample->storedEntities())
            if (entity.title == title)
                return entity;
        return std::nullopt;
    }

    // Made by its initializer, before the constructor body copies the pointer into the service
    // factory. Tests reach it through the fixture at any time, since the services share it rather
    // than hold their own.
    std::shared_ptr<test::ServiceScript> script = std::make_shared<test::ServiceScript>();
    test::EntrySeed seed;
    // Parent of the sheets opened here. As the last member it is destroyed first, and takes any
    // sheet still open with it while the script and the base fixture's app are still alive.
    QWidget window;
};

QLineEdit *titleField(const EditorSheet &editor)
{
    return editor.findChild<QLineEdit *>(QStringLiteral("editorTitle"));
}

// The text control inside a field's editor.
QLineEdit *fieldLine(const EditorSheet &editor, const QString &key)
{
    FieldEditor *field = editor.fieldEditor(key);
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

// Selects what is there before typing, so the text replaces the old value instead of joining it.
// Real key events are sent, which means a read-only field keeps its text. A null field fails the
// check but returns from this helper only; the caller goes on to its next line.
void typeInto(QLineEdit *field, const QString &text)
{
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Counts a hidden label as having no text, so comparing with an empty string checks that nothing
// is shown. A label that doesn't exist reads the same way: a wrong name passes such a check, and
// only a comparison with real text proves the label is there.
QString labelText(const EditorSheet &editor, const char *name)
{
    const auto *label = editor.findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisible() ? label->text() : QString();
}

// Like labelText, but for the footer's own label class. It reads the full text, so a long message
// can be compared whole.
QString footerMessage(const EditorSheet &editor)
{
    const auto *label = editor.findChild<ClampedLabel *>(QStringLiteral("editorMessage"));
    return label && label->isVisible() ? label->fullText() : QString();
}

// Sends the key where a user's would go: to the sheet's focused child, or to the sheet itself when
// nothing has the focus. The event then travels up through the parents if the child leaves it
// alone.
void pressKey(EditorSheet &editor, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Window shortcuts match only in the active window, so Ctrl+S could go unheard if the key were
    // sent before the activation had come through.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QWidget *target = editor.focusWidget() ? editor.focusWidget() : &editor;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Builds either kind of draft from one argument. With an entity it is a change: based on version 1
// and leaving the title alone, so the title passed in is not proposed. Without one it is a new
// entry, which proposes its title and has no base version. The fixed 1 suits the seeded entries;
// accepting such a change on the empty entry gives version 2.
Draft reviewDraft(std::optional<QUuid> entityID, const QString &title, FieldValues fields)
{
    Draft draft;
    draft.id = QUuid::createUuid();
    draft.entityID = entityID;
    draft.typeKey = account;
    draft.title = title;
    draft.changesTitle = !entityID;
    draft.fields = std::move(fields);
    draft.baseVersion = entityID ? std::optional<qint64>(1) : std::nullopt;
    draft.createdAt = QDateTime::currentDateTimeUtc();
    return draft;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. Each test builds its own Sheets, so no entry, draft or scripted failure carries
// over to the next.
class TestEditorSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. The appearance belongs to the whole application, so
    // without this a dark screenshot row that stops at a failed check would leave the following
    // tests dark.
    void init() { applyAppearance(Appearance::light); }

    // The title column is what the form should show, not what the request carries. In the review
    // of a change the draft is titled "Fjell Bakeri" but doesn't change the title, so the form
    // shows the entry's own "Blank Ltd"; for a new entry the same draft title is used.
    void eachRequestOpensItsWorkingCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("typePicker");
        QTest::addColumn<bool>("changeNote");
        QTest::addColumn<QString>("primary");
        QTest::newRow("new of a type") << "new"
                                       << "New Account"
                                       << "" << true << false << "Save";
        QTest::newRow("edit") << "edit"
                              << "Edit Account"
                              << "Nordlys Shipping" << false << true << "Publish";
        QTest::newRow("review of a change") << "draft"
                                            << "Review draft"
                                            << "Blank Ltd" << false << false << "Accept";
        QTest::newRow("review of a new entry") << "newDraft"
                                               << "Review draft"
                                               << "Fjell Bakeri" << false << false << "Accept";
        QTest::newRow("about an object") << "about"
                                         << "New Account"
                                         << "Acme AS" << true << false << "Save";
    }
    void eachRequestOpensItsWorkingCopy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        QFETCH(QString, title);
        QFETCH(bool, typePicker);
        QFETCH(bool, changeNote);
        QFETCH(QString, primary);
        // The default fixture signs in an owner, which is why editing offers "Publish" and not
        // "Submit for review".
        Sheets f;
        const FieldValues proposed { { QStringLiteral("summary"),
            FieldValue::text(QStringLiteral("From the fair.")) } };
        // Optional because each kind comes from its own factory function; one of the branches
        // below always fills it before it is dereferenced.
        std::optional<EditorRequest> request;
        if (kind == u"new")
            request = EditorRequest::new_(account);
        else if (kind == u"edit")
            request = EditorRequest::edit(f.seed.full);
        else if (kind == u"about")
            request = EditorRequest::about(account, QStringLiteral("Acme AS"), QUuid::createUuid());
        else {
            const Draft draft = reviewDraft(kind == u"draft" ? std::optional(f.seed.empty) : std::nullopt,
                QStringLiteral("Fjell Bakeri"), proposed);
            // The request carries just the draft's id and the sheet fetches the rest, so the draft
            // has to be in the sample before the sheet opens.
            f.sample->insertDraft(draft);
            request = EditorRequest::draft(draft.id);
        }
        EditorSheet *editor = f.editing(*request);
        QCOMPARE(editor->state(), EditorSheet::State::editing);
        QCOMPARE(labelText(*editor, "editorHeading"), heading);
        QCOMPARE(titleField(*editor)->text(), title);
        QCOMPARE(editor->findChild<QComboBox *>(QStringLiteral("editorType"))->isVisible(), typePicker);
        QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("editorChangeNote"))->isVisible(), changeNote);
        QCOMPARE(editor->primaryButton()->text(), primary);
        // One editor per field of the type, holding the working copy's value.
        QCOMPARE(editor->findChildren<FieldEditor *>().size(), test::everyKindType().fields.size());
        // A value with a fraction and more than three digits: the comparison fails if the number
        // editor rounds it or trips over its own formatting.
        if (kind == u"edit")
            QCOMPARE(editor->fieldEditor(QStringLiteral("seats"))->value(), FieldValue::number(1250.5));
        // Matches both "draft" and "newDraft", which differ in the case of the d.
        if (kind.endsWith(u"raft"))
            QCOMPARE(editor->fieldEditor(QStringLiteral("summary"))->value(),
                *proposed.constFind(QStringLiteral("summary")));
        // The owner of the sample may publish or send a change for review.
        QCOMPARE(editor->reviewButton()->isVisible(), kind == u"edit");
    }

    // While a draft is reviewed, what the accept does not carry is not
    // asked for: no change note, no "only me".
    void reviewOffersOnlyWhatTheAcceptCarries()
    {
        Sheets f;
        const Draft draft = reviewDraft(std::nullopt, QStringLiteral("Fjell Bakeri"), {});
        f.sample->insertDraft(draft);
        EditorSheet *reviewing = f.editing(EditorRequest::draft(draft.id));
        const auto *visibility = reviewing->findChild<QComboBox *>(QStringLiteral("editorVisibility"));
        // The picker as a whole stays usable in a review, since a new entry's visibility can still
        // be chosen. What is withheld is the one private choice, so its list is read as well.
        QVERIFY(visibility->isEnabled());
        QVERIFY(!comboTexts(visibility).contains(QStringLiteral("Only me")));
        QVERIFY(!reviewing->findChild<QLineEdit *>(QStringLiteral("editorChangeNote"))->isVisible());
        reviewing->reject();
        // The same new entry written by hand may be private.
        EditorSheet *fresh = f.editing(EditorRequest::new_(account));
        QVERIFY(comboTexts(fresh->findChild<QComboBox *>(QStringLiteral("editorVisibility")))
                    .contains(QStringLiteral("Only me")));
    }

    void newRequestChoosesACreatableType()
    {
        Sheets f;
        // Without a type: the first creatable type that is not a singleton.
        QString firstPlain;
        for (const EntityType &type : f.app->types())
            if (!type.isSingleton) {
                firstPlain = type.key;
                break;
            }
        // Guards the test itself: with a plain type in first place, a sheet that simply took the
        // first type would pass too.
        QVERIFY(f.app->types().first().isSingleton);
        EditorSheet *editor = f.editing(EditorRequest::new_());
        // The draft is checked rather than the picker, because the draft's type decides which
        // fields are built and what is saved.
        QCOMPARE(editor->draft()->typeKey, firstPlain);
        // The picker groups the types under headers that cannot be chosen.
        auto *picker = editor->findChild<QComboBox *>(QStringLiteral("editorType"));
        auto *model = qobject_cast<QStandardItemModel *>(picker->model());
        QVERIFY(model);
        // Row 0 is a header. Being disabled, it can be reached neither by mouse nor by keys.
        QVERIFY(!(model->item(0)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(picker->currentText(), f.app->entityType(firstPlain)->name);

        // A title typed, then another type: the title stays, the values go.
        typeInto(titleField(*editor), QStringLiteral("Acme"));
        // Headers shift the picker's rows against the list of types, so the row is found by the
        // type key stored in its data. Row 0 is a header and -1 means not found; both fail the
        // check that follows.
        int accountRow = -1;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->item(row)->data(Qt::UserRole + 1).toString() == account)
                accountRow = row;
        QVERIFY(accountRow > 0);
        // Setting the index in code doesn't emit activated, the signal Qt keeps for a choice made
        // by the user. The test emits it by hand so that the sheet reacts as it would to a real
        // pick.
        picker->setCurrentIndex(accountRow);
        Q_EMIT picker->activated(accountRow);
        QCOMPARE(editor->draft()->typeKey, account);
        QCOMPARE(editor->draft()->title, QStringLiteral("Acme"));
        QCOMPARE(titleField(*editor)->text(), QStringLiteral("Acme"));
        // A field of the account type, which shows that the form was rebuilt and not merely
        // relabelled.
        QVERIFY(editor->fieldEditor(QStringLiteral("renewal")));
        // From a singleton, whose title was its type's name, the title is the new type's.
        editor->reject();
        // Edits a copy of the counts and hands it back to the app, so that the singleton type
        // counts as having no entry when a new one is asked for. The sample's store is left as it
        // is.
        QList<TypeCoverage> coverage = f.app->coverage();
        for (TypeCoverage &row : coverage)
            if (row.typeKey == f.app->types().first().key)
                row.entries = 0;
        f.app->setCoverage(coverage);
        EditorSheet *single = f.editing(EditorRequest::new_(f.app->types().first().key));
        QCOMPARE(single->draft()->title, f.app->types().first().name);
        single->changeType(account);
        // The counterpart of "Acme" above: a typed title is kept across a change of type, but one
        // filled in from the singleton's name belongs to that type and must not follow to the
        // next.
        QCOMPARE(single->draft()->title, QString());
    }

    // Requests that yield neither a draft nor an error leave a sheet that
    // Escape and its button still close.
    void sheetThatOpensNothingStillCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Cancel") << "cancel";
    }
    // Asks for an entry of a type that doesn't exist. No working copy appears and no failure is
    // reported, so the state stays at loading, and the way out has to work from there.
    void sheetThatOpensNothingStillCloses()
    {
        QFETCH(QString, how);
        Sheets f;
        QPointer<EditorSheet> editor
            = f.open(EditorRequest::about(QStringLiteral("no-such-type"), QStringLiteral("Acme"), QUuid::createUuid()));
        // Connected before the sheet is closed, so the signal can't be missed. The spy keeps its
        // count after the sheet is gone, and a count of exactly one shows that the sheet doesn't
        // finish twice.
        QSignalSpy finished(editor.data(), &QDialog::finished);
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(editor->state(), EditorSheet::State::loading);
        QVERIFY(editor->closeButton()->isVisible());
        if (how == u"escape")
            pressKey(*editor, Qt::Key_Escape);
        else
            QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QTRY_VERIFY(!editor);
    }

    // The draft id is made up on the spot and never put in the sample, so the fetch answers with
    // notFound. The button then says "Close" rather than "Cancel", as there is nothing to call
    // off.
    void failedLoadShowsWhyAndCloses()
    {
        Sheets f;
        QPointer<EditorSheet> editor = f.open(EditorRequest::draft(QUuid::createUuid()));
        QTRY_COMPARE(editor->state(), EditorSheet::State::failed);
        QCOMPARE(labelText(*editor, "editorFailedTitle"), QStringLiteral("Couldn't open entry"));
        QCOMPARE(labelText(*editor, "editorFailedDescription"), WenloError::notFound().message());
        QCOMPARE(editor->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(editor->closeButton()->isVisible());
        pressKey(*editor, Qt::Key_Escape);
        QTRY_VERIFY(!editor);
    }

    // A load that answers after its sheet ended writes nothing.
    void lateLoadWritesNothing()
    {
        Sheets f;
        // Held before the sheet opens, or the load could finish before there was a gate to stop
        // it.
        test::Gate &fetching = f.script->hold(QStringLiteral("entity"));
        // Built by hand instead of through open(), which would make it delete itself on closing.
        // Here the sheet has to outlive its own end so that its draft and state can still be read;
        // the test deletes it afterwards.
        auto *editor = new EditorSheet(f.environment(), EditorRequest::edit(f.seed.full), &f.window);
        editor->open();
        // Makes sure the fetch is really under way. Rejecting earlier would test a load that never
        // started.
        QTRY_COMPARE(fetching.waiting(), 1);
        editor->reject();
        fetching.open();
        // That something doesn't happen can't be waited for, so the late answer gets a fixed 50 ms
        // of event loop to arrive before the sheet is checked.
        QTest::qWait(50);
        QTRY_VERIFY(!f.app->latest().isEmpty());
        QVERIFY(!editor->draft());
        // Neither editing nor failed: the answer must not move a finished sheet to another state
        // any more than give it a draft.
        QCOMPARE(editor->state(), EditorSheet::State::loading);
        delete editor;
    }

    void checksShowUnderFieldsAndInTheFooter()
    {
        Sheets f;
        EditorSheet *editor = f.editing(EditorRequest::new_(account));
        // An empty title: its one issue under the field and in the footer; nothing is sent.
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(labelText(*editor, "editorTitleIssue"), QStringLiteral("Add a title."));
        QCOMPARE(footerMessage(*editor), QStringLiteral("Add a title."));
        QCOMPARE(f.script->count(QStringLiteral("createEntity")), 0);
        QVERIFY(editor->isVisible());

        // Two issues: each under its field, the footer sums up.
        typeInto(fieldLine(*editor, QStringLiteral("website")), QStringLiteral("nordlys"));
        typeInto(fieldLine(*editor, QStringLiteral("email")), QStringLiteral("ingrid"));
        typeInto(titleField(*editor), QStringLiteral("Nordlys"));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QCOMPARE(footerMessage(*editor), QStringLiteral("Some fields need attention."));
        QStringList fields;
        for (const FieldIssue &issue : editor->issues())
            fields.append(issue.field);
        // The order is part of the check: issues are listed as website and then email.
        QCOMPARE(fields, QStringList({ QStringLiteral("website"), QStringLiteral("email") }));
        QCOMPARE(labelText(*editor, "editorTitleIssue"), QString());
        // Changing a field takes its issue away at once; the footer stays until the next save.
        typeInto(fieldLine(*editor, QStringLiteral("website")), QStringLiteral("https://nordlys.example"));
        // Two issues become one, and the one left belongs to the field that wasn't touched. An
        // edit must not clear the whole list, or the email would look accepted.
        QCOMPARE(editor->issues().size(), 1);
        QCOMPARE(editor->issues().first().field, QStringLiteral("email"));
        QCOMPARE(footerMessage(*editor), QStringLiteral("Some fields need attention."));
        QCOMPARE(f.script->count(QStringLiteral("createEntity")), 0);
    }

    // What the primary button says and what the save makes of it, by role.
    void savesByRole_data()
    {
        // The role travels as an int because a test column of the enum's own type would need it
        // known to Qt's meta-type system. The published column tells whether the typed value is in
        // the stored entry right after the save or waits for review.
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("approval");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("sendForReview");
        QTest::addColumn<bool>("titleEditable");
        QTest::addColumn<bool>("published");
        QTest::newRow("owner, new") << int(Role::owner) << true << true << "Save" << false << true << true;
        QTest::newRow("editor, new") << int(Role::editor) << true << true << "Submit for review" << false << true
                                     << false;
        QTest::newRow("owner, edit") << int(Role::owner) << true << false << "Publish" << true << true << true;
        QTest::newRow("editor, edit") << int(Role::editor) << true << false << "Submit for review" << false << false
                                      << false;
        QTest::newRow("editor without approval, edit")
            << int(Role::editor) << false << false << "Publish" << true << true << true;
    }
    // Fills in one field, saves with Ctrl+S and compares the stored entry with what the role
    // allows. An owner's edit leaves "Small business" in the fields and nothing pending; an
    // editor's edit under approval leaves the fields as they were and marks the entry as having
    // pending changes.
    void savesByRole()
    {
        QFETCH(int, role);
        QFETCH(bool, approval);
        QFETCH(bool, isNew);
        QFETCH(QString, primary);
        QFETCH(bool, sendForReview);
        QFETCH(bool, titleEditable);
        QFETCH(bool, published);
        Sheets f(Role(role), approval);
        QPointer<EditorSheet> editor
            = f.editing(isNew ? EditorRequest::new_(account) : EditorRequest::edit(f.seed.empty));
        QCOMPARE(editor->primaryButton()->text(), primary);
        QCOMPARE(editor->reviewButton()->isVisible(), sendForReview);
        QCOMPARE(titleField(*editor)->isEnabled(), titleEditable);
        // The caption that explains a locked title appears exactly when the title is locked, so
        // being empty must agree with being editable.
        QCOMPARE(labelText(*editor, "editorRenameCaption").isEmpty(), titleEditable);
        // Only admins and owners change who sees an existing entry.
        const auto *visibility = editor->findChild<QComboBox *>(QStringLiteral("editorVisibility"));
        QCOMPARE(visibility->isEnabled(), isNew || isAdminOrOwner(Role(role)));
        if (!isNew && !isAdminOrOwner(Role(role)))
            QCOMPARE(labelText(*editor, "editorVisibilityCaption"),
                QStringLiteral("Only admins can change who can see an entry."));

        // Without a title the sheet's own check would stop the save. An existing entry has one
        // already, and an editor under approval couldn't change it anyway.
        if (isNew)
            typeInto(titleField(*editor), QStringLiteral("Fjell Bakeri"));
        typeInto(fieldLine(*editor, QStringLiteral("segment")), QStringLiteral("Small business"));
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor);
        // The id of a new entry isn't known beforehand, so it is looked up by its title. A missing
        // entry becomes a default one, whose null id fails the next check instead of crashing the
        // test.
        const Entity saved
            = isNew ? f.storedTitled(QStringLiteral("Fjell Bakeri")).value_or(Entity {}) : f.stored(f.seed.empty);
        QVERIFY(!saved.id.isNull());
        const auto segment = saved.fields.constFind(QStringLiteral("segment"));
        // The seeded empty entry has no segment, so the field's mere presence tells a published
        // value from a waiting one.
        QCOMPARE(segment != saved.fields.cend(), published);
        if (published)
            QCOMPARE(*segment, FieldValue::text(QStringLiteral("Small business")));
        QCOMPARE(saved.hasPendingChanges, !published);
        // A new entry is selected in the main window once saved.
        if (isNew)
            QCOMPARE(f.app->selectedEntityID(), std::optional(saved.id));
    }

    // An owner could publish this change, so the button alone decides: through the review button
    // "Enterprise" becomes a waiting version, and the entry's current fields still have no
    // segment.
    void sendForReviewLeavesTheVersionWaiting()
    {
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::edit(f.seed.empty));
        typeInto(fieldLine(*editor, QStringLiteral("segment")), QStringLiteral("Enterprise"));
        typeInto(editor->findChild<QLineEdit *>(QStringLiteral("editorChangeNote")), QStringLiteral("Grew"));
        QTest::mouseClick(editor->reviewButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        const Entity saved = f.stored(f.seed.empty);
        QVERIFY(saved.hasPendingChanges);
        QVERIFY(!saved.fields.contains(QStringLiteral("segment")));
    }

    // Failures leave the sheet open with what was written.
    void failuresStayInTheSheet_data()
    {
        // The failing column names the service call that is made to fail. Empty means the service
        // works and the sheet itself refuses. With updateEntity the new version has already gone
        // through when the settings fail, hence a partial save; with proposeVersion the first step
        // fails and nothing has been saved.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("partial");
        QTest::newRow("rename sent for review")
            << ""
            << "A new title takes effect at once and can't wait for review. Publish the change, or keep the old title."
            << false;
        QTest::newRow("partial save") << "updateEntity"
                                      << WenloError::partiallySaved(WenloError::forbidden().message()).message()
                                      << true;
        QTest::newRow("other error") << "proposeVersion" << WenloError::server(QStringLiteral("busy")).message()
                                     << false;
    }
    void failuresStayInTheSheet()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(bool, partial);
        Sheets f;
        // The error differs by row: the partial message is built around the forbidden text, so a
        // sheet that showed a fixed message instead of the real cause would be caught.
        if (failing == u"updateEntity")
            f.script->failures.insert(failing, WenloError::forbidden());
        else if (!failing.isEmpty())
            f.script->failures.insert(failing, WenloError::server(QStringLiteral("busy")));
        EditorSheet *editor = f.editing(EditorRequest::edit(f.seed.empty));
        typeInto(fieldLine(*editor, QStringLiteral("segment")), QStringLiteral("Enterprise"));
        if (failing.isEmpty()) {
            typeInto(titleField(*editor), QStringLiteral("Blank Holdings"));
            QTest::mouseClick(editor->reviewButton(), Qt::LeftButton);
        } else {
            // A new title beside the content: the settings change after the version.
            typeInto(titleField(*editor), QStringLiteral("Blank Holdings"));
            pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        }
        // Waits for both, since the save must be over as well as explained: the buttons checked
        // below are also disabled while it runs.
        QTRY_VERIFY(!editor->isSaving() && !footerMessage(*editor).isEmpty());
        QCOMPARE(footerMessage(*editor), message);
        QVERIFY(editor->isVisible());
        QCOMPARE(titleField(*editor)->text(), QStringLiteral("Blank Holdings"));
        // The refused rename is about one field, so its message stands under the title as well as
        // in the footer.
        if (failing.isEmpty())
            QCOMPARE(labelText(*editor, "editorTitleIssue"), message);
        QCOMPARE(editor->savedPartially(), partial);
        QCOMPARE(editor->closeButton()->text(), partial ? QStringLiteral("Close") : QStringLiteral("Cancel"));
        QCOMPARE(editor->primaryButton()->isEnabled(), !partial);
        QCOMPARE(editor->reviewButton()->isEnabled(), !partial);
        // After a partial save a further Ctrl+S sends nothing.
        const qsizetype proposals = f.script->count(QStringLiteral("proposeVersion"));
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        // A fixed wait, because in the partial row the check is that no call follows.
        QTest::qWait(200);
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), proposals + (partial ? 0 : 1));
    }

    // A failed link after the entry was created: the next save links the
    // same entry and creates nothing more.
    void failedLinkIsRetriedWithoutCreatingAgain()
    {
        Sheets f;
        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = QStringLiteral("customer");
        object.name = QStringLiteral("Acme AS");
        // The object has to exist in the sample for the second link to succeed; the first fails
        // because of the script.
        f.sample->addObject(object);
        f.script->failures.insert(QStringLiteral("linkObject"), WenloError::server(QStringLiteral("busy")));
        QPointer<EditorSheet> editor = f.editing(EditorRequest::about(account, QStringLiteral("Acme AS"), object.id));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(footerMessage(*editor), WenloError::server(QStringLiteral("busy")).message());
        QCOMPARE(f.script->count(QStringLiteral("createEntity")), 1);
        // The sheet remembers the entity it created, and that is how the next save knows to go
        // straight to the link. If this were lost, the retry would create a second "Acme AS".
        QVERIFY(editor->createdEntity());
        // What is created no longer changes through this form.
        QVERIFY(titleField(*editor)->isReadOnly());

        f.script->failures.remove(QStringLiteral("linkObject"));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // Creation stays at one call while linking is at two, the failed one and the repeated one.
        // The stored entries are then counted as well, so a duplicate made by some other call
        // would also show.
        QCOMPARE(f.script->count(QStringLiteral("createEntity")), 1);
        QCOMPARE(f.script->count(QStringLiteral("linkObject")), 2);
        int created = 0;
        for (const Entity &entity : f.sample->storedEntities())
            created += entity.title == u"Acme AS";
        QCOMPARE(created, 1);
    }

    // While a save runs: one save however often it is asked for, nothing
    // can be typed, the button shows its spinner and Cancel still works.
    void saveRunsOnceAndKeepsTheForm()
    {
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::new_(account));
        typeInto(titleField(*editor), QStringLiteral("Fjell Bakeri"));
        // Held before the save starts, so that the sheet stays in its saving state for as long as
        // the test looks at it.
        test::Gate &creating = f.script->hold(QStringLiteral("createEntity"));
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(editor->isSaving());
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        // Goes past the button, which is disabled by now. The guard must therefore sit in the save
        // itself and not just in the controls that start it.
        editor->save(false);
        QCOMPARE(creating.waiting(), 1);
        QVERIFY(!editor->primaryButton()->isEnabled());
        // The label gives way to the spinner, so tests must not identify the button by its text
        // during a save.
        QVERIFY(editor->primaryButton()->text().isEmpty());
        QVERIFY(editor->findChild<QWidget *>(QStringLiteral("editorSaving"))->isVisible());
        test::screenshot(*editor, QStringLiteral("editor-sheet-saving"));
        QVERIFY(titleField(*editor)->isReadOnly());
        QVERIFY(fieldLine(*editor, QStringLiteral("segment"))->isReadOnly());
        QVERIFY(editor->closeButton()->isEnabled());
        // Typed keys must not reach the title: the request already under way carries the old text,
        // and an edit made now would be lost when the sheet closes.
        typeInto(titleField(*editor), QStringLiteral("Other"));
        QCOMPARE(titleField(*editor)->text(), QStringLiteral("Fjell Bakeri"));
        creating.open();
        QTRY_VERIFY(!editor);
        QCOMPARE(f.script->count(QStringLiteral("createEntity")), 1);
    }

    // Closing while a save runs stops nothing: the entry is still made.
    void cancelWhileSavingLetsTheSaveFinish()
    {
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::new_(account));
        typeInto(titleField(*editor), QStringLiteral("Fjell Bakeri"));
        test::Gate &creating = f.script->hold(QStringLiteral("createEntity"));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        // The request must have reached the service before Escape is pressed. Otherwise the sheet
        // might close before anything was sent, and the test would check something else.
        QTRY_COMPARE(creating.waiting(), 1);
        // The form has unsaved text, yet no question is asked here: the save that is running will
        // take care of it.
        pressKey(*editor, Qt::Key_Escape);
        QTRY_VERIFY(!editor);
        creating.open();
        QTRY_VERIFY(f.storedTitled(QStringLiteral("Fjell Bakeri")));
    }

    // Closing while a save runs that then fails: the failure and what was
    // written reach the person over the window the sheet covered.
    void aSaveThatFailsAfterClosingIsTold_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Cancel") << false;
    }
    // Holds the call and makes it fail as well, so the failure comes after the sheet is gone. With
    // no form left to show it in, a notice on the parent window has to carry both the reason and
    // the text.
    void aSaveThatFailsAfterClosingIsTold()
    {
        QFETCH(bool, escape);
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::new_(account));
        typeInto(titleField(*editor), QStringLiteral("Fjell Bakeri"));
        typeInto(fieldLine(*editor, QStringLiteral("segment")), QStringLiteral("Bakeries"));
        test::Gate &creating = f.script->hold(QStringLiteral("createEntity"));
        f.script->failures.insert(QStringLiteral("createEntity"), WenloError::server(QStringLiteral("busy")));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(creating.waiting(), 1);
        if (escape)
            pressKey(*editor, Qt::Key_Escape);
        else
            QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // No notice yet: closing during a save is no failure in itself, and the save may still
        // succeed.
        QVERIFY(!f.window.findChild<QMessageBox *>(QStringLiteral("unsavedWritingNotice")));
        creating.open();
        QTRY_VERIFY(f.window.findChild<QMessageBox *>(QStringLiteral("unsavedWritingNotice")));
        // Looked up under the window, since the sheet it belonged to has been deleted. A notice
        // parented to the sheet would have gone with it.
        auto *notice = f.window.findChild<QMessageBox *>(QStringLiteral("unsavedWritingNotice"));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Your changes to “Fjell Bakeri” weren't saved."));
        QCOMPARE(notice->informativeText(), WenloError::server(QStringLiteral("busy")).message()
                + QStringLiteral(" What you wrote is under Show Details, to copy."));
        // The detailed text has to hold the field values as well as the title, because the form
        // they were typed into no longer exists.
        QVERIFY(notice->detailedText().contains(QStringLiteral("Fjell Bakeri")));
        QVERIFY(notice->detailedText().contains(QStringLiteral("Bakeries")));
        QVERIFY(!f.storedTitled(QStringLiteral("Fjell Bakeri")));
        // The failure is told once. An error left on the app model too could be shown a second
        // time elsewhere.
        QVERIFY(!f.app->actionError());
        test::screenshot(*notice, QStringLiteral("editor-sheet-failed-after-closing-notice"));
        const QStringList cut = test::cutButtons(*notice);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Accepting sends the trimmed copy with its base version, then has the
    // conversation fetch the draft again.
    void acceptSendsTheTrimmedCopy()
    {
        Sheets f;
        const Draft draft = reviewDraft(f.seed.empty, QString(),
            { { QStringLiteral("summary"), FieldValue::text(QStringLiteral("Small shop.")) } });
        f.sample->insertDraft(draft);
        QPointer<EditorSheet> editor = f.editing(EditorRequest::draft(draft.id));
        typeInto(fieldLine(*editor, QStringLiteral("segment")), QStringLiteral("  Small business  "));
        // One fetch, made by the sheet when it opened. The second, counted at the end, comes from
        // the conversation, and it is awaited because it follows after the sheet has closed.
        QCOMPARE(f.script->count(QStringLiteral("draft")), 1);
        pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor);
        QCOMPARE(f.script->count(QStringLiteral("acceptDraft")), 1);
        const Entity saved = f.stored(f.seed.empty);
        // The draft is based on version 1, so an accepted change makes exactly one new version.
        QCOMPARE(saved.version, std::optional<qint64>(2));
        QCOMPARE(
            *saved.fields.constFind(QStringLiteral("segment")), FieldValue::text(QStringLiteral("Small business")));
        QCOMPARE(*saved.fields.constFind(QStringLiteral("summary")), FieldValue::text(QStringLiteral("Small shop.")));
        QTRY_COMPARE(f.script->count(QStringLiteral("draft")), 2);
    }

    // Whatever starts the save, what is being typed is in it: a number
    // that is read back only when its field is left, too.
    void aSaveSendsWhatIsBeingTyped_data()
    {
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("publish by Ctrl+S") << false << true;
        QTest::newRow("publish by click") << false << false;
        QTest::newRow("accept by Ctrl+S") << true << true;
    }
    // Saves while the number field still has the focus, when its text hasn't been read back into
    // the draft. If the save didn't take over the pending text first, the entry would keep its old
    // value, 1250.5 for the full entry and none for the empty one, instead of 12.
    void aSaveSendsWhatIsBeingTyped()
    {
        QFETCH(bool, reviewing);
        QFETCH(bool, byKey);
        Sheets f;
        const QUuid id = reviewing ? f.seed.empty : f.seed.full;
        std::optional<EditorRequest> request = EditorRequest::edit(id);
        if (reviewing) {
            const Draft draft = reviewDraft(id, QString(), {});
            f.sample->insertDraft(draft);
            request = EditorRequest::draft(draft.id);
        }
        QPointer<EditorSheet> editor = f.editing(*request);
        // Asked for by name rather than through fieldLine, so that the number's own input is meant
        // whatever else its editor holds.
        auto *seats = editor->fieldEditor(QStringLiteral("seats"))->findChild<QLineEdit *>(QStringLiteral("numberField"));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        typeInto(seats, QStringLiteral("12"));
        // States the precondition: had the focus moved on, the number would already be in the
        // draft and the test would prove nothing.
        QVERIFY(seats->hasFocus());
        if (byKey)
            pressKey(*editor, Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // The fallback is a text value, so a missing field compares unequal to the number instead
        // of going unnoticed.
        QCOMPARE(f.stored(id).fields.value(QStringLiteral("seats"), FieldValue::text({})), FieldValue::number(12));
    }

    // "Add item" and "Add example" put the cursor in the row they add,
    // clicked or pressed from the keyboard: what is typed next lands there.
    void addingARowPutsTheCursorInIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byKeyboard");
        // Two fields by two ways of adding, four rows in all, such as "contacts, click" and
        // "phrasing, Tab and Space".
        for (const char *field : {"contacts", "phrasing"})
            for (const bool byKeyboard : {false, true})
                QTest::addRow("%s, %s", field, byKeyboard ? "Tab and Space" : "click")
                    << QString::fromLatin1(field) << byKeyboard;
    }
    // Counts the rows, adds one and types without saying where. The keys go to whatever has the
    // focus, so they reach the new row only if the sheet put the cursor there.
    void addingARowPutsTheCursorInIt()
    {
        QFETCH(QString, field);
        QFETCH(bool, byKeyboard);
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::edit(f.seed.full));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        FieldEditor *rows = editor->fieldEditor(field);
        QVERIFY(rows);
        const bool list = field == u"contacts";
        const QString rowName = list ? QStringLiteral("listItem") : QStringLiteral("exampleDoField");
        auto *add = rows->findChild<QAbstractButton *>(list ? QStringLiteral("addItem") : QStringLiteral("addExample"));
        QVERIFY(add);
        const qsizetype had = rows->findChildren<QLineEdit *>(rowName).size();
        if (byKeyboard) {
            // Starts from the last input of the last row. An example has a second input after the
            // one counted as its row, so the Tab walk begins in that one.
            rows->findChildren<QLineEdit *>(list ? QStringLiteral("listItem") : QStringLiteral("exampleDontField"))
                .last()
                ->setFocus();
            // Past the last row's remove button.
            for (int step = 0; step < 2 && QApplication::focusWidget() != add; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), add);
            QTest::keyClick(add, Qt::Key_Space);
        } else {
            // The add button may lie below the visible part of the form, so it is scrolled into
            // view before it is clicked.
            editor->findChild<QScrollArea *>()->ensureWidgetVisible(add);
            QTest::mouseClick(add, Qt::LeftButton);
        }
        QTRY_COMPARE(rows->findChildren<QLineEdit *>(rowName).size(), had + 1);
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Kari Dahl"));
        QCOMPARE(rows->findChildren<QLineEdit *>(rowName).last()->text(), QStringLiteral("Kari Dahl"));
        // The draft is checked besides the widget: a row that shows the text without passing it on
        // would look right and be saved empty.
        const FieldValue stored = editor->draft()->fields.value(field, FieldValue::text({}));
        if (list)
            QCOMPARE(stored.asList()->last(), QStringLiteral("Kari Dahl"));
        else
            QCOMPARE(stored.asExamples()->last().doText, QStringLiteral("Kari Dahl"));
    }

    // The sheet opens with the cursor where the user writes first, so the
    // first keys typed land: in the title of a new entry, in the first field
    // where the title came filled in (an entry about an object, an entry or
    // a Review draft opened to change).
    void theCursorStartsWhereTheUserWritesFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typedInto"); // "title" or a field's key
        QTest::newRow("new entry") << "new"
                                   << "title";
        QTest::newRow("new entry of the chosen type") << "new product"
                                                      << "title";
        QTest::newRow("about a product") << "about"
                                         << "description";
        QTest::newRow("edit") << "edit"
                              << "description";
        QTest::newRow("review draft") << "draft"
                                      << "segment";
    }
    // Types without clicking anywhere first, so the text shows where the sheet itself placed the
    // cursor. The request goes through the app model and a LibraryView, because giving the focus
    // involves how the sheet is presented as well as the sheet.
    void theCursorStartsWhereTheUserWritesFirst()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typedInto);
        Sheets f;
        std::optional<EditorRequest> request;
        if (kind == u"new")
            request = EditorRequest::new_();
        else if (kind == u"new product")
            request = EditorRequest::new_(QStringLiteral("product"));
        else if (kind == u"about")
            request = EditorRequest::about(QStringLiteral("product"), QStringLiteral("Espresso blend"), QUuid::createUuid());
        else if (kind == u"edit")
            request = EditorRequest::edit(f.storedTitled(QStringLiteral("Wenlo"))->id);
        else {
            const Draft draft = reviewDraft(std::nullopt, QStringLiteral("Fjell Bakeri"), {});
            f.sample->insertDraft(draft);
            request = EditorRequest::draft(draft.id);
        }
        // Opened as the window opens it: File › New entry and "Write it" set the request.
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        f.app->setEditorRequest(*request);
        QTRY_VERIFY(library.editorSheet() && library.editorSheet()->isVisible());
        QPointer<EditorSheet> editor = library.editorSheet();
        QTRY_COMPARE(editor->state(), EditorSheet::State::editing);
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // The casts give both branches one common type. For a field this is the whole editor, not
        // the input inside it.
        QWidget *into = typedInto == u"title" ? static_cast<QWidget *>(titleField(*editor))
                                              : static_cast<QWidget *>(editor->fieldEditor(typedInto));
        QVERIFY(into);
        // Focus on the editor or on anything inside it counts, since the control that takes the
        // keys is usually a child. It is awaited because the focus may settle after the form is
        // shown.
        QTRY_VERIFY2(QApplication::focusWidget()
                && (QApplication::focusWidget() == into || into->isAncestorOf(QApplication::focusWidget())),
            qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed first"));
        if (typedInto == u"title") {
            QCOMPARE(editor->draft()->title, QStringLiteral("Typed first"));
        } else {
            const FieldValue typed = editor->draft()->fields.value(typedInto, FieldValue::text({}));
            // Tests for containing, not for being equal: an edited entry's description already has
            // text, and the typed words join it.
            QVERIFY2(typed.asText() && typed.asText()->contains(QStringLiteral("Typed first")),
                qPrintable(typed.asText() ? *typed.asText() : QStringLiteral("not text")));
        }
    }

    // Tab walks the form top down and reaches the buttons last: the fields
    // of the type and the rows of a list are made after the footer, and a
    // row removed from the keyboard is made anew.
    void tabWalksTheFormTopDown_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("removeARow");
        QTest::newRow("new entry") << false << false;
        QTest::newRow("edit") << true << false;
        QTest::newRow("edit, a feature removed with Space") << true << true;
    }
    // Builds the expected list of stops from the kind of request and the number of list rows, then
    // walks with Tab and compares. Names inside a field carry the field's key, so the remove
    // buttons of different fields aren't mistaken for each other.
    void tabWalksTheFormTopDown()
    {
        QFETCH(bool, edit);
        QFETCH(bool, removeARow);
        Sheets f;
        const QString product = QStringLiteral("product");
        QPointer<EditorSheet> editor = f.editing(
            edit ? EditorRequest::edit(f.storedTitled(QStringLiteral("Wenlo"))->id) : EditorRequest::new_(product));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        FieldEditor *features = editor->fieldEditor(QStringLiteral("features"));
        QVERIFY(features);
        if (removeARow) {
            // From the first item one Tab leads to its remove button, and Space presses it. One
            // feature goes and two remain.
            features->findChildren<QLineEdit *>(QStringLiteral("listItem")).first()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("removeButton"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTRY_COMPARE(features->findChildren<QLineEdit *>(QStringLiteral("listItem")).size(), 2);
            // The rows are made anew after a removal, so pending events are let through before
            // asking where the focus went.
            test::settleEvents();
            // The focus stays in the list: on the remove button of the row now first.
            QCOMPARE(QApplication::focusWidget(), features->findChildren<QWidget *>(QStringLiteral("removeButton")).first());
            test::screenshot(*editor, QStringLiteral("editor-sheet-row-removed-by-keyboard"));
        }
        // Counted after any removal. Each row adds two stops, its input and its remove button, so
        // two features give four.
        const qsizetype items = features->findChildren<QLineEdit *>(QStringLiteral("listItem")).size();
        QStringList expected;
        // The type can be picked only for a new entry; the change note and "Send for review",
        // added below, appear only when an existing one is edited.
        if (!edit)
            expected << QStringLiteral("editorType");
        expected << QStringLiteral("editorTitle") << QStringLiteral("editorVisibility")
                 << QStringLiteral("description: markdownEditor");
        for (qsizetype i = 0; i < items; ++i)
            expected << QStringLiteral("features: listItem") << QStringLiteral("features: removeButton");
        expected << QStringLiteral("features: addItem") << QStringLiteral("url: textField");
        if (edit)
            expected << QStringLiteral("editorChangeNote");
        expected << QStringLiteral("editorSheetClose");
        if (edit)
            expected << QStringLiteral("editorSendForReview");
        expected << QStringLiteral("editorSave");

        // From the first control round to it again.
        QWidget *first = editor->findChild<QWidget *>(expected.first());
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QStringList walked;
        // Forty steps are well beyond the stops of this form. They end the walk if the focus gets
        // stuck or never comes back round, and the comparison then shows where it went.
        for (int step = 0; step < 40; ++step) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QString name = focus->objectName();
            // Climbs from the focused control towards the sheet and puts the key of the field
            // around it in front: "listItem" within the features becomes "features: listItem".
            // Controls outside the fields keep their bare name.
            for (QWidget *inside = focus; inside && inside != editor; inside = inside->parentWidget())
                if (auto *field = qobject_cast<FieldEditor *>(inside))
                    name = field->definition().key + QStringLiteral(": ") + name;
            // Noted before Tab is pressed, so the first control is in the list once and the return
            // to it isn't added again.
            walked << name;
            QTest::keyClick(focus, Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
        }
        // Joined into one string each, so a failure prints both whole orders and not just the
        // first difference.
        QCOMPARE(walked.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
    }

    // Escape closes the innermost thing open: an open drop-down list goes,
    // the sheet with what was typed stays.
    void escapeClosesAnOpenListFirst_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("type") << "editorType";
        QTest::newRow("visibility") << "editorVisibility";
    }
    void escapeClosesAnOpenListFirst()
    {
        QFETCH(QString, list);
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::new_(account));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // Gives the sheet something to lose: Escape reaching it would bring up the discard
        // question or drop this text.
        typeInto(titleField(*editor), QStringLiteral("Fjell Bakeri"));
        auto *box = editor->findChild<QComboBox *>(list);
        box->setFocus();
        box->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget *popup = QApplication::activePopupWidget();
        // Sent to the focused widget, or to the popup when none is reported, as an open list takes
        // the keyboard.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        // Leaves time for an Escape that also got through to the sheet to take effect; checking at
        // once could pass too early.
        QTest::qWait(200);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(titleField(*editor)->text(), QStringLiteral("Fjell Bakeri"));
        QCOMPARE(editor->draft()->title, QStringLiteral("Fjell Bakeri"));
    }

    // Cancel and Escape close at once while nothing would be lost; with
    // changes they ask, and only Discard drops them.
    void closingAsksBeforeChangesAreLost_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        for (const bool escape : {true, false}) {
            const char *how = escape ? "Escape" : "Cancel";
            QTest::addRow("%s, nothing changed", how) << escape << "" << false;
            QTest::addRow("%s, a title typed", how) << escape << "title" << true;
            QTest::addRow("%s, a number being typed", how) << escape << "number" << true;
        }
        // The schedule a routine's empty trigger shows is nobody's change.
        QTest::newRow("a new routine untouched") << true << "routine" << false;
    }
    // Closes twice where changes exist: the first time to keep editing and the second to discard.
    // Both answers are tried on the same sheet, so keeping must leave the changes good enough to
    // be asked about again.
    void closingAsksBeforeChangesAreLost()
    {
        QFETCH(bool, byEscape);
        QFETCH(QString, change);
        QFETCH(bool, asks);
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(
            change == u"routine" ? EditorRequest::new_(QStringLiteral("routine")) : EditorRequest::edit(f.seed.full));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        if (change == u"title")
            typeInto(titleField(*editor), QStringLiteral("Nordlys Shipping AS"));
        else if (change == u"number")
            typeInto(editor->fieldEditor(QStringLiteral("seats"))->findChild<QLineEdit *>(QStringLiteral("numberField")),
                QStringLiteral("12"));
        const auto close = [&] {
            if (byEscape)
                pressKey(*editor, Qt::Key_Escape);
            else
                QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
        };
        close();
        if (!asks) {
            QTRY_VERIFY(!editor);
            return;
        }
        // Assigned inside the retried condition, because the question may appear some time after
        // the key or click. The check on the sheet comes first, so one that closed without asking
        // fails the test instead of being dereferenced.
        QMessageBox *question = nullptr;
        QTRY_VERIFY(editor && (question = editor->findChild<QMessageBox *>(QStringLiteral("discardChangesQuestion")))
            && question->isVisible());
        QVERIFY(editor->isVisible());
        if (byEscape && change == u"title")
            test::screenshot(*question, QStringLiteral("editor-sheet-discard-question"));
        // Keep editing: everything as it was.
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("keepEditing")), Qt::LeftButton);
        // Waits until the first question is really gone; otherwise the search after the second
        // close could find the old box and click in it.
        QTRY_VERIFY(!editor->findChild<QMessageBox *>(QStringLiteral("discardChangesQuestion")));
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasUnsavedChanges());
        // Discard: the sheet goes, nothing is sent.
        close();
        QTRY_VERIFY(editor && (question = editor->findChild<QMessageBox *>(QStringLiteral("discardChangesQuestion")))
            && question->isVisible());
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("discardChanges")), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // Looks at both ends: no version was sent, and the stored title is still the old one.
        QCOMPARE(f.script->count(QStringLiteral("proposeVersion")), 0);
        QCOMPARE(f.stored(f.seed.full).title, QStringLiteral("Nordlys Shipping"));
    }

    // A new routine saved without touching its trigger runs on the schedule
    // the editor showed.
    void aRoutineIsSavedWithTheScheduleItShows()
    {
        Sheets f;
        QPointer<EditorSheet> editor = f.editing(EditorRequest::new_(QStringLiteral("routine")));
        typeInto(titleField(*editor), QStringLiteral("Weekly digest"));
        auto *trigger = editor->fieldEditor(QStringLiteral("trigger"));
        // Awaited, as the shown schedule may become the field's value only after the form is up.
        QTRY_COMPARE(trigger->value(), FieldValue::text(TriggerEditor::defaultJSON()));
        QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        const std::optional<Entity> saved = f.storedTitled(QStringLiteral("Weekly digest"));
        QVERIFY(saved);
        QCOMPARE(saved->fields.value(QStringLiteral("trigger"), FieldValue::text({})), FieldValue::text(TriggerEditor::defaultJSON()));
    }

    // The library opens the sheet for the model's request; its end ends the request.
    void libraryPresentsTheSheetForTheRequest()
    {
        Sheets f;
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        f.app->setEditorRequest(EditorRequest::edit(f.seed.full));
        QTRY_VERIFY(library.editorSheet() && library.editorSheet()->isVisible());
        QCOMPARE(library.editorSheet()->objectName(), QStringLiteral("editorSheet"));
        QTRY_COMPARE(library.editorSheet()->state(), EditorSheet::State::editing);
        pressKey(*library.editorSheet(), Qt::Key_Escape);
        QTRY_VERIFY(!f.app->editorRequest());
        QTRY_VERIFY(!library.editorSheet());
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        // Applied before the fixture is built, so the widgets are created in the colours they are
        // pictured in.
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        Sheets f;
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // Alone, at its own size.
        EditorSheet alone(f.environment(), EditorRequest::new_(account));
        alone.show();
        QTRY_COMPARE(alone.state(), EditorSheet::State::editing);
        QCOMPARE(alone.size(), QSize(640, 720));
        test::screenshot(alone, QStringLiteral("editor-sheet-new-account") + suffix);
        alone.close();

        // Over the library at the main window's size, and over a window
        // shorter than the sheet: the form scrolls, its footer stays in view.
        LibraryView library(f.environment());
        // The sheet is 720 high by itself: it fits into 760, but has to shrink for 520. Both sizes
        // use the same library, so the second pass also opens a sheet after an earlier one has
        // ended.
        for (const int height : { 760, 520 }) {
            library.resize(1180, height);
            library.show();
            f.app->setEditorRequest(EditorRequest::new_(account));
            QTRY_VERIFY(library.editorSheet() && library.editorSheet()->isVisible());
            EditorSheet *editor = library.editorSheet();
            QTRY_COMPARE(editor->state(), EditorSheet::State::editing);
            QVERIFY(editor->height() <= height);
            const auto *form = editor->findChild<QScrollArea *>(QStringLiteral("editorForm"));
            // Without a scroll range the pictures wouldn't show the case meant here, a form longer
            // than its space.
            QTRY_VERIFY(form->verticalScrollBar()->maximum() > 0);
            if (height == 760) {
                // The new entry has no title, so this save stops at the checks and puts a message
                // in the footer. The taller picture thus shows an issue, the shorter one an
                // untouched form.
                editor->save(false);
                QTRY_VERIFY(!footerMessage(*editor).isEmpty());
            }
            // The sheet is a window of its own: checked as one, then drawn
            // where it covers the library.
            test::screenshot(library, QStringLiteral("editor-sheet-window"));
            const QStringList faults = test::visibleFaults(*editor);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            // A grab of the library doesn't contain the sheet, so the two are put together by
            // hand: the library is dimmed with black at 60 of 255, then the sheet is drawn in the
            // middle. With pixmaps 1180 and 640 wide its left edge is at 270.
            QPixmap shot = library.grab();
            QPainter painter(&shot);
            const QPixmap sheet = editor->grab();
            painter.fillRect(shot.rect(), QColor(0, 0, 0, 60));
            painter.drawPixmap((shot.width() - sheet.width()) / 2, (shot.height() - sheet.height()) / 2, sheet);
            // Painting has to end before the pixmap is saved, while the painter object itself
            // lives on to the end of the loop body.
            painter.end();
            // The size and the suffix keep the pictures apart, as in
            // "editor-sheet-over-1180x520-dark.png". A failed write fails the test.
            QVERIFY(shot.save(QStringLiteral(WENLO_SCREENSHOTS_DIR "/editor-sheet-over-%1x%2%3.png")
                                  .arg(library.width())
                                  .arg(library.height())
                                  .arg(suffix)));
            // Nothing was typed, so Escape closes without a question. The wait makes sure the
            // sheet is gone before the next pass sets a new request.
            pressKey(*editor, Qt::Key_Escape);
            QTRY_VERIFY(!library.editorSheet());
        }
        applyAppearance(Appearance::light);
    }
};

// The moc file included next is needed because the Q_OBJECT class is defined in this source file
// and not in a header; without it the test slots would have no meta-object code to be found by.
WENLO_WIDGET_TEST_MAIN(TestEditorSheet)
#include "tst_editor_sheet.moc"
