#pragma once

// Starting a guided talk in the conversation screen's conversation, as the
// empty pages and the setup checklist do.

#include <QString>

namespace wenlo {

class AppModel;
class ConversationModel;

// A fresh conversation when the current one has items (the pending
// attachments dropped), then `prompt` sent with `shown` in the transcript,
// then the conversation screen. Does nothing while a reply runs.
void startGuidedTalk(AppModel &app, ConversationModel &conversation, const QString &prompt, const QString &shown);

} // namespace wenlo
