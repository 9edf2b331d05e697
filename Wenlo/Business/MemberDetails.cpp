/*
 * Turns the members and shared values of a match group into short styled texts, paints them, and
 * supplies the frame, buttons and key handling of the decision pages. MemberDetails::details()
 * gathers what tells one member from the others, and StyledLabel breaks the result into lines with
 * the same layOut() for measuring and for painting, so the height asked for fits what is drawn.
 * The Return helpers press a page's button and don't call its action, so the button's state also
 * governs the key. sendMatchDecisions() passes decisions to the model and calls back only while
 * the page is alive.
 */
#include "Business/MemberDetails.h"

#include "Common/AppText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"
#include "Common/PageScroll.h"
#include "Entries/FieldValueView.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QShortcut>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QTimeZone>

namespace wenlo {

namespace {

// Gives year, short month and day in the locale's own order. The day is that of the system's time
// zone, so the same moment can show as another date elsewhere.
QString abbreviatedDate(const QDateTime &date, const QLocale &locale)
{
    return format::dateBySkeleton(date, QStringLiteral("yMMMd"), QTimeZone::systemTimeZone(), locale);
}

// Works on the two ends only and leaves blanks inside the text alone. In a text of nothing but
// blanks the first loop runs to the end, the second doesn't start, and the result is empty.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

// Scheme and value must both agree: the same number under another scheme is a different
// identifier.
bool sharesIdentifier(const MatchGroup &group, const BusinessValue::Identifier &identifier)
{
    for (const BusinessValue &shared : group.shared)
        if (const auto *other = shared.asIdentifier())
            if (other->scheme == identifier.scheme && other->value == identifier.value)
                return true;
    return false;
}

// Only values some member lacks or holds otherwise tell the members apart.
bool membersDiffer(const MatchGroup &group, const QString &key, const QList<BusinessValue> &values)
{
    // A member without the key yields an empty list, which differs from any list with values.
    // Comparing a member with its own entry finds no difference, so it needs no exception.
    for (const MatchMember &other : group.members)
        if (other.values.value(key) != values)
            return true;
    return false;
}

// These values say little on their own, such as a bare number or a yes, so details() puts the
// field's label before them.
bool isLabelled(const BusinessValue &value)
{
    return value.isNumber() || value.isBool() || value.isDate() || value.isDateTime() || value.isMoney()
        || value.isQuantity();
}

} // namespace

QString plainText(const StyledText &text)
{
    QString joined;
    for (const StyledRun &run : text)
        joined += run.text;
    return joined;
}

// Looks at the first two characters to spare abbreviations. "Invoice" starts with "In", which is
// not all capitals, and becomes "invoice"; "VAT rate" starts with "VA" and stays. The comparison
// with toLower() keeps digits from passing as capitals, since they are the same in both cases. An
// empty word stays empty.
QString nounInSentence(const QString &word)
{
    const QString start = word.left(2);
    if (!start.isEmpty() && start == start.toUpper() && start != start.toLower())
        return word;
    return word.toLower();
}

// For an identifier the sentence comes first, with the space as part of it, and the value follows
// as the emphasized run. Other values form one plain run. shownReasons() relies on this sentence
// being made with the same arguments.
StyledText sharedValueText(const BusinessValue &value, const QLocale &locale)
{
    if (const auto *identifier = value.asIdentifier())
        return {StyledRun {GraphEvidence::describe(QStringLiteral("shared_identifier"), identifier->scheme,
                                                   std::nullopt, false)
                               + u' ',
                           false},
                StyledRun {value.displayText(locale), true}};
    return {StyledRun {value.displayText(locale), false}};
}

QList<StyledText> sharedValueTexts(const MatchGroup &group, const QLocale &locale)
{
    QList<StyledText> texts;
    for (const BusinessValue &value : group.shared)
        texts.append(sharedValueText(value, locale));
    return texts;
}

// --- StyledLabel ---

StyledLabel::StyledLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StyledLabel::setStyledText(StyledText text)
{
    // Details are worked out again whenever the business types change; an equal text stops here
    // and costs no new layout.
    if (text == m_text)
        return;
    m_text = std::move(text);
    // The text is painted by hand, so a screen reader can get it only from here.
    setAccessibleName(plainText(m_text));
    updateGeometry();
    update();
}

// Zero or less means no limit.
void StyledLabel::setMaxLines(int lines)
{
    m_maxLines = lines;
    updateGeometry();
    update();
}

void StyledLabel::setTone(Foreground tone)
{
    // A tone changes the colour but not the size, so a repaint is enough.
    m_tone = tone;
    update();
}

// Breaks the text into lines for the given width and returns how many are kept; cut tells whether
// text was left over. Nothing is stored in the label, so it can be asked about widths it doesn't
// have.
int StyledLabel::layOut(QTextLayout &layout, int width, bool &cut) const
{
    layout.setText(plainText(m_text));
    layout.setFont(font());
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    int position = 0;
    for (const StyledRun &run : m_text) {
        if (run.emphasized) {
            // Only the emphasized runs get a colour of their own; the rest is drawn with the
            // painter's pen, which carries the tone.
            QTextCharFormat emphasis;
            emphasis.setForeground(foreground(Foreground::primary, palette()));
            formats.append({position, int(run.text.size()), emphasis});
        }
        // Positions count in the joined text. After a first run of 12 characters, an emphasized
        // run of 5 gets the range starting at 12 with length 5.
        position += int(run.text.size());
    }
    layout.setFormats(formats);
    cut = false;
    int kept = 0;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Checked after the line is created, because only a further line proves that text is left.
        // With a limit of two, the third line sets cut and is neither placed nor counted.
        if (m_maxLines > 0 && kept == m_maxLines) {
            cut = true;
            break;
        }
        // A label not yet laid out can have no width; one pixel is the least that is passed on.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++kept;
    }
    layout.endLayout();
    return kept;
}

bool StyledLabel::isCut(int width) const
{
    QTextLayout layout;
    bool cut = false;
    layOut(layout, width, cut);
    return cut;
}

// The bottom of the last kept line, rounded up so that nothing is clipped, and at least one line
// of the font even when no line was kept.
int StyledLabel::heightForWidth(int width) const
{
    QTextLayout layout;
    bool cut = false;
    const int kept = layOut(layout, width, cut);
    const int line = int(std::ceil(QFontMetricsF(font()).height()));
    if (kept == 0)
        return line;
    const QTextLine last = layout.lineAt(kept - 1);
    return qMax(line, int(std::ceil(last.y() + last.height())));
}

// Asks for a single line up to 480 wide. A text 700 wide gets a width of 480 and the height it
// needs when wrapped there.
QSize StyledLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int oneLine = int(std::ceil(metrics.horizontalAdvance(plainText(m_text))));
    const int width = qMin(oneLine, 480);
    return {width, heightForWidth(width)};
}

// A minimum width of zero lets a layout make the label narrower than its text, which then wraps.
QSize StyledLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(QFontMetricsF(font()).height()))};
}

void StyledLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(foreground(m_tone, palette()));
    QTextLayout layout;
    bool cut = false;
    const int kept = layOut(layout, width(), cut);
    for (int i = 0; i < kept; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (cut && i == kept - 1) {
            // The last line takes what is left, cut at its end.
            const QString rest = layout.text().sliced(line.textStart());
            // The text from this line's start to the very end is too long for the width, which
            // makes elidedText() set the ellipsis. simplified() first turns line breaks and runs
            // of blanks into single spaces, as this is drawn as one line.
            const QString shown = QFontMetrics(font()).elidedText(rest.simplified(), Qt::ElideRight, width());
            painter.setFont(font());
            painter.drawText(QRectF(0, line.y(), width(), line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             shown);
        } else {
            line.draw(&painter, QPointF(0, 0));
        }
    }
}

// --- MemberDetails ---

MemberDetails::MemberDetails(Environment environment, MatchMember member, MatchGroup group,
                             std::optional<BusinessType> type, int lines, QWidget *parent)
    : StyledLabel(parent)
    , m_app(environment.app)
    , m_member(std::move(member))
    , m_group(std::move(group))
    , m_type(std::move(type))
{
    setObjectName(QStringLiteral("memberDetails"));
    setFont(brandFont(TextStyle::callout));
    setTone(Foreground::secondary);
    setMaxLines(lines);
    // The activity nouns come from the business types.
    if (m_app)
        connect(m_app, &AppModel::businessTypesChanged, this, &MemberDetails::refresh);
    refresh();
}

void MemberDetails::refresh()
{
    // The member, the group and the type are the copies taken when the label was made; only the
    // nouns of the activities are looked up in the model again.
    setStyledText(details(m_app, m_member, m_group, m_type ? &*m_type : nullptr));
}

QString MemberDetails::activityLine(const AppModel *app, const BusinessRelationGroup &activity,
                                    const QLocale &locale)
{
    // Stays empty when the type is not known. The line is then the bare number, and the trimming
    // below removes the space that was meant for the noun.
    QString noun;
    if (activity.otherTypeKey && app)
        if (const std::optional<BusinessType> type = app->businessType(*activity.otherTypeKey))
            noun = nounInSentence(activity.total == 1 ? type->name : type->pluralName);
    const QString count = trimmedSpacesAndTabs(format::integer(activity.total, locale) + u' ' + noun);
    if (!activity.lastAt)
        return count;
    const QString date = abbreviatedDate(*activity.lastAt, locale);
    // A total of one has only one date, so "the last" would make no sense. Three invoices read as
    // the count, the noun and "the last" with the date.
    if (activity.total == 1)
        return count + QStringLiteral(", ") + date;
    return AppText::tr("%1, the last %2").arg(count, date);
}

// Collects the pieces in a fixed order: systems, identifying values, activities, then labelled
// values. The order matters, because a label with a line limit cuts from the end.
StyledText MemberDetails::details(const AppModel *app, const MatchMember &member, const MatchGroup &group,
                                  const BusinessType *type, const QLocale &locale)
{
    StyledText items;
    // Empty pieces are dropped here, so that no two separators end up next to each other.
    const auto add = [&items](QString text, bool emphasized = false) {
        if (!text.isEmpty())
            items.append(StyledRun {std::move(text), emphasized});
    };

    for (const MatchMember &other : group.members)
        if (other.systems != member.systems) {
            // The systems are named only if some member has others, and one such member is enough;
            // without the break they would be listed once for each of them.
            add(format::list(member.systems, locale));
            break;
        }

    const QStringList keys = member.detailKeys(type);
    for (const QString &key : keys) {
        const QList<BusinessValue> values = member.values.value(key);
        // At most two values for each key, and qMin keeps first() within a shorter or empty list.
        // Identifiers and addresses are always taken, the former emphasized when the group shares
        // them; texts and choices only when the members differ in them.
        for (const BusinessValue &value : values.first(qMin<qsizetype>(2, values.size()))) {
            if (const auto *identifier = value.asIdentifier())
                add(value.displayText(locale), sharesIdentifier(group, *identifier));
            else if (value.isAddress())
                add(value.displayText(locale));
            else if ((value.isText() || value.isChoice()) && membersDiffer(group, key, values))
                add(value.displayText(locale));
        }
    }

    for (const BusinessRelationGroup &activity : member.activity.first(qMin<qsizetype>(2, member.activity.size())))
        add(activityLine(app, activity, locale));

    for (const QString &key : keys) {
        const QList<BusinessValue> values = member.values.value(key);
        // The empty check has to come first, since first() needs an element. The kind of the first
        // value decides for the whole key, and only that value is shown.
        if (values.isEmpty() || !isLabelled(values.first()))
            continue;
        const BusinessValue &value = values.first();
        const std::optional<BusinessField> field = type ? type->field(key) : std::nullopt;
        // The key itself serves as the label when the type or the field is not known.
        const QString label = field ? field->label : key;
        const QString text = value.isDateTime() ? abbreviatedDate(*value.asDateTime(), locale)
                                                : value.displayText(locale);
        add(AppText::tr("%1 %2").arg(label, text));
    }

    // The result is never an empty list: a member without details gets a single blank run.
    if (items.isEmpty())
        return {StyledRun {AppText::tr(" "), false}};
    StyledText joined;
    // A separator goes before each piece but the first, as a plain run of its own, so an
    // emphasized neighbour doesn't colour it. Three pieces give five runs.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined.append(StyledRun {AppText::tr(" · "), false});
        joined.append(items.at(i));
    }
    return joined;
}

} // namespace wenlo

// --- The pages' frame ---

namespace wenlo {

namespace {

// A narrow page (the window at its minimum, beside Review's list) keeps its
// room for the cards and the decision's buttons: the side margins give way.
class NarrowMargins final : public QObject
{
public:
    // The filter belongs to the viewport it watches and is deleted with it.
    NarrowMargins(QVBoxLayout *column, QWidget *viewport) : QObject(viewport), m_column(column)
    {
        viewport->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            // A viewport 419 wide gets side margins of 20, one of 420 gets 40.
            const int side = static_cast<QWidget *>(watched)->width() < 420 ? 20 : 40;
            m_column->setContentsMargins(side, 36, side, 36);
        }
        // The event is only looked at; the scroll area still needs it to resize its content.
        return false;
    }

private:
    QVBoxLayout *m_column;
};

} // namespace

// Returns a page without a parent, which the caller has to place, and hands out the layout of its
// column through the first parameter. The caller adds its content to that layout.
QWidget *decisionPage(QVBoxLayout *&column, int spacing)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("decisionCanvas"));
    auto *centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    // The column takes the width until it reaches its maximum of 760; what is left goes to the two
    // sides equally. In a canvas 1000 wide that is 120 on each side.
    centring->addStretch(0);
    auto *columnWidget = new QWidget(canvas);
    columnWidget->setMaximumWidth(760);
    centring->addWidget(columnWidget, 1);
    centring->addStretch(0);
    column = new QVBoxLayout(columnWidget);
    // These margins hold until the first resize and equal those of a wide page.
    column->setContentsMargins(40, 36, 40, 36);
    column->setSpacing(spacing);
    new NarrowMargins(column, scroll->viewport());
    setPageContent(*scroll, canvas);
    return scroll;
}

QWidget *decisionButtons(QPushButton *reject, QPushButton *accept)
{
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("decisionButtons"));
    auto *row = new FlowLayout(6, Qt::AlignRight, buttons);
    row->addWidget(reject);
    row->addWidget(accept);
    return buttons;
}

namespace {

// Through the button, so a disabled button also disables the key; a press
// still under way (repeated Return) is not pressed again.
void pressIfEnabled(QPushButton *button)
{
    // A null button is accepted, as a page may have none at the moment. animateClick() keeps the
    // button down briefly before it clicks, and isDown() is what catches a repeated key in that
    // time.
    if (button && button->isEnabled() && button->isVisible() && !button->isDown())
        button->animateClick();
}

// Return in a text field presses the page's button; Shift+Return stays a
// line break.
class ReturnInField : public QObject
{
public:
    ReturnInField(QObject *parent, std::function<QPushButton *()> button)
        : QObject(parent)
        , m_button(std::move(button))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // A key can arrive as a shortcut override before the actual press. Both are kept from the
        // field, but only the press works the button.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out, since Enter on the number pad carries it. With any other
        // modifier the key goes on to the field.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (event->type() == QEvent::KeyPress)
            pressIfEnabled(m_button());
        // The key is used up even when the button is disabled, so no line break slips into the
        // field.
        return true;
    }

private:
    std::function<QPushButton *()> m_button;
};

} // namespace

void pressOnReturn(QWidget *page, const std::function<QPushButton *()> &button)
{
    // Return and the keypad's Enter are different keys, so each needs its own shortcut. The
    // context limits both to times when the focus is in the page or one of its children.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, [button] { pressIfEnabled(button()); });
    }
}

// The filter is a child of the field, so it lasts exactly as long as the field does.
void pressOnReturnIn(QWidget *field, const std::function<QPushButton *()> &button)
{
    field->installEventFilter(new ReturnInField(field, button));
}

QWidget *rowDivider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("rowDivider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// The set holds the exceptions, so an id it has never seen counts as ticked. Repeating a call
// changes nothing.
void setTicked(QSet<QUuid> &unticked, const QUuid &id, bool ticked)
{
    if (ticked)
        unticked.remove(id);
    else
        unticked.insert(id);
}

// Keeps a reference to the flag until the timer fires, so the flag must live as long as the owner,
// best as its member. If the owner is destroyed first, the timer's call is dropped.
void refreshSoon(QObject *owner, bool &scheduled, const std::function<void()> &refresh)
{
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, owner, [&scheduled, refresh] {
        // Cleared before the call, so that a change signalled during the refresh can schedule
        // another one.
        scheduled = false;
        refresh();
    });
}

QLabel *wrappedLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void sendMatchDecisions(AppModel *app, QObject *page, QList<MatchGroupDecision> decisions, QString note,
                        std::function<void(bool)> finished)
{
    // The task outlives the page when the library replaces it meanwhile.
    const QPointer<QObject> self(page);
    const QPointer<AppModel> model(app);
    app->perform([self, model, decisions, note, finished]() -> QCoro::Task<> {
        try {
            if (!model)
                co_return;
            co_await model->decideMatchGroups(decisions, note);
        } catch (...) {
            // finished may hold a pointer to the page, so it must not run once the page is gone.
            // The exception is thrown on in either case, so the task still ends as failed.
            if (self)
                finished(false);
            throw;
        }
        // Stands outside the try block: an exception thrown by finished itself would otherwise
        // lead to a second call that reports failure.
        if (self)
            finished(true);
    });
}

} // namespace wenlo
