#include "GuidedTalk.h"

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"

namespace wenlo {

void startGuidedTalk(AppModel &app, ConversationModel &conversation, const QString &prompt, const QString &shown)
{
    // The consent prompt may run this long after the button was pressed.
    if (!conversation.canSend())
        return;
    if (!conversation.items().isEmpty())
        conversation.startNew(false);
    conversation.send(prompt, shown);
    app.setSelection(SidebarItem::conversation());
}

} // namespace wenlo
