#pragma once

// Initiatives are entries of the type "initiative" whose "status" and "due"
// text fields say how far they are. Everything here is a pure function of
// the entries and the time the caller passes in.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/EnumNames.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace wenlo {

// The value of the entry's field when it is text; none when the field is
// absent or holds a number, list or examples.
std::optional<QString> textField(const Entity &entity, const QString &key);

// The date in the entry's "due" text field, read as the start of that day
// in UTC; none when the field is absent, not text, empty or not a
// year-month-day date.
std::optional<QDateTime> dueDate(const Entity &entity);

namespace Initiatives {

inline constexpr QStringView typeKey = u"initiative";

// The wire names are the words written into the "status" field.
enum class Status { idea, planned, inProgress, done, paused };

constexpr auto enumTable(Status)
{
    using S = Status;
    return std::array {EnumName {S::idea, QStringView(u"Idea")}, EnumName {S::planned, QStringView(u"Planned")},
                       EnumName {S::inProgress, QStringView(u"In progress")},
                       EnumName {S::done, QStringView(u"Done")}, EnumName {S::paused, QStringView(u"Paused")}};
}

QString statusTitle(Status status);
inline bool isOpen(Status status) { return status != Status::done && status != Status::paused; }

// Trimmed and compared without letter case; anything else, or nothing, is
// an idea.
Status statusFromText(const std::optional<QString> &text);

// The entry's "status" text read as above; idea when absent or not text.
Status status(const Entity &entity);

// Not done or paused, due, and at least a full day past the due date.
bool isOverdue(const Entity &entity, const QDateTime &now);

// The open initiatives: overdue first, then in progress, planned and the
// rest; within a rank by due date, undated last, otherwise input order.
QList<Entity> open(const QList<Entity> &entities, const QDateTime &now);
bool sortsBefore(const Entity &first, const Entity &second, const QDateTime &now);

// Those of open() that are overdue or in progress, in the same order.
QList<Entity> needingAttention(const QList<Entity> &entities, const QDateTime &now);

// The prompts (English, never translated) and their localised titles.
QString nextStepsPrompt(const std::optional<QString> &focus = std::nullopt);
QString nextStepsTitle();
QString gettingStartedPrompt();
QString gettingStartedTitle();

} // namespace Initiatives

} // namespace wenlo
