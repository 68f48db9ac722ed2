// Developed panels of the older cross-cut layout for the tests of the details marked
// into them: a strip between a bottom and a top edge given on the sail, point for
// point, its left and right edges the straight lines between their ends.
#pragma once

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"

#include <cmath>
#include <memory>
#include <vector>

namespace oldlayout {

inline std::unique_ptr<CrossPanel2d> Panel(SailSurface& surface, const std::vector<Point3i>& bottom,
                                           const std::vector<Point3i>& top)
{
    std::vector<Point3i> nodes = bottom;
    nodes.insert(nodes.end(), top.begin(), top.end());
    const int nb = static_cast<int>(bottom.size());
    std::vector<Point3i> tris;
    for (int k = 0; k + 1 < nb; ++k) {
        tris.emplace_back(k, k + 1, nb + k);
        tris.emplace_back(k + 1, nb + k + 1, nb + k);
    }
    int n = 0;
    int m = 0;
    Point3i* points = newarray::Copy(nodes, n);
    Point3i* triangles = newarray::Copy(tris, m);
    auto panel = std::make_unique<CrossPanel2d>(points, n, triangles, m);
    std::vector<Point3i> left = {bottom.front(), top.front()};
    std::vector<Point3i> right = {bottom.back(), top.back()};
    panel->SetLeftPoints(left.data(), 2);
    panel->SetRightPoints(right.data(), 2);
    panel->DevelopPanel(true, surface, false, false);
    return panel;
}

// The older layout lays its panels out in inches: the developed strip scaled to them
// (the side edges stay as developed).
inline void InInches(CrossPanel2d& panel)
{
    int n = 0;
    Point2d* strip = panel.GetPoints2d(n);
    for (int i = 0; i < n; ++i)
        strip[i] = strip[i] * (Panel2d::meter2inch / 100000.0);
}

// The line moved up by dz and put back onto the surface, point for point.
inline std::vector<Point3i> Shifted(SailSurface& surface, const std::vector<Point3i>& line, int dz)
{
    std::vector<Point3i> out;
    for (Point3i p : line) {
        p.z += dz;
        surface.GetOffset(p);
        out.push_back(p);
    }
    return out;
}

// The marks of half-inch arms that the panel holds: each is two detail lines.
inline int Crosses(CrossPanel2d& panel)
{
    int arms = 0;
    for (int i = 0; i < panel.GetNumExtraLines(); ++i) {
        int n = 0;
        std::unique_ptr<Point2d[]> pts(panel.GetExtraLine(i, n));
        if (n == 2 && std::abs((pts[1] - pts[0]).norm() - 0.5) < 1e-9)
            ++arms;
    }
    return arms / 2;
}

} // namespace oldlayout
