#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace wenlo {

// The date coding of every date-time on the wire. Writes one form, in UTC
// with milliseconds ("2024-03-01T12:00:00.000Z"); reads that form, with any
// number of fraction digits from one to nine, and the same without the
// fraction. Nothing else: no bare date, no missing or other zone, no number.
// Stateless.
struct FlexibleDateTranscoder
{
    static QString encode(const QDateTime &date);
    // Throws Wire::DecodingError (data corrupted) for any other text.
    static QDateTime decode(QStringView text);
    // The same without throwing: nothing for any other text.
    static std::optional<QDateTime> tryDecode(QStringView text);
};

// The client's date coding is also known by this shorter name.
using FlexibleDateCoder = FlexibleDateTranscoder;

} // namespace wenlo
