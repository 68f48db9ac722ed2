// The design checks shared by the main mast and the extra masts.
#include "rig/detail/DesignChecks.h"

#include "rig/CRigData.h"

namespace designchecks {

// The number is formatted into a line of its own and then added, because Format replaces whatever
// its string held; formatting straight into text would lose the findings already gathered there.
void AppendNumbered(CString& text, const char* format, int number)
{
    CString line;
    line.Format(format, number);
    text += line;
}

// Compares plain heights with the top and numbers items by their place in the list, starting at 1
// for each list. With a top of 12000 and spreaders at 4000 and 12500, only "Spreader-2" is
// reported. The list pointers are followed without a null test, so each must point to a live
// strut.
bool FittingHeights(int top, const CRigCheckStay& mainRunner, const std::vector<CRigCheckStay>& extraRunners,
                    const std::vector<CRigSpreader*>& spreaders, const std::vector<CRigDiamond*>& diamonds,
                    const std::vector<CRigDiamond*>& jumpers, CString& text)
{
    auto attach = [](const CRigCheckStay& c) { return c.GetAttachHeight(); };
    // Serves the diamond and jumper lists too, since their elements convert to CRigSpreader
    // pointers.
    auto strut = [](const CRigSpreader* s) { return s->GetHeight(); };
    // Every check runs, whatever the ones before it found.
    bool found = Above(mainRunner.GetAttachHeight(), top, "Main runner height is above the mast top. \n", text);
    // The call stands to the left of || so that it runs even when found is already true. Turned
    // round, the first finding would cut off the messages of the later lists.
    found = EachAbove(extraRunners, attach, top, "Extra runner-%d height is above the mast top. \n", text) || found;
    found = EachAbove(spreaders, strut, top, "Spreader-%d height is above the mast top. \n", text) || found;
    found = EachAbove(diamonds, strut, top, "Diamond-%d height is above the mast top. \n", text) || found;
    found = EachAbove(jumpers, strut, top, "Jumper-%d height is above the mast top. \n", text) || found;
    return found;
}

// The two parts differ in where the section comes from: the cap diagonals share the one value
// passed in, while each spreader's diagonals look theirs up through sectionAt, which is called
// only when the diagonal is present.
bool SpreaderDiagonals(const InnerCapDiagonals& caps, int sectionAtShroudTop,
                       const std::vector<CRigSpreader*>& spreaders, const std::function<int(int)>& sectionAt,
                       CString& text)
{
    bool found = false;
    for (int i = 0; i < InnerCapDiagonals::kCount; ++i) {
        // Half the section is the distance from the centreline to the tube's side, so an offset
        // equal to it still passes: with a section of 120, 60 passes and 61 is reported.
        if (caps.Included(i) && caps.Offset(i).y > sectionAtShroudTop * 0.5) {
            AppendNumbered(text, "CapD-%d Horizontal offset is off the mast tube. \n", i + 1);
            found = true;
        }
    }
    // Stays 0 for the first spreader, whose inverse diagonal is therefore measured from height 0.
    int previous = 0;
    int number = 0;
    for (const CRigSpreader* s : spreaders) {
        ++number;
        if (s->GetDiagonal() && s->GetDiagonalOffset().y > sectionAt(s->GetDiagonalOffset().x + s->GetHeight()) / 2) {
            AppendNumbered(text, "D-%d Horizontal offset is off the mast tube. \n", number);
            found = true;
        }
        // An inverse diagonal meets the mast above the spreader before it, so the section is taken
        // there: a previous height of 4000 and an offset x of 150 look up 4150.
        if (s->GetInverseDiagonal() &&
            s->GetInverseDiagonalOffset().y > sectionAt(s->GetInverseDiagonalOffset().x + previous) / 2) {
            AppendNumbered(text, "ID-%d Horizontal offset is off the mast tube. \n", number);
            found = true;
        }
        // Moves on only after both checks, which need the height of the spreader before. The list
        // has to run from the lowest spreader up for this to be the one below.
        previous = s->GetHeight();
    }
    return found;
}

bool DiamondCables(const std::vector<CRigDiamond*>& diamonds, CString& text)
{
    bool found = false;
    // Each diamond appends its own lines and is given its zero-based position, not the counted
    // number used by the other checks.
    for (size_t i = 0; i < diamonds.size(); ++i)
        found = diamonds[i]->DoRigDiamondCableErrorCheck(text, static_cast<int>(i)) || found;
    return found;
}

namespace {

template <class List>
bool StrutSections(const List& list, bool useLibrary, const char* label, const char* invalid, CString& text)
{
    bool found = false;
    int number = 0;
    for (const CRigSpreader* s : list) {
        ++number;
        // In library mode only the section's name is checked; the stored dimensions are not read,
        // so the loop goes straight to the next strut.
        if (useLibrary) {
            found = CRigData::DoLibrarySectionErrorCheck(s->GetSpreaderSectionLib(), label, number, text) || found;
            continue;
        }
        const Point2i in = s->GetInnerDimension();
        const Point2i out = s->GetOuterDimension();
        // All four dimensions must be positive, a zero inner one failing too. A strut gets one
        // line however many of them are bad.
        if (out.x <= 0 || out.y <= 0 || in.x <= 0 || in.y <= 0) {
            AppendNumbered(text, invalid, number);
            found = true;
        }
    }
    return found;
}

} // namespace

// The useLibrary flag picks the kind of check for the whole mast: names against the library, or
// stored sizes against zero. Null lists are skipped, so a caller can leave out what its mast does
// not have.
bool Sections(const SparSections& spars, CString& text)
{
    bool found = false;
    if (spars.useLibrary) {
        found = CRigData::DoLibrarySectionErrorCheck(spars.mastName, "Mast", text);
    } else if (spars.sections) {
        // Only the first bad entry is reported.
        for (const mastSection& s : *spars.sections) {
            if (s.longitudinal <= 0 || s.transverse <= 0) {
                text += "Mast has invalid section size. \n";
                found = true;
                break;
            }
        }
    }
    // A length of 0 means there is no boom, and its section is then not looked at.
    if (spars.boomLength > 0) {
        if (spars.useLibrary) {
            found = CRigData::DoLibrarySectionErrorCheck(spars.boomName, "Boom", text) || found;
        } else if (spars.boomSection.x <= 0 || spars.boomSection.y <= 0) {
            text += "Boom has invalid section size. \n";
            found = true;
        }
    }
    // The crane has a library name but no stored size in SparSections, so without the library
    // there is nothing to check.
    if (spars.craneLength > 0 && spars.useLibrary)
        found = CRigData::DoLibrarySectionErrorCheck(spars.craneName, "Crane", text) || found;
    if (spars.spreaders)
        found = StrutSections(*spars.spreaders, spars.useLibrary, "Spreader", "Spreader-%d has invalid section size. \n",
                              text) || found;
    if (spars.diamonds)
        found = StrutSections(*spars.diamonds, spars.useLibrary, "Diamond", "Diamond-%d has invalid section size. \n",
                              text) || found;
    if (spars.jumpers)
        found = StrutSections(*spars.jumpers, spars.useLibrary, "Jumper", "Jumper-%d has invalid section size. \n",
                              text) || found;
    return found;
}

} // namespace designchecks
