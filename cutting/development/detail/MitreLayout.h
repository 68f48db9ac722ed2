// What the two mitre-cut generators do alike around their fits: the zone split at the
// mitre into the two zones they fill, the seams square to a reference direction from
// one zone edge to another, a trial seam's line, the width of a trial panel built as
// its zone's panels are, and a run of seams placed one after another.
#pragma once

#include "cutting/development/MitreCutOptions.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBasicSail;
class CSailCut;
class CSailZone;
class CSailZoneContents;
class Panel2d;

namespace mitrelayout {

// A seam from its four positions (percent), panel 0.
CSailRadialCut Seam(double top, double left, double bot, double right);

// A zone's edges, named as the seam positions that lie on them.
enum class ZoneEdge { Top, Luff, Bottom, Leech };

const std::vector<Point3i>& Boundary(const CSailZoneContents& zone, ZoneEdge edge);

// The seams of one zone of a mitre layout: each square to the zone's reference
// direction through a point of one of its edges, all ending on one edge.
struct SquareSeams {
    CSailZoneContents* zone = nullptr;
    ZoneEdge end = ZoneEdge::Leech;
    Point3d ref;
    // Where the seam through the point at pos (a fraction) of the edge from ends: a
    // fraction of the end edge, as mitrefit::OrthoPosition gives it.
    double End(ZoneEdge from, double pos) const;
    // That seam, its two ends in percent of their edges, its other positions 0.
    CSailRadialCut From(ZoneEdge from, double pos) const;
};

// The seam's line as the zone's development lays it; empty when it has none.
std::vector<Point3i> SeamLine(CSailZoneContents& zone, CSailCut& seam);

// Replaces the zone's layout by the two zones of a split at the mitre, ready for their
// seams: the fan-cut zone (below the mitre when fanBelow) takes its side's seam width as
// its cross seams, the vertical zone as its radial seams, and each zone its side's seam
// location. lower and upper take the two zones' contents and mitreLength the mitre's
// length truncated (the reference length of every step) once the split is made. The
// step a seam moves by, the panel width as a fraction of the mitre; nothing when no seam
// can be laid: a panel width of 0 or less (the zone untouched), no two zones, a mitre
// shorter than one model unit.
std::optional<double> SplitAtMitre(CSailZone& zone, const MitreCutOptions& options, bool fanBelow,
                                   CSailZoneContents*& lower, CSailZoneContents*& upper, int& mitreLength);

// Flags set on a trial panel.
using PanelFlags = std::function<void(Panel2d&)>;

// The developed width of a trial panel built by the zone's builders, flagged as the
// zone's panels are: its alignment and seam location, before (when given) ahead of its
// output, after (when given) between its seams and the measurement. mitrefit::kNoPanel
// (as an int) for no panel.
int TrialWidth(std::unique_ptr<Panel2d> panel, CSailZoneContents& zone, CBasicSail& sail,
               PanelEnums::EnumMaterialAlignment_t alignment, PanelEnums::EnumSeamLocation_t location,
               const PanelFlags& before = {}, const PanelFlags& after = {});

// A run of seams: while the run is not full (count seams placed, 0 as many as fit; see
// mitrefit::Full) and fit moves pos to where the next seam fits, place keeps the seams
// at pos (false, keeping none, when one of them is not valid: the run ends); each placed
// is counted into placed, prevPos becomes its pos and the next trial starts at step(pos).
// pos is left where the run ended.
void LayRun(int count, int& placed, double& pos, double& prevPos, const std::function<bool(double&)>& fit,
            const std::function<bool(double)>& place, const std::function<double(double)>& step);

// The mitre seams, a run as LayRun's of as many as fit: each a pair from one point of
// the mitre, the lower zone's seam from its top edge and the upper zone's from its
// bottom edge, kept while both are valid (the lower zone's in front of its seams, the
// upper zone's after its own) and handed to accepted.
using MitrePair = std::function<void(const CSailRadialCut& below, const CSailRadialCut& above)>;
void LayMitreSeams(const SquareSeams& lower, const SquareSeams& upper, double& pos, double& prevPos,
                   const std::function<bool(double&)>& fit, const MitrePair& accepted,
                   const std::function<double(double)>& step);

} // namespace mitrelayout
