// The mitre cut of a sail in one call: the zone is split along the mitre into a lower
// zone of vertical panels, whose seams run from the mitre (below it from the luff) square
// down to the foot, and an upper zone of fan panels, whose seams run from the mitre (above
// it from the luff, on a Gaff Low also from the top edge) square across to the leech.
// Each seam is moved along its edge until the real panel it closes, built, developed and
// measured, has the panel width. Positions are fractions of an edge inside, percent in
// the seams.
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

// The upper zone takes upper_seam_width as its cross seams, the lower zone
// lower_seam_width as its radial seams.
class MitreCutLayoutGenerator : public MitreCutOptions {
public:
    // The edge on which an upper trial seam starts.
    enum LeftCutEdge { LEFT_CUT_MITRE = 0, LEFT_CUT_LUFF = 1, LEFT_CUT_TOP = 2 };

    MitreCutLayoutGenerator(CSailZone& zone, CBasicSail& sail);
    MitreCutLayoutGenerator(const MitreCutLayoutGenerator& other) = default;
    MitreCutLayoutGenerator& operator=(const MitreCutLayoutGenerator&) = delete;

    // Replaces the zone's layout by the two mitre zones and their seams: the mitre seams
    // on both sides at once, then the upper zone's from the luff up, then the lower zone's
    // from the luff down. A panel width of 0 or less leaves the zone untouched; a mitre
    // shorter than one model unit leaves the two zones without seams.
    void GenerateLayout();

private:
    // The lower zone's seams run square to the foot and end on it, the upper zone's run
    // square to the leech and end on the leech side; they start on the mitre, the luff
    // or (a Gaff Low's) the top edge.
    mitrelayout::SquareSeams Lower() const { return {lower_contents, mitrelayout::ZoneEdge::Bottom, foot_vector}; }
    mitrelayout::SquareSeams Upper() const { return {upper_contents, mitrelayout::ZoneEdge::Leech, leech_vector}; }
    // From the luff the end is the leech side's top at or past the top of the luff.
    double LeechEndFromLuff(double pos);
    CSailRadialCut UpperLuffSeam(double pos);

    // The width of the panel between the previous seam and the trial seam at pos; -1
    // when no panel can be built. The trial's polyline is kept as the new points.
    int get_panel_width_bot(double pos, bool luff_side);
    int get_panel_width_top(double pos, LeftCutEdge edge);

    // Move pos until the trial panel has the width, or to the best position measured
    // where the width jumps over it; false when there is no room for it.
    bool DoCutFitting(double& pos);
    bool DoCutFittingTop(double& pos);
    bool DoCutFittingTopGaffLow(double& pos);
    bool DoCutFittingBot(double& pos);

    // An accepted seam's trial polyline becomes the zone's previous seam line.
    void AcceptLower(const CSailRadialCut& seam);
    void AcceptUpper(const CSailRadialCut& seam);
    // The previous lower seam's line: the zone's own leech side (handed to the builders
    // as that very array) until a lower seam is placed.
    const std::vector<Point3i>& LowerPrevLine() const;

    CSailZone* zone;
    CBasicSail* sail;
    CSailZoneContents* lower_contents = nullptr;
    CSailZoneContents* upper_contents = nullptr;
    std::vector<Point3i> lower_prev_points;
    std::vector<Point3i> lower_new_points;
    bool lower_prev_is_zone_edge = false;
    std::vector<Point3i> upper_prev_points;
    std::vector<Point3i> upper_new_points;
    CSailRadialCut lower_prev_cut;
    CSailRadialCut upper_prev_cut;
    double prev_pos = 0.0;
    Point3d leech_vector;
    Point3d foot_vector;
    int ref_length = 0;
};
