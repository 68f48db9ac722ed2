// A strip of the cross panel's convention on a square test surface of the sail (flat,
// or with a belly), with vertical side edges: the fixture of the cross panel tests.
#pragma once

#include "cutting/panels/ImagePanel2d.h"

#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace stripfixture {

constexpr int kSide = 300000; // 3 m square sail surface
constexpr int kStripBottom = 50000;
constexpr int kStripTop = 150000;
constexpr int kStripLeft = 60000;
constexpr int kStep = 40000;
// The side runs of the radial panels laid on the strip's surface.
constexpr int kLeftX = 60000;
constexpr int kRightX = 140000;

// A copy of one of the panel's own lines (cut, seam or pre-seam line of an edge).
inline std::vector<Point2d> Own(CrossPanel2d& panel, Point2d* (CrossPanel2d::*get)(int, int&), int edge)
{
    int n = 0;
    const Point2d* line = (panel.*get)(edge, n);
    return line == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(line, line + n);
}

// The strip of the panel convention between two edges on the sail.
template <class Panel = ImagePanel2d>
std::unique_ptr<Panel> MakeStrip(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
{
    std::vector<Point3i> nodes = bottom;
    nodes.insert(nodes.end(), top.begin(), top.end());
    const std::vector<Point3i> tris =
        CrossPanel2d::StripTriangles(static_cast<int>(bottom.size()), static_cast<int>(top.size()));
    int n = 0;
    int m = 0;
    Point3i* points = newarray::Copy(nodes, n);
    Point3i* triangles = newarray::Copy(tris, m);
    return std::make_unique<Panel>(points, n, triangles, m);
}

// A sail whose own surface is the test's: flat, or with a belly of that depth.
struct PanelSurface : ::testing::Test {
    CBasicSail sail;
    SailSurface* surface = nullptr;
    void Build(double depth)
    {
        sail.SetLuffLength(kSide, false);
        sail.SetFootLength(kSide, false, false);
        surface = &surfacetest::PlacedSurface(sail);
        surfacetest::Outline o;
        o.width = kSide;
        o.height = kSide;
        surfacetest::Build(*surface, 2, o, depth == 0.0 ? surfacetest::Flat(0.0) : surfacetest::Belly(depth));
    }
    Point3i OnSurface(int x, int z)
    {
        Point3i p(x, 0, z);
        surface->GetOffset(p);
        return p;
    }
    // Edges of n points along x at the two heights, and vertical side edges of 5 whose
    // inner points stand bow off the surface across it.
    template <class Panel = ImagePanel2d>
    std::unique_ptr<Panel> Strip(int n, bool spin = false, bool gaff = false, int bow = 0)
    {
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        for (int i = 0; i < n; ++i) {
            bottom.push_back(OnSurface(kStripLeft + i * kStep, kStripBottom));
            top.push_back(OnSurface(kStripLeft + i * kStep, kStripTop));
        }
        std::unique_ptr<Panel> panel = MakeStrip<Panel>(bottom, top);
        std::vector<Point3i> left;
        std::vector<Point3i> right;
        for (int k = 0; k < 5; ++k) {
            const int z = kStripBottom + (kStripTop - kStripBottom) * k / 4;
            const Point3i off(0, k == 0 || k == 4 ? 0 : bow, 0);
            left.push_back(OnSurface(kStripLeft, z) + off);
            right.push_back(OnSurface(kStripLeft + (n - 1) * kStep, z) + off);
        }
        panel->SetLeftPoints(left.data(), 5);
        panel->SetRightPoints(right.data(), 5);
        panel->DevelopPanel(true, *surface, spin, gaff);
        return panel;
    }
};

} // namespace stripfixture
