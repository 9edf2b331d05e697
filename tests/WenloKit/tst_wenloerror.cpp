/*
 * Pins down what a WenloError says, when two of them are equal, and how it behaves as an
 * exception. The message and equality tests are driven by tables: a _data method builds the rows,
 * and the method of the same name runs once per row. Errors are often made before a LocaleScope
 * opens and read inside it, which shows that the wording is chosen when the message is asked for,
 * not when the error is made.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/WenloError.h"

#include <QtTest>

#include <limits>

using namespace wenlo;

namespace {

FieldIssue issue(const char *field, const char *message)
{
    return {QString::fromUtf8(field), QString::fromUtf8(message)};
}

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestWenloError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an error with its full English text. message() sets no locale of its own, so
    // these rows rely on the one the test program runs with.
    void message_data()
    {
        QTest::addColumn<WenloError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("conflict") << WenloError::conflict(str("Someone else changed this entry."))
                                  << str("Someone else changed this entry.");
        // A text handed in may itself contain "%1"; it has to come out unchanged, not be taken for
        // a placeholder.
        QTest::newRow("conflict with a placeholder") << WenloError::conflict(str("50%1 done")) << str("50%1 done");
        // The number of issues decides the text: exactly one issue speaks for itself, while none
        // or several give the general sentence. The next two rows cover one and two.
        QTest::newRow("no issues") << WenloError::invalid({}) << str("Some fields need attention.");
        QTest::newRow("one issue") << WenloError::invalid({issue("title", "Add a title.")}) << str("Add a title.");
        QTest::newRow("two issues")
            << WenloError::invalid({issue("title", "Add a title."), issue("email", "Check the address.")})
            << str("Some fields need attention.");
        QTest::newRow("partially saved") << WenloError::partiallySaved(str("The title is already taken."))
                                         << str("Your content changes were saved, but the other changes weren't: The "
                                                "title is already taken.");
        // The code "rate_limited" doesn't appear in the message. Without a detail a general
        // sentence stands in; with one, as in the next row, the detail is the whole message.
        QTest::newRow("server without detail") << WenloError::server(str("rate_limited"))
                                               << str("The server couldn't complete the request.");
        QTest::newRow("server with detail") << WenloError::server(str("rate_limited"), str("Slow down a little."))
                                            << str("Slow down a little.");
        QTest::newRow("status 503") << WenloError::unexpectedStatus(503)
                                    << str("The server responded with an unexpected status (503).");
        // Numbers are written without digit grouping: "1500", not "1,500".
        QTest::newRow("status 1500") << WenloError::fromStatus(1500)
                                     << str("The server responded with an unexpected status (1500).");
        QTest::newRow("negative status") << WenloError::unexpectedStatus(-1)
                                         << str("The server responded with an unexpected status (-1).");
        // The largest 64-bit value has to survive whole, so the status must not be narrowed to an
        // int on its way into the text.
        QTest::newRow("largest status") << WenloError::unexpectedStatus(std::numeric_limits<qint64>::max())
                                        << str("The server responded with an unexpected status (9223372036854775807).");
        QTest::newRow("unreachable") << WenloError::unreachable(str("The request timed out."))
                                     << str("Can't reach the server. The request timed out.");
        // The reason is put into a sentence here, so its own "%2" and "%1" must not be filled in
        // by a later substitution.
        QTest::newRow("unreachable with placeholders") << WenloError::unreachable(str("%2 and %1"))
                                                       << str("Can't reach the server. %2 and %1");
        QTest::newRow("invalid server URL") << WenloError::invalidServerURL()
                                            << str("Enter an https:// server address. Plain http:// is only allowed for "
                                                   "a server on this computer, such as http://127.0.0.1:8080.");
        QTest::newRow("unauthenticated") << WenloError::unauthenticated()
                                         << str("This API key isn't valid. Check that you copied the whole key and that "
                                                "it hasn't been revoked.");
        QTest::newRow("forbidden") << WenloError::forbidden() << str("Your role doesn't allow this.");
        QTest::newRow("not found") << WenloError::notFound()
                                   << str("This item doesn't exist or you don't have access to it.");
    }

    void message()
    {
        QFETCH(WenloError, error);
        QTEST(error.message(), "message");
    }

    // Covers fixed texts, sentences with a value put in, and texts passed through. The rows are
    // built outside the Norwegian scope; only the reading in messageInNorwegian() happens inside
    // it.
    void messageInNorwegian_data()
    {
        QTest::addColumn<WenloError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("no issues") << WenloError::invalid({}) << str("Noen felt må rettes.");
        QTest::newRow("partially saved") << WenloError::partiallySaved(str("Tittelen er tatt."))
                                         << str("Innholdsendringene dine ble lagret, men ikke de andre endringene: "
                                                "Tittelen er tatt.");
        // Digit grouping stays off in Norwegian too, where the locale would otherwise split 1500
        // after the 1.
        QTest::newRow("status 1500") << WenloError::unexpectedStatus(1500)
                                     << str("Serveren svarte med en uventet status (1500).");
        QTest::newRow("unreachable") << WenloError::unreachable(str("Timeout."))
                                     << str("Får ikke kontakt med serveren. Timeout.");
        QTest::newRow("forbidden") << WenloError::forbidden() << str("Rollen din tillater ikke dette.");
        // Texts that arrive in the error are never translated.
        QTest::newRow("conflict") << WenloError::conflict(str("Some fields need attention."))
                                  << str("Some fields need attention.");
        QTest::newRow("one issue") << WenloError::invalid({issue("title", "Forbidden")}) << str("Forbidden");
        QTest::newRow("server detail") << WenloError::server(str("x"), str("Your role doesn't allow this."))
                                       << str("Your role doesn't allow this.");
    }

    void messageInNorwegian()
    {
        QFETCH(WenloError, error);
        // Has to stay a named variable: the locale applies for as long as the object lives, and
        // message() is called below.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QTEST(error.message(), "message");
    }

    // With no German wording to be had, the English text is the fallback, both for a fixed
    // sentence and for one with a number in it.
    void messageWithoutTranslation()
    {
        test::LocaleScope de(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(WenloError::forbidden().message(), str("Your role doesn't allow this."));
        QCOMPARE(WenloError::unexpectedStatus(1500).message(), str("The server responded with an unexpected status (1500)."));
    }

    void equality_data()
    {
        QTest::addColumn<WenloError>("left");
        QTest::addColumn<WenloError>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same server code, no details") << WenloError::server(str("bad")) << WenloError::server(str("bad"))
                                                      << true;
        // A missing detail and an empty one are different values, so the optional must not be
        // flattened to a plain string before comparing.
        QTest::newRow("no detail and empty detail") << WenloError::server(str("bad"))
                                                    << WenloError::server(str("bad"), QString()) << false;
        QTest::newRow("same details") << WenloError::server(str("bad"), str("d")) << WenloError::server(str("bad"), str("d"))
                                      << true;
        QTest::newRow("different codes") << WenloError::server(str("bad"), str("d"))
                                         << WenloError::server(str("worse"), str("d")) << false;
        QTest::newRow("not found") << WenloError::notFound() << WenloError::notFound() << true;
        QTest::newRow("not found and forbidden") << WenloError::notFound() << WenloError::forbidden() << false;
        // Equal payloads aren't enough; the case has to match as well.
        QTest::newRow("same text, other case") << WenloError::conflict(str("x")) << WenloError::partiallySaved(str("x"))
                                               << false;
        QTest::newRow("unreachable and conflict") << WenloError::unreachable(str("x")) << WenloError::conflict(str("x"))
                                                  << false;
        // Both ways of making the error lead to the same value, so callers may compare across
        // them.
        QTest::newRow("status") << WenloError::fromStatus(503) << WenloError::unexpectedStatus(503) << true;
        QTest::newRow("other status") << WenloError::fromStatus(503) << WenloError::unexpectedStatus(502) << false;
        QTest::newRow("same issues") << WenloError::invalid({issue("a", "1"), issue("b", "2")})
                                     << WenloError::invalid({issue("a", "1"), issue("b", "2")}) << true;
        // Issues are compared as a list: order counts, and so do repeats, as the "fewer issues"
        // row shows with one issue against the same issue twice.
        QTest::newRow("issues in another order") << WenloError::invalid({issue("a", "1"), issue("b", "2")})
                                                 << WenloError::invalid({issue("b", "2"), issue("a", "1")}) << false;
        QTest::newRow("issue with another field") << WenloError::invalid({issue("a", "1")})
                                                  << WenloError::invalid({issue("b", "1")}) << false;
        QTest::newRow("fewer issues") << WenloError::invalid({issue("a", "1")})
                                      << WenloError::invalid({issue("a", "1"), issue("a", "1")}) << false;
    }

    void equality()
    {
        QFETCH(WenloError, left);
        QFETCH(WenloError, right);
        QFETCH(bool, equal);
        QCOMPARE(left == right, equal);
        // Compared in both directions, so that the operator stays symmetric, for instance when
        // only one side has a detail.
        QCOMPARE(right == left, equal);
    }

    // One error is made before the switch to Norwegian and one after. They stay equal, so a
    // rendered text must not become part of the comparison.
    void equalityIgnoresTheLanguageItWasMadeIn()
    {
        const auto english = WenloError::forbidden();
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QVERIFY(english == WenloError::forbidden());
    }

    void accessors()
    {
        const auto server = WenloError::server(str("invalid_response"), str("Unreadable answer."));
        QCOMPARE(server.errorCase(), WenloError::Case::server);
        QVERIFY(server.isServer());
        QVERIFY(server.asServer());
        QCOMPARE(server.asServer()->code, str("invalid_response"));
        QCOMPARE(server.asServer()->detail, std::optional(str("Unreadable answer.")));
        // Asking for a case the error doesn't have gives an empty result that tests as false, so
        // check it before dereferencing.
        QVERIFY(!server.asConflict());
        QVERIFY(!server.asUnexpectedStatus());

        const auto invalid = WenloError::invalid({issue("title", "Add a title.")});
        QVERIFY(invalid.isInvalid());
        // The outer parentheses keep the commas within the braces from splitting the macro's
        // arguments.
        QCOMPARE(*invalid.asInvalid(), (QList<FieldIssue> {issue("title", "Add a title.")}));

        // Status 404 stays an unexpected status carrying its number; fromStatus() doesn't turn it
        // into notFound().
        QCOMPARE(*WenloError::fromStatus(404).asUnexpectedStatus(), 404);
        QCOMPARE(*WenloError::partiallySaved(str("p")).asPartiallySaved(), str("p"));
        QCOMPARE(*WenloError::unreachable(str("u")).asUnreachable(), str("u"));
        QCOMPARE(*WenloError::conflict(str("c")).asConflict(), str("c"));
        QCOMPARE(WenloError::notFound().errorCase(), WenloError::Case::notFound);
        QVERIFY(WenloError::unauthenticated().isUnauthenticated());
        QVERIFY(WenloError::invalidServerURL().isInvalidServerURL());
        QVERIFY(!WenloError::forbidden().isNotFound());
    }

    void thrownAsException()
    {
        QVERIFY_THROWS_EXCEPTION(WenloError, throw WenloError::notFound());
        // Caught as the standard base class, the error still gives its own message through what(),
        // here the text of its single issue.
        try {
            throw WenloError::invalid({issue("title", "Add a title.")});
        } catch (const std::exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), str("Add a title."));
        }
        // Caught as its own type, the error keeps its case.
        try {
            throw WenloError::unauthenticated();
        } catch (const WenloError &e) {
            QVERIFY(e.isUnauthenticated());
        }
    }

    void whatFollowsTheLocale()
    {
        // Made once in English and read again in Norwegian below, so what() can't keep the text
        // from its first call.
        const auto error = WenloError::unreachable(str("Timeout."));
        const std::exception &base = error;
        // The text is copied into a QString at once, so the pointer from what() isn't needed after
        // the language changes.
        QCOMPARE(QString::fromUtf8(base.what()), str("Can't reach the server. Timeout."));
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        // Non-ASCII letters arrive as UTF-8.
        QCOMPARE(QByteArray(base.what()), str("Får ikke kontakt med serveren. Timeout.").toUtf8());
        // A copy made after the switch must give the same Norwegian text as the original, not the
        // English one read earlier.
        const WenloError copy = error;
        QCOMPARE(QString::fromUtf8(copy.what()), error.message());
    }
};

WENLO_TEST_MAIN(TestWenloError)
#include "tst_wenloerror.moc"
