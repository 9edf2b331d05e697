/*
 * Gives an account the key under which consent is compared and stored, and prints a status with
 * its payload for debugging.
 */
#include "ClaudeCodeStatus.h"

using namespace Qt::Literals::StringLiterals;

namespace wenlo {

QString ClaudeAccount::identity() const
{
    // The account the prompt names is the one consent is stored for.
    return hasEmail() ? *email : u"api-key"_s;
}

QDebug operator<<(QDebug debug, const ClaudeCodeStatus &status)
{
    // Restores the caller's spacing on return, so nospace() affects only this status.
    const QDebugStateSaver saver(debug);
    debug.nospace();
    // Checking and notInstalled carry no payload, so they are told apart last. Absent account
    // fields print as "none", and an e-mail address is printed in full.
    if (const auto *s = status.asSignedOut())
        debug << "signedOut(" << s->version << ')';
    else if (const auto *s = status.asOutdated())
        debug << "outdated(" << s->version << ')';
    else if (const auto *s = status.asReady())
        debug << "ready(" << s->version << ", subscription: " << s->subscription
              << ", email: " << s->account.email.value_or(u"none"_s)
              << ", plan: " << s->account.plan.value_or(u"none"_s) << ')';
    else if (const auto *s = status.asFailed())
        debug << "failed(" << s->text << ')';
    else if (status.isChecking())
        debug << "checking";
    else
        debug << "notInstalled";
    return debug;
}

} // namespace wenlo
