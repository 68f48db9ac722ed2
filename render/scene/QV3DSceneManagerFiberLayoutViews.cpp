// The fibre layout editor's views of the bundles being edited: each bundle's main path
// and handles, and its machine paths on request, under nodes of its own editing key,
// built again only when the bundle marks them dirty.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "sail/CBasicSail.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <set>

namespace {

constexpr float kPathWidth = 0.7f;
// Factor from a material's diameter to model units: 0.002 becomes 200.
constexpr double kMetresToModel = 100000.0;

} // namespace

// Hands out a key the first time a bundle is seen and returns the same one from then on. The
// second half of the handles of nodes 40, 41 and 42 rests on it, so a key must not change while
// its nodes are in use.
int QV3DSceneManagerFiberLayout::EditingKey(CSailFiberBundle& bundle)
{
    if (bundle.GetEditingViewBundleID() == 0)
        bundle.SetEditingViewBundleID(m_nextEditingKey++);
    return bundle.GetEditingViewBundleID();
}

// One pass sees to the main path and handles, a second to the machine paths. It needs a layout
// with a mould and the sail's node, or it returns with the nodes and the remembered keys as they
// were.
void QV3DSceneManagerFiberLayout::RebuildElementsFibersEditingView(CBasicSail* sail, int sailId, QV3DCADCamera&,
                                                                   bool showUnselectedHandles)
{
    CSailFiberLayout* layout = sail ? sail->GetFiberLayout() : nullptr;
    QV3DSceneNode* sailNode = FindNode({10, sailId});
    if (!layout || !layout->GetMold() || !sailNode)
        return;
    std::vector<CSailFiberBundle*> bundles;
    std::vector<int> keys;
    for (int i = 0; i < layout->GetNumFibers(); ++i)
        if (CSailFiberBundle* bundle = layout->GetFiberAt(i)) {
            bundles.push_back(bundle);
            keys.push_back(EditingKey(*bundle));
        }
    for (size_t i = 0; i < bundles.size(); ++i) {
        CSailFiberBundle& bundle = *bundles[i];
        const QV3DSceneNodeHandle main{40, keys[i]}, handles{41, keys[i]};
        NodeUnder(main, sailNode);
        NodeUnder(handles, sailNode);
        // A shown bundle passes either this test or the one in the second pass, never both:
        // selected, or with show-all off, it has its main path, and otherwise its machine paths.
        const bool visible = bundle.Show() && (bundle.GetSelected() || !bundle.ShowAll());
        // The flag is cleared only after a rebuild, so a change made while the bundle is hidden is
        // caught up with when it shows again.
        if (visible && bundle.GetEditingViewDirtyMainPath()) {
            RebuildElementsFibersEditingView(&bundle, main, handles);
            bundle.ResetEditingViewDirtyMainPath();
        }
        SetVisibilityFlag(main, visible);
        // The handles were built whatever showUnselectedHandles says, so switching it needs only a
        // change of visibility.
        SetVisibilityFlag(handles, visible && showUnselectedHandles);
    }
    for (size_t i = 0; i < bundles.size(); ++i) {
        CSailFiberBundle& bundle = *bundles[i];
        const QV3DSceneNodeHandle all{42, keys[i]};
        NodeUnder(all, sailNode);
        const bool visible = bundle.ShowAll() && bundle.Show() && !bundle.GetSelected();
        if (visible && bundle.GetEditingViewDirtyAllPaths()) {
            RebuildElementsFibersEditingViewAllPaths(&bundle, all);
            bundle.ResetEditingViewDirtyAllPaths();
        }
        SetVisibilityFlag(all, visible);
    }
    // A bundle gone from the layout keeps its nodes, emptied.
    for (int key : m_editingKeys)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            for (int type : {40, 41, 42})
                ClearRenderGroup({type, key});
    // The next call compares against these keys to find the bundles that have gone.
    m_editingKeys = keys;
}

// Clears both nodes, then fills them by selection: a selected bundle puts everything on the main
// node, so its handles stay in view when unselected handles are switched off.
void QV3DSceneManagerFiberLayout::RebuildElementsFibersEditingView(CSailFiberBundle* bundle,
                                                                   QV3DSceneNodeHandle mainNode,
                                                                   QV3DSceneNodeHandle handleNode)
{
    ClearRenderGroup(mainNode);
    ClearRenderGroup(handleNode);
    auto* path = new LineList3D;
    bundle->GetPathLineSegments3D(*path, true);
    const colourRef colour = bundle->GetSelected() ? colourRef(1.0f, 0.0f, 0.0f) : bundle->GetGroupCol();
    AddLinesUnlessEmpty(path, LineStyle(colour, kPathWidth, -0.0005f), mainNode);
    std::vector<Point3f> handles;
    bundle->GetHandlePoints3D(handles);
    // The distribution points are asked for only here, and the handle node is left empty. Once the
    // bundle is deselected, its handles move to that node at the next rebuild.
    if (bundle->GetSelected()) {
        CreateLineListEntity(handles, m_editorStyles[0], mainNode);
        std::vector<Point3f> first, second;
        bundle->GeDistroPoints3D(first, second);
        CreateLineListEntity(first, m_editorStyles[0], mainNode);
        CreateLineListEntity(second, m_editorStyles[2], mainNode);
    } else {
        CreateLineListEntity(handles, m_editorStyles[1], handleNode);
    }
}

// Makes one entity per material, since colour and diameter belong to the material. The set gives
// each id once, however many of the bundle's paths share it.
void QV3DSceneManagerFiberLayout::RebuildElementsFibersEditingViewAllPaths(CSailFiberBundle* bundle,
                                                                           QV3DSceneNodeHandle node)
{
    ClearRenderGroup(node);
    GlobalSettings& settings = *GetGlobalSettings();
    std::set<int> ids;
    bundle->GetMaterialIDSet(ids);
    for (int id : ids) {
        const FiberMaterial* material = settings.GetFiberMaterialLib().Find(id);
        // A material that is no longer in the library has no colour or diameter, so its paths are
        // not drawn.
        if (!material)
            continue;
        const colourRef colour = material->GetColour();
        // Either solid paths as thick as the material, or lines of a fixed width.
        if (settings.GetFiberShowDiameter()) {
            auto* model = new Model3D;
            bundle->GetPathLineSegmentsGeom3DAll(*model, id, true, material->GetDiameter() * kMetresToModel);
            // A model without faces is not offered to CreateEntity; it ends as a null entity and
            // is deleted below together with a refused one.
            QV3DModelEntity* entity =
                model->Faces().empty() ? nullptr : CreateEntity(model, m_materials[WhiteMaterial], node, nullptr, 0, -1);
            if (!entity) {
                delete model;
                continue;
            }
            // All these entities share the white material, so the fibre's colour has to be set on
            // the entity and not on the material.
            entity->m_colour[0] = colour.r;
            entity->m_colour[1] = colour.g;
            entity->m_colour[2] = colour.b;
        } else {
            auto* lines = new LineList3D;
            bundle->GetPathLineSegments3DAll(*lines, id, true);
            if (!CreateLineListEntity(lines, LineStyle(colour, kPathWidth, -0.0005f), node))
                delete lines;
        }
    }
}
