/*
 * Tests how connectors, connections and documents are decoded from JSON and encoded again. Two
 * valid JSON texts serve as templates, and many failure rows change one spot in them, so that the
 * expected error has a single cause. Maps from a name to a template instance let the table rows
 * choose the type to decode. Two further slots check what tables cannot show well: that a
 * connection's config keeps keys it does not know, and that a document's detail is written as one
 * flat object.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Connections.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Connector>("Connector"),
    test::roundTrip<Connection>("Connection"),
    test::roundTrip<ConnectionConfig>("ConnectionConfig"),
    test::roundTrip<Document>("Document"),
    test::roundTrip<DocumentDetail>("DocumentDetail"),
};

// The keys are labels that the failure rows refer to, not necessarily type names: "connectors" and
// "documents" stand for lists, which is why the paths of those rows begin with an index.
const std::map<QString, test::Failing> failing {
    test::failing<QList<Connector>>("connectors"), test::failing<Connection>("Connection"),
    test::failing<ConnectionConfig>("ConnectionConfig"), test::failing<QList<Document>>("documents"),
    test::failing<DocumentDetail>("DocumentDetail"),
};

// Valid as it stands. "personal" comes last, and the progress rows replace it to append a further
// member.
const QByteArray connection = R"({"id":"c","kind":"k","name":"n","config":{},"sensitivity":"public","status":"active",)"
                              R"("last_error":"","has_credentials":true,"syncing":false,"documents":1,)"
                              R"("next_sync_at":"2026-03-01T10:00:00Z","created_at":"2026-03-01T10:00:00Z",)"
                              R"("updated_at":"2026-03-01T10:00:00Z","personal":false})";

// Works on a copy, since replace edits in place and the template is shared. It changes each match
// of the pattern, and a pattern that is not found leaves the JSON valid, so the row would have no
// error to find.
QByteArray connectionWith(const char *from, const char *to)
{
    return QByteArray(connection).replace(QByteArray(from), QByteArray(to));
}

// Has twelve keys and no text, the one more that a DocumentDetail needs. Rows add it by chopping
// the closing brace and appending.
const QByteArray document = R"({"id":"d","connection_id":"c","external_id":"x","title":"t","url":"","mime_type":"m",)"
                            R"("sensitivity":"public","status":"new","synced_at":"2026-03-01T10:00:00Z",)"
                            R"("created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z","personal":false})";

} // namespace

class TestSchemasConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data() { test::addFixtureRows(u"schemas_connections"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_connections"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        // The first connector is valid, yet the bad auth of the second fails the whole list, at
        // Index 1.
        test::addFailure("unknown auth fails the catalogue", "connectors",
                         R"([{"kind":"a","name":"n","description":"d","auth":"none","scopes":[]},)"
                         R"({"kind":"b","name":"n","description":"d","auth":"saml","scopes":[]}])",
                         Kind::dataCorrupted, "Index 1/auth");
        test::addFailure("connector without scopes", "connectors", R"([{"kind":"a","name":"n","description":"d","auth":"none"}])",
                         Kind::keyNotFound, "Index 0/scopes");
        test::addFailure("unknown capability", "connectors",
                         R"([{"kind":"a","name":"n","description":"d","auth":"none","scopes":[],"capabilities":["events"]}])",
                         Kind::dataCorrupted, "Index 0/capabilities/Index 0");
        // The pattern takes the comma along with the key. Otherwise the text would be malformed
        // JSON and not an object without config.
        test::addFailure("connection without config", "Connection", connectionWith(R"("config":{},)", "").constData(),
                         Kind::keyNotFound, "config");
        test::addFailure("config not an object", "Connection", connectionWith(R"("config":{})", R"("config":[])").constData(),
                         Kind::typeMismatch, "config");
        test::addFailure("days as text", "Connection", connectionWith(R"("config":{})", R"("config":{"days":"7"})").constData(),
                         Kind::typeMismatch, "config/days");
        // The folder has an id but no name; the error passes up through the list and the config to
        // the connection.
        test::addFailure("bad folder fails the connection", "Connection",
                         connectionWith(R"("config":{})", R"("config":{"folders":[{"id":"f"}]})").constData(),
                         Kind::keyNotFound, "config/folders/Index 0/name");
        test::addFailure("status in capitals", "Connection", connectionWith(R"("active")", R"("Active")").constData(),
                         Kind::dataCorrupted, "status");
        test::addFailure("documents as text", "Connection", connectionWith(R"("documents":1)", R"("documents":"1")").constData(),
                         Kind::typeMismatch, "documents");
        test::addFailure("has credentials as number", "Connection",
                         connectionWith(R"("has_credentials":true)", R"("has_credentials":1)").constData(), Kind::typeMismatch,
                         "has_credentials");
        // progress may be absent, as in the template, but once present it must have rows.
        test::addFailure("progress without rows", "Connection",
                         connectionWith(R"("personal":false)",
                                        R"("personal":false,"progress":{"stream":"s","started_at":"2026-03-01T10:00:00Z"})")
                             .constData(),
                         Kind::keyNotFound, "progress/rows");
        test::addFailure("rows a fraction", "Connection",
                         connectionWith(R"("personal":false)",
                                        R"("personal":false,"progress":{"stream":"s","rows":1.5,"started_at":"2026-03-01T10:00:00Z"})")
                             .constData(),
                         Kind::dataCorrupted, "progress/rows");
        // The second document is an edited copy of the first, so the status at Index 1 is the one
        // difference.
        test::addFailure("one document of unknown status", "documents",
                         (QByteArray("[") + document + ',' + QByteArray(document).replace(R"("new")", R"("archived")") + ']')
                             .constData(),
                         Kind::dataCorrupted, "Index 1/status");
        // The template alone lacks text, giving keyNotFound; with text null, the next row gets
        // valueNotFound. The label DetailNoText is added to the map in failures().
        test::addFailure("detail without text", "DetailNoText", document.constData(), Kind::keyNotFound, "text");
        test::addFailure("detail with text null", "DocumentDetail",
                         (document.chopped(1) + R"(,"text":null})").constData(), Kind::valueNotFound, "text");
    }
    void failures()
    {
        // The shared map is const, so the extra label goes into a copy. It points to the same
        // DocumentDetail decoder; without it the "detail without text" row would have no entry.
        auto types = failing;
        types.emplace(u"DetailNoText"_qs, &test::decodingError<DocumentDetail>);
        test::checkFailure(types);
    }

    void configKeepsEveryFurtherKey()
    {
        // folders and days are known keys; region, nested and gone are not, which makes three
        // additional properties. A null folders reads as absent, whereas the null under the
        // unknown key is kept as a value.
        const auto config = Wire::fromJson<ConnectionConfig>(R"({"folders":null,"days":7,"region":"eu","nested":{"a":[1]},"gone":null})");
        QVERIFY(!config.folders);
        QCOMPARE(config.days, 7);
        QCOMPARE(config.additionalProperties.size(), 3);
        QVERIFY(config.additionalProperties.find(u"gone")->isNull());
        // The keys come out sorted, known and unknown mixed, and the absent folders is not
        // written.
        QCOMPARE(Wire::toJson(config), QByteArray(R"({"days":7,"gone":null,"nested":{"a":[1]},"region":"eu"})"));

        // Other key order, and folders left out instead of null: the values must still be equal,
        // and equal values must hash alike under the same seed.
        const auto reordered = Wire::fromJson<ConnectionConfig>(R"({"nested":{"a":[1]},"gone":null,"region":"eu","days":7})");
        QVERIFY(config == reordered);
        QCOMPARE(qHash(config, 11), qHash(reordered, 11));
    }

    void documentDetailIsFlat()
    {
        auto detail = Wire::fromJson<DocumentDetail>(document.chopped(1) + R"(,"text":""})");
        // The twelve document keys plus text make 13. A nested value1 object would give far fewer.
        QCOMPARE(Wire::encode(detail).toObject().size(), 13);
        detail.value1.modifiedAt = detail.value1.syncedAt;
        detail.value1.reviewedBy = u"u"_qs;
        detail.value1.reviewedAt = detail.value1.syncedAt;
        detail.value1.mail = false;
        // The four optional members set above add one key apiece: 13 + 4 = 17. Setting mail to
        // false still writes it, as it differs from absent.
        QCOMPARE(Wire::encode(detail).toObject().size(), 17);
        QCOMPARE(allCases<DocumentStatus>().size(), 4);
        // new is a C++ keyword, hence the underscore in the enumerator and none in the wire name.
        QCOMPARE(wireName(DocumentStatus::_new), u"new");
    }
};

WENLO_TEST_MAIN(TestSchemasConnections)
#include "tst_schemas_connections.moc"
