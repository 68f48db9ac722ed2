// When a zone's panels are developed again, what each panel set holds afterwards, the
// seam-width warning, panels supplied from outside and the boundary copy.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "platform/CapturingMessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A style no developer takes: every development of it gives no panels, so the
// seam-width warning (the widths are left unset) counts the developments.
constexpr auto kNoDeveloper = static_cast<PanelEnums::EnumZoneStyle_t>(5);

struct UnsetWidthsRoot : zonebands::PatternedSail {
    CSailZoneContents& contents = root.GetZoneData();
    platform::CapturingMessageSink boxes;
    UnsetWidthsRoot() : PatternedSail(SailKind::Main)
    {
        contents.SetStyle(kNoDeveloper);
        contents.AddCrossCut(50.0, 50.0);
        contents.SetCrossSeamWidth(-1);
    }
    // The number of developments the call made.
    int Develop(bool force)
    {
        const int before = boxes.Count();
        contents.DevelopPanels(&pattern, sail.get(), &root, force);
        return boxes.Count() - before;
    }
};

TEST(CSailZoneContentsDevelopTest, EachSetIsDevelopedWhenItsOwnFlagOrEmptinessAsks)
{
    UnsetWidthsRoot z;
    CSailZoneContents& c = z.contents;
    EXPECT_EQ(z.Develop(false), 1);
    EXPECT_FALSE(c.GetPanelsDirty(false));
    EXPECT_TRUE(c.GetPanelsDirty(true)) << "only the flag of the set filled is cleared";
    EXPECT_EQ(z.Develop(false), 1) << "an empty main set is developed on every call";

    Panel2d* supplied = new CrossPanel2d();
    c.PushDeveloped(supplied);
    EXPECT_EQ(z.Develop(false), 0) << "a clean, filled main set stays";
    ASSERT_EQ(c.GetNumDevPanels(), 1);

    c.SetIsDrawing(true);
    EXPECT_EQ(z.Develop(false), 1) << "the drawing set has its own flag";
    EXPECT_EQ(z.Develop(false), 0);
    c.DeleteDevPanels();
    c.SetIsDrawing(false);
    ASSERT_EQ(c.GetNumDevPanels(), 1) << "drawing leaves the main set alone";
    EXPECT_EQ(c.GetPanelSet()[0].get(), supplied);

    EXPECT_EQ(z.Develop(true), 1) << "forced";
    EXPECT_EQ(c.GetNumDevPanels(), 0);
    EXPECT_FALSE(c.GetFiberMode()) << "an ordinary development is not a fibre one";
    c.PushDeveloped(new CrossPanel2d());
    c.SetDirty();
    EXPECT_EQ(z.Develop(false), 1);
}

TEST(CSailZoneContentsDevelopTest, TheFirstBadSeamWidthIsReportedOnceAndKept)
{
    GlobalSettings* settings = GetGlobalSettings();
    const GlobalSettings::UiUnits_t units = settings->GetUiUnits();
    settings->SetUiUnits(GlobalSettings::UNITS_MM);
    struct Case {
        int cross, radial, split;
        const char* text; // null: no box
    };
    const Case cases[] = {
        {0, 100000, 0, nullptr},
        {100001, 0, -1, "You entered a seam width of 1000.0mm, did you mean to?"},
        {-1, 0, 0, "You entered a seam width of -0.0mm, did you mean to?"},
        {0, -250, 200000, "You entered a seam width of -2.5mm, did you mean to?"},
        {0, 0, 100001, "You entered a seam width of 1000.0mm, did you mean to?"},
    };
    for (const Case& k : cases) {
        UnsetWidthsRoot z;
        z.contents.SetCrossSeamWidth(k.cross);
        z.contents.SetRadialSeamWidth(k.radial);
        z.contents.SetSplitSeamWidth(k.split);
        z.Develop(true);
        ASSERT_EQ(z.boxes.Count(), k.text != nullptr ? 1 : 0) << k.cross << " " << k.radial << " " << k.split;
        if (k.text != nullptr) {
            EXPECT_EQ(z.boxes.Last().text, k.text);
            EXPECT_EQ(z.boxes.Last().caption, "Possibly Bad Input");
            EXPECT_EQ(z.boxes.Last().type, MB_OK | MB_ICONERROR);
        }
        // Never corrected: the width goes to the developers as entered.
        EXPECT_EQ(z.contents.GetCrossSeamWidth(), k.cross);
        EXPECT_EQ(z.contents.GetRadialSeamWidth(), k.radial);
        EXPECT_EQ(z.contents.GetSplitSeamWidth(), k.split);
    }
    settings->SetUiUnits(units);
}

TEST(CSailZoneContentsDevelopTest, SuppliedPanelsAreKeptInOrderAndReplacedWhole)
{
    CSailZoneContents c;
    Panel2d* a = new CrossPanel2d();
    Panel2d* b = new CrossPanel2d();
    c.PushDeveloped(a);
    c.PushDeveloped(b);
    int n = 0;
    std::unique_ptr<Panel2d*[]> listed(c.GetPanels(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(listed[0], a);
    EXPECT_EQ(listed[1], b);

    Panel2d* only = new CrossPanel2d();
    c.SetDeveloped(only);
    ASSERT_EQ(c.GetNumDevPanels(), 1);
    EXPECT_EQ(c.GetPanelSet()[0].get(), only);
    EXPECT_TRUE(c.GetFiberMode());
    c.DeleteDevPanels();
    EXPECT_EQ(c.GetPanels(n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CSailZoneContentsDevelopTest, FibreDevelopmentFillsTheMainSetAndLeavesTheFlags)
{
    UnsetWidthsRoot z;
    CSailZoneContents& c = z.contents;
    c.PushDeveloped(new CrossPanel2d());
    c.SetIsDrawing(true);
    c.DevelopFiberPanels(&z.pattern, &z.root, 7);
    EXPECT_EQ(z.boxes.Count(), 1) << "the seam widths are checked as in every development";
    EXPECT_EQ(c.GetNumDevPanels(), 0) << "the main set, whatever the drawing flag says";
    EXPECT_TRUE(c.GetFiberMode());
    EXPECT_EQ(c.GetFiberHeadKey(), 7);
    EXPECT_FALSE(c.GetSpinnaker());
    EXPECT_TRUE(c.GetPanelsDirty(false));
    EXPECT_TRUE(c.GetPanelsDirty(true));
}

TEST(CSailZoneContentsDevelopTest, AZoneWithoutEdgesLeavesItsBoundaryToBeMade)
{
    zonebands::PatternedSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    ASSERT_TRUE(c.get_boundary(&s.root));
    EXPECT_FALSE(c.IsBoundaryDirty());
    const double luff = c.GetLeftLength(0, &s.root);
    EXPECT_GT(luff, 0.0);

    CSailZone lone;
    c.SetBoundaryDirty();
    EXPECT_FALSE(c.get_boundary(&lone));
    EXPECT_TRUE(c.IsBoundaryDirty());
    EXPECT_EQ(c.GetLeftLength(0, &s.root), luff) << "the lengths of the last boundary stay";
}

// The reference main cut by cross cuts into bands, every width set.
struct CrossCutMain : zonebands::PatternedSail {
    CSailZoneContents& contents = root.GetZoneData();
    explicit CrossCutMain(int panels, std::vector<double> bands = {}) : PatternedSail(SailKind::Main, bands)
    {
        SetWidths();
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        if (panels > 1)
            contents.AddCrossPanels(&root, panels, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                    PanelEnums::MATERIAL_ALIGNMENT_0);
    }
    // Every zone's widths, zones added since included.
    void SetWidths()
    {
        root.SetCrossSeamWidth(1500);
        root.SetRadialSeamWidth(1500);
        root.SetSplitSeamWidth(1500);
    }
};

TEST(CSailZoneContentsDevelopTest, ACrossCutZoneDevelopsABandPerPanelUnlessItsSeamsAreSetAside)
{
    CrossCutMain m(4);
    platform::CapturingMessageSink boxes;
    ASSERT_EQ(m.contents.GetNumCuts(), 3);
    m.contents.DevelopPanels(&m.pattern, m.sail.get(), &m.root, true);
    ASSERT_EQ(m.contents.GetNumDevPanels(), 4);
    for (const auto& panel : m.contents.GetPanelSet()) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetType(), Panel2d::cross);
    }
    // Without the true-radial flag the seams are not developed: one whole-zone panel.
    m.contents.SetTrueRadial(false);
    m.contents.DevelopPanels(&m.pattern, m.sail.get(), &m.root, true);
    EXPECT_EQ(m.contents.GetNumDevPanels(), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

// The halves of a spinnaker split down the middle take the plain cross-cut developer,
// but the spinnaker one in the fibre development: there each band becomes a half panel
// flagged on both the luff and the leech, where the plain panel of a luff-side half lies
// on the luff only.
TEST(CSailZoneContentsDevelopTest, ASpinnakerHalfTakesTheSpinnakerFormOnlyInFibreDevelopment)
{
    zonebands::PatternedSail s(SailKind::Spinnaker);
    s.Columns(s.root, {Point2d(0.0, 0.0), Point2d(0.5, 0.5), Point2d(1.0, 1.0)});
    CSailZone& half = s.Zone(0);
    ASSERT_TRUE(half.GetIsBiRadialSpinZone());
    CSailZoneContents& c = half.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    c.AddCrossCut(50.0, 50.0);
    c.SetCrossSeamWidth(1500);
    c.SetRadialSeamWidth(1500);
    c.SetSplitSeamWidth(1500);
    for (bool fibre : {false, true}) {
        int n = -1;
        const std::unique_ptr<Panel2d*[]> raw(fibre ? c.DevelopPanelFiber(&s.pattern, &half, n)
                                                    : c.DevelopPanel(&s.pattern, &half, n));
        std::vector<std::unique_ptr<Panel2d>> panels;
        for (int i = 0; i < n; ++i)
            panels.emplace_back(raw[i]);
        ASSERT_EQ(n, 2) << fibre;
        for (const auto& p : panels) {
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->GetLuff());
            EXPECT_EQ(p->GetLeech(), fibre) << "only the spinnaker form flags the leech";
        }
    }
}

// Under a zone edge the pattern flattened, the whole-zone panel's top cut line is the
// straight line between the ends of the line the developer made; the drawing and the
// fibre development keep the developed line.
TEST(CSailZoneContentsDevelopTest, AWholeZonePanelUnderAFlattenedTopEdgeHasAStraightTop)
{
    GlobalSettings* settings = GetGlobalSettings();
    const bool straightBottom = settings->GetStraightBottom();
    settings->SetStraightBottom(false);
    CrossCutMain m(1, {0.0, 0.5, 1.0});
    m.contents.SetEnforceStraightZoneSeam(true);
    CSailZone& lower = m.Zone(0);
    lower.SetZoneBorders();
    ASSERT_TRUE(lower.GetHasFlattenedTopEdge());
    CSailZoneContents& c = lower.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);

    c.SetIsDrawing(true);
    c.DevelopPanels(&m.pattern, m.sail.get(), &lower, true);
    ASSERT_EQ(c.GetPanelSet().size(), 1u);
    int developed = 0;
    const Point2d* line = c.GetPanelSet()[0]->GetCutPoints(2, developed);
    ASSERT_GT(developed, 2);
    const Point2d first = line[0], last = line[developed - 1];

    c.SetIsDrawing(false);
    c.DevelopPanels(&m.pattern, m.sail.get(), &lower, true);
    ASSERT_EQ(c.GetNumDevPanels(), 1);
    // The line as it was before the seams moved it out by the allowance.
    auto* panel = dynamic_cast<CrossPanel2d*>(c.GetPanelSet()[0].get());
    ASSERT_NE(panel, nullptr);
    int n = 0;
    const Point2d* top = panel->GetPreSeamCutPoints(2, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(top[0], first);
    EXPECT_EQ(top[1], last);
    settings->SetStraightBottom(straightBottom);
}

// A band of the root split into two side-by-side zones: the panels beside the zone
// seam share one straight side, here the fore panel's (straight bottom off).
TEST(CSailZoneContentsDevelopTest, TheSeamBetweenTwoSideBySideZonesIsStraightOnOneSide)
{
    GlobalSettings* settings = GetGlobalSettings();
    const bool straightBottom = settings->GetStraightBottom();
    settings->SetStraightBottom(false);
    CrossCutMain m(1, {0.0, 0.3, 0.6, 1.0});
    // The zone edges flattened between the root's bands make the columns' panels cross
    // panels laid over the whole strip.
    m.contents.SetEnforceStraightZoneSeam(true);
    CSailZone& band = m.Zone(1);
    m.Columns(band, {Point2d(0.0, 0.0), Point2d(0.4, 0.6), Point2d(1.0, 1.0)});
    band.GetZoneData().SetEnforceStraightZoneSeam(true);
    for (CSailZone* side : band.GetZones())
        side->GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
    m.SetWidths();
    m.root.DevelopPanels(&m.pattern);
    CSailZoneContents& fore = band.GetSubZone(0)->GetZoneData();
    CSailZoneContents& aft = band.GetSubZone(1)->GetZoneData();
    ASSERT_EQ(fore.GetNumDevPanels(), 1);
    ASSERT_EQ(aft.GetNumDevPanels(), 1);
    auto* forePanel = dynamic_cast<CrossPanel2d*>(fore.GetPanelSet()[0].get());
    auto* aftPanel = dynamic_cast<CrossPanel2d*>(aft.GetPanelSet()[0].get());
    ASSERT_NE(forePanel, nullptr);
    ASSERT_NE(aftPanel, nullptr);
    int foreSide = 0, aftSide = 0;
    forePanel->GetPreSeamCutPoints(3, foreSide);
    aftPanel->GetPreSeamCutPoints(1, aftSide);
    EXPECT_EQ(foreSide, 2);
    EXPECT_GT(aftSide, 2) << "the other side takes the seam's shape";
    settings->SetStraightBottom(straightBottom);
}

} // namespace
