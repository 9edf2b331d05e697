/*
 * Runs one web sign-in as a coroutine: a fresh verifier goes into the start address, the browser's
 * answer is awaited, and its outcome becomes either a grant or an IdentityError. A callback that
 * BrowserSignIn refuses takes another path: it becomes a translated message in a signal, and the
 * awaiting coroutine is not touched here.
 */
#include "LinuxWebSignIn.h"

#include "Platform/BrowserSignIn.h"

#include <QCoreApplication>

namespace wenlo {

LinuxWebSignIn::LinuxWebSignIn(BrowserSignIn &browser) : m_browser(browser)
{
    // The desktop layer stands below Common/, so its texts name their
    // catalogue context ("Wenlo", AppText's) themselves.
    connect(&m_browser, &BrowserSignIn::refused, this, [this](bool whileWaiting) {
        Q_EMIT callbackRefused(whileWaiting
                ? QCoreApplication::translate("Wenlo",
                    "That sign-in link isn't from this sign-in, so Wenlo ignored it. Finish signing in "
                    "in your browser, or cancel.")
                : QCoreApplication::translate(
                    "Wenlo", "That sign-in link is from a sign-in that has ended. Sign in again."));
    });
}

void LinuxWebSignIn::cancel()
{
    m_browser.cancel();
}

QCoro::Task<SignInGrant> LinuxWebSignIn::presentSignIn(QUrl serverURL, QString providerID)
{
    // The start address and the grant must be made from the same verifier, so it is kept in the
    // coroutine across the wait.
    const QString verifier = WebSignIn::makeVerifier();
    const QUrl start = WebSignIn::startURL(serverURL, providerID, verifier);
    BrowserSignIn::Outcome outcome = co_await m_browser.present(start);
    switch (outcome.kind) {
    case BrowserSignIn::Outcome::Kind::couldNotOpen:
        throw IdentityError::rejected(QCoreApplication::translate("Wenlo", "The sign-in sheet couldn't open."));
    case BrowserSignIn::Outcome::Kind::canceled:
        throw IdentityError::canceled();
    case BrowserSignIn::Outcome::Kind::callback:
        break;
    }
    co_return WebSignIn::grant(outcome.callback, verifier);
}

} // namespace wenlo
