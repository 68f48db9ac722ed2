// The older cross-cut layout: cuts added, deleted, inserted and copied with their
// panels, laid by panel count and by panel width (gaff sails through the sail's own
// panel search), refused where the layout could never reach the head, and the cut
// directions.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/panelSelectPoint.h"
#include "cutting/zones/ui_rect.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include "LegacyPanelEditing.h"
#include "ZoneBands.h"
#include "support/OwnedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;
using zonebands::PatternedSail;
using Style = CSailCuttingPattern::layout_style;

struct LegacyCut {
    double luff;
    double leech;
};

std::vector<LegacyCut> Cuts(CSailCuttingPattern& p)
{
    std::vector<LegacyCut> cuts;
    for (auto it = p.CrossCuts_begin(); it != p.CrossCuts_end(); ++it) {
        EXPECT_EQ(it->first, it->second->GetLuffPos()) << "keyed by its luff position";
        cuts.push_back({it->second->GetLuffPos(), it->second->GetLeechPos()});
    }
    return cuts;
}

// Each panel as (bottom, top), with its number checked against its index.
std::vector<std::pair<double, double>> PanelSpans(CSailCuttingPattern& p)
{
    std::vector<std::pair<double, double>> panels;
    for (int i = 0; i < p.GetNumPanels(); ++i) {
        EXPECT_EQ(p.GetPanel(i)->GetPanelNum(), i);
        panels.emplace_back(p.GetPanel(i)->GetBottomSeam(), p.GetPanel(i)->GetTopSeam());
    }
    return panels;
}

// The panels lie one above the other from the foot to the head, each between two cuts.
void ExpectChained(CSailCuttingPattern& p)
{
    const std::vector<LegacyCut> cuts = Cuts(p);
    ASSERT_EQ(p.GetNumPanels(), static_cast<int>(cuts.size()) + 1);
    double bottom = 0.0;
    for (int i = 0; i < p.GetNumPanels(); ++i) {
        const double top = i < static_cast<int>(cuts.size()) ? cuts[static_cast<size_t>(i)].luff : 100.0;
        EXPECT_EQ(p.GetPanel(i)->GetBottomSeam(), bottom) << "panel " << i;
        EXPECT_EQ(p.GetPanel(i)->GetTopSeam(), top) << "panel " << i;
        bottom = top;
    }
}

// A pattern without a sail holding cuts at the luff positions (leech = luff + 5) and
// the panels between them.
void LayLuffs(CSailCuttingPattern& p, const std::vector<double>& luffs)
{
    CSailCuttingPattern source;
    for (double l : luffs)
        source.AddCrossCut(l, l + 5.0);
    p.CopyCrossCuts(&source);
}

} // namespace

TEST(CSailCuttingPatternLegacyTest, AddingAtAHeldPositionKeepsTheFirstCut)
{
    CSailCuttingPattern p;
    EXPECT_TRUE(p.AddCrossCut(40.0, 45.0));
    EXPECT_FALSE(p.AddCrossCut(40.0, 60.0));
    EXPECT_FALSE(p.AddCrossCut(std::nan(""), 60.0)) << "no position to order by";
    ASSERT_EQ(p.GetNumCrossCuts(), 1);
    EXPECT_EQ(p.GetCutAt(40.0)->GetLeechPos(), 45.0);
    EXPECT_EQ(p.GetNumPanels(), 0) << "the panels are the caller's to make";
}

TEST(CSailCuttingPatternLegacyTest, CopyGivesEachCutAPanelBelowItAndOneToTheHead)
{
    CSailCuttingPattern p;
    LayLuffs(p, {30.0, 60.0});
    EXPECT_EQ(PanelSpans(p), (std::vector<std::pair<double, double>>{{0, 30}, {30, 60}, {60, 100}}));
    EXPECT_EQ(Cuts(p)[1].leech, 65.0);
    // Copying replaces what was there; a pattern without cuts gives one whole panel.
    CSailCuttingPattern empty;
    EXPECT_TRUE(p.CopyCrossCuts(&empty));
    EXPECT_EQ(p.GetNumCrossCuts(), 0);
    EXPECT_EQ(PanelSpans(p), (std::vector<std::pair<double, double>>{{0, 100}}));
    EXPECT_FALSE(p.CopyCrossCuts(nullptr));
    EXPECT_EQ(p.GetNumPanels(), 1);
}

TEST(CSailCuttingPatternLegacyTest, DeletingACutMergesItsPanelIntoTheOneAbove)
{
    CSailCuttingPattern p;
    LayLuffs(p, {30.0, 60.0});
    p.GetPanel(1)->SetBoundaryValid(true);
    EXPECT_FALSE(p.DeleteCrossCut(2));
    EXPECT_FALSE(p.DeleteCrossCut(-1));
    EXPECT_TRUE(p.DeleteCrossCut(0));
    ASSERT_EQ(p.GetNumCrossCuts(), 1);
    EXPECT_EQ(Cuts(p)[0].luff, 60.0);
    ASSERT_EQ(p.GetNumPanels(), 2);
    EXPECT_EQ(p.GetPanel(0)->GetBottomSeam(), 0.0);
    EXPECT_EQ(p.GetPanel(0)->GetTopSeam(), 60.0);
    EXPECT_FALSE(p.GetPanel(0)->IsBoundaryValid());
    // A cut whose panel is missing is not deleted.
    for (CSailPanel* panel : p.GetPanelList())
        delete panel;
    p.GetPanelList().clear();
    EXPECT_FALSE(p.DeleteCrossCut(0));
    EXPECT_EQ(p.GetNumCrossCuts(), 1);
}

TEST(CSailCuttingPatternLegacyTest, InsertingSplitsThePanelAboveOrBelowHalfwayToTheNeighbour)
{
    struct Case {
        int cut;
        bool above;
        LegacyCut added;
        std::vector<std::pair<double, double>> panels;
    };
    const Case cases[] = {
        // Above the last cut: halfway to the head on both edges.
        {1, true, {80.0, 82.5}, {{0, 20}, {20, 60}, {60, 80}, {80, 100}}},
        {0, true, {40.0, 45.0}, {{0, 20}, {20, 40}, {40, 60}, {60, 100}}},
        // Below the first: halfway to the foot.
        {0, false, {10.0, 12.5}, {{0, 10}, {10, 20}, {20, 60}, {60, 100}}},
    };
    for (const Case& c : cases) {
        CSailCuttingPattern p;
        LayLuffs(p, {20.0, 60.0});
        EXPECT_TRUE(p.InsertCrossCut(c.cut, c.above));
        const CSailCrossCut* added = p.GetCutAt(c.added.luff);
        ASSERT_NE(added, nullptr) << c.cut << c.above;
        EXPECT_EQ(added->GetLeechPos(), c.added.leech);
        std::vector<std::pair<double, double>> panels;
        for (CSailPanel* panel : p.GetPanelList())
            panels.emplace_back(panel->GetBottomSeam(), panel->GetTopSeam());
        EXPECT_EQ(panels, c.panels) << c.cut << c.above;
    }
    CSailCuttingPattern p;
    LayLuffs(p, {20.0});
    EXPECT_FALSE(p.InsertCrossCut(1, true));
    EXPECT_FALSE(p.InsertCrossCut(-1, false));
    EXPECT_EQ(p.GetNumPanels(), 2);
}

TEST(CSailCuttingPatternLegacyTest, GenerationWithoutASailChangesNothing)
{
    CSailCuttingPattern p;
    LayLuffs(p, {30.0, 60.0});
    EXPECT_FALSE(p.SetCrossCuts(4, CSailCuttingPattern::horizontal, 0.0, 0.0));
    EXPECT_FALSE(p.SetCrossCuts(0, CSailCuttingPattern::horizontal, 0.0, 0.0));
    EXPECT_FALSE(p.SetCrossCutsWidth(100000, CSailCuttingPattern::horizontal, 0.0, 0.0));
    EXPECT_EQ(p.GetNumCrossCuts(), 2);
    EXPECT_EQ(p.GetNumPanels(), 3);
}

TEST(CSailCuttingPatternLegacyTest, CountLaysEvenCutsFromTheFootOrFromTheFirstPosition)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    struct Case {
        unsigned count;
        Style style;
        double first;
        std::vector<double> luffs;
    };
    const Case cases[] = {
        {1, CSailCuttingPattern::parallelToFoot, 0.0, {}},
        {4, CSailCuttingPattern::parallelToFoot, 0.0, {25.0, 50.0, 75.0}},
        {4, CSailCuttingPattern::horizontal, 30.0, {25.0, 50.0, 75.0}},
        {3, CSailCuttingPattern::orthogonalToLeech, 40.0, {40.0, 70.0}},
        {3, CSailCuttingPattern::angleToLeech, 40.0, {40.0, 70.0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(p.SetCrossCuts(0, c.style, 0.0, 0.0));
        EXPECT_EQ(p.GetNumCrossCuts() + p.GetNumPanels(), 0) << "count 0 clears the layout";
        EXPECT_TRUE(p.SetCrossCuts(c.count, c.style, c.first, 90.0));
        const std::vector<LegacyCut> cuts = Cuts(p);
        ASSERT_EQ(cuts.size(), c.luffs.size()) << c.count;
        for (size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_NEAR(cuts[i].luff, c.luffs[i], 1e-9);
            EXPECT_GT(cuts[i].leech, 0.0);
            EXPECT_LT(cuts[i].leech, 100.0) << c.count << " " << c.style;
        }
        ExpectChained(p);
        PanelSpans(p);
    }
    // Level cuts end at their own height on the leech.
    p.SetCrossCuts(0, CSailCuttingPattern::horizontal, 0.0, 0.0);
    p.SetCrossCuts(3, CSailCuttingPattern::horizontal, 0.0, 0.0);
    EXPECT_NEAR(Cuts(p)[1].leech, 100.0 * 2.0 / 3.0, 1e-9);
}

TEST(CSailCuttingPatternLegacyTest, CountKeepsFittingCutsAndMovesTheRestToTheEvenSpacing)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    p.SetCrossCuts(4, CSailCuttingPattern::horizontal, 0.0, 0.0);
    for (CSailPanel* panel : p.GetPanelList())
        panel->SetBoundaryValid(true);
    // The same count in another style: the cuts stay where they are, leech ends too.
    EXPECT_TRUE(p.SetCrossCuts(4, CSailCuttingPattern::parallelToFoot, 0.0, 0.0));
    ASSERT_EQ(Cuts(p).size(), 3u);
    EXPECT_EQ(Cuts(p)[0].leech, 25.0);
    for (CSailPanel* panel : p.GetPanelList())
        EXPECT_TRUE(panel->IsBoundaryValid()) << "no seam moved";

    // More panels: cuts come in from the head down, then all take the even spacing.
    EXPECT_TRUE(p.SetCrossCuts(6, CSailCuttingPattern::horizontal, 0.0, 0.0));
    std::vector<LegacyCut> cuts = Cuts(p);
    ASSERT_EQ(cuts.size(), 5u);
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_NEAR(cuts[i].luff, 100.0 / 6.0 * double(i + 1), 1e-9);
        EXPECT_EQ(cuts[i].leech, cuts[i].luff);
    }
    ExpectChained(p);
    PanelSpans(p);
    EXPECT_FALSE(p.GetPanel(0)->IsBoundaryValid());

    // Fewer: the lowest go.
    for (CSailPanel* panel : p.GetPanelList())
        panel->SetBoundaryValid(true);
    EXPECT_TRUE(p.SetCrossCuts(2, CSailCuttingPattern::horizontal, 0.0, 0.0));
    cuts = Cuts(p);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].luff, 50.0);
    ExpectChained(p);
    PanelSpans(p);
}

// A first position at the head leaves no room to space cuts: the run still ends.
TEST(CSailCuttingPatternLegacyTest, CountFromTheHeadEnds)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    EXPECT_TRUE(p.SetCrossCuts(2, CSailCuttingPattern::horizontal, 0.0, 0.0));
    EXPECT_TRUE(p.SetCrossCuts(4, CSailCuttingPattern::orthogonalToLeech, 100.0, 0.0));
    EXPECT_EQ(p.GetNumCrossCuts(), 1) << "all on one position";
    ExpectChained(p);
    EXPECT_TRUE(p.SetCrossCuts(3, CSailCuttingPattern::orthogonalToLeech, 100.0, 0.0));
    ExpectChained(p);
    EXPECT_FALSE(p.SetCrossCuts(4000000000u, CSailCuttingPattern::horizontal, 0.0, 0.0));
}

TEST(CSailCuttingPatternLegacyTest, WidthLaysPanelsOfTheClothUpTheLuff)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    p.SetCrossSeamWidth(1500, false);
    for (const double first : {0.0, 12.0}) {
        EXPECT_TRUE(p.SetCrossCutsWidth(137000, CSailCuttingPattern::horizontal, first, 0.0));
        const std::vector<LegacyCut> cuts = Cuts(p);
        ASSERT_GE(cuts.size(), 5u) << first;
        if (first != 0.0) {
            EXPECT_EQ(cuts[0].luff, first);
        }
        for (const LegacyCut& c : cuts) {
            EXPECT_GE(c.luff, 0.0);
            EXPECT_LT(c.luff, 100.0);
            EXPECT_GT(c.leech, 0.0);
            EXPECT_LT(c.leech, 100.0);
        }
        // The panels between cuts are about a cloth's width of the luff apart.
        const double step = (137000 - 1500) / double(s.sail->GetLuffLength()) * 100.0;
        for (size_t i = 1; i + 1 < cuts.size(); ++i)
            EXPECT_NEAR(cuts[i + 1].luff - cuts[i].luff, step, step * 0.5) << i;
        ExpectChained(p);
        PanelSpans(p);
    }
}

// A panel no wider than its seam, or a sail without a luff, never reaches the head:
// the layout is refused and left as it was.
TEST(CSailCuttingPatternLegacyTest, WidthThatCannotReachTheHeadIsRefused)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    p.SetCrossCuts(3, CSailCuttingPattern::horizontal, 0.0, 0.0);
    p.SetCrossSeamWidth(2000, false);
    for (const int width : {2000, 1500, 0, -5})
        EXPECT_FALSE(p.SetCrossCutsWidth(width, CSailCuttingPattern::horizontal, 0.0, 0.0)) << width;
    CBasicSail noLuff;
    noLuff.SetLuffLength(0, false);
    p.SetSail(&noLuff);
    EXPECT_FALSE(p.SetCrossCutsWidth(137000, CSailCuttingPattern::horizontal, 0.0, 0.0));
    EXPECT_EQ(p.GetNumCrossCuts(), 2);
    EXPECT_EQ(p.GetNumPanels(), 3);
}

// A gaff sail asks the sail for each next panel of the full width: the cross seam is
// not taken off.
TEST(CSailCuttingPatternLegacyTest, GaffWidthAsksTheSailForPanelsOfTheFullWidth)
{
    PatternedSail s(SailKind::GaffMain);
    CSailCuttingPattern& p = s.pattern;
    p.SetCrossSeamWidth(40000, false);
    ASSERT_TRUE(p.SetCrossCutsWidth(100000, CSailCuttingPattern::orthogonalToLeech, 10.0, 0.0));
    const std::vector<LegacyCut> cuts = Cuts(p);
    ASSERT_GE(cuts.size(), 3u);
    EXPECT_EQ(cuts[0].luff, 10.0);
    double next = 0.0;
    ASSERT_TRUE(s.sail->GetLuffPosLeechAngle(0.1, 100000, next, 90.0));
    EXPECT_DOUBLE_EQ(cuts[1].luff, 100.0 * next);
    EXPECT_DOUBLE_EQ(cuts[1].leech, s.sail->GetLeechPosOrthog(next));
    ExpectChained(p);
    PanelSpans(p);
}

// A width that would lay more cuts than a zone's by-width run places is refused with a
// box, the layout left as it was: a gaff run at a width of a few units laid hundreds of
// thousands of cuts. The run takes the full width up the longer of luff and leech.
TEST(CSailCuttingPatternLegacyTest, WidthThatWouldLayMoreCutsThanAZoneRunIsRefused)
{
    struct Case {
        SailKind kind;
        int width;
    };
    for (const Case& c : {Case{SailKind::GaffMain, 1}, Case{SailKind::GaffMain, 5}, Case{SailKind::Main, 1600}}) {
        SCOPED_TRACE(c.width);
        PatternedSail s(c.kind);
        CSailCuttingPattern& p = s.pattern;
        p.SetCrossSeamWidth(1500, false);
        ASSERT_TRUE(p.SetCrossCuts(3, CSailCuttingPattern::horizontal, 0.0, 0.0));
        const std::vector<LegacyCut> before = Cuts(p);
        platform::CapturingMessageSink boxes;
        EXPECT_FALSE(p.SetCrossCutsWidth(c.width, CSailCuttingPattern::horizontal, 10.0, 0.0));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().caption, "Warning");
        CString text;
        text.Format("A panel width of %d would lay more than 1000 cross cuts: the layout is left as it was.", c.width);
        EXPECT_EQ(boxes.Last().text, text);
        const std::vector<LegacyCut> after = Cuts(p);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].luff, before[i].luff) << i;
    }
    // Just wide enough: the gaff main's run lays its cuts, and says nothing.
    PatternedSail gaff(SailKind::GaffMain);
    const int longest = std::max(gaff.sail->GetLuffLength(), gaff.sail->GetLeechLength());
    platform::CapturingMessageSink boxes;
    ASSERT_TRUE(gaff.pattern.SetCrossCutsWidth(longest / 1000 + 1, CSailCuttingPattern::horizontal, 10.0, 0.0));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_GT(gaff.pattern.GetNumCrossCuts(), 3);
    EXPECT_LE(gaff.pattern.GetNumCrossCuts(), 1000);
    ExpectChained(gaff.pattern);
}

// The cut angle is taken from the luff: a level cut is the luff's own angle, a cut
// square to the leech stands at a right angle to the clew-head line, and the angle to
// the leech turns it from square.
TEST(CSailCuttingPatternLegacyTest, CutAnglesAreMeasuredFromTheLuff)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    CBasicSail& sail = *s.sail;
    const Point3i tack = sail.GetOrigin(MAST_MAX_BEND), top = sail.GetLuffAt(1.0, 0);
    const Point3i clew = sail.GetClew(), head = sail.GetHead(false, MAST_MAX_BEND);
    // The kernel's quarter turn for a vertical line.
    const auto side = [](Point3i a, Point3i b) {
        return a.x == b.x ? modelunits::kHalfPi : std::atan((double(b.z) - a.z) / (double(b.x) - a.x));
    };
    const double luff = side(tack, top), leech = side(clew, head), foot = side(tack, clew);

    EXPECT_DOUBLE_EQ(p.GetCutAngle(CSailCuttingPattern::horizontal, 0.0), luff);
    EXPECT_DOUBLE_EQ(p.GetCutAngle(CSailCuttingPattern::parallelToFoot, 0.0), luff - foot);
    const double square = p.GetCutAngle(CSailCuttingPattern::orthogonalToLeech, 0.0);
    EXPECT_NEAR(std::fabs(std::remainder(luff - square - leech, modelunits::kPi)), modelunits::kHalfPi, 1e-12);
    EXPECT_DOUBLE_EQ(p.GetCutAngle(CSailCuttingPattern::angleToLeech, 0.0), square);
    EXPECT_DOUBLE_EQ(p.GetCutAngle(CSailCuttingPattern::angleToLeech, 10.0), square - 10.0 * modelunits::kDegree);
}

// The editor's drag, snap and material requests reach the panel they name, a snap on a
// cross cut taking the seam ends of the panel across it.
TEST(CSailCuttingPatternLegacyTest, EditorRequestsReachTheNamedPanel)
{
    using legacyediting::At;
    using legacyediting::Ends;
    using legacyediting::Handle;
    using legacyediting::kOrigin;
    using legacyediting::EditPanel;
    using legacyediting::Mouse;
    CSailCuttingPattern p;
    // Three panels: a lower one with a seam top at 30, a bi-radial middle one (whole
    // tops: mid 50, its part-2 seam's 20 is 60), an upper one with a seam bottom at 70.
    p.GetPanelList().push_back(EditPanel(CSailPanel::radial, 2, 0, {{30, 30, 0, 0}}).release());
    p.GetPanelList().push_back(
        EditPanel(CSailPanel::biRadial, 2, 2, {{50, 50, 0, 0}, {40, 40, 0, 90}, {20, 20, 10, 0}}).release());
    p.GetPanelList().push_back(EditPanel(CSailPanel::radial, 2, 0, {{70, 70, 0, 0}}).release());
    CSailPanel& middle = *p.GetPanel(1);

    panelSelectPoint h = Handle(panelSelectPoint::topEdge, 1, 0);
    p.UpdateRadials(kOrigin, 1.0, 1, 2, false, &h, Mouse(750, 900));
    EXPECT_EQ(At(middle, 2)[0], 50.0) << "half way along part 2's top";
    // Top end against the panel above: 50 + 0.5 x 50 = 75 over the whole, 70 nearest.
    h = Handle(panelSelectPoint::topEdge, 1, 50);
    p.SnapRadials(kOrigin, 1.0, 1, 2, false, &h, Mouse(0, 0));
    EXPECT_DOUBLE_EQ(At(middle, 2)[0], 40.0);
    // Bottom end against the panel below: 0.5 x 50 = 25 of the whole, 30 nearest.
    h = Handle(panelSelectPoint::bottomEdge, 0, 50);
    p.SnapRadials(kOrigin, 1.0, 1, 1, false, &h, Mouse(0, 0));
    EXPECT_DOUBLE_EQ(At(middle, 1)[1], 60.0);
    // An end on the mid seam snaps within the panel.
    h = Handle(panelSelectPoint::rightEdge, 0, 90);
    p.SnapRadials(kOrigin, 1.0, 1, 1, false, &h, Mouse(0, 0));
    EXPECT_EQ(At(middle, 1)[3], 10.0);
    // No panel below the first, none above the last, none outside the list, no handle.
    h = Handle(panelSelectPoint::bottomEdge, 0, 31);
    p.SnapRadials(kOrigin, 1.0, 0, 0, false, &h, Mouse(0, 0));
    h = Handle(panelSelectPoint::topEdge, 0, 31);
    p.SnapRadials(kOrigin, 1.0, 2, 0, false, &h, Mouse(0, 0));
    p.SnapRadials(kOrigin, 1.0, 3, 0, false, &h, Mouse(0, 0));
    p.UpdateRadials(kOrigin, 1.0, -1, 0, false, &h, Mouse(100, 900));
    p.UpdateRadials(kOrigin, 1.0, 0, 0, false, nullptr, Mouse(100, 900));
    EXPECT_EQ(At(*p.GetPanel(0), 0), (Ends{30, 30, 0, 0}));
    EXPECT_EQ(At(*p.GetPanel(2), 0), (Ends{70, 70, 0, 0}));

    p.UI_CycleMaterial(1, 2);
    p.UI_CycleMaterial(1, 2);
    p.UI_CycleMaterial(7, 2);
    EXPECT_EQ(middle.GetMaterial(2), 2);
    EXPECT_EQ(middle.GetMaterial(1), 0);
}

// The editor's drawing: every panel takes its index as its number and draws itself;
// only the chosen panel hands out handles, and the lists are emptied first.
TEST(CSailCuttingPatternLegacyTest, PanelsDrawNumberedWithHandlesOnlyOnTheChosenOne)
{
    using legacyediting::EditPanel;
    using legacyediting::kOrigin;
    CSailCuttingPattern p;
    for (int i = 0; i < 3; ++i) {
        p.GetPanelList().push_back(EditPanel(CSailPanel::radial, 2, 0, {{50, 50, 0, 0}}).release());
        p.GetPanel(i)->SetPanelNum(7);
    }
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    std::list<panelSelectPoint*> handles{new panelSelectPoint};
    std::list<ui_rect*> areas{new ui_rect, new ui_rect};
    const auto numbers = [&areas] {
        std::vector<int> n;
        for (const ui_rect* r : areas)
            n.push_back(r->zoneNum);
        return n;
    };
    p.DrawRadials(&dc, kOrigin, 1.0, false, &handles, &areas, 1, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(handles.size(), 2u) << "the chosen panel's seam, both ends";
    EXPECT_EQ(handles.front()->cut_index, 0);
    EXPECT_EQ(p.GetPanel(2)->GetPanelNum(), 2);

    p.DrawRadials(&dc, kOrigin, 1.0, false, &handles, &areas, -1, 0);
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(areas.size(), 3u);

    // Filled: one area a sub-panel, two a panel.
    p.DrawRadialsFilled(&dc, kOrigin, 1.0, false, &areas);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    for (ui_rect* r : areas)
        delete r;
}

// Panels higher than the cloth less the cross seam are listed with the excess; a panel
// with seams is not checked.
TEST(CSailCuttingPatternLegacyTest, PanelCheckListsPanelsHigherThanTheCloth)
{
    PatternedSail s(SailKind::Main);
    CSailCuttingPattern& p = s.pattern;
    int count = -1;
    int* panels = &count;
    int* codes = &count;
    EXPECT_FALSE(p.PanelCheck(count, &panels, &codes));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(panels, nullptr);
    EXPECT_EQ(codes, nullptr);

    p.SetCrossCuts(3, CSailCuttingPattern::horizontal, 0.0, 0.0);
    delete p.GetPanelList()[1];
    p.GetPanelList()[1] = legacyediting::EditPanel(CSailPanel::radial, 2, 0, {{50, 50, 0, 0}}).release();
    p.SetCrossSeamWidth(2000, false);
    const auto check = [&p](int cloth) {
        p.SetClothWidth(cloth);
        int n = -1;
        testsupport::OwnedArray<int> which;
        testsupport::OwnedArray<int> excess;
        const bool problem = p.PanelCheck(n, which.Out(), excess.Out());
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < n; ++i)
            found.emplace_back(which[i], excess[i]);
        EXPECT_EQ(problem, n > 0);
        return found;
    };
    const auto narrow = check(100000);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[0].first, 0);
    EXPECT_EQ(narrow[1].first, 2);
    EXPECT_GT(narrow[0].second, 0);
    // A metre more cloth: a metre less excess, so the width checked is the cloth's.
    const auto wider = check(200000);
    ASSERT_EQ(wider.size(), 2u);
    EXPECT_EQ(wider[0].second, narrow[0].second - 100000);
    EXPECT_TRUE(check(10000000).empty());
}
