// The mitre cut of a gaff topsail: below the mitre a zone of fan panels whose seams run
// from the mitre (lower down from the luff) square to the leech, above it a zone of
// vertical panels whose seams run from the mitre (higher up from the luff) square to
// the top edge. Each seam is moved along its edge until the real panel it closes, built,
// developed and measured, has the panel width. Positions are fractions of an edge
// inside, percent in the seams.
#pragma once

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/MitreCutOptions.h"
#include "cutting/development/detail/MitreLayout.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CSailZone;
class CSailZoneContents;

// The whole layout hands lower_seam_width to the bottom zone as its cross seams and
// upper_seam_width to the top zone as its radial seams.
class MitreCutGeneratorGaffTop : public MitreCutOptions {
public:
    MitreCutGeneratorGaffTop(CSailZone& zone, CBasicSail& sail);
    MitreCutGeneratorGaffTop(const MitreCutGeneratorGaffTop& other) = default;
    MitreCutGeneratorGaffTop& operator=(const MitreCutGeneratorGaffTop&) = delete;

    // Split the zone at a mitre and fill both parts: the mitre seams on both sides, then
    // the top part's seams from the luff, then the bottom part's. A panel width of 0 or
    // less leaves the zone untouched; a mitre shorter than one model unit leaves both
    // parts without seams.
    void GenerateLayout();

    // Fill the zone below (bottom) or above (top) the mitre whose contents are given,
    // after the seams they hold: count seams, or as many as fit for 0. Nothing for null
    // contents, a panel width of 0 or less, or a reference edge (the bottom zone's leech
    // side, the top zone's mitre) shorter than one model unit.
    void GenerateLayoutBotZoneOnly(CSailZoneContents* contents, int count);
    void GenerateLayoutTopZoneOnly(CSailZoneContents* contents, int count);

private:
    // The bottom zone's seams run square to the leech and end on it, the top zone's run
    // square to the gaff and end on the top edge; both start on the mitre or the luff.
    mitrelayout::SquareSeams Lower() const { return {lower_contents, mitrelayout::ZoneEdge::Leech, leech_vector}; }
    mitrelayout::SquareSeams Upper() const { return {upper_contents, mitrelayout::ZoneEdge::Top, head_vector}; }

    // The seam's line in its zone; the apex seam gives the zone's top edge, the seam of
    // all 0 the top zone's leech side (none when it has none) or the bottom zone's bottom
    // edge.
    std::vector<Point3i> GetVerticalCutPointsTopZone(CSailCut& seam);
    std::vector<Point3i> GetFanCutPointsBotZone(CSailCut& seam);

    // The width of the real panel between the previous seam (its line given) and the
    // trial seam at pos; -1 when no panel can be built.
    int get_panel_width_top(double pos, bool luff_side, std::vector<Point3i>& prev_points);
    int get_panel_width_bot(double pos, bool luff_side, std::vector<Point3i>& prev_points);

    // Move pos until the trial panel has the width, or to the best position measured
    // where the width jumps over it; false when there is no room for it.
    bool DoCutFitting(double& pos);
    bool DoCutFittingTop(double& pos);
    bool DoCutFittingBot(double& pos);

    void SetReferences();
    // A zone-only layout's start on the top (bottom) zone's contents: its style set, its
    // boundary read, the references and the reference length taken; false when there is
    // nothing to lay (no contents, no width, a reference edge shorter than one unit).
    bool StartZoneOnly(bool top, CSailZoneContents* contents);
    // One zone's seams from the mitre or from the luff, from pos on, counted into placed
    // until count (0: as many as fit); pos is left where the run ended.
    void Lay(bool top, bool luffSide, double& pos, int count, int& placed);

    CSailZone* zone;
    CBasicSail* sail;
    CSailZoneContents* lower_contents = nullptr;
    CSailZoneContents* upper_contents = nullptr;
    CSailRadialCut lower_prev_cut;
    CSailRadialCut upper_prev_cut;
    double prev_pos = 0.0;
    Point3d head_vector;
    Point3d leech_vector;
    Point3d foot_vector;
    int ref_length = 0;
};
