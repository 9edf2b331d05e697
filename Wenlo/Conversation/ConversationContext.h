#pragma once

// What the views inside a transcript read: the application model, the
// conversation whose transcript holds them, the one link opener, and the
// action a surrounding draft review installs for draft cards.

#include <QUuid>

#include <functional>

namespace wenlo {

class AppModel;
class ConversationModel;
class LinkOpener;

struct ConversationContext {
    AppModel *app = nullptr;
    ConversationModel *conversation = nullptr;
    LinkOpener *links = nullptr;
    // Installed by a draft review around the transcript; none elsewhere.
    std::function<void(QUuid)> openDraft;
};

} // namespace wenlo
