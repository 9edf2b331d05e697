/*
 * Folds a group of conversation items into one clickable line and, when opened, a column of views
 * beneath it. setSteps stores the incoming group and setExpanded the open state; both end in
 * refresh, which redraws the line from those fields and then has syncList match the views to
 * m_items. Views exist only while the row is expanded and are kept in m_views by item id, so a
 * step keeps its widget from one update to the next.
 */
#include "StepsRow.h"

#include "Cards.h"
#include "ItemView.h"
#include "Messages.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A flat button whose whole line takes the click.
class HeaderButton : public QAbstractButton
{
public:
    explicit HeaderButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The vertical policy is Fixed, so this is the height the line gets. Until StepsRow installs
    // the layout the size is invalid.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    // QAbstractButton leaves painting to its subclasses. Nothing is needed here because the child
    // widgets draw the whole line.
    void paintEvent(QPaintEvent *) override { }
};

} // namespace

StepsRow::StepsRow(ConversationContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_header(new HeaderButton(this))
    , m_spinner(new MiniSpinner(12, m_header))
    , m_symbol(new QLabel(m_header))
    , m_text(new QLabel(m_header))
    , m_hint(makeStopHint(m_header))
    , m_chevron(new QLabel(m_header))
    , m_list(new QWidget(this))
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("stepsRow"));
    m_header->setObjectName(QStringLiteral("stepsHeader"));
    m_header->setFont(brandFont(TextStyle::callout));
    m_text->setObjectName(QStringLiteral("stepsText"));
    // Step text is shown as written; with the label's automatic format, text that looks like
    // markup would be rendered.
    m_text->setTextFormat(Qt::PlainText);
    setForeground(m_text, Foreground::secondary);
    auto *line = new QHBoxLayout(m_header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(m_spinner);
    line->addWidget(m_symbol);
    line->addWidget(m_text);
    line->addWidget(m_hint);
    line->addWidget(m_chevron);
    line->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_header);
    m_listLayout->setContentsMargins(18, 0, 0, 0);
    m_listLayout->setSpacing(8);
    column->addWidget(m_list);
    m_list->setVisible(false);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

void StepsRow::setSteps(const QList<ConversationItem> &items, bool working, bool stoppable)
{
    // Without m_shown, a first call with an empty, idle group would equal the default fields and
    // return before the header was ever drawn.
    if (m_shown && items == m_items && working == m_working && stoppable == m_stoppable)
        return;
    m_shown = true;
    m_items = items;
    m_working = working;
    m_stoppable = stoppable;
    refresh();
}

// Only Activity items count, so remarks in the group change neither number. A single step gives
// its own sentence, with the failure part added if it failed.
QString StepsRow::summary(const QList<ConversationItem> &items)
{
    QList<const ConversationItemKind::Activity *> steps;
    for (const ConversationItem &item : items) {
        if (const auto *activity = item.kind.asActivity())
            steps.append(activity);
    }
    int failed = 0;
    for (const auto *step : steps)
        failed += step->failed ? 1 : 0;
    const QString count = steps.size() == 1 ? steps.first()->text : AppText::tr("Checked %1 things").arg(steps.size());
    return failed > 0 ? AppText::tr("%1 · %2 didn't work").arg(count).arg(failed) : count;
}

QString StepsRow::headerText() const
{
    return m_text->text();
}

QString StepsRow::headerSymbol() const
{
    // The name is kept as a property because a pixmap cannot tell which symbol it came from. It is
    // empty while the group is working.
    return m_symbol->property("symbol").toString();
}

void StepsRow::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refresh();
}

QList<ItemView *> StepsRow::itemViews() const
{
    // Only direct children are taken, so a view nested inside a step is left out. They come in
    // child order, which need not be the order of m_items.
    return m_list->findChildren<ItemView *>(QString(), Qt::FindDirectChildrenOnly);
}

void StepsRow::refresh()
{
    m_spinner->setVisible(m_working);
    m_hint->setVisible(m_working && m_stoppable);
    m_symbol->setVisible(!m_working);
    if (m_working) {
        // The latest activity names the work in progress; a remark after it does not replace it.
        QString last;
        for (const ConversationItem &item : std::as_const(m_items)) {
            if (const auto *activity = item.kind.asActivity())
                last = activity->text;
        }
        m_text->setText(last.isEmpty() ? AppText::tr("Working…") : last);
        m_symbol->setProperty("symbol", QString());
    } else {
        bool failed = false;
        for (const ConversationItem &item : std::as_const(m_items)) {
            if (const auto *activity = item.kind.asActivity())
                failed = failed || activity->failed;
        }
        const QString symbol = failed ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark.circle");
        m_symbol->setProperty("symbol", symbol);
        m_symbol->setPixmap(symbolIcon(symbol, foreground(Foreground::secondary, palette())).pixmap(14, 14));
        m_text->setText(summary(m_items));
    }
    const QPixmap chevron = symbolIcon(QStringLiteral("chevron.right"), foreground(Foreground::secondary, palette()))
                                .pixmap(10, 10);
    // The symbol points right, and a quarter turn clockwise makes it point down for the open
    // state.
    m_chevron->setPixmap(m_expanded ? chevron.transformed(QTransform().rotate(90)) : chevron);
    m_header->setToolTip(m_expanded ? AppText::tr("Hide the steps") : AppText::tr("Show each step"));
    syncList();
}

void StepsRow::syncList()
{
    m_list->setVisible(m_expanded);
    if (!m_expanded) {
        // Closing destroys the views, so the hash must be emptied with them or it would hold
        // dangling pointers. Opening again builds them afresh from m_items.
        qDeleteAll(m_views);
        m_views.clear();
        return;
    }
    // Views keyed by item id: an unchanged step is left alone as others join.
    QSet<QUuid> present;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const ConversationItem &item = m_items[i];
        present.insert(item.id);
        ItemView *view = m_views.value(item.id);
        if (!view) {
            view = new ItemView(m_context, item, m_list);
            m_views.insert(item.id, view);
        } else {
            view->setItem(item);
        }
        // Positions before i are already settled. With B shown at 0 and A arriving ahead of it, A
        // is not in the layout yet, goes in at 0 and pushes B to 1, where the next turn finds it
        // in place.
        if (m_listLayout->indexOf(view) != int(i)) {
            m_listLayout->removeWidget(view);
            m_listLayout->insertWidget(int(i), view);
        }
    }
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (!present.contains(it.key())) {
            delete it.value();
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace wenlo
