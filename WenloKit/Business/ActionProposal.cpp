/*
 * Words a proposal for display; both labels fall back to "Email", so a reply without a subject is
 * titled "Email" but labelled "Reply".
 */
#include "ActionProposal.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

QString ActionProposal::title() const
{
    if (const EmailPreview *email = content.asEmail(); email && !email->subject.isEmpty())
        return email->subject;
    return KitText::tr("Email");
}

QString ActionProposal::kindLabel() const
{
    if (const EmailPreview *email = content.asEmail(); email && email->reply)
        return KitText::tr("Reply");
    return KitText::tr("Email");
}

} // namespace wenlo
