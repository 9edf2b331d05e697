/*
 * Shows the application model's current objects as a list, a name over a short subtitle, and keeps
 * list and model in step. ObjectListModel holds a copy of the rows and, while more can be loaded,
 * a progress row at the end; the delegate measures and paints them. Signals from the application
 * model lead to scheduleRefresh, and refreshRows and followModel bring rows, selection and filter
 * into the view. In the other direction, takeSelection, setModelSearch and loadMore pass the
 * user's actions on. The type key serves the title; the rows are whatever objects() holds.
 */
#include "Business/ObjectListView.h"

#include "Business/RelatedFilterBar.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/SelectableList.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int rowInset = 8;     // between the list's edge and a row's mark
constexpr int textInset = 8;    // between the mark's edge and the text
constexpr int rowPadding = 6;   // above and below a row's text
constexpr int lineGap = 3;
constexpr int progressHeight = 34;

// Paints a row: the name over its subtitle, the selected row on a faint
// rounded mark; and the progress row's place.
class ObjectRowDelegate final : public QStyledItemDelegate
{
public:
    explicit ObjectRowDelegate(QListView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
        , m_name(brandFont(TextStyle::body, QFont::Medium))
        , m_subtitle(brandFont(TextStyle::caption))
    {
    }

    // Has to agree with paint, so both take their rectangles from nameRect and subtitleRect. With
    // a name 20 pixels high and a subtitle of 16, the name spans 6 to 25 and the subtitle 29 to
    // 44, so the row is 44 + 1 + 6 = 51 high. The 1 is there because QRect::bottom is the last
    // pixel inside.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int width = m_view->viewport()->width();
        if (index.data(ObjectListModel::ProgressRole).toBool())
            return {width, progressHeight};
        const QRect text = subtitleRect(QRect(0, 0, width, 10000), index);
        Q_UNUSED(option)
        return {width, text.bottom() + 1 + rowPadding};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(ObjectListModel::ProgressRole).toBool())
            return; // the spinner widget sits there
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette &palette = m_view->palette();
        if (option.state & QStyle::State_Selected) {
            QColor fill = palette.color(QPalette::WindowText);
            fill.setAlphaF(0.07);
            QPainterPath path;
            path.addRoundedRect(QRectF(option.rect.adjusted(rowInset, 1, -rowInset, -1)), 8, 8);
            painter->fillPath(path, fill);
        }
        const QRect name = nameRect(option.rect);
        painter->setFont(m_name.font);
        // The display text comes from displayName even when the name is empty, and the quieter
        // colour tells such a row apart.
        const bool unnamed = index.data(ObjectListModel::UnnamedRole).toBool();
        painter->setPen(foreground(unnamed ? Foreground::secondary : Foreground::primary, palette));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            m_name.metrics.elidedText(index.data().toString(), Qt::ElideRight, name.width()));
        painter->setFont(m_subtitle.font);
        painter->setPen(foreground(Foreground::secondary, palette));
        painter->drawText(subtitleRect(option.rect, index), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            index.data(ObjectListModel::SubtitleRole).toString());
        painter->restore();
    }

private:
    // Keeps a font with its metrics, so rows are measured and painted with the same face and the
    // metrics are built once instead of per row.
    struct Face {
        explicit Face(const QFont &f) : font(f), metrics(f) { }
        QFont font;
        QFontMetrics metrics;
    };

    QRect nameRect(const QRect &row) const
    {
        const int left = row.left() + rowInset + textInset;
        // For a row 300 wide starting at 0, left is 16 and right is 299, which gives 299 - 8 - 8 -
        // 16 + 1 = 268, or 300 less 16 on either side.
        return QRect(left, row.top() + rowPadding, row.right() - rowInset - textInset - left + 1, m_name.metrics.height());
    }

    QRect subtitleRect(const QRect &row, const QModelIndex &index) const
    {
        const QRect name = nameRect(row);
        // The tall bounds give the subtitle room to wrap, and boundingRect reports the height it
        // used. In a list narrower than the insets the name's width falls below zero, so it is
        // raised to 1.
        const QRect bounds(name.left(), name.bottom() + 1 + lineGap, std::max(1, name.width()), 10000);
        const QRect used = m_subtitle.metrics.boundingRect(bounds, Qt::AlignLeft | Qt::TextWordWrap,
            index.data(ObjectListModel::SubtitleRole).toString());
        return QRect(bounds.topLeft(), QSize(bounds.width(), used.height()));
    }

    QListView *m_view;
    Face m_name;
    Face m_subtitle;
};

} // namespace

QString objectSubtitle(const BusinessObjectSummary &object, const QLocale &locale)
{
    // A point in time wins over the count. Without one, a count of 1 has its own singular wording
    // and other counts, zero included, use the plural.
    if (object.occurredAt)
        return format::dateBySkeleton(*object.occurredAt, QStringLiteral("yMMMdjmm"), QTimeZone::systemTimeZone(), locale);
    if (object.records == 1)
        return AppText::tr("In 1 system");
    return AppText::tr("In %1 systems").arg(object.records);
}

// MARK: ObjectListModel

ObjectListModel::ObjectListModel(AppModel &app, QObject *parent) : QAbstractListModel(parent), m_app(app)
{
    m_rows = app.objects();
    m_progress = app.canLoadMoreObjects();
}

int ObjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_progress ? 1 : 0);
}

QVariant ObjectListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Past the range check this index can only be the progress row, which must be caught here
    // because m_rows has no entry for it.
    if (index.row() == m_rows.size())
        return role == ProgressRole ? QVariant(true) : QVariant();
    const BusinessObjectSummary &object = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return object.displayName();
    case ObjectIDRole: return object.id;
    case SubtitleRole: return objectSubtitle(object);
    case UnnamedRole: return object.name.isEmpty();
    case ProgressRole: return false;
    default: return {};
    }
}

Qt::ItemFlags ObjectListModel::flags(const QModelIndex &index) const
{
    // The progress row gets no flags, so it cannot be selected and takeSelection is not handed a
    // row without an id.
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int ObjectListModel::rowOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return int(i);
    return -1;
}

int ObjectListModel::progressRow() const
{
    return m_progress ? int(m_rows.size()) : -1;
}

QList<QUuid> ObjectListModel::ids() const
{
    QList<QUuid> ids;
    ids.reserve(m_rows.size());
    for (const BusinessObjectSummary &object : m_rows)
        ids.append(object.id);
    return ids;
}

void ObjectListModel::refresh()
{
    const QList<BusinessObjectSummary> &next = m_app.objects();
    const bool progress = m_app.canLoadMoreObjects();
    // A further page leaves the rows above it, and the view's place, as they were.
    const bool appended = next.size() >= m_rows.size() && std::equal(m_rows.cbegin(), m_rows.cend(), next.cbegin());
    // A row that changed, moved or vanished breaks the match and resets the model. The size test
    // comes first because std::equal would read past the end of a shorter `next`. An empty model
    // matches any list, so a first page is inserted without a reset.
    if (!appended) {
        beginResetModel();
        m_rows = next;
        m_progress = progress;
        endResetModel();
        return;
    }
    // The progress row leaves before rows are added so that it stays last. With 50 rows held and
    // 100 in `next`, row 50 is removed, rows 50 to 99 are inserted, and the progress row returns
    // as row 100 if there is still more. The fields change between the begin and end calls, which
    // keeps rowCount true to what the view has been told.
    if (m_progress) {
        beginRemoveRows({}, int(m_rows.size()), int(m_rows.size()));
        m_progress = false;
        endRemoveRows();
    }
    if (next.size() > m_rows.size()) {
        beginInsertRows({}, int(m_rows.size()), int(next.size() - 1));
        m_rows = next;
        endInsertRows();
    }
    if (progress) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
        m_progress = true;
        endInsertRows();
    }
}

// MARK: ObjectListView

ObjectListView::ObjectListView(Environment environment, QString typeKey, QWidget *parent)
    : PagedListView({QStringLiteral("objectListView"), QStringLiteral("objectListBar"),
                        QStringLiteral("objectListTitle"), QStringLiteral("objectSearch"), QStringLiteral("objectList")},
        parent),
      m_env(std::move(environment)), m_app(*m_env.app), m_typeKey(std::move(typeKey))
{
    m_refresh = addToolButton(QStringLiteral("refreshObjects"), QStringLiteral("arrow.clockwise"),
        AppText::tr("Refresh"), AppText::tr("Refresh (Ctrl+R)"));

    // The filter bar stays put above the rows as they scroll.
    m_barSlot = new QWidget(this);
    auto *slotLayout = new QVBoxLayout(m_barSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    addAboveRows(m_barSlot);

    m_model = new ObjectListModel(m_app, list());
    setRows(m_model, new ObjectRowDelegate(list()));

    AppModel *app = m_env.app;
    m_keys = new SelectableList<QUuid>(
        list(), [app] { return app->selectedObjectID(); }, [app](std::optional<QUuid> id) { app->setSelectedObjectID(id); },
        false);

    connect(m_refresh, &QToolButton::clicked, app, [app] {
        app->reloadObjects(false);
        app->refreshBusinessTypes();
    });
    // A signal added here needs the same signature as the others, since the braces form a list of
    // one pointer type.
    for (auto signal : {&AppModel::objectsChanged, &AppModel::isLoadingObjectsChanged, &AppModel::objectsCursorChanged,
             &AppModel::objectSearchChanged, &AppModel::objectsRelatedChanged, &AppModel::selectedObjectIDChanged,
             &AppModel::businessTypesChanged})
        connect(app, signal, this, &ObjectListView::scheduleRefresh);
    // Comes last, as refreshRows and followModel use the model, the key handling and the bar slot
    // made above.
    refresh();
}

QString ObjectListView::titleText() const
{
    const std::optional<BusinessType> type = m_app.businessType(m_typeKey);
    return type ? type->pluralName : m_typeKey;
}

QString ObjectListView::modelSearch() const
{
    return m_app.objectSearch();
}

void ObjectListView::setModelSearch(const QString &text)
{
    m_app.setObjectSearch(text);
}

void ObjectListView::refreshRows()
{
    m_model->refresh();
    const int progress = m_model->progressRow();
    // ObjectListModel::refresh may take the progress row out and put it back, so the row can be
    // new and need a spinner; one that still has its spinner keeps it.
    if (progress >= 0 && !list()->indexWidget(m_model->index(progress))) {
        auto *spinner = new Spinner;
        spinner->setObjectName(QStringLiteral("objectListProgress"));
        list()->setIndexWidget(m_model->index(progress), spinner);
    }
}

void ObjectListView::followModel()
{
    m_keys->setIds(m_model->ids());
    const std::optional<QUuid> &id = m_app.selectedObjectID();
    // A selected object that is not among the rows gives -1, just as no selection does.
    selectRow(id ? m_model->rowOf(*id) : -1, true);
    refreshBar();
}

void ObjectListView::refreshBar()
{
    const std::optional<BusinessRelatedFilter> &filter = m_app.objectsRelated();
    if (m_bar && filter && m_bar->filter() == *filter)
        return;
    if (m_bar) {
        // It may be the bar whose button is being clicked.
        m_bar->hide();
        // Deletion waits for the event loop, which is why the bar was hidden first and the pointer
        // is dropped now.
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    if (filter) {
        m_bar = new RelatedFilterBar(m_env, *filter, m_barSlot);
        m_barSlot->layout()->addWidget(m_bar);
    }
}

QWidget *ObjectListView::makeState(QString &key)
{
    // While a load is under way the list is blank rather than empty.
    if (!m_app.objects().isEmpty() || m_app.isLoadingObjects())
        return nullptr;
    // A search that finds nothing gets its own message with the searched text; the one below is
    // for a list that is empty without a search.
    if (!m_app.objectSearch().isEmpty())
        return noResultsState(m_app.objectSearch(), QStringLiteral("objectListNoResults"), key);
    key = QStringLiteral("empty");
    auto *state = new UnavailableState(QStringLiteral("tray"), AppText::tr("Nothing here yet"),
        AppText::tr("What your connected systems know appears here."));
    state->setObjectName(QStringLiteral("objectListEmpty"));
    return state;
}

void ObjectListView::takeSelection(const QModelIndexList &chosen)
{
    std::optional<QUuid> id;
    if (!chosen.isEmpty())
        id = chosen.first().data(ObjectListModel::ObjectIDRole).toUuid();
    // A selection that already matches the app's is not written back, so rows selected by
    // followModel cause no second change there.
    if (m_app.selectedObjectID() != id)
        m_app.setSelectedObjectID(id);
}

int ObjectListView::progressRow() const
{
    return m_model->progressRow();
}

bool ObjectListView::canLoadMore() const
{
    // Asks the app itself, as the progress row shows the state at the last refresh.
    return m_app.canLoadMoreObjects();
}

void ObjectListView::loadMore()
{
    m_app.loadMoreObjects();
}

} // namespace wenlo
