// The 10 m benchmark sail (raked luff, leech falling in, a 12 cm belly) cut into
// bands of a fore and an aft patch, shared by the surface benches.
#pragma once

#include "geometry/CubicBezierPatch.h"

#include <memory>

namespace benchsail {

constexpr double kSail = 1000000.0; // 10 m in model units

inline Point3d BellyPoint(double u, double v)
{
    const double z = kSail * v;
    const double luff = 0.1 * z;
    const double leech = kSail - 0.3 * z;
    const double depth = 12000.0 * 4.0 * u * (1.0 - u) * (1.0 - 0.5 * v);
    return Point3d(luff + (leech - luff) * u, depth, z);
}

// Any patch-list surface (the plain one or the sail surface) built on that sail.
template <class Surface>
std::unique_ptr<Surface> BellySail(int bands)
{
    auto surface = std::make_unique<Surface>();
    for (int k = 0; k < bands; ++k) {
        const double v0 = static_cast<double>(k) / bands, v1 = static_cast<double>(k + 1) / bands;
        for (double u0 : {0.0, 0.5}) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = BellyPoint(u0 + 0.5 * j / 3.0, v0 + (v1 - v0) * i / 3.0);
            surface->AddPatch(new CubicBezierPatch(net));
        }
    }
    surface->RebuildSurfaceTangents(false);
    return surface;
}

} // namespace benchsail
