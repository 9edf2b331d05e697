/*
 * Measures how well the entries cover each entry type, and serves the source changes and open
 * questions that feed those figures. The coverage report walks all types, so a type without
 * entries still gets a row of zeros, and counts active entries only. Source changes recorded in
 * the state raise a row's count until they are removed there, and a question stops counting once
 * its status is no longer open.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include <QSet>

namespace wenlo {

namespace {

// Used both for the stale test and in the result, so the reported limit is the one that was
// applied.
constexpr qint64 staleAfterDays = 90;

} // namespace

// Figures are computed afresh from copies, outside the lock; rows taken while
// another caller changes the state may come from different moments.
QCoro::Task<Coverage> SampleCanonService::coverage()
{
    checkKey();
    const QList<Entity> stored = withState([](sample::State &s) { return s.entities; });
    const QList<SourceChange> changes = withState([](sample::State &s) { return s.sourceChanges; });
    const QDateTime now = QDateTime::currentDateTimeUtc();

    QList<Entity> active;
    for (const Entity &entity : stored)
        if (entity.status == EntityStatus::active)
            active.append(entity);

    Coverage result;
    result.staleAfterDays = staleAfterDays;
    for (const EntityType &type : std::as_const(sampleTypes)) {
        TypeCoverage row;
        row.typeKey = type.key;
        for (const Entity &entity : std::as_const(active)) {
            if (entity.typeKey != type.key)
                continue;
            ++row.entries;
            const QList<FieldDefinition> missing = BrainHealth::missingEssentials(entity, type);
            // An entry without a version is never complete, even with no essentials missing. Of
            // two entries, one approved and full and one lacking its statement, the row shows 2
            // entries, 1 complete and a gap of 1 for statement.
            if (entity.version && missing.isEmpty())
                ++row.complete;
            // Gaps are counted per field, so one entry lacking two essentials adds to two counters
            // and their sum can exceed the number of entries.
            for (const FieldDefinition &field : missing)
                ++row.gaps[field.key];
            if (entity.hasPendingChanges)
                ++row.pending;
            if (BrainHealth::isStale(entity, staleAfterDays, now))
                ++row.stale;
        }

        row.openQuestions = withState([&](sample::State &s) {
            qint64 open = 0;
            for (const OpenQuestion &question : std::as_const(s.questions))
                if (question.status == OpenQuestion::Status::open && question.typeKey == type.key)
                    ++open;
            return open;
        });

        // Entries, not changes: several changed documents of one entry count once.
        // The entries are not consulted, so an archived entry's changes still count.
        QSet<QUuid> changed;
        for (const SourceChange &change : changes)
            if (change.typeKey == type.key)
                changed.insert(change.entityID);
        // The set has dropped repeated entry ids: three changes spread over two entries give 2.
        row.sourcesChanged = changed.size();

        result.types.append(row);
    }
    co_return result;
}

QCoro::Task<QList<SourceChange>> SampleCanonService::sourceChanges(std::optional<QString> typeKey)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<SourceChange> found;
        for (const SourceChange &change : std::as_const(s.sourceChanges))
            if (!typeKey || change.typeKey == *typeKey)
                found.append(change);
        return found;
    });
}

QCoro::Task<QList<OpenQuestion>> SampleCanonService::openQuestions(std::optional<OpenQuestion::Status> status)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<OpenQuestion> found;
        for (const OpenQuestion &question : std::as_const(s.questions))
            if (!status || question.status == *status)
                found.append(question);
        return found;
    });
}

QCoro::Task<OpenQuestion> SampleCanonService::updateQuestion(QUuid id, QuestionUpdate update)
{
    checkKey();
    // Viewers are refused before the question is looked for.
    requireEditor();
    co_return withState([&](sample::State &s) {
        for (OpenQuestion &question : s.questions) {
            if (question.id != id)
                continue;
            // The update yields a whole new question that takes the old one's place in the list,
            // so its position is kept.
            question = question.applying(update);
            return question;
        }
        throw WenloError::notFound();
    });
}

} // namespace wenlo
