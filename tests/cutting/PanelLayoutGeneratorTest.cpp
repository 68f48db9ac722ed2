// The cross-cut generator's trial panel and allowances: the triangle strip between two
// cuts, a panel that closes to a point at the luff, cuts whose point counts differ too
// much, the allowances by setting and seam location, the position finders on the
// reference main, and the spinnaker's mirrored half panels and level downward search.
#include "cutting/PanelLayoutGenerator.h"

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "cutting/detail/SeamAllowances.h"
#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<Point3i> Row(int z, int n, int x0 = 0)
{
    std::vector<Point3i> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(x0 + i * 1000, 0, z);
    return pts;
}

} // namespace

TEST(PanelLayoutGeneratorTest, StripBetweenTwoCutsAndOneClosingAtTheLuff)
{
    PanelLayoutGenerator gen(nullptr, nullptr);
    std::vector<Point3i> bottom = Row(0, 4), top = Row(1000, 4);
    gen.build_triangles(bottom.data(), 4, top.data(), 4);
    EXPECT_EQ(gen.GetTopCount(), 4);
    EXPECT_EQ(gen.GetTriangleCount(), 6) << "two per bottom segment";
    // The cuts meet at the luff: the top loses that point and the strip closes with one
    // triangle more at its end.
    std::vector<Point3i> meeting = Row(1000, 4);
    meeting[0] = bottom[0];
    gen.build_triangles(bottom.data(), 4, meeting.data(), 4);
    EXPECT_EQ(gen.GetTopCount(), 3);
    EXPECT_EQ(gen.GetTriangleCount(), 5);
}

TEST(PanelLayoutGeneratorTest, CutsWhoseCountsDifferTooMuchAreReportedAndStayInsideTheStrip)
{
    PanelLayoutGenerator gen(nullptr, nullptr);
    std::vector<Point3i> bottom = Row(0, 6), top = Row(1000, 2, 500);
    platform::CapturingMessageSink boxes;
    gen.build_triangles(bottom.data(), 6, top.data(), 2);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(std::string(boxes.Last().text), "CSailPanel::DevelopCrossCutPanel( ) Bad cross cut");
    EXPECT_EQ(std::string(boxes.Last().caption), "Error");
    // Only triangles whose corners exist (8 points: 0 to 7).
    EXPECT_EQ(gen.GetTriangleCount(), 3);
}

TEST(PanelLayoutGeneratorTest, AllowancesBySeamSideAndLocation)
{
    struct Case {
        PanelEnums::EnumSeamLocation_t location;
        bool seamBottom;
        int first, second;
    };
    const Case cases[] = {
        {PanelEnums::SEAM_LOCATION_0, false, 1001, 0},
        {PanelEnums::SEAM_LOCATION_1, true, 0, 1001},
        {PanelEnums::SEAM_LOCATION_2, false, 1501, 1501},
        {PanelEnums::SEAM_LOCATION_2, true, 1501, 1501},
    };
    for (const Case& c : cases) {
        const seamallowances::Pair p = seamallowances::Normal(1001, c.location, c.seamBottom);
        EXPECT_EQ(p.first, c.first) << c.location << " " << c.seamBottom;
        EXPECT_EQ(p.second, c.second) << c.location << " " << c.seamBottom;
    }
}

TEST(PanelLayoutGeneratorTest, PositionFindersOnTheMain)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    CBasicSail* sail = main.sail.get();
    CSailZone& root = main.root;
    PanelLayoutGenerator gen(sail, &root);
    // The whole-sail form follows the sail's own rule; a cut parallel to the water in
    // a band ends at its luff point's height.
    EXPECT_DOUBLE_EQ(gen.GetRightPos(40.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0),
                     sail->ToLeechPos(sail->ToLuffPos(0.4)) * 100.0);
    CSailCut low(0.0, 0.0, 0.2, 0.2), high(0.0, 0.0, 0.6, 0.6);
    auto* band = new CSailZone(nullptr, low, high);
    root.AddZone(band);
    PanelLayoutGenerator inBand(sail, band);
    int nl = 0, nr = 0;
    band->UpdateBoundary();
    Point3i* left = band->GetLeftEdge(nl);
    Point3i* right = band->GetRightEdge(nr);
    ASSERT_GT(nl, 1);
    ASSERT_GT(nr, 1);
    const double r = inBand.GetRightPos(50.0, PanelEnums::CUT_PARALLEL_TO_WATER, 0.0);
    const Point3i l = GeomUtil::PointOnPolyLine(left, nl, 0.5 * band->GetLeftLength());
    const Point3i q = GeomUtil::PointOnPolyLine(right, nr, r / 100.0 * band->GetRightLength());
    EXPECT_NEAR(q.z, l.z, 2);
    // The line through those two points meets the band's sides where they lie.
    double lp = 0.0, rp = 0.0;
    inBand.GetLeftRightPos(l, q, lp, rp);
    EXPECT_NEAR(lp, 50.0, 0.05);
    EXPECT_NEAR(rp, r, 0.05);
}

TEST(PanelLayoutGeneratorTest, SpinnakerHalfPanelIsMirroredIntoASymmetricWholePanel)
{
    zonebands::PatternedSail spin(referencedesigns::SailKind::Spinnaker);
    ASSERT_EQ(spin.sail->GetSailType(), CBasicSail::Spinnaker);
    PanelLayoutGenerator whole(spin.sail.get(), &spin.root);
    whole.build_panel(Point2d(30.0, 30.0), Point2d(45.0, 45.0), false);
    EXPECT_FALSE(whole.GetSpinHalf()) << "only asked for, the half mode is not switched on";
    const int wholeWidth = whole.measure_width();

    PanelLayoutGenerator gen(spin.sail.get(), &spin.root);
    gen.build_panel(Point2d(30.0, 30.0), Point2d(45.0, 45.0), true);
    ASSERT_TRUE(gen.GetSpinHalf());
    const int nb = gen.GetBottomCount(), nt = gen.GetTopCount();
    ASSERT_EQ(nb % 2, 1);
    ASSERT_EQ(nt % 2, 1);
    const std::vector<Point2d>& q = gen.GetDevPoints();
    ASSERT_EQ(static_cast<int>(q.size()), nb + nt);
    // The centre line is the y axis: each edge's middle point lies on it, and every
    // point has its mirror image at the same height across it.
    const auto expectMirrored = [&](int first, int count) {
        EXPECT_NEAR(q[first + count / 2].x, 0.0, 1e-6);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(q[first + i].x, -q[first + count - 1 - i].x, 1e-6) << first + i;
            EXPECT_NEAR(q[first + i].y, q[first + count - 1 - i].y, 1e-6) << first + i;
        }
    };
    expectMirrored(0, nb);
    expectMirrored(nb, nt);
    EXPECT_GT(std::fabs(q[0].x), 100000.0) << "the luff end lies far off the centre line";
    // The symmetric sail's whole panel needs about the cloth of the mirrored half.
    const int mirroredWidth = gen.measure_width();
    EXPECT_NEAR(mirroredWidth, wholeWidth, 0.005 * wholeWidth);

    // The mode stays on for the panels that follow, asked or not.
    gen.build_panel(Point2d(45.0, 45.0), Point2d(60.0, 60.0), false);
    EXPECT_TRUE(gen.GetSpinHalf());
    EXPECT_EQ(gen.GetBottomCount() % 2, 1);

    // Other sails take no half mode.
    zonebands::PatternedSail asym(referencedesigns::SailKind::Asym);
    PanelLayoutGenerator other(asym.sail.get(), &asym.root);
    other.build_panel(Point2d(30.0, 30.0), Point2d(45.0, 45.0), true);
    EXPECT_FALSE(other.GetSpinHalf());
}

TEST(PanelLayoutGeneratorTest, PlainDownwardSearchHandsASpinnakerToItsLevelHalfSearch)
{
    zonebands::PatternedSail spin(referencedesigns::SailKind::Spinnaker, {0.0, 0.3, 1.0});
    CSailZone& band = spin.Zone(1);
    PanelLayoutGenerator gen(spin.sail.get(), &band);
    Point2d lower(80.0, 80.0);
    double error = 0.0;
    EXPECT_TRUE(gen.DeriveCrossCutReverse(lower, Point2d(100.0, 100.0), 120000, PanelEnums::CUT_PARALLEL_TO_WATER,
                                          0.0, false, error));
    EXPECT_TRUE(gen.GetSpinHalf());
    EXPECT_EQ(lower.x, lower.y);
    EXPECT_LT(lower.x, 100.0);
    EXPECT_LE(error, 0.0);
    EXPECT_GE(error, -10.0);
    EXPECT_TRUE(gen.HasNextBot());
    EXPECT_EQ(gen.GetBottomCount() % 2, 1);
}
