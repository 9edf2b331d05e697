// The match group page, the sure matches page and the line of facts under
// each member, on real widgets over the sample workspace.

#include "../WenloKit/AppModelTesting.h"
#include "WidgetTesting.h"

#include "Business/MatchGroupView.h"
#include "Business/MemberDetails.h"
#include "Business/SureMatchesView.h"
#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "WenloKit/Domain/WenloError.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Checks the match group page, the sure matches page and the member facts from the widgets down to
// the decisions the service receives. GroupsFixture builds a model for one role on a service that
// logs each decision and then passes it on. A test puts groups into the model, works the page by
// mouse, keyboard or direct call, and compares the log, the page and the model. The fixture's
// script can make a named service call fail or hold it at a gate. Decisions run asynchronously, so
// their effects are waited for. The metatypes let MatchGroup and Role stand in the data tables.
Q_DECLARE_METATYPE(wenlo::MatchGroup)
Q_DECLARE_METATYPE(wenlo::Role)

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Every match-group decision the service was sent, with its note.
struct DecisionLog {
    // One entry for each call to the service, holding all the groups decided in that call. The
    // note at the same index in `notes` belongs to it.
    QList<QList<MatchGroupDecision>> decisions;
    QStringList notes;
};

// Adds the log to the scripted service. The log is held outside, because the model makes its
// services through a factory and a test has no handle on the service itself.
class DecisionRecordingService final : public RecordingCanonService
{
public:
    DecisionRecordingService(SampleCanonService sample, std::shared_ptr<ServiceScript> script,
                             std::shared_ptr<DecisionLog> log)
        : RecordingCanonService(std::move(sample), std::move(script))
        , m_log(std::move(log))
    {
    }

    QCoro::Task<void> decideMatchGroups(QList<MatchGroupDecision> decisions, QString note) override
    {
        // Written before the base class runs, so the log shows what was asked for, not what
        // succeeded: a decision that then fails is in it too. The arguments are copied here and
        // can therefore be moved on below.
        m_log->decisions.append(decisions);
        m_log->notes.append(note);
        co_await RecordingCanonService::decideMatchGroups(std::move(decisions), std::move(note));
    }

private:
    std::shared_ptr<DecisionLog> m_log;
};

// Signed in to the sample workspace with `role`, decisions recorded.
struct GroupsFixture : ModelFixture {
    // Made before the constructor's body runs, so it is ready when the factory passes it to a
    // service. Services made by one fixture share this log.
    std::shared_ptr<DecisionLog> log = std::make_shared<DecisionLog>();

    explicit GroupsFixture(Role role = Role::owner)
    {
        // Set before the model is made and connected, so the services built from this sample carry
        // the role under test.
        sample.sampleAccount.role = role;
        // The factory holds `this` and reads the sample, script and log when a service is asked
        // for. A fixture therefore has to stay where it was built for as long as its model lives.
        model = std::make_unique<AppModel>(
            secrets, settings,
            [this](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<DecisionRecordingService>(sample.withKey(key), script, log);
            },
            sessions, sheet, QStringLiteral("Test Machine"), QUrl(QStringLiteral("https://built-in.example")),
            fastOptions());
        connect();
        // Set after connecting, so these types replace whatever list the connection may have
        // brought.
        model->setBusinessTypes(types());
    }

    // The environment only points at the model and does not own it. Tests declare the fixture
    // before the page, so the page is destroyed first.
    Environment environment()
    {
        Environment env;
        env.app = model.get();
        return env;
    }

    // Three types chosen for their wording: an ordinary name, an abbreviation and the type used
    // for activity. Only the party type has field names, so a value under a key other than email
    // or revenue shows how the text copes without one.
    static QList<BusinessType> types()
    {
        const auto type = [](const QString &key, const QString &name, const QString &plural) {
            BusinessType made;
            made.key = key;
            made.name = name;
            made.pluralName = plural;
            return made;
        };
        BusinessType party = type(QStringLiteral("party"), QStringLiteral("Customer"), QStringLiteral("Customers"));
        party.fields = {{QStringLiteral("email"), QStringLiteral("Email")},
                        {QStringLiteral("revenue"), QStringLiteral("Revenue")}};
        const BusinessType sku = type(QStringLiteral("sku"), QStringLiteral("SKU"), QStringLiteral("SKUs"));
        const BusinessType order = type(QStringLiteral("order"), QStringLiteral("Order"), QStringLiteral("Orders"));
        return {party, sku, order};
    }
};

// Gives the same id for the same number, padded to twelve digits: idFor(7) ends in 000000000007.
// Expected decisions can then be written with plain member numbers.
QUuid idFor(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// `n` becomes the object's id through idFor(), so members meant to differ need different numbers,
// also across groups in the same model.
MatchMember member(int n, const QString &name, QStringList systems = {}, BusinessValues values = {},
                   QList<BusinessRelationGroup> activity = {}, const QString &typeKey = QStringLiteral("party"))
{
    return MatchMember {BusinessObjectSummary {idFor(n), typeKey, name, 1, std::nullopt}, std::move(systems),
                        std::move(values), std::move(activity)};
}

// The id comes from MatchGroup::make, so tests read it from the result. `sure` is taken as given
// and the names are not compared: members with different names can form a sure group here.
MatchGroup group(QList<MatchMember> members, QList<BusinessValue> shared = {}, QStringList reasons = {},
                 bool sure = false, const QString &typeKey = QStringLiteral("party"))
{
    MatchGroup made = MatchGroup::make(typeKey, std::move(members), std::move(shared), std::move(reasons), 0.9, sure);
    return made;
}

// The value carries its own scheme, whatever field it is stored under. That lets a test place an
// email under the revenue field and still have it treated as an identifier.
BusinessValue email(const QString &value)
{
    return BusinessValue::identifier(QStringLiteral("email"), std::nullopt, value);
}

// `lastAt` and `typeKey` may be empty; the rows below use that for activity with no date and no
// known type.
BusinessRelationGroup activity(qint64 total, std::optional<QDateTime> lastAt, std::optional<QString> typeKey)
{
    BusinessRelationGroup made;
    made.kind = QStringLiteral("ordered");
    made.total = total;
    made.lastAt = std::move(lastAt);
    made.otherTypeKey = std::move(typeKey);
    return made;
}

// Noon in the system's own zone keeps the shown day at March 5 wherever the test runs. Midnight in
// UTC would read as March 4 in zones to the west.
QDateTime march5()
{
    return QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::systemTimeZone());
}

// Returns the emphasized runs one by one in text order, so a comparison also notices when a value
// is split into two runs or too much is emphasized.
QStringList emphasized(const StyledText &text)
{
    QStringList runs;
    for (const StyledRun &run : text)
        if (run.emphasized)
            runs.append(run.text);
    return runs;
}

// Finds hidden buttons as well and gives null when there is none. A test can therefore tell a
// button that was never made from one that is only hidden.
QPushButton *button(QWidget &page, const char *name)
{
    return page.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Hidden boxes are left out. Tests use the index in this list as the position of the member or
// group on the page.
QList<QCheckBox *> ticks(QWidget &page, const char *name)
{
    QList<QCheckBox *> found;
    for (QCheckBox *box : page.findChildren<QCheckBox *>(QString::fromLatin1(name)))
        if (box->isVisible())
            found.append(box);
    return found;
}

// Two searches, for plain and for styled labels. If both kinds share a name, all plain texts come
// first, so the result is not in page order.
QStringList visibleTexts(QWidget &page, const char *name)
{
    QStringList texts;
    for (QLabel *label : page.findChildren<QLabel *>(QString::fromLatin1(name)))
        if (label->isVisible())
            texts.append(label->text());
    for (StyledLabel *label : page.findChildren<StyledLabel *>(QString::fromLatin1(name)))
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

// Shows the page at the detail column's width and lets it lay out.
void showPage(QWidget &page, int width = 760)
{
    page.resize(width, 700);
    page.show();
    // A check that fails in this helper records the failure and returns from the helper only; the
    // calling test goes on with its next line.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Focus and key handling depend on the window being active, and many tests press Return right
    // after this.
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    ModelFixture::settle();
}

// The ids are 1 to 3 in list order, so the member at index i has idFor(i + 1). The names all
// differ, which keeps a test from passing by mixing up members.
QList<MatchMember> threeMembers()
{
    return {member(1, QStringLiteral("Acme AS")), member(2, QStringLiteral("Acme")),
            member(3, QStringLiteral("ACME Norge"))};
}

} // namespace

class TestBusinessGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row, also a failed one, so a dark screenshot row does not leave its
    // appearance to the tests that follow.
    void cleanup() { applyAppearance(Appearance::light); }

    // --- The line of facts ---

    void detailsShowWhatTellsMembersApart_data()
    {
        // Each row gives a group and the facts expected for its first member; the other members
        // only serve as comparison.
        QTest::addColumn<MatchGroup>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("emphasis");

        const QString crm = QStringLiteral("CRM");
        const QString shop = QStringLiteral("Shop");
        // When nothing sets the member apart the text is one space, not an empty string, so the
        // line keeps its height.
        QTest::newRow("same tools, nothing else") << group({member(1, QStringLiteral("A"), {crm}),
                                                            member(2, QStringLiteral("B"), {crm})})
                                                  << QStringLiteral(" ") << QStringList();
        QTest::newRow("a group of one") << group({member(1, QStringLiteral("A"), {crm})}) << QStringLiteral(" ")
                                        << QStringList();
        // The whole list of tools is shown once the members' lists differ: both tools appear here,
        // though only Shop is peculiar to the first member.
        QTest::newRow("tools differ") << group({member(1, QStringLiteral("A"), {crm, shop}),
                                                member(2, QStringLiteral("B"), {crm})})
                                      << QStringLiteral("CRM and Shop") << QStringList();

        // The same field is used twice: left out when both members hold the value Retail, shown
        // when the second member lacks it.
        const BusinessValues category {{QStringLiteral("category"), {BusinessValue::text(QStringLiteral("Retail"))}}};
        QTest::newRow("a text every member holds") << group({member(1, QStringLiteral("A"), {}, category),
                                                             member(2, QStringLiteral("B"), {}, category)})
                                                   << QStringLiteral(" ") << QStringList();
        QTest::newRow("a text another member lacks") << group({member(1, QStringLiteral("A"), {}, category),
                                                               member(2, QStringLiteral("B"))})
                                                     << QStringLiteral("Retail") << QStringList();

        // Three addresses in one field, of which two are shown. The shared one is second, so it
        // falls within the two and can be emphasized.
        const BusinessValues mails {{QStringLiteral("email"), {email(QStringLiteral("post@acme.no")),
                                                               email(QStringLiteral("sales@acme.no")),
                                                               email(QStringLiteral("third@acme.no"))}}};
        QTest::newRow("a shared identifier stands out, two of three shown")
            << group({member(1, QStringLiteral("A"), {}, mails), member(2, QStringLiteral("B"))},
                     {email(QStringLiteral("sales@acme.no"))})
            << QStringLiteral("post@acme.no · sales@acme.no") << QStringList {QStringLiteral("sales@acme.no")};
        QTest::newRow("same scheme, another value")
            << group({member(1, QStringLiteral("A"), {}, mails), member(2, QStringLiteral("B"))},
                     {email(QStringLiteral("other@acme.no"))})
            << QStringLiteral("post@acme.no · sales@acme.no") << QStringList();

        // One of each kind. The address comes first and without a label, although it sits under
        // revenue. Then come the numbers: 1200 reads Revenue 1,200 with the type's field name,
        // while employees has no such name and shows its key. The name and the reference are
        // dropped.
        const BusinessValues mixed {
            {QStringLiteral("revenue"), {BusinessValue::number(QStringLiteral("1200")), email(QStringLiteral("x@y.no"))}},
            {QStringLiteral("name"), {BusinessValue::text(QStringLiteral("Acme"))}},
            {QStringLiteral("external"), {BusinessValue::reference(QStringLiteral("r-1"))}},
            {QStringLiteral("employees"), {BusinessValue::number(QStringLiteral("12"))}},
        };
        QTest::newRow("labelled numbers after the values; no name, no references")
            << group({member(1, QStringLiteral("A"), {}, mixed), member(2, QStringLiteral("B"))})
            << QStringLiteral("x@y.no · Revenue 1,200 · employees 12") << QStringList();

        // A total of 1 gives the singular and a bare date, 1200 gives the plural and "the last"
        // before the date. The entry with 7 falls outside the limit of two.
        const QList<BusinessRelationGroup> orders {activity(1, march5(), QStringLiteral("order")),
                                                   activity(1200, march5(), QStringLiteral("order")),
                                                   activity(7, std::nullopt, std::nullopt)};
        QTest::newRow("two activity lines, the third never")
            << group({member(1, QStringLiteral("A"), {}, {}, orders), member(2, QStringLiteral("B"))})
            << QStringLiteral("1 order, Mar 5, 2024 · 1,200 orders, the last Mar 5, 2024") << QStringList();
        // The key is in no type the fixture knows, so there is no word to put after the number and
        // the count stands alone.
        QTest::newRow("activity of an unknown type")
            << group({member(1, QStringLiteral("A"), {}, {}, {activity(3, std::nullopt, QStringLiteral("nope"))}),
                      member(2, QStringLiteral("B"))})
            << QStringLiteral("3") << QStringList();
    }

    void detailsShowWhatTellsMembersApart()
    {
        QFETCH(MatchGroup, shown);
        QFETCH(QString, text);
        QFETCH(QStringList, emphasis);
        GroupsFixture f;
        const std::optional<BusinessType> type = f.model->businessType(QStringLiteral("party"));
        // The text comes from a static function, so no widget is made. The type can be
        // dereferenced because the fixture has just set a party type.
        const StyledText details = MemberDetails::details(f.model.get(), shown.members.first(), shown, &*type);
        QCOMPARE(plainText(details), text);
        QCOMPARE(emphasized(details), emphasis);
    }

    void detailsAreCutToTheirLines()
    {
        GroupsFixture f;
        BusinessValues values;
        // Twelve different keys, none of them held by the second member, so the values tell the
        // first member apart and overfill the narrow width used below.
        for (int i = 0; i < 12; ++i)
            values.insert(QStringLiteral("k%1").arg(i), {BusinessValue::text(QStringLiteral("a long value %1").arg(i))});
        const MatchGroup shown = group({member(1, QStringLiteral("A"), {}, values), member(2, QStringLiteral("B"))});
        // The same facts with a limit of one and of two lines; only the limit can make the heights
        // differ.
        MemberDetails one(f.environment(), shown.members.first(), shown, std::nullopt, 1);
        MemberDetails two(f.environment(), shown.members.first(), shown, std::nullopt, 2);
        const int line = QFontMetrics(one.font()).height();
        QVERIFY(one.isCut(300));
        QCOMPARE(one.heightForWidth(300), line);
        QVERIFY(two.heightForWidth(300) > line);
        // Two lines are measured by line spacing, which includes the gap between lines; the extra
        // pixel allows for rounding.
        QVERIFY(two.heightForWidth(300) <= 2 * QFontMetrics(two.font()).lineSpacing() + 1);

        // Nothing to say still takes one line.
        const MatchGroup bare = group({member(1, QStringLiteral("A")), member(2, QStringLiteral("B"))});
        MemberDetails blank(f.environment(), bare.members.first(), bare, std::nullopt, 1);
        QCOMPARE(blank.text(), QStringLiteral(" "));
        QCOMPARE(blank.heightForWidth(300), QFontMetrics(blank.font()).height());
    }

    // An identifier is introduced by its kind in words and only the value itself is emphasized. A
    // plain text has no kind to name, so it stands alone without emphasis.
    void sharedValuesNameTheirKind()
    {
        const StyledText identifier = sharedValueText(email(QStringLiteral("post@acme.no")));
        QCOMPARE(plainText(identifier), QStringLiteral("Same email address post@acme.no"));
        QCOMPARE(emphasized(identifier), QStringList {QStringLiteral("post@acme.no")});
        const StyledText text = sharedValueText(BusinessValue::text(QStringLiteral("Oslo")));
        QCOMPARE(plainText(text), QStringLiteral("Oslo"));
        QVERIFY(emphasized(text).isEmpty());
    }

    // --- The match group page ---

    void aGroupThatIsGoneReadsDecided()
    {
        GroupsFixture f;
        // The model is emptied first and the page gets an id that no group has, so the page must
        // cope with a group it never saw.
        f.model->setMatchGroups({});
        MatchGroupDetailView page(f.environment(), idFor(99));
        showPage(page);
        auto *decided = page.findChild<UnavailableState *>(QStringLiteral("decidedState"));
        QVERIFY(decided && decided->isVisible());
        QCOMPARE(decided->titleLabel()->text(), QStringLiteral("Decided"));
        QCOMPARE(decided->messageLabel()->text(), QStringLiteral("Choose another suggestion to review it."));

        // The group appears when the lists load it, and goes again.
        const MatchGroup shown = group(threeMembers());
        // This page is made before the model knows the group. It holds on to the id, so the same
        // page can follow the group as it comes and goes.
        MatchGroupDetailView later(f.environment(), shown.id);
        showPage(later);
        QVERIFY(later.findChild<UnavailableState *>(QStringLiteral("decidedState")));
        f.model->setMatchGroups({shown});
        ModelFixture::settle();
        QCOMPARE(visibleTexts(later, "groupHeading"), QStringList {QStringLiteral("Are these one customer?")});
        f.model->setMatchGroups({});
        ModelFixture::settle();
        QVERIFY(visibleTexts(later, "groupHeading").isEmpty());
        QCOMPARE(visibleTexts(later, "unavailableTitle"), QStringList {QStringLiteral("Decided")});
    }

    void aPairIsDecidedByAnAdmin_data()
    {
        // The right to decide belongs to owners and admins; an editor stands for a role without
        // it.
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("decides");
        QTest::newRow("owner") << Role::owner << true;
        QTest::newRow("admin") << Role::admin << true;
        QTest::newRow("editor") << Role::editor << false;
    }

    void aPairIsDecidedByAnAdmin()
    {
        QFETCH(Role, role);
        QFETCH(bool, decides);
        GroupsFixture f(role);
        const MatchGroup pair = group({member(1, QStringLiteral("Acme")), member(2, QStringLiteral("Acme AS"))});
        f.model->setMatchGroups({pair});
        QStringList asked;
        // The third argument makes the view that compares a pair. This one notes the names it was
        // given, which shows that both members arrive in group order, and returns a label in place
        // of the real comparison.
        MatchGroupDetailView page(
            f.environment(), pair.id,
            [&asked](const BusinessObjectSummary &a, const BusinessObjectSummary &b) {
                asked = {a.name, b.name};
                return new QLabel(QStringLiteral("pair"));
            });
        showPage(page);
        QCOMPARE(asked, (QStringList {QStringLiteral("Acme"), QStringLiteral("Acme AS")}));
        // A pair is answered as one question, so there are no members to tick; the ticks belong to
        // groups of another size.
        QVERIFY(ticks(page, "memberTick").isEmpty());
        QCOMPARE(page.windowTitle(), QStringLiteral("Same thing?"));
        if (decides) {
            QCOMPARE(button(page, "keepApart")->text(), QStringLiteral("Not the same"));
            QCOMPARE(button(page, "combine")->text(), QStringLiteral("Same, combine them"));
            QVERIFY(button(page, "combine")->isEnabled());
            QVERIFY(page.findChild<QPlainTextEdit *>(QStringLiteral("note"))->isVisible());
            QVERIFY(visibleTexts(page, "adminDecides").isEmpty());
        } else {
            // The button and the note are not merely hidden: both searches would find hidden
            // widgets too. A line of text tells the editor who decides.
            QVERIFY(!button(page, "combine"));
            QVERIFY(!page.findChild<QPlainTextEdit *>(QStringLiteral("note")));
            QCOMPARE(visibleTexts(page, "adminDecides"), QStringList {QStringLiteral("An admin decides this.")});
        }
    }

    void ticksChooseWhatIsCombined_data()
    {
        // `untick` holds positions in the list of boxes. With two of three unticked one member is
        // left, and a single member cannot be combined, so the button is disabled while still
        // showing its count.
        QTest::addColumn<QList<int>>("untick");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all ticked") << QList<int> {} << QStringLiteral("Combine all 3") << true;
        QTest::newRow("one unticked") << QList<int> {1} << QStringLiteral("Combine 2") << true;
        QTest::newRow("two unticked") << QList<int> {0, 2} << QStringLiteral("Combine 1") << false;
    }

    void ticksChooseWhatIsCombined()
    {
        QFETCH(QList<int>, untick);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        GroupsFixture f;
        const MatchGroup shown = group(threeMembers());
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        QList<QCheckBox *> boxes = ticks(page, "memberTick");
        QCOMPARE(boxes.size(), 3);
        // Clicked six pixels from the left at half height, on the box itself. The middle of a wide
        // checkbox can lie beyond the part that reacts to the mouse.
        for (int index : untick)
            QTest::mouseClick(boxes.at(index), Qt::LeftButton, {}, QPoint(6, boxes.at(index)->height() / 2));
        QCOMPARE(button(page, "combine")->text(), title);
        QCOMPARE(button(page, "combine")->isEnabled(), enabled);
        // Keeping apart does not depend on the ticks, so its button stays enabled even when too
        // few members are ticked to combine.
        QVERIFY(button(page, "keepApart")->isEnabled());

        // Return presses the combine button only while it may be pressed.
        QTest::keyClick(&page, Qt::Key_Return);
        QTRY_COMPARE(f.log->decisions.size(), enabled ? 1 : 0);
        if (!enabled)
            return;
        // Builds the expected decision from the same positions: with position 1 unticked, ids 1
        // and 3 are combined and id 2 is kept apart. Unticked members are thus sent along as
        // apart, not left out.
        QList<QUuid> combined;
        QList<QUuid> apart;
        for (int i = 0; i < 3; ++i)
            (untick.contains(i) ? apart : combined).append(idFor(i + 1));
        QCOMPARE(f.log->decisions.first(), (QList<MatchGroupDecision> {MatchGroupDecision {combined, apart}}));
        // A note left untouched is sent as an empty string.
        QCOMPARE(f.log->notes.first(), QString());
    }

    void noneAreTheSameKeepsEveryMemberApart()
    {
        GroupsFixture f;
        const MatchGroup shown = group(threeMembers());
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        QList<QCheckBox *> boxes = ticks(page, "memberTick");
        // One member is unticked first to show that the ticks do not matter here: all three ids
        // are sent as apart and none as combined.
        boxes.at(0)->setChecked(false);
        QCOMPARE(button(page, "keepApart")->text(), QStringLiteral("None are the same"));
        QTest::mouseClick(button(page, "keepApart"), Qt::LeftButton);
        QTRY_COMPARE(f.log->decisions.size(), 1);
        QCOMPARE(f.log->decisions.first(),
                 (QList<MatchGroupDecision> {MatchGroupDecision {{}, {idFor(1), idFor(2), idFor(3)}}}));
    }

    void smallGroupsNeverReachForAMissingMember_data()
    {
        // Sizes below a pair. One member can still be kept apart, while with no members there is
        // nothing to decide at all.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("keepsApart");
        QTest::newRow("one member") << 1 << true;
        QTest::newRow("no members") << 0 << false;
    }

    void smallGroupsNeverReachForAMissingMember()
    {
        QFETCH(int, size);
        QFETCH(bool, keepsApart);
        GroupsFixture f;
        const MatchGroup shown = group(threeMembers().first(size));
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page, 520);
        // Only two members make the pair page; one member gets a tick like a larger group.
        QCOMPARE(ticks(page, "memberTick").size(), size);
        QCOMPARE(button(page, "combine")->text(), QStringLiteral("Combine all %1").arg(size));
        QVERIFY(!button(page, "combine")->isEnabled());
        QCOMPARE(button(page, "keepApart")->isEnabled(), keepsApart);
        screenshot(page, QStringLiteral("business_match_group_%1_members_520").arg(size));
        // Called directly, past the disabled buttons, so the methods themselves have to refuse.
        // For one member combine() and Return send nothing and keepApart() sends id 1, one
        // decision in all; for no members nothing is sent.
        page.combine();
        page.keepApart();
        QTest::keyClick(&page, Qt::Key_Return);
        ModelFixture::settle();
        QCOMPARE(f.log->decisions.size(), keepsApart ? 1 : 0);
        if (keepsApart)
            QCOMPARE(f.log->decisions.first(), (QList<MatchGroupDecision> {MatchGroupDecision {{}, {idFor(1)}}}));
    }

    void othersSeeTheQuestionWithoutButtons()
    {
        GroupsFixture f(Role::editor);
        const MatchGroup shown = group(threeMembers());
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        QVERIFY(!button(page, "combine"));
        QVERIFY(!button(page, "keepApart"));
        // The line saying that an admin decides is shown to an editor for a pair, but not for a
        // group of three.
        QVERIFY(visibleTexts(page, "adminDecides").isEmpty());
        // An editor can still change the ticks, and includedIDs() follows them. Return must
        // nevertheless send nothing, since it would otherwise get round the buttons that are not
        // there.
        ticks(page, "memberTick").first()->setChecked(false);
        QCOMPARE(page.includedIDs(), (QList<QUuid> {idFor(2), idFor(3)}));
        QTest::keyClick(&page, Qt::Key_Return);
        ModelFixture::settle();
        QVERIFY(f.log->decisions.isEmpty());
    }

    void theHeadingNamesTheType_data()
    {
        // The name is put in lower case within the sentence, except for an abbreviation: Customer
        // becomes customer, SKU stays as it is. A type the model does not know is called a thing.
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<QString>("heading");
        QTest::newRow("a name") << QStringLiteral("party") << QStringLiteral("Are these one customer?");
        QTest::newRow("an abbreviation") << QStringLiteral("sku") << QStringLiteral("Are these one SKU?");
        QTest::newRow("an unknown type") << QStringLiteral("gadget") << QStringLiteral("Are these one thing?");
    }

    void theHeadingNamesTheType()
    {
        QFETCH(QString, typeKey);
        QFETCH(QString, heading);
        GroupsFixture f;
        const MatchGroup shown = group(threeMembers(), {}, {}, false, typeKey);
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        QCOMPARE(visibleTexts(page, "groupHeading"), QStringList {heading});
    }

    void aReasonTheSharedValueSaysIsShownOnce()
    {
        GroupsFixture f;
        const QString sameEmail = QStringLiteral("Same email address");
        const QString similar = QStringLiteral("Similar names");
        const MatchGroup shown =
            group(threeMembers(), {email(QStringLiteral("post@acme.no"))}, {sameEmail, similar});
        QCOMPARE(MatchGroupDetailView::shownReasons(shown), QStringList {similar});
        f.model->setMatchGroups({shown});
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        QCOMPARE(visibleTexts(page, "sharedValueText"), QStringList {QStringLiteral("Same email address post@acme.no")});
        QCOMPARE(visibleTexts(page, "reasonText"), QStringList {similar});

        // With neither shared values nor reasons the heading still appears, with nothing listed
        // under it.
        const MatchGroup bare = group(threeMembers());
        f.model->setMatchGroups({bare});
        MatchGroupDetailView plain(f.environment(), bare.id);
        showPage(plain);
        QCOMPARE(visibleTexts(plain, "whyHeading"), QStringList {QStringLiteral("Why Wenlo asks")});
        QVERIFY(visibleTexts(plain, "sharedValueText").isEmpty());
        QVERIFY(visibleTexts(plain, "reasonText").isEmpty());
    }

    void theNoteIsTrimmedAndKeptOnlyWhenADecisionFails_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("success") << false;
        QTest::newRow("failure") << true;
    }

    void theNoteIsTrimmedAndKeptOnlyWhenADecisionFails()
    {
        QFETCH(bool, fails);
        GroupsFixture f;
        const MatchGroup pair = group({member(1, QStringLiteral("Acme")), member(2, QStringLiteral("Acme AS"))});
        f.model->setMatchGroups({pair});
        // Set before the page sends anything; the script finds the failure by the name of the
        // service method.
        if (fails)
            f.script->failures.insert(QStringLiteral("decideMatchGroups"), WenloError::server(QStringLiteral("busy")));
        MatchGroupDetailView page(f.environment(), pair.id);
        showPage(page);
        auto *note = page.findChild<QPlainTextEdit *>(QStringLiteral("note"));
        note->setFocus();
        // Spaces at both ends and a line break from Shift+Return give the trimming something to
        // remove. The page keeps the raw text; only the note that is sent is trimmed, to "same
        // shop".
        QTest::keyClicks(note, QStringLiteral("  same shop "));
        QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(page.note(), QStringLiteral("  same shop \n"));
        // Return in the note decides rather than breaking the line.
        QTest::keyClick(note, Qt::Key_Return);
        QTRY_COMPARE(f.log->notes.size(), 1);
        // The log is written before the service has answered, so its entry alone does not mean
        // that the page is finished. The checks below need the end of the decision.
        QTRY_VERIFY(!page.isDeciding());
        QCOMPARE(f.log->notes, QStringList {QStringLiteral("same shop")});
        // After a failure the text is kept exactly as typed, spaces and line break included, and
        // the group is still in the model, so the decision can be sent again. After a success the
        // note is emptied and the page reads decided.
        if (fails) {
            QVERIFY(f.model->actionError().has_value());
            QCOMPARE(page.note(), QStringLiteral("  same shop \n"));
            QCOMPARE(note->toPlainText(), QStringLiteral("  same shop \n"));
            QVERIFY(button(page, "combine")->isEnabled());
            QCOMPARE(f.model->matchGroups(), QList<MatchGroup> {pair});
        } else {
            QVERIFY(!f.model->actionError().has_value());
            QCOMPARE(page.note(), QString());
            QTRY_COMPARE(visibleTexts(page, "unavailableTitle"), QStringList {QStringLiteral("Decided")});
        }
    }

    void aFailedDecisionKeepsTheTicks()
    {
        GroupsFixture f;
        const MatchGroup shown = group(threeMembers());
        f.model->setMatchGroups({shown});
        f.script->failures.insert(QStringLiteral("decideMatchGroups"), WenloError::server(QStringLiteral("busy")));
        MatchGroupDetailView page(f.environment(), shown.id);
        showPage(page);
        // Unticks the member with id 3. After the failure ids 1 and 2 must still be the chosen
        // ones, shown by the ids, the button's count and the box alike.
        ticks(page, "memberTick").at(2)->setChecked(false);
        QTest::mouseClick(button(page, "combine"), Qt::LeftButton);
        QTRY_VERIFY(f.model->actionError().has_value());
        QTRY_VERIFY(!page.isDeciding());
        QCOMPARE(page.includedIDs(), (QList<QUuid> {idFor(1), idFor(2)}));
        QCOMPARE(button(page, "combine")->text(), QStringLiteral("Combine 2"));
        QVERIFY(!ticks(page, "memberTick").at(2)->isChecked());
    }

    void deciding_twice_sends_one_decision_data()
    {
        QTest::addColumn<bool>("sure");
        QTest::newRow("match group") << false;
        QTest::newRow("sure matches") << true;
    }

    void deciding_twice_sends_one_decision()
    {
        QFETCH(bool, sure);
        GroupsFixture f;
        // Marked sure, so the same group can be shown on either page and both rows share the
        // checks below.
        const MatchGroup shown = group(threeMembers(), {}, {}, true);
        f.model->setMatchGroups({shown});
        // Holds the service call open, so every further press falls within the time the first
        // decision is running. Without the gate the first could end before the second press.
        Gate &gate = f.script->hold(QStringLiteral("decideMatchGroups"));
        std::unique_ptr<QWidget> page;
        if (sure)
            page = std::make_unique<SureMatchesView>(f.environment());
        else
            page = std::make_unique<MatchGroupDetailView>(f.environment(), shown.id);
        showPage(*page);
        QPushButton *combine = button(*page, sure ? "combineSure" : "combine");
        // The repeated presses come by both routes, mouse and Return, because each of them has to
        // respect a decision already under way.
        QTest::mouseDClick(combine, Qt::LeftButton);
        QTest::mouseClick(combine, Qt::LeftButton);
        QTest::keyClick(page.get(), Qt::Key_Return);
        QTest::keyClick(page.get(), Qt::Key_Return);
        ModelFixture::settle();
        // One more Return after a pause, so a guard that lasts only until the queued events are
        // handled would not be enough.
        QTest::qWait(150);
        QTest::keyClick(page.get(), Qt::Key_Return);
        ModelFixture::settle();
        QCOMPARE(f.script->count(QStringLiteral("decideMatchGroups")), 1);
        QVERIFY(!combine->isEnabled());
        gate.open();
        QTRY_COMPARE(f.log->decisions.size(), 1);
        QTRY_VERIFY(f.model->matchGroups() != QList<MatchGroup> {shown});
        // Counted again after the first decision has ended, since a press that was kept waiting
        // would be sent only now.
        QCOMPARE(f.script->count(QStringLiteral("decideMatchGroups")), 1);
    }

    void aPageGoneBeforeItsDecisionEndsIsLeftAlone()
    {
        GroupsFixture f;
        const MatchGroup pair = group({member(1, QStringLiteral("Acme")), member(2, QStringLiteral("Acme AS"))});
        f.model->setMatchGroups({pair});
        // Held and failing together: the decision stays open until the gate opens and then ends in
        // an error, by which time the page that sent it is gone.
        f.script->failures.insert(QStringLiteral("decideMatchGroups"), WenloError::server(QStringLiteral("busy")));
        Gate &gate = f.script->hold(QStringLiteral("decideMatchGroups"));
        auto first = std::make_unique<MatchGroupDetailView>(f.environment(), pair.id);
        showPage(*first);
        QTest::mouseClick(button(*first, "combine"), Qt::LeftButton);
        QVERIFY(first->isDeciding());
        // The library makes the page afresh; the old one goes while its decision runs.
        first.reset();
        // A new page for the same group must not inherit anything from the running decision: no
        // deciding state, no disabled button, no change to its note.
        MatchGroupDetailView second(f.environment(), pair.id);
        showPage(second);
        auto *note = second.findChild<QPlainTextEdit *>(QStringLiteral("note"));
        note->setPlainText(QStringLiteral("typed later"));
        gate.open();
        // The error still reaches the model although its page no longer exists. Waiting for it
        // makes sure that the old decision has ended before the new page is checked.
        QTRY_VERIFY(f.model->actionError().has_value());
        QCOMPARE(second.note(), QStringLiteral("typed later"));
        QVERIFY(!second.isDeciding());
        QVERIFY(button(second, "combine")->isEnabled());
    }

    // --- Sure matches ---

    void theCombineButtonCountsTheChosenGroups()
    {
        GroupsFixture f;
        QList<MatchGroup> groups;
        // Numbers in steps of ten keep the ids apart: 1 and 2, then 11 and 12, then 21 and 22.
        for (int i = 0; i < 3; ++i)
            groups.append(group({member(10 * i + 1, QStringLiteral("Acme %1").arg(i)),
                                 member(10 * i + 2, QStringLiteral("Acme %1").arg(i))},
                                {}, {}, true));
        // The fourth group is not sure, so the page must show three boxes and count three matches,
        // not four.
        groups.append(group({member(90, QStringLiteral("Unsure")), member(91, QStringLiteral("Other"))}));
        f.model->setMatchGroups(groups);
        SureMatchesView page(f.environment());
        showPage(page);
        QCOMPARE(page.windowTitle(), QStringLiteral("Sure matches"));
        QList<QCheckBox *> boxes = ticks(page, "groupTick");
        QCOMPARE(boxes.size(), 3);
        QPushButton *combine = button(page, "combineSure");
        QCOMPARE(combine->text(), QStringLiteral("Combine 3 matches"));
        // Unticking two leaves one, which takes the singular; unticking the last gives "0 matches"
        // and disables the button, and Return then sends nothing.
        boxes.at(0)->setChecked(false);
        boxes.at(2)->setChecked(false);
        QCOMPARE(combine->text(), QStringLiteral("Combine 1 match"));
        QVERIFY(combine->isEnabled());
        boxes.at(1)->setChecked(false);
        QCOMPARE(combine->text(), QStringLiteral("Combine 0 matches"));
        QVERIFY(!combine->isEnabled());
        QTest::keyClick(&page, Qt::Key_Return);
        ModelFixture::settle();
        QVERIFY(f.log->decisions.isEmpty());
        // Unticked groups stay listed.
        QCOMPARE(ticks(page, "groupTick").size(), 3);
    }

    void othersGetNoCombineButton()
    {
        GroupsFixture f(Role::editor);
        // The model holds no groups for this editor, so the page has to show itself with nothing
        // in it.
        QVERIFY(f.model->matchGroups().isEmpty());
        SureMatchesView page(f.environment());
        showPage(page);
        // On this page the button exists but is hidden for an editor, so visibility is checked; on
        // the match group page it is not made at all.
        QVERIFY(!button(page, "combineSure")->isVisible());
        QVERIFY(ticks(page, "groupTick").isEmpty());
    }

    void groupTitlesNameTheMembersAndType_data()
    {
        QTest::addColumn<MatchGroup>("shown");
        QTest::addColumn<QString>("title");
        // One line of facts is expected for each member, so this number is also the group's size;
        // the test uses it to tell whether there is anything to combine.
        QTest::addColumn<int>("detailLines");
        QTest::newRow("customers") << group(threeMembers(), {}, {}, true)
                                   << QStringLiteral("Acme AS, 3 customers") << 3;
        QTest::newRow("an abbreviation") << group({member(1, QStringLiteral("Bolt"), {}, {}, {}, QStringLiteral("sku")),
                                                   member(2, QStringLiteral("Bolt"), {}, {}, {}, QStringLiteral("sku"))},
                                                  {}, {}, true, QStringLiteral("sku"))
                                         << QStringLiteral("Bolt, 2 SKUs") << 2;
        // Neither a name nor a type to go by: the title falls back on "Unnamed" for the first
        // member and on "records" for the type.
        QTest::newRow("an unknown type") << group({member(1, QString()), member(2, QString())}, {}, {}, true,
                                                  QStringLiteral("gadget"))
                                         << QStringLiteral("Unnamed, 2 records") << 2;
        QTest::newRow("no members") << group({}, {}, {}, true) << QStringLiteral("Unnamed, 0 customers") << 0;
    }

    void groupTitlesNameTheMembersAndType()
    {
        QFETCH(MatchGroup, shown);
        QFETCH(QString, title);
        QFETCH(int, detailLines);
        GroupsFixture f;
        f.model->setMatchGroups({shown});
        SureMatchesView page(f.environment());
        showPage(page);
        QCOMPARE(visibleTexts(page, "groupTitle"), QStringList {title});
        QCOMPARE(visibleTexts(page, "memberDetails").size(), detailLines);
        // A group with nothing to combine gives no decision.
        QCOMPARE(button(page, "combineSure")->isEnabled(), detailLines > 0);
        // Called past the button, so a group without members must be held back by combine()
        // itself. The other rows send one decision.
        page.combine();
        ModelFixture::settle();
        QCOMPARE(f.log->decisions.size(), detailLines > 0 ? 1 : 0);
    }

    void combiningLeavesTheUntickedGroupsTicked()
    {
        GroupsFixture f;
        // The sample groups each merge proposal; same names make it sure.
        QList<QUuid> firsts;
        for (int i = 0; i < 3; ++i) {
            GraphProposal proposal;
            proposal.id = QUuid::createUuid();
            proposal.kind = GraphProposal::Kind::merge;
            // The two names differ only in their capital letter, which is enough alike for the
            // sample to call the pair sure. The first object's id is kept, as the group is found
            // by it later.
            proposal.a = BusinessObjectSummary {idFor(100 + i), QStringLiteral("party"),
                                                QStringLiteral("Shop %1").arg(i), 1, std::nullopt};
            proposal.b = BusinessObjectSummary {idFor(200 + i), QStringLiteral("party"),
                                                QStringLiteral("shop %1").arg(i), 1, std::nullopt};
            f.sample.insertProposal(proposal);
            firsts.append(proposal.a.id);
        }
        // The proposals went straight into the sample, so the model learns of them, and forms its
        // groups, only through this load.
        awaited(f.model->loadGraphProposals());
        SureMatchesView page(f.environment());
        showPage(page);
        const QList<MatchGroup> before = page.sureGroups();
        // At least the three groups added here; the sample may hold sure groups of its own, so the
        // exact number is left open.
        QVERIFY(before.size() >= 3);
        QList<QCheckBox *> boxes = ticks(page, "groupTick");
        // Finds the group's place by id, since its position among the sample's own groups is not
        // known. The boxes stand in the same order as sureGroups().
        const qsizetype skippedIndex = before.indexOf(*std::find_if(before.cbegin(), before.cend(),
            [&](const MatchGroup &g) { return g.id == firsts.at(1); }));
        boxes.at(skippedIndex)->setChecked(false);
        QTest::keyClick(&page, Qt::Key_Return);
        QTRY_COMPARE(f.log->decisions.size(), 1);
        // One call carries a decision for each ticked group: with three groups and one unticked,
        // two decisions. The unticked group is not sent as kept apart, it is simply left out.
        QCOMPARE(f.log->decisions.first().size(), before.size() - 1);
        QVERIFY(f.log->decisions.first().contains(MatchGroupDecision {{idFor(100), idFor(200)}, {}}));
        QTRY_VERIFY(!page.isDeciding());
        // Only the skipped group is left after the lists have changed, and its box is ticked
        // again: a combine that succeeds forgets the unticking. The failing case below keeps it.
        QTRY_COMPARE(page.sureGroups().size(), 1);
        QCOMPARE(page.sureGroups().first().id, firsts.at(1));
        QTRY_COMPARE(ticks(page, "groupTick").size(), 1);
        QVERIFY(ticks(page, "groupTick").first()->isChecked());
        QCOMPARE(page.chosenGroups().size(), 1);
    }

    void aFailedCombineKeepsTheTicks()
    {
        GroupsFixture f;
        const MatchGroup a = group({member(1, QStringLiteral("A")), member(2, QStringLiteral("A"))}, {}, {}, true);
        const MatchGroup b = group({member(3, QStringLiteral("B")), member(4, QStringLiteral("B"))}, {}, {}, true);
        f.model->setMatchGroups({a, b});
        f.script->failures.insert(QStringLiteral("decideMatchGroups"), WenloError::server(QStringLiteral("busy")));
        SureMatchesView page(f.environment());
        showPage(page);
        // Unticks the second group. It must stay unticked after the failure, so that pressing the
        // button again sends the same choice.
        ticks(page, "groupTick").at(1)->setChecked(false);
        QTest::mouseClick(button(page, "combineSure"), Qt::LeftButton);
        QTRY_VERIFY(f.model->actionError().has_value());
        QTRY_VERIFY(!page.isDeciding());
        QVERIFY(button(page, "combineSure")->isEnabled());
        QCOMPARE(page.chosenGroups(), QList<MatchGroup> {a});
        QVERIFY(!ticks(page, "groupTick").at(1)->isChecked());
        // The failed attempt is in the log, because it is written before the service answers. It
        // names the ticked group alone.
        QCOMPARE(f.log->decisions.first(), (QList<MatchGroupDecision> {MatchGroupDecision {{idFor(1), idFor(2)}, {}}}));
    }

    void manyGroupsAreDrawnAsTheyComeNearAndKeptById()
    {
        GroupsFixture f;
        // Far more groups than fit in the window's height, so that some rows are still undrawn
        // when the page opens.
        constexpr int count = 60;
        QList<MatchGroup> groups;
        for (int i = 0; i < count; ++i)
            groups.append(group({member(10 * i + 1, QStringLiteral("Shop %1").arg(i)),
                                 member(10 * i + 2, QStringLiteral("Shop %1").arg(i))},
                                {}, {}, true));
        f.model->setMatchGroups(groups);
        SureMatchesView page(f.environment());
        showPage(page);
        // The row of group `i`, while it is drawn.
        const auto row = [&](int i) -> QWidget * {
            for (QWidget *made : page.findChildren<QWidget *>(QStringLiteral("sureGroupRow")))
                if (auto *title = made->findChild<QLabel *>(QStringLiteral("groupTitle"));
                    title && title->text().startsWith(QStringLiteral("Shop %1,").arg(i)))
                    return made;
            return nullptr;
        };
        const qsizetype drawn = page.findChildren<QWidget *>(QStringLiteral("sureGroupRow")).size();
        QVERIFY(row(0) && row(0)->isVisible());
        // Some rows but not all: drawing none would make the page useless, and drawing all would
        // defeat the saving.
        QVERIFY(drawn > 0 && drawn < count);
        QVERIFY(!row(count - 1));

        // Scrolled to the end, the last row is drawn; unticking it counts.
        QScrollBar *bar = page.findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settleEvents();
        // Scrolled a second time, because the rows drawn on the way can change the height of the
        // content and so move its end.
        bar->setValue(bar->maximum());
        settleEvents();
        QWidget *last = row(count - 1);
        QVERIFY(last && last->isVisible());
        last->findChild<QCheckBox *>(QStringLiteral("groupTick"))->setChecked(false);
        // Sixty groups less the one unticked. Rows that have not been drawn count as chosen, so
        // the number comes from the groups and not from the boxes on the page.
        QCOMPARE(button(page, "combineSure")->text(), QStringLiteral("Combine 59 matches"));

        // A change to one group draws that row again, unticked still, and keeps the others.
        QPointer<QWidget> kept = row(count - 2);
        QPointer<QWidget> changed = last;
        // Only the second member's name changes. The title is taken from the first, so row() still
        // finds the group as "Shop 59,".
        groups[count - 1].members[1].summary.name = QStringLiteral("Shop renamed");
        f.model->setMatchGroups(groups);
        ModelFixture::settle();
        settleEvents();
        QVERIFY(kept);
        QCOMPARE(row(count - 2), kept.data());
        QVERIFY(!changed);
        QVERIFY(row(count - 1));
        // The new row has a new box, yet it is unticked: the choice is kept by the group's id and
        // outlives the widget that showed it.
        QVERIFY(!row(count - 1)->findChild<QCheckBox *>(QStringLiteral("groupTick"))->isChecked());
        QCOMPARE(button(page, "combineSure")->text(), QStringLiteral("Combine 59 matches"));
    }

    // --- Screenshots ---

    void screenshots_data()
    {
        // Both appearances at a wide and a narrow page width.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light_760") << false << 760;
        QTest::newRow("dark_760") << true << 760;
        QTest::newRow("light_520") << false << 520;
        QTest::newRow("dark_520") << true << 520;
    }

    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Applied before the fixture and the pages are made, so they are built in the appearance
        // being pictured.
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        GroupsFixture f;
        const QString crm = QStringLiteral("HubSpot");
        const QString books = QStringLiteral("Fiken");
        const QString shop = QStringLiteral("Shopify");
        const BusinessValues first {
            {QStringLiteral("email"), {email(QStringLiteral("post@fjordkaffe.no"))}},
            {QStringLiteral("revenue"), {BusinessValue::number(QStringLiteral("482000"))}},
            {QStringLiteral("city"), {BusinessValue::text(QStringLiteral("Bergen"))}}};
        const BusinessValues second {
            {QStringLiteral("email"), {email(QStringLiteral("post@fjordkaffe.no")), email(QStringLiteral("ola@fjordkaffe.no"))}},
            {QStringLiteral("city"), {BusinessValue::text(QStringLiteral("Bergen"))}}};
        const BusinessValues third {
            {QStringLiteral("email"), {email(QStringLiteral("faktura@fjordkaffe.no"))}},
            {QStringLiteral("city"), {BusinessValue::text(QStringLiteral("Oslo"))}}};
        // Made to show every kind of fact at once: tools that differ, a shared address to
        // emphasize, a number, two cities, and activity in the singular and the plural.
        const MatchGroup shown = group(
            {member(1, QStringLiteral("Fjord Kaffe AS"), {crm, books}, first,
                    {activity(1200, march5(), QStringLiteral("order"))}),
             member(2, QStringLiteral("Fjord Kaffe"), {shop}, second, {activity(1, march5(), QStringLiteral("order"))}),
             member(3, QStringLiteral("Fjordkaffe Oslo"), {books}, third)},
            {email(QStringLiteral("post@fjordkaffe.no"))},
            {QStringLiteral("Same email address"), QStringLiteral("Similar names")});
        const MatchGroup sureOne = group({member(11, QStringLiteral("Nordlys Bakeri"), {crm}, first),
                                          member(12, QStringLiteral("Nordlys Bakeri"), {shop}, second)},
                                         {email(QStringLiteral("post@fjordkaffe.no"))}, {}, true);
        const MatchGroup sureTwo = group({member(21, QStringLiteral("Havbris Sjømat"), {books}),
                                          member(22, QStringLiteral("Havbris Sjømat"), {crm}),
                                          member(23, QStringLiteral("Havbris Sjømat"), {shop})},
                                         {BusinessValue::identifier(QStringLiteral("phone"), std::nullopt,
                                                                    QStringLiteral("+4755123456"))},
                                         {}, true);
        // All three groups are in the model together. The group pages pick theirs by id, and the
        // sure matches page shows the two marked sure.
        f.model->setMatchGroups({shown, sureOne, sureTwo});
        // Appearance and width become part of the file name, as in dark_520, so the rows do not
        // overwrite one another's pictures.
        const QString suffix = QStringLiteral("%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                   .arg(width);
        {
            // Each page lives in a block of its own and is gone before the next is shown, so only
            // one window at a time has to become active.
            MatchGroupDetailView page(f.environment(), shown.id);
            showPage(page, width);
            // Unticked so that the picture shows both states of a box and a button that counts two
            // of three.
            ticks(page, "memberTick").at(2)->setChecked(false);
            screenshot(page, QStringLiteral("business_match_group_") + suffix, QSize(width, 720));
        }
        {
            // A sure group can be opened on the ordinary group page as well; having two members,
            // it is shown as a pair.
            MatchGroupDetailView page(f.environment(), sureOne.id);
            showPage(page, width);
            screenshot(page, QStringLiteral("business_match_group_pair_") + suffix, QSize(width, 720));
        }
        {
            SureMatchesView page(f.environment());
            showPage(page, width);
            ticks(page, "groupTick").at(1)->setChecked(false);
            screenshot(page, QStringLiteral("business_sure_matches_") + suffix, QSize(width, 720));
        }
    }
};

WENLO_WIDGET_TEST_MAIN(TestBusinessGroups)
#include "tst_business_groups.moc"
