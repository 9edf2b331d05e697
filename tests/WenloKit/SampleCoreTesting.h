#pragma once

// Running sample service operations to their end in a test. QCoro 0.8's
// waitFor never returns when the awaited task throws, so every task is run
// through a wrapper that catches: the test sees a value or a failure.

#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <exception>
#include <optional>

namespace wenlo::test {

template <typename T> struct Outcome
{
    std::optional<T> value;
    std::optional<WenloError> error;
    QString unexpected; // the text of any other exception

    // For failure messages.
    QString describe() const
    {
        if (error)
            return QStringLiteral("failed: %1").arg(error->message());
        if (!unexpected.isEmpty())
            return QStringLiteral("threw: %1").arg(unexpected);
        return QStringLiteral("succeeded");
    }
};

template <typename T> QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await task;
    } catch (const WenloError &error) {
        outcome.error = error;
    } catch (const std::exception &error) {
        outcome.unexpected = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.unexpected = QStringLiteral("an exception of unknown type");
    }
    co_return outcome;
}

template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    return QCoro::waitFor(settle(std::move(task)));
}

// The failure of a task that should fail; none when it succeeded.
template <typename T> std::optional<WenloError> failure(QCoro::Task<T> task)
{
    auto outcome = run(std::move(task));
    if (!outcome.unexpected.isEmpty())
        qWarning("unexpected exception: %s", qPrintable(outcome.unexpected));
    return outcome.error;
}

} // namespace wenlo::test

// The value of a task that should succeed; the test fails (and returns) otherwise.
#define SAMPLE_AWAIT(var, task)                                                                                        \
    auto var##Outcome = ::wenlo::test::run(task);                                                                      \
    QVERIFY2(var##Outcome.value.has_value(), qPrintable(var##Outcome.describe()));                                     \
    auto var = std::move(*var##Outcome.value)

// The task fails with exactly this error.
#define SAMPLE_FAILS(task, expected)                                                                                   \
    do {                                                                                                               \
        const auto sampleFailure = ::wenlo::test::failure(task);                                                       \
        QVERIFY2(sampleFailure.has_value(), "the operation succeeded");                                                \
        QCOMPARE(sampleFailure->message(), (expected).message());                                                      \
        QVERIFY(*sampleFailure == (expected));                                                                         \
    } while (false)
