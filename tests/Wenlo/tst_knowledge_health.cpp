/*
 * Tests the widgets that make up the company's health page, each on its own: the summary of
 * totals, a section with its card of rows, the row for one entry and the suggestion button.
 * Widgets that need the app get the environment of an AppFixture, which stays signed out and
 * without coverage until a test launches it; the rest take plain arguments. The helpers make
 * reports and entries with just the fields a test needs, and these go straight into the widgets,
 * so the expected figures are known. Checks compare a widget's own accessors with the labels it
 * shows or with what it draws.
 */
#include "AppFixture.h"

#include "TaskTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Knowledge/HealthSection.h"
#include "Knowledge/HealthSummary.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// One type's figures. Every entry counts as complete, so a total can differ only through the
// entries, stale and questions passed in.
TypeHealth health(const QString &key, qint64 entries, qint64 stale, qint64 questions)
{
    TypeHealth h;
    h.type.key = key;
    h.entries = entries;
    h.complete = entries;
    h.stale = stale;
    h.openQuestions = questions;
    return h;
}

// Each call gets a new random id, so a test that checks which entry was opened cannot match
// another by chance. The entry exists only here and not in the sample.
Entity entity(const QString &typeKey, const QString &title)
{
    Entity e;
    e.id = QUuid::createUuid();
    e.typeKey = typeKey;
    e.title = title;
    return e;
}

// The first label at any depth whose text matches exactly, or null; the callers check for null
// either with QVERIFY or by using it only where the text comes from the widget itself.
QLabel *labelWithText(const QWidget &parent, const QString &text)
{
    for (QLabel *label : parent.findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

// Widgets are declared after the fixture whose environment they use, so they are destroyed before
// the app they follow.
class KnowledgeHealthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareWidgets(); }
    // Needed even when everything passes: the screenshot tests end on a dark picture, and the
    // appearance holds for the whole application.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        settleEvents();
    }

    void summaryTotals_data()
    {
        QTest::addColumn<QList<TypeHealth>>("report");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("stale");
        QTest::addColumn<QString>("questions");
        QTest::newRow("empty") << QList<TypeHealth> {} << QStringLiteral("0 entries") << QStringLiteral("0 out of date") << QStringLiteral("0 open questions");
        // The figures are sums over the types: 1 + 0 entries, 0 + 1 out of date, 0 + 1 questions.
        // A sum of one takes the singular, while "out of date" reads the same for any number.
        QTest::newRow("one of each, over two types")
            << QList<TypeHealth> {health(QStringLiteral("product"), 1, 0, 0), health(QStringLiteral("pricing"), 0, 1, 1)} << QStringLiteral("1 entry")
            << QStringLiteral("1 out of date") << QStringLiteral("1 open question");
        // No single type has two of anything, so the plural must be chosen from the sum, 1 + 1,
        // and not from one type's figure.
        QTest::newRow("two of each")
            << QList<TypeHealth> {health(QStringLiteral("product"), 1, 1, 1), health(QStringLiteral("pricing"), 1, 1, 1)} << QStringLiteral("2 entries")
            << QStringLiteral("2 out of date") << QStringLiteral("2 open questions");
    }
    void summaryTotals()
    {
        QFETCH(QList<TypeHealth>, report);
        AppFixture f;
        HealthSummary summary(f.environment());
        // The app is never launched here, so the report set by hand is the only source of the
        // totals.
        summary.setReport(report);
        QFETCH(QString, entries);
        QFETCH(QString, stale);
        QFETCH(QString, questions);
        QCOMPARE(summary.entriesText(), entries);
        QCOMPARE(summary.staleText(), stale);
        QCOMPARE(summary.questionsText(), questions);
        // What is drawn is what the view reports.
        QVERIFY(labelWithText(summary, summary.entriesText()));
        QVERIFY(labelWithText(summary, summary.questionsText()));
    }

    // Until the coverage is loaded the summary shows a real 0%, in its label too, and not an empty
    // place.
    void summaryBeforeLoadingShowsNothingCovered()
    {
        AppFixture f;
        HealthSummary summary(f.environment());
        QCOMPARE(summary.progress(), 0.0);
        QCOMPARE(summary.percentText(), QStringLiteral("0%"));
        QVERIFY(labelWithText(summary, QStringLiteral("0%")));
        QCOMPARE(summary.staleToolTip(), QStringLiteral("Not edited or marked still accurate for 90 days"));
    }

    void summaryFollowsTheModel()
    {
        AppFixture f;
        // Built before the launch on purpose: what it shows in the end can only have come from
        // following the model.
        HealthSummary summary(f.environment());
        awaited(f.app->launch());
        settleEvents();
        // The coverage loaded after the view was built still reaches it.
        const double expected = Onboarding::progress(f.app->checklist());
        // With an empty checklist, a summary that never updated could pass the comparison below;
        // this rules that out.
        QVERIFY(!f.app->checklist().isEmpty());
        QCOMPARE(summary.progress(), expected);
        QVERIFY(labelWithText(summary, summary.percentText()));
    }

    // The indicator depends on the role alone once somebody is signed in; with nobody signed in it
    // is hidden for every role.
    void toolsIndicatorOnlyForAdminsAndOwners_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner") << Role::owner << true;
        QTest::newRow("admin") << Role::admin << true;
        QTest::newRow("editor") << Role::editor << false;
        QTest::newRow("viewer") << Role::viewer << false;
    }
    void toolsIndicatorOnlyForAdminsAndOwners()
    {
        QFETCH(Role, role);
        QFETCH(bool, shown);
        AppFixture f;
        // Set before launch, because the launch is what signs in with this account.
        f.sample->sampleAccount.role = role;
        HealthSummary summary(f.environment());
        summary.setToolsIndicator(new QLabel(QStringLiteral("tools")));
        // Handing over the indicator is not enough to show it: with no account there is no role
        // yet. After the launch the summary has to decide again by itself.
        QVERIFY(!summary.showsToolsIndicator()); // signed out
        awaited(f.app->launch());
        settleEvents();
        QCOMPARE(summary.showsToolsIndicator(), shown);
    }

    void summaryScreenshots()
    {
        AppFixture f;
        awaited(f.app->launch());
        settleEvents();
        HealthSummary summary(f.environment());
        // The report comes from the launched sample, so the picture shows totals that agree with
        // the percentage beside them.
        summary.setReport(f.app->healthReport());
        summary.setToolsIndicator(new QLabel(QStringLiteral("3 tools")));
        for (const int width : {760, 520}) {
            applyAppearance(Appearance::light);
            screenshot(summary, QStringLiteral("knowledge-health-summary-%1").arg(width), QSize(width, 120));
            applyAppearance(Appearance::dark);
            screenshot(summary, QStringLiteral("knowledge-health-summary-%1-dark").arg(width), QSize(width, 120));
        }
    }

    // Lines are drawn between rows only: n rows have n - 1 of them, so three rows give two, and
    // one row gives none, just as no rows do.
    void sectionDividers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("dividers");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("three") << 3 << 2;
    }
    void sectionDividers()
    {
        QFETCH(int, rows);
        QFETCH(int, dividers);
        HealthSection section(QStringLiteral("Missing information"), QStringLiteral("Detail"));
        for (int i = 0; i < rows; ++i)
            section.addRow(new QLabel(QStringLiteral("row")));
        section.resize(500, 400);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QCOMPARE(section.rowCount(), rows);
        // The lines are counted in what the card draws, at half its width, because dividers here
        // need not be widgets of their own. With no rows the card is hidden and there is nothing
        // to count.
        if (rows > 0)
            QCOMPARE(test::drawnLines(*section.card(), section.card()->width() / 2), dividers);
        // Without rows only the header: no empty card.
        QCOMPARE(section.card()->isVisible(), rows > 0);
    }

    void sectionDetailWrapsAndActionStaysBeside()
    {
        HealthSection section(QStringLiteral("Out of date"),
            QStringLiteral("A long explanation that needs more than one line at this width, since it goes on "
                           "and on about what the entries need and why someone should look at them soon."));
        section.setAction(new QPushButton(QStringLiteral("Check")));
        // heightForWidth gives -1 when a widget's height does not depend on its width; 200 is used
        // then. The narrow 320 is what forces the explanation to wrap.
        section.resize(320, section.heightForWidth(320) > 0 ? section.heightForWidth(320) : 200);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        auto *detail = labelWithText(section, section.detail());
        QVERIFY(detail);
        // More than twice the height of a line of text means at least three lines, so the text has
        // wrapped and not been cut.
        QVERIFY(detail->height() > 2 * detail->fontMetrics().height());
        auto *title = labelWithText(section, section.title());
        // geometry() is relative to the parent, so comparing these edges makes sense only while
        // the button, the title and the detail share one parent widget.
        QCOMPARE(section.action()->geometry().top(), title->geometry().top());
        QVERIFY(section.action()->geometry().left() > detail->geometry().right());
    }

    void entryRowCutsToOneLine()
    {
        AppFixture f;
        // Long enough to be cut at 420 pixels, with a line break in each repeat, so cutting and
        // joining into one line are tested together.
        const QString longTitle = QStringLiteral("An entry with a very long title\nthat runs over two lines ").repeated(4);
        EntryRow row(f.environment(), entity(QStringLiteral("product"), longTitle), QStringLiteral("Missing: Price, Audience, Terms, Delivery, Support").repeated(3));
        row.resize(420, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // U+2026 is the single ellipsis character, not three full stops.
        QVERIFY(row.shownTitle().endsWith(QChar(0x2026)));
        // The line break must be gone from what is left; a row that only shortened the text would
        // still spread over two lines.
        QVERIFY(!row.shownTitle().contains(QLatin1Char('\n')));
        QVERIFY(row.shownDetail().endsWith(QChar(0x2026)));
        // However long the texts are, the button keeps its place: its right edge stays inside the
        // row instead of being pushed out.
        QVERIFY(row.openButton()->geometry().right() < row.width());
    }

    void entryRowOpensTheEntryInItsList()
    {
        AppFixture f;
        awaited(f.app->launch());
        // Starts on the page where such a row stands, so the change to the type's list is the
        // click's doing.
        f.app->setSelection(SidebarItem::health());
        const Entity shown = entity(QStringLiteral("product"), QStringLiteral("Starter plan"));
        EntryRow row(f.environment(), shown, QStringLiteral("Updated today"), new QPushButton(QStringLiteral("Still accurate")));
        QTest::mouseClick(row.openButton(), Qt::LeftButton);
        QCOMPARE(f.app->selection(), std::optional<SidebarItem>(SidebarItem::type(QStringLiteral("product"))));
        // Both halves matter: the list of the entry's type is selected, and in it this very entry.
        QCOMPARE(f.app->selectedEntityID(), std::optional<QUuid>(shown.id));
        // Lets the work set off by the new selection run while the row and the fixture still
        // exist.
        settleEvents();
    }

    void suggestionHoverAndDisabled()
    {
        ChatSuggestion suggestion(QStringLiteral("globe"), QStringLiteral("Add a website"));
        int clicks = 0;
        connect(&suggestion, &ChatSuggestion::clicked, [&] { ++clicks; });
        suggestion.show();
        QVERIFY(QTest::qWaitForWindowExposed(&suggestion));
        // Both colours are looked up with the button's own palette, so the comparisons hold in
        // light and dark alike.
        const QColor primary = foreground(Foreground::primary, suggestion.palette());
        const QColor accent = brandColor(BrandColor::accent, suggestion.palette());
        // The pointer starts away from the button, wherever the window opened.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&suggestion, &leave);
        QCOMPARE(suggestion.titleColor(), primary);

        // Enter and leave are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&suggestion, &enter);
        QCOMPARE(suggestion.titleColor(), accent);
        QCoreApplication::sendEvent(&suggestion, &leave);
        QCOMPARE(suggestion.titleColor(), primary);

        suggestion.setEnabled(false);
        // The pointer comes in while the button is disabled: the title must keep its ordinary
        // colour, so hovering alone does not decide it.
        QCoreApplication::sendEvent(&suggestion, &enter);
        QCOMPARE(suggestion.titleColor(), primary);
        QCOMPARE(suggestion.shownOpacity(), 0.5);
        // A click on a disabled button must not count. The counter is still 0 here and reaches 1
        // only after the button is enabled again, so the second check also shows that nothing was
        // saved up.
        QTest::mouseClick(&suggestion, Qt::LeftButton);
        QCOMPARE(clicks, 0);

        suggestion.setEnabled(true);
        QCOMPARE(suggestion.shownOpacity(), 1.0);
        QTest::mouseClick(&suggestion, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        // The symbol alone is narrower, and the title still shows as a tip.
        const int full = suggestion.sizeHint().width();
        suggestion.setIconOnly(true);
        QVERIFY(suggestion.sizeHint().width() < full);
        QCOMPARE(suggestion.toolTip(), QStringLiteral("Add a website"));
    }

    void sectionScreenshots()
    {
        AppFixture f;
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(24);
        auto *missing = new HealthSection(QStringLiteral("Missing information"),
            QStringLiteral("3 entries lack essential fields. Wenlo can ask you for what's missing, one entry at a time."));
        missing->setAction(new QPushButton(QStringLiteral("Fill in with Wenlo")));
        missing->addRow(new EntryRow(f.environment(), entity(QStringLiteral("product"), QStringLiteral("Starter plan")),
            QStringLiteral("Missing: Price, Audience")));
        // The long title is there for the 520 wide picture, where it has to give way to the extra
        // button and the one that opens the entry.
        missing->addRow(new EntryRow(f.environment(),
            entity(QStringLiteral("product"), QStringLiteral("Enterprise plan with a title long enough to be cut at the narrow width")),
            QStringLiteral("Missing: Terms"), new QPushButton(QStringLiteral("Still accurate"))));
        missing->addRow(new EntryRow(f.environment(), entity(QStringLiteral("product"), QStringLiteral("Consulting")),
            QStringLiteral("Updated 3 months ago")));
        layout->addWidget(missing);
        // A section without rows, so the picture also shows a header standing alone with no card
        // under it.
        layout->addWidget(new HealthSection(QStringLiteral("Open questions"), QStringLiteral("There are 2 things Wenlo couldn't answer.")));
        auto *suggestions = new QHBoxLayout;
        suggestions->setSpacing(16);
        suggestions->addWidget(new ChatSuggestion(QStringLiteral("globe"), QStringLiteral("Add a website")));
        // Placed beside an enabled one, so the two looks can be compared in a single picture.
        auto *disabled = new ChatSuggestion(QStringLiteral("doc"), QStringLiteral("Add documents"));
        disabled->setEnabled(false);
        suggestions->addWidget(disabled);
        suggestions->addStretch();
        // The row of suggestions is made without a parent; adding it here gives it to the page's
        // layout, and its buttons become children of the page.
        layout->addLayout(suggestions);
        // Takes up the height left over, so the sections keep their natural size instead of being
        // stretched over the 440 pixels.
        layout->addStretch();
        for (const int width : {760, 520}) {
            applyAppearance(Appearance::light);
            screenshot(page, QStringLiteral("knowledge-health-section-%1").arg(width), QSize(width, 440));
            applyAppearance(Appearance::dark);
            screenshot(page, QStringLiteral("knowledge-health-section-%1-dark").arg(width), QSize(width, 440));
        }
    }
};

// The test class with its Q_OBJECT is defined in this source file and not in a header, so moc's
// output has to be included below, after the class.
WENLO_WIDGET_TEST_MAIN(KnowledgeHealthTest)
#include "tst_knowledge_health.moc"
