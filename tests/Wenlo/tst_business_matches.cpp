// The matches list of Review, the wording of relation kinds, and the pieces
// of a graph proposal's page that need no decision: the object column and
// the two comparison questions with their loads.

#include "WidgetTesting.h"
#include "../WenloKit/AppModelTesting.h"

#include "Business/MergeQuestion.h"
#include "Business/ObjectColumn.h"
#include "Business/RelationQuestion.h"
#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Common/Spinner.h"
#include "Review/MatchesList.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

using namespace wenlo;

// QTest carries the values of a data table by meta type, so each type used as a column below is
// declared here. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<wenlo::RelationSuggestion>)
Q_DECLARE_METATYPE(wenlo::MatchGroup)

namespace {

// The type key used where a test has no reason to choose another. The sample model knows it under
// the name "Customer or contact", which the headings and type lines below expect.
const QString party = QStringLiteral("party");

// The default id is evaluated at each call, so two summaries with one name still stand for two
// objects. Pass an id when a load has to find the object in the sample store.
BusinessObjectSummary summary(const QString &name, const QString &typeKey = party, QUuid id = QUuid::createUuid())
{
    return BusinessObjectSummary {id, typeKey, name, 1, std::nullopt};
}

// Each member gets the group's type key and a fresh id from summary(), and nothing else. An empty
// list of names makes a group without members, which one row of groupRows_data depends on.
MatchGroup group(const QStringList &names, const QString &typeKey, QStringList reasons = {})
{
    QList<MatchMember> members;
    for (const QString &name : names)
        members.append(MatchMember {summary(name, typeKey), {}, {}, {}});
    return MatchGroup::make(typeKey, members, {}, std::move(reasons), 0.8, false);
}

// Every proposal made here carries exactly one reason, and tests of the help text count on it as
// the line after the title. A relation proposal without a suggestion is allowed and reads as
// "relates to".
GraphProposal proposal(GraphProposal::Kind kind, BusinessObjectSummary a, BusinessObjectSummary b,
    std::optional<RelationSuggestion> relation = std::nullopt)
{
    GraphProposal made;
    made.id = QUuid::createUuid();
    made.kind = kind;
    made.a = std::move(a);
    made.b = std::move(b);
    made.relation = std::move(relation);
    made.reasons = {QStringLiteral("Same email address")};
    return made;
}

// The type is party and the id is new each time. A test that needs another type, or the id of an
// object already in the sample, overwrites those members afterwards, as columnLoadingAndOpening
// and madeOfNamesSideByItsKind do.
BusinessObject businessObject(const QString &name, BusinessValues values)
{
    BusinessObject object;
    object.id = QUuid::createUuid();
    object.typeKey = party;
    object.name = name;
    object.values = std::move(values);
    return object;
}

// Decoding as UTF-8 matters for names such as "Kafé Ormelund": read as Latin-1, the é would become
// two characters and no expected text with it would match.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

BusinessValue text(const char *value)
{
    return BusinessValue::text(QString::fromUtf8(value));
}

// A model signed in to the sample workspace with the given role; its views'
// loads reach the sample through the recording service.
struct Matches : test::ModelFixture {
    // The role is put on the sample account before connect(), so the model signs in with it. What
    // the lists contain depends on it: listEmptyForViewer expects no rows where an owner gets two.
    explicit Matches(Role role = Role::owner)
    {
        sample.sampleAccount.role = role;
        connect();
    }
    // The environment gets the model's pointer without taking ownership. The fixture therefore has
    // to outlive every view built from it, which the tests ensure by declaring it first: locals
    // are destroyed in reverse order.
    Environment environment()
    {
        Environment env;
        env.app = model.get();
        return env;
    }
    // Adds a proposal to the store and reloads the lists, as a refresh does.
    void add(GraphProposal proposal)
    {
        // This writes to the sample store behind the model's back, so the model shows the proposal
        // only after the reload that follows.
        sample.insertProposal(std::move(proposal));
        reload();
    }
    void reload()
    {
        // The load is a coroutine and may still be under way when perform() returns. The settle()
        // after it gives the load time to finish before the caller reads the lists.
        model->perform([app = model.get()]() -> QCoro::Task<> { co_await app->loadGraphProposals(); });
        settle(10);
    }
    // The sample's objects by name, as the proposals name them.
    static BusinessObjectSummary stored(const QString &name)
    {
        // The order of this list is part of the data: an object's position decides the id built
        // for it below. A new entry has to stand where its number agrees with the sample's, and
        // inserting one in the middle shifts all that follow.
        static const QList<std::pair<QString, QString>> objects {{QStringLiteral("Tindrel Mokka AS"), party},
            {QStringLiteral("Kafé Ormelund"), party}, {QStringLiteral("5001"), QStringLiteral("order")},
            {QStringLiteral("Espresso blend"), QStringLiteral("product")},
            {QStringLiteral("Brazil Cerrado green"), QStringLiteral("product")}};
        for (qsizetype i = 0; i < objects.size(); ++i) {
            if (objects.at(i).first == name)
                return BusinessObjectSummary {
                    // The last group of the id is the position counted from 1, in decimal and
                    // padded with zeros to 12 digits. "Kafé Ormelund" is at index 1, so its id
                    // ends in 000000000002.
                    QUuid(QStringLiteral("0199A000-0000-7000-8000-%1").arg(i + 1, 12, 10, QLatin1Char('0'))),
                    objects.at(i).second, name, 1, std::nullopt};
        }
        // A misspelt name ends the whole run here, rather than giving a summary whose load would
        // fail later for no visible reason. qFatal does not return, so no value is needed after
        // it.
        qFatal("no sample object named %s", qPrintable(name));
    }
};

// Gives the titles in row order, including the fixed row for sure matches when there is one. It
// uses the full text, so a title shortened to fit the width still compares equal.
QStringList rowTitles(const SelectableColumn &column)
{
    QStringList titles;
    // The cast is unchecked: this may only be used on a column whose rows all hold a ReviewRow.
    for (SelectableRow *row : column.rows())
        titles.append(static_cast<ReviewRow *>(row->content())->titleLabel()->fullText());
    return titles;
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the test of the same name. A new test has to be declared here too, or it will not
// run. Each test builds its own fixture, so none depends on what an earlier one left in the store.
class TestBusinessMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and after each data row, even when a check failed. Appearance
    // is shared by the whole application, so without this a failure in the dark half of
    // listScreenshots would leave the later tests dark.
    void cleanup() { applyAppearance(Appearance::light); }

    void relationWording_data();
    void relationWording();
    void groupRows_data();
    void groupRows();
    void proposalRows();
    void listFollowsModel();
    void listEmptyForViewer();
    void listScreenshots();
    void valueRows();
    void relationLines();
    void sourcesLine();
    void columnLoadingAndOpening();
    void columnNameTooltipIsPlainText();
    void mergeQuestionLoadsBothTogether();
    void mergeQuestionFailedSideKeepsLoading();
    void supersededLoadNeverOverwrites();
    void relationQuestionView_data();
    void relationQuestionView();
    void madeOfNamesSideByItsKind();
};

// Each row holds a kind, the word for side b, and the five texts expected for the names A and B.
// The kind word is left empty except where a row shows whether it is used.
void TestBusinessMatches::relationWording_data()
{
    QTest::addColumn<std::optional<QString>>("kind");
    QTest::addColumn<QString>("kindWord");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("reject");
    QTest::addColumn<QString>("accept");

    QTest::newRow("no kind") << std::optional<QString>() << QString() << s("relates to") << s("A relates to B?")
                             << s("Wenlo then knows that A relates to B.") << s("Dismiss") << s("Add relation");
    QTest::newRow("works at") << std::optional<QString>(QStringLiteral("works_at")) << QString() << s("works at")
                              << s("A works at B?") << s("Wenlo then knows that A works at B.") << s("Dismiss")
                              << s("Add relation");
    // The phrase comes from a table of known kinds and not from the key, which would have read
    // "subsidiary of".
    QTest::newRow("subsidiary") << std::optional<QString>(QStringLiteral("subsidiary_of")) << QString()
                                << s("is part of") << s("A is part of B?") << s("Wenlo then knows that A is part of B.")
                                << s("Dismiss") << s("Add relation");
    QTest::newRow("variant") << std::optional<QString>(QStringLiteral("variant_of")) << QString()
                             << s("is a variant of") << s("A is a variant of B?")
                             << s("Wenlo then knows that A is a variant of B.") << s("Dismiss") << s("Add relation");
    // A kind without wording of its own falls back to its key with the underscores turned into
    // spaces, so a new kind still gives a readable sentence.
    QTest::newRow("unknown kind") << std::optional<QString>(QStringLiteral("ships_via_hub")) << QString()
                                  << s("ships via hub") << s("A ships via hub B?")
                                  << s("Wenlo then knows that A ships via hub B.") << s("Dismiss") << s("Add relation");
    // "Made_Of" is not "made_of", so it takes the fallback: the underscore becomes a space and the
    // capitals stay. The kind word "lot" is given to show that the fallback ignores it.
    QTest::newRow("kinds compare exactly") << std::optional<QString>(QStringLiteral("Made_Of")) << QStringLiteral("lot")
                                           << s("Made Of") << s("A Made Of B?") << s("Wenlo then knows that A Made Of B.")
                                           << s("Dismiss") << s("Add relation");
    // Of the kinds here, this one puts the kind word to use: in the question before b's name, and
    // in the explanation in place of b's name. It also has its own button titles, as do
    // "made_with" and "made_from".
    QTest::newRow("made of") << std::optional<QString>(QStringLiteral("made_of")) << QStringLiteral("green bean")
                             << s("is made of") << s("Is A made of the green bean B?")
                             << s("Wenlo then knows A is made of this green bean, whichever lot of it, so what A sells "
                                "can be traced back to its lots and the runs that used them.")
                             << s("Not made of it") << s("Yes, made of it");
    QTest::newRow("made of, no kind word") << std::optional<QString>(QStringLiteral("made_of")) << QString()
                                           << s("is made of") << s("Is A made of the  B?")
                                           << s("Wenlo then knows A is made of this , whichever lot of it, so what A "
                                              "sells can be traced back to its lots and the runs that used them.")
                                           << s("Not made of it") << s("Yes, made of it");
    // The explanation speaks of "this recipe" and does not name B, while the one for "made_from"
    // below does.
    QTest::newRow("made with") << std::optional<QString>(QStringLiteral("made_with")) << QString() << s("is made with")
                               << s("Is A made with B?")
                               << s("Wenlo then knows A is made with this recipe, so what A sells can be traced back "
                                  "to the runs that followed it and what they used.")
                               << s("Not made with it") << s("Yes, made with it");
    QTest::newRow("made from") << std::optional<QString>(QStringLiteral("made_from")) << QString() << s("is made from")
                               << s("Is A made from B?") << s("Wenlo then knows A is put together from B.")
                               << s("Not made from it") << s("Yes, made from it");
}

// Checks each wording function against its row. The last check puts "%2 Co" in as the first name:
// if the names were filled in by chained arg() calls, the "%2" inside the name would itself be
// replaced by b.
void TestBusinessMatches::relationWording()
{
    QFETCH(std::optional<QString>, kind);
    QFETCH(QString, kindWord);
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    QTEST(relationPhrase(kind), "phrase");
    QTEST(relationQuestion(kind, a, b, kindWord), "question");
    QTEST(relationExplanation(kind, a, b, kindWord), "explanation");
    QTEST(relationDecisionTitles(kind).first, "reject");
    QTEST(relationDecisionTitles(kind).second, "accept");
    // A name that looks like a placeholder stays as it is.
    QCOMPARE(relationQuestion(kind, QStringLiteral("%2 Co"), b, kindWord).contains(QStringLiteral("%2 Co")), true);
}

// The type name is empty when the model does not know the type, and the wording then says "thing".
// The rows cover two members, more than two, and none, since the number of members chooses the
// form of both title and detail.
void TestBusinessMatches::groupRows_data()
{
    QTest::addColumn<MatchGroup>("group");
    QTest::addColumn<std::optional<QString>>("typeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");

    // Exactly two members are both named, and the detail is a question. The type name "Customer"
    // is put in lower case inside the sentence.
    QTest::newRow("two customers") << group({QStringLiteral("Kafé Ormelund"), QStringLiteral("Ormelund AS")}, party)
                                   << std::optional<QString>(QStringLiteral("Customer"))
                                   << s("Kafé Ormelund and Ormelund AS") << s("Same customer?");
    // Above two members the title names the first and counts the others, 4 - 1 = 3, while the
    // detail gives the full count of 4.
    QTest::newRow("four of no known type")
        << group({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
               QStringLiteral("gadget"))
        << std::optional<QString>() << s("A and 3 more") << s("4 that may be one thing");
    // Lower-casing only the first letter would give "cRM contact", so a type name that starts with
    // an abbreviation is left as it is.
    QTest::newRow("abbreviation keeps its case")
        << group({QStringLiteral("Ada"), QStringLiteral("Ada L.")}, QStringLiteral("crm"))
        << std::optional<QString>(QStringLiteral("CRM contact")) << s("Ada and Ada L.") << s("Same CRM contact?");
    QTest::newRow("unnamed member") << group({QString(), QStringLiteral("Ormelund AS")}, party)
                                    << std::optional<QString>(QStringLiteral("Customer")) << s("Unnamed and Ormelund AS")
                                    << s("Same customer?");
    // An empty group takes the counting form. The missing first name reads "Unnamed", and the
    // number of others stays at 0 instead of falling to -1.
    QTest::newRow("no members") << group({}, party) << std::optional<QString>(QStringLiteral("Customer"))
                                << s("Unnamed and 0 more") << s("0 that may be one customer");
}

void TestBusinessMatches::groupRows()
{
    QFETCH(MatchGroup, group);
    QFETCH(std::optional<QString>, typeName);
    // The reasons are set here for every row, as the table gives none. The help text can then be
    // checked in one way for all: the title, then one reason to a line.
    group.reasons = {QStringLiteral("Same email address"), QStringLiteral("Same website")};
    const GraphProposalListView::RowText text = GraphProposalListView::groupText(group, typeName);
    QTEST(text.title, "title");
    QTEST(text.detail, "detail");
    QCOMPARE(text.help, text.title + QStringLiteral("\nSame email address\nSame website"));
}

// Covers the text of single proposals, which follows rules of its own beside groupText: a merge
// names both sides and asks a question, and a relation puts its phrase between the two names.
void TestBusinessMatches::proposalRows()
{
    using Kind = GraphProposal::Kind;
    const auto merge = proposal(Kind::merge, summary(QStringLiteral("Ada")), summary(QString()));
    // Unlike a group row, a merge row lower-cases an abbreviation too.
    const auto mergeText = GraphProposalListView::proposalText(merge, QStringLiteral("CRM contact"));
    QCOMPARE(mergeText.title, QStringLiteral("Ada and Unnamed"));
    QCOMPARE(mergeText.detail, QStringLiteral("Same crm contact?"));
    QCOMPARE(mergeText.help, QStringLiteral("Ada and Unnamed\nSame email address"));
    QCOMPARE(GraphProposalListView::proposalText(merge, std::nullopt).detail, QStringLiteral("Same thing?"));

    // With no suggestion there is no kind, so the phrase is "relates to". With the reasons cleared
    // the help text is the title alone, without a line break left at its end.
    auto bare = proposal(Kind::relation, summary(QStringLiteral("Ada")), summary(QStringLiteral("Acme")));
    bare.reasons.clear();
    const auto bareText = GraphProposalListView::proposalText(bare, std::nullopt);
    QCOMPARE(bareText.title, QStringLiteral("Ada relates to Acme"));
    QCOMPARE(bareText.detail, QStringLiteral("New relation"));
    QCOMPARE(bareText.help, bareText.title);

    // The kind goes through the same wording as the question: "made_of" gives "is made of", placed
    // between the two names.
    const auto made = proposal(Kind::relation, summary(QStringLiteral("Espresso")), summary(QStringLiteral("Green")),
        RelationSuggestion {QStringLiteral("made_of"), std::nullopt, std::nullopt, std::nullopt});
    QCOMPARE(GraphProposalListView::proposalText(made, std::nullopt).title, QStringLiteral("Espresso is made of Green"));

    // The count chooses between singular and plural, so 1 is checked beside a larger number.
    QCOMPARE(GraphProposalListView::sureTitle(1), QStringLiteral("1 sure match"));
    QCOMPARE(GraphProposalListView::sureTitle(3), QStringLiteral("3 sure matches"));
}

// Follows one list through the changes a user would cause or see: the first load, a new proposal,
// selection by mouse and keyboard, and a decision that removes the selected row. The steps build
// on each other, so their order matters.
void TestBusinessMatches::listFollowsModel()
{
    Matches f;
    GraphProposalListView list(f.environment());
    list.resize(360, 500);
    list.show();
    f.settle();
    SelectableColumn &column = *list.column();
    // The sample: a merge (shown to an owner as a group) and a relation.
    QCOMPARE(column.ids(), f.model->matchReviewOrder());
    QCOMPARE(rowTitles(column), QStringList({QStringLiteral("Tindrel Mokka AS and Kafé Ormelund"),
                                    QStringLiteral("Espresso blend is made from Brazil Cerrado green")}));
    // The fixed row is there only while at least one sure match exists, and neither of the
    // sample's two rows is one.
    QVERIFY(!column.ids().contains(fixedRowID()));
    // The tab opens on its first row.
    QCOMPARE(f.model->selectedProposalID(), column.ids().first());

    // A pair with one name is sure: a row for all sure groups comes first.
    f.add(proposal(GraphProposal::Kind::merge, summary(QStringLiteral("Ormelund AS")),
        summary(QStringLiteral("ormelund as"))));
    f.settle();
    QCOMPARE(column.ids(), f.model->matchReviewOrder());
    QCOMPARE(column.ids().first(), fixedRowID());
    auto *sure = static_cast<ReviewRow *>(column.rows().first()->content());
    QCOMPARE(sure->titleLabel()->fullText(), QStringLiteral("1 sure match"));
    QCOMPARE(sure->detailLabel()->fullText(), QStringLiteral("Same name, and the same phone, email or website"));
    // The sure match is counted in the fixed row and still has a row of its own, so it can also be
    // looked at singly.
    QVERIFY(rowTitles(column).contains(QStringLiteral("Ormelund AS and ormelund as")));

    // Clicking and the arrow keys select through the model.
    SelectableRow *last = column.rows().last();
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(f.model->selectedProposalID(), last->rowID());
    QVERIFY(last->isSelected());
    // The key goes to the column and not to the clicked row, because the column handles the arrows
    // for all its rows. From the last row, Up leads to the one at size() - 2.
    QTest::keyClick(&column, Qt::Key_Up);
    QCOMPARE(f.model->selectedProposalID(), column.ids().at(column.ids().size() - 2));

    // The selected proposal is decided elsewhere: the selection moves on.
    const QUuid relation = column.ids().last();
    f.model->setSelectedProposalID(relation);
    // The decision goes straight to the model, as if made outside this list. The list learns of it
    // only through the model's change. The id is captured by value, so it does not depend on the
    // row, which disappears.
    f.model->perform([app = f.model.get(), relation]() -> QCoro::Task<> {
        co_await app->decideGraphProposal(relation, false, {});
    });
    f.settle(10);
    QVERIFY(!column.ids().contains(relation));
    // The order of these checks matters: QVERIFY leaves the test when it fails, so the optional is
    // never dereferenced while empty in the two lines below. The new selection has to be a row
    // that exists and also looks selected.
    QVERIFY(f.model->selectedProposalID().has_value());
    QVERIFY(column.ids().contains(*f.model->selectedProposalID()));
    QVERIFY(column.row(*f.model->selectedProposalID())->isSelected());
}

void TestBusinessMatches::listEmptyForViewer()
{
    // A viewer is given neither proposals nor groups: nothing is waiting.
    Matches f(Role::viewer);
    GraphProposalListView list(f.environment());
    list.resize(360, 400);
    // Showing the list is needed for the check on the empty label, since isVisible() is true only
    // when all of a widget's parents are shown too.
    list.show();
    f.settle();
    QCOMPARE(f.model->matchesWaiting(), 0);
    QVERIFY(list.column()->rows().isEmpty());
    QVERIFY(list.column()->emptyLabel()->isVisible());
    QCOMPARE(list.column()->emptyLabel()->text(), QStringLiteral("Nothing waiting"));
    QCOMPARE(f.model->selectedProposalID(), std::nullopt);
}

// Takes four pictures, two appearances at two widths, with names such as
// business_matches_list_dark_520. The one list is kept throughout, so it has to follow a change of
// appearance and of width while it lives.
void TestBusinessMatches::listScreenshots()
{
    Matches f;
    // An equal pair is added first, so that the pictures also show the fixed row for sure matches.
    f.add(proposal(GraphProposal::Kind::merge, summary(QStringLiteral("Ormelund AS")),
        summary(QStringLiteral("ormelund as"))));
    GraphProposalListView list(f.environment());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        applyAppearance(appearance);
        const QString tone = appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const int width : {760, 520}) {
            test::screenshot(list, QStringLiteral("business_matches_list_%1_%2").arg(tone).arg(width), {width, 420});
            // No row may reach beyond the visible area at either width. QRect::right() is left +
            // width - 1, so a row that starts at 0 and fills a viewport of 500 gives 499.
            for (SelectableRow *row : list.column()->rows())
                QVERIFY(row->geometry().right() <= list.column()->viewport()->width());
        }
    }
}

void TestBusinessMatches::valueRows()
{
    const BusinessType type {party, QStringLiteral("Customer"), QStringLiteral("Customers"), {}, {},
        {BusinessField {QStringLiteral("name"), QStringLiteral("Name"), false},
            BusinessField {QStringLiteral("segment"), QStringLiteral("Segment"), false},
            BusinessField {QStringLiteral("city"), QStringLiteral("City"), false}},
        0};
    // The keys are out of order on purpose, to show the sorting. Of the ten, "name", "refs" and
    // "empty" drop out: the first is the column's heading, the second holds only a reference, the
    // third has no values. That leaves seven, and "zeta", last in order, is cut by the limit of
    // six.
    const BusinessObject object = businessObject(QStringLiteral("Ada"),
        {{QStringLiteral("name"), {text("Ada")}},
            {QStringLiteral("zeta"), {text("z")}},
            {QStringLiteral("city"), {text("Oslo")}},
            {QStringLiteral("alpha"), {text("1"), text("2"), text("3"), text("4"), text("5")}},
            {QStringLiteral("refs"), {BusinessValue::reference(QStringLiteral("x-1"))}},
            {QStringLiteral("mixed"), {BusinessValue::reference(QStringLiteral("x-2")), text("kept")}},
            {QStringLiteral("beta"), {text("b")}},
            {QStringLiteral("gamma"), {text("g")}},
            {QStringLiteral("segment"), {text("Café")}},
            {QStringLiteral("empty"), {}}});

    QStringList keys;
    QStringList labels;
    for (const ObjectColumn::ValueRow &row : ObjectColumn::valueRows(object, &type)) {
        keys.append(row.key);
        labels.append(row.label);
    }
    // The type's fields first in field order, then the rest by text; no
    // name, no key of references only, six at most.
    QCOMPARE(keys, strings({"segment", "city", "alpha", "beta", "gamma", "mixed"}));
    QCOMPARE(labels, strings({"Segment", "City", "alpha", "beta", "gamma", "mixed"}));
    const QList<ObjectColumn::ValueRow> rows = ObjectColumn::valueRows(object, &type);
    // The values of one key are joined by line breaks, in the order they were stored, and all five
    // are kept here. Shortening is left to the label.
    QCOMPARE(rows.at(2).text, QStringLiteral("1\n2\n3\n4\n5"));
    // A reference beside a plain value is kept: "mixed" has one of each and gives two lines,
    // whereas "refs" with its single reference has no row at all.
    QCOMPARE(rows.at(5).text.split(u'\n').size(), 2);

    // Without a type every label is its key, every key in text order.
    keys.clear();
    // The name is left out here as well, though there is no type to say which field it is.
    // "segment" and "city" lose their lead and fall into text order.
    for (const ObjectColumn::ValueRow &row : ObjectColumn::valueRows(object, nullptr)) {
        keys.append(row.key);
        QCOMPARE(row.label, row.key);
    }
    QCOMPARE(keys, strings({"alpha", "beta", "city", "gamma", "mixed", "segment"}));

    // Five values show as three lines, the last one cut.
    Matches f;
    ObjectColumn column(f.environment(), summary(QStringLiteral("Ada")), type, false);
    column.setObject(object);
    column.resize(300, 500);
    column.show();
    f.settle();
    // Index 2 is the "alpha" row, after "segment" and "city", since each value row has one label
    // of this name. fullText() keeps all that was set, and text() is what is drawn.
    auto *values = column.findChildren<ClampedLabel *>(QStringLiteral("objectColumnValues")).at(2);
    QCOMPARE(values->fullText(), QStringLiteral("1\n2\n3\n4\n5"));
    QCOMPARE(values->text().split(u'\n').size(), 3);
}

// Relation groups carry the totals, and the relations themselves are samples from which the type
// of the other side is read. The test gives both first, then only relations, then neither.
void TestBusinessMatches::relationLines()
{
    Matches f;
    // The model knows the type "order", so lines about it can end in a word for it. The other
    // relation uses "crm", which it does not know.
    const BusinessObjectSummary order = summary(QStringLiteral("5001"), QStringLiteral("order"));
    auto relation = [&](const char *kind, const char *name, bool outgoing, const BusinessObjectSummary &other) {
        return BusinessRelation {QString::fromUtf8(kind), QString::fromUtf8(name), outgoing, other, std::nullopt,
            std::nullopt, std::nullopt, false};
    };
    auto groupOf = [](const char *kind, const char *name, bool outgoing, qint64 total) {
        BusinessRelationGroup made;
        made.kind = QString::fromUtf8(kind);
        made.name = QString::fromUtf8(name);
        made.isOutgoing = outgoing;
        made.total = total;
        return made;
    };

    BusinessObject object = businessObject(QStringLiteral("Ada"), {});
    object.relations = {relation("placed_by", "placed", false, order),
        relation("contact_of", "contact of", true, summary(QStringLiteral("Acme"), QStringLiteral("crm")))};
    // The second group differs from the first only in direction. The one "placed_by" relation is
    // incoming, so it lends the word "order" to the first group and not to this one. The number is
    // 1234 to show the thousands separator.
    object.relationGroups = {groupOf("placed_by", "placed", false, 1), groupOf("placed_by", "placed", true, 1234),
        groupOf("contact_of", "contact of", true, 0), groupOf("extra", "Extra", true, 2)};
    // One order, singular; a group without a relation of its direction is
    // name and count; a type unknown to the model leaves no word; a fourth
    // group is not shown.
    QCOMPARE(ObjectColumn::relationLines(object, *f.model),
        strings({"Placed 1 order", "Placed 1,234", "Contact of 0"}));

    // Without groups from the server: one per kind and direction, counted.
    object.relationGroups.clear();
    // This relation points to the very same order as the first. The count still becomes 2, because
    // relations are counted and not distinct objects.
    object.relations.append(relation("placed_by", "placed", false, order));
    QCOMPARE(ObjectColumn::relationLines(object, *f.model), strings({"Placed 2 orders", "Contact of 1"}));

    object.relations.clear();
    QVERIFY(ObjectColumn::relationLines(object, *f.model).isEmpty());
}

// Four records give three names: a system is named once, where it first appears, and a deleted
// record still counts as a source. Without records the line is empty. Only the start and end of
// the line are compared, not how the last comma is set.
void TestBusinessMatches::sourcesLine()
{
    BusinessObject object = businessObject(QStringLiteral("Ada"), {});
    QCOMPARE(ObjectColumn::sourcesLine(object), QString());
    auto record = [](const char *system, bool deleted) {
        BusinessRecord made;
        made.id = QUuid::createUuid();
        made.system = QString::fromUtf8(system);
        made.isDeleted = deleted;
        return made;
    };
    object.records = {record("Webshop", false), record("Accounting", true), record("Webshop", false),
        record("CRM", false)};
    const QString line = ObjectColumn::sourcesLine(object);
    QCOMPARE(line.count(QStringLiteral("Webshop")), 1);
    QVERIFY(line.startsWith(QStringLiteral("Webshop, Accounting")));
    QVERIFY(line.endsWith(QStringLiteral("and CRM")));
}

void TestBusinessMatches::columnLoadingAndOpening()
{
    Matches f;
    const BusinessObjectSummary known = f.stored(QStringLiteral("Kafé Ormelund"));
    // Takes the id of an object in the sample, because the click at the end has to select
    // something the model can open.
    BusinessObject stored = businessObject(known.name, {{QStringLiteral("emails"), {text("post@ormelund.no")}}});
    stored.id = known.id;
    BusinessObjectSummary named = summary(QString(), stored.typeKey, stored.id);
    ObjectColumn column(f.environment(), named, std::nullopt, true);
    column.show();
    f.settle();
    // Before the object arrives: the header and a spinner; no type, no type line.
    QCOMPARE(column.nameButton()->text(), QStringLiteral("Unnamed"));
    // isHidden() asks for the widget's own flag, so it says whether the column itself hid the
    // label, whatever its parents do.
    QVERIFY(column.typeLabel()->isHidden());
    QVERIFY(column.spinner()->isVisible());
    QVERIFY(!column.findChild<QWidget *>(QStringLiteral("objectColumnBody")));

    // Type and object arrive separately and the column has to take up both after it was built. The
    // type brings the type line, the object replaces the spinner with the body.
    column.setType(f.model->businessType(stored.typeKey));
    column.setObject(stored);
    QCOMPARE(column.typeLabel()->text(), QStringLiteral("Customer or contact"));
    QVERIFY(!column.typeLabel()->isHidden());
    QVERIFY(column.spinner()->isHidden());
    QVERIFY(column.findChild<QWidget *>(QStringLiteral("objectColumnBody")));

    // The name opens the object in the list of its type.
    QTest::mouseClick(column.nameButton(), Qt::LeftButton);
    QCOMPARE(f.model->selectedObjectID(), stored.id);
    QCOMPARE(f.model->selection(), SidebarItem::objects(stored.typeKey));
}

void TestBusinessMatches::columnNameTooltipIsPlainText()
{
    // A tooltip reads text that looks like markup as rich text: the name
    // would show bold and lose its "&".
    Matches f;
    const QString name = QStringLiteral("<b>A</b> & B");
    ObjectColumn column(f.environment(), summary(name), std::nullopt, false);
    const QString tip = column.nameButton()->toolTip();
    QTextDocument shown;
    // Picks the reader as a tooltip does, so the check is on what the user would see. It leaves
    // the column free in how it keeps the name from being read as markup, as long as the shown
    // text is the name itself.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), name);
}

void TestBusinessMatches::mergeQuestionLoadsBothTogether()
{
    Matches f;
    const BusinessObjectSummary first = f.stored(QStringLiteral("Tindrel Mokka AS"));
    const BusinessObjectSummary second = f.stored(QStringLiteral("Kafé Ormelund"));
    // The gate has to be in place before the question is built, because the question sends its
    // loads without further prompting. Held requests are counted but not answered until open().
    test::Gate &gate = f.script->hold(QStringLiteral("object"));
    // Counted as a difference, so that object requests made while the fixture connected do not
    // matter.
    const qsizetype before = f.script->count(QStringLiteral("object"));
    MergeQuestion question(f.environment(), summary(first.name, party, first.id), summary(second.name, party, second.id));
    question.show();
    f.settle();
    // Both requests are out before either has answered.
    QCOMPARE(f.script->count(QStringLiteral("object")) - before, 2);
    QCOMPARE(gate.waiting(), 2);
    QCOMPARE(question.heading()->text(), QStringLiteral("Are these the same customer or contact?"));
    // Nothing may be shown while the gate is closed. Had the loads run one after the other, the
    // count above would be 1, as the second would wait for the first.
    QVERIFY(!question.columnA()->object() && !question.columnB()->object());
    gate.open();
    f.settle();
    QCOMPARE(question.columnA()->object()->id, first.id);
    QCOMPARE(question.columnB()->object()->id, second.id);
}

void TestBusinessMatches::mergeQuestionFailedSideKeepsLoading()
{
    Matches f;
    const BusinessObjectSummary first = f.stored(QStringLiteral("Tindrel Mokka AS"));
    // The second is not in the store, and of a type the model does not know.
    MergeQuestion question(f.environment(), summary(first.name, QStringLiteral("gadget"), first.id),
        summary(QStringLiteral("Gone"), party));
    question.show();
    f.settle();
    QCOMPARE(question.heading()->text(), QStringLiteral("Are these the same thing?"));
    QCOMPARE(question.columnA()->object()->id, first.id);
    QVERIFY(!question.columnB()->object());
    // The failed side goes on showing its spinner and does not hold back the other side. The
    // failure is not reported as an action error either, since the user did not ask for anything.
    QVERIFY(question.columnB()->spinner()->isVisible());
    QVERIFY(question.columnA()->spinner()->isHidden());
    QVERIFY(f.model->actionError() == std::nullopt);
}

// Lets the answers come in the wrong order: the loads of the first pair finish after those of the
// second. The columns have to keep the second pair.
void TestBusinessMatches::supersededLoadNeverOverwrites()
{
    Matches f;
    const BusinessObjectSummary oldA = f.stored(QStringLiteral("Tindrel Mokka AS"));
    const BusinessObjectSummary oldB = f.stored(QStringLiteral("Kafé Ormelund"));
    const BusinessObjectSummary newA = f.stored(QStringLiteral("Espresso blend"));
    const BusinessObjectSummary newB = f.stored(QStringLiteral("Brazil Cerrado green"));
    test::Gate &gate = f.script->hold(QStringLiteral("object"));
    MergeQuestion question(f.environment(), summary(oldA.name, party, oldA.id), summary(oldB.name, party, oldB.id));
    question.show();
    f.settle();
    // Makes sure both old loads are really caught in the gate. If one had already been answered,
    // the late answer this test is about would never come.
    QCOMPARE(gate.waiting(), 2);
    // The old loads stay held while the new pair's loads answer; then they answer too.
    const std::shared_ptr<test::Gate> held = f.script->gates.take(QStringLiteral("object"));
    question.setPair(summary(newA.name, QStringLiteral("product"), newA.id),
        summary(newB.name, QStringLiteral("product"), newB.id));
    f.settle(20);
    QCOMPARE(question.columnA()->object()->id, newA.id);
    held->open();
    // The old answers arrive during this wait. A load that did not check whether its pair is still
    // the current one would now put the first pair back into the columns.
    f.settle(20);
    QCOMPARE(question.columnA()->object()->id, newA.id);
    QCOMPARE(question.columnB()->object()->id, newB.id);
    QCOMPARE(question.columnA()->nameButton()->text(), newA.name);
}

// The expected rows are one flat list in which label and value take turns. A part missing from the
// suggestion has no row, not even an empty one, and the order is quantity, start, end.
void TestBusinessMatches::relationQuestionView_data()
{
    QTest::addColumn<std::optional<RelationSuggestion>>("suggestion");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("question");

    using Suggestion = std::optional<RelationSuggestion>;
    QTest::newRow("no suggestion") << Suggestion() << QStringList()
                                   << s("Espresso blend relates to Brazil Cerrado green?");
    QTest::newRow("until only") << Suggestion(RelationSuggestion {QStringLiteral("works_at"), std::nullopt,
                                       std::nullopt, QStringLiteral("2026-12-31")})
                                << strings({"Until", "Dec 31, 2026"})
                                << s("Espresso blend works at Brazil Cerrado green?");
    // The dates are given as ISO text and shown in words: "2026-03-01" becomes "Mar 1, 2026". The
    // amount stays as written, followed by its unit.
    QTest::newRow("all three") << Suggestion(RelationSuggestion {QStringLiteral("made_from"),
                                      BusinessValue::quantity(QStringLiteral("0.6"), QStringLiteral("kg")),
                                      QStringLiteral("2026-03-01"), QStringLiteral("2026-09-30")})
                               << strings({"Quantity", "0.6 kg", "From", "Mar 1, 2026", "Until", "Sep 30, 2026"})
                               << s("Is Espresso blend made from Brazil Cerrado green?");
}

void TestBusinessMatches::relationQuestionView()
{
    QFETCH(std::optional<RelationSuggestion>, suggestion);
    QFETCH(QStringList, rows);
    Matches f;
    const BusinessObjectSummary a = f.stored(QStringLiteral("Espresso blend"));
    const BusinessObjectSummary b = f.stored(QStringLiteral("Brazil Cerrado green"));
    // Both sides keep their stored ids, so the two columns can load from the sample, as the checks
    // at the end require.
    const GraphProposal shown = proposal(GraphProposal::Kind::relation, summary(a.name, a.typeKey, a.id),
        summary(b.name, b.typeKey, b.id), suggestion);
    RelationQuestion question(f.environment(), shown);
    question.show();
    f.settle();
    QTEST(question.questionLabel()->text(), "question");
    QStringList shownRows;
    // There is no details widget when the suggestion has nothing to show. The collected list then
    // stays empty, which is what the first row expects.
    if (question.details()) {
        for (QLabel *label : question.details()->findChildren<QLabel *>())
            shownRows.append(label->text());
    }
    QCOMPARE(shownRows, rows);
    QVERIFY(question.columnA()->object() && question.columnB()->object());
    QVERIFY(!question.columnA()->typeLabel()->isHidden());
}

void TestBusinessMatches::madeOfNamesSideByItsKind()
{
    Matches f;
    const BusinessObjectSummary a = f.stored(QStringLiteral("Espresso blend"));
    // The value under "kind" is what the question will call this object once it is loaded. The
    // helper makes a party, so the type is changed before the object goes into the store.
    BusinessObject lot = businessObject(QStringLiteral("Lot 7"), {{QStringLiteral("kind"), {text("green bean")}}});
    lot.typeKey = QStringLiteral("product");
    f.sample.addObject(lot);
    // Holding the load makes the wording before it arrives visible: otherwise the question could
    // change before the first check.
    test::Gate &gate = f.script->hold(QStringLiteral("object"));
    RelationQuestion question(f.environment(),
        proposal(GraphProposal::Kind::relation, a, summary(lot.name, lot.typeKey, lot.id),
            RelationSuggestion {QStringLiteral("made_of"), std::nullopt, std::nullopt, std::nullopt}));
    question.show();
    f.settle();
    // Until side b has loaded, its type's name stands for what it is.
    QCOMPARE(question.questionLabel()->text(), QStringLiteral("Is Espresso blend made of the product Lot 7?"));
    // A suggestion with only a kind has no quantity and no dates, so no details widget is made for
    // it.
    QVERIFY(!question.details());
    // With the gate open side b arrives, and the wording is made anew with its "kind" value in
    // place of "product", in the question and in the explanation.
    gate.open();
    f.settle();
    QCOMPARE(question.questionLabel()->text(), QStringLiteral("Is Espresso blend made of the green bean Lot 7?"));
    QVERIFY(question.explanationLabel()->text().startsWith(
        QStringLiteral("Wenlo then knows Espresso blend is made of this green bean, whichever lot")));
}

// Supplies main() for this test. The class with Q_OBJECT is declared in a .cpp file, so its moc
// output has to be included here, after the class.
WENLO_WIDGET_TEST_MAIN(TestBusinessMatches)
#include "tst_business_matches.moc"

