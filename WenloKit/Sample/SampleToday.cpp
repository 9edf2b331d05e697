/*
 * Fills the sample workspace with a small company's entries and the work its routines have left
 * behind, or empties it again. seedToday adds the entry types first, then the entries, then two
 * runs of the routines among them. A draft, an open question and an email waiting for approval
 * point back to the finished run by its id, so the run must exist before they are built. The ids a
 * caller needs later are returned in the seed. emptyWorkspace clears the content lists in one step
 * under the store's lock.
 */
#include "SampleCanonService.h"

#include "WenloKit/Business/ActionProposal.h"

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

FieldDefinition todayField(const QString &key, const QString &label, FieldKind kind, bool essential)
{
    FieldDefinition field;
    field.key = key;
    field.label = label;
    field.kind = kind;
    field.isEssential = essential;
    return field;
}

// The summary simply repeats the name. The field list is taken by value and moved in, so callers
// can pass a temporary without a second copy.
EntityType todayType(const QString &key, const QString &name, const QString &plural, const QString &symbol,
    QList<FieldDefinition> fields)
{
    EntityType type;
    type.key = key;
    type.name = name;
    type.pluralName = plural;
    type.summary = name;
    type.symbol = symbol;
    type.fields = std::move(fields);
    return type;
}

} // namespace

// Every call creates entries, runs and drafts with fresh ids, so the returned seed belongs to that
// call alone. Only the entry types are checked for being there already.
SampleCanonService::TodaySeed SampleCanonService::seedToday()
{
    using K = FieldKind;
    // Read once, so that all times below are offsets from the same moment and keep their distances
    // exactly.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto known = [this](const QString &key) {
        for (const EntityType &type : std::as_const(sampleTypes))
            if (type.key == key)
                return true;
        return false;
    };
    const QList<EntityType> types {
        todayType(u"vision"_s, u"Vision"_s, u"Vision"_s, u"scope"_s,
            { todayField(u"statement"_s, u"Statement"_s, K::longtext, true),
                todayField(u"horizon"_s, u"Horizon"_s, K::text, false) }),
        todayType(u"initiative"_s, u"Initiative"_s, u"Initiatives"_s, u"flag"_s,
            { todayField(u"summary"_s, u"Summary"_s, K::longtext, true),
                todayField(u"status"_s, u"Status"_s, K::text, false), todayField(u"due"_s, u"Due"_s, K::date, false) }),
        todayType(u"policy"_s, u"Policy"_s, u"Policies"_s, u"checkmark.shield"_s,
            { todayField(u"rule"_s, u"Rule"_s, K::longtext, true) }),
        todayType(u"playbook"_s, u"Playbook"_s, u"Playbooks"_s, u"book"_s,
            { todayField(u"steps"_s, u"Steps"_s, K::list, true) }),
        todayType(u"metric"_s, u"Metric"_s, u"Metrics"_s, u"chart.line.uptrend.xyaxis"_s,
            { todayField(u"definition"_s, u"Definition"_s, K::metricDefinition, true),
                todayField(u"target"_s, u"Target"_s, K::text, false) }),
        todayType(u"routine"_s, u"Routine"_s, u"Routines"_s, u"clock.arrow.circlepath"_s,
            { todayField(u"instructions"_s, u"Instructions"_s, K::longtext, true),
                todayField(u"trigger"_s, u"When it runs"_s, K::triggerDefinition, true) }),
    };
    // Only the key is compared. A type that is already there keeps its own name and fields, and a
    // second call adds none twice.
    for (const EntityType &type : types)
        if (!known(type.key))
            sampleTypes.append(type);

    // Grows by an hour per entry, so each one is older than the one before: the vision was updated
    // one hour ago, the first initiative two, and the last routine nine. Creation lies another 40
    // days back, which keeps it before the update.
    qint64 age = 0;
    const auto entry = [&](const QString &typeKey, const QString &title, FieldValues fields) {
        Entity entity;
        entity.id = QUuid::createUuid();
        entity.typeKey = typeKey;
        entity.title = title;
        entity.sensitivity = Sensitivity::internal;
        entity.version = 1;
        // Copied here and moved into the version further down. The order matters: moving first
        // would leave the entity without its fields.
        entity.fields = fields;
        age += 3600;
        entity.createdAt = now.addSecs(-age - 86400 * 40);
        entity.updatedAt = now.addSecs(-age);
        // Entity and version 1 must tell the same story, so number, fields and time match those of
        // the entity, and the version counts as approved at that same time.
        Version version;
        version.id = QUuid::createUuid();
        version.number = 1;
        version.fields = std::move(fields);
        version.state = VersionState::approved;
        version.createdAt = entity.updatedAt;
        version.reviewedAt = entity.updatedAt;
        insertEntity(entity, { version });
        return entity;
    };
    const auto text = [](const QString &value) { return FieldValue::text(value); };

    TodaySeed seed;
    entry(u"vision"_s, u"Vision"_s,
        { { u"statement"_s, text(u"Every café in the Nordics pours our coffee by 2030."_s) },
            { u"horizon"_s, text(u"2030"_s) } });
    // The due date is stored as ISO text and always lies 45 days ahead: seeded on 2 March, it
    // reads 16 April.
    entry(u"initiative"_s, u"Open the Bergen roastery"_s,
        { { u"summary"_s, text(u"A second roastery closer to the west coast cafés."_s) },
            { u"status"_s, text(u"In progress"_s) },
            { u"due"_s, text(now.addDays(45).date().toString(Qt::ISODate)) } });
    entry(u"initiative"_s, u"Wholesale web shop"_s,
        { { u"summary"_s, text(u"Cafés order beans online, any hour."_s) }, { u"status"_s, text(u"Planned"_s) } });
    entry(u"policy"_s, u"Refunds"_s, { { u"rule"_s, text(u"Refund within 14 days, no questions asked."_s) } });
    entry(u"playbook"_s, u"New café onboarding"_s,
        { { u"steps"_s, FieldValue::list({ u"Tasting"_s, u"Grinder setup"_s, u"First order"_s }) } });
    // The definition is JSON kept as text. Both revenue metrics share it and differ only in title
    // and target, so they are told apart by id; the seed hands out this one's.
    seed.revenueMetric = entry(u"metric"_s, u"Web shop revenue"_s,
        { { u"definition"_s, text(u"{\"objectType\":\"order\",\"measure\":\"sum\"}"_s) },
            { u"target"_s, text(u"NOK 60 000 a month"_s) } })
                             .id;
    entry(u"metric"_s, u"Wholesale revenue"_s,
        { { u"definition"_s, text(u"{\"objectType\":\"order\",\"measure\":\"sum\"}"_s) },
            { u"target"_s, text(u"NOK 80 000 a month"_s) } });
    // The two routines are kept as variables because the runs below copy their id and title.
    const Entity sweep = entry(u"routine"_s, u"Morning inbox sweep"_s,
        { { u"instructions"_s, text(u"Read the support inbox and draft what we learn."_s) } });
    const Entity watch = entry(u"routine"_s, u"Supplier price watch"_s,
        { { u"instructions"_s, text(u"Compare supplier prices with last month."_s) } });

    // Created two hours ago and finished 180 seconds later. The prepared draft, the question and
    // the email carry the same creation time as this run.
    RoutineRun done;
    done.id = QUuid::createUuid();
    done.routineID = sweep.id;
    done.title = sweep.title;
    done.reason = RoutineRun::Reason::schedule;
    done.status = RoutineRun::Status::done;
    done.summary = u"Three customers asked how returns work; a returns process is drafted."_s;
    done.createdAt = now.addSecs(-2 * 3600);
    done.finishedAt = done.createdAt.addSecs(180);
    addRun(done);
    seed.routineRun = done.id;
    // The failed counterpart has an error instead of a summary, and it ended a minute after it was
    // created, five hours ago.
    RoutineRun failed;
    failed.id = QUuid::createUuid();
    failed.routineID = watch.id;
    failed.title = watch.title;
    failed.reason = RoutineRun::Reason::schedule;
    failed.status = RoutineRun::Status::failed;
    failed.error = u"The supplier portal did not answer."_s;
    failed.createdAt = now.addSecs(-5 * 3600);
    failed.finishedAt = failed.createdAt.addSecs(60);
    addRun(failed);

    Draft prepared;
    prepared.id = QUuid::createUuid();
    prepared.typeKey = u"policy"_s;
    prepared.title = u"Returns"_s;
    prepared.fields = { { u"rule"_s, text(u"Returns are free within 30 days when the bag is unopened."_s) } };
    prepared.rationale = u"Three customers asked how returns work this week."_s;
    prepared.createdAt = now.addSecs(-2 * 3600);
    // Ties the draft to the finished run, whose summary speaks of this returns process.
    prepared.routineRunID = done.id;
    insertDraft(prepared);
    seed.preparedDraft = prepared.id;

    // Has no run id, unlike the draft above: this one proposes a new routine and isn't the result
    // of one.
    Draft suggested;
    suggested.id = QUuid::createUuid();
    suggested.typeKey = u"routine"_s;
    suggested.title = u"Weekly stock check"_s;
    suggested.fields = { { u"instructions"_s, text(u"Every Monday, compare stock with the week's orders."_s) } };
    suggested.rationale = u"Two cafés ran out of beans last month."_s;
    suggested.createdAt = now.addSecs(-3 * 3600);
    insertDraft(suggested);
    seed.suggestedRoutine = suggested.id;

    OpenQuestion question;
    question.id = QUuid::createUuid();
    question.question = u"Who signs off supplier invoices?"_s;
    question.createdAt = now.addSecs(-2 * 3600);
    question.routineRunID = done.id;
    insertQuestion(question);

    ActionProposal email;
    email.id = QUuid::createUuid();
    email.status = ActionProposal::Status::pending;
    EmailPreview preview;
    // The preview names its proposal, so the proposal's id has to be set before this line.
    preview.proposalID = email.id;
    preview.to = { u"kari@kafe.example"_s };
    preview.subject = u"How returns work"_s;
    preview.reply = true;
    preview.body = u"Hi Kari,\n\nReturns are free within 30 days.\n\nBest,\nMira"_s;
    email.content = ActionProposal::Content::email(preview);
    email.createdAt = now.addSecs(-2 * 3600);
    email.routineRunID = done.id;
    addAction(email);
    return seed;
}

// Clears what the workspace holds, not who is in it: members, invites, provider keys and
// conversations stay, and so do the entry types, which live outside this state.
void SampleCanonService::emptyWorkspace()
{
    withState([](sample::State &s) {
        s.entities.clear();
        // Versions are keyed by entry id, so they go together with the entries they belong to.
        s.versions.clear();
        s.drafts.clear();
        s.actions.clear();
        s.runs.clear();
        // Must go along with the runs: a claimable run left here would be put back into the
        // emptied list by claimRoutineRun.
        s.claimable.clear();
        s.questions.clear();
        s.objects.clear();
        s.proposals.clear();
        s.sourceChanges.clear();
        s.documents.clear();
        s.connections.clear();
    });
}

} // namespace wenlo
