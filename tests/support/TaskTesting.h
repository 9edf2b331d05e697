#pragma once

// Running a QCoro task to its end in a test.
//
// Why this exists: QCoro 0.8's waitFor never returns when the awaited task
// throws, so a test that waits on a failing task hangs instead of failing.
// Every task here runs inside settle(), a coroutine that catches whatever the
// task throws; waitFor only ever waits on that, and the failure is handed
// back (or thrown again) once the wait is over. Never waitFor a task that may
// throw directly.

#include "TestLog.h"

#include "WenloKit/Domain/WenloError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTest>

#include <exception>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>
#include <variant>

namespace wenlo {

// Readable QCOMPARE failures for errors and for "an error, or none".
inline char *toString(const WenloError &error)
{
    return QTest::toString(
        QStringLiteral("error case %1: %2").arg(QString::number(int(error.errorCase())), error.message()));
}

inline char *toString(const std::optional<WenloError> &failure)
{
    return failure ? toString(*failure) : qstrdup("succeeded");
}

} // namespace wenlo

namespace wenlo::test {

// How a task ended: exactly one of value (for a void task an empty marker)
// and exception is set; error holds the exception when it is a WenloError.
template <typename T>
struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::optional<WenloError> error;
    std::exception_ptr exception;

    // For failure messages.
    QString describe() const
    {
        if (error)
            return QStringLiteral("failed: %1").arg(error->message());
        if (!exception)
            return QStringLiteral("succeeded");
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception &other) {
            return QStringLiteral("threw something other than a WenloError: %1").arg(QString::fromUtf8(other.what()));
        } catch (...) {
            return QStringLiteral("threw something that is not even a std::exception");
        }
    }
};

// The task, awaited in a coroutine that never throws. Use it directly only to
// start several tasks before waiting on them; else use outcomeOf().
template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.value.emplace();
        } else {
            outcome.value.emplace(co_await std::move(task));
        }
    } catch (const WenloError &error) {
        outcome.error = error;
        outcome.exception = std::current_exception();
    } catch (...) {
        outcome.exception = std::current_exception();
    }
    // Every error text a test sees is checked for secrets after the suite.
    if (outcome.exception) {
        recordErrorText(outcome.describe());
        if (outcome.error && outcome.error->isServer() && outcome.error->asServer()->detail)
            recordErrorText(*outcome.error->asServer()->detail);
    }
    co_return outcome;
}

// The task run to its end, whatever that end is.
template <typename T>
Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(settle(std::move(task)));
}

// The task's value; its failure is thrown again as it is, so that
// QVERIFY_THROWS_EXCEPTION can check it.
template <typename T>
T resultOf(QCoro::Task<T> task)
{
    Outcome<T> outcome = outcomeOf(std::move(task));
    if (outcome.exception)
        std::rethrow_exception(outcome.exception);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// The task's value; its failure is thrown again. QtTest 6.4 reports an escaped
// exception without a place (and stops the run), so the failure is first
// recorded at the caller's line. For a task that may fail, use failureOf() or
// outcomeOf() instead.
template <typename T>
T awaited(QCoro::Task<T> task, std::source_location where = std::source_location::current())
{
    Outcome<T> outcome = outcomeOf(std::move(task));
    if (outcome.exception) {
        QTest::qFail(qPrintable(outcome.describe()), where.file_name(), int(where.line()));
        std::rethrow_exception(outcome.exception);
    }
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// The error the task fails with, or none when it succeeds. Anything else it
// throws gives none too, and fails the test at the caller's line with what was
// thrown, so that a comparison with "succeeded" cannot pass over it. Call it
// from the test's own thread.
template <typename T>
std::optional<WenloError> failureOf(QCoro::Task<T> task, std::source_location where = std::source_location::current())
{
    const Outcome<T> outcome = outcomeOf(std::move(task));
    if (outcome.exception && !outcome.error)
        QTest::qFail(qPrintable(outcome.describe()), where.file_name(), int(where.line()));
    return outcome.error;
}

// For tables of expected ends: no error for success, else the error.
using Failure = std::optional<WenloError>;
inline const Failure succeeded {};

inline Failure failed(WenloError error)
{
    return error;
}

} // namespace wenlo::test

// The task succeeds; its value is bound to a new variable. Otherwise the test
// fails (and returns) with what happened instead.
#define TASK_AWAIT(var, task)                                                                                          \
    auto var##Outcome = ::wenlo::test::outcomeOf(task);                                                                \
    QVERIFY2(var##Outcome.value.has_value(), qPrintable(var##Outcome.describe()));                                     \
    auto var = std::move(*var##Outcome.value)

// The task fails with exactly this WenloError: the same message and the same
// value.
#define TASK_FAILS(task, expected)                                                                                     \
    do {                                                                                                               \
        const auto taskOutcome = ::wenlo::test::outcomeOf(task);                                                       \
        QVERIFY2(taskOutcome.error.has_value(), qPrintable(taskOutcome.describe()));                                   \
        QCOMPARE(taskOutcome.error->message(), (expected).message());                                                  \
        QCOMPARE(*taskOutcome.error, (expected));                                                                      \
    } while (false)
