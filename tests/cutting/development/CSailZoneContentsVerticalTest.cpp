// The vertical and fan-cut layouts on the reference main: seams by count from the left,
// from the right and between two seams, the seams' run past the top edge's end onto the
// side edge, the bound on a count from a stored record, and the recorded layouts
// replayed on the zone; the Gaff Low's fan laid from its leech on the gaff main; a gaff
// topsail's fan along its yard.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/development/VerticalPanelGenerator.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "MitredTopsail.h"
#include "YardTopsail.h"
#include "ZoneBands.h"
#include "support/SettingScope.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using PanelEnums::GEN_ALIGN_LEFT;
using PanelEnums::GEN_ALIGN_RADIAL;
using PanelEnums::GEN_ALIGN_RIGHT;
using PanelEnums::MATERIAL_ALIGNMENT_0;
using PanelEnums::MATERIAL_ALIGNMENT_2;

// The reference main split into a lower and an upper band.
struct VerticalBand : zonebands::PatternedSail {
    explicit VerticalBand(referencedesigns::SailKind kind = referencedesigns::SailKind::Main,
                          std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, {}, type)
    {
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    }
    CSailZone& Zone() { return *root.GetSubZone(0); }
    CSailZoneContents& Contents() { return Zone().GetZoneData(); }
};

// Each seam as (top, left, bot, right).
std::vector<std::vector<double>> SeamCoordinates(CSailZoneContents& z)
{
    std::vector<std::vector<double>> out;
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        const CSailRadialCut& s = *z.GetCut(i);
        out.push_back({s.GetTop(), s.GetLeft(), s.GetBot(), s.GetRight()});
    }
    return out;
}

// The widths of the panels a fan-cut zone develops into, in their order from the zone's
// first boundary (a missing panel -1).
std::vector<int> DevelopedFanWidths(CSailZone& zone)
{
    CSailZoneContents& z = zone.GetZoneData();
    const PanelEnums::EnumZoneStyle_t kept = z.GetStyle();
    z.SetStyle(PanelEnums::ZONE_FAN_CUT);
    int count = 0;
    std::unique_ptr<Panel2d*[]> panels(z.DevelopFanCutPanel(&zone, count));
    z.SetStyle(kept);
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Panel2d> panel(panels[static_cast<size_t>(i)]);
        widths.push_back(panel != nullptr ? panel->GetWidth() : -1);
    }
    return widths;
}

void ExpectSeams(CSailZoneContents& z, const std::vector<std::vector<double>>& want)
{
    const std::vector<std::vector<double>> got = SeamCoordinates(z);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(got[i][c], want[i][c], 1e-9) << "seam " << i << " coordinate " << c;
}

TEST(CSailZoneContentsVerticalTest, ByCountSpreadsTheEndsByTheExponentsAndRunsPastTheTopOntoTheSide)
{
    const double third = 100.0 / 3.0;
    struct Case {
        const char* name;
        PanelEnums::EnumGenAlignment_t gen;
        int count;
        double topExponent, bottomExponent, topExtent;
        std::vector<std::vector<double>> seams;
    };
    const Case cases[] = {
        // Exactly at the corner the top end stays on the top edge.
        {"left, extent 150", GEN_ALIGN_LEFT, 3, 1.0, 1.0, 150.0, {{50, 0, third, 0}, {100, 0, 2 * third, 0}}},
        {"left, extent 180", GEN_ALIGN_LEFT, 3, 1.0, 1.0, 180.0, {{60, 0, third, 0}, {0, 0, 2 * third, 80}}},
        {"left, exponents", GEN_ALIGN_LEFT, 2, 2.0, 0.5, 100.0, {{25, 0, std::sqrt(0.5) * 100, 0}}},
        {"right, extent 100", GEN_ALIGN_RIGHT, 3, 1.0, 1.0, 100.0, {{2 * third, 0, 2 * third, 0}, {third, 0, third, 0}}},
        {"right, extent 180", GEN_ALIGN_RIGHT, 3, 1.0, 1.0, 180.0, {{40, 0, 2 * third, 0}, {0, 80, third, 0}}},
        {"radial, extent 180", GEN_ALIGN_RADIAL, 3, 1.0, 1.0, 180.0, {{60, 0, third, 0}, {0, 0, 2 * third, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSailZoneContents z;
        z.AddVerticalPanels(nullptr, c.count, 0.0, false, c.gen, 0, 0, c.topExponent, c.bottomExponent, c.topExtent,
                            MATERIAL_ALIGNMENT_2);
        ExpectSeams(z, c.seams);
        EXPECT_EQ(z.GetNumSegments(), c.count);
        EXPECT_EQ(z.GetAlignments(), std::vector<int>(static_cast<size_t>(c.count), 2));
        EXPECT_EQ(z.GetMaterials().size(), static_cast<size_t>(c.count));
    }
}

TEST(CSailZoneContentsVerticalTest, ALayoutGoesOnFromItsLastSeamAndTheRadialFormFillsBetweenTwoSeams)
{
    CSailZoneContents z;
    z.AddVerticalPanels(nullptr, 2, 0.0, false, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    z.AddVerticalPanels(nullptr, 2, 0.0, false, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    ExpectSeams(z, {{50, 0, 50, 0}, {75, 0, 75, 0}});

    // Three panels between seam 0 and seam 1, put between them.
    z.AddVerticalPanels(nullptr, 3, 0.0, false, GEN_ALIGN_RADIAL, 0, 1, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    ExpectSeams(z, {{50, 0, 50, 0}, {50 + 25.0 / 3, 0, 50 + 25.0 / 3, 0}, {50 + 50.0 / 3, 0, 50 + 50.0 / 3, 0},
                    {75, 0, 75, 0}});
    EXPECT_EQ(z.GetNumSegments(), 5);
    EXPECT_EQ(z.GetMaterials().size(), 5u);
}

TEST(CSailZoneContentsVerticalTest, AnUnknownGeneratorPlacesNothingButBringsTheListsInLine)
{
    CSailZoneContents z;
    z.SetAlignment(1, 0);
    z.AddVerticalPanels(nullptr, 4, 0.0, false, static_cast<PanelEnums::EnumGenAlignment_t>(3), 0, 0, 1.0, 1.0,
                        100.0, MATERIAL_ALIGNMENT_2);
    EXPECT_EQ(z.GetNumCuts(), 0);
    EXPECT_EQ(z.GetNumSegments(), 1);
    // An empty layout starts its alignments afresh.
    EXPECT_EQ(z.GetAlignments(), std::vector<int>{2});
}

TEST(CSailZoneContentsVerticalTest, FanCutByCountJoinsTheSidesAtEvenFractions)
{
    CSailZoneContents z;
    z.AddFanCutPanels(nullptr, 4, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                      MATERIAL_ALIGNMENT_0);
    ExpectSeams(z, {{0, 25, 0, 25}, {0, 50, 0, 50}, {0, 75, 0, 75}});
    EXPECT_EQ(z.GetNumSegments(), 4);
    // A width of 0 counts too.
    CSailZoneContents w;
    w.AddFanCutPanels(nullptr, 2, 0.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                      MATERIAL_ALIGNMENT_0);
    ExpectSeams(w, {{0, 50, 0, 50}});
}

TEST(CSailZoneContentsVerticalTest, ACountFromADamagedRecordPlacesAtMostTheBound)
{
    CSailZoneContents z;
    z.AddVerticalPanels(nullptr, INT_MAX, 0.0, false, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(z.GetNumCuts(), CSailZoneContents::kMaxVerticalSeams);
    CSailZoneContents f;
    f.AddFanCutPanels(nullptr, INT_MAX, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                      MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(f.GetNumCuts(), CSailZoneContents::kMaxVerticalSeams);
    CSailZoneContents n;
    n.AddFanCutPanels(nullptr, -5, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                      MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(n.GetNumCuts(), 0);
    EXPECT_EQ(n.GetNumSubPanels(), 1);
}

TEST(CSailZoneContentsVerticalTest, TheRecordedLayoutsReplayOnTheZone)
{
    VerticalBand b;
    CSailZoneContents& z = b.Contents();
    // The generator takes the bottom exponent before the top extent; the record keeps
    // them in its own fields.
    z.AddVerticalPanels(&b.Zone(), 4, 0.0, false, GEN_ALIGN_RIGHT, 0, 0, 1.5, 0.5, 140.0, MATERIAL_ALIGNMENT_2);
    const CSeamCutRecord& r = b.Zone().GetSeamScriptData();
    EXPECT_TRUE(r.isValid);
    EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_VERTICAL);
    EXPECT_EQ(r.genAlignment, GEN_ALIGN_RIGHT);
    EXPECT_EQ(r.spacingFactor, 1.5);
    EXPECT_EQ(r.verticalValue, 0.5);
    EXPECT_EQ(r.endPosition, 140.0);
    EXPECT_EQ(z.GetParentZone(), &b.Zone());
    const std::vector<std::vector<double>> vertical = SeamCoordinates(z);
    ASSERT_EQ(vertical.size(), 3u);
    z.DeleteAll();
    b.Zone().GetSeamScriptData().Execute(&b.Zone());
    EXPECT_EQ(z.GetStyle(), PanelEnums::ZONE_VERTICAL);
    EXPECT_EQ(SeamCoordinates(z), vertical);
    EXPECT_EQ(z.GetAlignments(), std::vector<int>(4, 2));

    z.DeleteAll();
    z.AddFanCutPanels(&b.Zone(), 3, 0.0, false, 12.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 5.0, 0, 0,
                      MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_FAN_CUT);
    EXPECT_EQ(r.startPosition, 12.0);
    EXPECT_EQ(r.cutAngle, 5.0);
    const std::vector<std::vector<double>> fan = SeamCoordinates(z);
    z.DeleteAll();
    b.Zone().GetSeamScriptData().Execute(&b.Zone());
    EXPECT_EQ(z.GetStyle(), PanelEnums::ZONE_FAN_CUT);
    EXPECT_EQ(SeamCoordinates(z), fan);
    EXPECT_EQ(z.GetNumSegments(), 3);
}

TEST(CSailZoneContentsVerticalTest, ByWidthEveryPanelButTheLastHasTheWidthAndTheLayoutReplays)
{
    constexpr double kWidth = 60000.0;
    for (auto gen : {GEN_ALIGN_LEFT, GEN_ALIGN_RIGHT, GEN_ALIGN_RADIAL}) {
        SCOPED_TRACE(static_cast<int>(gen));
        VerticalBand b;
        CSailZoneContents& z = b.Contents();
        z.AddVerticalPanels(&b.Zone(), 0, kWidth, true, gen, 0, 0, 1.0, 1.0, 100.0, PanelEnums::MATERIAL_ALIGNMENT_1);
        // The band's foot is some 5 m long: eight seams of 0.6 m panels and a narrower
        // last one.
        ASSERT_EQ(z.GetNumCuts(), 8);
        EXPECT_EQ(z.GetNumSegments(), 9);

        // The zone's own developed panels have the width: from the luff every panel but
        // the last, from the leech (the right layout) every panel but the first.
        z.DevelopPanels(&b.pattern, b.sail.get(), &b.Zone(), true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), 9u);
        const size_t first = gen == GEN_ALIGN_RIGHT ? 1 : 0;
        for (size_t i = first; i < first + 8; ++i) {
            ASSERT_NE(panels[i], nullptr) << "panel " << i;
            EXPECT_NEAR(panels[i]->GetWidth(), kWidth, 10.0) << "panel " << i;
        }

        const std::vector<std::vector<double>> laid = SeamCoordinates(z);
        z.DeleteAll();
        b.Zone().GetSeamScriptData().Execute(&b.Zone());
        EXPECT_EQ(SeamCoordinates(z), laid);
    }
}

TEST(CSailZoneContentsVerticalTest, FlatCutByWidthFromEitherSideGivesTheStraightenedPanelsTheWidth)
{
    // Cut flat, each panel's right edge is its chord (beyond the head corner, its added
    // part on the leech) and the next panel's left edge takes the difference: the fit
    // must measure the panels so cut, not as the sail curves them. From the luff the
    // band's fifth seam turns the head corner onto the leech. From the leech each seam
    // goes in front of the ones laid, and the panel it closes is cut against the panel
    // still to come on its luff side: measured against a guess of that panel, one panel
    // of the band ended 18 units too wide.
    constexpr double kWidth = 60000.0;
    struct Case {
        bool wholeSail;
        PanelEnums::EnumGenAlignment_t gen;
    };
    for (const Case c : {Case{false, GEN_ALIGN_LEFT}, Case{false, GEN_ALIGN_RIGHT}, Case{true, GEN_ALIGN_RIGHT}}) {
        SCOPED_TRACE(::testing::Message() << (c.wholeSail ? "whole main" : "lower band")
                                          << (c.gen == GEN_ALIGN_LEFT ? " from the luff" : " from the leech"));
        VerticalBand b;
        CSailZone& zone = c.wholeSail ? b.root : b.Zone();
        if (c.wholeSail)
            b.root.DeleteAll();
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_VERTICAL);
        z.SetEnforceStraight(true);
        z.AddVerticalPanels(&zone, 0, kWidth, true, c.gen, 0, 0, 1.0, 1.0, 100.0, PanelEnums::MATERIAL_ALIGNMENT_1);
        ASSERT_EQ(z.GetNumCuts(), 8);
        if (c.gen == GEN_ALIGN_LEFT) {
            ASSERT_EQ(z.GetCut(4)->GetTop(), 0.0);
        }
        z.DevelopPanels(&b.pattern, b.sail.get(), &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), 9u);
        // From the leech the narrow rest is the first panel, at the luff.
        const size_t first = c.gen == GEN_ALIGN_RIGHT ? 1 : 0;
        for (size_t i = first; i < first + 8; ++i) {
            ASSERT_NE(panels[i], nullptr) << "panel " << i;
            EXPECT_NEAR(panels[i]->GetWidth(), kWidth, 10.0) << "panel " << i;
        }
    }
}

TEST(CSailZoneContentsVerticalTest, ByWidthEachPanelIsMeasuredWithItsOwnStretchOfATaperedSeam)
{
    // The zone's record widens the seams along its top and bottom edges from 10 mm to
    // 90 mm towards the leech. Each panel's seam allowance is its own stretch of that
    // taper, as the zone's development places it: a trial measured as if its edge were
    // the whole seam is up to some 55 units narrow.
    constexpr double kWidth = 60000.0;
    struct Case {
        int band;
        PanelEnums::EnumGenAlignment_t gen;
    };
    for (const Case c : {Case{0, GEN_ALIGN_LEFT}, Case{0, GEN_ALIGN_RIGHT}, Case{1, GEN_ALIGN_RIGHT}}) {
        SCOPED_TRACE(::testing::Message() << "band " << c.band
                                          << (c.gen == GEN_ALIGN_LEFT ? " from the luff" : " from the leech"));
        VerticalBand b;
        CSailZone& zone = *b.root.GetSubZone(c.band);
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_VERTICAL);
        z.SetUsePanelCustomData(true);
        CPanelSeamData& record = z.GetPanelSeamCustomData()[0];
        record.crossSeamTop = record.crossSeamBottom = 1000;
        record.topTaper.width = record.bottomTaper.width = 9000;
        z.AddVerticalPanels(&zone, 0, kWidth, true, c.gen, 0, 0, 1.0, 1.0, 100.0, PanelEnums::MATERIAL_ALIGNMENT_1);
        const int n = z.GetNumCuts();
        ASSERT_GE(n, 4);
        z.DevelopPanels(&b.pattern, b.sail.get(), &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        // The rest lies at the far side: from the leech, at the luff.
        const size_t first = c.gen == GEN_ALIGN_RIGHT ? 1 : 0;
        for (size_t i = first; i < first + static_cast<size_t>(n); ++i) {
            ASSERT_NE(panels[i], nullptr) << "panel " << i;
            EXPECT_NEAR(panels[i]->GetWidth(), kWidth, 10.0) << "panel " << i;
        }
    }
}

TEST(CSailZoneContentsVerticalTest, ByWidthFromTheLuffSeamsRunIntoALeechLeaningAftAndTheHeadPanelEndsTheLayout)
{
    // The main's lower band cut by a column from 90 % of its top edge down to 20 % of
    // its foot: the column's leech side leans far aft. Seams parallel to the luff pass
    // the foot's end, turn up the leech side with their upper ends still on the top edge,
    // and leave a three-sided head panel at the top edge's end. (The layout used to stop
    // at the foot's end, leaving a last panel three widths wide.) Past the top edge's
    // end the next seam has no line: the head panel it leaves, measured as the zone
    // develops it between the last seam and the leech side, is narrower than a panel and
    // ends the layout, whatever the alignment. (Measured as a fan's head panel aligned on
    // its seam and the top edge, it came out about as long as the panel with alignments 0
    // and 2: the 30000 layout with alignment 2 laid a further seam into the corner with a
    // box and left a last panel 0 wide.) Aligned on the right edge alone, a panel whose
    // right side is the short piece of the leech side below its seam is aligned on that
    // seam (aligned on the piece, the layout stopped after one seam with 175277 left).
    struct Case {
        double width;
        PanelEnums::EnumMaterialAlignment_t alignment;
    };
    using PanelEnums::MATERIAL_ALIGNMENT_1;
    for (const Case c : {Case{60000.0, MATERIAL_ALIGNMENT_1}, Case{50000.0, MATERIAL_ALIGNMENT_1},
                         Case{60000.0, MATERIAL_ALIGNMENT_0}, Case{50000.0, MATERIAL_ALIGNMENT_0},
                         Case{60000.0, MATERIAL_ALIGNMENT_2}, Case{50000.0, MATERIAL_ALIGNMENT_2},
                         Case{30000.0, MATERIAL_ALIGNMENT_2}}) {
        const double width = c.width;
        SCOPED_TRACE(::testing::Message() << "width " << width << " alignment " << static_cast<int>(c.alignment));
        zonebands::PatternedSail s(referencedesigns::SailKind::Main);
        s.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        CSailZone& band = *s.root.GetSubZone(0);
        s.Columns(band, {Point2d(0.0, 0.0), Point2d(0.9, 0.2), Point2d(1.0, 1.0)});
        CSailZone& zone = *band.GetSubZone(0);
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_VERTICAL);
        platform::CapturingMessageSink boxes;
        z.AddVerticalPanels(&zone, 0, width, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, c.alignment);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        const int n = z.GetNumCuts();
        ASSERT_GE(n, 3);
        // The first seam ends on the foot, the last ones on the leech side.
        EXPECT_NE(z.GetCut(0)->GetBot(), 0.0);
        for (int i = n - 2; i < n; ++i) {
            const CSailRadialCut& seam = *z.GetCut(i);
            EXPECT_GT(seam.GetTop(), 0.0) << "seam " << i;
            EXPECT_LT(seam.GetTop(), 100.0) << "seam " << i;
            EXPECT_EQ(seam.GetBot(), 0.0) << "seam " << i;
            EXPECT_GT(seam.GetRight(), 0.0) << "seam " << i;
        }
        z.DevelopPanels(&s.pattern, s.sail.get(), &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        for (size_t i = 0; i < panels.size(); ++i)
            ASSERT_NE(panels[i], nullptr) << "panel " << i;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), width, 10.0) << "panel " << i;
        EXPECT_LT(panels.back()->GetWidth(), width);
    }
}

TEST(CSailZoneContentsVerticalTest, ByWidthFromTheLeechSeamsRunIntoALuffSideLeaningForwardAndTheLuffHeadPanelEndsIt)
{
    // The mirror of the layout above: the main's lower band cut by a column from 10 % of
    // its top edge down to 80 % of its foot, laid from the leech in the column's aft
    // part; and the column above laid from the leech in its forward part, on the sail's
    // luff. Seams parallel to the zone's leech side pass the foot's forward end and turn
    // up the zone's luff side, their upper ends still on the top edge. The panel between
    // such a seam and the one laid before has the piece of the luff side below its seam
    // on its left: it is aligned on its seam, not on that short piece (aligned on the
    // piece, a panel some 56000 wide measured 154000 and the layout stopped after one
    // seam). Past the top edge's end the next seam has no line: the three-sided head
    // panel at the luff side is narrower than a panel and ends the layout.
    // The seam is the edge aligned on whether the panel is aligned on its left edge alone
    // or on the mid-line of its sides, and aligned on its right edge it keeps its width.
    struct Case {
        Point2d column;
        int zone;
        double width;
        bool flat;
        PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_1;
    };
    for (const Case c : {Case{Point2d(0.1, 0.8), 1, 60000.0, false}, Case{Point2d(0.1, 0.8), 1, 50000.0, false},
                         Case{Point2d(0.1, 0.8), 1, 50000.0, true}, Case{Point2d(0.9, 0.2), 0, 60000.0, false},
                         Case{Point2d(0.1, 0.8), 1, 60000.0, false, MATERIAL_ALIGNMENT_0},
                         Case{Point2d(0.1, 0.8), 1, 60000.0, false, MATERIAL_ALIGNMENT_2}}) {
        SCOPED_TRACE(::testing::Message() << "zone " << c.zone << " width " << c.width << (c.flat ? " flat" : "")
                                          << " alignment " << static_cast<int>(c.alignment));
        zonebands::PatternedSail s(referencedesigns::SailKind::Main);
        s.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        CSailZone& band = *s.root.GetSubZone(0);
        s.Columns(band, {Point2d(0.0, 0.0), c.column, Point2d(1.0, 1.0)});
        CSailZone& zone = *band.GetSubZone(c.zone);
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_VERTICAL);
        z.SetEnforceStraight(c.flat);
        platform::CapturingMessageSink boxes;
        z.AddVerticalPanels(&zone, 0, c.width, true, GEN_ALIGN_RIGHT, 0, 0, 1.0, 1.0, 100.0, c.alignment);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        const int n = z.GetNumCuts();
        ASSERT_GE(n, 3);
        // Laid from the leech, each seam goes in front of the ones laid: the first laid
        // (the last in the list) ends on the foot, the ones in front on the luff side.
        EXPECT_NE(z.GetCut(n - 1)->GetBot(), 0.0);
        for (int i = 0; i < 2; ++i) {
            const CSailRadialCut& seam = *z.GetCut(i);
            EXPECT_GT(seam.GetTop(), 0.0) << "seam " << i;
            EXPECT_LT(seam.GetTop(), 100.0) << "seam " << i;
            EXPECT_EQ(seam.GetBot(), 0.0) << "seam " << i;
            EXPECT_GT(seam.GetLeft(), 0.0) << "seam " << i;
        }
        z.DevelopPanels(&s.pattern, s.sail.get(), &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        for (size_t i = 0; i < panels.size(); ++i)
            ASSERT_NE(panels[i], nullptr) << "panel " << i;
        // The rest lies at the luff side, in front.
        for (size_t i = 1; i < panels.size(); ++i)
            EXPECT_NEAR(panels[i]->GetWidth(), c.width, 10.0) << "panel " << i;
        EXPECT_LT(panels.front()->GetWidth(), c.width);
    }
}

TEST(CSailZoneContentsVerticalTest, ByWidthAGaffLowsSeamsFromTheLuffNeverRunBack)
{
    // The whole Gaff Low laid from the luff: the seams move aft, their upper ends along
    // the gaff and on past the peak down the leech, and every panel up to the last seam
    // gets the width. A trial behind the seam laid before measures the panel it closes on
    // that seam's wrong side; counted as wide as it measures, fits could settle there and
    // the layout run back and forth. Such a trial counts as the narrower the further back
    // it lies.
    zonebands::PatternedSail s(referencedesigns::SailKind::GaffLow);
    s.root.DeleteAll();
    CSailZoneContents& z = s.root.GetZoneData();
    z.SetStyle(PanelEnums::ZONE_VERTICAL);
    platform::CapturingMessageSink boxes;
    constexpr double kWidth = 60000.0;
    z.AddVerticalPanels(&s.root, 8, kWidth, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0,
                        PanelEnums::MATERIAL_ALIGNMENT_1);
    const int n = z.GetNumCuts();
    ASSERT_EQ(n, 8);
    EXPECT_EQ(boxes.Count(), 0);
    // How far aft a seam's upper end lies: along the gaff (Top), then down the leech
    // (Right counts down from the peak).
    const auto aft = [](const CSailRadialCut& seam) {
        return seam.GetTop() > 0.0 ? seam.GetTop() : 200.0 - seam.GetRight();
    };
    EXPECT_GT(z.GetCut(0)->GetTop(), 0.0);
    EXPECT_EQ(z.GetCut(n - 1)->GetTop(), 0.0) << "the last seams end on the leech";
    for (int i = 1; i < n; ++i) {
        const CSailRadialCut& before = *z.GetCut(i - 1);
        const CSailRadialCut& seam = *z.GetCut(i);
        EXPECT_GT(aft(seam), aft(before)) << "seam " << i;
        EXPECT_GT(seam.GetBot(), before.GetBot()) << "seam " << i;
    }
    z.DevelopPanels(&s.pattern, s.sail.get(), &s.root, true);
    const auto& panels = z.GetPanelSet();
    ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
    for (int i = 0; i < n; ++i) {
        ASSERT_NE(panels[static_cast<size_t>(i)], nullptr);
        EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), kWidth, 10.0) << "panel " << i;
    }
    ASSERT_NE(panels.back(), nullptr);
    EXPECT_LT(panels.back()->GetWidth(), kWidth) << "the rest at the clew";
}

TEST(CSailZoneContentsVerticalTest, ByWidthACountStopsTheLayoutAndANarrowZoneTakesNoSeam)
{
    VerticalBand b;
    CSailZoneContents& z = b.Contents();
    z.AddVerticalPanels(&b.Zone(), 3, 60000.0, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(z.GetNumCuts(), 3);
    z.DeleteAll();
    z.AddVerticalPanels(&b.Zone(), 0, 900000.0, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0, MATERIAL_ALIGNMENT_0);
    EXPECT_EQ(z.GetNumCuts(), 0);
    EXPECT_EQ(z.GetNumSegments(), 1);
}

TEST(CSailZoneContentsVerticalTest, FanCutByWidthLaysSquareToTheLeechFromTheTopOrFromTheBottomCut)
{
    constexpr double kWidth = 60000.0;
    // The lower band starts on the foot and is laid from its top edge down; the upper
    // band starts on a cut and is laid from it up.
    for (int band : {0, 1}) {
        SCOPED_TRACE(band);
        VerticalBand b;
        CSailZone& zone = *b.root.GetSubZone(band);
        CSailZoneContents& z = zone.GetZoneData();
        platform::CapturingMessageSink boxes;
        z.AddFanCutPanels(&zone, 0, kWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        const int n = z.GetNumCuts();
        // Some 6.7 m of luff and 7.2 m of leech in 0.6 m panels.
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 13);
        EXPECT_EQ(z.GetNumSegments(), n + 1);
        const std::vector<int> widths = DevelopedFanWidths(zone);
        ASSERT_EQ(static_cast<int>(widths.size()), n + 1);
        // Next to the band's far edge no seam from luff to leech closes a panel of the
        // width: laid down, the seam under the level top leaves a wider first panel,
        // laid up, the one under the head a narrower last panel. Each fit ends with the
        // seam in the leech's corner, and one box names it with its panel's error.
        const int misfit = band == 0 ? 0 : n - 1;
        const CSailRadialCut& corner = *z.GetCut(misfit);
        EXPECT_NEAR(corner.GetRight(), 100.0, 0.001);
        ASSERT_EQ(boxes.Count(), 1);
        char text[160];
        std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)",
                      std::fabs(widths[static_cast<size_t>(misfit)] - kWidth) / 100.0, corner.GetTop(),
                      corner.GetLeft(), corner.GetBot(), corner.GetRight());
        EXPECT_EQ(boxes.Last().text, text);
        EXPECT_EQ(boxes.Last().caption, " Error Fitting Panel ");
        const auto luffEnd = [](const CSailRadialCut& s) { return s.GetLeft() != 0.0 ? s.GetLeft() : -s.GetBot(); };
        for (int i = 1; i < n; ++i) {
            const CSailRadialCut& before = *z.GetCut(i - 1);
            const CSailRadialCut& seam = *z.GetCut(i);
            // Each seam runs on from the one before, luff end and leech end alike.
            EXPECT_EQ(luffEnd(seam) > luffEnd(before), band == 1) << "seam " << i;
            EXPECT_EQ(seam.GetRight() > before.GetRight(), band == 1) << "seam " << i;
            // The last seam of the upward layout is the best the head leaves room for.
            if (band == 0 || i + 1 < n) {
                EXPECT_NEAR(widths[static_cast<size_t>(i)], kWidth, 10.0) << "panel " << i;
            }
        }
        const std::vector<std::vector<double>> laid = SeamCoordinates(z);
        z.DeleteAll();
        zone.GetSeamScriptData().Execute(&zone);
        EXPECT_EQ(SeamCoordinates(z), laid);
        // Laid again, with the same box.
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Last().text, text);
    }
}

TEST(CSailZoneContentsVerticalTest, AGaffLowsFanMovesTheLeechEndAndFindsTheOtherEndOnTheGaffLuffOrFoot)
{
    constexpr double kWidth = 60000.0;
    struct Case {
        CBasicSail::SailType_t type;
        int band; // -1 for the whole sail
    };
    for (const Case c : {Case{CBasicSail::GaffLow, -1}, Case{CBasicSail::GaffLow, 0}, Case{CBasicSail::GaffLow, 1},
                         Case{CBasicSail::Gaff, -1}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " band " << c.band);
        VerticalBand b(referencedesigns::SailKind::GaffMain, c.type);
        CSailZone* zone = &b.root;
        if (c.band >= 0)
            zone = b.root.GetSubZone(c.band);
        else
            b.root.DeleteAll();
        CSailZoneContents& z = zone->GetZoneData();
        z.AddFanCutPanels(zone, 0, kWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        const int n = z.GetNumCuts();
        ASSERT_GE(n, 4);
        const bool up = c.band == 1;
        const bool low = c.type == CBasicSail::GaffLow;
        // A Gaff keeps the luff-end fit, whose seams never reach the gaff; a Gaff Low's
        // head seam starts on it, and its lower ones reach the luff and then the foot.
        if (c.band != 0) {
            EXPECT_EQ(z.GetCut(up ? n - 1 : 0)->GetTop() > 0.0, low);
        }
        EXPECT_GT(z.GetCut(up ? 0 : n - 1)->GetBot(), 0.0);
        // No seam sits in a corner with a single edge for both its ends.
        for (const std::vector<double>& v : SeamCoordinates(z))
            EXPECT_GE((v[0] != 0.0) + (v[1] != 0.0) + (v[2] != 0.0) + (v[3] != 0.0), 2);
        const std::vector<int> widths = DevelopedFanWidths(*zone);
        ASSERT_EQ(static_cast<int>(widths.size()), n + 1);
        for (int i = 1; i < n; ++i) {
            const CSailRadialCut& before = *z.GetCut(i - 1);
            const CSailRadialCut& seam = *z.GetCut(i);
            EXPECT_EQ(seam.GetRight() > before.GetRight(), up) << "seam " << i;
            EXPECT_GT(seam.GetRight(), 0.0);
            EXPECT_LT(seam.GetRight(), 100.0);
            if (!up || i + 1 < n) {
                EXPECT_NEAR(widths[static_cast<size_t>(i)], kWidth, 10.0) << "panel " << i;
            }
        }
    }
}

TEST(CSailZoneContentsVerticalTest, AGaffTopsailsMitreFootZoneHandsItsFanToTheMitreGenerator)
{
    // The reference gaff topsail, split at a mitre. (The gaff main turned into a gaff
    // topsail after its pattern existed kept the main's zone edges; its type now
    // reaches them, so the test takes a sail built as a gaff topsail.)
    VerticalBand b(referencedesigns::SailKind::GaffTopsail);
    b.root.DeleteAll();
    b.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    CSailZone& zone = *b.root.GetSubZone(0);
    CSailZoneContents& z = zone.GetZoneData();
    for (int count : {0, 2}) {
        SCOPED_TRACE(count);
        z.DeleteAll();
        z.AddFanCutPanels(&zone, count, 60000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          MATERIAL_ALIGNMENT_2);
        ASSERT_TRUE(z.IsFoot());
        // The generator's seams: by count, or by width across the zone; each from the
        // mitre or from the luff to the leech.
        const int n = z.GetNumCuts();
        if (count > 0)
            EXPECT_EQ(n, count);
        else
            EXPECT_GE(n, 2);
        for (int i = 0; i < n; ++i) {
            const CSailRadialCut& s = *z.GetCut(i);
            EXPECT_NE(s.CSailCut::GetTop() > 0.0, s.CSailCut::GetLeft() > 0.0) << i;
            EXPECT_GT(s.CSailCut::GetRight(), 0.0) << i;
        }
        EXPECT_EQ(z.GetNumSegments(), n + 1);
        EXPECT_EQ(z.GetAlignments(), std::vector<int>(static_cast<size_t>(n + 1), 2));
    }
}

TEST(CSailZoneContentsVerticalTest, AGaffTopsailsFanRunsItsSeamsAlongTheYard)
{
    // A 6 m luff with a 2.5 m yard and a 4 m foot: a 6.5 m leech holds the yard level,
    // 5.5 m drops its aft end. The fan's seams are turned from the leech onto the yard,
    // from the head towards the yard's aft end, so that they cross to the leech.
    //
    // Every seam's panel has the width, or its fit ends on its closest position with one
    // box naming the seam and that panel's error as the zone develops it. Only the
    // dropped yard's seams that end on the foot may miss: that sail's surface, its
    // sections parallel to the yard, hangs below the foot towards the clew, so from
    // about two thirds of the foot aft the surface at the foot's height lies some 0.3 m
    // off the foot, and the leech's lowest part is a 0.36 m spur at the clew's height
    // off the clew. There the width jumps over the cloth width as a seam's end moves:
    // from 52190 to about 79000 where its end on the foot reaches the hanging surface,
    // and from 42741 on the leech above the spur to 70596 on the foot beside the clew.
    constexpr double kWidth = 60000.0;
    struct Case {
        int leech;
        bool footMayMiss;
    };
    for (const Case c : {Case{650000, false}, Case{550000, true}}) {
        const int leech = c.leech;
        SCOPED_TRACE(leech);
        yardtopsail::YardTopsail topsail(leech);
        CBasicSail& sail = topsail.sail;
        CSailZone& zone = topsail.root;
        CSailZoneContents& z = zone.GetZoneData();
        platform::CapturingMessageSink boxes;
        z.AddFanCutPanels(&zone, 0, kWidth, true, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0, 0.0, 0, 0,
                          MATERIAL_ALIGNMENT_0);
        const int n = z.GetNumCuts();
        ASSERT_GE(n, 8);
        const Point3d yard = Point3d(sail.GetHeadAft()) - Point3d(sail.GetHeadFwd());
        const std::vector<int> widths = DevelopedFanWidths(zone);
        ASSERT_EQ(static_cast<int>(widths.size()), n + 1);
        int misses = 0;
        for (int i = 0; i < n; ++i) {
            CSailRadialCut seam(*z.GetCut(i));
            int count = 0;
            std::unique_ptr<Point3i[]> line(z.get_vertical_cut_points(&zone, &seam, count));
            ASSERT_GE(count, 2) << i;
            const Point3d chord = Point3d(line[static_cast<size_t>(count - 1)]) - Point3d(line[0]);
            // Parallel to the yard (either way along it) within a tenth of a degree.
            const double turn = std::fabs(std::remainder(yard.angle_betweenXZ(chord), modelunits::kPi));
            EXPECT_LT(turn, 0.1 * modelunits::kDegree) << i;
            // From the head down, seam i closes panel i above it.
            const int width = widths[static_cast<size_t>(i)];
            if (std::fabs(width - kWidth) <= 10.0)
                continue;
            EXPECT_TRUE(c.footMayMiss && seam.GetRight() == 0.0) << "seam " << i << " leaves a panel of " << width;
            char text[160];
            std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)",
                          std::fabs(width - kWidth) / 100.0, seam.GetTop(), seam.GetLeft(), seam.GetBot(),
                          seam.GetRight());
            int named = 0;
            for (const platform::MessageBoxRequest& box : boxes.Messages())
                named += box.text.str() == text && box.caption == " Error Fitting Panel ";
            EXPECT_EQ(named, 1) << "seam " << i << " leaves a panel of " << width;
            ++misses;
        }
        // No box but for a seam that missed.
        EXPECT_EQ(boxes.Count(), misses);
    }
}

} // namespace

// With the zone's edges held straight the fan is laid against the fan panels it has
// built (the panel above each trial from the top down with straight bottoms, the one
// below it from the bottom up with straight tops), and in the two other pairings every
// seam is fitted again against the panel beyond it. Each trial is cut as the zone cuts
// it: a straight bottom only where a panel of the zone lies below (not on the zone's own
// bottom edge), on the seam's part of the bottom, and the panel beyond built on the
// trial seam itself; the refitting is repeated until the seams settle. In every row the
// layout is whole, every panel a seam was fitted for is the cloth width as the zone
// develops it (or its fit ended on its limit with the box naming that seam), and the
// record replays it.
TEST(CSailZoneContentsVerticalTest, AStraightenedFanIsFittedAgainstItsOwnFanPanels)
{
    struct Case {
        bool straightBottom;
        int band;
        bool topDown;
        double width;
        int fewest, most; // seams
    };
    const Case cases[] = {
        {false, 0, true, 60000.0, 10, 13}, // straight tops, refitted against the panel below
        {false, 1, false, 60000.0, 10, 13},
        {true, 0, true, 60000.0, 10, 13},
        {true, 1, false, 60000.0, 10, 13}, // straight bottoms, refitted against the panel above
        // Narrower panels, where one refitting pass leaves a panel 12 off.
        {false, 0, true, 45000.0, 14, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "straight bottom " << c.straightBottom << " band " << c.band << " width "
                                          << c.width);
        const double kWidth = c.width;
        testsupport::SettingScope<bool> setting(&GlobalSettings::GetStraightBottom, &GlobalSettings::SetStraightBottom,
                                                c.straightBottom);
        platform::CapturingMessageSink sink;
        VerticalBand b;
        CSailZone& zone = *b.root.GetSubZone(c.band);
        CSailZoneContents& z = zone.GetZoneData();
        z.SetEnforceStraight(true);
        z.AddFanCutPanels(&zone, 0, kWidth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        const int n = z.GetNumCuts();
        EXPECT_GE(n, c.fewest);
        EXPECT_LE(n, c.most);
        EXPECT_EQ(z.GetNumSegments(), n + 1);
        ASSERT_EQ(z.GetCut(0)->GetRight() > z.GetCut(n - 1)->GetRight(), c.topDown);
        const std::vector<int> widths = DevelopedFanWidths(zone);
        ASSERT_EQ(static_cast<int>(widths.size()), n + 1);
        // Seam k closes panel k, the panel between it and the seam before (or the edge the
        // layout starts from); the panel against the far edge takes what is left.
        for (int k = 0; k < n; ++k) {
            const int width = widths[static_cast<size_t>(k)];
            if (std::fabs(width - kWidth) <= 10.0)
                continue;
            const CSailRadialCut& s = *z.GetCut(k);
            char at[96];
            std::snprintf(at, sizeof at, "at (%.3f, %.3f) (%.3f, %.3f)", s.GetTop(), s.GetLeft(), s.GetBot(),
                          s.GetRight());
            bool boxed = false;
            for (const platform::MessageBoxRequest& m : sink.Messages())
                boxed = boxed || std::string(m.text.GetString()).find(at) != std::string::npos;
            EXPECT_TRUE(boxed) << "seam " << k << " leaves a panel of " << width;
        }
        const std::vector<std::vector<double>> laid = SeamCoordinates(z);
        z.DeleteAll();
        zone.GetSeamScriptData().Execute(&zone);
        EXPECT_EQ(SeamCoordinates(z), laid);
    }
}


TEST(CSailZoneContentsVerticalTest, ByWidthInAZoneClosingAtAPointTheRestIsThePanelBeyondTheLastSeam)
{
    // Laid from the luff, the zone's rest beyond the last seam closes on the yard and
    // the mitre at the peak, as the zone develops it. Measured as no panel, the rest
    // never ended the layout: a fifth seam was forced into the peak (a fit box, a last
    // panel of no width).
    for (const double width : {51500.0, 52500.0}) {
        SCOPED_TRACE(width);
        MitredTopsail t;
        CSailZone& zone = t.Head();
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(PanelEnums::ZONE_VERTICAL);
        platform::CapturingMessageSink boxes;
        z.AddVerticalPanels(&zone, 0, width, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0,
                            PanelEnums::MATERIAL_ALIGNMENT_1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
        ASSERT_TRUE(z.GetBoundaryLeech().empty());
        const int n = z.GetNumCuts();
        ASSERT_EQ(n, 4);
        z.DevelopPanels(&t.pattern, &t.sail, &zone, true);
        const auto& panels = z.GetPanelSet();
        ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
        for (const auto& panel : panels)
            ASSERT_NE(panel, nullptr);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), width, 10.0) << "panel " << i;
        // The rest, no wider than a panel, is a real panel at the peak.
        EXPECT_LE(panels.back()->GetWidth(), width + 10.0);
        EXPECT_GT(panels.back()->GetWidth(), width / 2.0);
    }
}

TEST(CSailZoneContentsVerticalTest, FlatCutPastTheHeadCornerCutsTheSeamStraightAndKeepsTheLeechsShape)
{
    // From the luff the band's fifth seam runs from the foot to the leech: each panel
    // from there on has the seam as its right line and the leech above the seam as its
    // added part. The seam is cut straight, its difference going to the next panel's
    // left line; the leech keeps its shape (straightened instead, the leech's curve went
    // onto the next panel's seam). The layout measured the panels so cut.
    constexpr double kWidth = 60000.0;
    VerticalBand b;
    CSailZoneContents& z = b.Contents();
    z.SetStyle(PanelEnums::ZONE_VERTICAL);
    z.SetEnforceStraight(true);
    z.AddVerticalPanels(&b.Zone(), 0, kWidth, true, GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0,
                        PanelEnums::MATERIAL_ALIGNMENT_1);
    ASSERT_EQ(z.GetNumCuts(), 8);
    ASSERT_EQ(z.GetCut(4)->GetTop(), 0.0);
    z.DevelopPanels(&b.pattern, b.sail.get(), &b.Zone(), true);
    const auto& panels = z.GetPanelSet();
    ASSERT_EQ(panels.size(), 9u);
    int pastCorner = 0;
    for (size_t i = 0; i < 8; ++i) {
        auto* panel = dynamic_cast<RadialPanel2d*>(panels[i].get());
        ASSERT_NE(panel, nullptr) << "panel " << i;
        EXPECT_NEAR(panel->GetWidth(), kWidth, 10.0) << "panel " << i;
        if (panel->GetnRightExtra() <= 0)
            continue;
        ++pastCorner;
        int seam = 0, leech = 0;
        panel->GetCut(RadialPanel2d::RIGHT, seam);
        panel->GetCut(RadialPanel2d::EXTRA, leech);
        EXPECT_EQ(seam, 2) << "panel " << i;
        EXPECT_GT(leech, 2) << "panel " << i;
    }
    EXPECT_GE(pastCorner, 3);
}
