// Seeding and inspection, outside the canon service: a catalogue of tools
// and connections in each state a connection can be in, for the Tools tab's
// tests, its screenshots and the end-to-end run.

#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

void SampleCanonService::setConnectors(QList<Connector> connectors)
{
    // An empty list is still a value: it sets the optional, which differs from never having seeded
    // a catalogue.
    withState([&](sample::State &s) { s.connectors = std::move(connectors); });
}

void SampleCanonService::setSignInAddress(QUrl address)
{
    withState([&](sample::State &s) { s.signInAddress = std::move(address); });
}

// Builds the list anew and touches no shared state, which is why seedTools can call it while it
// holds the store's lock.
QList<Connector> SampleCanonService::toolCatalogue()
{
    // The four flags go by position into Connector, so their order must match its members. Gmail,
    // for example, signs in and is personal but takes no token and syncs no records.
    const auto tool = [](const char *kind, const char *name, const char *summary, bool signsIn, bool usesToken,
                          bool syncsRecords, bool isPersonal) {
        return Connector {QString::fromUtf8(kind), QString::fromUtf8(name), QString::fromUtf8(summary), signsIn,
            usesToken, syncsRecords, isPersonal};
    };
    return {
        tool("mystore", "Mystore", "Products, orders and customers from your web shop.", false, true, true, false),
        tool("fiken", "Fiken", "Invoices, customers and accounts from your bookkeeping.", false, true, true, false),
        tool("cropster", "Cropster", "Roasts, green coffee lots and cuppings.", false, true, true, false),
        tool("gmail", "Gmail", "Conversations under the labels you choose.", true, false, false, true),
        tool("google_drive", "Google Drive", "Docs, Slides, Sheets and text files from the folders you choose.",
            true, false, false, true),
        tool("web_pages", "Web pages", "Pages of your own website, read as they change.", false, false, false, false),
    };
}

// Builds everything in local variables first and stores it in one step at the end. Each connection
// starts from the same healthy base and then changes only what sets its state apart.
void SampleCanonService::seedTools()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One id shared by two connections and the member added below, so that their creator can be
    // found by name.
    const QUuid colleague = QUuid::createUuid();
    // The base is signed in, due to sync in ten minutes and created by the sample's own member.
    // Lines after each call override this.
    const auto connection = [&](const char *kind, const char *name, QStringList folders) {
        Connection c;
        c.id = QUuid::createUuid();
        c.kind = QString::fromUtf8(kind);
        c.name = QString::fromUtf8(name);
        // The folder's first value is its name in lower case: "Handbook" gives "handbook".
        for (const QString &folder : folders)
            c.folders.append(SourceFolder {folder.toLower(), folder, false});
        c.isSignedIn = true;
        c.nextSyncAt = now.addSecs(600);
        c.createdBy = sampleMemberID();
        return c;
    };

    // Caught in the middle of a sync, so it has progress as well as the time of the last sync.
    Connection drive = connection("google_drive", "Google Drive", {QStringLiteral("Handbook"), QStringLiteral("Sales")});
    drive.isPersonal = true;
    drive.isSyncing = true;
    drive.documents = 212;
    drive.lastSyncedAt = now.addSecs(-3 * 3600);
    drive.progress = SyncProgress {QStringLiteral("files"), 120, 480, 180};

    // Healthy, but with a notice: a remark on the last sync doesn't make the connection an error.
    Connection mail = connection("gmail", "Gmail", {QStringLiteral("Customers"), QStringLiteral("Suppliers")});
    mail.isPersonal = true;
    mail.documents = 48;
    mail.lastSyncedAt = now.addSecs(-2 * 3600);
    mail.notice = QStringLiteral("3 conversations were too long to read in full.");

    // Failing since the moment of its last sync, three days ago, with the error text and the count
    // to go with it.
    Connection books = connection("fiken", "Fiken", {QStringLiteral("Acme AS")});
    books.status = Connection::Status::error;
    books.lastError = QStringLiteral("Fiken refused the API token");
    books.failures = 4;
    books.failingSince = now.addDays(-3);
    books.lastSyncedAt = now.addDays(-3);
    books.createdBy = QUuid::createUuid(); // someone who has left

    Connection shop = connection("mystore", "Mystore", {QStringLiteral("Acme shop")});
    shop.status = Connection::Status::paused;
    shop.lastSyncedAt = now.addDays(-1);

    // Nothing but the test sync flag, the sensitivity and the creator departs from the base, apart
    // from the time of the last sync.
    Connection roastery = connection("cropster", "Cropster", {});
    roastery.sensitivity = Sensitivity::restricted;
    roastery.isTestSync = true;
    roastery.lastSyncedAt = now.addSecs(-3600);
    roastery.createdBy = colleague;

    Connection site = connection("web_pages", "Web pages", {});
    site.createdBy = colleague;

    // A second connection of the same kind as the first, but not signed in and never synced. The
    // id tells the two apart; the kind can't.
    Connection shared = connection("google_drive", "Google Drive", {});
    shared.isPersonal = true;
    shared.isSignedIn = false;

    // Takes isPersonal from the connection as it is at the time of the call, so that flag must be
    // set on the connection before. Age is given in hours: 24 * 9 puts the change nine days back.
    const auto document = [&](const Connection &from, const char *title, SourceDocument::Status status,
                              qint64 hoursAgo) {
        SourceDocument d;
        d.id = QUuid::createUuid();
        d.connectionID = from.id;
        d.title = QString::fromUtf8(title);
        d.url = QUrl(QStringLiteral("https://drive.example.com/file/%1").arg(d.id.toString(QUuid::WithoutBraces)));
        d.status = status;
        d.modifiedAt = now.addSecs(-hoursAgo * 3600);
        d.syncedAt = now.addSecs(-3600);
        d.isPersonal = from.isPersonal;
        return d;
    };
    using Status = SourceDocument::Status;
    QList<SourceDocument> documents {
        document(drive, "Onboarding handbook", Status::new_, 2),
        document(drive, "Price list 2026 for resellers, wholesale customers and the web shop, with volume discounts",
            Status::drafted, 30),
        document(drive, "Board minutes March", Status::ignored, 24 * 9),
        document(drive, "Old supplier terms", Status::drafted, 24 * 3),
    };
    // These edits go by position: 1 is the price list, 2 the board minutes, 3 the old supplier
    // terms. A document inserted above them would shift the edits to the wrong one.
    documents[2].sensitivity = Sensitivity::restricted;
    documents[3].url.reset();
    documents[1].modifiedAt.reset();
    // Appended after the edits by position, so it can't disturb them.
    documents.append(document(mail, "Re: Delivery in week 14", Status::new_, 5));
    documents.last().isMail = true;

    // A single lock for all lists, so that no reader sees documents without their connections. The
    // catalogue is replaced, while members, connections and documents are added to those already
    // there.
    withState([&](sample::State &s) {
        s.connectors = toolCatalogue();
        s.members.append(Member {colleague, QStringLiteral("Jonas Berg"), QStringLiteral("jonas@acme.example"),
            Role::admin});
        // Newest first: the list reads as the tab shows it.
        s.connections = QList<Connection> {drive, mail, books, shop, roastery, site, shared} + s.connections;
        s.documents += documents;
    });
}

} // namespace wenlo
