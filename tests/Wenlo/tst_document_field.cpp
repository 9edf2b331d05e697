// A field as a section of the entry's document: its value read-only, the
// field editor or the inline prose editor while writing (chosen when writing
// begins and kept), what the prose editor stores, and read-only saving.

#include "AppFixture.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Entries/DocumentField.h"
#include "Entries/FieldEditor.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownTextEditor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

// Registers the optional value with Qt's meta-type system, so a data table can hold it as a column
// and QFETCH can read it back. The macro specialises a Qt template, so it has to stand outside any
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<wenlo::FieldValue>)

namespace {

// One field shown in a window of its own, with a record of what it reports. The fixture is
// declared before the field, so it is built first and destroyed last, while the field still uses
// its environment. The connection captures this object's address, so a Section has to stay where
// it was constructed.
struct Section {
    AppFixture fixture;
    std::unique_ptr<DocumentField> field;
    // One entry for each valueChanged, in order. A null entry is a report that the value was
    // cleared, which differs from an empty list, meaning nothing was reported.
    QList<std::optional<FieldValue>> written;

    Section(FieldDefinition definition, std::optional<FieldValue> value)
    {
        field = std::make_unique<DocumentField>(fixture.environment(), std::move(definition), std::move(value));
        QObject::connect(field.get(), &DocumentField::valueChanged, field.get(),
            [this](const std::optional<FieldValue> &v) { written.append(v); });
        field->resize(600, 300);
        // Shown because isVisible() on a child is true only while its window is shown too, and the
        // placeholder checks rely on that.
        field->show();
    }
    // These three look the child up on each call and do not keep it, because the widgets change
    // when writing begins or ends. Null means that the field has no such child now.
    MarkdownTextEditor *prose() const { return field->findChild<MarkdownTextEditor *>(u"proseEditorInline"_s); }
    FieldEditor *editor() const { return field->findChild<FieldEditor *>(); }
    QLabel *placeholder() const { return field->findChild<QLabel *>(u"prosePlaceholder"_s); }
};

// Key and label are the same for all kinds, so a test's result depends on the kind, the help and
// the value. A null help and an empty one are different inputs, as placeholderAndHelp() shows.
FieldDefinition definition(FieldKind kind, std::optional<QString> help = std::nullopt)
{
    return seedField(u"notes"_s, u"Notes"_s, kind, true, std::move(help));
}

} // namespace

class TestDocumentField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writingBeginsInTheEditorTheValueAsks_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<std::optional<FieldValue>>("current");
        QTest::addColumn<bool>("prose");
        // Wrapped in the optional because a cell must have exactly its column's type; a bare
        // FieldValue would be refused when the row is filled, not converted.
        const auto text = [](const QString &t) { return std::optional(FieldValue::text(t)); };
        // For the text kind the length or a line break decides: 600 characters on one line go to
        // the prose editor, 500 stay in the field editor, and "a\nb" goes to prose with three
        // characters. The rows leave open where between 500 and 600 the limit lies. The longtext
        // rows go to prose whatever the value is.
        QTest::newRow("600 characters on one line") << FieldKind::text << text(QString(600, u'a')) << true;
        QTest::newRow("500 characters") << FieldKind::text << text(QString(500, u'a')) << false;
        QTest::newRow("two lines") << FieldKind::text << text(u"a\nb"_s) << true;
        QTest::newRow("long text without value") << FieldKind::longtext << std::optional<FieldValue>() << true;
        QTest::newRow("a list in long text") << FieldKind::longtext << std::optional(FieldValue::list({u"x"_s})) << true;
        QTest::newRow("text without value") << FieldKind::text << std::optional<FieldValue>() << false;
    }
    void writingBeginsInTheEditorTheValueAsks()
    {
        QFETCH(FieldKind, kind);
        QFETCH(std::optional<FieldValue>, current);
        QFETCH(bool, prose);
        // The stored value says otherwise: the working copy's value decides.
        Section section(definition(kind), FieldValue::text(u"stored"_s));
        QVERIFY(section.field->findChild<FieldValueView *>());
        // "stored" is short and on one line, so for a text field it would lead to the field
        // editor. The rows of that kind that expect prose pass only if the value given here is the
        // one looked at.
        section.field->beginWriting(current);
        QVERIFY(section.field->isWriting());
        // Checked without running the event loop, so the reading view has to leave the child tree
        // within beginWriting() itself.
        QVERIFY(!section.field->findChild<FieldValueView *>());
        // What the field says of itself must agree with the widgets: exactly one of the two
        // editors exists after writing begins.
        QCOMPARE(section.field->writesProse(), prose);
        QCOMPARE(bool(section.prose()), prose);
        QCOMPARE(bool(section.editor()), !prose);
        // A list has no text form here, so prose starts empty and does not show the items joined
        // together.
        if (prose && current && !current->asText())
            QCOMPARE(section.prose()->text(), QString());
    }

    void proseWritesTextAndNoneWhenEmptied()
    {
        Section section(definition(FieldKind::longtext, u"What they do"_s), std::nullopt);
        // The list gives the editor no text to show, so the help stands in as the placeholder
        // although the field does have a value.
        section.field->beginWriting(FieldValue::list({u"old"_s}));
        QCOMPARE(section.placeholder()->text(), u"What they do"_s);
        QVERIFY(section.placeholder()->isVisible());
        section.prose()->setFocus();
        // The keys go in one at a time, so "H" may have been reported before "Hi"; that is why the
        // last entry is compared and not the whole list.
        QTest::keyClicks(section.prose(), u"Hi"_s);
        QCOMPARE(section.written.last(), FieldValue::text(u"Hi"_s));
        QVERIFY(!section.placeholder()->isVisible());
        // Two presses for the two characters of "Hi". The emptied editor must report no value at
        // all, not a text of length zero.
        QTest::keyClick(section.prose(), Qt::Key_Backspace);
        QTest::keyClick(section.prose(), Qt::Key_Backspace);
        QCOMPARE(section.written.last(), std::nullopt);
        QVERIFY(section.placeholder()->isVisible());
        // Spaces are stored as typed.
        QTest::keyClicks(section.prose(), u" "_s);
        QCOMPARE(section.written.last(), FieldValue::text(u" "_s));
        QVERIFY(!section.placeholder()->isVisible());
    }

    void placeholderAndHelp_data()
    {
        QTest::addColumn<std::optional<QString>>("help");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("helpLine");
        // The three states of the help: absent gives the default placeholder, empty gives an empty
        // placeholder and no help line, and a real text gives both. Treating empty as absent would
        // break the second row.
        QTest::newRow("no help") << std::optional<QString>() << u"Write…"_s << false;
        QTest::newRow("empty help") << std::optional(QString()) << QString() << false;
        QTest::newRow("help") << std::optional(u"Say who"_s) << u"Say who"_s << true;
    }
    void placeholderAndHelp()
    {
        QFETCH(std::optional<QString>, help);
        QFETCH(QString, placeholder);
        QFETCH(bool, helpLine);
        // The same help is tried on both editors: in prose it is the placeholder inside the text,
        // while beside the field editor it is a separate label.
        Section prose(definition(FieldKind::longtext, help), std::nullopt);
        prose.field->beginWriting(std::nullopt);
        QCOMPARE(prose.placeholder()->text(), placeholder);
        Section plain(definition(FieldKind::text, help), std::nullopt);
        plain.field->beginWriting(std::nullopt);
        auto *line = plain.field->findChild<QLabel *>(u"documentFieldHelp"_s);
        QCOMPARE(bool(line), helpLine);
        // The field editor inside carries neither label nor help of its own.
        QVERIFY(!plain.editor()->findChild<QWidget *>(u"fieldLabelRow"_s));
        QVERIFY(!plain.editor()->findChild<QWidget *>(u"fieldHelp"_s));
    }

    void theEditorStaysUntilWritingBeginsAgain()
    {
        Section section(definition(FieldKind::text), FieldValue::text(u"short"_s));
        section.field->beginWriting(FieldValue::text(u"short"_s));
        auto *line = section.editor()->findChild<QPlainTextEdit *>(u"textField"_s);
        // "short" with 600 more characters makes 605, which would choose prose if writing began
        // now, yet the editor must stay as it is. The expected text also requires the cursor to
        // start behind the existing value.
        QTest::keyClicks(line, QString(600, u'x'));
        QCOMPARE(section.written.last(), FieldValue::text(u"short"_s + QString(600, u'x')));
        QVERIFY(!section.prose());
        section.field->endWriting();
        // The last value read stays shown until the owner gives the stored one.
        section.field->setValue(section.written.last());
        QVERIFY(section.field->findChild<FieldValueView *>());
        // Only this new beginning looks at the value again, and the 605 characters now lead to
        // prose.
        section.field->beginWriting(section.written.last());
        QVERIFY(section.prose());
    }

    void readingWithoutValueShowsOnlyTheLabel()
    {
        Section section(definition(FieldKind::text), std::nullopt);
        QCOMPARE(section.field->findChild<QLabel *>(u"documentFieldLabel"_s)->text(), u"Notes"_s);
        QVERIFY(!section.field->findChild<FieldValueView *>());
        section.field->setValue(FieldValue::text(u"now"_s));
        QCOMPARE(section.field->findChild<FieldValueView *>()->value(), FieldValue::text(u"now"_s));
        section.field->setValue(std::nullopt);
        // The view has to be gone as soon as setValue() returns, since no event runs between the
        // two lines. A view left for later deletion would still be found.
        QVERIFY(!section.field->findChild<FieldValueView *>());
    }

    void readOnlyWhileSaving()
    {
        Section prose(definition(FieldKind::longtext), std::nullopt);
        prose.field->beginWriting(FieldValue::text(u"draft"_s));
        prose.field->setReadOnly(true);
        QVERIFY(prose.prose()->isReadOnly());
        QTest::keyClicks(prose.prose(), u"more"_s);
        // Nothing at all was reported, so beginWriting() and setReadOnly() have to stay silent as
        // well as the refused keys.
        QVERIFY(prose.written.isEmpty());
        prose.field->setReadOnly(false);
        QVERIFY(!prose.prose()->isReadOnly());

        Section list(definition(FieldKind::list), std::nullopt);
        // Set before any editor exists, so the field has to remember the state and hand it to the
        // editor it creates later.
        list.field->setReadOnly(true);
        // Writing that begins during a save begins read-only too.
        list.field->beginWriting(FieldValue::list({u"a"_s}));
        QVERIFY(list.editor()->isReadOnly());
        // The state has to reach the inner controls: line edits turn read-only, and buttons, which
        // have no such state, are disabled.
        QVERIFY(list.editor()->findChild<QLineEdit *>()->isReadOnly());
        for (QAbstractButton *button : list.editor()->findChildren<QAbstractButton *>())
            QVERIFY(!button->isEnabled());
    }

    void proseTextLinesUpWithTheLabel()
    {
        // The ground reaches past the text on both sides; the text stays in
        // line with the label, as do the field editor's rounded fields.
        AppFixture fixture;
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        // The side margins of 40 leave room for the ground, which reaches 12 pixels past the
        // editor on each side.
        column->setContentsMargins(40, 24, 40, 24);
        auto *prose = new DocumentField(fixture.environment(), definition(FieldKind::longtext), std::nullopt, &page);
        auto *plain = new DocumentField(fixture.environment(), definition(FieldKind::url), std::nullopt, &page);
        column->addWidget(prose);
        column->addWidget(plain);
        column->addStretch();
        prose->beginWriting(FieldValue::text(u"Some prose"_s));
        plain->beginWriting(std::nullopt);
        page.resize(600, 500);
        page.show();
        // Positions mean something only after the layout has run, so the geometry is read once the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The widgets compared have different parents, so each left edge is mapped to the page
        // before it is compared.
        const auto left = [&](QWidget *widget) { return widget->mapTo(&page, QPoint()).x(); };
        auto *label = prose->findChild<QLabel *>(u"documentFieldLabel"_s);
        auto *editor = prose->findChild<QWidget *>(u"inlineProseEditor"_s);
        QCOMPARE(left(editor), left(label));
        auto *ground = page.findChild<QWidget *>(u"proseGround"_s);
        QVERIFY(ground);
        // Retried because the ground may follow the editor's geometry after the layout. An editor
        // from x 40 to 560 needs a ground from 28 to 572, with the same top and height.
        QTRY_COMPARE(ground->geometry(),
            QRect(editor->mapTo(&page, QPoint()), editor->size()).adjusted(-12, 0, 12, 0));
        QVERIFY(ground->isVisible());
        auto *field = plain->findChild<QLineEdit *>(u"textField"_s);
        QVERIFY(field->property("rounded").toBool());
        QCOMPARE(left(field), left(plain->findChild<QLabel *>(u"documentFieldLabel"_s)));
        // It goes with the editor when writing ends.
        prose->endWriting();
        // Looked up afresh, since the earlier pointer may be dangling by now, and retried because
        // the removal may be a deferred deletion.
        QTRY_VERIFY(!page.findChild<QWidget *>(u"proseGround"_s));
    }

    void everyKindReadingAndWriting();
};

// Renders one tall page with a field of each kind, once reading and once writing, and takes each
// in light and dark. The first loop relies on the seed having a value for every field of the type,
// because the lookup is dereferenced directly.
void TestDocumentField::everyKindReadingAndWriting()
{
    AppFixture fixture;
    const EntrySeed seed = seedEntries(*fixture.sample);
    const Entity full = awaited(fixture.sample->entity(seed.full));
    for (const bool writing : {false, true}) {
        QWidget window;
        auto *scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(40, 24, 40, 24);
        column->setSpacing(22);
        for (const FieldDefinition &definition : everyKindType().fields) {
            const auto value = full.fields.constFind(definition.key);
            auto *field = new DocumentField(fixture.environment(), definition, *value, page);
            if (writing)
                field->beginWriting(*value);
            column->addWidget(field);
        }
        const FieldDefinition note = seedField(u"note"_s, u"Note"_s, FieldKind::text);
        const FieldValue noted = FieldValue::text(u"Buys in bulk every spring, pays on time, and asks for the same "
                                                  "driver each delivery; call before noon, never on Fridays."_s);
        // About 120 characters on one line in a text field: long enough to wrap on the page, yet
        // below the length that leads to prose, so the writing picture has it in the field editor.
        auto *plain = new DocumentField(fixture.environment(), note, noted, page);
        if (writing)
            plain->beginWriting(noted);
        column->addWidget(plain);
        auto *empty = new DocumentField(fixture.environment(),
            seedField(u"notes"_s, u"Notes"_s, FieldKind::longtext), std::nullopt, page);
        if (writing)
            empty->beginWriting(std::nullopt);
        column->addWidget(empty);
        column->addStretch();
        scroll->setWidget(page);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        const QString name = writing ? u"document-fields-writing"_s : u"document-fields-reading"_s;
        applyAppearance(Appearance::light);
        screenshot(window, name + u"-light"_s, QSize(760, 1700));
        applyAppearance(Appearance::dark);
        screenshot(window, name + u"-dark"_s, QSize(760, 1700));
        // Back to light, so the dark appearance does not leak into the next round or into a test
        // that runs later.
        applyAppearance(Appearance::light);
    }
}

WENLO_WIDGET_TEST_MAIN(TestDocumentField)
#include "tst_document_field.moc"
