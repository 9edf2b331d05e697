/*
 * Builds the empty page of an entry type and wires up to two buttons: one starts a guided talk
 * through the consent gate, the other asks the app model for a new-entry editor. Both appear only
 * when the user can edit, and the talk also needs the conversation and Claude models. The talk
 * button follows the conversation's status, so it is disabled while nothing can be sent.
 */
#include "TopicInvitation.h"

#include "Common/AppText.h"
#include "Common/BrandViews.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Guidance/Navigation.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QPushButton>

namespace wenlo {

// The base reads `type` before m_type takes it over by move, because bases are initialised ahead
// of members.
TopicInvitation::TopicInvitation(Environment environment, EntityType type, QWidget *parent)
    : SpotState(spotFor(type), type.pluralName, type.summary.isEmpty() ? AppText::tr("Nothing here yet.") : type.summary,
          parent)
    , m_env(std::move(environment))
    , m_type(std::move(type))
{
    setObjectName(QStringLiteral("topicInvitation"));
    setWindowTitle(m_type.pluralName);
    // Edit rights are read once, here. Without them the page has text only and m_workItOut stays
    // null.
    if (!m_env.app->canEdit())
        return;
    if (m_env.conversation && m_env.claude) {
        auto *work = new AccentButton(QStringLiteral("  ") + AppText::tr("Work it out with Wenlo") + QStringLiteral("  "));
        work->setObjectName(QStringLiteral("workItOut"));
        work->setAccessibleName(AppText::tr("Work it out with Wenlo"));
        connect(work, &QPushButton::clicked, this, &TopicInvitation::workItOut);
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &TopicInvitation::updateSending);
        m_workItOut = work;
        addAction(work);
        // statusChanged reports later changes only, so the first state is set by hand, once
        // m_workItOut is assigned.
        updateSending();
    }
    auto *write = new QPushButton(AppText::tr("Write it yourself"));
    write->setObjectName(QStringLiteral("writeItYourself"));
    write->setMinimumHeight(30);
    connect(write, &QPushButton::clicked, this, &TopicInvitation::writeItYourself);
    addAction(write);
}

// Market and custom types share the general welcome spot.
Spot TopicInvitation::spotFor(const EntityType &type)
{
    switch (typeGroupOf(type)) {
    case TypeGroup::goals: return Spot::flow;
    case TypeGroup::identity: return Spot::shelter;
    case TypeGroup::organization: return Spot::questions;
    case TypeGroup::market:
    case TypeGroup::custom: break;
    }
    return Spot::welcome;
}

// Initiatives have their own next-steps prompt; any other key gets the interview built from its
// type.
std::pair<QString, QString> TopicInvitation::talkFor(const EntityType &type)
{
    if (type.key == u"initiative")
        return {Initiatives::nextStepsPrompt(), Initiatives::nextStepsTitle()};
    return {interviewPrompt(type), interviewTitle(type)};
}

void TopicInvitation::updateSending()
{
    if (!m_workItOut)
        return;
    const bool canSend = m_env.conversation->canSend();
    m_workItOut->setEnabled(canSend);
    m_workItOut->setToolTip(canSend ? AppText::tr("Wenlo asks you a few questions and drafts it for you to review")
                                    : AppText::tr("Wenlo is still replying"));
}

void TopicInvitation::workItOut()
{
    // The models outlive the page: the talk starts even if the user has moved
    // on by the time the consent is given, unless to another workspace.
    const auto [prompt, shown] = talkFor(m_type);
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

void TopicInvitation::writeItYourself()
{
    m_env.app->setEditorRequest(EditorRequest::new_(m_type.key));
}

} // namespace wenlo
