#pragma once

// The web sign-in sheet on Linux: the start address opens in the user's
// browser (BrowserSignIn), and the callback that comes back through our URL
// scheme becomes the grant.

#include "WenloKit/Identity/SignIn.h"

namespace wenlo {

class BrowserSignIn;

class LinuxWebSignIn final : public SignInSheet
{
public:
    // `browser` must outlive the sheet and every sign-in it starts.
    explicit LinuxWebSignIn(BrowserSignIn &browser);
    QCoro::Task<SignInGrant> presentSignIn(QUrl serverURL, QString providerID) override;
    // The browser's tab can't be closed from here; the wait for it ends.
    void cancel() override;

private:
    BrowserSignIn &m_browser;
};

} // namespace wenlo
