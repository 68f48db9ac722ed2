// The reference gaff topsail's radial zones laid to a panel width through the zone's own
// seam generator: the fans from the head along the foot and up the far side give each
// gore they fit the width, a zone without room for a panel takes no seam, and the
// developed gores are the panels the fits measured; a radial zone closing at a point
// keeps its last gore.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"

#include "MitredTopsail.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

constexpr double kTopsailWidth = 60000.0;
constexpr int kTopsailTolerance = 10;

// The whole reference gaff topsail as one radial zone, its sections parallel to its
// head as a gaff topsail's are.
struct TopsailZone {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();
    bool aft;

    explicit TopsailZone(bool aft) : sail(boat.Sail(SailKind::GaffTopsail)), aft(aft)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        Contents().SetStyle(aft ? PanelEnums::ZONE_RADIAL_AFT : PanelEnums::ZONE_RADIAL_FWD);
    }
    CSailZoneContents& Contents() { return root.GetZoneData(); }
    // Seams by width, at most count - 1 of them (none: until the zone is full).
    void Lay(double width, int count = 0)
    {
        if (aft)
            Contents().AddRadialPanelsAftTopsail(&root, count, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1,
                                                 -1, PanelEnums::MATERIAL_ALIGNMENT_1);
        else
            Contents().AddRadialPanelsFwdTopsail(&root, count, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1,
                                                 -1, PanelEnums::MATERIAL_ALIGNMENT_1);
    }
    // The developed gores' widths, from the fan's side on.
    std::vector<int> GoreWidths()
    {
        Contents().DevelopPanels(&pattern, sail.get(), &root, true);
        std::vector<int> widths;
        for (const auto& panel : Contents().GetPanelSet()) {
            auto* gore = dynamic_cast<RadialPanel2d*>(panel.get());
            widths.push_back(gore != nullptr ? gore->GetWidth() : -1);
        }
        return widths;
    }
};

} // namespace

TEST(TopsailRadialZone, TheAftFanGivesEveryGoreItLaysThePanelWidth)
{
    platform::CapturingMessageSink boxes;
    TopsailZone z(true);
    // Nine seams: five from the head to the foot, then four up the leech; the fan stops
    // short of the head, where its gores wrap round the head corner.
    z.Lay(kTopsailWidth, 10);
    ASSERT_EQ(z.Contents().GetNumCuts(), 9);
    EXPECT_GT(z.Contents().GetCut(0)->GetBot(), 0.0);
    EXPECT_GT(z.Contents().GetCut(8)->GetRight(), 0.0);
    const std::vector<int> widths = z.GoreWidths();
    ASSERT_EQ(widths.size(), 10u);
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        EXPECT_NEAR(widths[i], kTopsailWidth, kTopsailTolerance) << "gore " << i;
    EXPECT_GT(widths.back(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(TopsailRadialZone, TheForwardFanGivesEveryGoreItLaysThePanelWidth)
{
    platform::CapturingMessageSink boxes;
    TopsailZone z(false);
    // Nine seams from the peak: six down to the foot, the last by the tack, then three up
    // the luff; beyond the ninth the gore up to the luff's head is narrower than a panel.
    z.Lay(kTopsailWidth);
    ASSERT_EQ(z.Contents().GetNumCuts(), 9);
    EXPECT_GT(z.Contents().GetCut(5)->GetBot(), 0.0);
    EXPECT_GT(z.Contents().GetCut(6)->GetLeft(), 0.0);
    const std::vector<int> widths = z.GoreWidths();
    ASSERT_EQ(widths.size(), 10u);
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        EXPECT_NEAR(widths[i], kTopsailWidth, kTopsailTolerance) << "gore " << i;
    EXPECT_GT(widths.back(), 0);
    EXPECT_LT(widths.back(), kTopsailWidth);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(TopsailRadialZone, AZoneNarrowerThanOnePanelTakesNoSeam)
{
    for (bool aft : {true, false}) {
        SCOPED_TRACE(aft ? "aft" : "forward");
        platform::CapturingMessageSink boxes;
        TopsailZone z(aft);
        z.Lay(1000000.0);
        EXPECT_EQ(z.Contents().GetNumCuts(), 0);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(TopsailRadialZone, AnAftFanInAZoneClosingAtAPointEndsOnTheGoreItDevelopsAtThePoint)
{
    // The head zone above a topsail's mitre closes at the peak: it has no leech side. Its
    // builder closes the last gore on the yard all the same; the fit measures that gore
    // as the rest of the zone (a seam to the missing side's upper end measured the mitre
    // and the yard's ends and stopped the fan after one seam), and the zone develops it
    // (it was left out for want of a leech line).
    for (const double width : {60000.0, 40000.0}) {
        SCOPED_TRACE(width);
        platform::CapturingMessageSink boxes;
        MitredTopsail t;
        CSailZone& zone = t.Head();
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        z.AddRadialPanelsAftTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                    PanelEnums::MATERIAL_ALIGNMENT_1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        ASSERT_TRUE(z.GetBoundaryLeech().empty());
        const int n = z.GetNumCuts();
        // Some 2.6 m of mitre.
        ASSERT_GE(n, width > 50000.0 ? 3 : 6);
        z.DevelopPanels(&t.pattern, &t.sail, &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        for (const auto& panel : panels)
            ASSERT_NE(panel, nullptr);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), width, kTopsailTolerance) << "gore " << i;
        // The rest was no wider than a gore.
        EXPECT_LE(panels.back()->GetWidth(), width + kTopsailTolerance);
        EXPECT_GT(panels.back()->GetWidth(), 0);
    }
}
