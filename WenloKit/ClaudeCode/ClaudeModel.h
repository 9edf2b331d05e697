#pragma once

// The models and effort levels a conversation can run with: Claude Code's
// own list where it gave one, a built-in catalogue otherwise.

#include "WenloKit/Support/Hashing.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace wenlo {

// An effort level, by the name Claude Code knows it ("medium").
struct ClaudeEffort
{
    QString id;

    // Localised for the five known levels; any other id capitalised word by
    // word, as it stands.
    QString label() const;
    // A one-line description of the five known levels; none for any other.
    std::optional<QString> summary() const;

    // "low", "medium", "high", "xhigh", "max", in this order.
    static const QList<ClaudeEffort> &allLevels();
    // The same list under the name the conversation model uses.
    static const QList<ClaudeEffort> &standardLevels() { return allLevels(); }
    // The fallback effort.
    static ClaudeEffort medium();

    bool operator==(const ClaudeEffort &) const = default;
};

inline size_t qHash(const ClaudeEffort &effort, size_t seed = 0)
{
    return hashAll(seed, effort.id);
}

// A selectable model, identified by `id`.
struct ClaudeModel
{
    ClaudeModel() = default;
    // Without a resolved id, the resolved id is the id itself.
    ClaudeModel(
        QString id, std::optional<QString> resolvedID, QString name, QString summary, QList<ClaudeEffort> effortLevels);

    // Passed with "--model": an alias ("opus") or a full name ("claude-...").
    QString id;
    // The full model name that `id` stands for.
    QString resolvedID;
    // Shown to the user.
    QString name;
    // One line; may be empty.
    QString summary;
    // The levels the model accepts, in Claude Code's order; may be empty.
    QList<ClaudeEffort> effortLevels;

    // True when `id` is a short alias rather than a full "claude-" name.
    bool isAlias() const;

    // The catalogue used where Claude Code's own list is not at hand: opus,
    // sonnet and haiku, in this order. Built once, summaries localised then.
    static const QList<ClaudeModel> &builtInModels();
    // The same list under the name the conversation model uses.
    static const QList<ClaudeModel> &builtIn() { return builtInModels(); }
    static const ClaudeModel &opus();
    static const ClaudeModel &sonnet();
    static const ClaudeModel &haiku();
    // The first built-in model (opus).
    static const ClaudeModel &defaultModel();

    // The text to show for any model id: a built-in model's name when one
    // has it as id or resolved id, else a name read from the id's pieces
    // ("claude-opus-4-1-20250805" shows "Opus 4.1"), else the id unchanged.
    static QString displayName(const QString &id);

    bool operator==(const ClaudeModel &) const = default;
};

inline size_t qHash(const ClaudeModel &model, size_t seed = 0)
{
    return hashAll(seed, model.id, model.resolvedID, model.name, model.summary, model.effortLevels);
}

// For test failures and debug prints.
QDebug operator<<(QDebug debug, const ClaudeEffort &effort);
QDebug operator<<(QDebug debug, const ClaudeModel &model);

} // namespace wenlo
