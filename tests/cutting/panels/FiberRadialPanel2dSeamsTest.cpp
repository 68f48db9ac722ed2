// Radial fibre panel seams and moves: each edge's seam fix carrying path ends onto its
// moved cut line, and the paths and allowance lines turned, mirrored (once the held
// flip is done) and moved with the panel.
#include "cutting/panels/FiberRadialPanel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/NewArray.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::Near;
using Line = std::vector<Point2d>;

// A hand-cut radial fibre panel with its seam steps open.
class Gore : public FiberRadialPanel2d {
public:
    using FiberRadialPanel2d::build_bottom;
    using FiberRadialPanel2d::do_alignment;
    using FiberRadialPanel2d::fix_path_seamed_bottom;
    using FiberRadialPanel2d::fix_path_seamed_extra;
    using FiberRadialPanel2d::fix_path_seamed_extra2;
    using FiberRadialPanel2d::fix_path_seamed_left;
    using FiberRadialPanel2d::fix_path_seamed_right;
    using FiberRadialPanel2d::fix_path_seamed_top;
    void Cut(int slot, const Line& line)
    {
        int n = 0;
        Point2d* points = newarray::Copy(line, n);
        SetCut(slot, points, n);
    }
    Line CutLine(int slot)
    {
        int n = 0;
        const Point2d* line = GetCut(slot, n);
        return line == nullptr ? Line() : Line(line, line + n);
    }
    void Path(const Line& points, bool startFixed = false, bool endFixed = false)
    {
        auto path = std::make_unique<stored_path_t>();
        path->points = points;
        path->startFixed = startFixed;
        path->endFixed = endFixed;
        paths.push_back(std::move(path));
    }
    Line PathAt(size_t i) const { return GetPaths()[i]->points; }
    void SetAllowance(int slot, const Line& line)
    {
        int n = 0;
        Point2d* points = newarray::Copy(line, n);
        allowanceLines.Set(slot, points, n);
    }
    Line Allowance(int slot) const
    {
        const Point2d* line = allowanceLines.lines[slot];
        return line == nullptr ? Line() : Line(line, line + allowanceLines.counts[slot]);
    }
    void LayWith(CFiberMachine* machine) { fibreMachine = machine; }
    void AlignOn(CSailCuttingPattern* pattern) { cuttingPattern = pattern; }
    void SetFootExcess(double w) { footExcess = w; }
};

// The gore 80 cm by 1 m from the origin after its seams, every cut line 1 cm out, an
// extra edge 5 cm beyond the right and a second one 5 cm beyond the left.
void CutGrown(Gore& gore)
{
    gore.Cut(RadialPanel2d::BOTTOM, {{-1000, -1000}, {81000, -1000}});
    gore.Cut(RadialPanel2d::LEFT, {{-1000, -1000}, {-1000, 101000}});
    gore.Cut(RadialPanel2d::TOP, {{-1000, 101000}, {81000, 101000}});
    gore.Cut(RadialPanel2d::RIGHT, {{81000, -1000}, {81000, 101000}});
    gore.Cut(RadialPanel2d::EXTRA, {{85000, -1000}, {85000, 101000}});
    gore.Cut(RadialPanel2d::EXTRA2, {{-5000, -1000}, {-5000, 101000}});
}

TEST(FiberRadialPanel2dSeams, EachEdgesFixCarriesPathEndsOntoItsCutLine)
{
    const Line up = {{40000, 0}, {40000, 100000}};
    const Line across = {{0, 50000}, {80000, 50000}};
    struct Case {
        const char* what;
        void (Gore::*fix)();
        Line path;
        Line fixed;
    };
    const Case cases[] = {
        // The start goes down to the bottom; the end, its neighbour now on the line,
        // stays where it is.
        {"bottom", &Gore::fix_path_seamed_bottom, up, {{40000, -1000}, {40000, 100000}}},
        {"top", &Gore::fix_path_seamed_top, up, {{40000, 0}, {40000, 101000}}},
        // A side's end goes out to a line on its right only; a start to either side.
        {"left", &Gore::fix_path_seamed_left, across, {{-1000, 50000}, {80000, 50000}}},
        {"right", &Gore::fix_path_seamed_right, across, {{0, 50000}, {81000, 50000}}},
        {"extra", &Gore::fix_path_seamed_extra, across, {{0, 50000}, {85000, 50000}}},
        {"extra2", &Gore::fix_path_seamed_extra2, across, {{-5000, 50000}, {80000, 50000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gore gore;
        CutGrown(gore);
        gore.Path(c.path);
        // Fixed ends stay.
        gore.Path(c.path, true, true);
        (gore.*c.fix)();
        EXPECT_TRUE(Near(gore.PathAt(0), c.fixed, 1e-6));
        EXPECT_TRUE(Near(gore.PathAt(1), c.path, 0.0));
    }

    // A machine laying with turns keeps every end.
    CFiberMachine turning;
    turning.SetUseTurn(true);
    Gore gore;
    CutGrown(gore);
    gore.LayWith(&turning);
    gore.Path(up);
    gore.fix_path_seamed_bottom();
    gore.fix_path_seamed_top();
    EXPECT_TRUE(Near(gore.PathAt(0), up, 0.0));
}

TEST(FiberRadialPanel2dSeams, BuildingAnEdgeFixesThePathsOnIt)
{
    // A foot gore's bottom takes its excess of 1 cm; the path starting on it follows.
    Gore gore;
    gore.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {80000, 0}});
    gore.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 100000}});
    gore.Cut(RadialPanel2d::TOP, {{0, 100000}, {80000, 100000}});
    gore.Cut(RadialPanel2d::RIGHT, {{80000, 0}, {80000, 100000}});
    gore.SetFoot(true);
    gore.SetFootExcess(1000);
    gore.Path({{40000, 0}, {40000, 50000}, {40000, 100000}});
    gore.build_bottom();
    ASSERT_EQ(gore.CutLine(RadialPanel2d::BOTTOM).size(), 2u);
    EXPECT_NEAR(gore.CutLine(RadialPanel2d::BOTTOM)[0].y, -1000, 1e-6);
    EXPECT_TRUE(Near(gore.PathAt(0), Line{{40000, -1000}, {40000, 50000}, {40000, 100000}}, 1e-6));
}

TEST(FiberRadialPanel2dSeams, TopStartPastTheTopLinesStartGoesToTheLeftLine)
{
    // A top line laid right to left under a left line standing above it.
    Gore gore;
    gore.Cut(RadialPanel2d::LEFT, {{-1000, -1000}, {-1000, 120000}});
    gore.Cut(RadialPanel2d::TOP, {{81000, 101000}, {-1000, 101000}});
    gore.Path({{1000, 100000}, {11000, 90000}, {21000, 80000}});
    gore.fix_path_seamed_top();
    EXPECT_TRUE(Near(gore.PathAt(0).front(), Point2d(-1000, 102000), 1e-6));
}

// The gore with a path along its left and right cut lines and an allowance line, so
// that what moves with the panel can be checked against the lines.
struct FiberRadialPanel2dMoves : ::testing::Test {
    Gore gore;
    void SetUp() override
    {
        gore.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {80000, 0}});
        gore.Cut(RadialPanel2d::LEFT, {{0, 0}, {10000, 100000}});
        gore.Cut(RadialPanel2d::RIGHT, {{80000, 0}, {90000, 100000}});
        gore.Path({{0, 0}, {10000, 100000}});
        gore.Path({{80000, 0}, {90000, 100000}});
        gore.SetAllowance(RadialPanel2d::BOTTOM, {{-2000, -2000}, {40000, -2000}, {82000, -2000}});
    }
    // The paths still lie on the lines they were laid along.
    void ExpectPathsOnTheirLines()
    {
        EXPECT_TRUE(Near(gore.PathAt(0), gore.CutLine(RadialPanel2d::LEFT), 1e-6));
        EXPECT_TRUE(Near(gore.PathAt(1), gore.CutLine(RadialPanel2d::RIGHT), 1e-6));
    }
};

TEST_F(FiberRadialPanel2dMoves, FlipIsHeldUntilTheDelayedFlip)
{
    const Line left = gore.CutLine(RadialPanel2d::LEFT);
    EXPECT_TRUE(Near(gore.Flip(), Point2d(0, 0), 0.0));
    EXPECT_TRUE(gore.GetDelayedFlip());
    EXPECT_TRUE(Near(gore.CutLine(RadialPanel2d::LEFT), left, 0.0));

    // Mirrored about the right cut line's last point.
    const Point2d offset = gore.do_delayed_flip();
    EXPECT_TRUE(Near(offset, Point2d(90000, 100000), 0.0));
    EXPECT_TRUE(Near(gore.GetFlipOffset(), offset, 0.0));
    EXPECT_TRUE(Near(gore.CutLine(RadialPanel2d::LEFT), Line{{90000, 0}, {80000, 100000}}, 1e-6));
    ExpectPathsOnTheirLines();
    EXPECT_TRUE(Near(gore.Allowance(RadialPanel2d::BOTTOM), Line{{92000, -2000}, {50000, -2000}, {8000, -2000}}, 1e-6));

    // Flipped back before it is done: nothing to do.
    Gore other;
    other.Path({{1, 2}, {3, 4}});
    other.Flip();
    other.Flip();
    EXPECT_TRUE(Near(other.do_delayed_flip(), Point2d(0, 0), 0.0));
    EXPECT_TRUE(Near(other.PathAt(0), Line{{1, 2}, {3, 4}}, 0.0));
}

TEST_F(FiberRadialPanel2dMoves, TranslateAndAlignmentCarryPathsAndAllowanceLines)
{
    gore.Translate(Point2d(1000, -500));
    ExpectPathsOnTheirLines();
    EXPECT_TRUE(Near(gore.Allowance(RadialPanel2d::BOTTOM), Line{{-3000, -1500}, {39000, -1500}, {81000, -1500}}, 1e-6));

    CSailCuttingPattern pattern;
    gore.AlignOn(&pattern);
    const Line allowance = gore.Allowance(RadialPanel2d::BOTTOM);
    const double angle = gore.do_alignment(false);
    ASSERT_NE(angle, 0.0);
    ExpectPathsOnTheirLines();
    Line turned;
    for (const Point2d& p : allowance)
        turned.push_back(p.rotate(-angle));
    EXPECT_TRUE(Near(gore.Allowance(RadialPanel2d::BOTTOM), turned, 1e-6));
}

} // namespace
