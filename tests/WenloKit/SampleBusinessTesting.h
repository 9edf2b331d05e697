#pragma once

// Running the sample service's business, match and metric operations in a
// test. QCoro 0.8's waitFor never returns when the awaited task throws, so
// each task runs inside a coroutine that catches, and the failure is
// rethrown (or handed back) once the wait is over.

#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace wenlo::test {

inline const QString sampleKey = QStringLiteral("sample-key");

// The sample objects' fixed ids.
inline const QUuid tindrel {QStringLiteral("0199A000-0000-7000-8000-000000000001")};
inline const QUuid ormelund {QStringLiteral("0199A000-0000-7000-8000-000000000002")};
inline const QUuid order5001 {QStringLiteral("0199A000-0000-7000-8000-000000000003")};
inline const QUuid espresso {QStringLiteral("0199A000-0000-7000-8000-000000000004")};
inline const QUuid brazil {QStringLiteral("0199A000-0000-7000-8000-000000000005")};

template <typename T>
struct Settled {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> task)
{
    Settled<T> settled;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            settled.value = true;
        } else {
            settled.value = co_await task;
        }
    } catch (...) {
        settled.error = std::current_exception();
    }
    co_return settled;
}

// The task's value; its failure is rethrown, and the test reports it.
template <typename T>
T awaited(QCoro::Task<T> task)
{
    Settled<T> settled = QCoro::waitFor(settle(std::move(task)));
    if (settled.error)
        std::rethrow_exception(settled.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled.value);
}

// The error the task fails with, or none when it succeeds.
template <typename T>
std::optional<WenloError> failureOf(QCoro::Task<T> task)
{
    try {
        awaited(std::move(task));
    } catch (const WenloError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace wenlo::test
