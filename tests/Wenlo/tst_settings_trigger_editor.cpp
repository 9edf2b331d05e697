// The trigger editor: reading the text when shown, the words and JSON modes,
// the kind picker, and the schedule, event and condition forms writing the
// text at every change.

#include "AppFixture.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Entries/FieldEditor.h"
#include "Routines/TriggerEditor.h"
#include "Routines/TriggerForms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wenlo;
using namespace Qt::StringLiterals;

namespace {

// The plural is the name with an "s" added, so "Customer" gives "Customers". The two braced
// members stay empty because no test here needs them. The count of objects matters: a new
// condition picks its first kind of data by it.
BusinessType businessType(const QString &key, const QString &name, QList<BusinessField> fields, qint64 objects)
{
    return BusinessType {key, name, name + u"s"_s, {}, {}, std::move(fields), objects};
}

// Customers with objects, products without; a customer's e-mails hold many.
QList<BusinessType> seededTypes()
{
    // The order counts, because tests choose kinds of data by their place: entry 0 is Customer and
    // entry 1 is Product. The flag on each field says whether it holds many values. Only the
    // e-mails set it, so they must be missing from the fields a filter offers.
    return {businessType(u"party"_s, u"Customer"_s,
                {{u"name"_s, u"Name"_s, false}, {u"emails"_s, u"Email addresses"_s, true},
                    {u"due_at"_s, u"Due"_s, false}},
                4),
        businessType(u"product"_s, u"Product"_s, {{u"name"_s, u"Name"_s, false}}, 0)};
}

// The fixture is declared first and so destroyed last. The view holds a pointer to the fixture's
// app, and the spies watch the view, so each goes before what it depends on.
struct Editor {
    test::AppFixture f;
    std::unique_ptr<TriggerEditor> view;
    std::unique_ptr<QSignalSpy> written;
    std::unique_ptr<QSignalSpy> defaulted;

    // The order of steps matters. The kinds of data are set before the view is built, and the
    // spies are attached before show(), because the view reads its text when shown. Spies attached
    // after show() would miss the defaultTaken that an empty text sends.
    explicit Editor(const QString &json, QList<BusinessType> types = seededTypes())
    {
        f.app->setBusinessTypes(std::move(types));
        view = std::make_unique<TriggerEditor>(f.app.get(), json);
        written = std::make_unique<QSignalSpy>(view.get(), &TriggerEditor::jsonChanged);
        defaulted = std::make_unique<QSignalSpy>(view.get(), &TriggerEditor::defaultTaken);
        view->resize(540, 480);
        view->show();
    }

    template <class T = QWidget>
    T *find(const char *name) const
    {
        return test::child<T>(*view, name);
    }
    // Parses the text afresh instead of asking the view for its trigger, so a test can tell what
    // the written text means from what the editor holds in memory.
    std::optional<RoutineTrigger> stored() const { return RoutineTrigger::fromJSON(view->json()); }
    // Near the leading edge: a check box takes clicks on its box and text only.
    void click(const char *name) const
    {
        QAbstractButton *button = find<QAbstractButton>(name);
        // The click lands 8 pixels in, or at the middle of a button narrower than 16: one 10 wide
        // is clicked at 5, one 200 wide at 8. The middle of a wide check box may be bare space
        // that takes no click.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
    }
    // Chooses the entry of a pop-up as a person does.
    static void choose(QComboBox *box, int index)
    {
        // Setting the index in code does not send activated(), which Qt keeps for choices made by
        // the user. It is sent by hand afterwards, when the box already holds the new entry, as it
        // would after a real choice.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    void choose(const char *name, int index) const { choose(find<QComboBox>(name), index); }
    QList<QWidget *> filterRows() const { return find<ConditionForm>("conditionForm")->filterRows(); }
    QString summary() const { return find<QLabel>("triggerSummary")->text(); }
    // isVisible() is also false when a parent is hidden, so this and rawShown() tell something
    // only because the constructor has shown the view.
    bool wordsShown() const { return find("triggerWords")->isVisible(); }
    bool rawShown() const { return find("triggerRaw")->isVisible(); }
};

QString conditionJSON()
{
    // The keys stand in alphabetical order, as in the text the editor writes, so a test may
    // compare whole strings. The second filter is the one on a date, with "today" as its value,
    // and the repeat is 14 days, so that it differs from the 7 a newly ticked repeat starts with.
    return uR"({"condition":{"filters":[{"field":"name","op":"eq","value":"Acme"},{"field":"due_at","op":"lt","value":"today"}],"object_type":"party","repeat_after_days":14,"time_zone":"Europe/Oslo"}})"_s;
}

} // namespace

class TestSettingsTriggerEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void anEmptyTextTakesTheWeeklyDefault()
    {
        // Braces are needed here: with round brackets the line would declare a function named e
        // instead of building an editor.
        Editor e {QString()};
        QCOMPARE(e.view->json(), TriggerEditor::defaultJSON());
        // Filling in the default is told through defaultTaken alone. It must not count as a change
        // of the text, so jsonChanged stays silent.
        QCOMPARE(e.defaulted->size(), 1);
        QVERIFY(e.written->isEmpty());
        // The parsed trigger is kept in a local so that the pointer asked of it below does not
        // outlast it.
        const std::optional<RoutineTrigger> stored = e.stored();
        const auto *schedule = stored->asSchedule();
        QCOMPARE(schedule->every, RoutineTrigger::Frequency::week);
        QCOMPARE(schedule->weekday, u"monday"_s);
        QCOMPARE(schedule->at, u"08:00"_s);
        QCOMPARE(schedule->timeZone, RoutineTrigger::deviceTimeZoneID());
        QVERIFY(e.wordsShown());
        QVERIFY(e.find<QAbstractButton>("triggerKind-schedule")->isChecked());
        QCOMPARE(e.find<QComboBox>("scheduleEvery")->currentText(), u"Every week"_s);
        QCOMPARE(e.find<QComboBox>("scheduleWeekday")->currentText(), u"Monday"_s);
        QCOMPARE(e.find<QTimeEdit>("scheduleAt")->time(), QTime(8, 0));
        QCOMPARE(e.summary(), u"Every Monday at 08:00"_s);
    }

    void aValidTextIsShownAndNotRewritten()
    {
        // The hour has no leading zero, and a daily schedule has no use for the weekday. A tidied
        // text would differ from this one, so comparing it whole proves that showing a trigger
        // does not rewrite it.
        const QString json = uR"({"schedule":{"at":"7:30","every":"day","time_zone":"Europe/Oslo","weekday":"friday"}})"_s;
        Editor e(json);
        QCOMPARE(e.view->json(), json);
        QVERIFY(e.written->isEmpty() && e.defaulted->isEmpty());
        QVERIFY(e.wordsShown());
        // Every day: how often, at and time zone only.
        QVERIFY(!e.find("scheduleWeekday")->isVisible());
        QVERIFY(!e.find("scheduleDay")->isVisible());
        QCOMPARE(e.find<QTimeEdit>("scheduleAt")->time(), QTime(7, 30));
        QCOMPARE(e.find<QLineEdit>("scheduleTimeZone")->text(), u"Europe/Oslo"_s);
    }

    void aTextThatIsNoTriggerShowsRaw_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("a lone brace") << u"{"_s;
        QTest::newRow("prose") << u"every monday"_s;
        // Unlike the rows above this is well-formed JSON. It fails only because "hourly" is no
        // known frequency, so parsing as JSON is not enough to bring up the words.
        QTest::newRow("an unknown frequency") << uR"({"schedule":{"at":"08:00","every":"hourly","time_zone":"UTC"}})"_s;
    }

    void aTextThatIsNoTriggerShowsRaw()
    {
        QFETCH(QString, json);
        Editor e(json);
        QVERIFY(e.rawShown());
        QVERIFY(!e.wordsShown());
        // The way back to the words is offered only while the text reads as a trigger.
        QVERIFY(!e.find("triggerEditWords")->isVisible());
        QCOMPARE(e.view->json(), json);
        QCOMPARE(e.find<QPlainTextEdit>("triggerJSON")->toPlainText(), json);
        QVERIFY(e.written->isEmpty() && e.defaulted->isEmpty());
        // The raw text shows because nothing else can be shown, not because the JSON mode was
        // chosen. That difference decides what follows: here the words return as soon as the text
        // becomes a trigger, while in the chosen mode they wait for a click.
        QVERIFY(!e.view->showsJSON());

        // Typed into a trigger, the words come back by themselves with the
        // trigger last read (the default here).
        e.find<QPlainTextEdit>("triggerJSON")->setPlainText(uR"({"event":{"types":["entity.verified"]}})"_s);
        QVERIFY(e.wordsShown());
        QVERIFY(e.view->trigger().asSchedule());
        // One edit makes one write. Switching back to the words must not write the text a second
        // time.
        QCOMPARE(e.written->size(), 1);
    }

    void choosingAKindStartsFromItsDefault()
    {
        Editor e(conditionJSON());
        QVERIFY(e.view->trigger().asCondition());
        e.click("triggerKind-event");
        // Nothing of the condition is carried over to the event. The comparison goes through the
        // stored text, so the default must also survive being written and read.
        QCOMPARE(e.stored(), TriggerEditor::defaultTrigger(TriggerEditor::Kind::event, e.f.app.get()));
        QVERIFY(e.find("eventForm")->isVisible());
        QVERIFY(!e.find("conditionForm")->isVisible());
        e.click("triggerKind-schedule");
        QCOMPARE(e.view->json(), TriggerEditor::defaultJSON());
        // A condition starts on the first type with objects, with one blank filter.
        e.click("triggerKind-condition");
        const auto *condition = e.view->trigger().asCondition();
        // Customer has 4 objects and Product has 0, so Customer is taken.
        QCOMPARE(condition->objectType, u"party"_s);
        QCOMPARE(condition->filters.size(), 1);
        QCOMPARE(e.filterRows().size(), 1);
        QCOMPARE(e.find<QComboBox>("filterField")->currentText(), u"Choose…"_s);
        QVERIFY(!e.find("filterRemove")->isEnabled());
        // Three clicks on another kind give three writes. Building the forms and setting the
        // picker add none.
        QCOMPARE(e.written->size(), 3);
    }

    void syncingThePickerResetsNothing()
    {
        Editor e(conditionJSON());
        const RoutineTrigger before = e.view->trigger();
        // The picker shown again from the trigger, and a click on the kind
        // already chosen, keep the trigger and its text.
        e.click("triggerKind-event");
        e.click("triggerEditJSON");
        auto *text = e.find<QPlainTextEdit>("triggerJSON");
        // The click on the event kind replaced the text, so the condition is put back by hand.
        // Returning to the words must then move the picker from event to condition. Were that move
        // taken for a click, the condition would restart from its default, with one blank filter
        // in place of these two.
        text->setPlainText(conditionJSON());
        e.click("triggerEditWords");
        QVERIFY(e.find<QAbstractButton>("triggerKind-condition")->isChecked());
        QCOMPARE(e.view->trigger(), before);
        // The count is taken here because the steps before have already written. Only the click
        // that follows must add nothing.
        const qsizetype writes = e.written->size();
        e.click("triggerKind-condition");
        QCOMPARE(e.view->trigger(), before);
        QCOMPARE(e.written->size(), writes);
        QCOMPARE(e.filterRows().size(), 2);
    }

    void aConditionWithoutTypesWithObjects()
    {
        // Works on a copy of the seeded list. Product already has no objects, so clearing Customer
        // leaves no kind of data for a condition to start on.
        QList<BusinessType> empty = seededTypes();
        empty[0].objects = 0;
        Editor e {QString(), empty};
        e.click("triggerKind-condition");
        QCOMPARE(e.view->trigger().asCondition()->objectType, QString());
        QCOMPARE(e.find<QComboBox>("conditionObjectType")->currentIndex(), -1);
        // The text has an empty list of filters although one row is shown below: a blank filter,
        // with no field chosen, exists in the form but is not written.
        QCOMPARE(e.view->json(), uR"({"condition":{"filters":[],"object_type":"","time_zone":"%1"}})"_s.arg(RoutineTrigger::deviceTimeZoneID()));
        QCOMPARE(e.filterRows().size(), 1);
    }

    void jsonModeEditsTheTextAndReadsItBack()
    {
        Editor e {QString()};
        e.click("triggerEditJSON");
        QVERIFY(e.rawShown());
        QVERIFY(e.find("triggerEditWords")->isVisible());
        auto *text = e.find<QPlainTextEdit>("triggerJSON");
        QCOMPARE(text->toPlainText(), TriggerEditor::defaultJSON());

        // A half-typed text is still stored as it stands, so nothing typed is lost. Only the
        // button back to the words goes away until the text reads as a trigger again.
        text->setPlainText(u"{\"event\""_s);
        QVERIFY(!e.find("triggerEditWords")->isVisible());
        QCOMPARE(e.view->json(), u"{\"event\""_s);
        const QString edited = uR"({"event":{"tools":"mine","types":["connection.failed"]}})"_s;
        text->setPlainText(edited);
        QVERIFY(e.find("triggerEditWords")->isVisible());
        // Typing leaves the trigger alone until the words come back.
        QVERIFY(e.view->trigger().asSchedule());
        e.click("triggerEditWords");
        QVERIFY(e.wordsShown());
        // Reading the text back must not rewrite it.
        QCOMPARE(e.view->json(), edited);
        QVERIFY(e.find<QAbstractButton>("triggerKind-event")->isChecked());
        QVERIFY(e.find<QCheckBox>("eventType-connection.failed")->isChecked());
        QCOMPARE(e.find<QComboBox>("eventTools")->currentIndex(), 1);
        QCOMPARE(e.summary(), u"When a tool fails to sync, only in my own email and Drive"_s);
    }

    void scheduleForm()
    {
        Editor e {QString()};
        // The weekdays run from Monday at 0, so 2 is Wednesday and, in a later test, 4 is Friday.
        e.choose("scheduleWeekday", 2);
        QCOMPARE(e.view->trigger().asSchedule()->weekday, u"wednesday"_s);
        // Month and back keeps the weekday; the text holds only what applies.
        e.choose("scheduleEvery", 2);
        QVERIFY(e.find("scheduleDay")->isVisible());
        QVERIFY(!e.find("scheduleWeekday")->isVisible());
        QVERIFY(!e.view->json().contains(u"weekday"_s));
        auto *day = e.find<QSpinBox>("scheduleDay");
        // The day of the month is held within 1 to 28: 0 becomes 1 and 31 becomes 28, the last day
        // that every month has. The limited value is the one that reaches the trigger and the
        // text.
        day->setValue(0);
        QCOMPARE(e.view->trigger().asSchedule()->day, 1);
        day->setValue(31);
        QCOMPARE(e.view->trigger().asSchedule()->day, 28);
        QVERIFY(e.view->json().contains(u"\"day\":28"_s));
        e.choose("scheduleEvery", 1);
        QVERIFY(e.view->json().contains(u"\"weekday\":\"wednesday\""_s));
        QCOMPARE(e.find<QComboBox>("scheduleWeekday")->currentText(), u"Wednesday"_s);

        // The time zone is stored as typed, at each keystroke.
        auto *zone = e.find<QLineEdit>("scheduleTimeZone");
        zone->selectAll();
        // Each key press writes the trigger, passing through "M", "Ma" and so on, none of them a
        // real time zone. The form must accept each of them and must not set the field anew from
        // the trigger in a way that disturbs the typing.
        QTest::keyClicks(zone, u"Mars/Base"_s);
        QCOMPARE(e.view->trigger().asSchedule()->timeZone, u"Mars/Base"_s);
        QCOMPARE(zone->text(), u"Mars/Base"_s);
        // The zone is named in brackets here. The default trigger, which uses the device's own
        // zone, has a summary without it.
        QCOMPARE(e.summary(), u"Every Wednesday at 08:00 (Mars/Base)"_s);

        e.find<QTimeEdit>("scheduleAt")->setTime(QTime(7, 5));
        QCOMPARE(e.view->trigger().asSchedule()->at, u"07:05"_s);
    }

    void aLooseTimeShowsAsItReads()
    {
        // "8:5" is shown as 08:05 but kept as written. The summary likewise repeats the stored
        // words, with "payday" only given a capital, so a value the form cannot offer is still
        // visible to the user.
        Editor e(uR"({"schedule":{"at":"8:5","every":"week","time_zone":"Mars/Base","weekday":"payday"}})"_s);
        QCOMPARE(e.find<QTimeEdit>("scheduleAt")->time(), QTime(8, 5));
        QCOMPARE(e.view->trigger().asSchedule()->at, u"8:5"_s);
        QVERIFY(e.written->isEmpty());
        // A weekday outside the list leaves the picker empty until chosen.
        QCOMPARE(e.find<QComboBox>("scheduleWeekday")->currentIndex(), -1);
        QCOMPARE(e.summary(), u"Every Payday at 8:5 (Mars/Base)"_s);
        e.choose("scheduleWeekday", 4);
        QCOMPARE(e.view->trigger().asSchedule()->weekday, u"friday"_s);
        // Choosing a weekday writes the trigger again, yet the time keeps its loose spelling. What
        // the time field shows goes into the trigger only when the time itself is changed.
        QCOMPARE(e.view->trigger().asSchedule()->at, u"8:5"_s);
    }

    void timeDate_data()
    {
        // There are two ways to fall back. A text without a number gives 08:00, while numbers that
        // make no valid time give the time of the moment passed in, 13:37 in these rows.
        QTest::addColumn<QString>("at");
        QTest::addColumn<QTime>("shown");
        QTest::newRow("written") << u"07:05"_s << QTime(7, 5);
        QTest::newRow("loose") << u"8:5"_s << QTime(8, 5);
        QTest::newRow("empty") << QString() << QTime(8, 0);
        QTest::newRow("noon as a word") << u"noon"_s << QTime(8, 0);
        QTest::newRow("a lone colon") << u":"_s << QTime(8, 0);
        QTest::newRow("hour only") << u"19"_s << QTime(19, 0);
        // The parts are "+9", "x" and "-0". The middle one is no number and is passed over, so 9
        // becomes the hour and 0 the minute.
        QTest::newRow("signs and words skipped") << u"+9:x:-0"_s << QTime(9, 0);
        QTest::newRow("no such hour") << u"25:00"_s << QTime(13, 37);
        QTest::newRow("no such minute") << u"10:60"_s << QTime(13, 37);
        QTest::newRow("too long for a number") << u"99999999999999999999:30"_s << QTime(13, 37);
    }

    void timeDate()
    {
        QFETCH(QString, at);
        QFETCH(QTime, shown);
        // A fixed moment keeps the result independent of the clock, and 13:37 cannot be mistaken
        // for the 08:00 fallback.
        const QDateTime now(QDate(2025, 3, 4), QTime(13, 37));
        QCOMPARE(triggerTimeDate(at, now).time(), shown);
        QCOMPARE(triggerTimeDate(at, now).date(), now.date());
    }

    void timeText()
    {
        QCOMPARE(triggerTimeText(QTime(7, 5)), u"07:05"_s);
        // Seconds are cut off, not rounded: rounding 23:59:30 up would run past midnight.
        QCOMPARE(triggerTimeText(QTime(23, 59, 30)), u"23:59"_s);
    }

    void eventForm()
    {
        Editor e(uR"({"event":{"types":["invoice.paid"]}})"_s);
        QVERIFY(!e.find("eventMineNote")->isVisible());
        // Entry 1 limits the event to the user's own tools and brings up the note. Entry 0 takes
        // the limit away and hides the note again.
        e.choose("eventTools", 1);
        QVERIFY(e.find("eventMineNote")->isVisible());
        QCOMPARE(e.view->trigger().asEvent()->tools, RoutineTrigger::Tools::mine);
        e.choose("eventTools", 0);
        QVERIFY(!e.find("eventMineNote")->isVisible());

        e.click("eventType-connection.failed");
        e.click("eventType-document.changed");
        // A ticked type is added at the end, so the list follows the order of the clicks and the
        // type already stored stays in front. Unticking takes out that one type and leaves the
        // order of the rest.
        QCOMPARE(e.view->trigger().asEvent()->types,
            (QStringList {u"invoice.paid"_s, u"connection.failed"_s, u"document.changed"_s}));
        e.click("eventType-connection.failed");
        QCOMPARE(e.view->trigger().asEvent()->types, (QStringList {u"invoice.paid"_s, u"document.changed"_s}));
        // With the tools back on entry 0 the text has no "tools" key at all.
        QCOMPARE(e.view->json(), uR"({"event":{"types":["invoice.paid","document.changed"]}})"_s);
    }

    void conditionFormOnAKnownType()
    {
        // Follows one condition through its form: the fields offered, an operator that takes no
        // value, and a change of the kind of data.
        Editor e(conditionJSON());
        QCOMPARE(e.find<QComboBox>("conditionObjectType")->currentText(), u"Customer"_s);
        QCOMPARE(e.filterRows().size(), 2);
        auto *field = e.filterRows().first()->findChild<QComboBox *>(u"filterField"_s);
        // Fields that hold many values are not offered.
        QStringList offered;
        for (int i = 0; i < field->count(); ++i)
            offered << field->itemText(i);
        QCOMPARE(offered, (QStringList {u"Choose…"_s, u"Name"_s, u"Due"_s}));
        QCOMPARE(field->currentText(), u"Name"_s);
        QVERIFY(e.find<QCheckBox>("conditionRepeat")->isChecked());
        QCOMPARE(e.find<QSpinBox>("conditionRepeatDays")->value(), 14);

        // "is filled in" hides the value and keeps it; "is" shows it again.
        QWidget *second = e.filterRows().at(1);
        Editor::choose(second->findChild<QComboBox *>(u"filterOp"_s), 6);
        QVERIFY(!second->findChild<QLineEdit *>(u"filterValue"_s)->isVisible());
        // The value leaves the text while the operator has no use for it, but stays in the hidden
        // field. That is what lets "today" come back below.
        QVERIFY(!e.view->json().contains(u"today"_s));
        Editor::choose(second->findChild<QComboBox *>(u"filterOp"_s), 0);
        QCOMPARE(second->findChild<QLineEdit *>(u"filterValue"_s)->text(), u"today"_s);
        QVERIFY(second->findChild<QLineEdit *>(u"filterValue"_s)->isVisible());

        // Another kind of data: one blank filter, the days kept.
        e.choose("conditionObjectType", 1);
        const auto *condition = e.view->trigger().asCondition();
        QCOMPARE(condition->objectType, u"product"_s);
        // Both filters named fields of Customer, so they are dropped with it. The repeat of 14
        // days does not depend on the kind of data and stays.
        QCOMPARE(condition->filters.size(), 1);
        QCOMPARE(condition->repeatAfterDays, 14);
        QCOMPARE(e.filterRows().size(), 1);
    }

    void conditionFormOnAnUnknownType()
    {
        const QString json
            = uR"({"condition":{"filters":[{"field":"customer.name","op":"exists"}],"object_type":"invoice","time_zone":"UTC"}})"_s;
        Editor e(json);
        auto *kind = e.find<QComboBox>("conditionObjectType");
        // A kind of data the app does not know is put in front of the known ones, which gives 3
        // entries: invoice, Customer and Product. The stored value thus stays selected instead of
        // being lost.
        QCOMPARE(kind->itemText(0), u"invoice"_s);
        QCOMPARE(kind->currentIndex(), 0);
        QCOMPARE(kind->count(), 3);
        auto *field = e.find<QComboBox>("filterField");
        // With no known fields to offer, the pop-up holds "Choose…" and the field the filter
        // already names.
        QCOMPARE(field->count(), 2);
        QCOMPARE(field->currentText(), u"customer.name"_s);
        QVERIFY(!e.find("filterValue")->isVisible());
    }

    void aFieldOutsideTheTypeShowsNoSelection()
    {
        // Here the kind is known but the field is not one of its own. Unlike with an unknown kind,
        // the pop-up selects nothing, and the trigger still keeps the field it was given.
        Editor e(uR"({"condition":{"filters":[{"field":"address.city","op":"eq","value":"Oslo"}],"object_type":"party","time_zone":"UTC"}})"_s);
        QCOMPARE(e.find<QComboBox>("filterField")->currentIndex(), -1);
        QCOMPARE(e.view->trigger().asCondition()->filters.first().field, u"address.city"_s);
    }

    void filtersAreAddressedByTheirId()
    {
        Editor e(conditionJSON());
        e.click("conditionAdd");
        QCOMPARE(e.filterRows().size(), 3);
        QCOMPARE(e.filterRows().at(2)->findChild<QComboBox *>(u"filterField"_s)->currentText(), u"Choose…"_s);
        // Reads the trigger anew at each call, so the lists taken before and after a removal can
        // be compared.
        const auto ids = [&] {
            QList<QUuid> list;
            for (const auto &filter : e.view->trigger().asCondition()->filters)
                list << filter.id;
            return list;
        };
        const QList<QUuid> before = ids();
        QWidget *first = e.filterRows().at(0);
        QWidget *third = e.filterRows().at(2);

        // Remove the first, then edit and remove through the rows that moved up.
        QTest::mouseClick(first->findChild<QToolButton *>(u"filterRemove"_s), Qt::LeftButton);
        QCOMPARE(ids(), (QList<QUuid> {before.at(1), before.at(2)}));
        // The same widget must now stand one place higher, which shows that rows are kept and not
        // rebuilt. It was made at place 2 and now edits the filter at place 1, so its edits must
        // go by the id of the filter and not by the place it started at.
        QCOMPARE(e.filterRows().at(1), third);
        Editor::choose(third->findChild<QComboBox *>(u"filterField"_s), 1);
        auto *value = third->findChild<QLineEdit *>(u"filterValue"_s);
        QTest::keyClicks(value, u"Acme"_s);
        const auto *condition = e.view->trigger().asCondition();
        // The neighbour must be untouched: an edit sent to the wrong place would show up here.
        QCOMPARE(condition->filters.at(0).field, u"due_at"_s);
        QCOMPARE(condition->filters.at(0).value, u"today"_s);
        QCOMPARE(condition->filters.at(1).field, u"name"_s);
        QCOMPARE(condition->filters.at(1).value, u"Acme"_s);

        QTest::mouseClick(third->findChild<QToolButton *>(u"filterRemove"_s), Qt::LeftButton);
        QCOMPARE(ids(), QList<QUuid> {before.at(1)});
        // The one left cannot go.
        QVERIFY(!e.filterRows().first()->findChild<QToolButton *>(u"filterRemove"_s)->isEnabled());
        QCOMPARE(e.view->json(),
            uR"({"condition":{"filters":[{"field":"due_at","op":"lt","value":"today"}],"object_type":"party","repeat_after_days":14,"time_zone":"Europe/Oslo"}})"_s);
    }

    void noFiltersShowNoRows()
    {
        // A stored condition with no filters is shown as it is. The blank row is given only when
        // the user picks the condition kind.
        Editor e(uR"({"condition":{"filters":[],"object_type":"party","time_zone":"UTC"}})"_s);
        QVERIFY(e.filterRows().isEmpty());
        e.click("conditionAdd");
        QCOMPARE(e.filterRows().size(), 1);
    }

    void repeatingAfterDays()
    {
        Editor e(uR"({"condition":{"filters":[],"object_type":"party","time_zone":"UTC"}})"_s);
        auto *days = e.find<QSpinBox>("conditionRepeatDays");
        QVERIFY(!days->isVisible());
        // Ticking the box starts the repeat at 7 days. The number is then held within 1 to 365, so
        // 0 becomes 1 and 400 becomes 365. Unticking removes the key from the text instead of
        // storing a zero.
        e.click("conditionRepeat");
        QVERIFY(days->isVisible());
        QCOMPARE(days->value(), 7);
        QCOMPARE(e.view->trigger().asCondition()->repeatAfterDays, 7);
        days->setValue(0);
        QCOMPARE(e.view->trigger().asCondition()->repeatAfterDays, 1);
        days->setValue(400);
        QCOMPARE(e.view->trigger().asCondition()->repeatAfterDays, 365);
        e.click("conditionRepeat");
        QVERIFY(!days->isVisible());
        QVERIFY(!e.view->json().contains(u"repeat"_s));
    }

    void aSaveLeavesALoneFilterUnremovable()
    {
        test::AppFixture f;
        f.app->setBusinessTypes(seededTypes());
        FieldDefinition definition;
        definition.key = u"trigger"_s;
        definition.label = u"Trigger"_s;
        definition.kind = FieldKind::triggerDefinition;
        FieldEditor editor(f.environment(), definition,
            FieldValue::text(uR"({"condition":{"filters":[{"field":"name","op":"exists"}],"object_type":"party","time_zone":"UTC"}})"_s),
            std::nullopt, true);
        editor.show();
        auto *remove = editor.findChild<QToolButton *>(u"filterRemove"_s);
        QVERIFY(!remove->isEnabled());
        // Read-only disables the whole block of words, and Qt enables the children again along
        // with it, except those disabled on their own account. The remove button must be one of
        // those, or a lone filter could be removed after a save.
        editor.setReadOnly(true);
        QVERIFY(!editor.findChild<QWidget *>(u"triggerWords"_s)->isEnabled());
        editor.setReadOnly(false);
        QVERIFY(editor.findChild<QWidget *>(u"triggerWords"_s)->isEnabled());
        QVERIFY(!remove->isEnabled());
    }

    void screenshots()
    {
        const QList<std::pair<QString, QString>> shots {
            {u"schedule"_s, uR"({"schedule":{"at":"07:30","day":15,"every":"month","time_zone":"America/New_York"}})"_s},
            {u"condition"_s, conditionJSON()},
            {u"event"_s, uR"({"event":{"tools":"mine","types":["document.changed","connection.failed"]}})"_s},
            {u"json"_s, conditionJSON()},
        };
        for (const auto &[name, json] : shots) {
            Editor e(json);
            if (name == u"json")
                e.click("triggerEditJSON");
            QWidget frame;
            auto *layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(20, 20, 20, 20);
            // The frame becomes the parent, but the pointer in e still owns the view. The frame is
            // declared later and so destroyed first, which would delete the view as its child
            // before e deletes it again. Taking the parent away at the end of the loop prevents
            // that.
            e.view->setParent(&frame);
            layout->addWidget(e.view.get());
            layout->addStretch(1);
            // The width of 580 less two margins of 20 leaves 540, the width the editor has in the
            // other tests.
            frame.resize(580, 540);
            frame.show();
            // The JSON editor grows to its text once laid out at its width.
            QTest::qWait(50);
            for (const auto appearance : {Appearance::light, Appearance::dark}) {
                applyAppearance(appearance);
                const QString suffix = appearance == Appearance::dark ? u"-dark"_s : QString();
                test::screenshot(frame, u"trigger-editor-"_s + name + suffix, {580, 540});
            }
            // The appearance outlives this editor, so it is set back to light before the next one
            // is built.
            applyAppearance(Appearance::light);
            e.view->setParent(nullptr);
        }
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsTriggerEditor)
#include "tst_settings_trigger_editor.moc"
