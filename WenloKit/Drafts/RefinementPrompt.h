#pragma once

// The first message to the assistant when the user talks a Review draft
// through before accepting it. Fixed English, never translated; only the
// number format follows the current locale.

#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Drafts/Draft.h"

#include <QString>

#include <optional>

namespace wenlo {

// `type` is the draft's entry type when the workspace has one with its key;
// `currentTitle` the entry's title as loaded; `note` what the user wrote,
// absent when they only asked to talk it through.
QString draftRefinementPrompt(const Draft &draft, const std::optional<EntityType> &type,
    const std::optional<QString> &currentTitle, const std::optional<QString> &note);

// A field value as plain text: texts as stored, numbers in the current
// locale, lists and examples as "- " lines.
QString fieldValuePromptText(const FieldValue &value);

// The closing request for a note the user wrote; an empty note points to the
// attachments.
QString draftRefinementOpening(const QString &note);

} // namespace wenlo
