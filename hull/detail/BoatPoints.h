// The hull model's handles: which coordinates the editor may move. The pick point
// carries four flags; the hull model's move flags for x, y and z are its last three.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"
#include "geometry/SelectablePoint3i.h"

namespace boatpoints {

inline bool MoveX(const SelectablePoint3i& p) { return p.flags[1]; }
inline bool MoveY(const SelectablePoint3i& p) { return p.flags[2]; }
inline bool MoveZ(const SelectablePoint3i& p) { return p.flags[3]; }

inline void SetMove(SelectablePoint3i& p, bool x, bool y, bool z)
{
    p.flags[1] = x;
    p.flags[2] = y;
    p.flags[3] = z;
}

// Every coordinate floor(v * factor + 0.5), the integer point's own scaling.
void Scale(SelectablePoint3i& p, double factor);

// Copies the position (when the handle allows it, coordinate by coordinate).
void MoveTo(SelectablePoint3i& p, const Point3i& to);

// The handles of a hull (deck points Bow to Stern, keel points) and of a coach roof
// (base and main points Fwd to Aft), shared by the hull, the coach and the older boat.
struct HullHandles {
    SelectablePoint3i* deck[5];
    SelectablePoint3i* keel;
};
struct CoachHandles {
    SelectablePoint3i* base[4];
    SelectablePoint3i* main[4];
    SelectablePoint3i* ridge[4];
};

// Bow and Stern move in y, FwdB, Bmax and AftB in x and y, the keel points in z.
void ConstrainHull(const HullHandles& h);
// Base points never in z; main points in y and z, their x flag kept; ridges as they are.
void ConstrainCoach(const CoachHandles& c);
// Keel x from the stations, the stern keel raked by the stern angle over the stern
// freeboard plus its (negative) keel z, truncated.
void KeelFromStations(const HullHandles& h, const int* freeboard, double sternAngle);
// A height above a base z, and a z from its base and a height: stored ints both, so
// each is taken wide and saturated into the int range rather than left to wrap.
inline int HeightAbove(int z, int baseZ) { return modelunits::clampToInt(static_cast<long long>(z) - baseZ); }
inline int AtHeight(int baseZ, int height) { return modelunits::clampToInt(static_cast<long long>(baseZ) + height); }
// The keel z of a positive draft depth, as the oldest records store it.
inline int ZAtDepth(int depth) { return HeightAbove(0, depth); }
// The ridge point of a record that stored only the ridge height: at the main point's
// x, on the centre line, at the height above the base.
inline Point3i RidgeAtHeight(const Point3i& main, const Point3i& base, int height)
{
    return Point3i(main.x, 0, AtHeight(base.z, height));
}
// Per station: main z - base z, main y, ridge z - base z.
void CoachArraysFromPoints(const CoachHandles& c, int* heights, int* widths, int* ridges);
// The inverse for what it covers: no x changes.
void CoachPointsFromArrays(const CoachHandles& c, const int* heights, const int* widths, const int* ridges);

} // namespace boatpoints
