// The client's operations for entries, types, versions, coverage, questions and drafts. Each
// generic send is instantiated here, once, rather than in every file that
// includes the client.

#include "Client.h"

namespace wenlo {

// Nothing is caught here or in the rest of this file, so a failure from send reaches the caller as
// it is, without being wrapped or retried at this level.
QCoro::Task<Operations::ListEntities::Output> Client::listEntities(Operations::ListEntities::Input input) const
{
    return send<Operations::ListEntities::Operation>(std::move(input));
}

// Taking input by value leaves the choice to the caller: a named Input is copied and can be used
// again for another attempt, while a temporary or a moved one avoids that copy.
QCoro::Task<Operations::CreateEntity::Output> Client::createEntity(Operations::CreateEntity::Input input) const
{
    return send<Operations::CreateEntity::Operation>(std::move(input));
}

QCoro::Task<Operations::GetEntity::Output> Client::getEntity(Operations::GetEntity::Input input) const
{
    return send<Operations::GetEntity::Operation>(std::move(input));
}

// No getEntity call comes before the send. If input must carry values from the present entity, the
// caller fetches them first.
QCoro::Task<Operations::UpdateEntity::Output> Client::updateEntity(Operations::UpdateEntity::Input input) const
{
    return send<Operations::UpdateEntity::Operation>(std::move(input));
}

// Verifying is an operation of its own; updateEntity does not call it, and this method does not
// update anything else along the way.
QCoro::Task<Operations::VerifyEntity::Output> Client::verifyEntity(Operations::VerifyEntity::Input input) const
{
    return send<Operations::VerifyEntity::Operation>(std::move(input));
}

// Does not lead on to changeEntityType, and the preview is not kept. The caller takes from Output
// what it wants to show or check before making the change.
QCoro::Task<Operations::PreviewTypeChange::Output> Client::previewTypeChange(Operations::PreviewTypeChange::Input input) const
{
    return send<Operations::PreviewTypeChange::Operation>(std::move(input));
}

// Can be called without previewTypeChange: this method does not check that a preview was made, nor
// that an earlier one still holds.
QCoro::Task<Operations::ChangeEntityType::Output> Client::changeEntityType(Operations::ChangeEntityType::Input input) const
{
    return send<Operations::ChangeEntityType::Operation>(std::move(input));
}

// Each call sends again, since no list is kept here. Code that needs the types often has to store
// them itself.
QCoro::Task<Operations::ListEntityTypes::Output> Client::listEntityTypes(Operations::ListEntityTypes::Input input) const
{
    return send<Operations::ListEntityTypes::Operation>(std::move(input));
}

QCoro::Task<Operations::GetEntityType::Output> Client::getEntityType(Operations::GetEntityType::Input input) const
{
    return send<Operations::GetEntityType::Operation>(std::move(input));
}

QCoro::Task<Operations::ListObjectTypes::Output> Client::listObjectTypes(Operations::ListObjectTypes::Input input) const
{
    return send<Operations::ListObjectTypes::Operation>(std::move(input));
}

// The method is const and its body changes no member, so it can be called through a const Client,
// as can the other operations here.
QCoro::Task<Operations::GetObjectType::Output> Client::getObjectType(Operations::GetObjectType::Input input) const
{
    return send<Operations::GetObjectType::Operation>(std::move(input));
}

QCoro::Task<Operations::ListRelationKinds::Output> Client::listRelationKinds(Operations::ListRelationKinds::Input input) const
{
    return send<Operations::ListRelationKinds::Operation>(std::move(input));
}

QCoro::Task<Operations::ListVersions::Output> Client::listVersions(Operations::ListVersions::Input input) const
{
    return send<Operations::ListVersions::Operation>(std::move(input));
}

// Only proposes: no approveVersion or rejectVersion follows from here, so a caller that wants a
// decision makes that second call itself.
QCoro::Task<Operations::ProposeVersion::Output> Client::proposeVersion(Operations::ProposeVersion::Input input) const
{
    return send<Operations::ProposeVersion::Operation>(std::move(input));
}

QCoro::Task<Operations::ApproveVersion::Output> Client::approveVersion(Operations::ApproveVersion::Input input) const
{
    return send<Operations::ApproveVersion::Operation>(std::move(input));
}

// Does not look at the version's state first. Calling it after approveVersion for the same version
// is not prevented here.
QCoro::Task<Operations::RejectVersion::Output> Client::rejectVersion(Operations::RejectVersion::Input input) const
{
    return send<Operations::RejectVersion::Operation>(std::move(input));
}

// No defaults are filled in, so the scope of the answer rests on input exactly as the caller built
// it.
QCoro::Task<Operations::GetCoverage::Output> Client::getCoverage(Operations::GetCoverage::Input input) const
{
    return send<Operations::GetCoverage::Operation>(std::move(input));
}

QCoro::Task<Operations::ListSourceChanges::Output> Client::listSourceChanges(Operations::ListSourceChanges::Input input) const
{
    return send<Operations::ListSourceChanges::Operation>(std::move(input));
}

QCoro::Task<Operations::ListOpenQuestions::Output> Client::listOpenQuestions(Operations::ListOpenQuestions::Input input) const
{
    return send<Operations::ListOpenQuestions::Operation>(std::move(input));
}

QCoro::Task<Operations::CreateOpenQuestion::Output> Client::createOpenQuestion(Operations::CreateOpenQuestion::Input input) const
{
    return send<Operations::CreateOpenQuestion::Operation>(std::move(input));
}

QCoro::Task<Operations::GetOpenQuestion::Output> Client::getOpenQuestion(Operations::GetOpenQuestion::Input input) const
{
    return send<Operations::GetOpenQuestion::Operation>(std::move(input));
}

// Works from input alone and does not read the question first, so two callers updating the same
// question are not put in order here.
QCoro::Task<Operations::UpdateOpenQuestion::Output> Client::updateOpenQuestion(Operations::UpdateOpenQuestion::Input input) const
{
    return send<Operations::UpdateOpenQuestion::Operation>(std::move(input));
}

QCoro::Task<Operations::ListDrafts::Output> Client::listDrafts(Operations::ListDrafts::Input input) const
{
    return send<Operations::ListDrafts::Operation>(std::move(input));
}

QCoro::Task<Operations::ProposeDraft::Output> Client::proposeDraft(Operations::ProposeDraft::Input input) const
{
    return send<Operations::ProposeDraft::Operation>(std::move(input));
}

QCoro::Task<Operations::GetDraft::Output> Client::getDraft(Operations::GetDraft::Input input) const
{
    return send<Operations::GetDraft::Operation>(std::move(input));
}

// Hands back the Output of this one operation. It does not refresh a listing got earlier from
// listDrafts, which the caller has to fetch again or adjust.
QCoro::Task<Operations::AcceptDraft::Output> Client::acceptDraft(Operations::AcceptDraft::Input input) const
{
    return send<Operations::AcceptDraft::Operation>(std::move(input));
}

// Like acceptDraft, this sends without checking whether the draft was already decided. The caller
// should offer one of the two, not both.
QCoro::Task<Operations::DismissDraft::Output> Client::dismissDraft(Operations::DismissDraft::Input input) const
{
    return send<Operations::DismissDraft::Operation>(std::move(input));
}

} // namespace wenlo
