// The design scene's patches and panels on the reference main and spinnaker: panels cut
// into sorted parts, the spinnaker's mirrored twins, seam skirts, patch plies lifted
// ply by ply, mirrored spinnaker patches and covers, and the patch outlines.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/CrossCutSail.h"
#include "support/SceneFixture.h"
#include "support/SceneLookups.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "geometry/Point2f.h"
#include "geometry/Point3i.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CUVCover.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace designpanelstest {

using referencedesigns::SailKind;
using testsupport::CrossCutSail;

// AddPanelTriangles is made callable here so that the cutting can be tested on a plain strip with
// a known number of triangles, without a sail.
class PanelsScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using QV3DSceneManagerRireVavuru::AddPanelTriangles;
    using SceneLookups::SceneLookups;
};

using DesignPanelsTest = SceneFixture<PanelsScene>;

// Triangles of the entity's part, each drawn front and back.
int FaceCount(const QV3DModelEntity* e)
{
    return e->m_resource->m_model->SubMeshes()[static_cast<size_t>(e->m_subMesh)].faceCount / 2;
}

// A strip of k triangles over k / 2 + 2 pairs of nodes.
struct PanelsStrip {
    // Nodes come in pairs, the even index at z 0 and the odd one at z 1000. The list may be longer
    // than the triangles need: ten triangles use nodes 0 to 11 of 14.
    std::vector<Point3i> nodes;
    std::vector<Point3i> tris;
    explicit PanelsStrip(int k)
    {
        for (int i = 0; i < k / 2 + 2; ++i) {
            nodes.emplace_back(1000 * i, 0, 0);
            nodes.emplace_back(1000 * i, 0, 1000);
        }
        // Two triangles fill each square between neighbouring pairs: t = 2 gives base 2 and nodes
        // 2, 4, 3, and t = 3 gives nodes 3, 4, 5.
        for (int t = 0; t < k; ++t) {
            const int base = 2 * (t / 2);
            tris.push_back(t % 2 == 0 ? Point3i(base, base + 2, base + 1) : Point3i(base + 1, base + 2, base + 3));
        }
    }
};

TEST_F(DesignPanelsTest, PanelsAreCutIntoEvenPartsOfAboutATwentiethEach)
{
    struct Case {
        int triangles;
        bool chunked;
        std::vector<int> parts;
    };
    // Every part but the last has the same even size and the last takes the rest: 11 x 84 + 76 =
    // 1000. A single triangle still gets a part, while none at all gives no entity.
    for (const Case& c : {Case{10, true, {4, 4, 2}}, Case{100, true, {20, 20, 20, 20, 20}},
                          Case{1000, true, {84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 76}},
                          Case{1, true, {1}}, Case{3, true, {2, 1}}, Case{100, false, {100}}, Case{0, true, {}}}) {
        // The triangles are added directly and not through a rebuild, so the entities of the case
        // before have to be removed here or they would be counted again.
        scene.ClearRenderGroup({15, 100});
        scene.SetSubDividePanels(c.chunked);
        PanelsStrip strip(c.triangles);
        QV3DModelResource* resource = scene.CreateLocalResource(new Model3D, {15, 100});
        // The parts are sub-meshes of the one resource passed in. The material id 7 is handed on
        // as it is, not looked up in a table.
        scene.AddPanelTriangles(resource, {15, 100}, 7, strip.nodes.data(), static_cast<int>(strip.nodes.size()),
                                strip.tris.data(), c.triangles, nullptr);
        std::vector<int> parts;
        for (const QV3DModelEntity* e : scene.EntitiesOf({15, 100})) {
            parts.push_back(FaceCount(e));
            EXPECT_EQ(e->m_materialId, 7u);
            EXPECT_EQ(e->m_localPoints.size(), 5u) << "extreme points per part";
        }
        EXPECT_EQ(parts, c.parts) << c.triangles << (c.chunked ? " chunked" : " whole");
    }
}

TEST_F(DesignPanelsTest, PanelsOfTheCrossCutMainTakeTheirZonesMaterialIds)
{
    CrossCutSail main(SailKind::Main);
    // With the cutting off, a panel is exactly one entity, so the entities can be counted against
    // the panels.
    scene.SetSubDividePanels(false);
    CSailZoneContents& contents = main.root.GetZoneData();
    contents.SetNumMaterials(2);
    // Gives the first entry material 1. The table below holds index 0 only, so the first panel
    // finds no id there, while the others are material 0 and take 10.
    contents.SetMaterial(1, 0);
    std::vector<unsigned> table{10};
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsSailPanels(main.sail.get(), 100, table);
    const auto parts = scene.EntitiesOf({15, 100});
    ASSERT_EQ(static_cast<int>(parts.size()), main.root.GetTotalNumPanels());
    EXPECT_EQ(parts[0]->m_materialId, 0u) << "material 1 lies outside the table: the id stays as it was";
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_EQ(parts[i]->m_materialId, 10u);
    // The count is still one after two passes, so the second rebuild did not leave the model of
    // the first behind.
    EXPECT_EQ(scene.GetNumModelResources(), 1) << "one shared model per node";

    // The seam skirts in grey, one per panel that has any.
    scene.RebuildElementsSailPanelsSeamSkirt(main.sail.get(), 100, table);
    const auto skirts = scene.EntitiesOf({45, 100});
    ASSERT_FALSE(skirts.empty());
    // An upper limit only, since a panel without a skirt adds no entity.
    EXPECT_LE(static_cast<int>(skirts.size()), main.root.GetTotalNumPanels());
    for (const QV3DModelEntity* e : skirts)
        EXPECT_FLOAT_EQ(e->m_colour[1], 0.7f);
}

// The seams are one line entity; a pattern with a cut-out adds its lines as a second.
TEST_F(DesignPanelsTest, SeamsCarryTheKnockbackAndCutOutAsALineEntityOfTheirOwn)
{
    CrossCutSail main(SailKind::Main);
    scene.RebuildElementsSailSeams(main.sail.get(), 100);
    EXPECT_EQ(scene.LinesOf({19, 100}).size(), 1u);
    // The cut-out is set between the two rebuilds. A second rebuild that kept the old seams would
    // end with three entities instead of two.
    main.pattern.SetCutoutData(Point3i(50000, 30000, 20000));
    scene.RebuildElementsSailSeams(main.sail.get(), 100);
    EXPECT_EQ(scene.LinesOf({19, 100}).size(), 2u);
}

TEST_F(DesignPanelsTest, SpinnakerCrossPanelsSpanningLuffToLeechGetAMirroredTwin)
{
    CrossCutSail spinnaker(SailKind::Spinnaker);
    // Uncut panels let the mirrored twins show directly as twice the panel count.
    scene.SetSubDividePanels(false);
    std::vector<unsigned> table{10};
    scene.RebuildElementsSailPanels(spinnaker.sail.get(), 100, table);
    const auto parts = scene.EntitiesOf({15, 100});
    ASSERT_EQ(static_cast<int>(parts.size()), 2 * spinnaker.root.GetTotalNumPanels());
    // A panel and its twin follow each other in the list, so entities 0 and 1 belong together.
    EXPECT_EQ(FaceCount(parts[0]), FaceCount(parts[1])) << "the twin has the same triangles";
}

// Three stack plies of different sizes at the main's tack, shortest first, with a
// missing entry between the first two.
struct PanelsPatchedSail {
    CrossCutSail s;
    CSailPatch* patch = nullptr;
    // Keeps the order of creation, sizes 20, 40 and 30, so the tests can still tell which ply is
    // which after the patch's own list has been sorted.
    std::vector<CPatchLayer*> plies;
    PanelsPatchedSail(SailKind kind, PatchLocation::Type location) : s(kind, false)
    {
        int index = 0;
        patch = s.sail->GetPatch(location, 0, index);
        for (double size : {20.0, 40.0, 30.0}) {
            auto* ply = new CPatchLayer(s.sail.get(), patch, size, size, CPatchLayer::Stack, false, false);
            ply->UpdateOutline(false);
            plies.push_back(ply);
        }
        // Neither sorted nor free of gaps on purpose: drawing has to reorder the list and pass
        // over the null entry.
        patch->GetLayerList() = {plies[0], nullptr, plies[1], plies[2]};
    }
};

TEST_F(DesignPanelsTest, PliesLieLongestFirstFiveMillimetresApartAndNullsDoNotCount)
{
    PanelsPatchedSail patched(SailKind::Main, PatchLocation::Tack);
    std::vector<unsigned> table{10, 11, 12};
    scene.RebuildElementsSailPatches(patched.s.sail.get(), 100, table);
    // The rebuild sorts the patch's own list in place, to 40, 30, 20 and then the null, so the
    // list is read after it.
    const std::vector<CPatchLayer*>& sorted = patched.patch->GetLayerList();
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0], patched.plies[1]) << "the longest first";
    EXPECT_EQ(sorted[1], patched.plies[2]);
    EXPECT_EQ(sorted[2], patched.plies[0]);
    EXPECT_EQ(sorted[3], nullptr);
    const auto pieces = scene.EntitiesOf({20, 100});
    // The null entry keeps its slot in the list but produces no piece.
    ASSERT_EQ(pieces.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pieces[static_cast<size_t>(i)]->m_layer, i);
        // Each piece is the ply laid at 1000 + 500 i.
        Model3D alone;
        // Builds the same ply alone at its expected height, 1000, 1500 or 2000, to serve as the
        // reference for the piece in the shared model.
        sorted[static_cast<size_t>(i)]->GetStackGeometry3D(alone, static_cast<float>(1000 + 500 * i),
                                                           GetGlobalSettings()->GetDrawWindwardPatches(), false, 0);
        const QV3DModelEntity* e = pieces[static_cast<size_t>(i)];
        const Model3D& shared = *e->m_resource->m_model;
        // All pieces lie in one model, so the piece's faces start at firstFace and their vertex
        // indices differ from those of the ply built alone. Positions are compared for that
        // reason, not indices.
        const ModelSubMesh& range = shared.SubMeshes()[static_cast<size_t>(e->m_subMesh)];
        ASSERT_EQ(range.faceCount, static_cast<int>(alone.Faces().size()));
        const Point3f a = shared.Vertices()[shared.Faces()[range.firstFace].a].position;
        const Point3f b = alone.Vertices()[alone.Faces()[0].a].position;
        EXPECT_NEAR(a.y, b.y, 1e-3) << "ply " << i;
    }

    scene.RebuildElementsSailPatchOutlines(patched.s.sail.get(), 100, table);
    EXPECT_EQ(scene.LinesOf({21, 100}).size(), 1u) << "the plies' outlines; no band, pocket or eyelet";
}

TEST_F(DesignPanelsTest, SpinnakerTackPatchesAreDrawnOnBothHalvesAndClewPatchesNot)
{
    std::vector<unsigned> table{10};
    // The clew comes first, while the nodes are still empty, so nothing left from the tack patches
    // can be mistaken for its output.
    PanelsPatchedSail clew(SailKind::Spinnaker, PatchLocation::Clew);
    scene.RebuildElementsSailPatches(clew.s.sail.get(), 100, table);
    EXPECT_TRUE(scene.EntitiesOf({20, 100}).empty());
    scene.RebuildElementsSailPatchOutlines(clew.s.sail.get(), 100, table);
    EXPECT_TRUE(scene.LinesOf({21, 100}).empty());

    PanelsPatchedSail tack(SailKind::Spinnaker, PatchLocation::Tack);
    scene.RebuildElementsSailPatches(tack.s.sail.get(), 100, table);
    EXPECT_EQ(scene.EntitiesOf({20, 100}).size(), 6u) << "three plies, each mirrored";
    scene.RebuildElementsSailPatchOutlines(tack.s.sail.get(), 100, table);
    const auto outlines = scene.LinesOf({21, 100});
    ASSERT_EQ(outlines.size(), 1u);
    const auto& data = outlines[0]->m_lines->GetData();
    ASSERT_EQ(data.size() % 2, 0u);
    // The outline's vertices are followed by their mirror images in the same order, so vertex i
    // has its twin at half + i.
    const size_t half = data.size() / 2;
    const Point3i origin = tack.s.sail->GetOrigin(MAST_MAX_BEND);
    // Mirroring about the middle between origin and clew turns x into sum - x: with the origin at
    // 0 and the clew at 8000, 1000 becomes 7000.
    const double sum = static_cast<double>(origin.x) + tack.s.sail->GetClew().x;
    EXPECT_NEAR(data[half].x, sum - data[0].x, 1.0) << "the mirror of the first point";
    EXPECT_FLOAT_EQ(outlines[0]->m_style.depthBias, -0.0008f);
}

TEST_F(DesignPanelsTest, CoverPanelsLieOnThePatchNodeInTheirMaterials)
{
    CrossCutSail main(SailKind::Main);
    CUVCover* cover = main.AddCover(20, 30);
    cover->GetCuts().push_back(CUVCover::CutLine{50.0, 50.0, EdgeEnum::Foot, 5});
    // One material for a cover that may have several panels. The rebuild extends the list to the
    // panel count with zeros, so the first panel takes table entry 1, which is 11, and the second
    // entry 0, which is 10.
    cover->GetMaterials() = {1};
    std::vector<unsigned> table{10, 11};
    scene.RebuildElementsSailPatches(main.sail.get(), 100, table);
    // The rebuild has to develop the cover before its panels can be compared with the pieces
    // drawn.
    ASSERT_TRUE(cover->GetDeveloped());
    const auto pieces = scene.EntitiesOf({20, 100});
    ASSERT_EQ(pieces.size(), cover->GetPanels().size());
    EXPECT_EQ(pieces[0]->m_materialId, 11u);
    // Guards the index, as the number of panels follows from the development and is not fixed by
    // the test.
    if (pieces.size() > 1) {
        EXPECT_EQ(pieces[1]->m_materialId, 10u) << "the grown entry is material 0";
    }
    EXPECT_EQ(cover->GetMaterials().size(), static_cast<size_t>(cover->GetPanelCount()));
    // Cover pieces carry layer -1, which keeps them apart from the plies, numbered from 0.
    for (const QV3DModelEntity* e : pieces)
        EXPECT_EQ(e->m_layer, -1);
}

} // namespace designpanelstest
