#pragma once

// What the entry editor is asked to open.

#include "WenloKit/Support/Hashing.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

class EditorRequest
{
public:
    // `new` is a keyword, hence the trailing underscore.
    enum class Case { new_, edit, draft, about };

    // A new entry, of the type with that key when one is given.
    static EditorRequest new_(std::optional<QString> typeKey = std::nullopt)
    {
        return EditorRequest(New { std::move(typeKey) });
    }
    // An existing entry, for a new version.
    static EditorRequest edit(const QUuid &entityID) { return EditorRequest(Edit { entityID }); }
    // A Review draft, edited before it is accepted.
    static EditorRequest draft(const QUuid &draftID) { return EditorRequest(DraftCase { draftID }); }
    // A new entry about a business object; once saved, it is linked to the object.
    static EditorRequest about(QString typeKey, QString title, const QUuid &objectID)
    {
        return EditorRequest(About { std::move(typeKey), std::move(title), objectID });
    }

    Case requestCase() const { return Case(m_value.index()); }
    bool isNew() const { return requestCase() == Case::new_; }
    bool isEdit() const { return requestCase() == Case::edit; }
    bool isDraft() const { return requestCase() == Case::draft; }
    bool isAbout() const { return requestCase() == Case::about; }

    struct New
    {
        std::optional<QString> typeKey;
        bool operator==(const New &) const = default;
    };
    struct Edit
    {
        QUuid entityID;
        bool operator==(const Edit &) const = default;
    };
    struct DraftCase
    {
        QUuid draftID;
        bool operator==(const DraftCase &) const = default;
    };
    struct About
    {
        QString typeKey;
        QString title;
        QUuid objectID;
        bool operator==(const About &) const = default;
    };

    // The payload when the request is of that case, else null.
    const New *asNew() const { return std::get_if<New>(&m_value); }
    const Edit *asEdit() const { return std::get_if<Edit>(&m_value); }
    const DraftCase *asDraft() const { return std::get_if<DraftCase>(&m_value); }
    const About *asAbout() const { return std::get_if<About>(&m_value); }

    // "new-<type>", "edit-<id>", "draft-<id>", "about-<type>-<id>", ids in
    // upper case. Not unique per value: an about request's title is left
    // out, and no type key reads like an empty one. Never parsed back.
    QString id() const;

    bool operator==(const EditorRequest &) const = default;

private:
    using Storage = std::variant<New, Edit, DraftCase, About>;
    explicit EditorRequest(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value;
};

// The case's position first, then its values.
size_t qHash(const EditorRequest &r, size_t seed = 0);

} // namespace wenlo
