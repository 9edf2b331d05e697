#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace wenlo {

// User-perceived characters (grapheme clusters), not UTF-16 code units.
qsizetype characterCount(QStringView text);

// The first `count` user-perceived characters.
QString leftCharacters(const QString &text, qsizetype count);

// The first letter of each word in upper case, the others in lower case. A
// word is a run of letters, marks and digits; case mapping follows Unicode,
// never the process locale.
QString capitalizedWords(const QString &text);

// Removes white space and line breaks from both ends (Unicode's definition).
inline QString trimmed(const QString &text) { return text.trimmed(); }

// Removes only spaces and tabs from both ends.
QString trimmedSpacesAndTabs(QStringView text);

// A UUID as 36 characters, 8-4-4-4-12, in the case that each use asks for.
QString uuidUpper(const QUuid &id);
QString uuidLower(const QUuid &id);

// An exception's what(): the message as UTF-8, kept in `storage` so the
// pointer stays valid; when building the message fails, the text built
// before stays.
template <typename Message>
const char *cachedUtf8(QByteArray &storage, Message &&message) noexcept
{
    try {
        QByteArray text = message().toUtf8();
        if (text != storage)
            storage = std::move(text);
    } catch (...) {
    }
    return storage.constData();
}

// Reads exactly the 36-character 8-4-4-4-12 form, either case, no braces.
std::optional<QUuid> parseUuid(QStringView text);

} // namespace wenlo
