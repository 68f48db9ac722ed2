// A radial gore laid flat on a flat test sail and cut into its output: the cut lines
// taken from the developed runs, the closing lines and the upright turn, corner
// smoothing, the seams (English seams built twice), the foot corner, the tablings, the
// walk between touching edges, undoing the seams and the runs cut at a height.
#include "cutting/panels/RadialPanel2d.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StripFixture.h"
#include "support/HandCutRadialPanel.h"
#include "support/OwnedArray.h"
#include "support/RecordingPanelWriter.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Line = std::vector<Point2d>;
using Points = std::vector<Point3i>;
using testsupport::Near;

using stripfixture::kLeftX;
using stripfixture::kRightX;
// On the flat sail the development keeps distances, so these sail measurements also serve as the
// expected flat x and y once the gore has been turned upright.
constexpr double kGoreWidth = kRightX - kLeftX;
constexpr double kGoreHeight = stripfixture::kStripTop - stripfixture::kStripBottom;

// The test's view of the panel's widths and edge flags.
class OutputGore : public testsupport::HandCutRadialPanel {
public:
    using RadialPanel2d::MaxTurnAngle;
    using RadialPanel2d::SmoothSharpCorners;
    // Writes all three flags at once, so an edge passed as false is switched off again:
    // Flags(false, false, true) leaves the foot as the sole sail edge.
    void Flags(bool onLuff, bool onLeech, bool onFoot)
    {
        luff = onLuff;
        leech = onLeech;
        foot = onFoot;
    }
    // Replaces all four widths together, so 0.0 takes a tabling away. The tests call it after
    // Output and before BuildSeams, which is when the widths have to be in place.
    void Tablings(double luffWidth, double leechWidth, double footWidth, double gaffWidth)
    {
        luffTabling = luffWidth;
        leechTabling = leechWidth;
        footTabling = footWidth;
        gaffTabling = gaffWidth;
    }
    // Copies the seam line out of the panel, so the result can still be compared after the panel
    // rebuilds its lines. A null answer for a slot becomes an empty Line.
    Line SeamLine(int slot)
    {
        int n = 0;
        Point2d* p = GetSeam(slot, n);
        return p ? Line(p, p + n) : Line{};
    }
    // The kind is the tabling's place in the panel's list, not a cut line slot: the tests read the
    // luff at 0, the leech at 1 and the foot at 2. A null entry becomes an empty Line.
    Line TabLine(int kind)
    {
        int count = 0;
        int* counts = nullptr;
        Point2d** lines = get_tabs(&count, &counts);
        return lines[kind] ? Line(lines[kind], lines[kind] + counts[kind]) : Line{};
    }
    const CPanelSeamData& SeamRecord() const { return seamData; }
    void FootExcess(double width) { footExcess = width; }
};

// The steps build on each other: the runs are set, DevelopPanel lays them flat, BuildOutputSimple
// takes the cut lines from the flat points, and BuildSeams then moves those lines outward. A test
// steps in between by changing flags or widths on its own panel.
struct RadialPanel2dOutput : stripfixture::PanelSurface {
    void SetUp() override { Build(0.0); }

    // Needs n of at least 2, since the height is shared out over n - 1 steps. The division is on
    // integers and truncates: a height of 100000 with n = 4 gives 0, 33333, 66666 and 100000 above
    // z0, so the last point still falls exactly on the top.
    Points Upright(int x, int n, int z0 = stripfixture::kStripBottom)
    {
        Points run;
        for (int i = 0; i < n; ++i)
            run.push_back(OnSurface(x, z0 + (stripfixture::kStripTop - z0) * i / (n - 1)));
        return run;
    }
    // The plain gore: a 4-point left run and a 4-point right run, 0.8 m apart.
    void Develop(OutputGore& panel, Points left, Points right)
    {
        panel.SetLeftPoints(left.data(), static_cast<int>(left.size()));
        panel.SetRightPoints(right.data(), static_cast<int>(right.size()));
        panel.DevelopPanel(true, *surface, false, false);
    }
    // Stops short of BuildSeams, so the cut lines are still the bare runs even when a seam record
    // is passed. A test that wants allowances or tablings calls BuildSeams itself.
    void Output(OutputGore& panel, CPanelSeamData seams = CPanelSeamData())
    {
        Develop(panel, Upright(kLeftX, 4), Upright(kRightX, 4));
        panel.BuildOutputSimple(nullptr, seams);
    }
};

// The largest sideways distance of a line's points from the upright at x. An empty line gives 0.0,
// which passes an upper bound, so the size has to be asserted separately where it matters.
double MaxAbsX(const Line& l, double x)
{
    double worst = 0.0;
    for (const Point2d& p : l)
        worst = std::max(worst, std::fabs(p.x - x));
    return worst;
}

// The same over the points of the gore's middle (the corners the neighbouring
// allowances add lie near its foot and head).
double InnerMaxAbsX(const Line& l, double x)
{
    Line inner;
    for (const Point2d& p : l) {
        if (p.y >= 0.2 * kGoreHeight && p.y <= 0.8 * kGoreHeight)
            inner.push_back(p);
    }
    // Fewer than two points in the middle band answer 1e9, so a missing or gutted line fails the
    // bound instead of passing as 0.0. With a height of 100000 the band runs from 20000 to 80000
    // and holds the inner points of a 4-point run, at about 33333 and 66666.
    return inner.size() < 2 ? 1e9 : MaxAbsX(inner, x);
}

} // namespace

TEST_F(RadialPanel2dOutput, TwoPlainRunsGiveLeftAndRightClosedByTwoPointLinesAndTurnedUpright)
{
    OutputGore panel;
    Output(panel);
    const Line left = panel.CutLine(RadialPanel2d::LEFT);
    const Line right = panel.CutLine(RadialPanel2d::RIGHT);
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    // Both closing lines run from the left run to the right one, using the runs' own end points,
    // so the four pieces meet at their corners.
    EXPECT_EQ(panel.CutLine(RadialPanel2d::BOTTOM), (Line{left.front(), right.front()}));
    EXPECT_EQ(panel.CutLine(RadialPanel2d::TOP), (Line{left.back(), right.back()}));
    EXPECT_TRUE(panel.CutLine(RadialPanel2d::EXTRA).empty());
    EXPECT_EQ(panel.GetNumValidCuts(), 4);

    // Developed along x with the right run on +y, the gore now stands up: x and y
    // exchanged in the cut lines and in the developed points alike.
    EXPECT_TRUE(Near(left.front(), Point2d(0.0, 0.0), 1e-6));
    EXPECT_TRUE(Near(left.back(), Point2d(0.0, kGoreHeight), 2.0));
    EXPECT_TRUE(Near(right.front(), Point2d(kGoreWidth, 0.0), 2.0));
    EXPECT_LT(MaxAbsX(right, kGoreWidth), 2.0);
    int n = 0;
    Point2d* developed = panel.GetPoints2d(n);
    ASSERT_EQ(n, 8);
    // The developed points hold the left run's 4 points first and the right run's after them, so
    // index 5 is the second right point. It matches the cut line just because both were turned
    // upright; turning one alone would leave x and y exchanged between them.
    EXPECT_EQ(developed[5], right[1]);
}

TEST_F(RadialPanel2dOutput, RunsFromOneCornerShareTheirFirstPointWithoutABottom)
{
    OutputGore panel;
    Points left = Upright(kLeftX, 4);
    Points right = Upright(kRightX, 4);
    // Three units apart rather than equal, so the two starts have to be taken as one corner within
    // a tolerance.
    right.front() = left.front() + Point3i(3, 0, 0);
    Develop(panel, left, right);
    panel.BuildOutputSimple(nullptr, CPanelSeamData());
    EXPECT_TRUE(panel.CutLine(RadialPanel2d::BOTTOM).empty());
    EXPECT_EQ(panel.CutLine(RadialPanel2d::RIGHT).front(), panel.CutLine(RadialPanel2d::LEFT).front());
    EXPECT_EQ(panel.CutLine(RadialPanel2d::TOP).size(), 2u);
}

TEST_F(RadialPanel2dOutput, APanelWithoutDevelopedPointsKeepsItsLinesAndTakesNoRecord)
{
    OutputGore panel;
    panel.Cut(RadialPanel2d::LEFT, {{0.0, 0.0}, {0.0, 100.0}});
    panel.BuildOutputSimple(nullptr, CPanelSeamData(1, 2, 3));
    EXPECT_EQ(panel.CutLine(RadialPanel2d::LEFT).size(), 2u);
    // The record passed in carries 2 as its radial width, so 0 here shows that it was not taken
    // over.
    EXPECT_EQ(panel.SeamRecord().radialSeam, 0);
}

TEST(RadialPanel2dSmoothing, ASharpCornerGainsACurvePointOnEachSideAndTurnsLess)
{
    std::vector<Point2d> l{{0, 0}, {50000, 0}, {100000, 0}, {100000, 50000}, {100000, 100000}};
    const double limit = 30.0 * modelunits::kDegree;
    EXPECT_NEAR(OutputGore::MaxTurnAngle(l.data(), 5), modelunits::kHalfPi, 1e-9);
    // Two points have no corner between them, so there is no turn to measure.
    EXPECT_EQ(OutputGore::MaxTurnAngle(l.data(), 2), 0.0);
    int n = 0;
    const std::unique_ptr<Point2d[]> smooth(OutputGore::SmoothSharpCorners(l.data(), 5, limit, n));
    // One corner is over the limit, and it gains a point before and a point after: 5 + 2 = 7. The
    // old corner l[2] therefore moves to index 3, between the new points at 2 and 4.
    ASSERT_EQ(n, 7);
    EXPECT_EQ(smooth[0], l[0]);
    EXPECT_EQ(smooth[3], l[2]);
    EXPECT_EQ(smooth[6], l[4]);
    EXPECT_LT(smooth[2].x, l[2].x);
    EXPECT_GT(smooth[4].y, l[2].y);
    // One pass makes the sharpest turn smaller but is not required to bring it under the limit,
    // which is why the outline may be smoothed more than once.
    EXPECT_LT(OutputGore::MaxTurnAngle(smooth.get(), n), modelunits::kHalfPi);
}

TEST_F(RadialPanel2dOutput, TheSmoothingSettingRoundsTheOutlinesCornersAtMostThreeTimes)
{
    // The settings are shared by the whole process, so the old limit is put back at the end. Keep
    // to EXPECT checks in between: a failing ASSERT would return early and leave the changed limit
    // to later tests.
    GlobalSettings* settings = GetGlobalSettings();
    const double saved = settings->GetPanelSegmentSmoothingAngleLimit();
    // A gore whose right run bends by a right angle half way up.
    Points right = Upright(kRightX, 3, stripfixture::kStripBottom);
    // The run goes from the bottom to the middle to the top and then 40000 units sideways at the
    // same height, so the right angle sits at its third point.
    right.push_back(OnSurface(kRightX + 40000, stripfixture::kStripTop));
    right[2] = OnSurface(kRightX, stripfixture::kStripTop);
    Points left = Upright(kLeftX, 4);
    // A limit of 0 switches the smoothing off and the run keeps its 4 points. The setting is in
    // degrees, while SmoothSharpCorners takes its limit in radians.
    for (const double limit : {0.0, 30.0}) {
        settings->SetPanelSegmentSmoothingAngleLimit(limit);
        OutputGore panel;
        Develop(panel, left, right);
        panel.BuildOutputSimple(nullptr, CPanelSeamData());
        const Line r = panel.CutLine(RadialPanel2d::RIGHT);
        if (limit == 0.0) {
            EXPECT_EQ(r.size(), 4u);
        } else {
            EXPECT_GT(r.size(), 4u);
            // The cap is the run's 4 points doubled once for each of three passes, 32 in all.
            EXPECT_LE(r.size(), 4u * 2 * 2 * 2);
        }
    }
    settings->SetPanelSegmentSmoothingAngleLimit(saved);
}

TEST_F(RadialPanel2dOutput, SeamsLayTheAllowanceOutsideAndKeepTheLinesAsTheyWere)
{
    OutputGore panel;
    Output(panel, CPanelSeamData(1000, 2000, 0));
    // Copied before BuildSeams, because that call moves the cut lines out by the allowance and
    // keeps the old ones as seam lines.
    const Line right = panel.CutLine(RadialPanel2d::RIGHT);
    const Line bottom = panel.CutLine(RadialPanel2d::BOTTOM);
    panel.BuildSeams(false);
    // The radial allowance on the right, the cross allowance below (the settings put the
    // seam on the lower panel); the left edge has none.
    // The right seam line is the old right line carried down to the bottom's allowance.
    const Line rightSeam = panel.SeamLine(RadialPanel2d::RIGHT);
    // The extra point is at the front: the bottom moves down by the cross allowance of 1000, and
    // the seam line is lengthened to meet it. The remaining points are the old right line
    // unchanged.
    ASSERT_EQ(rightSeam.size(), right.size() + 1);
    EXPECT_EQ(Line(rightSeam.begin() + 1, rightSeam.end()), right);
    EXPECT_TRUE(Near(rightSeam.front(), Point2d(kGoreWidth, -1000.0), 2.0));
    EXPECT_LT(MaxAbsX(panel.CutLine(RadialPanel2d::RIGHT), kGoreWidth + 2000.0), 2.0);
    EXPECT_TRUE(panel.SeamLine(RadialPanel2d::LEFT).empty());
    EXPECT_LT(MaxAbsX(panel.CutLine(RadialPanel2d::LEFT), 0.0), 1e-3);
    for (const Point2d& p : panel.CutLine(RadialPanel2d::BOTTOM))
        EXPECT_NEAR(p.y, -1000.0, 2.0);
    EXPECT_EQ(panel.SeamLine(RadialPanel2d::BOTTOM), bottom);
    // The outline as it was before the seams is kept whole.
    const std::vector<Point2d> before = panel.GetCutPerimeter(true, 0);
    ASSERT_FALSE(before.empty());
    // The bounds lie just outside the bare gore, so a point moved by the radial 2000 or the cross
    // 1000 would fall beyond them.
    for (const Point2d& p : before) {
        EXPECT_GT(p.x, -1.0);
        EXPECT_LT(p.x, kGoreWidth + 2.0);
        EXPECT_GT(p.y, -1.0);
    }
}

TEST_F(RadialPanel2dOutput, AnEnglishSeamMovesEachEdgeByHalfItsAllowanceThenLaysTheFullOneOutside)
{
    OutputGore panel;
    panel.SetEnglishSeam(true);
    // One radial width along the whole seam (no end width set apart).
    CPanelSeamData record(1000, 2000, 0);
    record.radialSeamEnd = 0;
    Output(panel, record);
    panel.BuildSeams(false);
    // Both radial edges carry the allowance; the record is as it was given.
    EXPECT_LT(InnerMaxAbsX(panel.SeamLine(RadialPanel2d::RIGHT), kGoreWidth + 1000.0), 2.0);
    // Half of the radial 2000 first moves the edge out by 1000, which is where the seam line lies;
    // the full 2000 is then laid outside that, giving 3000. The left edge mirrors this at -1000
    // and -3000.
    EXPECT_LT(InnerMaxAbsX(panel.CutLine(RadialPanel2d::RIGHT), kGoreWidth + 3000.0), 2.0);
    EXPECT_LT(InnerMaxAbsX(panel.SeamLine(RadialPanel2d::LEFT), -1000.0), 2.0);
    EXPECT_LT(InnerMaxAbsX(panel.CutLine(RadialPanel2d::LEFT), -3000.0), 2.0);
    // The full width has to be back in the record after the two passes; a halved value left behind
    // would show as 1000.
    EXPECT_EQ(panel.SeamRecord().radialSeam, 2000);
    EXPECT_EQ(panel.SeamRecord().crossSeamTop, 1000);
}

TEST(RadialPanel2dTruncate, ALineIsCutWhereTheSegmentCrossesItOrLeftAlone)
{
    struct Case {
        Point2d a, b;
        bool keepEnd;
        bool cut;
        Line expected;
    };
    // The upright at x = 15000 crosses the second segment. With keepEnd the piece from the
    // crossing to the end stays, without it the piece from the start to the crossing. The line at
    // y = 50 runs parallel and never meets the base, so the answer is false and the points stay.
    const Line base{{0, 0}, {10000, 0}, {20000, 0}};
    const Case cases[] = {
        {{15000, -10}, {15000, 10}, true, true, {{15000, 0}, {20000, 0}}},
        {{15000, -10}, {15000, 10}, false, true, {{0, 0}, {10000, 0}, {15000, 0}}},
        {{0, 50}, {20000, 50}, true, false, base},
    };
    for (const Case& c : cases) {
        int n = static_cast<int>(base.size());
        // The call changes both the array and n, so each case works on its own copy of the base
        // and the result is read back through the two of them.
        testsupport::OwnedArray<Point2d> line(new Point2d[base.size()]);
        std::copy(base.begin(), base.end(), line.get());
        EXPECT_EQ(RadialPanel2d::TruncateEdgeToLine(line.InOut(), n, c.a, c.b, c.keepEnd), c.cut);
        EXPECT_TRUE(testsupport::SamePath(Line(line.get(), line.get() + n), c.expected, 1e-6));
    }
}

TEST_F(RadialPanel2dOutput, AFootPanelsBottomCornerIsCutSquareToItsSeam)
{
    // Set up by hand because Output develops the gore without a bottom run, and the bottom has to
    // be given before DevelopPanel.
    OutputGore panel;
    panel.Flags(false, false, true);
    Points left = Upright(kLeftX, 4);
    Points right = Upright(kRightX, 4);
    Points bottom;
    for (int i = 0; i < 5; ++i)
        bottom.push_back(OnSurface(kLeftX + (kRightX - kLeftX) * i / 4, stripfixture::kStripBottom));
    panel.SetLeftPoints(left.data(), 4);
    panel.SetRightPoints(right.data(), 4);
    panel.SetBottomPoints(bottom.data(), 5);
    panel.DevelopPanel(true, *surface, false, false);
    panel.BuildOutputSimple(nullptr, CPanelSeamData(1000, 2000, 0));
    panel.FootExcess(3000.0);
    ASSERT_GT(panel.CutLine(RadialPanel2d::BOTTOM).size(), 3u);
    panel.BuildSeams(false);
    const Line corner = panel.CutLine(RadialPanel2d::EXTRA2);
    ASSERT_EQ(corner.size(), 2u);
    // The corner piece starts where the bottom now begins and ends where the left line now begins,
    // so it fills the gap between the two and the outline stays closed.
    EXPECT_EQ(corner[0], panel.CutLine(RadialPanel2d::BOTTOM).front());
    EXPECT_EQ(corner[1], panel.CutLine(RadialPanel2d::LEFT).front());
}

TEST_F(RadialPanel2dOutput, TablingsLieInsideAlongTheSailEdgesEndedOnTheNeighbours)
{
    OutputGore panel;
    panel.Flags(true, true, true);
    Output(panel, CPanelSeamData(1000, 2000, 0));
    // The widths count inward from the gore's own edges, not from the lines with their allowances:
    // the luff tabling lies at x = 500, the leech at the gore's width less 500 and the foot at y =
    // 500.
    panel.Tablings(500.0, 500.0, 500.0, 0.0);
    panel.BuildSeams(false);
    const Line luff = panel.TabLine(0);
    const Line leech = panel.TabLine(1);
    const Line foot = panel.TabLine(2);
    ASSERT_GE(luff.size(), 2u);
    ASSERT_GE(leech.size(), 2u);
    ASSERT_GE(foot.size(), 2u);
    EXPECT_LT(MaxAbsX(luff, 500.0), 1.0);
    EXPECT_NEAR(luff.front().y, 0.0, 1.0);
    EXPECT_NEAR(luff.back().y, kGoreHeight, 2.0);
    // The leech tab reaches a metre beyond the panel before the outline cuts it.
    EXPECT_LT(MaxAbsX(leech, kGoreWidth - 500.0), 2.0);
    for (const Point2d& p : leech) {
        EXPECT_GT(p.y, -1.0);
        EXPECT_LT(p.y, kGoreHeight + 2.0);
    }
    for (const Point2d& p : foot)
        EXPECT_NEAR(p.y, 500.0, 1.0);
    // The foot tabling runs out to the side edges at x = 0 and the full width; it does not stop at
    // the luff and leech tablings 500 further in.
    EXPECT_NEAR(foot.front().x, 0.0, 1.0);
    EXPECT_NEAR(foot.back().x, kGoreWidth, 2.0);
    EXPECT_TRUE(panel.TabLine(3).empty());

    // A gaff sail's luff panel takes its tabling only when the gaff has one.
    OutputGore gaffLuff;
    gaffLuff.Flags(true, false, false);
    gaffLuff.SetGaffLocation(Panel2d::GAFF_ABOVE_THROAT);
    Output(gaffLuff);
    // The luff width is set and the gaff width is 0, so a luff line here would mean that the wrong
    // one of the two had been used.
    gaffLuff.Tablings(500.0, 0.0, 0.0, 0.0);
    gaffLuff.BuildSeams(false);
    EXPECT_TRUE(gaffLuff.TabLine(0).empty());
}

TEST_F(RadialPanel2dOutput, EdgesTouchingAtTheirEndsAreWalkedAndRevertingUndoesTheSeams)
{
    OutputGore panel;
    Output(panel, CPanelSeamData(1000, 2000, 0));
    // Starts as true so that the false expected below has to be written by the call.
    bool reversed = true;
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, reversed), RadialPanel2d::TOP);
    EXPECT_FALSE(reversed);
    // The left line's start touches the bottom's first point. To arrive there the bottom must be
    // walked from its last point to its first, hence reversed; the top starts at the left line's
    // end and is walked as stored.
    EXPECT_EQ(panel.GetPrevEdge(RadialPanel2d::LEFT, reversed), RadialPanel2d::BOTTOM);
    EXPECT_TRUE(reversed);
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::EXTRA, reversed), -1);

    Line lines[RadialPanel2d::kSlots];
    for (int s = 0; s < RadialPanel2d::kSlots; ++s)
        lines[s] = panel.CutLine(s);
    // The foot flag and width give the panel a tabling as well, so that RevertPreSeam has moved
    // cut lines, seam lines and a tabling to undo.
    panel.Flags(false, false, true);
    panel.Tablings(0.0, 0.0, 500.0, 0.0);
    panel.BuildSeams(false);
    // Proves that there were seams to undo; without them the checks after RevertPreSeam would hold
    // for a call that did nothing.
    ASSERT_FALSE(panel.SeamLine(RadialPanel2d::RIGHT).empty());
    panel.RevertPreSeam();
    for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
        EXPECT_EQ(panel.CutLine(s), lines[s]) << "slot " << s;
        EXPECT_TRUE(panel.SeamLine(s).empty()) << "slot " << s;
        EXPECT_TRUE(panel.TabLine(s).empty()) << "slot " << s;
    }

    panel.MakeCutFlat(RadialPanel2d::LEFT);
    EXPECT_EQ(panel.CutLine(RadialPanel2d::LEFT), (Line{lines[RadialPanel2d::LEFT].front(), lines[RadialPanel2d::LEFT].back()}));
}

TEST(RadialPanel2dEdgeWalk, ThePointWalkLooksCloserThanTheEdgeWalk)
{
    testsupport::HandCutRadialPanel panel;
    panel.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 1000}});
    // The top is stored running towards the left line, so its last point is the near one and the
    // walk answers reversed. The gap of 9.9 is close enough for the edge walk but too wide for the
    // point walk, which accepts the 0.5 set further down.
    panel.Cut(RadialPanel2d::TOP, {{1000, 1009.9}, {500, 1009.9}, {0, 1009.9}});
    bool reversed = false;
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, reversed), RadialPanel2d::TOP);
    EXPECT_TRUE(reversed);
    Point2d point(-1, -1);
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, point), -1);
    // A failed walk leaves the caller's point as it was.
    EXPECT_EQ(point, Point2d(-1, -1));
    panel.Cut(RadialPanel2d::TOP, {{1000, 1000.5}, {500, 1000.5}, {0, 1000.5}});
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, point), RadialPanel2d::TOP);
    // The answer is the point next to the touching end, not the corner itself: the top is entered
    // at (0, 1000.5), so the one after it is (500, 1000.5).
    EXPECT_EQ(point, Point2d(500, 1000.5));
}

// A one-point line at the corner has no point beyond it to answer: the point walk
// passes over it to the next line touching there (kept as built; answering its only
// point would do as well), and finds nothing when no other line touches.
TEST(RadialPanel2dEdgeWalk, ThePointWalkPassesOverAOnePointLine)
{
    testsupport::HandCutRadialPanel panel;
    panel.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 1000}});
    panel.Cut(RadialPanel2d::TOP, {{0, 1000}});
    Point2d point(-1, -1);
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, point), -1);
    EXPECT_EQ(point, Point2d(-1, -1));
    // The one-point top still touches the corner, so this also shows that the search carries on
    // past it.
    panel.Cut(RadialPanel2d::EXTRA, {{0, 1000}, {300, 1000}, {600, 1000}});
    EXPECT_EQ(panel.GetNextEdge(RadialPanel2d::LEFT, point), RadialPanel2d::EXTRA);
    EXPECT_EQ(point, Point2d(300, 1000));
}

TEST_F(RadialPanel2dOutput, TheLeftRunCutAtAHeightEndsAtTheSailDistanceOnItsLastSegment)
{
    OutputGore panel;
    // Developed but not put out: BuildOutputSimple would turn the points upright, and the lengths
    // below are expected along x.
    Develop(panel, Upright(kLeftX, 4), Upright(kRightX, 4));
    int n = 0;
    const Point2d* developed = panel.GetPoints2d(n);
    // The left run lies along +x from the origin, a third of the height apart.
    const Line half = panel.CutLeftEdgeBelowZ(OnSurface(kLeftX, stripfixture::kStripBottom + 50000));
    // A height of 50000 lies between the run's second and third points, so the start and the
    // second point are kept and the cut point is added after them.
    ASSERT_EQ(half.size(), 3u);
    EXPECT_EQ(half[1], developed[1]);
    EXPECT_TRUE(Near(half[2], Point2d(50000.0, 0.0), 2.0));
    EXPECT_EQ(panel.CutLeftEdgeBelowZ(OnSurface(kLeftX, stripfixture::kStripTop - 1000)).size(), 3u);
    // A height one unit below the run's start or one above its end gives an empty line, not the
    // whole run.
    EXPECT_TRUE(panel.CutLeftEdgeBelowZ(OnSurface(kLeftX, stripfixture::kStripBottom - 1)).empty());
    EXPECT_TRUE(panel.CutRightEdgeBelowZ(OnSurface(kRightX, stripfixture::kStripTop + 1)).empty());
}

TEST_F(RadialPanel2dOutput, TheFileExtentEndsAtTheBottomsLastPointAndTheYRangeStartsAtZero)
{
    OutputGore panel;
    Output(panel);
    const Point2d range = panel.GetMinMaxY();
    // The range comes back as a point whose x is the lowest y and whose y is the highest.
    EXPECT_NEAR(range.x, 0.0, 1e-3);
    EXPECT_NEAR(range.y, kGoreHeight, 2.0);
    const Point2d extent = panel.ComputeFileExtent(Point2d(0.0, 0.0));
    EXPECT_NEAR(extent.x, kGoreWidth, 2.0);
    EXPECT_NEAR(extent.y, kGoreHeight, 2.0);
}

TEST_F(RadialPanel2dOutput, TheOutlineIsWrittenInTheOrderThatClosesIt)
{
    OutputGore panel;
    Output(panel);
    testsupport::RecordingPanelWriter writer;
    // Indexed by slot, not by the order of writing, which is why the check below looks up
    // codes[order[i]].
    int codes[RadialPanel2d::kSlots] = {2, 1, 7, 0, 0, 0, 0};
    panel.WriteOutline(writer, codes);
    const auto lines = writer.Of("WritePolyLine");
    ASSERT_EQ(lines.size(), 4u);
    // Walked this way the pieces form one loop: the bottom backwards to the left corner, up the
    // left line, along the top to the right, and the right line backwards down to where the bottom
    // began.
    const int order[] = {RadialPanel2d::BOTTOM, RadialPanel2d::LEFT, RadialPanel2d::TOP, RadialPanel2d::RIGHT};
    const bool reversed[] = {true, false, false, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].layer, "cut");
        EXPECT_EQ(lines[i].code1, 1);
        EXPECT_EQ(lines[i].code2, codes[order[i]]);
        EXPECT_EQ(lines[i].flag, reversed[i]) << "piece " << i;
        // The points are handed over in their stored order even for a reversed piece; the flag
        // alone tells the writer to turn it.
        EXPECT_EQ(lines[i].points, panel.CutLine(order[i])) << "piece " << i;
    }
}

TEST(RadialPanel2dWrite, AWindowCutsPiecesAreWalkedEachTurnedToContinueTheLast)
{
    testsupport::HandCutRadialPanel panel;
    panel.Cut(0, {{0, 0}, {1000, 0}});
    // Stored against the walk: piece 0 ends at (1000, 0), which is this piece's last point, so it
    // is turned and ends at (0, 1000). Piece 2 starts there and leads back to the origin as
    // stored.
    panel.Cut(1, {{0, 1000}, {1000, 0}});
    panel.Cut(2, {{0, 1000}, {0, 0}});
    testsupport::RecordingPanelWriter writer;
    int codes[RadialPanel2d::kSlots] = {};
    panel.WriteOutlineContinuous(writer, codes);
    const auto lines = writer.Of("WritePolyLine");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0].flag);
    EXPECT_TRUE(lines[1].flag);
    EXPECT_FALSE(lines[2].flag);
    EXPECT_EQ(lines[2].points, panel.CutLine(2));
}
