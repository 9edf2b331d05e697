#pragma once

// "Where we're lacking": one row per gap in the company's knowledge, the
// first five unless the user asks for all. A gap opens its entry type, or
// starts a talk with the assistant behind the Claude Code consent gate.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Guidance/KnowledgeMap.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace wenlo {

class ActionList;

class KnowledgeGaps : public QWidget
{
    Q_OBJECT
public:
    KnowledgeGaps(Environment environment, QList<KnowledgeMap::Gap> gaps, QList<Entity> entries,
        QWidget *parent = nullptr);
    void setGaps(QList<KnowledgeMap::Gap> gaps, QList<Entity> entries);

    bool showsAll() const { return m_showsAll; }
    ActionList *list() const { return m_list; }
    // The show-all button; none with five gaps or fewer.
    QAbstractButton *showAllButton() const { return m_toggle; }

    // A row's action: an entry type at once, a talk through the consent gate.
    void select(const KnowledgeMap::Gap &gap);
    // The type's open questions in Review when they are its only trouble;
    // otherwise the type, with its entry when it has exactly one active one.
    void openTopic(const QString &typeKey);

private:
    void rebuild();
    void updateEnabled();

    Environment m_env;
    QList<KnowledgeMap::Gap> m_gaps;
    QList<Entity> m_entries;
    bool m_showsAll = false;
    ActionList *m_list = nullptr;
    QAbstractButton *m_toggle = nullptr;
};

} // namespace wenlo
