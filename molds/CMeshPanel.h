// One panel of the packaged mold's zone tree, or one patch of a patch zone: a closed
// outline in the mold's x-z plane with a material index and the alignment lines that
// give its fibre direction.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"

#include <vector>

class colourRef;
namespace Gdiplus {
class Graphics;
}

class CMeshPanel {
public:
    explicit CMeshPanel(std::vector<Point2d> outline);

    const std::vector<Point2d>& GetOutline() const { return m_outline; }
    int GetAlignmentType() const { return m_alignmentType; }
    void SetAlignmentType(int type) { m_alignmentType = type; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int material) { m_material = material; }
    const std::vector<Point2d>& GetAlignmentLine1() const { return m_line1; }
    const std::vector<Point2d>& GetAlignmentLine2() const { return m_line2; }
    void SetAlignmentLines(std::vector<Point2d> first, std::vector<Point2d> second);

    // The unit direction (dx, 0, dz) of the alignment lines; (0, 0, 0) when they give
    // no direction.
    Point3d GetAlignmentVec() const;
    void SetAlignmentVec(Point2d d);
    // Strictly inside the outline: a point on it is outside.
    bool Contains(Point2d p) const;

    void DrawGL() const;
    void DrawFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours, Point2i offset, double scale) const;
    void DrawAlignment(Gdiplus::Graphics& g, double scale, Point2i offset) const;

private:
    std::vector<Point2d> m_outline;
    int m_alignmentType = 0;
    int m_material = 0;
    std::vector<Point2d> m_line1;
    std::vector<Point2d> m_line2;
};
