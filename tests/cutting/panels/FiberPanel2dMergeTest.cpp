// A fibre group's pieces joined into the one run the laying head follows: the order
// and direction the pieces are laid in, the cross-over and corner joins of a head that
// turns on the spot, the loops of one that turns on a radius, the outline test both
// route around, and the head's winding.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/detail/FibreMerge.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using testsupport::SamePath;
using testsupport::Within;
using Line = std::vector<Point2d>;
using Piece = FiberPanel2d::path_t;

// A trapezoid panel, 1000 wide at the bottom and 600 at the top, 500 high, with its
// bottom and top allowance lines outside it.
class MergePanel : public FiberPanel2d {
public:
    // The edges are given in the order start side, top, end side, bottom. The cut lines read back
    // by index use 0 for the bottom and 2 for the top, as the allowance lines do.
    MergePanel()
        : FiberPanel2d({{0, 0}, {200, 500}}, {{200, 500}, {500, 500}, {800, 500}}, {{1000, 0}, {800, 500}},
                       {{0, 0}, {500, 0}, {1000, 0}})
    {
        // Both lines run from the start side to the end side, 100 outside their cut lines. Their
        // ends are the corners a detour goes round, so changing one changes the expected corners
        // below, such as (100, 600) or (1100, -100).
        allowanceLines[0] = {{-100, -100}, {1100, -100}};
        allowanceLines[2] = {{100, 600}, {900, 600}};
    }
    using FiberPanel2d::allowanceLines;
    using FiberPanel2d::check_paths_crossed;
    using FiberPanel2d::checkWinding;
    using FiberPanel2d::merge_paths;
    using FiberPanel2d::merge_paths_loops;
    using FiberPanel2d::panel_intersect;
    using FiberPanel2d::turnRadius;

    // Runs merge_paths and takes ownership of the array it returns. The pieces go in by pointer
    // and the merge may alter them, as the cross-over test checks.
    Line Merge(std::vector<Piece*> group)
    {
        // merge_paths has to set n for an empty group too: a count left at -1 would give the copy
        // below an end before its start.
        int n = -1;
        std::unique_ptr<Point2d[]> merged(merge_paths(group, n));
        return Line(merged.get(), merged.get() + n);
    }
};

Piece Make(Line points, bool continued = false)
{
    return Piece{std::move(points), continued};
}

TEST(FibreLayOrder, AlternatesAndLaysAContinuationBeforeThePieceItFollows)
{
    using fibremerge::Lay;
    // Each wanted step names a piece by its index in the group and says whether it is laid
    // forward.
    struct Case {
        const char* name;
        std::vector<int> sizes;        // 0: a piece without points
        std::vector<bool> continued;
        std::vector<Lay> want;
    };
    // In "swap", piece 0 goes forward; piece 2 continues piece 1, so it is laid first, backward,
    // and piece 1 follows backward as well. After a backward piece the pair keeps its order: in
    // "no swap after backward", pieces 2 and 3 both go forward. An empty piece takes no step and
    // does not flip the direction, so sizes 2, 0, 2 give 0 forward, then 2 backward.
    const Case cases[] = {
        {"single", {3}, {false}, {{0, true}}},
        {"alternate", {2, 2, 2}, {false, false, false}, {{0, true}, {1, false}, {2, true}}},
        {"swap", {2, 2, 2, 2}, {false, false, true, false}, {{0, true}, {2, false}, {1, false}, {3, true}}},
        {"continuation forward", {2, 2}, {false, true}, {{0, true}, {1, true}}},
        {"no swap after backward", {2, 2, 2, 2}, {false, false, false, true},
         {{0, true}, {1, false}, {2, true}, {3, true}}},
        {"empty skipped", {2, 0, 2}, {false, false, false}, {{0, true}, {2, false}}},
        {"empty is no swap partner", {2, 2, 0, 2}, {false, false, true, false}, {{0, true}, {1, false}, {3, true}}},
    };
    for (const Case& c : cases) {
        std::vector<Line> storage;
        std::vector<fibremerge::PieceView> views;
        for (int s : c.sizes)
            storage.emplace_back(static_cast<std::size_t>(s), Point2d(0, 0));
        for (std::size_t i = 0; i < storage.size(); ++i)
            views.push_back({storage[i], c.continued[i]});
        const std::vector<Lay> got = fibremerge::LayOrder(views);
        // The sizes must agree before the loop, which indexes the wanted steps by the position in
        // the result.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].piece, c.want[i].piece) << c.name << " step " << i;
            EXPECT_EQ(got[i].forward, c.want[i].forward) << c.name << " step " << i;
        }
    }
}

TEST(FibreMerge, LaysPiecesOneWayThenBackWithoutJoinsInsideThePanel)
{
    MergePanel panel;
    Piece up = Make({{300, 100}, {300, 250}, {300, 400}});
    Piece next = Make({{400, 100}, {400, 400}});
    EXPECT_TRUE(SamePath(panel.Merge({&up}), up.points));
    // The second piece is laid from its last point to its first. The link from (300, 400) to (400,
    // 400) stays inside the trapezoid, so no point is added between the pieces.
    EXPECT_TRUE(SamePath(panel.Merge({&up, &next}), Line{{300, 100}, {300, 250}, {300, 400}, {400, 400}, {400, 100}}));
    EXPECT_TRUE(panel.Merge({}).empty());
}

TEST(FibreMerge, CrossOverAddsTwoPointsAndMovesTheNewPiecesStart)
{
    MergePanel panel;
    Piece up = Make({{300, 100}, {300, 250}, {300, 400}});
    // Laid backward: starts at (250, 380) and runs across the end of the first piece.
    Piece back = Make({{350, 100}, {350, 300}, {250, 380}});
    const Line merged = panel.Merge({&up, &back});
    // The first piece's last segment is split at its middle, (300, 325). The run then visits the
    // new piece's old start (250, 380) before the first piece's end (300, 400). The new piece
    // starts at (300, 340), where the two segments cross, so 3 + 3 points become 8.
    EXPECT_TRUE(SamePath(merged, Line{{300, 100}, {300, 250}, {300, 325}, {250, 380}, {300, 400}, {300, 340},
                                      {350, 300}, {350, 100}}));
    // The merge writes the moved start back into the caller's piece. As the piece is laid
    // backward, its start is the last stored point.
    EXPECT_TRUE(Within(back.points[2], Point2d(300, 340)));
}

TEST(FibreMerge, ConnectionLeavingThePanelGoesRoundTheAllowanceCorner)
{
    // The link from (400, 600) to (50, 300) crosses the top cut line and then the start side, so
    // the run is led through the start end of the top allowance line, (100, 600).
    MergePanel panel;
    Piece up = Make({{400, 100}, {400, 300}, {400, 600}});
    Piece back = Make({{150, 100}, {50, 300}});
    EXPECT_TRUE(SamePath(panel.Merge({&up, &back}),
                         Line{{400, 100}, {400, 300}, {400, 600}, {100, 600}, {50, 300}, {150, 100}}));
}

TEST(FibrePanelIntersect, ChoosesTheCornerByTheEdgesCrossed)
{
    MergePanel panel;
    struct Case {
        const char* name;
        Point2d p, q;
        bool leaves;
        Point2d corner;
    };
    // Crossing one side alone is no detour, while crossing both sides goes round the top start
    // corner. The last two cases both cross top and bottom, yet only the line at x = 210, close to
    // the top's start at x = 200, is sent round a corner; the edges crossed do not settle the
    // answer by themselves.
    const Case cases[] = {
        {"inside", {300, 100}, {600, 400}, false, {}},
        {"top then start side", {400, 600}, {50, 300}, true, {100, 600}},
        {"bottom then start side", {400, -100}, {50, 200}, true, {-100, -100}},
        {"start side alone", {-50, 250}, {300, 250}, false, {}},
        {"both sides", {-100, 250}, {1100, 250}, true, {100, 600}},
        {"top then end side", {600, 600}, {950, 300}, true, {900, 600}},
        {"bottom then end side", {600, -100}, {950, 200}, true, {1100, -100}},
        {"top and bottom, detour", {210, 560}, {210, -50}, true, {-100, -100}},
        {"top and bottom, no detour", {500, 600}, {500, -100}, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh value for each case keeps a corner found by an earlier case from passing for
        // this one.
        Point2d corner(-1, -1);
        EXPECT_EQ(panel.panel_intersect(c.p, c.q, corner), c.leaves) << c.name;
        if (c.leaves) {
            EXPECT_TRUE(Within(corner, c.corner)) << c.name;
        }
    }
    // The form without a corner answers true for a line that crosses the top cut line alone.
    EXPECT_TRUE(panel.panel_intersect({300, 100}, {300, 600}));
    EXPECT_FALSE(panel.panel_intersect({300, 100}, {600, 400}));

    // Without the top allowance line there is no corner to route round, so both forms now answer
    // false for lines that gave true above.
    panel.allowanceLines[2].clear();
    Point2d corner;
    EXPECT_FALSE(panel.panel_intersect({400, 600}, {50, 300}, corner));
    EXPECT_FALSE(panel.panel_intersect({300, 100}, {300, 600}));
}

TEST(FibreWinding, SumsTheTurnsClockwisePositive)
{
    // Six points make five sides and four right-hand quarter turns, one full turn. The first side
    // is repeated at the end so that the turn at the closing corner counts.
    const Line square{{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}, {0, 0}, {0, 10000}};
    const Line reversed(square.rbegin(), square.rend());
    const Line zigzag{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    EXPECT_NEAR(MergePanel::checkWinding(square.data(), 6), 2 * modelunits::kPi, 1e-9);
    EXPECT_NEAR(MergePanel::checkWinding(reversed.data(), 6), -2 * modelunits::kPi, 1e-9);
    // The zigzag turns right, left and right by 90 degrees, which added plainly would leave a
    // quarter turn. Zero is expected, so turns on steps this small are not simply added up as
    // those of the large square are.
    EXPECT_EQ(MergePanel::checkWinding(zigzag.data(), 5), 0.0);
    // Two points make one segment and so no turn; three points, checked next, make one.
    EXPECT_EQ(MergePanel::checkWinding(square.data(), 2), 0.0);
    EXPECT_NEAR(MergePanel::checkWinding(square.data(), 3), modelunits::kHalfPi, 1e-9);

    Piece a = Make({{0, 0}, {10, 10}});
    Piece b = Make({{0, 10}, {10, 0}});
    Piece c = Make({{20, 0}, {20, 10}});
    EXPECT_TRUE(MergePanel::check_paths_crossed(&a, &b));
    EXPECT_FALSE(MergePanel::check_paths_crossed(&a, &c));
}

// Loop builders that record what they were asked for and answer fixed shapes: a
// crossed loop that winds far, a straight one that winds little.
struct RecordingBuilders {
    std::vector<bool> crossedAsked;
    int corners = 0;
    fibremerge::LoopBuilders Get()
    {
        // The builders write to this object through the captured pointer, so it must outlive them.
        // Counts carry on over several calls of Get.
        return {[this](Point2d a, Point2d, Point2d, Point2d, bool crossed) {
                    crossedAsked.push_back(crossed);
                    if (crossed)  // three right-hand quarter turns
                        return Line{a + Point2d(0, 100), a + Point2d(100, 100), a + Point2d(100, 0),
                                    a + Point2d(0, 0), a + Point2d(0, 100)};
                    return Line{a + Point2d(0, 50), a + Point2d(50, 50)};
                },
                [this](Point2d a, Point2d, Point2d) {
                    ++corners;
                    return Line{a + Point2d(0, 10), a + Point2d(-10, 10)};
                }};
    }
};

// Gathers the lines in the order bottom cut, top cut, bottom allowance, top allowance. The sides
// are not passed on.
fibremerge::PanelLines LinesOf(MergePanel& panel)
{
    int nb = 0;
    int nt = 0;
    const Point2d* b = panel.GetCutPoints(0, nb);
    const Point2d* t = panel.GetCutPoints(2, nt);
    return {{b, static_cast<std::size_t>(nb)},
            {t, static_cast<std::size_t>(nt)},
            panel.allowanceLines[0],
            panel.allowanceLines[2]};
}

TEST(FibreMergeLoops, CrossedLoopWindingTooFarIsBuiltStraight)
{
    MergePanel panel;
    Line first{{300, 100}, {300, 250}, {300, 400}};
    // Laid backward, this piece runs from (350, 420) to (250, 350) and crosses the first piece's
    // last segment at (300, 385), which is why a crossed loop is asked for first.
    Line crossing{{250, 350}, {350, 420}};
    std::vector<fibremerge::PieceView> views{{first}, {crossing}};
    RecordingBuilders builders;
    platform::CapturingMessageSink boxes;
    const Line merged = fibremerge::MergeLoops(views, LinesOf(panel), 50.0, builders.Get());
    // The crossed loop is asked for once, then the straight one in its place. Only the straight
    // shape, (300, 450) and (350, 450), reaches the run.
    EXPECT_EQ(builders.crossedAsked, (std::vector<bool>{true, false}));
    EXPECT_EQ(builders.corners, 0);
    EXPECT_TRUE(SamePath(merged, Line{{300, 100}, {300, 250}, {300, 400}, {300, 450}, {350, 450}, {350, 420},
                                      {250, 350}}));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(FibreMergeLoops, TurnsTowardsTheCornerBeforeTheLoopAndWarnsOfAFullTurn)
{
    MergePanel panel;
    Line up{{400, 100}, {400, 300}, {400, 600}};
    Line back{{150, 100}, {50, 300}};
    std::vector<fibremerge::PieceView> views{{up}, {back}};
    RecordingBuilders builders;
    platform::CapturingMessageSink boxes;
    const Line merged = fibremerge::MergeLoops(views, LinesOf(panel), 50.0, builders.Get());
    EXPECT_EQ(builders.corners, 1);
    EXPECT_EQ(builders.crossedAsked, (std::vector<bool>{false}));
    // Arc, the corner pushed one radius on along the arrival, the loop, the piece.
    EXPECT_TRUE(SamePath(merged, Line{{400, 100}, {400, 300}, {400, 600}, {400, 610}, {390, 610}, {100, 650},
                                      {100, 700}, {150, 700}, {50, 300}, {150, 100}}));
    EXPECT_EQ(boxes.Count(), 0);

    // A run that winds the head more than a full turn is still returned, with a warning.
    Line spiral{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}, {0, 1000}, {100, 1000}};
    std::vector<fibremerge::PieceView> one{{spiral}};
    EXPECT_TRUE(SamePath(fibremerge::MergeLoops(one, LinesOf(panel), 50.0, builders.Get()), spiral));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Head Winding Issue on Complete path");
    EXPECT_EQ(boxes.Last().caption, "Error");
}

TEST(FibreMergeLoops, PanelLoopsItsRunsOverTheTopWithItsTurnRadius)
{
    MergePanel panel;
    panel.turnRadius = 100;
    // The runs end level at y = 300 and lie 400 apart, four turn radii, so the loop has room to go
    // over the top at y = 400.
    Piece up = Make({{300, 100}, {300, 200}, {300, 300}});
    Piece down = Make({{700, 100}, {700, 300}});
    std::vector<Piece*> group{&up, &down};
    platform::CapturingMessageSink boxes;
    int n = -1;
    std::unique_ptr<Point2d[]> merged(panel.merge_paths_loops(group, n));
    // The two pieces hold five points, so more than five means a loop was added. It also keeps the
    // ranges taken from both ends of the run valid.
    ASSERT_GT(n, 5);
    const Line run(merged.get(), merged.get() + n);
    EXPECT_TRUE(SamePath(Line(run.begin(), run.begin() + 3), up.points));
    EXPECT_TRUE(SamePath(Line(run.end() - 2, run.end()), Line{{700, 300}, {700, 100}}));
    // The loop stays above the runs' ends and rises one turn radius over them.
    double top = 0.0;
    for (int i = 3; i < n - 2; ++i) {
        EXPECT_GE(run[i].y, 300.0 - 1e-6) << i;
        top = std::max(top, run[i].y);
    }
    EXPECT_NEAR(top, 400.0, 1.0);
    EXPECT_EQ(boxes.Count(), 0);
}

// The same trapezoid as a radial fibre panel: its bottom and top cut lines and
// allowance lines by radial edge index.
class RadialMergePanel : public FiberRadialPanel2d {
public:
    RadialMergePanel()
    {
        // Only bottom and top are set, with the same end points as the trapezoid above, so the
        // same corners are expected although no side line is given.
        SetCut(BOTTOM, new Point2d[2]{{0, 0}, {1000, 0}}, 2);
        SetCut(TOP, new Point2d[2]{{200, 500}, {800, 500}}, 2);
        allowanceLines.Set(BOTTOM, new Point2d[2]{{-100, -100}, {1100, -100}}, 2);
        allowanceLines.Set(TOP, new Point2d[2]{{100, 600}, {900, 600}}, 2);
    }
    using FiberRadialPanel2d::merge_paths;
    using FiberRadialPanel2d::panel_intersect;
};

TEST(FibreMerge, RadialPanelRoutesRoundItsOwnBottomAndTopLines)
{
    RadialMergePanel panel;
    Point2d corner;
    // The same line as "bottom then end side" above, and the merge below repeats the detour over
    // the top start corner, so both panel kinds must route alike.
    ASSERT_TRUE(panel.panel_intersect({600, -100}, {950, 200}, corner));
    EXPECT_TRUE(Within(corner, Point2d(1100, -100)));
    Piece up = Make({{400, 100}, {400, 300}, {400, 600}});
    Piece back = Make({{150, 100}, {50, 300}});
    std::vector<Piece*> group{&up, &back};
    int n = 0;
    std::unique_ptr<Point2d[]> merged(panel.merge_paths(group, n));
    EXPECT_TRUE(SamePath(Line(merged.get(), merged.get() + n),
                         Line{{400, 100}, {400, 300}, {400, 600}, {100, 600}, {50, 300}, {150, 100}}));
}

} // namespace
