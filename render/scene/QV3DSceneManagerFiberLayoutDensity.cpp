// The fibre layout editor's density map: the summed fibre densities of the layout's
// groups painted as a colour picture over the mould's grid.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "fibres/CSailFiberLayout.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DRenderSystem.h"
#include "render/UiUtils.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace {
// The colour picture's size; the texture coordinates are taken in it.
constexpr int kDensityPictureSize = 1024;
} // namespace

void QV3DSceneManagerFiberLayout::RebuildDPIMap(CSailFiberLayout* layout, int sailId)
{
    const QV3DSceneNodeHandle node{30, sailId};
    ClearRenderGroup(node);
    if (!layout)
        return;
    Point3i* nodes = nullptr;
    Point2d* pairs = nullptr;
    int nu = 0, nv = 0;
    // The arrays stay the layout's.
    layout->GetDPIMap(&nodes, &pairs, nu, nv);
    if (!nodes || !pairs || nu <= 0 || nv <= 0)
        return;
    const size_t count = static_cast<size_t>(nu) * static_cast<size_t>(nv);
    std::vector<double> values(count);
    for (size_t k = 0; k < count; ++k)
        values[k] = pairs[k].x + pairs[k].y;

    unsigned char* picture = nullptr;
    int width = kDensityPictureSize, height = kDensityPictureSize;
    Point3d offset;
    double scale = 1.0;
    UiUtils::DrawColourMap(&picture, width, height, offset, scale, nodes, values.data(), nu, nv);
    const std::unique_ptr<unsigned char[]> ownPicture(picture);
    const std::unique_ptr<Point2d[]> texture(
        GetGridTexCoords(nodes, nu, nv, scale, offset, kDensityPictureSize, kDensityPictureSize));

    const unsigned material = m_editorMaterials[2];
    if (ModelMaterial* m = m_renderSystem->GetMaterial(material); picture && m) {
        m->m_specular = 0.0f;
        // The previous map's texture would otherwise stay behind with every rebuild.
        if (m->m_textureId != 0)
            m_renderSystem->DeleteTexture(m->m_textureId);
        m->m_textureId = m_renderSystem->AddTextureRGBA(picture, static_cast<unsigned>(width),
                                                        static_cast<unsigned>(height), true);
    }

    auto* model = new Model3D;
    model->PushSurfaceGrid(nodes, texture.get(), nu, nv);
    model->RecalculateNormals();
    model->AddBackFacingSurface();
    if (!CreateEntity(model, material, node, nullptr, 0, -1))
        delete model;
}
