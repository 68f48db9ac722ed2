// Patch-list surfaces for the surface and geodesic tests: a sail-like outline (straight
// luff and leech, flat foot and head) cut into bands of a fore and an aft patch, with
// the depth given as a function of the position across and up the sail.
#pragma once

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/CubicBezierSurface.h"

#include "support/Points.h"

#include <cmath>
#include <functional>

namespace surfacetest {

struct Outline {
    double width = 300000.0; // foot length, model units
    double height = 300000.0;
    double luffRake = 0.0; // luff x grows by luffRake per unit of height
    double leechRake = 0.0; // leech x shrinks by leechRake per unit of height
    double shift = 0.0; // the whole outline moved along x
    double lift = 0.0; // and along z
};

// Depth y at (u across from the luff, v up from the foot), both in [0, 1].
using Depth = std::function<double(double u, double v)>;

inline Point3d Position(const Outline& o, const Depth& depth, double u, double v)
{
    const double z = o.height * v;
    const double luff = o.luffRake * z;
    const double leech = o.width - o.leechRake * z;
    return Point3d(o.shift + luff + (leech - luff) * u, depth(u, v), o.lift + z);
}

// The patch over [u0, u1] x [v0, v1]; the outline map is bilinear, so its x and z are
// exact and neighbouring patches share their edges point for point.
inline CubicBezierPatch* MakePatch(const Outline& o, const Depth& depth, double u0, double u1, double v0, double v1)
{
    Point3d net[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net[4 * i + j] = Position(o, depth, u0 + (u1 - u0) * j / 3.0, v0 + (v1 - v0) * i / 3.0);
    return new CubicBezierPatch(net);
}

// Bands from the foot up, fore patch (u in [0, 0.5]) before aft patch.
inline void Build(CubicBezierSurface& surface, int bands, const Outline& o, const Depth& depth)
{
    for (int k = 0; k < bands; ++k) {
        const double v0 = static_cast<double>(k) / bands;
        const double v1 = static_cast<double>(k + 1) / bands;
        surface.AddPatch(MakePatch(o, depth, 0.0, 0.5, v0, v1));
        surface.AddPatch(MakePatch(o, depth, 0.5, 1.0, v0, v1));
    }
}

// The sail's own surface, emptied, on a sail without design sections: a clean sail
// whose patches (and edge chains) the test places itself. A sail without sections
// builds nothing, so the placed patches stay through later changes.
template <class Sail>
auto& PlacedSurface(Sail& sail)
{
    sail.DeleteSections();
    auto& surface = sail.GetSurface(0.0);
    surface.Clear();
    return surface;
}

inline Depth Flat(double y)
{
    return [y](double, double) { return y; };
}

// The flat rectangle width x height in the plane y = 0 from (shift, 0, lift), in two
// bands: a built sail's layout for the sail's own tests.
inline void BuildFlat(CubicBezierSurface& surface, double width, double height, double shift = 0.0, double lift = 0.0)
{
    Outline o;
    o.width = width;
    o.height = height;
    o.shift = shift;
    o.lift = lift;
    Build(surface, 2, o, Flat(0.0));
}

// A sail-like belly: deepest mid-chord, halving towards the head.
inline Depth Belly(double maxDepth)
{
    return [maxDepth](double u, double v) { return maxDepth * 4.0 * u * (1.0 - u) * (1.0 - 0.5 * v); };
}

inline CubicBezierPatch* PatchAt(CubicBezierSurface& surface, int index)
{
    auto it = surface.rbegin();
    int count = 0;
    for (auto c = surface.rbegin(); c != surface.rend(); ++c)
        ++count;
    for (int i = count - 1; i > index; --i)
        ++it;
    return *it;
}

inline int PatchCount(CubicBezierSurface& surface)
{
    int count = 0;
    for (auto c = surface.rbegin(); c != surface.rend(); ++c)
        ++count;
    return count;
}

} // namespace surfacetest
