#pragma once

// Equality and hashing of what operation inputs and outputs hold beside
// their JSON payloads: records without a JSON form of their own, bodies
// held by reference, the record of an undocumented response, content types.
//
// An operation's Output is a Wire::OneOf over one record per documented
// status and Wire::Undocumented last, so two outputs are equal when they are
// in the same case with equal payloads, and hash the case's position first.
// The status records, Inputs, paths and queries are member records:
//
//     struct Created {
//         Headers headers;
//         Body body;
//         static constexpr auto wireMembers() { return std::tuple {&Created::headers, &Created::body}; }
//     };
//
// A member record compares its members in that order and stops at the first
// difference; it feeds the same members, and nothing else, to a hasher. A
// record without members (a 204 status) is `std::tuple {}` and equals every
// value of its type.

#include "Coding.h"

#include <QByteArray>

#include <memory>

namespace wenlo::Wire {

template <class T>
concept MemberRecord = requires { T::wireMembers(); } && !Record<T>;

template <MemberRecord T>
struct Coding<T> {
    static bool equal(const T &a, const T &b)
    {
        return std::apply([&](auto... members) { return (Coding<memberType<decltype(members)>>::equal(a.*members, b.*members) && ...); },
                          T::wireMembers());
    }
    static void hash(Hasher &hasher, const T &value)
    {
        std::apply([&](auto... members) { (Coding<memberType<decltype(members)>>::hash(hasher, value.*members), ...); },
                   T::wireMembers());
    }

private:
    template <class Pointer>
    using memberType = std::remove_cvref_t<decltype(std::declval<const T &>().*std::declval<Pointer>())>;
};

// Something held by reference and equal only to itself: a streamed body is
// never read to be compared, and two bodies received apart are unequal even
// with the same bytes.
template <class T>
class SameObject
{
public:
    SameObject() = default;
    explicit SameObject(std::shared_ptr<T> object) : m_object(std::move(object)) { }

    T *get() const { return m_object.get(); }
    T &operator*() const { return *m_object; }
    T *operator->() const { return m_object.get(); }

    friend bool operator==(const SameObject &a, const SameObject &b) { return a.m_object == b.m_object; }

private:
    std::shared_ptr<T> m_object;
};

template <class T>
struct Coding<SameObject<T>> {
    static bool equal(const SameObject<T> &a, const SameObject<T> &b) { return a == b; }
    static void hash(Hasher &hasher, const SameObject<T> &value) { hasher.feed(qint64(quintptr(value.get()))); }
};

// A response body as the client receives it.
using HttpBody = SameObject<const QByteArray>;

inline HttpBody makeHttpBody(QByteArray bytes)
{
    return HttpBody(std::make_shared<const QByteArray>(std::move(bytes)));
}

// The header fields of a response, in the order received. Field names
// compare without regard to letter case, as HTTP has it; values exactly.
struct HeaderFields {
    QList<std::pair<QByteArray, QByteArray>> fields;

    friend bool operator==(const HeaderFields &a, const HeaderFields &b);
};

template <>
struct Coding<HeaderFields> {
    static bool equal(const HeaderFields &a, const HeaderFields &b) { return a == b; }
    static void hash(Hasher &hasher, const HeaderFields &value);
};

// The client's record of a response the operation does not document.
struct UndocumentedPayload {
    HeaderFields headerFields;
    std::optional<HttpBody> body;

    static constexpr auto wireMembers()
    {
        return std::tuple {&UndocumentedPayload::headerFields, &UndocumentedPayload::body};
    }
};

// The last case of every Output: the status code first, so two different
// codes are unequal without a look at the rest.
struct Undocumented {
    qint64 statusCode = 0;
    UndocumentedPayload payload;

    static constexpr auto wireMembers() { return std::tuple {&Undocumented::statusCode, &Undocumented::payload}; }
};

// A content type held by its text: the named ones and any other text compare
// and hash by the text alone, exactly, so "application/json" given as text
// equals json().
class MediaType
{
public:
    explicit MediaType(QString rawValue) : m_rawValue(std::move(rawValue)) { }
    static MediaType json() { return MediaType(QStringLiteral("application/json")); }
    static MediaType problemJson() { return MediaType(QStringLiteral("application/problem+json")); }
    static MediaType html() { return MediaType(QStringLiteral("text/html")); }

    const QString &rawValue() const { return m_rawValue; }

    friend bool operator==(const MediaType &a, const MediaType &b) { return a.m_rawValue == b.m_rawValue; }

private:
    QString m_rawValue;
};

template <>
struct Coding<MediaType> {
    static bool equal(const MediaType &a, const MediaType &b) { return a == b; }
    static void hash(Hasher &hasher, const MediaType &value) { hasher.feed(value.rawValue()); }
};

// One entry of an Accept header, compared by the text it is sent as.
struct AcceptHeaderEntry {
    MediaType contentType = MediaType::json();
    double quality = 1.0;

    // "application/json", or "text/html; q=0.500" below full quality.
    QString text() const;

    friend bool operator==(const AcceptHeaderEntry &a, const AcceptHeaderEntry &b) { return a.text() == b.text(); }
};

template <>
struct Coding<AcceptHeaderEntry> {
    static bool equal(const AcceptHeaderEntry &a, const AcceptHeaderEntry &b) { return a == b; }
    static void hash(Hasher &hasher, const AcceptHeaderEntry &value) { hasher.feed(value.text()); }
};

template <MemberRecord T>
bool operator==(const T &a, const T &b)
{
    return Coding<T>::equal(a, b);
}

template <MemberRecord T>
size_t qHash(const T &value, size_t seed)
{
    return hashValue(value, seed);
}

} // namespace wenlo::Wire

// Argument-dependent lookup searches only a type's innermost namespace, so
// each operation's namespace (Operations::ListObjects, ...) names the wire
// operators once with this line.
#define WENLO_WIRE_OPERATORS                                                                                          \
    using ::wenlo::Wire::operator==;                                                                                  \
    using ::wenlo::Wire::operator<<;                                                                                  \
    using ::wenlo::Wire::qHash;
