// Cross fibre panel seams: path ends carried onto the moved cut lines (and left alone
// for a turning machine or a fixed end), the panel built right way up and mirrored
// for output with its paths, turned to its material alignment, and single sub-panels
// cut between fractions of its lines.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"

#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::SettingScope;
using Line = std::vector<Point2d>;

// A hand-cut fibre panel: cut lines bottom, left, top, right (edges running left to
// right and bottom to top), its seam steps open.
class Seamed : public FiberPanel2d {
public:
    Seamed(const Line& bottom, const Line& left, const Line& top, const Line& right)
        : FiberPanel2d(left, top, right, bottom)
    {
    }
    using FiberPanel2d::do_alignment;
    using FiberPanel2d::fix_path_seamed_left;
    using FiberPanel2d::fix_path_seamed_top;
    using FiberPanel2d::fix_paths_for_seams;
    void LayWith(CFiberMachine* machine) { fibreMachine = machine; }
    void Path(const Line& points, bool startFixed = false, bool endFixed = false)
    {
        AddTapePath(points.data(), static_cast<int>(points.size()), 0, CUDTapeConfig(), startFixed, endFixed, -1, {});
    }
    Line PathAt(size_t i) const { return GetPaths()[i]->points; }
    Line Cut(int edge) { return Own(&CrossPanel2d::GetCutPoints, edge); }
    Line Seam(int edge) { return Own(&CrossPanel2d::GetSeamPoints, edge); }
    // The cut lines' lengths as building the seams stores them.
    void StoreLengths()
    {
        for (int e = 0; e < 4; ++e)
            cutLength[e] = cutPoints[e] != nullptr ? GeomUtil::SumLength(cutPoints[e], cutCount[e]) : 0.0;
    }
    void SetAllowance(int edge, const Line& line) { allowanceLines[static_cast<size_t>(edge)] = line; }
    const Line& Allowance(int edge) const { return allowanceLines[static_cast<size_t>(edge)]; }
    Point2d FlipOrigin() const { return flipOrigin; }

private:
    Line Own(Point2d* (CrossPanel2d::*get)(int, int&), int edge)
    {
        int n = 0;
        const Point2d* line = (this->*get)(edge, n);
        return line == nullptr ? Line() : Line(line, line + n);
    }
};

// The panel 80 cm by 1 m from the origin after its seams: every cut line moved 1 cm
// out. Paths laid on the panel stop at the old edges.
std::unique_ptr<Seamed> Grown()
{
    return std::make_unique<Seamed>(Line{{-1000, -1000}, {81000, -1000}}, Line{{-1000, -1000}, {-1000, 101000}},
                                    Line{{-1000, 101000}, {81000, 101000}}, Line{{81000, -1000}, {81000, 101000}});
}

TEST(FiberPanel2dSeams, PathEndsRunOnToTheMovedCutLines)
{
    struct Case {
        const char* what;
        Line path;
        Line fixed;
    };
    const Case cases[] = {
        {"up the panel", {{40000, 0}, {40000, 50000}, {40000, 100000}}, {{40000, -1000}, {40000, 50000}, {40000, 101000}}},
        {"across it", {{0, 50000}, {40000, 50000}, {80000, 50000}}, {{-1000, 50000}, {40000, 50000}, {81000, 50000}}},
        {"up and to the right", {{0, 0}, {80000, 100000}}, {{-800, -1000}, {80800, 101000}}},
        // Ends within 0.05 mm of the moved top and bottom lines are where they stop.
        {"ends next to the lines", {{40000, -996}, {40000, 100996}}, {{40000, -996}, {40000, 100996}}},
        // A level piece inside runs out to both side lines, its start back past its
        // neighbour.
        {"a short piece inside", {{40000, 50000}, {60000, 50000}}, {{-1000, 50000}, {81000, 50000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = Grown();
        panel->Path(c.path);
        panel->fix_paths_for_seams();
        EXPECT_TRUE(Near(panel->PathAt(0), c.fixed, 1e-6));
    }
}

TEST(FiberPanel2dSeams, TurningMachinesAndFixedEndsKeepTheirEnds)
{
    const Line path = {{40000, 0}, {40000, 50000}, {40000, 100000}};
    CFiberMachine turning;
    turning.SetUseTurn(true);
    auto laidWithTurns = Grown();
    laidWithTurns->LayWith(&turning);
    laidWithTurns->Path(path);
    laidWithTurns->fix_paths_for_seams();
    EXPECT_TRUE(Near(laidWithTurns->PathAt(0), path, 0.0));

    // A machine without turns leaves the fixing to the panel; fixed ends stay.
    CFiberMachine straight;
    auto panel = Grown();
    panel->LayWith(&straight);
    panel->Path(path, true, true);
    panel->Path(path, true, false);
    panel->Path(path, false, true);
    panel->fix_paths_for_seams();
    EXPECT_TRUE(Near(panel->PathAt(0), path, 0.0));
    EXPECT_TRUE(Near(panel->PathAt(1), Line{{40000, 0}, {40000, 50000}, {40000, 101000}}, 1e-6));
    EXPECT_TRUE(Near(panel->PathAt(2), Line{{40000, -1000}, {40000, 50000}, {40000, 100000}}, 1e-6));
}

TEST(FiberPanel2dSeams, LeftFixNeverShortensATwoPointPath)
{
    // The start lies out beyond the left cut line: a longer path is cut back to the
    // line, a two-point one keeps its start, which only ever moves farther out.
    auto panel = Grown();
    panel->Path({{-3000, 50000}, {40000, 50000}}, false, true);
    panel->Path({{-3000, 50000}, {40000, 50000}, {60000, 50000}}, false, true);
    panel->Path({{0, 50000}, {40000, 50000}}, false, true);
    panel->fix_path_seamed_left();
    EXPECT_TRUE(Near(panel->PathAt(0).front(), Point2d(-3000, 50000), 0.0));
    EXPECT_TRUE(Near(panel->PathAt(1).front(), Point2d(-1000, 50000), 1e-6));
    EXPECT_TRUE(Near(panel->PathAt(2).front(), Point2d(-1000, 50000), 1e-6));
}

TEST(FiberPanel2dSeams, TopStartPastTheTopLinesStartGoesToTheLeftLine)
{
    // A top line laid right to left under a left line standing above it: the start
    // runs up and to the left, across the top line left of its first point, and on to
    // the left line.
    Seamed panel(Line{{-1000, -1000}, {81000, -1000}}, Line{{-1000, -1000}, {-1000, 120000}},
                 Line{{81000, 101000}, {-1000, 101000}}, Line{{81000, -1000}, {81000, 101000}});
    panel.Path({{1000, 100000}, {11000, 90000}, {21000, 80000}});
    // The same path laid the other way: an end never goes to the left line.
    panel.Path({{21000, 80000}, {11000, 90000}, {1000, 100000}});
    panel.fix_path_seamed_top();
    EXPECT_TRUE(Near(panel.PathAt(0).front(), Point2d(-1000, 102000), 1e-6));
    EXPECT_TRUE(Near(panel.PathAt(1).back(), Point2d(1000, 100000), 0.0));
}

// The settings the seams read, as a test needs them.
struct FiberPanel2dBuildSeams : ::testing::Test {
    SettingScope<bool> seamBottom{&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true};
    SettingScope<bool> markMid{&GlobalSettings::GetMarkMidSeamPoint, &GlobalSettings::SetMarkMidSeamPoint, false};
    SettingScope<bool> flipped{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false};
    CPanelSeamData seams;
    FiberPanel2dBuildSeams() { seams.crossSeamBottom = 1000; }
};

TEST_F(FiberPanel2dBuildSeams, UpsideDownPanelIsSeamedTheRightWayUpAndTurnedBack)
{
    // The bottom lies above the top: its seam goes out above it, and the path that
    // starts on it follows.
    Seamed panel(Line{{0, 100000}, {80000, 100000}}, Line{{0, 100000}, {0, 0}}, Line{{0, 0}, {80000, 0}},
                 Line{{80000, 100000}, {80000, 0}});
    panel.SetSeamWidths(seams);
    panel.Path({{40000, 100000}, {40000, 50000}, {40000, 0}});
    panel.BuildSeams();
    const Line bottom = panel.Cut(0);
    ASSERT_FALSE(bottom.empty());
    for (const Point2d& p : bottom)
        EXPECT_NEAR(p.y, 101000, 1e-6);
    for (const Point2d& p : panel.Seam(0))
        EXPECT_NEAR(p.y, 100000, 1e-6);
    EXPECT_TRUE(Near(panel.Cut(2), Line{{0, 0}, {80000, 0}}, 1e-6));
    EXPECT_TRUE(Near(panel.Cut(1).front(), Point2d(0, 101000), 1e-6));
    EXPECT_TRUE(Near(panel.PathAt(0), Line{{40000, 101000}, {40000, 50000}, {40000, 0}}, 1e-6));
}

TEST_F(FiberPanel2dBuildSeams, MirroredOutputTakesThePathsAlong)
{
    SettingScope<bool> mirrored{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true};
    Seamed panel(Line{{0, 0}, {80000, 0}}, Line{{0, 0}, {0, 100000}}, Line{{0, 100000}, {80000, 100000}},
                 Line{{80000, 0}, {80000, 100000}});
    panel.SetSeamWidths(seams);
    panel.Path({{10000, 0}, {10000, 50000}, {30000, 100000}});
    panel.BuildSeams();
    // Mirrored about the bottom cut line's end as it lay before the mirror.
    const double ox = panel.FlipOrigin().x;
    EXPECT_NEAR(ox, 80000, 1e-6);
    EXPECT_TRUE(Near(panel.PathAt(0), Line{{ox - 10000, -1000}, {ox - 10000, 50000}, {ox - 30000, 100000}}, 1e-6));
    // The path lies under the mirrored bottom cut line.
    const Line bottom = panel.Cut(0);
    ASSERT_FALSE(bottom.empty());
    EXPECT_NEAR(bottom.front().y, -1000, 1e-6);

    // Built once: a second call changes neither the lines nor the paths.
    const Line path = panel.PathAt(0);
    panel.BuildSeams();
    EXPECT_TRUE(Near(panel.PathAt(0), path, 0.0));
    EXPECT_TRUE(Near(panel.Cut(0), bottom, 0.0));
}

// Every detail line of a panel, in order.
std::vector<Line> DetailLinesOf(const Panel2d& panel)
{
    std::vector<Line> lines;
    for (int i = 0; i < panel.GetNumExtraLines(); ++i) {
        int n = 0;
        std::unique_ptr<Point2d[]> line(panel.GetExtraLine(i, n));
        lines.emplace_back(line.get(), line.get() + n);
    }
    return lines;
}

Point2d MiddleOf(Line line)
{
    const int n = static_cast<int>(line.size());
    return GeomUtil::PointOnPolyLine(line.data(), n, GeomUtil::SumLength(line.data(), n) / 2.0);
}

TEST_F(FiberPanel2dBuildSeams, MirroredMarksLieOnTheirSeamsAsOnAPlainCrossPanel)
{
    SettingScope<bool> mirrored{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true};
    SettingScope<bool> ticks{&GlobalSettings::GetMarkMidSeamPoint, &GlobalSettings::SetMarkMidSeamPoint, true};
    SettingScope<int> markSize{&GlobalSettings::GetSewingMarkSize, &GlobalSettings::SetSewingMarkSize, 300};
    // A panel narrowing upwards, so that a mark mirrored about the wrong line is off
    // its seam.
    const Line bottom = {{0, 0}, {80000, 0}};
    const Line left = {{0, 0}, {10000, 100000}};
    const Line top = {{10000, 100000}, {60000, 100000}};
    const Line right = {{80000, 0}, {60000, 100000}};

    Seamed fibre(bottom, left, top, right);
    CrossPanel2d plain(nullptr, 0, nullptr, 0);
    const Line* lines[4] = {&bottom, &left, &top, &right};
    for (int e = 0; e < 4; ++e) {
        int n = 0;
        Point2d* line = newarray::Copy(*lines[e], n);
        plain.SetCut(e, line, n);
    }
    for (CrossPanel2d* panel : {static_cast<CrossPanel2d*>(&fibre), &plain}) {
        panel->SetSeamWidths(seams);
        panel->SetNumSewingMarks(2);
    }
    // A line drawn before the seams, placed as the mirrored output lies about x = 0.
    fibre.AddDetailLine(Point2d(20000, 50000), Point2d(30000, 60000), false);
    const Line before = DetailLinesOf(fibre).at(0);

    fibre.BuildSeams();
    plain.BuildSeams();
    const std::vector<Line> marks = DetailLinesOf(plain);
    const std::vector<Line> fibreLines = DetailLinesOf(fibre);
    // Two ticks and two sewing marks on each of the bottom seam and the top.
    ASSERT_EQ(marks.size(), 6u);
    ASSERT_EQ(fibreLines.size(), marks.size() + 1);

    // The line drawn before stands where the mirrored output puts it.
    const double ox = fibre.FlipOrigin().x;
    EXPECT_TRUE(Near(fibreLines[0], Line{{before[0].x + ox, 50000}, {before[1].x + ox, 60000}}, 1e-6));
    const Line bottomSeam = fibre.Seam(0);
    const Line topCut = fibre.Cut(2);
    ASSERT_GE(bottomSeam.size(), 2u);
    int tickCount = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(fibreLines[i + 1], marks[i], 1e-6));
        const Line& mark = fibreLines[i + 1];
        ASSERT_EQ(mark.size(), 2u);
        if (std::fabs((mark[1] - mark[0]).norm() - 500.0) > 1e-6)
            continue;
        // A 5 mm tick stands on the middle of its seam.
        ++tickCount;
        const Point2d seamMiddle = mark[0].y < 50000 ? MiddleOf(bottomSeam) : MiddleOf(topCut);
        EXPECT_TRUE(Near(mark[0], seamMiddle, 1e-6));
    }
    EXPECT_EQ(tickCount, 2);
}

TEST(FiberPanel2dAlignment, PanelPathsAndAllowanceLinesTurnToTheMaterialChord)
{
    // Bottom chord rising 1 in 10, top chord falling 1 in 10, the mid-line level.
    const Line bottomLine = {{0, 0}, {100000, 10000}};
    const Line topLine = {{0, 60000}, {100000, 50000}};
    struct Case {
        const char* what;
        PanelEnums::EnumMaterialAlignment_t alignment;
        double angle; // turned by -angle
    };
    const Case cases[] = {
        {"mid-line", PanelEnums::MATERIAL_ALIGNMENT_0, 0.0},
        {"bottom chord", PanelEnums::MATERIAL_ALIGNMENT_1, std::atan(0.1)},
        {"top chord", PanelEnums::MATERIAL_ALIGNMENT_2, std::atan(-0.1)},
        {"no alignment", static_cast<PanelEnums::EnumMaterialAlignment_t>(3), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seamed panel(bottomLine, Line{{0, 0}, {0, 60000}}, topLine, Line{{100000, 10000}, {100000, 50000}});
        panel.SetAlginment(c.alignment);
        const Line path = {{10000, 20000}, {90000, 40000}};
        panel.Path(path);
        panel.SetAllowance(2, {{-5000, 70000}, {105000, 60000}});
        panel.do_alignment();
        const auto turned = [&c](const Line& line) {
            Line out;
            for (const Point2d& p : line)
                out.push_back(p.rotate(-c.angle));
            return out;
        };
        EXPECT_TRUE(Near(panel.Cut(0), turned(bottomLine), 1e-6));
        EXPECT_TRUE(Near(panel.Cut(2), turned(topLine), 1e-6));
        EXPECT_TRUE(Near(panel.PathAt(0), turned(path), 1e-6));
        EXPECT_TRUE(Near(panel.Allowance(2), turned({{-5000, 70000}, {105000, 60000}}), 1e-6));
    }
}

TEST(FiberPanel2dSubPanel, FractionsOfTheLinesBoundTheSubPanel)
{
    // The bottom 100 cm long, the top 50 cm, the sides upright and slanting.
    Seamed panel(Line{{0, 0}, {50000, 0}, {100000, 0}}, Line{{0, 0}, {0, 80000}},
                 Line{{0, 80000}, {25000, 80000}, {50000, 80000}}, Line{{100000, 0}, {50000, 80000}});
    panel.StoreLengths();
    const auto edge = [](const CrossPanel2d::vertical_panel& s, int e) {
        return Line(s.cutPoints[e], s.cutPoints[e] + s.cutCount[e]);
    };

    // Without fractions every side is the panel's own line.
    for (auto build : {&FiberPanel2d::build_vertical_panel, &FiberPanel2d::build_fancut_panel}) {
        std::unique_ptr<CrossPanel2d::vertical_panel> whole((panel.*build)(0, 0, 0, 0));
        for (int e = 0; e < 4; ++e)
            EXPECT_TRUE(Near(edge(*whole, e), panel.Cut(e), 1e-6)) << e;
    }

    // Between a quarter and three quarters of the bottom (b, d) and of the top (a, c).
    std::unique_ptr<CrossPanel2d::vertical_panel> middle(panel.build_vertical_panel(0.25, 0.25, 0.75, 0.75));
    EXPECT_TRUE(Near(edge(*middle, 1), Line{{25000, 0}, {12500, 80000}}, 1e-6));
    EXPECT_TRUE(Near(edge(*middle, 3), Line{{75000, 0}, {37500, 80000}}, 1e-6));
    EXPECT_TRUE(Near(edge(*middle, 0).front(), Point2d(25000, 0), 1e-6));
    EXPECT_TRUE(Near(edge(*middle, 0).back(), Point2d(75000, 0), 1e-6));
    EXPECT_TRUE(Near(edge(*middle, 2).front(), Point2d(12500, 80000), 1e-6));
    EXPECT_TRUE(Near(edge(*middle, 2).back(), Point2d(37500, 80000), 1e-6));
    EXPECT_FALSE(middle->luff);
    EXPECT_FALSE(middle->leech);

    // Across the sides: the band from a quarter to half way up.
    std::unique_ptr<CrossPanel2d::vertical_panel> band(panel.build_fancut_panel(0.5, 0.5, 0.25, 0.25));
    EXPECT_TRUE(Near(edge(*band, 0), Line{{0, 20000}, {87500, 20000}}, 1e-6));
    EXPECT_TRUE(Near(edge(*band, 2), Line{{0, 40000}, {75000, 40000}}, 1e-6));
    EXPECT_TRUE(Near(edge(*band, 1).front(), Point2d(0, 20000), 1e-6));
    EXPECT_TRUE(Near(edge(*band, 1).back(), Point2d(0, 40000), 1e-6));
}

} // namespace
