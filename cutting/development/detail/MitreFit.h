// What the mitre-cut generators share: where a seam square to a reference direction
// ends on the opposite edge, how a trial panel is flagged, and the secant fit of a seam
// position to the panel width.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <functional>
#include <vector>

class CSailCut;
class CSailZone;
class CSailZoneContents;
class Panel2d;

namespace mitrefit {

// Every seam of a mitre layout stands at a right angle to its reference direction, the
// kernel's half turn that the stored layouts were made with.
inline constexpr double kSquare = modelunits::kHalfPi;

// The fraction of target's length, from its first point, at which the vertical plane
// through source's point at pos (a fraction of source's truncated length) crosses it;
// the plane holds the y axis and ref turned by angle about y. When the plane misses
// the target the whole target is taken, a fraction of 1 or a little more (the length
// is divided by the target's truncated length). 0 for a target without length.
double OrthoPosition(const std::vector<Point3i>& source, double pos, const std::vector<Point3i>& target,
                     const Point3d& ref, double angle = kSquare);

// A polyline's length; 0 for fewer than two points.
double EdgeLength(const std::vector<Point3i>& pts);

// A seam with all four positions 0: none placed yet.
bool IsNone(const CSailCut& seam);

// One of the two zones of a split at the mitre made ready for its seams: marked for
// development, its boundary read, its style and seam location set, its panel borders
// known. Its contents.
CSailZoneContents& PrepareZone(CSailZone& zone, PanelEnums::EnumZoneStyle_t style,
                               PanelEnums::EnumSeamLocation_t location);

// Whether a run of seams is done: count seams placed (0: as many as fit), or the most a
// zone holds.
bool Full(int count, int placed);

// The alignment of every panel the contents' list already holds, one more than seams.
void AlignPanels(CSailZoneContents& contents, PanelEnums::EnumMaterialAlignment_t alignment);

// Flags a trial panel as its zone's panels will be: the material alignment and the side
// the seam allowance goes to (0 left, 2 English, 3 both sides; others none).
void SetSeamFlags(Panel2d& panel, PanelEnums::EnumMaterialAlignment_t alignment,
                  PanelEnums::EnumSeamLocation_t location);

// The piece of an edge from the fraction from of its length (from its first point) to
// its end.
std::vector<Point3i> EdgeFrom(const std::vector<Point3i>& edge, double from);

// The width at a trial position; kNoPanel where no panel can be built. A width of 0 or
// less is no built panel's (a trial short of the previous seam counts so).
inline constexpr double kNoPanel = -1.0;
using Measure = std::function<double(double pos)>;
// Whether a panel narrower than wanted at pos leaves no room for another seam.
using NoRoom = std::function<bool(double pos)>;

// The width a trial on the wrong side of the previous seam counts as, where no panel is
// built: minus its distance from that seam in reference lengths. The mitre fits keep the
// fraction of a model unit, the luff fits truncate it.
double WrongSideWidth(double prevPos, double pos, int refLength, bool truncated);

// The iteration cap of one fit.
inline constexpr int kMaxIterations = 50;

// Moves pos by secant steps until the measured width is panelWidth within 10 model
// units, the error repeats, the step vanishes or 50 measurements have been made; true
// when the width was met, pos the position measured. The first secant runs from the
// remembered errors 100 at pos - 0.1. A position where no panel can be built moves
// halfway back towards the one before and counts as a step. Once built panels have been
// measured on both sides of the width, a repeated error no longer ends the fit: the
// bracket is halved until the width is met, the bracket closes on a jump of the width
// or the 50 measurements are made, and a fit that then stops short of the width gives
// true on the best position measured, unless that or a side of the bracket lies at or
// past the end of the edge (noRoom). false, pos as it was measured, when a panel
// narrower than wanted has no room (noRoom), when the width was never seen on both
// sides, or when the last trial built no panel.
bool Fit(double& pos, int panelWidth, const Measure& width, const NoRoom& noRoom);

} // namespace mitrefit
