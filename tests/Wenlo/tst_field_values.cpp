// The read-only field display by value shape and field kind (long text,
// links that cannot smuggle anything, days, bullets, the examples grid,
// triggers and metrics in words or as stored), and the flow layout.

#include "AppFixture.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Entries/FieldValueView.h"
#include "Markdown/MarkdownText.h"
#include "Routines/TriggerEditor.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// A child of a fixed ideal size.
class Box final : public QWidget
{
public:
    // The parent is required: every box belongs to the flow's host, which deletes it.
    Box(int width, int height, QWidget *parent) : QWidget(parent), m_size(width, height) { }
    // The layout tests reckon in these sizes, so each box reports exactly the width and height it
    // was made with.
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// A layout on a host that is never shown. The member order matters: host is built before layout
// because the layout takes it as its parent, and it is destroyed after the plain pointers are
// gone, taking the layout and the boxes with it.
struct Flow {
    QWidget host;
    FlowLayout *layout;
    QList<Box *> boxes;

    // Makes one box per entry of sizes, in that order, so boxes.at(i) in a test is the i-th child
    // the layout arranges.
    Flow(int spacing, Qt::Alignment alignment, const QList<QSize> &sizes)
        : layout(new FlowLayout(spacing, alignment, &host))
    {
        for (const QSize &size : sizes) {
            boxes.append(new Box(size.width(), size.height(), &host));
            layout->addWidget(boxes.last());
        }
    }
    // Calls the layout directly, so the geometry can be read at once, without showing the host or
    // waiting for an event. The height is plain room to spare: the tallest arrangement in these
    // tests needs 76.
    void place(int width, int height = 200) { layout->setGeometry(QRect(0, 0, width, height)); }
};

// The words of the plain text label. A view that shows its value in another way has no such label
// and gives an empty string, so comparing with a non-empty expected text fails there instead of
// following a null pointer.
QString shownText(const FieldValueView &view)
{
    if (auto *label = view.findChild<QLabel *>(u"fieldText"_s))
        return label->text();
    return {};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake and
// fills the table that the namesake reads with QFETCH, so the column names and types there must
// match the fetched variables exactly.
class TestFieldValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textShowsAsMarkdownWhenLongOrMultiline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("markdown");
        // The limit is inclusive: 500 characters stay a plain label, and the next row shows that
        // one more turns the same text into Markdown.
        QTest::newRow("500 characters") << QString(500, u'a') << FieldKind::text << false;
        QTest::newRow("501 characters") << QString(501, u'a') << FieldKind::text << true;
        // Each of these emoji takes two UTF-16 units, so QString::size() is 1000 here. The row
        // passes when the limit counts whole characters and would turn to Markdown if it counted
        // units.
        QTest::newRow("500 emoji, each one character") << u"🙂"_s.repeated(500) << FieldKind::text << false;
        // Seven characters are far below the limit, so the line break alone makes this Markdown.
        QTest::newRow("two short lines") << u"one\ntwo"_s << FieldKind::text << true;
        // U+2028 is a line break without being "\n"; looking for "\n" alone would miss it.
        QTest::newRow("line separator") << u"one\u2028two"_s << FieldKind::text << true;
        // One short line, yet Markdown: for a long text field the kind decides, whatever the
        // length.
        QTest::newRow("short long text") << u"*short*"_s << FieldKind::longtext << true;
        // 18 + 600 = 618 characters, over the limit. The length rule must not reach url fields, or
        // a long address would stop being a link.
        QTest::newRow("a long url stays a url") << u"https://a.example/"_s + QString(600, u'x') << FieldKind::url << false;
    }
    void textShowsAsMarkdownWhenLongOrMultiline()
    {
        QFETCH(QString, text);
        QFETCH(FieldKind, kind);
        QFETCH(bool, markdown);
        AppFixture fixture;
        FieldValueView view(fixture.environment(), FieldValue::text(text), kind);
        auto *rendered = view.findChild<MarkdownText *>(u"fieldMarkdown"_s);
        // Which widget exists is the outcome here: findChild gives null when the view chose
        // another way to show the text.
        QCOMPARE(bool(rendered), markdown);
        if (markdown)
            QCOMPARE(rendered->markdown(), text);
    }

    // The shape of the stored value decides how it shows, even where the field's kind would
    // suggest something else: each block pairs a value with a kind and looks for the widget that
    // belongs to the value.
    void eachShapeShowsByItself()
    {
        AppFixture fixture;
        // A list in a long text field is a bullet list, one row per item.
        FieldValueView list(fixture.environment(), FieldValue::list({u"Ingrid"_s, u"*Ola*"_s}), FieldKind::longtext);
        QVERIFY(list.findChild<QWidget *>(u"fieldList"_s));
        QStringList items;
        // findChildren returns siblings in the order they were made, so this comparison also
        // checks that the rows follow the order of the items. The asterisks of the second item
        // must survive, as list items are not read as Markdown.
        for (QLabel *label : list.findChildren<QLabel *>(u"fieldText"_s))
            items.append(label->text());
        QCOMPARE(items, (QStringList {u"Ingrid"_s, u"*Ola*"_s}));

        FieldValueView empty(fixture.environment(), FieldValue::list({}), FieldKind::list);
        // An empty list leaves no label of any name, so neither a stray bullet nor a placeholder
        // text may appear.
        QVERIFY(empty.findChildren<QLabel *>().isEmpty());

        // A text in a list field is plain text.
        FieldValueView text(fixture.environment(), FieldValue::text(u"just this"_s), FieldKind::list);
        QCOMPARE(shownText(text), u"just this"_s);

        // A number in a date field is a number in the locale's style.
        FieldValueView number(fixture.environment(), FieldValue::number(1250.5), FieldKind::date);
        QCOMPARE(number.findChild<QLabel *>(u"fieldNumber"_s)->text(), u"1,250.5"_s);
        // The default locale is process-wide. The view was built under the English one, so the new
        // number shows that setValue formats with the locale in force at that moment.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        number.setValue(FieldValue::number(1250.25), FieldKind::number);
        // The label is looked up again because setValue may replace it. Norwegian groups thousands
        // with a no-break space and uses a decimal comma, so 1250.25 becomes 1, no-break space,
        // 250,25.
        QCOMPARE(number.findChild<QLabel *>(u"fieldNumber"_s)->text(), u"1\u00a0250,25"_s);
        // Put back for the tests that follow, which expect English month names and number style.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The two halves of each pair go to separate labels: the first half under "do", the second
    // under "don't".
    void examplesShowUnderDoAndDont()
    {
        AppFixture fixture;
        FieldValueView none(fixture.environment(), FieldValue::examples({}), FieldKind::examples);
        // Even without pairs the header and the divider stand.
        QVERIFY(none.findChild<QWidget *>(u"exampleDoHeading"_s));
        QVERIFY(none.findChild<QWidget *>(u"exampleDontHeading"_s));
        QVERIFY(none.findChild<QWidget *>(u"examplesDivider"_s));
        QVERIFY(none.findChildren<QLabel *>(u"exampleDo"_s).isEmpty());

        FieldValueView two(fixture.environment(),
            FieldValue::examples({{u"Say this"_s, u"Not this"_s}, {u"And this"_s, u"Not that"_s}}), FieldKind::examples);
        const auto does = two.findChildren<QLabel *>(u"exampleDo"_s);
        const auto donts = two.findChildren<QLabel *>(u"exampleDont"_s);
        QCOMPARE(does.size(), 2);
        // Second pair, first half; the next check takes the first pair, second half. Together they
        // would catch swapped columns as well as a wrong order of pairs.
        QCOMPARE(does.at(1)->text(), u"And this"_s);
        QCOMPARE(donts.at(0)->text(), u"Not this"_s);
    }

    // The title column doubles as the expected outcome: a title means a link with exactly those
    // words, an empty one means the stored text in a plain label.
    void addressesShowAsLinksOrAsStored_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title"); // empty: plain text
        // A web link is titled by its host alone, so the path and the query are left out of the
        // words.
        QTest::newRow("https with a path shows the host") << FieldKind::url << u"https://nordlys.example/about/us?x=1"_s
                                                          << u"nordlys.example"_s;
        QTest::newRow("http") << FieldKind::url << u"http://a.example"_s << u"a.example"_s;
        // Without a scheme QUrl reads the whole text as a relative path and finds no host, so
        // there is nothing to title a link with.
        QTest::newRow("host without scheme") << FieldKind::url << u"nordlys.example"_s << QString();
        // This address does have a host, so it is the scheme that keeps it from becoming a link.
        QTest::newRow("another scheme") << FieldKind::url << u"ftp://files.example"_s << QString();
        // The ASCII form of the host makes letters outside ASCII visible, so a host written with
        // lookalike letters does not read like the one it imitates.
        QTest::newRow("unicode host in its encoded form") << FieldKind::url << u"https://blåbær.example/x"_s
                                                          << u"xn--blbr-roah.example"_s;
        QTest::newRow("e-mail titled as stored") << FieldKind::email << u"ingrid@nordlys.example"_s
                                                 << u"ingrid@nordlys.example"_s;
        // The spaces stay in the title; the number is shown as someone typed it.
        QTest::newRow("phone titled as stored") << FieldKind::phone << u"+47 912 34 567"_s << u"+47 912 34 567"_s;
        // shownText gives an empty string both for an empty label and for none, so what this row
        // pins down is that no link appears.
        QTest::newRow("empty e-mail") << FieldKind::email << QString() << QString();
    }
    void addressesShowAsLinksOrAsStored()
    {
        QFETCH(FieldKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        AppFixture fixture;
        FieldValueView view(fixture.environment(), FieldValue::text(text), kind);
        auto *link = view.findChild<TextLinkButton *>(u"fieldLink"_s);
        QCOMPARE(bool(link), !title.isEmpty());
        if (link)
            QCOMPARE(link->text(), title);
        else
            QCOMPARE(shownText(view), text);
    }

    // Each text holds characters with a meaning of their own in a URL. They must reach the mail or
    // phone program as part of the address and not as instructions.
    void addressLinksKeepTheTextInTheirPath_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scheme");
        // Simply put after "mailto:", everything from the question mark on would be read as mail
        // headers and add a hidden recipient and a subject.
        QTest::newRow("mail with headers") << FieldKind::email << u"a@b.no?bcc=x@y&subject=hi"_s << u"mailto"_s;
        // The percent sign itself has to be escaped, giving %2540 in the address. Left alone, %40
        // would decode to a second @ and change who the mail goes to.
        QTest::newRow("mail with an escape") << FieldKind::email << u"a%40b@c.no"_s << u"mailto"_s;
        // The question mark would start a query and the hash a fragment, both of which the number
        // has to keep in its path.
        QTest::newRow("phone with a query") << FieldKind::phone << u"+4712345678?call=1#x"_s << u"tel"_s;
    }
    void addressLinksKeepTheTextInTheirPath()
    {
        QFETCH(FieldKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, scheme);
        AppFixture fixture;
        FieldValueView view(fixture.environment(), FieldValue::text(text), kind);
        view.show();
        auto *link = view.findChild<TextLinkButton *>(u"fieldLink"_s);
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        // One click opens one address, which the fixture's desktop collects so that it can be
        // examined here.
        QCOMPARE(fixture.desktop.urls.size(), 1);
        const QUrl opened = fixture.desktop.urls.first();
        QCOMPARE(opened.scheme(), scheme);
        QCOMPARE(opened.path(QUrl::FullyDecoded), text);
        QVERIFY(!opened.hasQuery());
        QVERIFY(!opened.hasFragment());
        // What the desktop gets parses back to the same single address.
        const QUrl reread(opened.toString(QUrl::FullyEncoded));
        // The encoded string is what another program receives, so it is parsed afresh: an escape
        // lost on the way out would show up here though the QUrl itself was right.
        QCOMPARE(reread.path(QUrl::FullyDecoded), text);
        QVERIFY(!reread.hasQuery());
    }

    // A date field puts a day into words when the text is a real day written as yyyy-MM-dd, and
    // shows any other text untouched.
    void daysShowInWordsOrAsStored()
    {
        AppFixture fixture;
        FieldValueView day(fixture.environment(), FieldValue::text(u"2027-03-01"_s), FieldKind::date);
        const QString words = day.findChild<QLabel *>(u"fieldDate"_s)->text();
        // Neither "March" nor "2027" holds the digit 1, so finding one proves that the day of the
        // month is there.
        QVERIFY2(words.contains(u"March"_s) && words.contains(u"2027"_s) && words.contains(u'1'), qPrintable(words));
        // 1 March 2027 is a Monday, so this would catch a format that includes the weekday.
        QVERIFY(!words.contains(u"Monday"_s));

        // Set before the view is made, as the view words its date while it is built.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        FieldValueView norsk(fixture.environment(), FieldValue::text(u"2027-03-01"_s), FieldKind::date);
        QCOMPARE(norsk.findChild<QLabel *>(u"fieldDate"_s)->text(), u"1. mars 2027"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        // Three near misses: another order of the parts, missing leading zeros, and the right form
        // for a day that February does not have. None may be corrected or guessed at.
        for (const QString &stored : {u"01.03.2027"_s, u"2027-3-1"_s, u"2027-02-30"_s}) {
            FieldValueView view(fixture.environment(), FieldValue::text(stored), FieldKind::date);
            QCOMPARE(shownText(view), stored);
        }
    }

    // Definitions are stored as JSON. One that can be read shows as a sentence, and one that can't
    // shows as the raw text in a fixed-pitch font.
    void triggersAndMetricsInWordsOrAsStored()
    {
        AppFixture fixture;
        FieldValueView trigger(fixture.environment(), FieldValue::text(TriggerEditor::defaultJSON()),
            FieldKind::triggerDefinition);
        const QString words = trigger.findChild<QLabel *>(u"fieldTrigger"_s)->text();
        // Both words come from TriggerEditor's default schedule, so changing that default means
        // changing this line.
        QVERIFY2(words.contains(u"Monday"_s) && words.contains(u"08:00"_s), qPrintable(words));

        FieldValueView condition(fixture.environment(),
            FieldValue::text(uR"({"condition":{"object_type":"purchase_order","filters":[]}})"_s),
            FieldKind::triggerDefinition);
        const QString named = condition.findChild<QLabel *>(u"fieldTrigger"_s)->text();
        // The key purchase_order must read as words, with a space for the underscore.
        QVERIFY2(named.contains(u"purchase order"_s), qPrintable(named));

        // A metric names its fields by the model's types.
        BusinessType order;
        order.key = u"order"_s;
        order.name = u"Order"_s;
        order.pluralName = u"Orders"_s;
        order.fields = {BusinessField {u"amount"_s, u"Amount due"_s, false}};
        // The types have to be in the model before the view is made, since the view describes the
        // metric from them: the JSON knows the field as "amount", and "Amount due" exists only
        // here.
        fixture.app->setBusinessTypes({order});
        FieldValueView metric(fixture.environment(),
            FieldValue::text(uR"({"object_type":"order","measure":{"agg":"avg","field":"amount"}})"_s),
            FieldKind::metricDefinition);
        auto *described = metric.findChild<QLabel *>(u"fieldMetric"_s);
        QVERIFY(described);
        // Case is ignored because a label may lose its capital inside a sentence.
        QVERIFY2(described->text().contains(u"amount due"_s, Qt::CaseInsensitive), qPrintable(described->text()));
        QCOMPARE(described->font().pixelSize(), 16);
        QVERIFY(described->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The raw text is a fallback and must not stand beside the sentence.
        QVERIFY(!metric.findChild<QLabel *>(u"fieldRaw"_s));

        for (FieldKind kind : {FieldKind::triggerDefinition, FieldKind::metricDefinition}) {
            FieldValueView broken(fixture.environment(), FieldValue::text(u"{not json"_s), kind);
            auto *raw = broken.findChild<QLabel *>(u"fieldRaw"_s);
            QVERIFY(raw);
            QCOMPARE(raw->text(), u"{not json"_s);
            QVERIFY(raw->textInteractionFlags() & Qt::TextSelectableByMouse);
            QVERIFY(test::asksForFixedPitch(raw->font()));
        }
    }

    void rowsBreakWhereTheNextChildWouldNotFit()
    {
        // Three 50-wide children with spacing 8 in 120.
        Flow flow(8, Qt::AlignRight, {{50, 20}, {50, 20}, {50, 20}});
        // Two children take 50 + 8 + 50 = 108; a third would need 166, more than 120, and moves
        // down. The height is 20 + 8 + 20 = 48, the spacing counting between rows too. The width
        // given back is that of the widest row, not the 120 offered.
        QCOMPARE(flow.layout->sizeThatFits(120), QSize(108, 48));
        QCOMPARE(flow.layout->heightForWidth(120), 48);
        flow.place(120);
        // Each row is aligned by itself. The first has 120 - 108 = 12 left over, so its children
        // start at 12 and 12 + 50 + 8 = 70; the last one stands alone and starts at 120 - 50 = 70.
        QCOMPARE(flow.boxes.at(0)->geometry(), QRect(12, 0, 50, 20));
        QCOMPARE(flow.boxes.at(1)->geometry(), QRect(70, 0, 50, 20));
        QCOMPARE(flow.boxes.at(2)->geometry(), QRect(70, 28, 50, 20));

        // Exactly filling the row keeps the child on it.
        QCOMPARE(flow.layout->sizeThatFits(166), QSize(166, 20));
        // One pixel less than the three need, and the last child moves down.
        QCOMPARE(flow.layout->sizeThatFits(165), QSize(108, 48));
        // Without a width all share one row.
        QCOMPARE(flow.layout->sizeThatFits(std::nullopt), QSize(166, 20));
        QCOMPARE(flow.layout->sizeHint(), QSize(166, 20));
    }

    void childrenSitAtTheTopOfTheirRow()
    {
        // The first row takes 40 + 6 + 40 = 86 and is as high as its tallest child, 30. The third
        // child is exactly 100 wide, so it just fits a row of its own.
        Flow flow(6, Qt::AlignLeft, {{40, 30}, {40, 10}, {100, 12}});
        flow.place(100);
        // The lower child keeps its height of 10 and is neither centred in the row nor stretched
        // to 30.
        QCOMPARE(flow.boxes.at(1)->geometry(), QRect(46, 0, 40, 10));
        // The next row starts below the tallest child: 30 + 6 = 36, which makes the whole 36 + 12
        // = 48 high.
        QCOMPARE(flow.boxes.at(2)->geometry(), QRect(0, 36, 100, 12));
        QCOMPARE(flow.layout->heightForWidth(100), 48);
    }

    void aTooWideChildStandsAloneAndOverflows_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<int>("x");
        QTest::newRow("leading overflows right") << Qt::Alignment(Qt::AlignLeft) << 0;
        // The room left over is 100 - 150 = -50 and is used as it is, not raised to zero, so the
        // child begins 50 before the edge. Centring takes half of it, -25.
        QTest::newRow("trailing overflows left") << Qt::Alignment(Qt::AlignRight) << -50;
        QTest::newRow("centred overflows both sides") << Qt::Alignment(Qt::AlignHCenter) << -25;
    }
    void aTooWideChildStandsAloneAndOverflows()
    {
        QFETCH(Qt::Alignment, alignment);
        QFETCH(int, x);
        Flow flow(8, alignment, {{30, 20}, {150, 20}, {30, 20}});
        // No two of these fit side by side in 100, so there are three rows: 3 × 20 + 2 × 8 = 76.
        // The width is held to the 100 offered although one child is 150 wide.
        QCOMPARE(flow.layout->sizeThatFits(100), QSize(100, 76));
        flow.place(100);
        QCOMPARE(flow.boxes.at(1)->geometry(), QRect(x, 28, 150, 20));
        QCOMPARE(flow.boxes.at(2)->y(), 56);
    }

    void emptyAndZeroWidthChildren()
    {
        Flow none(8, Qt::AlignLeft, {});
        // Spacing stands between children, so with none there is none to add or to subtract.
        QCOMPARE(none.layout->sizeThatFits(300), QSize(0, 0));
        QCOMPARE(none.layout->sizeThatFits(std::nullopt), QSize(0, 0));

        // A zero-width child still brings its spacing.
        Flow zero(8, Qt::AlignLeft, {{20, 10}, {0, 10}, {20, 10}});
        // 20 + 8 + 0 + 8 + 20 = 56: the child in the middle adds no width but both gaps around it
        // stay.
        QCOMPARE(zero.layout->sizeThatFits(std::nullopt), QSize(56, 10));
        zero.place(200);
        QCOMPARE(zero.boxes.at(1)->x(), 28);
        QCOMPARE(zero.boxes.at(2)->x(), 36);

        // A hidden widget takes no place.
        zero.boxes.at(1)->hide();
        // Unlike the zero-width child, a hidden one takes its spacing along: 20 + 8 + 20 = 48.
        QCOMPARE(zero.layout->sizeThatFits(std::nullopt), QSize(48, 10));
    }

    // Shows one field of every kind on a single page and takes its picture in both appearances.
    // The window is declared after the fixture, so the views are gone before the environment they
    // were given.
    void everyKindInLightAndDark()
    {
        AppFixture fixture;
        const EntrySeed seed = seedEntries(*fixture.sample);
        const Entity full = awaited(fixture.sample->entity(seed.full));
        QWidget window;
        window.setObjectName(u"fieldValues"_s);
        auto *scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(14);
        for (const FieldDefinition &field : everyKindType().fields) {
            auto *label = new QLabel(field.label, page);
            label->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
            setForeground(label, Foreground::secondary);
            column->addWidget(label);
            const auto value = full.fields.constFind(field.key);
            // Every field of the type needs a value in the seeded entry. A new kind without one
            // stops the test here, before the iterator is followed.
            QVERIFY(value != full.fields.cend());
            column->addWidget(new FieldValueView(fixture.environment(), *value, field.kind, page));
        }
        // Takes up spare height, so the rows keep their own heights at the top of the page.
        column->addStretch();
        scroll->setWidget(page);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        applyAppearance(Appearance::light);
        screenshot(window, u"field-values-light"_s, QSize(760, 1180));
        // The same widgets are pictured again without being rebuilt, so they have to follow a
        // change of appearance while they exist.
        applyAppearance(Appearance::dark);
        screenshot(window, u"field-values-dark"_s, QSize(760, 1180));
        // The appearance belongs to the whole application and would otherwise stay dark for later
        // tests.
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestFieldValues)
#include "tst_field_values.moc"
