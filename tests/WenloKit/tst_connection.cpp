/*
 * Checks what a Connection and its related values tell the user: the next setup step, the symbol,
 * the problem and progress texts, and the statuses read from text. Most tests come in pairs, where
 * a _data slot fills a table and the slot of the same name runs once for each row. Texts that vary
 * with language are read under a LocaleScope, and the problem text takes its time from a
 * FixedClock, so its result does not depend on the day of the run. The last test covers equality
 * and hashing.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/Connection.h"

#include <QtTest>

using namespace wenlo;

namespace {

// Equal arguments give equal connections, as the ID and name are fixed. Folders are numbered from
// 0, and a count of 0 leaves the list empty.
Connection connection(const QString &kind, bool isSignedIn, int folderCount = 0)
{
    Connection c;
    c.id = test::uuid(1);
    c.kind = kind;
    c.name = QStringLiteral("Tool");
    c.isSignedIn = isSignedIn;
    for (int i = 0; i < folderCount; ++i)
        c.folders.append(SourceFolder { QString::number(i), QStringLiteral("Folder %1").arg(i), false });
    return c;
}

// The present moment for problemText(); the failure starts in its table are chosen to lie a known
// time before it.
const auto now = test::utc("2026-03-10T12:00:00Z");

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows show an order of precedence: a missing sign-in comes first, then a missing token,
    // then missing folders for the kinds that need them, and otherwise the connection is ready.
    // The signsIn and usesToken columns are arguments to Connection::setup(), not fields of the
    // connection.
    void setup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("isSignedIn");
        QTest::addColumn<int>("folders");
        QTest::addColumn<bool>("signsIn");
        QTest::addColumn<bool>("usesToken");
        QTest::addColumn<Connection::Setup>("expected");
        using S = Connection::Setup;
        const QString gmail = QStringLiteral("gmail");
        const QString cropster = QStringLiteral("cropster");
        // Everything applies at once here: not signed in, both flags set and two folders chosen.
        // The sign-in must win.
        QTest::newRow("sign-in wins over token and folders") << gmail << false << 2 << true << true << S::signIn;
        QTest::newRow("token missing") << cropster << false << 0 << false << true << S::enterToken;
        // Having a folder already does not make up for the missing token.
        QTest::newRow("token missing, folders chosen") << gmail << false << 1 << false << true << S::enterToken;
        QTest::newRow("gmail signed in, no labels") << gmail << true << 0 << true << false << S::chooseFolders;
        QTest::newRow("fiken signed in, no folders")
            << QStringLiteral("fiken") << true << 0 << false << true << S::chooseFolders;
        QTest::newRow("google drive, no folders")
            << QStringLiteral("google_drive") << true << 0 << true << false << S::chooseFolders;
        QTest::newRow("mystore, no folders")
            << QStringLiteral("mystore") << true << 0 << false << true << S::chooseFolders;
        // This kind needs no folders, so an empty list does not hold it back.
        QTest::newRow("cropster signed in, no folders") << cropster << true << 0 << true << false << S::ready;
        QTest::newRow("gmail signed in with labels") << gmail << true << 1 << true << false << S::ready;
        // With both flags false, isSignedIn does not matter: there is nothing to sign in to.
        QTest::newRow("no credentials needed, flag unset") << cropster << false << 0 << false << false << S::ready;
        // The folder step does not depend on credentials, so it still applies when none are
        // needed.
        QTest::newRow("no credentials needed, gmail without labels")
            << gmail << false << 0 << false << false << S::chooseFolders;
        // Kinds are matched exactly. "Gmail" is not "gmail", so no folders are asked for and the
        // result is ready.
        QTest::newRow("kind in other case is unknown")
            << QStringLiteral("Gmail") << true << 0 << true << false << S::ready;
    }

    void setup()
    {
        QFETCH(QString, kind);
        QFETCH(bool, isSignedIn);
        QFETCH(int, folders);
        QFETCH(bool, signsIn);
        QFETCH(bool, usesToken);
        QTEST(connection(kind, isSignedIn, folders).setup(signsIn, usesToken), "expected");
    }

    // Moving the enumerators around would change what such comparisons find. The order between
    // signIn and enterToken is not fixed here.
    void setupStepsAreOrdered()
    {
        // Callers find unfinished connections by comparing with chooseFolders.
        QVERIFY(Connection::Setup::signIn < Connection::Setup::chooseFolders);
        QVERIFY(Connection::Setup::enterToken < Connection::Setup::chooseFolders);
        QVERIFY(Connection::Setup::chooseFolders < Connection::Setup::ready);
    }

    void connectorSymbol_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("symbol");
        // The fallback for kinds that match none of the known names exactly, including other
        // spellings and no kind at all.
        const QString other = QStringLiteral("point.3.connected.trianglepath.dotted");
        QTest::newRow("google drive") << QStringLiteral("google_drive")
                                      << QStringLiteral("externaldrive.connected.to.line.below");
        QTest::newRow("fiken") << QStringLiteral("fiken") << QStringLiteral("building.columns");
        QTest::newRow("mystore") << QStringLiteral("mystore") << QStringLiteral("storefront");
        QTest::newRow("gmail") << QStringLiteral("gmail") << QStringLiteral("envelope");
        QTest::newRow("cropster") << QStringLiteral("cropster") << QStringLiteral("cup.and.saucer");
        QTest::newRow("capitalised") << QStringLiteral("Gmail") << other;
        QTest::newRow("hyphenated") << QStringLiteral("google-drive") << other;
        QTest::newRow("empty") << QString() << other;
    }

    void connectorSymbol()
    {
        QFETCH(QString, kind);
        // Qualified, because the slot has the same name and would hide the free function.
        QTEST(wenlo::connectorSymbol(kind), "symbol");
    }

    // The text is the last error, or a default sentence without one. The start of the trouble is
    // added only from three failures on and only when it is known; the first two rows each lack
    // one of these conditions.
    void problemText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lastError");
        // The type of each value in a row must match its column exactly, hence the qint64(2) and
        // the typed empty optional below.
        QTest::addColumn<qint64>("failures");
        QTest::addColumn<std::optional<QDateTime>>("failingSince");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        const std::optional<QDateTime> twoDaysAgo = test::utc("2026-03-08T12:00:00Z");
        const std::optional<QDateTime> none;
        const QString expired = QStringLiteral("Token expired");
        QTest::newRow("no message, two failures")
            << en << QString() << qint64(2) << twoDaysAgo << QStringLiteral("Couldn't sync.");
        // With nothing to add, the message stays as the server wrote it, without a full stop. The
        // next row gets one because a second sentence follows.
        QTest::newRow("three failures without a start") << en << expired << qint64(3) << none << expired;
        QTest::newRow("adds the full stop")
            << en << expired << qint64(3) << twoDaysAgo << QStringLiteral("Token expired. Failing since 2 days ago.");
        QTest::newRow("keeps a single full stop") << en << QStringLiteral("Token expired.") << qint64(3) << twoDaysAgo
                                                  << QStringLiteral("Token expired. Failing since 2 days ago.");
        // The start is 28 hours before now, which is named by the calendar day: yesterday.
        QTest::newRow("default message with a start")
            << en << QString() << qint64(5) << std::optional(test::utc("2026-03-09T08:00:00Z"))
            << QStringLiteral("Couldn't sync. Failing since yesterday.");
        // Filling in the texts one after the other would put the time into the server's own %1.
        QTest::newRow("server text with a placeholder is not re-scanned")
            << en << QStringLiteral("Bad %1 and %2") << qint64(3) << twoDaysAgo
            << QStringLiteral("Bad %1 and %2. Failing since 2 days ago.");
        QTest::newRow("nb default message")
            << nb << QString() << qint64(1) << none << QStringLiteral("Kunne ikke synkronisere.");
        // Norwegian has a word of its own for the day before yesterday, where the English rows say
        // "2 days ago".
        QTest::newRow("nb failing since")
            << nb << QString() << qint64(4) << twoDaysAgo
            << QStringLiteral("Kunne ikke synkronisere. Feiler fortsatt, første gang i forgårs.");
    }

    void problemText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, lastError);
        QFETCH(qint64, failures);
        QFETCH(std::optional<QDateTime>, failingSince);
        // Must be in place before problemText() is called, and it lasts until the comparison is
        // done.
        test::LocaleScope scope { QLocale(locale) };
        auto c = connection(QStringLiteral("gmail"), true);
        c.status = Connection::Status::error;
        c.lastError = lastError;
        c.failures = failures;
        c.failingSince = failingSince;
        // A clock in UTC keeps the day boundaries, and so "yesterday", independent of the
        // machine's time zone.
        QTEST(c.problemText(FixedClock(now, QTimeZone::utc())), "expected");
    }

    // Each progress value holds the key of what is counted, the count so far, the expected total
    // and the seconds left. Without a total the text says "so far", and without the seconds the
    // part after the dot is left out.
    void progressText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<SyncProgress>("progress");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US");
        const QString nb = QStringLiteral("nb_NO");
        const std::optional<qint64> none;
        QTest::newRow("of expected, time left") << en << SyncProgress { QStringLiteral("skus"), 1200, 5000, 45 }
                                                << QStringLiteral("1,200 of 5,000 SKUs \u00B7 less than a minute left");
        QTest::newRow("so far") << en << SyncProgress { QStringLiteral("credit_notes"), 3, none, none }
                                << QStringLiteral("3 credit notes so far");
        // 150 seconds are 2.5 minutes, which rounds up to 3.
        QTest::newRow("so far, grouped, minutes") << en << SyncProgress { QStringLiteral("skus"), 1204, none, 150 }
                                                  << QStringLiteral("1,204 SKUs so far \u00B7 about 3 min left");
        QTest::newRow("only the exact key is SKUs")
            << en << SyncProgress { QStringLiteral("SKUS"), 1, 2, none } << QStringLiteral("1 of 2 SKUS");
        // Each underscore becomes a space, and nothing is trimmed or merged. "_a__b_" turns into "
        // a  b ", and the spaces of the sentence itself are added around it.
        QTest::newRow("every underscore")
            << en << SyncProgress { QStringLiteral("_a__b_"), 0, none, none } << QStringLiteral("0  a  b  so far");
        // Norwegian groups digits with a no-break space, so the expected text needs U+00A0 and not
        // an ordinary space. 7200 seconds are exactly 2 hours.
        QTest::newRow("nb of expected") << nb << SyncProgress { QStringLiteral("skus"), 1200, 5000, 7200 }
                                        << QStringLiteral("1\u00a0200 av 5\u00a0000 SKUs \u00B7 omtrent 2 timer igjen");
        // The key itself is not translated: "invoices" stays English inside the Norwegian
        // sentence.
        QTest::newRow("nb so far") << nb << SyncProgress { QStringLiteral("invoices"), 12345, none, 10 }
                                   << QStringLiteral(
                                          "12\u00a0345 invoices så langt \u00B7 mindre enn ett minutt igjen");
    }

    void progressText()
    {
        QFETCH(QString, locale);
        QFETCH(SyncProgress, progress);
        test::LocaleScope scope { QLocale(locale) };
        QTEST(progress.text(), "expected");
    }

    // The rows sit on either side of each limit. Below 60 seconds no number is given, below 5400
    // the time is rounded to whole minutes, and from there on to whole hours, with halves going
    // up.
    void timeLeft_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("less than a minute left");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("less than a minute left");
        QTest::newRow("59") << qint64(59) << QStringLiteral("less than a minute left");
        QTest::newRow("60") << qint64(60) << QStringLiteral("about 1 min left");
        // 89 seconds are just under a minute and a half and give 1; 90 are exactly that and give
        // 2.
        QTest::newRow("89") << qint64(89) << QStringLiteral("about 1 min left");
        QTest::newRow("90 rounds up") << qint64(90) << QStringLiteral("about 2 min left");
        // 5399 / 60 is just under 90, so this is the last value told in minutes. One second more
        // is 1.5 hours and becomes 2 hours.
        QTest::newRow("5399") << qint64(5399) << QStringLiteral("about 90 min left");
        QTest::newRow("5400") << qint64(5400) << QStringLiteral("about 2 hours left");
        QTest::newRow("8999") << qint64(8999) << QStringLiteral("about 2 hours left");
        QTest::newRow("9000 rounds up") << qint64(9000) << QStringLiteral("about 3 hours left");
        QTest::newRow("lowest integer") << std::numeric_limits<qint64>::min()
                                        << QStringLiteral("less than a minute left");
        // Dividing by 3600 leaves a remainder of 1807, just over half an hour, so the result
        // rounds up. Adding 1800 before dividing would overflow.
        QTest::newRow("largest integer does not overflow")
            << std::numeric_limits<qint64>::max() << QStringLiteral("about 2562047788015216 hours left");
    }

    void timeLeft()
    {
        QFETCH(qint64, seconds);
        QTEST(SyncProgress::timeLeftText(seconds), "expected");
    }

    // Every word is tried as both kinds of status. An empty optional means that the word is not
    // known there, and no word in the table belongs to both.
    void statusesFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Connection::Status>>("connection");
        QTest::addColumn<std::optional<SourceDocument::Status>>("document");
        using C = Connection::Status;
        using D = SourceDocument::Status;
        QTest::newRow("active") << QStringLiteral("active") << std::optional(C::active) << std::optional<D>();
        QTest::newRow("paused") << QStringLiteral("paused") << std::optional(C::paused) << std::optional<D>();
        QTest::newRow("error") << QStringLiteral("error") << std::optional(C::error) << std::optional<D>();
        QTest::newRow("new") << QStringLiteral("new") << std::optional<C>() << std::optional(D::new_);
        QTest::newRow("drafted") << QStringLiteral("drafted") << std::optional<C>() << std::optional(D::drafted);
        QTest::newRow("ignored") << QStringLiteral("ignored") << std::optional<C>() << std::optional(D::ignored);
        QTest::newRow("removed") << QStringLiteral("removed") << std::optional<C>() << std::optional(D::removed);
        // Names are matched with their case, so "Active" is no status at all.
        QTest::newRow("capitalised") << QStringLiteral("Active") << std::optional<C>() << std::optional<D>();
        QTest::newRow("unknown") << QStringLiteral("deleted") << std::optional<C>() << std::optional<D>();
        QTest::newRow("empty") << QString() << std::optional<C>() << std::optional<D>();
    }

    void statusesFromText()
    {
        QFETCH(QString, text);
        QTEST(fromWireName<Connection::Status>(text), "connection");
        QTEST(fromWireName<SourceDocument::Status>(text), "document");
    }

    // Each step starts from b = a and changes one field, so an inequality can only come from that
    // field.
    void equalityCoversNestedAndOptionalFields()
    {
        auto a = connection(QStringLiteral("gmail"), true, 1);
        a.progress = SyncProgress { QStringLiteral("messages"), 10, 20, std::nullopt };
        auto b = a;
        QCOMPARE(a, b);
        // Equal values must have equal hashes, including the nested progress and folders.
        QCOMPARE(qHash(a), qHash(b));

        // Changes an empty optional inside another optional, the deepest field tried here.
        b.progress->secondsLeft = 30;
        QVERIFY(a != b);
        b = a;
        b.folders.first().hasChildren = true;
        QVERIFY(a != b);
        b = a;
        b.failingSince = now;
        QVERIFY(a != b);

        // An update that only ends the test sync differs from one that changes nothing.
        ConnectionUpdate syncEverything;
        syncEverything.syncEverything = true;
        QVERIFY(ConnectionUpdate {} != syncEverything);
        ConnectionUpdate noFolders;
        // An update that holds an empty list is not the same as one that holds no list.
        noFolders.folders = QList<SourceFolder> {};
        QVERIFY(noFolders != ConnectionUpdate {});
        // Unequal values may in general share a hash. These two must not, so the hash has to tell
        // an empty list from a missing one.
        QVERIFY(qHash(noFolders) != qHash(ConnectionUpdate {}));
    }
};

WENLO_TEST_MAIN(TestConnection)
#include "tst_connection.moc"
