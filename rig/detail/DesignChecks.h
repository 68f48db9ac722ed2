// The design checks that the main mast and every extra mast run alike: heights above
// the mast top, diagonal offsets off the mast tube, diamond wires that cannot be
// built, and spar sections missing, of invalid size or absent from the section
// library. Each appends its lines (each ending "\n") to the caller's text and says
// whether it appended any; a numbered list counts every item, failing or not.
#pragma once

#include "geometry/Point2i.h"
#include "platform/CString.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/MastSection.h"

#include <functional>
#include <vector>

namespace designchecks {

// format holds one %d, given number.
void AppendNumbered(CString& text, const char* format, int number);

// A height equal to the mast top passes.
inline bool Above(int height, int top, const char* message, CString& text)
{
    if (height <= top)
        return false;
    text += message;
    return true;
}

// One numbered line per item whose height (heightOf (item)) is above the top.
template <class List, class HeightOf>
bool EachAbove(const List& list, HeightOf heightOf, int top, const char* format, CString& text)
{
    bool found = false;
    int number = 0;
    for (const auto& item : list) {
        ++number;
        if (heightOf(item) > top) {
            AppendNumbered(text, format, number);
            found = true;
        }
    }
    return found;
}

// The heights every mast checks after its own: the main runner, the extra runners,
// the spreaders, diamonds and jumpers.
bool FittingHeights(int top, const CRigCheckStay& mainRunner, const std::vector<CRigCheckStay>& extraRunners,
                    const std::vector<CRigSpreader*>& spreaders, const std::vector<CRigDiamond*>& diamonds,
                    const std::vector<CRigDiamond*>& jumpers, CString& text);

// Inner cap diagonals against half the section at the shroud top, then each
// spreader's diagonal and inverse diagonal against half the section (halved as a whole
// number) at their mast ends; sectionAt gives the fore-and-aft section at a height.
bool SpreaderDiagonals(const InnerCapDiagonals& caps, int sectionAtShroudTop,
                       const std::vector<CRigSpreader*>& spreaders, const std::function<int(int)>& sectionAt,
                       CString& text);

bool DiamondCables(const std::vector<CRigDiamond*>& diamonds, CString& text);

// What the section check reads of a mast.
struct SparSections {
    bool useLibrary = false;
    CString mastName;
    const std::vector<mastSection>* sections = nullptr;
    int boomLength = 0;
    Point2i boomSection;
    CString boomName;
    int craneLength = 0;
    CString craneName;
    const std::vector<CRigSpreader*>* spreaders = nullptr;
    const std::vector<CRigDiamond*>* diamonds = nullptr;
    const std::vector<CRigDiamond*>* jumpers = nullptr;
};

bool Sections(const SparSections& spars, CString& text);

// The section check of a mast (the rig's main mast or an extra mast) through the
// getters both give.
template <class Mast>
bool SectionsOf(Mast& mast, CString& text)
{
    SparSections spars;
    spars.useLibrary = mast.GetRigUseSectionLib();
    spars.mastName = mast.GetMastSectionLibName();
    spars.sections = &mast.GetMastSections();
    spars.boomLength = mast.GetBoomLength();
    spars.boomSection = mast.GetBoomSection();
    spars.boomName = mast.GetBoomSectionLibName();
    spars.craneLength = mast.GetCraneLengthValue();
    spars.craneName = mast.GetCraneSectionLibName();
    spars.spreaders = &mast.GetSpreaders();
    spars.diamonds = &mast.GetDiamonds();
    spars.jumpers = &mast.GetJumpers();
    return Sections(spars, text);
}

// The four checks of a mast in their order; every check runs, whatever the others
// found.
template <class Mast>
bool AllChecks(Mast& mast, CString& text)
{
    const bool heights = mast.DoRigDesignAttachmentHeightErrorCheck(text);
    const bool diagonals = mast.DoRigSpreaderDiagonalsErrorCheck(text);
    const bool diamonds = mast.DoRigDiamondCableErrorCheck(text);
    const bool sections = mast.DoRigSectionsErrorCheck(text);
    return heights || diagonals || diamonds || sections;
}

} // namespace designchecks
