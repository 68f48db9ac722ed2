// The benchmark lattice sail shared by the aerodynamic benches: cambered, 3 m of chord
// and 10 m high, in the wind the benches sail it in.
#pragma once

#include "analysis/aero/CAeroSailData.h"

#include <vector>

namespace benchaero {

// perRow x rows nodes, `offset` m to windward, at 25 degrees and 8 m/s; the caller
// owns it.
inline CAeroSailData* CamberedSail(int perRow, int rows, double offset)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r) {
        const double z = 0.5 + 10.0 * r / (rows - 1);
        for (int c = 0; c < perRow; ++c) {
            const double t = static_cast<double>(c) / (perRow - 1);
            nodes.emplace_back(offset + 3 * t, 0.3 * t * (1 - t) + offset * 0.2, z);
        }
    }
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindAngle(25);
    sail->SetWindSpeed(8);
    return sail;
}

} // namespace benchaero
