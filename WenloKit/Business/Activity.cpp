/*
 * Turns audit events into short sentences and finds where a click on one leads. sentence() hands
 * the event's action and target kind to verbs(), which looks the action up in a fixed table and
 * otherwise builds a phrase from the action's last word and noun(). What comes back holds a
 * wording with and one without the target, and sentence() picks between them by the event's title.
 * destination() uses neither table and goes by the target kind alone. The tables hold source
 * strings, which are translated at each lookup.
 */
#include "Activity.h"

#include "WenloKit/Support/Localization.h"

#include <QStringList>

namespace wenlo {

namespace {

// The audit-event kinds as the server writes them. withTarget is null for
// kinds whose sentence never names the target.
struct KindVerbs
{
    // Compared whole, so "connection.sync" does not also catch "connection.sync_failed".
    QStringView kind;
    const char *withTarget;
    const char *withoutTarget;
};

// QT_TRANSLATE_NOOP only marks a string for the translation tools and leaves the literal as it is,
// which keeps the table constexpr; verbs() translates the row it finds. The first phrase must read
// on into a quoted title, as in "signed in on" followed by the title, while the second must stand
// as a whole. The second may not be null, because verbs() translates it for every row it matches.
// The kinds are all different, so the order of the rows does not matter.
constexpr KindVerbs kindVerbs[] = {
    { u"entity.create", QT_TRANSLATE_NOOP("WenloKit", "created"), QT_TRANSLATE_NOOP("WenloKit", "created an entry") },
    { u"entity.update", QT_TRANSLATE_NOOP("WenloKit", "changed the details of"),
        QT_TRANSLATE_NOOP("WenloKit", "changed the details of an entry") },
    { u"entity.change_type", QT_TRANSLATE_NOOP("WenloKit", "changed the kind of"),
        QT_TRANSLATE_NOOP("WenloKit", "changed the kind of an entry") },
    { u"entity.verify", QT_TRANSLATE_NOOP("WenloKit", "marked as up to date"),
        QT_TRANSLATE_NOOP("WenloKit", "marked an entry as up to date") },
    { u"entity.version.propose", QT_TRANSLATE_NOOP("WenloKit", "proposed a new version of"),
        QT_TRANSLATE_NOOP("WenloKit", "proposed a new version of an entry") },
    { u"entity.version.approve", QT_TRANSLATE_NOOP("WenloKit", "approved a new version of"),
        QT_TRANSLATE_NOOP("WenloKit", "approved a new version of an entry") },
    { u"entity.version.reject", QT_TRANSLATE_NOOP("WenloKit", "turned down a new version of"),
        QT_TRANSLATE_NOOP("WenloKit", "turned down a new version of an entry") },
    { u"draft.propose", QT_TRANSLATE_NOOP("WenloKit", "drafted"), QT_TRANSLATE_NOOP("WenloKit", "proposed a draft") },
    { u"draft.accept", QT_TRANSLATE_NOOP("WenloKit", "accepted the draft"),
        QT_TRANSLATE_NOOP("WenloKit", "accepted a draft") },
    { u"draft.dismiss", QT_TRANSLATE_NOOP("WenloKit", "dismissed the draft"),
        QT_TRANSLATE_NOOP("WenloKit", "dismissed a draft") },
    { u"draft.supersede", QT_TRANSLATE_NOOP("WenloKit", "replaced the draft"),
        QT_TRANSLATE_NOOP("WenloKit", "replaced a draft") },
    { u"question.create", QT_TRANSLATE_NOOP("WenloKit", "asked"), QT_TRANSLATE_NOOP("WenloKit", "asked a question") },
    { u"question.update", QT_TRANSLATE_NOOP("WenloKit", "updated the question"),
        QT_TRANSLATE_NOOP("WenloKit", "updated a question") },
    { u"conversation.create", QT_TRANSLATE_NOOP("WenloKit", "started the conversation"),
        QT_TRANSLATE_NOOP("WenloKit", "started a conversation") },
    { u"conversation.delete", nullptr, QT_TRANSLATE_NOOP("WenloKit", "deleted a conversation") },
    { u"document.review", QT_TRANSLATE_NOOP("WenloKit", "went through"),
        QT_TRANSLATE_NOOP("WenloKit", "went through a document") },
    { u"connection.create", QT_TRANSLATE_NOOP("WenloKit", "connected"),
        QT_TRANSLATE_NOOP("WenloKit", "connected a tool") },
    { u"connection.update", QT_TRANSLATE_NOOP("WenloKit", "changed the settings for"),
        QT_TRANSLATE_NOOP("WenloKit", "changed a tool's settings") },
    { u"connection.delete", QT_TRANSLATE_NOOP("WenloKit", "disconnected"),
        QT_TRANSLATE_NOOP("WenloKit", "disconnected a tool") },
    { u"connection.signed_in", QT_TRANSLATE_NOOP("WenloKit", "signed in to"),
        QT_TRANSLATE_NOOP("WenloKit", "signed in to a tool") },
    { u"connection.credentials_set", QT_TRANSLATE_NOOP("WenloKit", "updated the sign-in for"),
        QT_TRANSLATE_NOOP("WenloKit", "updated a tool's sign-in") },
    { u"connection.sync", QT_TRANSLATE_NOOP("WenloKit", "synced"), QT_TRANSLATE_NOOP("WenloKit", "synced a tool") },
    { u"connection.sync_failed", QT_TRANSLATE_NOOP("WenloKit", "couldn't sync"),
        QT_TRANSLATE_NOOP("WenloKit", "couldn't sync a tool") },
    { u"connection.sync_requested", QT_TRANSLATE_NOOP("WenloKit", "asked to sync"),
        QT_TRANSLATE_NOOP("WenloKit", "asked a tool to sync") },
    { u"stream.resync_requested", QT_TRANSLATE_NOOP("WenloKit", "asked to sync"),
        QT_TRANSLATE_NOOP("WenloKit", "asked a tool to sync") },
    { u"mapping.set", QT_TRANSLATE_NOOP("WenloKit", "changed what Wenlo takes from"),
        QT_TRANSLATE_NOOP("WenloKit", "changed what Wenlo takes from a tool") },
    { u"records.push", QT_TRANSLATE_NOOP("WenloKit", "sent records to"),
        QT_TRANSLATE_NOOP("WenloKit", "sent records to a tool") },
    { u"mail.draft_create", nullptr, QT_TRANSLATE_NOOP("WenloKit", "saved an email draft") },
    { u"mail.draft_update", nullptr, QT_TRANSLATE_NOOP("WenloKit", "updated an email draft") },
    { u"api_key.create", QT_TRANSLATE_NOOP("WenloKit", "made the key"), QT_TRANSLATE_NOOP("WenloKit", "made a key") },
    { u"api_key.revoke", QT_TRANSLATE_NOOP("WenloKit", "revoked the key"),
        QT_TRANSLATE_NOOP("WenloKit", "revoked a key") },
    { u"session.create", QT_TRANSLATE_NOOP("WenloKit", "signed in on"), QT_TRANSLATE_NOOP("WenloKit", "signed in") },
    { u"session.end", QT_TRANSLATE_NOOP("WenloKit", "signed out on"), QT_TRANSLATE_NOOP("WenloKit", "signed out") },
    { u"session.switch", QT_TRANSLATE_NOOP("WenloKit", "switched workspace on"),
        QT_TRANSLATE_NOOP("WenloKit", "switched workspace") },
    { u"invite.create", QT_TRANSLATE_NOOP("WenloKit", "invited"), QT_TRANSLATE_NOOP("WenloKit", "invited someone") },
    { u"invite.revoke", QT_TRANSLATE_NOOP("WenloKit", "withdrew the invitation for"),
        QT_TRANSLATE_NOOP("WenloKit", "withdrew an invitation") },
    { u"member.remove", QT_TRANSLATE_NOOP("WenloKit", "removed"), QT_TRANSLATE_NOOP("WenloKit", "removed a member") },
    { u"member.server_runs_allow", nullptr, QT_TRANSLATE_NOOP("WenloKit", "let routines run on the server") },
    { u"member.server_runs_stop", nullptr, QT_TRANSLATE_NOOP("WenloKit", "stopped routines running on the server") },
    { u"workspace.create", nullptr, QT_TRANSLATE_NOOP("WenloKit", "created the workspace") },
    { u"workspace.update", nullptr, QT_TRANSLATE_NOOP("WenloKit", "changed the workspace settings") },
    { u"workspace.ai_key_set", nullptr, QT_TRANSLATE_NOOP("WenloKit", "changed the workspace's AI keys") },
    { u"workspace.ai_key_remove", nullptr, QT_TRANSLATE_NOOP("WenloKit", "removed one of the workspace's AI keys") },
    { u"object.merge", QT_TRANSLATE_NOOP("WenloKit", "merged"), QT_TRANSLATE_NOOP("WenloKit", "merged two records") },
    { u"object.merge_undone", QT_TRANSLATE_NOOP("WenloKit", "undid the merge of"),
        QT_TRANSLATE_NOOP("WenloKit", "undid a merge") },
    { u"object.split", QT_TRANSLATE_NOOP("WenloKit", "split"), QT_TRANSLATE_NOOP("WenloKit", "split a record") },
    { u"relation.add", nullptr, QT_TRANSLATE_NOOP("WenloKit", "linked two records") },
    { u"relation.end", nullptr, QT_TRANSLATE_NOOP("WenloKit", "ended a link between records") },
    { u"canon.link_object", QT_TRANSLATE_NOOP("WenloKit", "linked a record to"),
        QT_TRANSLATE_NOOP("WenloKit", "linked a record to an entry") },
    { u"canon.unlink_object", QT_TRANSLATE_NOOP("WenloKit", "unlinked a record from"),
        QT_TRANSLATE_NOOP("WenloKit", "unlinked a record from an entry") },
    { u"proposal.reject", nullptr, QT_TRANSLATE_NOOP("WenloKit", "turned down a suggested link") },
    { u"action.propose", nullptr, QT_TRANSLATE_NOOP("WenloKit", "proposed an action") },
    { u"action.execute", nullptr, QT_TRANSLATE_NOOP("WenloKit", "carried out an action") },
    { u"action.dismiss", nullptr, QT_TRANSLATE_NOOP("WenloKit", "dismissed an action") },
    { u"action.fail", nullptr, QT_TRANSLATE_NOOP("WenloKit", "couldn't carry out an action") },
    { u"routine.run_queue", QT_TRANSLATE_NOOP("WenloKit", "queued the routine"),
        QT_TRANSLATE_NOOP("WenloKit", "queued a routine") },
    { u"routine.run_claim", QT_TRANSLATE_NOOP("WenloKit", "started the routine"),
        QT_TRANSLATE_NOOP("WenloKit", "started a routine") },
    { u"routine.run_finish", QT_TRANSLATE_NOOP("WenloKit", "finished the routine"),
        QT_TRANSLATE_NOOP("WenloKit", "finished a routine") },
};

// The noun carries its article, since verbs() puts it into brackets as it stands.
struct TargetNoun
{
    QStringView targetKind;
    const char *noun;
};

// A target kind without a row here is worded as "the workspace", so a new kind of target needs a
// row of its own to be named properly.
constexpr TargetNoun targetNouns[] = {
    { u"entity", QT_TRANSLATE_NOOP("WenloKit", "an entry") },
    { u"draft", QT_TRANSLATE_NOOP("WenloKit", "a draft") },
    { u"question", QT_TRANSLATE_NOOP("WenloKit", "a question") },
    { u"connection", QT_TRANSLATE_NOOP("WenloKit", "a tool") },
    { u"conversation", QT_TRANSLATE_NOOP("WenloKit", "a conversation") },
    { u"document", QT_TRANSLATE_NOOP("WenloKit", "a document") },
    { u"object", QT_TRANSLATE_NOOP("WenloKit", "a record") },
    { u"invite", QT_TRANSLATE_NOOP("WenloKit", "an invitation") },
    { u"user", QT_TRANSLATE_NOOP("WenloKit", "a member") },
    { u"api_key", QT_TRANSLATE_NOOP("WenloKit", "a key") },
    { u"routine_run", QT_TRANSLATE_NOOP("WenloKit", "a routine") },
    { u"relation", QT_TRANSLATE_NOOP("WenloKit", "a link") },
};

} // namespace

namespace ActivityLog {

// Neither phrase contains the title itself; the caller appends it after verbWithTarget when
// showsTarget is set.
Verbs verbs(QStringView kind, QStringView targetKind)
{
    for (const auto &row : kindVerbs) {
        if (row.kind != kind)
            continue;
        // Translated before the check below because both results carry it.
        const QString without = KitText::tr(row.withoutTarget);
        // Both fields get the full phrase, so a caller that reads verbWithTarget without looking
        // at showsTarget still has a complete sentence. "conversation.delete" gives "deleted a
        // conversation" twice.
        if (!row.withTarget)
            return Verbs { without, without, false };
        return Verbs { KitText::tr(row.withTarget), without, true };
    }

    // A kind this version does not know: tell it by its last word, untranslated.
    const auto parts = kind.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Empty parts are skipped, so "routine." yields "routine". A kind that is empty or made of
    // dots alone leaves no parts and is used whole, which also keeps last() from being called on
    // an empty list.
    QString word = (parts.isEmpty() ? kind : parts.last()).toString();
    word.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The colon sets the bare word apart from the title that follows, and the noun in brackets
    // stands in when there is no title. "routine.run_start" on a "routine_run" has the last part
    // "run_start", so the phrases are "run start:" and "run start (a routine)".
    return Verbs { word + QLatin1Char(':'), word + QStringLiteral(" (") + noun(targetKind) + QLatin1Char(')'), true };
}

// Matches the whole target kind and translates the noun on each call, so the result follows the
// language in use at that time.
QString noun(QStringView targetKind)
{
    for (const auto &row : targetNouns)
        if (row.targetKind == targetKind)
            return KitText::tr(row.noun);
    // Reached for an empty target kind too, and for "workspace" itself, which has no row.
    return KitText::tr("the workspace");
}

} // namespace ActivityLog

QString ActivitySentence::text() const
{
    // The verb phrase is taken as complete, so nothing is added between the parts but a space.
    QString text = actor + QLatin1Char(' ') + verb;
    // Tests whether a target is set, not whether it has text: a target set to an empty string
    // would leave a trailing space. sentence() sets one only for a title that is not empty.
    if (target)
        text += QLatin1Char(' ') + *target;
    return text;
}

QString ActivityEvent::actorDisplayName() const
{
    // The fallback name is a plain literal and is not translated, unlike the "via" pattern below.
    // An event without a name can still have an actorVia, and then reads "Wenlo via" and that
    // text.
    const QString name = actorName.isEmpty() ? QStringLiteral("Wenlo") : actorName;
    if (actorVia.isEmpty())
        return name;
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a name that contains "%2" would have that text replaced by actorVia.
    return KitText::tr("%1 via %2").arg(name, actorVia);
}

ActivitySentence ActivityEvent::sentence() const
{
    // The target kind matters only for an action missing from the table, where it chooses the noun
    // in brackets.
    const auto phrases = ActivityLog::verbs(action, targetKind);
    // Both conditions are needed: without a title there is nothing to quote, and without
    // showsTarget the phrase is already complete. The quotation marks are part of the translated
    // string, so a language can use its own.
    if (!targetTitle.isEmpty() && phrases.showsTarget)
        return ActivitySentence { actorDisplayName(), phrases.verbWithTarget, KitText::tr("“%1”").arg(targetTitle) };
    // A title is dropped here when the kind never names its target: "mail.draft_create" by Mira
    // with the title "Offer" reads "Mira saved an email draft".
    return ActivitySentence { actorDisplayName(), phrases.verbWithoutTarget, std::nullopt };
}

// The action plays no part, so an event that dismisses a draft leads to that draft just as one
// that accepts it does.
std::optional<ActivityDestination> ActivityEvent::destination() const
{
    // Both are required: an identifier without a title leads nowhere, and this check also guards
    // the dereferences of targetID below.
    if (!targetID || targetTitle.isEmpty())
        return std::nullopt;
    if (targetKind == u"entity")
        return ActivityDestination::entry(*targetID);
    if (targetKind == u"draft")
        return ActivityDestination::draft(*targetID);
    if (targetKind == u"question")
        return ActivityDestination::question(*targetID);
    // Kinds such as "connection" or "object" have a noun in the table above but no case in
    // ActivityDestination, so they end here. A new destination needs a case there and a branch
    // above.
    return std::nullopt;
}

} // namespace wenlo
