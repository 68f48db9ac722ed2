// The window piece: its standard position, seam allowances, the test against a
// developed panel and the ply piece it is re-cut to inside one.
#include "patches/SailWindowPanel.h"

#include "cutting/FlatCrossPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using testsupport::SamePath;

namespace {

using Line = std::vector<Point2d>;
using Pts = std::vector<Point3i>;

// A window of the flat edges given (no sail points).
SailWindowPanel Flat(std::vector<Line> edges)
{
    SailWindowPanel window;
    for (Line& e : edges) {
        Pts none;
        window.AddEdge(e, none);
    }
    return window;
}

std::vector<Line> Developed(const SailWindowPanel& window)
{
    std::vector<Line> out;
    for (const SailWindowPanelEdge& e : window.GetEdges())
        out.push_back(e.points2d);
    return out;
}

// The square window 1000 on a side, run counter-clockwise.
SailWindowPanel Square()
{
    return Flat({{{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 1000}}, {{1000, 1000}, {0, 1000}}, {{0, 1000}, {0, 0}}});
}

TEST(SailWindowPanelPosition, AlignmentLaysTheFirstEdgeFromTheOriginAlongX)
{
    SailWindowPanel window = Flat({{{100, 100}, {100, 300}}, {{100, 300}, {0, 200}}, {{0, 200}, {100, 100}}});
    window.DoAlignment();
    const std::vector<Line> edges = Developed(window);
    EXPECT_TRUE(SamePath(edges[0], Line{{0, 0}, {200, 0}}, 1e-9));
    EXPECT_TRUE(SamePath(edges[1], Line{{200, 0}, {100, 100}}, 1e-9));

    // Not a valid window: nothing moves.
    for (std::vector<Line> invalid : {std::vector<Line>{{{100, 100}, {100, 300}}, {{100, 300}, {0, 200}}},
                                      std::vector<Line>{{{100, 100}, {100, 300}}, {{100, 300}}, {{0, 200}, {100, 100}}}}) {
        SailWindowPanel w = Flat(invalid);
        w.DoAlignment();
        EXPECT_EQ(Developed(w), invalid);
    }
}

TEST(SailWindowPanelOutline, PerimeterSharesCornersAndTheSimpleFormKeepsThem)
{
    SailWindowPanel window = Flat({{{0, 0}, {500, -10}, {1000, 0}}, {{1000, 0}, {1000, 1000}}, {{1000, 1000}, {0, 0}}});
    EXPECT_EQ(window.GetPerimeter2d(), (Line{{0, 0}, {500, -10}, {1000, 0}, {1000, 1000}, {0, 0}}));
    EXPECT_EQ(window.GetSimplePerimeter2d(), (Line{{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}}));
    EXPECT_TRUE(SamePath(std::vector<Point2d>{window.GetCentroid()}, Line{{2000.0 / 3, 1000.0 / 3}}, 1e-9));
}

TEST(SailWindowPanelSeams, EachEdgeMovesOutByItsWidthAndTheCornersClose)
{
    SailWindowPanel same = Square();
    same.BuildSeams(0);
    EXPECT_EQ(Developed(same), Developed(Square()));

    SailWindowPanel window = Square();
    window.BuildSeams(100);
    const std::vector<SailWindowPanelEdge>& edges = window.GetEdges();
    EXPECT_EQ(edges[0].points2dSecond, (Line{{0, 0}, {1000, 0}}));
    // The corner polygon is the square grown by the width on every side.
    const Line corners = {{-100, -100}, {1100, -100}, {1100, 1100}, {-100, 1100}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SamePath(Line{edges[i].points2d.front()}, Line{corners[i]}, 1e-6));
        EXPECT_TRUE(SamePath(Line{edges[i].points2d.back()}, Line{corners[(i + 1) % 4]}, 1e-6));
    }
}

// ---- Against the flat cross panel: x 50000 .. 80000 between heights 20000 and 40000
// ---- on the sail, laid flat at (x - 50000, z - 20000).

// A window whose edges run on the sail through the given corners (each side in steps
// of 5000), laid flat somewhere else: at (x - 40000, z).
SailWindowPanel OnSail(const Pts& corners)
{
    SailWindowPanel window;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point3i a = corners[i];
        const Point3i b = corners[(i + 1) % corners.size()];
        const int steps = std::max(1, std::max(std::abs(b.x - a.x), std::abs(b.z - a.z)) / 5000);
        Pts sail;
        Line flat;
        for (int k = 0; k <= steps; ++k) {
            const Point3i p = a + (b - a) * k / steps;
            sail.push_back(p);
            flat.emplace_back(p.x - 40000.0, p.z);
        }
        window.AddEdge(flat, sail);
    }
    return window;
}

TEST(SailWindowPanelPly, ACandidateCrossesBothSidesOfThePanel)
{
    auto panel = flatcrosspanel::Flat();
    // Across the top only, then across top and bottom.
    SailWindowPanel top = OnSail({{55000, 0, 35000}, {65000, 0, 35000}, {65000, 0, 45000}, {55000, 0, 45000}});
    EXPECT_FALSE(top.PlyIntersectionTest(*panel));
    SailWindowPanel across = OnSail({{55000, 0, 15000}, {65000, 0, 15000}, {65000, 0, 45000}, {55000, 0, 45000}});
    EXPECT_TRUE(across.PlyIntersectionTest(*panel));

    // A radial panel's two edge runs serve as its sides.
    RadialPanel2d radial;
    Pts left = {{58000, 0, 10000}, {58000, 0, 50000}};
    Pts right = {{62000, 0, 10000}, {62000, 0, 50000}};
    radial.SetLeftPoints(left.data(), 2);
    EXPECT_FALSE(across.PlyIntersectionTest(radial));
    radial.SetRightPoints(right.data(), 2);
    EXPECT_TRUE(across.PlyIntersectionTest(radial));
    SailWindowPanel leftOnly = OnSail({{55000, 0, 15000}, {60000, 0, 15000}, {60000, 0, 45000}, {55000, 0, 45000}});
    EXPECT_FALSE(leftOnly.PlyIntersectionTest(radial));
}

TEST(SailWindowPanelPly, RecutsTheWindowAsThePieceOfThePanelItCovers)
{
    auto panel = flatcrosspanel::Flat();
    SailWindowPanel window = OnSail({{55000, 0, 15000}, {65000, 0, 15000}, {65000, 0, 45000}, {55000, 0, 45000}});
    ASSERT_TRUE(window.BuildPlyPanel(panel.get(), 120));
    // The corners of the window as it lies on the panel.
    EXPECT_TRUE(SamePath(window.GetReferencePerimeter2d(),
                         Line{{5000, -5000}, {15000, -5000}, {15000, 25000}, {5000, 25000}, {5000, -5000}}, 1e-6));
    // The panel's bottom, the window's right side, the panel's top (turned to follow)
    // and the window's left side, chained.
    const std::vector<SailWindowPanelEdge>& edges = window.GetEdges();
    ASSERT_EQ(edges.size(), 4u);
    const int cutIndex[] = {0, -1, 2, -1};
    const Line ends[] = {{{5000, 0}, {15000, 0}}, {{15000, 0}, {15000, 20000}}, {{15000, 20000}, {5000, 20000}},
                         {{5000, 20000}, {5000, 0}}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(edges[i].panelEdge, cutIndex[i]);
        EXPECT_TRUE(SamePath(Line{edges[i].points2d.front(), edges[i].points2d.back()}, ends[i], 1e-6));
        EXPECT_TRUE(edges[i].points3d.empty());
        if (cutIndex[i] < 0) {
            EXPECT_EQ(edges[i].seamWidth, 120);
        }
    }
}

TEST(SailWindowPanelPly, AWindowOffThePanelIsNoPiece)
{
    auto panel = flatcrosspanel::Flat();
    SailWindowPanel window = OnSail({{95000, 0, 15000}, {99000, 0, 15000}, {99000, 0, 45000}, {95000, 0, 45000}});
    const std::vector<Line> before = Developed(window);
    EXPECT_FALSE(window.BuildPlyPanel(panel.get(), 120));
    EXPECT_EQ(Developed(window), before);
}

} // namespace
