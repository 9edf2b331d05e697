/*
 * Shows a list that is fetched asynchronously and redrawn whole. The constructor and each change
 * of the model's business revision start a load, which stores its result, rebuilds the rows and
 * then emits loaded. An unlink that succeeds edits the stored list itself and rebuilds without
 * waiting for a load. Both paths can outlast the widget, so they hold it through a QPointer and
 * test it after each wait.
 */
#include "Metrics/EntryObjectsSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/MenuPlacement.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace wenlo {

namespace {

constexpr int symbolGap = 5;

// A link to an object: its type's symbol, then its name, both in the link's
// colour.
class ObjectLinkButton final : public TextLinkButton
{
public:
    ObjectLinkButton(const QString &name, const QString &symbol, QWidget *parent)
        : TextLinkButton(name, parent), m_symbol(symbol)
    {
    }
    QString symbol() const { return m_symbol; }

    // With a font height of 18 the symbol's side is 16, so a text 60 wide asks for 16 + 5 + 60 =
    // 81.
    QSize sizeHint() const override
    {
        const QSize text = TextLinkButton::sizeHint();
        return {symbolSide() + symbolGap + text.width(), qMax(text.height(), symbolSide())};
    }
    // The text is painted without eliding, so a layout must not squeeze the button below its full
    // width.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces the base class's painting entirely. The alphas are set, not multiplied: a disabled
    // button has 0.4 even if it is also down.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor color = brandColor(BrandColor::accent, palette());
        if (isDown())
            color.setAlphaF(0.6);
        if (!isEnabled())
            color.setAlphaF(0.4);
        const int side = symbolSide();
        const QRect symbolRect(0, (height() - side) / 2, side, side);
        symbolIcon(m_symbol, color).paint(&painter, symbolRect);
        painter.setPen(color);
        painter.setFont(font());
        const QRect textRect = rect().adjusted(side + symbolGap, 0, 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

private:
    // As tall as a capital and its descender: the symbol sits on the text's line.
    int symbolSide() const { return fontMetrics().height() - 2; }

    QString m_symbol;
};

} // namespace

EntryObjectsSection::EntryObjectsSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
{
    setObjectName(QStringLiteral("entryObjectsSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    auto *heading = new QLabel(AppText::tr("In your systems"), this);
    heading->setObjectName(QStringLiteral("entryObjectsHeading"));
    heading->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(heading, Foreground::secondary);
    m_column->addWidget(heading);
    // Runs once on the empty list, so the section is hidden while the first load is under way.
    rebuild();
    if (m_env.app)
        connect(m_env.app, &AppModel::businessRevisionChanged, this, &EntryObjectsSection::load);
    load();
}

EntryObjectsSection::~EntryObjectsSection() = default;

// No model or no account counts as no permission.
bool EntryObjectsSection::canUnlink() const
{
    const std::optional<Account> account = m_env.app ? m_env.app->account() : std::nullopt;
    return account && account->role != Role::viewer;
}

// Each load takes a new number, and only the latest may write. If load 1 answers after load 2 has
// begun, 1 no longer equals 2, and its result is dropped without a signal.
void EntryObjectsSection::load()
{
    const quint64 generation = ++m_generation;
    // The lambda captures nothing and gets all it needs as parameters: those are copied into the
    // coroutine's frame, while captures would die with the lambda when load returns.
    auto run = [](QPointer<EntryObjectsSection> self, quint64 generation, QPointer<AppModel> app,
                   QUuid id) -> QCoro::Task<> {
        QList<BusinessObjectSummary> objects;
        try {
            if (app)
                objects = co_await app->loadEntryObjects(id);
        } catch (...) {
            // Unloadable objects are the same as none: the section stays away.
            objects.clear();
        }
        if (!self || self->m_generation != generation)
            co_return;
        // The signal comes last, so a listener finds both the list and the rows up to date.
        self->m_objects = std::move(objects);
        self->rebuild();
        Q_EMIT self->loaded();
    };
    run(QPointer<EntryObjectsSection>(this), generation, QPointer<AppModel>(m_env.app), m_entity.id);
}

void EntryObjectsSection::unlink(const BusinessObjectSummary &object)
{
    if (!m_env.app)
        return;
    const QPointer<EntryObjectsSection> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid entityID = m_entity.id;
    // Copied before the wait, since the reference passed in need not live until the answer comes.
    const QUuid objectID = object.id;
    m_env.app->perform([self, app, entityID, objectID]() -> QCoro::Task<> {
        if (!app)
            co_return;
        co_await app->unlinkObject(entityID, objectID);
        if (!self)
            co_return;
        // Reached only if the call before it did not throw; after a failure the row stays.
        self->m_objects.removeIf([&](const BusinessObjectSummary &o) { return o.id == objectID; });
        self->rebuild();
    });
}

void EntryObjectsSection::rebuild()
{
    // Takes the buttons, their connections and any open menu along, all being children of this
    // widget or of its buttons. On the first call the pointer is null, which delete accepts.
    delete m_rows;
    m_rows = new QWidget(this);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const BusinessObjectSummary &object : std::as_const(m_objects)) {
        // A type the model does not know, or a missing model, falls back to the cube.
        const std::optional<BusinessType> type = m_env.app ? m_env.app->businessType(object.typeKey) : std::nullopt;
        const QString symbol = type ? type->symbol : QStringLiteral("cube");
        auto *button = new ObjectLinkButton(object.displayName(), symbol, m_rows);
        button->setObjectName(QStringLiteral("entryObject"));
        button->setProperty("symbol", symbol);
        const QPointer<AppModel> app(m_env.app);
        connect(button, &QAbstractButton::clicked, this, [app, object] {
            if (app)
                app->openObject(object.id, object.typeKey);
        });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The role is asked when the menu is requested, so a change of role counts without a
        // rebuild.
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, object](const QPoint &at) {
            if (!canUnlink())
                return;
            // Not run in a loop of its own: a rebuild meanwhile deletes the
            // row, and the menu with it.
            auto *menu = new QMenu(button);
            menu->setObjectName(QStringLiteral("unlinkMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction *action = menu->addAction(symbolIcon(QStringLiteral("link.badge.minus")), AppText::tr("Unlink"));
            action->setObjectName(QStringLiteral("unlinkObject"));
            onMenuAction(action, this, [this, object] { unlink(object); });
            menu->popup(button->mapToGlobal(at));
        });
        rows->addWidget(button, 0, Qt::AlignLeft);
    }
    m_column->addWidget(m_rows);
    // Hides the heading too, as it belongs to the same widget.
    setVisible(!m_objects.isEmpty());
}

} // namespace wenlo
