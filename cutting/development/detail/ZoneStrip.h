// The panel a zone developer makes from the triangle strip between a band's bottom and
// top edge on the sail: a cross panel, or a fibre panel while the zone is laid with
// fibres. Shared by the cross-cut and single-panel developments of a zone.
#pragma once

#include "geometry/Point3i.h"

#include <vector>

class CrossPanel2d;
class RadialPanel2d;

namespace zonestrip {

// The developers' warning when the two edges still differ by more than one point.
inline constexpr const char* kBadCrossCut = "CSailZoneContents::DevelopCrossCutPanel( ) Bad cross cut";

// A new panel (the caller's) holding the bottom edge followed by the top edge as its
// vertices and the strip between them; edges further apart than one point give only
// the triangles whose vertices exist. With reportCounts such edges are also told to
// the user first ("Error" box), and the panel is built all the same.
CrossPanel2d* NewPanel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top, bool fiber,
                       int fiberHeadKey, bool reportCounts);

// The part of a zone side between its crossings with the vertical planes through the
// two chords, its ends pinned to the chords' ends on that side (the leech side's to
// their last points); empty for a side of fewer than two points.
std::vector<Point3i> SidePart(std::vector<Point3i>& side, const std::vector<Point3i>& bottom,
                              const std::vector<Point3i>& top, bool leech);

// Gives the cross panel the flat shape the radial panel developed over all four edges:
// the developed vertices become the radial bottom cut line followed by its top one, the
// developed sides copies of its left and right cut lines, and the four cut lines copies
// of the radial ones, close points dropped. Nothing changes while the radial panel has
// no bottom or no top cut line.
void TakeRadialShape(CrossPanel2d& cross, RadialPanel2d& radial);

} // namespace zonestrip
