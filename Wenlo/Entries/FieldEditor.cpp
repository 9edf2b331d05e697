#include "FieldEditor.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace wenlo {

ProseEditor::ProseEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("proseEditor"));
}

FieldEditor::FieldEditor(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
    std::optional<QString> issue, bool showsLabel, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_definition(std::move(definition))
    , m_value(std::move(value))
    , m_kind(m_definition.kind)
{
    // Interim: one text field for every kind; the controls by kind replace it.
    Q_UNUSED(issue);
    Q_UNUSED(showsLabel);
    setObjectName(QStringLiteral("fieldEditor-") + m_definition.key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *line = new QLineEdit(this);
    if (m_value && m_value->asText())
        line->setText(*m_value->asText());
    connect(line, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_value = FieldValue::text(text);
        Q_EMIT valueChanged(m_value);
    });
    layout->addWidget(line);
}

void FieldEditor::setIssue(std::optional<QString>) { }

void FieldEditor::setReadOnly(bool readOnly)
{
    for (QLineEdit *line : findChildren<QLineEdit *>())
        line->setReadOnly(readOnly);
}

void FieldEditor::setRoundedFields(bool) { }

} // namespace wenlo
