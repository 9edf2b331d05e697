#include "Entries/DocumentField.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Entries/FieldEditor.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownTextEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wenlo {

namespace {

bool showsAsProse(const std::optional<FieldValue> &value, FieldKind kind)
{
    return (value ? value->showsAsLongText(kind) : kind) == FieldKind::longtext;
}

// Markdown written in the flow of the document: the placeholder beneath the
// editor while the text is empty, on a faint rounded ground.
class InlineProseEditor final : public QWidget
{
public:
    InlineProseEditor(const QString &text, const QString &placeholder, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inlineProseEditor"));
        auto *layers = new QGridLayout(this);
        layers->setContentsMargins(12, 10, 12, 10);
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
        editor->viewport()->setAutoFillBackground(false);
        editor->setFont(font);
        editor->setText(text);
        layers->addWidget(m_placeholder, 0, 0, Qt::AlignTop);
        layers->addWidget(editor, 0, 0);
        m_placeholder->lower();
        m_placeholder->setVisible(text.isEmpty());
        connect(editor, &MarkdownTextEditor::textEdited, this,
            [this](const QString &typed) { m_placeholder->setVisible(typed.isEmpty()); });
    }
    MarkdownTextEditor *editor;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ground = palette().color(QPalette::WindowText);
        ground.setAlphaF(0.03);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QLabel *m_placeholder;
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
    rebuild();
}

void DocumentField::setValue(std::optional<FieldValue> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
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
    m_writesProse = showsAsProse(m_current, m_definition.kind);
    rebuild();
}

void DocumentField::endWriting()
{
    if (!m_writing)
        return;
    m_writing = false;
    m_current.reset();
    rebuild();
}

void DocumentField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (auto *editor = findChild<FieldEditor *>())
        editor->setReadOnly(readOnly);
    for (MarkdownTextEditor *prose : findChildren<MarkdownTextEditor *>())
        prose->setReadOnly(readOnly);
}

void DocumentField::rebuild()
{
    delete m_content;
    m_content = nullptr;
    auto *column = static_cast<QVBoxLayout *>(layout());
    const std::optional<QString> &help = m_definition.help;
    if (m_writing && m_writesProse) {
        const QString text = m_current && m_current->asText() ? *m_current->asText() : QString();
        auto *prose = new InlineProseEditor(text, help ? *help : AppText::tr("Write…"), this);
        connect(prose->editor, &MarkdownTextEditor::textEdited, this, [this](const QString &typed) {
            // Only an empty text is no value; spaces stay as typed.
            m_current = typed.isEmpty() ? std::nullopt : std::optional(FieldValue::text(typed));
            Q_EMIT valueChanged(m_current);
        });
        m_content = prose;
    } else if (m_writing) {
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
