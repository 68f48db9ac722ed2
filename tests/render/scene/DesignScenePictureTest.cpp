// The design scene and the fibre layout editor drawn headless through the render
// system: the reference main with its cross-cut panels in two colours, seam skirts, a
// tack patch of three plies and a fibre layout on it; and the editor with the main as
// its mould, the mould grid, pick spheres and the bundles' editing views. Each is read
// back and compared with a stored picture.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "support/CrossCutSail.h"
#include "support/FiberGroups.h"
#include "support/GLDisplay.h"
#include "support/GoldenImage.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "molds/CVSSailMold.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace designscenepicturetest {

using referencedesigns::SailKind;

// Used for the surface, the camera and the images alike; the stored pictures depend on it, so
// changing it means storing them again.
constexpr int kSide = 256;

class DesignScenePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(kSide, kSide);
        // Without a display the render system and scene stay null, and TearDown, which still runs
        // after a skip, has to cope with that.
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
        camera.m_width = kSide;
        camera.m_height = kSide;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.6f;
        // The right-hand factor acts first: the sail is turned about its upright z axis and then
        // tilted about x to face the viewer.
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.45f) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 2.9f);
        camera.UpdateViewMatrices();
        for (float& c : camera.m_background)
            c = 1.0f;
    }
    void TearDown() override
    {
        // The scene must go while the render system it points to and the context are still there,
        // hence clear, delete, then destroy the context.
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (system)
            system->DestroyContext(device.get());
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    // The scene's fixed layout, lights and colours, the design from the mast's foot (the
    // rig stands on the deck, base above the waterline) to the head scaled to two units
    // tall about its middle.
    void MakeScene(CBasicSail& sail, int mastBase)
    {
        scene = std::make_unique<QV3DSceneManagerFiberLayout>(system.get());
        scene->InitMaterials();
        scene->InitSceneGraph();
        scene->InitStandardLighting();
        scene->UpdateMaterials();
        scene->AddSailNode(0);
        const Point3i head = sail.GetHead(true, MAST_MAX_BEND);
        const Point3i clew = sail.GetClew();
        const int height = head.z - mastBase;
        // The offset moves the middle of the height to zero and the scale makes the height two
        // units. With a mast base of 1000 and a head at 11000, the height is 10000, the scale
        // 0.0002 and the z offset -6000, so the foot lands at -1 and the head at +1. The head must
        // lie above the mast base, or the scale is infinite or negative.
        scene->SetGlobalOffsetScale(2.0 / height, Point3i(-clew.x / 2, 0, -(mastBase + height / 2)), 0.0);
        QV3DErrorLog::ClearErrors(); // each test starts with an empty log
    }
    unsigned Material(float r, float g, float b)
    {
        // The returned id is what the rebuild calls take in their colour lists; alpha is fixed at
        // 1.
        const unsigned id = system->AddMaterial();
        const float rgba[4] = {r, g, b, 1.0f};
        system->SetMaterialColour(id, rgba);
        return id;
    }
    platform::RgbaImage Frame()
    {
        scene->ProcessSceneGraph();
        scene->Render(camera, 0, -1);
        glFinish();
        platform::RgbaImage upward(kSide, kSide), picture(kSide, kSide);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        // The read-back starts at the bottom row while the picture starts at the top, so row y
        // takes row 255 - y.
        for (int y = 0; y < kSide; ++y)
            std::copy_n(upward.At(0, kSide - 1 - y), kSide * 4, picture.At(0, y));
        return picture;
    }

    // Two bundles of two yarns following the main's own surface.
    struct Fibres {
        // Declared before the layout so that it is destroyed after it: the layout and both bundles
        // are given its address.
        CVSSailMold mold;
        CSailFiberLayout layout;
        // The yarn and the head go into the process-wide settings libraries, so the destructor
        // takes them out again by id; otherwise later tests would find them there.
        FiberMaterial* yarn = new FiberMaterial(CString("PictureYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
        CFiberHeadConfig* head = new CFiberHeadConfig;
        CBasicSail& sail;
        explicit Fibres(CBasicSail& s) : mold(&s), sail(s)
        {
            yarn->SetColor(colourRef(0.1f, 0.1f, 0.6f));
            GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
            head->SetName("PictureHead");
            head->SetNumStrings(2);
            // One entry for each of the head's two strings, both naming the same yarn.
            head->SetMaterials({yarn->GetId(), yarn->GetId()});
            GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
            layout.SetMold(&mold);
            for (int i = 0; i < 2; ++i) {
                auto* bundle = new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0,
                                                    &mold, false);
                // The step of 0.4 keeps the bundles apart: this edge uses 0.2 and 0.3 for the
                // first bundle, 0.6 and 0.7 for the second. The other edge lies 0.15 further on,
                // so the bundles span 0.2 to 0.45 and 0.6 to 0.85.
                bundle->SetEdgeCurve(0, testsupport::StraightOutline(0.05, 0.2 + 0.4 * i, 0.9, 0.3 + 0.4 * i));
                bundle->SetEdgeCurve(1, testsupport::StraightOutline(0.05, 0.35 + 0.4 * i, 0.8, 0.45 + 0.4 * i));
                bundle->SetNumPaths(6);
                bundle->SetHeadConfig(head->GetId());
                bundle->SetGroupCol(colourRef(0.8f, 0.1f, 0.1f));
                bundle->SetEditingViewDirtyMainPath();
                bundle->SetEditingViewDirtyAllPaths();
                layout.AddNewBundle(bundle);
            }
            layout.GetFiberAt(0)->SetShowAll(true);
            // The sail now points at a member of this object, so a Fibres must be declared after
            // its sail and destroyed before it, as both tests do.
            sail.SetFiberLayout(&layout);
        }
        ~Fibres()
        {
            // Detaches the layout while it still exists; the members are destroyed only after this
            // body has run.
            sail.SetFiberLayout(nullptr);
            GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
            GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
        }
    };

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<QV3DSceneManagerFiberLayout> scene;
    QV3DCADCamera camera;
};

TEST_F(DesignScenePictureTest, MainWithPanelsSkirtsPatchesAndFibres)
{
    testsupport::CrossCutSail main(SailKind::Main);
    CSailZoneContents& contents = main.root.GetZoneData();
    contents.SetNumMaterials(2);
    // Even-numbered panels get material 1 and the odd ones keep theirs, so neighbouring panels
    // differ and the two colours in the panels list below both show.
    for (int i = 0; i < main.root.GetTotalNumPanels(); i += 2)
        contents.SetMaterial(1, i);
    int index = 0;
    CSailPatch* patch = main.sail->GetPatch(PatchLocation::Tack, 0, index);
    // Three plies of growing size go onto the tack patch, each with its outline computed before it
    // joins the list. They share the single colour in plies.
    for (double size : {15.0, 25.0, 35.0}) {
        auto* ply = new CPatchLayer(main.sail.get(), patch, size, size, CPatchLayer::Stack, false, false);
        ply->UpdateOutline(false);
        patch->GetLayerList().push_back(ply);
    }
    Fibres fibres(*main.sail);
    MakeScene(*main.sail, main.boat.rig->GetMastBase(0));
    std::vector<unsigned> panels{Material(0.95f, 0.9f, 0.7f), Material(0.6f, 0.8f, 0.95f)};
    std::vector<unsigned> plies{Material(0.9f, 0.5f, 0.2f)};
    scene->RebuildElementsSailPatches(main.sail.get(), 0, plies);
    scene->RebuildElementsSailPatchOutlines(main.sail.get(), 0, plies);
    scene->RebuildElementsSailSeams(main.sail.get(), 0);
    scene->RebuildElementsSailPanels(main.sail.get(), 0, panels);
    scene->RebuildElementsSailPanelsSeamSkirt(main.sail.get(), 0, panels);
    scene->RebuildElementsFibers(main.sail.get(), 0);
    const platform::RgbaImage picture = Frame();
    // Drawing problems are logged rather than thrown, so they are turned into failures here, even
    // if the picture happens to match.
    for (const CString& e : QV3DErrorLog::m_errors)
        ADD_FAILURE() << e.GetString();
    EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, "render/design-scene-main.png"));
}

TEST_F(DesignScenePictureTest, FibreEditorWithGridPickSpheresAndBundles)
{
    testsupport::CrossCutSail main(SailKind::Main, false);
    Fibres fibres(*main.sail);
    // Only the second bundle is selected, while the constructor set the first to show all, so the
    // two bundles enter the editing view in different states.
    fibres.layout.GetFiberAt(1)->SetSelected(true);
    MakeScene(*main.sail, main.boat.rig->GetMastBase(0));
    scene->RebuildElementsSailMold(&fibres.mold, 0);
    scene->RebuildElementsSailMoldGrid(&fibres.mold, 0, 100000);
    scene->RebuildElementsFibersEditingView(main.sail.get(), 0, camera, true);
    // Frame processes the graph again later, which also covers the points added after this call.
    scene->ProcessSceneGraph();
    std::vector<fiberSelectPoint> a, b, c;
    fibres.layout.GetFiberAt(1)->PushControlPoints(a);
    // Each control point carries 1, the index of the bundle it was taken from. The lists b and c
    // stay empty.
    for (fiberSelectPoint& p : a)
        p.data = 1;
    scene->RebuildElementsSelectPoints(camera, a, b, c, {2, 0});
    const platform::RgbaImage picture = Frame();
    EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, "render/fibre-editor.png"));
}

} // namespace designscenepicturetest
