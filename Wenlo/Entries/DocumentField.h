#pragma once

// One field of an entry as a section of its document: the label, and under
// it the stored value read-only, or, while the entry is written, an editor
// (the inline prose editor for long prose, the field editor otherwise).

#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

#include <optional>

namespace wenlo {

class DocumentField : public QWidget
{
    Q_OBJECT
public:
    DocumentField(Environment environment, FieldDefinition definition, std::optional<FieldValue> value,
                  QWidget *parent = nullptr);

    const FieldDefinition &definition() const { return m_definition; }
    bool isWriting() const { return m_writing; }

    // The stored value shown while reading.
    void setValue(std::optional<FieldValue> value);
    // Writing begins from the working copy's value for this field, and ends.
    void beginWriting(std::optional<FieldValue> current);
    void endWriting();
    // While a save runs the editor takes no typing.
    void setReadOnly(bool readOnly);

    // Whether writing uses the inline prose editor (chosen when writing
    // begins, kept until it begins again).
    bool writesProse() const { return m_writesProse; }

Q_SIGNALS:
    // What the user wrote; none when the field was emptied.
    void valueChanged(const std::optional<FieldValue> &value);
    // The editor's default for an empty field (FieldEditor::defaultTaken).
    void defaultTaken(const FieldValue &value);

private:
    void rebuild();

    Environment m_env;
    FieldDefinition m_definition;
    std::optional<FieldValue> m_value;
    bool m_writing = false;
    bool m_writesProse = false;
    bool m_readOnly = false;
    std::optional<FieldValue> m_current;
    QWidget *m_content = nullptr;
};

} // namespace wenlo
