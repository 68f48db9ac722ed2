// The cross-cut generator's trial panel and allowances: the triangle strip between two
// cuts, a panel that closes to a point at the luff, cuts whose point counts differ too
// much, the allowances by setting and seam location, the position finders on the
// reference main, and the spinnaker's mirrored half panels and level downward search.
// On a flat surface: the development, the width across each material direction, the
// straight-cut edge and how far the allowances reach the luff and leech lines. On the
// reference main: what the searches keep, at the head and the foot, the whole-sail
// search by layout style, cut directions in the root and the user leech below the tack.
#include "cutting/development/PanelLayoutGenerator.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/detail/SeamAllowances.h"
#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "geometry/curves/BezierCurveD.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include "StripFixture.h"
#include "ZoneBands.h"
#include "support/Points.h"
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

namespace {

using stripfixture::PanelSurface;

// Test panels laid on the flat test surface: cuts given as (x, z) corners, n points each.
struct TrialPanelOnPlane : PanelSurface {
    PanelLayoutGenerator gen{nullptr, nullptr};
    void SetUp() override { Build(0.0); }
    std::vector<Point3i> Cut(Point2d from, Point2d to, int n, int bow = 0)
    {
        std::vector<Point3i> pts;
        for (int i = 0; i < n; ++i) {
            const double f = double(i) / (n - 1);
            const double lift = bow * 4.0 * f * (1.0 - f);
            pts.push_back(OnSurface(static_cast<int>(from.x + f * (to.x - from.x)),
                                    static_cast<int>(from.y + f * (to.y - from.y) + lift)));
        }
        return pts;
    }
    void Lay(std::vector<Point3i> bottom, std::vector<Point3i> top)
    {
        gen.build_triangles(bottom.data(), static_cast<int>(bottom.size()), top.data(), static_cast<int>(top.size()));
        gen.develop_triangles(*surface);
    }
};

} // namespace

TEST_F(TrialPanelOnPlane, DevelopedPanelIsMeasuredAcrossItsMaterialDirection)
{
    // Bottom 1.2 m long and level, top 1 m above at the luff and 1.2 m at the leech.
    Lay(Cut({60000, 50000}, {180000, 50000}, 4), Cut({60000, 150000}, {180000, 170000}, 4));
    const std::vector<Point2d>& q = gen.GetDevPoints();
    EXPECT_TRUE(testsupport::Near(q[0], Point2d(0.0, 0.0), 1e-6));
    EXPECT_NEAR(q[3].x, 120000.0, 5.0);
    EXPECT_NEAR(q[3].y, 0.0, 5.0);
    EXPECT_NEAR(q[4].y, 100000.0, 5.0) << "the top lies on the +y side";
    EXPECT_NEAR(q[7].y, 120000.0, 5.0);
    const double topTilt = std::atan(20000.0 / 120000.0), midTilt = std::atan(10000.0 / 120000.0);
    struct Case {
        int alignment;
        double width;
    };
    const Case cases[] = {
        {PanelEnums::MATERIAL_ALIGNMENT_1, 120000.0},
        {3, 120000.0}, // no direction: across the panel's own x axis
        {PanelEnums::MATERIAL_ALIGNMENT_2, 100000.0 * std::cos(topTilt) + 120000.0 * std::sin(topTilt)},
        // From the top's leech end down to the bottom's, across the mid-line.
        {PanelEnums::MATERIAL_ALIGNMENT_0, 120000.0 * std::cos(midTilt)},
    };
    for (const Case& c : cases) {
        gen.SetMatAlignment(static_cast<PanelEnums::EnumMaterialAlignment_t>(c.alignment));
        EXPECT_NEAR(gen.measure_width(), c.width, 6.0) << c.alignment;
    }
}

TEST_F(TrialPanelOnPlane, CutsTouchingMidwayDevelopToFinitePoints)
{
    // The top comes down onto the bottom's middle point: zero sides in both kinds of
    // triangle of the strip give straight angles, never a point or width without a
    // value.
    std::vector<Point3i> bottom = Cut({60000, 50000}, {180000, 50000}, 5);
    std::vector<Point3i> top = Cut({60000, 150000}, {180000, 150000}, 5);
    top[2] = bottom[2];
    Lay(bottom, top);
    for (const Point2d& p : gen.GetDevPoints())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GE(gen.measure_width(), 100000);
}

TEST_F(TrialPanelOnPlane, FlatCutCountsTheStraightEdgeByItsChord)
{
    // Both cuts bow up by 5 cm in their middle.
    Lay(Cut({60000, 50000}, {180000, 50000}, 5, 5000), Cut({60000, 150000}, {180000, 150000}, 5, 5000));
    gen.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    struct Case {
        bool flatCut, flatTop;
        double width;
    };
    // Whole curves: the bottom's bow lies inside the panel. Straight top: its bow is
    // cut away. Straight bottom: its bow no longer lowers the panel's lowest point,
    // which stays at the bottom's ends.
    for (const Case c : {Case{false, true, 105000.0}, Case{true, true, 100000.0}, Case{true, false, 105000.0}}) {
        gen.SetFlatCut(c.flatCut);
        gen.SetFlatTop(c.flatTop);
        EXPECT_NEAR(gen.measure_width(), c.width, 30.0) << c.flatCut << c.flatTop;
    }
}

TEST_F(TrialPanelOnPlane, AllowancesReachTheLuffAndLeechLinesOnlyNearby)
{
    // The luff leans aft over the panel and the top falls towards the leech, so the
    // top's luff end is its highest point; the top is cut 8 cm shorter than the bottom.
    Lay(Cut({60000, 50000}, {180000, 50000}, 4), Cut({100000, 150000}, {180000, 140000}, 4));
    gen.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
    const double fall = std::atan(10000.0 / 80000.0);
    const double luffRise = 100000.0 / std::hypot(40000.0, 100000.0);
    const double luffRun = 40000.0 / std::hypot(40000.0, 100000.0);
    // The allowance's luff end pulled back onto the luff line: its height there.
    const auto onLuff = [&](double s) { return s / (luffRun * std::sin(fall) + luffRise * std::cos(fall)) * luffRise; };
    gen.SetSeamWidths(3000, 0);
    EXPECT_NEAR(gen.measure_width(), 100000.0 + onLuff(3000.0), 5.0);
    EXPECT_LT(gen.measure_width(), 100000.0 + 3000.0 * std::cos(fall) - 50.0);
    // 50 cm of allowance meets the luff line 13 cm away: the offset point stays.
    gen.SetSeamWidths(50000, 0);
    EXPECT_NEAR(gen.measure_width(), 100000.0 + 50000.0 * std::cos(fall), 5.0);

    // The leech excess alone still carries the bottom's leech end out onto the moved
    // leech line, within 20 cm; measured across the top, whose leech end is low.
    Lay(Cut({60000, 50000}, {180000, 50000}, 4), Cut({60000, 150000}, {180000, 170000}, 4));
    gen.SetSeamWidths(0, 0);
    gen.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_2);
    const int plain = gen.measure_width();
    const double tilt = std::atan(20000.0 / 120000.0);
    gen.SetLeechExcess(15000);
    EXPECT_NEAR(gen.measure_width(), plain + 15000.0 * std::sin(tilt), 3.0);
    gen.SetLeechExcess(25000);
    EXPECT_EQ(gen.measure_width(), plain);
}

namespace {

constexpr int kCloth = 120000;

// The width of the panel between two one-ended cuts, measured by a fresh generator.
int LaidPanelWidth(CBasicSail* sail, CSailZone* zone, Point2d bottom, Point2d top)
{
    PanelLayoutGenerator gen(sail, zone);
    gen.build_panel(bottom, top, false);
    return gen.measure_width();
}

} // namespace

TEST(PanelLayoutGeneratorTest, UpwardSearchKeepsOnlyPanelsNoWiderThanAsked)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    CBasicSail* sail = main.sail.get();
    const auto search = [&](Point2d bottom, Point2d& top, int width) {
        PanelLayoutGenerator gen(sail, &main.root);
        return gen.DeriveCrossCut(bottom, top, width, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    };
    Point2d found(20.0, 0.0);
    ASSERT_TRUE(search(Point2d(0.0, 0.0), found, kCloth));
    const int width = LaidPanelWidth(sail, &main.root, Point2d(0.0, 0.0), found);
    EXPECT_LE(width, kCloth);
    EXPECT_GE(width, kCloth - 10);

    // Started on that cut, the first trial is kept as it is.
    Point2d again = found;
    search(Point2d(0.0, 0.0), again, kCloth);
    EXPECT_EQ(again.x, found.x);
    EXPECT_EQ(again.y, found.y);
    // A panel 3 units wider than asked is not: the cut moves down.
    Point2d narrower = found;
    search(Point2d(0.0, 0.0), narrower, width - 3);
    EXPECT_LT(narrower.x, found.x);

    // A start below the fixed cut counts its width negative and moves up past it.
    Point2d above(20.0, 0.0);
    PanelLayoutGenerator finder(sail, &main.root);
    const Point2d fixed(30.0, finder.GetRightPos(30.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0));
    EXPECT_TRUE(search(fixed, above, kCloth));
    EXPECT_GT(above.x, fixed.x);

    // Cloth wider than what is left: held at the head once, then given up.
    Point2d head(95.0, 0.0);
    EXPECT_FALSE(search(Point2d(90.0, 90.0), head, 10 * kCloth));
    EXPECT_EQ(head.x, 100.0);
    EXPECT_EQ(head.y, 100.0);
}

TEST(PanelLayoutGeneratorTest, TwoEndedAndDownwardSearchesOnTheMain)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    CBasicSail* sail = main.sail.get();
    {
        PanelLayoutGenerator gen(sail, &main.root);
        Point2d left(0.0, 0.0), right(0.0, 20.0);
        EXPECT_TRUE(gen.DeriveCrossCut(Point2d(0.0, 0.0), Point2d(0.0, 0.0), left, right, kCloth,
                                       PanelEnums::CUT_PARALLEL_TO_WATER, 0.0));
        EXPECT_GT(right.y, 0.0);
        EXPECT_LT(right.y, 100.0);
        EXPECT_TRUE(gen.HasPrevTop());
    }
    {
        // The last panel at the head stays narrower than asked: reported, held at 100.
        PanelLayoutGenerator gen(sail, &main.root);
        Point2d left(0.0, 0.0), right(0.0, 95.0);
        EXPECT_FALSE(gen.DeriveCrossCut(Point2d(0.0, 85.0), Point2d(0.0, 85.0), left, right, 10 * kCloth,
                                        PanelEnums::CUT_PARALLEL_TO_WATER, 0.0));
        EXPECT_EQ(right.y, 100.0);
    }
    {
        // Downward from the head: the panel below it within the tolerance, its bottom
        // edge kept for the next panel down.
        PanelLayoutGenerator gen(sail, &main.root);
        Point2d lower(80.0, 0.0);
        lower.y = gen.GetRightPos(80.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        double error = 1.0;
        EXPECT_TRUE(gen.DeriveCrossCutReverse(lower, Point2d(100.0, 100.0), kCloth, PanelEnums::CUT_PARALLEL_TO_FOOT,
                                              0.0, false, error));
        EXPECT_LE(error, 0.0);
        EXPECT_GE(error, -10.0);
        EXPECT_LT(lower.x, 100.0);
        EXPECT_TRUE(gen.HasNextBot());
    }
}

TEST(PanelLayoutGeneratorTest, WholeSailSearchFollowsThePatternsLayoutStyle)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    CBasicSail* sail = main.sail.get();
    // Panels of 2.4 m: square to the leech no cut from the luff leaves a narrower first
    // panel above the foot. The angled cut is 5 degrees off square, so that its answer
    // starts on the luff: at 10 degrees it starts below the tack, off the sail.
    constexpr int kWide = 2 * kCloth;
    for (const auto style : {CSailCuttingPattern::orthogonalToLeech, CSailCuttingPattern::parallelToFoot,
                             CSailCuttingPattern::horizontal, CSailCuttingPattern::angleToLeech}) {
        SCOPED_TRACE(style);
        PanelLayoutGenerator gen(sail, nullptr);
        Point2d top(20.0, 0.0);
        // A search may stall a unit wide of the cloth, when the next step no longer
        // changes the whole-unit width: it then answers false on that cut.
        gen.DeriveCrossCut(Point2d(0.0, 0.0), top, kWide, style, 85.0);
        EXPECT_TRUE(gen.HasPrevTop());
        EXPECT_NEAR(LaidPanelWidth(sail, nullptr, Point2d(0.0, 0.0), top), kWide, 10);
        if (style == CSailCuttingPattern::horizontal) {
            EXPECT_EQ(top.y, top.x);
        }
        if (style == CSailCuttingPattern::parallelToFoot) {
            EXPECT_DOUBLE_EQ(top.y, sail->GetLeechPosFootParalell(top.x / 100.0));
        }
    }
}

TEST(PanelLayoutGeneratorTest, RightPositionByStyleInTheRootAndWithoutDirection)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main, {0.0, 0.4, 1.0});
    CBasicSail* sail = main.sail.get();
    CSailBatten batten(*sail, false, 50.0, 80000, 80.0, 3000);
    sail->AddBatten(&batten);
    PanelLayoutGenerator root(sail, &main.root), whole(sail, nullptr);
    // The root lays every style but the batten one by the sail's own rule.
    for (const auto style : {PanelEnums::CUT_90_TO_LEECH, PanelEnums::CUT_PARALLEL_TO_WATER,
                             PanelEnums::CUT_PARALLEL_TO_HEAD})
        EXPECT_DOUBLE_EQ(root.GetRightPos(50.0, style, 0.0), whole.GetRightPos(50.0, style, 0.0)) << style;
    // Along the batten it measures on its own edges: the cut runs parallel to it.
    const double r = root.GetRightPos(50.0, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0);
    std::vector<Point3i> luff = zonebands::Edge(&CSailZone::GetLeftEdge, main.root);
    std::vector<Point3i> right = zonebands::Edge(&CSailZone::GetRightEdge, main.root);
    const Point3i l =
        GeomUtil::PointOnPolyLine(luff.data(), static_cast<int>(luff.size()), 0.5 * main.root.GetLeftLength());
    const Point3i p = GeomUtil::PointOnPolyLine(right.data(), static_cast<int>(right.size()),
                                                r / 100.0 * main.root.GetRightLength());
    CSailBatten* first = sail->GetBattenList().front();
    const Point3i along = first->GetOuterEndPoint() - first->GetInnerEndPoint();
    const Point3i cut = p - l;
    const double sine = (double(cut.x) * along.z - double(cut.z) * along.x) /
                        (std::hypot(double(cut.x), double(cut.z)) * std::hypot(double(along.x), double(along.z)));
    EXPECT_NEAR(sine, 0.0, 0.002);
    EXPECT_NE(r, whole.GetRightPos(50.0, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0));
    // A mitre has no direction of its own: a band keeps the luff position.
    PanelLayoutGenerator band(sail, &main.Zone(1));
    EXPECT_EQ(band.GetRightPos(30.0, PanelEnums::CUT_MITRE, 0.0), 30.0);
}

TEST(PanelLayoutGeneratorTest, CutSquareToTheUserLeechBelowTheTackIsExtrapolated)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    BezierCurveD straight;
    for (int i = 0; i < 4; ++i)
        straight.SetControlPoint(i, Point3d(0.0, 0.0, i / 3.0));
    PanelLayoutGenerator gen(main.sail.get(), &main.root);
    gen.SetLeechCurve(&straight);
    // Square to the leech from just above the clew the cut falls below the tack.
    EXPECT_LT(gen.GetLeftPosUserLeech(1.0), 0.0);
    EXPECT_GE(gen.GetLeftPos(1.0, PanelEnums::CUT_90_TO_LEECH, 0.0), 0.0);
    EXPECT_GT(gen.GetLeftPosUserLeech(50.0), 0.0);
}
TEST(PanelLayoutGeneratorTest, DownwardSearchForMoreClothThanIsLeftStopsAtTheFoot)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main, {0.0, 0.4, 1.0});
    for (CSailZone* zone : {&main.root, &main.Zone(1)}) {
        PanelLayoutGenerator gen(main.sail.get(), zone);
        Point2d lower(50.0, 50.0);
        double error = 0.0;
        EXPECT_FALSE(gen.DeriveCrossCutReverse(lower, Point2d(100.0, 100.0), 40 * kCloth,
                                               PanelEnums::CUT_PARALLEL_TO_WATER, 0.0, false, error));
        EXPECT_EQ(lower.x, 0.0);
        EXPECT_EQ(lower.y, 0.0);
        EXPECT_LT(error, -kCloth) << "the panel down to the foot stays far narrower";
    }
}

// ---- A spinnaker's trial panel leaves its surface on hybrid-cross geodesics, and a
// ---- search that cannot settle ends on the best of its 40 trials.

namespace {

// The geodesic of 20 points between two points of the surface.
std::vector<Point3i> Geodesic(SailSurface& surface, Point3i a, Point3i b)
{
    int n = 20;
    std::unique_ptr<Point3i[]> line(surface.ComputeGeodesic(a, b, n, 1.0));
    return std::vector<Point3i>(line.get(), line.get() + n);
}

} // namespace

TEST(PanelLayoutGeneratorTest, ASpinnakersTrialPanelLeavesItsSurfaceOnHybridCrossGeodesics)
{
    for (const auto kind : {referencedesigns::SailKind::Spinnaker, referencedesigns::SailKind::Asym}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        zonebands::PatternedSail s(kind);
        SailSurface& surface = s.sail->GetSurface(0);
        const Point3i a = s.sail->GetLuffSurface(0.3, 0.3), b = s.sail->GetLeechAt(0.5, 0);
        surface.SetHybridCross(true);
        const std::vector<Point3i> hybrid = Geodesic(surface, a, b);
        surface.SetHybridCross(false);
        ASSERT_NE(Geodesic(surface, a, b), hybrid) << "the switch shows in the geodesic";
        PanelLayoutGenerator gen(s.sail.get(), &s.root);
        gen.build_panel(Point2d(30.0, 30.0), Point2d(45.0, 45.0), false);
        EXPECT_EQ(Geodesic(surface, a, b), hybrid);
    }
}

TEST(PanelLayoutGeneratorTest, AnUpwardSearchThatCannotSettleEndsOnTheBestOfItsFortyTrials)
{
    // The fixed cut runs from 30 % of the luff down to 10 % of the leech, far below a cut
    // parallel to the foot: a cut just above its luff end closes a wedge some 2.3 m wide
    // at the leech, one just below counts as wide negative. No panel of 1 cm exists:
    // no trial is kept, and the search ends on a cut inside the sail (not held at the
    // head, nor with a leech end held at its top).
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    PanelLayoutGenerator gen(main.sail.get(), &main.root);
    const Point2d bottom(30.0, 10.0);
    Point2d top(35.0, 0.0);
    const Point2d start(35.0, gen.GetRightPos(35.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0));
    EXPECT_FALSE(gen.DeriveCrossCut(bottom, top, 1000, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0))
        << "a search out of trials has not found the width";
    EXPECT_FALSE(gen.HasPrevTop()) << "no trial was kept";
    // The cut it ends on is the closest it measured: no farther from the width than its
    // first trial, the start guess.
    const auto error = [&](Point2d cut) {
        PanelLayoutGenerator again(main.sail.get(), &main.root);
        again.build_panel(bottom, cut, false);
        const int w = again.measure_width();
        return std::fabs((bottom.x > cut.x ? -w : w) - 1000.0);
    };
    EXPECT_LE(error(top), error(start));
    EXPECT_GT(top.x, 0.0);
    EXPECT_LT(top.x, 100.0);
    EXPECT_DOUBLE_EQ(top.y, gen.GetRightPos(top.x, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0));
    EXPECT_LT(top.y, 100.0);
}

TEST(PanelLayoutGeneratorTest, AnUprightLineMeetsABandsBottomStraightBelowItself)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main, {0.0, 0.4, 1.0});
    CSailZone& band = main.Zone(1);
    PanelLayoutGenerator gen(main.sail.get(), &band);
    std::vector<Point3i> bottom = zonebands::Edge(&CSailZone::GetBottomEdge, band);
    ASSERT_GE(bottom.size(), 2u);
    const int n = static_cast<int>(bottom.size());
    const Point3i p = GeomUtil::PointOnPolyLine(bottom.data(), n, 0.4 * GeomUtil::SumLength(bottom.data(), n));
    // Through two points straight above it, and through two on a slant down onto it.
    EXPECT_NEAR(gen.GetBotPos(p + Point3i(0, 0, 30000), p + Point3i(0, 0, 60000)), 40.0, 0.05);
    EXPECT_NEAR(gen.GetBotPos(p + Point3i(-30000, 0, 30000), p + Point3i(-60000, 0, 60000)), 40.0, 0.05);
}

TEST(PanelLayoutGeneratorTest, ADownwardTwoEndedSearchGivesThePanelBelowItsUpperCutTheWidth)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    const double leech = main.sail->GetLeechLength();
    const auto style = PanelEnums::CUT_PARALLEL_TO_WATER;
    struct Case {
        const char* name;
        double upper;
        double start;
    };
    const Case cases[] = {
        {"from the head", 100.0, 90.0},
        // A guess above the upper cut by the width's own length of leech: no panel lies
        // there, and its measure must not pass for one of the width.
        {"a guess above the upper cut", 60.0, 60.0 + (kCloth + 0.5) / leech * 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelLayoutGenerator gen(main.sail.get(), &main.root);
        const Point2d upperLeft = c.upper == 100.0 ? Point2d(0.0, 100.0) : gen.GetTopLeftPos(c.upper, style, 0.0);
        const Point2d upperRight(0.0, c.upper);
        Point2d lowerLeft(0.0, 0.0), lowerRight(0.0, c.start);
        EXPECT_TRUE(gen.DeriveCrossCutTopDown(upperLeft, upperRight, lowerLeft, lowerRight, kCloth, style, 0.0));
        EXPECT_GT(lowerRight.y, 0.0);
        EXPECT_LT(lowerRight.y, c.upper);
        EXPECT_TRUE(lowerLeft == gen.GetTopLeftPos(lowerRight.y, style, 0.0));
        EXPECT_TRUE(gen.HasPrevTop());
        // The panel between the upper cut and the cut found, laid again.
        int nu = 0;
        std::unique_ptr<Point3i[]> upper(gen.GetCrossCutPoints(upperLeft, upperRight, nu));
        int nl = nu;
        std::unique_ptr<Point3i[]> lower(gen.GetCrossCutPoints(lowerLeft, lowerRight, nl));
        PanelLayoutGenerator again(main.sail.get(), &main.root);
        again.build_triangles(lower.get(), nl, upper.get(), nu);
        again.develop_triangles(main.sail->GetSurface(0));
        const int width = again.measure_width();
        EXPECT_LE(width, kCloth);
        EXPECT_GE(width, kCloth - 10);
    }
}

// The downward searches answer failure where they found no panel of the width: out of
// trials, or settled on a cut that is no panel below the upper one (a width narrower
// than the allowances alone settles at or above it). The width cannot be reached in
// each case; before, both answered success.
TEST(PanelLayoutGeneratorTest, ADownwardSearchThatFindsNoPanelOfTheWidthAnswersFailure)
{
    zonebands::PatternedSail main(referencedesigns::SailKind::Main);
    const auto style = PanelEnums::CUT_PARALLEL_TO_FOOT;
    struct Case {
        const char* name;
        Point2d upper;
        Point2d start;
        int width;
        int allowance;
    };
    const Case cases[] = {
        // From 30 % of the luff down to 10 % of the leech: a cut just below its luff
        // end leaves a wedge some 2 m wide at the leech, and none is 1 cm wide.
        {"a slanted upper cut", Point2d(30.0, 10.0), Point2d(25.0, 0.0), 1000, 0},
        {"narrower than the allowances", Point2d(60.0, 0.0), Point2d(55.0, 0.0), 1000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelLayoutGenerator gen(main.sail.get(), &main.root);
        gen.SetSeamWidths(c.allowance, c.allowance);
        Point2d upper = c.upper;
        if (upper.y == 0.0)
            upper.y = gen.GetRightPos(upper.x, style, 0.0);
        Point2d lower(c.start.x, gen.GetRightPos(c.start.x, style, 0.0));
        double error = 0.0;
        EXPECT_FALSE(gen.DeriveCrossCutReverse(lower, upper, c.width, style, 0.0, false, error));
        EXPECT_GT(std::fabs(error), 10.0) << "the width was not found";
    }
}
