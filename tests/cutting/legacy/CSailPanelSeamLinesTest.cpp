// Where the older layout's seams end on the panel's boundary, their lines over the
// sail for meshing, and the direction each sub-panel's cloth is laid in, on the
// reference main from its foot to its head.
#include "cutting/legacy/CSailPanel.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "LegacyPanels.h"
#include "ZoneBands.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using legacypanels::Layout;
using legacypanels::MakePanel;
using legacypanels::Seam;
using referencedesigns::SailKind;
using testsupport::Near;
using zonebands::PatternedSail;

Point3i LineAt(const CSailPanel::BoundaryLine& e, double percent)
{
    return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(e.points.data()), static_cast<int>(e.points.size()),
                                     percent / 100.0 * e.len);
}

// Every line and count the mesh operations hand out, taken over.
std::vector<std::vector<Point3i>> TakeLines(Point3i** lines, int* counts, int n)
{
    const std::unique_ptr<Point3i*[]> ownedLines(lines);
    const std::unique_ptr<int[]> ownedCounts(counts);
    std::vector<std::vector<Point3i>> out;
    if (lines != nullptr)
        for (int k = 0; k < n; ++k)
            out.push_back(newarray::Take(lines[k], counts[k]));
    return out;
}

struct SeamLines : ::testing::Test {
    PatternedSail s{SailKind::Main};
    CBasicSail* sail = s.sail.get();
    std::unique_ptr<CSailPanel> panel;

    const CSailPanel::Boundary& Lay(const Layout& l)
    {
        panel = MakePanel(l);
        EXPECT_TRUE(panel->get_boundary(&s.pattern, sail));
        return panel->GetBoundary();
    }
};

// Top 30 and right 40: the ends lie at 30 % of the upper boundary and 40 % of the leech.
// A seam from the lower boundary to the leech is found from its lower end, which
// radial and vertical panels exchange so that the higher end comes first, and a fan
// cut keeps. A seam with a lower end only has no ends.
TEST_F(SeamLines, SeamEndsLieAtTheirPercentagesHigherFirstOnRadialAndVertical)
{
    for (int style : {CSailPanel::radial, CSailPanel::vertical, CSailPanel::fanCut}) {
        SCOPED_TRACE(style);
        Layout l;
        l.style = style;
        l.segments = 4;
        l.seams = {{30.0, 0.0, 0.0, 40.0}, {0.0, 0.0, 50.0, 60.0}, {0.0, 0.0, 50.0, 0.0}};
        const CSailPanel::Boundary& b = Lay(l);
        Point3i start, end;
        panel->get_cut_startend_points(0, start, end);
        EXPECT_EQ(start, LineAt(b.top, 30.0));
        EXPECT_EQ(end, LineAt(b.right, 40.0));
        panel->get_cut_startend_points(1, start, end);
        const Point3i bottom = LineAt(b.bottom, 50.0);
        const Point3i leech = LineAt(b.right, 60.0);
        ASSERT_LT(bottom.z, leech.z);
        const bool exchanged = style != CSailPanel::fanCut;
        EXPECT_EQ(start, exchanged ? leech : bottom);
        EXPECT_EQ(end, exchanged ? bottom : leech);
        panel->get_cut_startend_points(2, start, end);
        EXPECT_EQ(start, Point3i());
        EXPECT_EQ(end, Point3i());
    }
}

// Before the first seam and after the last the ends are boundary corners, by style.
TEST_F(SeamLines, BoundaryLinesBesideTheSeamsFollowTheStyle)
{
    struct Case {
        int style;
        int index;
        // 0 first, 1 last point; of the lower (b) or upper (t) boundary.
        char startLine;
        int startEnd;
        char endLine;
        int endEnd;
    };
    const Case cases[] = {
        {CSailPanel::radial, -1, 'b', 0, 'b', 1},   {CSailPanel::radial, 1, 't', 0, 'b', 0},
        {CSailPanel::vertical, -1, 't', 0, 'b', 0}, {CSailPanel::vertical, 1, 't', 1, 'b', 1},
        {CSailPanel::fanCut, -1, 'b', 0, 'b', 1},   {CSailPanel::fanCut, 7, 't', 0, 't', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.index));
        Layout l;
        l.style = c.style;
        l.segments = 2;
        l.seams = {{50.0, 0.0, 50.0, 0.0}};
        const CSailPanel::Boundary& b = Lay(l);
        const auto corner = [&b](char line, int end) {
            const std::vector<Point3i>& p = line == 'b' ? b.bottom.points : b.top.points;
            return end == 0 ? p.front() : p.back();
        };
        Point3i start, end;
        panel->get_cut_startend_points(c.index, start, end);
        EXPECT_EQ(start, corner(c.startLine, c.startEnd));
        EXPECT_EQ(end, corner(c.endLine, c.endEnd));
    }
}

// The upper boundary for meshing runs from its leech end; resampled to
// trunc(length / spacing) + 1 points, never fewer than 3.
TEST_F(SeamLines, UpperBoundaryForMeshingIsReversedAndResampled)
{
    const CSailPanel::Boundary& b = Lay(Layout{});
    const std::vector<Point3i> reversed(b.top.points.rbegin(), b.top.points.rend());
    int n = 0;
    EXPECT_EQ(newarray::Take(panel->GetCrossCutPoints3dForMesh(&s.pattern, sail, n, 0.0), n), reversed);

    const double spacing = b.top.len / 7.5;
    std::vector<Point3i> fine = newarray::Take(panel->GetCrossCutPoints3dForMesh(&s.pattern, sail, n, spacing), n);
    EXPECT_EQ(fine.size(), 8u);
    const std::vector<Point3i> coarse =
        newarray::Take(panel->GetCrossCutPoints3dForMesh(&s.pattern, sail, n, 10.0 * b.top.len), n);
    ASSERT_EQ(coarse.size(), 3u);
    EXPECT_TRUE(Near(coarse.front(), reversed.front(), 1));
    EXPECT_TRUE(Near(coarse.back(), reversed.back(), 1));
}

// Each seam's mesh line runs from its lower end to its higher end on a vertical panel,
// resampled like the boundary; a seam that meets one edge only stops it with the box.
TEST_F(SeamLines, SeamMeshLinesRunUpwardsOrStopAtAOneEndedSeam)
{
    Layout l;
    l.style = CSailPanel::vertical;
    l.segments = 3;
    l.seams = {{30.0, 0.0, 30.0, 0.0}, {70.0, 0.0, 0.0, 40.0}};
    Lay(l);
    int* counts = nullptr;
    const double spacing = 5000.0;
    Point3i** raw = panel->GetCutPoints3dForMesh(&s.pattern, sail, &counts, spacing);
    const auto lines = TakeLines(raw, counts, 2);
    ASSERT_EQ(lines.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        Point3i start, end;
        panel->get_cut_startend_points(k, start, end);
        const std::vector<Point3i>& line = lines[static_cast<size_t>(k)];
        ASSERT_GE(line.size(), 3u);
        EXPECT_TRUE(Near(line.front(), end, 2));
        EXPECT_TRUE(Near(line.back(), start, 2));
        EXPECT_LT(line.front().z, line.back().z);
        std::vector<Point3i> copy = line;
        const double length = GeomUtil::SumLength(copy.data(), static_cast<int>(copy.size()));
        EXPECT_NEAR(static_cast<double>(line.size()), std::trunc(length / spacing) + 1.0, 1.0);
    }

    l.seams.push_back({0.0, 0.0, 0.0, 60.0});
    l.segments = 4;
    Lay(l);
    platform::CapturingMessageSink boxes;
    counts = nullptr;
    EXPECT_EQ(panel->GetCutPoints3dForMesh(&s.pattern, sail, &counts, 0.0), nullptr);
    EXPECT_EQ(counts, nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Vertical panel only has one edge intersection");
}

// With the mid seam at 50 % of both cross cuts, a leech-side seam at top 20 starts at
// 50 + 0.2 * 50 = 60 % of the upper boundary, and its bottom 30 is 65 % of the lower.
TEST_F(SeamLines, BiRadialSeamsMeasureWithinTheirPart)
{
    Layout l;
    l.style = CSailPanel::biRadial;
    l.segments = 1;
    l.segmentsRight = 2;
    l.seams = {{50.0, 0.0, 50.0, 0.0}, {20.0, 0.0, 30.0, 0.0}};
    const CSailPanel::Boundary& b = Lay(l);
    panel->get_radial_midline(panel->RadialCuts_at(0), sail);
    Point3i start, end;
    panel->get_biradial_cut_startend_points(1, start, end);
    EXPECT_EQ(start, LineAt(b.top, 60.0));
    EXPECT_EQ(end, LineAt(b.bottom, 65.0));

    int* counts = nullptr;
    Point3i** raw = panel->GetBiRadialCutPoints3dForMesh(&s.pattern, sail, &counts, 0.0);
    const auto lines = TakeLines(raw, counts, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[0].front(), LineAt(b.bottom, 50.0), 2));
    EXPECT_TRUE(Near(lines[0].back(), LineAt(b.top, 50.0), 2));
    EXPECT_TRUE(Near(lines[1].front(), end, 2));
    EXPECT_TRUE(Near(lines[1].back(), start, 2));
}

// Alignment 1 follows the line above the sub-panel, 2 the line below, 0 the plain mean
// of their unit directions (shorter than 1 where they differ); an index outside the
// list fails before anything is laid.
TEST_F(SeamLines, AlignmentVectorsFollowTheLinesAroundTheSubPanel)
{
    Layout l;
    l.style = CSailPanel::vertical;
    l.segments = 2;
    l.seams = {{40.0, 0.0, 60.0, 0.0}};
    l.alignments = {0, 1};
    Lay(l);
    Point3i p, q, r, t;
    panel->get_cut_startend_points(0, p, q);
    panel->get_cut_startend_points(-1, r, t);
    const Point3d above = (Point3d(q) - Point3d(p)).normal();
    const Point3d below = (Point3d(t) - Point3d(r)).normal();

    const Point3d mean = panel->GetMatAlignmentVector(&s.pattern, sail, 0);
    EXPECT_TRUE(Near(mean, (above + below) * 0.5, 1e-12));
    EXPECT_LT(mean.norm(), 1.0);
    EXPECT_GT(mean.norm(), 0.9);
    panel->SetAlignment(1, 0);
    EXPECT_TRUE(Near(panel->GetMatAlignmentVector(&s.pattern, sail, 0), above, 1e-12));
    panel->SetAlignment(2, 0);
    EXPECT_TRUE(Near(panel->GetMatAlignmentVector(&s.pattern, sail, 0), below, 1e-12));

    for (int bad : {-1, 2}) {
        try {
            panel->GetMatAlignmentVector(&s.pattern, sail, bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }
}

// A line without length (the ends of a seam that meets one edge only) gives no
// direction: alignment along it gives (0, 0, 0), the mean half the other direction.
TEST_F(SeamLines, ALineWithoutLengthGivesNoDirection)
{
    Layout l;
    l.style = CSailPanel::vertical;
    l.segments = 3;
    l.seams = {{40.0, 0.0, 60.0, 0.0}, {0.0, 0.0, 50.0, 0.0}};
    l.alignments = {0, 1, 0};
    Lay(l);
    Point3i p, q;
    panel->get_cut_startend_points(0, p, q);
    const Point3d below = (Point3d(q) - Point3d(p)).normal();
    EXPECT_EQ(panel->GetMatAlignmentVector(&s.pattern, sail, 1), Point3d());
    panel->SetAlignment(0, 1);
    EXPECT_TRUE(Near(panel->GetMatAlignmentVector(&s.pattern, sail, 1), below * 0.5, 1e-12));
}

// Without seams the cloth follows the two cross cuts from their leech ends.
TEST_F(SeamLines, PanelWithoutSeamsAlignsOnItsCrossCuts)
{
    const CSailPanel::Boundary& b = Lay(Layout{});
    const Point3d top = (Point3d(b.top.points.front()) - Point3d(b.top.points.back())).normal();
    const Point3d bottom = (Point3d(b.bottom.points.front()) - Point3d(b.bottom.points.back())).normal();
    EXPECT_TRUE(Near(panel->GetMatAlignmentVector(&s.pattern, sail, 0), (top + bottom) * 0.5, 1e-12));
}

} // namespace
