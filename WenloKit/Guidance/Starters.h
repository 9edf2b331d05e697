#pragma once

// The ready-made first messages of an empty conversation, chosen to fit
// what the workspace holds, and the seeded picker that varies the choice
// between conversations but keeps it while the screen is redrawn.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>

namespace wenlo::Starters {

struct Context {
    QSet<QString> sources;          // connector kinds of the usable connections
    QHash<QString, qint64> objects; // business object type key -> objects
    QHash<QString, qint64> entries; // entry type key -> entries
    qint64 openQuestions = 0;
    bool canEdit = false;

    bool operator==(const Context &) const = default;
};

enum class Kind { ask, numbers, mail, write, teach, plan, automate };

struct Starter {
    QString title;  // localised
    QString prompt; // the title, or a fixed English prompt
    QString symbol;
    Kind kind = Kind::ask;
    bool isSpecific = false;

    QString id() const { return title; }

    bool operator==(const Starter &) const = default;
};

// Every starter whose condition holds, in table order.
QList<Starter> available(const Context &context);
// At most `count`, the same for the same context, count and seed.
QList<Starter> pick(const Context &context, qsizetype count, std::uint64_t seed);

} // namespace wenlo::Starters
