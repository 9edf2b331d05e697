#include "LinuxWebSignIn.h"

#include "Platform/BrowserSignIn.h"
#include "Shell/AppText.h"

namespace wenlo {

QCoro::Task<SignInGrant> LinuxWebSignIn::presentSignIn(QUrl serverURL, QString providerID)
{
    const QString verifier = WebSignIn::makeVerifier();
    const QUrl start = WebSignIn::startURL(serverURL, providerID, verifier);
    BrowserSignIn::Outcome outcome = co_await m_browser.present(start);
    switch (outcome.kind) {
    case BrowserSignIn::Outcome::Kind::couldNotOpen:
        throw IdentityError::rejected(AppText::tr("The sign-in sheet couldn't open."));
    case BrowserSignIn::Outcome::Kind::canceled:
        throw IdentityError::canceled();
    case BrowserSignIn::Outcome::Kind::callback:
        break;
    }
    co_return WebSignIn::grant(outcome.callback, verifier);
}

} // namespace wenlo
