// The company profile page: what the company does or the invitation to say
// it, the direction taken from the first vision and mission entries, the
// fact card in its fixed order, the other filled fields, reloading when
// Review's count changes, a switch of workspace, and its place on the entry
// page.

#include "EntrySeed.h"
#include "RecordedAppFixture.h"

#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Entries/CompanyProfileView.h"
#include "Entries/DocumentField.h"
#include "Entries/EntityDetailView.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The data tables of factValues and whatWeDo keep this optional in their columns, and QTest stores
// and fetches column values by metatype. The macro specialises a Qt template, so it has to stand
// outside every namespace, ahead of the using directives and the tests.
Q_DECLARE_METATYPE(std::optional<wenlo::FieldValue>)

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// The type's own order differs from the card's.
EntityType profileType()
{
    using K = FieldKind;
    // Sales channels come first here and last in the card factsAndFields expects, so a card that
    // merely followed the type's order would fail. The trailing true marks an essential field: a
    // blank industry keeps its row and asks to be added, while business_model, which is not
    // essential, loses its row when it has no value.
    return seedType(u"company_profile"_s, u"Company profile"_s, u"Company profiles"_s, u"building.2"_s,
        {seedField(u"sales_channels"_s, u"Sales channels"_s, K::list, true),
            seedField(u"what_we_do"_s, u"What we do"_s, K::longtext, true),
            seedField(u"history"_s, u"History"_s, K::longtext),
            seedField(u"industry"_s, u"Industry"_s, K::text, true),
            seedField(u"business_model"_s, u"Business model"_s, K::text),
            seedField(u"offering"_s, u"Offering"_s, K::examples, true),
            seedField(u"team_size"_s, u"Team size"_s, K::number),
            seedField(u"founded"_s, u"Founded"_s, K::text)});
}

// Values for the fields of profileType except founded, which stays without one and so should give
// no fact row. The markets value goes the other way: it has a value but no field in the type, and
// it must show neither as a fact nor among the other fields.
FieldValues fullProfile()
{
    // The text goes in under the key the page looks for, so it is shown even when the page is
    // given no type at all; withoutAType depends on that.
    return {{u"what_we_do"_s, FieldValue::text(u"We roast speciality coffee in Bergen and sell it to cafés and "
                                               u"offices along the west coast, by subscription."_s)},
        {u"industry"_s, FieldValue::text(u"Coffee roasting"_s)},
        {u"business_model"_s, FieldValue::text(u"Subscriptions and wholesale"_s)},
        {u"offering"_s, FieldValue::examples({Example {u"Single-origin beans"_s, u"Pods"_s},
                            Example {u"brewing courses"_s, u"Machines"_s}})},
        {u"team_size"_s, FieldValue::number(12)},
        {u"sales_channels"_s, FieldValue::list({u"Web shop"_s, u"Wholesale"_s})},
        {u"history"_s, FieldValue::text(u"Started in a garage in 2019."_s)},
        {u"markets"_s, FieldValue::text(u"Norway"_s)}};
}

// What can keep an entry from giving the direction. Only yes lets it through; direction_data pairs
// these states for the vision and the mission to see which of the two wins.
enum class Usable { yes, archived, unpublished, blank };

// Builds a vision or mission entry in the wanted state. The type key serves as the title too,
// since the tests compare only the statement, the horizon, the type and the id.
Entity directionEntry(const QString &typeKey, const QString &statement, const QString &horizon, Usable usable)
{
    // The blank statement is spaces around a line break and not an empty string, so it counts as
    // blank only if the page ignores white space.
    FieldValues fields {{u"statement"_s, FieldValue::text(usable == Usable::blank ? u" \n "_s : statement)}};
    // An empty horizon leaves the field out altogether, so the caption is tested against a missing
    // value and not an empty one.
    if (!horizon.isEmpty())
        fields.insert(u"horizon"_s, FieldValue::text(horizon));
    // The last argument is what makes an entry unpublished: std::nullopt for that state, 1 for the
    // other three, so archived and blank entries fail for their own reason alone.
    Entity entity = seedEntry(typeKey, typeKey, fields, 1,
        usable == Usable::unpublished ? std::nullopt : std::optional<qint64>(1));
    // The status is set on the finished entry, which is otherwise the same as a usable one.
    if (usable == Usable::archived)
        entity.status = EntityStatus::archived;
    return entity;
}

// A recorded app whose workspace knows the profile type and has one usable mission and one usable
// vision. The two entries and the counter are declared below the constructor, but member
// initialisers run before its body, so they are ready to be inserted there. A test that wants
// another direction inserts its own entry, which then comes ahead of these.
struct ProfileFixture : RecordedAppFixture {
    ProfileFixture()
    {
        sample->sampleTypes.append(profileType());
        // Listed before the sample's own, so the page's loads find these.
        sample->insertEntity(mission);
        sample->insertEntity(vision);
    }

    // A shown page over `fields`; waits for its direction load.
    std::unique_ptr<CompanyProfileView> shownView(FieldValues fields, std::optional<EntityType> type = profileType())
    {
        // The entry is handed straight to the view and not put into the sample, so a test decides
        // the page's fields freely; only the direction is loaded from the workspace.
        Entity entity = seedEntry(u"company_profile"_s, u"Acme Coffee"_s, std::move(fields), 5);
        // The last argument is what the page calls when the user asks to edit, from an Add button
        // or the invitation. It holds the fixture's address, so the view must be destroyed first;
        // the tests see to that by declaring it after the fixture.
        auto view = std::make_unique<CompanyProfileView>(environment(), entity, type, [this] { ++edits; });
        view->resize(712, 900);
        view->show();
        // QVERIFY cannot be used here, since it returns without a value and this function returns
        // one. After a timeout the view is still handed back, and the warning explains the checks
        // that then fail in the test.
        if (!QTest::qWaitFor([&] { return view->isLoaded(); }))
            qWarning("the direction never loaded");
        settleEvents();
        return view;
    }

    // The mission has no horizon and the vision has one, so a caption ending in 2030 can come only
    // from the vision.
    Entity mission = directionEntry(u"mission"_s, u"Good coffee for every office."_s, {}, Usable::yes);
    Entity vision = directionEntry(u"vision"_s, u"The west coast's favourite roaster."_s, u"2030"_s, Usable::yes);
    // Counts how often a page asked for editing.
    int edits = 0;
};

// The keys of the card's rows in the order of its child widgets. The card must exist, with or
// without rows.
QStringList factKeys(const CompanyProfileView &view)
{
    QStringList keys;
    // Only direct children count, so nothing inside a row is taken for a row. The hyphen in the
    // pattern also keeps factDivider out, and mid(5) cuts the prefix: fact-team_size gives
    // team_size.
    for (const QWidget *row : view.findChild<QWidget *>(u"factCard"_s)->findChildren<QWidget *>(
             QRegularExpression(u"^fact-"_s), Qt::FindDirectChildrenOnly))
        keys.append(row->objectName().mid(5));
    return keys;
}

// Reads one row as the user sees it. The markers in angle brackets tell a row that is absent from
// one that waits for a value, so a failed comparison says which it was.
QString factValue(const CompanyProfileView &view, const QString &key)
{
    auto *row = view.findChild<QWidget *>(u"fact-"_s + key);
    if (!row)
        return u"<no row>"_s;
    // The button is looked for first: the lines below use the factValue widget without checking
    // it, so they must be reached only by rows that show a value.
    if (row->findChild<QAbstractButton *>(u"factAdd"_s))
        return u"<Add>"_s;
    QStringList texts;
    for (const QLabel *label : row->findChild<QWidget *>(u"factValue"_s)->findChildren<QLabel *>())
        texts.append(label->text());
    // findChildren never returns the widget it starts from, so a value that is itself a label, and
    // not a container of labels, has to be added here.
    if (auto *label = qobject_cast<QLabel *>(row->findChild<QWidget *>(u"factValue"_s)))
        texts.append(label->text());
    return texts.join(u'|');
}

// The keys of the fields shown as ordinary document fields, found at any depth in the page.
QStringList otherFieldKeys(const CompanyProfileView &view)
{
    QStringList keys;
    for (const DocumentField *field : view.findChildren<DocumentField *>())
        keys.append(field->definition().key);
    return keys;
}

} // namespace

// QTest runs a slot once for each row of the function with the same name and _data, and calls
// cleanup after every row. Tests that need the app build their own fixture, so no workspace,
// selection or counter passes from one to the next.
class TestKnowledgeCompanyProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareWidgets(); }
    // The appearance belongs to the whole application, and a test can end early while it is dark.
    // cleanup runs after a failed test as well, so the next one starts light.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        settleEvents();
    }

    void factsAndFields()
    {
        ProfileFixture f;
        f.launch();
        FieldValues fields = fullProfile();
        // A blank essential asks to be added; a fact the type lacks gives no row.
        fields.insert(u"sales_channels"_s, FieldValue::list({}));
        // Three ways of having no value meet here: an empty list, a text of white space, and no
        // value at all. The first two hit essentials and must give Add; the third hits
        // business_model and must give no row.
        fields.insert(u"industry"_s, FieldValue::text(u" \n"_s));
        fields.remove(u"business_model"_s);
        auto view = f.shownView(fields);
        // The card's own order, with business_model and founded left out for want of a value.
        QCOMPARE(factKeys(*view), (QStringList {u"industry"_s, u"offering"_s, u"team_size"_s, u"sales_channels"_s}));
        QCOMPARE(factValue(*view, u"industry"_s), u"<Add>"_s);
        QCOMPARE(factValue(*view, u"sales_channels"_s), u"<Add>"_s);
        QCOMPARE(factValue(*view, u"team_size"_s), u"12"_s);
        // An example contributes its first part only, so Pods and Machines are left out, and two
        // items are joined by a plain "and".
        QCOMPARE(factValue(*view, u"offering"_s), u"Single-origin beans and brewing courses"_s);
        // Dividers stand between rows: four rows, three dividers.
        QCOMPARE(view->findChild<QWidget *>(u"factCard"_s)->findChildren<QFrame *>(u"factDivider"_s).size(), 3);
        // What we do and the six facts never show among the other fields.
        QCOMPARE(otherFieldKeys(*view), QStringList {u"history"_s});

        // The fixture's callback is the only thing that raises the counter, so 1 means the click
        // reached it exactly once.
        view->findChild<QWidget *>(u"fact-industry"_s)->findChild<QAbstractButton *>(u"factAdd"_s)->click();
        QCOMPARE(f.edits, 1);
    }

    void factValues_data()
    {
        QTest::addColumn<std::optional<FieldValue>>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << std::optional(FieldValue::text(u"Coffee"_s)) << u"Coffee"_s;
        // Thousands are grouped with a comma and the fraction is kept.
        QTest::newRow("number") << std::optional(FieldValue::number(1250.5)) << u"1,250.5"_s;
        QTest::newRow("list") << std::optional(FieldValue::list({u"a"_s, u"b"_s})) << u"a\nb"_s;
        // From three items on there is a comma before "and" too, unlike the two-item offering in
        // factsAndFields.
        QTest::newRow("examples") << std::optional(FieldValue::examples(
                                      {Example {u"a"_s, u"x"_s}, Example {u"b"_s, u"y"_s}, Example {u"c"_s, u"z"_s}}))
                                  << u"a, b, and c"_s;
    }
    void factValues()
    {
        QFETCH(std::optional<FieldValue>, value);
        QFETCH(QString, text);
        // valueText is static, so no app or page is needed. Each row must hold a value, because
        // the optional is dereferenced unchecked.
        QCOMPARE(CompanyProfileView::valueText(*value), text);
    }

    void whatWeDo_data()
    {
        QTest::addColumn<std::optional<FieldValue>>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("text") << std::optional(FieldValue::text(u"We roast."_s)) << true;
        // Spaces count as an answer here, while a fact of white space is treated as blank in
        // factsAndFields; only a text with no characters brings the invitation.
        QTest::newRow("only spaces") << std::optional(FieldValue::text(u"   "_s)) << true;
        QTest::newRow("empty") << std::optional(FieldValue::text(QString())) << false;
        // A value of another kind is not turned into text: the list and the number lead to the
        // invitation just like a missing value.
        QTest::newRow("list") << std::optional(FieldValue::list({u"We roast."_s})) << false;
        QTest::newRow("number") << std::optional(FieldValue::number(3)) << false;
        QTest::newRow("missing") << std::optional<FieldValue>() << false;
    }
    void whatWeDo()
    {
        QFETCH(std::optional<FieldValue>, value);
        QFETCH(bool, shown);
        ProfileFixture f;
        f.launch();
        FieldValues fields;
        if (value)
            fields.insert(u"what_we_do"_s, *value);
        auto view = f.shownView(fields);
        QCOMPARE(view->findChild<QLabel *>(u"whatWeDo"_s) != nullptr, shown);
        auto *invitation = view->findChild<QAbstractButton *>(u"whatWeDoInvitation"_s);
        // Exactly one of the two is there, never both and never neither.
        QCOMPARE(invitation != nullptr, !shown);
        if (invitation) {
            QTest::mouseClick(invitation, Qt::LeftButton);
            QCOMPARE(f.edits, 1);
        }
    }

    void withoutAType()
    {
        ProfileFixture f;
        f.launch();
        auto view = f.shownView(fullProfile(), std::nullopt);
        QVERIFY(factKeys(*view).isEmpty());
        // Without a type there are no fields to make rows or other fields from, yet the card
        // itself stays visible and what the company does is still shown.
        QVERIFY(view->findChild<QWidget *>(u"factCard"_s)->isVisible());
        QVERIFY(otherFieldKeys(*view).isEmpty());
        QVERIFY(view->findChild<QLabel *>(u"whatWeDo"_s));
    }

    void direction_data()
    {
        // The states travel as int, which QTest can store without a metatype for the enum;
        // direction() casts them back.
        QTest::addColumn<int>("vision"); // Usable
        QTest::addColumn<int>("mission");
        QTest::addColumn<QString>("caption"); // empty: no direction
        QTest::addColumn<QString>("help");
        QTest::newRow("vision with a horizon") << int(Usable::yes) << int(Usable::yes) << u"Where we're headed · 2030"_s
                                               << u"Open our vision"_s;
        // The fixture's missions have no horizon, so the caption loses its year along with the
        // vision.
        QTest::newRow("blank vision") << int(Usable::blank) << int(Usable::yes) << u"Where we're headed"_s
                                      << u"Open our mission"_s;
        QTest::newRow("archived vision") << int(Usable::archived) << int(Usable::yes) << u"Where we're headed"_s
                                         << u"Open our mission"_s;
        QTest::newRow("unpublished vision") << int(Usable::unpublished) << int(Usable::yes)
                                            << u"Where we're headed"_s << u"Open our mission"_s;
        QTest::newRow("neither") << int(Usable::blank) << int(Usable::archived) << QString() << QString();
    }
    void direction()
    {
        QFETCH(int, vision);
        QFETCH(int, mission);
        QFETCH(QString, caption);
        QFETCH(QString, help);
        ProfileFixture f;
        // Inserted before launch and after the fixture's own pair, so the page's load meets these
        // first.
        f.sample->insertEntity(directionEntry(u"mission"_s, u"Good coffee for every office."_s, {}, Usable(mission)));
        f.sample->insertEntity(
            directionEntry(u"vision"_s, u"The west coast's favourite roaster."_s, u"2030"_s, Usable(vision)));
        f.launch();
        auto view = f.shownView(fullProfile());
        auto *line = view->findChild<ProfileDirection *>();
        QCOMPARE(line != nullptr, !caption.isEmpty());
        if (!line)
            return;
        // The label's text is itself in capitals, so the expected caption is raised before
        // comparing.
        QCOMPARE(line->findChild<QLabel *>(u"directionCaption"_s)->text(), caption.toUpper());
        QCOMPARE(line->toolTip(), help);
        // Between the what-we-do text and the card.
        auto *layout = view->layout();
        QCOMPARE(layout->indexOf(line), 1);

        // Starts from another selection, so the checks after the click cannot pass on what was
        // selected before.
        f.app->setSelection(SidebarItem::today());
        // Four pixels from the right edge, at half height: the whole line has to answer a click,
        // not just its words.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
        QCOMPARE(f.app->selection(), SidebarItem::type(line->direction().entry.typeKey));
        QCOMPARE(f.app->selectedEntityID(), std::optional(line->direction().entry.id));
    }

    // A change in the number of drafts waiting in Review loads the direction
    // again; until then the old one stays.
    void reloadsWhenReviewChanges()
    {
        ProfileFixture f;
        f.launch();
        auto view = f.shownView(fullProfile());
        QVERIFY(view->direction());
        // The calls made so far, the first load among them, are the mark for telling whether
        // another one follows.
        const qsizetype loads = f.script->count(u"entities"_s);
        f.sample->insertEntity(directionEntry(u"vision"_s, u"Every office in Norway."_s, {}, Usable::yes));
        // Attached after the first load has ended, so the spy sees only the reload.
        QSignalSpy ended(view.get(), &CompanyProfileView::loadEnded);
        // Refreshing the coverage leaves the number of drafts alone, so it must not ask for
        // entities again although a newer vision is waiting.
        f.app->refreshCoverage();
        settleEvents();
        QCOMPARE(f.script->count(u"entities"_s), loads);
        f.sample->insertDraft(pendingDraft(u"Roast notes"_s));
        f.app->refreshInbox();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(view->direction()->statement, u"Every office in Norway."_s);
    }

    // The old workspace's direction is not shown, and its late answer dropped.
    void aWorkspaceSwitchDropsTheOldDirection()
    {
        ProfileFixture f;
        const auto other = f.addOtherWorkspace();
        f.launch();
        auto view = f.shownView(fullProfile());
        QVERIFY(view->findChild<ProfileDirection *>());
        // From here calls for entities wait at the gate, which keeps the reload unanswered during
        // the switch.
        Gate &held = f.script->hold(u"entities"_s);
        f.sample->insertDraft(pendingDraft(u"Roast notes"_s));
        f.app->refreshInbox();
        // The switch must come after the reload has really been asked for; otherwise there would
        // be no late answer to drop.
        QTRY_VERIFY(held.waiting() >= 1);
        f.switchTo(other);
        // Checked while the answer is still held, so the direction went because of the switch and
        // not because of a new load.
        QVERIFY(!view->findChild<ProfileDirection *>());
        QVERIFY(!view->direction());
        // Lets the old workspace's answer through; the short wait after it gives that answer time
        // to arrive before the last check.
        held.open();
        settleEvents();
        QTest::qWait(20);
        QVERIFY(!view->findChild<ProfileDirection *>());
    }

    // The entry page shows the profile in place of its fields, and its own
    // fields again while the entry is written.
    void theEntryPageShowsIt()
    {
        ProfileFixture f;
        // This entry does go into the sample, since the entry page is given only its id and has to
        // load it.
        const Entity entry = seedEntry(u"company_profile"_s, u"Acme Coffee"_s, fullProfile(), 5);
        f.sample->insertEntity(entry);
        f.launch();
        EntityDetailView page(f.environment(), entry.id, true);
        page.resize(760, 760);
        page.show();
        // Two separate waits: the profile appears once the entry is loaded, and its direction
        // loads after that.
        QTRY_VERIFY(page.findChild<CompanyProfileView *>());
        QTRY_VERIFY(page.findChild<CompanyProfileView *>()->isLoaded());
        settleEvents();
        for (const bool dark : {false, true}) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            for (int width : {760, 520})
                screenshot(page, u"knowledge_profile_page_%1_%2"_s.arg(dark ? u"dark" : u"light").arg(width),
                    QSize(width, 1000));
        }
        applyAppearance(Appearance::light);
    }

    void profileScreenshots()
    {
        ProfileFixture f;
        f.launch();
        // Only a fact that is not essential is filled, so the picture shows the invitation and the
        // Add buttons of the blank essentials beside one real value.
        FieldValues sparse {{u"team_size"_s, FieldValue::number(3)}};
        auto view = f.shownView(sparse);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(24, 24, 24, 24);
        // Adding the view to the host's layout makes the host its parent and owner, so the
        // unique_ptr has to let go or the view would be deleted twice. The host is declared after
        // the fixture and so goes before it.
        layout->addWidget(view.release());
        host.show();
        for (const bool dark : {false, true}) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            for (int width : {760, 520})
                screenshot(host, u"knowledge_profile_sparse_%1_%2"_s.arg(dark ? u"dark" : u"light").arg(width),
                    QSize(width, 560));
        }
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestKnowledgeCompanyProfile)
#include "tst_knowledge_company_profile.moc"
