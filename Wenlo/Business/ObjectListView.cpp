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
    struct Face {
        explicit Face(const QFont &f) : font(f), metrics(f) { }
        QFont font;
        QFontMetrics metrics;
    };

    QRect nameRect(const QRect &row) const
    {
        const int left = row.left() + rowInset + textInset;
        return QRect(left, row.top() + rowPadding, row.right() - rowInset - textInset - left + 1, m_name.metrics.height());
    }

    QRect subtitleRect(const QRect &row, const QModelIndex &index) const
    {
        const QRect name = nameRect(row);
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
    if (!appended) {
        beginResetModel();
        m_rows = next;
        m_progress = progress;
        endResetModel();
        return;
    }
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
    : QWidget(parent), m_env(std::move(environment)), m_app(*m_env.app), m_typeKey(std::move(typeKey))
{
    setObjectName(QStringLiteral("objectListView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("objectListBar"));
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 10, 8);
    barLayout->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("objectListTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    m_title->setMinimumWidth(40);
    titleRow->addWidget(m_title, 1);
    m_refresh = new QToolButton(bar);
    m_refresh->setObjectName(QStringLiteral("refreshObjects"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIconSize({16, 16});
    setToneSymbol(m_refresh, QStringLiteral("arrow.clockwise"));
    m_refresh->setAccessibleName(AppText::tr("Refresh"));
    m_refresh->setToolTip(AppText::tr("Refresh (Ctrl+R)"));
    titleRow->addWidget(m_refresh);
    barLayout->addLayout(titleRow);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("objectSearch"));
    m_search->setPlaceholderText(AppText::tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    paintSearchIcon();
    m_search->setText(m_app.objectSearch());
    barLayout->addWidget(m_search);
    layout->addWidget(bar);

    // The filter bar stays put above the rows as they scroll.
    m_barSlot = new QWidget(this);
    auto *slotLayout = new QVBoxLayout(m_barSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    layout->addWidget(m_barSlot);

    m_stack = new QStackedWidget(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("objectList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_model = new ObjectListModel(m_app, m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ObjectRowDelegate(m_list));
    m_stack->addWidget(m_list);
    layout->addWidget(m_stack, 1);

    AppModel *app = m_env.app;
    m_keys = new SelectableList<QUuid>(
        m_list, [app] { return app->selectedObjectID(); }, [app](std::optional<QUuid> id) { app->setSelectedObjectID(id); },
        false);

    connect(m_search, &QLineEdit::textEdited, app, [app](const QString &text) { app->setObjectSearch(text); });
    connect(m_refresh, &QToolButton::clicked, app, [app] {
        app->reloadObjects(false);
        app->refreshBusinessTypes();
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ObjectListView::takeSelection);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ObjectListView::loadMoreWhenShown);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ObjectListView::loadMoreWhenShown);

    for (auto signal : {&AppModel::objectsChanged, &AppModel::isLoadingObjectsChanged, &AppModel::objectsCursorChanged,
             &AppModel::objectSearchChanged, &AppModel::objectsRelatedChanged, &AppModel::selectedObjectIDChanged,
             &AppModel::businessTypesChanged})
        connect(app, signal, this, &ObjectListView::scheduleRefresh);
    refresh();
}

void ObjectListView::paintSearchIcon()
{
    m_searchIcon->setIcon(symbolIcon(QStringLiteral("magnifyingglass"), foreground(Foreground::tertiary, palette())));
}

void ObjectListView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintSearchIcon();
}

void ObjectListView::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void ObjectListView::refresh()
{
    const std::optional<BusinessType> type = m_app.businessType(m_typeKey);
    m_title->setText(type ? type->pluralName : m_typeKey);
    if (m_search->text() != m_app.objectSearch())
        m_search->setText(m_app.objectSearch());
    m_syncing = true;
    m_model->refresh();
    const int progress = m_model->progressRow();
    if (progress >= 0 && !m_list->indexWidget(m_model->index(progress))) {
        auto *spinner = new Spinner;
        spinner->setObjectName(QStringLiteral("objectListProgress"));
        m_list->setIndexWidget(m_model->index(progress), spinner);
    }
    m_syncing = false;
    m_keys->setIds(m_model->ids());
    selectModelObject();
    refreshBar();
    refreshState();
    // The progress row may be in view without any scrolling (a short page).
    QTimer::singleShot(0, this, &ObjectListView::loadMoreWhenShown);
}

void ObjectListView::refreshBar()
{
    const std::optional<BusinessRelatedFilter> &filter = m_app.objectsRelated();
    if (m_bar && filter && m_bar->filter() == *filter)
        return;
    if (m_bar) {
        // It may be the bar whose button is being clicked.
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    if (filter) {
        m_bar = new RelatedFilterBar(m_env, *filter, m_barSlot);
        m_barSlot->layout()->addWidget(m_bar);
    }
}

void ObjectListView::refreshState()
{
    QString key;
    QWidget *state = nullptr;
    // While a load is under way the list is blank rather than empty.
    if (m_app.objects().isEmpty() && !m_app.isLoadingObjects()) {
        if (!m_app.objectSearch().isEmpty()) {
            key = QStringLiteral("search:") + m_app.objectSearch();
            state = new UnavailableState(QStringLiteral("magnifyingglass"),
                AppText::tr("No Results for “%1”").arg(m_app.objectSearch()),
                AppText::tr("Check the spelling or try a new search."));
            state->setObjectName(QStringLiteral("objectListNoResults"));
        } else {
            key = QStringLiteral("empty");
            state = new UnavailableState(QStringLiteral("tray"), AppText::tr("Nothing here yet"),
                AppText::tr("What your connected systems know appears here."));
            state->setObjectName(QStringLiteral("objectListEmpty"));
        }
    }
    if (key == m_stateKey) {
        delete state;
        return;
    }
    if (m_state)
        m_state->deleteLater();
    m_state = state;
    m_stateKey = key;
    if (state) {
        m_stack->addWidget(state);
        m_stack->setCurrentWidget(state);
    } else {
        m_stack->setCurrentWidget(m_list);
    }
}

void ObjectListView::selectModelObject()
{
    const std::optional<QUuid> &id = m_app.selectedObjectID();
    const int row = id ? m_model->rowOf(*id) : -1;
    QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndexList chosen = selection->selectedIndexes();
    if (row >= 0 && chosen.size() == 1 && chosen.first().row() == row)
        return;
    m_syncing = true;
    if (row >= 0) {
        const QModelIndex index = m_model->index(row);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(index);
    } else {
        selection->clear();
    }
    m_syncing = false;
}

void ObjectListView::takeSelection()
{
    if (m_syncing)
        return;
    const QModelIndexList chosen = m_list->selectionModel()->selectedIndexes();
    std::optional<QUuid> id;
    if (!chosen.isEmpty())
        id = chosen.first().data(ObjectListModel::ObjectIDRole).toUuid();
    if (m_app.selectedObjectID() != id)
        m_app.setSelectedObjectID(id);
}

void ObjectListView::loadMoreWhenShown()
{
    const int row = m_model->progressRow();
    // Rows that wait for the model's newest list are stale.
    if (m_syncing || m_refreshPending || row < 0 || !m_app.canLoadMoreObjects() || !m_list->isVisible())
        return;
    if (m_list->visualRect(m_model->index(row)).intersects(m_list->viewport()->rect()))
        m_app.loadMoreObjects();
}

} // namespace wenlo
