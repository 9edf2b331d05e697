#pragma once

// A list that the application model loads in pages: a title with the host's
// tool buttons, a search field bound to the model's search, the rows over
// the host's item model with a progress row at the end while a further page
// exists, and an empty state in place of the rows. The view keeps no state
// of its own; the host says only what differs: its rows, its states, its
// selection and its paging.

#include <QAbstractItemModel>
#include <QString>
#include <QWidget>

class QAbstractItemDelegate;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace wenlo {

class PagedListView : public QWidget
{
    Q_OBJECT
public:
    // The object names a test finds the parts by.
    struct Names {
        QString view;
        QString bar;
        QString title;
        QString search;
        QString list;
    };

    QListView *list() const { return m_list; }
    QLabel *title() const { return m_title; }
    QLineEdit *search() const { return m_search; }
    // The empty state shown instead of the list; null while the list shows.
    QWidget *emptyState() const { return m_state; }

protected:
    PagedListView(const Names &names, QWidget *parent);

    // A tool button of the title row, in the order added.
    QToolButton *addToolButton(const QString &name, const QString &symbol, const QString &label, const QString &help);
    // Above the rows, below the search; stays put as the rows scroll.
    void addAboveRows(QWidget *widget);
    // Call once from the host's constructor, then connect the model's
    // signals to scheduleRefresh() and call refresh().
    void setRows(QAbstractItemModel *model, QAbstractItemDelegate *delegate);

    // What differs between lists.
    virtual QString titleText() const = 0;
    virtual QString modelSearch() const = 0;
    virtual void setModelSearch(const QString &text) = 0;
    // Reads the model's list into the rows; selection changes meanwhile are
    // the list following the model, not the user.
    virtual void refreshRows() = 0;
    // After the rows: select the model's selection, update what stands beside them.
    virtual void followModel() = 0;
    // The state instead of the rows, with a key that stays while it is the
    // same state; null while the rows show.
    virtual QWidget *makeState(QString &key) = 0;
    virtual void takeSelection(const QModelIndexList &chosen) = 0;
    virtual int progressRow() const = 0;
    virtual bool canLoadMore() const = 0;
    virtual void loadMore() = 0;

    void scheduleRefresh();
    void refresh();
    // Selects `row` (none below 0) without counting it as the user's choice.
    void selectRow(int row, bool scrollTo);
    // "No Results for “…”" for a search that found nothing.
    static QWidget *noResultsState(const QString &search, const QString &name, QString &key);

    void changeEvent(QEvent *event) override;

private:
    void paintSearchIcon();
    void refreshState();
    void loadMoreWhenShown();

    QLabel *m_title;
    QHBoxLayout *m_titleRow;
    QLineEdit *m_search;
    QAction *m_searchIcon;
    QVBoxLayout *m_aboveRows;
    QStackedWidget *m_stack;
    QListView *m_list;
    QWidget *m_state = nullptr;
    QString m_stateKey;
    bool m_refreshPending = false;
    bool m_syncing = false;
};

} // namespace wenlo
