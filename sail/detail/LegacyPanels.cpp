// The older cross-cut layout's panels as the sail's details are laid into them.
#include "sail/detail/LegacyPanels.h"

#include "cutting/CrossPanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"

#include <algorithm>
#include <cmath>

namespace legacypanels {

double Inches(double length)
{
    return modelunits::roundHalfUp(length) / 100000.0 * Panel2d::meter2inch;
}

bool ReadEdges(CrossPanel2d& panel, size_t n, StripEdges& e)
{
    int m = 0;
    e.bottom3d = newarray::Take(panel.Get3dBottomPoints(m), m);
    e.top3d = newarray::Take(panel.Get3dTopPoints(m), m);
    e.bottom2d = newarray::Take(panel.Get2dBottomPoints(m), m);
    e.top2d = newarray::Take(panel.Get2dTopPoints(m), m);
    return e.bottom3d.size() == n && e.bottom2d.size() == n && e.top2d.size() == n;
}

Point2d Upward(const StripEdges& e, size_t i)
{
    const Point2d up = e.top2d[i] - e.bottom2d[i];
    const double len = up.norm();
    return len > 0.0 ? up * (1.0 / len) : up;
}

Point2d MapPoint(const StripEdges& e, size_t i, const Point3i& p)
{
    return e.bottom2d[i] + Upward(e, i) * Inches((Point3d(p) - Point3d(e.bottom3d[i])).norm());
}

bool MapLine(CrossPanel2d& panel, const std::vector<Point3i>& line, std::vector<Point2d>& flat)
{
    StripEdges e;
    if (!ReadEdges(panel, line.size(), e))
        return false;
    flat.clear();
    for (size_t i = 0; i < line.size(); ++i)
        flat.push_back(MapPoint(e, i, line[i]));
    return true;
}

CrossPanel2d* SpanningPanel(CrossPanel2d** panels, int count, bool left, int z)
{
    for (int i = 0; panels != nullptr && i < count; ++i) {
        if (panels[i] == nullptr)
            continue;
        int n = 0;
        const std::vector<Point3i> edge = newarray::Take(left ? panels[i]->GetLeft3d(n) : panels[i]->GetRight3d(n), n);
        if (!edge.empty() && std::min(edge.front().z, edge.back().z) <= z &&
            z <= std::max(edge.front().z, edge.back().z))
            return panels[i];
    }
    return nullptr;
}

} // namespace legacypanels
