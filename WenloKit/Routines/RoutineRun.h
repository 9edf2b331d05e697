#pragma once

// One run of a routine, as the server lists it. The routine runner builds on it.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

struct RoutineRun {
    enum class Reason { schedule, condition, event, manual };
    enum class Status { queued, running, done, failed, skipped };

    QUuid id;
    QUuid routineID;
    QString title;
    Reason reason = Reason::manual;
    QStringList subjects;
    Status status = Status::queued;
    QString summary;
    QString error;
    std::optional<QDateTime> finishedAt;
    QDateTime createdAt;

    bool operator==(const RoutineRun &) const = default;
};

constexpr auto enumTable(RoutineRun::Reason)
{
    using R = RoutineRun::Reason;
    return std::array {EnumName {R::schedule, QStringView(u"schedule")}, EnumName {R::condition, QStringView(u"condition")},
                       EnumName {R::event, QStringView(u"event")}, EnumName {R::manual, QStringView(u"manual")}};
}

constexpr auto enumTable(RoutineRun::Status)
{
    using S = RoutineRun::Status;
    return std::array {EnumName {S::queued, QStringView(u"queued")}, EnumName {S::running, QStringView(u"running")},
                       EnumName {S::done, QStringView(u"done")}, EnumName {S::failed, QStringView(u"failed")},
                       EnumName {S::skipped, QStringView(u"skipped")}};
}

inline size_t qHash(const RoutineRun &r, size_t seed = 0)
{
    return hashAll(seed, r.id, r.routineID, r.title, r.reason, r.subjects, r.status, r.summary, r.error, r.finishedAt,
                   r.createdAt);
}

// A run that this machine has claimed from the server, with the prompt the
// server prepared for it.
struct ClaimedRoutineRun {
    RoutineRun run;
    QString prompt;

    bool operator==(const ClaimedRoutineRun &) const = default;
};

inline size_t qHash(const ClaimedRoutineRun &c, size_t seed = 0)
{
    return hashAll(seed, c.run, c.prompt);
}

// The providers whose keys a workspace can set for routines that the server
// runs itself. The wire name is also the path of the per-provider key calls.
enum class AIProvider { anthropic, openrouter, openai };

constexpr auto enumTable(AIProvider)
{
    using P = AIProvider;
    return std::array {EnumName {P::anthropic, QStringView(u"anthropic")},
                       EnumName {P::openrouter, QStringView(u"openrouter")},
                       EnumName {P::openai, QStringView(u"openai")}};
}

// The name shown in the settings; not translated.
QString aiProviderLabel(AIProvider provider);
// The model used with the provider's key when the user leaves it empty.
QString aiProviderDefaultModel(AIProvider provider);
// The greyed text of the empty key field: the provider's key prefix and "…".
QString aiProviderKeyPlaceholder(AIProvider provider);
// What the provider keeps of the data sent to it; none for Anthropic.
std::optional<QString> aiProviderPrivacyNote(AIProvider provider);

// A workspace's key for one provider; the key itself never reaches us.
struct AIKey {
    AIProvider provider = AIProvider::anthropic;
    QString keyHint;
    QString model;
    bool inUse = false;

    bool operator==(const AIKey &) const = default;
};

inline size_t qHash(const AIKey &k, size_t seed = 0)
{
    return hashAll(seed, k.provider, k.keyHint, k.model, k.inUse);
}

// The workspace's settings for routines run on the server.
struct ServerRuns {
    bool keySet = false;
    QString keyHint;
    bool youAllow = false;
    QList<AIKey> keys;

    // The first key in use, if any.
    std::optional<AIKey> activeKey() const;
    bool isOn() const { return keySet && youAllow; }

    // Routines run on this machine when background routines are on and
    // Claude Code may be used; otherwise only the server can run them.
    static bool routinesCanRun(bool backgroundRoutines, bool claudeCodeAllowed,
                               const std::optional<ServerRuns> &serverRuns);

    bool operator==(const ServerRuns &) const = default;
};

inline size_t qHash(const ServerRuns &r, size_t seed = 0)
{
    return hashAll(seed, r.keySet, r.keyHint, r.youAllow, r.keys);
}

} // namespace wenlo
