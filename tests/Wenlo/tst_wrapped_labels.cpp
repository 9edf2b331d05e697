/*
 * Opens nine screens of the application in English and Norwegian and fails when a wrapped label
 * gets less height than its text needs. Each table row names a screen, a language and a window
 * size. The fixture brings the app model and the Claude Code status into the state that screen
 * needs, then builds the view. The test shows the window, waits until a label known to belong to
 * the loaded screen exists, and measures the visible wrapped labels. A label is measured by
 * clipping it against its parents, so text hidden by a container that is too small counts as cut
 * too.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Library/HelpView.h"
#include "Library/LibraryView.h"
#include "Setup/SetupPath.h"
#include "SignIn/SignInView.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

// The screens that show wrapped texts, each in the state that shows them.
enum class Screen {
    // Shares its marker label, setupStepDetails, with setupClaudeCodeReady; the two differ only in
    // the status given to Claude Code.
    setupNothingDone,
    setupClaudeCodeReady,
    // The one state that loading the page overwrites, so the test sets it a second time after the
    // load.
    setupClaudeAppPrompt,
    claudeCodeSetup,
    claudeCodeConsent,
    starterGallery,
    allEntries,
    signIn,
    helpClaudeCode,
};

// Signs in once on construction; the methods below then change the model for one screen. The test
// declares its window after this fixture, so the window is destroyed first, while the models it
// uses still exist.
struct Screens : test::AppFixture {
    Screens()
    {
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }

    // The checklist with nothing done.
    void freshChecklist()
    {
        // All four lists are replaced, so nothing that signing in loaded can show a step as done.
        // A later load puts other values back, which is why the test calls this again for the
        // Claude app prompt.
        TypeCoverage none;
        none.typeKey = QStringLiteral("mission");
        app->setCoverage({none});
        app->setInvites({});
        app->setConnections({});
        app->setConnectedTools({});
    }

    // Claude Code ready, signed in, not yet allowed.
    void claudeReady()
    {
        ClaudeAccount account;
        account.email = QStringLiteral("ada@acme.no");
        claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, account));
    }

    // Sets the state first and creates the view afterwards, so the view starts out in that state.
    // The window is not shown here; the caller sizes and shows it.
    std::unique_ptr<QWidget> build(Screen screen)
    {
        switch (screen) {
        case Screen::setupNothingDone:
            freshChecklist();
            return library(SidebarItem::health());
        case Screen::setupClaudeAppPrompt:
            freshChecklist();
            // Until the page loads the tools anew.
            app->setConnectedTools({claudeApp()});
            return library(SidebarItem::health());
        case Screen::setupClaudeCodeReady:
            freshChecklist();
            claudeReady();
            return library(SidebarItem::health());
        case Screen::claudeCodeSetup:
            claude->setStatus(ClaudeCodeStatus::notInstalled());
            return library(SidebarItem::conversation());
        case Screen::claudeCodeConsent:
            claudeReady();
            return library(SidebarItem::conversation());
        case Screen::starterGallery:
            allowClaude();
            return library(SidebarItem::conversation());
        case Screen::allEntries: return library(SidebarItem::all());
        case Screen::signIn:
            app->signOut();
            return window(new SignInView(*app, QStringLiteral("en"), SignInView::Options {5ms}));
        case Screen::helpClaudeCode: {
            // The topic has to be stored before HelpView is created. The conversation is taken out
            // of a local copy of the environment, so the fixture keeps its own.
            defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
            Environment env = environment();
            env.conversation = nullptr;
            return window(new HelpView(env));
        }
        }
        return {};
    }

    // Only the kind is set, the rest keeps its defaults. Static and shared, so that build() and
    // the test's second setting use the same tool.
    static APIKey claudeApp()
    {
        APIKey tool;
        tool.kind = APIKey::Kind::aiTool;
        return tool;
    }

    // A window of its own around `view`, as the application opens it.
    static std::unique_ptr<QWidget> window(QWidget *view)
    {
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Without margins the view gets the full window size, so labels wrap at the width the row
        // asks for. Adding the view to the layout makes it a child of the window, which then owns
        // it.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        return window;
    }

    std::unique_ptr<QWidget> library(const SidebarItem &item)
    {
        app->setSelection(item);
        return std::make_unique<LibraryView>(environment());
    }
};

// A label each screen shows once it has loaded what it shows.
const char *shownLabel(Screen screen)
{
    // The test waits for this name before it measures: a page that is still empty has no cut
    // labels and would pass at once. A new screen needs a case here and in build().
    switch (screen) {
    case Screen::setupNothingDone:
    case Screen::setupClaudeCodeReady: return "setupStepDetails";
    case Screen::setupClaudeAppPrompt: return "setupClaudeAppPrompt";
    case Screen::claudeCodeSetup: return "claudeSetupDescription";
    case Screen::claudeCodeConsent: return "claudeConsentAccount";
    case Screen::starterGallery: return "galleryLine";
    case Screen::allEntries: return "promptTitle";
    case Screen::signIn: return "signInTitle";
    case Screen::helpClaudeCode: return "installText";
    }
    return "";
}

// The height of `label` that its parents leave in view; a scroll area's
// content counts whole, since scrolling shows the rest.
int shownHeight(const QLabel &label)
{
    // Everything is kept in the label's own coordinates. A label 40 high at y 90 in a parent 100
    // high sees that parent from -90 to 9, so 10 of its rows remain. A label wholly outside a
    // parent ends up with height 0.
    QRect shown = label.rect();
    QPoint offset;
    const QWidget *child = &label;
    for (const QWidget *parent = label.parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        // The name Qt gives a scroll area's viewport. Stopping before the intersection leaves out
        // the viewport and everything around it.
        if (parent->objectName() == u"qt_scrollarea_viewport")
            break;
        offset += child->pos();
        shown &= parent->rect().translated(-offset);
    }
    return shown.height();
}

// Every wrapped label on screen that shows less than its text's height at
// its width.
QStringList cutLabels(const QWidget &window)
{
    QStringList cut;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Hidden labels are passed over, since their size says nothing about what is on screen;
        // isVisible() is also false when a parent is hidden.
        if (!label->wordWrap() || !label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->heightForWidth(label->width());
        const int shown = shownHeight(*label);
        if (shown < needed)
            cut.append(QStringLiteral("%1 \"%2…\": %3 shown, needs %4 at %5")
                           .arg(label->objectName(), label->text().left(30))
                           .arg(shown)
                           .arg(needed)
                           .arg(label->width()));
    }
    return cut;
}

} // namespace

class TestWrappedLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void noWrappedLabelIsCut_data()
    {
        // Nine screens in two languages give 18 rows, each with its own fixture and window.
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        const QSize main(1180, 760);
        const QSize help(640, 760);
        const struct {
            const char *name;
            Screen screen;
            QSize size;
        } screens[] = {
            {"setup checklist", Screen::setupNothingDone, main},
            {"Claude Code setup", Screen::setupClaudeCodeReady, main},
            {"knowledge step's prompt", Screen::setupClaudeAppPrompt, main},
            {"Claude Code not installed", Screen::claudeCodeSetup, main},
            {"Claude Code consent", Screen::claudeCodeConsent, main},
            {"starter gallery", Screen::starterGallery, main},
            {"all entries", Screen::allEntries, main},
            {"sign-in", Screen::signIn, main},
            {"help on Claude Code", Screen::helpClaudeCode, help},
        };
        for (const auto &row : screens)
            for (const char *language : {"en", "nb"})
                QTest::addRow("%s, %s", row.name, language) << row.screen << QString::fromLatin1(language) << row.size;
    }

    // At the window's default size, as first shown: every wrapped text gets
    // the height its lines need at the width it has.
    void noWrappedLabelIsCut()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        // Set before the fixture and the view exist, so that texts made while building them
        // already follow the row's language.
        const test::LocaleScope locale {QLocale(language)};
        Screens f;
        std::unique_ptr<QWidget> window = f.build(screen);
        // Attached after build(), so the changes it makes itself are not counted and the waits
        // below end only on later ones.
        QSignalSpy loaded(f.app.get(), &AppModel::connectedToolsChanged);
        QSignalSpy covered(f.app.get(), &AppModel::coverageChanged);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (screen == Screen::setupClaudeAppPrompt) {
            // Once the page has loaded the connected tools and the coverage:
            // nothing done but the Claude app connected.
            QTRY_VERIFY(!loaded.isEmpty());
            // Both loads must be over before the state is set again, or the later one would
            // replace it and the prompt would not stay.
            QTRY_VERIFY(!covered.isEmpty());
            f.freshChecklist();
            f.app->setConnectedTools({Screens::claudeApp()});
            window->findChild<SetupPath *>()->open(Setup::Step::knowledge);
        }
        // Makes the row's name fit for a file name: each run of other characters becomes one
        // hyphen, so "setup checklist, en" gives "setup-checklist-en".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"));
        QTRY_VERIFY(window->findChild<QLabel *>(QString::fromLatin1(shownLabel(screen))));
        // Layouts settle from the labels up, one level per turn of the loop.
        QTRY_VERIFY2(cutLabels(*window).isEmpty(), qPrintable(cutLabels(*window).join(u'\n')));
        test::screenshot(*window, QStringLiteral("wrapped-") + tag);
    }
};

WENLO_WIDGET_TEST_MAIN(TestWrappedLabels)
#include "tst_wrapped_labels.moc"
