// Cut and seam lines built from developed edges: offsets to the side away from the
// neighbouring edge, tapered seams, the gaff throat, trims and the chained outline.
#include "cutting/panels/Panel2d.h"

#include "geometry/NewArray.h"

#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::AsVector;
using testsupport::Near;
using testsupport::OwnedArray;

using Line = std::vector<Point2d>;

constexpr double kEdgeTol = 0.01;

// A new[] copy of the line, as the panels hold them.
Point2d* NewLine(const Line& pts)
{
    return newarray::Copy(pts);
}

// The result of an operation returning a new array, owned by the test; n is read after
// the call that fills it.
Line Taken(Point2d* pts, const int& n)
{
    OwnedArray<Point2d> owned(pts);
    return AsVector(owned.get(), n);
}

TEST(Panel2dEdgesTest, ExtendCutPointsPutsTheLineAwayFromTheNeighbourWhateverTheSign)
{
    Line edge = {{0, 0}, {10000, 0}};
    struct Case {
        double neighbourY;
        double dist;
        double cutY;
    };
    for (const Case c : {Case{5000, 1000, -1000}, Case{-5000, 1000, 1000}, Case{5000, -1000, -1000}}) {
        int n = -1;
        const Line cut = Taken(Panel2d::ExtendCutPoints(edge.data(), 2, Point2d(0, c.neighbourY),
                                                        Point2d(10000, c.neighbourY), c.dist, n, false),
                               n);
        EXPECT_TRUE(Near(cut, Line{{0, c.cutY}, {10000, c.cutY}}, 1e-6))
            << "neighbour at y " << c.neighbourY << ", dist " << c.dist;
    }
}

TEST(Panel2dEdgesTest, ExtendCutPointsEndsOnTheEndLinesAndDropsPointsBeyondThem)
{
    // The start line leans inwards, so the point 100 along lies outside the new end.
    Line edge = {{0, 0}, {100, 0}, {5000, 0}, {10000, 0}};
    int n = 0;
    const Line cut = Taken(
        Panel2d::ExtendCutPoints(edge.data(), 4, Point2d(-2000, 5000), Point2d(10000, 5000), 1000, n, false), n);
    EXPECT_TRUE(Near(cut, Line{{400, -1000}, {5000, -1000}, {10000, -1000}}, 1e-6));
}

TEST(Panel2dEdgesTest, ExtendCutPointsFollowsTheOffsetChordWhenAsked)
{
    Line edge = {{0, 0}, {5000, 500}, {10000, 0}};
    const double chordY = -1000 / std::sqrt(1.01);
    int n = 0;
    const Line chord = Taken(
        Panel2d::ExtendCutPoints(edge.data(), 3, Point2d(0, 5000), Point2d(10000, 5000), 1000, n, true), n);
    ASSERT_EQ(chord.size(), 3u);
    EXPECT_TRUE(Near(chord.front(), Point2d(0, chordY), 1e-6));
    EXPECT_TRUE(Near(chord.back(), Point2d(10000, chordY), 1e-6));
    const Line segments = Taken(
        Panel2d::ExtendCutPoints(edge.data(), 3, Point2d(0, 5000), Point2d(10000, 5000), 1000, n, false), n);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_LT(segments.front().y, chordY - 5);
}

TEST(Panel2dEdgesTest, EndLinesParallelToTheOffsetKeepTheOffsetEnds)
{
    Line edge = {{0, 0}, {10000, 0}};
    int n = 0;
    // Both end lines run along the edge itself.
    const Line cut = Taken(
        Panel2d::ExtendCutPoints(edge.data(), 2, Point2d(-5000, 0), Point2d(20000, 0), Point2d(20000, 0),
                                 Point2d(30000, 0), 1000, n, false),
        n);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_DOUBLE_EQ(std::abs(cut[0].y), 1000);
    EXPECT_TRUE(Near(cut, Line{{0, cut[0].y}, {10000, cut[0].y}}, 1e-6));
}

TEST(Panel2dEdgesTest, OffsetBuildersGiveNothingBelowTwoPoints)
{
    Line one = {{5, 5}};
    int n = 7;
    EXPECT_EQ(Panel2d::ExtendCutPoints(one.data(), 1, Point2d(0, 1), Point2d(1, 1), 10, n, false), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(Panel2d::ExtendCutPoints(nullptr, 0, Point2d(0, 1), Point2d(1, 1), 10, n, false), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(Panel2d::ExtendCutPointsOrtho(one.data(), 1, Point2d(0, 1), 10, n), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(Panel2d::ProjectEdge(one.data(), 1, 10, n), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(Panel2d::TrimFront(one.data(), 1, Point2d(0, 1), Point2d(1, 1), n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(Panel2dEdgesTest, ExtendCutPointsOrthoCarriesTheEndsOntoRefAndThePerpendicular)
{
    // ref beside the far end: the near end takes the perpendicular of the last segment.
    Line edge = {{0, 0}, {6000, 0}, {10000, 0}};
    int n = 0;
    const Line cut = Taken(Panel2d::ExtendCutPointsOrtho(edge.data(), 3, Point2d(10000, 5000), 1000, n), n);
    EXPECT_TRUE(Near(cut, Line{{0, -1000}, {6000, -1000}, {10000, -1000}}, 1e-6));
}

TEST(Panel2dEdgesTest, ProjectEdgeOffsetsToTheRightOfTravel)
{
    Line edge = {{0, 0}, {10000, 0}};
    int n = 0;
    EXPECT_TRUE(Near(Taken(Panel2d::ProjectEdge(edge.data(), 2, 1000, n), n), Line{{0, -1000}, {10000, -1000}},
                     1e-9));
    EXPECT_TRUE(
        Near(Taken(Panel2d::ProjectEdge(edge.data(), 2, -1000, n), n), Line{{0, 1000}, {10000, 1000}}, 1e-9));
    // A repeated point (a corner added twice) moves with its neighbours.
    Line repeated = {{0, 0}, {5000, 0}, {5000, 0}, {10000, 0}, {10000, 0}};
    EXPECT_TRUE(Near(Taken(Panel2d::ProjectEdge(repeated.data(), 5, 1000, n), n),
                     Line{{0, -1000}, {5000, -1000}, {5000, -1000}, {10000, -1000}, {10000, -1000}}, 1e-9));
}

// One edge's tables as a panel holds them: the cut line points at the seam line
// before the call, which does not free it.
struct TaperedSeam {
    Point2d* cuts[4] = {};
    int cutCounts[4] = {};
    Point2d* seams[4] = {};
    int seamCounts[4] = {};
    OwnedArray<Point2d> seam;
    OwnedArray<Point2d> cut;
    int added = 0;

    TaperedSeam(const Line& line, int width, CPanelSeamTaper taper, bool flip)
    {
        seam.reset(NewLine(line));
        seams[0] = cuts[0] = seam.get();
        seamCounts[0] = cutCounts[0] = static_cast<int>(line.size());
        added = Panel2d::ProjectTaperedSeam(cuts, cutCounts, seams, seamCounts, 0, width, taper, flip);
        if (cuts[0] != seam.get())
            cut.reset(cuts[0]);
    }
    Line Cut() const { return AsVector(cuts[0], cutCounts[0]); }
};

CPanelSeamTaper Taper(int width, double start, double end, int transition = 0, int endOffset = 0)
{
    CPanelSeamTaper t;
    t.width = width;
    t.start = start;
    t.end = end;
    t.transitionLength = transition;
    t.endOffset = endOffset;
    return t;
}

TEST(Panel2dEdgesTest, TwoPointTaperedSeamTakesTheWidthsAtItsEndsOnTheWholeSeam)
{
    const Line seam = {{0, 0}, {10000, 0}};
    struct Case {
        const char* what;
        CPanelSeamTaper taper;
        bool flip;
        Line cut;
    };
    const Case cases[] = {
        {"whole seam", Taper(2000, 0, 1), false, {{0, 1000}, {10000, 2000}}},
        {"second half", Taper(2000, 0.5, 1), false, {{0, 1500}, {10000, 2000}}},
        {"flipped", Taper(2000, 0, 1), true, {{0, -1000}, {10000, -2000}}},
        // The part lies wholly inside the transition from 0 to 20000 on the whole seam.
        {"inside the transition", Taper(3000, 0.25, 0.75, 20000), false, {{0, 1500}, {10000, 2500}}},
        {"transition after the part", Taper(3000, 0, 0.5, 5000, 0), false, {{0, 1000}, {10000, 1000}}},
        {"transition before the part", Taper(3000, 0.5, 1, 5000, 15000), false, {{0, 3000}, {10000, 3000}}},
        {"transition across the part", Taper(2000, 0, 1, 4000, 2000), false,
         {{0, 1000}, {4000, 1000}, {8000, 2000}, {10000, 2000}}},
        {"part starting in the transition", Taper(2000, 0, 1, 4000, 8000), false,
         {{0, 1500}, {2000, 2000}, {10000, 2000}}},
    };
    for (const Case& c : cases) {
        const TaperedSeam t(seam, 1000, c.taper, c.flip);
        EXPECT_TRUE(Near(t.Cut(), c.cut, kEdgeTol)) << c.what;
        EXPECT_EQ(t.added, static_cast<int>(c.cut.size()) - 2) << c.what;
    }
}

TEST(Panel2dEdgesTest, LongTaperedSeamAddsTheTransitionEndsAndThinsTo5mm)
{
    // The transition runs from 30000 to 40000 on a 60000 seam. The point at 36300 lies
    // within 5 mm of the one before and goes; the transition's end replaces the point
    // at 39800 before it.
    const Line seam = {{0, 0}, {12000, 0}, {24000, 0}, {36000, 0}, {36300, 0}, {39800, 0}, {48000, 0}, {60000, 0}};
    const TaperedSeam t(seam, 1000, Taper(3000, 0, 1, 10000, 20000), false);
    EXPECT_TRUE(Near(t.Cut(),
                     Line{{0, 1000},
                          {12000, 1000},
                          {24000, 1000},
                          {30000, 1000},
                          {36000, 2200},
                          {40000, 3000},
                          {48000, 3000},
                          {60000, 3000}},
                     kEdgeTol));
    EXPECT_EQ(t.added, 0);
}

TEST(Panel2dEdgesTest, TransitionWithinOneSegmentKeepsBothEndsInOrder)
{
    const Line seam = {{0, 0}, {20000, 0}, {50000, 0}, {60000, 0}};
    const TaperedSeam t(seam, 1000, Taper(3000, 0, 1, 10000, 20000), false);
    EXPECT_TRUE(Near(t.Cut(), Line{{0, 1000}, {20000, 1000}, {30000, 1000}, {40000, 3000}, {50000, 3000}, {60000, 3000}},
                     kEdgeTol));
    EXPECT_EQ(t.added, 2);
}

TEST(Panel2dEdgesTest, LinearTaperAlongALongSeam)
{
    const Line seam = {{0, 0}, {5000, 0}, {10000, 0}};
    const TaperedSeam t(seam, -1000, Taper(3000, 0, 1), true);
    EXPECT_TRUE(Near(t.Cut(), Line{{0, 1000}, {5000, -1000}, {10000, -3000}}, kEdgeTol));
}

// The panel of a gaff sail whose left edge (1) bends at the throat (index 1) onto the
// gaff; the bottom (0) and top (2) meet it.
struct ThroatPanel {
    Point2d* lines[4] = {};
    int counts[4] = {};
    Point2d* seams[4] = {};
    int seamCounts[4] = {};
    // The left line before the build: the build keeps it as the left seam or frees it.
    Point2d* oldLeft = nullptr;

    ThroatPanel()
    {
        const Line edges[4] = {{{0, 0}, {20000, 0}},
                               {{0, 0}, {0, 10000}, {4000, 16000}},
                               {{4000, 16000}, {20000, 16000}},
                               {{20000, 0}, {20000, 16000}}};
        for (int i = 0; i < 4; ++i) {
            lines[i] = NewLine(edges[i]);
            counts[i] = static_cast<int>(edges[i].size());
        }
        oldLeft = lines[1];
    }
    ~ThroatPanel() { testsupport::FreeTables<Point2d>({lines, seams}); }
    bool Build(int throatIndex, int above, int below)
    {
        return Panel2d::BuildLeftThroat(lines, counts, seams, seamCounts, throatIndex, 1, 0, 2, above, below,
                                        false);
    }
    Line Edge(int i) const { return AsVector(lines[i], counts[i]); }
};

TEST(Panel2dEdgesTest, ThroatEdgeTakesItsTwoWidthsAndClosesTheCorners)
{
    ThroatPanel p;
    ASSERT_TRUE(p.Build(1, 1000, 500));
    // Above the throat the cut runs 1000 off the gaff from the luff's line x = 0 to the
    // top; below it 500 off the luff up to the gaff cut.
    EXPECT_TRUE(Near(p.Edge(1),
                     Line{{-500, 0}, {-500, 10000}, {-500, 11052.78}, {0, 11802.78}, {2798.15, 16000}},
                     kEdgeTol));
    EXPECT_EQ(p.seams[1], p.oldLeft);
    EXPECT_EQ(p.seamCounts[1], 3);
    EXPECT_TRUE(Near(p.Edge(0), Line{{-500, 0}, {0, 0}, {20000, 0}}, kEdgeTol));
    EXPECT_TRUE(Near(p.Edge(2), Line{{2798.15, 16000}, {4000, 16000}, {20000, 16000}}, kEdgeTol));
}

TEST(Panel2dEdgesTest, ThroatEdgeWithoutHeadExcessCutsOnlyBelow)
{
    ThroatPanel p;
    ASSERT_TRUE(p.Build(1, 0, 500));
    EXPECT_TRUE(Near(p.Edge(1), Line{{-500, 0}, {-500, 9250}, {0, 10000}, {4000, 16000}}, kEdgeTol));
    EXPECT_EQ(AsVector(p.seams[1], p.seamCounts[1]), (Line{{0, 0}, {0, 10000}}));
    EXPECT_TRUE(Near(p.Edge(0), Line{{-500, 0}, {0, 0}, {20000, 0}}, kEdgeTol));
    EXPECT_EQ(p.counts[2], 2);
}

TEST(Panel2dEdgesTest, ThroatEdgeWithoutFootExcessCutsOnlyAboveAndFreesTheOldLine)
{
    // The seam becomes a copy of the line above the throat and the old left line is
    // freed by the build, so the fixture must not free it again.
    ThroatPanel p;
    ASSERT_TRUE(p.Build(1, 1000, 0));
    EXPECT_EQ(AsVector(p.seams[1], p.seamCounts[1]), (Line{{0, 10000}, {4000, 16000}}));
    const Line left = p.Edge(1);
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ((Line{left[0], left[1]}), (Line{{0, 0}, {0, 10000}})) << "below the throat the line stays";
    EXPECT_EQ(p.counts[0], 2) << "nothing added to the bottom";
    EXPECT_EQ(p.counts[2], 3) << "the top takes the cut's end";
}

TEST(Panel2dEdgesTest, ThroatOutsideTheEdgeChangesNothing)
{
    for (const int throat : {0, 3}) {
        ThroatPanel p;
        EXPECT_FALSE(p.Build(throat, 1000, 500)) << throat;
        EXPECT_EQ(p.lines[1], p.oldLeft);
        EXPECT_EQ(p.counts[0], 2);
        EXPECT_EQ(p.counts[2], 2);
        EXPECT_EQ(p.seams[1], nullptr);
    }
    ThroatPanel p;
    EXPECT_FALSE(p.Build(1, 0, 0));
    EXPECT_EQ(p.lines[1], p.oldLeft);
}

TEST(Panel2dEdgesTest, TrimFrontStartsAtTheCrossingAndKeepsTheFarSide)
{
    Line edge = {{0, -1000}, {0, 1000}, {0, 5000}, {0, 9000}};
    int n = 0;
    OwnedArray<Point2d> cut(Panel2d::TrimFront(edge.data(), 4, Point2d(-5000, 2000), Point2d(5000, 2000), n));
    EXPECT_EQ(AsVector(cut, n), (Line{{0, 2000}, {0, 5000}, {0, 9000}}));
    // A trim line parallel to the edge has no crossing: the edge keeps its start.
    OwnedArray<Point2d> kept(Panel2d::TrimFront(edge.data(), 4, Point2d(100, -5000), Point2d(100, 5000), n));
    EXPECT_EQ(AsVector(kept, n), edge);
}

TEST(Panel2dEdgesTest, TrimVerticalEdgeBackEndsTheLineAtTheCrossing)
{
    const Line edge = {{0, 0}, {0, 5000}, {0, 9000}, {0, 12000}};
    struct Case {
        const char* what;
        Line other;
        int code;
        Line result;
    };
    const Case cases[] = {
        {"crossing", {{-5000, 10000}, {5000, 10000}}, 1, {{0, 0}, {0, 5000}, {0, 10000}}},
        {"other misses", {{1000, 10000}, {5000, 10000}}, 0, edge},
        {"line wholly above", {{-5000, -1000}, {5000, -1000}}, 0, edge},
    };
    for (const Case& c : cases) {
        Line pts = edge;
        Line other = c.other;
        int n = -1;
        EXPECT_EQ(Panel2d::TrimVerticalEdgeBack(pts.data(), 4, other.data(), 2, n), c.code) << c.what;
        EXPECT_EQ(AsVector(pts.data(), n), c.result) << c.what;
    }
    Line pts = edge;
    int n = -1;
    EXPECT_EQ(Panel2d::TrimVerticalEdgeBack(pts.data(), 4, nullptr, 0, n), 0);
    EXPECT_EQ(n, -1);
}

TEST(Panel2dEdgesTest, TrimVerticalEdgeFrontStartsTheLineAtTheCrossing)
{
    const Line edge = {{0, 0}, {0, 1000}, {0, 5000}, {0, 9000}};
    struct Case {
        const char* what;
        Line other;
        int code;
        Line result;
    };
    const Case cases[] = {
        {"crossing above the start", {{-5000, 2000}, {5000, 2000}}, 1, {{0, 2000}, {0, 5000}, {0, 9000}}},
        {"crossing below the start", {{-5000, -1000}, {5000, -1000}}, 1, {{0, -1000}, {0, 1000}, {0, 5000}, {0, 9000}}},
        {"other misses", {{1000, 2000}, {5000, 2000}}, 0, edge},
        {"line wholly below", {{-5000, 20000}, {5000, 20000}}, 0, edge},
    };
    for (const Case& c : cases) {
        Line pts = edge;
        Line other = c.other;
        int n = -1;
        EXPECT_EQ(Panel2d::TrimVerticalEdgeFront(pts.data(), 4, other.data(), 2, n), c.code) << c.what;
        EXPECT_EQ(AsVector(pts.data(), n), c.result) << c.what;
    }
    Line pts = edge;
    int n = -1;
    EXPECT_EQ(Panel2d::TrimVerticalEdgeFront(pts.data(), 4, nullptr, 0, n), 0);
    EXPECT_EQ(n, 4);
}

TEST(Panel2dEdgesTest, MakePerimeterChainsEdgesWithin10Units)
{
    // Bottom, right drawn downwards, top, left, and two extra edges the panel lacks;
    // the top stops 9 units short of the right edge.
    Line bottom = {{0, 0}, {10000, 0}};
    Line right = {{10000, 5000}, {10000, 0}};
    Line top = {{0, 5000}, {9991, 5000}};
    Line left = {{0, 0}, {0, 5000}};
    Point2d* lines[6] = {bottom.data(), right.data(), top.data(), left.data(), nullptr, nullptr};
    int counts[6] = {2, 2, 2, 2, 0, 0};
    std::vector<Point2d> out;
    ASSERT_TRUE(Panel2d::MakePerimeter(lines, counts, 6, out));
    EXPECT_EQ(out, (Line{{0, 0}, {10000, 0}, {10000, 5000}, {9991, 5000}, {0, 5000}, {0, 0}}));

    // Ten units apart no longer chain.
    top[1] = Point2d(9990, 5000);
    std::vector<Point2d> untouched = {{1, 2}};
    EXPECT_FALSE(Panel2d::MakePerimeter(lines, counts, 6, untouched));
    EXPECT_EQ(untouched, (Line{{1, 2}}));
}

} // namespace
