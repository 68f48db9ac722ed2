// The design scene's detail patches on the reference main: slide, batten end,
// retrieval, spreader and stanchion patches and the lens foot, each a model of its own
// in its material, with one outline each.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "geometry/EdgeEnum.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/DetailPatchShape.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailSlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace designdetailpatchestest {

class DetailPatchesScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;
    // The entities of their own model (not parts of the node's shared one).
    std::vector<QV3DModelEntity*> OwnModelsOf(QV3DSceneNodeHandle h) const
    {
        std::vector<QV3DModelEntity*> out;
        for (QV3DModelEntity* e : EntitiesOf(h))
            if (e->m_subMesh < 0)
                out.push_back(e);
        return out;
    }
};

CSpreaderDetailPatch* DetailPatch(CSpreaderDetailPatch::DetailPatchObjectType kind, int edge, int material)
{
    auto* patch = new CSpreaderDetailPatch(kind);
    patch->SetSailEdge(edge);
    patch->SetPatchShape(2);
    patch->SetEdgePosition(0.5);
    patch->SetPatchWidth(20000);
    patch->SetPatchLength(30000);
    patch->SetEnabled(true);
    patch->SetMaterial(material);
    return patch;
}

class DesignDetailPatchesTest : public SailSceneFixture<DetailPatchesScene> {
protected:
    // Material number i is id 5000 + i.
    std::vector<unsigned> materials{5000, 5001, 5002, 5003, 5004, 5005, 5006, 5007};
};

TEST_F(DesignDetailPatchesTest, EachDetailPatchIsAModelInItsMaterialWithItsOutline)
{
    // Two slides up the luff, the patch of the first enabled.
    CSailSlide& slides = main->GetLuffSlides();
    slides.SetAllSlidePositions({0.3, 0.6}, 1000000);
    ASSERT_EQ(slides.GetSlidePatches().size(), 2u);
    slides.GetSlidePatches()[0]->SetEnabled(true);
    slides.GetSlidePatches()[0]->SetMaterial(1);
    slides.GetSlidePatches()[1]->SetMaterial(7);
    CSailBatten batten(*main, false, 50.0, 80000, 90.0, 3000);
    main->AddBatten(&batten);
    DetailPatchShape& inner = main->GetBattenList().back()->ExtraPatches().GetPatchInner();
    inner.SetEnabled(true);
    inner.SetPatchShape(SimplePatchOval);
    inner.SetPatchWidth(20000);
    inner.SetPatchHeight(10000);
    main->GetBattenList().back()->ExtraPatches().SetMaterialInnerEnd(2);
    auto* retrieval = new CRetrievalDetailPatch;
    retrieval->SetLuffHeightRelative(0.5);
    retrieval->SetLuffDistanceRelative(0.5);
    retrieval->AddLayers(2, 30000, 60000, SimplePatchOval);
    main->GetDetailPatches().push_back(retrieval);
    main->GetSpreaderPatches().push_back(DetailPatch(CSpreaderDetailPatch::Spreader, EdgeEnum::Luff, 4));
    main->GetStanchionPatches().push_back(DetailPatch(CSpreaderDetailPatch::Stanchion, EdgeEnum::Foot, 5));
    ASSERT_NE(main->GetLensFootPatch(), nullptr);
    main->GetLensFootPatch()->SetActive(true);
    main->GetLensFootPatch()->SetMaterial(6);

    scene.RebuildElementsSailPatches(main.get(), 100, materials);
    const std::vector<QV3DModelEntity*> models = scene.OwnModelsOf({20, 100});
    std::multiset<unsigned> ids;
    for (const QV3DModelEntity* e : models) {
        ids.insert(e->m_materialId);
        EXPECT_FALSE(e->m_resource->m_model->Faces().empty());
    }
    // The slide, the inner end, two retrieval layers (material 0), the spreader, the
    // stanchion and the lens foot; the disabled slide not.
    EXPECT_EQ(ids, (std::multiset<unsigned>{5001, 5002, 5000, 5000, 5004, 5005, 5006}));

    scene.RebuildElementsSailPatchOutlines(main.get(), 100, materials);
    // Batten and reef outlines in one list, then one each: two retrieval layers, the
    // spreader, the stanchion, the slide and the lens foot.
    EXPECT_GE(scene.LinesOf({21, 100}).size(), 6u);
}

TEST_F(DesignDetailPatchesTest, LensFootIsLiftedOffTheSailAlongItsNormals)
{
    CLensFootPatch& lens = *main->GetLensFootPatch();
    lens.SetActive(true);
    int nt = 0, nb = 0;
    const std::unique_ptr<Point3i[]> top(lens.GetTopCurvePoints3d(nt));
    const std::unique_ptr<Point3i[]> bottom(lens.GetBottomCurvePoints3d(nb));
    ASSERT_EQ(nt, nb);
    scene.RebuildElementsSailPatches(main.get(), 100, materials);
    const std::vector<QV3DModelEntity*> models = scene.OwnModelsOf({20, 100});
    ASSERT_EQ(models.size(), 1u);
    Model3D flat;
    flat.PushStrip(top.get(), bottom.get(), nt);
    const Model3D& lifted = *models[0]->m_resource->m_model;
    ASSERT_GE(lifted.Vertices().size(), flat.Vertices().size());
    const Point3f a = lifted.Vertices()[0].position, b = flat.Vertices()[0].position;
    EXPECT_NEAR(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)), 750.0,
                1.0);

    // An inactive lens foot is not drawn.
    lens.SetActive(false);
    scene.RebuildElementsSailPatches(main.get(), 100, materials);
    EXPECT_TRUE(scene.OwnModelsOf({20, 100}).empty());
}

} // namespace designdetailpatchestest
