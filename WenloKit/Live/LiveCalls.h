#pragma once

// The call routine and the answer rule that every live operation shares.
// Only the live service's own sources include this: it brings in the client.

// The client first: its hashing must not see the core's qHash overloads.
#include "WenloAPI/Client/Client.h"

#include "WenloKit/Live/LiveCanonService.h"

#include <variant>

namespace wenlo {

template <class Output>
QCoro::Task<Output> LiveCanonService::callServer(QCoro::Task<Output> call)
{
    // No retry, no time-out and no logging of its own: the transport's
    // time-out applies, and a failure becomes the caller's error. Callers
    // make the call in a statement of its own: GCC 12 destroys the
    // temporaries of a full expression that holds a co_await twice.
    try {
        Output output = co_await std::move(call);
        co_return output;
    } catch (const OpenAPI::ClientError &error) {
        throw clientFailure(error);
    }
}

namespace live {

// The index of an output's documented success case.
template <class Output>
constexpr size_t successIndex()
{
    size_t index = 0;
    for (int status : Output::statuses) {
        if (status >= 200 && status < 300)
            return index;
        ++index;
    }
    return index;
}

// Throws what a case other than success stands for: a problem document by
// its code, anything undocumented by its status.
template <class Output>
[[noreturn]] void throwFailure(const Output &output)
{
    std::visit(
        [](const auto &held) {
            using Held = std::remove_cvref_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, OpenAPI::Undocumented>) {
                throw WenloError::unexpectedStatus(held.statusCode);
            } else if constexpr (requires { held.value.body.applicationProblemJson(); }) {
                throw LiveCanonService::mapProblem(held.value.body.applicationProblemJson());
            } else {
                // A second success case that the operation does not expect.
                throw WenloError::unexpectedStatus(Held::status);
            }
        },
        output.value);
    Q_UNREACHABLE();
}

// The answer rule: the success case's JSON payload (or the empty answer),
// else the error the answer stands for.
template <class Output, size_t Index = successIndex<Output>()>
const auto &expectSuccess(const Output &output)
{
    if (const auto *held = std::get_if<Index>(&output.value)) {
        if constexpr (requires { held->value.body.json(); })
            return held->value.body.json();
        else
            return held->value;
    }
    throwFailure(output);
}

// The same for an operation with two success cases: which one came, as an index.
template <class Output>
bool holdsCase(const Output &output, size_t index)
{
    return output.value.index() == index;
}

// A UUID as the wire writes it: hyphenated, lower case.
QString wireID(const QUuid &id);

// The error of an answer that does not fit this version of the application.
WenloError mismatch();

// The process-wide network access of the main thread, made on first use.
QNetworkAccessManager *sharedNetwork();

// The signed-in account from the current-user document.
Account makeAccount(const Components::Schemas::Me &me);

// A session answer as the core record; a workspace id that is not a UUID
// fails it as a whole.
SessionResult sessionResult(const Components::Schemas::Session &session);

// Converts each element; the first that fails fails the whole list.
template <class Wire, class Convert>
auto convertAll(const QList<Wire> &items, Convert convert)
{
    QList<std::remove_cvref_t<decltype(convert(items.front()))>> records;
    records.reserve(items.size());
    for (const Wire &item : items)
        records.append(convert(item));
    return records;
}

// A wire enumeration's case as the core case of the same wire text, or the
// fallback where the core has no such case.
template <class To, class From>
To byName(From value, To fallback)
{
    return fromWireName<To>(wireName(value)).value_or(fallback);
}

// A core case as the wire case of the same text. Both sides list the same
// texts, so this cannot miss; a miss would be a programming error.
template <class To, class From>
To toWire(From value)
{
    const std::optional<To> wire = fromWireName<To>(wireName(value));
    Q_ASSERT(wire);
    return wire.value_or(To {});
}

// The fixed page sizes of the lists.
inline constexpr int entityPageSize = 50;
inline constexpr int routineRunPageSize = 50;
inline constexpr int listPageSize = 100;
inline constexpr int graphPageSize = 200;

} // namespace live

} // namespace wenlo
