// Action proposals and the mailbox drafts of their e-mails.

#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// The signature goes along only when there is one and the user kept it.
bool signs(const EmailPreview &preview)
{
    return preview.includesSignature && !preview.signature.isEmpty();
}

// Throws on a malformed id or a missing e-mail, since an e-mail is the only content built here. In
// actions() this runs through convertAll, so one such record fails the whole list.
ActionProposal makeActionProposal(const S::Action &wire)
{
    ActionProposal proposal;
    proposal.id = parseWireID(wire.id);
    if (!wire.email)
        throw WenloError::server(QStringLiteral("invalid"), KitText::tr("An email action came without its email."));
    const S::EmailAction &email = *wire.email;
    EmailPreview preview;
    // The preview carries the proposal's id with it because executeAction receives only the
    // preview and refuses one without an id.
    preview.proposalID = proposal.id;
    if (wire.revises)
        preview.revises = parseWireID(*wire.revises);
    preview.threadID = email.threadId.value_or(QString());
    preview.to = email.to;
    preview.cc = email.cc;
    preview.subject = email.subject;
    preview.body = email.body;
    preview.reply = email.reply;
    preview.signature = email.signature.value_or(QString());
    // Starts as true, so a signature that came along is used unless the flag is cleared later;
    // with an empty signature signs() still answers false.
    preview.includesSignature = true;
    proposal.content = ActionProposal::Content::email(std::move(preview));
    // A status the core doesn't know reads as pending.
    proposal.status = byName(wire.status, ActionProposal::Status::pending);
    proposal.rationale = wire.rationale;
    proposal.isPrivate = wire._private;
    if (wire.conversationId)
        proposal.conversationID = parseWireID(*wire.conversationId);
    if (wire.routineRunId)
        proposal.routineRunID = parseWireID(*wire.routineRunId);
    proposal.resultURL = optionalURL(wire.resultUrl);
    proposal.error = wire.error;
    proposal.createdAt = wire.createdAt;
    return proposal;
}

SavedEmailDraft savedDraft(const S::MailDraft &wire)
{
    return SavedEmailDraft {optionalURL(wire.url), wire.replaced};
}

} // namespace

// Tries to execute the stored action first and saves a mailbox draft only when that answers 404.
// Any other failure is thrown by expectSuccess, so it never leads to the second request.
QCoro::Task<SavedEmailDraft> LiveCanonService::executeAction(EmailPreview preview)
{
    // Checked before any request, because both need the id: the first in its path, the second in
    // its body.
    if (!preview.proposalID)
        throw WenloError::server(QStringLiteral("invalid"),
                                 KitText::tr("This email can't be saved; ask Wenlo to write it again."));
    // The copy keeps the client alive in the coroutine's frame across each co_await, even if the
    // service is destroyed meanwhile. Nothing below may go back to m_client or other members.
    const auto client = m_client;
    const QString proposalID = wireID(*preview.proposalID);
    const bool signature = signs(preview);

    // Fields are copied out of the preview, not moved, because the fallback below reads them
    // again.
    S::EmailActionInput email;
    email.threadId = unlessEmpty(preview.threadID);
    email.to = preview.to;
    email.cc = preview.cc;
    email.subject = preview.subject;
    email.body = preview.body;
    using Body = OpenAPI::JsonBody<Operations::ExecuteAction::JsonPayload>;
    Body body(Operations::ExecuteAction::JsonPayload {std::move(email), signature});
    auto call = client->executeAction({.path = {proposalID}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    // 404: the server holds no such action; the e-mail is saved directly.
    constexpr size_t notFound = 4;
    // This test must come before expectSuccess, which would throw on the 404. The constant is a
    // position in the output's variant, not a status: 4 means the fifth case, so a change to the
    // operation's list of answers can shift it.
    if (!holdsCase(output, notFound)) {
        const S::Action &action = expectSuccess(output);
        co_return SavedEmailDraft {optionalURL(action.resultUrl), action.replaced};
    }

    Operations::SaveMailDraft::JsonPayload draft;
    // The same proposal id goes along, so that emailDraft can ask for this draft by it later.
    draft.proposalId = proposalID;
    if (preview.revises)
        draft.revises = wireID(*preview.revises);
    draft.threadId = unlessEmpty(preview.threadID);
    draft.to = preview.to;
    draft.cc = preview.cc;
    draft.subject = preview.subject;
    draft.body = preview.body;
    draft.signature = signature;
    auto save = client->saveMailDraft({.body = std::move(draft)});
    const auto saved = co_await callServer(std::move(save));
    // A new draft (201) and a replaced one (200) read alike.
    if (holdsCase(saved, 1))
        co_return savedDraft(expectSuccess<std::remove_cvref_t<decltype(saved)>, 1>(saved));
    // By default expectSuccess accepts only the first 2xx case and throws on a second one as an
    // unexpected status, which is why index 1 is asked for explicitly above.
    co_return savedDraft(expectSuccess(saved));
}

// Turns a 404 into an empty result, since having no draft is an ordinary answer here; other
// failures still throw.
QCoro::Task<std::optional<SavedEmailDraft>> LiveCanonService::emailDraft(QUuid proposalID)
{
    const auto client = m_client;
    auto call = client->getMailDraft({.path = {wireID(proposalID)}});
    const auto output = co_await callServer(std::move(call));
    // Positions differ by operation: 404 is the fourth case here, but the fifth in executeAction.
    constexpr size_t notFound = 3;
    if (holdsCase(output, notFound))
        co_return std::nullopt;
    // Looking a draft up replaces nothing, whatever the answer says.
    co_return SavedEmailDraft {optionalURL(expectSuccess(output).url), false};
}

QCoro::Task<QList<ActionProposal>> LiveCanonService::actions(std::optional<ActionProposal::Status> status)
{
    using Status = Operations::ListActions::Query::StatusPayload;
    const auto client = m_client;
    Operations::ListActions::Query query;
    // No filter is sent as an explicit "all" rather than left out. A given status must have a wire
    // case of the same text, or toWire asserts.
    query.status = status ? toWire<Status>(*status) : Status::all;
    // A single page of at most 100 is requested, and no further page is fetched.
    query.limit = listPageSize;
    auto call = client->listActions({.query = std::move(query)});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeActionProposal);
}

QCoro::Task<ActionProposal> LiveCanonService::action(QUuid id)
{
    const auto client = m_client;
    auto call = client->getAction({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeActionProposal(expectSuccess(output));
}

QCoro::Task<ActionProposal> LiveCanonService::dismissAction(QUuid id)
{
    const auto client = m_client;
    auto call = client->dismissAction({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    // The record comes from the server's answer, so its status is the one the server reports, not
    // one assumed after the call.
    co_return makeActionProposal(expectSuccess(output));
}

} // namespace wenlo
