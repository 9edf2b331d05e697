#pragma once

// The objects of one business type, as the application model loaded them
// for the sidebar's selection: searched and narrowed by the model, paged as
// the end of the list comes into view. The view keeps no state of its own.

#include "Common/Environment.h"
#include "Common/PagedList.h"
#include "WenloKit/Business/BusinessObject.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QStyledItemDelegate>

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

class ObjectListView : public PagedListView
{
    Q_OBJECT
public:
    ObjectListView(Environment environment, QString typeKey, QWidget *parent = nullptr);

    ObjectListModel *rows() const { return m_model; }
    QToolButton *refreshButton() const { return m_refresh; }
    // While a related-object filter is set; else null.
    RelatedFilterBar *filterBar() const { return m_bar; }

protected:
    QString titleText() const override;
    QString modelSearch() const override;
    void setModelSearch(const QString &text) override;
    void refreshRows() override;
    void followModel() override;
    QWidget *makeState(QString &key) override;
    void takeSelection(const QModelIndexList &chosen) override;
    int progressRow() const override;
    bool canLoadMore() const override;
    void loadMore() override;

private:
    void refreshBar();

    Environment m_env;
    AppModel &m_app;
    QString m_typeKey;
    QToolButton *m_refresh;
    QWidget *m_barSlot;
    RelatedFilterBar *m_bar = nullptr;
    ObjectListModel *m_model;
    SelectableList<QUuid> *m_keys;
};

} // namespace wenlo
