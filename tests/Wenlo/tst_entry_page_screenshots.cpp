/*
 * Saves pictures of an entry's page inside the library window, in the light and the dark
 * appearance. Each data row gives a window size and a name suffix; the test selects a seeded
 * entry, waits for its document, then takes the page through reading, history and writing. History
 * and writing are each left again before the test moves on. The default row continues with a
 * second window and the sheet that changes an entry's type.
 */
#include "EntryPageFixture.h"

#include "Common/Appearance.h"
#include "Library/LibraryView.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

using namespace wenlo;
using test::EntryPageFixture;

namespace {

// The library at a size, showing an entry of the seeded type.
struct EntryInLibrary {
    // The fixture must outlive this object, since the view is built from its environment. QSize()
    // is -1 by -1 and so not valid, which selects the fallback size.
    EntryInLibrary(EntryPageFixture &f, const QUuid &id, QSize size) : view(f.environment())
    {
        f.app->setSelection(SidebarItem::type(QString::fromUtf16(test::EntrySeed::typeKey)));
        f.app->setSelectedEntityID(id);
        // The narrowest the library lets itself be, at a laptop's height.
        view.resize(size.isValid() ? size : QSize(view.minimumSizeHint().width(), 600));
        view.show();
        view.activateWindow();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the library never showed");
    }
    EntityDetailView *page() const { return view.findChild<EntityDetailView *>(QStringLiteral("detail-entry")); }
    LibraryView view;
};

// Writes two pictures, for example entry-page-minimum and entry-page-minimum-dark, and leaves the
// light appearance set for the next step.
void bothAppearances(QWidget &widget, const QString &name)
{
    applyAppearance(Appearance::light);
    test::screenshot(widget, name);
    applyAppearance(Appearance::dark);
    test::screenshot(widget, name + QStringLiteral("-dark"));
    applyAppearance(Appearance::light);
}

} // namespace

class TestEntryPageScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("default") << QSize(1180, 760) << QString();
        QTest::newRow("minimum") << QSize() << QStringLiteral("-minimum");
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        EntryPageFixture f;
        EntryInLibrary library(f, f.seed.full, size);
        QTRY_VERIFY(library.page());
        EntityDetailView &page = *library.page();
        // This wait has to come before the scroll bar check, which looks up the area by the same
        // name and dereferences it at once.
        QTRY_COMPARE(test::shownBody(page)->objectName(), QStringLiteral("entityDocument"));
        // The document never scrolls sideways, at any width.
        QVERIFY(!page.findChild<QScrollArea *>(QStringLiteral("entityDocument"))->horizontalScrollBar()->isVisible());
        bothAppearances(library.view, QStringLiteral("entry-page") + suffix);

        page.setShowingHistory(true);
        QTRY_VERIFY(page.historyPane()->isVisible());
        bothAppearances(library.view, QStringLiteral("entry-page-history") + suffix);
        page.setShowingHistory(false);

        test::beginWriting(page);
        test::write(page, QStringLiteral("seats"), FieldValue::number(1500));
        bothAppearances(library.view, QStringLiteral("entry-page-writing") + suffix);
        page.cancelWriting();

        // Only the default row, whose suffix is empty, goes on to the sheet, so its picture is
        // taken once and needs no suffix.
        if (!suffix.isEmpty())
            return;
        EntryInLibrary routine(f, f.seed.routine, size);
        QTRY_VERIFY(routine.page() && test::shownBody(*routine.page())->objectName() == QStringLiteral("entityDocument"));
        routine.page()->openChangeType();
        QTRY_VERIFY(routine.page()->changeTypeSheet());
        QDialog &sheet = *routine.page()->changeTypeSheet();
        QComboBox *picker = sheet.findChild<QComboBox *>(QStringLiteral("typePicker"));
        // findData matches the item's data, not its visible text, so the type's key is passed
        // here.
        picker->setCurrentIndex(picker->findData(QStringLiteral("metric")));
        QTRY_VERIFY(sheet.findChild<QWidget *>(QStringLiteral("typePreview"))->isVisible());
        bothAppearances(sheet, QStringLiteral("entry-change-type"));
    }
};

WENLO_WIDGET_TEST_MAIN(TestEntryPageScreenshots)
#include "tst_entry_page_screenshots.moc"
