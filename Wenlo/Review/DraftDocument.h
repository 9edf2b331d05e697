#pragma once

// The draft review's scrolling column: the header, what changed while the
// draft waited, the editing banner or the rationale, the conflicts, the
// fields or the changes, the metric check and the sources. It keeps no
// state of the draft: what is typed or chosen goes to the review through its
// callbacks, and the review presents it again.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Draft.h"
#include "Entries/TitleEdit.h"
#include "WenloKit/Drafts/EntityDraft.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace wenlo {

class ConflictView;
class DocumentField;


// A symbol beside a line of text, as a label of the platform draws them: in
// `color`, or in the secondary style without one.
QWidget *symbolLabel(const QString &name, const QString &symbol, const QString &text, const QFont &font,
    QWidget *parent, const QColor &color = {});

class DraftDocument : public QScrollArea
{
    Q_OBJECT
public:
    struct Inputs {
        Draft draft;
        std::optional<Entity> current;
        EntityType type;
        // The editing copy while the draft is edited in place, else null.
        const EntityDraft *writing = nullptr;
        bool titleEditable = false;

        // What decides the sections; a change of anything else (the copy's
        // values) leaves the column's widgets as they are.
        bool sameShape(const Inputs &other) const;
    };

    std::function<void(const QString &)> onTitle;
    std::function<void(const QString &, const std::optional<FieldValue> &)> onField;
    // A default an editor shows for an empty field (FieldEditor::defaultTaken).
    std::function<void(const QString &, const FieldValue &)> onDefault;
    std::function<void(const QString &, bool)> onChoice;
    // The conflict binding's reading for a key.
    std::function<bool(const QString &)> choiceOf;

    explicit DraftDocument(Environment environment, QWidget *parent = nullptr);

    void present(const Inputs &inputs);
    // While a decision runs the editors take no typing.
    void setReadOnly(bool readOnly);
    // Shows a value the review put into the copy (a conflict's side) in the field's editor.
    void showWrittenValue(const QString &key, const std::optional<FieldValue> &value);
    // Draws every conflict's control and emphasis again from choiceOf.
    void refreshChoices();

    QWidget *column() const { return m_column; }
    TitleEdit *titleEdit() const { return m_titleEdit; }
    DocumentField *field(const QString &key) const { return m_fields.value(key); }
    ConflictView *conflict(const QString &key) const { return m_conflicts.value(key); }

private:
    void rebuild(const Inputs &inputs);
    QWidget *makeHeader(const Inputs &inputs);
    QWidget *makeNotice(const Inputs &inputs);
    QWidget *makeBanner();
    QWidget *makeRationale(const QString &rationale);
    QWidget *makeDocument(const Inputs &inputs);
    QWidget *makeSources(const QList<Source> &sources);

    Environment m_env;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    std::optional<Inputs> m_shown;
    QPointer<TitleEdit> m_titleEdit;
    QHash<QString, DocumentField *> m_fields;
    QHash<QString, ConflictView *> m_conflicts;
    bool m_readOnly = false;
};

} // namespace wenlo
