#pragma once

// How drafts come from the documents that connected tools deliver, for the
// company's tools or for the user's own mailbox and files: by a routine on
// its own, held back because routines can't run now, suggested by a routine
// draft waiting in Review, or only when someone asks.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace wenlo {

class DocumentDrafting
{
public:
    enum class Case { automatic, paused, suggested, manual };

    static DocumentDrafting automatic(QUuid routine) { return DocumentDrafting(Case::automatic, routine); }
    static DocumentDrafting paused(QUuid routine) { return DocumentDrafting(Case::paused, routine); }
    static DocumentDrafting suggested(QUuid draft) { return DocumentDrafting(Case::suggested, draft); }
    static DocumentDrafting manual() { return DocumentDrafting(Case::manual, QUuid()); }

    // From the routine entries and the drafts waiting in Review; `mine`
    // picks the user's own side.
    DocumentDrafting(const QList<Entity> &routines, const QList<Draft> &drafts, bool routinesCanRun, bool mine);

    Case draftingCase() const { return m_case; }
    bool isAutomatic() const { return m_case == Case::automatic; }
    bool isManual() const { return m_case == Case::manual; }
    // The routine of automatic and paused.
    std::optional<QUuid> routineID() const;
    // The draft of suggested.
    std::optional<QUuid> draftID() const;

    bool operator==(const DocumentDrafting &) const = default;

    friend size_t qHash(const DocumentDrafting &d, size_t seed = 0)
    {
        seed = hashAll(seed, int(d.m_case));
        return d.m_case == Case::manual ? seed : hashAll(seed, d.m_id);
    }

private:
    DocumentDrafting(Case draftingCase, QUuid id)
        : m_case(draftingCase)
        , m_id(id)
    {
    }

    Case m_case;
    QUuid m_id; // the routine or the draft; null for manual
};

} // namespace wenlo
