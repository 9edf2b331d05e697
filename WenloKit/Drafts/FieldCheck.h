#pragma once

// The checks run on an entry draft before it is saved, so that a person sees
// what to fix beside each field instead of a refusal from the server.

#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Drafts/EntityDraft.h"
#include "WenloKit/Drafts/FieldIssue.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace wenlo {

// EntityType.validate: the issues of a draft of that type, empty when it
// passes: a blank title first, then link, e-mail and phone values that do not
// read as such, in the type's field order. Empty values are not an error.
QList<FieldIssue> entityTypeValidate(const EntityType &type, const EntityDraft &draft);

// A phone number without spaces, no-break spaces, "-", "(", ")" and ".", with
// a leading "00" written as "+".
QString normalizedPhoneNumber(QStringView text);

} // namespace wenlo
