/*
 * Shows one field under its label and swaps a single content widget as the mode changes: a read
 * view, an inline prose editor, or a FieldEditor with its help line. beginWriting() and
 * endWriting() switch the mode, and rebuild() makes the widget that fits it. The shown value and
 * the value being written are kept apart: edits change m_current and are sent out as signals,
 * while m_value changes only through setValue(). The inline editor also manages a background
 * widget that may live in one of its ancestors.
 */
#include "Entries/DocumentField.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Entries/FieldEditor.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownTextEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Without a value the field's kind decides alone; with one, the value has its say about how that
// kind is shown.
bool showsAsProse(const std::optional<FieldValue> &value, FieldKind kind)
{
    return (value ? value->showsAsLongText(kind) : kind) == FieldKind::longtext;
}

// The faint rounded ground of the inline prose editor. It reaches past the
// text column on both sides, beyond the document field's own rect, so it
// lives in the nearest ancestor with room for it, beneath everything there.
class ProseGround final : public QWidget
{
public:
    explicit ProseGround(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("proseGround"));
        // The ground reaches beyond the editor, so it must not catch clicks meant for its
        // surroundings.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Taking the text colour at 3 percent makes the ground follow the palette, darker on light
        // and lighter on dark.
        QColor ground = palette().color(QPalette::WindowText);
        ground.setAlphaF(0.03);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// Markdown written in the flow of the document: the placeholder beneath the
// editor while the text is empty, the text in line with the label above.
class InlineProseEditor final : public QWidget
{
public:
    // How far the ground reaches past the text on either side.
    static constexpr int overhang = 12;

    InlineProseEditor(const QString &text, const QString &placeholder, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inlineProseEditor"));
        auto *layers = new QGridLayout(this);
        // No side margins, so the text starts at the label's left edge; the 10 pixels above and
        // below lie within the ground.
        layers->setContentsMargins(0, 10, 0, 10);
        QFont font(textFamily());
        font.setPixelSize(16);
        m_placeholder = new QLabel(placeholder, this);
        m_placeholder->setObjectName(QStringLiteral("prosePlaceholder"));
        m_placeholder->setTextFormat(Qt::PlainText);
        m_placeholder->setWordWrap(true);
        m_placeholder->setFont(font);
        m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeground(m_placeholder, Foreground::tertiary);
        editor = new MarkdownTextEditor(this);
        editor->setObjectName(QStringLiteral("proseEditorInline"));
        editor->setFrameShape(QFrame::NoFrame);
        // A filled viewport would hide the placeholder and the ground, which both lie beneath it.
        editor->viewport()->setAutoFillBackground(false);
        editor->setFont(font);
        editor->setText(text);
        // Both widgets share one grid cell, and lower() puts the placeholder under the editor.
        layers->addWidget(m_placeholder, 0, 0, Qt::AlignTop);
        layers->addWidget(editor, 0, 0);
        m_placeholder->lower();
        // The initial state is set by hand, because the connection below reacts only to later
        // edits.
        m_placeholder->setVisible(text.isEmpty());
        connect(editor, &MarkdownTextEditor::textEdited, this,
            [this](const QString &typed) { m_placeholder->setVisible(typed.isEmpty()); });
        m_ground = new ProseGround(this);
    }
    // The ground may be the child of an ancestor, which would not delete it along with the editor.
    // If that ancestor has already deleted it, the QPointer is null and this does nothing.
    ~InlineProseEditor() override { delete m_ground; }

    MarkdownTextEditor *editor;
    // The rect the ground covers, in this editor's coordinates.
    QRect groundRect() const { return rect().adjusted(-overhang, 0, overhang, 0); }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            // Queued so that the layout pass under way can finish before positions are read. With
            // this editor as the context object, the call is dropped if the editor is destroyed
            // first.
            QMetaObject::invokeMethod(this, [this] { placeGround(); }, Qt::QueuedConnection);
            break;
        // Done at once and by hand: a ground in an ancestor does not disappear with the editor.
        case QEvent::Hide:
            if (m_ground)
                m_ground->hide();
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An ancestor moved or was resized: the ground follows the editor.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            placeGround();
        return QWidget::eventFilter(watched, event);
    }

private:
    void placeGround()
    {
        if (!m_ground)
            return;
        // Repeated at each placement so that new ancestors are watched after a change of parent.
        // Installing the same filter again does not make it run twice.
        for (QWidget *above = parentWidget(); above; above = above->parentWidget())
            above->installEventFilter(this);
        // The nearest ancestor with room; none gives the room there is here.
        const QRect wanted = groundRect();
        QWidget *host = this;
        for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
            // An editor 600 wide at x = 20 wants 8 to 632, which fits an ancestor 640 wide; at x =
            // 0 it wants to start at -12, so the search goes on upwards. Room is tested before the
            // fill, so a filled ancestor can itself be the host.
            if (above->rect().contains(QRect(mapTo(above, wanted.topLeft()), wanted.size()))) {
                host = above;
                break;
            }
            // A filled ancestor would cover a ground placed further up.
            if (above->autoFillBackground() || above->isWindow())
                break;
        }
        // setParent() hides the widget, so it is called only when the host changes, and visibility
        // is set again below.
        if (m_ground->parentWidget() != host)
            m_ground->setParent(host);
        // When the editor itself is the host, the ground is cut to its rect and loses the
        // overhang.
        m_ground->setGeometry(host == this ? rect() : QRect(mapTo(host, wanted.topLeft()), wanted.size()));
        m_ground->lower();
        // Read when the queued call runs, so an editor hidden in the meantime does not bring its
        // ground back.
        m_ground->setVisible(isVisible());
    }

    QLabel *m_placeholder;
    QPointer<ProseGround> m_ground;
};

} // namespace

DocumentField::DocumentField(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
    QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_definition(std::move(definition)), m_value(std::move(value))
{
    setObjectName(QStringLiteral("documentField-") + m_definition.key);
    m_writesProse = showsAsProse(m_value, m_definition.kind);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *label = new QLabel(m_definition.label, this);
    label->setObjectName(QStringLiteral("documentFieldLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(label, Foreground::secondary);
    column->addWidget(label);
    // The label above is made once; rebuild() replaces only what is below it.
    rebuild();
}

void DocumentField::setValue(std::optional<FieldValue> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
    // The new value is kept but not shown, so an open editor is not overwritten; endWriting() will
    // show it.
    if (m_writing)
        return;
    // A value shown stays the same view, only drawn again.
    auto *shown = qobject_cast<FieldValueView *>(m_content);
    if (shown && m_value)
        shown->setValue(*m_value, m_definition.kind);
    else
        rebuild();
}

void DocumentField::beginWriting(std::optional<FieldValue> current)
{
    if (m_writing)
        return;
    m_writing = true;
    m_current = std::move(current);
    // Decided once per writing session, so the kind of editor does not change while the user
    // types.
    m_writesProse = showsAsProse(m_current, m_definition.kind);
    rebuild();
}

void DocumentField::endWriting()
{
    if (!m_writing)
        return;
    m_writing = false;
    // What was written is dropped here. The field then shows m_value, so an edit to be kept has to
    // arrive through setValue().
    m_current.reset();
    rebuild();
}

void DocumentField::setReadOnly(bool readOnly)
{
    // Remembered as well as applied, because rebuild() makes new editors that start without it.
    m_readOnly = readOnly;
    if (auto *editor = findChild<FieldEditor *>())
        editor->setReadOnly(readOnly);
    // The search is recursive, which it must be to reach the editor inside InlineProseEditor.
    for (MarkdownTextEditor *prose : findChildren<MarkdownTextEditor *>())
        prose->setReadOnly(readOnly);
}

void DocumentField::rebuild()
{
    // Deleted at once, so setReadOnly() below finds only new editors. For the same reason
    // endWriting() must not be called while the old editor is still emitting a signal.
    delete m_content;
    m_content = nullptr;
    // The cast holds because the constructor installs a QVBoxLayout before the first call.
    auto *column = static_cast<QVBoxLayout *>(layout());
    const std::optional<QString> &help = m_definition.help;
    if (m_writing && m_writesProse) {
        // A current value that is not text opens as an empty editor, with the help text or
        // "Write…" as its placeholder.
        const QString text = m_current && m_current->asText() ? *m_current->asText() : QString();
        auto *prose = new InlineProseEditor(text, help ? *help : AppText::tr("Write…"), this);
        connect(prose->editor, &MarkdownTextEditor::textEdited, this, [this](const QString &typed) {
            // Only an empty text is no value; spaces stay as typed.
            m_current = typed.isEmpty() ? std::nullopt : std::optional(FieldValue::text(typed));
            Q_EMIT valueChanged(m_current);
        });
        m_content = prose;
    } else if (m_writing) {
        // The holder joins the editor and its help line into one widget, so m_content covers both
        // when it is deleted.
        auto *holder = new QWidget(this);
        auto *stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(10);
        auto *editor = new FieldEditor(m_env, m_definition, m_current, std::nullopt, false, holder);
        editor->setRoundedFields(true);
        connect(editor, &FieldEditor::valueChanged, this, [this](const std::optional<FieldValue> &value) {
            m_current = value;
            Q_EMIT valueChanged(value);
        });
        // Taking a default is passed on as its own signal, so listeners can tell it from an edit.
        connect(editor, &FieldEditor::defaultTaken, this, [this](const FieldValue &value) {
            m_current = value;
            Q_EMIT defaultTaken(value);
        });
        stack->addWidget(editor);
        if (help && !help->isEmpty()) {
            auto *line = new QLabel(*help, holder);
            line->setObjectName(QStringLiteral("documentFieldHelp"));
            line->setTextFormat(Qt::PlainText);
            line->setWordWrap(true);
            line->setFont(brandFont(TextStyle::caption));
            setForeground(line, Foreground::tertiary);
            stack->addWidget(line);
        }
        m_content = holder;
    } else if (m_value) {
        m_content = new FieldValueView(m_env, *m_value, m_definition.kind, this);
    }
    if (m_content) {
        column->addWidget(m_content);
        m_content->show();
    }
    setReadOnly(m_readOnly);
}

} // namespace wenlo
