// The pure steps of the web sign-in.

#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Identity/SignIn.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace wenlo;

// The slots follow a sign-in in order. A random verifier is made, its challenge goes into the
// address that opens the provider's page, and the callback address is turned into a grant holding
// the code and that same verifier. Everything works on strings and URLs, so no server has to run.
class TestIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verifierIsFreshBase64Url();
    void challengeIsS256();
    void startAddress_data();
    void startAddress();
    void callback_data();
    void callback();
    void errorTexts();
};

void TestIdentity::verifierIsFreshBase64Url()
{
    // 32 bytes in base64url without padding take 43 characters, since 256 bits at 6 per character
    // round up from 42.7. "+", "/" and "=" would fail the pattern.
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString verifier = WebSignIn::makeVerifier();
        QVERIFY2(alphabet.match(verifier).hasMatch(), qPrintable(verifier));
        seen.insert(verifier);
    }
    // A set drops duplicates, so a single repeated verifier would leave fewer than 50 entries.
    QCOMPARE(seen.size(), 50);
}

void TestIdentity::challengeIsS256()
{
    // The example of RFC 7636, appendix B.
    QCOMPARE(WebSignIn::codeChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

void TestIdentity::startAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("path");

    QTest::newRow("no path") << QStringLiteral("https://wenlo.example") << QStringLiteral("google")
                             << QStringLiteral("/v1/auth/google/start");
    QTest::newRow("root path") << QStringLiteral("https://wenlo.example/") << QStringLiteral("google")
                               << QStringLiteral("/v1/auth/google/start");
    QTest::newRow("own path") << QStringLiteral("https://wenlo.example/api") << QStringLiteral("microsoft")
                              << QStringLiteral("/api/v1/auth/microsoft/start");
    // The closing slash of "/base/" must not double up with the slash before "v1", and the
    // server's own "x=1" is dropped.
    QTest::newRow("query is replaced") << QStringLiteral("http://127.0.0.1:8080/base/?x=1") << QStringLiteral("google")
                                       << QStringLiteral("/base/v1/auth/google/start");
    // The question mark has to be encoded in the address, or it would start the query and cut the
    // path at "a". path() returns the decoded form, hence the plain "?" expected here.
    QTest::newRow("id with a question mark") << QStringLiteral("https://wenlo.example") << QStringLiteral("a?b")
                                             << QStringLiteral("/v1/auth/a?b/start");
}

void TestIdentity::startAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, provider);
    QFETCH(QString, path);

    const QString verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    const QUrl url = WebSignIn::startURL(QUrl(server), provider, verifier);
    QCOMPARE(url.host(), QUrl(server).host());
    QCOMPARE(url.path(), path);
    const QUrlQuery query(url);
    // Compares the complete query, so any extra item fails. In particular the verifier itself must
    // not appear, only the challenge derived from it.
    QCOMPARE(query.queryItems(), (QList<std::pair<QString, QString>> {
                                     {QStringLiteral("code_challenge"), WebSignIn::codeChallenge(verifier)}}));
}

void TestIdentity::callback_data()
{
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QString>("code");                       // the grant's code, or empty
    QTest::addColumn<std::optional<IdentityError>>("error"); // else this failure

    const auto none = std::optional<IdentityError>();
    QTest::newRow("code") << QStringLiteral("no.wenlo.app://signin?code=abc%20d") << QStringLiteral("abc d") << none;
    QTest::newRow("first of two codes") << QStringLiteral("x://cb?code=one&code=two") << QStringLiteral("one") << none;
    // Without a description, access_denied means the user backed out. With one, as in the next
    // row, it is a rejection that shows the decoded description.
    QTest::newRow("access denied") << QStringLiteral("x://cb?error=access_denied") << QString()
                                   << std::optional(IdentityError::canceled());
    QTest::newRow("denied with a description")
        << QStringLiteral("x://cb?error=access_denied&error_description=Not%20allowed") << QString()
        << std::optional(IdentityError::rejected(QStringLiteral("Not allowed")));
    QTest::newRow("error wins over code") << QStringLiteral("x://cb?code=abc&error=server_error") << QString()
                                          << std::optional(IdentityError::rejected(
                                                 QStringLiteral("Signing in didn't work (server_error). Try again.")));
    // "error=" with an empty value still counts as an error and beats the code, leaving the
    // brackets in the message empty. A bare "error" without the equals sign, further down, is
    // ignored.
    QTest::newRow("empty error value") << QStringLiteral("x://cb?error=&code=abc") << QString()
                                       << std::optional(
                                              IdentityError::rejected(QStringLiteral("Signing in didn't work (). Try again.")));
    QTest::newRow("bare error is no error") << QStringLiteral("x://cb?error&code=abc") << QStringLiteral("abc") << none;
    // An empty code is treated like a missing one, so no grant with an empty code is made.
    QTest::newRow("empty code") << QStringLiteral("x://cb?code=") << QString()
                                << std::optional(IdentityError::invalidResponse());
    QTest::newRow("no query") << QStringLiteral("x://cb") << QString() << std::optional(IdentityError::invalidResponse());
}

void TestIdentity::callback()
{
    QFETCH(QString, callback);
    QFETCH(QString, code);
    QFETCH(std::optional<IdentityError>, error);

    const QString verifier = QStringLiteral("the-verifier");
    try {
        const SignInGrant grant = WebSignIn::grant(QUrl(callback), verifier);
        // Reached only when grant() didn't throw. Qt Test's check normally returns without
        // throwing, so a failure here doesn't end up in the catch block.
        QVERIFY2(!error, "expected a failure");
        QCOMPARE(grant, (SignInGrant {code, verifier}));
    } catch (const IdentityError &thrown) {
        // Must come before the comparison, which dereferences the optional: a row that expects a
        // code has no error to compare with.
        QVERIFY2(error, qPrintable(thrown.message()));
        QCOMPARE(thrown, *error);
    }
}

void TestIdentity::errorTexts()
{
    QCOMPARE(IdentityError::canceled().message(), QStringLiteral("Sign-in was canceled."));
    QCOMPARE(IdentityError::invalidResponse().message(), QStringLiteral("The sign-in sent an unexpected response."));
    // what() returns bytes, read here as UTF-8, and carries the same text as message().
    QCOMPARE(QString::fromUtf8(IdentityError::rejected(QStringLiteral("Nope.")).what()), QStringLiteral("Nope."));
    const test::LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal));
    // Checks only that the text changes with the locale, so the translation can be reworded
    // without touching this test. The English comparisons above have to run before the locale is
    // switched.
    QVERIFY(IdentityError::canceled().message() != QStringLiteral("Sign-in was canceled."));
}

WENLO_TEST_MAIN(TestIdentity)

#include "tst_identity.moc"
