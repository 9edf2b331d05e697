/*
 * Compares and hashes header fields so that equal lists feed equal input to the hasher, and writes
 * an Accept entry's text.
 */
#include "Conformance.h"

namespace wenlo::Wire {

bool operator==(const HeaderFields &a, const HeaderFields &b)
{
    if (a.fields.size() != b.fields.size())
        return false;
    for (qsizetype i = 0; i < a.fields.size(); ++i) {
        const auto &[name, value] = a.fields.at(i);
        const auto &[otherName, otherValue] = b.fields.at(i);
        if (name.compare(otherName, Qt::CaseInsensitive) != 0 || value != otherValue)
            return false;
    }
    return true;
}

void Coding<HeaderFields>::hash(Hasher &hasher, const HeaderFields &value)
{
    hasher.feed(qint64(value.fields.size()));
    for (const auto &[name, fieldValue] : value.fields) {
        // Equality ignores the case of names, so they are lowered here; otherwise "ETag" and
        // "etag" would be equal yet hash apart. Values keep their case.
        hasher.feed(QString::fromLatin1(name.toLower()));
        hasher.feed(QString::fromLatin1(fieldValue));
    }
}

QString AcceptHeaderEntry::text() const
{
    if (quality >= 1.0)
        return contentType.rawValue();
    return QStringLiteral("%1; q=%2").arg(contentType.rawValue(), QString::number(quality, 'f', 3));
}

} // namespace wenlo::Wire
