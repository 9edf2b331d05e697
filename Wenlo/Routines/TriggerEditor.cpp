/*
 * Edits a routine's trigger, kept as JSON text, either in words through a kind picker and three
 * forms or as the raw text. m_json is the text handed to the outside and m_trigger the decoded
 * value behind the forms. A form's change passes through store(), which updates both and emits
 * jsonChanged; typing updates m_json alone. After a change refresh() brings the pages, picker,
 * forms and summary in line with that state. The text given at construction is first decoded when
 * the widget is shown.
 */
#include "Routines/TriggerEditor.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/ProseEditor.h"
#include "Routines/TriggerForms.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QPainter>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The order here is the order of the segments in the picker.
constexpr std::array kinds {TriggerEditor::Kind::schedule, TriggerEditor::Kind::condition, TriggerEditor::Kind::event};

// Serves twice: as the trigger the editor holds before any text is decoded, and as the default for
// the schedule kind. The time zone is the device's at the moment of the call.
RoutineTrigger::Schedule weeklySchedule()
{
    RoutineTrigger::Schedule weekly;
    weekly.every = RoutineTrigger::Frequency::week;
    weekly.weekday = QStringLiteral("monday");
    weekly.day = 1;
    weekly.at = QStringLiteral("08:00");
    weekly.timeZone = RoutineTrigger::deviceTimeZoneID();
    return weekly;
}

// One segment of the kind picker: the chosen one filled with the accent.
class KindSegment : public QAbstractButton
{
public:
    KindSegment(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setCheckable(true);
        setFont(brandFont(TextStyle::callout));
        // Focus comes by the Tab key only; a click chooses the segment without taking the focus
        // from the field being edited.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(title);
    }
    QSize sizeHint() const override
    {
        // The size does not depend on the checked state, so choosing a segment does not move its
        // neighbours; the wider semi-bold text of the chosen one uses part of the 24 spare pixels.
        // A title 80 wide gives 104.
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the 1 pixel pen covers whole pixels and is not cut at
        // the edge: a width of 80 is drawn from 0.5 to 79.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = brandColor(BrandColor::accent, palette());
        // At 0.0 the fill is fully transparent, which leaves only the border of a segment that is
        // not chosen.
        fill.setAlphaF(isChecked() ? 0.14 : 0.0);
        QColor edge = isChecked() ? brandColor(BrandColor::accent, palette()) : brandColor(BrandColor::border, palette());
        if (isChecked())
            edge.setAlphaF(0.5);
        painter.setPen(QPen(edge, 1.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 6, 6);
        QFont shown = font();
        shown.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
        painter.setFont(shown);
        QColor ink = isChecked() ? brandColor(BrandColor::accent, palette()) : foreground(Foreground::primary, palette());
        if (!isEnabled())
            ink.setAlphaF(0.4);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

TriggerEditor::TriggerEditor(AppModel *app, QString json, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_json(std::move(json))
    , m_trigger(RoutineTrigger::schedule(weeklySchedule()))
{
    setObjectName(QStringLiteral("triggerEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // In words.
    m_words = new QWidget(this);
    m_words->setObjectName(QStringLiteral("triggerWords"));
    auto *words = new QVBoxLayout(m_words);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(10);
    auto *picker = new QWidget(m_words);
    picker->setObjectName(QStringLiteral("triggerKind"));
    picker->setAccessibleName(AppText::tr("Runs"));
    auto *segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(4);
    m_kinds = new QButtonGroup(this);
    // Exclusive, so checking one segment in refresh() unchecks the former one without further
    // code.
    m_kinds->setExclusive(true);
    for (Kind kind : kinds) {
        auto *segment = new KindSegment(kindTitle(kind), picker);
        segment->setObjectName(QStringLiteral("triggerKind-") + kindName(kind));
        segments->addWidget(segment);
        // The kind's number is the button's id: the click handler casts it back, and refresh()
        // finds the button by it.
        m_kinds->addButton(segment, int(kind));
    }
    segments->addStretch(1);
    words->addWidget(picker);

    m_schedule = new ScheduleForm(m_words);
    m_condition = new ConditionForm(app, m_words);
    m_event = new EventForm(m_words);
    words->addWidget(m_schedule);
    words->addWidget(m_condition);
    words->addWidget(m_event);

    m_summary = new QLabel(m_words);
    m_summary->setObjectName(QStringLiteral("triggerSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setFont(brandFont(TextStyle::callout));
    setForeground(m_summary, Foreground::secondary);
    words->addWidget(m_summary);
    auto *editJSON = new TextLinkButton(AppText::tr("Edit as JSON"), m_words);
    editJSON->setObjectName(QStringLiteral("triggerEditJSON"));
    editJSON->setFont(brandFont(TextStyle::caption));
    // Lies inside the words page, so it is hidden and disabled together with that page.
    m_editJSON = editJSON;
    words->addWidget(m_editJSON, 0, Qt::AlignLeft);
    column->addWidget(m_words);

    // As JSON.
    m_raw = new QWidget(this);
    m_raw->setObjectName(QStringLiteral("triggerRaw"));
    auto *raw = new QVBoxLayout(m_raw);
    raw->setContentsMargins(0, 0, 0, 0);
    raw->setSpacing(10);
    m_text = new ProseEditor(m_raw);
    m_text->setObjectName(QStringLiteral("triggerJSON"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(textStyleSize(TextStyle::body));
    m_text->setFont(mono);
    // Filled before textChanged is connected, so the initial text is not reported as an edit.
    m_text->setPlainText(m_json);
    raw->addWidget(m_text);
    auto *editWords = new TextLinkButton(AppText::tr("Edit in words"), m_raw);
    editWords->setObjectName(QStringLiteral("triggerEditWords"));
    editWords->setFont(brandFont(TextStyle::caption));
    m_editWords = editWords;
    raw->addWidget(m_editWords, 0, Qt::AlignLeft);
    column->addWidget(m_raw);

    // Only a click is the user's choice of kind: syncing the picker from
    // the trigger, and clicking the kind already chosen, reset nothing.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) {
        if (Kind(id) != m_trigger.triggerCase())
            chooseKind(Kind(id));
        else
            refresh();
    });
    // Each form sends a whole trigger. Only the form of the current kind is visible, so what
    // arrives is of the kind being shown.
    connect(m_schedule, &ScheduleForm::changed, this, &TriggerEditor::store);
    connect(m_condition, &ConditionForm::changed, this, &TriggerEditor::store);
    connect(m_event, &EventForm::changed, this, &TriggerEditor::store);
    connect(m_editJSON, &QAbstractButton::clicked, this, [this] {
        m_showsJSON = true;
        refresh();
    });
    // Offered only while the text decodes, so loadTrigger() takes over what was typed before the
    // forms are shown.
    connect(m_editWords, &QAbstractButton::clicked, this, [this] {
        m_showsJSON = false;
        loadTrigger();
        refresh();
    });
    // QPlainTextEdit also sends this signal when only formatting changes, so the text is compared
    // first and an unchanged one is not reported.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // Typing changes the text alone; the trigger waits for "Edit in words".
        if (m_text->toPlainText() == m_json)
            return;
        m_json = m_text->toPlainText();
        Q_EMIT jsonChanged(m_json);
        refresh();
    });
    // The model may be null. When it is there, a renamed business type reaches the condition form
    // and the summary through this refresh.
    if (app)
        connect(app, &AppModel::businessTypesChanged, this, &TriggerEditor::refresh);
    refresh();
}

TriggerEditor::~TriggerEditor() = default;

QString TriggerEditor::kindTitle(Kind kind)
{
    switch (kind) {
    case Kind::schedule: return AppText::tr("On a schedule");
    case Kind::condition: return AppText::tr("When data matches");
    case Kind::event: return AppText::tr("When something happens");
    }
    return {};
}

// Untranslated, unlike kindTitle(), because it becomes part of the segments' object names, which
// must not vary with the language.
QString TriggerEditor::kindName(Kind kind)
{
    switch (kind) {
    case Kind::schedule: return QStringLiteral("schedule");
    case Kind::condition: return QStringLiteral("condition");
    case Kind::event: return QStringLiteral("event");
    }
    return {};
}

RoutineTrigger TriggerEditor::defaultTrigger(Kind kind, const AppModel *app)
{
    switch (kind) {
    case Kind::schedule:
        break;
    case Kind::condition: {
        RoutineTrigger::Condition condition;
        // Without a model, or with no type in use, the object type stays empty and the user has to
        // choose one.
        const QList<BusinessType> used = app ? app->usedBusinessTypes() : QList<BusinessType>();
        condition.objectType = used.isEmpty() ? QString() : used.first().key;
        // One blank filter, so the condition form opens with a row to fill in.
        condition.filters = {RoutineTrigger::Filter(QString(), RoutineTrigger::Op::eq, QString())};
        condition.repeatAfterDays = 0;
        condition.timeZone = RoutineTrigger::deviceTimeZoneID();
        return RoutineTrigger::condition(std::move(condition));
    }
    case Kind::event:
        return RoutineTrigger::event(RoutineTrigger::EventTrigger {{}, RoutineTrigger::Tools::company});
    }
    return RoutineTrigger::schedule(weeklySchedule());
}

QString TriggerEditor::defaultJSON()
{
    // The null model is fine here: the schedule case does not look at it.
    return defaultTrigger(Kind::schedule, nullptr).jsonText();
}

QString TriggerEditor::typeName(const QString &key) const
{
    if (m_app)
        if (const std::optional<BusinessType> type = m_app->businessType(key))
            return type->name;
    // An unknown key is shown as it is, so the summary still names something when the type is gone
    // or there is no model.
    return key;
}

bool TriggerEditor::isShowingJSON() const
{
    // Text that does not decode forces the raw page whatever the user chose, since the forms could
    // not show it: "{" alone is enough. Empty text is no such case, because loadTrigger() replaces
    // it with a default.
    return m_showsJSON || (!m_json.isEmpty() && !RoutineTrigger::fromJSON(m_json));
}

void TriggerEditor::setReadOnly(bool readOnly)
{
    // Disabling the page keeps each control's own state (a lone filter's
    // Remove stays disabled once the save is over).
    m_words->setEnabled(!readOnly);
    m_editWords->setEnabled(!readOnly);
    // Read-only instead of disabled, so the JSON can still be scrolled, selected and copied.
    m_text->setReadOnly(readOnly);
    // findChildren() also searches nested widgets, so the fields inside the three forms are
    // reached without naming them here.
    for (QLineEdit *field : m_words->findChildren<QLineEdit *>())
        field->setReadOnly(readOnly);
    for (QAbstractSpinBox *spin : m_words->findChildren<QAbstractSpinBox *>())
        spin->setReadOnly(readOnly);
}

void TriggerEditor::store(const RoutineTrigger &trigger)
{
    // The order matters: m_json has to hold the new text before it is emitted, and refresh() reads
    // both members. setJSON() keeps the text box quiet, so one change in a form gives one
    // jsonChanged.
    m_trigger = trigger;
    setJSON(m_trigger.jsonText());
    Q_EMIT jsonChanged(m_json);
    refresh();
}

void TriggerEditor::chooseKind(Kind kind)
{
    // Nothing of the former kind is kept. Going from a schedule of Friday 10:00 to a condition and
    // back gives Monday 08:00 again.
    store(defaultTrigger(kind, m_app));
}

void TriggerEditor::loadTrigger()
{
    // Three outcomes: text that decodes becomes the trigger; empty text takes the trigger already
    // held, at first the weekly schedule; other text changes nothing, and isShowingJSON() keeps
    // the raw page open.
    if (const std::optional<RoutineTrigger> read = RoutineTrigger::fromJSON(m_json)) {
        m_trigger = *read;
    } else if (m_json.isEmpty()) {
        setJSON(m_trigger.jsonText());
        // A signal of its own, so a listener can tell a default filled in on opening from an edit
        // by the user.
        Q_EMIT defaultTaken(m_json);
    }
}

void TriggerEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    // Decoding happens on the first show only, so showing the editor again cannot undo what the
    // forms hold. An editor that is never shown does not emit defaultTaken.
    m_shown = true;
    loadTrigger();
    refresh();
}

void TriggerEditor::setJSON(const QString &json)
{
    m_json = json;
    // Setting equal text would still move the cursor to the start and clear the undo history, so
    // it is skipped. The blocker stops textChanged from coming back as if the user had typed.
    if (m_text->toPlainText() != m_json) {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(m_json);
    }
}

void TriggerEditor::refresh()
{
    const bool raw = isShowingJSON();
    m_words->setVisible(!raw);
    m_raw->setVisible(raw);
    // Decoded afresh: the button follows the text as it is typed.
    m_editWords->setVisible(raw && RoutineTrigger::fromJSON(m_json));
    // The forms and the summary keep their last state while hidden; m_trigger may be behind the
    // text at this point.
    if (raw)
        return;

    const Kind kind = m_trigger.triggerCase();
    // The button exists for each kind because the constructor adds all three. Checking it from
    // code does not send idClicked, so this cannot reset the trigger.
    m_kinds->button(int(kind))->setChecked(true);
    m_schedule->setVisible(kind == Kind::schedule);
    m_condition->setVisible(kind == Kind::condition);
    m_event->setVisible(kind == Kind::event);
    // Only the form of the trigger's own kind is filled. The condition form also gets the business
    // type for its key, or none when the model is missing or does not know it.
    if (const auto *schedule = m_trigger.asSchedule())
        m_schedule->setSchedule(*schedule);
    else if (const auto *condition = m_trigger.asCondition())
        m_condition->setCondition(*condition, m_app ? m_app->businessType(condition->objectType) : std::nullopt);
    else if (const auto *event = m_trigger.asEvent())
        m_event->setEvent(*event);
    // The trigger stores type keys, so the summary asks typeName() for the names to show.
    m_summary->setText(m_trigger.summary([this](const QString &key) { return typeName(key); }));
}

} // namespace wenlo
