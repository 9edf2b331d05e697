// The drafts of Review: listing, reading, accepting and dismissing them.
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

Draft *findDraft(sample::State &state, const QUuid &id)
{
    for (Draft &draft : state.drafts) {
        if (draft.id == id)
            return &draft;
    }
    return nullptr;
}

// The refusal for a draft that is no longer pending. Whole sentences per
// status, so that a translation never has to splice in an English word.
WenloError alreadyDecided(DraftStatus status)
{
    switch (status) {
    case DraftStatus::accepted:
        return WenloError::conflict(KitText::tr("This draft is already accepted."));
    case DraftStatus::dismissed:
        return WenloError::conflict(KitText::tr("This draft is already dismissed."));
    case DraftStatus::superseded:
    case DraftStatus::pending:
        break;
    }
    return WenloError::conflict(KitText::tr("This draft is already superseded."));
}

} // namespace

QCoro::Task<QList<Draft>> SampleCanonService::drafts(std::optional<DraftStatus> status)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<Draft> result;
        for (const Draft &draft : std::as_const(s.drafts)) {
            if (!status || draft.status == *status)
                result.append(draft);
        }
        return result;
    });
}

QCoro::Task<Draft> SampleCanonService::draft(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        const Draft *draft = findDraft(s, id);
        if (!draft)
            throw WenloError::notFound();
        return *draft;
    });
}

QCoro::Task<AcceptedDraft> SampleCanonService::acceptDraft(QUuid id, std::optional<DraftEdits> edits, QString)
{
    checkKey();
    requireEditor();

    // Reading the draft, testing that it is pending and claiming it happen in
    // one hold of the lock: of two accepts of one draft only one goes on to
    // make an entry, the other meets an accepted draft. A failed accept hands
    // the draft back as pending below.
    const Draft draft = withState([&](sample::State &s) {
        Draft *stored = findDraft(s, id);
        if (!stored)
            throw WenloError::notFound();
        if (stored->status != DraftStatus::pending)
            throw alreadyDecided(stored->status);
        stored->status = DraftStatus::accepted;
        return *stored;
    });

    Entity result;
    try {
        if (!draft.entityID) {
            EntityDraft entry;
            entry.typeKey = draft.typeKey;
            entry.title = edits && edits->title ? *edits->title : draft.title;
            entry.sensitivity = edits && edits->sensitivity ? *edits->sensitivity : draft.sensitivity;
            entry.fields = edits && edits->fields ? *edits->fields : draft.fields;
            entry.sources = draft.sources;
            // Accepting shares the entry, also when the draft was private.
            entry.isPrivate = false;
            entry.forReview = false;
            entry.baseVersion = 0;
            result = co_await createEntity(entry);
        } else {
            // Only the fields and sources change here; the title and
            // sensitivity stay the entry's own.
            const Entity current = co_await entity(*draft.entityID);
            const FieldValues fields = edits && edits->fields ? *edits->fields : draft.resultingFields(current.fields);
            const qint64 base = edits && edits->baseVersion ? *edits->baseVersion : draft.baseVersion.value_or(0);
            co_await proposeVersion(current.id, fields, draft.sources, QStringLiteral("From a draft"), base, false);
            result = co_await entity(current.id);
        }
    } catch (...) {
        withState([&](sample::State &s) {
            if (Draft *stored = findDraft(s, id))
                stored->status = DraftStatus::pending;
        });
        throw;
    }

    co_return withState([&](sample::State &s) {
        // Drafts are never removed, so the claimed draft is still there.
        Draft *stored = findDraft(s, id);
        if (!stored)
            throw WenloError::notFound();
        stored->resultEntityID = result.id;
        return AcceptedDraft { *stored, result };
    });
}

QCoro::Task<Draft> SampleCanonService::dismissDraft(QUuid id, QString)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        Draft *draft = findDraft(s, id);
        if (!draft)
            throw WenloError::notFound();
        if (draft->status != DraftStatus::pending)
            throw alreadyDecided(draft->status);
        draft->status = DraftStatus::dismissed;
        return *draft;
    });
}

} // namespace wenlo
