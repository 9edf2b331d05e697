#pragma once

// The shapes of an operation's input: the parts it has, in the order path,
// query, headers, body. The query defaults to every item absent, the headers
// to the default Accept list, an optional body to absent; the path and a
// required body have no default. Callers name the parts they set:
//
//     GetEntity::Input {.path = {id}}
//     CreateEntity::Input {.body = {payload}}

#include "WenloAPI/Runtime/Converter.h"
#include "WenloAPI/Runtime/Operation.h"

namespace wenlo::OpenAPI {

template <class ContentType>
struct HeadersInput {
    Headers<ContentType> headers {};
    friend bool operator==(const HeadersInput &, const HeadersInput &) = default;
};

template <class PathType, class ContentType>
struct PathInput {
    using Path = PathType;
    Path path;
    Headers<ContentType> headers {};
    friend bool operator==(const PathInput &, const PathInput &) = default;
};

template <class QueryType, class ContentType>
struct QueryInput {
    using Query = QueryType;
    Query query {};
    Headers<ContentType> headers {};
    friend bool operator==(const QueryInput &, const QueryInput &) = default;
};

template <class PathType, class QueryType, class ContentType>
struct PathQueryInput {
    using Path = PathType;
    using Query = QueryType;
    Path path;
    Query query {};
    Headers<ContentType> headers {};
    friend bool operator==(const PathQueryInput &, const PathQueryInput &) = default;
};

// BodyType is JsonBody<T> or FormBody<T>; std::optional of it where the body
// may be left out (then nothing at all is sent).
template <class BodyType, class ContentType>
struct BodyInput {
    using Body = BodyType;
    Headers<ContentType> headers {};
    Body body;
    friend bool operator==(const BodyInput &, const BodyInput &) = default;
};

template <class PathType, class BodyType, class ContentType>
struct PathBodyInput {
    using Path = PathType;
    using Body = BodyType;
    Path path;
    Headers<ContentType> headers {};
    Body body;
    friend bool operator==(const PathBodyInput &, const PathBodyInput &) = default;
};

template <class PathType, class QueryType, class BodyType, class ContentType>
struct PathQueryBodyInput {
    using Path = PathType;
    using Query = QueryType;
    using Body = BodyType;
    Path path;
    Query query {};
    Headers<ContentType> headers {};
    Body body;
    friend bool operator==(const PathQueryBodyInput &, const PathQueryBodyInput &) = default;
};

// A form-encoded request body: its fields by the payload's key table, sorted
// by key (compared in lower case), an absent optional left out, spaces as "+".
template <class Payload>
struct FormBody {
    using UrlEncodedFormPayload = Payload;
    Payload payload;
    const Payload &urlEncodedForm() const { return payload; }
    QByteArray formText() const
    {
        QList<std::pair<QString, QString>> pairs;
        std::apply([&](const auto &...entries) { (addFormPair(pairs, entries.name, payload.*(entries.member)), ...); },
                   Payload::wireKeys());
        return writeForm(std::move(pairs));
    }
    static constexpr auto wireWrapped() { return &FormBody::payload; }
};

// Lists and pages, the most common answers.
template <class Item>
struct Items {
    QList<Item> items;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &Items::items)); }
};

template <class Item>
struct Page {
    QList<Item> items;
    std::optional<QString> nextCursor {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &Page::items), Wire::key(u"next_cursor", &Page::nextCursor));
    }
};

// The path of the many operations that address one thing by its id or key.
struct IdPath {
    QString id;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"id", &IdPath::id)); }
};

struct KeyPath {
    QString key;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"key", &KeyPath::key)); }
};

} // namespace wenlo::OpenAPI
