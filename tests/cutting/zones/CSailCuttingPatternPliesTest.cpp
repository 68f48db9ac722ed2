// The plies cut out of the sail's developed panels as the pattern develops: the cross
// path for an all cross-cut sail, the radial path as soon as one panel is not, the
// pieces' materials, and a spinnaker's patches mirrored onto their partners.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "rig/ActiveMast.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A reference sail with its pattern and ply layers added to its corner patches.
struct PlySail : zonebands::PatternedSail {
    explicit PlySail(SailKind kind, std::vector<double> bands = {},
                     std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, std::move(bands), type)
    {
        pattern.SetNumMaterials(10);
    }
    CSailPatch* Patch(PatchLocation::Type location)
    {
        int index = 0;
        return sail->GetPatch(location, 0, index);
    }
    CPatchLayer* AddPly(PatchLocation::Type location, double size = 30.0)
    {
        CSailPatch* patch = Patch(location);
        auto* layer = new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Ply, true, false);
        patch->GetLayerList().push_back(layer);
        return layer;
    }
    // Cross seams evenly up the zone (luff to leech), panel i of material first + i.
    static void CrossCut(CSailZone& zone, int seams, int first)
    {
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (int i = 1; i <= seams; ++i) {
            const double at = 100.0 * i / (seams + 1);
            c.AddCut(CSailRadialCut(0, Point2d(0.0, at), Point2d(0.0, at)));
        }
        for (int i = 0; i <= seams; ++i)
            c.SetMaterial(first + i, i);
    }
    // Vertical seams at 30 and 70 percent, the three panels of materials first on.
    static void Vertical(CSailZone& zone, int first)
    {
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
        c.AddCut(CSailRadialCut(70.0, 70.0, 0.0, 0.0));
        for (int i = 0; i < 3; ++i)
            c.SetMaterial(first + i, i);
    }
    void Develop() { pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false); }
};

std::vector<int> Materials(CPatchLayer& layer, size_t count)
{
    std::vector<int> materials;
    for (size_t i = 0; i < count; ++i)
        materials.push_back(layer.GetMaterial(static_cast<int>(i)));
    return materials;
}

} // namespace

namespace {

// A spinnaker's clew patch becomes the mirror of its tack patch at the clew; a throat
// patch without a peak partner is passed over and no patch is made for it.
TEST(CSailCuttingPatternPliesTest, SpinnakerClewMirrorsTheTackAndAMissingPartnerIsSkipped)
{
    PlySail s(SailKind::Spinnaker);
    PlySail::CrossCut(s.root, 6, 0);
    s.AddPly(PatchLocation::Tack, 30.0);
    s.AddPly(PatchLocation::Tack, 20.0);
    s.Patch(PatchLocation::Tack)->SetActive(false);
    auto* throat = new CSailPatch(s.sail.get(), PatchLocation::Throat);
    s.sail->GetPatchList().push_back(throat);
    throat->GetLayerList().push_back(
        new CPatchLayer(s.sail.get(), throat, 20.0, 20.0, CPatchLayer::Ply, true, false));
    const size_t patches = s.sail->GetPatchList().size();
    s.Develop();

    EXPECT_EQ(s.sail->GetPatchList().size(), patches);
    CSailPatch* tack = s.Patch(PatchLocation::Tack);
    CSailPatch* clew = s.Patch(PatchLocation::Clew);
    EXPECT_EQ(clew->GetLocation(), PatchLocation::Clew);
    EXPECT_FALSE(clew->IsActive());
    ASSERT_EQ(clew->GetNumLayers(), 2);
    const int x0 = static_cast<int>(s.sail->GetOrigin(MAST_MAX_BEND).x / 2.0 + s.sail->GetClew().x / 2.0);
    for (int i = 0; i < 2; ++i) {
        CPatchLayer* mirror = clew->GetLayer(i);
        EXPECT_TRUE(mirror->GetMirrored());
        EXPECT_EQ(mirror->GetParent(), clew);
        EXPECT_EQ(mirror->GetLength(), tack->GetLayer(i)->GetLength());
        int n = 0;
        int m = 0;
        Point2d* image = mirror->GetCurvePoints(n);
        Point2d* from = tack->GetLayer(i)->GetCurvePoints(m);
        ASSERT_EQ(n, m);
        ASSERT_GT(n, 0);
        EXPECT_DOUBLE_EQ(image[0].x, 2.0 * x0 - from[0].x);
    }

    // Off a spinnaker nothing is mirrored.
    PlySail main(SailKind::Main);
    main.AddPly(PatchLocation::Tack);
    main.pattern.EnforcePatchSymmetry();
    EXPECT_EQ(main.Patch(PatchLocation::Clew)->GetNumLayers(), 0);
}

bool InRange(const std::vector<int>& materials, int low, int high)
{
    return std::all_of(materials.begin(), materials.end(), [&](int m) { return m >= low && m <= high; });
}

// On an all cross-cut sail the head ply is cut from the cross panels under it; with a
// band of vertical (radial) panels below, every ply takes the radial path, where only
// the zones at the ply's own corner give pieces: none at the head, the vertical band's
// at the tack.
TEST(CSailCuttingPatternPliesTest, OneRadialPanelSendsEveryPlyDownTheRadialPath)
{
    PlySail cross(SailKind::Main);
    PlySail::CrossCut(cross.root, 5, 0);
    CPatchLayer* head = cross.AddPly(PatchLocation::Head);
    cross.Develop();
    const std::vector<RadialPanel2d*> pieces = head->GetPlyPanels();
    EXPECT_FALSE(pieces.empty());
    EXPECT_TRUE(InRange(Materials(*head, pieces.size()), 0, 5));
    std::vector<Panel2d*> developed;
    std::vector<int> numbers;
    cross.root.GetAllPanels(developed, numbers);
    for (RadialPanel2d* piece : pieces)
        EXPECT_EQ(std::find(developed.begin(), developed.end(), piece), developed.end());

    PlySail mixed(SailKind::Main, {0.0, 0.5, 1.0});
    PlySail::Vertical(mixed.Zone(0), 0);
    PlySail::CrossCut(mixed.Zone(1), 3, 3);
    CPatchLayer* mixedHead = mixed.AddPly(PatchLocation::Head);
    CPatchLayer* mixedTack = mixed.AddPly(PatchLocation::Tack);
    mixed.Develop();
    EXPECT_TRUE(mixedHead->GetPlyPanels().empty());
    const std::vector<RadialPanel2d*> tackPieces = mixedTack->GetPlyPanels();
    EXPECT_FALSE(tackPieces.empty());
    EXPECT_TRUE(InRange(Materials(*mixedTack, tackPieces.size()), 0, 2));
    for (RadialPanel2d* piece : tackPieces)
        EXPECT_TRUE(piece->GetValidPly());
}

// Each piece list keeps its own materials: a list out of step with the panels leaves
// the layer's own material on every radial piece and no cross piece at all, and a
// drawing build afterwards leaves the cutting pieces' materials as they were.
TEST(CSailCuttingPatternPliesTest, CuttingAndDrawingPiecesKeepTheirOwnMaterials)
{
    PlySail s(SailKind::Main, {0.0, 0.5, 1.0});
    PlySail::Vertical(s.Zone(0), 4);
    PlySail::CrossCut(s.Zone(1), 2, 0);
    CPatchLayer* tack = s.AddPly(PatchLocation::Tack);
    tack->SetMaterialAll(static_cast<CPatchLayer::patch_material>(7));
    s.Develop();

    std::vector<RadialPanel2d*> radials;
    std::vector<int> materials;
    s.root.GetSecondPlyRadials(tack, PatchLocation::Tack, radials, materials);
    ASSERT_EQ(radials.size(), 3u);
    std::vector<int> short1{1};
    tack->SetSecondPlyRadials(radials, short1);
    const size_t cut = tack->GetPlyPanels().size();
    ASSERT_GT(cut, 0u);
    EXPECT_EQ(Materials(*tack, cut), std::vector<int>(cut, 7));
    tack->SetSecondPlyRadials(radials, materials);
    const std::vector<int> cutMaterials = Materials(*tack, cut);
    EXPECT_TRUE(InRange(cutMaterials, 4, 6));
    EXPECT_EQ(tack->GetMaterial(static_cast<int>(cut)), 7);

    std::vector<Panel2d*> drawingSet;
    s.root.GetAllPanelsDrawing(&s.pattern, s.sail.get(), drawingSet);
    std::vector<RadialPanel2d*> drawing;
    std::vector<int> drawingMaterials;
    s.root.GetSecondPlyDrawing(tack, PatchLocation::Tack, drawing, drawingMaterials);
    ASSERT_EQ(drawing.size(), 3u);
    std::vector<int> others(drawing.size(), 9);
    tack->SetSecondPlyDrawingRadial(drawing, others);
    const size_t drawn = tack->GetPlyPanelsDrawing().size();
    EXPECT_GT(drawn, 0u);
    for (size_t i = 0; i < drawn; ++i)
        EXPECT_EQ(tack->GetPlyDrawingMaterial(static_cast<int>(i)), 9) << i;
    EXPECT_EQ(tack->GetPlyDrawingMaterial(static_cast<int>(drawn)), 7);
    EXPECT_EQ(tack->GetPlyPanels().size(), cut);
    EXPECT_EQ(Materials(*tack, cut), cutMaterials);

    std::vector<Panel2d*> all;
    std::vector<int> allMaterials;
    s.root.GetAllPanels(all, allMaterials);
    std::vector<CrossPanel2d*> crosses;
    for (Panel2d* panel : all)
        if (panel->GetType() == Panel2d::cross)
            crosses.push_back(static_cast<CrossPanel2d*>(panel));
    ASSERT_FALSE(crosses.empty());
    tack->SetSecondPlyCrossPanels(crosses, std::vector<int>(crosses.size() + 1, 0));
    EXPECT_TRUE(tack->GetPlyPanels().empty());
}

// The clew's pieces are the tack's mirrored, each marked the mirrored half with its
// mirror state turned over; patches of different ply counts are not paired.
TEST(CSailCuttingPatternPliesTest, ClewPiecesMirrorTheTacksWhenThePliesPair)
{
    PlySail s(SailKind::Spinnaker);
    PlySail::CrossCut(s.root, 6, 0);
    CPatchLayer* tack = s.AddPly(PatchLocation::Tack);
    s.Develop();
    CSailPatch* clew = s.Patch(PatchLocation::Clew);
    ASSERT_EQ(clew->GetNumLayers(), 1);
    CPatchLayer* mirror = clew->GetLayer(0);
    const std::vector<RadialPanel2d*> from = tack->GetPlyPanels();
    const std::vector<RadialPanel2d*> mirrored = mirror->GetPlyPanels();
    ASSERT_FALSE(from.empty());
    ASSERT_EQ(mirrored.size(), from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        EXPECT_TRUE(mirrored[i]->GetSpinFlip());
        EXPECT_NE(mirrored[i]->GetFlipped(), from[i]->GetFlipped());
        EXPECT_EQ(mirror->GetMaterial(static_cast<int>(i)), tack->GetMaterial(static_cast<int>(i)));
    }

    s.Patch(PatchLocation::Tack)->GetLayerList().push_back(
        new CPatchLayer(s.sail.get(), s.Patch(PatchLocation::Tack), 10.0, 10.0, CPatchLayer::Ply, true, false));
    clew->SymmetricReplacePatchPanels(s.Patch(PatchLocation::Tack));
    EXPECT_EQ(mirror->GetPlyPanels(), mirrored);
}

// A spinnaker's clew ply is left to its tack partner: without a tack patch it gets no
// pieces, where a main's clew ply is cut from the panels at its clew.
TEST(CSailCuttingPatternPliesTest, SpinnakerClewPlyIsLeftToItsPartner)
{
    struct Row {
        SailKind kind;
        bool cut;
    };
    for (const Row row : {Row{SailKind::Spinnaker, false}, Row{SailKind::Main, true}}) {
        PlySail s(row.kind);
        PlySail::CrossCut(s.root, 6, 0);
        std::vector<CSailPatch*>& list = s.sail->GetPatchList();
        const auto tack = std::find_if(list.begin(), list.end(),
                                       [](CSailPatch* p) { return p->GetLocation() == PatchLocation::Tack; });
        ASSERT_NE(tack, list.end());
        delete *tack;
        list.erase(tack);
        CPatchLayer* clew = s.AddPly(PatchLocation::Clew);
        s.Develop();
        EXPECT_EQ(!clew->GetPlyPanels().empty(), row.cut) << static_cast<int>(row.kind);
    }
}

// The 3D view's pieces: cover plies cut from the cross panels of an all cross-cut sail,
// radial copies carrying the ply's outline otherwise.
TEST(CSailCuttingPatternPliesTest, DrawingPiecesAreCoverPliesOnlyOnAnAllCrossSail)
{
    PlySail cross(SailKind::Main);
    PlySail::CrossCut(cross.root, 5, 0);
    CPatchLayer* crossTack = cross.AddPly(PatchLocation::Tack);
    cross.pattern.DevelopPlyPatchesDrawing();
    const std::vector<RadialPanel2d*> covers = crossTack->GetPlyPanelsDrawing();
    EXPECT_FALSE(covers.empty());
    for (RadialPanel2d* piece : covers) {
        EXPECT_NE(dynamic_cast<UVPanel2d*>(piece), nullptr);
        EXPECT_TRUE(piece->GetPly3dDone());
    }

    PlySail mixed(SailKind::Main, {0.0, 0.5, 1.0});
    PlySail::Vertical(mixed.Zone(0), 0);
    PlySail::CrossCut(mixed.Zone(1), 3, 3);
    CPatchLayer* mixedTack = mixed.AddPly(PatchLocation::Tack);
    mixed.pattern.DevelopPlyPatchesDrawing();
    const std::vector<RadialPanel2d*> radials = mixedTack->GetPlyPanelsDrawing();
    EXPECT_FALSE(radials.empty());
    for (RadialPanel2d* piece : radials) {
        EXPECT_EQ(dynamic_cast<UVPanel2d*>(piece), nullptr);
        EXPECT_TRUE(piece->GetPly3dDone());
    }
    EXPECT_TRUE(InRange(Materials(*mixedTack, radials.size()), 0, 2));
}

} // namespace
