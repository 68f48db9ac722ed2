// The reference main cut across in two, its lower zone given a radial style, laid to a
// panel width and developed: a zone of real gores for the radial panel's tests.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

namespace laidradialzone {

struct LaidRadialZone : zonebands::PatternedSail {
    LaidRadialZone(PanelEnums::EnumZoneStyle_t style, double panelWidth)
        : PatternedSail(referencedesigns::SailKind::Main)
    {
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        Contents().SetStyle(style);
        if (style == PanelEnums::ZONE_RADIAL_AFT)
            Contents().AddRadialPanelsAft(&Zone(), 0, panelWidth, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                          PanelEnums::MATERIAL_ALIGNMENT_1);
        else
            Contents().AddRadialPanelsFwd(&Zone(), 0, panelWidth, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                          PanelEnums::MATERIAL_ALIGNMENT_1);
        Contents().DevelopPanels(&pattern, sail.get(), &Zone(), true);
    }
    CSailZone& Zone() { return *root.GetSubZone(0); }
    CSailZoneContents& Contents() { return Zone().GetZoneData(); }
};

} // namespace laidradialzone
