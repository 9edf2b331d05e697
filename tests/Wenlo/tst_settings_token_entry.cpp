/*
 * Drives the token entry on its own, outside the setup sheet, and checks when it lets a credential
 * go, what it sends and what it shows afterwards. ShownEntry puts one entry on screen and finds
 * its fields by object name; the fixture's sample decides which credential is accepted, while its
 * script counts, fails or holds the setConnectionToken calls. The saved and cancelled signals, the
 * error text and the call count together tell how an attempt ended. A call is counted even while a
 * gate holds it, so a count can be checked before the answer arrives.
 */
#include "SourceSetupFixture.h"

#include "Common/Appearance.h"
#include "Sources/TokenEntry.h"

#include <QSignalSpy>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The token the sample's tools accept in these tests.
const QString goodToken = QStringLiteral("fk-live-2291-omega");

// Holds the entry by value as a window of its own. The helpers look the widgets up anew on each
// call, so they keep no pointers that could go stale.
struct ShownEntry {
    ShownEntry(Environment env, const Connection &connection, const QString &kind)
        : entry(std::move(env), connection.id, kind)
    {
        entry.show();
        if (!QTest::qWaitForWindowExposed(&entry))
            qWarning("the token entry never showed");
    }
    QLineEdit *token() { return lineEdit(entry, "tokenEntryToken"); }
    // Null for kinds that have no client ID, such as Fiken and Mystore, so check it before use
    // unless the kind is known to have one.
    QLineEdit *clientID() { return lineEdit(entry, "tokenEntryClientID"); }
    QPushButton *continueButton() { return pushButton(entry, "tokenEntryContinue"); }
    // Returns an empty string unless the error is visible, so text left in a hidden label doesn't
    // count as an error. The error widget has to exist even while hidden, since it is used without
    // a null check.
    QString error()
    {
        return entry.findChild<QWidget *>(QStringLiteral("tokenEntryError"))->isVisibleTo(&entry)
            ? labelText(entry, "tokenEntryErrorText")
            : QString();
    }
    TokenEntry entry;
};

} // namespace

class TestTokenEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { settleEvents(); }

    // The secret must hold something besides white space; a service
    // account also needs its client ID.
    void continueWantsACompleteCredential_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("clientID");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "fiken" << QString() << QString() << false;
        QTest::newRow("only spaces") << "fiken" << QString() << "   " << false;
        QTest::newRow("spaces and tabs") << "mystore" << QString() << " \t " << false;
        QTest::newRow("one character") << "fiken" << QString() << "k" << true;
        // Padding doesn't spoil a secret: one character that isn't white space is enough.
        QTest::newRow("padded") << "mystore" << QString() << "  k  " << true;
        QTest::newRow("only line breaks") << "fiken" << QString() << " \r\n" << false;
        QTest::newRow("secret without client ID") << "cropster" << QString() << "s3cret" << false;
        QTest::newRow("client ID of spaces") << "cropster" << "  " << "s3cret" << false;
        QTest::newRow("client ID without secret") << "cropster" << "client-7" << QString() << false;
        QTest::newRow("both") << "cropster" << "client-7" << "s3cret" << true;
    }
    void continueWantsACompleteCredential()
    {
        QFETCH(QString, kind);
        QFETCH(QString, clientID);
        QFETCH(QString, token);
        QFETCH(bool, enabled);
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(kind, kind, false);
        ShownEntry shown(fixture.environment(), connection, kind);
        // Only Cropster's entry has this field; for the other kinds the column stays unused.
        if (shown.clientID())
            shown.clientID()->setText(clientID);
        shown.token()->setText(token);
        QCOMPARE(shown.continueButton()->isEnabled(), enabled);
        // The entry's own answer and the button have to agree, whatever the row expects.
        QCOMPARE(shown.entry.canContinue(), shown.continueButton()->isEnabled());
    }

    void eachKindNamesItsFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inCatalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("hasClientID");
        QTest::addColumn<QString>("instructionsStart");
        QTest::newRow("fiken") << "fiken" << true << "Connect Fiken" << "API token" << false << "In Fiken, open";
        QTest::newRow("mystore") << "mystore" << true << "Connect Mystore" << "API token" << false
                                 << "Sign in to <b>Mystore Auth</b> (auth.mystore.no)";
        QTest::newRow("cropster") << "cropster" << true << "Connect Cropster" << "Client secret" << true
                                  << "In Cropster, open";
        // A kind that the catalogue lacks gets a general title, a plain token field and the
        // instructions written for Fiken.
        QTest::newRow("not in the catalogue") << "tripletex" << false << "Connect the tool" << "API token" << false
                                              << "In Fiken, open";
    }
    void eachKindNamesItsFields()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inCatalogue);
        QFETCH(QString, title);
        QFETCH(QString, secret);
        QFETCH(bool, hasClientID);
        QFETCH(QString, instructionsStart);
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(kind, kind, false);
        // Checks the row's own premise first, so that a change in the catalogue fails here and not
        // in a puzzling title.
        QCOMPARE(fixture.app->connector(kind).has_value(), inCatalogue);
        ShownEntry shown(fixture.environment(), connection, kind);
        QCOMPARE(labelText(shown.entry, "tokenEntryTitle"), title);
        QCOMPARE(shown.token()->placeholderText(), secret);
        QCOMPARE(shown.token()->echoMode(), QLineEdit::Password);
        QCOMPARE(shown.clientID() != nullptr, hasClientID);
        const auto *instructions = shown.entry.findChild<QLabel *>(QStringLiteral("tokenEntryInstructions"));
        // The instructions can hold markup, such as the bold name in Mystore's, which a plain text
        // label would show as tags.
        QCOMPARE(instructions->textFormat(), Qt::RichText);
        // The start is enough, so the rest of the wording can change; on failure the whole text is
        // printed.
        QVERIFY2(instructions->text().startsWith(instructionsStart), qPrintable(instructions->text()));
    }

    // What was pasted around the key is trimmed before it leaves; the field
    // is empty once the server has the key.
    void savingStoresTheKeyAndEmptiesTheField()
    {
        SourceSetupFixture fixture;
        fixture.sample->acceptCredential(goodToken, std::nullopt);
        const Connection connection = fixture.seedConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("fiken"));
        QSignalSpy saved(&shown.entry, &TokenEntry::saved);
        // The sample accepts goodToken alone, so saved can fire only if the two spaces before it
        // and the space and line break after it were removed.
        shown.token()->setText(QStringLiteral("  ") + goodToken + QStringLiteral(" \n"));
        QTest::mouseClick(shown.continueButton(), Qt::LeftButton);
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(shown.token()->text(), QString());
        QVERIFY(!shown.entry.isSaving());
        QCOMPARE(shown.error(), QString());
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 1);
        QVERIFY(fixture.app->connections().first().isSignedIn);
    }

    // Return in the secret field saves at once; more Returns and clicks
    // while the save runs send nothing more.
    void returnWhileSavingSavesOnce()
    {
        SourceSetupFixture fixture;
        fixture.sample->acceptCredential(goodToken, std::nullopt);
        const Connection connection = fixture.seedConnection(QStringLiteral("mystore"), QStringLiteral("Shop"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("mystore"));
        QSignalSpy saved(&shown.entry, &TokenEntry::saved);
        // Keeps the first save running, so that each further attempt below falls in the middle of
        // it.
        Gate &gate = fixture.script->hold(QStringLiteral("setConnectionToken"));
        QTest::keyClicks(shown.token(), goodToken);
        QTest::keyClick(shown.token(), Qt::Key_Return);
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(shown.entry.isSaving());
        QVERIFY(!shown.continueButton()->isEnabled());
        QTest::keyClick(shown.token(), Qt::Key_Return);
        QTest::keyClick(shown.token(), Qt::Key_Enter);
        QTest::mouseClick(shown.continueButton(), Qt::LeftButton);
        // Calling save() goes round the disabled button, so the guard against a second save has to
        // be in save() itself.
        shown.entry.save();
        settleEvents();
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 1);
        gate.open();
        QTRY_COMPARE(saved.count(), 1);
        // Gives a second save, had one been queued behind the first, the chance to show before the
        // counts are checked again.
        settleEvents();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 1);
    }

    // Return in the secret field sends even an incomplete credential (the
    // server says what is missing); in the client ID field it sends nothing.
    void returnInTheFields()
    {
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(QStringLiteral("cropster"), QStringLiteral("Roastery"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("cropster"));
        // Only the client ID is filled, so the credential is incomplete in both halves of the
        // test.
        QTest::keyClicks(shown.clientID(), QStringLiteral("client-7"));
        QTest::keyClick(shown.clientID(), Qt::Key_Return);
        settleEvents();
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 0);
        // The secret is still empty and Continue would be disabled, yet Return here does send: the
        // count goes from 0 to 1 and the refusal shows as the error.
        QTest::keyClick(shown.token(), Qt::Key_Return);
        QTRY_VERIFY(!shown.error().isEmpty());
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 1);
    }

    // A refused key leaves what was typed for another try, shows why, and
    // never the key itself, even when the server repeats it; the next try
    // clears the message while it runs.
    void aRefusedKeyShowsWhyWithoutTheKey()
    {
        SourceSetupFixture fixture;
        fixture.sample->acceptCredential(QStringLiteral("s3cret-roast"), QStringLiteral("client-7"));
        const Connection connection = fixture.seedConnection(QStringLiteral("cropster"), QStringLiteral("Roastery"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("cropster"));
        // The scripted refusal repeats the key as it was sent, without the spaces typed around it.
        fixture.script->failures.insert(QStringLiteral("setConnectionToken"),
            WenloError::conflict(QStringLiteral("The secret wrong-secret-42 was not accepted.")));
        QTest::keyClicks(shown.clientID(), QStringLiteral("client-7"));
        QTest::keyClicks(shown.token(), QStringLiteral(" wrong-secret-42 "));
        QTest::mouseClick(shown.continueButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown.entry.isSaving());
        // The trimmed key is what gets masked. Replacing the field's text, spaces included, would
        // swallow the blanks on both sides and give "secret••••was".
        QCOMPARE(shown.error(), QStringLiteral("The secret •••• was not accepted."));
        // The field keeps exactly what was typed, spaces too; trimming applies only to what is
        // sent.
        QCOMPARE(shown.token()->text(), QStringLiteral(" wrong-secret-42 "));
        QCOMPARE(shown.clientID()->text(), QStringLiteral("client-7"));
        QVERIFY(shown.continueButton()->isEnabled());
        // The refusal belongs to this entry, so it isn't reported a second time as an error of the
        // whole app.
        QVERIFY(!fixture.app->actionError());
        screenshot(shown.entry, QStringLiteral("token-entry-service-account-error"));
        applyAppearance(Appearance::dark);
        screenshot(shown.entry, QStringLiteral("token-entry-service-account-error-dark"));
        applyAppearance(Appearance::light);

        // With the scripted failure gone, the sample judges the credential itself and accepts the
        // pair set at the start.
        fixture.script->failures.clear();
        Gate &gate = fixture.script->hold(QStringLiteral("setConnectionToken"));
        // Only the secret is replaced; the client ID from the refused attempt is still in its
        // field and is sent again.
        shown.token()->setText(QStringLiteral("s3cret-roast"));
        QTest::mouseClick(shown.continueButton(), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        // Checked while the gate is closed, so it is the start of the attempt that clears the
        // message, not its success.
        QCOMPARE(shown.error(), QString());
        gate.open();
        QTRY_VERIFY(!shown.entry.isSaving());
        QCOMPARE(shown.token()->text(), QString());
        QCOMPARE(shown.error(), QString());
    }

    void cancelSendsNothing()
    {
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("fiken"));
        QSignalSpy cancelled(&shown.entry, &TokenEntry::cancelled);
        // With a complete key typed, Continue would be ready to send, so a count of 0 shows that
        // cancelling sent nothing.
        QTest::keyClicks(shown.token(), goodToken);
        QTest::mouseClick(pushButton(shown.entry, "tokenEntryCancel"), Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 0);
    }

    void screenshots()
    {
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"), false);
        ShownEntry shown(fixture.environment(), connection, QStringLiteral("fiken"));
        // No credential was accepted in this fixture, so this key is refused and the picture shows
        // the error.
        QTest::keyClicks(shown.token(), QStringLiteral("not-the-key"));
        QTest::keyClick(shown.token(), Qt::Key_Return);
        QTRY_VERIFY(!shown.error().isEmpty());
        screenshot(shown.entry, QStringLiteral("token-entry-error"));
        applyAppearance(Appearance::dark);
        screenshot(shown.entry, QStringLiteral("token-entry-error-dark"));
        applyAppearance(Appearance::light);

        const Connection shop = fixture.seedConnection(QStringLiteral("mystore"), QStringLiteral("Shop"), false);
        // A second entry on another connection, so that these pictures start without the error
        // left in the first.
        ShownEntry token(fixture.environment(), shop, QStringLiteral("mystore"));
        QTest::keyClicks(token.token(), QStringLiteral("abc"));
        screenshot(token.entry, QStringLiteral("token-entry"));
        applyAppearance(Appearance::dark);
        screenshot(token.entry, QStringLiteral("token-entry-dark"));
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestTokenEntry)
#include "tst_settings_token_entry.moc"
