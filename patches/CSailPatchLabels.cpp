// The short names by which a patch's place appears in cut and printed names.
#include "patches/CSailPatch.h"

const char* CSailPatch::GetPositionLabel() const
{
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head: return "H";
    case PatchLocation::Tack: return "T";
    case PatchLocation::Clew: return "C";
    case PatchLocation::ReefLuff: return "TR";
    case PatchLocation::ReefLeech: return "CR";
    case PatchLocation::Cunningham: return "CU";
    case PatchLocation::Throat: return "TH";
    case PatchLocation::Peak: return "P";
    // The luff-to-leech place shares the tack's letter; place 8 has no corner to name.
    case 9: return "T";
    default: return nullptr;
    }
}
