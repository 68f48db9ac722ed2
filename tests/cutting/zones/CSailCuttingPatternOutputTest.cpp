// The developed pattern written out: the cutting file from the root zone placed from
// the origin and numbered from 1, the edge-length report as a text file with its
// totals, the mold projection developing first, and the patches' printed pieces.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "exchange/PrintEntityOutputData.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/CapturedFile.h"
#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::RecordingPanelWriter;

// The reference main in two bands: radial gores from the tack below, cross-cut above.
struct MixedMain : zonebands::PatternedSail {
    MixedMain() : PatternedSail(SailKind::Main)
    {
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        CSailZoneContents& lower = root.GetSubZone(0)->GetZoneData();
        lower.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        lower.AddRadialPanelsAft(root.GetSubZone(0), 0, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                 PanelEnums::MATERIAL_ALIGNMENT_1);
        CSailZoneContents& upper = root.GetSubZone(1)->GetZoneData();
        upper.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        upper.AddCrossPanels(root.GetSubZone(1), 3, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1,
                             -1, PanelEnums::MATERIAL_ALIGNMENT_0);
    }
    void Develop() { pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false); }
    int PanelCount()
    {
        std::vector<Panel2d*> panels;
        int counter = 1;
        root.GetAllPanels(panels, counter);
        return static_cast<int>(panels.size());
    }
};

// The panels' names and places in the file; the rest of a panel's output is its own
// (a second write of the same radial panels moves some cut points slightly).
bool SamePatterns(const RecordingPanelWriter& a, const RecordingPanelWriter& b)
{
    const std::vector<RecordingPanelWriter::Call> x = a.Of("StartPattern");
    const std::vector<RecordingPanelWriter::Call> y = b.Of("StartPattern");
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].text != y[i].text || !(x[i].origin == y[i].origin))
            return false;
    return true;
}

} // namespace

// Both bands' panels reach the cutting file, laid out from the origin and numbered from
// 1 as the root lays them, and the offset of each written label can be asked for.
TEST(CSailCuttingPatternOutputTest, CuttingFileHoldsEveryBandsPanelsFromTheOrigin)
{
    MixedMain m;
    m.Develop();
    const int panels = m.PanelCount();
    ASSERT_GT(panels, 3);

    RecordingPanelWriter written;
    m.pattern.WritePanels(written, -1);
    EXPECT_EQ(static_cast<int>(written.Of("StartPattern").size()), panels);

    RecordingPanelWriter expected;
    int counter = 1;
    m.root.WritePanels(expected, -1, Point2d(0.0, 0.0), counter);
    EXPECT_TRUE(SamePatterns(written, expected));

    Point2d offset(-1.0, -1.0);
    EXPECT_FALSE(m.pattern.GetPanelOutputFileOffset("no such panel", offset));
    EXPECT_EQ(offset, Point2d(-1.0, -1.0));
}

// The mold projection develops the panels itself: an undeveloped pattern writes one
// projection per panel of its layout.
TEST(CSailCuttingPatternOutputTest, MoldProjectionDevelopsBeforeWriting)
{
    MixedMain m;
    EXPECT_EQ(m.PanelCount(), 0);
    RecordingPanelWriter writer;
    m.pattern.WriteMoldProjection(&writer);
    const int panels = m.PanelCount();
    EXPECT_GT(panels, 3);
    EXPECT_EQ(static_cast<int>(writer.Of("StartPattern").size()), panels);
}

// The report is the zone tree's panel lines and three three-digit totals, every line
// ending in CR LF; a path that cannot be made leaves nothing, and a good report in
// place is kept.
TEST(CSailCuttingPatternOutputTest, DetailsReportEndsWithTheThreeTotalsInTextMode)
{
    testsupport::ScratchFolder folder;
    {
        MixedMain m;
        const std::string path = folder / "empty.txt";
        m.pattern.WritePanelDetails(CString(path.c_str()));
        EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path),
                  "\r\nLuff: 000\r\n\r\nLeech: 000\r\n\r\nFoot: 000\r\n");
    }

    MixedMain m;
    m.Develop();
    int luff = 0;
    int leech = 0;
    int foot = 0;
    const std::string tree = testsupport::Captured([&](FILE* f) { m.root.WritePanelDetails(f, luff, leech, foot); });
    ASSERT_GT(luff, 0);
    ASSERT_GT(foot, 0);
    char totals[200];
    std::snprintf(totals, sizeof totals, "\nLuff: %.3d\n\nLeech: %.3d\n\nFoot: %.3d\n", luff, leech, foot);
    const std::string path = folder / "details.txt";
    m.pattern.WritePanelDetails(CString(path.c_str()));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), testsupport::WithCrLf(tree + totals));

    const std::string missing = folder / "no-folder/details.txt";
    m.pattern.WritePanelDetails(CString(missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-folder"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

// Only active patches print: a one-piece stack ply as "Patch" with the place and the
// ply's number from 1, a gore ply one piece per developed gore laid as it is cut, the
// first corner at the origin. Printing leaves the ply and its gores as they were,
// mirrored by the settings or not.
TEST(CSailCuttingPatternOutputTest, ActivePatchesPrintTheirStackAndGorePlies)
{
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        settings->SetFlipped(flip);
        zonebands::PatternedSail s(SailKind::Main);
        for (CSailPatch* patch : s.sail->GetPatchList())
            patch->SetActive(false);
        int index = 0;
        CSailPatch* tack = s.sail->GetPatch(PatchLocation::Tack, 0, index);
        ASSERT_NE(tack, nullptr);
        for (CPatchLayer* layer : tack->GetLayerList())
            delete layer;
        tack->GetLayerList().clear();
        auto* stack = new CPatchLayer(s.sail.get(), tack, 30.0, 30.0, CPatchLayer::Stack, false, false);
        auto* gorePly = new CPatchLayer(s.sail.get(), tack, 20.0, 20.0, CPatchLayer::Gores, false, false);
        tack->GetLayerList() = {stack, gorePly};
        CRadialPatchGores* gores = gorePly->GetRadialPatchGores();
        gores->SetNumGores(3);
        gorePly->DevelopPatches(true);
        ASSERT_EQ(gores->GetDevelopedGores().size(), 3u);
        const std::vector<Point2d> goreBefore = gores->GetDevelopedGores()[1]->GetOutline();
        const std::vector<Point2d> plyBefore = stack->GetPerimeter();

        std::vector<PrintEntityOutputData*> none;
        s.pattern.GetDevelopedPatchPrintEntities(none);
        EXPECT_TRUE(none.empty());

        tack->SetActive(true);
        std::vector<PrintEntityOutputData*> entities;
        s.pattern.GetDevelopedPatchPrintEntities(entities);
        std::vector<std::string> names;
        for (const PrintEntityOutputData* e : entities)
            names.push_back(static_cast<const char*>(e->label));
        EXPECT_EQ(names, (std::vector<std::string>{"Patch T1", "Gore T2/1", "Gore T2/2", "Gore T2/3"}));
        for (size_t i = 0; i < entities.size(); ++i) {
            const PrintEntityOutputData& e = *entities[i];
            SCOPED_TRACE(names[i]);
            ASSERT_GE(e.outline.size(), 4u);
            EXPECT_GT(e.area, 0.0);
            EXPECT_GT(e.length, 0);
            EXPECT_GT(e.width, 0);
            for (const Point2d& p : e.outline) {
                EXPECT_TRUE(p.x >= e.boundsMin.x - 1e-6 && p.x <= e.boundsMax.x + 1e-6) << p.x;
                EXPECT_TRUE(p.y >= e.boundsMin.y - 1e-6 && p.y <= e.boundsMax.y + 1e-6) << p.y;
            }
            ASSERT_GE(e.corners.size(), 3u);
            for (const PanelEdgeCurveData& c : e.edgeCurves) {
                EXPECT_LT(c.fromCorner, static_cast<int>(e.corners.size()));
                EXPECT_LT(c.toCorner, static_cast<int>(e.corners.size()));
            }
        }
        // The stack ply is printed mirrored with the settings.
        ASSERT_FALSE(entities.empty());
        EXPECT_EQ(entities[0]->outline.front().x, flip ? -plyBefore.front().x : plyBefore.front().x);
        EXPECT_EQ(stack->GetPerimeter(), plyBefore);
        EXPECT_EQ(gores->GetDevelopedGores()[1]->GetOutline(), goreBefore);
        for (PrintEntityOutputData* e : entities)
            delete e;
    }
    settings->SetFlipped(flipped);
}
