/*
 * Builds the text and symbol widgets of Today's item rows and runs guarded requests, one per item.
 * The two functions return widgets owned by the given parent, and the caller places them in a
 * layout. ItemRequests::start() blocks an id, tells listeners and hands the model a coroutine; a
 * failure lifts the block and signals again, while a success leaves it in place.
 */
#include "Today/TodayRows.h"

#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

QWidget *itemTextBlock(const QString &title, const QString &detail, int titleLines, int detailLines,
                       QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *titleLabel = new ClampedLabel(title, titleLines, block);
    titleLabel->setObjectName(QStringLiteral("itemTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    column->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        QLabel *detailLabel = nullptr;
        // A count of 0 takes a plain wrapping label, which grows with its text.
        if (detailLines > 0) {
            detailLabel = new ClampedLabel(detail, detailLines, block);
        } else {
            detailLabel = new QLabel(detail, block);
            detailLabel->setWordWrap(true);
        }
        detailLabel->setObjectName(QStringLiteral("itemDetail"));
        detailLabel->setTextFormat(Qt::PlainText);
        detailLabel->setFont(brandFont(TextStyle::callout));
        setForeground(detailLabel, Foreground::secondary);
        column->addWidget(detailLabel);
    }
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return block;
}

QLabel *itemSymbol(const QString &symbol, QWidget *parent, const std::optional<QColor> &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("itemSymbol"));
    label->setProperty("symbol", symbol);
    if (color)
        label->setPixmap(symbolIcon(symbol, *color).pixmap(14, 14));
    else
        setToneSymbol(label, symbol, 14);
    label->setFixedWidth(18);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

ItemRequests::ItemRequests(AppModel *app, Operation operation, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_operation(std::move(operation))
{
}

bool ItemRequests::start(const QUuid &id)
{
    if (!m_app || m_blocked.contains(id))
        return false;
    // Blocked before the signal, so a listener that asks isBlocked() gets the new state, and
    // before the request, so a second press is refused at once.
    m_blocked.insert(id);
    Q_EMIT blockedChanged(id);
    // The request belongs to the model: it ends even when this view has gone.
    const QPointer<ItemRequests> self(this);
    const QPointer<AppModel> app(m_app);
    // A copy, because the request may run after this object and its m_operation have gone.
    Operation operation = m_operation;
    std::function<QCoro::Task<>()> request = [self, app, operation, id]() -> QCoro::Task<> {
        try {
            if (app)
                co_await operation(*app, id);
        } catch (...) {
            if (self) {
                self->m_blocked.remove(id);
                Q_EMIT self->blockedChanged(id);
            }
            // Passed on after the item is freed, so whoever awaits the request still learns that
            // it failed.
            throw;
        }
    };
    m_app->perform(std::move(request));
    return true;
}

} // namespace wenlo
