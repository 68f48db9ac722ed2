// The design scene's UD tapes: each shown group's tow strings as ribbons in their tape
// material, every group lifted a little further off the sail than the one before.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/curves/SurfacePath3d.h"
#include "render/Model3D.h"
#include "render/QV3DRenderSystem.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <vector>

namespace {
// Model units each group lies above the one before it, so that crossing groups do not
// fight for the same depth.
constexpr float kTapeGroupLift = 100.0f;
} // namespace

void QV3DSceneManagerRireVavuru::RebuildElementsUDTape(CBasicSail*, CUDTapeLayout* layout, int sailId)
{
    const QV3DSceneNodeHandle node{24, sailId};
    ClearRenderGroup(node);
    if (!layout)
        return;
    layout->UpdateForRender();
    GlobalSettings& settings = *GetGlobalSettings();
    CUDTapeMachine* machine = settings.GetUDTapeMachinesLib().Find(layout->GetMachineID());
    CSailMold* mold = layout->GetMold();
    if (!machine || !mold)
        return;

    const std::vector<CUDTapeGroup*>& groups = layout->GetGroups();
    for (CUDTapeGroup* group : groups) {
        if (!group || !group->GetShow())
            continue;
        if (group->GetPathsDirty())
            group->UpdatePaths(mold, machine);
        if (group->GetStringsDirty()) {
            std::vector<SurfacePath3d>& strings = group->GetSurfacePoints();
            strings.clear();
            group->RebuildFiberStringsSailSurface3D(mold, machine, strings, true);
            group->SetStringsDirty(false);
        }
    }

    for (int tow = 0; tow < machine->GetNumTows(); ++tow) {
        const int id = machine->GetTapeTowMaterial(tow).GetId();
        const FiberMaterial* tape = settings.GetTapeMaterialLib().Find(id);
        if (!tape)
            continue;
        auto [entry, added] = m_tapeMaterials.try_emplace(id, 0u);
        if (added)
            entry->second = m_renderSystem->AddMaterial();
        m_renderSystem->SetMaterialColour(entry->second, tape->GetColour());
    }

    for (size_t k = 0; k < groups.size(); ++k) {
        CUDTapeGroup* group = groups[k];
        if (!group || !group->GetShow())
            continue;
        const float lift = kTapeGroupLift * static_cast<float>(k);
        for (const auto& [id, material] : m_tapeMaterials) {
            auto* model = new Model3D;
            for (const SurfacePath3d& string : group->GetSurfacePoints()) {
                if (string.materialId != id)
                    continue;
                const size_t count = std::min(string.leftEdge.size(), string.rightEdge.size());
                if (count > 1)
                    model->PushStrip(string.leftEdge.data(), string.rightEdge.data(), static_cast<int>(count));
            }
            model->RecalculateNormals();
            // A vertex without a normal has no side to be lifted to and stays where it is.
            for (ModelVertex& v : model->Vertices())
                if (const float length = v.normal.norm(); length > 0.0f)
                    v.position += v.normal * (lift / length);
            model->AddBackFacingSurface();
            if (!model->CheckValid() ||
                !CreateEntity(model, material, node, nullptr, 0, static_cast<int>(k)))
                delete model;
        }
    }
}
