/*
 * Builds a page from one entity and its optional type, and adds a line about the vision or mission
 * once that has been loaded. The constructor lays out the text, the fact card and the remaining
 * fields once, from copies it keeps; only the direction line is replaced later. The first show and
 * the model's signals go through reloadIfNeeded(), which starts load() when loadKey() has changed;
 * load() gets both entries in a coroutine and hands the result to showDirection(). A generation
 * number ties each answer to the request that is still current, so older answers are dropped.
 */
#include "Entries/CompanyProfileView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Symbols.h"
#include "Entries/DocumentField.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace wenlo {

namespace {

// Both members are views onto string literals, which live as long as the program, so the table
// below needs no copies.
struct FactKey
{
    QStringView key;
    QStringView symbol;
};

// The order here is the order of the card's rows. A key in this table is also kept out of
// otherFields(), so adding one moves that field from the list below the card onto the card.
constexpr std::array profileFacts {
    FactKey {u"industry", u"building.2"},
    FactKey {u"business_model", u"person.2"},
    FactKey {u"offering", u"shippingbox"},
    FactKey {u"team_size", u"person.3"},
    FactKey {u"markets", u"globe.europe.africa"},
    FactKey {u"sales_channels", u"cart"},
};

constexpr QStringView whatWeDoKey = u"what_we_do";

bool isFactKey(const QString &key)
{
    return std::any_of(profileFacts.begin(), profileFacts.end(), [&](const FactKey &f) { return f.key == key; });
}

// No model and no account both give nullopt, so reloadIfNeeded() sees no change between those two
// states.
std::optional<QUuid> workspaceOf(const AppModel *app)
{
    const std::optional<Account> account = app ? app->account() : std::nullopt;
    return account ? std::optional(account->workspace.id) : std::nullopt;
}

// The first page of one type's entries; a failed load counts as none.
QCoro::Task<std::optional<Entity>> firstEntryQuietly(QPointer<AppModel> app, QString typeKey)
{
    // The try spans the co_await, so a load that throws ends as nullopt and the other entry can
    // still be used. The parameters are taken by value because they must live in the coroutine's
    // frame while it is suspended.
    try {
        if (!app)
            co_return std::nullopt;
        QList<Entity> entries = co_await app->loadEntities(std::move(typeKey));
        if (entries.isEmpty())
            co_return std::nullopt;
        co_return entries.first();
    } catch (...) {
        co_return std::nullopt;
    }
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Markup characters in an entry's text are shown as typed, not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(brandFont(TextStyle::body));
    return label;
}

// A wrapped label whose line spacing is widened by `extra` pixels.
QLabel *displayLabel(const QString &text, qreal size, int extra, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(displayFont(size, QFont::Normal));
    // With a natural line spacing of 25 and an extra of 3, each line is 28 pixels high.
    const int height = QFontMetrics(label->font()).lineSpacing() + extra;
    // Escaping comes before the line breaks are put in, or the <br> tags would be escaped too:
    // "a\n<b" becomes "a<br>&lt;b". The text is filled in last, so a "%1" inside it is not taken
    // for a placeholder.
    label->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                       .arg(height)
                       .arg(text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    // The label's own text is HTML by now, so the accessible name is given the plain text.
    label->setAccessibleName(text);
    return label;
}

// The offer to write what the company does: a dashed outline around a plus
// and the invitation, in the accent.
class WhatWeDoInvitation : public QAbstractButton
{
public:
    explicit WhatWeDoInvitation(QWidget *parent)
        : QAbstractButton(parent)
    {
        const QString text = AppText::tr("Say what the company does, as you'd tell a new colleague");
        setObjectName(QStringLiteral("whatWeDoInvitation"));
        // The button holds the text as well, but paintEvent() draws only the outline; the child
        // label draws the words.
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        setAccentSymbol(icon, QStringLiteral("plus"), 16);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *label = plainLabel(text, this);
        setAccentForeground(label);
        row->addWidget(label, 1);
        // The labels cover most of the button and would otherwise be the target of the mouse
        // events meant for it.
        for (QLabel *part : {icon, label})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(brandColor(BrandColor::border, palette()), 1);
        // Dashes are measured in pen widths; at width 1 that is 5 pixels drawn and 4 left out.
        pen.setDashPattern({5, 4});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path, so the half pixel inset keeps the stroke inside
        // the widget: at a width of 200 the path runs from 0.5 to 199.5 and the stroke covers 0 to
        // 200.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// One fact of the card: symbol and label at a fixed width, then the value
// or, while it is missing, "Add".
QWidget *factRow(const CompanyProfileView::Fact &fact, const std::function<void()> &onAdd, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fact-") + fact.field.key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(16);

    auto *labelPart = new QWidget(row);
    // The same width in each row makes the values start at one left edge.
    labelPart->setFixedWidth(180);
    auto *labelRow = new QHBoxLayout(labelPart);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(8);
    auto *icon = new QLabel(labelPart);
    icon->setFixedWidth(22);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setToneSymbol(icon, fact.symbol, 15, Foreground::secondary);
    labelRow->addWidget(icon, 0, Qt::AlignTop);
    auto *label = plainLabel(fact.field.label, labelPart);
    label->setObjectName(QStringLiteral("factLabel"));
    setForeground(label, Foreground::secondary);
    labelRow->addWidget(label, 1, Qt::AlignTop);
    layout->addWidget(labelPart, 0, Qt::AlignTop);

    QWidget *value = nullptr;
    // A missing value ends the row here, with the link and a stretch that keeps it at the left of
    // the value column.
    if (!fact.value) {
        auto *add = new TextLinkButton(AppText::tr("Add"), row);
        add->setObjectName(QStringLiteral("factAdd"));
        add->setFont(brandFont(TextStyle::body));
        add->setCursor(Qt::PointingHandCursor);
        // The callback is copied into the connection, since the reference passed in may not
        // outlive this call.
        QObject::connect(add, &QAbstractButton::clicked, row, [onAdd] {
            if (onAdd)
                onAdd();
        });
        layout->addWidget(add, 0, Qt::AlignTop);
        layout->addStretch(1);
        return row;
    }
    // A list gets one label per item, so a long item wraps on its own and the gap separates items,
    // not lines. Other values become one label through valueText().
    if (const QStringList *items = fact.value->asList()) {
        value = new QWidget(row);
        auto *column = new QVBoxLayout(value);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        for (const QString &item : *items)
            column->addWidget(plainLabel(item, value));
    } else {
        value = plainLabel(CompanyProfileView::valueText(*fact.value), row);
    }
    value->setObjectName(QStringLiteral("factValue"));
    layout->addWidget(value, 1, Qt::AlignTop);
    return row;
}

} // namespace

// MARK: ProfileDirection

ProfileDirection::ProfileDirection(AppModel &app, Compass::Direction direction, QWidget *parent)
    : QAbstractButton(parent)
    , m_app(app)
    , m_direction(std::move(direction))
{
    setObjectName(QStringLiteral("profileDirection"));
    setCursor(Qt::PointingHandCursor);
    // Any type key other than "vision" is treated as the mission.
    setToolTip(m_direction.entry.typeKey == u"vision" ? AppText::tr("Open our vision") : AppText::tr("Open our mission"));
    setAccessibleName(m_direction.statement);
    auto *row = new QHBoxLayout(this);
    // The accent bar is painted in the first 3 pixels.
    row->setContentsMargins(3 + 16, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    auto *caption = new SectionLabel(ProfileDirection::caption(m_direction), this);
    caption->setObjectName(QStringLiteral("directionCaption"));
    column->addWidget(caption);
    auto *statement = displayLabel(m_direction.statement, 18, 4, this);
    statement->setObjectName(QStringLiteral("directionStatement"));
    column->addWidget(statement);
    row->addLayout(column, 1);
    // Clicks between and beside the lines reach the button.
    for (QWidget *part : {static_cast<QWidget *>(caption), static_cast<QWidget *>(statement)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::clicked, this, &ProfileDirection::open);
}

QString ProfileDirection::caption(const Compass::Direction &direction)
{
    // A horizon of "2030" gives "Where we're headed · 2030"; an empty one drops the dot as well.
    if (direction.horizon.isEmpty())
        return AppText::tr("Where we're headed");
    return AppText::tr("Where we're headed · %1").arg(direction.horizon);
}

void ProfileDirection::open()
{
    // The list first: choosing it would otherwise not keep the entry.
    m_app.setSelection(SidebarItem::type(m_direction.entry.typeKey));
    m_app.setSelectedEntityID(m_direction.entry.id);
}

void ProfileDirection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandColor(BrandColor::accent, palette()));
    // The radius is half the bar's width of 3, which makes its ends fully round.
    painter.drawRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
}

// MARK: CompanyProfileView

CompanyProfileView::CompanyProfileView(Environment environment, Entity entity, std::optional<EntityType> type,
    std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
    , m_type(std::move(type))
    , m_onEdit(std::move(onEdit))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("companyProfileView"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(32);
    // The invitation and each "Add" link share this action. It captures the page, which is the
    // ancestor of all of them, and does nothing when no edit callback was given.
    const auto edit = [this] {
        if (m_onEdit)
            m_onEdit();
    };

    if (const std::optional<QString> text = whatWeDo(m_entity)) {
        auto *label = displayLabel(*text, 21, 3, this);
        label->setObjectName(QStringLiteral("whatWeDo"));
        m_layout->addWidget(label);
    } else {
        auto *invitation = new WhatWeDoInvitation(this);
        connect(invitation, &QAbstractButton::clicked, this, edit);
        m_layout->addWidget(invitation);
    }

    auto *card = new CardView(12, this);
    card->setObjectName(QStringLiteral("factCard"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 4, 16, 4);
    rows->setSpacing(0);
    const QList<Fact> shown = facts(m_entity, m_type);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Dividers stand only between rows: three facts get two.
        if (i > 0) {
            QFrame *divider = makeDivider(card, QPalette::Mid);
            divider->setObjectName(QStringLiteral("factDivider"));
            rows->addWidget(divider);
        }
        rows->addWidget(factRow(shown[i], edit, card));
    }
    m_layout->addWidget(card);

    for (const FieldDefinition &field : otherFields(m_entity, m_type)) {
        // otherFields() lists only fields it found in the entity, so the lookup here cannot return
        // the end iterator that must not be dereferenced.
        auto *document = new DocumentField(m_env, field, *m_entity.fields.constFind(field.key), this);
        document->setObjectName(QStringLiteral("documentField-") + field.key);
        m_layout->addWidget(document);
    }

    // Room to spare goes below the parts, never into them.
    m_layout->addStretch(1);

    // Recorded before the signals are connected, so that the first one is compared with the
    // workspace the page was built for.
    m_workspace = workspaceOf(m_env.app);
    if (m_env.app) {
        connect(m_env.app, &AppModel::phaseChanged, this, &CompanyProfileView::reloadIfNeeded);
        connect(m_env.app, &AppModel::inboxChanged, this, &CompanyProfileView::reloadIfNeeded);
    }
}

QList<CompanyProfileView::Fact> CompanyProfileView::facts(const Entity &entity, const std::optional<EntityType> &type)
{
    QList<Fact> result;
    if (!type)
        return result;
    // Walking the table rather than the type's fields gives the fixed order; a fact the type does
    // not define gets no row.
    for (const FactKey &fact : profileFacts) {
        const auto field = std::find_if(type->fields.cbegin(), type->fields.cend(),
            [&](const FieldDefinition &f) { return f.key == fact.key; });
        if (field == type->fields.cend())
            continue;
        const auto value = entity.fields.constFind(field->key);
        // A filled fact is shown with its value, an empty essential one with "Add", and an empty
        // optional one not at all. With industry filled, team_size essential but empty and markets
        // optional and empty, the card has two rows.
        if (value != entity.fields.cend() && !value->isEmpty())
            result.append(Fact {*field, fact.symbol.toString(), *value});
        else if (field->isEssential)
            result.append(Fact {*field, fact.symbol.toString(), std::nullopt});
    }
    return result;
}

QList<FieldDefinition> CompanyProfileView::otherFields(const Entity &entity, const std::optional<EntityType> &type)
{
    QList<FieldDefinition> result;
    if (!type)
        return result;
    for (const FieldDefinition &field : type->fields) {
        if (field.key == whatWeDoKey || isFactKey(field.key))
            continue;
        // Unlike on the card, an empty field is left out here even when it is essential.
        const auto value = entity.fields.constFind(field.key);
        if (value != entity.fields.cend() && !value->isEmpty())
            result.append(field);
    }
    return result;
}

std::optional<QString> CompanyProfileView::whatWeDo(const Entity &entity)
{
    const auto value = entity.fields.constFind(whatWeDoKey.toString());
    if (value == entity.fields.cend())
        return std::nullopt;
    // Not trimmed: a text of spaces counts as written.
    const QString *text = value->asText();
    // A value of another kind has no text and counts as missing, so the page shows the invitation.
    if (!text || text->isEmpty())
        return std::nullopt;
    return *text;
}

QString CompanyProfileView::valueText(const FieldValue &value)
{
    if (const QString *text = value.asText())
        return *text;
    if (const double *number = value.asNumber())
        return format::decimal(*number, QLocale());
    if (const QStringList *items = value.asList())
        return items->join(u'\n');
    // Examples are reduced to their doText; a value of any remaining kind leaves this list empty.
    QStringList dos;
    if (const QList<Example> *examples = value.asExamples())
        for (const Example &example : *examples)
            dos.append(example.doText);
    return format::list(dos, QLocale());
}

QString CompanyProfileView::loadKey() const
{
    const std::optional<QUuid> workspace = workspaceOf(m_env.app);
    const qsizetype drafts = m_env.app ? m_env.app->inbox().size() : 0;
    // Three drafts give "<workspace>/<entity>-3". Without a workspace the key starts with the
    // slash, so it is never empty and always differs from the initial m_loadKey.
    return (workspace ? workspace->toString(QUuid::WithoutBraces) : QString()) + u'/'
        + m_entity.id.toString(QUuid::WithoutBraces) + u'-' + QString::number(drafts);
}

void CompanyProfileView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the call, because reloadIfNeeded() loads nothing until the page has started.
    // Later shows do not load again by themselves.
    m_started = true;
    reloadIfNeeded();
}

void CompanyProfileView::reloadIfNeeded()
{
    if (workspaceOf(m_env.app) != m_workspace) {
        // Another workspace: its profile is not this entry; show no direction
        // of the old one, and take no late answer.
        m_workspace = workspaceOf(m_env.app);
        // Raising the number makes the check in load() fail for a request still under way.
        ++m_generation;
        m_direction.reset();
        showDirection();
        m_loadKey = loadKey();
        return;
    }
    if (!m_started)
        return;
    const QString key = loadKey();
    if (key == m_loadKey)
        return;
    // Stored before the load ends, so a further signal with the same key does not start a second
    // one. A failed load is likewise not tried again until the key changes.
    m_loadKey = key;
    load();
}

void CompanyProfileView::load()
{
    // If request 1 is still waiting when a new draft starts request 2, m_generation is 2 when the
    // first answer arrives, and 1 != 2 discards it.
    const quint64 generation = ++m_generation;
    const QPointer<CompanyProfileView> self(this);
    const QPointer<AppModel> app(m_env.app);
    TaskHandle::start([self, app, generation](std::stop_token) -> QCoro::Task<> {
        // Started together, awaited in order.
        QCoro::Task<std::optional<Entity>> missions = firstEntryQuietly(app, QStringLiteral("mission"));
        QCoro::Task<std::optional<Entity>> visions = firstEntryQuietly(app, QStringLiteral("vision"));
        const std::optional<Entity> mission = co_await missions;
        const std::optional<Entity> vision = co_await visions;
        // The page may have been destroyed during the awaits, so self is tested before its members
        // are read. A dropped answer emits no loadEnded().
        if (!self || self->m_generation != generation)
            co_return;
        self->m_direction = Compass::directions(mission, vision);
        // Says that a load has ended, not that a direction was found: it is set even when both
        // entries are missing.
        self->m_loaded = true;
        self->showDirection();
        Q_EMIT self->loadEnded();
    });
}

void CompanyProfileView::showDirection()
{
    // The old line goes first in every case, so a result without a direction also clears it.
    delete m_line;
    m_line = nullptr;
    if (!m_direction || !m_env.app)
        return;
    m_line = new ProfileDirection(*m_env.app, *m_direction, this);
    // Index 0 is the text or its invitation, so index 1 places the line between that and the card.
    m_layout->insertWidget(1, m_line);
    // A child made after its parent is on screen starts hidden; showing it here makes it visible
    // before loadEnded() goes out.
    m_line->show();
}

} // namespace wenlo
