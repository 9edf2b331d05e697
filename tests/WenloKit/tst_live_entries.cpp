// The live service's call pipeline, entries, versions and drafts over real
// HTTP against a scripted server on 127.0.0.1.

#include "LiveTesting.h"

#include <QTcpServer>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The parsed form goes into calls, while the text form entryID builds the expected paths and the
// JSON.
const QUuid entry = QUuid::fromString(entryID);

// A draft as the server sends it. The entity id is in upper case on purpose of comparison: it must
// still equal entry once parsed. An empty argument leaves existing_entity_id out; the failure
// tests pass text that is no UUID there to make an otherwise good draft unreadable.
QJsonObject wireDraft(const QString &existing = {})
{
    QJsonObject draft {{u"id"_qs, draftID},
                       {u"entity_id"_qs, entryID.toUpper()},
                       {u"type"_qs, u"policy"_qs},
                       {u"title"_qs, u"Refunds"_qs},
                       {u"changes_title"_qs, true},
                       {u"sensitivity"_qs, u"public"_qs},
                       {u"fields"_qs, QJsonObject {{u"days"_qs, 14}}},
                       {u"remove_fields"_qs, QJsonArray {u"old"_qs}},
                       {u"sources"_qs, QJsonArray {}},
                       {u"rationale"_qs, u"Policy changed"_qs},
                       {u"base_version"_qs, 2},
                       {u"status"_qs, u"superseded"_qs},
                       {u"decision_note"_qs, u""_qs},
                       {u"private"_qs, false},
                       {u"object_ids"_qs, QJsonArray {}},
                       {u"created_at"_qs, createdText},
                       {u"updated_at"_qs, createdText}};
    if (!existing.isEmpty())
        draft.insert(u"existing_entity_id"_qs, existing);
    return draft;
}

// What wireDraft() must turn into. Members not set here keep their defaults, so whatever else the
// comparison covers has to come out of the wire form at its default value. A change to one of the
// two functions needs the same change in the other.
Draft expectedDraft()
{
    Draft draft;
    draft.id = QUuid::fromString(draftID);
    draft.entityID = entry;
    draft.typeKey = u"policy"_qs;
    draft.title = u"Refunds"_qs;
    draft.changesTitle = true;
    draft.sensitivity = Sensitivity::public_;
    draft.fields = {{u"days"_qs, FieldValue::number(14)}};
    draft.removeFields = {u"old"_qs};
    draft.rationale = u"Policy changed"_qs;
    draft.baseVersion = 2;
    draft.status = DraftStatus::superseded;
    draft.createdAt = created();
    return draft;
}

} // namespace

// Each call takes one scripted answer, so the answer is queued before the call and the recorded
// request is read after it. live.last() is the latest request only: check it before the next call
// replaces it. Data-driven tests come in pairs, where the _data function fills the table and its
// namesake runs once per row.
class LiveEntriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every request carries the key and the language, whatever it asks for;
    // the language is the one the application runs in when it is sent.
    void keyAndLanguageHeaders()
    {
        LiveFixture live;
        live.server.answer(ok(wireEntry()));
        live.server.answer(ok(wireEntry()));
        {
            // The braces end the English scope before the Norwegian one begins. Both requests come
            // from the same service object, so a language fixed at construction would fail the
            // second check.
            const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
            TASK_AWAIT(read, live.service.entity(entry));
            QCOMPARE(live.last().header("Authorization"), QByteArray("Bearer " + liveKey.toUtf8()));
            // Only the language part is sent: English in the United States gives "en", not
            // "en-US".
            QCOMPARE(live.last().header("Accept-Language"), QByteArray("en"));
        }
        const LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        TASK_AWAIT(again, live.service.entity(entry));
        QCOMPARE(live.last().header("Accept-Language"), QByteArray("nb"));
    }

    void problemDocuments_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<WenloError>("expected");
        QTest::newRow("unauthenticated") << problem(401, u"unauthenticated"_qs) << WenloError::unauthenticated();
        // Status and code disagree here, and the code wins: the result is forbidden, not notFound.
        QTest::newRow("forbidden inside a 404: the code decides")
            << problem(404, u"forbidden"_qs) << WenloError::forbidden();
        QTest::newRow("not found") << problem(404, u"not_found"_qs) << WenloError::notFound();
        // The detail is preferred as the message and the title is the fallback. The next row has a
        // detail, "Disk full", and there the title does not show.
        QTest::newRow("conflict without detail carries the title")
            << problem(404, u"conflict"_qs) << WenloError::conflict(u"The title"_qs);
        QTest::newRow("internal with detail")
            << problem(404, u"internal"_qs, {{u"detail"_qs, u"Disk full"_qs}})
            << WenloError::server(u"internal"_qs, u"Disk full"_qs);
        // These codes have no error kind of their own. Each becomes a server error that keeps the
        // code, with the title as its message.
        for (const char *code : {"bad_request", "payload_too_large", "unavailable", "internal", "email_not_verified",
                                 "rate_limited"})
            QTest::addRow("%s without detail", code)
                << problem(404, QString::fromLatin1(code)) << WenloError::server(QString::fromLatin1(code), u"The title"_qs);
        // Two rules are pinned here. A leading "fields." is stripped from the field name, so
        // "fields.title" becomes "title", while "fieldsX" has no dot and stays whole. The message
        // gets a capital first letter and a full stop added without looking at its end: "too long"
        // becomes "Too long.", an empty one becomes "." and "done." becomes "Done..".
        const QJsonArray errors {QJsonObject {{u"field"_qs, u"fields.title"_qs}, {u"message"_qs, u"must not be empty"_qs}},
                                 QJsonObject {{u"field"_qs, u"name"_qs}, {u"message"_qs, u"too long"_qs}},
                                 QJsonObject {{u"field"_qs, u"fieldsX"_qs}, {u"message"_qs, u""_qs}},
                                 QJsonObject {{u"field"_qs, u"a"_qs}, {u"message"_qs, u"done."_qs}}};
        QTest::newRow("validation failed")
            << problem(404, u"validation_failed"_qs, {{u"errors"_qs, errors}})
            << WenloError::invalid({{u"title"_qs, u"Must not be empty."_qs},
                                    {u"name"_qs, u"Too long."_qs},
                                    {u"fieldsX"_qs, u"."_qs},
                                    {u"a"_qs, u"Done.."_qs}});
        // A missing errors list is not a malformed answer; it gives a validation error with no
        // fields.
        QTest::newRow("validation failed without errors")
            << problem(404, u"validation_failed"_qs) << WenloError::invalid({});
        // The one error shared by all rows whose answer arrives but cannot be understood, whether
        // through its problem code, its JSON shape, a value or its content type.
        const WenloError mismatch = WenloError::server(
            u"invalid_response"_qs,
            KitText::tr("The server's answer didn't match this version of Wenlo. Make sure the app and the server "
                        "are both up to date, then try again."));
        QTest::newRow("unknown problem code") << problem(404, u"teapot"_qs) << mismatch;
        // The code in the body would give notFound, but 500 is not documented for reading an
        // entry, so the status alone decides.
        QTest::newRow("undocumented status, body not read") << problem(500, u"not_found"_qs)
                                                            << WenloError::unexpectedStatus(500);
        QTest::newRow("undocumented 418") << raw(418, "{}")
                                          << WenloError::unexpectedStatus(418);
        // The id is a number where text is expected, which already fails the decoding; compare the
        // last row, where the id is text but no UUID.
        QTest::newRow("body of the wrong shape") << raw(200, R"({"id": 5})") << mismatch;
        // The entry is good apart from created_at, which has a date but no time of day.
        QTest::newRow("a date in no accepted form")
            << ok([] {
                   QJsonObject e = wireEntry();
                   e.insert(u"created_at"_qs, u"2024-03-01"_qs);
                   return e;
               }())
            << mismatch;
        // The body is a perfectly good entry, so only the text/html label can cause the failure.
        QTest::newRow("wrong content type") << raw(200, json(wireEntry()), "text/html")
                                            << mismatch;
        // The value is not replaced by a default level; the reader gets no entry at all.
        QTest::newRow("unknown sensitivity fails the whole answer")
            << ok([] {
                   QJsonObject e = wireEntry();
                   e.insert(u"sensitivity"_qs, u"secret"_qs);
                   return e;
               }())
            << mismatch;
        // Text, numbers, lists and examples are the field values used in these tests. A boolean is
        // none of them, and it fails the answer instead of being dropped.
        QTest::newRow("a field value of no known shape")
            << ok([] {
                   QJsonObject e = wireEntry();
                   e.insert(u"fields"_qs, QJsonObject {{u"flag"_qs, true}});
                   return e;
               }())
            << mismatch;
        // The shape is right here, since the id is a string; it fails later, on conversion to a
        // UUID. That is why the error is a different one and names the text "42".
        QTest::newRow("an id that is no UUID") << ok(wireEntry(u"42"_qs)) << invalidIdentifier(u"42"_qs);
    }

    // What each answer of the server becomes, shown through reading one
    // entry, which documents only 401 and 404.
    void problemDocuments()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(WenloError, expected);
        LiveFixture live;
        live.server.answer(answer);
        TASK_FAILS(live.service.entity(entry), expected);
    }

    void transportFailures()
    {
        // A port that nobody listens on.
        QTcpServer closed;
        // Listening lets the system pick a free port. The port has to be read before close(),
        // because a closed QTcpServer reports 0.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        // Both services use this manager through a pointer, so it is declared before them and
        // destroyed after them.
        QNetworkAccessManager network;
        LiveCanonService refused(nowhere, liveKey, {&network});
        const auto outcome = outcomeOf(refused.versions(entry));
        // The outcome is inspected by hand, not compared with a fixed error, because only the kind
        // matters; describe() shows what came instead if the check fails.
        QVERIFY2(outcome.error && outcome.error->isUnreachable(), qPrintable(outcome.describe()));

        // A server that never answers, with a short time-out.
        ScenarioServer silent;
        silent.answer(neverAnswered());
        // The short limit keeps the test quick. Running into it must look like an unreachable
        // server, the same as a refused connection.
        LiveCanonService patient(silent.url(), liveKey, {&network, std::chrono::milliseconds(200)});
        const auto late = outcomeOf(patient.entity(entry));
        QVERIFY2(late.error && late.error->isUnreachable(), qPrintable(late.describe()));
        // The message can end up in front of a user, so the key must not appear in it.
        QVERIFY(!late.error->message().contains(liveKey));
    }

    void readEntries()
    {
        LiveFixture live;
        live.server.answer(ok(wireEntry()));
        // Parsing removes the letter case, so the upper-case id leads to the same path as entryID
        // below.
        TASK_AWAIT(one, live.service.entity(QUuid::fromString(entryID.toUpper())));
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/entities/" + entryID.toLatin1()));
        QCOMPARE(one, expectedEntry());

        // Without a version, with an upper-case id; the list keeps the order.
        QJsonObject bare = wireEntry(entryID.toUpper());
        bare.remove(u"version"_qs);
        bare.insert(u"last_verified_at"_qs, createdText);
        live.server.answer(ok({{u"items"_qs, QJsonArray {bare, wireEntry()}}}));
        TASK_AWAIT(page, live.service.entities({}, std::nullopt));
        QCOMPARE(page.items.size(), 2);
        // A missing version is no error; it reads as nullopt, as does the missing next_cursor
        // below.
        QCOMPARE(page.items[0].version, std::nullopt);
        QCOMPARE(page.items[0].lastVerifiedAt, created());
        QCOMPARE(page.items[1], expectedEntry());
        QCOMPARE(page.nextCursor, std::nullopt);

        // One bad id fails the whole page.
        live.server.answer(ok({{u"items"_qs, QJsonArray {wireEntry(), wireEntry(u"nope"_qs)}},
                               {u"next_cursor"_qs, u"c2"_qs}}));
        TASK_FAILS(live.service.entities({}, std::nullopt), invalidIdentifier(u"nope"_qs));

        // The server wraps the versions in items, while the call returns the plain list. The same
        // version twice stays two entries, so nothing is merged.
        live.server.answer(ok({{u"items"_qs, QJsonArray {wireVersion(), wireVersion()}}}));
        TASK_AWAIT(versions, live.service.versions(entry));
        QCOMPARE(live.last().target, QByteArray("/v1/entities/" + entryID.toLatin1() + "/versions"));
        QCOMPARE(versions, QList<Version>({expectedVersion(), expectedVersion()}));
    }

    void entityQueries_data()
    {
        QTest::addColumn<EntityQuery>("query");
        QTest::addColumn<std::optional<QString>>("cursor");
        QTest::addColumn<QByteArray>("target");
        // The page size of 50 is sent even when nothing is asked for; the unset filters, the false
        // pending flag and the cursor leave no trace.
        QTest::newRow("nothing set") << EntityQuery {} << std::optional<QString>() << QByteArray("/v1/entities?limit=50");
        // "  refund\t" becomes "refund". This is narrower than the trimming of a new entry's
        // title, which also removes line breaks.
        QTest::newRow("search trimmed of spaces and tabs, not line breaks")
            << EntityQuery {std::nullopt, u"  refund\t"_qs, false} << std::optional<QString>()
            << QByteArray("/v1/entities?q=refund&limit=50");
        // Nothing is left after trimming, so q is dropped instead of being sent empty.
        QTest::newRow("search of only spaces") << EntityQuery {std::nullopt, u"   "_qs, false} << std::optional<QString>()
                                               << QByteArray("/v1/entities?limit=50");
        QTest::newRow("trailing line break stays") << EntityQuery {std::nullopt, u"a\n"_qs, false}
                                                   << std::optional<QString>() << QByteArray("/v1/entities?q=a%0A&limit=50");
        // The target is compared byte for byte, so the order type, q, pending, limit, cursor
        // matters too, and the space in the cursor must become %20 and not a plus sign.
        QTest::newRow("everything") << EntityQuery {u"policy"_qs, u"x"_qs, true} << std::optional<QString>(u"c 2"_qs)
                                    << QByteArray("/v1/entities?type=policy&q=x&pending=true&limit=50&cursor=c%202");
    }

    void entityQueries()
    {
        QFETCH(EntityQuery, query);
        QFETCH(std::optional<QString>, cursor);
        QFETCH(QByteArray, target);
        LiveFixture live;
        // An empty page can still have a successor, so the cursor must be handed on even without
        // items.
        live.server.answer(ok({{u"items"_qs, QJsonArray {}}, {u"next_cursor"_qs, u"next"_qs}}));
        TASK_AWAIT(page, live.service.entities(query, cursor));
        QCOMPARE(live.last().target, target);
        QVERIFY(page.items.isEmpty());
        QCOMPARE(page.nextCursor, u"next"_qs);
    }

    void createEntity_data()
    {
        QTest::addColumn<EntityDraft>("draft");
        QTest::addColumn<QJsonObject>("body");
        // Shows how blanks are cleaned before sending. Of four fields only "list" survives: its "
        // a " is trimmed to "a" and its " " is dropped. The blank text, the list of one empty
        // string and the example with two blank sides each end up with nothing, and their keys go
        // too.
        EntityDraft plain;
        plain.typeKey = u"policy"_qs;
        plain.title = u"  Refunds \n"_qs;
        plain.sensitivity = Sensitivity::restricted;
        plain.fields = {{u"blank"_qs, FieldValue::text(u"  "_qs)},
                        {u"list"_qs, FieldValue::list({u" a "_qs, u" "_qs})},
                        {u"none"_qs, FieldValue::list({u""_qs})},
                        {u"tone"_qs, FieldValue::examples({Example {u" "_qs, u""_qs}})}};
        // False is the unsent case on creation: the expected body has no private key. An update is
        // different and does send an explicit false.
        plain.isPrivate = false;
        QTest::newRow("blank values left out, nothing optional sent")
            << plain
            << QJsonObject {{u"type"_qs, u"policy"_qs},
                            {u"title"_qs, u"Refunds"_qs},
                            {u"sensitivity"_qs, u"restricted"_qs},
                            {u"fields"_qs, QJsonObject {{u"list"_qs, QJsonArray {u"a"_qs}}}}};
        // Copied from plain, so the type and the restricted sensitivity carry over into the
        // expected body below.
        EntityDraft full = plain;
        // A title of spaces is trimmed to nothing but still sent as "", unlike a blank field,
        // whose key disappears.
        full.title = u"   "_qs;
        full.fields = {};
        // The change note goes out with its spaces, although the title beside it is trimmed.
        full.changeNote = u" why "_qs;
        // Each source writes only what it has: the first has no excerpt key and the second no url
        // key. The space in the address is sent as %20.
        full.sources = {Source {Source::Kind::url, u"Site"_qs, QUrl(u"https://example.com/a b"_qs), std::nullopt},
                        Source {Source::Kind::conversation, u"Chat"_qs, std::nullopt, u"said"_qs}};
        full.isPrivate = true;
        // The expected body has no for_review key although this is set; among the calls here it is
        // proposeVersion that sends one.
        full.forReview = true;
        QTest::newRow("everything")
            << full
            << QJsonObject {{u"type"_qs, u"policy"_qs},
                            {u"title"_qs, u""_qs},
                            {u"sensitivity"_qs, u"restricted"_qs},
                            {u"fields"_qs, QJsonObject {}},
                            {u"change_note"_qs, u" why "_qs},
                            {u"private"_qs, true},
                            {u"sources"_qs,
                             QJsonArray {QJsonObject {{u"kind"_qs, u"url"_qs},
                                                      {u"title"_qs, u"Site"_qs},
                                                      {u"url"_qs, u"https://example.com/a%20b"_qs}},
                                         QJsonObject {{u"kind"_qs, u"conversation"_qs},
                                                      {u"title"_qs, u"Chat"_qs},
                                                      {u"excerpt"_qs, u"said"_qs}}}}};
    }

    void createEntity()
    {
        QFETCH(EntityDraft, draft);
        QFETCH(QJsonObject, body);
        LiveFixture live;
        // Creation succeeds with 201, so the helper's default status would not do here.
        live.server.answer(ok(wireEntry(), 201));
        TASK_AWAIT(created, live.service.createEntity(draft));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, QByteArray("/v1/entities"));
        QCOMPARE(bodyOf(live.last()), body);
        QCOMPARE(created, expectedEntry());

        // A 200 is not this operation's success.
        live.server.answer(ok(wireEntry(), 200));
        TASK_FAILS(live.service.createEntity(draft), WenloError::unexpectedStatus(200));
        // 413 is a status this call knows, so its problem document is read and the code and title
        // come through; otherwise the result would be unexpectedStatus(413).
        live.server.answer(problem(413, u"payload_too_large"_qs));
        TASK_FAILS(live.service.createEntity(draft), WenloError::server(u"payload_too_large"_qs, u"The title"_qs));
    }

    void changeEntries()
    {
        LiveFixture live;
        const QByteArray path = "/v1/entities/" + entryID.toLatin1();
        live.server.answer(ok(wireEntry()));
        // The patch members are, in order, title, sensitivity, status and private. An unset one is
        // left out of the body, so the server can tell "leave it" from a new value.
        TASK_AWAIT(archived, live.service.updateEntity(entry, EntityPatch {std::nullopt, std::nullopt, EntityStatus::archived, std::nullopt}));
        QCOMPARE(live.last().method, QByteArray("PATCH"));
        QCOMPARE(live.last().target, path);
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"status"_qs, u"archived"_qs}}));

        live.server.answer(ok(wireEntry()));
        // The title keeps its spaces here, whereas creating an entry trims it. The explicit false
        // for private is sent because it is set, not because of its value.
        TASK_AWAIT(shared, live.service.updateEntity(entry, EntityPatch {u" T "_qs, Sensitivity::public_, std::nullopt, false}));
        QCOMPARE(bodyOf(live.last()),
                 (QJsonObject {{u"title"_qs, u" T "_qs}, {u"sensitivity"_qs, u"public"_qs}, {u"private"_qs, false}}));

        live.server.answer(ok(wireEntry()));
        // A patch with nothing in it still makes a request, with an empty object as its body.
        TASK_AWAIT(nothing, live.service.updateEntity(entry, EntityPatch {}));
        QCOMPARE(bodyOf(live.last()), QJsonObject {});

        // On an update 409 is read as a problem document, and its detail becomes the conflict's
        // message.
        live.server.answer(problem(409, u"conflict"_qs, {{u"detail"_qs, u"Changed meanwhile"_qs}}));
        TASK_FAILS(live.service.updateEntity(entry, EntityPatch {}), WenloError::conflict(u"Changed meanwhile"_qs));

        live.server.answer(ok(wireEntry()));
        TASK_AWAIT(verified, live.service.verifyEntity(entry));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, path + "/verify");
        QCOMPARE(verified, expectedEntry());

        live.server.answer(ok(wireEntry()));
        // The type has its own call and path; it is not part of EntityPatch as used above.
        TASK_AWAIT(retyped, live.service.changeEntityType(entry, u"guide"_qs));
        QCOMPARE(live.last().target, path + "/type-change");
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"type"_qs, u"guide"_qs}}));
        QCOMPARE(retyped, expectedEntry());
    }

    void decideVersion_data()
    {
        QTest::addColumn<ReviewDecision>("decision");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QJsonObject>("body");
        // The version number 12 is part of the path and the decision picks the last segment, so
        // the body only ever needs the note.
        const QByteArray path = "/v1/entities/" + entryID.toLatin1() + "/versions/12/";
        QTest::newRow("approve, empty note") << ReviewDecision::approve << u""_qs << path + "approve" << QJsonObject {};
        // The note is trimmed, line breaks included, before it is tested for emptiness. That makes
        // " \n " count as no note, and the key is left out.
        QTest::newRow("approve, blank note") << ReviewDecision::approve << u" \n "_qs << path + "approve" << QJsonObject {};
        QTest::newRow("reject, note trimmed") << ReviewDecision::reject << u"  stale \n"_qs << path + "reject"
                                              << QJsonObject {{u"note"_qs, u"stale"_qs}};
    }

    void decideVersion()
    {
        QFETCH(ReviewDecision, decision);
        QFETCH(QString, note);
        QFETCH(QByteArray, target);
        QFETCH(QJsonObject, body);
        LiveFixture live;
        live.server.answer(ok(wireVersion()));
        TASK_AWAIT(decided, live.service.decideVersion(entry, 12, decision, note));
        QCOMPARE(live.last().target, target);
        // With no note the body must still be an empty object and not zero bytes; this check tells
        // the two apart.
        QVERIFY(!live.last().body.isEmpty());
        QCOMPARE(bodyOf(live.last()), body);
        QCOMPARE(decided, expectedVersion());
    }

    void proposeVersion()
    {
        LiveFixture live;
        live.server.answer(ok(wireVersion(), 201));
        // Blank values are kept here, unlike in createEntity: "  " and the empty list both reach
        // the server unchanged.
        const FieldValues fields {{u"blank"_qs, FieldValue::text(u"  "_qs)}, {u"list"_qs, FieldValue::list({})}};
        // The base version 0 is a real value and is sent. The empty note, the empty list of
        // sources and for_review=false are left out.
        TASK_AWAIT(quiet, live.service.proposeVersion(entry, fields, {}, QString(), 0, false));
        QCOMPARE(live.last().target, QByteArray("/v1/entities/" + entryID.toLatin1() + "/versions"));
        QCOMPARE(bodyOf(live.last()),
                 (QJsonObject {{u"fields"_qs, QJsonObject {{u"blank"_qs, u"  "_qs}, {u"list"_qs, QJsonArray {}}}},
                               {u"base_version"_qs, 0}}));
        QCOMPARE(quiet, expectedVersion());

        live.server.answer(ok(wireVersion(), 201));
        // The opposite case: note, source and review flag are all given and all appear, the note
        // with its leading space. With no fields the key stays, as an empty object.
        TASK_AWAIT(reviewed, live.service.proposeVersion(entry, {}, {Source {Source::Kind::file, u"f"_qs, {}, {}}},
                                                         u" note"_qs, 4, true));
        QCOMPARE(bodyOf(live.last()),
                 (QJsonObject {{u"fields"_qs, QJsonObject {}},
                               {u"change_note"_qs, u" note"_qs},
                               {u"sources"_qs, QJsonArray {QJsonObject {{u"kind"_qs, u"file"_qs}, {u"title"_qs, u"f"_qs}}}},
                               {u"base_version"_qs, 4},
                               {u"for_review"_qs, true}}));
    }

    void readDrafts()
    {
        LiveFixture live;
        // Starts from the full draft and changes the optional parts, so both forms can be checked
        // in one answer.
        QJsonObject bare = wireDraft();
        bare.remove(u"entity_id"_qs);
        bare.insert(u"entry_changed"_qs, true);
        // In reverse alphabetical order, so that a client that sorts the conflicts would be
        // noticed.
        bare.insert(u"conflicts"_qs, QJsonArray {u"b"_qs, u"a"_qs});
        bare.insert(u"result_entity_id"_qs, entryID);
        bare.insert(u"status"_qs, u"accepted"_qs);
        live.server.answer(ok({{u"items"_qs, QJsonArray {wireDraft(), bare}}, {u"next_cursor"_qs, u"more"_qs}}));
        // No filter is not the same as no parameter: nullopt is written out as status=all.
        TASK_AWAIT(all, live.service.drafts(std::nullopt));
        QCOMPARE(live.last().target, QByteArray("/v1/drafts?status=all&limit=100"));
        QCOMPARE(live.server.received().size(), 1); // never a second page
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0], expectedDraft());
        QCOMPARE(all[1].entityID, std::nullopt);
        QCOMPARE(all[1].resultEntityID, entry);
        QCOMPARE(all[1].status, DraftStatus::accepted);
        // entry_changed was sent and sources_changed was not; a missing flag reads as false.
        QVERIFY(all[1].entryChanged && !all[1].sourcesChanged);
        QCOMPARE(all[1].conflicts, QStringList({u"b"_qs, u"a"_qs}));

        live.server.answer(ok({{u"items"_qs, QJsonArray {}}}));
        TASK_AWAIT(none, live.service.drafts(DraftStatus::superseded));
        QCOMPARE(live.last().target, QByteArray("/v1/drafts?status=superseded&limit=100"));
        QVERIFY(none.isEmpty());

        // The first draft is good, yet the bad existing_entity_id of the second fails the whole
        // list.
        live.server.answer(ok({{u"items"_qs, QJsonArray {wireDraft(), wireDraft(u"x-1"_qs)}}}));
        TASK_FAILS(live.service.drafts(std::nullopt), invalidIdentifier(u"x-1"_qs));

        live.server.answer(ok(wireDraft()));
        TASK_AWAIT(one, live.service.draft(QUuid::fromString(draftID)));
        QCOMPARE(live.last().target, QByteArray("/v1/drafts/" + draftID.toLatin1()));
        QCOMPARE(one, expectedDraft());

        // An undocumented status is reported as such for drafts too, without a look at the body.
        live.server.answer(raw(418, "{}"));
        TASK_FAILS(live.service.draft(QUuid::fromString(draftID)), WenloError::unexpectedStatus(418));
    }

    void acceptDraft_data()
    {
        QTest::addColumn<std::optional<DraftEdits>>("edits");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("nothing") << std::optional<DraftEdits>() << u""_qs << QJsonObject {};
        // Spaces count as a note here and are sent as they are. decideVersion treats the same
        // input as no note at all, so the two calls must not share their trimming.
        QTest::newRow("a note of spaces, untrimmed") << std::optional<DraftEdits>() << u"   "_qs
                                                     << QJsonObject {{u"note"_qs, u"   "_qs}};
        // The three unset edits leave no keys behind; only the sensitivity joins the note.
        QTest::newRow("only the sensitivity")
            << std::optional<DraftEdits>(DraftEdits {std::nullopt, Sensitivity::internal, std::nullopt, std::nullopt}) << u"ok"_qs
            << QJsonObject {{u"note"_qs, u"ok"_qs}, {u"sensitivity"_qs, u"internal"_qs}};
        // Edits go out as given: the title keeps its space and the blank field is not dropped. The
        // empty note is left out even when there are edits.
        QTest::newRow("every edit")
            << std::optional<DraftEdits>(DraftEdits {u" T"_qs, Sensitivity::public_,
                                                     FieldValues {{u"a"_qs, FieldValue::text(u" "_qs)}}, 7})
            << u""_qs
            << QJsonObject {{u"title"_qs, u" T"_qs},
                            {u"sensitivity"_qs, u"public"_qs},
                            {u"fields"_qs, QJsonObject {{u"a"_qs, u" "_qs}}},
                            {u"base_version"_qs, 7}};
    }

    void acceptDraft()
    {
        QFETCH(std::optional<DraftEdits>, edits);
        QFETCH(QString, note);
        QFETCH(QJsonObject, body);
        LiveFixture live;
        // The server answers with the draft and the resulting entry together, and both must
        // convert for the call to succeed.
        live.server.answer(ok({{u"draft"_qs, wireDraft()}, {u"entity"_qs, wireEntry()}}));
        // The upper-case id has to produce the same path as the lower-case text checked below.
        TASK_AWAIT(accepted, live.service.acceptDraft(QUuid::fromString(draftID.toUpper()), edits, note));
        QCOMPARE(live.last().target, QByteArray("/v1/drafts/" + draftID.toLatin1() + "/accept"));
        QCOMPARE(bodyOf(live.last()), body);
        QCOMPARE(accepted.draft, expectedDraft());
        QCOMPARE(accepted.entity, expectedEntry());
    }

    void acceptAndDismissFailures()
    {
        LiveFixture live;
        const QUuid id = QUuid::fromString(draftID);
        // The entry converts after the draft: its bad id still fails it all.
        live.server.answer(ok({{u"draft"_qs, wireDraft()}, {u"entity"_qs, wireEntry(u"e"_qs)}}));
        TASK_FAILS(live.service.acceptDraft(id, std::nullopt, {}), invalidIdentifier(u"e"_qs));
        live.server.answer(problem(409, u"conflict"_qs, {{u"detail"_qs, u"Already decided"_qs}}));
        TASK_FAILS(live.service.acceptDraft(id, std::nullopt, {}), WenloError::conflict(u"Already decided"_qs));

        live.server.answer(ok(wireDraft()));
        // A null note counts as empty: the body is {} with no note key.
        TASK_AWAIT(dismissed, live.service.dismissDraft(id, QString()));
        QCOMPARE(live.last().target, QByteArray("/v1/drafts/" + draftID.toLatin1() + "/dismiss"));
        QCOMPARE(bodyOf(live.last()), QJsonObject {});
        live.server.answer(ok(wireDraft(u"bad"_qs)));
        // The conversion fails only after the request has gone out, so the body can still be
        // checked below, with the spaces of the note intact.
        TASK_FAILS(live.service.dismissDraft(id, u" no "_qs), invalidIdentifier(u"bad"_qs));
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"note"_qs, u" no "_qs}}));
    }
};

// Runs on a QCoreApplication, without a window system, which is enough for the event loop these
// network calls need. The moc include must follow because the class is declared in this source
// file.
QTEST_GUILESS_MAIN(LiveEntriesTest)
#include "tst_live_entries.moc"
