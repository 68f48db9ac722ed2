// The picture's grid as the developed panels take it: its points and their box.
#include "sail/details/PanelRasterImage3dData.h"

#include "sail/detail/PictureGrid.h"

namespace {

// Only x is read: a grid point nothing placed has every coordinate at the marker.
bool HasPlace(const Point3i& p)
{
    return p.x != picturegrid::kMissing;
}

} // namespace

PanelRasterImage3dData::PanelRasterImage3dData(const Point3i* grid, int dimX, int dimY, Point2d textureExtent,
                                               CString filePath)
    : m_filePath(filePath), m_textureExtent(textureExtent)
{
    if (grid == nullptr || dimX < 1 || dimY < 1)
        return;
    m_dimX = dimX;
    m_dimY = dimY;
    m_grid.assign(grid, grid + static_cast<size_t>(dimX) * static_cast<size_t>(dimY));
    bool first = true;
    for (const Point3i& p : m_grid) {
        if (!HasPlace(p))
            continue;
        if (first)
            m_bounds.min = m_bounds.max = p;
        else
            m_bounds.ExpandTo(p);
        first = false;
    }
}
