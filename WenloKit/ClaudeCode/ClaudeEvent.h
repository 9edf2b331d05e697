#pragma once

// What a running Claude Code process reports, reduced to the few events the
// conversation model and the routine runner act on.

#include "WenloKit/ClaudeCode/JSONValue.h"

#include <QDebug>
#include <QString>

#include <optional>
#include <variant>

namespace wenlo {

class ClaudeEvent
{
public:
    enum class Case { started, textDelta, text, toolCall, toolResult, turnFinished, notice };

    // Claude Code has initialised: the model it runs, and whether the MCP
    // server registered as "wenlo" reported itself connected.
    struct Started
    {
        QString model;
        bool wenloConnected = false;
        bool operator==(const Started &) const = default;
    };
    // A fragment of assistant text, streamed while the reply is written.
    struct TextDelta
    {
        QString text;
        bool operator==(const TextDelta &) const = default;
    };
    // One complete text block of an assistant message.
    struct Text
    {
        QString text;
        bool operator==(const Text &) const = default;
    };
    // The assistant calls a tool; `name` is the full name ("mcp__wenlo__...").
    struct ToolCall
    {
        QString id;
        QString name;
        JSONValue input;
        bool operator==(const ToolCall &) const = default;
    };
    // The result of the tool call with the same id.
    struct ToolResult
    {
        QString id;
        QString text;
        bool isError = false;
        bool operator==(const ToolResult &) const = default;
    };
    // The turn has ended; an error text means it failed (user-facing).
    struct TurnFinished
    {
        std::optional<QString> errorText;
        bool operator==(const TurnFinished &) const = default;
    };
    // A user-facing notice that does not end the turn.
    struct Notice
    {
        QString text;
        bool operator==(const Notice &) const = default;
    };

    static ClaudeEvent started(QString model, bool wenloConnected)
    {
        return ClaudeEvent(Started { std::move(model), wenloConnected });
    }
    static ClaudeEvent textDelta(QString text) { return ClaudeEvent(TextDelta { std::move(text) }); }
    static ClaudeEvent text(QString text) { return ClaudeEvent(Text { std::move(text) }); }
    static ClaudeEvent toolCall(QString id, QString name, JSONValue input)
    {
        return ClaudeEvent(ToolCall { std::move(id), std::move(name), std::move(input) });
    }
    static ClaudeEvent toolResult(QString id, QString text, bool isError)
    {
        return ClaudeEvent(ToolResult { std::move(id), std::move(text), isError });
    }
    static ClaudeEvent turnFinished(std::optional<QString> errorText = std::nullopt)
    {
        return ClaudeEvent(TurnFinished { std::move(errorText) });
    }
    static ClaudeEvent notice(QString text) { return ClaudeEvent(Notice { std::move(text) }); }

    Case eventCase() const { return Case(m_value.index()); }
    bool isStarted() const { return eventCase() == Case::started; }
    bool isTextDelta() const { return eventCase() == Case::textDelta; }
    bool isText() const { return eventCase() == Case::text; }
    bool isToolCall() const { return eventCase() == Case::toolCall; }
    bool isToolResult() const { return eventCase() == Case::toolResult; }
    bool isTurnFinished() const { return eventCase() == Case::turnFinished; }
    bool isNotice() const { return eventCase() == Case::notice; }

    // The payload when the event is of that case, else null.
    const Started *asStarted() const { return std::get_if<Started>(&m_value); }
    const TextDelta *asTextDelta() const { return std::get_if<TextDelta>(&m_value); }
    const Text *asText() const { return std::get_if<Text>(&m_value); }
    const ToolCall *asToolCall() const { return std::get_if<ToolCall>(&m_value); }
    const ToolResult *asToolResult() const { return std::get_if<ToolResult>(&m_value); }
    const TurnFinished *asTurnFinished() const { return std::get_if<TurnFinished>(&m_value); }
    const Notice *asNotice() const { return std::get_if<Notice>(&m_value); }

    // A short label for debug logs: the case name, the tool name of a call,
    // "(error)" after a failed result or turn. Never any payload text.
    QString logLabel() const;
    // The same label under the name the conversation model uses.
    QString logDescription() const { return logLabel(); }

    bool operator==(const ClaudeEvent &other) const { return m_value == other.m_value; }

private:
    // In the order of Case.
    using Storage = std::variant<Started, TextDelta, Text, ToolCall, ToolResult, TurnFinished, Notice>;
    explicit ClaudeEvent(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value;
};

// For test failures and debug prints: the case and its payload.
QDebug operator<<(QDebug debug, const ClaudeEvent &event);

} // namespace wenlo
