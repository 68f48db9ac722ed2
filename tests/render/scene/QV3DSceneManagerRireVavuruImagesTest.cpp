// The design scene's pictures on the reference main: a mesh per picture in its own
// textured material, the lines of artwork pictures, nothing when the material table
// does not match the pictures.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"
#include "support/ScratchFolder.h"

#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderSystem.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <string>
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
    // Line artwork (a polyline of two edges) beside the bitmap, read from the file named;
    // not built yet.
    CSailImageVector& AddArtwork(const std::string& file)
    {
        auto* artwork = new CSailImageVector;
        artwork->SetSail(main.get());
        artwork->SetAbsRel(true);
        artwork->SetPlacementAbsolute(main->GetLuffLength() / 2, 150000, 30000, 20000);
        artwork->SetFile(CString(file.c_str()));
        main->GetImages().push_back(artwork);
        return *artwork;
    }
    testsupport::ScratchFolder folder;
    const std::string artworkFile =
        folder.WriteBytes("logo.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n62\n3\n"
                                      "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n2400\n20\n0\n"
                                      "0\nVERTEX\n10\n2400\n20\n900\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n");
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

// Each picture draws its own lines over whatever mesh it has: the artwork its segments
// in its own colour under a white style laid without depth bias, the bitmap nothing
// more than its mesh, an artwork whose file cannot be read nothing at all.
TEST_F(DesignImagesTest, ArtworkPicturesAddTheirLinesBitmapsTheirMeshOnly)
{
    AddPicture();
    CSailImageVector& artwork = AddArtwork(artworkFile);
    AddArtwork(folder / "missing.dxf");
    std::vector<unsigned> materials{PictureMaterial(), PictureMaterial(), PictureMaterial()};
    scene.RebuildElementsSailImages(main.get(), 100, materials);
    scene.RebuildElementsSailImages(main.get(), 100, materials);

    const auto meshes = scene.EntitiesOf({22, 100});
    ASSERT_EQ(meshes.size(), 1u) << "the bitmap's mesh only";
    EXPECT_EQ(meshes[0]->m_materialId, materials[0]);
    const auto outlines = scene.LinesOf({22, 100});
    ASSERT_EQ(outlines.size(), 1u) << "one outline, replaced by the rebuild";
    EXPECT_FALSE(artwork.IsDirty()) << "a picture not built yet is built for its outline";
    const QV3DLinesStyle& style = outlines[0]->m_style;
    EXPECT_EQ(style.colour[0] + style.colour[1] + style.colour[2] + style.colour[3], 4.0f) << "white";
    EXPECT_EQ(style.width, 1.0f);
    EXPECT_EQ(style.depthBias, 0.0f);
    const LineList3D& lines = *outlines[0]->m_lines;
    ASSERT_EQ(lines.GetData().size(), 2 * artwork.GetSegments().size());
    EXPECT_GE(artwork.GetSegments().size(), 2u);
    const LineList3D::Vertex& first = lines.GetData().front();
    EXPECT_EQ(first.colour[2], 143) << "the artwork's blue, 0.56 of 255";
}

} // namespace designimagestest
