// A caller's whole road through a cutting pattern on the reference main: a zone tree
// split by hand, with seams generated and inserted, materials and alignments set, stored,
// read into a fresh pattern on the same sail with every zone's edges, and its layout
// script replayed onto a fresh tree.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::Load;
using testsupport::Store;

// Everything a zone tree shows its caller, depth-first: the shape, each zone's cuts and
// records, its leaf layout and (with edges) its four edges on the sail.
struct ZoneView {
    int subZones = 0;
    std::vector<double> cuts;
    bool split = false;
    bool horizontal = false;
    int splitCount = 0;
    bool seamLayout = false;
    size_t seamEdits = 0;
    int style = 0;
    std::vector<double> seams;
    std::vector<int> materials;
    std::vector<int> alignments;
    std::vector<std::vector<Point3i>> edges;

    bool operator==(const ZoneView&) const = default;
};

std::vector<double> RoadEnds(const CSailCut& c) { return {c.GetTop(), c.GetBottom(), c.GetLeft(), c.GetRight()}; }

void Walk(CSailZone& zone, bool withEdges, std::vector<ZoneView>& out)
{
    ZoneView v;
    v.subZones = zone.GetZoneCount();
    v.cuts = RoadEnds(zone.GetBottomCut());
    for (double e : RoadEnds(zone.GetTopCut()))
        v.cuts.push_back(e);
    v.split = zone.GetZoneCutRecord().isSplit;
    v.horizontal = zone.GetZoneCutRecord().isHorizontal;
    v.splitCount = zone.GetZoneCutRecord().splitCount;
    v.seamLayout = zone.GetSeamScriptData().isValid;
    v.seamEdits = zone.GetSeamScriptData().GetCommands().size();
    CSailZoneContents& c = zone.GetZoneData();
    v.style = c.GetStyle();
    for (int i = 0; i < c.GetNumCuts(); ++i) {
        // The base ends: a radial seam's copy of its ends is the development's.
        const std::vector<double> e = RoadEnds(static_cast<const CSailCut&>(*c.GetCut(i)));
        v.seams.insert(v.seams.end(), e.begin(), e.end());
    }
    v.materials = c.GetMaterials();
    v.alignments = c.GetAlignments();
    if (withEdges) {
        using Get = Point3i* (CSailZone::*)(int&);
        for (const Get get : {Get(&CSailZone::GetBottomEdge), Get(&CSailZone::GetTopEdge),
                              Get(&CSailZone::GetLeftEdge), Get(&CSailZone::GetRightEdge)})
            v.edges.push_back(zonebands::Edge(get, zone));
    }
    out.push_back(v);
    for (CSailZone* sub : zone.GetZoneList())
        Walk(*sub, withEdges, out);
}

std::vector<ZoneView> View(CSailCuttingPattern& pattern, bool withEdges)
{
    std::vector<ZoneView> out;
    Walk(pattern.GetRootZone(), withEdges, out);
    return out;
}

// The reference main with a pattern built as an editor would: three bands; the lowest
// fanned from its aft corner in three panels with one seam inserted after the first; the middle one in
// two columns, the aft column with seams inserted by hand around one it was given; the
// top band with a cross seam and one inserted below it. Materials and alignments set on
// every seamed leaf.
struct EditedMain : zonebands::PatternedSail {
    EditedMain() : PatternedSail(SailKind::Main)
    {
        root.SplitHorizontalCount(3, 0.3, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);

        CSailZone& fan = *root.GetSubZone(0);
        CSailZoneContents& f = fan.GetZoneData();
        f.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        f.AddRadialPanelsAft(&fan, 3, 0.0, PanelEnums::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                             PanelEnums::MATERIAL_ALIGNMENT_1);
        f.InsertCut(&fan, 0, true);
        f.SetMaterial(2, 0);
        f.SetMaterial(3, 3);

        CSailZone& band = *root.GetSubZone(1);
        band.SplitVerticalCount(2, 0.4, PanelEnums::CUT_90_TO_LEECH, 0.0);
        CSailZone& column = *band.GetSubZone(1);
        CSailZoneContents& v = column.GetZoneData();
        v.AddCut(CSailRadialCut(50.0, 50.0, 0.0, 0.0));
        v.InsertCut(&column, 0, true);
        v.InsertCut(&column, 0, false);
        v.SetMaterial(1, 0);
        v.SetMaterial(3, 2);
        v.SetAlignment(2, 1);

        CSailZone& top = *root.GetSubZone(2);
        CSailZoneContents& t = top.GetZoneData();
        t.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        t.AddCrossCut(40.0, 45.0);
        t.InsertCut(&top, 0, false);
        t.SetMaterial(1, 2);
        t.SetAlignment(1, 0);
    }
    // Stops the sail pointing at this pattern once another takes it over.
    ~EditedMain() { sail->SetCuttingPattern(nullptr); }
};

TEST(CuttingPatternRoadTest, AStoredPatternComesBackWholeWithEveryZonesEdges)
{
    EditedMain m;
    const std::vector<ZoneView> built = View(m.pattern, true);
    // The caller's edits all took: 1 + 3 + 2 zones, seams and materials where set.
    ASSERT_EQ(built.size(), 6u);
    const ZoneView& fan = built[1];
    EXPECT_TRUE(fan.seamLayout);
    EXPECT_EQ(fan.seamEdits, 1u);
    EXPECT_EQ(fan.seams.size(), 3u * 4u);
    EXPECT_EQ(fan.materials, (std::vector<int>{2, 0, 0, 3}));
    const ZoneView& column = built[4];
    EXPECT_EQ(column.seams, (std::vector<double>{25, 25, 0, 0, 50, 50, 0, 0, 75, 75, 0, 0}));
    EXPECT_EQ(column.materials, (std::vector<int>{1, 0, 3, 0}));
    EXPECT_EQ(column.alignments, (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(built[5].seams, (std::vector<double>{0, 0, 20, 22.5, 0, 0, 40, 45}));
    for (const ZoneView& z : built)
        for (const std::vector<Point3i>& e : z.edges)
            EXPECT_GE(e.size(), 2u);

    const std::vector<BYTE> bytes = Store(m.pattern);
    CSailCuttingPattern loaded;
    Load(loaded, bytes);
    // A design reads its pattern first and then hands it the sail.
    m.sail->SetCuttingPattern(&loaded);
    loaded.SetSail(m.sail.get());
    EXPECT_EQ(loaded.GetImportVersion(), 15);
    EXPECT_EQ(View(loaded, true), built);
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(CuttingPatternRoadTest, ALoadedScriptReplaysTheSplitsAndTheInsertedSeams)
{
    EditedMain m;
    const std::vector<ZoneView> built = View(m.pattern, false);
    const std::vector<BYTE> bytes = Store(m.pattern);

    // Seams only: every zone stays; the fan is generated again with its inserted seam,
    // its panels back to the generator's cloth; hand-made seams stay as they are.
    {
        CSailCuttingPattern loaded;
        Load(loaded, bytes);
        m.sail->SetCuttingPattern(&loaded);
        loaded.SetSail(m.sail.get());
        CSailZone* column = loaded.GetRootZone().GetSubZone(1)->GetSubZone(1);
        loaded.ExecuteSavedLayoutScript(true, false);
        EXPECT_EQ(loaded.GetRootZone().GetSubZone(1)->GetSubZone(1), column);
        std::vector<ZoneView> replayed = View(loaded, false);
        ASSERT_EQ(replayed.size(), built.size());
        EXPECT_EQ(replayed[1].seams, built[1].seams);
        EXPECT_EQ(replayed[1].seamEdits, 1u);
        EXPECT_EQ(replayed[1].alignments, std::vector<int>(4, 1));
        replayed[1].materials = built[1].materials;
        replayed[1].alignments = built[1].alignments;
        EXPECT_EQ(replayed, built);
        m.sail->SetCuttingPattern(nullptr);
    }

    // Zones and seams: a fresh tree from the recorded splits. The hand-made seams come
    // over from the zones replaced with their cloth; the fan's record is taken without its
    // seam edits (a record's assignment leaves them), so it is generated again without the
    // inserted seam.
    CSailCuttingPattern loaded;
    Load(loaded, bytes);
    m.sail->SetCuttingPattern(&loaded);
    loaded.SetSail(m.sail.get());
    const CSailZone* oldBand = loaded.GetRootZone().GetSubZone(1);
    loaded.ExecuteSavedLayoutScript(true, true);
    ASSERT_NE(loaded.GetRootZone().GetSubZone(1), oldBand);
    std::vector<ZoneView> replayed = View(loaded, true);
    ASSERT_EQ(replayed.size(), built.size());
    for (size_t i = 0; i < replayed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].cuts, built[i].cuts);
        EXPECT_EQ(replayed[i].subZones, built[i].subZones);
        EXPECT_EQ(replayed[i].split, built[i].split);
        for (const std::vector<Point3i>& e : replayed[i].edges)
            EXPECT_GE(e.size(), 2u);
        if (i == 1)
            continue;
        EXPECT_EQ(replayed[i].seams, built[i].seams);
        EXPECT_EQ(replayed[i].materials, built[i].materials);
        EXPECT_EQ(replayed[i].alignments, built[i].alignments);
    }
    EXPECT_EQ(replayed[1].seams.size(), 2u * 4u);
    EXPECT_EQ(replayed[1].seamEdits, 0u);
}

} // namespace
