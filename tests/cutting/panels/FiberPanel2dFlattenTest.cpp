// Paths on the sail flattened into pieces on a developed fibre panel: whole when they
// stay on it, cut where they leave it, with their ends carried to the cut lines when
// asked, and smoothed.
#include "cutting/panels/FiberPanel2d.h"

#include "FibreStripFixture.h"

#include "geometry/GeomUtil.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripfixture;

namespace {

struct FibreFlatten : FibreStrip {
    std::vector<Point3d> Path(std::vector<std::pair<int, int>> xz)
    {
        std::vector<Point3d> out;
        for (auto [x, z] : xz)
            out.push_back(Point3d(OnSurface(x, z)));
        return out;
    }
    Point2d Mapped(Point3d p)
    {
        Point2d out;
        Point3i tri;
        EXPECT_TRUE(panel->find2d_from_3d_triangle(Point3i(p), out, tri));
        return out;
    }
    void Flatten(const std::vector<Point3d>& path) { panel->flatten_path(path.data(), static_cast<int>(path.size())); }
    double DistanceToCut(Point2d p, int edge)
    {
        int n = 0;
        Point2d* line = panel->GetCutPoints(edge, n);
        Point2d on;
        GeomUtil::FindClosestPointOnPolyLine(line, n, p, on, true);
        return (on - p).norm();
    }
};

} // namespace

TEST_F(FibreFlatten, PathOnThePanelGivesOnePieceWithItsEndsMappedDirectly)
{
    const std::vector<Point3d> path = Path({{91000, 70000}, {97000, 90000}, {103000, 110000}, {109000, 130000}});
    Flatten(path);
    ASSERT_EQ(panel->GetPieces().size(), 1u);
    const auto& piece = *panel->GetPieces()[0];
    EXPECT_FALSE(piece.continued);
    ASSERT_EQ(piece.points.size(), 4u);
    EXPECT_TRUE(testsupport::Near(piece.points.front(), Mapped(path.front()), 1.0));
    EXPECT_TRUE(testsupport::Near(piece.points.back(), Mapped(path.back()), 1.0));

    // With the projected check the ends run on along the path to the bottom and top
    // cut lines.
    Fresh();
    panel->SetProjectedCheck();
    Flatten(path);
    ASSERT_EQ(panel->GetPieces().size(), 1u);
    const auto& carried = *panel->GetPieces()[0];
    EXPECT_NEAR(DistanceToCut(carried.points.front(), 0), 0.0, 1.0);
    EXPECT_NEAR(DistanceToCut(carried.points.back(), 2), 0.0, 1.0);
}

TEST_F(FibreFlatten, PathThatLeavesAndComesBackGivesAContinuedPiece)
{
    // Up through the top and back down again: the second piece turns back, so it
    // stays apart.
    Flatten(Path({{80000, 90000}, {85000, 120000}, {90000, 170000}, {100000, 190000}, {110000, 170000},
                  {115000, 120000}, {120000, 90000}}));
    ASSERT_EQ(panel->GetPieces().size(), 2u);
    EXPECT_FALSE(panel->GetPieces()[0]->continued);
    EXPECT_TRUE(panel->GetPieces()[1]->continued);
    EXPECT_NEAR(DistanceToCut(panel->GetPieces()[0]->points.back(), 2), 0.0, 1.0);
    EXPECT_NEAR(DistanceToCut(panel->GetPieces()[1]->points.front(), 2), 0.0, 1.0);
}

TEST_F(FibreFlatten, LonePointOffThePanelIsLeftOutAndThePieceGoesOn)
{
    // The point above the head gives way to where the path crossed the top cut line
    // (smoothed, as every inner point is).
    Flatten(Path({{80000, 70000}, {100000, 90000}, {100000, 200000}, {110000, 110000}, {120000, 130000}}));
    ASSERT_EQ(panel->GetPieces().size(), 1u);
    const std::vector<Point2d>& points = panel->GetPieces()[0]->points;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(testsupport::Near(points.back(), Mapped(Point3d(OnSurface(120000, 130000))), 1.0));
}

TEST_F(FibreFlatten, ShortOrMissingPathsGiveNoPiece)
{
    // Two points 3 mm apart, a path beside the panel, no points.
    Flatten(Path({{100000, 100000}, {100300, 100000}}));
    Flatten(Path({{200000, 70000}, {220000, 130000}}));
    panel->flatten_path(nullptr, 3);
    EXPECT_TRUE(panel->GetPieces().empty());
}

TEST(FibreSmoothing, InteriorPointsAverageWithTheirNeighboursAndTheEndsStay)
{
    std::vector<Point2d> zigzag = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    Fibre::smooth_path(zigzag);
    const std::vector<Point2d> expected = {{0, 0}, {10, 5}, {20, 5}, {30, 10}};
    EXPECT_TRUE(testsupport::SamePath(zigzag, expected, 1e-9));
}
