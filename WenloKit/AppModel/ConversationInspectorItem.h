#pragma once

// What the inspector beside a conversation shows: an open question, an
// entry, a business object or a draft. A plain value, compared and hashed by
// case and payload.

#include "WenloKit/Domain/OpenQuestion.h"

#include <QUuid>

#include <variant>

namespace wenlo {

class ConversationInspectorItem
{
public:
    // In declaration order, which numbers the cases for hashing.
    enum class Case { question, entry, object, draft };

    static ConversationInspectorItem question(OpenQuestion question)
    {
        return ConversationInspectorItem(Question {std::move(question)});
    }
    static ConversationInspectorItem entry(const QUuid &id) { return ConversationInspectorItem(Entry {id}); }
    static ConversationInspectorItem object(const QUuid &id) { return ConversationInspectorItem(Object {id}); }
    static ConversationInspectorItem draft(const QUuid &id) { return ConversationInspectorItem(DraftCase {id}); }

    Case itemCase() const { return Case(m_value.index()); }

    // The payload when the item is of that case, else null.
    const OpenQuestion *asQuestion() const;
    const QUuid *asEntry() const;
    const QUuid *asObject() const;
    const QUuid *asDraft() const;

    bool operator==(const ConversationInspectorItem &) const = default;

private:
    struct Question {
        OpenQuestion question;
        bool operator==(const Question &) const = default;
    };
    struct Entry {
        QUuid id;
        bool operator==(const Entry &) const = default;
    };
    struct Object {
        QUuid id;
        bool operator==(const Object &) const = default;
    };
    struct DraftCase {
        QUuid id;
        bool operator==(const DraftCase &) const = default;
    };
    using Storage = std::variant<Question, Entry, Object, DraftCase>;

    explicit ConversationInspectorItem(Storage value)
        : m_value(std::move(value))
    {
    }

    Storage m_value;
};

size_t qHash(const ConversationInspectorItem &item, size_t seed = 0);

} // namespace wenlo
