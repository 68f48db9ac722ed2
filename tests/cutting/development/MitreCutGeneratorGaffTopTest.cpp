// The gaff topsail's mitre layouts on rig-less topsails split at the mitre: the head
// zone's seams from the mitre and on from the luff, each panel the width asked (the
// foot's first under the apex too), a count that spans both runs, a zone laid in two
// goes like one laid at once, the foot zone alike, the head zone developed up to its
// peak, and a panel wider than the mitre laying none.
#include "cutting/development/MitreCutGeneratorGaffTop.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "sail/CBasicSail.h"

#include "MitrePanels.h"
#include "YardTopsail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 60000;

// Split at the mitre. A level yard's seams square to it stand upright beside an upright
// luff and all start on the mitre; a dropped yard's lean aft, and the upper ones start
// on the luff.
struct Topsail : yardtopsail::YardTopsail {
    explicit Topsail(int leech) : YardTopsail(leech) { root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0); }
    CSailZone& Foot() { return *root.GetSubZone(0); }
    CSailZone& Head() { return *root.GetSubZone(1); }
};

void LayGaffTop(Topsail& t, bool head, int count)
{
    CSailZone& zone = head ? t.Head() : t.Foot();
    MitreCutGeneratorGaffTop generator(zone, t.sail);
    generator.panel_width = kWidth;
    if (head)
        generator.GenerateLayoutTopZoneOnly(&zone.GetZoneData(), count);
    else
        generator.GenerateLayoutBotZoneOnly(&zone.GetZoneData(), count);
}

// The widths of the panels between neighbouring seams, built and flagged as the
// generator builds its trial panels: the newer seam on the left in the head zone, the
// upper one first in the foot zone (kept lowest first).
std::vector<int> PanelWidths(Topsail& t, CSailZoneContents& z, bool head,
                        PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_0)
{
    const mitrepanels::Flags flags = [](Panel2d& p, const CSailCut& a, const CSailCut& b) {
        if (a.GetLeft() != 0.0 || b.GetLeft() != 0.0)
            p.SetLuff(true);
        p.SetLeech(true);
    };
    std::vector<int> out;
    for (int i = 1; i < z.GetNumCuts(); ++i)
        out.push_back(mitrepanels::Width(t.sail, z, i, i - 1, head, alignment, {}, flags));
    return out;
}

void ExpectWidths(Topsail& t, CSailZoneContents& z, bool head,
                  PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_0)
{
    // A seam is placed only where its panel met the width within 0.1 mm.
    const std::vector<int> widths = PanelWidths(t, z, head, alignment);
    for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], kWidth, 10) << "panel " << i << " of "
                                           << testing::PrintToString(mitrepanels::Coordinates(z));
}

// The foot zone's first panel, under the apex: three-sided, between the mitre, the
// leech and the highest seam (the last kept).
int ApexPanelWidth(Topsail& t, CSailZoneContents& z)
{
    const int last = z.GetNumCuts() - 1;
    std::vector<Point3i> line = mitrepanels::Line(z, last);
    const CSailCut& s = *z.GetCut(last);
    std::unique_ptr<Panel2d> panel(z.build_new_fan_panel_triangular_head(
        line.data(), static_cast<int>(line.size()), s.GetTop() / 100.0, s.GetRight() / 100.0, false, &t.sail));
    if (panel == nullptr)
        return -1;
    panel->SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_0);
    panel->BuildOutputSimple(t.sail.GetCuttingPattern(), z.GetPanelSeamData());
    panel->BuildSeams();
    panel->SetLeech(true);
    return panel->GetWidth();
}

TEST(MitreCutGeneratorGaffTopTest, TheHeadZonesSeamsRunFromTheMitreTowardsTheLuffThenFromTheLuffUp)
{
    const struct {
        int leech, mitreSeams, luffSeams;
    } cases[] = {
        // Upright seams beside an upright luff: the last panel at the luff is narrower
        // than asked and the layout stops, with no seam squeezed into the corner.
        {650000, 3, 0},
        {550000, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leech);
        Topsail t(c.leech);
        LayGaffTop(t, true, 0);
        CSailZoneContents& z = t.Head().GetZoneData();
        const std::vector<std::vector<double>> seams = mitrepanels::Coordinates(z);
        ASSERT_EQ(seams.size(), static_cast<size_t>(c.mitreSeams + c.luffSeams)) << testing::PrintToString(seams);
        for (size_t i = 0; i < seams.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<double>& s = seams[i];
            const bool onMitre = static_cast<int>(i) < c.mitreSeams;
            EXPECT_GT(s[0], 0.0);
            EXPECT_EQ(s[3], 0.0);
            // Mitre seams (0, bot) step towards the luff, luff seams (left, 0) up it.
            EXPECT_EQ(s[1] > 0.0, !onMitre);
            EXPECT_EQ(s[2] > 0.0, onMitre);
            if (i > 0) {
                EXPECT_LT(s[0], seams[i - 1][0]);
                if (onMitre)
                    EXPECT_LT(s[2], seams[i - 1][2]);
                else
                    EXPECT_GT(s[1], seams[i - 1][1]);
            }
        }
        ExpectWidths(t, z, true);
    }
}

TEST(MitreCutGeneratorGaffTopTest, TheFootZonesSeamsRunFromTheMitreThenFromTheLuffToTheLeech)
{
    Topsail t(650000);
    LayGaffTop(t, false, 0);
    CSailZoneContents& z = t.Foot().GetZoneData();
    const std::vector<std::vector<double>> seams = mitrepanels::Coordinates(z);
    // Kept lowest first: luff seams (0, left, 0, right), the mitre seam (top, 0, 0, right)
    // last.
    ASSERT_GE(seams.size(), 5u);
    EXPECT_GT(seams.back()[0], 0.0);
    EXPECT_EQ(seams.back()[1], 0.0);
    for (size_t i = 0; i + 1 < seams.size(); ++i) {
        EXPECT_EQ(seams[i][0], 0.0) << i;
        EXPECT_GT(seams[i][1], 0.0) << i;
        EXPECT_LT(seams[i][3], seams[i + 1][3]) << i;
    }
    ExpectWidths(t, z, false);
    EXPECT_NEAR(ApexPanelWidth(t, z), kWidth, 10);
}

TEST(MitreCutGeneratorGaffTopTest, ACountStopsAcrossBothRunsAndALaterLayoutGoesOnFromTheKeptSeams)
{
    const struct {
        int leech;
        bool head;
        int count;
    } cases[] = {
        {550000, true, 2},  // the mitre run alone
        {550000, true, 3},  // into the luff run
        {650000, false, 1}, // the mitre run alone
        {650000, false, 3}, // into the luff run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leech << (c.head ? " head " : " foot ") << c.count);
        Topsail whole(c.leech);
        LayGaffTop(whole, c.head, 0);
        const std::vector<std::vector<double>> all = mitrepanels::Coordinates((c.head ? whole.Head() : whole.Foot()).GetZoneData());
        ASSERT_GT(all.size(), static_cast<size_t>(c.count));

        Topsail t(c.leech);
        CSailZoneContents& z = (c.head ? t.Head() : t.Foot()).GetZoneData();
        LayGaffTop(t, c.head, c.count);
        // The head zone adds after its last seam, the foot zone before its first.
        const std::vector<std::vector<double>> first =
            c.head ? std::vector<std::vector<double>>(all.begin(), all.begin() + c.count)
                   : std::vector<std::vector<double>>(all.end() - c.count, all.end());
        EXPECT_EQ(mitrepanels::Coordinates(z), first);
        LayGaffTop(t, c.head, 0);
        const std::vector<std::vector<double>> again = mitrepanels::Coordinates(z);
        ASSERT_EQ(again.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(again[i][k], all[i][k], 0.05) << i << " " << k;
    }
}

TEST(MitreCutGeneratorGaffTopTest, TheWholeLayoutSplitsAtTheMitreAndRunsEachMitreSeamOnBothSides)
{
    for (int leech : {650000, 550000}) {
        SCOPED_TRACE(leech);
        Topsail t(leech);
        t.root.DeleteAll();
        MitreCutGeneratorGaffTop generator(t.root, t.sail);
        generator.panel_width = kWidth;
        generator.upper_seam_width = 1500;
        generator.lower_seam_width = 2500;
        generator.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
        generator.GenerateLayout();
        ASSERT_EQ(t.root.GetZoneCount(), 2);
        CSailZoneContents& foot = t.Foot().GetZoneData();
        CSailZoneContents& head = t.Head().GetZoneData();
        EXPECT_EQ(foot.GetStyle(), PanelEnums::ZONE_FAN_CUT);
        EXPECT_EQ(head.GetStyle(), PanelEnums::ZONE_VERTICAL);
        EXPECT_EQ(foot.GetCrossSeamWidth(), 2500);
        EXPECT_EQ(head.GetRadialSeamWidth(), 1500);
        EXPECT_EQ(head.GetAlignments(), std::vector<int>(static_cast<size_t>(head.GetNumCuts() + 1), 2));

        // The head's mitre seams come first from the peak, the foot's last (kept lowest
        // first): each pair starts at one point of the mitre.
        const std::vector<std::vector<double>> up = mitrepanels::Coordinates(head), down = mitrepanels::Coordinates(foot);
        size_t pairs = 0;
        while (pairs < up.size() && up[pairs][2] > 0.0)
            ++pairs;
        ASSERT_GE(pairs, 2u);
        const size_t luffSeams = 3;
        ASSERT_GE(down.size(), pairs + luffSeams);
        for (size_t i = 0; i < pairs; ++i) {
            EXPECT_EQ(down[down.size() - 1 - i][0], up[i][2]) << i;
            EXPECT_EQ(down[down.size() - 1 - i][1], 0.0) << i;
        }
        // The head side of the mitre is the wider here, so its panels have the width;
        // below the mitre's fan the foot's seams from the luff have it too.
        ExpectWidths(t, head, true, PanelEnums::MATERIAL_ALIGNMENT_2);
        const std::vector<int> below = PanelWidths(t, foot, false);
        const size_t closing = below.size() - pairs;
        for (size_t i = 0; i < closing; ++i)
            EXPECT_NEAR(below[i], kWidth, 10) << i;
        // The panel that closes the mitre's fan, from the lowest mitre seam to the first
        // seam from the luff. On the shorter leech the mitre seams run nearly along the
        // mitre: the panel's edge along the mitre turns by under two degrees into the
        // mitre seam, the corner of their allowances lies far off and moves in steps as
        // the luff seam moves, and so does the developed width. No position gives the
        // width within 0.1 mm; the fit ends on the best one it measured, within 0.1 %.
        EXPECT_NEAR(below[closing], kWidth, leech == 650000 ? 10 : kWidth / 1000) << testing::PrintToString(below);
        for (size_t i = closing + 1; i < below.size(); ++i)
            EXPECT_LT(below[i], kWidth) << i;

        // The foot zone's own development cuts the panels the trials measured: panel i,
        // lowest first, lies between seams i - 1 and i.
        int count = 0;
        const std::unique_ptr<Panel2d*[]> raw(foot.DevelopFanCutPanel(&t.Foot(), count));
        std::vector<std::unique_ptr<Panel2d>> developed;
        for (int i = 0; raw != nullptr && i < count; ++i)
            developed.emplace_back(raw[i]);
        ASSERT_EQ(developed.size(), below.size() + 2);
        for (size_t i = 0; i < below.size(); ++i) {
            ASSERT_NE(developed[i + 1], nullptr) << i;
            EXPECT_EQ(developed[i + 1]->GetWidth(), below[i]) << i;
        }
    }
}

TEST(MitreCutGeneratorGaffTopTest, TheHeadZoneDevelopsEveryPanelItsFitsMeasuredUpToThePeak)
{
    // The head zone closes at the peak, where the mitre meets the top edge: it has no
    // leech side. Its last panel, from the first mitre seam to the peak, closes on the
    // mitre and the top beyond that seam, as the first mitre fit measured it. On the
    // shorter leech the luff run ends in a sliver at the throat; the seam it shares with
    // the next panel is doubled, and that panel keeps its width but for half the
    // difference of the seam's two developed sides.
    for (int leech : {650000, 550000}) {
        for (bool whole : {false, true}) {
            SCOPED_TRACE(testing::Message() << leech << (whole ? " whole" : " head zone only"));
            Topsail t(leech);
            if (whole) {
                t.root.DeleteAll();
                MitreCutGeneratorGaffTop generator(t.root, t.sail);
                generator.panel_width = kWidth;
                generator.GenerateLayout();
                ASSERT_EQ(t.root.GetZoneCount(), 2);
            } else {
                LayGaffTop(t, true, 0);
            }
            CSailZoneContents& head = t.Head().GetZoneData();
            ASSERT_TRUE(head.GetBoundaryLeech().empty());
            const int seams = head.GetNumCuts();
            ASSERT_GE(seams, 3);
            int count = 0;
            const std::unique_ptr<Panel2d*[]> raw(head.DevelopVerticalPanel(&t.Head(), count));
            std::vector<std::unique_ptr<Panel2d>> developed;
            for (int i = 0; raw != nullptr && i < count; ++i)
                developed.emplace_back(raw[i]);
            // Kept from the peak, the seams are developed from the luff: the panel at
            // the luff, the panels between seams, then the peak's.
            ASSERT_EQ(count, seams + 1);
            for (int i = 0; i < count; ++i)
                ASSERT_NE(developed[static_cast<size_t>(i)], nullptr) << i;
            for (int i = 1; i < count; ++i)
                EXPECT_NEAR(developed[static_cast<size_t>(i)]->GetWidth(), kWidth, whole ? 30 : 10) << i;
        }
    }
}

TEST(MitreCutGeneratorGaffTopTest, APanelWiderThanTheMitreSplitsTheZoneAndLaysNoSeam)
{
    // The first mitre trial stays at 0.01 of the mitre; every panel is too narrow, each
    // run gives up at once.
    for (int leech : {650000, 550000}) {
        SCOPED_TRACE(leech);
        Topsail t(leech);
        t.root.DeleteAll();
        MitreCutGeneratorGaffTop generator(t.root, t.sail);
        generator.panel_width = 5000000;
        generator.GenerateLayout();
        ASSERT_EQ(t.root.GetZoneCount(), 2);
        EXPECT_EQ(t.Foot().GetZoneData().GetNumCuts(), 0);
        EXPECT_EQ(t.Head().GetZoneData().GetNumCuts(), 0);
    }
}

TEST(MitreCutGeneratorGaffTopTest, WithoutAWidthOrContentsTheZonesStayAsTheyWere)
{
    Topsail t(550000);
    LayGaffTop(t, true, 2);
    CSailZoneContents& head = t.Head().GetZoneData();
    CSailZoneContents& foot = t.Foot().GetZoneData();
    const mitrepanels::Seams kept = mitrepanels::Coordinates(head);
    ASSERT_EQ(kept.size(), 2u);
    for (int width : {0, -100}) {
        SCOPED_TRACE(width);
        MitreCutGeneratorGaffTop whole(t.root, t.sail);
        whole.panel_width = width;
        whole.GenerateLayout();
        MitreCutGeneratorGaffTop zone(t.Head(), t.sail);
        zone.panel_width = width;
        zone.GenerateLayoutTopZoneOnly(&head, 0);
        zone.GenerateLayoutBotZoneOnly(&foot, 0);
        // Not split anew: the head zone keeps its seams, the foot zone stays empty.
        ASSERT_EQ(t.root.GetZoneCount(), 2);
        EXPECT_EQ(mitrepanels::Coordinates(head), kept);
        EXPECT_EQ(foot.GetNumCuts(), 0);
    }
    MitreCutGeneratorGaffTop none(t.Head(), t.sail);
    none.panel_width = kWidth;
    none.GenerateLayoutTopZoneOnly(nullptr, 0);
    none.GenerateLayoutBotZoneOnly(nullptr, 0);
    EXPECT_EQ(mitrepanels::Coordinates(head), kept);
}

} // namespace
