#pragma once

// One business object as a readable document: its type, name and tools, a
// merge notice, its values, its relations, what the canon says about it
// with the two ways to write more down, and the records of the connected
// tools. It keeps no state beyond which record cards are unfolded.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Domain/EntityType.h"

#include <QScrollArea>
#include <QSet>

#include <optional>

class QAction;
class QToolButton;
class QVBoxLayout;

namespace wenlo {

class RecordCard;
class RelationList;

class ObjectDocument : public QScrollArea
{
    Q_OBJECT
public:
    ObjectDocument(Environment environment, const BusinessObject &object, const std::optional<BusinessType> &type,
        bool canSplit, QWidget *parent = nullptr);

    // A fresher copy: drawn again, unfolded cards of the same records stay
    // unfolded and the scroll position stays.
    void setObject(const BusinessObject &object, const std::optional<BusinessType> &type, bool canSplit);
    const BusinessObject &object() const { return m_object; }

    // The entry type the user may write down knowledge about the object
    // in, or none (a viewer, a merged object, a type without one).
    static std::optional<EntityType> aboutType(const AppModel &app, const BusinessObject &object);

    // The actions as their controls run them.
    void showMerged();
    void openCanon(const CanonLink &link);
    void writeIt();
    void letWenloDraft();

    // What is on screen.
    QList<RecordCard *> recordCards() const;
    RelationList *relationList() const { return m_relations; }
    QToolButton *addMenu() const { return m_addMenu; }
    QAction *draftAction() const { return m_draftAction; }
    QWidget *page() const { return m_page; }

Q_SIGNALS:
    void splitRequested(const wenlo::BusinessRecord &record);

private:
    void rebuild();
    void updateDraftAction();
    QWidget *section(const QString &heading, QWidget *content);

    Environment m_env;
    BusinessObject m_object;
    std::optional<BusinessType> m_type;
    bool m_canSplit = false;
    // The entry type of the last draw, which the add menu's actions use.
    std::optional<EntityType> m_about;
    QSet<QUuid> m_expanded;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_column = nullptr;
    RelationList *m_relations = nullptr;
    QToolButton *m_addMenu = nullptr;
    QAction *m_draftAction = nullptr;
};

} // namespace wenlo
