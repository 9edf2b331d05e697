/*
 * Shows the gaps as a list of clickable rows and carries out the action behind each one. The list
 * and its toggle are rebuilt together whenever the gaps change or the toggle is clicked, and rows
 * that start a talk are switched on and off as the conversation's status changes. A click either
 * goes to an entry type or a review tab in the app, or hands a prompt to the guided talk. The
 * entries are kept only to decide where opening a type should land.
 */
#include "KnowledgeGaps.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/Compass.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr qsizetype shownAtFirst = 5;

// Whatever isn't an openTopic action leads to a talk, so a new kind of action would count as one
// here.
bool startsTalk(const KnowledgeMap::Gap &gap)
{
    return gap.action.actionCase() != KnowledgeMap::Gap::Action::Case::openTopic;
}

} // namespace

KnowledgeGaps::KnowledgeGaps(Environment environment, QList<KnowledgeMap::Gap> gaps, QList<Entity> entries,
    QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_gaps(std::move(gaps)), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("knowledgeGaps"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (m_env.conversation)
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &KnowledgeGaps::updateEnabled);
    rebuild();
}

void KnowledgeGaps::setGaps(QList<KnowledgeMap::Gap> gaps, QList<Entity> entries)
{
    // Stored even when the gaps are unchanged: openTopic() reads the entries at click time, while
    // no row shows them, so they need no rebuild.
    m_entries = std::move(entries);
    if (gaps == m_gaps)
        return;
    m_gaps = std::move(gaps);
    rebuild();
}

void KnowledgeGaps::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The toggle rebuilds from its own click: remove the old pieces now and
    // delete them once that click has returned.
    for (QWidget *old : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_toggle)})
        if (old) {
            layout->removeWidget(old);
            old->hide();
            // Without a parent, the old list can't be found by name among this widget's children.
            // Deleting it later also keeps the clicked button alive until its handler returns.
            old->setParent(nullptr);
            old->deleteLater();
        }
    // Cleared because a short list makes no new toggle, and showAllButton() would otherwise return
    // the old one.
    m_toggle = nullptr;
    m_list = new ActionList(this);
    m_list->setObjectName(QStringLiteral("gapList"));
    const qsizetype shown = m_showsAll ? m_gaps.size() : std::min(m_gaps.size(), shownAtFirst);
    for (qsizetype i = 0; i < shown; ++i) {
        const KnowledgeMap::Gap &gap = m_gaps[i];
        auto *row = new ActionRow(gap.symbol, gap.title, gap.detail, m_list);
        row->setObjectName(QStringLiteral("gap.") + gap.id);
        // The gap is captured by value, so the row's action doesn't depend on m_gaps, which
        // setGaps() may replace.
        connect(row, &QAbstractButton::clicked, this, [this, gap] { select(gap); });
        m_list->addRow(row);
    }
    layout->addWidget(m_list);
    if (m_gaps.size() > shownAtFirst) {
        const QString label = m_showsAll ? AppText::tr("Show fewer") : AppText::tr("Show all %1").arg(m_gaps.size());
        auto *toggle = new TextLinkButton(label, this);
        toggle->setObjectName(QStringLiteral("gapsShowAll"));
        toggle->setAccessibleName(label);
        toggle->setFont(brandFont(TextStyle::callout));
        toggle->setCursor(Qt::PointingHandCursor);
        connect(toggle, &QAbstractButton::clicked, this, [this] {
            m_showsAll = !m_showsAll;
            rebuild();
        });
        layout->addWidget(toggle, 0, Qt::AlignLeft);
        m_toggle = toggle;
    }
    // New rows start out enabled, so the conversation's state has to be applied to them again.
    updateEnabled();
}

void KnowledgeGaps::updateEnabled()
{
    if (!m_list)
        return;
    const bool canSend = m_env.conversation && m_env.conversation->canSend();
    // Goes through all gaps, including those past the first five; these have no row while the list
    // is short, and the lookup skips them.
    for (const KnowledgeMap::Gap &gap : std::as_const(m_gaps))
        if (auto *row = m_list->findChild<ActionRow *>(QStringLiteral("gap.") + gap.id))
            row->setEnabled(!startsTalk(gap) || canSend);
}

void KnowledgeGaps::select(const KnowledgeMap::Gap &gap)
{
    // Opening a type needs only the app, so it comes before the check for the conversation and the
    // assistant.
    if (const QString *typeKey = gap.action.asOpenTopic()) {
        openTopic(*typeKey);
        return;
    }
    if (!m_env.app || !m_env.conversation || !m_env.claude)
        return;
    // The policies talk is the default; a startTopic action replaces both the prompt and the title
    // shown for it.
    QString prompt = Compass::policiesPrompt();
    QString shown = Compass::policiesTitle();
    if (const ChecklistItem *item = gap.action.asStartTopic()) {
        prompt = item->prompt;
        shown = interviewTitle(item->type);
    }
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

void KnowledgeGaps::openTopic(const QString &typeKey)
{
    AppModel *app = m_env.app;
    if (!app)
        return;
    const QList<TypeHealth> report = app->healthReport();
    const auto health = std::find_if(report.cbegin(), report.cend(),
        [&](const TypeHealth &h) { return h.type.key == typeKey; });
    // One other problem, such as a single stale entry, is enough to open the type instead. So is a
    // type that the report doesn't list.
    if (health != report.cend() && health->openQuestions > 0 && health->gaps.isEmpty() && health->stale == 0
        && health->sourcesChanged == 0) {
        app->openReview(ReviewTab::questions);
        return;
    }
    // Holds the last active entry seen, which is the right one only if the count ends at 1. With
    // two active entries, or none, just the type is selected.
    std::optional<QUuid> only;
    qsizetype active = 0;
    for (const Entity &entry : std::as_const(m_entries))
        if (entry.typeKey == typeKey && entry.status == EntityStatus::active) {
            ++active;
            only = entry.id;
        }
    app->setSelection(SidebarItem::type(typeKey));
    if (active == 1)
        app->setSelectedEntityID(only);
}

} // namespace wenlo
