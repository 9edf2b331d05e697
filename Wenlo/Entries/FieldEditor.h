#pragma once

// Edits one field's value with the control its kind asks for, and reports
// every change the user makes; it never checks or trims. ProseEditor, the
// plain multi-line editor with the shared look, is usable anywhere.

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

namespace wenlo {

class ProseEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ProseEditor(QWidget *parent = nullptr);
};

class FieldEditor : public QWidget
{
    Q_OBJECT
public:
    // The control follows the kind the value shows as when the editor is
    // made (long text in a text field gets the Markdown editor) and keeps it.
    FieldEditor(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
                std::optional<QString> issue, bool showsLabel, QWidget *parent = nullptr);

    const FieldDefinition &definition() const { return m_definition; }
    const std::optional<FieldValue> &value() const { return m_value; }
    FieldKind kind() const { return m_kind; }

    // The issue under the control; none hides its row.
    void setIssue(std::optional<QString> issue);
    // While a save runs nothing can be typed, so nothing typed is lost.
    void setReadOnly(bool readOnly);
    // Text fields drawn with a rounded border (the document's look).
    void setRoundedFields(bool rounded);

Q_SIGNALS:
    // A change the user made (or the trigger editor's default), never one
    // the host set.
    void valueChanged(const std::optional<FieldValue> &value);

private:
    Environment m_env;
    FieldDefinition m_definition;
    std::optional<FieldValue> m_value;
    FieldKind m_kind;
};

} // namespace wenlo
