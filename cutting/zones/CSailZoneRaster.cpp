// Raster pictures handed down the zone tree to the leaves whose region they cover.
#include "cutting/zones/CSailZone.h"

// An inner zone keeps no picture of its own: only a leaf whose boundary box overlaps the picture's
// in x and z stores it and passes it to its contents.
void CSailZone::DrawDetailRasterImage(PanelRasterImage3dData& image)
{
    if (!m_zones.empty()) {
        for (CSailZone* zone : m_zones)
            zone->DrawDetailRasterImage(image);
        return;
    }
    if (!CalculateBoundaryBounds().BoxOverlapXZ(image.GetBounds()))
        return;
    m_rasterImages.push_back(image);
    m_contents.DrawDetailRasterImage(image);
}

BoundingBox3i CSailZone::CalculateBoundaryBounds()
{
    // Must come before the box is built, since the four edge lists are read straight after it.
    UpdateBoundary();
    BoundingBox3i box(m_topEdge.data(), static_cast<int>(m_topEdge.size()));
    for (const std::vector<Point3i>* edge : {&m_bottomEdge, &m_rightEdge, &m_leftEdge})
        box.ExpandTo(edge->data(), static_cast<int>(edge->size()));
    return box;
}
