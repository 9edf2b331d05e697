#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Spinner.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMetaEnum>
#include <QScrollBar>
#include <QTest>

namespace wenlo::test {

void prepareWidgets()
{
    registerBrandFonts();
    setAnimationsEnabled(false);
    applyAppearance(Appearance::light);
    QFont font = brandFont(TextStyle::body);
    QApplication::setFont(font);
}

void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

EventCounter::EventCounter(QList<QEvent::Type> types) : m_types(std::move(types))
{
    qApp->installEventFilter(this);
}

EventCounter::~EventCounter()
{
    qApp->removeEventFilter(this);
}

QString EventCounter::report() const
{
    QStringList lines;
    for (const auto &[name, count] : m_byReceiver)
        lines.append(name + QStringLiteral(": ") + QString::number(count));
    return lines.join(u'\n');
}

bool EventCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_types.contains(event->type()))
        return false;
    ++m_total;
    QString name = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()))
        + QStringLiteral(" to ") + QString::fromLatin1(watched->metaObject()->className());
    for (QObject *at = watched; at; at = at->parent()) {
        if (!at->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + at->objectName();
            break;
        }
    }
    ++m_byReceiver[name];
    return false;
}

namespace {

// The scroll area whose viewport `widget` is, if any.
const QAbstractScrollArea *scrolledBy(const QWidget *widget)
{
    const auto *area = widget ? qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget ? area : nullptr;
}

QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QStringLiteral(" \"") + widget->objectName() + u'"';
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        name += QStringLiteral(" \"") + label->text().left(40) + u'"';
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"") + button->text().left(40) + u'"';
    const QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    return name + QStringLiteral(" (%1,%2 %3x%4)").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
}

// The height of `label` its parents leave in view; a scrolled content counts
// whole, since scrolling shows the rest.
int shownHeight(const QLabel &label)
{
    QRect shown = label.rect();
    QPoint offset;
    const QWidget *child = &label;
    for (const QWidget *parent = label.parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        if (scrolledBy(parent))
            break;
        offset += child->pos();
        shown &= parent->rect().translated(-offset);
    }
    return shown.height();
}

void findCutLabels(const QWidget &window, QStringList &faults)
{
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->wordWrap() || !label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->heightForWidth(label->width());
        const int shown = shownHeight(*label);
        if (shown < needed)
            faults.append(QStringLiteral("%1 is cut: %2 of %3 high at %4 wide")
                              .arg(describe(label))
                              .arg(shown)
                              .arg(needed)
                              .arg(label->width()));
    }
}

void findOverflows(const QWidget &window, QStringList &faults)
{
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        const QWidget *parent = widget->parentWidget();
        if (widget->isWindow() || !widget->isVisible() || !parent || widget->width() <= 0 || widget->height() <= 0)
            continue;
        int edge = parent->width();
        if (const QAbstractScrollArea *area = scrolledBy(parent)) {
            // A scrolled content may run past the viewport where it can be
            // scrolled to; its position then says how far it is scrolled.
            if (area->horizontalScrollBar()->isVisible())
                continue;
            edge -= widget->x() < 0 ? widget->x() : 0;
        }
        // Out of its parent's sight altogether (an item view leaves the
        // index widgets it has scrolled away as they were): nothing shows.
        if (!widget->geometry().intersects(parent->rect()))
            continue;
        if (widget->geometry().right() >= edge)
            faults.append(QStringLiteral("%1 runs %2 past the right edge of %3")
                              .arg(describe(widget))
                              .arg(widget->geometry().right() + 1 - edge)
                              .arg(describe(parent)));
    }
}

// A label showing part of a text with an ellipsis when the whole would fit:
// on one line, whose tooltip holds the whole, the whole fits the label's
// width; wrapped (a clamped label holds the whole itself), the whole takes no
// more lines at the label's width than the part shown.
void findNeedlessElisions(const QWidget &window, QStringList &faults)
{
    const QChar ellipsis(0x2026);
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->textFormat() == Qt::RichText)
            continue;
        const QString shown = label->text();
        const qsizetype at = shown.lastIndexOf(ellipsis);
        const auto *clamped = qobject_cast<const ClampedLabel *>(label);
        const QString whole = clamped ? clamped->fullText() : label->toolTip();
        if (at < 0 || whole.size() <= shown.size() || (shown.contains(u'\n') && !label->wordWrap()))
            continue;
        const QString before = shown.left(at);
        const QString after = shown.mid(at + 1);
        if (before.isEmpty() && after.isEmpty())
            continue;
        if (!whole.startsWith(before) || !whole.endsWith(after))
            continue;
        const int room = label->contentsRect().width() - 2 * qMax(0, label->margin());
        if (label->wordWrap()) {
            const auto height = [&](const QString &text) {
                return label->fontMetrics().boundingRect(QRect(0, 0, room, QWIDGETSIZE_MAX), Qt::TextWordWrap, text).height();
            };
            const int needed = height(whole);
            const int used = height(shown);
            if (needed <= used)
                faults.append(QStringLiteral("%1 is cut though \"%2\" fits: %3 of %4 high at %5 wide")
                                  .arg(describe(label), whole.left(60))
                                  .arg(needed)
                                  .arg(used)
                                  .arg(room));
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(whole);
        if (needed <= room)
            faults.append(QStringLiteral("%1 is cut though \"%2\" fits: %3 of %4 wide")
                              .arg(describe(label), whole.left(60))
                              .arg(needed)
                              .arg(room));
    }
}

// A scroll bar shown where there is nothing to scroll: an empty track
// beside the content.
void findIdleScrollBars(const QWidget &window, QStringList &faults)
{
    for (const QScrollBar *bar : window.findChildren<QScrollBar *>()) {
        if (bar->isVisible() && bar->width() > 0 && bar->height() > 0 && bar->maximum() == bar->minimum())
            faults.append(QStringLiteral("%1 shows a scroll bar with nothing to scroll").arg(describe(bar->parentWidget())));
    }
}

} // namespace

QStringList visibleFaults(const QWidget &window)
{
    QStringList faults;
    findCutLabels(window, faults);
    findOverflows(window, faults);
    findNeedlessElisions(window, faults);
    findIdleScrollBars(window, faults);
    return faults;
}

namespace {

// Something else of its parent's stands beside `widget`, on its line.
bool sharesItsLine(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    if (!parent)
        return false;
    const QRect line = widget.geometry();
    for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != &widget && other->isVisible() && !other->isWindow() && other->y() <= line.bottom()
            && other->geometry().bottom() >= line.top())
            return true;
    }
    return false;
}

// A text link draws its text shortened by itself, where it must: beside
// other things on its line. On a line of its own it could take more lines;
// wrapping, it is cut when shorter than its lines.
void findCutLink(const TextLinkButton &link, QStringList &faults)
{
    if (link.wordWrap()) {
        const int needed = link.heightForWidth(link.width());
        if (link.height() < needed)
            faults.append(QStringLiteral("%1 is cut: %2 of %3 high at %4 wide")
                              .arg(describe(&link))
                              .arg(link.height())
                              .arg(needed)
                              .arg(link.width()));
        return;
    }
    const int asked = link.sizeHint().width();
    if (link.width() < asked && !sharesItsLine(link))
        faults.append(QStringLiteral("%1 is cut on a line of its own, where it could wrap: %2 of %3 wide")
                          .arg(describe(&link))
                          .arg(link.width())
                          .arg(asked));
}

} // namespace

QStringList cutButtons(const QWidget &window)
{
    QStringList faults;
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        if (const auto *link = qobject_cast<const TextLinkButton *>(button)) {
            findCutLink(*link, faults);
            continue;
        }
        // A text that ends in an ellipsis ("Sign in…") is whole: narrower
        // than asked, it is cut like any other.
        const int asked = button->sizeHint().width();
        if (button->width() < asked)
            faults.append(QStringLiteral("%1 is cut: %2 of %3 wide")
                              .arg(describe(button))
                              .arg(button->width())
                              .arg(asked));
    }
    return faults;
}

QString screenshot(QWidget &widget, const QString &name, QSize size)
{
    if (size.isValid())
        widget.resize(size);
    widget.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Layouts settle from the labels up, one level per turn of the loop;
    // what is still wrong after a second is reported below.
    static_cast<void>(QTest::qWaitFor([&] { return visibleFaults(widget).isEmpty(); }, 1000));
    const QString folder = QStringLiteral(WENLO_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    widget.grab().save(path);
    const QStringList faults = visibleFaults(widget);
    QTest::qVerify(faults.isEmpty(), "visibleFaults(widget).isEmpty()",
        qPrintable(QStringLiteral("%1 (%2x%3):\n  %4")
                       .arg(name)
                       .arg(widget.width())
                       .arg(widget.height())
                       .arg(faults.join(QStringLiteral("\n  ")))),
        __FILE__, __LINE__);
    return path;
}

int drawnLines(QWidget &widget, int x, int inset)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The colour most of the column has is the widget's own; every run of
    // another colour is a line across it.
    QHash<QRgb, int> counts;
    for (int y = inset; y < image.height() - inset; ++y)
        ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    int lines = 0;
    bool inLine = false;
    for (int y = inset; y < image.height() - inset; ++y) {
        const bool other = image.pixel(x, y) != ground;
        if (other && !inLine)
            ++lines;
        inLine = other;
    }
    return lines;
}

bool asksForFixedPitch(const QFont &font)
{
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return font.fixedPitch() || font.styleHint() == QFont::TypeWriter || font.styleHint() == QFont::Monospace
        || font.families().contains(fixed) || font.family() == fixed;
}

} // namespace wenlo::test

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace wenlo::test {

void clickWhenOpen(QMenu *menu, const QString &item)
{
    // Not a child of the menu: the click may delete the menu.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, menu = QPointer<QMenu>(menu), item] {
        if (menu && !menu->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (!menu)
            return;
        const QList<QAction *> actions = menu->actions();
        const auto action = std::find_if(actions.cbegin(), actions.cend(),
            [&](const QAction *a) { return a->objectName() == item || a->text() == item; });
        if (action == actions.cend()) {
            qWarning("No item %s in the menu", qPrintable(item));
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*action).center());
        // Qt's menu goes on using itself after the item has run; a release
        // build crashes later, an address-sanitized one not at all.
        if (!menu)
            QTest::qFail("The menu was deleted while it handled the click", __FILE__, __LINE__);
    });
    poll->start();
}

} // namespace wenlo::test
