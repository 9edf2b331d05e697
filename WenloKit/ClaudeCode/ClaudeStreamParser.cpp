/*
 * Builds the lines written to a Claude Code process and turns the lines it prints into events or a
 * model list. A printed line goes through StreamLine::decode, then parse() takes one branch by the
 * line's type and passes message blocks to the helpers, which append events in block order.
 * initializeModels() reads output through another decoder, InitializeLine, and accepts the answer
 * whose request id is the one initializeRequestLine() writes. The functions keep no changing
 * state, so what a line means does not depend on the lines before it.
 */
#include "ClaudeStreamParser.h"

#include "WenloKit/ClaudeCode/StreamLine.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace wenlo::ClaudeStreamParser {

namespace {

// A JSON string literal for the text; Qt's writer escapes quotes,
// backslashes and control characters, so the text stays on one line.
QByteArray jsonString(const QString &text)
{
    return JSONValue::string(text).encode();
}

// Without a server list, or without a "wenlo" entry in it, the run counts as not connected; a
// missing model name becomes an empty string.
ClaudeEvent startedEvent(const StreamLine &line)
{
    bool connected = false;
    if (line.mcpServers) {
        for (const auto &server : *line.mcpServers) {
            if (server.name == "wenlo"_L1) {
                // Only the first server of that name counts.
                connected = server.status == "connected"_L1;
                break;
            }
        }
    }
    return ClaudeEvent::started(line.model.value_or(QString()), connected);
}

void appendAssistantEvents(const QList<StreamLine::Block> &blocks, QList<ClaudeEvent> &events)
{
    for (const auto &block : blocks) {
        if (block.type == "text"_L1) {
            if (block.text)
                events.append(ClaudeEvent::text(*block.text));
        } else if (block.type == "tool_use"_L1) {
            // A call lacking its id or name is dropped, since the event needs both; a missing
            // input becomes an empty object, so the event still carries a value.
            if (block.id && block.name)
                events.append(
                    ClaudeEvent::toolCall(*block.id, *block.name, block.input.value_or(JSONValue::object({}))));
        }
    }
}

QString resultText(const std::optional<StreamLine::ResultContent> &content)
{
    if (!content)
        return QString();
    if (const auto *text = content->text())
        return *text;
    // Content that is not plain text is taken to be a block list, so blocks() is dereferenced
    // unchecked: a third form of content would need its own branch before this.
    QStringList parts;
    for (const auto &element : *content->blocks()) {
        // Whatever the element's type: every text counts.
        if (element.text)
            parts.append(*element.text);
    }
    // Texts "a" and "b" give "a", a line feed, "b"; an element without text adds no blank line.
    return parts.join(u'\n');
}

// A result without a tool use id is skipped, as nothing would tie it to its call; a missing error
// flag counts as success.
void appendToolResults(const QList<StreamLine::Block> &blocks, QList<ClaudeEvent> &events)
{
    for (const auto &block : blocks) {
        if (block.type == "tool_result"_L1 && block.toolUseID)
            events.append(
                ClaudeEvent::toolResult(*block.toolUseID, resultText(block.content), block.isError.value_or(false)));
    }
}

ClaudeEvent turnFinishedEvent(const StreamLine &line)
{
    // A failed turn can still say "success": is_error decides when present.
    const bool succeeded = line.isError ? !*line.isError : line.subtype == u"success"_s;
    // With is_error true and subtype "success" the turn failed; with is_error absent the same
    // subtype means it succeeded.
    if (succeeded)
        return ClaudeEvent::turnFinished();
    // The line's own result text serves as the error text on failure; on success it is not passed
    // on.
    if (line.result)
        return ClaudeEvent::turnFinished(*line.result);
    return ClaudeEvent::turnFinished(KitText::tr("Claude Code reported an error."));
}

} // namespace

QByteArray userMessageLine(const QString &text)
{
    // Written by hand so the members keep the protocol's order ("type"
    // first); QJsonObject would sort them.
    QByteArray line = R"({"type":"user","message":{"role":"user","content":)"_ba;
    // The quotes come from jsonString(), so the prefix stops right after the colon: the text hi
    // adds "hi", and the two braces below close the message and the outer object.
    line.append(jsonString(text));
    line.append("}}\n");
    return line;
}

QByteArray initializeRequestLine()
{
    // The request id is fixed because initializeModels() compares the answer with the same
    // literal; change both together.
    static const QByteArray line
        = R"({"type":"control_request","request_id":"wenlo-initialize","request":{"subtype":"initialize"}})"
          "\n"_ba;
    return line;
}

QByteArray interruptRequestLine()
{
    QByteArray line = R"({"type":"control_request","request_id":"wenlo-interrupt-)"_ba;
    // The text of a UUID is plain ASCII without quotes or backslashes, so Latin-1 loses nothing
    // and no JSON escaping is needed.
    line.append(uuidUpper(QUuid::createUuid()).toLatin1());
    line.append(R"(","request":{"subtype":"interrupt"}})"
                "\n");
    return line;
}

QList<ClaudeEvent> parse(QByteArrayView bytes)
{
    const auto line = StreamLine::decode(bytes);
    // Undecodable lines and work nested inside a tool call show nothing.
    if (!line || line->parentToolUseID)
        return {};

    QList<ClaudeEvent> events;
    const QString &type = line->type;
    if (type == "system"_L1) {
        if (line->subtype == u"init"_s)
            events.append(startedEvent(*line));
        else if (line->subtype == u"api_retry"_s)
            events.append(ClaudeEvent::notice(KitText::tr("Claude is busy; retrying…")));
    } else if (type == "stream_event"_L1) {
        const auto &event = line->event;
        // The checks run from the outside in, so no optional part is read before it is known to
        // exist. Partial text gets its own event kind, apart from the text event of an assistant
        // block.
        if (event && event->type == "content_block_delta"_L1 && event->delta && event->delta->type == u"text_delta"_s
            && event->delta->text)
            events.append(ClaudeEvent::textDelta(*event->delta->text));
    } else if (type == "assistant"_L1) {
        // A message whose content is not a block list makes blocks() return null, and the line
        // then gives no event.
        if (line->message)
            if (const auto *blocks = line->message->content.blocks())
                appendAssistantEvents(*blocks, events);
    } else if (type == "user"_L1) {
        if (line->message)
            if (const auto *blocks = line->message->content.blocks())
                appendToolResults(*blocks, events);
    } else if (type == "result"_L1) {
        events.append(turnFinishedEvent(*line));
    }
    return events;
}

std::optional<QList<ClaudeModel>> initializeModels(QByteArrayView bytes)
{
    const auto line = InitializeLine::decode(bytes);
    if (!line || line->type != "control_response"_L1)
        return std::nullopt;
    // The answer to an interrupt carries a "wenlo-interrupt-" id, so it can't be mistaken for the
    // model list.
    if (line->response.requestID != u"wenlo-initialize"_s)
        return std::nullopt;

    QList<ClaudeModel> models;
    // An answer without models still ends the wait, with an empty list.
    if (!line->response.response || !line->response.response->models)
        return models;
    for (const auto &model : *line->response.response->models) {
        // The "default" entry is left out; the others keep their order.
        if (model.value == "default"_L1)
            continue;
        QList<ClaudeEffort> levels;
        for (const auto &level : model.supportedEffortLevels.value_or(QList<QString>()))
            levels.append(ClaudeEffort { level });
        // The resolved name may be absent here; the ClaudeModel constructor then falls back to the
        // id.
        models.append(ClaudeModel(model.value, model.resolvedModel, model.displayName,
            model.description.value_or(QString()), std::move(levels)));
    }
    return models;
}

} // namespace wenlo::ClaudeStreamParser
