#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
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

    // Whatever Tab reaches shows a ring in the accent: a flat button, a
    // borderless tool button, a list, and a control that paints itself.
    void tabShowsAFocusRing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        for (const char *kind : {"flat button", "tool button", "list", "own painting"})
            for (bool dark : {false, true})
                QTest::addRow("%s, %s", kind, dark ? "dark" : "light") << QString::fromLatin1(kind) << dark;
    }

    void tabShowsAFocusRing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        AppearanceScope scope(dark ? Appearance::dark : Appearance::light);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *start = new QLineEdit(&window);
        layout->addWidget(start);
        QWidget *target = nullptr;
        if (kind == u"flat button") {
            auto *button = new QPushButton(u"Dismiss"_s, &window);
            button->setFlat(true);
            target = button;
        } else if (kind == u"tool button") {
            auto *button = new QToolButton(&window);
            button->setText(u"Refresh"_s);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::TabFocus);
            target = button;
        } else if (kind == u"list") {
            auto *list = new QListWidget(&window);
            list->addItems({u"One"_s, u"Two"_s});
            target = list;
        } else {
            target = new SelfPainted(&window);
        }
        layout->addWidget(target);
        window.resize(300, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        start->setFocus();
        test::settleEvents();
        const QPoint edge = target->mapTo(&window, QPoint(1, target->height() / 2));
        const QColor before = window.grab().toImage().pixelColor(edge);
        QTest::keyClick(start, Qt::Key_Tab);
        QTRY_VERIFY(target->hasFocus());
        test::settleEvents();
        const QColor after = window.grab().toImage().pixelColor(edge);
        const QColor accent = brandColor(BrandColor::accent, window.palette());
        const auto distance = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        };
        QVERIFY2(distance(after, accent) < distance(before, accent) / 2,
            qPrintable(u"%1 before, %2 after"_s.arg(before.name(), after.name())));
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
