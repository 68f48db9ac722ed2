// The picture's grid laid onto one developed panel.
#include "sail/details/PanelRasterImage3dData.h"

#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "sail/details/PanelRasterImage.h"
#include "sail/detail/PictureGrid.h"

#include <memory>

namespace {

// Grid points this close to the panel's box still count as near it.
constexpr int kBoxReach = 100;
// A mapped point nearer the cut outline than this is left for growth to fill, so that
// the picture's edge follows the grid's own spacing rather than the triangles' seams.
constexpr double kOutlineClearance = 100.0;

} // namespace

PanelRasterImage* PanelRasterImage3dData::FlattenGridToPanel(Panel2d* panel) const
{
    if (panel == nullptr || m_grid.empty())
        return nullptr;
    int n = 0;
    Point3i* pts = panel->GetPoints3d(n);
    if (pts == nullptr || n < 1)
        return nullptr;
    BoundingBox3i box(pts, n);
    box.min = box.min - Point3i(kBoxReach, kBoxReach, kBoxReach);
    box.max = box.max + Point3i(kBoxReach, kBoxReach, kBoxReach);
    if (m_bounds.max.x < box.min.x || m_bounds.min.x > box.max.x || m_bounds.max.y < box.min.y ||
        m_bounds.min.y > box.max.y || m_bounds.max.z < box.min.z || m_bounds.min.z > box.max.z)
        return nullptr;

    std::vector<Point2d> perimeter = panel->GetCutPerimeterUnFlipped(false, -1);
    std::unique_ptr<PanelRasterImage> image;
    for (int y = 0; y < m_dimY; ++y) {
        for (int x = 0; x < m_dimX; ++x) {
            const Point3i& p = m_grid[static_cast<size_t>(y + x * m_dimY)];
            if (p.x == picturegrid::kMissing)
                continue;
            if (p.x > box.max.x)
                break;
            if (p.x < box.min.x || p.z < box.min.z || p.z > box.max.z)
                continue;
            Point2d flat;
            if (!panel->find2d_from_3d_triangle_fast(p, flat))
                continue;
            if (!image)
                image = std::make_unique<PanelRasterImage>(m_dimX, m_dimY, m_textureExtent, m_filePath);
            Point2d nearest = flat;
            if (!perimeter.empty())
                GeomUtil::FindClosestPointOnPolyLine(perimeter.data(), static_cast<int>(perimeter.size()), flat,
                                                     nearest, true);
            if ((flat - nearest).norm() >= kOutlineClearance)
                image->SetValidPoint(x, y, flat);
        }
    }
    if (!image)
        return nullptr;
    image->ExpandGridCoverageNew(panel);
    image->BuildValidIndices();
    return image.release();
}
