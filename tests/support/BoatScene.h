// The whole reference boat set up in a design scene as the design view does it once:
// layout, lights, colours, mast nodes, then every rebuild (sea grid, origin, hull, rig,
// the main with three battens and the genoa), the boat about two units tall.
#pragma once

#include "examples/reference/ReferenceDesigns.h"
#include "render/Matrix4x4.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"
#include "sail/details/CSailBatten.h"

#include <memory>

namespace testsupport {

struct BoatScene {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = boat.Sail(referencedesigns::SailKind::Genoa);

    void Build(QV3DSceneManagerRireVavuru& scene)
    {
        main->rebuild_surface();
        genoa->rebuild_surface();
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.InitStandardLighting();
        scene.UpdateMaterials(boat.hull.get());
        CRigData& rig = *boat.rig;
        scene.InitRigNodes(rig);
        scene.AddSailNode(0);
        scene.AddSailNode(1);
        const int height = rig.GetMastHeight(0) + rig.GetMastBase(0);
        scene.SetGlobalOffsetScale(2.0 / height, Point3i(-height / 10, 0, -height / 2), 0.0);
        scene.RebuildElementsWaterPlaneGrid();
        scene.RebuildElementsOriginMarker();
        Matrix4x4<float> hullPlace = Matrix4x4<float>::BuildTranslation(static_cast<float>(boat.HullShift()), 0, 0);
        scene.SetNodeTransform(hullPlace, {3, 0});
        scene.RebuildElementsHullData(*boat.hull, &rig, boat.HullShift());
        scene.RebuildElementsRigData(rig);
        for (int i = 0; i < 3; ++i) {
            CSailBatten batten(*main, false, 25.0 + 20.0 * i, 100000, 90.0, 3000);
            main->AddBatten(&batten); // the sail keeps a copy
        }
        scene.RebuildElementsSailSurface(main.get(), 0);
        scene.RebuildElementsSailBattens(main.get(), 0);
        scene.RebuildElementsSailSurface(genoa.get(), 1);
    }
};

} // namespace testsupport
