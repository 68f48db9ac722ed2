// Scaling and constrained moves of the hull model's handles.
#include "hull/detail/BoatPoints.h"

#include "geometry/ModelRounding.h"

#include <cmath>

namespace boatpoints {

// Moves and scales the handles of hulls and coach roofs, sets which of their coordinates may be
// edited, and converts between handle positions and the per-station arrays. The move flags bind
// only MoveTo; the other functions write coordinates whatever the flags say.
void Scale(SelectablePoint3i& p, double factor)
{
    p.point = p.point * factor;
}

void MoveTo(SelectablePoint3i& p, const Point3i& to)
{
    if (MoveX(p))
        p.point.x = to.x;
    if (MoveY(p))
        p.point.y = to.y;
    if (MoveZ(p))
        p.point.z = to.z;
}

void ConstrainHull(const HullHandles& h)
{
    SetMove(*h.deck[0], false, true, false);
    SetMove(*h.deck[4], false, true, false);
    for (int i = 1; i <= 3; ++i)
        SetMove(*h.deck[i], true, true, false);
    for (int i = 0; i < 5; ++i)
        SetMove(h.keel[i], false, false, true);
}

void ConstrainCoach(const CoachHandles& c)
{
    // SetMove writes all three flags, so those that are to stay are read back and passed in again.
    for (int i = 0; i < 4; ++i) {
        SetMove(*c.base[i], MoveX(*c.base[i]), MoveY(*c.base[i]), false);
        SetMove(*c.main[i], MoveX(*c.main[i]), true, true);
    }
}

void KeelFromStations(const HullHandles& h, const int* freeboard, double sternAngle)
{
    for (int i = 0; i < 4; ++i)
        h.keel[i].point.x = h.deck[i]->point.x;
    // With a stern deck x of 900000, a tangent of 0.5, a freeboard of 40000 and a keel z of
    // -30000, the stern keel lands at 900000 + 0.5 * 10000 = 905000.
    h.keel[4].point.x =
        modelunits::truncate(h.deck[4]->point.x + std::tan(sternAngle) * (freeboard[4] + h.keel[4].point.z));
}

void CoachArraysFromPoints(const CoachHandles& c, int* heights, int* widths, int* ridges)
{
    for (int i = 0; i < 4; ++i) {
        heights[i] = HeightAbove(c.main[i]->point.z, c.base[i]->point.z);
        widths[i] = c.main[i]->point.y;
        ridges[i] = HeightAbove(c.ridge[i]->point.z, c.base[i]->point.z);
    }
}

void CoachPointsFromArrays(const CoachHandles& c, const int* heights, const int* widths, const int* ridges)
{
    for (int i = 0; i < 4; ++i) {
        // Heights count from the base point, so base z must be final before this runs: base z
        // 45000 and ridge height 15000 give 60000.
        c.ridge[i]->point.z = AtHeight(c.base[i]->point.z, ridges[i]);
        c.main[i]->point.z = AtHeight(c.base[i]->point.z, heights[i]);
        c.main[i]->point.y = widths[i];
    }
}

} // namespace boatpoints
