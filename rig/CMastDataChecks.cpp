// An extra mast's design checks: each appends one line per problem to the caller's
// text and says whether it appended any.
#include "rig/CMastData.h"

#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

namespace {

void append(CString& text, const char* format, int n)
{
    CString line;
    line.Format(format, n);
    text += line;
}

} // namespace

bool CMastData::DoRigDesignAttachmentHeightErrorCheck(CString& text)
{
    bool found = false;
    auto above = [&](int height, const char* message) {
        if (height > m_mastHeight) {
            text += message;
            found = true;
        }
    };
    auto aboveEach = [&](int height, const char* format, int n) {
        if (height > m_mastHeight) {
            append(text, format, n);
            found = true;
        }
    };
    above(m_boomHeight, "Boom height is above the mast top. \n");
    above(m_shroudHeight, "Shroud top attachment height is above the mast top. \n");
    above(m_mainRunner.GetAttachHeight(), "Main runner height is above the mast top. \n");
    for (size_t i = 0; i < m_extraCheckStays.size(); ++i)
        aboveEach(m_extraCheckStays[i].GetAttachHeight(), "Extra runner-%d height is above the mast top. \n",
                  static_cast<int>(i) + 1);
    for (size_t i = 0; i < m_spreaders.size(); ++i)
        aboveEach(m_spreaders[i]->GetHeight(), "Spreader-%d height is above the mast top. \n", static_cast<int>(i) + 1);
    for (size_t i = 0; i < m_diamonds.size(); ++i)
        aboveEach(m_diamonds[i]->GetHeight(), "Diamond-%d height is above the mast top. \n", static_cast<int>(i) + 1);
    for (size_t i = 0; i < m_jumpers.size(); ++i)
        aboveEach(m_jumpers[i]->GetHeight(), "Jumper-%d height is above the mast top. \n", static_cast<int>(i) + 1);
    return found;
}

bool CMastData::DoRigSpreaderDiagonalsErrorCheck(CString& text)
{
    bool found = false;
    const int L = GetMastSectionLongAt(m_shroudHeight);
    for (int i = 0; i < 3; ++i) {
        if (m_innerCaps.Included(i) && m_innerCaps.Offset(i).y > L * 0.5) {
            append(text, "CapD-%d Horizontal offset is off the mast tube. \n", i + 1);
            found = true;
        }
    }
    int prev = 0;
    for (size_t k = 0; k < m_spreaders.size(); ++k) {
        const CRigSpreader* s = m_spreaders[k];
        const int n = static_cast<int>(k) + 1;
        if (s->GetDiagonal()) {
            const int section = GetMastSectionLongAt(s->GetHeight() + s->GetDiagonalOffset().x);
            if (s->GetDiagonalOffset().y > section / 2) {
                append(text, "D-%d Horizontal offset is off the mast tube. \n", n);
                found = true;
            }
        }
        if (s->GetInverseDiagonal()) {
            const int section = GetMastSectionLongAt(prev + s->GetInverseDiagonalOffset().x);
            if (s->GetInverseDiagonalOffset().y > section / 2) {
                append(text, "ID-%d Horizontal offset is off the mast tube. \n", n);
                found = true;
            }
        }
        prev = s->GetHeight();
    }
    return found;
}

bool CMastData::DoRigDiamondCableErrorCheck(CString& text)
{
    bool found = false;
    for (size_t i = 0; i < m_diamonds.size(); ++i)
        found = m_diamonds[i]->DoRigDiamondCableErrorCheck(text, static_cast<int>(i)) || found;
    return found;
}

bool CMastData::DoRigSectionsErrorCheck(CString& text)
{
    bool found = false;
    if (m_useSectionLib) {
        found = CRigData::DoLibrarySectionErrorCheck(m_mastSectionLibName, "Mast", text) || found;
    } else {
        for (const mastSection& s : m_sections) {
            if (s.longitudinal <= 0 || s.transverse <= 0) {
                text += "Mast has invalid section size. \n";
                found = true;
                break;
            }
        }
    }
    if (m_boomLength > 0) {
        if (m_useSectionLib) {
            found = CRigData::DoLibrarySectionErrorCheck(m_boomSectionLibName, "Boom", text) || found;
        } else if (m_boomSection.x <= 0 || m_boomSection.y <= 0) {
            text += "Boom has invalid section size. \n";
            found = true;
        }
    }
    if (m_craneLength > 0 && m_useSectionLib)
        found = CRigData::DoLibrarySectionErrorCheck(m_craneSectionLibName, "Crane", text) || found;

    auto checkList = [&](const auto& list, const char* label, const char* invalid) {
        for (size_t i = 0; i < list.size(); ++i) {
            const CRigSpreader* s = list[i];
            const int n = static_cast<int>(i) + 1;
            if (m_useSectionLib) {
                found = CRigData::DoLibrarySectionErrorCheck(s->GetSpreaderSectionLib(), label, n, text) || found;
            } else {
                const Point2i in = s->GetInnerDimension();
                const Point2i out = s->GetOuterDimension();
                if (in.x <= 0 || in.y <= 0 || out.x <= 0 || out.y <= 0) {
                    append(text, invalid, n);
                    found = true;
                }
            }
        }
    };
    checkList(m_spreaders, "Spreader", "Spreader-%d has invalid section size. \n");
    checkList(m_diamonds, "Diamond", "Diamond-%d has invalid section size. \n");
    checkList(m_jumpers, "Jumper", "Jumper-%d has invalid section size. \n");
    return found;
}

bool CMastData::DoRigDesignErrorCheck(CString& text)
{
    // Every check runs, whatever the others found.
    const bool heights = DoRigDesignAttachmentHeightErrorCheck(text);
    const bool diagonals = DoRigSpreaderDiagonalsErrorCheck(text);
    const bool diamonds = DoRigDiamondCableErrorCheck(text);
    const bool sections = DoRigSectionsErrorCheck(text);
    return heights || diagonals || diamonds || sections;
}
