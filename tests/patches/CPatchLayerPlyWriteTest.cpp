// A ply cut from the sail's panels on a cutting file: one piece per developed panel it
// covers, each labelled by its own number, so a material filter leaves gaps.
#include "patches/CPatchLayer.h"

#include "cutting/ZoneBands.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "patches/CSailPatch.h"
#include "settings/GlobalSettings.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace patchlayerplywrite {
namespace {

using testsupport::RecordingPanelWriter;

// The reference main in three vertical panels close to the tack and a tack ply cut from
// them.
struct PlyOnTack : zonebands::PatternedSail {
    // As a member it is initialised before the constructor body runs, so the panels are developed
    // and the pieces cut with the flipped option off.
    testsupport::SettingScope<bool> flipped{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false};
    CPatchLayer* ply = nullptr;
    std::vector<RadialPanel2d*> radials;

    PlyOnTack() : PatternedSail(referencedesigns::SailKind::Main)
    {
        pattern.SetNumMaterials(10);
        CSailZoneContents& c = root.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.AddCut(CSailRadialCut(4.0, 4.0, 0.0, 0.0));
        c.AddCut(CSailRadialCut(8.0, 8.0, 0.0, 0.0));
        int index = 0;
        CSailPatch* patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 30.0, 30.0, CPatchLayer::Ply, true, false);
        // The patch owns the ply from here on, so the fixture keeps a plain pointer and does not
        // delete it.
        patch->GetLayerList().push_back(ply);
        pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        std::vector<int> materials;
        // The materials reported here are dropped; the test passes its own list to choose which
        // piece has which number.
        root.GetSecondPlyRadials(ply, PatchLocation::Tack, radials, materials);
    }
};

// Keeps the text of the StartPattern calls in the order written, so a comparison checks the order
// of the pieces as well as their labels.
std::vector<std::string> Names(const RecordingPanelWriter& w)
{
    std::vector<std::string> names;
    for (const auto& c : w.calls)
        if (c.op == "StartPattern")
            names.push_back(c.text);
    return names;
}

TEST(CPatchLayerPlyWriteTest, PiecesPassingTheFilterKeepTheirOwnNumbers)
{
    PlyOnTack t;
    ASSERT_EQ(t.radials.size(), 3u);
    // Pieces 1 and 3 share material 0 with piece 2 between them, so a filter on 0 must give the
    // numbers 1 and 3. Counting only the written pieces would give 1 and 2.
    std::vector<int> materials{0, 2, 0};
    t.ply->SetSecondPlyRadials(t.radials, materials);
    ASSERT_EQ(t.ply->GetPlyPanels().size(), 3u);
    const std::string pos = t.ply->GetParent()->GetPositionLabel();
    const std::string sep = GetGlobalSettings()->GetPanelLabelSeparator().GetString();

    RecordingPanelWriter all;
    // The third argument is a zero-based index printed one higher: 0 gives "1" after the position
    // label and 1 gives "2". The fourth is the material to keep, and -1 lets all three pieces
    // through.
    t.ply->Write(all, Point2d(0, 0), 0, -1, {t.ply});
    EXPECT_EQ(Names(all), (std::vector<std::string>{pos + "1" + sep + "1", pos + "1" + sep + "2", pos + "1" + sep + "3"}));
    RecordingPanelWriter zero;
    t.ply->Write(zero, Point2d(0, 0), 1, 0, {t.ply});
    EXPECT_EQ(Names(zero), (std::vector<std::string>{pos + "2" + sep + "1", pos + "2" + sep + "3"}));
    RecordingPanelWriter two;
    t.ply->Write(two, Point2d(0, 0), 0, 2, {t.ply});
    EXPECT_EQ(Names(two), (std::vector<std::string>{pos + "1" + sep + "2"}));
    RecordingPanelWriter none;
    t.ply->Write(none, Point2d(0, 0), 0, 5, {t.ply});
    // Checks the whole call list, not just the names: with no piece of material 5, nothing at all
    // may reach the writer.
    EXPECT_TRUE(none.calls.empty());
}

} // namespace
} // namespace patchlayerplywrite
