#pragma once

// The setup checklist a new workspace walks through in its first days: its
// steps, the facts each step's state follows from, the per-workspace keys
// that remember it, and the reading of a typed website address.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo::Setup {

enum class Step { ai, knowledge, tools, routines, team, aiTools };

constexpr auto enumTable(Step)
{
    using S = Step;
    return std::array {EnumName {S::ai, QStringView(u"ai")}, EnumName {S::knowledge, QStringView(u"knowledge")},
                       EnumName {S::tools, QStringView(u"tools")}, EnumName {S::routines, QStringView(u"routines")},
                       EnumName {S::team, QStringView(u"team")}, EnumName {S::aiTools, QStringView(u"aiTools")}};
}

// What the checklist screen reads from the application state.
struct Facts {
    bool claudeCodeAllowed = false;
    bool aiToolConnected = false;
    bool hasKnowledge = false;
    bool toolsConnected = false;
    bool routinesRun = false;
    bool othersInvited = false;
    bool managesTools = false;

    bool operator==(const Facts &) const = default;
};

inline size_t qHash(const Facts &f, size_t seed = 0)
{
    return hashAll(seed, f.claudeCodeAllowed, f.aiToolConnected, f.hasKnowledge, f.toolsConnected, f.routinesRun,
                   f.othersInvited, f.managesTools);
}

struct Item {
    Step step = Step::ai;
    bool done = false;

    QString id() const { return wireString(step); }

    bool operator==(const Item &) const = default;
};

inline size_t qHash(const Item &i, size_t seed = 0)
{
    return hashAll(seed, i.step, i.done);
}

// Every step in order; tools only for those who manage them.
QList<Item> items(const Facts &facts);
std::optional<Step> nextStep(const QList<Item> &items);
// More than three items done.
bool mostlyDone(const QList<Item> &items);

// "setup.hidden.", "setup.website." and "setup.checked." with the
// workspace's id in lower case.
QString hiddenKey(const QUuid &workspaceID);
QString websiteKey(const QUuid &workspaceID);
QString checkedKey(const QUuid &workspaceID);

// A typed website address: trimmed, https:// added when no scheme is
// given, http or https, with a host that has an inner dot; none otherwise.
std::optional<QUrl> websiteURL(const QString &typed);

// The localised prompt that asks an AI app to draft the first knowledge.
QString firstKnowledgePrompt(const std::optional<QUrl> &website);

} // namespace wenlo::Setup
