#pragma once

// The one way the application's lists keep a selection: the selected id
// lives in the model (the detail column follows it), the arrow keys move it,
// and a list may open on its first row. `SelectableList` adds the keys and
// the opening rule to any list widget; `SelectableColumn` is the scrolling
// list of `SelectableRow`s that Review's lists are made of.

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace wenlo {

// The index an arrow key selects, moving `step` rows from the first
// occurrence of `selected`: the first row when nothing listed is selected,
// clamped at both ends. None for an empty list: the key is not the list's.
template <class ID>
std::optional<qsizetype> arrowTarget(const QList<ID> &ids, const std::optional<ID> &selected, int step)
{
    if (ids.isEmpty())
        return std::nullopt;
    const qsizetype at = selected ? ids.indexOf(*selected) : -1;
    if (at < 0)
        return 0;
    return qBound<qsizetype>(0, at + step, ids.size() - 1);
}

// What a list that opens on its first row selects: the selection while it
// is listed, else the first id, none for an empty list.
template <class ID>
std::optional<ID> openingSelection(const QList<ID> &ids, const std::optional<ID> &selected)
{
    if (selected && ids.contains(*selected))
        return selected;
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

// The key handling apart from the id type: an event filter on the list.
class SelectableListBase : public QObject
{
    Q_OBJECT
public:
    explicit SelectableListBase(QWidget *list);

    // Up and Down without modifiers; false when the list does not take the key.
    bool handleKey(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual bool step(int delta) = 0;
    // Runs the opening rule on the next turn of the event loop; a newer call replaces it.
    void scheduleOpening();
    virtual void open() = 0;

private:
    quint64 m_openings = 0;
};

template <class ID>
class SelectableList final : public SelectableListBase
{
public:
    using Read = std::function<std::optional<ID>()>;
    using Write = std::function<void(std::optional<ID>)>;

    // Owned by `list`. The selection is read and written only through
    // `read` and `write`, so its owner stays the one source.
    SelectableList(QWidget *list, Read read, Write write, bool opensFirst)
        : SelectableListBase(list), m_read(std::move(read)), m_write(std::move(write)), m_opensFirst(opensFirst)
    {
    }

    const QList<ID> &ids() const { return m_ids; }
    // The rows' ids in the order shown. The first call and every change
    // run the opening rule.
    void setIds(QList<ID> ids)
    {
        if (m_hasIds && ids == m_ids)
            return;
        m_hasIds = true;
        m_ids = std::move(ids);
        if (m_opensFirst)
            scheduleOpening();
    }

    // Selects the row `delta` away; what an arrow key does.
    bool step(int delta) override
    {
        const std::optional<qsizetype> target = arrowTarget(m_ids, m_read(), delta);
        if (!target)
            return false;
        const ID &id = m_ids.at(*target);
        if (m_read() != id)
            m_write(id);
        return true;
    }

protected:
    void open() override
    {
        const std::optional<ID> selected = m_read();
        const std::optional<ID> opening = openingSelection(m_ids, selected);
        if (opening != selected)
            m_write(opening);
    }

private:
    Read m_read;
    Write m_write;
    bool m_opensFirst;
    bool m_hasIds = false;
    QList<ID> m_ids;
};

// A row's content as a flat button: a click anywhere on it selects it; the
// selected row lies on a faint rounded rectangle, the only selection mark.
class SelectableRow : public QAbstractButton
{
    Q_OBJECT
public:
    SelectableRow(QUuid id, QWidget *content, QWidget *parent = nullptr);

    QUuid rowID() const { return m_id; }
    QWidget *content() const { return m_content; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *event) override;

private:
    QUuid m_id;
    QWidget *m_content;
    bool m_selected = false;
};

// A scrolling column of selectable rows, with headers between them and a
// quiet text over it while it has no rows. The owner fills it anew with
// beginRows(), addHeader()/addRow() and endRows(), and calls
// selectionChanged() when the model's selection changes.
class SelectableColumn : public QScrollArea
{
    Q_OBJECT
public:
    using Read = std::function<std::optional<QUuid>()>;
    using Write = std::function<void(std::optional<QUuid>)>;

    SelectableColumn(Read read, Write write, bool opensFirst, QWidget *parent = nullptr);

    void beginRows();
    void addHeader(QWidget *header);
    SelectableRow *addRow(QUuid id, QWidget *content, const QString &help = {});
    // Hands the rows' ids to the list (which may open the first) and marks the selection.
    void endRows();
    // The text shown over the list; an empty text shows none.
    void setEmptyText(const QString &text);

    // Marks the selected row and brings it into view.
    void selectionChanged();

    const QList<QUuid> &ids() const { return m_list->ids(); }
    SelectableRow *row(const QUuid &id) const;
    QList<SelectableRow *> rows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }
    SelectableList<QUuid> *list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeEmpty();

    Read m_read;
    Write m_write;
    SelectableList<QUuid> *m_list;
    QWidget *m_body;
    QVBoxLayout *m_column;
    QList<QWidget *> m_children;
    QList<SelectableRow *> m_rows;
    QLabel *m_empty;
};

} // namespace wenlo
