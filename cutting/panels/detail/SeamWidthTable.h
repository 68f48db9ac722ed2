// The width a seam-width assignment selects: one of the seam record's widths, a Corvin
// opening's allowance or an excess; 0 for none and for an unknown value. One table for
// the flat panels and their sub-panels (which have no Corvin openings).
#pragma once

#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/PanelEnums.h"

namespace seamwidthtable {

// The widths beside the seam record, model units.
struct Widths {
    double luffExcess = 0.0;
    double gaffExcess = 0.0;
    double footExcess = 0.0;
    double leechExcess = 0.0;
    double corvinVertical = 0.0;
    double corvinCrossBottom = 0.0;
    double corvinCrossTop = 0.0;
};

inline double FromType(PanelEnums::EnumSeamWidthAssignment type, const CPanelSeamData& seams, const Widths& w)
{
    switch (type) {
    case PanelEnums::SEAM_WIDTH_CROSS_TOP:
        return seams.crossSeamTop;
    case PanelEnums::SEAM_WIDTH_CROSS_BOTTOM:
        return seams.crossSeamBottom;
    case PanelEnums::SEAM_WIDTH_RADIAL:
        return seams.radialSeam;
    case PanelEnums::SEAM_WIDTH_VERTICAL:
        return seams.verticalSeam;
    case PanelEnums::SEAM_WIDTH_CORVIN_VERTICAL:
        return w.corvinVertical;
    case PanelEnums::SEAM_WIDTH_CORVIN_CROSS_BOTTOM:
        return w.corvinCrossBottom;
    case PanelEnums::SEAM_WIDTH_CORVIN_CROSS_TOP:
        return w.corvinCrossTop;
    case PanelEnums::EXCESS_LUFF:
        return w.luffExcess;
    case PanelEnums::EXCESS_GAFF:
        return w.gaffExcess;
    case PanelEnums::EXCESS_FOOT:
        return w.footExcess;
    case PanelEnums::EXCESS_LEECH:
        return w.leechExcess;
    default:
        return 0.0;
    }
}

} // namespace seamwidthtable
