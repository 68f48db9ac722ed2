// The mitre cut of a gaff topsail: below the mitre a zone of fan panels whose seams run
// from the mitre (lower down from the luff) square to the leech, above it a zone of
// vertical panels whose seams run from the mitre (higher up from the luff) square to
// the top edge. Each seam is moved along its edge until the panel it closes has the
// panel width. Positions are fractions of an edge inside, percent in the seams.
#pragma once

#include "cutting/CSailRadialCut.h"
#include "cutting/PanelEnums.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CSailZone;
class CSailZoneContents;

class MitreCutGeneratorGaffTop {
public:
    MitreCutGeneratorGaffTop(CSailZone& zone, CBasicSail& sail);
    MitreCutGeneratorGaffTop(const MitreCutGeneratorGaffTop& other) = default;
    MitreCutGeneratorGaffTop& operator=(const MitreCutGeneratorGaffTop&) = delete;

    // Split the zone at a mitre and fill both parts: the mitre seams on both sides, then
    // the top part's seams from the luff, then the bottom part's. Both parts stay empty
    // for a panel width of 0 or a mitre of no length.
    void GenerateLayout();

    // Fill the zone below (bottom) or above (top) the mitre whose contents are given,
    // after the seams they hold: count seams, or as many as fit for 0. Nothing for null
    // contents or a panel width of 0.
    void GenerateLayoutBotZoneOnly(CSailZoneContents* contents, int count);
    void GenerateLayoutTopZoneOnly(CSailZoneContents* contents, int count);

    int panel_width = 0;
    // The whole layout's seam widths: the bottom part's cross seams, the top part's
    // radial seams.
    int upper_seam_width = 0;
    int lower_seam_width = 0;
    PanelEnums::EnumMaterialAlignment_t lower_alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    PanelEnums::EnumSeamLocation_t lower_seam_location = PanelEnums::SEAM_LOCATION_1;
    PanelEnums::EnumMaterialAlignment_t upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    PanelEnums::EnumSeamLocation_t upper_seam_location = PanelEnums::SEAM_LOCATION_1;

private:
    // Where the vertical plane through the source edge's point at pos, square to ref,
    // crosses the target edge: a fraction of the target's length; -1 on a miss.
    static double Ortho(const std::vector<Point3i>& source, double pos, const std::vector<Point3i>& target,
                        const Point3d& ref);
    CSailRadialCut TopSeam(double pos, bool luffSide) const;
    CSailRadialCut BotSeam(double pos, bool luffSide) const;
    // The seam's polyline in its zone (luff end first in the bottom zone, lower end first
    // in the top zone); the apex seam gives the zone's top edge, the seam of all 0 the top
    // zone's leech side or the bottom zone's bottom edge.
    std::vector<Point3i> SeamPoints(CSailZoneContents& contents, const CSailRadialCut& seam, bool topZone) const;
    // The width of the panel between the previous seam and the trial seam at pos; -1
    // when no panel results.
    int get_panel_width_top(double pos, bool luffSide);
    int get_panel_width_bot(double pos, bool luffSide);
    // Moves pos until the panel has the width; false when the zone has no room for it.
    // which: 0 the mitre seams, 1 the top zone's luff seams, 2 the bottom zone's.
    bool Fit(double& pos, int which);
    void SetReferences();
    static bool Full(int count, int placed);
    // One zone's seams from the mitre or from the luff, from pos on, counted into placed
    // until count (0: as many as fit); pos is left where the run ended.
    void Lay(bool top, bool luffSide, double& pos, int count, int& placed);
    void Align(CSailZoneContents& contents, PanelEnums::EnumMaterialAlignment_t alignment);

    CSailZone* m_zone = nullptr;
    CBasicSail* m_sail = nullptr;
    CSailZoneContents* lower_contents = nullptr;
    CSailZoneContents* upper_contents = nullptr;
    CSailRadialCut lower_prev_cut;
    CSailRadialCut upper_prev_cut;
    double prev_pos = 0.0;
    Point3d head_vector, leech_vector;
    int ref_length = 0;
};
