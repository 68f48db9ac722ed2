// Sail points carried into the developed strip of a fibre panel of either kind (cross
// or radial): the strip search with its neighbour retries, one triangle alone, and the
// leech area beyond a bulging right cut line.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

class Panel2d;

namespace fibrestripmap {

// What the strip search answers.
constexpr int kNone = -1;    // no triangle holds the point: the border rules may
constexpr int kRefused = 0;  // a triangle holds it but its flat image lies off it
constexpr int kFound = 1;

// The panel's bulge of the right cut line, found once.
struct Poke {
    Point2d& point;
    Point3i& point3d;
    bool& has;
    bool& built;
};

// The first triangle whose side view holds p carries it flat (tri its indices); its
// neighbours in the strip are tried when the image leaves it.
int FindInStrip(Panel2d& panel, Point3i p, Point2d& out, Point3i& tri);
// p carried into triangle t alone; out is written only on true.
bool MapIntoTriangle(Panel2d& panel, int t, Point3d p, Point2d& out);
// The right cut line's point farthest from its chord and its partner on the right edge.
void BuildPoke(Panel2d& panel, Poke poke);
// A point in the leech area beyond the strip where the right cut line bulges.
bool InBattenArea(Panel2d& panel, Poke poke, Point3i p, Point2d& out);

} // namespace fibrestripmap
