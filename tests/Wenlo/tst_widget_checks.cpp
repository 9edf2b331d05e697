// The screenshot checks themselves, each on a small window with one fault
// planted and the same window without it.

#include "WidgetTesting.h"

#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// A planted fault is followed by its sound twin, which must raise nothing. The wrapped label has a
// fault only.
enum class Plant {
    buttonWithEllipsisNarrowed,
    buttonWithEllipsisWhole,
    clampedLabelCutThoughItFits,
    clampedLabelCutAtItsLines,
    wrappedLabelCutThoughItFits,
    linkCutOnALineOfItsOwn,
    linkCutBesideAnother,
    wrappingLinkLowerThanItsLines,
    wrappingLinkAtItsLines,
};

} // namespace

class TestWidgetChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCheckFindsItsFault_data()
    {
        // The second column is how the one reported fault must begin. An empty string means that
        // nothing may be reported.
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<QString>("found");
        QTest::newRow("a button ending in an ellipsis, narrower than its text")
            << Plant::buttonWithEllipsisNarrowed << u"QPushButton \"Invite someone…\" (0,0 60x"_s;
        QTest::newRow("a button ending in an ellipsis, as wide as it asks") << Plant::buttonWithEllipsisWhole << QString();
        QTest::newRow("a clamped label cut where the whole fits")
            << Plant::clampedLabelCutThoughItFits << u"wenlo::ClampedLabel \"Two short…\""_s;
        QTest::newRow("a clamped label cut at its last line") << Plant::clampedLabelCutAtItsLines << QString();
        QTest::newRow("a wrapped label cut where its tooltip's whole fits")
            << Plant::wrappedLabelCutThoughItFits << u"QLabel \"Two short…\""_s;
        // The expected text stops after the width, because the link's height comes from its size
        // hint and so depends on the font.
        QTest::newRow("a text link cut on a line of its own")
            << Plant::linkCutOnALineOfItsOwn << u"wenlo::TextLinkButton \"Two short words\" (0,0 40x"_s;
        QTest::newRow("a text link cut beside a label") << Plant::linkCutBesideAnother << QString();
        QTest::newRow("a wrapping text link lower than its lines")
            << Plant::wrappingLinkLowerThanItsLines << u"wenlo::TextLinkButton \"Two short words\" (0,0 40x"_s;
        QTest::newRow("a wrapping text link as high as its lines") << Plant::wrappingLinkAtItsLines << QString();
    }

    void eachCheckFindsItsFault()
    {
        QFETCH(Plant, plant);
        QFETCH(QString, found);
        // The planted widgets are children of this window, so they are deleted with it when the
        // test returns.
        QWidget window;
        window.resize(400, 300);
        const QString shortText = u"Two short words"_s;
        QWidget *planted = nullptr;
        switch (plant) {
        case Plant::buttonWithEllipsisNarrowed:
        case Plant::buttonWithEllipsisWhole: {
            auto *button = new QPushButton(u"Invite someone…"_s, &window);
            // Sixty pixels is too narrow for the text, while the size hint is the width the button
            // asks for. The ellipsis belongs to the label in both cases and must not be taken for
            // a cut.
            button->resize(plant == Plant::buttonWithEllipsisNarrowed ? QSize(60, 30) : button->sizeHint());
            planted = button;
            break;
        }
        case Plant::clampedLabelCutThoughItFits: {
            auto *label = new ClampedLabel(shortText, 2, &window);
            // Leaves ample room for the three words. The label starts whole, and its text is
            // replaced by a cut one only after the window is shown.
            label->setGeometry(0, 0, 300, 60);
            planted = label;
            break;
        }
        case Plant::clampedLabelCutAtItsLines: {
            // Sixty words cannot fit in two lines of 200 pixels, so this cut is a rightful one,
            // and the label gets just the height it asks for at that width.
            auto *label = new ClampedLabel(QString(shortText + u' ').repeated(20), 2, &window);
            label->setGeometry(0, 0, 200, label->heightForWidth(200));
            planted = label;
            break;
        }
        case Plant::wrappedLabelCutThoughItFits: {
            auto *label = new QLabel(u"Two short…"_s, &window);
            label->setWordWrap(true);
            // A plain QLabel does not know what it was cut from, so the whole text is given as its
            // tooltip.
            label->setToolTip(shortText);
            label->setGeometry(0, 0, 300, 60);
            planted = label;
            break;
        }
        case Plant::linkCutOnALineOfItsOwn:
        case Plant::linkCutBesideAnother:
        case Plant::wrappingLinkLowerThanItsLines:
        case Plant::wrappingLinkAtItsLines: {
            auto *link = new TextLinkButton(shortText, &window);
            link->setWordWrap(plant == Plant::wrappingLinkLowerThanItsLines || plant == Plant::wrappingLinkAtItsLines);
            // At 40 pixels wide the three words need several lines. heightForWidth(40) makes room
            // for them, while the size hint's height, taken without regard to that width, leaves
            // the wrapping link too low.
            const int high = plant == Plant::wrappingLinkAtItsLines ? link->heightForWidth(40) : link->sizeHint().height();
            link->setGeometry(0, 0, 40, high);
            // The neighbour starts at 44, four pixels past the link's right edge, and has the same
            // top and height, so the two share a line.
            if (plant == Plant::linkCutBesideAnother)
                (new QLabel(u"12"_s, &window))->setGeometry(44, 0, 30, high);
            planted = link;
            break;
        }
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // As a text clamped for a narrower width or a larger font and never
        // clamped again would stay.
        if (plant == Plant::clampedLabelCutThoughItFits)
            static_cast<QLabel *>(planted)->setText(u"Two short…"_s);
        // Makes sure the label really was cut. Otherwise this case would pass without testing
        // anything.
        if (plant == Plant::clampedLabelCutAtItsLines)
            QVERIFY(static_cast<QLabel *>(planted)->text().endsWith(u'…'));
        // Both checks run on every case, so a fault reported by the two of them would count twice
        // and fail.
        const QStringList faults = test::visibleFaults(window) + test::cutButtons(window);
        if (found.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        } else {
            // A wrong count ends the test here, so first() below is not reached with an empty
            // list.
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().startsWith(found), qPrintable(faults.first()));
        }
    }
};

WENLO_WIDGET_TEST_MAIN(TestWidgetChecks)
#include "tst_widget_checks.moc"
