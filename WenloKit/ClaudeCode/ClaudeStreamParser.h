#pragma once

// Claude Code's streaming JSON protocol: the lines the application writes to
// a Claude Code process and what the lines it prints mean. Stateless; every
// operation may run on any thread.

#include "WenloKit/ClaudeCode/ClaudeEvent.h"
#include "WenloKit/ClaudeCode/ClaudeModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace wenlo::ClaudeStreamParser {

// One user message line, the line feed included: compact JSON, the text
// unchanged inside one JSON string, so line breaks never break the line.
QByteArray userMessageLine(const QString &text);

// The initialize control request, the line feed included; the same bytes
// every time (built once).
QByteArray initializeRequestLine();

// A new interrupt control request, the line feed included, with a request id
// of its own.
QByteArray interruptRequestLine();

// The events of one output line (without its line feed), in order. Never
// fails: a line it can't decode or doesn't know gives no event, and so does
// any line about work nested inside a tool call.
QList<ClaudeEvent> parse(QByteArrayView line);

// The models of the answer to the initialize request: none when the line is
// not that answer; a list, possibly empty, when it is.
std::optional<QList<ClaudeModel>> initializeModels(QByteArrayView line);

} // namespace wenlo::ClaudeStreamParser
