#pragma once

// The JSON bodies that operations declare inline rather than as shared
// schemas. Each operation's namespace (Operations::ListObjects, ...) holds
// its payloads under flat names, for its Input and Output types to name:
//
//   InputJsonPayload      the JSON request body      (Input.Body.JsonPayload)
//   InputFormPayload      a URL-encoded form body    (Input.Body.UrlEncodedFormPayload)
//   OkJsonPayload, CreatedJsonPayload, AcceptedJsonPayload
//                         the JSON body of a status  (Output.Ok.Body.JsonPayload, ...)
//   QueryStatusPayload, PathProviderPayload, ...
//                         enumerations of query and path parameters
//
// Request bodies are closed records (an undeclared key fails), response
// bodies open ones, unless an operation says otherwise.

#include "WenloAPI/Runtime/Conformance.h"

namespace wenlo::Operations {

WENLO_WIRE_OPERATORS

// A list response: "items" alone.
template <class T>
struct ItemsPayload {
    QList<T> items;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &ItemsPayload::items)); }
};

// A paged list response: "items" and the cursor of the next page, if any.
template <class T>
struct PagePayload {
    QList<T> items;
    std::optional<QString> nextCursor;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &PagePayload::items), Wire::key(u"next_cursor", &PagePayload::nextCursor));
    }
};

} // namespace wenlo::Operations
