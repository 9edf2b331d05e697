/*
 * Lists the application model's entries as rows, paints them, and fills the toolbar, search and
 * empty states around them. The list model flattens entries into header, entry and progress rows,
 * the delegate reads those rows through data roles to measure and paint them, and the view carries
 * choices, searches and page requests back to the application model. A change there leads to a
 * rebuilt row list, which is merged into the shown one by row key. Rows point into the list
 * model's own copy of the types, so a change of types resets all rows. Measuring and painting go
 * through the same layout, and the two have to agree on the number of preview lines.
 */
#include "EntityListView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/FreshTimes.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtMath>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Row geometry in logical pixels.
constexpr int sideInset = 6;  // the selection's rounded panel inside the list
constexpr int textInset = 10; // text inside the panel
constexpr int rowPadding = 7;
constexpr int lineGap = 3;
constexpr int partGap = 6;
constexpr int dotSize = 7;
constexpr int headerHeight = 30;
constexpr int progressHeight = 34;
// Measuring takes a preview that doesn't fit on one line to fill all of these lines, without
// counting what the wrapping gives.
constexpr int previewLines = 2;

QFont titleFont()
{
    return brandFont(TextStyle::body, QFont::Medium);
}

// The delegate's preview metrics and the wrapping both take their font from here; with different
// fonts a row's measured height would not match its painted lines.
QFont previewFont()
{
    return brandFont(TextStyle::callout);
}

QFont detailFont()
{
    return brandFont(TextStyle::caption);
}

QFont headerFont()
{
    return brandFont(TextStyle::subheadline, QFont::DemiBold);
}

// The text laid out in at most `maxLines` lines of `width`, the last one
// elided; the lines' texts.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    // No width means no lines, so a caller must cope with an empty list even for a text that isn't
    // empty.
    if (width <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last line allowed takes the whole rest of the text, not only what the layout put on
        // it. Eliding then sees the overflow and adds the ellipsis; a rest that fits comes back
        // unchanged.
        if (lines.size() == maxLines - 1) {
            lines.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // A wrapped line's text still holds the space it was broken at, which trimming takes off.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// An empty mark means the whole company can see the entry. The three helpers below read every mark
// other than "onlyMe" as the admins' one, so callers test for empty first.
QString visibilityMark(const Entity &entity)
{
    switch (entryVisibility(entity.isPrivate, entity.sensitivity)) {
    case EntryVisibility::onlyMe: return QStringLiteral("onlyMe");
    case EntryVisibility::admins: return QStringLiteral("admins");
    case EntryVisibility::company: return {};
    }
    return {};
}

QString markSymbol(const QString &mark)
{
    return mark == u"onlyMe" ? QStringLiteral("person.crop.circle.fill") : QStringLiteral("lock.fill");
}

QString markHelp(const QString &mark)
{
    return mark == u"onlyMe" ? AppText::tr("Only you can see this") : AppText::tr("Admins and owners only");
}

QString markLabel(const QString &mark)
{
    return entryVisibilityTitle(mark == u"onlyMe" ? EntryVisibility::onlyMe : EntryVisibility::admins);
}

} // namespace

// MARK: EntityListModel

EntityListModel::EntityListModel(AppModel &app, QObject *parent) : QAbstractListModel(parent), m_app(app)
{
    // The rows come with the first refresh.
    m_types = app.types();
}

int EntityListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags EntityListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Headers and the progress row are neither chosen nor walked by the arrows.
    if (m_rows.at(index.row()).kind != RowKind::entry)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Answers in two steps: the first switch serves the roles that every kind of row has, the second
// only those of entries. A header or progress row gives an invalid value for the entry roles, as
// its entity was never filled in.
QVariant EntityListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return row.title;
    case Qt::AccessibleTextRole: {
        if (row.kind != RowKind::entry)
            return row.title;
        // The orange dot and the visibility symbol are only painted, so a screen reader learns of
        // them here, as in "Pricing, Changes waiting for review, " followed by the title of the
        // visibility.
        QStringList parts {row.title};
        if (row.entity.hasPendingChanges)
            parts << AppText::tr("Changes waiting for review");
        if (const QString mark = visibilityMark(row.entity); !mark.isEmpty())
            parts << markLabel(mark);
        return parts.join(QStringLiteral(", "));
    }
    case RowKindRole: return int(row.kind);
    }
    if (row.kind != RowKind::entry)
        return {};
    switch (role) {
    case EntityIDRole: return row.entity.id;
    case PreviewRole: return previewOf(row);
    // The type is null in a list of a single type; the empty name then makes the delegate leave
    // out both name and symbol.
    case TypeNameRole: return row.type ? row.type->name : QString();
    case TypeSymbolRole: return row.type ? row.type->symbol : QString();
    case PendingRole: return row.entity.hasPendingChanges;
    case VisibilityMarkRole: return visibilityMark(row.entity);
    case UpdatedRole: return row.entity.updatedAt;
    }
    return {};
}

// Worked out when first asked for and kept in the row. An entry without a preview is kept as an
// empty string, so it isn't worked out again. The reference points into the row and is good only
// until the rows change.
const QString &EntityListModel::previewOf(const Row &row) const
{
    if (!row.preview)
        row.preview = row.entity.preview(row.entityType).value_or(QString());
    return *row.preview;
}

// Gives -1 for an entry that isn't among the loaded rows. The kind is checked before the id
// because headers and the progress row carry an entity that was never set.
int EntityListModel::rowOf(const QUuid &id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kind == RowKind::entry && m_rows.at(i).entity.id == id)
            return i;
    return -1;
}

// Looking at the last row is enough, since buildRows() adds the progress row after everything
// else.
int EntityListModel::progressRow() const
{
    return !m_rows.isEmpty() && m_rows.constLast().kind == RowKind::progress ? int(m_rows.size()) - 1 : -1;
}

// Builds the rows the application model calls for now, without touching the shown ones. The rows
// point into m_types, so that list has to be current before the call and must not change while the
// rows are in use.
QList<EntityListModel::Row> EntityListModel::buildRows() const
{
    QList<Row> rows;
    const std::optional<SidebarItem> &selection = m_app.selection();
    const bool typeList = selection && selection->itemCase() == SidebarItem::Case::type;
    const EntityType *selected = nullptr;
    QHash<QString, const EntityType *> byKey;
    for (const EntityType &type : m_types) {
        // With two types of the same key the first one counts.
        if (!byKey.contains(type.key))
            byKey.insert(type.key, &type);
    }
    // Stays null when the selected key belongs to no known type; the list is then shown flat,
    // without groups.
    if (typeList)
        selected = byKey.value(*selection->key());

    // The key is what refresh() tells rows apart by: "e:", "h:" and "p" keep an entry, a group and
    // the progress row from ever matching. The entity type is always kept for the preview, while
    // the displayed type is set only in lists that mix types.
    auto entryRow = [](const Entity &entity, const EntityType *type, bool showsType) {
        Row row;
        row.kind = RowKind::entry;
        row.key = QStringLiteral("e:") + entity.id.toString(QUuid::WithoutBraces);
        row.title = entity.title;
        row.entity = entity;
        row.entityType = type;
        row.type = showsType ? type : nullptr;
        return row;
    };

    const QList<Entity> &entities = m_app.entities();
    rows.reserve(entities.size() + 1);
    if (selected && selected->groupBy) {
        // The label is needed for the group without a title: grouped by a field labelled "Status",
        // its header reads "No status". If no field has the grouping key, the key itself stands
        // in.
        QString label = *selected->groupBy;
        for (const FieldDefinition &field : selected->fields) {
            if (field.key == *selected->groupBy) {
                label = field.label;
                break;
            }
        }
        for (const EntityGroup &group : selected->groupEntries(entities)) {
            Row header;
            header.kind = RowKind::header;
            header.key = QStringLiteral("h:") + group.id();
            header.title = group.title ? *group.title : AppText::tr("No %1").arg(label.toLower());
            rows.append(header);
            for (const Entity &entity : group.entities)
                rows.append(entryRow(entity, selected, false));
        }
    } else {
        for (const Entity &entity : entities)
            rows.append(entryRow(entity, byKey.value(entity.typeKey), !typeList));
    }
    // This row is there exactly while more entries can be loaded, and its place at the end is what
    // progressRow() relies on.
    if (m_app.canLoadMoreEntities()) {
        Row progress;
        progress.kind = RowKind::progress;
        progress.key = QStringLiteral("p");
        rows.append(progress);
    }
    return rows;
}

// Turns the shown rows into the freshly built ones with as few changes as the order allows: first
// the rows that are gone are removed, then a walk through both lists updates what stayed and
// inserts what is new. Each change is announced to the view before and after it happens, as Qt's
// item models require.
void EntityListModel::refresh()
{
    if (m_types != m_app.types()) {
        // Rows point into the types: start over.
        beginResetModel();
        // The types come before the rows, as buildRows() takes its pointers from them. Until the
        // new rows are in place the old ones point at types that may be gone, which is why both
        // steps sit inside the reset.
        m_types = m_app.types();
        m_rows = buildRows();
        endResetModel();
        return;
    }
    QList<Row> next = buildRows();
    // Rows that stay keep their place and only the rows that come or go move,
    // so a page that lands in the groups above the view leaves the view where
    // it is.
    QSet<QString> kept;
    kept.reserve(next.size());
    for (const Row &row : next)
        kept.insert(row.key);
    // Goes from the end so that a removal doesn't shift the rows still to be looked at, and takes
    // neighbours out as one run. With A B C D shown and A D wanted, D is kept, then B and C go in
    // one removal of rows 1 to 2.
    for (qsizetype end = m_rows.size(); end > 0;) {
        if (kept.contains(m_rows.at(end - 1).key)) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !kept.contains(m_rows.at(start - 1).key))
            --start;
        beginRemoveRows({}, int(start), int(end - 1));
        m_rows.remove(start, end - start);
        endRemoveRows();
        end = start;
    }
    // From here on the shown rows before this index match the new rows before i, in the same
    // order.
    qsizetype shown = 0;
    for (qsizetype i = 0; i < next.size();) {
        if (shown < m_rows.size() && m_rows.at(shown).key == next.at(i).key) {
            // What stayed may show new content (an entry read again after a save).
            Row &row = m_rows[shown];
            // Comparing the type pointers is enough, since both lists of rows were built from the
            // same m_types. The preview isn't compared: taking over the new row drops the one kept
            // in the old row, and it is worked out again from the new content.
            const Row &now = next.at(i);
            if (row.title != now.title || row.type != now.type || row.entityType != now.entityType
                || row.entity != now.entity) {
                row = now;
                Q_EMIT dataChanged(index(int(shown)), index(int(shown)));
            }
            ++shown;
            ++i;
            continue;
        }
        // A run of new rows up to the next row that is already shown.
        qsizetype end = i;
        while (end < next.size() && (shown >= m_rows.size() || next.at(end).key != m_rows.at(shown).key))
            ++end;
        // The last index is inclusive: with two new rows to go in at 3, the call names rows 3 to
        // 4.
        beginInsertRows({}, int(shown), int(shown + end - i - 1));
        for (qsizetype k = i; k < end; ++k)
            m_rows.insert(shown + k - i, std::move(next[k]));
        endInsertRows();
        // Rows of this run were moved out of the new list; the walk goes on behind them and
        // doesn't read them again.
        shown += end - i;
        i = end;
    }
    // Rows left over from a changed order.
    if (shown < m_rows.size()) {
        // An entry that moved was inserted at its new place, and its old row is left at the end.
        // From A B C to A C B, C goes in before B, giving A C B C, and the last C is removed here.
        // To the view it is a new row, not the old one moved.
        beginRemoveRows({}, int(shown), int(m_rows.size() - 1));
        m_rows.remove(shown, m_rows.size() - shown);
        endRemoveRows();
    }
}

// MARK: EntityRowDelegate

struct EntityRowDelegate::Layout {
    // The rounded background of a chosen row; the texts are set in from it.
    QRect panel;
    QRect title;
    // Null unless changes wait for review.
    QRect dot;
    // Filled only for painting; measuring needs just the number of lines.
    QStringList preview;
    QRect previewRect;
    // The whole last line, whose bottom edge decides the row's height. The parts below divide it
    // from left to right and are set only for painting.
    QRect detail;
    QRect typeSymbol;
    QRect typeName;
    // Null when the whole company can see the entry.
    QRect mark;
    QRect date;
};

// The preview font has two kinds of metrics: whole numbers for line heights, eliding and the final
// check of a width, fractions for summing up letter steps, where rounding each one would add up.
EntityRowDelegate::EntityRowDelegate(AppModel &app, QListView *view)
    : QStyledItemDelegate(view)
    , m_app(app)
    , m_view(view)
    , m_titleMetrics(titleFont())
    , m_previewMetrics(previewFont())
    , m_previewMetricsF(previewFont())
    , m_detailMetrics(detailFont())
{
}

// Whether a preview fits on one line. Thousands of rows are measured at once,
// and shaping each preview would take most of that time. A text of simple
// letters is instead summed up from the steps of its letter pairs (a letter's
// advance as it follows the one before it, so kerning counts), each shaped
// once; when that sum is clear of the edge, it decides. The rest is shaped.
bool EntityRowDelegate::previewFits(const QString &preview, int width) const
{
    qreal sum = 0;
    // Zero stands for "no letter yet". It can't be confused with a real letter, because codes
    // below 0x20 leave the loop.
    char16_t before = 0;
    for (const QChar letter : preview) {
        const char16_t code = letter.unicode();
        // Below the scripts that join or reorder their letters; without
        // controls, combining marks and the soft hyphen.
        if (code < 0x20 || code >= 0x590 || (code >= 0x300 && code < 0x370) || code == 0xad) {
            // A negative sum marks the text as one that has to be shaped as a whole.
            sum = -1;
            break;
        }
        // The letter before sits in the upper 16 bits and this one in the lower: "AV" has the key
        // 0x00410056.
        const quint32 pair = quint32(before) << 16 | code;
        auto step = m_letterSteps.constFind(pair);
        if (step == m_letterSteps.cend()) {
            const QChar letters[] {QChar(before), letter};
            const QString shaped = before ? QString(letters, 2) : QString(letter);
            // The step of V after A is the width of "AV" less the width of "A". The first letter
            // has nothing before it and counts with its own width.
            const qreal advance = m_previewMetricsF.horizontalAdvance(shaped)
                - (before ? m_previewMetricsF.horizontalAdvance(QChar(before)) : 0);
            step = m_letterSteps.insert(pair, advance);
        }
        sum += *step;
        before = code;
    }
    // Ligatures of three letters and the rounding of each step are all the
    // sum can miss.
    if (sum >= 0) {
        // At a width of 300 the slack is 5: a sum up to 295 fits, one above 305 doesn't, and
        // anything between is shaped to find out.
        const qreal slack = 2 + 0.01 * width;
        if (sum <= width - slack)
            return true;
        if (sum > width + slack)
            return false;
    }
    return m_previewMetrics.horizontalAdvance(preview) <= width;
}

// Keeps the lines by preview text for one width at a time, so repainting an unchanged list doesn't
// wrap anything again.
QStringList EntityRowDelegate::previewLinesOf(const QString &preview, int width) const
{
    // The kept lines hold only for the width they were wrapped at, so a new width empties them
    // all.
    if (width != m_previewWidth) {
        m_previewLines.clear();
        m_previewWidth = width;
    }
    auto found = m_previewLines.constFind(preview);
    if (found == m_previewLines.cend()) {
        // The lines the row was measured for (see layout()): a text that fits
        // by the metrics stays one line, whatever the text layout's rounding.
        const QStringList lines = previewFits(preview, width)
            ? QStringList {m_previewMetrics.elidedText(preview, Qt::ElideRight, width)}
            : wrappedLines(preview, previewFont(), width, previewLines);
        found = m_previewLines.insert(preview, lines);
    }
    return *found;
}

QPixmap EntityRowDelegate::symbol(const QString &name, const QColor &color, int size, qreal ratio) const
{
    // Everything that changes the picture is in the key, so another palette or a screen of another
    // scale gets its own pixmap instead of a wrongly coloured or blurred one.
    const QString key = QStringLiteral("%1 %2 %3 %4").arg(name).arg(color.rgba()).arg(size).arg(ratio);
    auto found = m_symbols.constFind(key);
    if (found == m_symbols.cend()) {
        QPixmap pixmap = symbolIcon(name, color).pixmap(QSize(size, size), ratio);
        found = m_symbols.insert(key, pixmap);
    }
    return *found;
}

// Wordings are kept by date for under a minute. Those from a span that began at 10:00:00 are still
// used at 10:00:59 and dropped at 10:01:00; a clock that was set back drops them too.
QString EntityRowDelegate::relativeDate(const QDateTime &date) const
{
    const Clock &clock = *m_app.options().clock;
    const QDateTime now = clock.now();
    // Dates read the same for a while; a minute old, they are worded anew.
    if (!m_datesAt.isValid() || now < m_datesAt || m_datesAt.secsTo(now) >= 60) {
        m_dates.clear();
        m_datesAt = now;
    }
    const qint64 key = date.toMSecsSinceEpoch();
    auto found = m_dates.constFind(key);
    if (found == m_dates.cend())
        found = m_dates.insert(key, format::relativeDate(date, now, clock.timeZone(), QLocale()));
    return *found;
}

// Places the parts of an entry's row from top to bottom. Without forPaint it does only what the
// height depends on, leaving the preview's lines and the parts of the detail line empty. Anything
// that changes the height has to happen in both modes, or rows are painted taller or shorter than
// they were measured.
EntityRowDelegate::Layout EntityRowDelegate::layout(const QRect &rect, const QModelIndex &index, bool forPaint) const
{
    Layout l;
    // One pixel left free above and below keeps the panels of neighbouring rows apart.
    l.panel = rect.adjusted(sideInset, 1, -sideInset, -1);
    const int left = l.panel.left() + textInset;
    // In a row 300 wide the panel is 288 and the text 268.
    const int width = l.panel.width() - 2 * textInset;
    int y = rect.top() + rowPadding;

    const QFontMetrics &titleMetrics = m_titleMetrics;
    const bool pending = index.data(EntityListModel::PendingRole).toBool();
    // The title makes room for the dot only when there is one: of 268 pixels 251 remain, so a long
    // title is elided before it reaches the dot.
    const int titleWidth = width - (pending ? dotSize + 4 + partGap : 0);
    l.title = QRect(left, y, titleWidth, titleMetrics.height());
    if (pending)
        l.dot = QRect(left + width - dotSize, y + (titleMetrics.height() - dotSize) / 2, dotSize, dotSize);
    y += titleMetrics.height();

    const QString preview = index.data(EntityListModel::PreviewRole).toString();
    // An entry without a preview gets neither the lines nor the gap above them, so its row is
    // shorter.
    if (!preview.isEmpty()) {
        int lines = 0;
        if (forPaint) {
            l.preview = previewLinesOf(preview, width);
            lines = int(l.preview.size());
        } else {
            // Measuring thousands of rows: a text wider than the row wraps,
            // and the second line is the last.
            lines = previewFits(preview, width) ? 1 : previewLines;
        }
        const int height = m_previewMetrics.lineSpacing() * lines;
        y += lineGap;
        l.previewRect = QRect(left, y, width, height);
        y += height;
    }

    const QFontMetrics &detailMetrics = m_detailMetrics;
    y += lineGap;
    l.detail = QRect(left, y, width, detailMetrics.height());
    // The detail line's parts leave the height as it is.
    if (!forPaint)
        return l;
    const int symbol = detailMetrics.height() - 1;
    int x = left;
    // Puts a square symbol at x and moves x past it, so the calls have to come in the order the
    // parts are read. The gap after it is left to the caller.
    auto symbolAt = [&] {
        const QRect r(x, y + (detailMetrics.height() - symbol) / 2, symbol, symbol);
        x += symbol;
        return r;
    };
    const QString typeName = index.data(EntityListModel::TypeNameRole).toString();
    if (!typeName.isEmpty()) {
        l.typeSymbol = symbolAt();
        x += 3;
        // Rounded up: a width rounded down elides the name's last letter.
        const int nameWidth = qMin(qCeil(QFontMetricsF(detailFont()).horizontalAdvance(typeName)) + 1, width / 2);
        // The name has at most half the line, so the date keeps some room; painting elides a
        // longer name.
        l.typeName = QRect(x, y, nameWidth, detailMetrics.height());
        x += nameWidth + partGap;
    }
    if (!index.data(EntityListModel::VisibilityMarkRole).toString().isEmpty()) {
        l.mark = symbolAt();
        x += partGap;
    }
    // The date takes whatever is left, down to no width at all in a very narrow list.
    l.date = QRect(x, y, qMax(0, left + width - x), detailMetrics.height());
    return l;
}

QSize EntityRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The rows fill the viewport, so its width is what counts, not the rectangle in the option.
    const int width = m_view->viewport()->width();
    switch (EntityListModel::RowKind(index.data(EntityListModel::RowKindRole).toInt())) {
    case EntityListModel::RowKind::header: return {width, headerHeight};
    case EntityListModel::RowKind::progress: return {width, progressHeight};
    case EntityListModel::RowKind::entry: break;
    }
    Q_UNUSED(option);
    // The rectangle's height is only a placeholder: the parts are stacked from its top, and the
    // height comes out of where the last one ends.
    const Layout l = layout(QRect(0, 0, width, 1000), index, false);
    // The bottom of a QRect is its last pixel row, hence the 1. With a title 20 high, two preview
    // lines of 18 and a detail line of 15, the row is 7 + 20 + 3 + 36 + 3 + 15 + 7 = 91.
    return {width, l.detail.bottom() + 1 + rowPadding};
}

// Headers and the progress row are drawn and left early; an entry goes on to the full layout.
// Every way out has to restore the painter, which the view goes on using for the next rows.
void EntityRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const auto kind = EntityListModel::RowKind(index.data(EntityListModel::RowKindRole).toInt());
    if (kind == EntityListModel::RowKind::header) {
        painter->setFont(headerFont());
        painter->setPen(foreground(Foreground::secondary, palette));
        // The title sits near the bottom of its row, 5 pixels up, closer to the group it names
        // than to the one above.
        const QRect text = option.rect.adjusted(sideInset + textInset, 0, -(sideInset + textInset), -5);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
            QFontMetrics(headerFont()).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    if (kind == EntityListModel::RowKind::progress) {
        // A small still ring with a darker arc: the list asks for more.
        const QRectF ring(option.rect.center().x() - 7.5, option.rect.center().y() - 7.5, 15, 15);
        painter->setPen(QPen(foreground(Foreground::quaternary, palette), 2));
        painter->drawEllipse(ring);
        painter->setPen(QPen(foreground(Foreground::secondary, palette), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise: this one
        // starts at the top and covers 100 degrees.
        painter->drawArc(ring, 90 * 16, -100 * 16);
        painter->restore();
        return;
    }

    const Layout l = layout(option.rect, index, true);
    const QColor primary = palette.color(QPalette::Text);
    const QColor secondary = foreground(Foreground::secondary, palette);
    const QColor tertiary = foreground(Foreground::tertiary, palette);
    if (option.state & QStyle::State_Selected) {
        // The same tint as every other list's chosen row, focused or not.
        QColor tint = palette.color(QPalette::WindowText);
        tint.setAlphaF(0.07);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(l.panel), 6, 6);
        painter->fillPath(panel, tint);
    }

    painter->setFont(titleFont());
    painter->setPen(primary);
    painter->drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(titleFont()).elidedText(index.data().toString(), Qt::ElideRight, l.title.width()));
    if (!l.dot.isNull()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(systemOrange());
        painter->drawEllipse(QRectF(l.dot));
    }

    if (!l.preview.isEmpty()) {
        painter->setFont(previewFont());
        painter->setPen(secondary);
        const int spacing = m_previewMetrics.lineSpacing();
        // Each line gets one line spacing, the same step the layout reserved the preview's height
        // with.
        for (int i = 0; i < l.preview.size(); ++i)
            painter->drawText(QRect(l.previewRect.left(), l.previewRect.top() + i * spacing, l.previewRect.width(), spacing),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, l.preview.at(i));
    }

    painter->setFont(detailFont());
    painter->setPen(tertiary);
    const QFontMetrics &detailMetrics = m_detailMetrics;
    // The pixmaps are made for the scale of the device painted on, so they stay sharp on high
    // density screens.
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (!l.typeName.isNull()) {
        painter->drawPixmap(l.typeSymbol,
            symbol(index.data(EntityListModel::TypeSymbolRole).toString(), tertiary, l.typeSymbol.width(), ratio));
        painter->drawText(l.typeName, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            detailMetrics.elidedText(index.data(EntityListModel::TypeNameRole).toString(), Qt::ElideRight,
                l.typeName.width()));
    }
    if (!l.mark.isNull())
        painter->drawPixmap(l.mark,
            symbol(markSymbol(index.data(EntityListModel::VisibilityMarkRole).toString()), tertiary, l.mark.width(), ratio));
    const QString date = relativeDate(index.data(EntityListModel::UpdatedRole).toDateTime());
    painter->drawText(l.date, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        detailMetrics.elidedText(date, Qt::ElideRight, l.date.width()));
    painter->restore();
}

// Shows a tooltip only for the painted dot and mark of an entry; other events and other kinds of
// rows are left to the base class.
bool EntityRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
    const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip
        || EntityListModel::RowKind(index.data(EntityListModel::RowKindRole).toInt()) != EntityListModel::RowKind::entry)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The painting layout is needed here, since the measuring one doesn't place the mark.
    const Layout l = layout(option.rect, index, true);
    QString help;
    if (l.dot.adjusted(-3, -3, 3, 3).contains(event->pos()))
        help = AppText::tr("Changes waiting for review");
    else if (l.mark.adjusted(-2, -2, 2, 2).contains(event->pos()))
        help = markHelp(index.data(EntityListModel::VisibilityMarkRole).toString());
    // Hides a tooltip left from another spot of the same row, and reports the event as handled so
    // nothing else answers it.
    if (help.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), help, view);
    return true;
}

// MARK: EntityListView

EntityListView::EntityListView(Environment environment, QWidget *parent)
    : PagedListView({QStringLiteral("entityListView"), QStringLiteral("entryListBar"), QStringLiteral("entryListTitle"),
                        QStringLiteral("entrySearch"), QStringLiteral("entryList")},
        parent),
      m_env(std::move(environment)), m_app(*m_env.app)
{
    m_new = addToolButton(QStringLiteral("newEntry"), QStringLiteral("plus"), AppText::tr("New entry"),
        AppText::tr("New entry (Ctrl+N)"));
    m_refresh = addToolButton(QStringLiteral("refreshEntries"), QStringLiteral("arrow.clockwise"), AppText::tr("Refresh"),
        AppText::tr("Refresh (Ctrl+R)"));
    m_model = new EntityListModel(m_app, list());
    setRows(m_model, new EntityRowDelegate(m_app, list()));

    // Rows are measured for the viewport's width: laid out again whenever it
    // changes, also when only the width does (the scroll bar comes or goes),
    // which a list without word wrap skips.
    list()->setWordWrap(true);
    // The rows' "2 minutes ago" are worded anew when painted.
    refreshWhileShown(list(), [viewport = list()->viewport()] { viewport->update(); });
    connect(m_new, &QToolButton::clicked, this, [this] {
        const std::optional<EntityType> type = selectedType();
        // In the list of one type the new entry starts with that type; elsewhere the request names
        // none.
        m_app.setEditorRequest(EditorRequest::new_(type ? std::optional(type->key) : std::nullopt));
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_app.reloadEntities(false); });
    // A braced list needs one type throughout, so only signals with the same signature can be
    // added here; another kind needs its own connect.
    for (auto signal : {&AppModel::entitiesChanged, &AppModel::isLoadingEntitiesChanged, &AppModel::listErrorChanged,
             &AppModel::nextCursorChanged, &AppModel::searchChanged, &AppModel::selectionChanged,
             &AppModel::selectedEntityIDChanged, &AppModel::phaseChanged, &AppModel::typesChanged,
             &AppModel::businessTypesChanged})
        connect(&m_app, signal, this, &EntityListView::scheduleRefresh);
    // The list model starts without rows, so this first pass fills the list before any signal
    // arrives.
    refresh();
}

// Takes the application model as a parameter, so a title can be had without a list. A type that
// isn't known yet is shown by its key.
QString EntityListView::title(const AppModel &app)
{
    const std::optional<SidebarItem> &selection = app.selection();
    if (!selection)
        return AppText::tr("All entries");
    switch (selection->itemCase()) {
    case SidebarItem::Case::review: return AppText::tr("Review");
    case SidebarItem::Case::type: {
        const std::optional<EntityType> type = app.entityType(*selection->key());
        return type ? type->pluralName : *selection->key();
    }
    case SidebarItem::Case::objects: {
        const std::optional<BusinessType> type = app.businessType(*selection->key());
        return type ? type->pluralName : *selection->key();
    }
    case SidebarItem::Case::today: return AppText::tr("Today");
    case SidebarItem::Case::health: return AppText::tr("Knowledge");
    case SidebarItem::Case::conversation: return AppText::tr("Talk to Wenlo");
    case SidebarItem::Case::all: return AppText::tr("All entries");
    }
    return AppText::tr("All entries");
}

QToolButton *EntityListView::useHostTitle()
{
    // Has to be remembered, because refreshRows() sets the button's visibility again on each pass
    // and would bring it back.
    m_hostTitle = true;
    // Named through the base class, since this class's own title(), which takes the application
    // model, hides the inherited one.
    PagedListView::title()->hide();
    m_new->hide();
    // The search sits under the host's own rows, without the title's room.
    if (auto *bar = findChild<QWidget *>(QStringLiteral("entryListBar")))
        bar->layout()->setContentsMargins(10, 0, 10, 8);
    // Among the host's labelled buttons it carries its label too.
    m_refresh->setText(m_refresh->accessibleName());
    m_refresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_refresh->setContentsMargins(8, 0, 8, 0);
    return m_refresh;
}

// Empty both when the list isn't that of a type and when the selected type isn't known.
std::optional<EntityType> EntityListView::selectedType() const
{
    const std::optional<SidebarItem> &selection = m_app.selection();
    if (!selection || selection->itemCase() != SidebarItem::Case::type)
        return std::nullopt;
    return m_app.entityType(*selection->key());
}

QString EntityListView::titleText() const
{
    return title(m_app);
}

QString EntityListView::modelSearch() const
{
    return m_app.search();
}

void EntityListView::setModelSearch(const QString &text)
{
    m_app.setSearch(text);
}

void EntityListView::refreshRows()
{
    // Checked on each refresh, so the button comes and goes with the right to edit.
    m_new->setVisible(!m_hostTitle && m_app.canEdit());
    m_model->refresh();
}

// Brings the list's chosen row in line with the application model. Without a selected entry, or
// with one that isn't among the loaded rows, the row is -1.
void EntityListView::followModel()
{
    const std::optional<QUuid> &id = m_app.selectedEntityID();
    selectRow(id ? m_model->rowOf(*id) : -1, false);
}

// Picks what stands in place of the rows, or null when there are rows or they are still loading.
// The order matters: a failed load comes before an empty search, and an empty search before the
// texts for an empty list. The key names the state along with what its content depends on, such as
// the error's text.
QWidget *EntityListView::makeState(QString &key)
{
    // Loaded entries win over an error, so a failed reload doesn't take the rows away.
    if (!m_app.entities().isEmpty() || m_app.isLoadingEntities())
        return nullptr;
    if (const std::optional<QString> &error = m_app.listError()) {
        key = QStringLiteral("error:") + *error;
        auto *state = new UnavailableState(QStringLiteral("exclamationmark.triangle"),
            AppText::tr("Couldn't load entries"), *error);
        state->setObjectName(QStringLiteral("entryListError"));
        auto *retry = new QPushButton(AppText::tr("Try again"), state);
        retry->setObjectName(QStringLiteral("tryAgain"));
        // The button works on the application model directly and needs nothing from this view;
        // with the model as the context, the connection ends with it.
        AppModel *app = m_env.app;
        connect(retry, &QPushButton::clicked, app, [app] { app->reloadEntities(false); });
        state->addAction(retry);
        return state;
    }
    if (!m_app.search().isEmpty())
        return noResultsState(m_app.search(), QStringLiteral("entryListNoResults"), key);
    if (m_app.selection() == SidebarItem::review(ReviewTab::changes)) {
        key = QStringLiteral("changes");
        auto *state = new UnavailableState(QStringLiteral("checkmark.circle"), AppText::tr("Nothing to approve"),
            AppText::tr("Changes people make appear here when they need approval."));
        state->setObjectName(QStringLiteral("entryListNothingToApprove"));
        return state;
    }
    const bool canAdd = m_app.canEdit();
    // Two keys, because the state with the button and the one without differ: gaining or losing
    // the right to edit makes it another state.
    key = canAdd ? QStringLiteral("empty:new") : QStringLiteral("empty");
    auto *state = new UnavailableState(QStringLiteral("square.stack"), AppText::tr("No entries yet"),
        AppText::tr("Entries you add to your company's canon will appear here."));
    state->setObjectName(QStringLiteral("entryListEmpty"));
    if (canAdd) {
        auto *add = new QPushButton(AppText::tr("New entry"), state);
        add->setObjectName(QStringLiteral("emptyNewEntry"));
        // Goes through the toolbar's button so both start a new entry the same way. This also
        // works while that button is hidden under a host's title, as a hidden button can still be
        // clicked from code.
        connect(add, &QPushButton::clicked, m_new, &QToolButton::click);
        state->addAction(add);
    }
    return state;
}

// Only entry rows can be chosen, so the id is there to read. An emptied selection is ignored: the
// application model keeps its selected entry when the list loses the row.
void EntityListView::takeSelection(const QModelIndexList &chosen)
{
    if (!chosen.isEmpty())
        m_app.setSelectedEntityID(chosen.first().data(EntityListModel::EntityIDRole).toUuid());
}

int EntityListView::progressRow() const
{
    return m_model->progressRow();
}

// The same condition adds the progress row in buildRows(), so the row and the ability to load go
// together.
bool EntityListView::canLoadMore() const
{
    return m_app.canLoadMoreEntities();
}

void EntityListView::loadMore()
{
    m_app.loadMoreEntities();
}

} // namespace wenlo
