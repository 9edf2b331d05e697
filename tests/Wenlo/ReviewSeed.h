/*
 * Fills a sample service with a fixed set of review work and hands back the ids by which a test
 * finds each item again. Ids are random on every run, so the returned ReviewSeed is the link
 * between what was stored and what a test looks up. The two small helpers only build values;
 * seedReview completes them, inserts them into the service and notes their ids. The entries go in
 * first, because one draft refers to an entry among them. Times are set relative to the current
 * clock, so ages stay the same whenever the tests run.
 */
#pragma once

// Review's waiting work over the entry screens' workspace: drafts of new
// entries and of changes (one in conflict with a newer version, one removing
// fields, one private from a routine run, with sources of every kind), e-mail
// actions, open questions of several types with the people to give them to,
// and 200 proposals to relate business objects, as many as the server hands
// out at once.

#include "EntrySeed.h"

#include "WenloKit/Business/ActionProposal.h"
#include "WenloKit/Business/GraphProposal.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Drafts/Draft.h"

namespace wenlo::test {

// Plain ids, with no hold on the service or its objects. The proposals have no ids here, only
// their count, so a test has to tell them apart by their numbered titles.
struct ReviewSeed {
    EntrySeed entries;
    static constexpr qsizetype proposalCount = 200;

    // Drafts, in the inbox's order.
    QUuid newEntry;   // a new account with sources of every kind
    QUuid conflicted; // changes the settled entry; two fields changed on both sides
    QUuid removing;   // changes a catering customer and removes two fields
    QUuid catering;
    QUuid fromRoutine; // private, made by a routine run
    // Actions.
    QUuid reply;      // a reply with recipients and a rationale
    QUuid bareEmail;  // no recipients and no subject; its last attempt failed
    // Questions and people.
    QUuid accountQuestion;
    QUuid generalQuestion;
    QUuid privateQuestion;
    QUuid colleague;
};

// Leaving out the URL or the excerpt leaves that part of the source unset.
inline Source seedSource(Source::Kind kind, QString title, std::optional<QString> url = std::nullopt,
    std::optional<QString> excerpt = std::nullopt)
{
    Source source;
    source.kind = kind;
    source.title = std::move(title);
    if (url)
        source.url = QUrl(*url);
    // The optional is passed on as it is, so an excerpt that is present but empty stays distinct
    // from none at all; the hand-noted source of the new entry relies on this.
    source.excerpt = std::move(excerpt);
    return source;
}

// Builds a draft without storing it. No entry is set, which makes it a draft of a new entry; for a
// change the caller adds entityID and baseVersion before inserting it.
inline Draft seedDraft(const QString &typeKey, const QString &title, FieldValues fields, qint64 minutesAgo)
{
    Draft draft;
    draft.id = QUuid::createUuid();
    draft.typeKey = typeKey;
    draft.title = title;
    draft.fields = std::move(fields);
    // A positive minutesAgo lies in the past: 400 gives -24000 seconds, which is 6 hours 40
    // minutes ago.
    draft.createdAt = QDateTime::currentDateTimeUtc().addSecs(-minutesAgo * 60);
    return draft;
}

// Seeds the entries too; call before the model connects.
inline ReviewSeed seedReview(SampleCanonService &service)
{
    ReviewSeed seed;
    // Has to come before the drafts, since the conflicted one takes its entityID from
    // seed.entries.settled.
    seed.entries = seedEntries(service);
    const QString account = QString::fromUtf16(EntrySeed::typeKey);

    // Inserted newest first: the inbox lists them in this order.
    Draft routine = seedDraft(account, QStringLiteral("Tidewater Freight"),
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Mid-market"))},
            {QStringLiteral("summary"), FieldValue::text(QStringLiteral("Asked twice about volume pricing."))}},
        400);
    // The only draft here that is private and carries a run id; a test of either trait can use it
    // with the others as contrast.
    routine.isPrivate = true;
    routine.routineRunID = QUuid::createUuid();
    routine.rationale = QStringLiteral("Found in your mail from Tidewater's buyer.");
    routine.sources = {seedSource(Source::Kind::url, QStringLiteral("Re: volume pricing"),
        QStringLiteral("https://mail.example/thread/42"))};
    seed.fromRoutine = routine.id;
    service.insertDraft(routine);

    Entity catering = seedEntry(account, QStringLiteral("Havbris Catering"),
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Small business"))},
            {QStringLiteral("seats"), FieldValue::number(12)},
            {QStringLiteral("phone"), FieldValue::text(QStringLiteral("+47 22 33 44 55"))},
            {QStringLiteral("renewal"), FieldValue::text(QStringLiteral("2026-01-01"))}},
        600);
    // The id of the entry itself, not of a draft, though it sits among the draft ids; the draft
    // that changes this entry is seed.removing.
    seed.catering = catering.id;
    // The entry is stored with a single approved version holding the same fields, so the draft
    // below, based on version 1, is up to date and has no conflict.
    service.insertEntity(catering, {seedVersion(catering, 1, VersionState::approved, catering.fields, {}, 9)});
    Draft removing = seedDraft(account, QStringLiteral("Havbris Catering"),
        {{QStringLiteral("seats"), FieldValue::number(14)}}, 300);
    removing.entityID = catering.id;
    removing.baseVersion = 1;
    // Removals are listed apart from the changed fields. With seats going from 12 to 14 and these
    // two removed, segment is the one field the draft leaves alone.
    removing.removeFields = {QStringLiteral("phone"), QStringLiteral("renewal")};
    removing.rationale = QStringLiteral("The renewal date and the phone number are out of date.");
    seed.removing = removing.id;
    service.insertDraft(removing);

    // Made from version 1 of the settled entry, which changed since.
    Draft conflicted = seedDraft(account, QStringLiteral("Fjellheim Bakeri"),
        {{QStringLiteral("summary"), FieldValue::text(QStringLiteral("A bakery chain; now wants monthly reports."))},
            {QStringLiteral("contacts"), FieldValue::list({QStringLiteral("Kari Lunde, new buyer")})}},
        200);
    conflicted.entityID = seed.entries.settled;
    conflicted.baseVersion = 1;
    // The changed flag and the conflicts are set by hand here, not worked out from the versions,
    // so they must be kept in step with the settled entry and with the two fields this draft
    // changes.
    conflicted.entryChanged = true;
    // Listed against the type's order, as the server may.
    conflicted.conflicts = {QStringLiteral("contacts"), QStringLiteral("summary")};
    conflicted.rationale = QStringLiteral("Kari said so in Tuesday's call.");
    conflicted.sources = {seedSource(Source::Kind::conversation, QStringLiteral("Call notes, Tuesday"))};
    seed.conflicted = conflicted.id;
    service.insertDraft(conflicted);

    Draft fresh = seedDraft(account, QStringLiteral("Brattli Ferries"),
        {{QStringLiteral("segment"), FieldValue::text(QStringLiteral("Public sector"))},
            {QStringLiteral("summary"), FieldValue::text(QStringLiteral("Runs the county's ferries; tender in May."))},
            {QStringLiteral("website"), FieldValue::text(QStringLiteral("https://brattli.example"))},
            {QStringLiteral("contacts"), FieldValue::list({})}},
        100);
    fresh.rationale = QStringLiteral("They came up in three conversations this week.");
    // One source of each shape: title only, excerpt without a URL, URL without an excerpt, and an
    // empty excerpt.
    fresh.sources = {
        seedSource(Source::Kind::conversation, QStringLiteral("Conversation about tenders")),
        seedSource(Source::Kind::file, QStringLiteral("tender-2027.pdf"), std::nullopt,
            QStringLiteral("The county invites offers for ferry operations.")),
        seedSource(Source::Kind::url, QStringLiteral("Brattli Ferries"), QStringLiteral("https://brattli.example")),
        seedSource(Source::Kind::manual, QStringLiteral("Noted by hand"), std::nullopt, QString()),
    };
    seed.newEntry = fresh.id;
    service.insertDraft(fresh);

    // Read once and shared by the actions, questions and proposals below, so the gaps between
    // their times are exact.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EmailPreview reply;
    reply.to = {QStringLiteral("ingrid.berg@nordlys-shipping.example"), QStringLiteral("ola@nordlys-shipping.example")};
    reply.subject = QStringLiteral("Re: Your quarterly report");
    reply.body = QStringLiteral("Hi Ingrid,\n\nThe report is attached. Tell me if anything looks off.\n\nBest");
    reply.reply = true;
    reply.threadID = QStringLiteral("thread-1");
    ActionProposal replyAction;
    replyAction.id = QUuid::createUuid();
    // The preview carries the id of its own action, so the id must exist, and be set here, before
    // the preview goes into the content.
    reply.proposalID = replyAction.id;
    replyAction.content = ActionProposal::Content::email(reply);
    replyAction.rationale = QStringLiteral("Ingrid asked for the report on Monday.");
    replyAction.createdAt = now.addSecs(-3600);
    seed.reply = replyAction.id;

    EmailPreview bare;
    bare.body = QStringLiteral("A note to follow up.");
    ActionProposal bareAction;
    bareAction.id = QUuid::createUuid();
    bare.proposalID = bareAction.id;
    bareAction.content = ActionProposal::Content::email(bare);
    bareAction.error = QStringLiteral("The mailbox did not answer.");
    bareAction.createdAt = now.addDays(-2);
    seed.bareEmail = bareAction.id;
    service.addAction(replyAction);
    service.addAction(bareAction);

    Member colleague;
    colleague.id = QUuid::createUuid();
    colleague.name = QStringLiteral("Marit Sand");
    colleague.email = QStringLiteral("marit@example.com");
    colleague.role = Role::editor;
    seed.colleague = colleague.id;
    // Added before the questions, one of which names this member as its assignee.
    service.addMember(colleague);

    OpenQuestion onAccount;
    onAccount.id = QUuid::createUuid();
    onAccount.question = QStringLiteral("Who signs Nordlys Shipping's renewal this year?");
    onAccount.context = QStringLiteral("The contract names Ola, but Ingrid signed last time.");
    onAccount.typeKey = account;
    onAccount.fieldKey = QStringLiteral("contacts");
    onAccount.createdAt = now.addSecs(-7200);
    seed.accountQuestion = onAccount.id;

    OpenQuestion general;
    general.id = QUuid::createUuid();
    general.question = QStringLiteral("Do we still offer the starter plan?");
    general.createdAt = now.addDays(-3);
    general.assigneeID = colleague.id;
    seed.generalQuestion = general.id;

    // Has a type but no field, unlike the first question, which names both; the general one has
    // neither.
    OpenQuestion mine;
    mine.id = QUuid::createUuid();
    mine.question = QStringLiteral("Is Tidewater's discount still 12 percent?");
    mine.context = QStringLiteral("From your mail.");
    mine.typeKey = account;
    mine.isPrivate = true;
    mine.createdAt = now.addDays(-1);
    seed.privateQuestion = mine.id;
    for (const OpenQuestion &question : {onAccount, general, mine})
        service.insertQuestion(question);

    // The index goes into both titles, so pair 0 is "Nordlys AS 0" with "Nordlys Shipping 0". The
    // two sides get fresh ids that match no seeded entry.
    for (qsizetype i = 0; i < ReviewSeed::proposalCount; ++i) {
        GraphProposal proposal;
        proposal.id = QUuid::createUuid();
        proposal.kind = GraphProposal::Kind::relation;
        proposal.a = {QUuid::createUuid(), QStringLiteral("customer"), QStringLiteral("Nordlys AS %1").arg(i), 3, {}};
        proposal.b = {QUuid::createUuid(), QStringLiteral("customer"), QStringLiteral("Nordlys Shipping %1").arg(i), 2, {}};
        proposal.score = 0.9;
        proposal.reasons = {QStringLiteral("Same organisation number")};
        // Each proposal is a minute older than the one before: the first is from now, the last, at
        // index 199, from 3 hours 19 minutes ago. The distinct times give them a definite order by
        // age.
        proposal.createdAt = now.addSecs(-i * 60);
        service.insertProposal(proposal);
    }
    return seed;
}

} // namespace wenlo::test
