// The Review inbox: drafts and action proposals, what waits and where, and
// the Review tabs.

#include "AppModel.h"

#include <algorithm>
#include <numeric>

namespace wenlo {

// --- Drafts and actions ---

QCoro::Task<Draft> AppModel::loadDraft(QUuid id)
{
    // The draft is handed to the caller and not stored, so no guard is taken; loadAction works the
    // same way.
    const ServicePointer service = requireService();
    Draft draft = co_await service->draft(id);
    co_return draft;
}

QCoro::Task<ActionProposal> AppModel::loadAction(QUuid id)
{
    const ServicePointer service = requireService();
    ActionProposal action = co_await service->action(id);
    co_return action;
}

QCoro::Task<Entity> AppModel::acceptDraft(QUuid id, DraftEdits edits, QString note)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    std::optional<DraftEdits> changes = std::move(edits);
    AcceptedDraft accepted = co_await service->acceptDraft(id, std::move(changes), std::move(note));
    if (!guard)
        throw TakenThenSuperseded();
    raiseDraftsRevision();
    // The entry in the answer is stored at once, while the refreshes that follow are not awaited.
    // The entry is moved out only in the return, after this use.
    storeLatest(accepted.entity);
    refreshInbox();
    reloadEntities(false);
    refreshCoverage();
    co_return std::move(accepted.entity);
}

// Dismissing changes no entry, so unlike acceptDraft this leaves the entities and the coverage
// alone.
QCoro::Task<> AppModel::dismissDraft(QUuid id, QString note)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->dismissDraft(id, std::move(note));
    if (!guard)
        throw TakenThenSuperseded();
    raiseDraftsRevision();
    refreshInbox();
}

QCoro::Task<> AppModel::dismissAction(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->dismissAction(id);
    if (!guard)
        throw TakenThenSuperseded();
    // Clears the selection only if it still points at the dismissed proposal; one the user picked
    // during the await stays.
    if (m_selectedActionID == id)
        setSelectedActionID(std::nullopt);
    refreshActions();
}

// Turns a draft into what the editor opens with and saves nothing. A draft whose type key is
// unknown to the model ends in notFound, before any request is made.
QCoro::Task<AppModel::DraftToEdit> AppModel::loadReviewDraftForEditing(Draft draft)
{
    std::optional<EntityType> type = entityType(draft.typeKey);
    if (!type)
        throw WenloError::notFound();
    const std::optional<QUuid> target = draft.targetEntityID();
    if (!target) {
        // A new entry: start blank for the type, then take what the draft proposes.
        const Account *account = m_phase.account();
        EntityDraft blank = EntityDraft::forType(*type, account ? account->clearance : Sensitivity::internal);
        blank.title = draft.title;
        blank.sensitivity = draft.sensitivity;
        blank.fields = draft.fields;
        blank.sources = draft.sources;
        co_return DraftToEdit {std::move(*type), std::move(blank)};
    }

    // The draft's changes are laid over the entry as loaded now, and the entry keeps its own title
    // unless the draft changes it.
    const Entity entity = co_await loadEntity(*target);
    EntityDraft edited = EntityDraft::forEntity(entity, draft.resultingFields(entity.fields));
    if (draft.changesTitle)
        edited.title = draft.title;
    // A draft never lowers who may see an entry.
    edited.sensitivity = std::max(entity.sensitivity, draft.sensitivity);
    // The draft's sources replace whatever forEntity has set; the two lists are not merged.
    edited.sources = draft.sources;
    co_return DraftToEdit {std::move(*type), std::move(edited)};
}

// --- What waits, and where ---

qint64 AppModel::pendingVersionCount() const
{
    // The start value is a qint64 because its type decides the type of the running sum. Types with
    // 2, 0 and 3 pending give 5.
    return std::accumulate(m_coverage.cbegin(), m_coverage.cend(), qint64(0),
                           [](qint64 sum, const TypeCoverage &type) { return sum + type.pending; });
}

// Adds match groups and graph proposals: 3 groups and 4 proposals count as 7.
qint64 AppModel::matchesWaiting() const
{
    return m_matchGroupsWaiting + m_graphProposals.size();
}

// The limit itself counts as many: 199 proposals give false, 200 give true. Only the wording of
// waitingSentence uses this; the counts stay as they are.
bool AppModel::hasManyGraphProposals() const
{
    return m_graphProposals.size() >= 200;
}

qint64 AppModel::pendingVersionsForRole() const
{
    // Only admins and owners approve versions; for others they do not wait.
    return hasAdminRole() ? pendingVersionCount() : 0;
}

QString AppModel::waitingSentence() const
{
    // Each action proposal is an e-mail waiting to be saved as a draft.
    return TodayDigest::waitingSentence(m_inbox.size(), m_openQuestions.size(), m_actions.size(), matchesWaiting(),
                                        hasManyGraphProposals(), pendingVersionsForRole());
}

// Adds the same five amounts that waitingSentence is given, so a new kind of waiting item belongs
// in both. With 2 drafts, 1 action, 3 questions, 4 matches and 5 pending versions an admin sees
// 15, an editor 10.
qint64 AppModel::waitingCount() const
{
    return m_inbox.size() + m_actions.size() + m_openQuestions.size() + matchesWaiting() + pendingVersionsForRole();
}

QList<ReviewTab> AppModel::reviewTabs() const
{
    // An optional tab that is open stays listed after its last item is gone, so the selection does
    // not lose its tab while the user is on it.
    const auto shows = [this](ReviewTab tab) { return m_selection == SidebarItem::review(tab); };
    QList<ReviewTab> tabs {ReviewTab::drafts};
    if (!m_actions.isEmpty() || shows(ReviewTab::actions))
        tabs.append(ReviewTab::actions);
    tabs.append(ReviewTab::questions);
    // The role is tested first and applies even to an open tab: selecting it does not bring it
    // back for someone who may not edit. The changes tab does the same with the admin role.
    if (canEdit() && (matchesWaiting() >= 1 || shows(ReviewTab::matches)))
        tabs.append(ReviewTab::matches);
    if (hasAdminRole() && (pendingVersionCount() >= 1 || shows(ReviewTab::changes)))
        tabs.append(ReviewTab::changes);
    return tabs;
}

void AppModel::openReview(std::optional<ReviewTab> tab)
{
    // Without a given tab the first one with something waiting is opened, in the order of
    // reviewTabs. With no drafts or actions but 2 questions, that is the questions tab; with
    // nothing waiting it is drafts. A tab the caller names is opened even when empty.
    if (!tab) {
        if (!m_inbox.isEmpty())
            tab = ReviewTab::drafts;
        else if (!m_actions.isEmpty())
            tab = ReviewTab::actions;
        else if (!m_openQuestions.isEmpty())
            tab = ReviewTab::questions;
        else if (matchesWaiting() > 0)
            tab = ReviewTab::matches;
        else if (pendingVersionsForRole() > 0)
            tab = ReviewTab::changes;
        else
            tab = ReviewTab::drafts;
    }
    setSelection(SidebarItem::review(*tab));
}

} // namespace wenlo
