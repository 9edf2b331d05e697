#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/MessageBoxes.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// A control that paints itself and draws no focus of its own.
class SelfPainted : public QAbstractButton
{
public:
    explicit SelfPainted(QWidget *parent) : QAbstractButton(parent)
    {
        setText(u"Row"_s);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(36);
    }

protected:
    void paintEvent(QPaintEvent *) override { }
};

QRgb rgb(const QColor &color)
{
    return color.rgb() & 0xFFFFFF;
}

QRgb pixel(const QImage &image, QPoint point)
{
    return image.pixel(point) & 0xFFFFFF;
}

// Puts the light or dark appearance back to light when it ends.
struct AppearanceScope {
    explicit AppearanceScope(Appearance appearance) { applyAppearance(appearance); }
    ~AppearanceScope() { applyAppearance(Appearance::light); }
};

// A button alone on a window of the palette's window colour, shown and
// grabbed with the window's device pixel ratio of one.
QImage grabbed(QAbstractButton &button)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(10, 10, 10, 10);
    button.setParent(&window);
    layout->addWidget(&button);
    window.show();
    QCoreApplication::processEvents();
    QImage image = button.grab().toImage();
    button.setParent(nullptr);
    return image;
}

// Saves `image` among the screenshots, to look at.
void saveShot(const QImage &image, const QString &name)
{
    QDir().mkpath(QStringLiteral(WENLO_SCREENSHOTS_DIR));
    image.save(QStringLiteral(WENLO_SCREENSHOTS_DIR "/") + name + QStringLiteral(".png"));
}

// WCAG's contrast ratio of two colours, from 1 to 21.
qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto channel = [](qreal value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    const qreal x = luminance(a);
    const qreal y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The points `at(d)` for the band a ring takes: 1 to 6 pixels off the
// edge (d from -6 to -1), or 0 to 5 pixels inside it.
QList<QPoint> band(bool outside, const std::function<QPoint(int)> &at)
{
    QList<QPoint> points;
    for (int d = outside ? -6 : 0; d < (outside ? 0 : 6); ++d)
        points.append(at(d));
    return points;
}

// The strongest contrast of any pixel in `rect` against the pixel most
// common there (the background): how far its text stands out.
qreal inkContrast(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    qreal best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor::fromRgb(it.key()), QColor::fromRgb(background)));
    return best;
}

// The share of pixels that are near white.
qreal nearWhiteShare(const QImage &image)
{
    qsizetype white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, y).lightnessF() > 0.85;
    return qreal(white) / (qreal(image.width()) * image.height());
}

// One control of each kind that takes focus.
QWidget *focusable(const QString &kind, QWidget *parent)
{
    if (kind == u"line edit")
        return new QLineEdit(u"Nordlys Shipping"_s, parent);
    if (kind == u"text edit") {
        auto *edit = new QTextEdit(parent);
        edit->setPlainText(u"Why this changed"_s);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(60);
        return edit;
    }
    if (kind == u"push button")
        return new QPushButton(u"Cancel"_s, parent);
    if (kind == u"prominent button")
        return new ToneButton(u"Publish"_s, ButtonTone::accent, parent);
    if (kind == u"accent button")
        return new AccentButton(u"Start"_s, parent);
    if (kind == u"destructive button")
        return new ToneButton(u"Delete"_s, ButtonTone::destructive, parent);
    if (kind == u"link button")
        return new TextLinkButton(u"Learn more"_s, parent);
    if (kind == u"flat button") {
        auto *button = new QPushButton(u"Dismiss"_s, parent);
        button->setFlat(true);
        return button;
    }
    if (kind == u"tool button") {
        auto *button = new QToolButton(parent);
        button->setText(u"Refresh"_s);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    }
    if (kind == u"list") {
        auto *list = new QListWidget(parent);
        list->addItems({u"One"_s, u"Two"_s});
        return list;
    }
    return new SelfPainted(parent);
}

// A control with a style sheet of its own, as the composer's buttons, the
// tool picker's search and the e-mail card's save button carry.
QWidget *styledControl(QStringView kind, QWidget *parent)
{
    if (kind == u"borderless tool button") {
        auto *button = new QToolButton(parent);
        button->setText(u"Attach"_s);
        button->setStyleSheet(u"QToolButton { border: none; }"_s);
        return button;
    }
    if (kind == u"transparent field") {
        auto *field = new QLineEdit(u"Search tools"_s, parent);
        field->setStyleSheet(u"QLineEdit { background: transparent; }"_s);
        // Neither window may draw a cursor in it.
        field->setFocusPolicy(Qt::NoFocus);
        return field;
    }
    auto *button = new QPushButton(u"Save draft"_s, parent);
    button->setEnabled(false);
    button->setStyleSheet(u"QPushButton { background: palette(link); color: white; padding: 3px 10px; }"
                          "QPushButton:disabled { background: palette(mid); color: palette(base); }"_s);
    return button;
}

// `kind` in a small window of its own, drawn.
struct StyledFrame {
    explicit StyledFrame(QStringView kind)
    {
        frame.resize(220, 48);
        (new QHBoxLayout(&frame))->addWidget(styledControl(kind, &frame));
        frame.show();
        test::settleEvents();
    }
    QImage drawn() { return frame.grab().toImage(); }
    QWidget frame;
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    void paletteIsTheBrandsInEveryAppearance_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << Appearance::light << false;
        QTest::newRow("dark") << Appearance::dark << true;
        // The platform the tests run on is light.
        QTest::newRow("system") << Appearance::system << false;
        QTemporaryDir folder;
        const QSettings nothing(folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        QTest::newRow("nothing stored") << storedAppearance(nothing) << false;
    }

    void paletteIsTheBrandsInEveryAppearance()
    {
        QFETCH(Appearance, appearance);
        QFETCH(bool, dark);
        AppearanceScope scope(appearance);
        QWidget window;
        const QPalette palette = window.palette();
        QCOMPARE(rgb(palette.color(QPalette::Window)), dark ? 0x141412u : 0xF3F2EEu);
        QCOMPARE(rgb(palette.color(QPalette::Base)), dark ? 0x1C1C19u : 0xFBFAF8u);
        QCOMPARE(rgb(palette.color(QPalette::Highlight)), dark ? 0xC04A5Du : 0x7A1F2Bu);
        QCOMPARE(isDark(palette), dark);
    }

    void buttonsTakeTheBrandsLook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        for (const char *kind : {"prominent", "bordered", "plain", "checked disclosure"})
            for (bool dark : {false, true})
                QTest::addRow("%s, %s", kind, dark ? "dark" : "light") << QString::fromLatin1(kind) << dark;
    }

    // Sampled inside the button, left of its title: a prominent button is the
    // accent, a bordered one the button colour, a plain one and a checked
    // borderless tool button (a section header, a disclosure row) nothing.
    void buttonsTakeTheBrandsLook()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        const QPalette palette = QApplication::palette();
        std::unique_ptr<QAbstractButton> button;
        QRgb expected = rgb(palette.color(QPalette::Window));
        if (kind == u"checked disclosure") {
            auto *tool = new QToolButton;
            tool->setText(QStringLiteral("Use a key instead"));
            tool->setAutoRaise(true);
            tool->setCheckable(true);
            tool->setChecked(true);
            button.reset(tool);
        } else {
            auto *push = new QPushButton(QStringLiteral("Copy again"));
            push->setDefault(kind == u"prominent");
            push->setFlat(kind == u"plain");
            button.reset(push);
            if (kind == u"prominent")
                expected = rgb(brandColor(BrandColor::accent, palette));
            else if (kind == u"bordered")
                expected = rgb(palette.color(QPalette::Button));
        }
        const QImage image = grabbed(*button);
        QCOMPARE(pixel(image, QPoint(4, image.height() / 2)), expected);
    }

    // The title keeps clear of the button's edges.
    void buttonTitleHasRoom_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << QStringLiteral("Copy");
        QTest::newRow("longer") << QStringLiteral("Copy again");
        QTest::newRow("Norwegian") << QStringLiteral("Kopier igjen");
    }

    void buttonTitleHasRoom()
    {
        QFETCH(QString, title);
        QPushButton button(title);
        const int room = button.sizeHint().width() - button.fontMetrics().horizontalAdvance(title);
        QVERIFY2(room >= 2 * 12, qPrintable(QString::number(room)));
    }

    // A scroll bar's thumb stands out from its track in both appearances.
    void scrollBarThumbStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void scrollBarThumbStandsOut()
    {
        QFETCH(bool, dark);
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        QScrollArea area;
        auto *tall = new QWidget;
        tall->setMinimumSize(100, 2000);
        area.setWidget(tall);
        area.resize(200, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar *bar = area.verticalScrollBar();
        QVERIFY(bar->isVisible());
        const QImage image = bar->grab().toImage();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.subControls = QStyle::SC_All;
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QVERIFY(thumb.isValid());
        const QColor onThumb = image.pixelColor(thumb.center());
        const QColor onTrack = image.pixelColor(thumb.center().x(), qMin(image.height() - 3, thumb.bottom() + 40));
        const qreal contrast = qAbs(onThumb.lightnessF() - onTrack.lightnessF());
        QVERIFY2(contrast > 0.12, qPrintable(u"thumb %1, track %2"_s.arg(onThumb.name(), onTrack.name())));
    }

    // Whatever takes focus shows one ring when the keyboard brought it
    // there, and the ring stands out from what it is drawn on: off the edge
    // with a gap for a control (a filled button, a link's text), just inside
    // the edge for a pane. Compared with the same window before Tab.
    void keyboardFocusShowsARingThatStandsOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("dark");
        const QList<std::pair<const char *, bool>> kinds {{"line edit", true}, {"text edit", true},
            {"push button", true}, {"prominent button", true}, {"accent button", true}, {"destructive button", true},
            {"link button", true}, {"flat button", true}, {"tool button", true}, {"own painting", true},
            {"list", false}};
        for (const auto &[kind, outside] : kinds)
            for (bool dark : {false, true})
                QTest::addRow("%s, %s", kind, dark ? "dark" : "light") << QString::fromLatin1(kind) << outside << dark;
    }

    void keyboardFocusShowsARingThatStandsOut()
    {
        QFETCH(QString, kind);
        QFETCH(bool, outside);
        QFETCH(bool, dark);
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(20);
        auto *start = new QLineEdit(&window);
        layout->addWidget(start);
        QWidget *target = focusable(kind, &window);
        layout->addWidget(target, 0, kind == u"list" || kind.contains(u"edit") ? Qt::Alignment() : Qt::AlignLeft);
        window.resize(320, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        start->setFocus();
        test::settleEvents();
        const QImage before = window.grab().toImage();
        QTest::keyClick(start, Qt::Key_Tab);
        QTRY_VERIFY(target->hasFocus());
        test::settleEvents();
        const QImage after = window.grab().toImage();
        const QString tone = dark ? u"dark"_s : u"light"_s;
        saveShot(after, QStringLiteral("focus-ring-%1-%2").arg(QString(kind).replace(u' ', u'-'), tone));

        const QRect shape(target->mapTo(&window, QPoint(0, 0)), target->size());
        const QPoint middle = shape.center();
        // Where the ring must show on each side: the band off the edge, or
        // the band just inside it.
        const QList<std::pair<QString, QList<QPoint>>> sides {
            {u"left"_s, band(outside, [&](int d) { return QPoint(shape.left() + d, middle.y()); })},
            {u"right"_s, band(outside, [&](int d) { return QPoint(shape.right() - d, middle.y()); })},
            {u"top"_s, band(outside, [&](int d) { return QPoint(middle.x(), shape.top() + d); })},
            {u"bottom"_s, band(outside, [&](int d) { return QPoint(middle.x(), shape.bottom() - d); })},
        };
        for (const auto &[side, points] : sides) {
            qreal best = 1;
            for (const QPoint point : points)
                best = std::max(best, contrast(after.pixelColor(point), before.pixelColor(point)));
            QVERIFY2(best >= 3.0, qPrintable(u"%1: the ring on the %2 stands out %3 to 1 from what it is drawn on"_s
                                                  .arg(kind, side)
                                                  .arg(best, 0, 'f', 2)));
        }
        if (!outside)
            return;
        // A gap between the control and its ring, and no second ring on the
        // control itself (a text field's caret aside).
        for (const QPoint gap : {QPoint(shape.left() - 1, middle.y()), QPoint(shape.right() + 1, middle.y()),
                 QPoint(middle.x(), shape.top() - 1), QPoint(middle.x(), shape.bottom() + 1)})
            QVERIFY2(before.pixelColor(gap) == after.pixelColor(gap), qPrintable(kind + u": no gap"_s));
        if (kind.contains(u"edit"))
            return;
        int changed = 0;
        for (int y = shape.top(); y <= shape.bottom(); ++y)
            for (int x = shape.left(); x <= shape.right(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        QVERIFY2(changed == 0, qPrintable(u"%1: %2 pixels of the control itself change"_s.arg(kind).arg(changed)));
    }

    // A click gives focus without a ring, even after the keyboard had moved
    // focus in that window: a list and the sidebar stay as they were.
    void aClickShowsNoRing()
    {
        AppearanceScope scope(Appearance::light);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *start = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        auto *list = new QListWidget(&window);
        list->addItems({u"One"_s, u"Two"_s});
        layout->addWidget(start);
        layout->addWidget(next);
        layout->addWidget(list);
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        // The ring lies over the list, drawn by the window.
        const auto shown = [&] {
            test::settleEvents();
            return window.grab().toImage().copy(list->geometry());
        };
        const QImage before = shown();
        // Below the rows, so that nothing but focus changes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            QPoint(list->viewport()->width() / 2, list->viewport()->height() - 10));
        QTRY_VERIFY(list->hasFocus());
        QVERIFY(shown() == before);
        // The keyboard brings it back.
        QTest::keyClick(list, Qt::Key_Backtab);
        QTRY_VERIFY(next->hasFocus());
        QTest::keyClick(next, Qt::Key_Tab);
        QTRY_VERIFY(list->hasFocus());
        QVERIFY(shown() != before);
    }

    void aClickOnTheSidebarShowsNoRing()
    {
        test::AppFixture f;
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        f.app->setSelection(SidebarItem::today());
        AppearanceScope scope(Appearance::dark);
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QVERIFY(QTest::qWaitForWindowActive(&library));
        SidebarView *sidebar = library.sidebar();
        // The row already chosen: a click on it changes nothing but focus.
        SidebarRow *today = nullptr;
        for (SidebarRow *row : sidebar->findChildren<SidebarRow *>())
            if (row->item() == SidebarItem::today())
                today = row;
        QVERIFY(today);
        // The keyboard moved focus in the window before.
        for (int step = 0; step < 6 && !library.window()->testAttribute(Qt::WA_KeyboardFocusChange); ++step)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &library, Qt::Key_Tab);
        QVERIFY(library.window()->testAttribute(Qt::WA_KeyboardFocusChange));
        if (sidebar->hasFocus())
            QTest::keyClick(sidebar, Qt::Key_Tab);
        QVERIFY(!sidebar->hasFocus());
        test::settleEvents();
        const QRect edge(sidebar->mapTo(&library, QPoint(0, 0)), sidebar->size());
        const QImage before = library.grab().toImage();
        QTest::mouseClick(today, Qt::LeftButton);
        QTRY_VERIFY(sidebar->hasFocus());
        test::settleEvents();
        const QImage after = library.grab().toImage();
        saveShot(after, QStringLiteral("focus-ring-sidebar-clicked-dark"));
        // The lower half of the sidebar's edges, below its rows.
        for (int y = edge.center().y(); y < edge.bottom() - 4; y += 3)
            for (const int x : {edge.left(), edge.left() + 2, edge.right() - 2, edge.right()})
                QVERIFY2(before.pixel(x, y) == after.pixel(x, y), qPrintable(u"a ring at %1, %2"_s.arg(x).arg(y)));
    }

    // A control with its own style sheet, made before the appearance
    // changed, draws as one made after it: the sheet kept the old palette,
    // dark text on the dark ground.
    void ownStyleSheetsFollowTheAppearance_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"borderless tool button", "transparent field", "disabled coloured button"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void ownStyleSheetsFollowTheAppearance()
    {
        QFETCH(QString, kind);
        StyledFrame switched(kind);
        for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
            applyAppearance(appearance);
            test::settleEvents();
            StyledFrame fresh(kind);
            const QString where = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
            QWidget *control = switched.frame.findChild<QWidget *>();
            QVERIFY2(switched.drawn() == fresh.drawn(),
                qPrintable(u"%1: drawn in %2"_s.arg(where, control->palette().color(control->foregroundRole()).name())));
        }
    }

    // Disabled text is dimmer than enabled text in both appearances: menu
    // items and a button's title.
    void disabledTextIsDimmed_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void disabledTextIsDimmed()
    {
        QFETCH(bool, dark);
        // As the application starts in one appearance and is switched.
        applyAppearance(dark ? Appearance::light : Appearance::dark);
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        QMenu menu;
        QAction *enabled = menu.addAction(u"Settings…"_s);
        QAction *disabled = menu.addAction(u"Show history"_s);
        disabled->setEnabled(false);
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        test::settleEvents();
        const QImage image = menu.grab().toImage();
        saveShot(image, QStringLiteral("menu-disabled-%1").arg(dark ? u"dark"_s : u"light"_s));
        const qreal shown = inkContrast(image, menu.actionGeometry(enabled));
        const qreal dimmed = inkContrast(image, menu.actionGeometry(disabled));
        QVERIFY2(dimmed < shown * 0.6, qPrintable(u"menu: enabled %1, disabled %2"_s.arg(shown).arg(dimmed)));
        menu.hide();

        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *on = new QPushButton(u"Publish"_s, &window);
        auto *off = new QPushButton(u"Publish"_s, &window);
        off->setEnabled(false);
        layout->addWidget(on);
        layout->addWidget(off);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage buttons = window.grab().toImage();
        const qreal onInk = inkContrast(buttons, on->geometry().adjusted(4, 4, -4, -4));
        const qreal offInk = inkContrast(buttons, off->geometry().adjusted(4, 4, -4, -4));
        QVERIFY2(offInk < onInk * 0.6, qPrintable(u"button: enabled %1, disabled %2"_s.arg(onInk).arg(offInk)));
    }

    // The illustrations take the colours of the appearance they are painted
    // in: no light tray or card on a dark page, also after a switch.
    void illustrationsFollowTheAppearance_data()
    {
        QTest::addColumn<Spot>("spot");
        for (const Spot spot : {Spot::done, Spot::flow, Spot::questions, Spot::shelter, Spot::leaving, Spot::welcome})
            QTest::newRow(qPrintable(wireName(spot).toString())) << spot;
    }

    void illustrationsFollowTheAppearance()
    {
        QFETCH(Spot, spot);
        AppearanceScope scope(Appearance::light);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *image = new SpotImage(spotImagePath(spot), &window);
        QVERIFY(image->isValid());
        layout->addWidget(image);
        window.resize(340, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal lightShare = nearWhiteShare(image->grab().toImage());
        applyAppearance(Appearance::dark);
        test::settleEvents();
        const QImage dark = image->grab().toImage();
        saveShot(dark, QStringLiteral("spot-%1-dark").arg(wireName(spot).toString()));
        const qreal darkShare = nearWhiteShare(dark);
        QVERIFY2(darkShare < 0.01, qPrintable(u"%1 % near white in dark (%2 % in light)"_s.arg(darkShare * 100).arg(lightShare * 100)));
    }

    // The knowledge page lies on the detail card, and the sidebar on the
    // same canvas as the card's backdrop, in both appearances.
    void knowledgePageLiesOnItsCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void knowledgePageLiesOnItsCard()
    {
        QFETCH(bool, dark);
        test::AppFixture f;
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        f.app->setSelection(SidebarItem::health());
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        LibraryView library(f.environment());
        library.resize(1180, 760);
        library.show();
        QTRY_VERIFY(library.page() && library.page()->objectName() == u"page-knowledge");
        test::settleEvents();
        const QImage image = library.grab().toImage();
        const QPalette palette = library.palette();
        const QRgb canvas = rgb(brandColor(BrandColor::canvas, palette));
        const QRgb surface = rgb(brandColor(BrandColor::surface, palette));
        // Near the card's bottom, below whatever the page shows.
        const QPoint page = library.page()->mapTo(&library, QPoint(library.page()->width() / 2, library.page()->height() - 30));
        QCOMPARE(pixel(image, page), surface);
        // Either side of the sidebar's edge.
        const int edge = library.sidebar()->geometry().right();
        QCOMPARE(pixel(image, QPoint(edge - 4, 740)), canvas);
        QCOMPARE(pixel(image, QPoint(edge + 4, 740)), canvas);
    }
};

WENLO_WIDGET_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
