#pragma once

// What the main window's sidebar selects, and the tabs of the Review inbox.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QString>

#include <optional>
#include <variant>

namespace wenlo {

enum class ReviewTab { drafts, actions, questions, matches, changes };

constexpr auto enumTable(ReviewTab)
{
    return std::array {EnumName {ReviewTab::drafts, QStringView(u"drafts")},
                       EnumName {ReviewTab::actions, QStringView(u"actions")},
                       EnumName {ReviewTab::questions, QStringView(u"questions")},
                       EnumName {ReviewTab::matches, QStringView(u"matches")},
                       EnumName {ReviewTab::changes, QStringView(u"changes")}};
}

class SidebarItem
{
public:
    // In declaration order, which numbers the cases for hashing.
    enum class Case { today, health, conversation, review, all, type, objects };

    static SidebarItem today() { return SidebarItem(Case::today); }
    static SidebarItem health() { return SidebarItem(Case::health); }
    static SidebarItem conversation() { return SidebarItem(Case::conversation); }
    static SidebarItem review(ReviewTab tab) { return SidebarItem(Case::review, tab); }
    static SidebarItem all() { return SidebarItem(Case::all); }
    static SidebarItem type(QString key) { return SidebarItem(Case::type, std::move(key)); }
    static SidebarItem objects(QString key) { return SidebarItem(Case::objects, std::move(key)); }

    Case itemCase() const { return m_case; }
    bool isObjects() const { return m_case == Case::objects; }
    // The tab of `review`, else none.
    std::optional<ReviewTab> reviewTab() const;
    // The key of `type` or `objects`, else none.
    std::optional<QString> key() const;

    // The entries the item lists (search always empty), or none when it
    // lists no entries.
    std::optional<EntityQuery> entityQuery() const;

    bool operator==(const SidebarItem &) const = default;

private:
    using Payload = std::variant<std::monostate, ReviewTab, QString>;
    explicit SidebarItem(Case itemCase, Payload payload = {})
        : m_case(itemCase)
        , m_payload(std::move(payload))
    {
    }

    Case m_case;
    Payload m_payload;
};

size_t qHash(const SidebarItem &item, size_t seed = 0);

} // namespace wenlo
