/*
 * Presents a single compass step as a card with wording, optional facts about its initiative and
 * up to two actions. The static functions choose the texts from the step's case alone; rebuild()
 * puts them into widgets created once by the constructor, and replaces only the facts widget.
 * updateStart() separately decides whether the start button is offered and enabled, and runs again
 * when the app's phase or the conversation changes. Clicks lead either to the guided talk or to
 * the initiative's own entry. The card needs a non-null app model in its environment, while the
 * conversation and the assistant monitor may be missing.
 */
#include "NextStepCard.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace wenlo {

namespace {

using Case = Compass::Step::Case;

// The due day with the month's full name, as the user's language writes it.
QString dueDay(const QDateTime &due)
{
    // Formatting in UTC keeps the day the same for users in different zones: midnight UTC on 5 May
    // would otherwise read as 4 May west of Greenwich.
    return format::dateBySkeleton(due, QStringLiteral("dMMMM"), QTimeZone::utc(), QLocale());
}

// A missing field and one holding only blanks both come back empty, so callers need a single
// isEmpty() test.
QString trimmedField(const Entity &entry, const QString &key)
{
    return textField(entry, key).value_or(QString()).trimmed();
}

QLabel *plainLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

// A step without a checklist item counts as not being the mission. Among setDirection steps,
// title() and detail() treat whatever isn't the mission as the vision.
bool isMission(const Compass::Step &step)
{
    const ChecklistItem *item = step.checklistItem();
    return item && item->type.key == u"mission";
}

} // namespace

// MARK: InitiativeFacts

InitiativeFacts::InitiativeFacts(const Entity &entry, const QDateTime &now, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("initiativeFacts"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    const QString serves = trimmedField(entry, QStringLiteral("serves"));
    // Metric and target share one row. "Revenue" and "10k" become "Revenue · 10k"; if only one is
    // filled in, it stands alone without the separator.
    QStringList measure;
    for (const QString &key : {QStringLiteral("metric"), QStringLiteral("target")})
        if (const QString value = trimmedField(entry, key); !value.isEmpty())
            measure.append(value);
    if (!serves.isEmpty())
        addRow(QStringLiteral("arrow.up.forward"), serves);
    if (!measure.isEmpty())
        addRow(QStringLiteral("chart.line.uptrend.xyaxis"), measure.join(QStringLiteral(" · ")));
    // An overdue initiative names its date in the card's own text.
    if (const auto due = dueText(entry); due && !Initiatives::isOverdue(entry, now))
        addRow(QStringLiteral("calendar"), *due);

}

std::optional<QString> InitiativeFacts::dueText(const Entity &entry)
{
    const auto due = dueDate(entry);
    if (!due)
        return std::nullopt;
    return AppText::tr("Due %1").arg(dueDay(*due));
}

void InitiativeFacts::addRow(const QString &symbol, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *icon = new QLabel(this);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    setToneSymbol(icon, symbol, 13);
    QLabel *label = plainLabel(brandFont(TextStyle::callout), this);
    label->setObjectName(QStringLiteral("initiativeFact"));
    setForeground(label, Foreground::secondary);
    label->setText(text);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    m_layout->addLayout(row);
    // isEmpty() is answered from this list, and the card uses it to decide whether to show the
    // widget, so a row added without this entry could stay hidden.
    m_rows.append(text);
}

// MARK: NextStepCard

NextStepCard::NextStepCard(Environment environment, Compass::Step step, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_step(std::move(step))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("nextStepCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    m_layout->addWidget(makeDivider(this));
    // The layout still adds its own spacing of 10 between the divider and the eyebrow, so these 12
    // bring the gap to 22.
    m_layout->addSpacing(22 - 10);

    QFont eyebrowFont = brandFont(TextStyle::caption, QFont::DemiBold);
    eyebrowFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_eyebrow = plainLabel(eyebrowFont, this);
    m_eyebrow->setObjectName(QStringLiteral("nextStepEyebrow"));
    setAccentForeground(m_eyebrow);
    m_layout->addWidget(m_eyebrow);

    QFont titleFont = displayFont(22, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_title = plainLabel(titleFont, this);
    m_title->setObjectName(QStringLiteral("nextStepTitle"));
    m_layout->addWidget(m_title);

    m_detail = plainLabel(brandFont(TextStyle::title3), this);
    m_detail->setObjectName(QStringLiteral("nextStepDetail"));
    setForeground(m_detail, Foreground::secondary);
    m_layout->addWidget(m_detail);

    // The buttons sit in a container of their own so that the whole row can be hidden at once, and
    // so that rebuild() has a fixed widget to insert the facts in front of.
    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 8, 0, 0);
    actions->setSpacing(16);
    m_start = new AccentButton(QString(), m_actions);
    m_start->setObjectName(QStringLiteral("nextStepStart"));
    connect(m_start, &QPushButton::clicked, this, &NextStepCard::start);
    m_open = new TextLinkButton(AppText::tr("Open initiative"), m_actions);
    m_open->setObjectName(QStringLiteral("openInitiative"));
    m_open->setCursor(Qt::PointingHandCursor);
    connect(m_open, &QAbstractButton::clicked, this, &NextStepCard::openInitiative);
    actions->addWidget(m_start, 0, Qt::AlignVCenter);
    actions->addWidget(m_open, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    m_layout->addWidget(m_actions);

    // Whether the user may edit and whether a message can be sent both change while the card is on
    // screen, so the start button is worked out again on these signals.
    connect(m_env.app, &AppModel::phaseChanged, this, &NextStepCard::updateStart);
    if (m_env.conversation) {
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &NextStepCard::updateStart);
        connect(m_env.conversation, &ConversationModel::itemsChanged, this, &NextStepCard::updateStart);
    }
    // Has to come last: it writes to the labels and buttons created above, whose pointers have no
    // value before that.
    rebuild();
}

void NextStepCard::setStep(Compass::Step step)
{
    if (step == m_step)
        return;
    m_step = std::move(step);
    rebuild();
}

QString NextStepCard::eyebrow(const Compass::Step &step)
{
    return step.stepCase() == Case::catchUp ? AppText::tr("Next step · behind schedule") : AppText::tr("Next step");
}

QString NextStepCard::title(const Compass::Step &step)
{
    // The accessors depend on the case: checklistItem() is dereferenced only for setDirection,
    // entry() only for the three initiative cases. A new case must use only what its step carries.
    // With no default label, a compiler can warn about a case that was forgotten.
    switch (step.stepCase()) {
    case Case::setDirection: {
        const bool started = step.checklistItem()->state == ChecklistItem::State::started;
        if (isMission(step))
            return started ? AppText::tr("Finish your mission") : AppText::tr("Put your mission into words");
        return started ? AppText::tr("Finish your vision") : AppText::tr("Describe where you're headed");
    }
    case Case::buildPolicies: return AppText::tr("Set up your policies and playbooks");
    case Case::catchUp:
    case Case::keepGoing:
    case Case::start: return step.entry()->title;
    case Case::chooseNext: break;
    }
    return AppText::tr("Choose what to do next");
}

QString NextStepCard::detail(const Compass::Step &step)
{
    switch (step.stepCase()) {
    case Case::setDirection:
        return isMission(step) ? AppText::tr("Why does your company exist? Everything Wenlo suggests is measured against "
                                             "it, so it comes first. A short conversation is enough.")
                               : AppText::tr("What does it look like when you succeed, and by when? Wenlo uses it to "
                                             "choose what moves you forward most.");
    case Case::buildPolicies: {
        const Compass::Step::Counts counts = *step.counts();
        // Policies are tested first, so the sentences fit only while at least one count is zero.
        // With 3 policies and 0 playbooks the first one is used, with 0 and 2 the second, with 0
        // and 0 the last.
        const QString have = counts.policies > 0 ? AppText::tr("You have policies but no playbooks yet.")
            : counts.playbooks > 0               ? AppText::tr("You have playbooks but no policies yet.")
                                                 : AppText::tr("You don't have any yet.");
        return have + u' '
            + AppText::tr("Wenlo works out the rules and procedures a company that sells what you sell needs, and "
                          "writes them with you, one at a time.");
    }
    case Case::catchUp: {
        const auto due = dueDate(*step.entry());
        // The compass gives this step only for a dated initiative.
        return AppText::tr("This was due %1. Wenlo can check where it stands and what would get it moving again.")
            .arg(due ? dueDay(*due) : QString());
    }
    case Case::keepGoing:
    case Case::start: {
        // The goal exactly as stored.
        const QString goal = textField(*step.entry(), QStringLiteral("goal")).value_or(QString());
        // Trimming serves only the test. A goal made of blanks becomes empty, which makes
        // rebuild() hide the detail label.
        return goal.trimmed().isEmpty() ? QString() : goal;
    }
    case Case::chooseNext: break;
    }
    return AppText::tr("Wenlo suggests two or three things that would move you towards your vision most, each with how "
                       "you'll know it worked.");
}

QString NextStepCard::buttonTitle(const Compass::Step &step)
{
    switch (step.stepCase()) {
    case Case::setDirection: return AppText::tr("Work it out with Wenlo");
    case Case::buildPolicies: return AppText::tr("See what we need");
    case Case::catchUp: return AppText::tr("Get it moving");
    case Case::keepGoing: return AppText::tr("Plan the next step");
    case Case::start: return AppText::tr("Plan the first step");
    case Case::chooseNext: break;
    }
    return Initiatives::nextStepsTitle();
}

void NextStepCard::rebuild()
{
    // Upper case is applied here and not in eyebrow(), so the static function returns the text in
    // its normal case.
    m_eyebrow->setText(eyebrow(m_step).toUpper());
    m_title->setText(title(m_step));
    const QString text = detail(m_step);
    m_detail->setText(text);
    m_detail->setVisible(!text.isEmpty());

    // Deleting the widget also takes it out of the layout, and the QPointer turns null. After a
    // step without an initiative it simply stays null, and deleting null does nothing.
    delete m_facts;
    const std::optional<Entity> initiative = m_step.entry();
    if (initiative) {
        m_facts = new InitiativeFacts(*initiative, QDateTime::currentDateTimeUtc(), this);
        // Inserting at the position of the actions row keeps the facts between the detail text and
        // the buttons; appending would put them below the buttons.
        m_layout->insertWidget(m_layout->indexOf(m_actions), m_facts);
        // A visible but empty widget would still cost one layout spacing, leaving a gap above the
        // buttons.
        m_facts->setVisible(!m_facts->isEmpty());
    }
    m_open->setVisible(initiative.has_value());
    const QString label = buttonTitle(m_step);
    // The spaces only widen the button, so the accessible name gets the label without them.
    m_start->setText(QStringLiteral("  ") + label + QStringLiteral("  "));
    m_start->setAccessibleName(label);
    updateStart();
}

void NextStepCard::updateStart()
{
    // Talking a step through takes edit rights, a conversation and the assistant monitor. If one
    // is missing the button goes, but the row stays for a step with an initiative, because its
    // link needs none of them.
    const bool offered = m_env.app->canEdit() && m_env.conversation && m_env.claude;
    m_start->setVisible(offered);
    m_actions->setVisible(offered || m_step.entry().has_value());
    // The lines below dereference the conversation, which may be null when the button isn't
    // offered.
    if (!offered)
        return;
    const bool canSend = m_env.conversation->canSend();
    m_start->setEnabled(canSend);
    // The reason for a disabled button comes first. Otherwise the text depends on whether the
    // current conversation already has items, since starting then sets that one aside.
    m_start->setToolTip(!canSend ? AppText::tr("Wenlo is still replying")
            : m_env.conversation->items().isEmpty()
            ? AppText::tr("Opens a conversation with Wenlo")
            : AppText::tr("Starts a new conversation. Your current one is saved in History."));
}

void NextStepCard::start()
{
    // The step of the click, even when the consent comes after the card
    // has shown another one or gone.
    startGuidedTalkWhenAllowed(m_env, m_step.prompt(), m_step.title());
}

void NextStepCard::openInitiative()
{
    // The link is hidden for a step without an initiative, but this method is public and so checks
    // for itself. The local copy gives both calls below the same entry even if the first one leads
    // to a different step.
    const std::optional<Entity> initiative = m_step.entry();
    if (!initiative)
        return;
    // The selection first: a changed selection clears the selected entry.
    m_env.app->setSelection(SidebarItem::type(initiative->typeKey));
    m_env.app->setSelectedEntityID(initiative->id);
}

} // namespace wenlo
