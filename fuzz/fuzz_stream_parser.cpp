// Claude Code's output from any bytes: the line cutter gives exactly the
// lines between line feeds however the bytes arrive, the parser never
// crashes, white space around a line changes nothing, and any text survives
// the trip through the lines we write and the lines we read.

#include "FuzzInput.h"

#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"
#include "WenloKit/ClaudeCode/JSONValue.h"
#include "WenloKit/ClaudeCode/ProcessChannel.h"

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

bool isValidUnicode(const QString &text)
{
    return QString::fromUtf8(text.toUtf8()) == text;
}

void checkLine(QByteArrayView line, const QString &detail)
{
    const QList<ClaudeEvent> events = ClaudeStreamParser::parse(line);
    for (const auto &event : events)
        (void)event.logLabel();

    // The line feed's carriage return, and JSON white space around the
    // object, never count.
    QByteArray padded = " \t" + line.toByteArray() + "\r";
    if (ClaudeStreamParser::parse(padded) != events)
        fuzz::fail("white space around a line changed its events", detail);

    if (!events.isEmpty() && !JSONValue::decode(line))
        fuzz::fail("events from a line that is not JSON", detail);

    if (const auto models = ClaudeStreamParser::initializeModels(line)) {
        for (const auto &model : *models)
            if (model.id == "default"_L1)
                fuzz::fail("the default entry became a model", detail);
        if (!events.isEmpty())
            fuzz::fail("an initialize answer gave events", detail);
    }
}

// The text as the one text block of an assistant line, and as a tool
// result, written by the same JSON writer as a user message.
void checkRoundTrip(const QString &text)
{
    const QByteArray user = ClaudeStreamParser::userMessageLine(text);
    if (!user.endsWith('\n') || user.count('\n') != 1)
        fuzz::fail("a user message is not one line", text);
    const QByteArrayView line = QByteArrayView(user).chopped(1);
    if (!ClaudeStreamParser::parse(line).isEmpty())
        fuzz::fail("our own user line gave events", text);
    if (!isValidUnicode(text))
        return;
    const auto decoded = JSONValue::decode(line);
    if (!decoded || decoded->member(u"message"_s).value_or(JSONValue()).member(u"content"_s) != JSONValue::string(text))
        fuzz::fail("a user message does not read back", text);

    const QByteArray string = JSONValue::string(text).encode();
    const QByteArray assistant
        = R"({"type":"assistant","message":{"content":[{"type":"text","text":)" + string + "}]}}";
    if (ClaudeStreamParser::parse(assistant) != QList<ClaudeEvent> { ClaudeEvent::text(text) })
        fuzz::fail("an assistant text does not read back", text);
    const QByteArray result
        = R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t","content":)" + string
        + "}]}}";
    if (ClaudeStreamParser::parse(result) != QList<ClaudeEvent> { ClaudeEvent::toolResult(u"t"_s, text, false) })
        fuzz::fail("a tool result does not read back", text);
}

} // namespace

// The bytes fed to the cutter in chunks whose sizes come from the bytes
// themselves; the lines must be those of a plain split, the last unfinished
// one left pending.
QList<QByteArray> cutIntoLines(QByteArrayView bytes, const QString &detail)
{
    LineCutter cutter;
    QList<QByteArray> lines;
    qsizetype offset = 0;
    size_t seed = bytes.isEmpty() ? 1 : uchar(bytes.front());
    while (offset < bytes.size()) {
        seed = seed * 1103515245 + 12345;
        const qsizetype chunk = std::min<qsizetype>(bytes.size() - offset, qsizetype(seed >> 16) % 300 + 1);
        lines += cutter.append(bytes.sliced(offset, chunk));
        offset += chunk;
        if (cutter.searched() != cutter.pendingSize())
            fuzz::fail("the cutter left pending bytes unsearched", detail);
    }
    const QByteArray rest = cutter.takeRest();
    if (rest.contains('\n') || cutter.pendingSize() != 0)
        fuzz::fail("the cutter kept a line feed pending", detail);

    QList<QByteArray> expected = bytes.toByteArray().split('\n');
    if (expected.last() != rest)
        fuzz::fail("the cutter lost the unfinished line", detail);
    expected.removeLast();
    if (lines != expected)
        fuzz::fail("the cutter's lines differ from the bytes between line feeds", detail);
    if (!rest.isEmpty())
        lines.append(rest);
    return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString detail = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 2000)));

    // Every line of the input, as the channel delivers output.
    for (const auto &line : cutIntoLines(bytes, detail))
        checkLine(line, detail);
    if (bytes.contains('\n'))
        checkLine(bytes, detail);

    checkRoundTrip(fuzz::textOf(data, size));
    return 0;
}
