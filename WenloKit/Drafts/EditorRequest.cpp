/*
 * Builds a request's string id and its hash, each by trying the case accessors in turn until one
 * gives a payload.
 */
#include "EditorRequest.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

QString EditorRequest::id() const
{
    if (const auto *request = asNew())
        return QStringLiteral("new-") + request->typeKey.value_or(QString());
    if (const auto *request = asEdit())
        return QStringLiteral("edit-") + uuidUpper(request->entityID);
    if (const auto *request = asDraft())
        return QStringLiteral("draft-") + uuidUpper(request->draftID);
    // With the other three cases ruled out, the payload must be an About, so the pointer is used
    // unchecked.
    const auto *request = asAbout();
    return QStringLiteral("about-") + request->typeKey + QLatin1Char('-') + uuidUpper(request->objectID);
}

size_t qHash(const EditorRequest &r, size_t seed)
{
    // Seeding with the case keeps an edit and a draft of the same UUID from hashing the same
    // input.
    seed = hashAll(seed, int(r.requestCase()));
    if (const auto *request = r.asNew())
        return hashAll(seed, request->typeKey);
    if (const auto *request = r.asEdit())
        return hashAll(seed, request->entityID);
    if (const auto *request = r.asDraft())
        return hashAll(seed, request->draftID);
    const auto *request = r.asAbout();
    return hashAll(seed, request->typeKey, request->title, request->objectID);
}

} // namespace wenlo
