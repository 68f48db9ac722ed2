// The fan panels of a fan-cut layout: built between two laid seams, against the zone's
// top or bottom edge, the head's three-sided panel, and a trial panel measured with or
// without its edges held straight; the first seam of a band whose top leaves no room
// for a panel as narrow as the width.
#include "cutting/development/VerticalPanelGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kFanWidth = 60000.0;

// A zone of a reference sail laid with fan seams from its top edge down: the main's
// lower band, or the whole sail. Its boxes, the layout's and the test's, are kept.
struct FanZone : zonebands::PatternedSail {
    platform::CapturingMessageSink boxes;
    CSailZone* zone = &root;
    explicit FanZone(referencedesigns::SailKind kind = referencedesigns::SailKind::Main,
                     std::optional<CBasicSail::SailType_t> type = std::nullopt, bool band = true)
        : PatternedSail(kind, {}, type)
    {
        if (band) {
            root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
            zone = root.GetSubZone(0);
        }
        Contents().AddFanCutPanels(zone, 0, kFanWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                   PanelEnums::MATERIAL_ALIGNMENT_1);
    }
    CSailZoneContents& Contents() { return zone->GetZoneData(); }
    CSailRadialCut* Seam(int i) { return Contents().GetCut(i); }
    VerticalPanelGenerator Generator()
    {
        VerticalPanelGenerator g(sail.get(), &Contents());
        g.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
        return g;
    }
};

int Measured(VerticalPanelGenerator& g, const CSailRadialCut& upper, const CSailRadialCut& lower)
{
    return g.measure_width_fancut_with_panel(upper.CSailCut::GetTopLeft(), upper.CSailCut::GetBottomRight(),
                                             lower.CSailCut::GetTopLeft(), lower.CSailCut::GetBottomRight(),
                                             g.get_cut_points_fancut(upper), g.get_cut_points_fancut(lower));
}

TEST(VerticalPanelGeneratorFanPanelTest, PanelsLieBetweenTheLaidSeamsAndAgainstTheZonesEdges)
{
    FanZone f;
    VerticalPanelGenerator g = f.Generator();
    const int n = f.Contents().GetNumCuts();
    ASSERT_GE(n, 10);
    EXPECT_EQ(g.build_fan_panel(nullptr, nullptr), nullptr);
    // The top edge stands for the missing upper seam, the bottom edge for the lower.
    std::unique_ptr<Panel2d> head(g.build_fan_panel(nullptr, f.Seam(0)));
    std::unique_ptr<Panel2d> foot(g.build_fan_panel(f.Seam(n - 1), nullptr));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(foot, nullptr);
    EXPECT_GT(head->GetWidth(), kFanWidth);
    int crossing = 0;
    for (int i = 1; i < n; ++i) {
        SCOPED_TRACE(i);
        const CSailRadialCut& upper = *f.Seam(i - 1);
        const CSailRadialCut& lower = *f.Seam(i);
        std::unique_ptr<Panel2d> p(g.build_fan_panel(f.Seam(i - 1), f.Seam(i)));
        ASSERT_NE(p, nullptr);
        // Seams from luff side to leech side bound a cross panel; once the lower seam
        // starts on the foot the panel is radial.
        const bool across = upper.GetLeft() != 0.0 && lower.GetLeft() != 0.0;
        EXPECT_EQ(p->GetType(), across ? Panel2d::cross : Panel2d::radial);
        if (!across)
            continue;
        ++crossing;
        // The layout fitted the strip to the width; the cut panel develops its own
        // triangles and lands within a millimetre of it.
        EXPECT_NEAR(p->GetWidth(), kFanWidth, 100.0);
        EXPECT_NEAR(Measured(g, upper, lower), kFanWidth, 100.0);
    }
    EXPECT_GE(crossing, 5);
}

TEST(VerticalPanelGeneratorFanPanelTest, WithoutZoneContentsOrAPolylineNothingIsBuiltOrMeasured)
{
    FanZone f;
    CSailZoneContents& z = f.Contents();
    VerticalPanelGenerator edges(f.sail.get(), z.GetBoundaryTop().data(), static_cast<int>(z.GetBoundaryTop().size()),
                                 z.GetBoundaryBottom().data(), static_cast<int>(z.GetBoundaryBottom().size()),
                                 z.GetBoundaryLuff().data(), static_cast<int>(z.GetBoundaryLuff().size()),
                                 z.GetBoundaryLeech().data(), static_cast<int>(z.GetBoundaryLeech().size()));
    EXPECT_EQ(edges.build_fan_panel(f.Seam(0), f.Seam(1)), nullptr);
    EXPECT_EQ(Measured(edges, *f.Seam(0), *f.Seam(1)), 0);
    VerticalPanelGenerator g = f.Generator();
    const std::vector<Point3i> seam = g.get_cut_points_fancut(*f.Seam(1));
    EXPECT_EQ(g.measure_width_fancut_with_panel(f.Seam(0)->CSailCut::GetTopLeft(),
                                                f.Seam(0)->CSailCut::GetBottomRight(),
                                                f.Seam(1)->CSailCut::GetTopLeft(),
                                                f.Seam(1)->CSailCut::GetBottomRight(), {}, seam),
              0);
}

TEST(VerticalPanelGeneratorFanPanelTest, AGaffLowsHeadSeamClosesAThreeSidedPanelUntilASeamIsLaid)
{
    FanZone f(referencedesigns::SailKind::GaffMain, CBasicSail::GaffLow, false);
    const CSailRadialCut& seam = *f.Seam(0);
    ASSERT_GT(seam.GetTop(), 0.0);
    ASSERT_GT(seam.GetRight(), 0.0);
    VerticalPanelGenerator g = f.Generator();
    std::unique_ptr<Panel2d> head(g.build_fan_panel(nullptr, f.Seam(0)));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->GetHead());
    // Once the generator has laid a seam its head is behind it: the panel above a seam
    // is bounded by the top edge from the seam's end on.
    const Point3d alongLeech = Point3d(f.sail->GetHeadAft()) - Point3d(f.sail->GetClewSurface());
    std::unique_ptr<CSailRadialCut> laid(g.GetFirstCutFanCut(0, kFanWidth, modelunits::kHalfPi, alongLeech));
    ASSERT_NE(laid, nullptr);
    std::unique_ptr<Panel2d> below(g.build_fan_panel(nullptr, f.Seam(0)));
    ASSERT_NE(below, nullptr);
    EXPECT_FALSE(below->GetHead());
    // Every Gaff Low seam found its width: no box.
    EXPECT_EQ(f.boxes.Count(), 0) << f.boxes.Last().text;
}

TEST(VerticalPanelGeneratorFanPanelTest, ABandTopWithNoRoomForAPanelEndsTheFirstSeamInItsLeechCornerWithOneBox)
{
    // Seams square to the leech climb aft across the lower band's level top: the one
    // through the top's leech end leaves a three-sided first panel some 0.86 m wide,
    // and a seam higher up passes above the leech. No seam from luff to leech closes a first panel
    // as narrow as the width; the fit ends on the narrowest, in the leech corner, and
    // says so once. (It used to stop short of the corner, on a position it had tried.)
    FanZone f;
    const CSailRadialCut& first = *f.Seam(0);
    EXPECT_NEAR(first.GetRight(), 100.0, 0.001);
    VerticalPanelGenerator g = f.Generator();
    const std::vector<Point3i>& top = f.Contents().GetBoundaryTop();
    const int width = g.measure_width_fancut_with_panel(Point2d(0.0, 100.0), Point2d(0.0, 100.0),
                                                        first.CSailCut::GetTopLeft(), first.CSailCut::GetBottomRight(),
                                                        top, g.get_cut_points_fancut(first));
    EXPECT_GT(width, kFanWidth + 10.0);
    ASSERT_EQ(f.boxes.Count(), 1);
    char text[160];
    std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)", (width - kFanWidth) / 100.0,
                  first.GetTop(), first.GetLeft(), first.GetBot(), first.GetRight());
    EXPECT_EQ(f.boxes.Last().text, text);
    EXPECT_EQ(f.boxes.Last().caption, " Error Fitting Panel ");
    // The generator lays the same seam again, with the same box; a tenth of a percent
    // of the luff higher its line passes above the leech.
    const Point3d alongLeech = Point3d(f.sail->GetHeadAft()) - Point3d(f.sail->GetClewSurface());
    std::unique_ptr<CSailRadialCut> again(g.GetFirstCutFanCut(0, kFanWidth, modelunits::kHalfPi, alongLeech));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetLeft(), first.GetLeft());
    ASSERT_EQ(f.boxes.Count(), 2);
    EXPECT_EQ(f.boxes.Last().text, text);
    double t = 0.0, left = first.GetLeft() + 0.1, bot = 0.0, right = 0.0;
    g.get_leech_orthog(t, left, bot, right, modelunits::kHalfPi);
    EXPECT_GT(right, 100.0);
}

TEST(VerticalPanelGeneratorFanPanelTest, OnlyAStraightEdgeFlagTakesTheNeighbouringPanelsAndChangesTheTrial)
{
    FanZone f;
    const CSailRadialCut& upper = *f.Seam(3);
    const CSailRadialCut& lower = *f.Seam(4);
    VerticalPanelGenerator plain = f.Generator();
    const int curved = Measured(plain, upper, lower);
    struct Case {
        bool bottomStraight, neighbours;
        bool changes;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, true}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "straight " << c.bottomStraight << " neighbours " << c.neighbours);
        VerticalPanelGenerator g = f.Generator();
        g.SetFanCutBotEdgeStraight(c.bottomStraight);
        if (c.neighbours) {
            g.SetPreviousPanelPoints(f.Seam(2), f.Seam(3));
            g.SetNextPanelPoints(f.Seam(4), f.Seam(5));
        }
        const int w = Measured(g, upper, lower);
        EXPECT_EQ(w != curved, c.changes) << w << " against " << curved;
        EXPECT_NEAR(w, kFanWidth, 100.0);
    }
}

} // namespace
