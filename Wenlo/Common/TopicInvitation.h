#pragma once

// The page of an entry type that has nothing yet: what the type is for, and
// two ways to fill it, an interview with the assistant or the editor.

#include "Common/EmptyStates.h"
#include "Common/Environment.h"
#include "WenloKit/Domain/EntityType.h"

#include <QPointer>

class QPushButton;

namespace wenlo {

class TopicInvitation : public SpotState
{
    Q_OBJECT
public:
    TopicInvitation(Environment environment, EntityType type, QWidget *parent = nullptr);

    static Spot spotFor(const EntityType &type);
    // The prompt the assistant receives and the text the transcript shows.
    static std::pair<QString, QString> talkFor(const EntityType &type);

    // Through the Claude Code consent gate, then startTalk.
    void workItOut();
    void writeItYourself();

private:
    void updateSending();

    Environment m_env;
    EntityType m_type;
    QPointer<QPushButton> m_workItOut;
};

} // namespace wenlo
