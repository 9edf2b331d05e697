#pragma once

// What the Review shows of the server's proposed changes to the business
// graph: merges and relations, groups of possible duplicates, and the
// sentences that explain them.

#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

// The relation that a relation proposal would create.
struct RelationSuggestion {
    QString kind;
    // Always a quantity value when present.
    std::optional<BusinessValue> quantity;
    std::optional<QString> validFrom;
    std::optional<QString> validTo;

    bool operator==(const RelationSuggestion &) const = default;
};

inline size_t qHash(const RelationSuggestion &s, size_t seed = 0)
{
    return hashAll(seed, s.kind, s.quantity, s.validFrom, s.validTo);
}

struct GraphProposal {
    enum class Kind { merge, relation };

    QUuid id;
    Kind kind = Kind::merge;
    BusinessObjectSummary a;
    BusinessObjectSummary b;
    double score = 0;
    // One sentence per piece of evidence (GraphEvidence::describe).
    QStringList reasons;
    QString rationale;
    std::optional<RelationSuggestion> relation;
    bool byAgent = false;
    QDateTime createdAt;

    bool operator==(const GraphProposal &) const = default;
};

constexpr auto enumTable(GraphProposal::Kind)
{
    using K = GraphProposal::Kind;
    return std::array {EnumName {K::merge, QStringView(u"merge")}, EnumName {K::relation, QStringView(u"relation")}};
}

inline size_t qHash(const GraphProposal &p, size_t seed = 0)
{
    return hashAll(seed, p.id, p.kind, p.a, p.b, p.score, p.reasons, p.rationale, p.relation, p.byAgent, p.createdAt);
}

// One object of a match group; identified by its summary's id.
struct MatchMember {
    BusinessObjectSummary summary;
    QStringList systems;
    BusinessValues values;
    QList<BusinessRelationGroup> activity;

    // The keys of `values` to compare, in display order, without "name"
    // (the summary shows it). `type` may be null.
    QStringList detailKeys(const BusinessType *type) const;

    bool operator==(const MatchMember &) const = default;
};

inline size_t qHash(const MatchMember &m, size_t seed = 0)
{
    return hashAll(seed, m.summary, m.systems, m.values, m.activity);
}

// Objects of one type that may be one and the same.
struct MatchGroup {
    // The first member's object id (see make()).
    QUuid id;
    QString typeKey;
    QList<MatchMember> members;
    // Each an identifier value.
    QList<BusinessValue> shared;
    QStringList reasons;
    double score = 0;
    bool isSure = false;

    // A group identified by its first member's object id, or by a new random
    // id when it has no members.
    static MatchGroup make(QString typeKey, QList<MatchMember> members, QList<BusinessValue> shared,
                           QStringList reasons, double score, bool isSure);

    QList<BusinessObjectSummary> memberSummaries() const;

    bool operator==(const MatchGroup &) const = default;
};

inline size_t qHash(const MatchGroup &g, size_t seed = 0)
{
    return hashAll(seed, g.id, g.typeKey, g.members, g.shared, g.reasons, g.score, g.isSure);
}

struct MatchGroupPage {
    QList<MatchGroup> groups;
    qint64 total = 0;
    qint64 sure = 0;

    bool operator==(const MatchGroupPage &) const = default;
};

inline size_t qHash(const MatchGroupPage &p, size_t seed = 0)
{
    return hashAll(seed, p.groups, p.total, p.sure);
}

struct MatchGroupDecision {
    QList<QUuid> combine;
    QList<QUuid> apart;

    bool operator==(const MatchGroupDecision &) const = default;
};

inline size_t qHash(const MatchGroupDecision &d, size_t seed = 0)
{
    return hashAll(seed, d.combine, d.apart);
}

namespace GraphEvidence {

// One sentence, in the user's language, for a piece of the server's
// evidence. `asRelation` changes only the wording of "similar_name". A rule
// this version does not know is given back as it stands.
QString describe(const QString &rule, const std::optional<QString> &scheme, std::optional<double> score,
                 bool asRelation);

} // namespace GraphEvidence

// The id of the Review's one row that stands for all sure match groups.
const QUuid &fixedRowID();

} // namespace wenlo
