/*
 * Checks how operation outputs and inputs compare and hash, mostly on small probe types built
 * here. Each probe type lists its members in wireMembers() or wireKeys(), and the operators of
 * Wire work on those types. The equality test is a table: equality_data() builds pairs through
 * created(), problem() and undocumented(), and equality() compares each pair both ways and hashes
 * the equal ones. The later tests fix the order in which a hash is fed and show how inputs and
 * content types compare.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Runtime/Conformance.h"
#include "WenloAPI/Schemas/ObjectCatalogue.h"
#include "WenloAPI/Schemas/TypedValues.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;

// An operation's output as the operation types build it: one record per
// documented status, the undocumented case last. Shaped like the output of
// an operation that creates a value and answers with headers and a body.
namespace probe {

// Three cases of Output hold this same type, so the position of the case is what tells a bad
// request from an unauthorized one.
struct Problem {
    QString title;
    qint64 status = 0;
    std::optional<QString> detail;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"title", &Problem::title), Wire::key(u"status", &Problem::status),
                          Wire::key(u"detail", &Problem::detail));
    }
};

struct Created {
    struct Headers {
        std::optional<QString> location;
        static constexpr auto wireMembers() { return std::tuple {&Headers::location}; }
    };
    // Inheriting the constructors lets created() hand an ObjectType straight to the body member.
    struct Body : Wire::OneOf<ObjectType> {
        using OneOf::OneOf;
    };

    Headers headers;
    Body body;
    static constexpr auto wireMembers() { return std::tuple {&Created::headers, &Created::body}; }
};

// The empty tuple leaves nothing to compare or feed, so the position of the case alone settles
// equality and hash.
struct NoContent {
    static constexpr auto wireMembers() { return std::tuple {}; }
};

struct Html {
    Wire::HttpBody body;
    static constexpr auto wireMembers() { return std::tuple {&Html::body}; }
};

// created, noContent, badRequest, unauthorized, forbidden, an HTML page, undocumented
struct Output : Wire::OneOf<Created, NoContent, Problem, Problem, Problem, Html, Wire::Undocumented> {
    using OneOf::OneOf;
};

// An input: its path, its accept list and an optional body.
struct Input {
    struct Path {
        QString id;
        QString stream;
        static constexpr auto wireMembers() { return std::tuple {&Path::id, &Path::stream}; }
    };
    struct Headers {
        QList<Wire::AcceptHeaderEntry> accept;
        static constexpr auto wireMembers() { return std::tuple {&Headers::accept}; }
    };
    struct Body : Wire::OneOf<Operations::ResyncStream::InputJsonPayload> {
        using OneOf::OneOf;
    };

    Path path;
    Headers headers;
    // An absent body and a present body with an empty payload are two different values;
    // inputsCompareTheirParts() relies on this.
    std::optional<Body> body;
    static constexpr auto wireMembers() { return std::tuple {&Input::path, &Input::headers, &Input::body}; }
};

using Wire::operator==;
using Wire::qHash;

} // namespace probe

namespace {

// The JSON text stops right after "version": so the number can be appended and the brace closed:
// objectType(2) ends in "version":2}. Two results with different versions differ in nothing else.
ObjectType objectType(qint64 version = 1)
{
    return Wire::fromJson<ObjectType>(
        QByteArray(R"({"key":"c","name":"C","plural_name":"Cs","description":"","icon":"i","default_sensitivity":"public",)"
                   R"("fields":[],"system":true,"extension_version":1,"version":)")
        + QByteArray::number(version) + "}");
}

probe::Output created(std::optional<QString> location, qint64 version = 1)
{
    return probe::Output(std::in_place_index<0>, probe::Created {{std::move(location)}, objectType(version)});
}

// The caller must name the position because cases 2, 3 and 4 share a type, which rules out
// choosing by type. The status is 400 whatever the position, so problem<3>("Same") and
// problem<4>("Same") carry equal payloads and differ in position alone.
template <size_t I>
probe::Output problem(const char *title)
{
    return probe::Output(std::in_place_index<I>, probe::Problem {QString::fromLatin1(title), 400, {}});
}

probe::Output undocumented(qint64 status, Wire::HeaderFields fields = {}, std::optional<Wire::HttpBody> body = {})
{
    return probe::Output(std::in_place_index<6>, Wire::Undocumented {status, {std::move(fields), std::move(body)}});
}

} // namespace

// Two outputs for one table row; QTest cannot print an output.
struct OutputPair {
    probe::Output a;
    probe::Output b;
};
// Lets QTest store the pair in a column and QFETCH read it back. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(OutputPair)

class TestOperationOutputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equality_data()
    {
        QTest::addColumn<OutputPair>("outputs");
        QTest::addColumn<bool>("equal");
        const auto row = [](const char *name, probe::Output a, probe::Output b, bool equal) {
            QTest::newRow(name) << OutputPair {std::move(a), std::move(b)} << equal;
        };

        // Several rows share this one body. Outputs that hold it compare equal, while a second
        // makeHttpBody() with the same bytes gives an unequal one: bodies compare by identity, not
        // by content.
        const auto page = Wire::makeHttpBody("<html>ok</html>");
        const Wire::HeaderFields json {{{"Content-Type", "application/json"}}};

        row("same entity, no location", created({}), created({}), true);
        row("location on one side", created({}), created(u"/v1/x"_qs), false);
        row("entities differ", created({}), created({}, 2), false);
        row("same problem, same case", problem<3>("Unauthorized"), problem<3>("Unauthorized"), true);
        row("same problem, other case", problem<3>("Same"), problem<4>("Same"), false);
        row("problems differ", problem<2>("A"), problem<2>("B"), false);
        row("no content", probe::Output(probe::NoContent {}), probe::Output(probe::NoContent {}), true);
        // The case decides before any status does: created sits at position 0 and an undocumented
        // 201 at position 6.
        row("documented against undocumented 201", created({}), undocumented(201), false);
        row("undocumented codes differ", undocumented(500), undocumented(502), false);
        row("undocumented without bodies", undocumented(500, json), undocumented(500, json), true);
        // Names of header fields match in any letter case; the next row shows that a different
        // value still makes the outputs unequal.
        row("header names in other case", undocumented(500, json), undocumented(500, {{{"content-type", "application/json"}}}), true);
        row("header values differ", undocumented(500, json), undocumented(500, {{{"Content-Type", "text/html"}}}), false);
        row("body on one side", undocumented(500, json, page), undocumented(500, json), false);
        row("same body object", undocumented(500, json, page), undocumented(500, json, page), true);
        row("bodies with the same bytes", undocumented(500, json, page), undocumented(500, json, Wire::makeHttpBody("<html>ok</html>")), false);
        row("pages received apart", probe::Output(probe::Html {page}), probe::Output(probe::Html {Wire::makeHttpBody("<html>ok</html>")}), false);
        row("the same page", probe::Output(probe::Html {page}), probe::Output(probe::Html {page}), true);
    }
    void equality()
    {
        QFETCH(OutputPair, outputs);
        QFETCH(bool, equal);
        const auto &[a, b] = outputs;
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        // Unequal outputs may share a hash by chance, so hashes are checked for equal pairs alone,
        // with the same seed on both sides.
        if (equal)
            QCOMPARE(qHash(a, 11), qHash(b, 11));
        // The comparison never consumes a body.
        if (const auto *other = a.getIf<6>(); other && other->payload.body)
            QCOMPARE(**other->payload.body, QByteArray("<html>ok</html>"));
    }

    // Rebuilds the hashes by hand with the same seed, so a change in the order or the width of
    // what is fed fails here. For undocumented(418) that is position 6, status 418, a header count
    // of 0 and a single byte for the missing body.
    void outputsHashTheCasePositionFirst()
    {
        Wire::Hasher expected(5);
        expected.feed(qint64(1)); // noContent, a record without members
        QCOMPARE(qHash(probe::Output(probe::NoContent {}), 5), expected.finalize());

        Wire::Hasher undocumentedFeed(5);
        undocumentedFeed.feed(qint64(6));
        undocumentedFeed.feed(qint64(418));
        undocumentedFeed.feed(qint64(0)); // no header fields
        undocumentedFeed.feedByte(0); // no body
        QCOMPARE(qHash(undocumented(418), 5), undocumentedFeed.finalize());
    }

    void inputsCompareTheirParts()
    {
        const probe::Input::Path path {u"c1"_qs, u"orders"_qs};
        const probe::Input::Headers accept {{Wire::AcceptHeaderEntry {}}};
        const probe::Input bare {path, accept, {}};
        QVERIFY(bare == (probe::Input {path, accept, {}}));
        QVERIFY(!(bare == probe::Input {{u"c1"_qs, u"invoices"_qs}, accept, {}}));
        QVERIFY(!(bare == probe::Input {path, {}, {}}));
        // A body whose date is absent is still a body.
        const probe::Input emptyBody {path, accept, probe::Input::Body {Operations::ResyncStream::InputJsonPayload {}}};
        QVERIFY(!(bare == emptyBody));
        const probe::Input dated {path, accept,
                                  probe::Input::Body {Operations::ResyncStream::InputJsonPayload {test::utc("2026-01-01T00:00:00Z")}}};
        QVERIFY(!(emptyBody == dated));
        // One date is built in code and the other decoded from text with milliseconds; they are
        // equal because the instant counts, not its spelling.
        QVERIFY(dated == (probe::Input {path, accept,
                                        probe::Input::Body {Wire::fromJson<Operations::ResyncStream::InputJsonPayload>(
                                            R"({"from":"2026-01-01T00:00:00.000Z"})")}}));
    }

    void contentTypesCompareByText()
    {
        QVERIFY(Wire::MediaType(u"application/json"_qs) == Wire::MediaType::json());
        // Unlike the names of header fields, content types are sensitive to letter case.
        QVERIFY(!(Wire::MediaType(u"Application/JSON"_qs) == Wire::MediaType::json()));
        QCOMPARE(Wire::hashValue(Wire::MediaType(u"text/html"_qs)), Wire::hashValue(Wire::MediaType::html()));
        // The quality is written with three decimals, so 0.5 becomes 0.500. It also takes part in
        // comparing, as the next check shows.
        QCOMPARE((Wire::AcceptHeaderEntry {Wire::MediaType::html(), 0.5}).text(), u"text/html; q=0.500"_qs);
        QVERIFY(!(Wire::AcceptHeaderEntry {Wire::MediaType::json(), 1.0} == Wire::AcceptHeaderEntry {Wire::MediaType::json(), 0.9}));
    }
};

WENLO_TEST_MAIN(TestOperationOutputs)
#include "tst_operation_outputs.moc"
