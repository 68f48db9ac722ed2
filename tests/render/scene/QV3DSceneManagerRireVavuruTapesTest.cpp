// The design scene's UD tapes: the shown groups' tow strings as ribbons in their tape
// material, each group lifted by its place in the layout.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"
#include "support/TestMold.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/curves/SurfacePath3d.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace designtapestest {

using TapesScene = testsupport::SceneLookups<QV3DSceneManagerRireVavuru>;

// Sets up a layout of three tape groups on a test mold, the first one hidden, and has the scene
// turn them into ribbons under the sail's node {24, 100}. Layout, machine and tape material refer
// to each other by id through the global libraries, so they must be registered there before a
// rebuild can find them. SetUp swaps the machine library for an empty one and TearDown undoes
// this.
class DesignTapesTest : public SailSceneFixture<TapesScene> {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so its scene is there for as long
        // as the test's own data is registered.
        SailSceneFixture<TapesScene>::SetUp();
        // The saved library starts empty, so the swap leaves the machine added below as the only
        // one.
        Machines().swap(savedMachines);
        tape->SetColor(colourRef(0.1f, 0.2f, 0.3f));
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        machine->SetNumTows(2);
        // Both tows carry the same tape, so a group's strings all fall under one material.
        machine->SetMaterial(tape->GetId(), 0);
        machine->SetMaterial(tape->GetId(), 1);
        Machines().Add(machine);
        layout.SetMold(&mold);
        layout.SetMachineID(machine->GetId());
        // A hidden first group, then two shown ones up the sail.
        for (int i = 0; i < 3; ++i) {
            auto* g = new CUDTapeGroup;
            g->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, machine);
            g->SetNumPaths(2);
            layout.AddGroup(g);
        }
        layout.GetGroup(0)->SetShow(false);
    }
    void TearDown() override
    {
        // Swaps the original library back; the test's machine moves into the member that ends with
        // the fixture.
        Machines().swap(savedMachines);
        GetGlobalSettings()->GetTapeMaterialLib().erase(tape->GetId());
        SailSceneFixture<TapesScene>::TearDown();
    }
    static LibraryTemplate<CUDTapeMachine>& Machines() { return GetGlobalSettings()->GetUDTapeMachinesLib(); }

    // Declared before the layout, which holds its address, so it is destroyed after it.
    testsupport::TestMold mold{400000, 900000, 100000};
    CUDTapeLayout layout;
    FiberMaterial* tape = new FiberMaterial(CString("DesignTapesTape"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CUDTapeMachine* machine = new CUDTapeMachine("Design tapes head");
    LibraryTemplate<CUDTapeMachine> savedMachines;
};

TEST_F(DesignTapesTest, ShownGroupsAreRibbonsInTheirTapeLiftedByTheirPlace)
{
    // The second pass must replace the ribbons of the first; otherwise four would be found below.
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsUDTape(main.get(), &layout, 100);
    const std::vector<QV3DModelEntity*> ribbons = scene.EntitiesOf({24, 100});
    ASSERT_EQ(ribbons.size(), 2u) << "the hidden first group gives none";
    const unsigned material = ribbons[0]->m_materialId;
    const ModelMaterial* look = system.GetMaterial(material);
    ASSERT_NE(look, nullptr);
    // The blue part of the tape's colour, which shows that the material was made from the tape.
    EXPECT_FLOAT_EQ(look->m_diffuse[2], 0.3f);
    for (size_t i = 0; i < ribbons.size(); ++i) {
        // Ribbon i belongs to group i + 1, since group 0 is hidden and has no ribbon.
        const int k = static_cast<int>(i) + 1;
        EXPECT_EQ(ribbons[i]->m_layer, k) << "the hidden group still counts";
        EXPECT_EQ(ribbons[i]->m_materialId, material);
        // Every corner stands 100 k off where the group's strings put it.
        Model3D flat;
        // Builds the same strips without the lift. PushStrip reads one count from both edges, so
        // the shorter edge limits it.
        for (const SurfacePath3d& string : layout.GetGroup(k)->GetSurfacePoints())
            if (string.materialId == tape->GetId())
                flat.PushStrip(string.leftEdge.data(), string.rightEdge.data(),
                               static_cast<int>(std::min(string.leftEdge.size(), string.rightEdge.size())));
        ASSERT_FALSE(flat.Vertices().empty());
        // Compares the first vertex of the ribbon with the first of the unlifted strip, which
        // works because both are built in the same string order.
        const Point3f corner = ribbons[i]->m_resource->m_model->Vertices().at(0).position;
        const Point3f edge = flat.Vertices().at(0).position;
        const double lift = std::sqrt((corner.x - edge.x) * (corner.x - edge.x) +
                                      (corner.y - edge.y) * (corner.y - edge.y) +
                                      (corner.z - edge.z) * (corner.z - edge.z));
        // Group 1 is lifted by 100 and group 2 by 200; the tolerance of 1 covers rounding.
        EXPECT_NEAR(lift, 100.0 * k, 1.0) << k;
    }

    // Without the machine the node is only cleared.
    layout.SetMachineID(machine->GetId() + 1000);
    scene.RebuildElementsUDTape(main.get(), &layout, 100);
    EXPECT_TRUE(scene.EntitiesOf({24, 100}).empty());
    // The node is already empty, so this shows that a missing layout is accepted and adds nothing.
    scene.RebuildElementsUDTape(main.get(), nullptr, 100);
    EXPECT_TRUE(scene.EntitiesOf({24, 100}).empty());
}

} // namespace designtapestest
