// The design scene's layout, materials, lights, mast nodes and depth-peel order, on a
// render system without a context (materials and lights are plain bookkeeping).
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SceneFixture.h"

#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "hull/CHullData.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/library/SceneLighting.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace designscenetest {

// Checks the design scene's bookkeeping: which nodes exist under which parents, the ids and values
// of materials, the lights, and the order of the depth-peel draw calls. The tests call
// InitSceneGraph before adding sail or mast nodes, since these hang under its fixed nodes.
// Transforms are read as column-major arrays with the translation in m[12] to m[14]. Lights, water
// height and materials are read back from the render system or through pointers the scene updates
// in place.
class DesignScene : public QV3DSceneManagerRireVavuru {
public:
    using QV3DSceneManagerRireVavuru::QV3DSceneManagerRireVavuru;
    const QV3DSceneGraph& Graph() const { return m_sceneGraph; }
    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
    std::vector<QV3DModelEntity*>& Entities() { return m_entities; }
};

// Returns the types in the graph's own node order; the caller sorts them when the order does not
// matter.
std::vector<int> Types(const DesignScene& scene)
{
    std::vector<int> types;
    for (const QV3DSceneNode* node : scene.Graph().Nodes())
        types.push_back(node->m_handle.m_type);
    return types;
}

// The point the node's local transform carries (x, y, z) to.
Point3d Apply(const Matrix4x4<float>& m, const Point3d& p)
{
    // The fourth column is the translation, added as if w were 1. The bottom row is ignored, so
    // this suits only affine transforms.
    return {m.At(0, 0) * p.x + m.At(0, 1) * p.y + m.At(0, 2) * p.z + m.At(0, 3),
            m.At(1, 0) * p.x + m.At(1, 1) * p.y + m.At(1, 2) * p.z + m.At(1, 3),
            m.At(2, 0) * p.x + m.At(2, 1) * p.y + m.At(2, 2) * p.z + m.At(2, 3)};
}

using DesignSceneTest = BareSceneFixture<DesignScene>;

TEST_F(DesignSceneTest, FixedNodesAreMadeOnceWithTheSeaShiftedAndHeightSorted)
{
    scene.InitSceneGraph();
    const std::vector<int> expected{0, 32, 58, 33, 34, 43, 2, 3, 35, 6, 4, 5};
    std::vector<int> types = Types(scene);
    // Both lists are sorted, which checks the set of nodes and their number but not the order they
    // were made in.
    std::sort(types.begin(), types.end());
    std::vector<int> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(types, sorted);
    EXPECT_EQ(scene.Node({4, 0})->m_parent, scene.Node({3, 0}));
    EXPECT_EQ(scene.Node({5, 0})->m_parent, scene.Node({3, 0}));
    EXPECT_EQ(scene.Node({35, 0})->m_parent, scene.Node({2, 0}));
    EXPECT_EQ(scene.Node({6, 0})->m_parent, scene.Node({2, 0}));
    EXPECT_EQ(scene.Node({2, 0})->m_parent, scene.Graph().GetRootNode());

    // Wipes the shift of one sea node, so the second InitSceneGraph has to set it again rather
    // than just skip nodes it finds.
    scene.Node({32, 0})->SetLocalTransform(Matrix4x4<float>());
    scene.InitSceneGraph();
    EXPECT_EQ(scene.Graph().Nodes().size(), expected.size()) << "a second call adds nothing";
    for (QV3DSceneNodeHandle sea : {QV3DSceneNodeHandle{32, 0}, QV3DSceneNodeHandle{33, 0}}) {
        const QV3DSceneNode* node = scene.Node(sea);
        EXPECT_TRUE(node->m_heightSort);
        EXPECT_TRUE(node->m_transformDirty);
        EXPECT_EQ(node->GetLocalTransform().m[12], -2.0f);
        EXPECT_EQ(node->GetLocalTransform().m[13], -2.0f);
    }
}

TEST_F(DesignSceneTest, SailNodesCarryTwentyFourChildrenAndLeaveWithTheirEntities)
{
    // Sail nodes hang under the design node, so before InitSceneGraph the call does nothing.
    scene.AddSailNode(100);
    EXPECT_EQ(scene.GetNumSailNodes(), 0) << "no design node yet";
    scene.InitSceneGraph();
    const std::size_t fixed = scene.Graph().Nodes().size();
    scene.AddSailNode(100);
    // The same index again must not add a second sail.
    scene.AddSailNode(100);
    EXPECT_EQ(scene.GetNumSailNodes(), 1);
    // The sail node itself plus its 24 children.
    ASSERT_EQ(scene.Graph().Nodes().size(), fixed + 25);
    const auto children = scene.Graph().GetChildNodes({10, 100});
    ASSERT_EQ(children.size(), 24u);
    std::vector<int> childTypes;
    for (const QV3DSceneNode* child : children) {
        // The children share the sail's index, which is how {11, 100} addresses the surface of
        // sail 100.
        EXPECT_EQ(child->m_handle.m_index, 100);
        childTypes.push_back(child->m_handle.m_type);
    }
    std::vector<int> expected(std::begin(QV3DSceneManagerRireVavuru::kSailChildTypes),
                              std::end(QV3DSceneManagerRireVavuru::kSailChildTypes));
    std::sort(childTypes.begin(), childTypes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(childTypes, expected);

    QV3DModelEntity* surface = scene.CreateEntity(new Model3D, 1000, {11, 100}, nullptr, 0, -1);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->m_renderQueue, 1);
    // An index without a sail leaves the others alone.
    scene.RemoveSailNode(101);
    EXPECT_EQ(scene.GetNumSailNodes(), 1);
    // Takes the sail node, its children, and the entity and resource made above, so all counts
    // return to where they were.
    scene.RemoveSailNode(100);
    EXPECT_EQ(scene.GetNumSailNodes(), 0);
    EXPECT_EQ(scene.Graph().Nodes().size(), fixed);
    EXPECT_EQ(scene.GetNumModelEntities(), 0);
    EXPECT_EQ(scene.GetNumModelResources(), 0);
    // Lives on the stack, so a refused call must not take ownership of it or delete it.
    Model3D refused;
    EXPECT_EQ(scene.CreateEntity(&refused, 1000, {11, 100}, nullptr, 0, -1), nullptr)
        << "a rebuild for a removed sail is refused";
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), 1u);
}

TEST_F(DesignSceneTest, MaterialsTakeIdsInCreationOrderAndFollowTheSettings)
{
    scene.InitMaterials();
    // The slides material has id 0, while the ones made for the scene count up from 1000.
    EXPECT_EQ(scene.GetMaterialId(DesignScene::SlidesMaterial), 0u);
    EXPECT_EQ(scene.GetMaterialId(DesignScene::BlackMaterial), 1000u);
    EXPECT_EQ(scene.GetMaterialId(DesignScene::SeaMaterial), 1009u);
    EXPECT_EQ(scene.GetMaterialId(DesignScene::PanelsMaterial), 1010u);
    EXPECT_EQ(scene.GetMaterialId(DesignScene::BeamMaterial), 1015u);
    EXPECT_EQ(scene.GetMaterialId(DesignScene::WaterMaterial), 1016u);
    EXPECT_EQ(system.GetMaterial(scene.GetMaterialId(DesignScene::WhiteBiasedMaterial))->m_depthBias, -0.005f);
    EXPECT_EQ(system.GetMaterial(scene.GetMaterialId(DesignScene::GreenMaterial))->m_diffuse[1], 0.4f);

    GlobalSettings& settings = *GetGlobalSettings();
    const colourRef oldSea = settings.Get3DSeaColour();
    // Channels are scaled by 255: blue 153 becomes 0.6 and alpha 204 becomes 0.8. The sea's
    // diffuse colour is half its ambient one, hence 0.3.
    settings.Set3DSeaColour(colourRef(51, 102, 153, 204));
    ModelMaterial* hull = system.GetMaterial(scene.GetMaterialId(DesignScene::HullMaterial));
    // A marker value: the update without a hull must leave it, and the later one with a hull must
    // overwrite it.
    hull->m_diffuse[0] = 0.25f;
    scene.UpdateMaterials(nullptr);
    // Written back before the checks, which read the materials and no longer need the setting.
    settings.Set3DSeaColour(oldSea);

    const ModelMaterial* sea = system.GetMaterial(scene.GetMaterialId(DesignScene::SeaMaterial));
    EXPECT_NEAR(sea->m_ambient[2], 0.6f, 1e-6f);
    EXPECT_NEAR(sea->m_diffuse[2], 0.3f, 1e-6f);
    EXPECT_NEAR(sea->m_alpha, 0.8f, 1e-6f);
    EXPECT_EQ(sea->m_depthBias, 0.00025f);
    EXPECT_EQ(system.GetMaterial(scene.GetMaterialId(DesignScene::PanelsMaterial))->m_alpha, 0.4f);
    EXPECT_EQ(hull->m_diffuse[0], 0.25f) << "no hull, the hull group stays";
    EXPECT_EQ(scene.GetLineStyle(1).depthBias, -0.0008f);
    EXPECT_EQ(scene.GetLineStyle(2).depthBias, 0.0f);
    EXPECT_EQ(scene.GetLineStyle(4).depthBias, -0.0005f);
    EXPECT_EQ(scene.GetLineStyle(5).width, 2.0f);

    // With a hull given, its first colour channel and the wireframe setting reach the hull
    // material.
    CHullData boat;
    boat.GetHullRGBA()[0] = 0.75f;
    scene.UpdateMaterials(&boat);
    EXPECT_EQ(hull->m_diffuse[0], 0.75f);
    EXPECT_EQ(hull->m_wireframe, settings.GetHullDrawWireframe3D());
}

TEST_F(DesignSceneTest, StandardLightsAndTheSunFollowTheLightingSettings)
{
    // Returns light 0, the spot; the sun is light 1. Both pointers stay in use below because
    // UpdateLighting changes the lights in place.
    QV3DLight* spot = scene.InitStandardLighting();
    ASSERT_EQ(spot, scene.GetLight(0));
    EXPECT_EQ(spot->m_diffuse[3], 0.55f);
    const QV3DLight* sun = scene.GetLight(1);
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->m_type, 1);
    EXPECT_EQ(sun->m_specular[3], 0.0f);
    // The direction is normalised: components of size 1, 1 and 1.5 have the length sqrt(1 + 1 +
    // 2.25) = sqrt(4.25).
    EXPECT_NEAR(sun->m_direction[0], -1.0 / std::sqrt(4.25), 1e-6);
    EXPECT_NEAR(sun->m_direction[2], 1.5 / std::sqrt(4.25), 1e-6);

    struct Case {
        double elevation, azimuth;
        float x, y, z, bounce;
    };
    // Angles are in radians. An elevation of pi / 2 points straight up whatever the azimuth, and 0
    // with azimuth 0 points along x. The bounce factor 0.8 applies in full at the horizon and
    // falls to 0.7 * 0.8 = 0.56 at both vertical extremes.
    for (const Case c : {Case{std::numbers::pi / 2, 1.0, 0, 0, 1, 0.7f * 0.8f}, Case{0, 0, 1, 0, 0, 0.8f},
                         Case{-std::numbers::pi / 2, 0, 0, 0, -1, 0.7f * 0.8f}}) {
        SceneLighting lighting;
        lighting.SetSunLightElevation(c.elevation);
        lighting.SetSunLightAzimuth(c.azimuth);
        lighting.SetBounceFactor(0.8);
        lighting.SetBounceFallOff(3.0);
        lighting.SetSpotLightIntensity(0.25);
        lighting.SetAmbientGround(Point3d(0.1, 0.2, 0.3));
        scene.UpdateLighting(lighting);
        EXPECT_NEAR(sun->m_direction[0], c.x, 1e-6) << c.elevation;
        EXPECT_NEAR(sun->m_direction[1], c.y, 1e-6) << c.elevation;
        EXPECT_NEAR(sun->m_direction[2], c.z, 1e-6) << c.elevation;
        EXPECT_NEAR(system.GetBounceLightParams()[0], c.bounce, 1e-6) << c.elevation;
        EXPECT_EQ(system.GetBounceLightParams()[1], 3.0);
        EXPECT_EQ(spot->m_diffuse[0], 0.25f);
        EXPECT_EQ(spot->m_specular[3], 1.0f);
        EXPECT_EQ(system.GetAmbientLightGround()[2], 0.3f);
    }
}

TEST_F(DesignSceneTest, GlobalOffsetScaleKeepsTheSeaCentredAndHeelsAboutX)
{
    scene.InitSceneGraph();
    // The offset is scaled first and the sea's shift of -2 is added after: 10 * 0.5 - 2 = 3 and 20
    // * 0.5 - 2 = 8. The height has no shift, so 4 * 0.5 = 2 is also the water height.
    scene.SetGlobalOffsetScale(0.5, Point3i(10, 20, 4), 0.0);
    const Matrix4x4<float>& sea = scene.Node({32, 0})->GetLocalTransform();
    EXPECT_EQ(sea.m[12], 3.0f);
    EXPECT_EQ(sea.m[13], 8.0f);
    EXPECT_EQ(sea.m[14], 2.0f);
    EXPECT_EQ(scene.Node({33, 0})->GetLocalTransform().m[13], 8.0f);
    EXPECT_EQ(system.GetWaterHeight(), 2.0f);
    EXPECT_EQ(scene.GetGlobalScale(), 0.5);
    EXPECT_EQ(scene.Node({2, 0})->GetLocalTransform().m[12], 5.0f) << "scale after the offset";

    // Scale 1 and no offset leave the heel alone in the matrix.
    scene.SetGlobalOffsetScale(1.0, Point3i(0, 0, 0), 0.5);
    const Matrix4x4<float>& design = scene.Node({2, 0})->GetLocalTransform();
    EXPECT_FLOAT_EQ(design.m[5], std::cos(0.5f));
    // Element 6 is row 2, column 1, so the point (0, 1, 0) moves to z = -sin(0.5), about -0.48:
    // positive heel lowers the positive y side.
    EXPECT_FLOAT_EQ(design.m[6], -std::sin(0.5f));
    EXPECT_FLOAT_EQ(design.m[9], std::sin(0.5f));
    EXPECT_FLOAT_EQ(design.m[10], std::cos(0.5f));

    QV3DCADCamera camera;
    camera.m_width = 640;
    camera.m_height = 480;
    camera.m_view.m[14] = -4.0f;
    camera.m_projection.m[0] = 2.0f;
    // Runs before the matrices are read, so that they include the heel just set.
    scene.ProcessSceneGraph();
    double modelview[16], projection[16];
    int viewport[4];
    scene.GetGLMatrices(camera, {2, 0}, modelview, projection, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(projection[0], 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(modelview[6]), -std::sin(0.5f));
    // The design node has no offset now, so only the camera's own -4 is left.
    EXPECT_EQ(modelview[14], -4.0);
    scene.GetGLMatrices(camera, {77, 0}, modelview, projection, viewport);
    EXPECT_EQ(modelview[6], 0.0) << "an unknown node gets the view alone";
}

TEST_F(DesignSceneTest, DepthPeelCallsSortByClassThenMaterialAndSkipWhatCannotDraw)
{
    scene.InitSceneGraph();
    scene.AddSailNode(100);
    // Each case gives an entity's node type, material and layer, and the sort key and render queue
    // its draw call should get.
    struct Case {
        int type;
        unsigned material;
        int layer;
        unsigned key;
        int queue;
    };
    // The key is a class base plus the material id: 11007 is 10000 + 1007, 31003 is 30000 + 1003
    // and 1001001 is 1000000 + 1001. The class therefore outweighs the material. Two cases are
    // identical on purpose, to test ties.
    const std::vector<Case> cases{
        {22, 1001, -1, 1001001, 3}, {11, 1007, -1, 11007, 2}, {15, 1010, -1, 21010, 2}, {45, 1003, -1, 31003, 3},
        {20, 1020, 2, 81020, 3},    {6, 1005, -1, 1005, 2},   {32, 1002, -1, 1002, 2},  {11, 1007, -1, 11007, 2},
    };
    for (const Case& c : cases) {
        // Types 6 and 32 are fixed nodes with index 0; the others belong to sail 100.
        const QV3DSceneNodeHandle handle{c.type, c.type == 6 || c.type == 32 ? 0 : 100};
        ASSERT_TRUE(scene.CreateEntity(new Model3D, c.material, handle, nullptr, 0, c.layer)) << c.type;
    }
    // There is no sail 5, so the queue depends on the type and not on an existing node.
    EXPECT_EQ(scene.GetRenderQueue({11, 5}), 1);
    EXPECT_EQ(scene.GetRenderQueue({12, 100}), 0);
    EXPECT_EQ(scene.GetRenderQueue({33, 0}), 1);
    // Three that cannot draw: a hidden node, a failed upload and no resource.
    scene.CreateEntity(new Model3D, 1, {14, 100}, nullptr, 0, -1);
    scene.SetVisibilityFlag({14, 100}, false);
    scene.CreateEntity(new Model3D, 1, {12, 100}, nullptr, 0, -1)->m_resource->m_uploadState = 2;
    // The cast picks the overload that takes a resource; a bare nullptr would fit the model
    // pointer as well.
    scene.CreateEntity(static_cast<QV3DModelResource*>(nullptr), 1, {13, 100}, nullptr, 0, -1);
    scene.ProcessSceneGraph();

    // Starts with three stale calls, which must be gone from the result.
    std::vector<QV3DDrawCall> calls(3);
    scene.GenerateDepthPeelingDrawCalls(scene.Entities(), calls, Point3f(0, 0, 0));
    ASSERT_EQ(calls.size(), cases.size()) << "emptied first, three skipped";
    // Indices into the cases by rising key: 1002, 1005, 11007 twice, 21010, 31003, 81020, 1001001.
    // The equal keys keep their creation order, 1 before 7.
    const std::vector<unsigned> order{6, 5, 1, 7, 2, 3, 4, 0};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Case& c = cases[order[i]];
        EXPECT_EQ(calls[i].m_entityIndex, order[i]) << i;
        EXPECT_EQ(calls[i].m_materialKey, c.key) << i;
        EXPECT_EQ(calls[i].m_renderQueue, c.queue) << i;
        // Generating the calls also sets this flag on the entities, here on all but the type 6
        // one.
        EXPECT_EQ(scene.Entities()[order[i]]->m_depthDelta, c.type != 6) << i;
    }
}

TEST_F(DesignSceneTest, MastNodesStandAtTheirFeetAndTurnAboutTheirAxes)
{
    scene.InitSceneGraph();
    CRigData rig;
    rig.SetMastBase(1500);
    rig.SetRotationAngle(0.0);
    // Mast i gets node {8, i + 1}, because {8, 0} is the rig's own mast. The feet lie at x = -5000
    // and -10000, heights 300 and 301, and only the second mast is turned.
    for (int i = 0; i < 2; ++i) {
        CMastData* mast = rig.AddMast();
        mast->SetMastBase(300 + i);
        mast->SetMastOffset(-5000 * (i + 1));
        mast->SetRotationAngle(i == 1 ? 20.0 : 0.0);
    }
    scene.InitRigNodes(rig);
    EXPECT_EQ(scene.GetNumMastNodes(), 3);
    ASSERT_TRUE(scene.Node({9, 0}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(scene.Node({8, i})) << i;
        EXPECT_EQ(scene.Node({8, i})->m_parent, scene.Node({6, 0}));
    }
    const Matrix4x4<float>& main = scene.Node({8, 0})->GetLocalTransform();
    EXPECT_EQ(main.m[12], 0.0f);
    EXPECT_EQ(main.m[14], 1500.0f);
    EXPECT_EQ(scene.Node({8, 1})->GetLocalTransform().m[12], -5000.0f);
    EXPECT_EQ(scene.Node({8, 1})->GetLocalTransform().m[0], 1.0f) << "no rotation, plain translation";

    // The turned mast keeps its axis: the axis points, mast-local, land where the rig has them.
    Point3i foot, top;
    rig.GetMastData(1)->GetMastRotationAxis(foot, top);
    const Matrix4x4<float>& turned = scene.Node({8, 2})->GetLocalTransform();
    EXPECT_NE(turned.m[0], 1.0f);
    for (const Point3i& p : {foot, top}) {
        // Subtracts the mast's foot (-10000, 0, 301) to get mast-local coordinates. If the node
        // turned about its own origin instead of the mast's axis, these points would not land back
        // on themselves.
        const Point3d local(p.x + 10000.0, p.y, p.z - 301.0);
        const Point3d world = Apply(turned, local);
        // The matrix holds floats, so the error allowed grows with the coordinates and is at least
        // 0.1.
        const double tolerance = 1e-5 * (std::abs(p.x) + std::abs(p.z) + 10000.0);
        EXPECT_NEAR(world.x, p.x, tolerance);
        EXPECT_NEAR(world.y, p.y, tolerance);
        EXPECT_NEAR(world.z, p.z, tolerance);
    }
    // A second call must reuse the nodes: the count stays at four, three of them masts.
    scene.InitRigNodes(rig);
    EXPECT_EQ(scene.Graph().GetChildNodes({6, 0}).size(), 4u) << "found again, not added";
}

} // namespace designscenetest
