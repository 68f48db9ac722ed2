// Dividing a developed cross panel by its zone's own seams: the seam lines across the
// panel (straight, curved in 3D and back), the sub-panels between them with their
// edges and flags, the seam order, the seam with one end, and the fan cuts.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "platform/CapturingMessageSink.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::AsVector;
using testsupport::Near;
using Line = std::vector<Point2d>;
using SubPanel = CrossPanel2d::vertical_panel;

// The figures turn percentages into whole units: 40 % of the top is x = 40000, and 30 % of a side
// is y = 15000. Expected points below can be read straight off the seam's percentages.
constexpr double W = 100000.0;
constexpr double H = 50000.0;

// A rectangle W x H whose four cut lines have inner points, in a zone of the given
// style; no seam widths, no excess, no tabling, so each sub-panel keeps its edges.
struct SplitPanel : CrossPanel2d {
    using CrossPanel2d::build_fancut;
    using CrossPanel2d::build_new_panel;
    using CrossPanel2d::build_radials_aft;
    using CrossPanel2d::build_radials_fwd;
    using CrossPanel2d::build_verticals;
    using CrossPanel2d::get_biradial_cut_points;
    using CrossPanel2d::get_vertical_cut_points;

    // zoneData and cuttingPattern are set to the addresses of these two members, so the object has
    // to stay where it was built; a copied pointer would still lead to the first object's zone and
    // pattern.
    CSailZoneContents zone;
    CSailCuttingPattern pattern;

    // Stands in for development and an output build, so that a test can call a single build step
    // directly. The edges are 0 bottom, 1 left, 2 top and 3 right; bottom and top run left to
    // right, the sides bottom to top, and neighbouring lines share their corner points exactly.
    explicit SplitPanel(PanelEnums::EnumZoneStyle_t style)
    {
        SetLine(0, {{0, 0}, {W / 4, 0}, {W / 2, 0}, {3 * W / 4, 0}, {W, 0}});
        SetLine(1, {{0, 0}, {0, H / 2}, {0, H}});
        SetLine(2, {{0, H}, {W / 4, H}, {W / 2, H}, {3 * W / 4, H}, {W, H}});
        SetLine(3, {{W, 0}, {W, H / 2}, {W, H}});
        zone.SetStyle(style);
        zoneData = &zone;
        // The braced list works only because the eight setters share one signature, which gives a
        // single pointer-to-member type. A width left other than zero could move an edge, and the
        // expected lines would no longer be the plain rectangle's.
        for (auto set : {&CSailCuttingPattern::SetLuffExcess, &CSailCuttingPattern::SetLeechExcess,
                         &CSailCuttingPattern::SetFootExcess, &CSailCuttingPattern::SetGaffExcess,
                         &CSailCuttingPattern::SetLuffTabling, &CSailCuttingPattern::SetLeechTabling,
                         &CSailCuttingPattern::SetFootTabling, &CSailCuttingPattern::SetGaffTabling})
            (pattern.*set)(0);
        cuttingPattern = &pattern;
        seamData = CPanelSeamData();
    }
    // Points, count and length change together here; replacing the points alone would leave the
    // length of the former line behind.
    void SetLine(int e, const Line& line)
    {
        newarray::ReplaceOrNull(cutPoints[e], cutCount[e], line);
        cutLength[e] = GeomUtil::SumLength(cutPoints[e], cutCount[e]);
    }
    // Seams in percent: top, left, bottom, right.
    void Seam(double t, double l, double b, double r) { zone.AddCut(CSailRadialCut(t, b, l, r)); }
    // Hands out the panel's own array, not a copy, because build_new_panel tells the panel's left
    // line by its address.
    Point2d* Own(int e) { return cutPoints[e]; }
    int Count(int e) { return cutCount[e]; }
    const std::vector<SubPanel*>& Subs() const { return subPanels; }
};

// The sub-panels of any cross panel.
struct SubPanelsOf : CrossPanel2d {
    // Naming the member through the derived struct satisfies the access check, while the resulting
    // pointer has the type of the base that declares it. It can therefore be applied to a
    // CrossPanel2d that is no SubPanelsOf, without a cast.
    static const std::vector<SubPanel*>& Of(const CrossPanel2d& panel) { return panel.*(&SubPanelsOf::subPanels); }
};

// The index e may also be SubPanel::EXTRA, the slot for the piece of the left line that a seam
// ending on that line splits off.
Line SubCut(const SubPanel* s, int e) { return AsVector(s->cutPoints[e], s->cutCount[e]); }

TEST(CrossPanelSplit, OneStraightVerticalSeamMakesTwoSubPanels)
{
    SplitPanel p(PanelEnums::ZONE_VERTICAL);
    p.SetLuff(true);
    p.SetLeech(true);
    p.Seam(40, 0, 60, 0);
    p.build_verticals();
    ASSERT_EQ(p.Subs().size(), 2u);
    const SubPanel* a = p.Subs()[0];
    const SubPanel* b = p.Subs()[1];
    // 60 % of the bottom is (60000, 0) and 40 % of the top is (40000, 50000). The seam is listed
    // bottom end first, like the side lines, since it serves as right edge of one sub-panel and
    // left edge of the other.
    const Line seam = {{0.6 * W, 0}, {0.4 * W, H}};
    EXPECT_TRUE(Near(SubCut(a, 1), Line{{0, 0}, {0, H / 2}, {0, H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(a, 3), seam, 1e-6));
    EXPECT_TRUE(Near(SubCut(a, 2).back(), Point2d(0.4 * W, H), 1e-6));
    EXPECT_TRUE(Near(SubCut(a, 0).back(), Point2d(0.6 * W, 0), 1e-6));
    // Edge flags are not simply copied from the panel: the luff stays with the first piece and the
    // leech with the last.
    EXPECT_TRUE(a->luff && !a->leech);
    EXPECT_TRUE(Near(SubCut(b, 1), seam, 1e-6));
    EXPECT_TRUE(Near(SubCut(b, 3), Line{{W, 0}, {W, H / 2}, {W, H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(b, 2).front(), Point2d(0.4 * W, H), 1e-6));
    EXPECT_TRUE(Near(SubCut(b, 2).back(), Point2d(W, H), 1e-6));
    EXPECT_TRUE(Near(SubCut(b, 0).front(), Point2d(0.6 * W, 0), 1e-6));
    EXPECT_TRUE(b->leech && !b->luff && b->rightOnLeech);
}

TEST(CrossPanelSplit, ASeamFromTheLeftEdgeSplitsTheLeftLineIntoAnExtraPiece)
{
    SplitPanel p(PanelEnums::ZONE_VERTICAL);
    p.SetBiSplit(true);
    p.SetLuff(true);
    // The ends are (30000, 50000) on the top and (0, 25000) on the left. The latter is also the
    // left line's middle point, so the expected pieces show that it isn't doubled where the line
    // is cut.
    p.Seam(30, 50, 0, 0);
    p.build_verticals();
    ASSERT_EQ(p.Subs().size(), 2u);
    const SubPanel* a = p.Subs()[0];
    const SubPanel* b = p.Subs()[1];
    EXPECT_TRUE(Near(SubCut(a, 1), Line{{0, 0}, {0, H / 2}}, 1e-6));
    EXPECT_TRUE(a->biSplit);
    EXPECT_TRUE(Near(SubCut(b, 1), Line{{0, H / 2}, {0.3 * W, H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(b, SubPanel::EXTRA), Line{{0, H / 2}, {0, H}}, 1e-6));
    EXPECT_EQ(b->extraLeft, 1);
    EXPECT_TRUE(b->luff);
    EXPECT_TRUE(Near(SubCut(b, 2).front(), Point2d(0.3 * W, H), 1e-6));
    EXPECT_TRUE(Near(SubCut(b, 2).back(), Point2d(W, H), 1e-6));
}

TEST(CrossPanelSplit, ThePanelsOwnLeftLineMeansTheVeryArrayNotAnEqualCopy)
{
    SplitPanel p(PanelEnums::ZONE_VERTICAL);
    const Line copy = AsVector(p.Own(1), p.Count(1));
    Line seam = {{0, H / 2}, {0.3 * W, H}};
    // The seam's ends as fractions: 0.3 of the top is x = 30000 and 0.5 of the left side is y =
    // 25000, the two points of the seam above. The zeros in br stand for no end on the bottom or
    // the right.
    const Point2d tl(0.3, 0.5), br(0, 0);
    std::unique_ptr<SubPanel> own(p.build_new_panel(p.Own(1), p.Count(1), seam.data(), 2, {}, {}, tl, br));
    Line other = copy;
    // Same three points at another address: the line is taken as a seam and kept whole up to y =
    // 50000, while the panel's own line stops at the seam's end, y = 25000.
    std::unique_ptr<SubPanel> equal(p.build_new_panel(other.data(), 3, seam.data(), 2, {}, {}, tl, br));
    EXPECT_TRUE(Near(SubCut(own.get(), 1), Line{{0, 0}, {0, H / 2}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(equal.get(), 1), copy, 0.0));
}

TEST(CrossPanelSplit, OnlyVerticalDivisionsFollowTheSeamOrder)
{
    // Seams stored right to left: a vertical zone takes them last first, so its first
    // sub-panel still ends at 30 %; the aft radial division takes them as stored.
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        double firstTopEnd;
    } cases[] = {{PanelEnums::ZONE_VERTICAL, 0.3}, {PanelEnums::ZONE_RADIAL_AFT, 0.7}};
    for (const Case& c : cases) {
        SplitPanel p(c.style);
        p.Seam(70, 0, 70, 0);
        p.Seam(30, 0, 30, 0);
        if (c.style == PanelEnums::ZONE_VERTICAL)
            p.build_verticals();
        else
            p.build_radials_aft();
        ASSERT_EQ(p.Subs().size(), 3u);
        // The count is three in either order, so the end of the first top line is what tells them
        // apart: x = 30000 when the seams are taken last first, 70000 when taken as stored.
        EXPECT_TRUE(Near(SubCut(p.Subs()[0], 2).back(), Point2d(c.firstTopEnd * W, H), 1e-6)) << c.style;
    }
}

TEST(CrossPanelSplit, ASeamWithOneEndIsReportedAndTheDivisionGoesOn)
{
    // Has to exist before build_verticals runs, as the message is raised during the division.
    platform::CapturingMessageSink boxes;
    SplitPanel p(PanelEnums::ZONE_VERTICAL);
    p.Seam(40, 0, 40, 0);
    // Only the bottom has an end, 60 %. Lying between two good seams, it touches two of the four
    // sub-panels that three seams would give, and those two are left out.
    p.Seam(0, 0, 60, 0);
    p.Seam(80, 0, 80, 0);
    p.build_verticals();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Error");
    EXPECT_EQ(boxes.Last().caption, "Vertical panel only has one edge intersection");
    // No sub-panel lies against the bad seam: left of the first seam and right of the
    // last one.
    ASSERT_EQ(p.Subs().size(), 2u);
    EXPECT_TRUE(Near(SubCut(p.Subs()[0], 3), Line{{0.4 * W, 0}, {0.4 * W, H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(p.Subs()[1], 1), Line{{0.8 * W, 0}, {0.8 * W, H}}, 1e-6));
}

TEST(CrossPanelSplit, CurvedSeamsAreShapedInWholeUnitsAndComeBackAs35Points)
{
    SplitPanel p(PanelEnums::ZONE_VERTICAL);
    // The top end at x = 33333.33 goes to 3D as 33333.
    CSailRadialCut cut(100.0 / 3.0, 50, 0, 0);
    int n = 0;
    // The caller owns the returned array. A straight seam comes back as its two ends, bottom end
    // first, the reverse of the depth-curved one below.
    std::unique_ptr<Point2d[]> straight(p.get_vertical_cut_points(&cut, n));
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(Near(straight[0], Point2d(W / 2, 0), 1e-6));

    cut.SetUserCurved(true);
    cut.SetPosition(0.5);
    cut.SetDepth(0.05);
    std::unique_ptr<Point2d[]> curved(p.get_vertical_cut_points(&cut, n));
    ASSERT_EQ(n, 35);
    // A depth-curved vertical seam runs from its top end to its bottom end.
    EXPECT_TRUE(Near(curved[0], Point2d(33333, H), 0.0));
    // Zero tolerance is meant: the curved seam's ends are whole numbers, so 33333 must come out
    // exactly and 33333.33 would fail.
    EXPECT_TRUE(Near(curved[34], Point2d(W / 2, 0), 0.0));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(curved[i].x, std::floor(curved[i].x));
}

TEST(CrossPanelSplit, AnAftRadialEndingOnNoSecondEdgeRunsToTheBottomLeftCorner)
{
    SplitPanel p(PanelEnums::ZONE_RADIAL_AFT);
    p.build_radials_aft();
    // Handed straight to the method and never added to the zone. Only the top has an end, x =
    // 50000; the missing one becomes the corner (0, 0), which is the first point of the line.
    CSailRadialCut cut(50, 0, 0, 0);
    int n = 0;
    std::unique_ptr<Point2d[]> line(p.get_biradial_cut_points(&cut, n));
    EXPECT_TRUE(Near(AsVector(line.get(), n), Line{{0, 0}, {W / 2, H}}, 1e-6));
}

TEST(CrossPanelSplit, ForwardRadialsDivideFromTheRightEdgeTowardsTheLuff)
{
    SplitPanel p(PanelEnums::ZONE_RADIAL_FWD);
    p.SetLeftSeam(true);
    p.Seam(40, 0, 60, 0);
    p.build_radials_fwd();
    // The same seam as in the first vertical test, but the pieces come in the opposite order:
    // index 0 lies against the right edge and the last one against the left.
    ASSERT_EQ(p.Subs().size(), 2u);
    const SubPanel* aft = p.Subs()[0];
    const SubPanel* luffSide = p.Subs()[1];
    // The seam runs from its bottom end to its top end.
    const Line seam = {{0.6 * W, 0}, {0.4 * W, H}};
    EXPECT_TRUE(Near(SubCut(aft, 1), seam, 1e-6));
    EXPECT_TRUE(Near(SubCut(aft, 3), AsVector(p.Own(3), p.Count(3)), 0.0));
    // Both pieces lie left of something, but leftEnd belongs only to the one that reaches the
    // panel's own left edge; the seam flag is passed on to the aft piece as well.
    EXPECT_TRUE(aft->leftSeam && !aft->leftEnd);
    EXPECT_TRUE(Near(SubCut(luffSide, 3), seam, 1e-6));
    EXPECT_TRUE(Near(SubCut(luffSide, 0).back(), Point2d(0.6 * W, 0), 1e-6));
    EXPECT_TRUE(luffSide->leftEnd);
}

TEST(CrossPanelSplit, AFanSeamWithoutBothSideEndsIsSkippedButClosesTheNextSubPanelBelow)
{
    SplitPanel p(PanelEnums::ZONE_FAN_CUT);
    p.SetFoot(true);
    // Side percentages count up from the bottom: this seam lies at y = 15000 and the third at y =
    // 35000. The second has a top and a right end but none on the left, so three seams give three
    // sub-panels, not four.
    p.Seam(0, 30, 0, 30);
    p.Seam(50, 0, 0, 60);
    p.Seam(0, 70, 0, 70);
    p.build_fancut();
    ASSERT_EQ(p.Subs().size(), 3u);
    const SubPanel* middle = p.Subs()[1];
    // The lower edge is the panel's bottom line, not the first seam at y = 15000, and the foot
    // flag goes with that line.
    EXPECT_TRUE(Near(SubCut(middle, 0), AsVector(p.Own(0), p.Count(0)), 0.0));
    EXPECT_TRUE(middle->foot);
    EXPECT_TRUE(Near(SubCut(middle, 2), Line{{0, 0.7 * H}, {W, 0.7 * H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(p.Subs()[2], 0), Line{{0, 0.7 * H}, {W, 0.7 * H}}, 1e-6));
    EXPECT_TRUE(Near(SubCut(p.Subs()[2], 2), AsVector(p.Own(2), p.Count(2)), 0.0));
}

// Area of a closed outline (shoelace).
double OutlineArea(const Line& outline)
{
    // Here i trails j by one point and starts at the last, which closes the outline. For the
    // corners (0,0), (W,0), (W,H), (0,H) only the right side adds to the sum, -2WH, giving WH. The
    // direction of travel doesn't matter, and an empty outline gives 0, as the loop never runs.
    double sum = 0.0;
    for (size_t j = 0, i = outline.size() - 1; j < outline.size(); i = j++)
        sum += (outline[i].y - outline[j].y) * (outline[j].x + outline[i].x);
    return std::fabs(sum * 0.5);
}

TEST(CrossPanelSplit, TheSubPanelsOfAReferenceZoneOfEveryStyleCoverItsPanel)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        // The constructor takes top, bottom, left, right, unlike SplitPanel::Seam with top, left,
        // bottom, right: {30, 35, 0, 0} runs from 30 % of the top to 35 % of the bottom. The
        // forward radials are stored right to left because that division starts at the right edge.
        std::vector<CSailRadialCut> seams;
    } cases[] = {
        {PanelEnums::ZONE_VERTICAL, {{30, 35, 0, 0}, {55, 60, 0, 0}, {80, 82, 0, 0}}},
        {PanelEnums::ZONE_RADIAL_AFT, {{30, 35, 0, 0}, {55, 60, 0, 0}, {80, 82, 0, 0}}},
        {PanelEnums::ZONE_RADIAL_FWD, {{80, 82, 0, 0}, {55, 60, 0, 0}, {30, 35, 0, 0}}},
        {PanelEnums::ZONE_FAN_CUT, {{0, 0, 25, 30}, {0, 0, 50, 55}, {0, 0, 75, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        zonebands::PatternedSail sail(referencedesigns::SailKind::Main, {0.3, 0.4});
        CSailZone& zone = sail.Zone(0);
        CSailZoneContents& contents = zone.GetZoneData();
        contents.SetStyle(c.style);
        contents.SetPanelBorders(&zone);
        int n = -1;
        // This pointer frees only the array; the panel in it is owned separately below. The count
        // is checked before the first element is read.
        std::unique_ptr<Panel2d*[]> panels(contents.DevelopZoneCrossCutPanel(&zone, n));
        ASSERT_EQ(n, 1);
        std::unique_ptr<Panel2d> panel(panels[0]);
        auto* cross = dynamic_cast<CrossPanel2d*>(panel.get());
        ASSERT_NE(cross, nullptr);
        // The order matters: the simple output supplies the cut lines, the zone then gets its
        // seams, and BuildSeams divides the panel by them. It works once per output build, so
        // seams added after it would be missed.
        cross->BuildOutputSimple(&sail.pattern, CPanelSeamData());
        for (const CSailRadialCut& seam : c.seams)
            contents.AddCut(seam);
        cross->BuildSeams();
        ASSERT_EQ(cross->GetNumSubPanels(), 4);

        // The pieces before their seams tile the panel's outline before its seams.
        Point2d* lines[4];
        int counts[4];
        for (int e = 0; e < 4; ++e)
            lines[e] = cross->GetPreSeamCutPoints(e, counts[e]);
        Line whole;
        // Stops the test if the four lines don't join into an outline, since the area of the whole
        // is the divisor below.
        ASSERT_TRUE(Panel2d::MakePerimeter(lines, counts, 4, whole));
        double pieces = 0.0;
        for (int i = 0; i < 4; ++i)
            pieces += OutlineArea(SubPanelsOf::Of(*cross)[static_cast<size_t>(i)]->get_perimeter(true));
        // A ratio keeps the limit independent of the sail's size: gaps or overlaps may add up to
        // half a percent of the panel's area.
        EXPECT_NEAR(pieces / OutlineArea(whole), 1.0, 0.005);
    }
}

} // namespace
