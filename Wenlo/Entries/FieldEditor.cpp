/*
 * Edits one field's value with a control chosen by the field's kind, and reports what changes by
 * signal. The constructor stacks label, control, help and issue; the control starts from m_value,
 * and its edits come back through write(), which stores the new value and sends valueChanged.
 * Lists and example pairs work on their own copy of the items and hand over the whole list at a
 * change, making their rows anew when one is added or removed. Numbers are read when editing ends,
 * so half-typed text does not reach m_value. Read-only state and rounded look are applied by
 * walking the child widgets, so rows made later need both applied again.
 */
#include "Entries/FieldEditor.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/FormKeys.h"
#include "Common/PlainText.h"
#include "Common/Symbols.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownTextEditor.h"
#include "Routines/TriggerEditor.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/Formatting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QDateEdit>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QToolButton>

#include <memory>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The Markdown editor of long text on the shared text-area look.
class MarkdownArea final : public QWidget
{
public:
    MarkdownArea(const QString &text, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("markdownArea"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        editor = new MarkdownTextEditor(this);
        editor->setObjectName(QStringLiteral("markdownEditor"));
        editor->setFrameShape(QFrame::NoFrame);
        // The viewport leaves its background unpainted, so the panel drawn in paintEvent shows
        // behind the text.
        editor->viewport()->setAutoFillBackground(false);
        editor->setText(text);
        // The whole area is at least 60 pixels high: 44 for the editor and 8 for each of the
        // layout's margins above and below it.
        editor->setMinimumHeight(60 - 16);
        layout->addWidget(editor, 0, Qt::AlignTop);
    }
    // Public so that makeControl can connect to its textEdited; the widget tree owns it.
    MarkdownTextEditor *editor;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintTextArea(painter, rect(), 6, palette());
    }
};

// One line of text like a line edit, wrapping onto further lines as the text
// grows, and as tall as its lines: a line edit's height for one line, a line
// more for each line more. The panel is the line edit's own, so the style
// draws both alike.
class WrappingField final : public QPlainTextEdit
{
public:
    // The text goes in before the layout's signal is connected, so the constructor asks for the
    // first height itself at its end. From then on fitHeight runs when the document's size
    // changes, after a resize and after a change of font or style.
    WrappingField(const QString &text, QWidget *parent) : QPlainTextEdit(parent)
    {
        setObjectName(QStringLiteral("textField"));
        setFont(QApplication::font("QLineEdit"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        // With no margin in the document, the space around the text is the viewport's margins
        // alone, and fitHeight works those out.
        document()->setDocumentMargin(0);
        setPlainText(text);
        // As a line edit given its text: the cursor after it.
        moveCursor(QTextCursor::End);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &WrappingField::fitHeight);
        // Every line is in view and wraps within it: nothing ever scrolls,
        // though the layout may remember a line as wide as it was before the
        // field had its width.
        for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [bar](int value) {
                // Setting the bar back sends valueChanged once more, now with 0, and this test
                // ends it there.
                if (value != 0)
                    bar->setValue(0);
            });
        fitHeight();
    }

    // fitHeight has fixed the height already, so both hints pass it on and take only the width
    // from the base class.
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), height()}; }
    QSize minimumSizeHint() const override { return {QPlainTextEdit::minimumSizeHint().width(), height()}; }

protected:
    bool event(QEvent *event) override
    {
        // This is the paint of the field's own surface; the text is painted through the viewport's
        // events, which do not come this way. Returning here keeps the base class from drawing its
        // own frame over the panel.
        if (event->type() == QEvent::Paint) {
            QPainter painter(this);
            QStyleOptionFrame panel;
            panel.initFrom(this);
            panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
            panel.state |= QStyle::State_Sunken;
            if (isReadOnly())
                panel.state |= QStyle::State_ReadOnly;
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
            return true;
        }
        const bool handled = QPlainTextEdit::event(event);
        // The base class has handled the change by now, so the measuring sees the new font or
        // style.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fitHeight();
        return handled;
    }
    // The viewport's new width is laid out here, after the field's own
    // resize, so the lines are counted again once it is.
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fitHeight();
    }

private:
    // Sets margins and height so that one line of text sits as it would in a line edit, and
    // further lines add just their own height. The margins come from font and style, not from the
    // height, so the resize caused here leads back through resizeEvent to the same result and
    // ends.
    void fitHeight()
    {
        // A line edit's height and text inset for this font and style.
        QLineEdit probe;
        probe.setFont(font());
        const int single = probe.sizeHint().height();
        QStyleOptionFrame panel;
        panel.initFrom(this);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
        const QTextLayout *first = document()->firstBlock().layout();
        // A document that is not laid out has no first line yet; the font's height stands in for
        // it.
        const int line = first && first->lineCount() > 0 ? int(std::ceil(first->lineAt(0).height()))
                                                         : QFontMetrics(font()).height();
        // The space a line edit leaves around its text is split in two, an odd pixel going above.
        // With a line edit of 22 pixels, a frame of 1 and a line of 15, top is 1 + (22 - 2 - 15 +
        // 1) / 2 = 4 and bottom is 22 - 4 - 15 = 3.
        const int top = frame + (single - 2 * frame - line + 1) / 2;
        const int bottom = std::max(0, single - top - line);
        // The line edit keeps 2 pixels between its frame and its text.
        setViewportMargins(frame + 2, top, frame + 2, bottom);
        qreal lines = 0;
        // A block is a paragraph, and its rectangle spans all the lines it wraps onto. Counting
        // blocks would miss the wrapped lines.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += blockBoundingRect(block).height();
        // With the numbers above, one line gives 4 + 15 + 3 = 22, the line edit's own height, and
        // two lines give 4 + 30 + 3 = 37. The height never falls below that of one line.
        setFixedHeight(top + std::max(line, int(std::ceil(lines))) + bottom);
    }
};

// The button shows a symbol and no text, so the accessible name is what a screen reader has to go
// by. What a click removes is for the caller to connect.
QToolButton *makeRemoveButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("removeButton"));
    button->setAutoRaise(true);
    setToneSymbol(button, QStringLiteral("minus.circle.fill"), Foreground::secondary);
    button->setToolTip(AppText::tr("Remove"));
    button->setAccessibleName(AppText::tr("Remove"));
    return button;
}

QToolButton *makeAddButton(const QString &title, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(title);
    setToneSymbol(button, QStringLiteral("plus"), Foreground::primary);
    return button;
}

// Rows by position over a list that the editor keeps and reports whole at
// every change. Typing writes in place; adding and removing lay the rows out
// again, so a row always shows the item at its position.
template <class Item>
class RowsEditor : public QWidget
{
public:
    // No rows are made here: addRows and blank are virtual, and the derived class does not exist
    // yet while this constructor runs. The derived constructor calls build() for that.
    RowsEditor(QList<Item> items, std::function<void(const QList<Item> &)> changed, QWidget *parent)
        : QWidget(parent), m_items(std::move(items)), m_changed(std::move(changed))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(6);
    }

protected:
    // Makes one widget for each item, in the order of m_items, and passes it to addRow. The focus
    // handling relies on row i showing item i.
    virtual void addRows() = 0;
    virtual Item blank() const = 0;

    // Takes the add button and makes the first rows; the derived constructor calls it. The button
    // has to be known before layOut, which places it below the rows and spares it when the rows
    // are cleared.
    void build(QToolButton *add)
    {
        m_add = add;
        connect(add, &QToolButton::clicked, this, [this] {
            // The blank item is part of the list and is reported at once, before anything is typed
            // into it.
            m_items.append(blank());
            report();
            layOut();
            // What the user types next goes into the new row, not to the button.
            focusRow(m_rows.size() - 1, 0);
        });
        layOut();
    }
    // A row of the editor, below the ones added before it.
    void addRow(QWidget *row)
    {
        // Only what is added here counts as a row. A header goes straight into the column and
        // stays out of m_rows, so row positions remain equal to item positions.
        m_column->addWidget(row);
        m_rows.append(row);
    }
    // Clears the column and fills it again from m_items. Tab order, read-only state and look come
    // last, because they act on the rows just made.
    void layOut()
    {
        m_rows.clear();
        while (m_column->count() > 0) {
            QLayoutItem *item = m_column->takeAt(0);
            // Taking an item from the layout does not delete its widget, so the two are disposed
            // of separately. The add button is kept: it returns below the new rows, and its own
            // click may be what runs this.
            if (item->widget() && item->widget() != m_add)
                item->widget()->deleteLater();
            delete item;
        }
        addRows();
        m_column->addWidget(m_add, 0, Qt::AlignLeft);
        placeRowsInTabOrder();
        // New rows take the editor's state and look.
        if (auto *editor = parentWidget() ? qobject_cast<FieldEditor *>(parentWidget()) : nullptr) {
            // Setting what the editor already holds is not idle: both calls walk the child widgets
            // and so reach the new rows. This works only while the FieldEditor is the direct
            // parent.
            editor->setReadOnly(editor->isReadOnly());
            editor->setRoundedFields(editor->roundsFields());
        }
    }
    // Writes at a position that still exists; a gone one ignores it.
    void edit(qsizetype at, const std::function<void(Item &)> &change)
    {
        if (at < 0 || at >= m_items.size())
            return;
        change(m_items[at]);
        report();
    }
    // The item leaves the list and is reported at once; the rows follow from the event loop, when
    // the pressed button is done with its click. A second press on what was the last row in the
    // meantime finds no item and does nothing. The queued call is dropped if this editor is
    // destroyed first.
    void removeButton(QHBoxLayout *row, qsizetype at, QWidget *owner)
    {
        QToolButton *remove = makeRemoveButton(owner);
        connect(remove, &QToolButton::clicked, this, [this, at] {
            if (at < 0 || at >= m_items.size())
                return;
            m_items.removeAt(at);
            report();
            QMetaObject::invokeMethod(this, [this, at] { layOutAfterRemoving(at); }, Qt::QueuedConnection);
        });
        row->addWidget(remove);
    }
    void report() { m_changed(m_items); }

    // What the rows show and what report() hands over. Whatever changes it calls report()
    // afterwards.
    QList<Item> m_items;
    QVBoxLayout *m_column;

private:
    // Rows are made after the add button and would join the end of the
    // window's Tab order: they are put where they stand, before the button,
    // after the control that Tab reaches before this editor.
    void placeRowsInTabOrder()
    {
        QList<QWidget *> stops;
        for (QWidget *row : std::as_const(m_rows))
            stops += tabStops(row);
        QWidget *before = m_add->previousInFocusChain();
        // Goes back along the focus chain, past this editor's own controls and those that Tab does
        // not stop at. Arriving at the window means that no control before the editor takes Tab.
        while (before != window() && (isAncestorOf(before) || !(before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        // The add button ends the list, so Tab passes through the rows in order and then reaches
        // it.
        if (before != window())
            placeTabStopsAfter(before, stops + QList<QWidget *> {m_add});
        else if (!stops.isEmpty())
            // Nothing before the editor takes Tab: the button follows the rows.
            QWidget::setTabOrder(stops.last(), m_add);
    }
    // The focus in a row that goes (its remove button pressed from the
    // keyboard) moves to the same control of the row that takes its place,
    // or of the row above when it was the last; to the add button when no
    // row is left. The focus in another row stays with its item.
    void layOutAfterRemoving(qsizetype removed)
    {
        // Row and control are noted before layOut, which empties m_rows and gives the old widgets
        // up.
        QWidget *focus = QApplication::focusWidget();
        qsizetype row = -1;
        qsizetype stop = -1;
        for (qsizetype i = 0; focus && row < 0 && i < m_rows.size(); ++i)
            if (m_rows.at(i)->isAncestorOf(focus)) {
                row = i;
                // This is -1 when the focused widget is no Tab stop itself; focusRow then settles
                // on the row's first control.
                stop = tabStops(m_rows.at(i)).indexOf(focus);
            }
        layOut();
        // The focus was outside the rows and is left where it is.
        if (row < 0)
            return;
        if (m_rows.isEmpty()) {
            m_add->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Say row 1 of rows 0, 1 and 2 goes. Focus in row 1 stays at 1, where the old row 2 now
        // stands; focus in row 2 moves to 1 with its item; focus in row 0 stays. If row 2 goes
        // with the focus in it, min(2, 1) leads to row 1, the new last one.
        focusRow(row == removed ? qMin(removed, m_rows.size() - 1) : row > removed ? row - 1 : row, stop);
    }
    void focusRow(qsizetype at, qsizetype stop)
    {
        if (at < 0 || at >= m_rows.size())
            return;
        QWidget *row = m_rows.at(at);
        // A layout shows a newly added widget only once the event loop runs again. It is shown
        // here so that the focus can enter it now.
        row->show();
        const QList<QWidget *> stops = tabStops(row);
        if (!stops.isEmpty())
            stops.at(qBound<qsizetype>(0, stop, stops.size() - 1))->setFocus(Qt::OtherFocusReason);
    }

    std::function<void(const QList<Item> &)> m_changed;
    // Null until build(), which has to run before any layout.
    QToolButton *m_add = nullptr;
    QList<QWidget *> m_rows;
};

// A row has no visible label for each field, so the title serves as the accessible name alone.
QLineEdit *rowField(const QString &text, const QString &name, const QString &title, const QString &placeholder,
                    QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setAccessibleName(title);
    field->setPlaceholderText(placeholder);
    return field;
}

class ListEditor final : public RowsEditor<QString>
{
public:
    ListEditor(QStringList items, std::function<void(const QList<QString> &)> changed, QWidget *parent)
        : RowsEditor(std::move(items), std::move(changed), parent)
    {
        setObjectName(QStringLiteral("listEditor"));
        build(makeAddButton(AppText::tr("Add item"), "addItem", this));
    }

protected:
    QString blank() const override { return {}; }
    void addRows() override
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            auto *holder = new QWidget(this);
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            QLineEdit *field = rowField(m_items.at(i), QStringLiteral("listItem"),
                AppText::tr("Item %1").arg(i + 1), AppText::tr("Item"), holder);
            // The position is captured, not the item. That holds because the rows are made again
            // after items are added or removed. The inner function refers to the signal's text,
            // which is fine as edit() runs it before returning.
            connect(field, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { edit(i, [&](QString &item) { item = text; }); });
            row->addWidget(field, 1);
            removeButton(row, i, holder);
            addRow(holder);
        }
    }
};

class ExamplesEditor final : public RowsEditor<Example>
{
public:
    ExamplesEditor(QList<Example> examples, std::function<void(const QList<Example> &)> changed, QWidget *parent)
        : RowsEditor(std::move(examples), std::move(changed), parent)
    {
        setObjectName(QStringLiteral("examplesEditor"));
        build(makeAddButton(AppText::tr("Add example"), "addExample", this));
    }

protected:
    Example blank() const override { return {}; }
    void addRows() override
    {
        // Without examples there are no columns to head, and the add button stands alone.
        if (m_items.isEmpty())
            return;
        auto *header = new QWidget(this);
        header->setObjectName(QStringLiteral("examplesHeader"));
        auto *titles = new QHBoxLayout(header);
        titles->setContentsMargins(0, 0, 0, 0);
        titles->setSpacing(6);
        titles->addWidget(makeExampleHeading(true, header), 1);
        titles->addWidget(makeExampleHeading(false, header), 1);
        // Over the remove buttons.
        const std::unique_ptr<QToolButton> measure(makeRemoveButton(nullptr));
        // The spare button is made only to learn its width, which keeps the two headings over
        // their fields and clear of the buttons; it is deleted when this method returns.
        titles->addSpacing(measure->sizeHint().width());
        m_column->addWidget(header);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            auto *holder = new QWidget(this);
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            QLineEdit *doField = rowField(m_items.at(i).doText, QStringLiteral("exampleDoField"), AppText::tr("Do"),
                AppText::tr("Say this"), holder);
            QLineEdit *dontField = rowField(m_items.at(i).dontText, QStringLiteral("exampleDontField"),
                AppText::tr("Don't"), AppText::tr("Not this"), holder);
            // Each field writes its own half of the pair and leaves the other as it is.
            connect(doField, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { edit(i, [&](Example &e) { e.doText = text; }); });
            connect(dontField, &QLineEdit::textEdited, this,
                [this, i](const QString &text) { edit(i, [&](Example &e) { e.dontText = text; }); });
            row->addWidget(doField, 1);
            row->addWidget(dontField, 1);
            removeButton(row, i, holder);
            addRow(holder);
        }
    }
};

// A calendar day held as ISO text: a date picker with its remove button, or
// "Add date" when the value holds no day.
class DateFieldEditor final : public QWidget
{
public:
    DateFieldEditor(std::optional<FieldValue> value, std::function<void(std::optional<FieldValue>)> changed,
                    QWidget *parent)
        : QWidget(parent), m_changed(std::move(changed))
    {
        setObjectName(QStringLiteral("dateEditor"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_picker = new QDateEdit(this);
        m_picker->setObjectName(QStringLiteral("datePicker"));
        m_picker->setCalendarPopup(true);
        // Written as the page writes the value.
        m_picker->setDisplayFormat(format::dateFormatBySkeleton(QStringLiteral("yMMMMd"), QLocale()));
        m_remove = makeRemoveButton(this);
        m_add = new QPushButton(AppText::tr("Add date"), this);
        m_add->setObjectName(QStringLiteral("addDate"));
        layout->addWidget(m_picker);
        layout->addWidget(m_remove);
        layout->addWidget(m_add);
        layout->addStretch();
        // The picked day becomes its first moment in the system's zone and is formatted in that
        // same zone. With two different zones the text could name the day before or after.
        connect(m_picker, &QDateEdit::dateChanged, this, [this](QDate date) {
            const QTimeZone zone = QTimeZone::systemTimeZone();
            write(FieldValue::text(CalendarDay::format(date.startOfDay(zone), zone)));
        });
        // Removing the date writes no value at all, not an empty text.
        connect(m_remove, &QToolButton::clicked, this, [this] { write(std::nullopt); });
        connect(m_add, &QPushButton::clicked, this, [this] {
            const QTimeZone zone = QTimeZone::systemTimeZone();
            write(FieldValue::text(CalendarDay::format(QDateTime::currentDateTime(), zone)));
        });
        show(value);
    }

private:
    // Reports first, then brings the controls into line with the value. After a pick this sets the
    // picker to the day it already shows.
    void write(std::optional<FieldValue> value)
    {
        m_changed(value);
        show(value);
    }
    // Switches between picker and add button by whether the value's text parses to a day. Text
    // that does not parse brings up the add button and is itself left as stored. The name hides
    // QWidget::show inside this class, so the plain call needs a QWidget pointer or a qualified
    // name.
    void show(const std::optional<FieldValue> &value)
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        std::optional<QDateTime> day;
        if (value && value->asText())
            day = CalendarDay::parse(*value->asText(), zone);
        // The focus on the button pressed goes to what takes its place; a
        // focused control hidden first would pass it on past the field.
        QWidget *focus = QApplication::focusWidget();
        const bool focused = focus && isAncestorOf(focus);
        // The order counts: the first control listed takes over the focus, so the picker comes
        // before its remove button.
        const QList<QWidget *> shown = day ? QList<QWidget *> {m_picker, m_remove} : QList<QWidget *> {m_add};
        for (QWidget *control : shown)
            control->show();
        if (focused)
            shown.first()->setFocus(Qt::OtherFocusReason);
        for (QWidget *control : day ? QList<QWidget *> {m_add} : QList<QWidget *> {m_picker, m_remove})
            control->hide();
        if (day) {
            // Setting the date would otherwise send dateChanged, and a stored day merely being
            // shown would be written as if the user had picked it.
            const QSignalBlocker quiet(m_picker);
            m_picker->setDate(day->toTimeZone(zone).date());
        }
    }

    std::function<void(std::optional<FieldValue>)> m_changed;
    QDateEdit *m_picker;
    QToolButton *m_remove;
    QPushButton *m_add;
};

// Plain text, so that markup in a definition's help or in an issue is shown as it is written and
// not interpreted.
QLabel *captionLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(brandFont(TextStyle::caption));
    return label;
}

// Copies the label's palette and changes one role, so its other colours stay as they were.
void paintIssue(QLabel *label)
{
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(0xd7, 0x26, 0x26));
    label->setPalette(red);
}

// A missing value, a value of another sort and an empty text all come out as an empty string;
// callers that must tell them apart look at m_value.
QString textOf(const std::optional<FieldValue> &value)
{
    return value && value->asText() ? *value->asText() : QString();
}

// Whether white space can be a grouping mark of the locale's numbers.
QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace

// ---- FieldEditor ----------------------------------------------------------

FieldEditor::FieldEditor(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
    std::optional<QString> issue, bool showsLabel, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_definition(std::move(definition))
    , m_value(std::move(value))
    , m_kind(m_value ? m_value->showsAsLongText(m_definition.kind) : m_definition.kind)
{
    // The kind was settled above from value and definition together. write() does not choose
    // again, so the control is not swapped while the user types.
    setObjectName(QStringLiteral("fieldEditor-") + m_definition.key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (showsLabel)
        column->addWidget(makeLabelRow());
    column->addWidget(makeControl(showsLabel));
    if (showsLabel && m_definition.help && !m_definition.help->isEmpty()) {
        QLabel *help = captionLabel(*m_definition.help, "fieldHelp", this);
        setForeground(help, Foreground::secondary);
        column->addWidget(help);
    }
    // The label is there with or without an issue and only its visibility changes, so setIssue can
    // be called at any later time.
    m_issue = captionLabel(QString(), "fieldIssue", this);
    paintIssue(m_issue);
    column->addWidget(m_issue);
    setIssue(std::move(issue));
}

QWidget *FieldEditor::makeLabelRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("fieldLabelRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(m_definition.label, row);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    if (m_definition.isEssential) {
        QLabel *essential = captionLabel(AppText::tr("Essential"), "fieldEssential", row);
        // Captions wrap by default; this one stands beside the label and keeps to one line.
        essential->setWordWrap(false);
        setForeground(essential, Foreground::tertiary);
        layout->addWidget(essential, 0, Qt::AlignVCenter);
    }
    layout->addStretch();
    return row;
}

QWidget *FieldEditor::makeTextField(const QString &placeholder)
{
    auto *field = new QLineEdit(textOf(m_value), this);
    field->setObjectName(QStringLiteral("textField"));
    field->setAccessibleName(m_definition.label);
    field->setPlaceholderText(placeholder);
    // textEdited comes from the user's edits and not from setText, so filling the field from code
    // writes nothing. Clearing the field writes an empty text, where an emptied number field
    // writes no value.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { write(FieldValue::text(text)); });
    return field;
}

// Field and error line share a holder, so makeControl still returns a single widget. The error
// line stays hidden until commitNumber meets text it cannot read.
QWidget *FieldEditor::makeNumberField()
{
    auto *holder = new QWidget(this);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *field = new QLineEdit(holder);
    m_number = field;
    field->setObjectName(QStringLiteral("numberField"));
    field->setAccessibleName(m_definition.label);
    field->setPlaceholderText(QStringLiteral("0"));
    if (m_value && m_value->asNumber())
        field->setText(FieldValueView::numberText(*m_value->asNumber()));
    m_numberProblem = captionLabel(AppText::tr("Not a number"), "numberProblem", holder);
    paintIssue(m_numberProblem);
    m_numberProblem->hide();
    column->addWidget(field);
    column->addWidget(m_numberProblem);
    // Reading at every key would report an error for a number that is only half typed, so it waits
    // for Return or for the focus to leave.
    connect(field, &QLineEdit::editingFinished, this, [this, field] { commitNumber(field); });
    return holder;
}

// Turns the typed text into a stored number in three ways: empty text clears the value, readable
// text is written and shown in its standard form, and anything else stays in the field with the
// error line while m_value keeps the last good number.
void FieldEditor::commitNumber(QLineEdit *field)
{
    const QString typed = field->text().trimmed();
    if (typed.isEmpty()) {
        m_numberProblem->hide();
        // Leaving a field that was empty already sends no change.
        if (m_value)
            write(std::nullopt);
        return;
    }
    const QLocale locale;
    bool ok = false;
    double number = locale.toDouble(typed, &ok);
    // Where the locale groups digits with a kind of space, the user may have typed another kind.
    // If "1 234" is refused as it stands, it is read again as "1234". In a locale that groups with
    // a comma or a full stop the space remains an error.
    if (!ok && locale.groupSeparator().front().isSpace())
        number = locale.toDouble(withoutSpaces(typed), &ok);
    // What does not read as a number keeps the stored value and says so.
    m_numberProblem->setVisible(!ok);
    if (!ok)
        return;
    field->setText(FieldValueView::numberText(number));
    const FieldValue committed = FieldValue::number(number);
    // Editing can finish without a change, as when the user only tabs through, and the same number
    // is not reported again.
    if (m_value != committed)
        write(committed);
}

// Makes the control for m_kind, filled from m_value and connected so that its edits reach write().
// A value that does not fit the kind starts the control empty, and it stays stored until the first
// edit replaces it.
QWidget *FieldEditor::makeControl(bool showsLabel)
{
    Q_UNUSED(showsLabel);
    switch (m_kind) {
    case FieldKind::text: {
        if (m_definition.suggestions.isEmpty()) {
            auto *field = new WrappingField(textOf(m_value), this);
            field->setAccessibleName(m_definition.label);
            writeThrough(field);
            return field;
        }
        const QStringList &choices = m_definition.suggestions;
        // The first two suggestions serve as the hint: from "Red", "Green" and "Blue" it reads
        // "Red, Green" and an ellipsis.
        const QString placeholder = QStringList(choices.mid(0, 2)).join(QStringLiteral(", ")) + QChar(0x2026);
        auto *row = new QWidget(this);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        // The cast holds because makeTextField makes a QLineEdit and nothing else; it has to
        // change if that method ever returns something different.
        auto *field = static_cast<QLineEdit *>(makeTextField(placeholder));
        field->setParent(row);
        auto *menuButton = new QToolButton(row);
        menuButton->setObjectName(QStringLiteral("suggestionMenu"));
        menuButton->setAutoRaise(true);
        setToneSymbol(menuButton, QStringLiteral("chevron.up.chevron.down"), Foreground::secondary);
        menuButton->setToolTip(plainToolTip(AppText::tr("Choose a %1").arg(m_definition.label.toLower())));
        auto *menu = new QMenu(menuButton);
        menu->setObjectName(QStringLiteral("suggestions"));
        for (const QString &choice : choices) {
            // The menu shows the choice through plainTitle, while the captured choice itself is
            // what gets written.
            connect(menu->addAction(plainTitle(choice)), &QAction::triggered, this, [this, field, choice] {
                // setText does not send textEdited, so the choice is written explicitly.
                field->setText(choice);
                write(FieldValue::text(choice));
            });
        }
        // Opened by hand: a button's own menu would draw its indicator.
        connect(menuButton, &QToolButton::clicked, menu,
            [menu, menuButton] { menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height()))); });
        layout->addWidget(field, 1);
        layout->addWidget(menuButton);
        return row;
    }
    case FieldKind::longtext: {
        auto *area = new MarkdownArea(textOf(m_value), this);
        connect(area->editor, &MarkdownTextEditor::textEdited, this,
            [this](const QString &text) { write(FieldValue::text(text)); });
        return area;
    }
    case FieldKind::list: {
        const QStringList items = m_value && m_value->asList() ? *m_value->asList() : QStringList();
        // Removing the last item writes an empty list, not a missing value.
        return new ListEditor(items, [this](const QList<QString> &items) { write(FieldValue::list(items)); }, this);
    }
    case FieldKind::examples: {
        const QList<Example> pairs = m_value && m_value->asExamples() ? *m_value->asExamples() : QList<Example>();
        return new ExamplesEditor(pairs,
            [this](const QList<Example> &pairs) { write(FieldValue::examples(pairs)); }, this);
    }
    case FieldKind::url:
        return makeTextField(QStringLiteral("https://"));
    case FieldKind::number:
        return makeNumberField();
    case FieldKind::date:
        return new DateFieldEditor(m_value, [this](std::optional<FieldValue> value) { write(std::move(value)); }, this);
    case FieldKind::email: {
        QWidget *field = makeTextField(AppText::tr("name@company.com"));
        // The hint suits an on-screen keyboard to the field; the text itself is not checked here.
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        return field;
    }
    case FieldKind::phone: {
        QWidget *field = makeTextField(QStringLiteral("+47 912 34 567"));
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        return field;
    }
    case FieldKind::metricDefinition: {
        auto *prose = new ProseEditor(this);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(textStyleSize(TextStyle::body));
        prose->setFont(mono);
        prose->setPlainText(textOf(m_value));
        writeThrough(prose);
        return prose;
    }
    case FieldKind::triggerDefinition: {
        // The definition travels as JSON text: the editor is given the stored text and sends back
        // new text, which is stored as a text value.
        auto *trigger = new TriggerEditor(m_env.app, textOf(m_value), this);
        connect(trigger, &TriggerEditor::jsonChanged, this,
            [this](const QString &json) { write(FieldValue::text(json)); });
        connect(trigger, &TriggerEditor::defaultTaken, this, [this](const QString &json) {
            // A default is stored without valueChanged and announced by defaultTaken instead, so
            // listeners can tell it from an edit by the user.
            m_value = FieldValue::text(json);
            Q_EMIT defaultTaken(*m_value);
        });
        return trigger;
    }
    }
    // For a kind that no case covers, an empty widget gives the constructor something to place.
    return new QWidget(this);
}

// Both callers fill the text before they connect it here, so the first text is not written back. A
// missing value compares as empty text and therefore stays missing until something is typed.
void FieldEditor::writeThrough(QPlainTextEdit *text)
{
    // The text changes only by typing once it is shown; a layout pass that
    // reports a change of nothing writes nothing.
    connect(text, &QPlainTextEdit::textChanged, this, [this, text] {
        if (text->toPlainText() != textOf(m_value))
            write(FieldValue::text(text->toPlainText()));
    });
}

void FieldEditor::changeEvent(QEvent *event)
{
    // A stored number is shown again in the locale the user switched to.
    if (event->type() == QEvent::LocaleChange && m_number && m_value && m_value->asNumber()
        && m_numberProblem->isHidden())
        m_number->setText(FieldValueView::numberText(*m_value->asNumber()));
    QWidget::changeEvent(event);
}

// Stores before it signals, so a listener that asks the editor for its value finds the new one.
// Nothing is compared here; callers that may repeat a value test for that themselves.
void FieldEditor::write(std::optional<FieldValue> value)
{
    m_value = std::move(value);
    Q_EMIT valueChanged(m_value);
}

// Whether there is an issue decides the visibility, not its text: an empty string would still show
// the label.
void FieldEditor::setIssue(std::optional<QString> issue)
{
    m_issue->setVisible(bool(issue));
    m_issue->setText(issue.value_or(QString()));
}

void FieldEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyReadOnly();
}

void FieldEditor::applyReadOnly()
{
    // The trigger editor keeps the enabled state of its own controls.
    if (auto *trigger = findChild<TriggerEditor *>()) {
        // Returning here keeps the loops below from overriding the state of the trigger editor's
        // own buttons and fields.
        trigger->setReadOnly(m_readOnly);
        return;
    }
    // The search goes through all levels, so it reaches the fields inside list rows. It finds only
    // what exists now, which is why layOut sets the state again after making rows.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->setReadOnly(m_readOnly);
    for (QTextEdit *text : findChildren<QTextEdit *>())
        text->setReadOnly(m_readOnly);
    for (QPlainTextEdit *text : findChildren<QPlainTextEdit *>())
        text->setReadOnly(m_readOnly);
    // The date picker is a spin box of this sort.
    for (QAbstractSpinBox *spin : findChildren<QAbstractSpinBox *>())
        spin->setReadOnly(m_readOnly);
    // Buttons have no read-only state, so adding, removing and choosing a suggestion are stopped
    // by disabling them.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->setEnabled(!m_readOnly);
}

void FieldEditor::setRoundedFields(bool rounded)
{
    m_rounded = rounded;
    // The style draws a field so marked with the text-area look.
    QList<QWidget *> fields;
    // These two classes cover single-line fields, the wrapping field and the metric definition's
    // editor. The Markdown area paints its own panel and needs no mark.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        fields.append(field);
    for (QPlainTextEdit *field : findChildren<QPlainTextEdit *>())
        fields.append(field);
    for (QWidget *field : fields) {
        // Changing a dynamic property does not repaint a widget by itself, so each field is asked
        // to update.
        field->setProperty("rounded", rounded);
        field->update();
    }
}

} // namespace wenlo
