/*
 * Each form works as a loop: a set call copies the host's value into m_value and the controls, and
 * a user's change copies m_value, alters one part and emits the whole trigger through store. The
 * forms never write m_value when they emit, so the host must hand the accepted value back or the
 * next edit starts from the old one. The set calls block or avoid the change signals the forms
 * listen to, because filling a control would otherwise report an edit nobody made. Condition rows
 * are tied to their filters by id, so a row outlives changes to the rest of the list. The two free
 * functions turn a schedule's time text into a picker time and back.
 */
#include "Routines/TriggerForms.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setForeground(label, Foreground::secondary);
    return label;
}

QComboBox *popUp(const QString &name, const QString &label, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(label);
    // Entries can be replaced after the form is on screen, and Qt's default policy sizes a box
    // only for what it held when first shown.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

using Entries = QList<std::pair<QString, QString>>;

// Reads the items back as pairs so that showEntries can compare them. It suits boxes whose item
// data are strings, not the ones that store an enum as an int.
Entries entriesOf(const QComboBox *box)
{
    Entries entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append({box->itemText(i), box->itemData(i).toString()});
    return entries;
}

// Shows `entries` (title, value) with `value` selected; none when no entry
// stands for it. Items are made again only when the entries differ.
void showEntries(QComboBox *box, const Entries &entries, const QString &value)
{
    // Clearing, filling and selecting move the current index several times; while blocked, the box
    // sends no signal for the steps in between.
    const QSignalBlocker quiet(box);
    if (entriesOf(box) != entries) {
        box->clear();
        for (const auto &[title, data] : entries)
            box->addItem(title, data);
    }
    // The box now holds exactly these entries, so a position in the list is also the box's index.
    // The first of two equal values wins. An empty value selects "Choose…" at 0 in a field list,
    // and a value with no entry gives -1.
    const auto found = std::find_if(entries.cbegin(), entries.cend(), [&](const auto &e) { return e.second == value; });
    box->setCurrentIndex(found == entries.cend() ? -1 : int(found - entries.cbegin()));
}

// The empty field is what the "Choose…" entry of FilterRow::present stands for, so a new row opens
// on it.
RoutineTrigger::Filter blankFilter()
{
    return RoutineTrigger::Filter(QString(), RoutineTrigger::Op::eq, QString());
}

// A decimal integer as the clock reads one: an optional sign, digits only.
std::optional<qint64> clockNumber(const QString &piece)
{
    // toLongLong alone would skip spaces around the number, so " 8" has to be turned away here.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(piece).hasMatch())
        return std::nullopt;
    // A run of digits too long for 64 bits passes the pattern but fails the conversion, and then
    // counts as no number.
    bool ok = false;
    const qint64 number = piece.toLongLong(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

// Pieces that are not numbers are dropped before counting, so a later one moves up. "7:5" gives
// 07:05, "9" gives 09:00, an empty text 08:00 and "14:30:59" 14:30, while "x:30" makes 30 the hour
// and so returns `now`.
QDateTime triggerTimeDate(const QString &at, const QDateTime &now)
{
    QList<qint64> numbers;
    for (const QString &piece : at.split(u':', Qt::SkipEmptyParts))
        if (const std::optional<qint64> number = clockNumber(piece))
            numbers.append(*number);
    const qint64 hour = numbers.value(0, 8);
    const qint64 minute = numbers.size() > 1 ? numbers.at(1) : 0;
    // Checked on the 64-bit numbers, before they are cut to int: 4294967304 would otherwise come
    // out as hour 8.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return now;
    // A time the clock skips today comes out as the next one that exists.
    return QDateTime(now.date(), QTime(int(hour), int(minute)), now.timeSpec());
}

QString triggerTimeText(const QTime &time)
{
    // An invalid QTime reports -1 for both hour and minute, which would be written out as the time
    // text.
    const QTime shown = time.isValid() ? time : QTime(8, 0);
    // asprintf ignores the user's locale, so clockNumber can read the digits back. Seconds are
    // dropped.
    return QString::asprintf("%02d:%02d", shown.hour(), shown.minute());
}

// MARK: ScheduleForm

ScheduleForm::ScheduleForm(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("scheduleForm"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    // An empty third column takes the spare width, which keeps labels and controls together at the
    // left.
    m_grid->setColumnStretch(2, 1);

    m_every = popUp(QStringLiteral("scheduleEvery"), AppText::tr("How often"), this);
    // Kept as a plain int, the form that setSchedule looks up with findData and the handler below
    // turns back into the enum.
    for (RoutineTrigger::Frequency frequency : allCases<RoutineTrigger::Frequency>())
        m_every->addItem(RoutineTrigger::frequencyLabel(frequency), QVariant::fromValue(int(frequency)));
    m_weekday = popUp(QStringLiteral("scheduleWeekday"), AppText::tr("On"), this);
    for (const QString &weekday : RoutineTrigger::weekdays())
        m_weekday->addItem(RoutineTrigger::weekdayName(weekday), weekday);
    m_day = new QSpinBox(this);
    m_day->setObjectName(QStringLiteral("scheduleDay"));
    m_day->setAccessibleName(AppText::tr("On day"));
    // Every month has a day 28, so any day picked here exists in each month. setSchedule clamps to
    // the same range.
    m_day->setRange(1, 28);
    m_at = new QTimeEdit(this);
    m_at->setObjectName(QStringLiteral("scheduleAt"));
    m_at->setAccessibleName(AppText::tr("At"));
    m_at->setDisplayFormat(QStringLiteral("HH:mm"));
    m_timeZone = new QLineEdit(this);
    m_timeZone->setObjectName(QStringLiteral("scheduleTimeZone"));
    m_timeZone->setAccessibleName(AppText::tr("Time zone"));
    m_timeZone->setPlaceholderText(QStringLiteral("Europe/Oslo"));
    m_timeZone->setFixedWidth(200);

    // The order here fixes the grid rows. setSchedule hides row 1 (weekday) and row 2 (day of the
    // month) by number, so an entry moved here must be moved there too.
    const QList<std::pair<QString, QWidget *>> rows {{AppText::tr("How often"), m_every}, {AppText::tr("On"), m_weekday},
        {AppText::tr("On day"), m_day}, {AppText::tr("At"), m_at}, {AppText::tr("Time zone"), m_timeZone}};
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = secondaryLabel(rows.at(row).first, this);
        label->setBuddy(rows.at(row).second);
        m_grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignBaseline);
        m_grid->addWidget(rows.at(row).second, row, 1, Qt::AlignLeft | Qt::AlignBaseline);
    }

    // activated comes only from the user, so the setCurrentIndex in setSchedule cannot come back
    // as an edit. It also comes when the same entry is picked again.
    connect(m_every, &QComboBox::activated, this, [this](int index) {
        RoutineTrigger::Schedule changed = m_value;
        changed.every = RoutineTrigger::Frequency(m_every->itemData(index).toInt());
        store(changed);
    });
    connect(m_weekday, &QComboBox::activated, this, [this](int index) {
        RoutineTrigger::Schedule changed = m_value;
        changed.weekday = m_weekday->itemData(index).toString();
        store(changed);
    });
    // Unlike activated, valueChanged and the time picker's timeChanged also follow a value set in
    // code. That is why setSchedule must block both controls.
    connect(m_day, &QSpinBox::valueChanged, this, [this](int day) {
        RoutineTrigger::Schedule changed = m_value;
        changed.day = day;
        store(changed);
    });
    // The text is replaced as a whole: "7:5" stays as written until the picker is moved, and then
    // becomes something like "07:06".
    connect(m_at, &QTimeEdit::timeChanged, this, [this](QTime time) {
        RoutineTrigger::Schedule changed = m_value;
        changed.at = triggerTimeText(time);
        store(changed);
    });
    // textEdited stays quiet for setText, so this field needs no blocker. Each keystroke is sent
    // on, half-typed zone names included.
    connect(m_timeZone, &QLineEdit::textEdited, this, [this](const QString &text) {
        RoutineTrigger::Schedule changed = m_value;
        changed.timeZone = text;
        store(changed);
    });
}

// Keeps the schedule exactly as given in m_value while the controls show the nearest they can.
// What a control cannot show is therefore still passed on when another control is edited.
void ScheduleForm::setSchedule(const RoutineTrigger::Schedule &schedule)
{
    m_value = schedule;
    const QSignalBlocker quietEvery(m_every), quietWeekday(m_weekday), quietDay(m_day), quietAt(m_at);
    m_every->setCurrentIndex(m_every->findData(int(schedule.every)));
    // A weekday outside the list leaves the picker without a selection.
    m_weekday->setCurrentIndex(m_weekday->findData(schedule.weekday));
    // Day 31 shows as 28, but m_value keeps 31, and a change of the time alone sends 31 on. The
    // clamp comes before the cast, so a huge number cannot wrap.
    m_day->setValue(int(std::clamp<qint64>(schedule.day, 1, 28)));
    // Set only when it differs: the picker keeps the section being typed in.
    const QTime time = triggerTimeDate(schedule.at).time();
    // When the text names no time of day this is the current moment with its seconds. Cut to hour
    // and minute, it can equal what the picker holds.
    if (const QTime at(time.hour(), time.minute()); m_at->time() != at)
        m_at->setTime(at);
    // setText moves the cursor to the end. Since the host hands the value back while the user
    // types, an equal text is left alone to keep the cursor in place.
    if (m_timeZone->text() != schedule.timeZone)
        m_timeZone->setText(schedule.timeZone);
    const bool weekly = schedule.every == RoutineTrigger::Frequency::week;
    const bool monthly = schedule.every == RoutineTrigger::Frequency::month;
    // Column 0 is the label and column 1 its control, and they must hide together. A frequency
    // other than week or month hides both rows.
    for (int column = 0; column < 2; ++column) {
        m_grid->itemAtPosition(1, column)->widget()->setVisible(weekly);
        m_grid->itemAtPosition(2, column)->widget()->setVisible(monthly);
    }
}

// A directly connected host can call setSchedule before the emit returns. The handlers therefore
// call store last and read nothing from m_value after it; the other two forms follow the same
// rule.
void ScheduleForm::store(RoutineTrigger::Schedule schedule)
{
    Q_EMIT changed(RoutineTrigger::schedule(std::move(schedule)));
}

// MARK: EventForm

EventForm::EventForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eventForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *where = new QHBoxLayout;
    where->setSpacing(8);
    auto *label = new QLabel(AppText::tr("Where"), this);
    m_tools = popUp(QStringLiteral("eventTools"), AppText::tr("Where"), this);
    label->setBuddy(m_tools);
    for (RoutineTrigger::Tools tools : allCases<RoutineTrigger::Tools>())
        m_tools->addItem(RoutineTrigger::toolsLabel(tools), QVariant::fromValue(int(tools)));
    where->addWidget(label);
    where->addWidget(m_tools);
    where->addStretch(1);
    column->addLayout(where);

    // Made once here; setEvent shows it only while the tools are `mine`.
    m_mineNote = new QLabel(
        AppText::tr("Only for a routine that's Only me: it runs as you, on what arrives in your own email and Drive."),
        this);
    m_mineNote->setObjectName(QStringLiteral("eventMineNote"));
    m_mineNote->setFont(brandFont(TextStyle::caption));
    m_mineNote->setWordWrap(true);
    setForeground(m_mineNote, Foreground::secondary);
    column->addWidget(m_mineNote);

    for (const auto &[type, title] : RoutineTrigger::eventTypes()) {
        auto *box = new QCheckBox(title, this);
        box->setObjectName(QStringLiteral("eventType-") + type);
        box->setProperty("eventType", type);
        column->addWidget(box);
        m_types.append({type, box});
        // clicked is sent for the user's clicks but not for setChecked, so setEvent can fill the
        // boxes without blocking them. A ticked type goes to the end of the list, so the list
        // follows the order of ticking, and unticking takes out duplicates too. A type that has no
        // box here is left in the list and sent on.
        connect(box, &QCheckBox::clicked, this, [this, type](bool on) {
            RoutineTrigger::EventTrigger changed = m_value;
            if (on)
                changed.types.append(type);
            else
                changed.types.removeAll(type);
            store(changed);
        });
    }

    connect(m_tools, &QComboBox::activated, this, [this](int index) {
        RoutineTrigger::EventTrigger changed = m_value;
        changed.tools = RoutineTrigger::Tools(m_tools->itemData(index).toInt());
        store(changed);
    });
}

void EventForm::setEvent(const RoutineTrigger::EventTrigger &event)
{
    m_value = event;
    const QSignalBlocker quiet(m_tools);
    // Tools without an entry give -1, which leaves the picker without a selection.
    m_tools->setCurrentIndex(m_tools->findData(int(event.tools)));
    m_mineNote->setVisible(event.tools == RoutineTrigger::Tools::mine);
    // Looks at each box, not each type in the event, so boxes whose type has gone are unticked as
    // well.
    for (const auto &[type, box] : std::as_const(m_types))
        box->setChecked(event.types.contains(type));
}

void EventForm::store(RoutineTrigger::EventTrigger event)
{
    Q_EMIT changed(RoutineTrigger::event(std::move(event)));
}

// MARK: ConditionForm

// One filter's controls; they reach their filter by its id.
class FilterRow : public QWidget
{
public:
    FilterRow(const QUuid &id, QWidget *parent)
        : QWidget(parent)
        , id(id)
    {
        setObjectName(QStringLiteral("conditionFilter"));
        setProperty("filterID", id);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        field = popUp(QStringLiteral("filterField"), AppText::tr("Field"), this);
        op = popUp(QStringLiteral("filterOp"), AppText::tr("Comparison"), this);
        for (RoutineTrigger::Op each : allCases<RoutineTrigger::Op>())
            op->addItem(RoutineTrigger::opLabel(each), QVariant::fromValue(int(each)));
        value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("filterValue"));
        value->setAccessibleName(AppText::tr("Value"));
        value->setPlaceholderText(AppText::tr("e.g. sent, or today-7d"));
        value->setMinimumWidth(120);
        remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("filterRemove"));
        remove->setAutoRaise(true);
        remove->setToolTip(AppText::tr("Remove"));
        remove->setAccessibleName(AppText::tr("Remove"));
        setToneSymbol(remove, QStringLiteral("minus.circle"), Foreground::secondary);
        line->addWidget(field, 0, Qt::AlignVCenter);
        line->addWidget(op, 0, Qt::AlignVCenter);
        line->addWidget(value, 1, Qt::AlignVCenter);
        line->addWidget(remove, 0, Qt::AlignVCenter);
    }

    // The field list depends on what is known. With a business type it offers the type's fields
    // except those that hold many values; without one it offers just the filter's own key, so that
    // the key can still be seen. A field that is in neither list leaves the picker empty, and the
    // filter keeps it until the user picks another.
    void present(const RoutineTrigger::Filter &filter, const std::optional<BusinessType> &type, bool removable)
    {
        Entries fields {{AppText::tr("Choose…"), QString()}};
        if (type) {
            for (const BusinessField &each : type->fields)
                if (!each.holdsMany)
                    fields.append({each.label, each.key});
        } else if (!filter.field.isEmpty()) {
            fields.append({filter.field, filter.field});
        }
        showEntries(field, fields, filter.field);
        {
            const QSignalBlocker quiet(op);
            op->setCurrentIndex(op->findData(int(filter.op)));
        }
        // Only the control is hidden; the filter's value is not cleared, so it goes along with
        // later edits of the row.
        value->setVisible(RoutineTrigger::opNeedsValue(filter.op));
        // An equal text is skipped to keep the cursor where the user is typing.
        if (value->text() != filter.value)
            value->setText(filter.value);
        remove->setEnabled(removable);
    }

    // Fixed for the row's life: syncRows matches rows to filters by it, and the handlers it
    // connects carry the same id.
    const QUuid id;
    QComboBox *field;
    QComboBox *op;
    QLineEdit *value;
    QToolButton *remove;
};

ConditionForm::ConditionForm(AppModel *app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("conditionForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(secondaryLabel(AppText::tr("When a"), this), 0, Qt::AlignVCenter);
    m_objectType = popUp(QStringLiteral("conditionObjectType"), AppText::tr("Kind of data"), this);
    header->addWidget(m_objectType, 0, Qt::AlignVCenter);
    header->addWidget(secondaryLabel(AppText::tr("matches all of:"), this), 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);

    // The rows have a widget of their own so that syncRows can hide them as a group; it is also
    // the parent of each new row.
    auto *rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("conditionFilters"));
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    column->addWidget(rows);

    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("conditionAdd"));
    m_add->setText(AppText::tr("Add condition"));
    m_add->setAutoRaise(true);
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setToneSymbol(m_add, QStringLiteral("plus"), Foreground::primary);
    column->addWidget(m_add, 0, Qt::AlignLeft);

    auto *hint = new QLabel(AppText::tr("Dates can be relative: today, today-7d (a week ago), start_of_month."), this);
    hint->setObjectName(QStringLiteral("conditionHint"));
    hint->setFont(brandFont(TextStyle::caption));
    hint->setWordWrap(true);
    setForeground(hint, Foreground::secondary);
    column->addWidget(hint);

    m_repeat = new QCheckBox(AppText::tr("Again for the same one after"), this);
    m_repeat->setObjectName(QStringLiteral("conditionRepeat"));
    column->addWidget(m_repeat, 0, Qt::AlignLeft);
    m_repeatDays = new QSpinBox(this);
    m_repeatDays->setObjectName(QStringLiteral("conditionRepeatDays"));
    m_repeatDays->setAccessibleName(AppText::tr("Again for the same one after"));
    m_repeatDays->setRange(1, 365);
    m_repeatDays->setSuffix(AppText::tr(" days"));
    column->addWidget(m_repeatDays, 0, Qt::AlignLeft);

    // The fields belong to the old type, so a new type drops all filters and starts again with one
    // blank. Picking the same type again does this too.
    connect(m_objectType, &QComboBox::activated, this, [this](int index) {
        RoutineTrigger::Condition changed = m_value;
        changed.objectType = m_objectType->itemData(index).toString();
        changed.filters = {blankFilter()};
        store(changed);
    });
    // No row is made here. syncRows makes it once the host hands back a condition that holds the
    // new filter.
    connect(m_add, &QToolButton::clicked, this, [this] {
        RoutineTrigger::Condition changed = m_value;
        changed.filters.append(blankFilter());
        store(changed);
    });
    connect(m_repeat, &QCheckBox::clicked, this, [this](bool on) {
        RoutineTrigger::Condition changed = m_value;
        // 0 days stands for no repeat: setCondition then unticks the box and hides the number.
        // Ticking starts at 7.
        changed.repeatAfterDays = on ? 7 : 0;
        store(changed);
    });
    // The range starts at 1, so this control cannot turn the repeat off. setCondition has to block
    // it, since setValue also sends valueChanged.
    connect(m_repeatDays, &QSpinBox::valueChanged, this, [this](int days) {
        RoutineTrigger::Condition changed = m_value;
        changed.repeatAfterDays = days;
        store(changed);
    });
}

ConditionForm::~ConditionForm() = default;

// The pointers stay the form's own, and one is good only until a setCondition whose filters no
// longer include its id.
QList<QWidget *> ConditionForm::filterRows() const
{
    return {m_rows.cbegin(), m_rows.cend()};
}

void ConditionForm::setCondition(const RoutineTrigger::Condition &condition, const std::optional<BusinessType> &type)
{
    m_value = condition;
    m_type = type;

    Entries kinds;
    // A type the business does not know is listed first under its raw key, so the picker shows it
    // instead of standing empty.
    if (!type && !condition.objectType.isEmpty())
        kinds.append({condition.objectType, condition.objectType});
    if (m_app)
        for (const BusinessType &each : m_app->businessTypes())
            kinds.append({each.name, each.key});
    showEntries(m_objectType, kinds, condition.objectType);

    // Reads m_value and m_type, so both must be set before this.
    syncRows();

    const QSignalBlocker quietRepeat(m_repeat), quietDays(m_repeatDays);
    m_repeat->setChecked(condition.repeatAfterDays > 0);
    m_repeatDays->setVisible(condition.repeatAfterDays >= 1);
    // 400 days show as 365 while m_value keeps 400. At 0 the hidden box keeps its last number.
    if (condition.repeatAfterDays >= 1)
        m_repeatDays->setValue(int(std::min<qint64>(condition.repeatAfterDays, 365)));
}

void ConditionForm::syncRows()
{
    // Rows follow the filters by id: a row keeps its controls (and the
    // focus in them) while its filter stays in the list.
    QList<FilterRow *> previous = m_rows;
    m_rows.clear();
    for (const RoutineTrigger::Filter &filter : std::as_const(m_value.filters)) {
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](FilterRow *row) { return row->id == filter.id; });
        if (kept != previous.end()) {
            m_rows.append(*kept);
            // A row taken here cannot be matched twice, so two filters with one id still get a row
            // each. What remains in `previous` has lost its filter: going from A, B, C to A, C
            // leaves B.
            previous.erase(kept);
            continue;
        }
        auto *row = new FilterRow(filter.id, m_rowsLayout->parentWidget());
        // The handlers need a copy, because `filter` refers into m_value, which the next
        // setCondition replaces.
        const QUuid id = filter.id;
        connect(row->field, &QComboBox::activated, this, [this, row, id](int index) {
            const QString key = row->field->itemData(index).toString();
            editFilter(id, [&](RoutineTrigger::Filter &f) { f.field = key; });
        });
        connect(row->op, &QComboBox::activated, this, [this, row, id](int index) {
            const auto op = RoutineTrigger::Op(row->op->itemData(index).toInt());
            editFilter(id, [&](RoutineTrigger::Filter &f) { f.op = op; });
        });
        connect(row->value, &QLineEdit::textEdited, this, [this, id](const QString &text) {
            editFilter(id, [&](RoutineTrigger::Filter &f) { f.value = text; });
        });
        connect(row->remove, &QToolButton::clicked, this, [this, id] { removeFilter(id); });
        m_rows.append(row);
    }
    qDeleteAll(previous);
    // addWidget only appends, so the rows are taken out and added again in filter order.
    // removeWidget neither hides nor deletes a row, which lets the focus stay in it.
    for (FilterRow *row : std::as_const(m_rows))
        m_rowsLayout->removeWidget(row);
    // The last filter cannot be removed; with two or more, each can.
    const bool removable = m_value.filters.size() != 1;
    // One row was appended per filter above, so both lists have the same length and order and can
    // share an index.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rowsLayout->addWidget(m_rows.at(i));
        // A row made while the form is shown appears now, not a turn later.
        m_rows.at(i)->setVisible(true);
        m_rows.at(i)->present(m_value.filters.at(i), m_type, removable);
    }
    // A layout gives a hidden widget no spacing, so an empty list leaves no gap above the add
    // button.
    m_rowsLayout->parentWidget()->setVisible(!m_rows.isEmpty());
}

// Works on a copy and leaves m_value as the host gave it. `edit` runs before this returns, so
// callers can capture their locals by reference.
void ConditionForm::editFilter(const QUuid &id, const std::function<void(RoutineTrigger::Filter &)> &edit)
{
    RoutineTrigger::Condition changed = m_value;
    const auto found = std::find_if(changed.filters.begin(), changed.filters.end(),
        [&](const RoutineTrigger::Filter &f) { return f.id == id; });
    if (found == changed.filters.end())
        return;
    edit(*found);
    store(changed);
}

void ConditionForm::removeFilter(const QUuid &id)
{
    RoutineTrigger::Condition changed = m_value;
    const auto removed = std::remove_if(changed.filters.begin(), changed.filters.end(),
        [&](const RoutineTrigger::Filter &f) { return f.id == id; });
    // remove_if returns the end when no filter has the id; then nothing is emitted and the host
    // sees no change.
    if (removed == changed.filters.end())
        return;
    changed.filters.erase(removed, changed.filters.end());
    store(changed);
}

void ConditionForm::store(RoutineTrigger::Condition condition)
{
    Q_EMIT changed(RoutineTrigger::condition(std::move(condition)));
}

} // namespace wenlo
