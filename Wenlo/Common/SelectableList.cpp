#include "SelectableList.h"

#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/PlainText.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace wenlo {

// MARK: SelectableListBase

SelectableListBase::SelectableListBase(QWidget *list) : QObject(list)
{
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(this);
}

bool SelectableListBase::handleKey(QKeyEvent *event)
{
    if ((event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!step(event->key() == Qt::Key_Down ? 1 : -1))
        return false;
    event->accept();
    return true;
}

bool SelectableListBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

void SelectableListBase::scheduleOpening()
{
    const quint64 opening = ++m_openings;
    QTimer::singleShot(0, this, [this, opening] {
        if (opening == m_openings)
            open();
    });
}

// MARK: SelectableRow

namespace {

constexpr int rowInset = 8;
constexpr int rowGap = 1;

} // namespace

SelectableRow::SelectableRow(QUuid id, QWidget *content, QWidget *parent)
    : QAbstractButton(parent), m_id(id), m_content(content)
{
    setObjectName(QStringLiteral("selectableRow"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(rowInset, 0, rowInset, 0);
    content->setParent(this);
    // The row takes every click, also on the content's labels.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(content);
}

void SelectableRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

// The height of a row follows its width (heightForWidth). Its texts take
// any width, so the layout's own hints are for a row a few pixels wide, as
// tall as its wrapped words: a list would ask for far more room than its
// rows use. The hints stand for the width the row has, or a usual one.
QSize SelectableRow::sizeHint() const
{
    const QSize hint = layout()->sizeHint();
    if (!hasHeightForWidth())
        return hint;
    return {hint.width(), heightForWidth(width() > 0 ? width() : 320)};
}

QSize SelectableRow::minimumSizeHint() const
{
    const QSize minimum = layout()->minimumSize();
    return hasHeightForWidth() ? QSize(minimum.width(), 0) : minimum;
}

bool SelectableRow::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int SelectableRow::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

bool SelectableRow::event(QEvent *event)
{
    // The content takes no mouse events, so its own tooltips (a lock's, a
    // badge's) are looked up here: the innermost one under the pointer wins
    // over the row's.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QWidget *under = nullptr;
        for (QWidget *child : m_content->findChildren<QWidget *>()) {
            if (child->isVisibleTo(this) && !child->toolTip().isEmpty()
                && child->rect().contains(child->mapFrom(this, help->pos())))
                under = child;
        }
        if (under) {
            QToolTip::showText(help->globalPos(), under->toolTip(), under);
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void SelectableRow::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.07);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, fill);
}

// MARK: SelectableColumn

SelectableColumn::SelectableColumn(Read read, Write write, bool opensFirst, QWidget *parent)
    : QScrollArea(parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_body(new QWidget)
    , m_column(new QVBoxLayout(m_body))
    , m_empty(new QuietEmptyList({}, this))
{
    setObjectName(QStringLiteral("selectableColumn"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    m_column->setContentsMargins(8, 4, 8, 8);
    m_column->setSpacing(rowGap * 2);
    // The quiet text takes the room below the headers while there are no rows.
    m_empty->setParent(m_body);
    m_empty->hide();
    m_column->addWidget(m_empty, 1);
    m_column->addStretch(1);
    setWidget(m_body);
    m_list = new SelectableList<QUuid>(this, m_read, m_write, opensFirst);
}

void SelectableColumn::beginRows()
{
    // Out of sight at once: they are deleted only on a later turn.
    for (QWidget *child : std::as_const(m_children)) {
        child->hide();
        child->deleteLater();
    }
    m_children.clear();
    m_rows.clear();
    // Everything but the quiet text and the closing stretch goes.
    while (m_column->count() > 2)
        delete m_column->takeAt(0);
}

void SelectableColumn::addHeader(QWidget *header)
{
    header->setParent(m_body);
    m_column->insertWidget(m_column->count() - 2, header);
    m_children.append(header);
}

SelectableRow *SelectableColumn::addRow(QUuid id, QWidget *content, const QString &help)
{
    auto *row = new SelectableRow(id, content, m_body);
    row->setToolTip(plainToolTip(help));
    connect(row, &QAbstractButton::clicked, this, [this, id] {
        setFocus(Qt::MouseFocusReason);
        if (m_read() != id)
            m_write(id);
    });
    m_column->insertWidget(m_column->count() - 2, row);
    m_children.append(row);
    m_rows.append(row);
    return row;
}

void SelectableColumn::endRows()
{
    QList<QUuid> ids;
    ids.reserve(m_rows.size());
    for (const SelectableRow *row : std::as_const(m_rows))
        ids.append(row->rowID());
    m_list->setIds(std::move(ids));
    selectionChanged();
    placeEmpty();
}

void SelectableColumn::setEmptyText(const QString &text)
{
    m_empty->setText(text);
    placeEmpty();
}

SelectableRow *SelectableColumn::row(const QUuid &id) const
{
    for (SelectableRow *row : m_rows) {
        if (row->rowID() == id)
            return row;
    }
    return nullptr;
}

void SelectableColumn::selectionChanged()
{
    const std::optional<QUuid> selected = m_read();
    SelectableRow *shown = nullptr;
    for (SelectableRow *row : std::as_const(m_rows)) {
        // An id listed twice is marked once, at its first row.
        const bool on = selected && !shown && row->rowID() == *selected;
        row->setSelected(on);
        if (on)
            shown = row;
    }
    if (shown) {
        QPointer<SelectableRow> target = shown;
        // Once laid out, so the row's place is known.
        QTimer::singleShot(0, this, [this, target] {
            if (target)
                ensureWidgetVisible(target, 0, 0);
        });
    }
}

void SelectableColumn::keyPressEvent(QKeyEvent *event)
{
    // The arrows the list did not take (it has no rows) belong to the rest of
    // the window, not to the scroll area's scrolling.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void SelectableColumn::placeEmpty()
{
    const bool shows = m_rows.isEmpty() && !m_empty->text().isEmpty();
    m_empty->setVisible(shows);
    m_column->setStretch(m_column->count() - 1, shows ? 0 : 1);
}

} // namespace wenlo
