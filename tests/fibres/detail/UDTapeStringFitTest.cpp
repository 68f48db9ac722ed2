// Tow strings cut to the mold and squared up against a panel outline.
#include "fibres/detail/UDTapeStringFit.h"

#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace udtape_string_fit_test {

using namespace udtape_strings;

// An upright string at x from z0 to z1, a point every 5 m... resampled by the fit anyway.
std::vector<Point3d> Upright(double x, double z0, double z1)
{
    std::vector<Point3d> pts;
    for (int i = 0; i <= 10; ++i)
        pts.emplace_back(x, 0.0, z0 + (z1 - z0) * i / 10.0);
    return pts;
}

std::vector<Point3i> Loop(std::initializer_list<Point2i> corners)
{
    std::vector<Point3i> out;
    for (const Point2i& c : corners)
        out.emplace_back(c.x, 0, c.y);
    out.push_back(out.front());
    return out;
}

constexpr double kTow = 5000.0;

TEST(UDTapeStringFitTest, OutlineCrossingsAndCorners)
{
    const std::vector<Point3i> square = Loop({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}});
    Point3d hit;
    ASSERT_TRUE(find_outline_crossing(Point3d(90000, 0, 50000), Point3d(120000, 0, 50000), square, hit));
    EXPECT_NEAR(hit.x, 100000, 1e-9);
    EXPECT_NEAR(hit.z, 50000, 1e-9);
    // Started 100 units behind p: a p just outside still finds the side behind it.
    ASSERT_TRUE(find_outline_crossing(Point3d(100050, 0, 50000), Point3d(120000, 0, 50000), square, hit));
    EXPECT_NEAR(hit.x, 100000, 1e-9);
    EXPECT_FALSE(find_outline_crossing(Point3d(40000, 0, 50000), Point3d(60000, 0, 50000), square, hit));

    // A corner level with the segment's end but 5 % beyond it: found by the plain
    // search, not by the "between" one; a vertex on a straight side is no corner.
    const std::vector<Point3i> beyond = {Point3i(10500, 0, 1000), Point3i(20000, 0, 1000)};
    EXPECT_TRUE(find_outline_corner(Point3d(0, 0, 0), Point3d(10000, 0, 0), 2000, beyond, hit));
    EXPECT_FALSE(find_outline_corner_between(Point3d(0, 0, 0), Point3d(10000, 0, 0), 2000, beyond, hit));
    EXPECT_FALSE(find_outline_corner(Point3d(0, 0, 0), Point3d(10000, 0, 0), 900, beyond, hit));
    const std::vector<Point3i> straight = {Point3i(-50000, 0, 1000), Point3i(5000, 0, 1000), Point3i(50000, 0, 1000)};
    EXPECT_FALSE(find_outline_corner(Point3d(0, 0, 0), Point3d(10000, 0, 0), 2000, straight, hit));
    // A vertex on the segment itself is not taken (distance 0).
    const std::vector<Point3i> on = {Point3i(5000, 0, 0), Point3i(5000, 0, 90000)};
    EXPECT_FALSE(find_outline_corner(Point3d(0, 0, 0), Point3d(10000, 0, 0), 2000, on, hit));
}

TEST(UDTapeStringFitTest, StringsAreCutWhereTheyEnterAndLeaveTheMold)
{
    testsupport::TestMold mold(400000, 900000, 100000);
    std::vector<Point3d> line;
    for (double x = -45000; x <= 500000; x += 50000)
        line.emplace_back(x, 0.0, 100000);
    std::vector<Point3d> out;
    clip_path_to_mold(&mold, line, out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_NEAR(out.front().x, 0, 1);
    EXPECT_NEAR(out.back().x, mold.LeechX(100000), 1);
    // The first point on the mold follows the crossing.
    EXPECT_EQ(out[1].x, 5000);
}

// A cambered mold whose outline is crossed as a measured polyline is: at a chord's
// depth, 57 units off the surface, and at the leech 2 units beyond the surface's edge.
class ChordOutlineMold : public testsupport::TestMold {
public:
    ChordOutlineMold() : TestMold(400000, 900000, 100000, 30000) {}
    bool EdgeIntersectPlane(Point3d& a, Point3d& b) override
    {
        if (!TestMold::EdgeIntersectPlane(a, b))
            return false;
        if (b.x > 0.0)
            b.x += 2.0;
        b.y = 57.0;
        return true;
    }
};

TEST(UDTapeStringFitTest, StringEndsAreTakenOntoTheSurface)
{
    ChordOutlineMold mold;
    std::vector<Point3d> line;
    for (double x = -45000; x <= 500000; x += 50000)
        line.emplace_back(x, 0.0, 90000);
    std::vector<Point3d> out;
    clip_path_to_mold(&mold, line, out);
    ASSERT_GE(out.size(), 3u);
    const double leech = mold.LeechX(90000);
    for (const Point3d& end : {out.front(), out.back()}) {
        EXPECT_TRUE(mold.Inside(end.x, end.z)) << end.x;
        EXPECT_DOUBLE_EQ(end.y, mold.Depth(end.x, end.z)) << end.x;
    }
    EXPECT_EQ(out.front().x, 0.0);
    // Moved back along the line to the surface's edge (x = 370000), to within half a unit.
    EXPECT_GE(out.back().x, leech - 0.5);
    EXPECT_EQ(out.back().z, 90000);
    // A string leaving through the outline where the surface covers it keeps the crossing.
    testsupport::TestMold plain(400000, 900000, 100000, 30000);
    std::vector<Point3d> kept;
    clip_path_to_mold(&plain, line, kept);
    ASSERT_EQ(kept.size(), out.size());
    EXPECT_EQ(kept.back().x, leech);
}

TEST(UDTapeStringFitTest, ALaggingEdgeIsExtendedAlongTheOutline)
{
    // A panel with a slanted bottom (z = x - 40000); the left edge starts on it, the
    // right one 27.5 m later than the outline would let it.
    const std::vector<Point3i> panel = Loop({{40000, 0}, {60000, 20000}, {60000, 100000}, {40000, 100000}});
    std::vector<Point3d> left = Upright(47500, 7500, 100000);
    std::vector<Point3d> right = Upright(52500, 40000, 100000);
    ASSERT_TRUE(fit_edges_to_panel(left, kTow, right, panel, false));
    EXPECT_EQ(left.size(), right.size());
    // The right edge now starts on the slanted bottom, right of the left edge.
    EXPECT_NEAR(right.front().z, right.front().x - 40000, 1e-6);
    EXPECT_GT(right.front().x, 47500 + 100);
    EXPECT_LT(right.front().z, 40000);
    EXPECT_NEAR(left.front().z, 7500, 1);
    EXPECT_NEAR(right.back().z, 100000, 1);
}

TEST(UDTapeStringFitTest, AMissingOrSliverEdgeIsMadeFromTheOtherAlongTheOutline)
{
    // The panel's leech side at x = 50000, 2.5 mm from the left edge: the right edge
    // is made on it, within 1.25 tow widths, level with the left one.
    const std::vector<Point3i> panel = Loop({{-100000, 0}, {50000, 0}, {50000, 100000}, {-100000, 100000}});
    const std::vector<std::vector<Point3d>> rights = {{}, {Point3d(52500, 0, 50000), Point3d(52500, 0, 53000)}};
    for (const std::vector<Point3d>& given : rights) {
        std::vector<Point3d> left = Upright(47500, 10000, 90000);
        std::vector<Point3d> right = given;
        ASSERT_TRUE(fit_edges_to_panel(left, kTow, right, panel, false));
        ASSERT_EQ(right.size(), left.size());
        for (size_t i = 0; i < right.size(); ++i) {
            EXPECT_NEAR(right[i].x, 50000, 1e-6);
            EXPECT_NEAR(right[i].z, left[i].z, 1e-6);
        }
    }
    std::vector<Point3d> none, one = {Point3d(0, 0, 0)};
    EXPECT_FALSE(fit_edges_to_panel(none, kTow, one, panel, false));
}

TEST(UDTapeStringFitTest, EdgesEndingOffTheOutlineShareItsCorner)
{
    // Both edges stop short of the panel's peak at (45000, 103000): a patch keeps its
    // open end, any other tape gets the corner at the end of both edges.
    const std::vector<Point3i> panel =
        Loop({{40000, 0}, {50000, 0}, {50000, 100000}, {45000, 103000}, {40000, 100000}});
    for (bool patch : {false, true}) {
        std::vector<Point3d> left = Upright(44000, 0, 97000);
        std::vector<Point3d> right = Upright(48000, 0, 97000);
        ASSERT_TRUE(fit_edges_to_panel(left, kTow, right, panel, patch));
        const bool cornered = right.back().z == 103000 && right.back().x == 45000;
        EXPECT_EQ(cornered, !patch);
        if (!patch) {
            EXPECT_EQ(left.back(), right.back());
        }
    }
}

} // namespace udtape_string_fit_test
