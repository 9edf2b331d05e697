#pragma once

// The three views of the company overview, derived from what the
// application model holds: the fact sheet by type group, where the
// knowledge came from, and what is missing.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Drafts/Coverage.h"
#include "WenloKit/Guidance/Navigation.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Support/EnumNames.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <variant>

namespace wenlo::KnowledgeMap {

// What one entry type's entries say, in one line.
struct Fact {
    QString typeKey;
    QString label;
    QString symbol;
    QString text;
    std::optional<QUuid> entryID; // only when the type has exactly one entry

    QString id() const { return typeKey; }

    bool operator==(const Fact &) const = default;
};

// One source of knowledge with the number of entries (or records) from it.
struct Feed {
    // The order of the cases is the tie-break order of feeds.
    enum class Kind { conversations, gmail, drive, web, documents, manual, records };

    Kind kind = Kind::manual;
    QString name;
    QString symbol;
    qint64 count = 0;
    QString detail; // the sites, for web; empty otherwise

    // The kind's wire name; "records." and the name for business data.
    QString id() const;
    // "1 entry", "12 entries", "1 record", "1,234 records", localised.
    QString countText() const;

    static Feed make(Kind kind, qint64 count, const QHash<QString, QString> &connectedTools,
                     const QHash<QString, qint64> &siteCounts);
    static QString defaultName(Kind kind, const QHash<QString, QString> &connectedTools);

    bool operator==(const Feed &) const = default;
};

constexpr auto enumTable(Feed::Kind)
{
    using K = Feed::Kind;
    return std::array {EnumName {K::conversations, QStringView(u"conversations")},
                       EnumName {K::gmail, QStringView(u"gmail")},
                       EnumName {K::drive, QStringView(u"drive")},
                       EnumName {K::web, QStringView(u"web")},
                       EnumName {K::documents, QStringView(u"documents")},
                       EnumName {K::manual, QStringView(u"manual")},
                       EnumName {K::records, QStringView(u"records")}};
}

// A source of business data: its name, its connector's kind, its records.
struct BusinessSource {
    QString name;
    QString connectorKind;
    qint64 records = 0;
};

// Something missing, with what the overview offers to close it.
struct Gap {
    class Action
    {
    public:
        enum class Case { startTopic, openTopic, policies };

        static Action startTopic(ChecklistItem item) { return Action(std::move(item)); }
        static Action openTopic(QString typeKey) { return Action(std::move(typeKey)); }
        static Action policies() { return Action(std::monostate {}); }

        Case actionCase() const { return Case(m_value.index()); }
        const ChecklistItem *asStartTopic() const { return std::get_if<ChecklistItem>(&m_value); }
        const QString *asOpenTopic() const { return std::get_if<QString>(&m_value); }

        bool operator==(const Action &) const = default;

    private:
        using Storage = std::variant<ChecklistItem, QString, std::monostate>;
        explicit Action(Storage value)
            : m_value(std::move(value))
        {
        }

        Storage m_value;
    };

    QString id; // an entry type key, or "policies"
    QString symbol;
    QString title;
    QString detail;
    Action action = Action::policies();

    bool operator==(const Gap &) const = default;
};

// Facts of the current, active entries, by type group.
QList<std::pair<TypeGroup, QList<Fact>>> facts(const QList<EntityType> &types, const QList<Entity> &entries);
std::optional<Fact> fact(const EntityType &type, const QHash<QString, QList<Entity>> &entriesByType);
QHash<QString, QList<Entity>> entriesByType(const QList<Entity> &entries);

// connectedTools: connector kind to the connection's name.
QList<Feed> feeds(const QList<Entity> &entries, const QHash<QString, QString> &connectedTools,
                  const QList<BusinessSource> &businessSources);

// "a.no, b.no" or "a.no, b.no and 4 more"; most entries first.
QString siteSummary(const QHash<QString, qint64> &siteCounts);

QList<Gap> gaps(const QList<TypeHealth> &health, const QList<ChecklistItem> &checklist);
// "Missing price and 2 more · 1 open question · ..."; none when nothing applies.
std::optional<QString> attentionText(const TypeHealth &health);

} // namespace wenlo::KnowledgeMap
