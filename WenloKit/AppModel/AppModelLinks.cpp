// Entry and object links in answers: the conversation inspector beside a
// conversation, and revealing the linked thing in the library elsewhere.

#include "AppModel.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

// Picks the one item to show by a fixed rank: question, cited entry, cited object, then draft. A
// selected question that is no longer in the loaded list doesn't end the search: with that ID and
// a selected draft, the draft is returned.
std::optional<ConversationInspectorItem> AppModel::inspectorItem() const
{
    if (m_selectedQuestionID) {
        for (const OpenQuestion &question : m_openQuestions) {
            if (question.id == *m_selectedQuestionID)
                return ConversationInspectorItem::question(question);
        }
    }
    if (m_citedEntityID)
        return ConversationInspectorItem::entry(*m_citedEntityID);
    if (m_citedObjectID)
        return ConversationInspectorItem::object(*m_citedObjectID);
    if (m_selectedDraftID)
        return ConversationInspectorItem::draft(*m_selectedDraftID);
    return std::nullopt;
}

void AppModel::closeInspector()
{
    setSelectedDraftID(std::nullopt);
    setCitedEntityID(std::nullopt);
    setCitedObjectID(std::nullopt);
    setSelectedQuestionID(std::nullopt);
}

bool AppModel::showsConversation() const
{
    return m_selection && m_selection->itemCase() == SidebarItem::Case::conversation;
}

void AppModel::openEntryLink(QUuid id)
{
    if (!showsConversation()) {
        runDetached(revealEntity(id));
        return;
    }
    // The question ranks above a cited entry in inspectorItem, so leaving it set would keep the
    // linked entry hidden.
    setSelectedQuestionID(std::nullopt);
    setSelectedDraftID(std::nullopt);
    setCitedObjectID(std::nullopt);
    setCitedEntityID(id);
}

void AppModel::openObjectLink(QUuid id)
{
    if (!showsConversation()) {
        runDetached(revealObject(id));
        return;
    }
    setSelectedQuestionID(std::nullopt);
    setSelectedDraftID(std::nullopt);
    setCitedObjectID(id);
}

QCoro::Task<> AppModel::revealEntity(QUuid id)
{
    const StateGuard guard = stateGuard();
    std::optional<Entity> entity;
    try {
        Entity loaded = co_await loadEntity(id);
        entity = std::move(loaded);
    } catch (const Superseded &) {
        // The state this load belonged to is gone, so it ends without a message.
        co_return;
    } catch (const std::exception &) {
        // Not found, refused, unreachable or signed out: one message for all.
    }
    // Checked before the message as well as the selection: a reset during the load must not put an
    // error or a selection into the new state.
    if (!guard)
        co_return;
    if (!entity) {
        setActionError(KitText::tr(
            "That entry isn't available. It may have been archived, or you may not have access to it."));
        co_return;
    }
    // The link carries only an ID, so the list to open comes from the loaded entry's type.
    setSelection(SidebarItem::type(entity->typeKey));
    setSelectedEntityID(entity->id);
}

QCoro::Task<> AppModel::revealObject(QUuid id)
{
    const StateGuard guard = stateGuard();
    std::optional<BusinessObject> object;
    try {
        BusinessObject loaded = co_await loadObject(id);
        object = std::move(loaded);
    } catch (const std::exception &) {
    }
    // A failed load also gets here, with the object still empty, and is reported only if the state
    // is still the same.
    if (!guard)
        co_return;
    if (!object) {
        setActionError(KitText::tr(
            "That isn't available. It may have been merged or deleted, or you may not have access to it."));
        co_return;
    }
    openObject(object->id, object->typeKey);
}

QCoro::Task<BusinessObject> AppModel::loadObject(QUuid id)
{
    // Failures go on to the caller, which also has to check its own guard after the wait.
    const ServicePointer service = requireService();
    BusinessObject object = co_await service->object(id);
    co_return object;
}

void AppModel::openObject(QUuid id, QString typeKey)
{
    SidebarItem list = SidebarItem::objects(std::move(typeKey));
    // Within the same list the search text stays. For another list, or with nothing selected, it
    // is cleared first, so the new list isn't filtered by the old text.
    if (m_selection != list) {
        setObjectSearch(QString());
        setSelection(std::move(list));
    }
    setSelectedObjectID(id);
}

} // namespace wenlo
