// A strip of the cross panel's convention on a square test surface of the sail (flat,
// or with a belly), with vertical side edges: the fixture of the cross panel tests.
#pragma once

#include "cutting/ImagePanel2d.h"

#include "geometry/NewArray.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"

#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace panelstrip {

constexpr int kSide = 300000; // 3 m square sail surface
constexpr int kBottom = 50000;
constexpr int kTop = 150000;
constexpr int kLeft = 60000;
constexpr int kStep = 40000;

// The strip of the panel convention between two edges on the sail.
template <class Panel = ImagePanel2d>
std::unique_ptr<Panel> MakeStrip(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
{
    std::vector<Point3i> nodes = bottom;
    nodes.insert(nodes.end(), top.begin(), top.end());
    const int nb = static_cast<int>(bottom.size());
    const int nt = static_cast<int>(top.size());
    std::vector<Point3i> tris;
    for (int k = 0; k + 1 < nb; ++k) {
        tris.emplace_back(k, k + 1, nb + k);
        if (nb + k + 1 < nb + nt)
            tris.emplace_back(k + 1, nb + k + 1, nb + k);
    }
    if (nt > nb)
        tris.emplace_back(nb - 1, nb + nt - 1, nb + nt - 2);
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
    // Edges of n points along x at the two heights, and vertical side edges of 5.
    template <class Panel = ImagePanel2d>
    std::unique_ptr<Panel> Strip(int n, bool spin = false, bool gaff = false)
    {
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        for (int i = 0; i < n; ++i) {
            bottom.push_back(OnSurface(kLeft + i * kStep, kBottom));
            top.push_back(OnSurface(kLeft + i * kStep, kTop));
        }
        std::unique_ptr<Panel> panel = MakeStrip<Panel>(bottom, top);
        std::vector<Point3i> left;
        std::vector<Point3i> right;
        for (int k = 0; k < 5; ++k) {
            const int z = kBottom + (kTop - kBottom) * k / 4;
            left.push_back(OnSurface(kLeft, z));
            right.push_back(OnSurface(kLeft + (n - 1) * kStep, z));
        }
        panel->SetLeftPoints(left.data(), 5);
        panel->SetRightPoints(right.data(), 5);
        panel->DevelopPanel(true, *surface, spin, gaff);
        return panel;
    }
};

} // namespace panelstrip
