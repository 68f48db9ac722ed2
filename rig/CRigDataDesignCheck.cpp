// The rig's design checks: the main mast's attachment heights, diagonal offsets,
// diamond wires and spar sections, then each extra mast's own checks under a heading.
#include "rig/CRigData.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CSpinHoist.h"
#include "rig/detail/DesignChecks.h"

// Compares the fittings' heights with the main mast's m_mastHeight and gathers the messages in
// text. Each later check stands to the left of "|| found", so it still runs after an earlier one
// has failed; with the operands swapped, the first hit would hide all later messages.
bool CRigData::DoRigDesignAttachmentHeightErrorCheck(CString& text)
{
    using designchecks::Above;
    using designchecks::EachAbove;
    // These two adapters let EachAbove read a height from lists that hold different types.
    auto stayHeight = [](const CForeTriangle* stay) { return stay->GetForestayHeight(); };
    auto hoistHeight = [](const CSpinHoist* hoist) { return hoist->GetSpinHoist(); };
    const int top = m_mastHeight;
    bool found = Above(m_boomHeight, top, "Boom height is above the mast top. \n", text);
    found = Above(m_shroudHeight, top, "Shroud top attachment height is above the mast top. \n", text) || found;
    found = Above(m_forestayHeight, top, "Forestay attachment height is above the mast top. \n", text) || found;
    found = EachAbove(m_forestays, stayHeight, top, "Extra Forestay-%d height is above the mast top. \n", text) || found;
    found = Above(m_spinHoist, top, "Spin hoist height is above the mast top. \n", text) || found;
    found = EachAbove(m_spinHoists, hoistHeight, top, "Extra Spin Hoist-%d height is above the mast top. \n", text) || found;
    found = designchecks::FittingHeights(top, m_mainRunner, m_extraCheckStays, m_spreaders, m_diamonds, m_jumpers,
                                         text) || found;
    return found;
}

bool CRigData::DoRigSpreaderDiagonalsErrorCheck(CString& text)
{
    // Index 0 is the main mast, both for the section at the shroud height and in the callback that
    // measures it at other heights.
    return designchecks::SpreaderDiagonals(m_innerCaps, GetMastSectionLongAt(0, m_shroudHeight), m_spreaders,
                                           [this](int z) { return GetMastSectionLongAt(0, z); }, text);
}

bool CRigData::DoRigDiamondCableErrorCheck(CString& text) { return designchecks::DiamondCables(m_diamonds, text); }

bool CRigData::DoRigSectionsErrorCheck(CString& text)
{
    return designchecks::SectionsOf(*this, text);
}

bool CRigData::DoRigDesignErrorCheck(CString& text)
{
    bool found = designchecks::AllChecks(*this, text);
    // Extra masts are numbered from 1, so m_masts[0] reports under "Mast 1". Their messages follow
    // those of the main rig, whose result found starts from.
    for (int i = 0; i < GetNumMasts(); ++i) {
        // A mast's heading goes in only with its messages.
        CString mastText;
        mastText.Format("\nMast %d\n", i + 1);
        if (m_masts[static_cast<size_t>(i)]->DoRigDesignErrorCheck(mastText)) {
            text += mastText;
            found = true;
        }
    }
    return found;
}
