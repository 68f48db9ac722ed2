// The sheet lead lines a sail is drawn and exported with: a genoa's or asymmetric's
// lead from its luff along the surface to its clew and on to the deck, and the
// spinnaker's sheet, halyard and tack points on its rig. The 3D drawing, the mesh
// export and the scene's line list each take their points from here.
#pragma once

#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CRigData;

namespace sheetlead {

// The lead of a genoa or an asymmetric in the sail's own frame: the luff point level
// with the sheeting position, the clew it runs to (a slab-reefed genoa's reef leech
// point), the path over the surface between them (may hold fewer than two points).
struct Lead {
    Point3i luff;
    Point3i clew;
    std::vector<Point3i> path;
    bool reefed = false;
};
Lead GenoaLead(CBasicSail& sail);

// The surface path carried on straight past the clew to the deck (z = 0); where the
// clew stands on the deck or the path runs level, a quarter of the design foot on.
// False, end untouched, for a path of fewer than two distinct last points.
bool DeckEnd(const std::vector<Point3i>& path, const Point3i& clew, int designFoot, Point3i& end);

// The spinnaker's rig points: the sheet point, the halyard point on the turned mast,
// the pole end, and the head and tack of a luff running straight up the line from the
// pole end to the halyard point (tack height above the pole end).
struct SpinRig {
    Point3i sheet;
    Point3i mast;
    Point3i pole;
    Point3i head;
    Point3i tack;
};
SpinRig SpinnakerRig(CBasicSail& sail, CRigData& rig);

} // namespace sheetlead
