/*
 * Checks the About view and the updater behind it: the version text, the text shown when updates
 * are off, the check button and the links. Each view test builds an updater, a fake desktop, a
 * link opener over it and then the view, declared in that order so that the view is destroyed
 * before what it was given. A fake framework stands in for the real update source and counts the
 * calls it gets, while the fake desktop records the addresses opened.
 */
#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Platform/LinkOpener.h"
#include "Shell/AboutView.h"
#include "Common/Appearance.h"
#include "WenloUpdates/AppUpdater.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;

namespace {

// An update framework whose flag the test sets.
class FakeFramework final : public UpdateFramework
{
public:
    void start() override { ++starts; }
    bool canCheckForUpdates() const override { return canCheck; }
    void observeCanCheck(std::function<void(bool)> changed) override { observer = std::move(changed); }
    void checkForUpdates() override { ++checks; }

    // Stays false throughout: the test reports a change through `observer` alone, so an updater
    // that turns true has taken the reported value and not asked again.
    bool canCheck = false;
    int starts = 0;
    int checks = 0;
    // Empty until observeCanCheck() hands a callback over; calling it before that would throw
    // std::bad_function_call.
    std::function<void(bool)> observer;
};

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "1.2" << "45" << "Version 1.2 (45)";
        // An empty part shows as a question mark, each on its own: "1.2" with no build gives
        // "Version 1.2 (?)".
        QTest::newRow("no build") << "1.2" << "" << "Version 1.2 (?)";
        QTest::newRow("nothing") << "" << "" << "Version ? (?)";
    }

    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, text);
        QCOMPARE(appVersionText(version, build), text);
    }

    void updatesOffSaysDevelopmentOnlyInADevelopmentBuild_data()
    {
        QTest::addColumn<bool>("development");
        QTest::addColumn<QString>("text");
        QTest::newRow("development") << true << "Development build: updates are off.";
        QTest::newRow("release") << false << "Updates are off.";
    }

    void updatesOffSaysDevelopmentOnlyInADevelopmentBuild()
    {
        QFETCH(bool, development);
        QFETCH(QString, text);
        QCOMPARE(updatesOffText(development), text);
    }

    void updaterOnLinuxIsOff()
    {
        AppUpdater updater(true);
        QVERIFY(!updater.isEnabled());
        QVERIFY(!updater.canCheckForUpdates());

        test::FakeDesktop desktop;
        LinkOpener links(desktop);
        AboutView about(updater, links, QStringLiteral("en"));
        QVERIFY(!about.checkButton());
        auto *off = test::child<QLabel>(about, "aboutUpdatesOff");
        QVERIFY(off);
        // The expected text follows the kind of build the test runs in, so this holds for both.
        QCOMPARE(off->text(), updatesOffText(isDevelopmentBuild()));
        test::screenshot(about, QStringLiteral("about"));
        applyAppearance(Appearance::dark);
        test::screenshot(about, QStringLiteral("about-dark"));
        // The appearance outlives this view, so light is put back for the tests that run after.
        applyAppearance(Appearance::light);
    }

    void updaterFollowsTheFramework()
    {
        auto framework = std::make_unique<FakeFramework>();
        // Taken before the move empties `framework`; the object itself stays where it is, so the
        // reference holds as long as the updater keeps it.
        FakeFramework &fake = *framework;
        AppUpdater updater(true, std::move(framework));
        QVERIFY(updater.isEnabled());
        QCOMPARE(fake.starts, 1);
        QVERIFY(!updater.canCheckForUpdates());

        test::FakeDesktop desktop;
        LinkOpener links(desktop);
        AboutView about(updater, links, QStringLiteral("en"));
        QPushButton *check = about.checkButton();
        QVERIFY(check);
        QVERIFY(!check->isEnabled());

        QSignalSpy changed(&updater, &AppUpdater::canCheckForUpdatesChanged);
        fake.observer(true);
        // Waits, since the updater may pass the change on through the event loop.
        QTRY_VERIFY(updater.canCheckForUpdates());
        QVERIFY(check->isEnabled());
        fake.observer(true); // The same value tells nobody.
        // Gives a second signal, if one was queued, the chance to arrive before the count;
        // otherwise it would go unseen.
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(fake.checks, 1);

        // Updates asked off: the framework never starts.
        auto second = std::make_unique<FakeFramework>();
        FakeFramework &off = *second;
        AppUpdater disabled(false, std::move(second));
        QVERIFY(!disabled.isEnabled());
        QCOMPARE(off.starts, 0);
    }

    void linksFollowTheLocalization_data()
    {
        QTest::addColumn<QString>("localization");
        QTest::addColumn<QString>("privacy");
        QTest::newRow("nb") << "nb" << "https://wenlo.no/personvern";
        QTest::newRow("en") << "en" << "https://wenlo.no/en/privacy";
        // Only the exact "nb" gets the Norwegian page here; with a region added it gets the
        // English one.
        QTest::newRow("regional nb_NO") << "nb_NO" << "https://wenlo.no/en/privacy";
    }

    void linksFollowTheLocalization()
    {
        QFETCH(QString, localization);
        QFETCH(QString, privacy);
        AppUpdater updater(false);
        test::FakeDesktop desktop;
        LinkOpener links(desktop);
        AboutView about(updater, links, localization);
        about.show();
        QTest::mouseClick(test::child<QAbstractButton>(about, "aboutPrivacy"), Qt::LeftButton);
        QTest::mouseClick(test::child<QAbstractButton>(about, "aboutContact"), Qt::LeftButton);
        // Compares the order too: privacy was clicked first, and the contact address is the same
        // for each localization.
        QCOMPARE(desktop.urls, (QList<QUrl> {QUrl(privacy), QUrl(QStringLiteral("mailto:hello@wenlo.no"))}));
    }

    void onlyTheVersionCanBeSelected()
    {
        AppUpdater updater(false);
        test::FakeDesktop desktop;
        LinkOpener links(desktop);
        AboutView about(updater, links, QStringLiteral("en"));
        for (QLabel *label : about.findChildren<QLabel *>()) {
            const bool selectable = label->textInteractionFlags() & Qt::TextSelectableByMouse;
            // Checks both directions: the version label must be selectable, and a label that is
            // not it must not be.
            QCOMPARE(selectable, label == about.versionLabel());
        }
    }
};

WENLO_WIDGET_TEST_MAIN(TestAbout)
#include "tst_about.moc"
