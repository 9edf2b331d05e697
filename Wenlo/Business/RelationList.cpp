/*
 * Shows an object's relations in groups, one box for each kind and direction, inside a lazily
 * filled column. The path runs from setObject to refresh, which sorts the relations into groups,
 * compares them with the previous ones and hands the column ids, estimated heights and the set of
 * changed groups. The column then asks for a box by index, and groupBox builds it from m_groups,
 * so that list and the column's rows must agree. A group is either listed in full or shown as a
 * summary, a few rows and a link to the rest. Clicks go to the application model.
 */
#include "Business/RelationList.h"

#include "Common/AppText.h"
#include "Common/BrandViews.h"
#include "Common/LazyColumn.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QVBoxLayout>

namespace wenlo {

namespace {

const QString dot = QStringLiteral(" · ");

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::callout));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The identity of the group a relation falls into, as its summary's.
QString groupKey(const BusinessRelation &relation)
{
    // The direction is part of the key, so relations of one kind pointing both ways form two
    // groups: "owns|true" and "owns|false". The text must equal what BusinessRelationGroup::id()
    // returns, or groups() finds no summary for it.
    return relation.kind + (relation.isOutgoing ? QStringLiteral("|true") : QStringLiteral("|false"));
}

// Changes the first character alone, so capitals further on survive: "sent by EU office" becomes
// "Sent by EU office".
QString capitalisedFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// Strips spaces and tabs only; line breaks stay. For " a\t" start stops at 1 and end at 2, which
// leaves "a". In a text of nothing but blanks start reaches the end and the result is empty.
QString trimmedHorizontally(QString text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    while (start < text.size() && blank(text.at(start)))
        ++start;
    qsizetype end = text.size();
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// A negative latest becomes 0, since it later serves as a count of rows both for the height
// estimate and for the box.
RelationList::RelationList(Environment environment, const BusinessObject &object, int listedInFull, int latest,
    QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
    , m_object(object)
    , m_listedInFull(listedInFull)
    , m_latest(std::max(0, latest))
{
    // Heights for estimate(), measured once from the fonts. With a body height of 20 and a callout
    // height of 16, a relation row counts as 22 and a plain line as 16.
    const int callout = QFontMetrics(brandFont(TextStyle::callout)).height();
    m_rowHeight = std::max(QFontMetrics(brandFont(TextStyle::body)).height() + 2, callout);
    m_lineHeight = callout;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The index refers to m_groups as it stands at the time of the call, not as it was when the
    // column was created.
    m_column = new LazyColumn([this](qsizetype index, QWidget *parent) { return groupBox(m_groups.at(index), parent); },
        this);
    m_column->setSpacing(14);
    layout->addWidget(m_column);
    // Summary lines contain the type's plural name, so boxes already made go stale when the types
    // change.
    if (m_env.app)
        connect(m_env.app, &AppModel::businessTypesChanged, m_column, &LazyColumn::remakeAll);
    refresh();
}

void RelationList::setObject(const BusinessObject &object)
{
    // An equal object leaves the boxes as they are.
    if (object == m_object)
        return;
    m_object = object;
    refresh();
}

// Groups appear in the order in which their first relation occurs, and relations keep their order
// within a group: kinds A, B, A in one direction give A with two items, then B with one. A summary
// in relationGroups without a relation gets no group.
QList<RelationList::Group> RelationList::groups(const BusinessObject &object)
{
    QList<Group> made;
    // Holds positions rather than pointers, because appending to the list may move its groups.
    QHash<QString, qsizetype> index;
    for (const BusinessRelation &relation : object.relations) {
        const QString key = groupKey(relation);
        auto found = index.constFind(key);
        if (found == index.cend()) {
            found = index.insert(key, made.size());
            made.append(Group {});
        }
        made[*found].items.append(relation);
    }
    for (Group &group : made) {
        // A group is created only just before an item is added to it, so there is always a first
        // one.
        const BusinessRelation &first = group.items.first();
        const QString key = groupKey(first);
        const auto summary = std::find_if(object.relationGroups.cbegin(), object.relationGroups.cend(),
            [&](const BusinessRelationGroup &g) { return g.id() == key; });
        if (summary != object.relationGroups.cend()) {
            group.summary = *summary;
        } else {
            // Without a matching summary the group describes itself from its first relation and
            // counts the relations at hand; dates and totals are not worked out.
            group.summary.kind = first.kind;
            group.summary.name = first.name;
            group.summary.isOutgoing = first.isOutgoing;
            group.summary.total = group.items.size();
        }
    }
    return made;
}

QString RelationList::summaryLine(const Group &group, const BusinessType *otherType)
{
    const QLocale locale;
    QString plural = otherType ? otherType->pluralName : QString();
    // Lowercases the plural for use mid-line unless its first two characters are already capitals,
    // as in an abbreviation: "Invoices" becomes "invoices", while "SKUs" stays.
    const QString head = plural.left(2);
    if (head != head.toUpper())
        plural = plural.toLower();
    // With no type the plural is empty and "12 " is trimmed to "12".
    QStringList parts {trimmedHorizontally(format::integer(group.summary.total, locale) + u' ' + plural)};
    if (group.summary.firstAt && group.summary.lastAt) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QString first = format::dateBySkeleton(*group.summary.firstAt, QStringLiteral("yMMM"), zone, locale);
        const QString last = format::dateBySkeleton(*group.summary.lastAt, QStringLiteral("yMMM"), zone, locale);
        // Compared as formatted text, so two different days in March 2024 show that month once
        // instead of a range.
        parts.append(first == last ? first : first + QStringLiteral(" – ") + last);
    }
    for (const BusinessValue &total : group.summary.totals)
        parts.append(total.displayText(locale));
    return parts.join(dot);
}

std::optional<QString> RelationList::detailLine(const BusinessRelation &relation)
{
    const QLocale locale;
    QStringList parts;
    if (relation.other.occurredAt)
        parts.append(format::dateBySkeleton(*relation.other.occurredAt, QStringLiteral("yMMMd"),
            QTimeZone::systemTimeZone(), locale));
    if (relation.quantity)
        parts.append(relation.quantity->displayText(locale));
    if (relation.validFrom)
        parts.append(AppText::tr("from %1").arg(BusinessValue::date(*relation.validFrom).displayText(locale)));
    if (relation.validTo)
        parts.append(AppText::tr("until %1").arg(BusinessValue::date(*relation.validTo).displayText(locale)));
    if (relation.isAdded)
        parts.append(AppText::tr("added in Wenlo"));
    // No value, rather than an empty text, tells groupBox to leave the label out.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(dot);
}

void RelationList::refresh()
{
    QList<Group> next = groups(m_object);
    // Points into m_groups, so it may be used only until that list is replaced below.
    QHash<QString, const Group *> before;
    for (const Group &group : std::as_const(m_groups))
        before.insert(group.id(), &group);
    QList<LazyColumn::Row> rows;
    rows.reserve(next.size());
    QSet<QString> changed;
    for (const Group &group : std::as_const(next)) {
        const Group *old = before.value(group.id());
        // Only groups that existed before and now differ count as changed; a new id is simply a
        // new row.
        if (old && !(old->summary == group.summary && old->items == group.items))
            changed.insert(group.id());
        rows.append({group.id(), estimate(group)});
    }
    // Has to come before setRows, because the column's callback looks up groups in m_groups by the
    // new indexes.
    m_groups = std::move(next);
    m_column->setRows(rows, changed);
}

// Follows the layout of groupBox and must change with it: heading, rows, and for a shortened group
// the summary and the link, with 4 pixels between lines. With heights 16 and 22 and three rows
// shown, that is 16 + 16 + 22 + 66 plus 5 gaps, 140 in all. Wrapped text is not counted, so a real
// box can be taller.
int RelationList::estimate(const Group &group) const
{
    const bool inFull = isListedInFull(group);
    const qsizetype shown = inFull ? group.items.size() : std::min<qsizetype>(m_latest, group.items.size());
    int lines = 1;
    int height = m_lineHeight;
    if (!inFull) {
        ++lines;
        height += m_lineHeight;
        if (!group.items.isEmpty()) {
            ++lines;
            height += m_rowHeight;
        }
    }
    lines += int(shown);
    height += int(shown) * m_rowHeight;
    return height + 4 * (lines - 1);
}

QWidget *RelationList::groupBox(const Group &group, QWidget *parent)
{
    QPointer<AppModel> app(m_env.app);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("relationGroup"));
    box->setProperty("groupID", group.id());
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *heading = plainLabel(capitalisedFirst(group.summary.name), box);
    heading->setObjectName(QStringLiteral("relationHeading"));
    setForeground(heading, Foreground::secondary);
    column->addWidget(heading);

    const bool inFull = isListedInFull(group);
    if (!inFull) {
        // The first relation's type stands for the whole group, here and in the link at the end.
        const QString otherKey = group.items.isEmpty() ? QString() : group.items.first().other.typeKey;
        const std::optional<BusinessType> otherType = app ? app->businessType(otherKey) : std::nullopt;
        auto *summary = plainLabel(summaryLine(group, otherType ? &*otherType : nullptr), box);
        summary->setObjectName(QStringLiteral("relationSummary"));
        summary->setWordWrap(true);
        column->addWidget(summary);
    }
    const qsizetype shown = inFull ? group.items.size() : std::min<qsizetype>(m_latest, group.items.size());
    for (qsizetype i = 0; i < shown; ++i) {
        const BusinessRelation &relation = group.items.at(i);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *link = new TextLinkButton(relation.other.displayName(), box);
        link->setObjectName(QStringLiteral("relationLink"));
        link->setFont(brandFont(TextStyle::body));
        // Copied for the click handler, since the relation belongs to m_groups, which a refresh
        // replaces.
        const QUuid id = relation.other.id;
        const QString typeKey = relation.other.typeKey;
        connect(link, &QAbstractButton::clicked, this, [app, id, typeKey] {
            if (app)
                app->openObject(id, typeKey);
        });
        row->addWidget(link, 0, Qt::AlignTop);
        if (const std::optional<QString> detail = detailLine(relation)) {
            // Beside the name, wrapped where it would run past the page's
            // edge; its first line stands on the name's baseline.
            auto *label = plainLabel(*detail, box);
            label->setObjectName(QStringLiteral("relationDetail"));
            label->setWordWrap(true);
            // Pushes the detail down by the difference in ascent: with 15 for the name and 12 for
            // the detail, the margin is 1 + 15 - 12 = 4. A detail font with the larger ascent gets
            // 0, not a negative margin.
            const int nameBaseline = 1 + QFontMetrics(link->font()).ascent();
            label->setContentsMargins(0, qMax(0, nameBaseline - QFontMetrics(label->font()).ascent()), 0, 0);
            setForeground(label, Foreground::secondary);
            row->addWidget(label, 1, Qt::AlignTop);
        } else {
            row->addStretch(1);
        }
        column->addLayout(row);
    }
    if (!inFull && !group.items.isEmpty()) {
        auto *all = new TextLinkButton(AppText::tr("Show all %1").arg(format::integer(group.summary.total, QLocale())), box);
        all->setObjectName(QStringLiteral("relationShowAll"));
        all->setFont(brandFont(TextStyle::callout));
        // The summary and type key are copied as they are now, while m_object is read through self
        // when the link is clicked.
        const BusinessRelationGroup summary = group.summary;
        const QString typeKey = group.items.first().other.typeKey;
        QPointer<RelationList> self(this);
        connect(all, &QAbstractButton::clicked, this, [app, self, summary, typeKey] {
            if (app && self)
                app->showRelatedObjects(summary, self->m_object, typeKey);
        });
        column->addWidget(all, 0, Qt::AlignLeft);
    }
    return box;
}

} // namespace wenlo
