#pragma once

// The page of an entry type that holds one document: that document's entry
// page, or, while there is none, an empty state from which the user writes
// it or works it out with the assistant. It looks for the document again
// whenever something may have created it.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedLayout;

namespace wenlo {

class SingleDocumentView : public QWidget
{
    Q_OBJECT
public:
    SingleDocumentView(Environment environment, EntityType type, QWidget *parent = nullptr);

    const std::optional<QUuid> &entryID() const { return m_entryID; }
    bool isLoaded() const { return m_loaded; }
    // What the page shows now: "loading", "empty" or "document".
    QString shown() const;

    void writeIt();
    void workItOut();

    // The document among a type's entries: the first active one, else the
    // first; none for an empty list.
    static std::optional<QUuid> documentOf(const QList<Entity> &entries);

Q_SIGNALS:
    // A load ended and its result is shown.
    void loadEnded();

private:
    QString loadKey() const;
    void reloadIfNeeded();
    void load();
    void showState();
    QWidget *makeEmptyState();
    void updateSending();

    Environment m_env;
    EntityType m_type;
    std::optional<QUuid> m_entryID;
    bool m_loaded = false;
    QString m_loadKey;
    // Only the newest load writes its result.
    quint64 m_generation = 0;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    QWidget *m_empty;
    QWidget *m_document = nullptr;
    QPointer<QPushButton> m_workItOut;
};

} // namespace wenlo
