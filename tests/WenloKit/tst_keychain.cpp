// The key store against a real Secret Service, inside a private keyring.

#include "PrivateKeyring.h"
#include "TestSupport.h"

#include "WenloKit/Live/SecretStore.h"

#include <QDirIterator>
#include <QProcess>

#include <libsecret/secret.h>

using namespace wenlo;

namespace {

// Set only for the child process that withoutSecretServiceEveryCallFails starts. The main function
// at the end looks at its presence, not its value, and then runs probeWithoutService in place of
// the tests.
const char probeVariable[] = "WENLO_KEYCHAIN_PROBE";

// The items stored under a service and account, whatever their schema.
QList<SecretItem *> storedItems(const KeychainStore &store)
{
    // The table is made without destroy functions, so it borrows its keys and values and frees
    // none of them. Both byte arrays must therefore live until the search is done.
    GHashTable *attributes = g_hash_table_new(g_str_hash, g_str_equal);
    const QByteArray service = store.service().toUtf8();
    const QByteArray account = store.account().toUtf8();
    g_hash_table_insert(attributes, gpointer("service"), gpointer(service.constData()));
    g_hash_table_insert(attributes, gpointer("account"), gpointer(account.constData()));
    GError *error = nullptr;
    // The null schema lets items of any schema match, and SECRET_SEARCH_ALL asks for every match
    // instead of the first, so that a duplicate left by a second save would show. A failed search
    // yields an empty list, which is why callers compare the size before they use an item.
    GList *found = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
    g_hash_table_unref(attributes);
    if (error)
        g_error_free(error);
    QList<SecretItem *> items;
    for (GList *it = found; it; it = it->next)
        items.append(static_cast<SecretItem *>(it->data));
    // Frees the list nodes only. The references to the items pass to the caller, who gives them
    // back through release().
    g_list_free(found);
    return items;
}

QString labelOf(SecretItem *item)
{
    gchar *label = secret_item_get_label(item);
    const QString text = QString::fromUtf8(label);
    g_free(label);
    return text;
}

void release(const QList<SecretItem *> &items)
{
    for (SecretItem *item : items)
        g_object_unref(item);
}

} // namespace

class TestKeychain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyStoreReadsNothing();
    void saveReplaceAndDelete();
    void bytesThatAreNotUtf8ReadWithReplacements();
    void withoutSecretServiceEveryCallFails();
    void errorText();
    void inMemoryStore();

private:
    // Raised before use, so the first store has the service no.wenlo.test.1 and the next
    // no.wenlo.test.2.
    int m_next = 0;
    // A store of its own for each test, so that none sees another's item.
    KeychainStore freshStore() { return KeychainStore(QStringLiteral("no.wenlo.test.%1").arg(++m_next), QStringLiteral("api-key")); }
};

void TestKeychain::emptyStoreReadsNothing()
{
    // Nothing was saved under this name, so the delete below meets no item. It must return
    // quietly, since an exception would fail the test.
    KeychainStore store = freshStore();
    QCOMPARE(store.readSecret(), std::nullopt);
    store.deleteSecret();
    QCOMPARE(store.readSecret(), std::nullopt);
}

void TestKeychain::saveReplaceAndDelete()
{
    KeychainStore store = freshStore();
    // Shares the service and differs only in the account. A replace or delete that matched on the
    // service alone would hit this item too, which the read after the delete would show.
    KeychainStore neighbour(store.service(), QStringLiteral("other-account"));
    neighbour.saveSecret(QStringLiteral("neighbour-key"));

    store.saveSecret(QStringLiteral("first-key-\u00e6\u00f8\u00e5"));
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("first-key-\u00e6\u00f8\u00e5")));
    store.saveSecret(QStringLiteral("second-key"));
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("second-key")));

    const QList<SecretItem *> items = storedItems(store);
    QCOMPARE(items.size(), 1); // replaced, not added
    QCOMPARE(labelOf(items.first()), QStringLiteral("Wenlo API key"));
    release(items);

    // The key stands in no file in the clear.
    QDirIterator files(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The search must come before the delete, while second-key is the stored value; afterwards its
    // absence would prove nothing. Hidden entries are included because keyring files usually lie
    // below dot directories.
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains("second-key"), qPrintable(file.fileName()));
    }

    store.deleteSecret();
    QCOMPARE(store.readSecret(), std::nullopt);
    QCOMPARE(neighbour.readSecret(), std::optional(QStringLiteral("neighbour-key")));
    store.saveSecret(QStringLiteral("third-key")); // made again after a delete
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("third-key")));
}

void TestKeychain::bytesThatAreNotUtf8ReadWithReplacements()
{
    KeychainStore store = freshStore();
    store.saveSecret(QStringLiteral("placeholder")); // creates the item under our schema
    const QList<SecretItem *> items = storedItems(store);
    QCOMPARE(items.size(), 1);
    // The length is given as 4 bytes: a, b, 0xff and c. The literal is split because an unbroken
    // \xffc would be read as one hexadecimal escape.
    SecretValue *value = secret_value_new("ab\xff" "c", 4, "text/plain");
    GError *error = nullptr;
    // Written through libsecret directly, since saveSecret takes a QString and this needs raw
    // bytes. The byte 0xff occurs nowhere in valid UTF-8 and reads back as one U+FFFD, with its
    // neighbours kept.
    QVERIFY(secret_item_set_secret_sync(items.first(), value, nullptr, &error));
    secret_value_unref(value);
    release(items);
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("ab\ufffdc")));
}

void TestKeychain::withoutSecretServiceEveryCallFails()
{
    // A process of its own: the bus connection of this one is already made.
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(probeVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    environment.remove(QStringLiteral("DISPLAY"));
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(probe.waitForFinished(60'000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    // The probe returns 0 whether or not its calls fail, so the exit code only tells that it ran
    // to its end. The outcome of the calls is in the lines it prints.
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QStringLiteral("Keychain error -1: ")), qPrintable(line));
}

void TestKeychain::errorText()
{
    QCOMPARE(KeychainError(-25300, QStringLiteral("The item cannot be found.")).message(),
             QStringLiteral("Keychain error -25300: The item cannot be found."));
    // A null text is replaced by a fixed one, so the message does not end after the colon.
    QCOMPARE(KeychainError(7, QString()).message(), QStringLiteral("Keychain error 7: Unknown error"));
    // Errors compare by their code alone: the texts differ here and the two are still equal.
    QCOMPARE(KeychainError(7, QStringLiteral("a")), KeychainError(7, QStringLiteral("b")));
}

void TestKeychain::inMemoryStore()
{
    InMemorySecretStore store(QStringLiteral("given"));
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("given")));
    store.saveSecret(QStringLiteral("other"));
    QCOMPARE(store.readSecret(), std::optional(QStringLiteral("other")));
    store.deleteSecret();
    QCOMPARE(store.readSecret(), std::nullopt);
}

// Every call of a store without a Secret Service, one error text a line.
static int probeWithoutService()
{
    KeychainStore store(QStringLiteral("no.wenlo.test.probe"), QStringLiteral("api-key"));
    const std::function<void()> calls[] = {
        [&] { store.readSecret(); },
        [&] { store.saveSecret(QStringLiteral("probe-key")); },
        [&] { store.deleteSecret(); },
    };
    // Each call has its own try block, so a failing read does not keep the save and the delete
    // from running. A call that succeeds prints a line as well, which keeps the count at three and
    // fails the parent's prefix comparison instead.
    for (const auto &call : calls) {
        try {
            call();
            std::puts("no failure");
        } catch (const KeychainError &error) {
            std::puts(error.what());
        }
    }
    return 0;
}

WENLO_PRIVATE_KEYRING_TEST_MAIN(QCoreApplication, TestKeychain,
                                if (qEnvironmentVariableIsSet(probeVariable)) return probeWithoutService())

#include "tst_keychain.moc"
