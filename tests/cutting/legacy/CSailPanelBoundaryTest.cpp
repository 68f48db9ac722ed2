// The older layout's panel on the reference sails: its boundary between cross cuts or
// the foot and the head, the luff and leech snapped to its corners, the mid seam of a
// bi-radial panel and seam lines traced over the surface.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPanelBuilder.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "CSailPanelProbe.h"
#include "LegacyPanels.h"
#include "ZoneBands.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

using legacypanels::Layout;
using legacypanels::MakePanel;
using referencedesigns::SailKind;
using testsupport::Near;
using zonebands::PatternedSail;

constexpr double kTurned = 0.7853981633974475;

std::vector<Point3i> Owned(Point3i* raw, const int& n) { return newarray::Take(raw, n); }

double PolyLength(std::vector<Point3i> line)
{
    return GeomUtil::SumLength(line.data(), static_cast<int>(line.size()));
}

struct MainPanel : ::testing::Test {
    PatternedSail s{SailKind::Main};
    CBasicSail* sail = s.sail.get();
};

// A panel from the foot to the head with no cross cuts: the foot below, the head above
// (one point less than an even foot count), the luff and leech ending exactly at the
// corners, the lengths those of the lines.
TEST_F(MainPanel, FootToHeadPanelTakesTheFootAndAnOddHeadWithSnappedSides)
{
    auto panel = MakePanel(Layout{});
    ASSERT_FALSE(panel->IsBoundaryValid());
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    EXPECT_TRUE(panel->IsBoundaryValid());
    const CSailPanel::Boundary& b = panel->GetBoundary();

    int n = 0;
    const std::vector<Point3i> foot = Owned(sail->GetFootPoints(n), n);
    EXPECT_EQ(b.bottom.points, foot);
    int head = static_cast<int>(foot.size());
    if (head >= 3 && head % 2 == 0)
        --head;
    EXPECT_EQ(b.top.points, Owned(CPanelBuilder::GetHeadPoints(head, sail), head));

    for (const CSailPanel::BoundaryLine* side : {&b.left, &b.right})
        ASSERT_GE(side->points.size(), 2u);
    EXPECT_EQ(b.left.points.front(), b.bottom.points.front());
    EXPECT_EQ(b.left.points.back(), b.top.points.front());
    EXPECT_EQ(b.right.points.front(), b.bottom.points.back());
    EXPECT_EQ(b.right.points.back(), b.top.points.back());
    for (const CSailPanel::BoundaryLine* line : {&b.bottom, &b.top, &b.left, &b.right})
        EXPECT_DOUBLE_EQ(line->len, PolyLength(line->points));
}

// The cross-cut form takes the sail's own luff between the corners' heights, unsnapped,
// a head of the foot's own count, and leaves the boundary marked dirty.
TEST_F(MainPanel, CrossFormNeitherSnapsNorClearsTheDirtyMark)
{
    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary_cross(&s.pattern, sail));
    EXPECT_FALSE(panel->IsBoundaryValid());
    const CSailPanel::Boundary& b = panel->GetBoundary();
    EXPECT_EQ(b.top.points.size(), b.bottom.points.size());
    int n = 0;
    const std::vector<Point3i> luff =
        Owned(sail->GetLuffPoints(b.bottom.points.front().z, b.top.points.front().z, n), n);
    EXPECT_EQ(b.left.points, luff);
    EXPECT_DOUBLE_EQ(b.left.len, PolyLength(luff));
}

// Without a cross cut at its upper seam the panel has no upper boundary: false, the
// boundary stays dirty, and the lower boundary built stays in the cache.
TEST_F(MainPanel, MissingUpperCutAnswersFalseAndKeepsWhatWasBuilt)
{
    Layout l;
    l.top = 60.0;
    auto panel = MakePanel(l);
    EXPECT_FALSE(panel->get_boundary(&s.pattern, sail));
    EXPECT_FALSE(panel->IsBoundaryValid());
    EXPECT_FALSE(panel->GetBoundary().bottom.points.empty());
    EXPECT_TRUE(panel->GetBoundary().top.points.empty());
}

// Above the highest cross cut the head takes as many points as the cut below, one less
// when that count is even: the head line only reaches the aft end with an odd count.
TEST_F(MainPanel, HeadAboveACrossCutTakesAnOddCount)
{
    const double lows[] = {20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0};
    std::vector<std::pair<double, double>> cuts;
    for (double low : lows)
        cuts.push_back({low, low});
    legacypanels::SetCrossCuts(s.pattern, cuts);
    int evenCounts = 0;
    for (double low : lows) {
        Layout l;
        l.bottom = low;
        auto panel = MakePanel(l);
        ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
        const size_t lower = panel->GetBoundary().bottom.points.size();
        const size_t head = panel->GetBoundary().top.points.size();
        const bool even = lower >= 3 && lower % 2 == 0;
        evenCounts += even ? 1 : 0;
        EXPECT_EQ(head, even ? lower - 1 : lower) << low;
        EXPECT_EQ(panel->GetBoundary().top.points.back(), panel->GetBoundary().right.points.back());
    }
    // The geodesics give both kinds of count here, so the rule is seen at work.
    EXPECT_GT(evenCounts, 0);
    EXPECT_LT(evenCounts, static_cast<int>(std::size(lows)));
}

// Between two cross cuts the boundaries are surface geodesics between the cuts' ends,
// traced finer on a spinnaker.
TEST(CSailPanelBoundary, CrossCutsAreGeodesicsWithTheSailTypesSpacing)
{
    struct Case {
        SailKind kind;
        double spacing;
    };
    for (const Case& c : {Case{SailKind::Main, 1.4}, Case{SailKind::Spinnaker, 1.0}}) {
        PatternedSail s{c.kind};
        CBasicSail* sail = s.sail.get();
        legacypanels::SetCrossCuts(s.pattern, {{30.0, 35.0}, {60.0, 62.0}});
        Layout l;
        l.bottom = 30.0;
        l.top = 60.0;
        auto panel = MakePanel(l);
        ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
        int n = 0;
        const Point3i luff = sail->GetLuffSurface(0.30, 0.35);
        const Point3i leech = sail->GetLeechAt(0.35, 0);
        const std::vector<Point3i> want = Owned(sail->GetSurface(0).ComputeGeodesic(luff, leech, n, c.spacing), n);
        EXPECT_EQ(panel->GetBoundary().bottom.points, want);
        // The other spacing traces another line, so the spacing is what was asked.
        const double other = c.spacing == 1.0 ? 1.4 : 1.0;
        EXPECT_NE(Owned(sail->GetSurface(0).ComputeGeodesic(luff, leech, n, other), n), want);
    }
}

TEST_F(MainPanel, MidSeamSplitsBothCrossCutsAtItsPositions)
{
    Layout l;
    l.style = CSailPanel::biRadial;
    l.seams = {{50.0, 0.0, 50.0, 0.0}};
    auto panel = MakePanel(l);
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    panel->get_radial_midline(panel->RadialCuts_at(0), sail);
    const CSailPanel::Boundary& b = panel->GetBoundary();
    ASSERT_GE(b.mid.points.size(), 2u);
    EXPECT_NEAR(b.topLeft.len, b.top.len / 2, 2.0);
    EXPECT_NEAR(b.bottomLeft.len, b.bottom.len / 2, 2.0);
    EXPECT_NEAR(b.topLeft.len + b.topRight.len, b.top.len, 2.0);
    EXPECT_NEAR(b.bottomLeft.len + b.bottomRight.len, b.bottom.len, 2.0);
    EXPECT_TRUE(Near(b.mid.points.front(), b.bottomLeft.points.back(), 2));
    EXPECT_TRUE(Near(b.mid.points.back(), b.topLeft.points.back(), 2));
    EXPECT_DOUBLE_EQ(b.mid.len, PolyLength(b.mid.points));
}

// A radial seam from 30 % of the upper boundary to 40 % of the leech is traced from the
// leech end up to the upper end; a seam with one end only gives the "Error" box and no
// line.
TEST_F(MainPanel, SeamLineRunsFromItsSecondEndToItsFirstOrIsRefused)
{
    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    const CSailPanel::Boundary& b = panel->GetBoundary();
    int n = 0;
    const std::vector<Point3i> line =
        Owned(panel->get_radial_cut_points(Point2d(0.3, 0.0), Point2d(0.0, 0.4), sail, n), n);
    ASSERT_GE(line.size(), 2u);
    const auto at = [](const CSailPanel::BoundaryLine& e, double f) {
        return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(e.points.data()), static_cast<int>(e.points.size()),
                                         f * e.len);
    };
    EXPECT_TRUE(Near(line.front(), at(b.right, 0.4), 2));
    EXPECT_TRUE(Near(line.back(), at(b.top, 0.3), 2));

    platform::CapturingMessageSink boxes;
    n = 5;
    EXPECT_EQ(panel->get_radial_cut_points(Point2d(0.0, 0.0), Point2d(0.5, 0.0), sail, n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(panel->get_vertical_cut_points(Point2d(0.0, 0.0), Point2d(0.0, 0.5), sail, n), nullptr);
    EXPECT_EQ(panel->get_biradial_cut_points(Point2d(0.0, 0.0), Point2d(0.0, 0.0), sail, n), nullptr);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Last().text, "Vertical panel only has one edge intersection");
    EXPECT_EQ(boxes.Last().caption, "Error");
}

// A spinnaker's vertical seam from below 40 % of the lower boundary is traced on the
// surface turned by a quarter turn's half; from 50 % on the sail's own surface.
TEST(CSailPanelBoundary, LowSpinnakerVerticalSeamsUseTheTurnedSurface)
{
    PatternedSail s{SailKind::Spinnaker};
    CBasicSail* sail = s.sail.get();
    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    const CSailPanel::Boundary& b = panel->GetBoundary();
    const auto at = [](const CSailPanel::BoundaryLine& e, double f) {
        return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(e.points.data()), static_cast<int>(e.points.size()),
                                         f * e.len);
    };
    for (double bottom : {0.3, 0.5}) {
        SCOPED_TRACE(bottom);
        int n = 0;
        const std::vector<Point3i> line =
            Owned(panel->get_vertical_cut_points(Point2d(0.5, 0.0), Point2d(bottom, 0.0), sail, n), n);
        const Point3i from = at(b.bottom, bottom);
        const Point3i to = at(b.top, 0.5);
        const std::vector<Point3i> turned = Owned(sail->GetSurface(kTurned).ComputeGeodesic(from, to, n, 1.0), n);
        const std::vector<Point3i> plain = Owned(sail->GetSurface(0).ComputeGeodesic(from, to, n, 1.0), n);
        ASSERT_NE(turned, plain);
        EXPECT_EQ(line, bottom < 0.4 ? turned : plain);
    }
}

// The head line of the top design section reaches the aft end only with an odd count;
// two points are its two ends.
TEST_F(MainPanel, HeadLineReachesTheAftEndOnlyWithAnOddCount)
{
    const auto head = [this](int count) { return Owned(CPanelBuilder::GetHeadPoints(count, sail), count); };
    const std::vector<Point3i> ends = head(2);
    ASSERT_EQ(ends.size(), 2u);
    for (int count : {3, 5, 9}) {
        const std::vector<Point3i> line = head(count);
        ASSERT_EQ(line.size(), static_cast<size_t>(count));
        EXPECT_EQ(line.front(), ends.front());
        EXPECT_EQ(line.back(), ends.back());
    }
    const std::vector<Point3i> even = head(4);
    ASSERT_EQ(even.size(), 4u);
    EXPECT_NE(even.back(), ends.back());
    EXPECT_EQ(even[2], head(5)[2]);
    EXPECT_EQ(CPanelBuilder::GetHeadPoints(0, sail), nullptr);
}

std::vector<Point3i> EdgeRun(RadialPanel2d& p, bool first)
{
    int n = 0;
    Point3i* run = first ? p.GetPoints3dEdge1(n) : p.GetPoints3dEdge2(n);
    return run == nullptr ? std::vector<Point3i>{} : std::vector<Point3i>(run, run + n);
}

// The radial sub-panel beside the luff: the luff on its left; a seam to the leech on
// its right, continued by the leech; or a seam to the foot as its top, taken from the
// seam; the foot below and every mark the boundary gives.
TEST_F(MainPanel, RadialSubPanelBesideTheLuffTakesItsEdgesAndMarks)
{
    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    std::vector<Point3i>& luff = panel->GetLuffPoints();
    const Point2d none(0.0, 0.0);
    int n = 0;
    std::vector<Point3i> seam = Owned(panel->get_radial_cut_points(Point2d(0.3, 0.0), Point2d(0.0, 0.4), sail, n), n);
    std::unique_ptr<RadialPanel2d> p(panel->build_new_radial_panel(luff.data(), static_cast<int>(luff.size()),
                                                                   seam.data(), static_cast<int>(seam.size()), none,
                                                                   none, Point2d(0.3, 0.0), Point2d(0.0, 0.4), sail));
    ASSERT_NE(p, nullptr);
    const std::vector<Point3i> left = EdgeRun(*p, true);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front(), luff.front());
    EXPECT_EQ(left.back(), luff.back());
    EXPECT_EQ(EdgeRun(*p, false).back(), panel->GetLeechPoints().back());
    EXPECT_TRUE(p->GetLuff() && p->GetLeech() && p->GetFoot() && p->GetHead());
    EXPECT_FALSE(p->GetTopAsRight());

    seam = Owned(panel->get_radial_cut_points(Point2d(0.3, 0.0), Point2d(0.5, 0.0), sail, n), n);
    p.reset(panel->build_new_radial_panel(luff.data(), static_cast<int>(luff.size()), seam.data(),
                                          static_cast<int>(seam.size()), none, none, Point2d(0.3, 0.0),
                                          Point2d(0.5, 0.0), sail));
    EXPECT_TRUE(p->GetTopAsRight());
    EXPECT_FALSE(p->GetLeech());
    const std::vector<Point3i> withTop = EdgeRun(*p, true);
    EXPECT_EQ(withTop.back(), seam.front());
    EXPECT_EQ(EdgeRun(*p, false).front(), panel->GetBoundary().bottom.points.front());
}

// A vertical sub-panel between two seams from the head to the foot: the seams as its
// sides, the foot between them below, joined to both seams' lower ends.
TEST_F(MainPanel, VerticalSubPanelTakesTheFootBetweenItsSeams)
{
    auto panel = MakePanel(Layout{});
    ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
    int n = 0;
    std::vector<Point3i> l = Owned(panel->get_vertical_cut_points(Point2d(0.3, 0.0), Point2d(0.3, 0.0), sail, n), n);
    std::vector<Point3i> r = Owned(panel->get_vertical_cut_points(Point2d(0.6, 0.0), Point2d(0.6, 0.0), sail, n), n);
    ASSERT_GE(l.size(), 2u);
    ASSERT_GE(r.size(), 2u);
    std::unique_ptr<RadialPanel2d> p(panel->build_new_panel(l.data(), static_cast<int>(l.size()), r.data(),
                                                            static_cast<int>(r.size()), Point2d(0.3, 0.0),
                                                            Point2d(0.3, 0.0), Point2d(0.6, 0.0), Point2d(0.6, 0.0),
                                                            sail));
    ASSERT_NE(p, nullptr);
    const std::vector<Point3i> left = EdgeRun(*p, true);
    const std::vector<Point3i> right = EdgeRun(*p, false);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_EQ(left.front(), l.front());
    EXPECT_EQ(left.back(), l.back());
    // The right run starts with the foot from the left seam's foot end.
    EXPECT_EQ(right.front(), l.front());
    EXPECT_EQ(right.back(), r.back());
    EXPECT_TRUE(p->GetFoot() && p->GetHead());
    EXPECT_FALSE(p->GetLuff() || p->GetLeech());
    EXPECT_EQ(panel->build_new_panel(l.data(), 0, r.data(), 0, Point2d(), Point2d(), Point2d(), Point2d(), nullptr),
              nullptr);
}

// A bi-radial panel from the foot to the head split by its mid seam at 50 % of both
// boundaries, with the edge data of one part laid: part 1 between the luff and the mid
// seam from the luff's foot corner, part 2 between the mid seam and the leech.
struct BiRadialPart : MainPanel {
    std::unique_ptr<CSailPanel> panel;
    CSailPanel::BoundaryLine side[2];
    double topStart = 0.0, topSpan = 0.0, bottomStart = 0.0, bottomSpan = 0.0;

    void SetUp() override
    {
        Layout l;
        l.style = CSailPanel::biRadial;
        l.seams = {{50.0, 0.0, 50.0, 0.0}};
        panel = MakePanel(l);
        ASSERT_TRUE(panel->get_boundary(&s.pattern, sail));
        panel->get_radial_midline(panel->RadialCuts_at(0), sail);
        ASSERT_GE(panel->GetBoundary().mid.points.size(), 2u);
    }
    void Lay(int part)
    {
        const CSailPanel::Boundary& b = panel->GetBoundary();
        const bool luffSide = part == 1;
        side[0] = luffSide ? b.left : b.mid;
        side[1] = luffSide ? b.mid : b.right;
        topStart = luffSide ? 0.0 : b.topLeft.len;
        topSpan = luffSide ? b.topLeft.len : b.topRight.len;
        bottomStart = luffSide ? 0.0 : b.bottomLeft.len;
        bottomSpan = luffSide ? b.bottomLeft.len : b.bottomRight.len;
        CSailPanelProbe::BiRadial(*panel, side[0], side[1], topStart, topSpan, bottomStart, bottomSpan, luffSide);
    }
    std::vector<Point3i> Seam(Point2d topLeft, Point2d bottomRight)
    {
        int n = 0;
        return Owned(panel->get_biradial_cut_points(topLeft, bottomRight, sail, n), n);
    }
    std::unique_ptr<RadialPanel2d> Build(std::vector<Point3i> l, Point2d lTopLeft, Point2d lBottomRight,
                                         std::vector<Point3i> r, Point2d rTopLeft, Point2d rBottomRight)
    {
        return std::unique_ptr<RadialPanel2d>(panel->build_new_biradial_panel(
            l.data(), static_cast<int>(l.size()), r.data(), static_cast<int>(r.size()), lTopLeft, lBottomRight,
            rTopLeft, rBottomRight, sail));
    }
    Point3i SideAt(int i, double f) const { return At(side[i], f); }
    Point3i TopAt(double f) const { return At(panel->GetBoundary().top, topStart + f * topSpan); }
    Point3i BottomAt(double f) const { return At(panel->GetBoundary().bottom, bottomStart + f * bottomSpan); }
    static Point3i At(const CSailPanel::BoundaryLine& e, double s)
    {
        return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(e.points.data()), static_cast<int>(e.points.size()),
                                         s <= 1.0 ? s * e.len : s);
    }
};

std::vector<Point3i> ReversedLine(std::vector<Point3i> line)
{
    std::reverse(line.begin(), line.end());
    return line;
}

// A run from its first corner, through the corner where its two pieces meet (its first
// corner again for a run of one piece), to its last.
struct Run {
    Point3i front, via, back;
};

void ExpectRun(const std::vector<Point3i>& run, const Run& want, const char* which)
{
    SCOPED_TRACE(which);
    constexpr double kTol = 10.0;
    ASSERT_GE(run.size(), 2u);
    EXPECT_TRUE(Near(run.front(), want.front, kTol));
    EXPECT_TRUE(Near(run.back(), want.back, kTol));
    EXPECT_TRUE(std::any_of(run.begin(), run.end(), [&](const Point3i& p) { return Near(p, want.via, kTol); }))
        << testing::PrintToString(want.via);
}

// Seams across a part from side line to side line: each sub-panel's left run climbs its
// luff-side line and crosses by its upper seam (or the part's stretch of the upper
// boundary), its right run crosses by its lower seam (or the lower boundary's stretch)
// and climbs the other side line, whichever way the seams were traced; beside the mid
// seam the left seam is the upper one.
TEST_F(BiRadialPart, SeamsAcrossThePartTakeTheSideLinesBetweenThem)
{
    const Point2d none(0.0, 0.0);
    for (int part : {1, 2}) {
        Lay(part);
        const std::vector<Point3i> seam = Seam(Point2d(0.0, 0.3), Point2d(0.0, 0.4));
        ASSERT_GE(seam.size(), 2u);
        const Point3i low[2] = {side[0].points.front(), side[1].points.front()};
        const Point3i mid[2] = {SideAt(0, 0.3), SideAt(1, 0.4)};
        const Point3i high[2] = {side[0].points.back(), side[1].points.back()};
        for (bool upper : {false, true}) {
            SCOPED_TRACE(testing::Message() << "part " << part << (upper ? " upper" : " lower"));
            const bool seamIsLeft = upper == (part == 1);
            std::unique_ptr<RadialPanel2d> p =
                seamIsLeft ? Build(seam, Point2d(0.0, 0.3), Point2d(0.0, 0.4), side[1].points, none, none)
                           : Build(side[0].points, none, none, ReversedLine(seam), Point2d(0.0, 0.3), Point2d(0.0, 0.4));
            ASSERT_NE(p, nullptr);
            const Point3i& from = upper ? mid[0] : low[0];
            const Point3i& to = upper ? high[1] : mid[1];
            ExpectRun(EdgeRun(*p, true), {from, upper ? high[0] : mid[0], to}, "left and top");
            ExpectRun(EdgeRun(*p, false), {from, upper ? mid[1] : low[1], to}, "bottom and right");
            EXPECT_EQ(p->GetLuff(), part == 1);
            EXPECT_EQ(p->GetLeech(), part == 2);
            EXPECT_TRUE(p->GetFoot() && p->GetHead());
        }
    }
}

// Seams from the cross cuts or the foot: a fan seam from the luff's corner given top
// first is turned to run up from the corner; beside the mid seam the foot between the
// two seams closes the sub-panel, and a seam from the mid seam down to the foot becomes
// its top. The marks say which edge lies on the luff, on a bi-radial line, or on the
// mid seam.
TEST_F(BiRadialPart, SeamsFromTheCrossCutsTakeTheFootBetweenThem)
{
    const Point2d none(0.0, 0.0);
    Lay(1);
    std::vector<Point3i> fan = Seam(Point2d(0.4, 0.0), none);
    ASSERT_GE(fan.size(), 2u);
    ASSERT_TRUE(Near(fan.front(), panel->GetBoundary().bottom.points.front(), 10.0));
    std::unique_ptr<RadialPanel2d> p = Build(side[0].points, none, none, ReversedLine(fan), Point2d(0.4, 0.0), none);
    ASSERT_NE(p, nullptr);
    ExpectRun(EdgeRun(*p, true), {side[0].points.front(), side[0].points.front(), side[0].points.back()}, "luff");
    ExpectRun(EdgeRun(*p, false), {fan.front(), fan.front(), TopAt(0.4)}, "fan seam");
    EXPECT_TRUE(p->GetLuff());
    EXPECT_FALSE(p->GetBiSplit() || p->GetTopAsRight());

    Lay(2);
    const std::vector<Point3i> across = Seam(Point2d(0.5, 0.0), Point2d(0.5, 0.0));
    ASSERT_GE(across.size(), 2u);
    p = Build(side[0].points, none, none, across, Point2d(0.5, 0.0), Point2d(0.5, 0.0));
    ExpectRun(EdgeRun(*p, true), {side[0].points.front(), side[0].points.front(), side[0].points.back()}, "mid seam");
    ExpectRun(EdgeRun(*p, false), {side[0].points.front(), BottomAt(0.5), TopAt(0.5)}, "foot and seam");
    EXPECT_FALSE(p->GetLuff() || p->GetLeech() || p->GetBiSplit() || p->GetTopAsRight());
    EXPECT_TRUE(p->GetFoot() && p->GetHead());

    const std::vector<Point3i> down = Seam(Point2d(0.0, 0.6), Point2d(0.5, 0.0));
    ASSERT_GE(down.size(), 2u);
    p = Build(side[0].points, none, none, down, Point2d(0.0, 0.6), Point2d(0.5, 0.0));
    ExpectRun(EdgeRun(*p, true), {side[0].points.front(), SideAt(0, 0.6), BottomAt(0.5)}, "mid seam and seam");
    ExpectRun(EdgeRun(*p, false), {side[0].points.front(), side[0].points.front(), BottomAt(0.5)}, "foot");
    EXPECT_TRUE(p->GetBiSplit() && p->GetTopAsRight());
    EXPECT_FALSE(p->GetLuff() || p->GetLeech());

    EXPECT_EQ(panel->build_new_biradial_panel(fan.data(), 0, fan.data(), 0, none, none, none, none, nullptr), nullptr);
}

} // namespace
