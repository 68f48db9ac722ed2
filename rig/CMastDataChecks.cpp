// An extra mast's design checks: each appends one line per problem to the caller's
// text and says whether it appended any.
#include "rig/CMastData.h"

#include "rig/detail/DesignChecks.h"

// Each check passes this mast's own fields to shared helpers in designchecks, and the caller's
// text is only handed through, so the messages of several checks add up in one string.
bool CMastData::DoRigDesignAttachmentHeightErrorCheck(CString& text)
{
    using designchecks::Above;
    bool found = Above(m_boomHeight, m_mastHeight, "Boom height is above the mast top. \n", text);
    // The helper stands left of ||, so it runs and reports even when found is already true; with
    // the operands swapped, a boom problem would hide the shroud and fitting messages.
    found = Above(m_shroudHeight, m_mastHeight, "Shroud top attachment height is above the mast top. \n", text) || found;
    found = designchecks::FittingHeights(m_mastHeight, m_mainRunner, m_extraCheckStays, m_spreaders, m_diamonds,
                                         m_jumpers, text) || found;
    return found;
}

bool CMastData::DoRigSpreaderDiagonalsErrorCheck(CString& text)
{
    return designchecks::SpreaderDiagonals(m_innerCaps, GetMastSectionLongAt(m_shroudHeight), m_spreaders,
                                           [this](int z) { return GetMastSectionLongAt(z); }, text);
}

bool CMastData::DoRigDiamondCableErrorCheck(CString& text) { return designchecks::DiamondCables(m_diamonds, text); }

bool CMastData::DoRigSectionsErrorCheck(CString& text)
{
    return designchecks::SectionsOf(*this, text);
}

bool CMastData::DoRigDesignErrorCheck(CString& text)
{
    return designchecks::AllChecks(*this, text);
}
