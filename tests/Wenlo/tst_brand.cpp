/*
 * Checks the Wenlo brand layer with Qt Test: fonts, colours, appearance, symbols, the application
 * style, and the widgets built from them. Table-driven slots take their rows from the slot of the
 * same name ending in _data, while the others set up their own widgets or images. The appearance
 * and the style belong to the whole application and outlive the slot that sets them, so slots that
 * turn the application dark end by turning it light again. Widget slots also take screenshots
 * through the shared test helpers.
 */
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Symbols.h"
#include "WenloKit/Guidance/Starters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace Qt::StringLiterals;

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot ending in _data is not run as a test: it fills the table, and its partner then runs once
// per row, so column names must match those given to QFETCH.
class TestBrand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontsRegisterOnceWithTheirFamilies()
    {
        const QStringList families = registerBrandFonts();
        QVERIFY(families.contains(QStringLiteral("Hanken Grotesk")));
        QVERIFY(families.contains(QStringLiteral("Newsreader")));
        // Comparing addresses, not contents, shows that both calls hand back the same stored list.
        // A function that registered the fonts again and built a new list would fail here.
        QCOMPARE(&registerBrandFonts(), &registerBrandFonts());
        // QFontInfo reports the font that was really matched, whereas QFont::family() would just
        // echo the requested name. A bundled font that failed to load would show up here as a
        // substitute family.
        QCOMPARE(QFontInfo(brandFont(TextStyle::body)).family(), QStringLiteral("Hanken Grotesk"));
        QCOMPARE(QFontInfo(displayFont(24)).family(), QStringLiteral("Newsreader"));
    }

    void textStyleSizes_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("largeTitle") << TextStyle::largeTitle << 28 << int(QFont::Normal);
        QTest::newRow("title") << TextStyle::title << 24 << int(QFont::Normal);
        QTest::newRow("title2") << TextStyle::title2 << 19 << int(QFont::Normal);
        QTest::newRow("title3") << TextStyle::title3 << 17 << int(QFont::Normal);
        // Headline and body share the size 14, so the weight column is what tells them apart.
        QTest::newRow("headline is semibold") << TextStyle::headline << 14 << int(QFont::DemiBold);
        QTest::newRow("body") << TextStyle::body << 14 << int(QFont::Normal);
        QTest::newRow("callout") << TextStyle::callout << 13 << int(QFont::Normal);
        QTest::newRow("subheadline") << TextStyle::subheadline << 12 << int(QFont::Normal);
        QTest::newRow("footnote") << TextStyle::footnote << 12 << int(QFont::Normal);
        QTest::newRow("caption") << TextStyle::caption << 12 << int(QFont::Normal);
        QTest::newRow("caption2") << TextStyle::caption2 << 11 << int(QFont::Normal);
    }

    void textStyleSizes()
    {
        QFETCH(TextStyle, style);
        QFETCH(int, size);
        QFETCH(int, weight);
        const QFont font = brandFont(style);
        // pixelSize() is -1 for a font that was set in points, so this also requires the brand
        // fonts to be sized in pixels.
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(int(font.weight()), weight);
        // Does not depend on the row: the conversation font is 16 pixels, a size that none of the
        // table's styles has.
        QCOMPARE(conversationFont().pixelSize(), 16);
    }

    void coloursFollowTheAppearance_data()
    {
        QTest::addColumn<BrandColor>("color");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        QTest::newRow("accent") << BrandColor::accent << QRgb(0x7A1F2B) << QRgb(0xC04A5D);
        QTest::newRow("canvas") << BrandColor::canvas << QRgb(0xF3F2EE) << QRgb(0x141412);
        QTest::newRow("surface") << BrandColor::surface << QRgb(0xFBFAF8) << QRgb(0x1C1C19);
        QTest::newRow("card") << BrandColor::card << QRgb(0xF5F4F0) << QRgb(0x222220);
        QTest::newRow("border") << BrandColor::border << QRgb(0xE4E2DB) << QRgb(0x2E2D29);
        // Holds the same value in both columns, so this row fails if the colour starts to follow
        // the appearance.
        QTest::newRow("mark light stays") << BrandColor::markLight << QRgb(0xFBFAF8) << QRgb(0xFBFAF8);
        QTest::newRow("chart slate") << BrandColor::chartSlate << QRgb(0x2E3B4E) << QRgb(0x8FA3BF);
        QTest::newRow("chart ochre") << BrandColor::chartOchre << QRgb(0xB8913B) << QRgb(0xD8B566);
    }

    void coloursFollowTheAppearance()
    {
        QFETCH(BrandColor, color);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        // rgb() returns an opaque value such as 0xFF7A1F2B, while the table holds 0x7A1F2B. The
        // mask removes the alpha byte so that the two can be equal.
        QCOMPARE(brandColor(color, brandPalette(false)).rgb() & 0xFFFFFF, light);
        QCOMPARE(brandColor(color, brandPalette(true)).rgb() & 0xFFFFFF, dark);
        // A dark view inside a light application takes the dark values.
        QWidget view;
        view.setPalette(brandPalette(true));
        QCOMPARE(brandColor(color, &view).rgb() & 0xFFFFFF, dark);
    }

    void appearanceIsReadAndApplied_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Appearance>("expected");
        // An invalid QVariant means that the key is not written at all, which tests the default
        // for settings that have never been touched.
        QTest::newRow("absent") << QVariant() << Appearance::system;
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << Appearance::dark;
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << Appearance::light;
        // The match is case-sensitive: a capital D makes the value unknown, and unknown values
        // fall back to the system appearance.
        QTest::newRow("unknown text") << QVariant(QStringLiteral("Dark")) << Appearance::system;
    }

    void appearanceIsReadAndApplied()
    {
        QFETCH(QVariant, stored);
        QFETCH(Appearance, expected);
        QTemporaryDir dir;
        // The settings live in a temporary INI file, so the user's own are neither read nor
        // changed. The directory is declared first and therefore destroyed last, after QSettings
        // has written out its pending values.
        QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
        if (stored.isValid())
            defaults.setValue(QStringLiteral("appearance"), stored);
        QCOMPARE(storedAppearance(defaults), expected);

        QLabel label(QStringLiteral("x"));
        // The alpha is compared below as a rounded percentage because half opacity has no exact
        // 8-bit value: 128 / 255 is 0.502, which times 100 rounds to 50.
        setForeground(&label, Foreground::secondary);
        applyAppearance(Appearance::dark);
        // The new palette may reach the label only after events are processed, so this polls while
        // the event loop runs instead of checking once.
        QTRY_VERIFY(isDark(label.palette()));
        QCOMPARE(brandColor(BrandColor::accent, &label).rgb() & 0xFFFFFF, QRgb(0xC04A5D));
        // The secondary level is the text colour at half opacity.
        QCOMPARE(qRound(label.palette().color(label.foregroundRole()).alphaF() * 100), 50);
        // Going back tests the change in the other direction and leaves the application light for
        // the slots that follow.
        applyAppearance(Appearance::light);
        QTRY_VERIFY(!isDark(label.palette()));
    }

    void appearanceLabelsInOrder()
    {
        QStringList labels;
        for (const auto &entry : enumTable(Appearance {}))
            labels << label(entry.value);
        // Compares whole lists, so the order of the enum table counts as well as the wording.
        QCOMPARE(labels, (QStringList {QStringLiteral("System default"), QStringLiteral("Light"), QStringLiteral("Dark")}));
    }

    void symbolsMapToBundledFilesWithAFallback()
    {
        QVERIFY(QFile::exists(symbolFile(QStringLiteral("building.2"))));
        QVERIFY(QFile::exists(symbolFile(QStringLiteral("sun.max"))));
        QVERIFY(symbolFile(QStringLiteral("no.such.symbol")).isEmpty());
        QVERIFY(QFile::exists(fallbackSymbolFile()));
        const QImage known = symbolIcon(QStringLiteral("lock"), Qt::red).pixmap(24, 24).toImage();
        // An unknown name has no file, yet must still give a drawable icon. It must also differ
        // from the known one, or a lookup that returned the fallback for everything would pass.
        const QImage unknown = symbolIcon(QStringLiteral("no.such.symbol"), Qt::red).pixmap(24, 24).toImage();
        QVERIFY(!known.isNull() && !unknown.isNull());
        QVERIFY(known != unknown);
        // Drawn in the colour asked for.
        bool red = false;
        // Stops at the first pixel that is nearly opaque and strongly red. The thresholds leave
        // room for antialiased edges, where the colour is blended.
        for (int y = 0; y < known.height() && !red; ++y)
            for (int x = 0; x < known.width() && !red; ++x)
                red = qAlpha(known.pixel(x, y)) > 200 && qRed(known.pixel(x, y)) > 200 && qGreen(known.pixel(x, y)) < 50;
        QVERIFY(red);
    }

    // Symbols that screens ask for by name, and those that sit side by
    // side and must not look alike.
    void screenSymbolsHaveTheirOwnFiles_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("neighbour");
        QTest::newRow("split an object") << u"arrow.triangle.branch"_s << u"link"_s;
        QTest::newRow("conversations feed") << u"bubble.left.and.bubble.right"_s << u"doc"_s;
        QTest::newRow("custom group") << u"square.grid.2x2"_s << u"building.2"_s;
        QTest::newRow("organisation beside market") << u"person.2.circle"_s << u"person.2"_s;
    }

    void screenSymbolsHaveTheirOwnFiles()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, neighbour);
        QVERIFY2(QFile::exists(symbolFile(symbol)), qPrintable(symbol));
        QVERIFY(QFile::exists(symbolFile(neighbour)));
        // Compares paths, not pictures. Both files were shown to exist first, so two different but
        // missing paths cannot pass.
        QVERIFY(symbolFile(symbol) != symbolFile(neighbour));
    }

    void styleDrawsExtensionArrowsFromSymbols_data()
    {
        QTest::addColumn<QStyle::StandardPixmap>("pixmap");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("menu bar") << QStyle::SP_ToolBarHorizontalExtensionButton << QStringLiteral("chevron.right");
        QTest::newRow("vertical tool bar") << QStyle::SP_ToolBarVerticalExtensionButton << QStringLiteral("chevron.down");
        // Every other icon stays the base style's.
        QTest::newRow("other") << QStyle::SP_DialogOkButton << QString();
    }

    void styleDrawsExtensionArrowsFromSymbols()
    {
        QFETCH(QStyle::StandardPixmap, pixmap);
        QFETCH(QString, symbol);
        // Replaces the style of the whole application, once per row, and it stays in place for
        // later slots.
        installBrandStyle();
        const QImage drawn = QApplication::style()->standardIcon(pixmap, nullptr, nullptr).pixmap(16, 16).toImage();
        // The factory hands ownership to the caller, hence the unique_ptr. This separate Fusion
        // instance supplies the untouched icon to compare with.
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage expected = symbol.isEmpty() ? base->standardIcon(pixmap, nullptr, nullptr).pixmap(16, 16).toImage()
                                                 : symbolIcon(symbol).pixmap(16, 16).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, expected);
    }

    // A starter whose symbol has no file shows the dashed placeholder.
    void everyStarterHasItsSymbol()
    {
        // The starters offered depend on this context, so it is filled generously and then varied
        // over four rounds: with and without edit rights, each with and without entries and open
        // questions.
        Starters::Context context;
        context.sources = {u"gmail"_s, u"google_drive"_s};
        for (const char *key : {"invoice", "order", "subscription"})
            context.objects.insert(QString::fromLatin1(key), 5);
        QStringList missing;
        for (const bool edit : {false, true}) {
            for (const bool filled : {false, true}) {
                context.canEdit = edit;
                context.openQuestions = filled ? 3 : 0;
                // The context is reused between rounds. Without this, the third round (may edit,
                // nothing filled) would still hold the eleven entries of the second.
                context.entries.clear();
                if (filled) {
                    for (const char *key : {"competitor", "icp", "initiative", "metric", "persona", "playbook", "policy",
                             "positioning", "pricing", "product", "tone_of_voice"})
                        context.entries.insert(QString::fromLatin1(key), 4);
                }
                // Missing symbols are gathered rather than failed on at once, so one run names
                // them all. The same starter can turn up in several rounds, hence the check for
                // duplicates.
                for (const Starters::Starter &starter : Starters::available(context)) {
                    if (symbolFile(starter.symbol).isEmpty() && !missing.contains(starter.symbol))
                        missing.append(starter.symbol);
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    void markDrawsOnItsGrid()
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        // A new QImage has undefined contents. Clearing it to transparent is what lets the corner
        // check below prove that nothing was painted there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        WenloMark::paint(painter, QRectF(0, 0, 64, 64), brandPalette(false));
        // Ends painting before the pixels are read back.
        painter.end();
        // The square in the accent, a filled cell light, an open cell's
        // middle showing the square through it, the rounded corner empty.
        QCOMPARE(image.pixel(5, 32) & 0xFFFFFF, QRgb(0x7A1F2B));
        QCOMPARE(image.pixel(16, 16) & 0xFFFFFF, QRgb(0xFBFAF8));
        QCOMPARE(image.pixel(32, 16) & 0xFFFFFF, QRgb(0x7A1F2B));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void actionRowsAndList()
    {
        ActionList list;
        auto *first = new ActionRow(QStringLiteral("key"), QStringLiteral("Connect"), QStringLiteral("A detail"));
        auto *second = new ActionRow(QStringLiteral("lock"), QStringLiteral("Only a title"));
        list.addRow(first);
        // Dividers go between rows, not around them: one row has none, two rows have one.
        QCOMPARE(list.dividerCount(), 0);
        list.addRow(second);
        QCOMPARE(list.dividerCount(), 1);
        QSignalSpy clicked(second, &ActionRow::clicked);
        test::screenshot(list, QStringLiteral("brand-action-list"), QSize(360, 130));
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // A disabled row ignores clicks and never shows the hover tint.
        second->setEnabled(false);
        QTest::mouseClick(second, Qt::LeftButton);
        // The spy keeps counting from the first click, so an unchanged 1 means that the second
        // click emitted nothing.
        QCOMPARE(clicked.count(), 1);
        // Two-line titles: a long one grows the row only to two lines.
        ActionRow longRow(QStringLiteral("key"), QString(400, u'x').replace(QStringLiteral("xxxxx"), QStringLiteral("word ")));
        ActionRow shortRow(QStringLiteral("key"), QStringLiteral("word word"));
        ActionRow twoLines(QStringLiteral("key"), QStringLiteral("word ").repeated(12));
        // The long title is 400 / 5 = 80 words and the other 12. Equal heights at the same width
        // show that the extra words add no third line.
        QCOMPARE(longRow.heightForWidth(300), twoLines.heightForWidth(300));
        // Guards the comparison above: if titles were held to one line, those two heights would be
        // equal as well.
        QVERIFY(twoLines.heightForWidth(300) > shortRow.heightForWidth(300));
    }

    // A toolbar row shows its buttons' titles while they all fit, only their
    // symbols when narrower (asking no more than those), and the titles again
    // once there is room: as the row widens, or as a button goes.
    void toolbarRowGivesUpTitlesOnlyWhereTheyDoNotFit()
    {
        QWidget page;
        auto *bar = new QHBoxLayout(&page);
        bar->setContentsMargins(8, 6, 8, 6);
        auto *row = new ToolbarRow(&page);
        bar->addWidget(row);
        QList<QToolButton *> buttons;
        for (const auto &[title, symbol] : {std::pair {u"Review changes"_s, u"checkmark.circle"_s},
                 std::pair {u"Revise with Wenlo"_s, u"sparkles"_s}, std::pair {u"History"_s, u"clock.arrow.circlepath"_s}}) {
            buttons.append(makeLabeledToolbarButton(title, symbol));
            row->addButton(buttons.last());
        }
        // Taken while every button still shows its title, so this width is the exact threshold
        // that the checks below step around.
        const QSize titled = page.sizeHint();
        // Resizes the page and lets the layout settle before looking. A failed check returns from
        // this lambda only, so the calls after it still run.
        const auto check = [&](int width, bool titles, const char *where) {
            page.resize(width, titled.height());
            test::settleEvents();
            QVERIFY2(row->showsTitles() == titles, where);
            for (QToolButton *button : buttons) {
                QCOMPARE(button->toolButtonStyle(), titles ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
                // The tooltip repeats the title in both modes, so a button reduced to its symbol
                // can still be identified.
                QCOMPARE(button->toolTip(), button->text());
            }
            const QStringList faults = test::visibleFaults(page) + test::cutButtons(page);
            QVERIFY2(faults.isEmpty(), qPrintable(QString::fromLatin1(where) + u": "_s + faults.join(u'\n')));
        };
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        check(titled.width(), true, "as wide as the titles ask");
        // The page's layout enforces its minimum size on the window, so this resize works only if
        // the row's minimum does not include the titles.
        check(titled.width() - 1, false, "a pixel narrower");
        QVERIFY(page.minimumSizeHint().width() < titled.width() / 2);
        check(page.minimumSizeHint().width(), false, "at its minimum");
        check(titled.width() + 40, true, "wider again");
        check(titled.width() - 40, false, "narrower again");
        // The page stays 40 pixels short of the full width. Hiding the first button frees more
        // than that, so the other two titles must return without any resize.
        buttons.first()->hide();
        test::settleEvents();
        QVERIFY2(row->showsTitles(), "with a button fewer");
        test::screenshot(page, u"brand-toolbar-row"_s);
    }

    void spotStates()
    {
        // The message is 28 characters repeated 20 times, 560 in all, which is far more than four
        // lines can hold at the width used below.
        SpotState state(Spot::done, QStringLiteral("All caught up"),
            QStringLiteral("Nothing is waiting for you. ").repeated(20));
        state.addAction(new QPushButton(QStringLiteral("Do it")));
        test::screenshot(state, QStringLiteral("brand-spot-state"), QSize(600, 520));
        QVERIFY(state.image()->isVisible());
        QVERIFY(state.image()->width() <= 300);
        QVERIFY(state.image()->height() <= 225);
        // At most four lines of message.
        auto *message = static_cast<ClampedLabel *>(state.messageLabel());
        // text() is what is displayed after shortening and fullText() is what was passed in. A
        // shorter text ending in an ellipsis shows that the message was cut, not merely clipped by
        // the widget's height.
        QVERIFY(message->text().size() < message->fullText().size());
        QVERIFY(message->text().endsWith(QChar(0x2026)));
        // The extra 4 pixels allow for small differences between the label's height and four exact
        // line spacings.
        QVERIFY(message->height() <= 4 * message->fontMetrics().lineSpacing() + 4);

        // Every spot has its illustration; a missing one just hides.
        for (const auto &entry : enumTable(Spot {}))
            QVERIFY2(QFile::exists(spotImagePath(entry.value)), qPrintable(spotImagePath(entry.value)));
        SpotImage missing(QStringLiteral(":/spots/none.svg"));
        QVERIFY(!missing.isValid());
    }

    void logoAndSectionLabel()
    {
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->addWidget(new WenloLogo(24));
        auto *section = new SectionLabel(QStringLiteral("Goals and routines"));
        layout->addWidget(section);
        // The label stores the capitals in its text, so text() returns them. Capitalising through
        // the font alone would leave the original string here.
        QCOMPARE(section->text(), QStringLiteral("GOALS AND ROUTINES"));
        test::screenshot(row, QStringLiteral("brand-logo"), QSize(400, 60));
        // The row already exists when the appearance changes, so the second picture shows the same
        // widgets following the new palette, not ones created dark.
        applyAppearance(Appearance::dark);
        test::screenshot(row, QStringLiteral("brand-logo-dark"), QSize(400, 60));
        applyAppearance(Appearance::light);
    }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in a .cpp file.
// Without it the class's meta-object code would be missing at link time.
WENLO_WIDGET_TEST_MAIN(TestBrand)
#include "tst_brand.moc"
