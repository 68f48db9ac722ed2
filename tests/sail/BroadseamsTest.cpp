// Broadseam records: the seams of a cross-cut zone and their names and cuts by the
// straight-bottom setting, the seam's own frame, short seams and the total's larger bow.
#include "sail/detail/Broadseams.h"

#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using broadseams::CrossPanel;
using broadseams::CutEnds;
using broadseams::Record;

// An edge from (0, 0) to (-length, -length / 2), bowing by bow at its middle (its
// developed x runs towards minus, as an unflipped layout lays it).
std::vector<Point2d> BowedEdge(double length, double bow, int n = 9)
{
    std::vector<Point2d> pts;
    // This is the chord's length, 4472.1 for a length of 4000. The offset added below is (b *
    // length / 2, -b * length), whose size is b * len, so dividing by len makes the bow at the
    // middle exactly the one asked for.
    const double len = std::hypot(length, length / 2);
    // An odd n puts a point at t = 0.5, where the bow is largest. With an even n no point would
    // reach the full bow and the exact checks on it would fail.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        const double b = bow * 4 * t * (1 - t) / len; // along the normal (1, -2) / |..|
        pts.emplace_back(-length * t + b * length / 2, -length / 2 * t - b * length);
    }
    return pts;
}

std::vector<Point3i> Seam3d(int z, int n = 5)
{
    std::vector<Point3i> pts;
    // Every point differs in x and z, so a start, middle or end taken from the wrong index is
    // noticed.
    for (int i = 0; i < n; ++i)
        pts.emplace_back(1000 * i, 0, z + 10 * i);
    return pts;
}

std::vector<CrossPanel> Zone(int n)
{
    std::vector<CrossPanel> panels(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) {
        CrossPanel& p = panels[static_cast<std::size_t>(h)];
        // Bottom edges bow 10, 20, 30 and so on, top edges 100, 200, 300, so a measured bow
        // identifies both the panel and the edge it came from. In 3D, the top of one panel is the
        // same line as the bottom of the next, as on a real seam.
        p.bottomSeam = BowedEdge(4000, 10.0 * (h + 1));
        p.topSeam = BowedEdge(4000, 100.0 * (h + 1));
        p.bottom3d = Seam3d(1000 * h);
        p.top3d = Seam3d(1000 * (h + 1));
    }
    return panels;
}

std::vector<CutEnds> Cuts(int n)
{
    std::vector<CutEnds> cuts;
    // Cut k runs from (0, 10k) to (100, 10k + 5), which makes each cut recognisable in a record.
    for (int k = 0; k < n; ++k)
        cuts.emplace_back(Point2d(0, 10.0 * k), Point2d(100, 10.0 * k + 5));
    return cuts;
}

TEST(BroadseamsTest, CrossZoneGivesOneSeamLessThanPanelsNamedByTheStraightBottom)
{
    struct Case {
        bool straightBottom;
        std::vector<std::string> names;
        std::vector<double> bows; // which seam line each record measured
        std::vector<int> cutIndex;
        std::vector<int> seamZ; // the 3D seam's start height
    };
    const Case cases[] = {
        {false, {"/1", "/2", "/3"}, {20, 30, 40}, {0, 1, 2}, {1000, 2000, 3000}},
        {true, {"/0", "/1", "/2"}, {100, 200, 300}, {0, 1, 2}, {1000, 2000, 3000}},
    };
    const std::vector<CutEnds> cuts = Cuts(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.straightBottom);
        std::vector<Record> out;
        broadseams::AddCrossPanelSeams(Zone(4), cuts, c.straightBottom, false, false, "", out);
        ASSERT_EQ(out.size(), 3u);
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].name.str(), c.names[i]);
            // The bow may lie on either side of the chord, so the larger of the two extremes is
            // taken as a positive number.
            EXPECT_NEAR(std::fabs(out[i].max.y) > std::fabs(out[i].min.y) ? out[i].max.y : -out[i].min.y,
                        c.bows[i], 1e-6);
            const CutEnds& cut = cuts[static_cast<std::size_t>(c.cutIndex[i])];
            EXPECT_EQ(out[i].cutStart, cut.first);
            EXPECT_EQ(out[i].cutEnd, cut.second);
            EXPECT_EQ(out[i].start.z, c.seamZ[i]);
        }
    }
}

TEST(BroadseamsTest, RecordLiesInTheSeamsFrameWithTheChordAlongX)
{
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        std::vector<Record> out;
        // Two panels share one seam, the bottom of panel 1 with a bow of 20. The cut list is
        // empty, and the prefix "/2" goes in front of the seam's own "/1".
        broadseams::AddCrossPanelSeams(Zone(2), {}, false, flipped, false, "/2", out);
        ASSERT_EQ(out.size(), 1u);
        const Record& r = out[0];
        EXPECT_EQ(r.name.str(), "/2/1");
        ASSERT_EQ(r.points.size(), 9u);
        EXPECT_EQ(r.points.front(), Point2d(0, 0));
        EXPECT_NEAR(r.points.back().y, 0.0, 1e-9);
        // Only the chord's length is checked here, hypot(4000, 2000) or about 4472.1; which way it
        // runs along x is left open for the flipped and unflipped layouts.
        EXPECT_NEAR(std::fabs(r.points.back().x), std::hypot(4000.0, 2000.0), 1e-6);
        // The bow stands at the middle point, on one side only.
        const Point2d peak = std::fabs(r.max.y) > std::fabs(r.min.y) ? r.max : r.min;
        EXPECT_NEAR(std::fabs(peak.y), 20.0, 1e-6);
        // A zero product means one extreme is exactly 0, the chord itself, so no point strays to
        // the other side.
        EXPECT_EQ(r.max.y * r.min.y, 0.0);
        // Without a known cut the record says so.
        EXPECT_EQ(r.cutStart, Point2d());
        EXPECT_EQ(r.cutEnd, Point2d());
    }
}

TEST(BroadseamsTest, CutLineStandsInForAShortSeamLineAndUndevelopedPanelsGiveNothing)
{
    std::vector<CrossPanel> panels = Zone(4);
    // Panel 1 keeps a single seam point, too few for a line, and gets a cut line of five points
    // bowing 7. Panel 2 loses its 3D seam, and panel 3 its seam line with no cut to replace it.
    // One record remains, and its five points and bow of 7 show that it came from the cut.
    panels[1].bottomSeam.resize(1);
    panels[1].bottomCut = BowedEdge(4000, 7.0, 5);
    panels[2].bottom3d.clear();
    panels[3].bottomSeam.clear();
    std::vector<Record> out;
    broadseams::AddCrossPanelSeams(panels, {}, false, false, false, "", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name.str(), "/1");
    EXPECT_EQ(out[0].points.size(), 5u);
    // One of the two extremes is 0, so their sum is the bow whichever side it lies on.
    EXPECT_NEAR(std::fabs(out[0].max.y) + std::fabs(out[0].min.y), 7.0, 1e-6);
}

TEST(BroadseamsTest, SeamEndsMiddlePastHalfAndTheSpinnakersMirroredEnd)
{
    struct Case {
        int n;
        int midIndex;
    };
    // The expected index is n / 2 + 1 in whole numbers, held to the last point: 5 gives 3, 6 gives
    // 4, while 1 and 2 would run past the end and give 0 and 1.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 3}, Case{6, 4}}) {
        SCOPED_TRACE(c.n);
        const std::vector<Point3i> seam = Seam3d(0, c.n);
        Record r;
        broadseams::SetSeamEnds(r, seam);
        EXPECT_EQ(r.start, seam.front());
        EXPECT_EQ(r.end, seam.back());
        EXPECT_EQ(r.mid, seam[static_cast<std::size_t>(c.midIndex)]);
    }

    std::vector<CrossPanel> panels = Zone(2);
    panels[1].bottom3d = {Point3i(100, 5, 7), Point3i(300, 9, 11), Point3i(400, 20, 30)};
    std::vector<Record> out;
    broadseams::AddCrossPanelSeams(panels, {}, false, false, true, "", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].start, Point3i(100, 5, 7));
    // The seam covers half the sail, so its end is the start mirrored about the last point: x = 2
    // * 400 - 100 = 700, with y and z taken from the start instead of the last point.
    EXPECT_EQ(out[0].end, Point3i(700, 5, 7));
}

TEST(BroadseamsTest, TotalTakesEachSeamsLargerBowOnce)
{
    struct Case {
        double max, min, bow;
    };
    // An S-shaped seam with 3 above and 5 below counts as 5, not as the sum 8, and equal bows of 2
    // count once as 2. The result is positive even where the larger bow is the negative one.
    for (const Case c : {Case{3, -5, 5}, Case{4, -1, 4}, Case{2, -2, 2}, Case{0, 0, 0}, Case{0, -6, 6}}) {
        Record r;
        r.max = Point2d(1, c.max);
        r.min = Point2d(2, c.min);
        EXPECT_EQ(broadseams::LargerBow(r), c.bow) << c.max << " " << c.min;
    }
}

TEST(BroadseamsTest, MeasureListsStandUntilTheSailChangesAndTheSliceCountIsKept)
{
    // The measure is built on a null pointer, so the lists must come back empty and both totals
    // zero, and the slice count must work without a sail.
    CSailMeasure measure(nullptr);
    EXPECT_EQ(measure.GetSimpleBroadseamSliceCount(), 6);
    EXPECT_TRUE(measure.GetBroadSeams().empty());
    EXPECT_TRUE(measure.GetSimpleBroadSeams().empty());
    measure.SetSimpleBroadseamSliceCount(9);
    EXPECT_EQ(measure.GetSimpleBroadseamSliceCount(), 9);
    EXPECT_EQ(measure.GetTotalBroadseams(false), 0.0);
    EXPECT_EQ(measure.GetTotalBroadseams(true), 0.0);
}

// An arc of n points along a chord of the given length, bowing by depth at its middle,
// turned and moved.
std::vector<Point2d> BroadseamArc(int n, double length, double depth, double angle, Point2d origin)
{
    std::vector<Point2d> pts;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        // Turning comes before moving, so the arc swings about its own start and that start lands
        // exactly on the origin given.
        pts.push_back(Point2d(t * length, depth * 4 * t * (1 - t)).rotate(angle) + origin);
    }
    return pts;
}

TEST(BroadSeamPointData, TheSecondEdgeLessTheFirstsBowInTheSeamsFrame)
{
    struct Case {
        CBasicSail::SailType_t type;
        bool mirror;
        bool mirrored;
    };
    // The end is mirrored when the sail is a spinnaker and the flag is set. Either condition alone
    // leaves it at the seam's last point.
    for (const Case& c : {Case{CBasicSail::Main, false, false}, Case{CBasicSail::Main, true, false},
                          Case{CBasicSail::Spinnaker, false, false}, Case{CBasicSail::Spinnaker, true, true}}) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        // Edge a bows 50 over a chord of 500, b 80 over 1000: a scaled to b's chord bows 100.
        std::vector<Point2d> a = BroadseamArc(9, 500, 50, 0.2, Point2d(40, -30));
        std::vector<Point2d> b = BroadseamArc(15, 1000, 80, -0.7, Point2d(-300, 100));
        std::vector<Point3i> seam = Seam3d(2000);
        Record r;
        sail.GetMeasure().GetBroadSeamPointData(r, seam.data(), 5, a.data(), 9, b.data(), 15, c.mirror);
        // The record follows the second edge's 15 points, so the first edge's 9 have to be
        // interpolated at those positions.
        ASSERT_EQ(r.points.size(), 15u);
        EXPECT_NEAR(r.points.front().x, 0.0, 1e-9);
        EXPECT_NEAR(r.points.front().y, 0.0, 1e-9);
        EXPECT_NEAR(r.points.back().x, 1000.0, 1.0);
        EXPECT_NEAR(r.points.back().y, 0.0, 1e-6);
        // Edge a is scaled by 1000 / 500 = 2, so its bow of 50 becomes 100, and 80 - 100 = -20
        // stands at the middle, x = 500. The first edge bows more, so the difference is negative
        // and the maximum stays at the chord's 0.
        EXPECT_NEAR(r.min.y, -20.0, 0.5); // 80 less 100 at the middle
        EXPECT_NEAR(r.min.x, 500.0, 1.0);
        EXPECT_EQ(r.max.y, 0.0);
        EXPECT_EQ(r.start, seam[0]);
        EXPECT_EQ(r.mid, seam[3]);
        if (c.mirrored) {
            // With this seam the end is x = 2 * 4000 - 0 = 8000 at the start's height of 2000, not
            // the last point's 2040.
            EXPECT_EQ(r.end, Point3i(2 * seam[4].x - seam[0].x, seam[0].y, seam[0].z));
        } else {
            EXPECT_EQ(r.end, seam[4]);
        }
        // The caller's edges are read, never changed.
        EXPECT_EQ(a[4].x, BroadseamArc(9, 500, 50, 0.2, Point2d(40, -30))[4].x);
        EXPECT_EQ(b[7].y, BroadseamArc(15, 1000, 80, -0.7, Point2d(-300, 100))[7].y);
    }
}

TEST(BroadSeamPointData, NothingIsWrittenWithoutASeamAndTwoEdges)
{
    CBasicSail sail;
    std::vector<Point2d> a = BroadseamArc(9, 500, 50, 0, Point2d());
    std::vector<Point2d> b = BroadseamArc(9, 500, 60, 0, Point2d());
    std::vector<Point3i> seam = Seam3d(0);
    struct Case {
        Point3i* seam;
        int nSeam;
        Point2d* a;
        int na;
        Point2d* b;
        int nb;
    };
    // Each case takes away one thing, a pointer or a count, and leaves the rest usable, so every
    // one of the six conditions is tested by itself.
    for (const Case& c : {Case{nullptr, 5, a.data(), 9, b.data(), 9}, Case{seam.data(), 0, a.data(), 9, b.data(), 9},
                          Case{seam.data(), 5, nullptr, 9, b.data(), 9}, Case{seam.data(), 5, a.data(), 9, nullptr, 9},
                          Case{seam.data(), 5, a.data(), 0, b.data(), 9}, Case{seam.data(), 5, a.data(), 9, b.data(), 0}}) {
        Record r;
        // The record is filled beforehand with values no calculation here would give, so a partial
        // write before the refusal would be seen.
        r.name = CString("kept");
        r.points = {Point2d(1, 1)};
        r.start = Point3i(7, 7, 7);
        sail.GetMeasure().GetBroadSeamPointData(r, c.seam, c.nSeam, c.a, c.na, c.b, c.nb, true);
        EXPECT_EQ(r.name, CString("kept"));
        ASSERT_EQ(r.points.size(), 1u);
        EXPECT_EQ(r.start, Point3i(7, 7, 7));
    }
}

TEST(BroadSeamPointData, AShortSeamTakesItsLastPointAsTheMiddle)
{
    CBasicSail sail;
    std::vector<Point2d> a = BroadseamArc(9, 500, 50, 0, Point2d());
    std::vector<Point2d> b = BroadseamArc(9, 500, 60, 0, Point2d());
    // For one or two points the index past the half would lie outside the seam, so it is held to
    // the last point.
    for (int n : {1, 2}) {
        std::vector<Point3i> seam = Seam3d(0, n);
        Record r;
        sail.GetMeasure().GetBroadSeamPointData(r, seam.data(), n, a.data(), 9, b.data(), 9, false);
        EXPECT_EQ(r.mid, seam.back()) << n;
        // Both chords are 500 long, so nothing is scaled and the bow is 60 - 50 = 10. It is
        // positive because the second edge bows more here.
        EXPECT_NEAR(r.max.y, 10.0, 0.5) << n;
    }
}

} // namespace
