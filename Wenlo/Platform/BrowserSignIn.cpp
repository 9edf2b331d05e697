/*
 * Runs a browser sign-in as a coroutine that sleeps until its outcome is known. present() puts a
 * state value and a shared Wait into m_pending, opens the browser and suspends; deliver() or
 * cancel() ends the wait through settle(), which stores the outcome and resumes the coroutine.
 * Because m_pending is emptied at that point, a second copy of the same callback finds nothing to
 * match.
 */
#include "BrowserSignIn.h"

#include "Platform/DesktopEntry.h"
#include "WenloKit/ClaudeCode/DesktopOpener.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace wenlo {

namespace {

QString makeState()
{
    // 32 random bytes, filled as eight 32-bit words, become 43 base64 characters from the URL-safe
    // alphabet, so the state needs no escaping in a query.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Constant-time comparison, so the state can't be guessed byte by byte.
bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

} // namespace

BrowserSignIn::BrowserSignIn(DesktopOpener &desktop, QObject *parent) : QObject(parent), m_desktop(desktop) { }

BrowserSignIn::~BrowserSignIn()
{
    cancel();
}

QUrl BrowserSignIn::withState(const QUrl &start, const QString &state)
{
    QUrl url = start;
    QUrlQuery query(url);
    // A state already in the address has to go, because deliver() compares only the first one it
    // finds in the callback.
    query.removeAllQueryItems(QStringLiteral("state"));
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

QCoro::Task<BrowserSignIn::Outcome> BrowserSignIn::present(QUrl start)
{
    cancel();
    const QString scheme = start.scheme().toLower();
    if (!start.isValid() || start.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        co_return Outcome {Outcome::Kind::couldNotOpen, {}};
    const QString state = makeState();
    auto wait = std::make_shared<Wait>();
    // Set before the browser opens, so a callback that arrives during openUrl() finds its sign-in.
    // The outcome is then already stored, await_ready() returns true and the coroutine does not
    // suspend.
    m_pending = Pending {state, wait};
    if (!m_desktop.openUrl(withState(start, state))) {
        m_pending.reset();
        co_return Outcome {Outcome::Kind::couldNotOpen, {}};
    }
    // Resumed directly by settle(), never after the presenter is gone: its
    // destructor settles a waiting sign-in.
    // A named awaiter: GCC 12 destroys a temporary awaiter twice.
    WaitAwaiter awaiter {std::move(wait)};
    Outcome outcome = co_await awaiter;
    co_return outcome;
}

bool BrowserSignIn::deliver(const QUrl &callback)
{
    if (callback.scheme().compare(callbackScheme(), Qt::CaseInsensitive) != 0)
        return false;
    if (!m_pending) {
        Q_EMIT refused(false);
        return false;
    }
    const QUrlQuery query(callback);
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    std::optional<QString> state;
    for (const auto &[name, value] : items)
        if (name == u"state") {
            state = value;
            break;
        }
    if (!state || !sameText(*state, m_pending->state)) {
        Q_EMIT refused(true);
        return false;
    }
    settle(Outcome {Outcome::Kind::callback, callback});
    return true;
}

void BrowserSignIn::cancel()
{
    if (m_pending)
        settle(Outcome {Outcome::Kind::canceled, {}});
}

// Must be called only with a sign-in pending, which both callers check. The wait is moved out and
// m_pending cleared before resuming, because the resumed code runs inside this call and may start
// another sign-in.
void BrowserSignIn::settle(Outcome outcome)
{
    const std::shared_ptr<Wait> wait = std::move(m_pending->wait);
    m_pending.reset();
    wait->outcome = std::move(outcome);
    if (wait->waiter)
        std::exchange(wait->waiter, nullptr).resume();
}

} // namespace wenlo
