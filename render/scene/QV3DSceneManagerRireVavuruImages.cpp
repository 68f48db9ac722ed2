// The design scene's pictures laid on a sail: each picture's grid as a mesh textured
// with its own material, the picture's width across the texture's used part, and the
// lines a picture draws itself (a vector picture's artwork).
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DTextureResource.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <vector>

namespace {

// Position i of n along a grid side; 0 for a side of one point (no spacing to divide).
double GridFraction(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

bool HasImageData(CSailImage& image)
{
    Gdiplus::Bitmap* data = image.GetImageData();
    return data && data->GetWidth() > 0 && data->GetHeight() > 0;
}

// White: the lines keep the colours the picture gives them.
constexpr colourRef kOutlineColour(1.0f, 1.0f, 1.0f);
// The artwork lies lifted off the sail already.
constexpr float kOutlineDepthBias = 0.0f;

} // namespace

void QV3DSceneManagerRireVavuru::RebuildElementsSailImages(CBasicSail* sail, int sailId,
                                                          const std::vector<unsigned>& materials)
{
    const QV3DSceneNodeHandle node{22, sailId};
    ClearRenderGroup(node);
    std::vector<CSailImage*>& images = sail->GetImages();
    if (materials.size() != images.size())
        return;
    const bool flipped = GetGlobalSettings()->GetFlipped();
    for (std::size_t e = 0; e < images.size(); ++e) {
        CSailImage& image = *images[e];
        AddSailImageMesh(image, sail, materials[e], node, flipped);
        // A picture without a bitmap (artwork) still has its lines: build its grid and
        // artwork when they are out of date, as the mesh does, so that a picture just
        // added or read shows at once.
        if (image.IsDirty())
            image.genAll(sail);
        auto* outline = new LineList3D;
        image.GetGeometry3D(*outline);
        AddLinesUnlessEmpty(outline, LineStyle(kOutlineColour, 1.0f, kOutlineDepthBias), node);
    }
}

void QV3DSceneManagerRireVavuru::AddSailImageMesh(CSailImage& image, CBasicSail* sail, unsigned materialId,
                                                  QV3DSceneNodeHandle node, bool flipped)
{
    if (!HasImageData(image)) {
        image.load_data();
        if (!HasImageData(image))
            return;
    }
    const ModelMaterial* material = m_renderSystem->GetMaterial(materialId);
    const QV3DTextureResource* texture =
        material && material->m_textureId ? m_renderSystem->GetTexture(material->m_textureId) : nullptr;
    if (!texture || texture->m_width <= 0 || texture->m_height <= 0)
        return;
    if (image.IsDirty())
        image.genAll(sail);
    int columns = 0, rows = 0;
    const Point3i* grid = image.GetGrid(columns, rows, false, sail);
    if (!grid || columns <= 0 || rows <= 0)
        return;

    // The texture may be larger than the picture: only the picture's part is used.
    const double su = static_cast<double>(texture->m_textureWidth ? texture->m_textureWidth : texture->m_width) /
                      texture->m_width;
    const double sv =
        static_cast<double>(texture->m_textureHeight ? texture->m_textureHeight : texture->m_height) /
        texture->m_height;
    std::vector<Point2d> coordinates(static_cast<std::size_t>(rows) * columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const double u = flipped ? 1.0 - GridFraction(j, columns) : GridFraction(j, columns);
            const double v = 1.0 - GridFraction(i, rows);
            coordinates[static_cast<std::size_t>(i + j * rows)] = Point2d(su * u, sv * v);
        }
    const int count = rows * columns;
    Point3f extremes[5];
    const int corners[5] = {0, columns - 1, count - columns, count - 1, count / 2};
    for (int k = 0; k < 5; ++k)
        extremes[k] = Point3f(grid[corners[k]]);

    auto* model = new Model3D;
    model->PushSurfaceGridAndCheckValid(grid, coordinates.data(), rows, columns);
    model->RecalculateNormals();
    if (flipped)
        model->FlipBackFacingSurface();
    if (!CreateEntity(model, materialId, node, extremes, 5, -1))
        delete model;
}
