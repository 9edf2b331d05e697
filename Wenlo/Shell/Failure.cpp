/*
 * Awaits the operation inside the try, so an exception thrown before or after a suspension becomes
 * the returned text instead of reaching the caller.
 */
#include "Failure.h"

#include "Shell/AppText.h"

#include <exception>

namespace wenlo {

QCoro::Task<std::optional<QString>> failureOf(std::function<QCoro::Task<>()> operation)
{
    std::optional<QString> failed;
    try {
        co_await operation();
    } catch (const std::exception &error) {
        failed = QString::fromUtf8(error.what());
    } catch (...) {
        failed = AppText::tr("Something went wrong. Try again.");
    }
    co_return failed;
}

} // namespace wenlo
