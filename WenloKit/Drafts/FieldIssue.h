#pragma once

// One problem with one field of what was sent or edited.

#include "WenloKit/Support/Hashing.h"

#include <QString>

namespace wenlo {

struct FieldIssue {
    QString field;   // the field's key, or "title" for an entry's title
    QString message; // ready to show

    bool operator==(const FieldIssue &) const = default;
};

inline size_t qHash(const FieldIssue &issue, size_t seed = 0)
{
    return hashAll(seed, issue.field, issue.message);
}

} // namespace wenlo
