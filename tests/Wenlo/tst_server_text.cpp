// Names from the server and from connected tools, shown on the screens that
// show them: each reads as written. Markup in a name is neither read as
// rich text nor a link, and its "&" is shown and marks no shortcut.

#include "AppFixture.h"
#include "RecordedAppFixture.h"
#include "SourceSetupFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Business/ObjectDetailView.h"
#include "Business/RecordCard.h"
#include "Business/RelatedFilterBar.h"
#include "Common/Brand.h"
#include "Common/MessageBoxes.h"
#include "Common/SelectableList.h"
#include "Knowledge/HealthSection.h"
#include "Library/SidebarView.h"
#include "Library/WorkspaceFooter.h"
#include "Review/QuestionsView.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/SettingsView.h"
#include "Sources/ConnectionRow.h"
#include "Sources/FolderPicker.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// A name with a link to a local file in it, and an "&" that would mark
// Alt+T. "zq" finds every text the name went into, escaped or not.
const QString hostile = u"AT&T <a href=\"file:///etc/zq\">Zq</a>"_s;

// The match ignores case, so it hits "zq" in the link's address as well as "Zq" in its text. A
// name whose tags were already read away, leaving "AT&T Zq", is still found and can then fail the
// comparison with the written name.
bool carriesName(const QString &text)
{
    return text.contains(u"zq"_s, Qt::CaseInsensitive);
}

// Setting the text as HTML and taking it back as plain text drops the tags and resolves the
// entities. The raw name comes out as "AT&T Zq", which no longer contains the written name, while
// a properly escaped one comes back exactly as written.
QString readAsRich(const QString &text)
{
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// What a label shows of its text.
QString shownLabel(const QLabel &label)
{
    switch (label.textFormat()) {
    case Qt::PlainText: return label.text();
    // An AutoText label decides by the look of its text, and this asks the same Qt function. The
    // name holds a complete link tag, so unescaped in such a label it would lose that tag here.
    case Qt::AutoText: return Qt::mightBeRichText(label.text()) ? readAsRich(label.text()) : label.text();
    default: return readAsRich(label.text());
    }
}

// A tooltip reads its text as rich text when it looks like markup.
QString shownToolTip(const QString &tip)
{
    // A tooltip has no text format to set, so a name in it has to be escaped to survive. The
    // escaped form also counts as rich text, is read here, and comes out as written.
    return Qt::mightBeRichText(tip) ? readAsRich(tip) : tip;
}

// What the style draws of a button's or menu item's title: "&&" as "&",
// a single "&" not at all (it marks the shortcut).
QString shownTitle(const QString &text)
{
    // Builds the drawn title character by character. "AT&T" gives "ATT", as the "&" is stepped
    // over and the T after it is kept; "AT&&T" gives "AT&T", as the first "&" is stepped over and
    // the second kept.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs the length check, since the step forward is followed by a read at the new index.
        // An "&" at the very end has nothing after it, so it falls to the next branch and is
        // dropped.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        else if (text.at(i) == u'&')
            continue;
        shown += text.at(i);
    }
    return shown;
}

// Buttons whose title the style draws; the application's own buttons draw
// their titles as they are.
bool titleDrawnByStyle(const QAbstractButton &button)
{
    // The meta-object gives the exact class, not a base class, so a button subclass with its own
    // Q_OBJECT matches only when it is in the list below. A class that lets the style draw its
    // title must be added there, or its "&&" would be read as two characters.
    const QByteArray name = button.metaObject()->className();
    return name == "QPushButton" || name == "QToolButton" || name == "QCheckBox" || name == "QRadioButton"
        || name == "wenlo::ToneButton";
}

// Every text under `root` (widgets, their tooltips, menu items, boxes)
// that the name went into, and whether it shows the name as written.
struct Reading {
    // Names the class and object name of the widget, or the menu item, for the failure message
    // only.
    QString where;
    QString shown;
    // Set for buttons alone; labels, tooltips, menus and menu items leave it false.
    bool marksShortcut = false;
};

// Walks the object tree rather than the screen, so hidden widgets, menus that were never opened
// and dialogs parented below the root are read as well. The checks are independent of one another,
// and one widget can give several readings, such as a title and a tooltip.
QList<Reading> readings(const QWidget &root)
{
    QList<Reading> found;
    // The root is put in by hand because findChildren returns only what lies below it.
    QList<const QWidget *> widgets {&root};
    for (const QWidget *widget : root.findChildren<QWidget *>())
        widgets.append(widget);
    for (const QWidget *widget : std::as_const(widgets)) {
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        if (carriesName(widget->toolTip()))
            found.append({where + u" tooltip"_s, shownToolTip(widget->toolTip())});
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && carriesName(label->text()))
            found.append({where, shownLabel(*label)});
        // A button takes a shortcut from a single "&" in its text. One that paints its own title
        // could therefore look right and still answer to Alt+T, which is why the shortcut is
        // recorded apart from the shown text.
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && carriesName(button->text()))
            found.append({where, titleDrawnByStyle(*button) ? shownTitle(button->text()) : button->text(),
                button->shortcut() == QKeySequence(Qt::ALT | Qt::Key_T)});
        if (const auto *menu = qobject_cast<const QMenu *>(widget); menu && carriesName(menu->title()))
            found.append({where + u" title"_s, shownTitle(menu->title())});
    }
    // Actions are not widgets, so the loop above does not meet them. Only actions owned by
    // something under the root are found; one that is merely added to a menu but owned elsewhere
    // is not.
    for (const QAction *action : root.findChildren<QAction *>())
        if (carriesName(action->text()))
            found.append({u"menu item "_s + action->objectName(), shownTitle(action->text())});
    return found;
}

// What a screen needs alive while it is read: its fixture first, then
// the widgets.
struct Scene {
    // Held as void so that any fixture type fits; the shared pointer still remembers how to delete
    // the real one.
    std::shared_ptr<void> fixture;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    ~Scene()
    {
        // The order matters: the widgets go first, then the events they left behind run while the
        // fixture is still there, and only then does the fixture go. Letting the fixture go
        // earlier would leave widgets or pending events with a dead environment.
        host.reset();
        test::settleEvents();
        fixture.reset();
    }
};

using Screen = std::function<void(Scene &)>;

// Hands the fixture to the scene and returns a reference that holds as long as the scene keeps it.
// A scene has room for one fixture, so a second call would let go of the first under widgets that
// still use it.
template <class Fixture>
Fixture &keep(Scene &scene, std::shared_ptr<Fixture> fixture)
{
    scene.fixture = fixture;
    return *fixture;
}

Environment environment(test::AppFixture &f)
{
    return f.environment();
}

void signIn(test::AppFixture &f)
{
    test::awaited(f.app->launch());
    // When this fails it returns from this helper only, and the screen function that called it
    // carries on. The tests therefore ask currentTestFailed once the screen function is back.
    QTRY_VERIFY(f.app->phase().isSignedIn());
}

// Call it once per scene, because a widget accepts only one layout. The host is shown here, before
// the content goes in, so the screen functions don't show their widgets themselves.
QVBoxLayout *column(Scene &scene)
{
    auto *layout = new QVBoxLayout(scene.host.get());
    scene.host->resize(1180, 760);
    scene.host->show();
    return layout;
}

// A record of another system, from the object page's sample.
struct ObjectPage {
    // Shared, so that a screen function can pass the fixture to its scene and let this struct go
    // at its end while the widgets live on.
    std::shared_ptr<test::RecordedAppFixture> fixture = std::make_shared<test::RecordedAppFixture>(Role::owner);
    QUuid id;
    ObjectPage()
    {
        EntityType customer;
        customer.key = u"customer"_s;
        customer.name = u"Customer"_s;
        customer.pluralName = u"Customers"_s;
        customer.symbol = u"person.crop.circle"_s;
        // The sample is filled in full before the launch below: first the type, then the object.
        fixture->sample->sampleTypes.append(customer);
        id = fixture->sample->addObjectPageSample(2);
        fixture->launch();
    }
};

// The name is put into a copy of a loaded record and handed straight to requestSplit. The page
// itself never gets it, so what the test finds comes from the confirmation.
void splitConfirmation(Scene &scene)
{
    ObjectPage page;
    keep(scene, page.fixture);
    auto *view = new ObjectDetailView(page.fixture->environment(), page.id);
    column(scene)->addWidget(view);
    // The object arrives after the view is built. Waiting for the document comes before reading
    // the records, as last() on an empty list is not allowed.
    QTRY_VERIFY(view->document());
    BusinessRecord record = view->object()->records.last();
    record.system = hostile;
    view->requestSplit(record);
    QVERIFY(view->splitDialog());
}

// Loads the object through the application instead of opening its page, then shows one changed
// record alone. The card gets a pointer into the fixture, so the fixture has to be kept by the
// scene before the card is made.
void recordCard(Scene &scene)
{
    ObjectPage page;
    keep(scene, page.fixture);
    BusinessRecord record = test::awaited(page.fixture->app->loadObject(page.id)).records.last();
    record.system = hostile;
    column(scene)->addWidget(new RecordCard(&page.fixture->links, record, std::nullopt, true));
}

void relatedFilterBar(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    BusinessRelatedFilter filter;
    filter.objectName = hostile;
    filter.total = 3;
    column(scene)->addWidget(new RelatedFilterBar(environment(f), filter));
}

// Opens the Claude tab of the settings for a user with two keys and presses disconnect. Only the
// key of kind aiTool carries the name; the other is the one the account is signed in with.
void disconnectingATool(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    // The tools listed are those of the signed-in key's own user.
    const QUuid own = SampleCanonService::sampleUserID();
    const APIKey mac {QUuid::createUuid(), u"This Mac"_s, own, Role::editor, std::nullopt, false, APIKey::Kind::key};
    f.sample->addAPIKey(mac);
    f.sample->addAPIKey(APIKey {QUuid::createUuid(), hostile, own, Role::editor, std::nullopt, false, APIKey::Kind::aiTool});
    // Makes "This Mac" the key in use. This and the role are set before signing in, so the
    // application starts with them.
    f.sample->sampleAccount.keyID = mac.id;
    f.sample->sampleAccount.role = Role::editor;
    signIn(f);
    // The tab is chosen through the stored setting, which must be written before followStoredTab
    // reads it.
    f.defaults.setValue(settingsTabKey(), u"claude"_s);
    auto *settings = new SettingsView(environment(f));
    column(scene)->addWidget(settings);
    settings->followStoredTab();
    auto *tab = settings->findChild<ClaudeSettingsView *>();
    // The button turns up only once the list of tools has arrived, hence the wait before the
    // click.
    QTRY_VERIFY(tab->findChild<QPushButton *>(u"disconnectTool"_s));
    tab->findChild<QPushButton *>(u"disconnectTool"_s)->click();
    QTRY_VERIFY(tab->confirmation());
}

// The name stands for both the connection and its one folder, so the row and its confirmation are
// read with it in each place they may show it.
void connectionRow(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::SourceSetupFixture>());
    const Connection drive = f.seedConnection(u"google_drive"_s, hostile, true, {SourceFolder {u"a"_s, hostile, false}});
    auto *row = new ConnectionRow(f.environment(), f.app->connections().first(), scene.host.get());
    column(scene)->addWidget(row);
    // Makes sure the first connection the application lists is the seeded one; otherwise the row
    // would be about something else.
    QCOMPARE(row->connection().id, drive.id);
    // Triggers the action directly, without opening the menu, which would need an event loop of
    // its own to be closed again.
    row->menu()->findChild<QAction *>(u"disconnect"_s)->trigger();
    QVERIFY(row->confirmation());
}

void folderPicker(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::SourceSetupFixture>());
    const Connection drive = f.seedConnection(u"google_drive"_s, u"Drive"_s, true);
    // Folders are listed by the id of their parent. The null string stands for the top level,
    // which holds "inside" with the name under test, and "inside" in turn holds "leaf".
    f.sample->setConnectionFolders(drive.id,
        {{QString(), {SourceFolder {u"inside"_s, hostile, true}}}, {u"inside"_s, {SourceFolder {u"leaf"_s, u"Leaf"_s, false}}}});
    auto *picker = new FolderPicker(f.environment(), drive.id);
    column(scene)->addWidget(picker);
    QTRY_VERIFY(!picker->isLoading());
    // Opened once, so the path shows the name too.
    auto *open = picker->findChild<QToolButton *>(u"folderPickerOpen-inside"_s);
    QVERIFY(open);
    // Checked before the click, because opening the folder replaces the top level with what is in
    // it.
    QVERIFY(carriesName(open->toolTip()));
    open->click();
    // The leaf's checkbox shows that the inner level has arrived; waiting for isLoading alone
    // could pass before the loading had begun.
    QTRY_VERIFY(picker->findChild<QCheckBox *>(u"folderPickerItem-leaf"_s));
    QTRY_VERIFY(!picker->isLoading());
    // And back, so the folder's own row shows again beside its crumb.
    QVERIFY(!picker->findChildren<QAbstractButton *>().isEmpty());
}

void questionAssignee(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    // The question below refers to this member by id only, so a shown assignee's name has to come
    // from the application's member list. That is why the view is built only after the wait for
    // the member.
    const Member member {QUuid::createUuid(), hostile, u"att@example.com"_s, Role::editor};
    f.sample->addMember(member);
    signIn(f);
    f.app->refreshOpenQuestions();
    QTRY_VERIFY(std::any_of(f.app->members().cbegin(), f.app->members().cend(),
        [&](const Member &m) { return m.id == member.id; }));
    OpenQuestion question;
    question.id = QUuid::createUuid();
    question.question = hostile;
    question.context = hostile;
    question.assigneeID = member.id;
    column(scene)->addWidget(new QuestionDetailView(environment(f), question));
}

// Needs no application, so the scene's fixture stays null and its reset at the end does nothing.
void healthSection(Scene &scene)
{
    auto *layout = column(scene);
    layout->addWidget(new HealthSection(hostile, hostile));
}

void selectableList(Scene &scene)
{
    // Shared by the two callbacks, which each hold a copy, so the selection lives as long as the
    // list does and not just until this function returns.
    auto selected = std::make_shared<std::optional<QUuid>>();
    auto *list = new SelectableColumn([selected] { return *selected; },
        [selected](std::optional<QUuid> id) { *selected = id; }, false);
    list->beginRows();
    // The visible label says only "Row"; the name goes in as the last argument, so whatever is
    // found comes from what the list does with that.
    list->addRow(QUuid::createUuid(), new QLabel(u"Row"_s), hostile);
    list->endRows();
    column(scene)->addWidget(list);
}

void sidebar(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    EntityType type;
    type.key = u"partner"_s;
    // Singular and plural are both the name, so it does not matter which of them the row uses.
    type.name = hostile;
    type.pluralName = hostile;
    type.symbol = u"person.2"_s;
    f.sample->sampleTypes.append(type);
    signIn(f);
    f.app->refreshCoverage();
    QTRY_VERIFY(std::any_of(f.app->types().cbegin(), f.app->types().cend(),
        [](const EntityType &t) { return t.key == u"partner"_s; }));
    column(scene)->addWidget(new SidebarView(environment(f)));
}

void workspaceMenu(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    f.sample->addWorkspace(WorkspaceChoice {QUuid::createUuid(), hostile, Role::editor});
    signIn(f);
    f.app->refreshWorkspaces();
    QTRY_VERIFY(std::any_of(f.app->workspaces().cbegin(), f.app->workspaces().cend(),
        [](const WorkspaceChoice &w) { return w.name == hostile; }));
    // Owned by the host, so the walk over the object tree finds its items although the menu never
    // pops up.
    auto *menu = new QMenu(scene.host.get());
    fillWorkspaceMenu(*menu, *f.app, false);
    column(scene);
}

// The share of a button's pixels within a small distance of `color`.
double shareOf(QAbstractButton &button, const QColor &color)
{
    // Measures what is really painted, including the style's part. A share rather than a count
    // keeps the limits independent of the button's size and of the screen's pixel ratio.
    const QImage image = button.grab().toImage();
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The differences of red, green and blue are added up. A pixel off by 10 in each gives
            // 30 and counts; one off by 15 in each gives 45 and does not. This lets in softened
            // edges but not other colors.
            if (qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green())
                    + qAbs(pixel.blue() - color.blue()) < 40)
                ++near;
        }
    return image.isNull() ? 0 : double(near) / (image.width() * image.height());
}

// Used only by the test of how confirmations look, which searches for the box itself, so nothing
// is waited for after the trigger.
void membersRemoval(Scene &scene)
{
    auto &f = keep(scene, std::make_shared<test::AppFixture>());
    f.sample->addMember(Member {QUuid::createUuid(), hostile, u"att@example.com"_s, Role::editor});
    signIn(f);
    f.defaults.setValue(settingsTabKey(), u"members"_s);
    auto *settings = new SettingsView(environment(f));
    column(scene)->addWidget(settings);
    settings->followStoredTab();
    QAction *remove = nullptr;
    // The assignment is repeated on every try, so the pointer is the one found last. The inner
    // parentheses keep it a single condition.
    QTRY_VERIFY((remove = settings->findChild<QAction *>(u"removeMember"_s)));
    remove->trigger();
}

} // namespace

// Lets the test data carry a Screen. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Screen)

class TestServerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void namesReadAsWritten_data()
    {
        QTest::addColumn<Screen>("screen");
        // The explicit Screen is needed: a bare function has another type than the column, and the
        // test data accepts only the exact type.
        QTest::newRow("record split confirmation") << Screen(splitConfirmation);
        QTest::newRow("record card") << Screen(recordCard);
        QTest::newRow("related filter bar") << Screen(relatedFilterBar);
        QTest::newRow("tool disconnect confirmation") << Screen(disconnectingATool);
        QTest::newRow("connection row and its confirmation") << Screen(connectionRow);
        QTest::newRow("folder picker") << Screen(folderPicker);
        QTest::newRow("question and its assignee") << Screen(questionAssignee);
        QTest::newRow("health section") << Screen(healthSection);
        QTest::newRow("selectable list row") << Screen(selectableList);
        QTest::newRow("sidebar type row") << Screen(sidebar);
        QTest::newRow("workspace menu") << Screen(workspaceMenu);
    }

    void namesReadAsWritten()
    {
        QFETCH(Screen, screen);
        Scene scene;
        screen(scene);
        if (QTest::currentTestFailed())
            return;
        test::settleEvents();
        const QList<Reading> found = readings(*scene.host);
        // Without this a screen that lost the name altogether would pass, since the loop below
        // would have nothing to check.
        QVERIFY2(!found.isEmpty(), "the screen shows the name nowhere");
        for (const Reading &reading : found) {
            // Asks for the name within the text, not for equality, as many texts put it in a
            // sentence. "ATT" in place of "AT&T" or a missing tag fails.
            QVERIFY2(reading.shown.contains(hostile),
                qPrintable(u"%1 shows \"%2\""_s.arg(reading.where, reading.shown)));
            QVERIFY2(!reading.marksShortcut, qPrintable(reading.where + u" takes Alt+T"_s));
        }
    }

    // Every confirmation has the brand's buttons: no stock icons, Cancel
    // never the accent, a destructive action in red, the other actions in
    // the accent.
    void confirmationsLookAlike_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<bool>("destructive");
        QTest::newRow("record split") << Screen(splitConfirmation) << false;
        QTest::newRow("tool disconnect") << Screen(disconnectingATool) << true;
        QTest::newRow("connection disconnect") << Screen(connectionRow) << true;
        QTest::newRow("member removal") << Screen(membersRemoval) << true;
    }

    void confirmationsLookAlike()
    {
        QFETCH(Screen, screen);
        QFETCH(bool, destructive);
        Scene scene;
        screen(scene);
        if (QTest::currentTestFailed())
            return;
        QMessageBox *box = nullptr;
        // Searches again on each try, as some boxes are opened only after the screen function has
        // returned.
        QTRY_VERIFY((box = scene.host->findChild<QMessageBox *>()) && box->isVisible());
        test::settleEvents();
        const QColor accent = brandColor(BrandColor::accent, box->palette());
        const QColor red = destructiveColor(box->palette());
        QAbstractButton *action = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (role == QMessageBox::RejectRole) {
                QVERIFY2(shareOf(*button, accent) < 0.2, "Cancel is drawn in the accent");
            } else {
                action = button;
                // Holds for every button that is not a reject button, so a box with two actions
                // would need the same role for both; the last one is measured below.
                QCOMPARE(role == QMessageBox::DestructiveRole, destructive);
            }
        }
        QVERIFY(action);
        if (destructive) {
            QVERIFY2(shareOf(*action, accent) < 0.2, "a destructive action is drawn in the accent");
            // The limits differ because the colors are used differently: the red is only in the
            // letters, which cover few pixels, while an accent button is filled and must reach
            // more than half.
            QVERIFY2(shareOf(*action, red) > 0.01, "a destructive action has no red title");
        } else {
            QVERIFY2(shareOf(*action, accent) > 0.5, "the action is not the accent");
        }
        test::screenshot(*box, u"confirmation-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // The smaller text of a box is plain text too, and no label in a box
    // opens a link.
    void boxesOpenNoLinks()
    {
        QWidget host;
        host.show();
        const Confirmation confirmation =
            makeConfirmation(u"box"_s, hostile, hostile, u"Go"_s, ButtonTone::destructive, &host);
        // Opens without blocking; exec() would stop the test here until someone answered the box.
        confirmation.box->open();
        QVERIFY(!readings(host).isEmpty());
        for (const QLabel *label : confirmation.box->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            // Stricter than reading the text: AutoText would fail even where the name happened to
            // come out right.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
        }
        confirmation.box->close();
    }
};

WENLO_WIDGET_TEST_MAIN(TestServerText)
#include "tst_server_text.moc"
