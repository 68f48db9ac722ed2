// The parasail opening's reinforcement plies on the reference spinnaker: cut from the
// vertical panels above, below and beside the opening along its curves, mirrored onto
// their partners, rebuilt by every development and written in the opening's material.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;

// The reference spinnaker in three bands (0-0.3, the opening 0.3-0.7, 0.7 to the head),
// each band one vertical leaf with upright seams at the given percentages.
struct OpeningPattern : zonebands::PatternedSail {
    CCorvinParasailDetail& detail;

    OpeningPattern(std::vector<double> below, std::vector<double> opening, std::vector<double> above)
        : PatternedSail(SailKind::Spinnaker, {0.0, 0.3, 0.7, 1.0}), detail(sail->GetCorvinData())
    {
        sail->SetCorvinFeaturesEnabled(true);
        detail.SetEnabled(true);
        detail.SetOpeningZone(1);
        detail.SetNumLeechPanels(2);
        const std::vector<double>* seams[] = {&below, &opening, &above};
        for (int i = 0; i < 3; ++i) {
            // The zones beside the opening hold their seams in a leaf, as the opening's
            // allowances ask; the opening holds its own, where its side curves are laid.
            Zone(i).SetZoneNum(i);
            CSailZone* holder = &Zone(i);
            if (i != 1) {
                holder = zonebands::Band(0.0, 1.0);
                Zone(i).AddZone(holder);
            }
            CSailZoneContents& c = holder->GetZoneData();
            c.SetStyle(PanelEnums::ZONE_VERTICAL);
            for (double pct : *seams[i])
                c.AddCut(CSailRadialCut(pct, pct, 0.0, 0.0));
        }
    }
    void Develop() { pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false); }
    std::vector<Panel2d*> Panels(int band)
    {
        std::vector<Panel2d*> panels;
        int counter = band;
        Zone(band).GetAllPanels(panels, counter);
        return panels;
    }
};

std::vector<std::string> PlyLabels(const std::vector<Panel2d*>& panels)
{
    std::vector<std::string> labels;
    for (Panel2d* p : panels)
        labels.emplace_back(p->GetPanelLabel().GetString());
    return labels;
}

UVPanel2d& Ply(Panel2d* p) { return *static_cast<UVPanel2d*>(p); }

double PlyLength(UVPanel2d& ply, int slot)
{
    int n = 0;
    Point2d* line = ply.GetCut(slot, n);
    double length = 0.0;
    for (int i = 1; i < n; ++i)
        length += (line[i] - line[i - 1]).norm();
    return length;
}

// The settings' mirror flag for one test, put back afterwards.
struct FlipSetting {
    GlobalSettings* settings = GetGlobalSettings();
    const bool kept = settings->GetFlipped();
    explicit FlipSetting(bool on) { settings->SetFlipped(on); }
    ~FlipSetting() { settings->SetFlipped(kept); }
};

const std::vector<double> kQuarters{25.0, 50.0, 75.0};
const std::vector<double> kThirds{33.0, 66.0};

} // namespace

// Above the opening each of the first half's panels gets a ply and its partner in the
// second half a mirrored copy; below it the last pair is seamed differently, so the
// partner is cut from itself; beside it the panel left of the middle and a mirror for
// the last panel. Every piece reaches the opening's curve, its depth from the opening.
TEST(CSailCuttingPatternCorvinTest, PliesAboveBelowAndBesideTheOpeningWithTheirPartners)
{
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "panels mirrored" : "panels as laid");
        FlipSetting setting(flip);
        OpeningPattern s(kQuarters, kQuarters, kQuarters);
        s.Develop();
        const std::vector<Panel2d*> below = s.Panels(0);
        ASSERT_EQ(below.size(), 4u);
        ASSERT_FALSE(static_cast<RadialPanel2d*>(below[1])->GetHasSameSeamArrangement(
            static_cast<RadialPanel2d*>(below[3])));
        const std::vector<Panel2d*> above = s.Panels(2);
        ASSERT_TRUE(static_cast<RadialPanel2d*>(above[1])->GetHasSameSeamArrangement(
            static_cast<RadialPanel2d*>(above[3])));

        const std::vector<Panel2d*> plies = s.pattern.GetCorvinPatches();
        ASSERT_EQ(PlyLabels(plies), (std::vector<std::string>{"31-1", "31-3", "31-2", "31-4", "11-1", "11-3", "11-2",
                                                           "11-4", "2-2", "2-4"}));
        // Each mirror lies the other way from the ply it copies, whichever way the
        // settings lay panels; the partner cut from itself is not mirrored.
        for (const size_t mirror : {1u, 3u, 5u, 9u})
            EXPECT_NE(Ply(plies[mirror]).GetFlipped(), Ply(plies[mirror - 1]).GetFlipped()) << mirror;
        EXPECT_EQ(Ply(plies[7]).GetFlipped(), Ply(plies[6]).GetFlipped());
        for (Panel2d* p : plies)
            EXPECT_TRUE(Ply(p).GetPlyPanel());
        // The sides that run from the opening to the curve, in the plies cut (not
        // mirrored): the left and right above and below, the bottom and top beside.
        struct Reach {
            size_t ply;
            int first, second;
        };
        for (const Reach r : {Reach{0, RadialPanel2d::LEFT, RadialPanel2d::RIGHT},
                              Reach{2, RadialPanel2d::LEFT, RadialPanel2d::RIGHT},
                              Reach{4, RadialPanel2d::LEFT, RadialPanel2d::RIGHT},
                              Reach{7, RadialPanel2d::LEFT, RadialPanel2d::RIGHT},
                              Reach{8, RadialPanel2d::BOTTOM, RadialPanel2d::TOP}}) {
            for (const int slot : {r.first, r.second}) {
                EXPECT_GT(PlyLength(Ply(plies[r.ply]), slot), 20000.0) << r.ply << " " << slot;
                EXPECT_LT(PlyLength(Ply(plies[r.ply]), slot), 40000.0) << r.ply << " " << slot;
            }
        }
    }
}

// The pairs and the side step need their halves: an odd count's last panel above the
// opening is left alone, and an opening of an odd count gets no side ply.
TEST(CSailCuttingPatternCorvinTest, AnOddCountLeavesItsLastPanelAlone)
{
    struct Case {
        std::vector<double> below, opening, above;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {kQuarters, kQuarters, kThirds, {"31-1", "31-2", "11-1", "11-3", "11-2", "11-4", "2-2", "2-4"}},
        {kQuarters, kThirds, kQuarters, {"31-1", "31-3", "31-2", "31-4", "11-1", "11-3", "11-2", "11-4"}},
    };
    for (const Case& c : cases) {
        OpeningPattern s(c.below, c.opening, c.above);
        s.Develop();
        EXPECT_EQ(PlyLabels(s.pattern.GetCorvinPatches()), c.labels);
    }
}

// Every development starts the list afresh: nothing once the opening is off.
TEST(CSailCuttingPatternCorvinTest, EachDevelopmentRebuildsTheListWhole)
{
    OpeningPattern s(kQuarters, kQuarters, kQuarters);
    s.Develop();
    ASSERT_EQ(s.pattern.GetCorvinPatches().size(), 10u);
    s.Develop();
    EXPECT_EQ(s.pattern.GetCorvinPatches().size(), 10u);
    s.detail.SetEnabled(false);
    s.Develop();
    EXPECT_TRUE(s.pattern.GetCorvinPatches().empty());
}

// Each ply is written where the zone panel of its label was written, moved by the
// caller's offset: all of them for material -1 or the opening's own, none for another
// material or while the opening is off.
TEST(CSailCuttingPatternCorvinTest, PliesAreWrittenWhereTheirZonePanelsWereWritten)
{
    OpeningPattern s(kQuarters, kQuarters, kQuarters);
    s.Develop();
    testsupport::RecordingPanelWriter zones;
    int counter = 1;
    s.root.WritePanels(zones, 0, Point2d(0.0, 0.0), counter);
    std::map<std::string, Point2d> placed;
    for (const int band : {0, 1, 2})
        for (Panel2d* p : s.Panels(band))
            placed[p->GetPanelLabel().GetString()] = p->GetFileOffset();
    const std::vector<std::string> labels = PlyLabels(s.pattern.GetCorvinPatches());
    ASSERT_EQ(labels.size(), 10u);
    const Point2d offset(1000.0, 2000.0);
    struct Case {
        int material;
        bool enabled, writes;
    };
    const int own = s.detail.GetMaterial();
    for (const Case c : {Case{-1, true, true}, Case{own, true, true}, Case{own + 1, true, false},
                         Case{-1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "material " << c.material << " enabled " << c.enabled);
        s.detail.SetEnabled(c.enabled);
        testsupport::RecordingPanelWriter writer;
        s.pattern.WriteCorvinPatches(writer, offset, c.material);
        if (!c.writes) {
            EXPECT_TRUE(writer.calls.empty());
            continue;
        }
        const auto patterns = writer.Of("StartPattern");
        ASSERT_EQ(patterns.size(), labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(patterns[i].text, "Panel " + labels[i]);
            ASSERT_EQ(placed.count(labels[i]), 1u) << labels[i];
            EXPECT_EQ(patterns[i].origin.x, placed[labels[i]].x + offset.x) << labels[i];
            EXPECT_EQ(patterns[i].origin.y, placed[labels[i]].y + offset.y) << labels[i];
        }
    }
}
