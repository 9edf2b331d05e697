/*
 * Draws one business object as a card and loads two objects as a pair. A card starts from a
 * summary, which gives its name link, and shows a spinner until it holds an object; setting an
 * object or a different type throws the card's body away and builds it anew from the source, value
 * and relation texts. The pair loader runs both requests together and reports them in a single
 * signal, with an empty side for one that failed. A newer load on the same loader makes the older
 * one's result void.
 */
#include "ObjectColumn.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int maxValueRows = 6;
constexpr int maxRelationLines = 3;

QLabel *plainLabel(const QString &text, TextStyle style, Foreground level, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Object data is shown as it is: without this, a value that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(style));
    label->setWordWrap(true);
    setForeground(label, level);
    return label;
}

// The server's groups, or groups counted from the relations when it sent none.
QList<BusinessRelationGroup> relationGroups(const BusinessObject &object)
{
    if (!object.relationGroups.isEmpty())
        return object.relationGroups;
    QList<BusinessRelationGroup> groups;
    for (const BusinessRelation &relation : object.relations) {
        // Kind and direction together make a group, so two outgoing relations and one incoming of
        // the same kind give totals of 2 and 1. Groups keep the order of first appearance, and the
        // name is that of the first relation.
        auto found = std::find_if(groups.begin(), groups.end(), [&](const BusinessRelationGroup &group) {
            return group.kind == relation.kind && group.isOutgoing == relation.isOutgoing;
        });
        if (found != groups.end()) {
            ++found->total;
            continue;
        }
        BusinessRelationGroup group;
        group.kind = relation.kind;
        group.name = relation.name;
        group.isOutgoing = relation.isOutgoing;
        group.total = 1;
        groups.append(group);
    }
    return groups;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

} // namespace

// Keeps the case when the first two characters equal their upper-case form: "VAT rate" stays,
// "Customer" becomes "customer". A single capital such as "X" stays too, and an empty noun comes
// back empty.
QString sentenceNoun(const QString &noun)
{
    const QString head = noun.left(2);
    return head == head.toUpper() ? noun : noun.toLower();
}

// MARK: ObjectColumn

ObjectColumn::ObjectColumn(Environment environment, BusinessObjectSummary summary, std::optional<BusinessType> type,
    bool showsType, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_summary(std::move(summary)), m_type(std::move(type)),
      m_showsType(showsType)
{
    setObjectName(QStringLiteral("objectColumn"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(10);

    auto *header = new QVBoxLayout;
    header->setSpacing(2);
    m_typeLabel = plainLabel({}, TextStyle::caption, Foreground::secondary, this);
    m_typeLabel->setObjectName(QStringLiteral("objectColumnType"));
    header->addWidget(m_typeLabel);
    m_name = new TextLinkButton(m_summary.displayName(), this);
    m_name->setObjectName(QStringLiteral("objectColumnName"));
    m_name->setFont(brandFont(TextStyle::headline));
    // A long name takes more lines in a narrow card, rather than being cut.
    m_name->setWordWrap(true);
    m_name->setToolTip(plainToolTip(m_summary.displayName()));
    header->addWidget(m_name, 0, Qt::AlignLeft);
    m_layout->addLayout(header);
    connect(m_name, &QAbstractButton::clicked, this, [this] {
        m_env.app->openObject(m_summary.id, m_summary.typeKey);
    });

    m_spinner = new Spinner(this);
    m_spinner->setObjectName(QStringLiteral("objectColumnLoading"));
    m_spinner->setFixedSize(16, 16);
    m_layout->addWidget(m_spinner, 0, Qt::AlignLeft);
    // The stretch has to remain the last item: rebuild puts the body just before it, which keeps
    // the content at the top of a tall card.
    m_layout->addStretch(1);
    rebuild();
}

void ObjectColumn::setObject(std::optional<BusinessObject> object)
{
    m_object = std::move(object);
    rebuild();
}

void ObjectColumn::setType(std::optional<BusinessType> type)
{
    if (type == m_type)
        return;
    m_type = std::move(type);
    rebuild();
}

QString ObjectColumn::sourcesLine(const BusinessObject &object)
{
    const QStringList systems = object.systems();
    return systems.isEmpty() ? QString() : QLocale().createSeparatedList(systems);
}

QList<ObjectColumn::ValueRow> ObjectColumn::valueRows(const BusinessObject &object, const BusinessType *type)
{
    QList<ValueRow> rows;
    const QLocale locale;
    for (const QString &key : object.valueKeys(type)) {
        // The card's heading already has the display name. Skipping the key ahead of the limit
        // check keeps it from using up a row: "name" and seven other keys give the first six
        // others.
        if (key == u"name")
            continue;
        if (rows.size() == maxValueRows)
            break;
        const std::optional<BusinessField> field = type ? type->field(key) : std::nullopt;
        QStringList texts;
        for (const BusinessValue &value : object.values.value(key))
            texts.append(value.displayText(locale));
        rows.append(ValueRow {key, field ? field->label : key, texts.join(u'\n')});
    }
    return rows;
}

QStringList ObjectColumn::relationLines(const BusinessObject &object, const AppModel &app)
{
    QStringList lines;
    const QLocale locale;
    for (const BusinessRelationGroup &group : relationGroups(object).mid(0, maxRelationLines)) {
        QString word;
        // The noun comes from the first listed relation of the group's kind and direction. With no
        // such relation, or an unknown type, the word stays empty and the line ends at the number.
        const auto other = std::find_if(object.relations.cbegin(), object.relations.cend(),
            [&](const BusinessRelation &r) { return r.kind == group.kind && r.isOutgoing == group.isOutgoing; });
        if (other != object.relations.cend()) {
            if (const std::optional<BusinessType> type = app.businessType(other->other.typeKey))
                word = sentenceNoun(group.total == 1 ? type->name : type->pluralName);
        }
        QString name = group.name;
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        // With the name "placed" and the type's names "Order" and "Orders", a total of 3 gives
        // "Placed 3 orders" and 1 gives "Placed 1 order". Trimming removes the joining space left
        // by an empty name or word.
        lines.append(trimmedBlanks(name + u' ' + locale.toString(group.total) + u' ' + word));
    }
    return lines;
}

void ObjectColumn::rebuild()
{
    m_typeLabel->setVisible(m_showsType && m_type);
    m_typeLabel->setText(m_type ? m_type->name : QString());
    m_spinner->setVisible(!m_object);
    delete m_body;
    // Cleared before the early return, or the next rebuild would delete the same widget twice.
    m_body = nullptr;
    if (!m_object)
        return;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("objectColumnBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    QLabel *sources = plainLabel(sourcesLine(*m_object), TextStyle::caption, Foreground::secondary, m_body);
    sources->setObjectName(QStringLiteral("objectColumnSources"));
    body->addWidget(sources);
    const BusinessType *type = m_type ? &*m_type : nullptr;
    for (const ValueRow &row : valueRows(*m_object, type)) {
        auto *pair = new QVBoxLayout;
        pair->setSpacing(1);
        QLabel *label = plainLabel(row.label, TextStyle::caption, Foreground::secondary, m_body);
        label->setObjectName(QStringLiteral("objectColumnLabel"));
        pair->addWidget(label);
        auto *values = new ClampedLabel(row.text, 3, m_body);
        values->setObjectName(QStringLiteral("objectColumnValues"));
        values->setFont(brandFont(TextStyle::callout));
        pair->addWidget(values);
        body->addLayout(pair);
    }
    for (const QString &line : relationLines(*m_object, *m_env.app)) {
        QLabel *relation = plainLabel(line, TextStyle::callout, Foreground::secondary, m_body);
        relation->setObjectName(QStringLiteral("objectColumnRelation"));
        body->addWidget(relation);
    }
    // Header, spinner and stretch make a count of 3, so the body goes in at index 2, between
    // spinner and stretch.
    m_layout->insertWidget(m_layout->count() - 1, m_body);
}

void ObjectColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 10, palette());
}

// MARK: ObjectPairLoad

namespace {

// One side's load; its failure gives none.
QCoro::Task<std::optional<BusinessObject>> loadOrNone(QPointer<AppModel> app, QUuid id)
{
    if (!app)
        co_return std::nullopt;
    // Turning a failure into an empty result here keeps it from ending the pair's coroutine, so
    // the other side still arrives.
    try {
        BusinessObject object = co_await app->loadObject(id);
        co_return object;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

ObjectPairLoad::ObjectPairLoad(AppModel *app, QObject *parent) : QObject(parent), m_app(app) {}

ObjectPairLoad::~ObjectPairLoad()
{
    if (m_task)
        m_task->cancel();
}

void ObjectPairLoad::load(QUuid first, QUuid second)
{
    if (m_task)
        m_task->cancel();
    // Numbers the loads: if load 1 is still running when load 2 starts, the member is 2 and the
    // first one's serial of 1 no longer matches, so its result is dropped.
    const quint64 serial = ++m_serial;
    const QPointer<ObjectPairLoad> self(this);
    const QPointer<AppModel> app(m_app);
    m_task = TaskHandle::start([self, app, first, second, serial](std::stop_token stop) -> QCoro::Task<> {
        // Both requests are under way before either is awaited.
        QCoro::Task<std::optional<BusinessObject>> firstLoad = loadOrNone(app, first);
        QCoro::Task<std::optional<BusinessObject>> secondLoad = loadOrNone(app, second);
        std::optional<BusinessObject> a = co_await std::move(firstLoad);
        std::optional<BusinessObject> b = co_await std::move(secondLoad);
        // The loader may have been destroyed during the awaits, so the guarded pointer is tested
        // before the serial is read through it.
        if (stop.stop_requested() || !self || self->m_serial != serial)
            co_return;
        Q_EMIT self->loaded(a, b);
    });
}

} // namespace wenlo
