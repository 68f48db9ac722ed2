// The design scene's pictures on the reference main: a mesh per picture in its own
// textured material, nothing when the material table does not match the pictures.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderSystem.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <vector>

namespace designimagestest {

using ImagesScene = testsupport::SceneLookups<QV3DSceneManagerRireVavuru>;

class DesignImagesTest : public SailSceneFixture<ImagesScene> {
protected:
    unsigned PictureMaterial()
    {
        const unsigned id = system.AddMaterial();
        system.SetMaterialTexture(id, system.AddTexture(QV3DRenderSystem::GetResourcesFilePath("Water02.jpg"), false));
        return id;
    }
    CSailImage& AddPicture()
    {
        auto* picture = new CSailImage(true, 300000, 150000, CString("P"));
        picture->SetSail(main.get());
        picture->SetPlacementAbsolute(300000, 150000, 60000, 40000);
        picture->SetFile(QV3DRenderSystem::GetResourcesFilePath("Water02.jpg"));
        main->GetImages().push_back(picture);
        return *picture;
    }
};

TEST_F(DesignImagesTest, EachPictureIsAMeshInItsOwnMaterial)
{
    AddPicture();
    std::vector<unsigned> materials{PictureMaterial()};
    scene.RebuildElementsSailImages(main.get(), 100, materials);
    scene.RebuildElementsSailImages(main.get(), 100, materials);
    const auto meshes = scene.EntitiesOf({22, 100});
    ASSERT_EQ(meshes.size(), 1u) << "a rebuild replaces the mesh";
    EXPECT_EQ(meshes[0]->m_materialId, materials[0]);
    EXPECT_FALSE(meshes[0]->m_resource->m_model->Faces().empty());
    EXPECT_EQ(meshes[0]->m_localPoints.size(), 5u) << "four corners and the middle";

    // The first grid point takes the picture's left edge, its right one when flipped.
    GlobalSettings& settings = *GetGlobalSettings();
    const bool flipped = settings.GetFlipped();
    for (const bool flip : {false, true}) {
        settings.SetFlipped(flip);
        scene.RebuildElementsSailImages(main.get(), 100, materials);
        const ModelVertex& first = scene.EntitiesOf({22, 100})[0]->m_resource->m_model->Vertices().front();
        EXPECT_FLOAT_EQ(first.texture.x, flip ? 1.0f : 0.0f) << flip;
        EXPECT_FLOAT_EQ(first.texture.y, 1.0f) << "the top row";
    }
    settings.SetFlipped(flipped);
}

TEST_F(DesignImagesTest, MismatchedTablesAndUntexturedMaterialsDrawNothing)
{
    AddPicture();
    std::vector<unsigned> none;
    scene.RebuildElementsSailImages(main.get(), 100, none);
    EXPECT_TRUE(scene.EntitiesOf({22, 100}).empty()) << "one picture, no material";
    std::vector<unsigned> plain{system.AddMaterial()};
    scene.RebuildElementsSailImages(main.get(), 100, plain);
    EXPECT_TRUE(scene.EntitiesOf({22, 100}).empty()) << "a material without a texture";
}

} // namespace designimagestest
