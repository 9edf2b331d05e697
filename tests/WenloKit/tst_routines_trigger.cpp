/*
 * Checks how RoutineTrigger reads a trigger from JSON, writes it back in one fixed form and puts
 * it into a sentence. The tables pair a _data slot with the slot of the same name, which parses
 * the row's text and compares the result. Reading can end in three ways, and these are kept in
 * separate tables: written back unchanged, written back normalised, or no trigger at all. The
 * device's time zone is passed in as a constant, so the results don't depend on the machine.
 * Sentences are expected in English except inside a Norwegian locale scope.
 */
#include "TestSupport.h"

#include "WenloKit/Routines/RoutineTrigger.h"

#include <QtTest>

using namespace wenlo;
using Trigger = RoutineTrigger;
using Op = RoutineTrigger::Op;

namespace {

// Plays two parts: fromJSON gives it to a condition that names no zone, and summary leaves a
// schedule's zone out of the sentence when it equals this one.
const QString device = QStringLiteral("Europe/Oslo");

std::optional<Trigger> read(const char *json)
{
    return Trigger::fromJSON(QString::fromUtf8(json), device);
}

// Stands in for the labels that summary asks its caller for, so "due_date" reads "due date"
// whatever the real labels are. The dots of a path are left alone; summary turns those into its
// own separator.
QString underscoresAsSpaces(const QString &key)
{
    return QString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString summary(const char *json)
{
    const auto trigger = read(json);
    return trigger ? trigger->summary(underscoresAsSpaces, device) : QStringLiteral("<none>");
}

} // namespace

class TestRoutinesTrigger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- reading and writing -------------------------------------------------

    void roundTrips_data()
    {
        // A row must already be in the form that jsonText writes: keys in alphabetical order, no
        // spaces, and optional keys left out where they have no value.
        QTest::addColumn<QString>("json");
        QTest::newRow("weekly") << QStringLiteral(
            R"({"schedule":{"at":"08:00","every":"week","time_zone":"Europe/Oslo","weekday":"monday"}})");
        QTest::newRow("daily") << QStringLiteral(R"({"schedule":{"at":"07:30","every":"day","time_zone":"UTC"}})");
        // Day 40 and a zone that doesn't exist come through unchanged: reading checks the type of
        // a value, not whether the calendar has it.
        QTest::newRow("monthly") << QStringLiteral(
            R"({"schedule":{"at":"09:00","day":40,"every":"month","time_zone":"Nowhere/Atlantis"}})");
        // The filter with "missing" has no value key, since that op takes none, and the writer
        // must not add an empty one.
        QTest::newRow("condition") << QStringLiteral(
            R"({"condition":{"filters":[{"field":"status","op":"eq","value":"sent"},{"field":"due_date","op":"lt","value":"today-7d"},{"field":"paid_at","op":"missing"}],"object_type":"invoice","repeat_after_days":7,"time_zone":"Europe/Oslo"}})");
        // An empty zone that is present is kept. It is the absence of the key that brings in the
        // device's zone, as a row of readingNormalises shows.
        QTest::newRow("condition without filters") << QStringLiteral(
            R"({"condition":{"filters":[],"object_type":"order","time_zone":""}})");
        QTest::newRow("event") << QStringLiteral(R"({"event":{"tools":"mine","types":["document.changed"]}})");
        // With no tools given, none are written, and an event type outside the known list survives
        // the trip.
        QTest::newRow("event, company, unknown type")
            << QStringLiteral(R"({"event":{"types":["record.changed","x.custom"]}})");
        QTest::newRow("event without types") << QStringLiteral(R"({"event":{"types":[]}})");
        QTest::newRow("text that needs escaping") << QStringLiteral(
            "{\"condition\":{\"filters\":[{\"field\":\"n\u00e6vn\",\"op\":\"ne\",\"value\":\"a\\\"b\\\\c\\n\"}],"
            "\"object_type\":\"k\u00f8p\",\"time_zone\":\"America/Argentina/Buenos_Aires\"}}");
    }

    void roundTrips()
    {
        QFETCH(QString, json);
        const auto trigger = Trigger::fromJSON(json, device);
        QVERIFY(trigger);
        QCOMPARE(trigger->jsonText(), json);
        // Reads the trigger's own output once more. The filters get new ids on each reading, so
        // this holds because equality passes over them.
        QCOMPARE(Trigger::fromJSON(trigger->jsonText(), device), trigger);
    }

    void readingNormalises_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written"); // empty: no trigger
        QTest::newRow("capital weekday") << QStringLiteral(
            R"({"schedule":{"every":"week","weekday":"Friday","at":"08:00","time_zone":"UTC"}})")
                                         << QStringLiteral(
                                                R"({"schedule":{"at":"08:00","every":"week","time_zone":"UTC","weekday":"friday"}})");
        // A key that the frequency has no use for is dropped in writing. The time "1" stays as it
        // is, since it isn't checked against a clock format.
        QTest::newRow("daily keeps but drops weekday and day") << QStringLiteral(
            R"({"schedule":{"every":"day","weekday":"sunday","day":3,"at":"1","time_zone":"UTC"}})")
                                                              << QStringLiteral(
                                                                     R"({"schedule":{"at":"1","every":"day","time_zone":"UTC"}})");
        // The frequency is matched without regard to case, and a weekly schedule without a weekday
        // falls on Monday. The monthly row below has a default of the same kind, day 1.
        QTest::newRow("WEEK without weekday") << QStringLiteral(R"({"schedule":{"every":"WEEK","at":"8","time_zone":"UTC"}})")
                                              << QStringLiteral(
                                                     R"({"schedule":{"at":"8","every":"week","time_zone":"UTC","weekday":"monday"}})");
        QTest::newRow("monthly without day") << QStringLiteral(R"({"schedule":{"every":"month","at":"8","time_zone":"UTC"}})")
                                             << QStringLiteral(R"({"schedule":{"at":"8","day":1,"every":"month","time_zone":"UTC"}})");
        // A schedule with an unknown frequency counts as absent, so the event behind it is used.
        // With nothing behind it, as in the next row, there is no trigger.
        QTest::newRow("unknown frequency falls to event") << QStringLiteral(
            R"({"schedule":{"every":"hourly","at":"8","time_zone":"UTC"},"event":{"types":["a"]}})")
                                                          << QStringLiteral(R"({"event":{"types":["a"]}})");
        QTest::newRow("unknown frequency alone") << QStringLiteral(
            R"({"schedule":{"every":"hourly","at":"8","time_zone":"UTC"}})") << QString();
        // The order of the keys in the text doesn't matter: a readable schedule is preferred to an
        // event that comes before it.
        QTest::newRow("schedule wins") << QStringLiteral(
            R"({"event":{"types":[]},"schedule":{"every":"day","at":"8","time_zone":"UTC"}})")
                                       << QStringLiteral(R"({"schedule":{"at":"8","every":"day","time_zone":"UTC"}})");
        QTest::newRow("condition takes the device's zone") << QStringLiteral(
            R"({"condition":{"object_type":"invoice","filters":[]}})")
                                                           << QStringLiteral(
                                                                  R"({"condition":{"filters":[],"object_type":"invoice","time_zone":"Europe/Oslo"}})");
        // Of the three filters, the first goes because its field is empty, the second loses a
        // value that "exists" doesn't take, and the third gains an empty value because "eq" needs
        // one. The negative repeat count is dropped.
        QTest::newRow("empty field dropped, exists without value") << QStringLiteral(
            R"({"condition":{"object_type":"o","filters":[{"field":"","op":"eq","value":"x"},{"field":"f","op":"exists","value":"x"},{"field":"g","op":"eq"}],"repeat_after_days":-3,"time_zone":"UTC"}})")
                                                                   << QStringLiteral(
                                                                          R"({"condition":{"filters":[{"field":"f","op":"exists"},{"field":"g","op":"eq","value":""}],"object_type":"o","time_zone":"UTC"}})");
        // A null counts as a missing key, both for the tools and for a whole condition.
        QTest::newRow("unknown keys and nulls") << QStringLiteral(
            R"({"x":1,"event":{"types":["a"],"tools":null,"extra":[1]},"condition":null})")
                                                << QStringLiteral(R"({"event":{"types":["a"]}})");
        // 7.0 passes as the whole number 7; the table of unreadable texts has 3.5, which doesn't.
        QTest::newRow("integral float day") << QStringLiteral(
            R"({"schedule":{"every":"month","day":7.0,"at":"8","time_zone":"UTC"}})")
                                            << QStringLiteral(R"({"schedule":{"at":"8","day":7,"every":"month","time_zone":"UTC"}})");
    }

    void readingNormalises()
    {
        QFETCH(QString, json);
        QFETCH(QString, written);
        const auto trigger = Trigger::fromJSON(json, device);
        // Qt treats a null QString as equal to an empty one, so a row with no expected text states
        // that there must be no trigger.
        QCOMPARE(trigger ? trigger->jsonText() : QString(), written);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("array") << QStringLiteral("[]");
        QTest::newRow("null") << QStringLiteral("null");
        QTest::newRow("empty text") << QString();
        QTest::newRow("not JSON") << QStringLiteral("{schedule:");
        // Unlike a condition, a schedule doesn't borrow the device's zone: without one of its own
        // it can't be read.
        QTest::newRow("no time zone") << QStringLiteral(R"({"schedule":{"every":"day","at":"8"}})");
        QTest::newRow("no at") << QStringLiteral(R"({"schedule":{"every":"day","time_zone":"UTC"}})");
        QTest::newRow("null at") << QStringLiteral(R"({"schedule":{"every":"day","at":null,"time_zone":"UTC"}})");
        // A day of the wrong type spoils the schedule. The default of day 1 is for a day that is
        // absent, not for one that is malformed.
        QTest::newRow("text day") << QStringLiteral(R"({"schedule":{"every":"month","day":"3","at":"8","time_zone":"UTC"}})");
        QTest::newRow("fractional day") << QStringLiteral(R"({"schedule":{"every":"month","day":3.5,"at":"8","time_zone":"UTC"}})");
        // Ops are matched to the letter, unlike frequencies and weekdays, which may have capitals.
        QTest::newRow("EQ op") << QStringLiteral(
            R"({"condition":{"object_type":"o","filters":[{"field":"f","op":"EQ","value":"x"}]}})");
        // An unknown op makes the whole text unreadable, and the sound event beside it is not
        // used. An unknown frequency is milder and lets the event through.
        QTest::newRow("unknown op hides the event") << QStringLiteral(
            R"({"condition":{"object_type":"o","filters":[{"field":"f","op":"like"}]},"event":{"types":[]}})");
        QTest::newRow("MINE tools") << QStringLiteral(R"({"event":{"types":[],"tools":"MINE"}})");
        QTest::newRow("number type") << QStringLiteral(R"({"event":{"types":[1]}})");
        // The condition lacks its object type. That fails the reading even though the schedule is
        // complete and would have been preferred.
        QTest::newRow("broken condition hides a schedule") << QStringLiteral(
            R"({"schedule":{"every":"day","at":"8","time_zone":"UTC"},"condition":{"filters":[]}})");
        QTest::newRow("schedule not an object") << QStringLiteral(R"({"schedule":"daily"})");
    }

    void unreadable()
    {
        QFETCH(QString, json);
        QCOMPARE(Trigger::fromJSON(json, device), std::nullopt);
    }

    void equalityIgnoresFilterIDs()
    {
        const char *json = R"({"condition":{"filters":[{"field":"f","op":"eq","value":"x"}],"object_type":"o","time_zone":"UTC"}})";
        const auto first = read(json);
        const auto second = read(json);
        // Shows first that the ids really differ; otherwise the comparisons below would prove
        // nothing about ignoring them.
        QVERIFY(first->asCondition()->filters.first().id != second->asCondition()->filters.first().id);
        QCOMPARE(first, second);
        // Equal triggers must have equal hashes, or a QHash could hold the same trigger twice. The
        // hash therefore has to leave out the filter ids as equality does.
        QCOMPARE(qHash(*first), qHash(*second));
        const auto event = read(R"({"event":{"types":[]}})");
        QVERIFY(qHash(*event) != qHash(*first));
    }

    void labels()
    {
        QCOMPARE(Trigger::frequencyLabel(Trigger::Frequency::week), QStringLiteral("Every week"));
        QCOMPARE(Trigger::opLabel(Op::lte), QStringLiteral("is on or before / at most"));
        QVERIFY(Trigger::opNeedsValue(Op::gte));
        QVERIFY(!Trigger::opNeedsValue(Op::missing));
        QCOMPARE(Trigger::toolsLabel(Trigger::Tools::mine), QStringLiteral("In my own email and Drive"));
        QCOMPARE(Trigger::weekdayName(QStringLiteral("sunday")), QStringLiteral("Sunday"));
        // Text that is no weekday is still shown, with a capital at the start of each word and
        // small letters after it.
        QCOMPARE(Trigger::weekdayName(QStringLiteral("FRI day")), QStringLiteral("Fri Day"));
        // These sizes pin the lists: adding an event type or an op means changing the number here
        // as well.
        QCOMPARE(Trigger::eventTypes().size(), 11);
        QCOMPARE(allCases<Op>().size(), 8);
        // The scope lasts to the end of the function, so the English checks have to come before
        // it. The names are looked up at the time of the call, which is why the same calls now
        // give Norwegian.
        test::LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        QCOMPARE(Trigger::weekdayName(QStringLiteral("monday")), QStringLiteral("Mandag"));
        QCOMPARE(Trigger::eventTypes().first().second, QStringLiteral("Et dokument endres i et verktøy"));
    }

    // ---- sentences ---------------------------------------------------------------

    void summaries_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("weekly, device zone") << QStringLiteral(
            R"({"schedule":{"every":"week","weekday":"monday","at":"08:00","time_zone":"Europe/Oslo"}})")
                                             << QStringLiteral("Every Monday at 08:00");
        // The zone is added in brackets because it differs from the device's, even where both keep
        // the same clock time.
        QTest::newRow("weekly, other zone") << QStringLiteral(
            R"({"schedule":{"every":"week","weekday":"monday","at":"08:00","time_zone":"Europe/Berlin"}})")
                                            << QStringLiteral("Every Monday at 08:00 (Europe/Berlin)");
        QTest::newRow("odd weekday") << QStringLiteral(
            R"({"schedule":{"every":"week","weekday":"someday soon","at":"8","time_zone":"Europe/Oslo"}})")
                                     << QStringLiteral("Every Someday Soon at 8");
        QTest::newRow("monthly") << QStringLiteral(
            R"({"schedule":{"every":"month","day":1,"at":"08:00","time_zone":"Europe/Oslo"}})")
                                 << QStringLiteral("On day 1 of every month at 08:00");
        QTest::newRow("day 40") << QStringLiteral(
            R"({"schedule":{"every":"month","day":40,"at":"x","time_zone":"Europe/Oslo"}})")
                                << QStringLiteral("On day 40 of every month at x");
        QTest::newRow("daily") << QStringLiteral(R"({"schedule":{"every":"day","at":"06:15","time_zone":"Europe/Oslo"}})")
                               << QStringLiteral("Every day at 06:15");
        // The article follows the first letter of the object type, hence "an invoice". The op
        // gives "before" and valueText turns "today-7d" into "7 days ago", which together make
        // "date before 7 days ago".
        QTest::newRow("worked condition") << QStringLiteral(
            R"({"condition":{"object_type":"invoice","filters":[{"field":"status","op":"eq","value":"sent"},{"field":"date","op":"lt","value":"today-7d"}]}})")
                                          << QStringLiteral("When an invoice matches: status is sent and date before 7 days ago, once for each");
        // The filter with the empty field is dropped on reading, so "and" joins the two that
        // remain. The dot in the path becomes an angle mark, and the repeat count is put in
        // without a singular, hence "1 days".
        QTest::newRow("customer, repeat, path") << QStringLiteral(
            R"({"condition":{"object_type":"customer","repeat_after_days":1,"filters":[{"field":"last_order.created_at","op":"gte","value":"start_of_month-1d"},{"field":"","op":"eq","value":"x"},{"field":"email","op":"exists","value":"x"}]}})")
                                                << QStringLiteral("When a customer matches: last order \u203A created at on or after 1 day before the start of the month and email is filled in, again after 1 days");
        // The type is put in small letters before the article is chosen, so "Order" gives "an
        // order". With no filters, nothing stands between the colon and the comma.
        QTest::newRow("capital vowel, no filters") << QStringLiteral(R"({"condition":{"object_type":"Order","filters":[]}})")
                                                   << QStringLiteral("When an order matches: , once for each");
        // An empty type leaves two spaces in a row after "a". A repeat count of 0 reads the same
        // as none: once for each.
        QTest::newRow("empty type") << QStringLiteral(R"({"condition":{"object_type":"","filters":[],"repeat_after_days":0}})")
                                    << QStringLiteral("When a  matches: , once for each");
        QTest::newRow("worked event") << QStringLiteral(
            R"({"event":{"types":["document.changed","record.changed"],"tools":"mine"}})")
                                      << QStringLiteral("When a document changes in a tool, or business data changes (e.g. a new invoice), only in my own email and Drive");
        QTest::newRow("event without types") << QStringLiteral(R"({"event":{"types":[],"tools":"mine"}})")
                                             << QStringLiteral("When something happens, only in my own email and Drive");
        // An unknown event type goes into the sentence as it was written, capitals included.
        QTest::newRow("unknown event") << QStringLiteral(R"({"event":{"types":["Custom.Thing"]}})")
                                       << QStringLiteral("When Custom.Thing");
    }

    void summaries()
    {
        QFETCH(QString, json);
        QFETCH(QString, sentence);
        QCOMPARE(summary(json.toUtf8().constData()), sentence);
    }

    void valueText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // The pattern is an anchor, a sign, a number and one unit letter. With today as the anchor
        // it reads as time past or to come; with another anchor it reads as before or after that
        // point.
        QTest::newRow("today-7d") << QStringLiteral("today-7d") << QStringLiteral("7 days ago");
        QTest::newRow("today+1w") << QStringLiteral("today+1w") << QStringLiteral("in 1 week");
        QTest::newRow("anchor alone") << QStringLiteral("start_of_month") << QStringLiteral("the start of the month");
        QTest::newRow("before anchor") << QStringLiteral("start_of_month-1d") << QStringLiteral("1 day before the start of the month");
        QTest::newRow("after anchor") << QStringLiteral("start_of_year+2y") << QStringLiteral("2 years after the start of the year");
        QTest::newRow("capitals and spaces") << QStringLiteral(" Today - 7 D ") << QStringLiteral("7 days ago");
        // Text that doesn't fit the pattern comes back exactly as given, so the capital stays
        // here, although the row above shows that capitals are accepted in a match.
        QTest::newRow("no sign") << QStringLiteral("Today7d") << QStringLiteral("Today7d");
        QTest::newRow("no digits") << QStringLiteral("today-d") << QStringLiteral("today-d");
        QTest::newRow("two letters") << QStringLiteral("today-7dd") << QStringLiteral("today-7dd");
        // The first sign gives the direction, and what follows is read as a number that may have a
        // sign of its own: "+3" is 3, so this is 3 months ago.
        QTest::newRow("signed number") << QStringLiteral("today-+3m") << QStringLiteral("3 months ago");
        // A unit without a name is shown as its letter, in place of rejecting the value.
        QTest::newRow("other unit") << QStringLiteral("today+5h") << QStringLiteral("in 5 h");
        QTest::newRow("plain") << QStringLiteral("sent") << QStringLiteral("sent");
        // Twenty nines exceed even an unsigned 64-bit number, so the conversion fails and the text
        // is left as it is.
        QTest::newRow("overflow") << QStringLiteral("today-99999999999999999999d") << QStringLiteral("today-99999999999999999999d");
    }

    void valueText()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(Trigger::valueText(value), text);
    }

    void summaryInNorwegian()
    {
        test::LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The sentence, the op and the relative date are translated, but the object type and the
        // field come from the data and its label callback, so "invoice" and "date" stay English.
        QCOMPARE(summary(R"({"condition":{"object_type":"invoice","filters":[{"field":"date","op":"lt","value":"today-7d"}],"repeat_after_days":3}})"),
                 QStringLiteral("Når en invoice passer: date før for 7 dager siden, igjen etter 3 dager"));
    }
};

// The include after this brings in what moc generates for the class, which is declared in this
// source file and not in a header.
WENLO_TEST_MAIN(TestRoutinesTrigger)
#include "tst_routines_trigger.moc"
