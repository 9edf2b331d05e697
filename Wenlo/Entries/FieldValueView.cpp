#include "FieldValueView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

FieldValueView::FieldValueView(Environment environment, FieldValue value, FieldKind kind, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_value(std::move(value)), m_kind(kind)
{
    setObjectName(QStringLiteral("fieldValue"));
    new QVBoxLayout(this);
    rebuild();
}

void FieldValueView::setValue(FieldValue value, FieldKind kind)
{
    if (value == m_value && kind == m_kind)
        return;
    m_value = std::move(value);
    m_kind = kind;
    rebuild();
}

void FieldValueView::rebuild()
{
    // Interim: the value's text; the display by kind replaces it.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QString shown;
    if (const QString *text = m_value.asText())
        shown = *text;
    auto *label = new QLabel(shown, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout()->addWidget(label);
}

} // namespace wenlo
