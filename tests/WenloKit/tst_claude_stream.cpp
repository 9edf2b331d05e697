/*
 * Checks the lines that ClaudeStreamParser writes as input for Claude Code: user messages, the
 * initialize request and interrupt requests. A line is compared byte for byte, as the JSON value
 * that decodedLine() makes of it, or with recorded input from the fixtures directory. The tests
 * also hand lines back to parse(), which must find nothing to show in them.
 */
#include "../fakeclaude/RecordedLines.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"
#include "WenloKit/ClaudeCode/JSONValue.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Callers check the number of lines before they index the list, so that an absent recording fails
// with a clear message.
QList<QByteArray> recordedInput(const QString &name)
{
    return wenlo::test::recordedLines(QDir(QStringLiteral(WENLO_FIXTURES_DIR)).filePath(name));
}

// A written line as a JSON value, after checking that it is exactly one line.
JSONValue decodedLine(const QByteArray &line)
{
    // A broken line comes back as a JSON string that names the problem. It can't equal the object
    // a test expects, so the comparison fails and shows the reason.
    if (!line.endsWith('\n') || line.count('\n') != 1 || line.contains('\r'))
        return JSONValue::string(u"not one line"_s);
    // The check above has made sure of the final line break, so there is always one byte to cut
    // off.
    return JSONValue::decode(QByteArrayView(line).chopped(1)).value_or(JSONValue::string(u"not JSON"_s));
}

} // namespace

class TestClaudeStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesUserMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"hello"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("line breaks") << u"one\ntwo\r\nthree\rfour"_s;
        // A raw string: the \n in it is a backslash and a letter, not a line break, and must come
        // back as those two characters.
        QTest::newRow("quotes and backslashes") << uR"(say "hi" \ \n \" {"type":"result"})"_s;
        // The literal knows its length, so the text goes on after the null character.
        QTest::newRow("control characters") << u"a\tb\u0000c\u001fd\u007f"_s;
        // Some readers treat these characters as line breaks, though JSON allows them inside a
        // string.
        QTest::newRow("line separators") << u"a\u2028b\u2029c\u0085d"_s;
        QTest::newRow("non-Latin") << u"Blåbærsyltetøy \U0001F642 中文 ﷽"_s;
        QTest::newRow("slashes") << u"https://example.com/a/b"_s;
    }

    // One compact line whatever the text; reading its content gives the text
    // back unchanged.
    void writesUserMessages()
    {
        QFETCH(QString, text);
        const QByteArray line = ClaudeStreamParser::userMessageLine(text);
        const JSONValue expected = JSONValue::object({ { u"type"_s, JSONValue::string(u"user"_s) },
            { u"message"_s,
                JSONValue::object(
                    { { u"role"_s, JSONValue::string(u"user"_s) }, { u"content"_s, JSONValue::string(text) } }) } });
        // Compared as values, which leaves open how characters are escaped; the checks below fix
        // the bytes around the text.
        QCOMPARE(decodedLine(line), expected);
        // The protocol's member order, no white space between members.
        QVERIFY(line.startsWith("{\"type\":\"user\",\"message\":{\"role\":\"user\",\"content\":\""));
        QVERIFY(line.endsWith("\"}}\n"));
        // Our own line read back as output shows nothing.
        QVERIFY(ClaudeStreamParser::parse(QByteArrayView(line).chopped(1)).isEmpty());
    }

    void writesUserMessagesExactly()
    {
        // The raw string and the "\n" are joined into one literal before _ba applies, so the
        // expected line includes its line break.
        QCOMPARE(ClaudeStreamParser::userMessageLine(u"hello"_s),
            R"({"type":"user","message":{"role":"user","content":"hello"}})"
            "\n"_ba);
        QCOMPARE(ClaudeStreamParser::userMessageLine(QString()),
            R"({"type":"user","message":{"role":"user","content":""}})"
            "\n"_ba);
    }

    // The same messages as the recorded input that the real Claude Code
    // answered.
    void matchesRecordedInput()
    {
        const QList<QByteArray> recorded = recordedInput(u"04_multiturn.stdin.jsonl"_s);
        QVERIFY2(recorded.size() == 2, "the recording 04_multiturn.stdin.jsonl is missing");
        QCOMPARE(decodedLine(ClaudeStreamParser::userMessageLine(u"hello"_s)), JSONValue::decode(recorded.at(0)));
        QCOMPARE(decodedLine(ClaudeStreamParser::userMessageLine(u"please propose a draft"_s)),
            JSONValue::decode(recorded.at(1)));

        const QList<QByteArray> interrupt = recordedInput(u"15_interrupt.stdin.jsonl"_s);
        QVERIFY2(interrupt.size() == 3, "the recording 15_interrupt.stdin.jsonl is missing");
        // Compared without request_id, because our ID is new on every call and can't match the
        // recorded one.
        auto ours = *decodedLine(ClaudeStreamParser::interruptRequestLine()).asObject();
        auto theirs = *JSONValue::decode(interrupt.at(1))->asObject();
        // Checked before the removal, which would otherwise hide that our line had no ID at all.
        QVERIFY(ours.contains(u"request_id"_s));
        ours.remove(u"request_id"_s);
        theirs.remove(u"request_id"_s);
        QCOMPARE(JSONValue::object(ours), JSONValue::object(theirs));
    }

    // A text with an unpaired surrogate (not valid Unicode) still gives one
    // line that reads as JSON.
    void writesUnpairedSurrogates()
    {
        QString text = u"a"_s;
        // Appended as a code unit, since a string literal can't name a lone surrogate.
        text.append(QChar(0xD800));
        text.append(u"b"_s);
        const JSONValue decoded = decodedLine(ClaudeStreamParser::userMessageLine(text));
        // The default value keeps the chain going when "message" is missing, so the check below
        // fails instead of reading an empty optional.
        const auto content = decoded.member(u"message"_s).value_or(JSONValue()).member(u"content"_s);
        QVERIFY(content && content->isString());
        // Only the two ends are checked; what stands in for the surrogate is left open.
        QVERIFY(content->asString()->startsWith(u'a'));
        QVERIFY(content->asString()->endsWith(u'b'));
    }

    void writesTheInitializeRequest()
    {
        const QByteArray line = ClaudeStreamParser::initializeRequestLine();
        QCOMPARE(line,
            R"({"type":"control_request","request_id":"wenlo-initialize","request":{"subtype":"initialize"}})"
            "\n"_ba);
        // 93 characters of JSON and the line break.
        QCOMPARE(line.size(), 94);
        QCOMPARE(ClaudeStreamParser::initializeRequestLine(), line);
        // Built once: every call hands out the same bytes.
        QCOMPARE(ClaudeStreamParser::initializeRequestLine().constData(), line.constData());
        QVERIFY(ClaudeStreamParser::parse(QByteArrayView(line).chopped(1)).isEmpty());
    }

    void writesInterruptRequests()
    {
        // The whole line is fixed except the UUID, captured in upper case and without braces so
        // that the two requests can be compared.
        static const QRegularExpression form(
            uR"re(^\{"type":"control_request","request_id":"wenlo-interrupt-([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})","request":\{"subtype":"interrupt"\}\}\n$)re"_s);
        const QByteArray first = ClaudeStreamParser::interruptRequestLine();
        const QByteArray second = ClaudeStreamParser::interruptRequestLine();
        const auto firstMatch = form.match(QString::fromUtf8(first));
        const auto secondMatch = form.match(QString::fromUtf8(second));
        QVERIFY2(firstMatch.hasMatch(), first.constData());
        QVERIFY2(secondMatch.hasMatch(), second.constData());
        // Each request needs an ID of its own.
        QVERIFY(firstMatch.captured(1) != secondMatch.captured(1));
        // QUuid gives a null value for text it can't read, so this shows that the captured ID is a
        // real UUID.
        QVERIFY(!QUuid::fromString(firstMatch.captured(1)).isNull());
        QVERIFY(ClaudeStreamParser::parse(QByteArrayView(first).chopped(1)).isEmpty());
    }
};

WENLO_TEST_MAIN(TestClaudeStream)
#include "tst_claude_stream.moc"
