// A picture's grid of points on the sail, with its file and the part of its texture it
// fills, as the cutting pattern takes it to print or cut the picture on the developed
// panels it falls on.
#pragma once

#include "geometry/BoundingBox3i.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <vector>

class Panel2d;
class PanelRasterImage;

class PanelRasterImage3dData {
public:
    // Copies dimX x dimY points, x-major (point (x, y) at y + x * dimY, as the
    // picture's node (row y, column x) lies); a point whose x is 2147483647 has no place
    // on the sail and is kept as it is. A null grid or a size below 1 copies nothing.
    PanelRasterImage3dData(const Point3i* grid, int dimX, int dimY, Point2d textureExtent, CString filePath);

    CString GetFilePath() const { return m_filePath; }
    const std::vector<Point3i>& GetGrid() const { return m_grid; }
    int GetDimX() const { return m_dimX; }
    int GetDimY() const { return m_dimY; }
    // The box of the points that have a place on the sail; all zero when none has.
    const BoundingBox3i& GetBounds() const { return m_bounds; }
    // The fraction of the texture's width and height that the picture fills.
    Point2d GetTextureExtent() const { return m_textureExtent; }

    // The grid laid onto one developed panel, grown to the panel's outline; a new image
    // (the caller's), or null when the grid misses the panel or no point maps into it.
    PanelRasterImage* FlattenGridToPanel(Panel2d* panel) const;

private:
    CString m_filePath;
    std::vector<Point3i> m_grid;
    int m_dimX = 0;
    int m_dimY = 0;
    BoundingBox3i m_bounds;
    Point2d m_textureExtent;
};
