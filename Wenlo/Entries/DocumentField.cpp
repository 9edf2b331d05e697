#include "DocumentField.h"

namespace wenlo {

// Interim: an empty section; the label, value display and editors replace it.
DocumentField::DocumentField(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
    QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_definition(std::move(definition)), m_value(std::move(value))
{
    setObjectName(QStringLiteral("documentField-") + m_definition.key);
}

void DocumentField::setValue(std::optional<FieldValue> value)
{
    m_value = std::move(value);
}

void DocumentField::beginWriting(std::optional<FieldValue>)
{
    m_writing = true;
}

void DocumentField::endWriting()
{
    m_writing = false;
}

void DocumentField::setReadOnly(bool) { }

} // namespace wenlo
