// The sail's details marked by the whole pattern reach the gores of the reference main
// laid by width, a radial-aft band below and a vertical band above: battens and reef
// points as detail lines, the knockback and cut-out as edge lines or detail lines as the
// settings cut them, and the gores write what they received.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RadialPanel2d.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"

#include "ZoneBands.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;

// Fixture holding a main whose two zones already carry developed gores when the constructor ends.
// A test takes a tally, puts details on the sail or pattern, calls DrawDetails and tallies again,
// so only the difference between the two counts matters.
struct MarkedGores : zonebands::PatternedSail {
    MarkedGores() : PatternedSail(referencedesigns::SailKind::Main)
    {
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        // Must come before any Contents or Zone call: it makes the two bands that the rest of the
        // fixture indexes as 0 (below) and 1 (above).
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        Contents(0).SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        Contents(0).AddRadialPanelsAft(&Zone(0), 0, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                       PanelEnums::MATERIAL_ALIGNMENT_1);
        Contents(1).SetStyle(PanelEnums::ZONE_VERTICAL);
        Contents(1).AddVerticalPanels(&Zone(1), 0, 100000.0, true, PanelEnums::GEN_ALIGN_LEFT, -1, -1, 1.0, 1.0,
                                      100.0, PanelEnums::MATERIAL_ALIGNMENT_0);
        // Runs once both bands have their panels and before any detail is drawn, so lines that
        // development itself leaves on a gore are already in the first tally.
        for (int z = 0; z < 2; ++z)
            Contents(z).DevelopPanels(&pattern, sail.get(), &Zone(z), true);
    }
    CSailZoneContents& Contents(int z) { return Zone(z).GetZoneData(); }

    struct Tally {
        size_t gores = 0;
        size_t lines = 0;
        size_t edgeLines = 0;
        size_t texts = 0;
    };
    Tally Count(int z)
    {
        Tally t;
        for (auto& panel : Contents(z).GetPanelSet()) {
            // A panel of another type gives null here and is skipped, so the vertical band too
            // must hold RadialPanel2d objects to count as gores.
            auto* gore = dynamic_cast<RadialPanel2d*>(panel.get());
            if (gore == nullptr)
                continue;
            ++t.gores;
            t.lines += static_cast<size_t>(gore->GetNumExtraLines());
            t.edgeLines += gore->GetEdgeExtraLines().size();
            t.texts += static_cast<size_t>(gore->GetNumExtraTexts());
        }
        return t;
    }
    // Every call a zone's gores make of the writer, outline aside.
    size_t Written(int z)
    {
        // A new writer and a counter restarted at 1 for each call keep two results comparable, as
        // nothing carries over from an earlier write.
        RecordingPanelWriter w(false, true);
        int counter = 1;
        Zone(z).WritePanels(w, -1, Point2d(0, 0), counter);
        size_t n = 0;
        for (const RecordingPanelWriter::Call& c : w.calls)
            n += c.layer != "cut" ? 1 : 0;
        return n;
    }
};

TEST(RadialZoneMarks, BattensAndReefPointsReachTheGoresOfBothZonesAndAreWritten)
{
    MarkedGores g;
    // Both tallies and both written counts have to be taken before the battens are drawn, or there
    // is no baseline to exceed.
    const MarkedGores::Tally before[] = {g.Count(0), g.Count(1)};
    ASSERT_GE(before[0].gores, 3u);
    ASSERT_GE(before[1].gores, 2u);
    const size_t writtenBefore[] = {g.Written(0), g.Written(1)};

    // One batten in each band, a reef point in the lower one.
    CSailBatten lower(*g.sail, false, 25.0, 80000, 90.0, 3000);
    CSailBatten upper(*g.sail, false, 75.0, 60000, 90.0, 3000);
    g.sail->AddBatten(&lower);
    g.sail->AddBatten(&upper);
    g.sail->GetReefingPoints().push_back(new CSailReefPoint(30.0, 30.0, 4, 0, 0));
    g.pattern.DrawDetails(false);

    for (int z = 0; z < 2; ++z) {
        SCOPED_TRACE(z == 0 ? "radial aft" : "vertical");
        const MarkedGores::Tally after = g.Count(z);
        // Checked band by band, because a sum over both would let gains in one hide a band that
        // received nothing.
        EXPECT_GT(after.lines, before[z].lines);
        EXPECT_GT(g.Written(z), writtenBefore[z]) << "the marks are written with the gores";
    }
}

TEST(RadialZoneMarks, KnockbackCutOutGoesToTheEdgeLinesOnlyWhileItIsCut)
{
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        // Declared ahead of the fixture so that the setting is in force while the gores are
        // developed and while the details are drawn.
        SettingScope<bool> cutOut{&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout,
                                  cut};
        MarkedGores g;
        const MarkedGores::Tally before = g.Count(0);
        const int tackZ = g.sail->GetOrigin(MAST_MAX_BEND).z;
        // The height is measured up from the tack: with an origin z of 5000 the point lies at
        // 45000.
        g.pattern.SetKnockbackData(Point3i(0, 0, tackZ + 40000), Point3i(0, 0, 60000));
        g.pattern.SetCutoutData(Point3i(30000, 20000, 10000));
        g.pattern.DrawDetails(false);
        const MarkedGores::Tally after = g.Count(0);
        if (cut) {
            EXPECT_GT(after.edgeLines, before.edgeLines);
        } else {
            EXPECT_EQ(after.edgeLines, before.edgeLines);
            // Unchanged edge lines alone would also pass if nothing were drawn; the growth in
            // detail lines shows that the marks still arrived.
            EXPECT_GT(after.lines, before.lines);
        }
    }
}

} // namespace
