// Radial zones closing at a point: the reference main split at its mitre, whose lower
// zone runs from the luff to the clew between the foot and the mitre and has no leech
// side. Its radial gores are laid to a width and developed; the gore beyond the last
// seam closes on the foot and the mitre at the clew.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

constexpr int kTolerance = 10;

struct MitredMain : zonebands::PatternedSail {
    MitredMain() : PatternedSail(referencedesigns::SailKind::Main)
    {
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    }
};

// The lower zone, a radial aft fan from the tack laid to the width given and developed.
struct LaidAftFan : MitredMain {
    CSailZone& zone = Zone(0);
    CSailZoneContents& z = zone.GetZoneData();
    explicit LaidAftFan(double width)
    {
        z.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        z.AddRadialPanelsAft(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                             PanelEnums::MATERIAL_ALIGNMENT_1);
        z.DevelopPanels(&pattern, sail.get(), &zone, true);
    }
};

TEST(RadialZoneToPoint, AnAftFanEndsAtThePointAndDevelopsTheGoreBeyondItsLastSeam)
{
    // The seams fan from the tack to the mitre; past the mitre's end at the clew there is
    // no leech to go on round to. A seam was laid there all the same (its line ran to
    // no point of the sail: a gore of width 0), a seam was fitted into the rest when it
    // was narrower than a panel (a 48614 gore and a 10472 sliver at 70000), and the gore
    // beyond the last seam was left out for want of a leech line. The layout now ends
    // once the rest, measured as the gore the development closes at the point, is no
    // wider than a panel.
    for (const double width : {100000.0, 70000.0}) {
        SCOPED_TRACE(width);
        platform::CapturingMessageSink boxes;
        LaidAftFan f(width);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        ASSERT_TRUE(f.z.GetBoundaryLeech().empty());
        const int n = f.z.GetNumCuts();
        ASSERT_GE(n, width > 80000.0 ? 4 : 6);
        for (int i = 0; i < n; ++i)
            EXPECT_GT(f.z.GetCut(i)->GetTop(), 0.0) << "seam " << i << " ends on the top";
        const auto& panels = f.z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        for (const auto& panel : panels)
            ASSERT_NE(panel, nullptr);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), width, kTolerance) << "gore " << i;
        // The rest, less than a step of the mitre, closes at the clew.
        EXPECT_GT(panels.back()->GetWidth(), width / 10.0);
        EXPECT_LE(panels.back()->GetWidth(), width + kTolerance);
    }
}

TEST(RadialZoneToPoint, ASeamEndingOnTheMissingSideHasNoLineAndNoBox)
{
    platform::CapturingMessageSink boxes;
    LaidAftFan f(100000.0);
    for (const auto& [topLeft, bottomRight] : {std::pair(Point2d(0.0, 0.0), Point2d(0.0, 50.0)),
                                               std::pair(Point2d(40.0, 0.0), Point2d(0.0, 50.0))}) {
        CSailRadialCut seam(1, topLeft, bottomRight);
        int n = -1;
        EXPECT_EQ(f.z.get_radialaft_cut_points(&f.zone, &seam, n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(f.z.get_radialfwd_cut_points(&f.zone, &seam, n), nullptr);
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(RadialZoneToPoint, AForwardFanStartsAtThePointAndOpensItsFirstGoreThere)
{
    // Without a leech side a forward seam's corner is where the mitre meets the foot (it
    // was a point on no edge), and the first gore, between the clew and the first seam,
    // is closed on the mitre (it was left out for want of a leech line). The mitre itself
    // ends at that corner, so a seam from there to the mitre runs along it: the gores
    // between such seams were slivers some 2500 across and no fit could reach a width.
    // The seams end on the luff, and the first gore is closed by the luff above its seam
    // and the mitre.
    platform::CapturingMessageSink boxes;
    MitredMain t;
    CSailZone& zone = t.Zone(0);
    CSailZoneContents& z = zone.GetZoneData();
    z.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
    z.AddRadialPanelsFwd(&zone, 0, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                         PanelEnums::MATERIAL_ALIGNMENT_1);
    z.DevelopPanels(&t.pattern, t.sail.get(), &zone, true);
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_TRUE(z.GetBoundaryLeech().empty());
    const Point3i clew = z.GetBoundaryBottom().back();
    ASSERT_GE(z.GetNumCuts(), 2);
    CSailRadialCut first = *z.GetCut(0);
    int nLine = 0;
    std::unique_ptr<Point3i[]> line(z.get_radialfwd_cut_points(&zone, &first, nLine));
    ASSERT_GE(nLine, 2);
    EXPECT_EQ(line[0], clew);
    const int n = z.GetNumCuts();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(z.GetCut(i)->GetTop(), 0.0) << "seam " << i;
        EXPECT_GT(z.GetCut(i)->GetLeft(), 0.0) << "seam " << i;
    }
    const auto& panels = z.GetPanelSet();
    ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
    for (const auto& panel : panels)
        ASSERT_NE(panel, nullptr);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), 100000, kTolerance) << "gore " << i;
    // The rest, between the last seam and the foot, closes at the tack.
    EXPECT_GT(panels.back()->GetWidth(), 0);
    EXPECT_LE(panels.back()->GetWidth(), 100000 + kTolerance);
}

} // namespace
