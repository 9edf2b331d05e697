/*
 * Checks how EmailPreview is written to JSON and read back, and how it and SavedEmailDraft compare
 * and hash. Writing gives one compact form with camelCase keys. Reading is wider: it also takes
 * snake_case names for the proposal and thread ids, fills in defaults for missing keys and ignores
 * unknown ones. It is strict about values, though, and one wrong type makes the whole read give
 * nullopt. The helpers below build the smallest and the fullest preview, and the tests vary copies
 * of them.
 */
#include "TestSupport.h"

#include "WenloKit/Domain/EmailPreview.h"

#include <QtTest>

using namespace wenlo;

namespace {

const QUuid idA(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));
const QUuid idB(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));

// Leaves every other field at its default. The reading rows use it as the expected result when the
// JSON holds just a body, so it also pins what missing keys turn into.
EmailPreview onlyBody(const QString &body)
{
    EmailPreview preview;
    preview.body = body;
    return preview;
}

EmailPreview fullPreview()
{
    // The values are given by position, in the order the members are declared. The two ids, the
    // two address lists and the two flags have matching types, so swapping them would still
    // compile.
    return EmailPreview {idA,
                         idB,
                         QStringLiteral("thread-7"),
                         {QStringLiteral("anna@example.com"), QStringLiteral("bo@example.com")},
                         {QStringLiteral("cc@example.com")},
                         QStringLiteral("Re: Quote"),
                         QStringLiteral("Hi Anna,\n\"thanks\" – see you\tsoon."),
                         true,
                         QStringLiteral("Kari\nWenlo AS"),
                         false};
}

} // namespace

class TestEmailPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesCompactCamelCase()
    {
        // Compares exact bytes: keys in alphabetical order, UUIDs in upper case without braces,
        // line feeds and tabs escaped, and the dash kept as plain UTF-8.
        QCOMPARE(fullPreview().toJSON(),
                 QByteArrayLiteral("{\"body\":\"Hi Anna,\\n\\\"thanks\\\" – see you\\tsoon.\","
                                   "\"cc\":[\"cc@example.com\"],\"includesSignature\":false,"
                                   "\"proposalID\":\"6F9619FF-8B86-D011-B42D-00CF4FC964FF\",\"reply\":true,"
                                   "\"revises\":\"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\","
                                   "\"signature\":\"Kari\\nWenlo AS\",\"subject\":\"Re: Quote\","
                                   "\"threadID\":\"thread-7\","
                                   "\"to\":[\"anna@example.com\",\"bo@example.com\"]}"));
        // Absent ids are left out, not written as null; empty texts and lists are written.
        QCOMPARE(EmailPreview().toJSON(),
                 QByteArrayLiteral("{\"body\":\"\",\"cc\":[],\"includesSignature\":true,\"reply\":false,"
                                   "\"signature\":\"\",\"subject\":\"\",\"threadID\":\"\",\"to\":[]}"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<EmailPreview>("preview");
        QTest::newRow("every field") << fullPreview();
        QTest::newRow("empty") << EmailPreview();
        EmailPreview noIds = fullPreview();
        noIds.proposalID.reset();
        noIds.revises.reset();
        QTest::newRow("without ids") << noIds;
        // Holds a real NUL character, an emoji made of several UTF-16 units, and a backslash
        // followed by u0041 as plain text. That last part must come back as six characters, not as
        // "A".
        EmailPreview odd = onlyBody(QStringLiteral("nul\u0000 and emoji 👍🏽 and \\u0041"));
        // A null QString comes back as an empty one at best. The comparison still holds, because
        // QString treats null and empty as equal.
        odd.to = {QString(), QStringLiteral(" ")};
        odd.subject = QStringLiteral("ÆØÅ");
        QTest::newRow("unusual texts") << odd;
    }

    void roundTrip()
    {
        QFETCH(EmailPreview, preview);
        const QByteArray json = preview.toJSON();
        // The full preview has line feeds in its body and signature. They must be escaped, so the
        // JSON stays on one line.
        QVERIFY(!json.contains('\n'));
        QCOMPARE(EmailPreview::fromJSON(json), std::optional(preview));
        QCOMPARE(EmailPreview::fromJSON(QString::fromUtf8(json)), std::optional(preview));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<EmailPreview>>("expected");

        QTest::newRow("only body") << QByteArrayLiteral("{\"body\":\"Hi\"}") << std::optional(onlyBody(u"Hi"_qs));
        QTest::newRow("empty body") << QByteArrayLiteral("{\"body\":\"\"}") << std::optional(onlyBody(QString()));

        EmailPreview noSignature = onlyBody(u"Hi"_qs);
        noSignature.includesSignature = false;
        // Null counts as a missing key, so the default true applies rather than false.
        QTest::newRow("includesSignature null is true")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"includesSignature\":null}") << std::optional(onlyBody(u"Hi"_qs));
        QTest::newRow("includesSignature false")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"includesSignature\":false}") << std::optional(noSignature);

        // The two keys carry different ids, idB in camelCase and idA in snake_case, so the result
        // shows which one was read.
        EmailPreview withA = onlyBody(u"Hi"_qs);
        withA.proposalID = idA;
        QTest::newRow("snake proposal id wins")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"proposalID\":\"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\","
                                 "\"email_proposal_id\":\"6f9619ff-8b86-d011-b42d-00cf4fc964ff\"}")
            << std::optional(withA);
        // The mixed-case UUID must parse to the same idA.
        QTest::newRow("camel proposal id alone")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"proposalID\":\"6F9619FF-8b86-D011-B42D-00CF4FC964FF\"}")
            << std::optional(withA);
        QTest::newRow("null snake id falls back to camel")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"email_proposal_id\":null,"
                                 "\"proposalID\":\"6f9619ff-8b86-d011-b42d-00cf4fc964ff\"}")
            << std::optional(withA);

        // An empty string is a value, unlike null, so it wins over "t-1" and the thread stays
        // empty. Testing for emptiness instead of presence would break this row.
        QTest::newRow("empty snake thread wins")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"thread_id\":\"\",\"threadID\":\"t-1\"}")
            << std::optional(onlyBody(u"Hi"_qs));
        EmailPreview threaded = onlyBody(u"Hi"_qs);
        threaded.threadID = u"t-1"_qs;
        QTest::newRow("camel thread alone")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"threadID\":\"t-1\"}") << std::optional(threaded);

        // includesSignature and cc are not set here: the JSON lacks the first and has null for the
        // second, so both must come out as defaults.
        EmailPreview tool;
        tool.proposalID = idA;
        tool.revises = idB;
        tool.threadID = u"18f2"_qs;
        tool.to = {u"anna@example.com"_qs};
        tool.subject = u"Re: Quote"_qs;
        tool.body = u"Thanks!"_qs;
        tool.reply = true;
        tool.signature = u"Kari"_qs;
        QTest::newRow("proposal tool form, unknown keys ignored")
            << QByteArrayLiteral("{\"email_proposal_id\":\"6f9619ff-8b86-d011-b42d-00cf4fc964ff\","
                                 "\"revises\":\"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\",\"thread_id\":\"18f2\","
                                 "\"to\":[\"anna@example.com\"],\"cc\":null,\"subject\":\"Re: Quote\","
                                 "\"body\":\"Thanks!\",\"reply\":true,\"signature\":\"Kari\","
                                 "\"status\":\"pending\",\"extra\":{\"nested\":[1,2,3]}}")
            << std::optional(tool);

        // The rows from here on must give no preview at all, never a partly filled one. The body
        // is the one required key.
        const auto nothing = std::optional<EmailPreview>();
        QTest::newRow("no body") << QByteArrayLiteral("{\"subject\":\"Hi\"}") << nothing;
        QTest::newRow("null body") << QByteArrayLiteral("{\"body\":null}") << nothing;
        QTest::newRow("number body") << QByteArrayLiteral("{\"body\":1}") << nothing;
        QTest::newRow("to is a string") << QByteArrayLiteral("{\"body\":\"Hi\",\"to\":\"a@b.c\"}") << nothing;
        // One bad element spoils the whole list, even after a good address. It is not skipped.
        QTest::newRow("to holds a number") << QByteArrayLiteral("{\"body\":\"Hi\",\"to\":[\"a@b.c\",1]}") << nothing;
        QTest::newRow("cc holds null") << QByteArrayLiteral("{\"body\":\"Hi\",\"cc\":[null]}") << nothing;
        QTest::newRow("reply is a string") << QByteArrayLiteral("{\"body\":\"Hi\",\"reply\":\"true\"}") << nothing;
        QTest::newRow("reply is a number") << QByteArrayLiteral("{\"body\":\"Hi\",\"reply\":1}") << nothing;
        QTest::newRow("thread is a number") << QByteArrayLiteral("{\"body\":\"Hi\",\"thread_id\":7}") << nothing;
        QTest::newRow("id not a uuid") << QByteArrayLiteral("{\"body\":\"Hi\",\"proposalID\":\"abc\"}") << nothing;
        // QUuid itself parses the form with braces, so the reader needs its own check to refuse
        // it.
        QTest::newRow("id in braces")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"revises\":\"{6f9619ff-8b86-d011-b42d-00cf4fc964ff}\"}")
            << nothing;
        // The fallback to camelCase is for a null or missing snake_case key only. A malformed
        // value there fails the read although a good id stands beside it.
        QTest::newRow("bad snake id beside good camel id")
            << QByteArrayLiteral("{\"body\":\"Hi\",\"email_proposal_id\":\"x\","
                                 "\"proposalID\":\"6f9619ff-8b86-d011-b42d-00cf4fc964ff\"}")
            << nothing;
        QTest::newRow("empty object") << QByteArrayLiteral("{}") << nothing;
        QTest::newRow("array") << QByteArrayLiteral("[{\"body\":\"Hi\"}]") << nothing;
        QTest::newRow("bare string") << QByteArrayLiteral("\"Hi\"") << nothing;
        QTest::newRow("empty text") << QByteArray() << nothing;
        QTest::newRow("not JSON") << QByteArrayLiteral("body: Hi") << nothing;
        QTest::newRow("trailing text") << QByteArrayLiteral("{\"body\":\"Hi\"} x") << nothing;
        // The bytes 0xFF and 0xFE never occur in valid UTF-8. The read must fail rather than put
        // replacement characters in the body.
        QTest::newRow("invalid UTF-8") << QByteArrayLiteral("{\"body\":\"H\xff\xfei\"}") << nothing;
        // 100000 nested arrays under a key that would otherwise be ignored. The read must end with
        // nullopt and not run out of stack.
        QTest::newRow("deep nesting")
            << QByteArray("{\"body\":\"Hi\",\"x\":") + QByteArray(100000, '[') + QByteArray(100000, ']')
                   + QByteArray("}")
            << nothing;
    }

    void reads()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<EmailPreview>, expected);
        QCOMPARE(EmailPreview::fromJSON(json), expected);
    }

    void hashFollowsEquality()
    {
        QCOMPARE(qHash(fullPreview(), 5), qHash(fullPreview(), 5));
        EmailPreview otherRecipient = fullPreview();
        otherRecipient.to.last() = u"bo@example.org"_qs;
        QVERIFY(otherRecipient != fullPreview());
        QVERIFY(qHash(otherRecipient, 5) != qHash(fullPreview(), 5));
        EmailPreview recipientsSwapped = fullPreview();
        // The order of recipients is part of the value, so swapping two makes a different preview.
        recipientsSwapped.to = {recipientsSwapped.to[1], recipientsSwapped.to[0]};
        QVERIFY(recipientsSwapped != fullPreview());

        // No URL and an empty URL are different states, and both equality and the hash must keep
        // them apart.
        const SavedEmailDraft none {std::nullopt, false};
        const SavedEmailDraft emptyUrl {QUrl(), false};
        QVERIFY(none != emptyUrl);
        QVERIFY(qHash(none, 5) != qHash(emptyUrl, 5));
    }
};

WENLO_TEST_MAIN(TestEmailPreview)
#include "tst_emailpreview.moc"
