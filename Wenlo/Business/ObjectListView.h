#pragma once

// The objects of one business type, as the application model loaded them
// for the sidebar's selection: searched and narrowed by the model, paged as
// the end of the list comes into view. The view keeps no state of its own.

#include "Common/Environment.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace wenlo {

class RelatedFilterBar;
template <class ID>
class SelectableList;

// The model's objects as rows and, while a further page exists, a progress
// row at the end.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ObjectIDRole = Qt::UserRole + 1,
        SubtitleRole,
        // The name is empty: "Unnamed" reads as a placeholder.
        UnnamedRole,
        ProgressRole,
    };

    explicit ObjectListModel(AppModel &app, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rowOf(const QUuid &id) const;
    int progressRow() const;
    QList<QUuid> ids() const;
    // Reads the model's list again: a further page is appended, anything
    // else starts over.
    void refresh();

private:
    AppModel &m_app;
    QList<BusinessObjectSummary> m_rows;
    bool m_progress = false;
};

// The second line of a row: when the thing happened, else how many
// connected systems know it.
QString objectSubtitle(const BusinessObjectSummary &object, const QLocale &locale = QLocale());

class ObjectListView : public QWidget
{
    Q_OBJECT
public:
    ObjectListView(Environment environment, QString typeKey, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    ObjectListModel *rows() const { return m_model; }
    QLabel *title() const { return m_title; }
    QLineEdit *search() const { return m_search; }
    QToolButton *refreshButton() const { return m_refresh; }
    // While a related-object filter is set; else null.
    RelatedFilterBar *filterBar() const { return m_bar; }
    // The empty state shown instead of the list; null while the list shows.
    QWidget *emptyState() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintSearchIcon();
    void scheduleRefresh();
    void refresh();
    void refreshBar();
    void refreshState();
    void selectModelObject();
    void takeSelection();
    void loadMoreWhenShown();

    Environment m_env;
    AppModel &m_app;
    QString m_typeKey;
    QLabel *m_title;
    QLineEdit *m_search;
    QAction *m_searchIcon;
    QToolButton *m_refresh;
    QWidget *m_barSlot;
    RelatedFilterBar *m_bar = nullptr;
    QStackedWidget *m_stack;
    QListView *m_list;
    ObjectListModel *m_model;
    SelectableList<QUuid> *m_keys;
    QWidget *m_state = nullptr;
    QString m_stateKey;
    bool m_refreshPending = false;
    bool m_syncing = false;
};

} // namespace wenlo
