#pragma once

// The lines Claude Code prints on standard output, as records. Only the
// stream parser reads them; everything outside the Claude Code integration
// sees events and models instead.

#include "WenloKit/ClaudeCode/JSONValue.h"
#include "WenloKit/ClaudeCode/WireKeys.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace wenlo {

// One output line of a conversation or routine run.
struct StreamLine
{
    // One MCP server as Claude Code reports it at the start.
    struct ServerStatus
    {
        QString name;
        QString status;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("name", &ServerStatus::name), wire::key("status", &ServerStatus::status) };
        }
    };

    // The text of a tool result given as a list of blocks.
    struct TextBlock
    {
        QString type;
        std::optional<QString> text;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("type", &TextBlock::type), wire::key("text", &TextBlock::text) };
        }
    };

    // A tool result's content: a string, or a list of text blocks (tried in
    // that order).
    struct ResultContent
    {
        std::variant<QString, QList<TextBlock>> value;

        const QString *text() const { return std::get_if<QString>(&value); }
        const QList<TextBlock> *blocks() const { return std::get_if<QList<TextBlock>>(&value); }
    };

    // One content block of a message.
    struct Block
    {
        QString type;
        std::optional<QString> text;
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<JSONValue> input;
        std::optional<QString> toolUseID;
        std::optional<ResultContent> content;
        std::optional<bool> isError;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("type", &Block::type), wire::key("text", &Block::text),
                wire::key("id", &Block::id), wire::key("name", &Block::name), wire::key("input", &Block::input),
                wire::key("tool_use_id", &Block::toolUseID), wire::key("content", &Block::content),
                wire::key("is_error", &Block::isError) };
        }
    };

    // A message's content: a list of blocks, or a plain text (tried in that
    // order, the opposite of ResultContent).
    struct Content
    {
        std::variant<QList<Block>, QString> value;

        const QList<Block> *blocks() const { return std::get_if<QList<Block>>(&value); }
        const QString *text() const { return std::get_if<QString>(&value); }
    };

    // The message of an assistant or user line.
    struct Message
    {
        Content content;

        static constexpr auto wireKeys() { return std::tuple { wire::key("content", &Message::content) }; }
    };

    struct Delta
    {
        std::optional<QString> type;
        std::optional<QString> text;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("type", &Delta::type), wire::key("text", &Delta::text) };
        }
    };

    // The event of a streamed partial message.
    struct Event
    {
        QString type;
        std::optional<Delta> delta;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("type", &Event::type), wire::key("delta", &Event::delta) };
        }
    };

    QString type;
    std::optional<QString> subtype;
    std::optional<QString> model;
    std::optional<QList<ServerStatus>> mcpServers;
    std::optional<Message> message;
    std::optional<Event> event;
    std::optional<QString> result;
    std::optional<bool> isError;
    std::optional<QString> parentToolUseID;

    static constexpr auto wireKeys()
    {
        return std::tuple { wire::key("type", &StreamLine::type), wire::key("subtype", &StreamLine::subtype),
            wire::key("model", &StreamLine::model), wire::key("mcp_servers", &StreamLine::mcpServers),
            wire::key("message", &StreamLine::message), wire::key("event", &StreamLine::event),
            wire::key("result", &StreamLine::result), wire::key("is_error", &StreamLine::isError),
            wire::key("parent_tool_use_id", &StreamLine::parentToolUseID) };
    }

    // One line without its line feed; none when it is not a JSON object or
    // any listed member is missing where required or of the wrong type.
    static std::optional<StreamLine> decode(QByteArrayView line);
};

bool readWire(const JSONValue &value, StreamLine::Content &out);
bool readWire(const JSONValue &value, StreamLine::ResultContent &out);

// The answer to the initialize request: the models Claude Code offers.
struct InitializeLine
{
    // Its keys are in camel case, unlike the rest of the protocol.
    struct Model
    {
        QString value;
        std::optional<QString> resolvedModel;
        QString displayName;
        std::optional<QString> description;
        std::optional<QList<QString>> supportedEffortLevels;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("value", &Model::value), wire::key("resolvedModel", &Model::resolvedModel),
                wire::key("displayName", &Model::displayName), wire::key("description", &Model::description),
                wire::key("supportedEffortLevels", &Model::supportedEffortLevels) };
        }
    };

    struct Body
    {
        std::optional<QList<Model>> models;

        static constexpr auto wireKeys() { return std::tuple { wire::key("models", &Body::models) }; }
    };

    struct Response
    {
        std::optional<QString> requestID;
        std::optional<Body> response;

        static constexpr auto wireKeys()
        {
            return std::tuple { wire::key("request_id", &Response::requestID),
                wire::key("response", &Response::response) };
        }
    };

    QString type;
    Response response;

    static constexpr auto wireKeys()
    {
        return std::tuple { wire::key("type", &InitializeLine::type),
            wire::key("response", &InitializeLine::response) };
    }

    static std::optional<InitializeLine> decode(QByteArrayView line);
};

} // namespace wenlo
