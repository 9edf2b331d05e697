#pragma once

// "What we know": one short statement per entry type, on one card per type
// group. A statement opens its type in the library, and its entry when it
// stands for one.

#include "Common/Environment.h"
#include "WenloKit/Guidance/KnowledgeMap.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <utility>

namespace wenlo {

class FactCard;

class FactSheet : public QWidget
{
    Q_OBJECT
public:
    using Groups = QList<std::pair<TypeGroup, QList<KnowledgeMap::Fact>>>;

    FactSheet(Environment environment, Groups groups, QWidget *parent = nullptr);
    void setGroups(Groups groups);
    const Groups &groups() const { return m_groups; }
    // The type in the library first, then the fact's entry when it has one.
    void open(const KnowledgeMap::Fact &fact);

private:
    void rebuild();
    Environment m_env;
    Groups m_groups;
};

// One fact: its label, the statement (two lines at most) and a chevron
// shown while the pointer is over the row.
class FactRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FactRow(const KnowledgeMap::Fact &fact, QWidget *parent = nullptr);
    bool isHovering() const { return m_hovering; }
    QWidget *chevron() const { return m_chevron; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void setHovering(bool hovering);
    QWidget *m_chevron;
    bool m_hovering = false;
};

// The card of one group's rows, with a divider inset 12 before every row
// but the first.
class FactCard : public QWidget
{
    Q_OBJECT
public:
    explicit FactCard(QWidget *parent = nullptr);
    void addRow(FactRow *row);
    int dividerCount() const { return m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<FactRow *> m_rows;
};

} // namespace wenlo
