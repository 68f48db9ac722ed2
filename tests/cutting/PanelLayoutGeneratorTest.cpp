// The cross-cut generator's trial panel and allowances: the triangle strip between two
// cuts, a panel that closes to a point at the luff, cuts whose point counts differ too
// much, the allowances by setting and seam location, and the position finders on the
// reference main.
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
