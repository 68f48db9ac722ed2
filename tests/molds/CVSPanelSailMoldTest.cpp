// The panel mold on the reference main cut into cross panels: an empty mold, the
// panels stacked along the luff or the leech with their gaps, flip off and on, the
// perimeter of the stack and of a seam-split range, the corner, edge and length
// answers, and the archive of every schema.
#include "molds/CVSPanelSailMold.h"

#include "PanelMoldMain.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/BezierCurve.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace panelmold_test {

using panelmoldmain::OpenPanelMold;
using panelmoldmain::PanelMoldMain;
using PanelData = CVSPanelSailMold::PanelData;

std::vector<Point2d> LayoutCut(const PanelData& d, int edge)
{
    int n = 0;
    std::unique_ptr<Point2d[]> pts(d.GetLayoutCutPoints(edge, n));
    return std::vector<Point2d>(pts.get(), pts.get() + n);
}

// The distance from p to the nearest segment of the line.
double DistanceTo(const std::vector<Point2d>& line, Point2d p)
{
    double d = 1e300;
    for (size_t k = 0; k + 1 < line.size(); ++k)
        d = std::min(d, GeomUtil::LinePointDistance(line[k], line[k + 1], p));
    return d;
}

int Inside(std::vector<Point2d> perimeter, Point2d p)
{
    return GeomUtil::PointInPerimeter(perimeter.data(), static_cast<int>(perimeter.size()), p);
}

double Gap(const PanelData& below, const PanelData& above, int spacing)
{
    double position = 0.0;
    return spacing + std::max(0.0, above.panel->GetEdgeDepthSigned(0, position) +
                                       below.panel->GetEdgeDepthSigned(2, position));
}

TEST(CVSPanelSailMoldTest, ANewMoldHasNothingAndAnswersZeros)
{
    CVSPanelSailMold mold;
    EXPECT_EQ(mold.GetMoldType(), CSailMold::mold_panel);
    EXPECT_TRUE(mold.GetMoldValid());
    EXPECT_EQ(mold.GetPerimTolerance(), 10000.0);
    EXPECT_FALSE(mold.GetUseLeechAlignment());
    EXPECT_TRUE(mold.GetPanelSpacings().empty());
    EXPECT_EQ(mold.GetTack(), Point3d());
    EXPECT_EQ(mold.GetHeadAft(), Point3d());
    EXPECT_EQ(mold.GetLuffAt(0.5), Point3d());
    Point3d p(5, 6, 7);
    EXPECT_TRUE(mold.ComputeOffset(p));
    EXPECT_EQ(p, Point3d(5, 6, 7));
    Point3d b(1, 2, 3);
    EXPECT_FALSE(mold.EdgeIntersectPlane(p, b));
    EXPECT_EQ(b, Point3d(1, 2, 3));
    EXPECT_EQ(mold.ComputeArea(), 0.0);
    EXPECT_EQ(mold.GetMeshPoints(5, 5), nullptr);
    EXPECT_TRUE(mold.GetMoldPerimeter().empty());
    EXPECT_EQ(mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(3, 4, 12)), 13.0);
    // Without panels the foot query leaves the point alone.
    Point3d foot(100, 0, 200);
    mold.GetFootAt(foot);
    EXPECT_EQ(foot, Point3d(100, 0, 200));
}

// Cross panels stacked along the luff, the first on the sail's tack, each bottom-left
// corner straight above the previous top-left one by the spacing, widened when the
// facing edges bulge into the gap; the perimeter closed around every panel, with the
// flip off and on.
TEST(CVSPanelSailMoldTest, PanelsStackAlongTheLuffInsideTheirPerimeter)
{
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        PanelMoldMain m(5, false, flip);
        CVSPanelSailMold& mold = m.Built();
        int developed = 0;
        std::unique_ptr<Panel2d*[]> dev(m.pattern.GetRootZone().GetDevPanels(developed));
        const std::vector<PanelData>& panels = mold.GetPanelData();
        ASSERT_EQ(static_cast<int>(panels.size()), developed);
        ASSERT_GE(panels.size(), 4u);
        EXPECT_EQ(mold.GetPanelSpacings(), std::vector<int>(panels.size() - 1, 10000));
        EXPECT_EQ(mold.GetPanelSeamSplit(), std::vector<bool>(panels.size() - 1, false));
        const Point3i origin = m.sail->GetOrigin(MAST_MAX_BEND);
        EXPECT_EQ(LayoutCut(panels[0], 1).front(), Point2d(origin.x, origin.z));
        for (size_t i = 1; i < panels.size(); ++i) {
            // Each panel's bottom chord follows the previous panel's top chord.
            const Point2d chord = LayoutCut(panels[i - 1], 3).back() - LayoutCut(panels[i - 1], 1).back();
            const std::vector<Point2d> base = LayoutCut(panels[i], 0);
            const Point2d next = base.back() - base.front();
            EXPECT_NEAR(chord.perp_dot(next) / (chord.norm() * next.norm()), 0.0, 1e-9) << i;
            EXPECT_GT(chord.dot(next), 0.0) << i;
            const Point2d top = LayoutCut(panels[i - 1], 1).back();
            const Point2d bottom = LayoutCut(panels[i], 1).front();
            EXPECT_NEAR(bottom.x, top.x, 1e-6) << i;
            EXPECT_NEAR(bottom.y - top.y, Gap(panels[i - 1], panels[i], 10000), 1e-6) << i;
            EXPECT_GE(bottom.y - top.y, 10000.0);
        }
        const std::vector<Point2d> perimeter = mold.GetMoldPerimeter();
        ASSERT_GT(perimeter.size(), 10u);
        EXPECT_EQ(perimeter.front(), perimeter.back());
        for (const PanelData& d : panels)
            for (const Point2d& p : d.GetLayoutCutOutline())
                EXPECT_EQ(Inside(perimeter, p), 1);
        // The four lines share their corners.
        EXPECT_EQ(mold.GetLuffLine().front(), mold.GetFootLine().front());
        EXPECT_EQ(mold.GetLeechLine().front(), mold.GetFootLine().back());
        EXPECT_EQ(mold.GetLuffLine().back(), mold.GetHeadLine().front());
        EXPECT_EQ(mold.GetLeechLine().back(), mold.GetHeadLine().back());
        // The foot lies the tolerance below the first panel.
        EXPECT_NEAR(DistanceTo(LayoutCut(panels[0], 0), mold.GetFootLine()[mold.GetFootLine().size() / 2]), 10000.0,
                    50.0);
        // The head resampled at one point a centimetre plus two, with up to two corners.
        std::vector<Point2d> top = LayoutCut(panels.back(), 2);
        const size_t resampled =
            static_cast<size_t>(GeomUtil::SumLength(top.data(), static_cast<int>(top.size())) / 1000.0 + 2);
        EXPECT_GE(mold.GetHeadLine().size(), resampled);
        EXPECT_LE(mold.GetHeadLine().size(), resampled + 2);
        // The curve lists are the luff and leech lines as straight pieces.
        EXPECT_EQ(mold.GetLuffCurve().size(), mold.GetLuffLine().size() - 1);
        EXPECT_EQ(mold.GetLeechCurve().size(), mold.GetLeechLine().size() - 1);
        EXPECT_GT(mold.ComputeArea(), 0.0);
    }
}

// Along the leech each bottom-right corner continues the previous right edge's last
// direction across the gap.
TEST(CVSPanelSailMoldTest, LeechAlignmentContinuesTheLeech)
{
    PanelMoldMain m(5, false);
    CVSPanelSailMold& mold = m.Built();
    mold.SetUseLeechAlignment(true);
    mold.SetPanelPositioning();
    const std::vector<PanelData>& panels = mold.GetPanelData();
    for (size_t i = 1; i < panels.size(); ++i) {
        const std::vector<Point2d> right = LayoutCut(panels[i - 1], 3);
        ASSERT_GT(right.size(), 2u);
        const Point2d u = right.back() - right[right.size() - 2];
        const double gap = Gap(panels[i - 1], panels[i], 10000);
        const Point2d expected = right.back() + (u.y > 0 ? Point2d(gap * u.x / u.y, gap) : Point2d(0, gap));
        const Point2d bottom = LayoutCut(panels[i], 3).front();
        EXPECT_NEAR(bottom.x, expected.x, 1e-6) << i;
        EXPECT_NEAR(bottom.y, expected.y, 1e-6) << i;
    }
    const std::vector<Point2d> perimeter = mold.GetMoldPerimeter();
    for (const PanelData& d : panels)
        EXPECT_EQ(Inside(perimeter, d.GetLayoutCutOutline()[5]), 1);
}

// The setters only store; positioning needs one spacing per gap; a rebuild keeps the
// spacings a caller set.
TEST(CVSPanelSailMoldTest, SpacingsMoveThePanelsOnlyWhenPositioned)
{
    PanelMoldMain m(4, false);
    CVSPanelSailMold& mold = m.Built();
    const Point2d before = LayoutCut(mold.GetPanelData()[1], 1).front();
    mold.SetPanelSpacings({30000, 10000, 10000});
    mold.SetPanelSeamSplit({false, true, false});
    EXPECT_EQ(LayoutCut(mold.GetPanelData()[1], 1).front(), before);
    mold.SetPanelSpacings({30000, 10000});
    mold.SetPanelPositioning();
    EXPECT_EQ(LayoutCut(mold.GetPanelData()[1], 1).front(), before);
    mold.SetPanelSpacings({30000, 10000, 10000});
    mold.SetPanelPositioning();
    EXPECT_NEAR(LayoutCut(mold.GetPanelData()[1], 1).front().y - before.y, 20000.0, 1e-6);
    mold.MakeMoldPanels();
    EXPECT_EQ(mold.GetPanelSpacings(), (std::vector<int>{30000, 10000, 10000}));
    EXPECT_EQ(mold.GetPanelSeamSplit(), (std::vector<bool>{false, true, false}));
    EXPECT_NEAR(LayoutCut(mold.GetPanelData()[1], 1).front().y - before.y, 20000.0, 1e-6);
}

// A range ending at a split has its head half the gap above its top panel; the range
// above it has its foot half the gap below its bottom panel; the whole perimeter
// comes back.
TEST(CVSPanelSailMoldTest, ASplitRangeEndsHalfwayIntoTheGap)
{
    PanelMoldMain m(5, false);
    OpenPanelMold& mold = m.Built();
    mold.SetPanelSpacings({10000, 24000, 10000, 10000});
    mold.SetPanelPositioning();
    const std::vector<Point2d> whole = mold.GetMoldPerimeter();
    const std::vector<PanelData>& panels = mold.GetPanelData();

    mold.RecalculatePerimeterPoints(0, 1);
    const std::vector<Point2d>& head = mold.GetHeadLine();
    EXPECT_NEAR(DistanceTo(LayoutCut(panels[1], 2), head[head.size() / 2]), 12000.0, 50.0);
    EXPECT_NEAR(DistanceTo(LayoutCut(panels[0], 0), mold.GetFootLine()[5]), 10000.0, 50.0);
    mold.RecalculatePerimeterPoints(2, 4);
    const std::vector<Point2d>& foot = mold.GetFootLine();
    EXPECT_NEAR(DistanceTo(LayoutCut(panels[2], 0), foot[foot.size() / 2]), 12000.0, 50.0);
    const std::vector<Point2d> upper = mold.GetMoldPerimeter();
    EXPECT_EQ(Inside(upper, LayoutCut(panels[1], 1)[3]), -1);
    EXPECT_EQ(Inside(upper, LayoutCut(panels[3], 1)[3]), 1);
    // Ranges outside the panels change nothing.
    for (auto [a, b] : {std::pair{-1, 2}, std::pair{3, 5}, std::pair{3, 2}}) {
        mold.RecalculatePerimeterPoints(a, b);
        EXPECT_EQ(mold.GetMoldPerimeter(), upper);
    }
    mold.RecalculatePerimeter();
    EXPECT_EQ(mold.GetMoldPerimeter(), whole);
}

TEST(CVSPanelSailMoldTest, CornersEdgesAndLengthsComeFromThePerimeter)
{
    PanelMoldMain m(5, false);
    CVSPanelSailMold& mold = m.Built();
    const Point3d tack = mold.GetTack(), clew = mold.GetClew(), fwd = mold.GetHeadFwd(), aft = mold.GetHeadAft();
    EXPECT_EQ(tack, Point3d(mold.GetFootLine().front().x, 0, mold.GetFootLine().front().y));
    EXPECT_EQ(aft, Point3d(mold.GetHeadLine().back().x, 0, mold.GetHeadLine().back().y));
    EXPECT_DOUBLE_EQ(mold.GetLuffLength(), (fwd - tack).norm());
    EXPECT_DOUBLE_EQ(mold.GetFootLength(), (clew - tack).norm());

    // Halfway up the chord's height, on the luff line (which bulges), not halfway along it.
    const Point3d half = mold.GetLuffAt(0.5);
    EXPECT_DOUBLE_EQ(half.z, (tack.z + fwd.z) / 2);
    EXPECT_LT(DistanceTo(mold.GetLuffLine(), Point2d(half.x, half.z)), 1e-6);
    const Point3d leech = mold.GetLeechAt(0.25);
    EXPECT_DOUBLE_EQ(leech.z, clew.z + (aft.z - clew.z) * 0.25);
    EXPECT_LT(DistanceTo(mold.GetLeechLine(), Point2d(leech.x, leech.z)), 1e-6);
    const Point3d foot = mold.GetFootAt(0.5);
    EXPECT_DOUBLE_EQ(foot.x, (tack.x + clew.x) / 2);
    EXPECT_LT(DistanceTo(mold.GetFootLine(), Point2d(foot.x, foot.z)), 1e-6);
    Point3d outside(clew.x + 50000, 0, clew.z);
    mold.GetFootAt(outside);
    EXPECT_EQ(outside, Point3d());
    Point3d above(0, 0, fwd.z + 50000);
    mold.GetLuffAt(above);
    EXPECT_EQ(above, Point3d());

    // A line across the mold meets the luff, then the leech.
    std::vector<Point2d> hits;
    mold.EdgeIntersectsXZ(Point2d(tack.x - 1e6, half.z), Point2d(clew.x + 1e6, half.z), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].x, half.x, 1e-6);

    // A line above the foot moves down onto it; an edge without a line gives nothing.
    const Point2d lift(0, 300000);
    const Point2d a = Point2d(tack.x, tack.z) + lift, b = Point2d(clew.x, clew.z) + lift;
    const Point2d down = mold.GetTranslateToTouchingOffset(a, b, EdgeEnum::Foot);
    EXPECT_LT(down.y, -250000.0);
    EXPECT_EQ(mold.GetTranslateToTouchingOffset(a, b, EdgeEnum::Midline), Point2d(0, 0));
}

TEST(CVSPanelSailMoldTest, DefaultRecordIsTheGoldenBytes)
{
    CVSPanelSailMold mold;
    EXPECT_EQ(testsupport::Store(mold), testsupport::Golden("molds/CVSPanelSailMold_default.bin"));
}

// A built mold's record reads back whole into a fresh mold; loading appends to the
// lists a mold holds.
TEST(CVSPanelSailMoldTest, RecordReadsBackAndAppends)
{
    PanelMoldMain m(4, false);
    CVSPanelSailMold& mold = m.Built();
    mold.SetUseLeechAlignment(true);
    mold.SetPanelSeamSplit({true, false, true});
    mold.SetPerimTolerance(5000.0);
    mold.SetPanelPositioning();
    const std::vector<BYTE> record = testsupport::Store(mold);
    CVSPanelSailMold back;
    testsupport::Load(back, record);
    EXPECT_EQ(testsupport::Store(back), record);
    EXPECT_TRUE(back.GetUseLeechAlignment());
    EXPECT_EQ(back.GetMoldPerimeter(), mold.GetMoldPerimeter());
    EXPECT_EQ(back.GetPanelSeamSplit(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(back.GetPanelData().empty());
    testsupport::Load(back, record);
    EXPECT_EQ(back.GetPanelSpacings().size(), 6u);
    EXPECT_EQ(back.GetFootLine().size(), 2 * mold.GetFootLine().size());
}

// The first schema has no splits (one unset flag per spacing) and no tolerance; the
// second has the splits.
TEST(CVSPanelSailMoldTest, OlderSchemasRead)
{
    for (const UINT schema : {1u, 2u}) {
        SCOPED_TRACE(schema);
        const std::vector<BYTE> record = testsupport::StoreWith([schema](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "CVSPanelSailMold", schema);
            ar << static_cast<BYTE>(1) << 2 << 12000 << 13000;
            ar << 1 << 5.0 << 6.0;  // head
            ar << 0 << 0 << 0;      // luff, leech, foot
            if (schema >= 2)
                ar << 2 << static_cast<BYTE>(0) << static_cast<BYTE>(1);
        });
        CVSPanelSailMold mold;
        testsupport::Load(mold, record);
        EXPECT_TRUE(mold.GetUseLeechAlignment());
        EXPECT_EQ(mold.GetPanelSpacings(), (std::vector<int>{12000, 13000}));
        EXPECT_EQ(mold.GetHeadLine(), (std::vector<Point2d>{{5.0, 6.0}}));
        EXPECT_EQ(mold.GetPanelSeamSplit(), (std::vector<bool>{false, schema >= 2}));
        EXPECT_EQ(mold.GetPerimTolerance(), 10000.0);
        EXPECT_EQ(mold.GetHeadFwd(), Point3d(5.0, 0.0, 6.0));
    }
}

// A negative or impossible count, or a record that breaks off, raises the archive
// exception and leaves the mold as it was.
TEST(CVSPanelSailMoldTest, DamagedRecordsAreRefusedWhole)
{
    CVSPanelSailMold source;
    source.SetPanelSpacings({1, 2});
    const std::vector<BYTE> good = testsupport::Store(source);
    const size_t spacingCount = 2 + 2 + 2 + 16 + 1;
    std::vector<std::vector<BYTE>> damaged;
    for (const int count : {-1, 0x10000000}) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[spacingCount], &count, sizeof count);
        damaged.push_back(bytes);
    }
    damaged.emplace_back(good.begin(), good.end() - 3);
    for (const std::vector<BYTE>& bytes : damaged) {
        CVSPanelSailMold mold;
        mold.SetPanelSpacings({7});
        EXPECT_THROW(testsupport::Load(mold, bytes), CArchiveException);
        EXPECT_EQ(mold.GetPanelSpacings(), std::vector<int>{7});
        EXPECT_TRUE(mold.GetPanelSeamSplit().empty());
    }
}

} // namespace panelmold_test
