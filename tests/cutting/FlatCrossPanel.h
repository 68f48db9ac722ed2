// A cross panel built by hand without a surface: its strip lies on the sail's x-height
// plane (depth 0) and is "developed" by taking (x, height) as the flat point, so every
// mapping has a known answer. The panel's working state is open to the tests.
#pragma once

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "geometry/NewArray.h"

#include <memory>
#include <vector>

namespace flatcrosspanel {

struct OpenPanel : CrossPanel2d {
    using CrossPanel2d::CrossPanel2d;
    using CrossPanel2d::find2d_dir_from_3d_mirrored;
    using CrossPanel2d::find2d_from_3d_triangle_mirrored;
    void SetLine(Point2d** lines, int* counts, int edge, const std::vector<Point2d>& line)
    {
        newarray::ReplaceOrNull(lines[edge], counts[edge], line);
    }
    void SetSeamLine(int edge, const std::vector<Point2d>& line) { SetLine(seamPoints, seamCount, edge, line); }
    void SetPreSeam(int edge, const std::vector<Point2d>& line) { SetLine(preSeamPoints, preSeamCount, edge, line); }
    void SetTab(int kind, const std::vector<Point2d>& line) { SetLine(tabPoints, tabCount, kind, line); }
    void SetFlip(bool on, Point2d origin)
    {
        flipOutput = on;
        flipOrigin = origin;
    }
    void SetSpin(bool on, double angle, Point2d offset)
    {
        spinDevelopment = on;
        alignmentAngle = angle;
        alignmentOffset = offset;
    }
    void SetKnockbackTrimmed(bool on) { knockbackTrimmed = on; }
    // Takes the sub-panel over.
    void AddSubPanel(vertical_panel* piece) { subPanels.push_back(piece); }
    vertical_panel& Piece(int i) { return *subPanels[static_cast<size_t>(i)]; }
    CPanelSeamData& SeamData() { return seamData; }
    bool HasMirrorCaches() const { return mirrorPoints3d != nullptr && mirrorPoints2d != nullptr; }
    const std::vector<PanelRasterImage*>& Images() const { return rasterImages; }
    std::vector<Point2d> Developed() const { return std::vector<Point2d>(points2d, points2d + pointCount); }
};

// The panel's own cut line of an edge, copied.
inline std::vector<Point2d> Cut(CrossPanel2d& panel, int edge)
{
    int n = 0;
    const Point2d* line = panel.GetCutPoints(edge, n);
    return line == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(line, line + n);
}

// A strip of n columns step apart from x0 between heights z0 and z1 (y = 0), developed
// as (x - x0, z - z0), with straight side edges of sides points each; its cut lines are
// the developed edges.
inline std::unique_ptr<OpenPanel> Flat(int n = 4, int step = 10000, int x0 = 50000, int z0 = 20000,
                                       int z1 = 40000, int sides = 3)
{
    std::vector<Point3i> nodes;
    for (int z : {z0, z1})
        for (int i = 0; i < n; ++i)
            nodes.emplace_back(x0 + i * step, 0, z);
    const std::vector<Point3i> tris = CrossPanel2d::StripTriangles(n, n);
    int count = 0;
    int ntris = 0;
    Point3i* points = newarray::Copy(nodes, count);
    Point3i* triangles = newarray::Copy(tris, ntris);
    auto panel = std::make_unique<OpenPanel>(points, count, triangles, ntris);
    std::vector<Point2d> flat;
    for (const Point3i& p : nodes)
        flat.emplace_back(p.x - x0, p.z - z0);
    int m = 0;
    Point2d* developed = newarray::Copy(flat, m);
    panel->Set2DPoints(developed, m);
    std::vector<Point3i> left3;
    std::vector<Point3i> right3;
    std::vector<Point2d> left2;
    std::vector<Point2d> right2;
    for (int k = 0; k < sides; ++k) {
        const int z = z0 + (z1 - z0) * k / (sides - 1);
        left3.emplace_back(x0, 0, z);
        right3.emplace_back(x0 + (n - 1) * step, 0, z);
        left2.emplace_back(0.0, z - z0);
        right2.emplace_back((n - 1) * step, z - z0);
    }
    panel->SetLeftPoints(left3.data(), sides);
    panel->SetRightPoints(right3.data(), sides);
    int nl = 0;
    int nr = 0;
    Point2d* l = newarray::Copy(left2, nl);
    Point2d* r = newarray::Copy(right2, nr);
    panel->Set2dEdgePoints(l, nl, r, nr);
    std::vector<Point2d> bottom(flat.begin(), flat.begin() + n);
    std::vector<Point2d> top(flat.begin() + n, flat.end());
    const std::vector<Point2d> lines[4] = {bottom, left2, top, right2};
    for (int e = 0; e < 4; ++e) {
        int k = 0;
        Point2d* line = newarray::Copy(lines[e], k);
        panel->SetCut(e, line, k);
    }
    return panel;
}

using SubPanel = CrossPanel2d::vertical_panel;

inline void SetEdge(SubPanel& piece, int e, std::vector<Point2d> line)
{
    piece.set_edge(e, line.data(), static_cast<int>(line.size()));
}

// A sub-panel with the four sides of the quadrilateral a (bottom left), b, c, d.
inline SubPanel* Quad(Point2d a, Point2d b, Point2d c, Point2d d)
{
    auto* piece = new SubPanel;
    SetEdge(*piece, 0, {a, b});
    SetEdge(*piece, 1, {a, d});
    SetEdge(*piece, 2, {d, c});
    SetEdge(*piece, 3, {b, c});
    return piece;
}

// The flat panel divided by two vertical seams into three sub-panels 10000 wide.
inline std::unique_ptr<OpenPanel> Divided()
{
    std::unique_ptr<OpenPanel> panel = Flat();
    for (int i = 0; i < 3; ++i) {
        const double x0 = 10000.0 * i;
        const double x1 = x0 + 10000.0;
        panel->AddSubPanel(Quad(Point2d(x0, 0.0), Point2d(x1, 0.0), Point2d(x1, 20000.0), Point2d(x0, 20000.0)));
    }
    return panel;
}

} // namespace flatcrosspanel
