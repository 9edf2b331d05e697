#pragma once

// Edits one field's value with the control its kind asks for, and reports
// every change the user makes; it never checks or trims.

#include "Common/Brand.h"
#include "Common/Environment.h"
#include "Common/ProseEditor.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPainter;

namespace wenlo {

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
    bool isReadOnly() const { return m_readOnly; }
    // Text fields drawn with a rounded border (the document's look).
    void setRoundedFields(bool rounded);
    bool roundsFields() const { return m_rounded; }

Q_SIGNALS:
    // A change the user made, never one the host set.
    void valueChanged(const std::optional<FieldValue> &value);
    // The trigger editor took its default for an empty field. What it shows
    // is what a save stores, yet nobody changed anything: the host takes the
    // value as the field's starting point, not as a change.
    void defaultTaken(const FieldValue &value);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeControl(bool showsLabel);
    QWidget *makeLabelRow();
    QWidget *makeTextField(const QString &placeholder);
    QWidget *makeNumberField();
    void commitNumber(QLineEdit *field);
    // Every change of the text is written through the text adapter.
    void writeThrough(QPlainTextEdit *text);
    void write(std::optional<FieldValue> value);
    void applyReadOnly();

    Environment m_env;
    FieldDefinition m_definition;
    std::optional<FieldValue> m_value;
    FieldKind m_kind;
    bool m_readOnly = false;
    bool m_rounded = false;
    QLabel *m_issue = nullptr;
    QLabel *m_numberProblem = nullptr;
    QLineEdit *m_number = nullptr;
};

} // namespace wenlo
