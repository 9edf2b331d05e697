/*
 * Turns a caught exception into the text a view shows, by rethrowing it and letting the first
 * matching handler choose the words. failureOf() awaits an operation and hands whatever it throws
 * to failureText(), so its caller gets an optional text back instead of that exception.
 */
#include "Failure.h"

#include "Common/AppText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Identity/SignIn.h"

#include <QStringList>

namespace wenlo {

std::optional<QString> failureText(std::exception_ptr failure)
{
    try {
        // `failure` must not be null: rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const IdentityError &error) {
        if (error.errorCase() == IdentityError::Case::canceled)
            return std::nullopt;
        return error.message();
    } catch (const WenloError &error) {
        if (const auto *issues = error.asInvalid()) {
            QStringList messages;
            for (const FieldIssue &issue : *issues)
                messages << issue.message;
            return messages.join(u' ');
        }
        return error.message();
    } catch (const AppModel::Superseded &) {
        return std::nullopt;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return AppText::tr("Something went wrong. Try again.");
    }
}

QCoro::Task<std::optional<QString>> failureOf(std::function<QCoro::Task<>()> operation)
{
    std::optional<QString> failed;
    try {
        co_await operation();
    } catch (...) {
        // Read inside the handler, as current_exception() is null once it ends.
        failed = failureText(std::current_exception());
    }
    co_return failed;
}

} // namespace wenlo
