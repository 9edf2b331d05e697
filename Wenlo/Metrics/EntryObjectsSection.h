#pragma once

// The business objects linked to an entry, under "In your systems", each
// opening in the objects view, with an Unlink action for those who may edit;
// nothing at all while none are linked or they cannot be loaded.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Domain/Entity.h"

#include <QWidget>

class QVBoxLayout;

namespace wenlo {

class EntryObjectsSection : public QWidget
{
    Q_OBJECT
public:
    EntryObjectsSection(Environment environment, Entity entity, QWidget *parent = nullptr);
    ~EntryObjectsSection() override;

    const QList<BusinessObjectSummary> &objects() const { return m_objects; }
    // Whether the signed-in role may unlink (every role but viewer).
    bool canUnlink() const;
    // Unlinks through the model's perform(): every row of the object goes
    // at once when it succeeds, and the list loads again.
    void unlink(const BusinessObjectSummary &object);

Q_SIGNALS:
    // A load wrote the list.
    void loaded();

private:
    void load();
    void rebuild();

    Environment m_env;
    Entity m_entity;
    QList<BusinessObjectSummary> m_objects;
    quint64 m_generation = 0;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_rows = nullptr;
};

} // namespace wenlo
