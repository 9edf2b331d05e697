// The field editor by kind: which control a value gets and keeps, text with
// suggestions, list and example rows by position, dates, numbers in the
// locale (and text that is not one), the trigger's default that is nobody's
// change yet is the value, the issue, and read-only while a save runs.

#include "AppFixture.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Entries/DocumentField.h"
#include "Entries/FieldEditor.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownTextEditor.h"
#include "Routines/TriggerEditor.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Routines/RoutineTrigger.h"
#include "WenloKit/Support/Formatting.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

// The data tables pass optional field values through addColumn and QFETCH, which look types up in
// Qt's meta-type system. The macro has to stand at global scope and ahead of the first table that
// uses the type, so it comes before the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<wenlo::FieldValue>)

namespace {

// Definitions made here share one key and one label, so a test can spell out what the editor
// derives from them: the label row reads "Customer Segment" and the suggestion button's tooltip
// "Choose a customer segment".
FieldDefinition field(FieldKind kind, QStringList suggestions = {}, std::optional<QString> help = std::nullopt)
{
    return seedField(u"f"_s, u"Customer Segment"_s, kind, true, std::move(help), std::move(suggestions));
}

// An editor shown in a window, with every value it reported.
struct Editing {
    // Declared before the editor so that it is destroyed after it: the editor is built on this
    // fixture's environment.
    AppFixture fixture;
    std::unique_ptr<FieldEditor> editor;
    // An entry without a value is a report too: it says that the field was cleared. Defaults the
    // editor takes by itself arrive through another signal and are kept apart in the next list.
    QList<std::optional<FieldValue>> reported;
    QList<FieldValue> defaulted;

    // The label flag comes before the issue here, the other way round from the FieldEditor
    // constructor, because more tests vary the label than the issue alone.
    Editing(FieldDefinition definition, std::optional<FieldValue> value, bool showsLabel = true,
        std::optional<QString> issue = std::nullopt)
    {
        editor = std::make_unique<FieldEditor>(fixture.environment(), std::move(definition), std::move(value),
            std::move(issue), showsLabel);
        // Connected once the constructor has returned, so the lists hold only what is signalled
        // from here on. The editor is also the context object, which ends the connection together
        // with it.
        QObject::connect(editor.get(), &FieldEditor::valueChanged, editor.get(),
            [this](const std::optional<FieldValue> &v) { reported.append(v); });
        QObject::connect(editor.get(), &FieldEditor::defaultTaken, editor.get(),
            [this](const FieldValue &v) { defaulted.append(v); });
        editor->resize(480, 300);
        // The editor has no parent and is therefore a window of its own. It must be shown, since
        // isVisible() is false for children of a hidden window and the height checks need a layout
        // that has run.
        editor->show();
    }
    // Searches all descendants by object name and gives null when there is none. Left at QWidget,
    // the type lets a test ask only whether something of that name exists.
    template <class T = QWidget>
    T *find(const QString &name) const { return editor->findChild<T *>(name); }
    template <class T = QWidget>
    QList<T *> all(const QString &name) const { return editor->findChildren<T *>(name); }
    // None means either that nothing was reported or that the last report was a cleared field.
    // Tests that expect a cleared field therefore compare the number of reports as well.
    std::optional<FieldValue> last() const { return reported.isEmpty() ? std::nullopt : reported.last(); }
};

// A list or examples editor between two fields of a shown, active window:
// alone, or in the document's writing in place.
struct RowsWindow {
    // Outlives the window below, whose children use its environment; members are destroyed in
    // reverse order.
    AppFixture fixture;
    QWidget window;
    QLineEdit *after = nullptr;
    QToolButton *add = nullptr;
    // Whether the window became active in time. It is kept as a flag because a QVERIFY in the
    // constructor would leave only the constructor; each test checks it first, since keyboard
    // focus follows the active window.
    bool active = false;

    RowsWindow(FieldKind kind, const std::optional<FieldValue> &value, bool inPlace)
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit(&window));
        if (inPlace) {
            auto *document = new DocumentField(fixture.environment(), field(kind), value, &window);
            // Writing begins before the window is shown and before the add button is looked up, so
            // both variants reach the lookup with their rows ready to edit.
            document->beginWriting(value);
            column->addWidget(document);
        } else {
            column->addWidget(new FieldEditor(fixture.environment(), field(kind), value, std::nullopt, true, &window));
        }
        // Created after the editor, because Tab follows the order of creation unless told
        // otherwise. This makes it the stop that Tab should reach on leaving the editor.
        after = new QLineEdit(&window);
        column->addWidget(after);
        window.resize(480, 400);
        window.show();
        active = QTest::qWaitForWindowActive(&window);
        // Only lists and examples are meant to be passed in: any kind but a list looks for the
        // example button. The result is null when the button is missing, so tests verify it before
        // use.
        add = window.findChild<QToolButton *>(kind == FieldKind::list ? u"addItem"_s : u"addExample"_s);
    }
    QList<QLineEdit *> fields(const QString &name) const { return window.findChildren<QLineEdit *>(name); }
};

// Turns the rows into one value, so that a polling comparison can look the fields up again at each
// try and compare number, order and text together.
QStringList texts(const QList<QLineEdit *> &fields)
{
    QStringList shown;
    for (QLineEdit *field : fields)
        shown.append(field->text());
    return shown;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. Tests build their own editors and share nothing but application-wide state:
// the default locale, which is put back, and the appearance, which is left light.
class TestFieldEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theValueChoosesTheControlOnce_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<std::optional<FieldValue>>("value");
        QTest::addColumn<FieldKind>("shown");
        // A row must be streamed with exactly the column's type, so the text is wrapped in an
        // optional here instead of being passed as a plain FieldValue.
        const auto text = [](const QString &t) { return std::optional(FieldValue::text(t)); };
        // The two sides of the limit: a text of 500 characters keeps the plain control, and one
        // more character moves it to the long text control. A line break does the same at any
        // length, as the three-character rows below show.
        QTest::newRow("500 characters") << FieldKind::text << text(QString(500, u'a')) << FieldKind::text;
        QTest::newRow("501 characters") << FieldKind::text << text(QString(501, u'a')) << FieldKind::longtext;
        QTest::newRow("a line break") << FieldKind::text << text(u"a\nb"_s) << FieldKind::longtext;
        QTest::newRow("a carriage return") << FieldKind::text << text(u"a\rb"_s) << FieldKind::longtext;
        QTest::newRow("text without value") << FieldKind::text << std::optional<FieldValue>() << FieldKind::text;
        QTest::newRow("long text without value") << FieldKind::longtext << std::optional<FieldValue>()
                                                 << FieldKind::longtext;
        // Only the text kind is moved by its value. These 600 characters are past the limit, yet a
        // link field keeps its own control.
        QTest::newRow("a long url stays a url") << FieldKind::url << text(QString(600, u'a')) << FieldKind::url;
    }
    void theValueChoosesTheControlOnce()
    {
        QFETCH(FieldKind, kind);
        QFETCH(std::optional<FieldValue>, value);
        QFETCH(FieldKind, shown);
        Editing editing(field(kind), value);
        // kind() tells which control was chosen, which can differ from the kind in the definition
        // passed in.
        QCOMPARE(editing.editor->kind(), shown);
        auto *markdown = editing.find<MarkdownTextEditor>(u"markdownEditor"_s);
        QCOMPARE(bool(markdown), shown == FieldKind::longtext);
        if (!markdown)
            return;
        // Shortened to one short line, it stays in the Markdown editor, and
        // the label row stands above it.
        QVERIFY(editing.find(u"fieldLabelRow"_s));
        // With everything selected, the first key replaces the whole text. The five characters
        // left would get the plain control if the choice were made again.
        markdown->setFocus();
        markdown->selectAll();
        QTest::keyClicks(markdown, u"short"_s);
        QCOMPARE(editing.last(), FieldValue::text(u"short"_s));
        // Looked up again instead of reusing the pointer, because the question is whether the
        // editor still has this control after its value has changed.
        QVERIFY(editing.find<MarkdownTextEditor>(u"markdownEditor"_s));
    }

    void textIsWrittenAsTypedAndNeverNone()
    {
        // A list in a text field shows empty; the first key makes it a text.
        Editing editing(field(FieldKind::text), FieldValue::list({u"a"_s}));
        auto *line = editing.find<QPlainTextEdit>(u"textField"_s);
        QCOMPARE(line->toPlainText(), QString());
        QTest::keyClicks(line, u" x"_s);
        // One report per key, a space and then the space with the x. The leading space survives,
        // so the text is not trimmed on its way into the value.
        QCOMPARE(editing.reported.size(), 2);
        QCOMPARE(editing.last(), FieldValue::text(u" x"_s));
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClick(line, Qt::Key_Backspace);
        // Two Backspaces take back the two typed characters. What remains is a text with nothing
        // in it and not a missing value, which is how emptying differs here from a number field or
        // a removed date.
        QCOMPARE(editing.last(), FieldValue::text(QString()));
        QCOMPARE(editing.editor->kind(), FieldKind::text);
    }

    void aPlainTextFieldWrapsAndGrows()
    {
        // Beside a link field it has a line edit's height for one line.
        Editing editing(field(FieldKind::text), FieldValue::text(u"short"_s));
        // Serves only as the measure: a link field uses a real QLineEdit, whose font and height
        // the wrapping control has to match while it holds one line.
        Editing url(field(FieldKind::url), std::nullopt);
        auto *text = editing.find<QPlainTextEdit>(u"textField"_s);
        QVERIFY(text);
        auto *line = url.find<QLineEdit>(u"textField"_s);
        QCOMPARE(text->font(), line->font());
        // Polled because the height may settle only after events have been processed. The agreed
        // height is then kept as the base for the checks on growth and shrinking.
        QTRY_COMPARE(text->height(), line->height());
        const int oneLine = text->height();
        // A stored text longer than a line shows wrapped from the start.
        Editing stored(field(FieldKind::text), FieldValue::text(u"pays on time and asks for the same driver "_s.repeated(4)));
        auto *wrapped = stored.find<QPlainTextEdit>(u"textField"_s);
        // The stored text is 42 characters repeated four times, 168 in all, in an editor 480
        // pixels wide. One line's height plus two more font heights means at least three lines are
        // in view.
        QTRY_VERIFY2(wrapped->height() >= oneLine + 2 * wrapped->fontMetrics().height(),
            qPrintable(QString::number(wrapped->height())));
        // Its cursor after the text, it shows the lines from their start.
        QCOMPARE(wrapped->horizontalScrollBar()->value(), 0);

        // A long text wraps onto further lines, all in view, and is written
        // whole at every key.
        const QString words = u"a customer who buys in bulk every spring "_s.repeated(4);
        text->setFocus();
        // The expected value is "short" followed by the typed words, so the cursor has to stand
        // behind the stored text before typing.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, words);
        QTRY_VERIFY(text->height() >= oneLine + 2 * text->fontMetrics().height());
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        QCOMPARE(text->horizontalScrollBar()->value(), 0);
        QCOMPARE(editing.last(), FieldValue::text(u"short"_s + words));
        // The words are 41 characters repeated four times, so 164 keys give 164 reports. An extra
        // one would mean that building, showing or wrapping the field had been reported as a
        // change.
        QCOMPARE(editing.reported.size(), words.size());

        // A typed line break is kept as typed; the control stays.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(editing.last(), FieldValue::text(u"short"_s + words + u"\n"_s));
        // A stored text with a line break would open in the long text control, as the first test
        // shows. Typed into an open editor, the break must not swap the control under the cursor.
        QCOMPARE(editing.editor->kind(), FieldKind::text);

        // Emptied, it holds an empty text and shrinks to one line.
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        QCOMPARE(editing.last(), FieldValue::text(QString()));
        // Back to the height measured at the start, so growth is undone when the text goes away.
        QTRY_COMPARE(text->height(), oneLine);

        // Counted before the lock, because earlier keys have already filled the list. A read-only
        // field must add nothing to it.
        const qsizetype written = editing.reported.size();
        editing.editor->setReadOnly(true);
        QTest::keyClicks(text, u"x"_s);
        QCOMPARE(editing.reported.size(), written);
    }

    void roundedFieldsTakeTheRoundedLook_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QStringList>("suggestions");
        QTest::newRow("text") << FieldKind::text << QStringList();
        QTest::newRow("suggestions") << FieldKind::text << QStringList {u"A"_s};
        QTest::newRow("url") << FieldKind::url << QStringList();
        QTest::newRow("number") << FieldKind::number << QStringList();
        QTest::newRow("list") << FieldKind::list << QStringList();
    }
    void roundedFieldsTakeTheRoundedLook()
    {
        QFETCH(FieldKind, kind);
        QFETCH(QStringList, suggestions);
        // Fixes the colours, so that the two pictures of a field can differ only through its
        // rounded property.
        applyAppearance(Appearance::light);
        // A list needs a row to have any field at all; the other kinds show theirs without a
        // value.
        const std::optional<FieldValue> value = kind == FieldKind::list
            ? std::optional(FieldValue::list({u"one"_s})) : std::nullopt;
        Editing editing(field(kind, suggestions), value, false);
        // Rows the list adds later are drawn alike.
        editing.editor->setRoundedFields(true);
        // Only the list has this button. The click comes after the rounded look is switched on, so
        // the second row tests that a field created later takes it over.
        if (auto *add = editing.find<QToolButton>(u"addItem"_s))
            QTest::mouseClick(add, Qt::LeftButton);
        // Collected afresh at each call, since adding a row can change the set. Both classes are
        // searched because a plain text field is a QPlainTextEdit, while one with suggestions, a
        // link, a number or a list row is a QLineEdit.
        const auto fields = [&] {
            QList<QWidget *> found;
            for (QLineEdit *line : editing.editor->findChildren<QLineEdit *>())
                found.append(line);
            for (QPlainTextEdit *text : editing.editor->findChildren<QPlainTextEdit *>())
                found.append(text);
            return found;
        };
        QTRY_COMPARE(fields().size(), kind == FieldKind::list ? 2 : 1);
        for (QWidget *shown : fields()) {
            QTRY_VERIFY(shown->isVisible());
            // The same widget is drawn with the property on and off. If its painting ignored the
            // property, both pictures would be equal and the check would fail. The property is set
            // back before the check.
            const QImage rounded = shown->grab().toImage();
            shown->setProperty("rounded", false);
            const QImage plain = shown->grab().toImage();
            shown->setProperty("rounded", true);
            QVERIFY2(rounded != plain, qPrintable(shown->objectName()));
        }
    }

    void suggestionsOfferAMenuAndAPlaceholder_data()
    {
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QString>("placeholder");
        // The placeholder names at most the first two suggestions and ends in an ellipsis, so the
        // third one, "Small", is left out; a single suggestion stands without a comma.
        QTest::newRow("three") << QStringList {u"Enterprise"_s, u"Mid-market"_s, u"Small"_s}
                               << u"Enterprise, Mid-market…"_s;
        QTest::newRow("one") << QStringList {u"Enterprise"_s} << u"Enterprise…"_s;
    }
    void suggestionsOfferAMenuAndAPlaceholder()
    {
        QFETCH(QStringList, suggestions);
        QFETCH(QString, placeholder);
        Editing editing(field(FieldKind::text, suggestions), FieldValue::text(u"typed"_s));
        auto *line = editing.find<QLineEdit>(u"textField"_s);
        QCOMPARE(line->placeholderText(), placeholder);
        auto *button = editing.find<QToolButton>(u"suggestionMenu"_s);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), u"Choose a customer segment"_s);
        QStringList offered;
        auto *menu = editing.find<QMenu>(u"suggestions"_s);
        // The actions are compared as a list, so the menu must offer the suggestions in the
        // definition's order, with none added or left out.
        for (QAction *action : menu->actions())
            offered.append(action->text());
        QCOMPARE(offered, suggestions);
        // Choosing replaces the whole text, typed or not.
        QTest::mouseClick(button, Qt::LeftButton);
        // The click returns while the menu is still opening, so its visibility is polled.
        QTRY_VERIFY(menu->isVisible());
        // Triggering the action directly avoids aiming the mouse at a popup, but it does not close
        // the menu, hence the hide() that follows.
        menu->actions().last()->trigger();
        menu->hide();
        QCOMPARE(line->text(), suggestions.last());
        QCOMPARE(editing.last(), FieldValue::text(suggestions.last()));
    }

    void suggestionsOnlyForAPlainTextField()
    {
        const QStringList some {u"A"_s, u"B"_s};
        // The definition is a text with suggestions, but the line break in the value selects the
        // long text control, and that one offers no menu.
        Editing longText(field(FieldKind::text, some), FieldValue::text(u"one\ntwo"_s));
        QVERIFY(!longText.find(u"suggestionMenu"_s));
        Editing url(field(FieldKind::url, some), std::nullopt);
        QVERIFY(!url.find(u"suggestionMenu"_s));
        // A link field keeps its own hint even when its definition carries suggestions.
        QCOMPARE(url.find<QLineEdit>(u"textField"_s)->placeholderText(), u"https://"_s);
    }

    void labelHelpAndIssue()
    {
        // Editing takes the label flag before the issue, so the true here shows the label and the
        // text after it is the issue.
        Editing labelled(field(FieldKind::text, {}, u"Who they are"_s), std::nullopt, true, u"Add a segment."_s);
        QCOMPARE(labelled.find<QLabel>(u"fieldLabel"_s)->text(), u"Customer Segment"_s);
        QVERIFY(labelled.find<QLabel>(u"fieldEssential"_s)->isVisible());
        QCOMPARE(labelled.find<QLabel>(u"fieldHelp"_s)->text(), u"Who they are"_s);
        QCOMPARE(labelled.find<QLabel>(u"fieldIssue"_s)->text(), u"Add a segment."_s);

        // Without the label: no label row, no essential mark, no help, but the issue.
        Editing bare(field(FieldKind::text, {}, u"Who they are"_s), std::nullopt, false, QString());
        QVERIFY(!bare.find(u"fieldLabelRow"_s));
        QVERIFY(!bare.find(u"fieldHelp"_s));
        QVERIFY(bare.find<QLabel>(u"fieldIssue"_s)->isVisible());
        // Clearing the issue hides its label but does not remove it: the lookup on the next line
        // still has to find the widget in order to ask about it.
        bare.editor->setIssue(std::nullopt);
        QVERIFY(!bare.find<QLabel>(u"fieldIssue"_s)->isVisible());

        Editing emptyHelp(field(FieldKind::text, {}, QString()), std::nullopt);
        QVERIFY(!emptyHelp.find(u"fieldHelp"_s));
    }

    void listRowsByPosition()
    {
        Editing editing(field(FieldKind::list), std::nullopt);
        // Without a value there are no rows, only the button to add the first.
        QVERIFY(editing.all<QLineEdit>(u"listItem"_s).isEmpty());
        auto *add = editing.find<QToolButton>(u"addItem"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        // A new row counts at once, as an empty item, before anything is typed. The value is
        // compared directly, while the number of rows is polled, because the widgets may follow a
        // moment later.
        QCOMPARE(editing.last(), FieldValue::list({QString()}));
        QTRY_COMPARE(editing.all<QLineEdit>(u"listItem"_s).size(), 1);
        // Rows are looked up by position at every use instead of being held in variables, since
        // adding or removing one may replace the widgets.
        QTest::keyClicks(editing.all<QLineEdit>(u"listItem"_s).at(0), u"one"_s);
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(editing.all<QLineEdit>(u"listItem"_s).size(), 3);
        QTest::keyClicks(editing.all<QLineEdit>(u"listItem"_s).at(1), u"two"_s);
        QTest::keyClicks(editing.all<QLineEdit>(u"listItem"_s).at(2), u"three"_s);
        QCOMPARE(editing.last(), FieldValue::list({u"one"_s, u"two"_s, u"three"_s}));
        // Positions count from zero in the code and from one in the accessible name, so the row at
        // 2 is called "Item 3".
        QCOMPARE(editing.all<QLineEdit>(u"listItem"_s).at(2)->accessibleName(), u"Item 3"_s);

        // Removing the middle row moves the last one up.
        QTest::mouseClick(editing.all<QToolButton>(u"removeButton"_s).at(1), Qt::LeftButton);
        // With the row at 1 gone, "three" moves from position 2 to 1 in the value straight away.
        QCOMPARE(editing.last(), FieldValue::list({u"one"_s, u"three"_s}));
        QTRY_COMPARE(texts(editing.all<QLineEdit>(u"listItem"_s)), (QStringList {u"one"_s, u"three"_s}));
        // Typing after the removal shows that the row writes to its new position. Had it kept the
        // old position 2, the "!" would not reach the second item.
        QTest::keyClicks(editing.all<QLineEdit>(u"listItem"_s).at(1), u"!"_s);
        QCOMPARE(editing.last(), FieldValue::list({u"one"_s, u"three!"_s}));

        // Removing every row leaves an empty list, not none.
        QTest::mouseClick(editing.all<QToolButton>(u"removeButton"_s).at(0), Qt::LeftButton);
        // Waits until a single remove button is left, so that the next click cannot land on the
        // button of the row just removed.
        QTRY_COMPARE(editing.all<QToolButton>(u"removeButton"_s).size(), 1);
        QTest::mouseClick(editing.all<QToolButton>(u"removeButton"_s).at(0), Qt::LeftButton);
        QCOMPARE(editing.last(), FieldValue::list({}));
    }

    void examplesHaveTheirHeaderFromTheFirstPair()
    {
        Editing editing(field(FieldKind::examples), std::nullopt);
        QVERIFY(!editing.find(u"examplesHeader"_s));
        QTest::mouseClick(editing.find<QToolButton>(u"addExample"_s), Qt::LeftButton);
        // As with lists, an untouched new pair is part of the value at once, with both sides
        // blank.
        QCOMPARE(editing.last(), FieldValue::examples({Example {}}));
        QTRY_VERIFY(editing.find(u"examplesHeader"_s));
        QTest::keyClicks(editing.find<QLineEdit>(u"exampleDoField"_s), u"Say"_s);
        QTest::keyClicks(editing.find<QLineEdit>(u"exampleDontField"_s), u"Not"_s);
        // Each side is written into its own half of the same pair, the do field first and the
        // don't field second.
        QCOMPARE(editing.last(), FieldValue::examples({Example {u"Say"_s, u"Not"_s}}));
        QCOMPARE(editing.find<QLineEdit>(u"exampleDoField"_s)->placeholderText(), u"Say this"_s);
        QTest::mouseClick(editing.find<QToolButton>(u"removeButton"_s), Qt::LeftButton);
        // Removing the last pair leaves an examples value with no pairs, and the header goes with
        // it.
        QCOMPARE(editing.last(), FieldValue::examples({}));
        QTRY_VERIFY(!editing.find(u"examplesHeader"_s));
    }

    // A button that adds a row puts the cursor in it, whether clicked or
    // pressed from the keyboard: what is typed next is the new row's, in
    // the field editor alone and in the document's writing in place.
    void addingARowPutsTheCursorInIt_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<bool>("inPlace");
        // Two kinds, two ways to press the button and two places to edit make eight rows, each
        // named after its combination.
        for (const FieldKind kind : {FieldKind::list, FieldKind::examples})
            for (const bool byKeyboard : {false, true})
                for (const bool inPlace : {false, true})
                    QTest::addRow("%s, %s, %s", kind == FieldKind::list ? "item" : "example",
                        byKeyboard ? "Tab and Space" : "click", inPlace ? "in place" : "alone")
                        << kind << byKeyboard << inPlace;
    }
    void addingARowPutsTheCursorInIt()
    {
        QFETCH(FieldKind, kind);
        QFETCH(bool, byKeyboard);
        QFETCH(bool, inPlace);
        const bool list = kind == FieldKind::list;
        const std::optional<FieldValue> value = list ? std::optional(FieldValue::list({u"one"_s}))
                                                     : std::optional(FieldValue::examples({Example {u"Say"_s, u"Not"_s}}));
        RowsWindow shown(kind, value, inPlace);
        QVERIFY(shown.active);
        // Each row has exactly one field of this name. Examples have two fields to a row, so
        // counting both would give the wrong number of rows.
        const QString rowName = list ? u"listItem"_s : u"exampleDoField"_s;
        QToolButton *add = shown.add;
        QVERIFY(add);
        if (byKeyboard) {
            // From the last field of the row there is, Tab steps past its
            // remove button to the add button.
            shown.fields(list ? u"listItem"_s : u"exampleDontField"_s).last()->setFocus();
            // The first Tab reaches the remove button and the second the add button. The limit
            // makes a broken Tab order fail at the comparison below instead of looping on.
            for (int step = 0; step < 2 && QApplication::focusWidget() != add; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), add);
            QTest::keyClick(add, Qt::Key_Space);
        } else {
            QTest::mouseClick(add, Qt::LeftButton);
        }
        QTRY_COMPARE(shown.fields(rowName).size(), 2);
        // The keys go to whatever widget has the focus, not to the new row directly, because where
        // the focus went is the point of the test. There must be such a widget before keys can be
        // sent.
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), u"typed"_s);
        const QList<QLineEdit *> rows = shown.fields(rowName);
        // The old row keeps its text, so neither the focus nor the typed characters ended up
        // there.
        QCOMPARE(rows.at(0)->text(), list ? u"one"_s : u"Say"_s);
        QCOMPARE(rows.at(1)->text(), u"typed"_s);
        QVERIFY(rows.at(1)->hasFocus());
    }

    // A row removed from the keyboard (Tab to its remove button, Space)
    // hands the focus on: to the remove button of the row that takes its
    // place, of the row above when it was the last, or to the add button
    // when no row is left. Tab then goes on from there, past the editor.
    void removingARowKeepsTheFocusInTheRows_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("focused"); // the row whose remove button has it after; -1 the add button
        for (const FieldKind kind : {FieldKind::list, FieldKind::examples})
            for (const bool inPlace : {false, true}) {
                const char *name = kind == FieldKind::list ? "item" : "example";
                const char *where = inPlace ? "in place" : "alone";
                // Three cases cover the rule. With row 0 of three removed, the next row moves up
                // to 0 and takes the focus; with row 2 removed, nothing follows, so row 1 above
                // takes it; with the only row removed, the add button does.
                QTest::addRow("%s, %s, first of three", name, where) << kind << inPlace << 3 << 0 << 0;
                QTest::addRow("%s, %s, last of three", name, where) << kind << inPlace << 3 << 2 << 1;
                QTest::addRow("%s, %s, the only one", name, where) << kind << inPlace << 1 << 0 << -1;
            }
    }
    void removingARowKeepsTheFocusInTheRows()
    {
        QFETCH(FieldKind, kind);
        QFETCH(bool, inPlace);
        QFETCH(int, rows);
        QFETCH(int, removed);
        QFETCH(int, focused);
        const bool list = kind == FieldKind::list;
        QStringList items;
        QList<Example> examples;
        // Both values are filled whatever the kind, and the choice comes below. The number in each
        // text tells later which of the original rows has stayed.
        for (int i = 0; i < rows; ++i) {
            items.append(u"item %1"_s.arg(i));
            examples.append(Example {u"say %1"_s.arg(i), u"not %1"_s.arg(i)});
        }
        const std::optional<FieldValue> value
            = list ? std::optional(FieldValue::list(items)) : std::optional(FieldValue::examples(examples));
        RowsWindow shown(kind, value, inPlace);
        QVERIFY(shown.active);
        const QString lastField = list ? u"listItem"_s : u"exampleDontField"_s;
        QToolButton *add = shown.add;
        QVERIFY(add);
        // Searched anew on each call, because a removal changes which buttons exist and at which
        // positions.
        const auto removeButtons = [&] { return shown.window.findChildren<QToolButton *>(u"removeButton"_s); };

        // From the row's last field, Tab reaches its remove button.
        shown.fields(lastField).at(removed)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), removeButtons().at(removed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(shown.fields(lastField).size(), rows - 1);
        // The focus is compared once and not polled, so events still pending after the row has
        // gone have to run first.
        test::settleEvents();
        QWidget *expected = focused < 0 ? add : removeButtons().at(focused);
        QCOMPARE(QApplication::focusWidget(), expected);
        if (focused >= 0) {
            // The row that has it now is the neighbour, with its own text.
            const QString kept = list ? u"item %1"_s : u"not %1"_s;
            // The focused position is turned back into the original number: rows above the removed
            // one keep theirs, later ones are one further on. Removing 0 with the focus at 0 gives
            // 0 + 1, and removing 2 with the focus at 1 gives 1, so "item 1" is expected in both
            // cases.
            QCOMPARE(shown.fields(lastField).at(focused)->text(),
                kept.arg(focused < removed ? focused : focused + 1));
        }
        // Tab goes on in the order the rows stand: the add button, then past the editor.
        if (expected != add) {
            // The way leads through the fields and remove buttons of the rows below, and an
            // example row has more stops than a list row. Eight steps are enough for the rows left
            // here and still end the loop if the add button is never reached.
            for (int step = 0; step < 8 && QApplication::focusWidget() != add; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), add);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shown.after);
    }

    void datesAreAddedPickedAndRemoved()
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        Editing editing(field(FieldKind::date), FieldValue::text(u"2027-03-01"_s));
        auto *picker = editing.find<QDateEdit>(u"datePicker"_s);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->date(), QDate(2027, 3, 1));
        // Written as the entry page writes the day, not in the short form.
        QCOMPARE(picker->text(),
            format::dateBySkeleton(QDate(2027, 3, 1).startOfDay(zone), u"yMMMMd"_s, zone, QLocale()));
        // Showing a stored day is not a change, although the picker had to be set to it.
        QVERIFY(editing.reported.isEmpty());
        picker->setDate(QDate(2027, 12, 31));
        // The value keeps the year-month-day form with two-digit months and days, whatever form
        // the picker displays.
        QCOMPARE(editing.last(), FieldValue::text(u"2027-12-31"_s));

        QTest::mouseClick(editing.find<QToolButton>(u"removeButton"_s), Qt::LeftButton);
        // One report for the picked day and one for its removal. The count matters because last()
        // would also be none if nothing had been reported.
        QCOMPARE(editing.reported.size(), 2);
        QCOMPARE(editing.last(), std::nullopt);
        auto *add = editing.find<QPushButton>(u"addDate"_s);
        QVERIFY(add->isVisible());
        QVERIFY(!picker->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        // Adding a date starts from today in the system's time zone and reports it at once,
        // without waiting for a choice in the picker.
        QCOMPARE(editing.last(), FieldValue::text(CalendarDay::format(QDateTime::currentDateTime(), zone)));
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->date(), QDate::currentDate());
    }

    // The date's remove button and "Add date" pressed from the keyboard
    // hand the focus to what takes their place, not past the field.
    void aDateRemovedOrAddedKeepsTheFocus()
    {
        // Built by hand instead of with Editing, because a field has to follow the editor: a focus
        // that is not handed over could otherwise move on without being noticed.
        AppFixture fixture;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *editor = new FieldEditor(fixture.environment(), field(FieldKind::date), FieldValue::text(u"2027-03-01"_s),
            std::nullopt, true, &window);
        column->addWidget(editor);
        column->addWidget(new QLineEdit(&window));
        window.resize(480, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The picker, its remove button and the add button are all looked up once and used to the
        // end. That works because removing and adding a date shows and hides these widgets instead
        // of replacing them.
        auto *picker = editor->findChild<QDateEdit *>(u"datePicker"_s);
        auto *remove = editor->findChild<QToolButton *>(u"removeButton"_s);
        auto *add = editor->findChild<QPushButton *>(u"addDate"_s);
        // Tab steps through the day's parts, then to its remove button.
        picker->setFocus();
        // A date edit uses Tab to move between its day, month and year before letting go of the
        // focus, so more than one press is needed. The number is capped so that a missed button
        // fails the comparison below.
        for (int step = 0; step < 4 && QApplication::focusWidget() != remove; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), remove);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(add->isVisible());
        QCOMPARE(QApplication::focusWidget(), add);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(picker->isVisible());
        QWidget *focus = QApplication::focusWidget();
        // The focus may be reported for the picker itself or for a widget inside it, so both are
        // accepted. The failure message names the class that had it instead.
        QVERIFY2(focus == picker || picker->isAncestorOf(focus), focus ? focus->metaObject()->className() : "none");
    }

    void notADayShowsAddDate_data()
    {
        QTest::addColumn<std::optional<FieldValue>>("value");
        QTest::newRow("none") << std::optional<FieldValue>();
        // Only the stored year-month-day form counts as a day. A dotted date is not reinterpreted,
        // and a number is not a text at all; both are shown like a field without a value.
        QTest::newRow("dotted day") << std::optional(FieldValue::text(u"01.03.2027"_s));
        QTest::newRow("a number") << std::optional(FieldValue::number(3));
    }
    void notADayShowsAddDate()
    {
        QFETCH(std::optional<FieldValue>, value);
        Editing editing(field(FieldKind::date), value);
        QVERIFY(editing.find<QPushButton>(u"addDate"_s)->isVisible());
        QVERIFY(!editing.find<QDateEdit>(u"datePicker"_s)->isVisible());
    }

    void numbersCommitInTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
        QTest::newRow("English") << english << u"1,250.5"_s << u"1,250.5"_s;
        // Norwegian groups with a no-break space, while a keyboard gives an ordinary one. Either
        // form, or no grouping at all, has to be read as 1250.5 and written back with the no-break
        // space.
        QTest::newRow("Norwegian, typed with a space") << norsk << u"1 250,5"_s << u"1\u00a0250,5"_s;
        QTest::newRow("Norwegian, without grouping") << norsk << u"1250,5"_s << u"1\u00a0250,5"_s;
    }
    void numbersCommitInTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Set before the editor is built, because the field reads and writes numbers by the
        // default locale. That default belongs to the whole application, and the guard puts it
        // back even when a failed check leaves the test early.
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // A text in a number field shows an empty field with "0".
        Editing editing(field(FieldKind::number), FieldValue::text(u"many"_s));
        auto *number = editing.find<QLineEdit>(u"numberField"_s);
        QCOMPARE(number->text(), QString());
        QCOMPARE(number->placeholderText(), u"0"_s);
        QTest::keyClicks(number, typed);
        // Unlike text, a number is not reported key by key: half-typed input such as "1," is no
        // finished value. Return commits it.
        QVERIFY(editing.reported.isEmpty());
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(editing.last(), FieldValue::number(1250.5));
        QCOMPARE(number->text(), shown);
        // A switch of locale shows it in the new one.
        const QLocale other = locale.language() == QLocale::English ? QLocale(QLocale::NorwegianBokmal, QLocale::Norway)
                                                                    : QLocale(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(other);
        // Changing the default locale does not notify widgets, so the event that asks the editor
        // to rewrite its number is sent by hand.
        QEvent switched(QEvent::LocaleChange);
        QApplication::sendEvent(editing.editor.get(), &switched);
        QCOMPARE(number->text(), FieldValueView::numberText(1250.5));
        QVERIFY(number->text() != shown);
        // The remaining steps run in the row's own locale again; the guard resets the default only
        // at the end.
        QLocale::setDefault(locale);

        // Emptied and committed, the field has no value.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClick(number, Qt::Key_Return);
        // The committed number and its removal are the only two reports, so rewriting the number
        // for another locale was not taken for a change.
        QCOMPARE(editing.reported.size(), 2);
        QCOMPARE(editing.last(), std::nullopt);
    }

    void textThatIsNotANumberKeepsTheStoredOne()
    {
        Editing editing(field(FieldKind::number), FieldValue::number(12));
        auto *number = editing.find<QLineEdit>(u"numberField"_s);
        auto *problem = editing.find<QLabel>(u"numberProblem"_s);
        QCOMPARE(number->text(), u"12"_s);
        QVERIFY(!problem->isVisible());
        number->selectAll();
        QTest::keyClicks(number, u"twelve"_s);
        QTest::keyClick(number, Qt::Key_Return);
        // A failed commit reports nothing and leaves 12 as the value. Only the message beside the
        // field tells that the visible text and the value differ.
        QVERIFY(editing.reported.isEmpty());
        QCOMPARE(editing.editor->value(), FieldValue::number(12));
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), u"Not a number"_s);
        // Leaving the field is a commit too.
        editing.editor->activateWindow();
        // Focus changes take effect only in an active window, and the editor is its own window
        // here. Without the wait, the field might never gain the focus that it has to lose below.
        QVERIFY(QTest::qWaitForWindowActive(editing.editor.get()));
        number->setFocus();
        QTRY_VERIFY(number->hasFocus());
        number->selectAll();
        QTest::keyClicks(number, u"13"_s);
        // No Return is pressed this time: losing the focus alone commits 13, and the successful
        // commit also takes the message away.
        number->clearFocus();
        QCOMPARE(editing.last(), FieldValue::number(13));
        QVERIFY(!problem->isVisible());
    }

    void anEmptyTriggerHoldsTheDefaultItShowsAsNobodysChange()
    {
        Editing editing(field(FieldKind::triggerDefinition), std::nullopt);
        auto *trigger = editing.find<TriggerEditor>(u"triggerEditor"_s);
        // Polled, as the default may be taken only after the constructor has returned, which is
        // also what lets the connected list catch it.
        QTRY_COMPARE(trigger->json(), TriggerEditor::defaultJSON());
        const auto read = RoutineTrigger::fromJSON(trigger->json());
        QVERIFY(read && read->asSchedule());
        // The default is read back through the trigger parser and not only compared as text, so it
        // has to be a valid schedule: weekly, on Monday, at 08:00.
        QCOMPARE(read->asSchedule()->every, RoutineTrigger::Frequency::week);
        QCOMPARE(read->asSchedule()->weekday, u"monday"_s);
        QCOMPARE(read->asSchedule()->at, u"08:00"_s);
        QVERIFY(editing.find<QLabel>(u"triggerSummary"_s)->text().contains(u"Monday"_s));
        // What it shows is the value a save stores, told apart from a change
        // the user made.
        QVERIFY(editing.reported.isEmpty());
        QCOMPARE(editing.editor->value(), FieldValue::text(TriggerEditor::defaultJSON()));
        // The whole list is compared, so the default must be announced exactly once.
        QCOMPARE(editing.defaulted, QList<FieldValue> {FieldValue::text(TriggerEditor::defaultJSON())});

        // A change by the user is reported.
        QTest::mouseClick(editing.find<QAbstractButton>(u"triggerEditJSON"_s), Qt::LeftButton);
        auto *text = editing.find<ProseEditor>(u"triggerJSON"_s);
        QVERIFY(text->isVisible());
        text->moveCursor(QTextCursor::End);
        // One space at the end leaves the JSON's meaning unchanged, yet it is reported with the
        // space: the text is passed on as typed and not reformatted.
        QTest::keyClicks(text, u" "_s);
        QCOMPARE(editing.last(), FieldValue::text(TriggerEditor::defaultJSON() + u" "_s));

        // A text that is not a trigger stays as it is.
        Editing broken(field(FieldKind::triggerDefinition), FieldValue::text(u"{nope"_s));
        // Gives pending events a turn, so that a default taken late would show up in the checks
        // below. Only an empty trigger takes one; unreadable text is kept for the user to correct.
        QTest::qWait(0);
        QCOMPARE(broken.find<TriggerEditor>(u"triggerEditor"_s)->json(), u"{nope"_s);
        QVERIFY(broken.reported.isEmpty());
        QCOMPARE(broken.editor->value(), FieldValue::text(u"{nope"_s));
        QVERIFY(broken.defaulted.isEmpty());
    }

    void proseEditorGrowsWithinItsBounds()
    {
        ProseEditor prose;
        prose.resize(300, prose.height());
        prose.show();
        // The lower bound holds without any text. Five lines then land between the bounds, and
        // sixty would need more than 240, where the height stops and the rest has to be scrolled.
        QCOMPARE(prose.height(), 72);
        prose.setPlainText(u"line\n"_s.repeated(5));
        QTRY_VERIFY(prose.height() > 72 && prose.height() < 240);
        prose.setPlainText(u"line\n"_s.repeated(60));
        QTRY_COMPARE(prose.height(), 240);
        QCOMPARE(prose.font().family(), textFamily());
    }

    void proseEditorShowsEveryWrappedLine()
    {
        // One block that wraps over several lines: all of it shows, unscrolled.
        ProseEditor prose;
        prose.resize(300, prose.height());
        prose.show();
        // There is no line break in this text, so it is a single block. A height worked out from
        // the number of blocks would stay at 72; it has to follow the wrapped lines.
        prose.setPlainText(u"{\"field\":\"due_at\",\"op\":\"lt\",\"value\":\"today\"}, "_s.repeated(6));
        QTRY_VERIFY(prose.height() > 72);
        QVERIFY(prose.height() < 240);
        // A scroll range of zero means that everything fits, so the height is neither short by a
        // line nor dependent on scrolling.
        QCOMPARE(prose.verticalScrollBar()->maximum(), 0);
    }

    void readOnlyWhileSaving_data()
    {
        QTest::addColumn<FieldKind>("kind");
        for (FieldKind kind : {FieldKind::text, FieldKind::longtext, FieldKind::list, FieldKind::examples,
                 FieldKind::number, FieldKind::date, FieldKind::metricDefinition, FieldKind::triggerDefinition})
            QTest::newRow(qPrintable(wireString(kind))) << kind;
    }
    void readOnlyWhileSaving()
    {
        QFETCH(FieldKind, kind);
        AppFixture fixture;
        const EntrySeed seed = seedEntries(*fixture.sample);
        // The entry comes from the seeded sample of this fixture, while Editing brings a fixture
        // of its own for the editor.
        const Entity full = awaited(fixture.sample->entity(seed.full));
        FieldDefinition definition;
        for (const FieldDefinition &candidate : everyKindType().fields)
            if (candidate.kind == kind)
                definition = candidate;
        // The iterator is used without a check, so the full entry must hold a value for every kind
        // in the table above.
        Editing editing(definition, *full.fields.constFind(definition.key));
        editing.editor->setReadOnly(true);
        // Each kind has its own mix of controls, so the loops go by base class and cover whatever
        // is there, inner widgets included. A loop that finds none passes.
        for (QLineEdit *line : editing.editor->findChildren<QLineEdit *>())
            QVERIFY(line->isReadOnly());
        for (QTextEdit *text : editing.editor->findChildren<QTextEdit *>())
            QVERIFY(text->isReadOnly());
        for (QPlainTextEdit *text : editing.editor->findChildren<QPlainTextEdit *>())
            QVERIFY(text->isReadOnly());
        for (QAbstractSpinBox *spin : editing.editor->findChildren<QAbstractSpinBox *>())
            QVERIFY(spin->isReadOnly());
        // Buttons have no read-only state, so they are disabled instead, which keeps rows and
        // dates from being added or removed during a save.
        for (QAbstractButton *button : editing.editor->findChildren<QAbstractButton *>())
            QVERIFY(!button->isEnabled());
        // Typing changes nothing.
        if (auto *line = editing.editor->findChild<QLineEdit *>())
            QTest::keyClicks(line, u"x"_s);
        QVERIFY(editing.reported.isEmpty());
        editing.editor->setReadOnly(false);
        // Unlocking has to enable every button again, including those that are hidden at the
        // moment.
        for (QAbstractButton *button : editing.editor->findChildren<QAbstractButton *>())
            QVERIFY(button->isEnabled());
    }

    void everyKindInLightAndDark()
    {
        AppFixture fixture;
        const EntrySeed seed = seedEntries(*fixture.sample);
        const Entity full = awaited(fixture.sample->entity(seed.full));
        QWidget window;
        auto *scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(18);
        for (const FieldDefinition &definition : everyKindType().fields) {
            const auto value = full.fields.constFind(definition.key);
            const std::optional<QString> issue = definition.kind == FieldKind::url
                ? std::optional(u"Enter a full link starting with https://."_s) : std::nullopt;
            // A field for which the entry holds no value is still shown, as an empty editor, so
            // the pictures cover each definition of the type.
            column->addWidget(new FieldEditor(fixture.environment(), definition,
                value == full.fields.cend() ? std::nullopt : std::optional(*value), issue, true, page));
        }
        // A plain text field holding more than a line wraps.
        column->addWidget(new FieldEditor(fixture.environment(), seedField(u"note"_s, u"Note"_s, FieldKind::text),
            FieldValue::text(u"Buys in bulk every spring, pays on time, and asks for the same driver "
                             "each delivery; call before noon, never on Fridays, and mind the narrow gate."_s),
            std::nullopt, true, page));
        // An empty trigger, with the default it shows.
        column->addWidget(new FieldEditor(fixture.environment(),
            seedField(u"empty_trigger"_s, u"New trigger"_s, FieldKind::triggerDefinition), std::nullopt,
            std::nullopt, true, page));
        // Takes up the spare height below the last editor, so that the editors are not stretched
        // apart on the tall page.
        column->addStretch();
        scroll->setWidget(page);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        applyAppearance(Appearance::light);
        screenshot(window, u"field-editors-light"_s, QSize(760, 1800));
        // The same widgets are used for both pictures, so the dark one also shows whether editors
        // that already exist follow a change of appearance.
        applyAppearance(Appearance::dark);
        screenshot(window, u"field-editors-dark"_s, QSize(760, 1800));
        applyAppearance(Appearance::light);
    }
};

// The test class is declared in this source file and not in a header, so the output of moc for it
// has to be included at the end, after the class is complete.
WENLO_WIDGET_TEST_MAIN(TestFieldEditors)
#include "tst_field_editors.moc"
