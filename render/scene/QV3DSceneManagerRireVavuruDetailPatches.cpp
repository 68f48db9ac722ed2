// The design scene's detail patches: the luff slides' patches, the patches at a batten
// pocket's ends, the retrieval, spreader and stanchion patches and the lens foot, each
// a model of its own in its material, and their outlines.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/DetailPatchShape.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/scene/detail/PanelPieces.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailSlide.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The lens foot lies as far off the sail as the bands.
constexpr float kLensFootOffset = 750.0f;

// Shows the model in the material of the number, or frees it when it holds no face.
void AddPatchModel(QV3DSceneManagerRireVavuru& scene, Model3D* model, const std::vector<unsigned>& materials, int material,
                   QV3DSceneNodeHandle handle)
{
    unsigned id = 0;
    panelpieces::LookUp(materials, material, id);
    // The empty test comes first, so a model without faces never reaches CreateEntity. Either way
    // the caller has given the model up once it calls here: it belongs to the scene or is already
    // freed, and must not be touched afterwards.
    if (model->Faces().empty() || !scene.CreateEntity(model, id, handle, nullptr, 0, -1))
        delete model;
}

} // namespace

void QV3DSceneManagerRireVavuru::AddSlidePatches(CBasicSail& sail, QV3DSceneNodeHandle handle,
                                                 const std::vector<unsigned>& materials)
{
    for (CSpreaderDetailPatch* patch : sail.GetLuffSlides().GetSlidePatches()) {
        // AddDetailPatchOutlines applies the same test to the slide patches, so faces and outline
        // appear and vanish together; change both places at once.
        if (!patch || !patch->GetEnabledAndValid())
            continue;
        auto* model = new Model3D;
        patch->PushGeom3D(*model, sail);
        // This works on the faces already in the model, so it has to follow PushGeom3D and come
        // before the model is handed over.
        model->AddBackFacingSurface();
        AddPatchModel(*this, model, materials, patch->GetMaterial(), handle);
    }
}

void QV3DSceneManagerRireVavuru::AddBattenEndPatches(CBasicSail& sail, CSailBatten& batten,
                                                     QV3DSceneNodeHandle handle,
                                                     const std::vector<unsigned>& materials)
{
    BattenPatchPanel& pocket = batten.ExtraPatches();
    // The positioning is asked of the class, not of this pocket, so one value serves both ends of
    // every batten.
    const int position = static_cast<int>(BattenPatchPanel::GetBattenPositioning());
    // Each end is paired with its own material so that one loop can serve both. The shapes stay
    // the property of the pocket; only their addresses are held here.
    const std::pair<DetailPatchShape*, int> ends[2] = {{&pocket.GetPatchInner(), pocket.GetMaterialInnerEnd()},
                                                       {&pocket.GetPatchLeech(), pocket.GetMaterialLeechEnd()}};
    for (const auto& [shape, material] : ends) {
        // An end needs to be switched on and have a real extent both ways: one 300 wide but 0 high
        // is skipped before a model is allocated.
        if (!shape->GetEnabled() || shape->GetPatchHeight() <= 0 || shape->GetPatchWidth() <= 0)
            continue;
        auto* model = new Model3D;
        shape->PushGeom3D(*model, sail, batten, position);
        AddPatchModel(*this, model, materials, material, handle);
    }
}

// The lens foot is handled last because its part leaves the method by early returns. A new kind of
// patch belongs above it, or it would be missed on sails without an active lens foot.
void QV3DSceneManagerRireVavuru::AddDetailPatches(CBasicSail& sail, QV3DSceneNodeHandle handle,
                                                  const std::vector<unsigned>& materials)
{
    for (CRetrievalDetailPatch* patch : sail.GetDetailPatches()) {
        if (!patch)
            continue;
        for (int i = 0; i < patch->GetNumLayers(); ++i) {
            CRetrievalDetailPatchLayer* layer = patch->GetLayer(i);
            if (!layer)
                continue;
            // Layers of one patch may differ in material and a model is shown in just one, so a
            // patch with three layers gives up to three models.
            auto* model = new Model3D;
            layer->PushGeom3D(*model, sail, *patch);
            AddPatchModel(*this, model, materials, layer->GetMaterial(), handle);
        }
    }
    // The list is made of addresses so the containers are not copied. Both must be of the same
    // type for the braces to compile.
    for (auto* list : {&sail.GetSpreaderPatches(), &sail.GetStanchionPatches()})
        for (CSpreaderDetailPatch* patch : *list) {
            if (!patch)
                continue;
            auto* model = new Model3D;
            patch->PushGeom3D(*model, sail);
            model->AddBackFacingSurface();
            AddPatchModel(*this, model, materials, patch->GetMaterial(), handle);
        }

    CLensFootPatch* lens = sail.GetLensFootPatch();
    if (!lens || !lens->IsActive())
        return;
    int nt = 0, nb = 0;
    // The curves arrive as arrays this method has to free; the unique_ptr does so on each of the
    // returns below.
    const std::unique_ptr<Point3i[]> top(lens->GetTopCurvePoints3d(nt));
    const std::unique_ptr<Point3i[]> bottom(lens->GetBottomCurvePoints3d(nb));
    // PushStrip takes a single count for both rows, so the curves must match point for point: 20
    // points above and 18 below draw nothing. A single pair of points spans no face.
    if (!top || !bottom || nt != nb || nt < 2)
        return;
    auto* model = new Model3D;
    model->PushStrip(top.get(), bottom.get(), nt);
    // The lift below moves each vertex along its normal, so the normals must exist by then.
    model->RecalculateNormals();
    // Lifted off the sail; the normals stay as they were computed.
    for (ModelVertex& v : model->Vertices())
        if (const float length = v.normal.norm(); length > 0.0f)
            v.position += v.normal * (kLensFootOffset / length);
    // Added after the lift, so that the back takes over the lifted positions. Vertices with
    // reversed normals would otherwise be pushed to the other side of the sail.
    model->AddBackFacingSurface();
    AddPatchModel(*this, model, materials, lens->GetMaterial(), handle);
}

// Walks the same patches as the methods above, but all outlines share the one style, so no
// materials are looked up. Each list is given away to AddLinesUnlessEmpty and is not freed here.
void QV3DSceneManagerRireVavuru::AddDetailPatchOutlines(CBasicSail& sail, QV3DSceneNodeHandle handle,
                                                        const QV3DLinesStyle& style)
{
    for (CRetrievalDetailPatch* patch : sail.GetDetailPatches()) {
        if (!patch)
            continue;
        for (int i = 0; i < patch->GetNumLayers(); ++i)
            if (CRetrievalDetailPatchLayer* layer = patch->GetLayer(i)) {
                auto* lines = new LineList3D;
                layer->GetOutlines3D(sail, *lines, *patch);
                AddLinesUnlessEmpty(lines, style, handle);
            }
    }
    for (auto* list : {&sail.GetSpreaderPatches(), &sail.GetStanchionPatches()})
        for (CSpreaderDetailPatch* patch : *list)
            if (patch) {
                auto* lines = new LineList3D;
                patch->GetOutlines3D(sail, *lines);
                AddLinesUnlessEmpty(lines, style, handle);
            }
    for (CSpreaderDetailPatch* patch : sail.GetLuffSlides().GetSlidePatches())
        if (patch && patch->GetEnabledAndValid()) {
            auto* lines = new LineList3D;
            patch->GetOutlines3D(sail, *lines);
            AddLinesUnlessEmpty(lines, style, handle);
        }

    CLensFootPatch* lens = sail.GetLensFootPatch();
    if (!lens || !lens->IsActive())
        return;
    int nt = 0, nb = 0;
    const std::unique_ptr<Point3i[]> top(lens->GetTopCurvePoints3d(nt));
    const std::unique_ptr<Point3i[]> bottom(lens->GetBottomCurvePoints3d(nb));
    auto* lines = new LineList3D;
    // Unlike the face, the outline does not need equal counts: each curve is its own strip, and if
    // one is missing the other is still drawn.
    if (top && nt > 0)
        lines->InsertStrip(top.get(), nt);
    if (bottom && nb > 0)
        lines->InsertStrip(bottom.get(), nb);
    AddLinesUnlessEmpty(lines, style, handle);
}
