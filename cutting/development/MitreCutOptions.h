// What a caller sets on a mitre-cut generator before its layout: the panel width and,
// for each of the two zones either side of the mitre, its seam width, the material
// alignment of its panels and the side its seam allowances go to.
#pragma once

#include "cutting/zones/PanelEnums.h"

struct MitreCutOptions {
    // The developed width every panel is fitted to (model units).
    int panel_width = 0;
    // Handed to the zone above and the zone below the mitre as the seam width of the
    // kind of seams that zone holds.
    int upper_seam_width = 0;
    int lower_seam_width = 0;
    PanelEnums::EnumMaterialAlignment_t lower_alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    PanelEnums::EnumSeamLocation_t lower_seam_location = PanelEnums::SEAM_LOCATION_1;
    PanelEnums::EnumMaterialAlignment_t upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    PanelEnums::EnumSeamLocation_t upper_seam_location = PanelEnums::SEAM_LOCATION_1;
};
