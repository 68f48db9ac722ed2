// A whole sail's patches written into one cutting file on the reference main: sail
// patches stepped above each other, the lens foot patch, the batten pockets numbered
// down to 1, the reef patches and the window pieces of the material.
#include "patches/CPanelBuilder.h"

#include "cutting/ZoneBands.h"
#include "cutting/development/CSailZoneContents.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/SailWindowPanel.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailWindowLinkGroup.h"
#include "settings/GlobalSettings.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace panelbuilderwrite {
namespace {

using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;

// The reference main in cross-cut panels with its patches, three battens, a reef and
// two window groups over the same four windows, of materials 3 and 2.
struct PatchedMain : zonebands::PatternedSail {
    SettingScope<bool> flipped{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false};
    // Both settings are in force before the constructor body runs, so the pattern is already
    // developed under them.
    SettingScope<bool> windows{&GlobalSettings::GetWindowPanelExport, &GlobalSettings::SetWindowPanelExport, true};
    std::vector<CSailPatch*> patches;
    // These three point at patches that belong to the sail; the fixture does not delete them.
    CSailPatch* tack = nullptr;
    CSailPatch* head = nullptr;
    CSailPatch* clew = nullptr;
    // Bound while the members are initialised, which works because the base class that holds the
    // sail is built before them.
    CLensFootPatch& lens = *sail->GetLensFootPatch();

    PatchedMain() : PatternedSail(referencedesigns::SailKind::Main)
    {
        CSailZoneContents& contents = root.GetZoneData();
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&root, 8, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
        // The first entry names the pair type and the others take it over. The windows are listed
        // round the outline, low then high, and not row by row; the groups below refer to them by
        // index in this order.
        for (auto [height, offset] : {std::pair{30.0, 80000.0}, {30.0, 180000.0}, {70.0, 150000.0}, {70.0, 60000.0}})
            sail->GetWindows().push_back(new CSailWindow(sail.get(), height, offset, "W"));
        // The order of the materials matters: the group of material 3 comes first and becomes
        // "Window 1", that of material 2 becomes "Window 2".
        for (int material : {3, 2}) {
            SailWindowLinkGroup group;
            group.m_material = material;
            group.m_value = 1000;
            group.m_ply = false;
            group.m_windows = {0, 1, 2, 3};
            sail->GetWindowLinks().push_back(group);
        }
        // Runs once the panels, windows and link groups are in place, since the window pieces the
        // tests read come from this pattern.
        pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        for (double leech : {30.0, 50.0, 70.0}) {
            CSailBatten batten(*sail, false, leech, 80000, 90.0, 3000);
            sail->AddBatten(&batten);
        }
        // One reef with its band switched on, which accounts for the single "reef band" pattern
        // expected later.
        auto* reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
        reef->SetReefNum(1);
        reef->ExtraPatches().SetBandEnabled(true);
        reef->ExtraPatches().SetBandWidth(6000.0);
        sail->GetReefingPoints().push_back(reef);

        // The inactive head patch sits between two active ones on purpose. If it lifted the
        // position, the clew patch and all that follows would land too high.
        tack = Patch(PatchLocation::Tack, true, 10.0);
        head = Patch(PatchLocation::Head, false, 10.0);
        clew = Patch(PatchLocation::Clew, true, 12.0);
        patches = {tack, head, clew};
        lens.SetActive(true);
        // The bands are set on the battens in the sail's own list, because the local ones passed
        // to AddBatten ended with each turn of that loop.
        for (CSailBatten* batten : sail->GetBattenList()) {
            batten->ExtraPatches().SetEnabledBand(true);
            batten->ExtraPatches().SetBandWidth(5000);
        }
    }
    // Sets the patch's active flag and adds one stack ply of equal size both ways. The layer list
    // receives the raw pointer; the returned patch stays the sail's. The index is required by
    // GetPatch and not used afterwards.
    CSailPatch* Patch(PatchLocation::Type location, bool active, double size)
    {
        int index = 0;
        CSailPatch* patch = sail->GetPatch(location, 0, index);
        patch->SetActive(active);
        patch->GetLayerList().push_back(
            new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Stack, false, false));
        return patch;
    }
    // Right of the sail's widest point, level with the tack.
    Point2d Origin()
    {
        const Point3i O = sail->GetOrigin(MAST_MAX_BEND);
        // For O.x = 300, O.z = -150, clew x 4300 and head x 900, W is max(4000, 600) = 4000. A
        // positive O.x adds nothing, so the point is (8000, 150).
        const int W = std::max(std::abs(sail->GetClew().x - O.x), std::abs(sail->GetHeadAft().x - O.x));
        return Point2d(2.0 * W + (O.x < 0 ? -O.x : 0), -O.z);
    }
};

// Searching backwards from position 0 can match at the very start alone, so rfind acts as a test
// for the prefix. An empty prefix would let every started pattern through.
std::vector<std::string> PatternNames(const RecordingPanelWriter& writer, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& c : writer.calls)
        if (c.op == "StartPattern" && c.text.rfind(prefix, 0) == 0)
            names.push_back(c.text);
    return names;
}

TEST(CPanelBuilderWriteTest, EveryPatchOfTheSailIsWrittenInItsOrderAndPlace)
{
    PatchedMain t;
    // Fixes the fixture's battens and window pieces first, so that the comparison below cannot
    // pass merely because both sides wrote none.
    ASSERT_EQ(t.sail->GetBattenList().size(), 3u);
    ASSERT_EQ(t.pattern.GetWindowPanels().size(), 2u);
    RecordingPanelWriter written;
    EXPECT_TRUE(CPanelBuilder::WritePatches(written, t.patches, -1, &t.pattern, &t.lens));

    // The same writers called one by one: the inactive head patch moves nothing, each
    // active patch lifts what follows by 2 units.
    Point2d at = t.Origin();
    RecordingPanelWriter expected;
    t.tack->Write(expected, at, -1);
    // The two lifts add up: the head and clew patches come after the first, the lens foot patch
    // and everything behind it after both, 4 units in total. The lens foot patch adds no lift of
    // its own.
    at.y += 2.0;
    t.head->Write(expected, at, -1);
    t.clew->Write(expected, at, -1);
    at.y += 2.0;
    t.lens.Write(expected, at, -1);
    std::vector<CSailBatten*>& battens = t.sail->GetBattenList();
    const int n = static_cast<int>(battens.size());
    // The list is walked forwards while the number runs down: with three battens, i = 0, 1, 2
    // gives pocket 3, 2, 1.
    for (int i = 0; i < n; ++i)
        battens[i]->ExtraPatches().WritePatches(*t.sail, *battens[i], n - i, expected, at, -1);
    // Each reef writes its band and then its eyelet patches before the next reef has its turn.
    for (CSailReefPoint* reef : t.sail->GetReefingPoints()) {
        reef->ExtraPatches().WriteReefBandPatches(*t.sail, *reef, expected, at, -1);
        reef->ExtraPatches().WriteReefEyeletPatches(*t.sail, *reef, expected, at, -1);
    }
    const std::vector<SailWindowPanel*> windows = t.pattern.GetWindowPanels();
    for (size_t j = 0; j < windows.size(); ++j)
        windows[j]->Write(expected, static_cast<int>(j), at);

    ASSERT_EQ(written.calls.size(), expected.calls.size());
    for (size_t i = 0; i < written.calls.size(); ++i) {
        EXPECT_EQ(written.calls[i].op, expected.calls[i].op) << i;
        EXPECT_EQ(written.calls[i].text, expected.calls[i].text) << i;
        EXPECT_EQ(written.calls[i].origin, expected.calls[i].origin) << i;
        EXPECT_EQ(written.calls[i].points, expected.calls[i].points) << i;
    }
    const std::vector<std::string> pockets = PatternNames(written, "batten pocket ");
    // Must hold before front and back are used, which are undefined on an empty list.
    ASSERT_EQ(pockets.size(), battens.size());
    EXPECT_EQ(pockets.front(), "batten pocket " + std::to_string(n));
    EXPECT_EQ(pockets.back(), "batten pocket 1");
    EXPECT_EQ(PatternNames(written, "LensFoot").size(), 1u);
    EXPECT_EQ(PatternNames(written, "Window").size(), 2u);
    EXPECT_EQ(PatternNames(written, "reef band ").size(), 1u);
}

TEST(CPanelBuilderWriteTest, WindowPiecesFollowTheMaterialFilter)
{
    PatchedMain t;
    // A filter of -1 lets both materials through. The number in the name is the piece's place
    // among all window pieces, not among those written, so filter 2 gives "Window 2" although it
    // is the one piece in the file.
    for (auto [filter, names] : {std::pair{3, std::vector<std::string>{"Window 1"}},
                                 {2, std::vector<std::string>{"Window 2"}},
                                 {-1, std::vector<std::string>{"Window 1", "Window 2"}}}) {
        RecordingPanelWriter writer;
        CPanelBuilder::WritePatches(writer, t.patches, filter, &t.pattern, &t.lens);
        EXPECT_EQ(PatternNames(writer, "Window"), names) << filter;
    }
}

TEST(CPanelBuilderWriteTest, WithoutAnActiveSailOrLensPatchTheAnswerIsFalseThoughPocketsAreWritten)
{
    PatchedMain t;
    // The head patch is already inactive in the fixture, so switching off these two and the lens
    // foot patch leaves no active patch.
    t.tack->SetActive(false);
    t.clew->SetActive(false);
    t.lens.SetActive(false);
    RecordingPanelWriter writer;
    EXPECT_FALSE(CPanelBuilder::WritePatches(writer, t.patches, -1, &t.pattern, &t.lens));
    EXPECT_FALSE(PatternNames(writer, "batten pocket ").empty());
    RecordingPanelWriter noLens;
    // A null lens patch is accepted and gives the same answer as an inactive one.
    EXPECT_FALSE(CPanelBuilder::WritePatches(noLens, t.patches, -1, &t.pattern, nullptr));

    // Without a pattern nothing at all is written, not even the batten pockets. The empty call
    // list shows this; the false answer alone would not, as no patch is active here.
    RecordingPanelWriter noPattern;
    EXPECT_FALSE(CPanelBuilder::WritePatches(noPattern, t.patches, -1, nullptr, &t.lens));
    EXPECT_TRUE(noPattern.calls.empty());
}

// What a drawing left on a canvas, kind and points, in order.
std::vector<std::pair<platform::RecordingCanvas::Kind, std::vector<platform::PointD>>>
Drawn(const std::function<void(Gdiplus::Graphics&)>& draw)
{
    platform::RecordingCanvas canvas;
    {
        // The inner scope ends the Graphics object before the canvas is read, so anything it still
        // does on closing is included, and the canvas outlives it.
        Gdiplus::Graphics g(&canvas);
        draw(g);
    }
    std::vector<std::pair<platform::RecordingCanvas::Kind, std::vector<platform::PointD>>> out;
    for (const auto& p : canvas.Primitives())
        out.emplace_back(p.kind, p.points);
    return out;
}

// Everything is produced twice from the same objects, so a write or drawing that changed the
// patches and thereby its own next result would show up as a difference.
TEST(CPanelBuilderWriteTest, AWholeSailsPatchesOfEveryPlyKindAreShownPrintedAndWrittenAlikeTwice)
{
    PatchedMain t;
    t.head->SetActive(true);
    // On top of the fixture's stack plies, the head gets a ply of four gores, the tack a second
    // stack ply cut to a cloth width, and the clew a one of kind Ply, so that the three kinds all
    // pass through the writers.
    auto* gores = new CPatchLayer(t.sail.get(), t.head, 15.0, 15.0, CPatchLayer::Gores, false, false);
    gores->SetNumGores(4);
    t.head->GetLayerList().push_back(gores);
    t.tack->SetStackAlignmentEnabled(true);
    t.tack->SetStackClothWidth(50000.0);
    t.tack->SetStackSeamWidth(1000.0);
    t.tack->GetLayerList().push_back(new CPatchLayer(t.sail.get(), t.tack, 25.0, 25.0, CPatchLayer::Stack, false, false));
    t.clew->GetLayerList().push_back(new CPatchLayer(t.sail.get(), t.clew, 8.0, 8.0, CPatchLayer::Ply, false, false));

    RecordingPanelWriter first;
    RecordingPanelWriter second;
    EXPECT_TRUE(CPanelBuilder::WritePatches(first, t.patches, -1, &t.pattern, &t.lens));
    EXPECT_TRUE(CPanelBuilder::WritePatches(second, t.patches, -1, &t.pattern, &t.lens));
    // Gores and stack panels are pieces of their own: more patterns than plies.
    EXPECT_GT(first.Of("StartPattern").size(), 12u);
    ASSERT_EQ(first.calls.size(), second.calls.size());
    for (size_t i = 0; i < first.calls.size(); ++i) {
        EXPECT_EQ(first.calls[i].text, second.calls[i].text) << i;
        EXPECT_EQ(first.calls[i].points, second.calls[i].points) << i;
    }

    const Point2i at(400, 600);
    for (CSailPatch* patch : t.patches) {
        SCOPED_TRACE(patch->GetLocation());
        // Each call of Drawn starts with an empty canvas, so the two results can be compared
        // directly by kind, points and order.
        const auto shown = Drawn([&](Gdiplus::Graphics& g) { patch->DrawLayout(g, at, 0.0005, false); });
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, Drawn([&](Gdiplus::Graphics& g) { patch->DrawLayout(g, at, 0.0005, false); }));
        const int pages = patch->GetNumPrintoutSingle();
        // With no pages the loop below would not run and would check nothing.
        EXPECT_GE(pages, 1);
        // Pages are numbered from 0, and each must show something: an empty page means the page
        // count and the drawing disagree.
        for (int page = 0; page < pages; ++page) {
            const auto printed =
                Drawn([&](Gdiplus::Graphics& g) { patch->DrawPrintoutSingle(g, at, 0.0005, false, page, false); });
            EXPECT_FALSE(printed.empty()) << page;
            EXPECT_EQ(printed, Drawn([&](Gdiplus::Graphics& g) {
                          patch->DrawPrintoutSingle(g, at, 0.0005, false, page, false);
                      })) << page;
        }
    }
}

} // namespace
} // namespace panelbuilderwrite
