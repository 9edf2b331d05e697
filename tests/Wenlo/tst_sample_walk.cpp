// The sample workspace as `wenlo --sample` opens it, with its own data,
// walked as a new user would: every sidebar destination, every row of every
// list shown, every Review tab and item; then each Review decision taken and
// the pages it changed seen again; the conversation with and without Claude
// Code found; every settings tab. At the window's default size and at its
// minimum, in light and dark. Each state is looked at once it has loaded, as
// an eye would (nothing cut, nothing past an edge, no needless ellipsis, no
// button narrower than its text, no text link cut short, no pair of buttons
// of unequal height, Review's tabs on one row), and drawn into the
// screenshots folder under its name. A row collects what it finds and fails
// once with all of it.

#include "FakeClaude.h"
#include "FakeDesktop.h"
#include "SampleAppOptions.h"
#include "WidgetTesting.h"

#include "Business/GraphProposalView.h"
#include "Business/MatchGroupView.h"
#include "Business/ObjectDetailView.h"
#include "Business/ObjectDocument.h"
#include "Business/RecordCard.h"
#include "Common/Appearance.h"
#include "Common/Spinner.h"
#include "Entries/EntityDetailView.h"
#include "Entries/ReviewSheet.h"
#include "Library/ConversationWorkspace.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Review/MatchesList.h"
#include "Review/ReviewView.h"
#include "Settings/SettingsView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// How long a state may take to load with the in-memory sample before the
// walk says it never did.
constexpr int loadLimit = 10000;

QString toneName(Appearance appearance)
{
    return appearance == Appearance::dark ? u"dark"_s : u"light"_s;
}

// A file name's part: lower case letters and digits, dashes between words.
QString slug(const QString &text)
{
    QString made;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            made.append(c);
        else if (!made.isEmpty() && !made.endsWith(u'-'))
            made.append(u'-');
    }
    while (made.endsWith(u'-'))
        made.chop(1);
    return made;
}

template <class T>
T *shown(const QWidget &window)
{
    for (T *widget : window.findChildren<T *>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// Nothing in the window still loading.
bool loaded(const QWidget &window)
{
    const QList<Spinner *> spinners = window.findChildren<Spinner *>();
    return std::none_of(spinners.cbegin(), spinners.cend(), [](const Spinner *spinner) { return spinner->isVisible(); });
}

// Push buttons beside each other (one parent, rows that overlap) that
// differ in height: a pair of choices drawn as unequal.
QStringList unevenButtons(const QWidget &window)
{
    QStringList faults;
    QList<const QPushButton *> shownButtons;
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        if (button->isVisible())
            shownButtons.append(button);
    for (qsizetype i = 0; i < shownButtons.size(); ++i)
        for (qsizetype j = i + 1; j < shownButtons.size(); ++j) {
            const QPushButton *a = shownButtons.at(i);
            const QPushButton *b = shownButtons.at(j);
            const bool beside = a->parentWidget() == b->parentWidget() && a->y() < b->geometry().bottom()
                && b->y() < a->geometry().bottom();
            if (beside && a->height() != b->height())
                faults.append(u"the buttons \"%1\" and \"%2\" beside each other are %3 and %4 high"_s.arg(a->text(),
                    b->text()).arg(a->height()).arg(b->height()));
        }
    return faults;
}

// Review's tabs on more than one row: a column squeezed below the width it
// keeps on every tab.
QStringList wrappedReviewTabs(const QWidget &window)
{
    const ReviewView *review = shown<ReviewView>(window);
    if (!review)
        return {};
    QSet<int> rows;
    for (const ReviewTabButton *tab : review->strip()->findChildren<ReviewTabButton *>())
        if (tab->isVisible())
            rows.insert(tab->y());
    if (rows.size() < 2)
        return {};
    return {u"Review's tabs stand on %1 rows in a column %2 wide"_s.arg(rows.size()).arg(review->width())};
}

// One walk at one size in one appearance: what it found, state by state.
class Walk
{
public:
    Walk(QSize size, Appearance appearance) : m_size(size), m_tone(toneName(appearance))
    {
        // Each language's walk keeps its own pictures.
        m_folder = QStringLiteral(WENLO_SCREENSHOTS_DIR "/sample-walk/")
            + (QLocale().language() == QLocale::English ? u"en"_s : QLocale().name());
        QDir().mkpath(m_folder);
    }

    // Looks at `window` in the state named `state` once `ready` holds and
    // nothing in it loads: notes what an eye would find wrong there and draws
    // it. The main window must have kept the walk's size.
    void look(QWidget &window, const QString &state, const std::function<bool()> &ready = {}, bool main = true)
    {
        const QString where = this->where(state);
        if (!QTest::qWaitFor([&] { return (!ready || ready()) && loaded(window); }, loadLimit)) {
            m_faults.append(where + u": still not shown after "_s + QString::number(loadLimit / 1000) + u" s"_s);
            return;
        }
        test::settleEvents();
        const auto faults = [&] {
            return test::visibleFaults(window) + test::cutButtons(window) + unevenButtons(window)
                + wrappedReviewTabs(window);
        };
        // Layouts settle from the labels up, a level a turn of the loop; what
        // is still wrong after a second stays wrong.
        static_cast<void>(QTest::qWaitFor([&] { return faults().isEmpty(); }, 1000));
        const QString name = u"%1-%2x%3-%4"_s.arg(m_tone).arg(m_size.width()).arg(m_size.height()).arg(slug(state));
        // Compressed lightly: some two hundred pictures a run.
        window.grab().save(m_folder + u'/' + name + u".png"_s, "PNG", 80);
        if (main && window.size() != m_size)
            m_faults.append(u"%1: the window is %2 by %3"_s.arg(where).arg(window.width()).arg(window.height()));
        for (const QString &fault : faults())
            m_faults.append(where + u": "_s + fault);
        ++m_looked;
    }

    void fail(const QString &state, const QString &what) { m_faults.append(where(state) + u": "_s + what); }

    const QStringList &faults() const { return m_faults; }
    int looked() const { return m_looked; }

private:
    // The state, the size and the appearance, as a fault names them.
    QString where(const QString &state) const
    {
        return u"%1 at %2 by %3, %4"_s.arg(state).arg(m_size.width()).arg(m_size.height()).arg(m_tone);
    }

    QSize m_size;
    QString m_tone;
    QString m_folder;
    QStringList m_faults;
    int m_looked = 0;
};

// The sample application as `wenlo --sample` opens it, in the appearance
// the user chose, over a home of its own where Claude Code is found only
// once installed.
struct SampleWalkApp {
    explicit SampleWalkApp(Appearance appearance)
    {
        QSettings(home.path(u"settings.ini"_s), QSettings::IniFormat).setValue(appearanceKey(), toneName(appearance));
        home.environment().unset("WENLO_SERVER_URL");
        WenloApp::Options options = test::sampleOver(home);
        options.desktop = &desktop;
        wenlo = std::make_unique<WenloApp>(options);
    }

    ~SampleWalkApp()
    {
        if (!QTest::qWaitFor([this] { return !wenlo->claude().status().isChecking(); }, 20000))
            qWarning("the Claude Code check did not end");
        wenlo.reset();
        test::settleEvents();
        applyAppearance(Appearance::light);
    }

    // The main window at `size`, signed in to the sample, with the library
    // shown and Claude Code checked.
    QMainWindow *start(QSize size)
    {
        wenlo->showMainWindow();
        QMainWindow *window = wenlo->mainWindow();
        window->resize(size);
        if (!QTest::qWaitForWindowExposed(window)
            || !QTest::qWaitFor([this] { return wenlo->app().phase().isSignedIn(); }, 20000)
            || !QTest::qWaitFor([&] { return window->findChild<SidebarView *>() != nullptr; }, 10000)
            || !QTest::qWaitFor([this] { return !wenlo->claude().status().isChecking(); }, 20000)
            || !QTest::qWaitFor([&] { return window->size() == size; }))
            return nullptr;
        // A Norwegian system is asked once whether to switch the language;
        // the walk stays in the language it started in.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *prompt = qobject_cast<QMessageBox *>(widget); prompt && prompt->objectName() == u"languagePrompt")
                prompt->reject();
        return window;
    }

    AppModel &app() const { return wenlo->app(); }

    test::FakeClaudeHome home;
    test::FakeDesktop desktop;
    std::unique_ptr<WenloApp> wenlo;
};

// A column of the running test's data row.
template <class T>
T rowData(const char *column)
{
    return *static_cast<T *>(QTest::qData(column, qMetaTypeId<T>()));
}

// The sample of the running data row, at its size in its appearance, and
// the walk that looks at it.
struct WalkRow {
    QSize size = rowData<QSize>("size");
    Appearance appearance = rowData<Appearance>("appearance");
    SampleWalkApp sample {appearance};
    QMainWindow *window = sample.start(size);
    Walk walk {size, appearance};
};

// The data rows every walk takes: both sizes, both appearances.
void addSizesAndAppearances()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Appearance>("appearance");
    for (const QSize size : {WenloApp::mainWindowMinimum(), QSize(1180, 760)})
        for (const Appearance appearance : {Appearance::light, Appearance::dark})
            QTest::addRow("%dx%d %s", size.width(), size.height(), qPrintable(toneName(appearance)))
                << size << appearance;
}

// The title of a row of Review's Matches, as its list shows it.
QString matchTitle(const AppModel &app, const QUuid &id)
{
    const auto typeName = [&](const QString &key) -> std::optional<QString> {
        if (const std::optional<BusinessType> type = app.businessType(key))
            return type->name;
        return std::nullopt;
    };
    for (const MatchGroup &group : app.matchGroups())
        if (group.id == id)
            return GraphProposalListView::groupText(group, typeName(group.typeKey)).title;
    for (const GraphProposal &proposal : app.graphProposals())
        if (proposal.id == id)
            return GraphProposalListView::proposalText(proposal, typeName(proposal.a.typeKey)).title;
    return GraphProposalListView::sureTitle(app.sureMatchGroups());
}

// Scrolls the page in the window's detail column to its end; whether it
// could scroll.
bool scrollDetailToEnd(const QWidget &window)
{
    const DetailCard *card = shown<DetailCard>(window);
    if (!card)
        return false;
    bool scrolled = false;
    for (QScrollBar *bar : card->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Vertical && bar->isVisible() && bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            scrolled = true;
        }
    return scrolled;
}

std::optional<QUuid> objectNamed(const AppModel &app, const QString &name)
{
    for (const BusinessObjectSummary &object : app.objects())
        if (object.displayName() == name)
            return object.id;
    return std::nullopt;
}

} // namespace

class TestSampleWalk : public QObject
{
    Q_OBJECT

    // The list the sidebar item shows, row by row, each row's page looked at.
    void walkEntries(Walk &walk, QMainWindow &window, AppModel &app, const QString &list)
    {
        if (!QTest::qWaitFor([&] { return !app.isLoadingEntities(); }, loadLimit))
            return walk.fail(list, u"the entries never loaded"_s);
        const QList<Entity> entries = app.entities();
        for (const Entity &entry : entries) {
            app.setSelectedEntityID(entry.id);
            walk.look(window, list + u" › "_s + entry.title, [&] {
                const EntityDetailView *page = shown<EntityDetailView>(window);
                return page && page->id() == entry.id && (page->entity() || page->loadError());
            });
        }
    }

    void walkObjects(Walk &walk, QMainWindow &window, AppModel &app, const QString &list)
    {
        if (!QTest::qWaitFor([&] { return !app.isLoadingObjects() && !app.objects().isEmpty(); }, loadLimit))
            return walk.fail(list, u"the objects never loaded"_s);
        const QList<BusinessObjectSummary> objects = app.objects();
        for (const BusinessObjectSummary &object : objects) {
            app.setSelectedObjectID(object.id);
            walk.look(window, list + u" › "_s + object.displayName(), [&] {
                const ObjectDetailView *page = shown<ObjectDetailView>(window);
                return page && page->objectID() == object.id && (page->object() || page->loadError());
            });
        }
    }

    // Every tab of Review, each row of each looked at.
    void walkReview(Walk &walk, QMainWindow &window, AppModel &app)
    {
        const QList<ReviewTab> tabs = app.reviewTabs();
        for (const ReviewTab tab : tabs) {
            ReviewView *review = shown<ReviewView>(window);
            ReviewTabButton *button = review ? review->tabButton(tab) : nullptr;
            if (!button) {
                walk.fail(u"Review"_s, u"no tab "_s + wireString(tab));
                continue;
            }
            const QString tabName = u"Review › "_s + button->title();
            QTest::mouseClick(button, Qt::LeftButton);
            walk.look(window, tabName, [&] {
                const ReviewView *now = shown<ReviewView>(window);
                return now && now->tab() == tab;
            });
            switch (tab) {
            case ReviewTab::drafts:
                for (const Draft &draft : app.inbox()) {
                    app.setSelectedDraftID(draft.id);
                    walk.look(window, tabName + u" › "_s + draft.title);
                }
                break;
            case ReviewTab::actions:
                for (const ActionProposal &action : app.actions()) {
                    app.setSelectedActionID(action.id);
                    walk.look(window, tabName + u" › "_s + action.title());
                }
                break;
            case ReviewTab::questions:
                for (const OpenQuestion &question : app.openQuestions()) {
                    app.setSelectedQuestionID(question.id);
                    walk.look(window, tabName + u" › "_s + question.question);
                }
                break;
            case ReviewTab::matches:
                for (const QUuid &id : app.matchReviewOrder()) {
                    app.setSelectedProposalID(id);
                    const QString name = tabName + u" › "_s + matchTitle(app, id);
                    walk.look(window, name, [&] {
                        const auto *group = shown<MatchGroupDetailView>(window);
                        return (group && group->id() == id) || shown<GraphProposalDetailView>(window);
                    });
                    // The decision stands at the page's end.
                    if (scrollDetailToEnd(window))
                        walk.look(window, name + u", at its end"_s);
                }
                break;
            case ReviewTab::changes: walkEntries(walk, window, app, tabName); break;
            }
        }
    }

    // Fails once with every fault of the walk; QFAIL keeps a message whole
    // where QVERIFY2 cuts it short.
    static void report(const Walk &walk)
    {
        if (!walk.faults().isEmpty())
            QFAIL(qPrintable(u"%1 faults in %2 states:\n  "_s.arg(walk.faults().size()).arg(walk.looked())
                + walk.faults().join(u"\n  "_s)));
    }

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    // Every sidebar destination with its sections open, every row of every
    // list it shows, every tab and item of Review.
    void everyPageOfTheSample_data() { addSizesAndAppearances(); }

    void everyPageOfTheSample()
    {
        WalkRow row;
        QVERIFY(row.window);
        QMainWindow *window = row.window;
        AppModel &app = row.sample.app();
        Walk &walk = row.walk;
        auto *sidebar = window->findChild<SidebarView *>();
        for (const char *section : {"Goals and routines", "Identity", "Market", "Organization", "Other", "Business data",
                 "Library"})
            sidebar->setExpanded(QString::fromLatin1(section), true);
        QVERIFY(QTest::qWaitFor([&] { return sidebar->row(SidebarItem::all()) != nullptr; }));
        const QList<SidebarItem> items = sidebar->keyboardOrder();
        for (const SidebarItem &item : items) {
            SidebarRow *row = sidebar->row(item);
            if (!row) {
                walk.fail(u"the sidebar"_s, u"no row for an item the keys reach"_s);
                continue;
            }
            const QString name = row->text();
            QTest::mouseClick(row, Qt::LeftButton);
            walk.look(*window, name, [&] { return sidebar->shownSelection() == item; });
            switch (item.itemCase()) {
            case SidebarItem::Case::type: {
                // A type of one entry shows that entry, not a list.
                const std::optional<EntityType> type = app.entityType(*item.key());
                if (type && !type->isSingleton)
                    walkEntries(walk, *window, app, name);
                break;
            }
            case SidebarItem::Case::all: walkEntries(walk, *window, app, name); break;
            case SidebarItem::Case::objects: walkObjects(walk, *window, app, name); break;
            case SidebarItem::Case::review: walkReview(walk, *window, app); break;
            case SidebarItem::Case::health:
                for (const TypeCoverage &type : app.coverage()) {
                    app.setSelectedHealthTypeKey(type.typeKey);
                    const std::optional<EntityType> entryType = app.entityType(type.typeKey);
                    walk.look(*window, name + u" › "_s + (entryType ? entryType->pluralName : type.typeKey));
                }
                app.setSelectedHealthTypeKey(std::nullopt);
                break;
            case SidebarItem::Case::today:
            case SidebarItem::Case::conversation: break;
            }
        }
        report(walk);
    }

    // Each decision Review asks for in the sample taken as a user takes it,
    // and the pages it changed looked at again: the two customers combined,
    // the product's suggested relation accepted, the customer's other record
    // separated again, the waiting change to an entry approved.
    void everyDecisionOfTheSample_data() { addSizesAndAppearances(); }

    void everyDecisionOfTheSample()
    {
        WalkRow row;
        QVERIFY(row.window);
        QMainWindow *window = row.window;
        AppModel &app = row.sample.app();
        Walk &walk = row.walk;
        const auto listName = [&](const QString &key) {
            const std::optional<BusinessType> type = app.businessType(key);
            return type ? type->pluralName : key;
        };

        // The two customers are one.
        app.openReview(ReviewTab::matches);
        QVERIFY(QTest::qWaitFor([&] { return !app.matchGroups().isEmpty(); }, loadLimit));
        const MatchGroup pair = app.matchGroups().first();
        const QString pairTitle = matchTitle(app, pair.id);
        app.setSelectedProposalID(pair.id);
        MatchGroupDetailView *group = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (group = shown<MatchGroupDetailView>(*window)) && group->id() == pair.id && loaded(*window);
        }, loadLimit));
        auto *combine = group->findChild<QPushButton *>(u"combine"_s);
        QVERIFY(combine && combine->isEnabled());
        QTest::mouseClick(combine, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] {
            return std::none_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
                [&](const MatchGroup &each) { return each.id == pair.id; });
        }, loadLimit));
        walk.look(*window, u"Review › Matches, once "_s + pairTitle + u" are combined"_s);
        app.setSelection(SidebarItem::objects(pair.typeKey));
        walkObjects(walk, *window, app, listName(pair.typeKey) + u", once combined"_s);

        // The product's relation is accepted.
        app.openReview(ReviewTab::matches);
        std::optional<GraphProposal> relation;
        QVERIFY(QTest::qWaitFor([&] {
            for (const GraphProposal &proposal : app.graphProposals())
                if (proposal.kind == GraphProposal::Kind::relation)
                    relation = proposal;
            return relation.has_value();
        }, loadLimit));
        app.setSelectedProposalID(relation->id);
        GraphProposalDetailView *proposal = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (proposal = shown<GraphProposalDetailView>(*window)) && proposal->acceptButton()
                && proposal->acceptButton()->isVisible() && proposal->acceptButton()->isEnabled();
        }, loadLimit));
        QTest::mouseClick(proposal->acceptButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] {
            return std::none_of(app.graphProposals().cbegin(), app.graphProposals().cend(),
                [&](const GraphProposal &each) { return each.id == relation->id; });
        }, loadLimit));
        walk.look(*window, u"Review › Matches, once all are decided"_s);
        app.setSelection(SidebarItem::objects(relation->a.typeKey));
        walkObjects(walk, *window, app, listName(relation->a.typeKey) + u", once related"_s);

        // The other customer's record is separated from the combined one.
        app.setSelection(SidebarItem::objects(pair.typeKey));
        const QString combinedName = pair.members.first().summary.displayName();
        QVERIFY(QTest::qWaitFor([&] { return !app.isLoadingObjects() && objectNamed(app, combinedName); }, loadLimit));
        const QUuid combined = *objectNamed(app, combinedName);
        app.setSelectedObjectID(combined);
        ObjectDetailView *object = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (object = shown<ObjectDetailView>(*window)) && object->objectID() == combined && object->document()
                && object->document()->recordCards().size() >= 2;
        }, loadLimit));
        // The record the other customer brought: the last one.
        RecordCard *card = object->document()->recordCards().last();
        QVERIFY(card->actions());
        test::clickWhenOpen(card->actions()->menu(), u"makeSeparate"_s);
        QTest::mouseClick(card->actions(), Qt::LeftButton);
        QMessageBox *confirmation = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (confirmation = object->splitDialog()) && confirmation->isVisible(); }));
        walk.look(*confirmation, u"Separating a record of "_s + combinedName, {}, false);
        auto *separate = confirmation->findChild<QPushButton *>(u"makeSeparate"_s);
        QVERIFY(separate);
        QTest::mouseClick(separate, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return app.selectedObjectID() && *app.selectedObjectID() != combined; }, loadLimit));
        walkObjects(walk, *window, app, listName(pair.typeKey) + u", once separated"_s);

        // The entry's waiting change is approved.
        app.openReview(ReviewTab::changes);
        QVERIFY(QTest::qWaitFor([&] { return !app.isLoadingEntities() && !app.entities().isEmpty(); }, loadLimit));
        const Entity changed = app.entities().first();
        app.setSelectedEntityID(changed.id);
        EntityDetailView *entry = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (entry = shown<EntityDetailView>(*window)) && entry->id() == changed.id && entry->entity();
        }, loadLimit));
        auto *reviewChanges = entry->findChild<QToolButton *>(u"reviewChanges"_s);
        QVERIFY(reviewChanges && reviewChanges->isVisible());
        QTest::mouseClick(reviewChanges, Qt::LeftButton);
        ReviewSheet *sheet = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (sheet = shown<ReviewSheet>(*window)) && !sheet->isLoading(); }, loadLimit));
        walk.look(*sheet, u"Reviewing the changes to "_s + changed.title, {}, false);
        auto *approve = sheet->findChild<QPushButton *>(u"reviewSheetApprove"_s);
        QVERIFY(approve && approve->isEnabled());
        QTest::mouseClick(approve, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !shown<ReviewSheet>(*window); }, loadLimit));
        walk.look(*window, u"Review › Changes, once "_s + changed.title + u" is approved"_s);
        app.setSelection(SidebarItem::type(changed.typeKey));
        app.setSelectedEntityID(changed.id);
        walk.look(*window, changed.title + u", once approved"_s, [&] {
            const EntityDetailView *page = shown<EntityDetailView>(*window);
            return page && page->id() == changed.id && page->entity();
        });
        report(walk);
    }

    // The conversation where Claude Code is not found, then once it is, with
    // the list of conversations closed and open.
    void theConversationWithAndWithoutClaudeCode_data() { addSizesAndAppearances(); }

    void theConversationWithAndWithoutClaudeCode()
    {
        WalkRow row;
        QVERIFY(row.window);
        QMainWindow *window = row.window;
        Walk &walk = row.walk;
        ClaudeCodeMonitor &claude = row.sample.wenlo->claude();
        QVERIFY(claude.status().isNotInstalled());
        row.sample.app().setSelection(SidebarItem::conversation());
        ConversationWorkspace *workspace = nullptr;
        for (const bool found : {false, true}) {
            if (found) {
                row.sample.home.install();
                claude.recheck();
                QVERIFY(QTest::qWaitFor([&] { return claude.status().isReady(); }, 20000));
            }
            const QString name = found ? u"Talk to Wenlo, Claude Code found"_s : u"Talk to Wenlo, Claude Code not found"_s;
            for (const bool list : {false, true}) {
                QVERIFY(QTest::qWaitFor([&] { return (workspace = shown<ConversationWorkspace>(*window)); }, loadLimit));
                workspace->setShowsList(list);
                walk.look(*window, list ? name + u", with the list"_s : name, [&] { return workspace->isListShown() == list; });
            }
            workspace->setShowsList(false);
        }
        report(walk);
    }

    // Every tab of the settings window, in light and dark. The window keeps
    // one size whatever the main window's.
    void everySettingsTab_data()
    {
        QTest::addColumn<Appearance>("appearance");
        for (const Appearance appearance : {Appearance::light, Appearance::dark})
            QTest::addRow("%s", qPrintable(toneName(appearance))) << appearance;
    }

    void everySettingsTab()
    {
        QFETCH(Appearance, appearance);
        SampleWalkApp f(appearance);
        QVERIFY(f.start(QSize(1180, 760)));
        f.wenlo->showSettings();
        SettingsView *settings = f.wenlo->settingsView();
        QVERIFY(settings);
        QVERIFY(QTest::qWaitForWindowExposed(settings->window()));
        Walk walk(settings->window()->size(), appearance);
        for (int i = 0; i < settings->tabs()->count(); ++i) {
            settings->tabs()->setCurrentIndex(i);
            walk.look(*settings->window(), u"Settings › "_s + settings->tabs()->tabText(i),
                [&] { return settings->tabs()->currentWidget()->isVisible(); }, false);
        }
        report(walk);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSampleWalk)
#include "tst_sample_walk.moc"
