#pragma once

// The entries the application model loaded for the sidebar's selection: one
// type's entries (grouped when the type says so), all entries, or those
// waiting for approval. The list keeps no state of its own: rows, search,
// selection and paging all live in the application model.

#include "Common/Environment.h"
#include "Common/PagedList.h"
#include "WenloKit/Domain/Entity.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QHash>
#include <QPixmap>
#include <QListView>
#include <QStyledItemDelegate>

class QToolButton;

namespace wenlo {

// The application model's entry list as rows: group headers, entries and,
// while a further page exists, a progress row at the end. A row is kept by
// its entry's id while the entry stays the same; what it shows beyond the
// title (its preview) is worked out when the row is first asked for it.
class EntityListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class RowKind { header, entry, progress };
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        EntityIDRole,
        PreviewRole,
        TypeNameRole,
        TypeSymbolRole,
        PendingRole,
        // "onlyMe", "admins", or empty for an entry the company sees.
        VisibilityMarkRole,
        UpdatedRole,
    };

    explicit EntityListModel(AppModel &app, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row of an entry, or -1.
    int rowOf(const QUuid &id) const;
    int progressRow() const;
    // Reads the model's list again; rows that stay keep their place.
    void refresh();

private:
    struct Row {
        RowKind kind = RowKind::entry;
        QString key;
        QString title;
        Entity entity;
        // Into m_types; null without a known type or when the row names none.
        const EntityType *type = nullptr;
        // The entry's type, which picks the preview's field; into m_types.
        const EntityType *entityType = nullptr;
        // Made when first asked for.
        mutable std::optional<QString> preview;
    };
    QList<Row> buildRows() const;
    const QString &previewOf(const Row &row) const;

    AppModel &m_app;
    QList<EntityType> m_types;
    QList<Row> m_rows;
};

// Paints the rows: a group's title, an entry's title with its waiting mark,
// preview and details, and the progress row's spinner.
class EntityRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    EntityRowDelegate(AppModel &app, QListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    struct Layout;
    // For painting with the preview's lines; else only measured.
    Layout layout(const QRect &rect, const QModelIndex &index, bool forPaint) const;
    QStringList previewLinesOf(const QString &preview, int width) const;
    bool previewFits(const QString &preview, int width) const;
    QPixmap symbol(const QString &name, const QColor &color, int size, qreal ratio) const;
    QString relativeDate(const QDateTime &date) const;

    AppModel &m_app;
    QListView *m_view;
    QFontMetrics m_titleMetrics;
    QFontMetrics m_previewMetrics;
    QFontMetricsF m_previewMetricsF;
    QFontMetrics m_detailMetrics;
    // What painting the rows again and again would work out anew.
    mutable QHash<QString, QStringList> m_previewLines;
    mutable int m_previewWidth = -1;
    // What a letter adds to a preview's width after the one before it (or
    // none, 0), by the pair of their codes.
    mutable QHash<quint32, qreal> m_letterSteps;
    mutable QHash<QString, QPixmap> m_symbols;
    mutable QHash<qint64, QString> m_dates;
    mutable QDateTime m_datesAt;
};

class EntityListView : public PagedListView
{
    Q_OBJECT
public:
    explicit EntityListView(Environment environment, QWidget *parent = nullptr);

    EntityListModel *rows() const { return m_model; }
    // The navigation title for the model's selection.
    static QString title(const AppModel &app);
    // Inside a screen that has its own title (Review): the list shows no
    // title and no New button, and gives its Refresh button to that screen's
    // title row.
    QToolButton *useHostTitle();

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
    std::optional<EntityType> selectedType() const;

    Environment m_env;
    AppModel &m_app;
    QToolButton *m_new;
    QToolButton *m_refresh;
    EntityListModel *m_model;
    bool m_hostTitle = false;
};

} // namespace wenlo
