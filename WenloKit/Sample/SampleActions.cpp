#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Support/Localization.h"

#include <QUrl>

namespace wenlo {

namespace {

// The sample workspace has no mailbox: every e-mail it "saves" opens on the
// web mailbox's drafts page.
QUrl draftsPage()
{
    return QUrl(QStringLiteral("https://mail.google.com/mail/u/0/#drafts"));
}

} // namespace

QCoro::Task<SavedEmailDraft> SampleCanonService::executeAction(EmailPreview email)
{
    checkKey();
    // The server refuses an e-mail that belongs to no proposal or goes to nobody.
    if (!email.proposalID || email.to.isEmpty())
        throw WenloError::forbidden();

    const QUrl page = draftsPage();
    const bool replaced = withState([&](sample::State &s) {
        for (ActionProposal &proposal : s.actions) {
            if (proposal.id != *email.proposalID)
                continue;
            const bool wasDone = proposal.status == ActionProposal::Status::done;
            proposal.status = ActionProposal::Status::done;
            // The stored e-mail becomes the one saved, with the user's edits.
            proposal.content = ActionProposal::Content::email(email);
            proposal.resultURL = page;
            return wasDone;
        }
        return false;
    });
    co_return SavedEmailDraft {page, replaced};
}

QCoro::Task<std::optional<SavedEmailDraft>> SampleCanonService::emailDraft(QUuid)
{
    checkKey();
    // Nothing is ever saved to a real mailbox, so there is no earlier draft to report.
    co_return std::nullopt;
}

QCoro::Task<QList<ActionProposal>> SampleCanonService::actions(std::optional<ActionProposal::Status> status)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<ActionProposal> found;
        for (const ActionProposal &proposal : std::as_const(s.actions))
            if (!status || proposal.status == *status)
                found.append(proposal);
        return found;
    });
}

QCoro::Task<ActionProposal> SampleCanonService::action(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        for (const ActionProposal &proposal : std::as_const(s.actions))
            if (proposal.id == id)
                return proposal;
        throw WenloError::notFound();
    });
}

QCoro::Task<ActionProposal> SampleCanonService::dismissAction(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        for (ActionProposal &proposal : s.actions) {
            if (proposal.id != id)
                continue;
            if (proposal.status != ActionProposal::Status::pending && proposal.status != ActionProposal::Status::failed)
                throw WenloError::conflict(KitText::tr("Only an action that hasn't been carried out can be dismissed."));
            proposal.status = ActionProposal::Status::dismissed;
            return proposal;
        }
        throw WenloError::notFound();
    });
}

} // namespace wenlo
