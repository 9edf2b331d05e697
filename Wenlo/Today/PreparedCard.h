#pragma once

// One group of prepared work on Today: the e-mail proposals, drafts and open
// questions one routine (or the user's conversations) produced, each with a
// button that opens it in Review; e-mail proposals can be dismissed at once.

#include "Common/BrandViews.h"
#include "Common/Environment.h"
#include "WenloKit/Guidance/SidebarItem.h"
#include "WenloKit/Guidance/TodayDigest.h"

#include <QHash>

class QAbstractButton;

namespace wenlo {

class ItemRequests;

class PreparedCard : public CardView
{
    Q_OBJECT
public:
    PreparedCard(Environment env, TodayDigest::Prepared group, QWidget *parent = nullptr);

    const TodayDigest::Prepared &group() const { return m_group; }

    // The line under an e-mail proposal's subject: its stored error, else
    // the kind and the first recipient.
    static QString actionDetail(const ActionProposal &action);

    void review(ReviewTab tab, const QUuid &id);
    // Dismisses the proposal once, however often it is asked.
    void dismiss(const QUuid &actionID);

private:
    void addRow(const QString &symbol, const QString &title, const QString &detail, ReviewTab tab,
                const QUuid &id, bool dismissable);

    Environment m_env;
    TodayDigest::Prepared m_group;
    ItemRequests *m_dismissals;
    QHash<QUuid, QAbstractButton *> m_dismissButtons;
};

} // namespace wenlo
