#pragma once

// One row of the transcript as the conversation screen shows it: an item of
// its own, or a group of consecutive steps (tool activity with the remarks
// around it) that the view folds.

#include "WenloKit/Conversation/ConversationItem.h"

#include <QList>
#include <QUuid>

#include <variant>

namespace wenlo {

class ConversationRow
{
public:
    enum class Case { item, steps };

    struct Steps {
        // Never empty; only activity and assistant items, in order.
        QList<ConversationItem> items;
        // Only the last group of a transcript that ends in activity, while
        // the reply runs.
        bool working = false;
        bool operator==(const Steps &) const = default;
    };

    static ConversationRow item(ConversationItem item) { return ConversationRow(std::move(item)); }
    static ConversationRow steps(QList<ConversationItem> items, bool working)
    {
        return ConversationRow(Steps {std::move(items), working});
    }

    Case rowCase() const { return Case(m_value.index()); }
    const ConversationItem *asItem() const { return std::get_if<ConversationItem>(&m_value); }
    const Steps *asSteps() const { return std::get_if<Steps>(&m_value); }

    // The item's id, or the first step's: a group keeps its id as it grows.
    QUuid id() const;

    bool operator==(const ConversationRow &) const = default;

private:
    using Storage = std::variant<ConversationItem, Steps>;
    explicit ConversationRow(Storage value)
        : m_value(std::move(value))
    {
    }

    Storage m_value;
};

size_t qHash(const ConversationRow &row, size_t seed = 0);

} // namespace wenlo
