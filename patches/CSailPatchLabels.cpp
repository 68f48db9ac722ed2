// The short names by which a patch's place appears in cut and printed names, and the
// names of the sail edges its plies follow.
#include "patches/CSailPatch.h"

#include "sail/CBasicSail.h"

const char* CSailPatch::GetPositionLabel() const
{
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head: return m_HeadLabel;
    case PatchLocation::Tack: return m_TackLabel;
    case PatchLocation::Clew: return m_ClewLabel;
    case PatchLocation::ReefLuff: return m_ReefLuffLabel;
    case PatchLocation::ReefLeech: return m_ReefLeechLabel;
    case PatchLocation::Cunningham: return m_CunningLabel;
    case PatchLocation::Throat: return m_ThroatLabel;
    case PatchLocation::Peak: return m_PeakLabel;
    // The luff-to-leech place shares the tack's letter; place 8 has no corner to name.
    case 9: return m_TackLabel;
    default: return nullptr;
    }
}

std::wstring CSailPatch::GetPositionLabelW() const
{
    const char* label = GetPositionLabel();
    return label != nullptr ? std::wstring(label, label + std::char_traits<char>::length(label)) : std::wstring();
}

CString CSailPatch::GetEdge1Text() const
{
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head: return "Leech/Head";
    case PatchLocation::Clew: return "Foot";
    case PatchLocation::ReefLeech: return "Reef/Leech";
    case PatchLocation::Throat: return "Head";
    case PatchLocation::Peak: return "Leech";
    case 8: return "";
    // Tack, reef luff, Cunningham and 9 follow the luff, as does any place below 0.
    default: return m_location > 9 ? "" : "Luff";
    }
}

CString CSailPatch::GetEdge2Text() const
{
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head: {
        const bool gaffed = m_sail != nullptr && (m_sail->GetSailType() == CBasicSail::Gaff ||
                                                  m_sail->GetSailType() == CBasicSail::Dhow);
        return gaffed ? "Gaff" : "Luff";
    }
    case PatchLocation::Tack: return "Foot";
    case PatchLocation::Clew:
    case PatchLocation::ReefLeech:
    case 9: return "Leech";
    case PatchLocation::ReefLuff: return "Reef/Luff";
    case PatchLocation::Cunningham: return "Reef";
    case PatchLocation::Throat: return "Luff";
    case PatchLocation::Peak: return "Head";
    default: return "";
    }
}
