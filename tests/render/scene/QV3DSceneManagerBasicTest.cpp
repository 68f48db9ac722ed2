// The base scene: entity bookkeeping without a context, then whole frames on a
// pbuffer through a render system that records what it was asked to draw.
#include "render/scene/QV3DSceneManagerBasic.h"

#include "support/GLDisplay.h"
#include "support/SceneFixture.h"

#include "geometry/colourRef.h"
#include "platform/CapturingMessageSink.h"
#include "platform/GLDevice.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderTarget.h"
#include "render/QV3DShader.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace scenemanagerbasictest {

// Nodes of type 1 draw transparent, the rest opaque.
class BasicScene : public QV3DSceneManagerBasic {
public:
    using QV3DSceneManagerBasic::QV3DSceneManagerBasic;
    QV3DRenderQueue GetRenderQueue(QV3DSceneNodeHandle handle) override { return handle.m_type == 1 ? 1 : 0; }
    // The parent is looked up by handle, so parents have to be added before their children. The
    // tests use {0, 0} as the root without adding it.
    QV3DSceneNode* Add(QV3DSceneNodeHandle handle, QV3DSceneNodeHandle parent)
    {
        return m_sceneGraph.AddNode(handle, m_sceneGraph.GetNode(parent));
    }
    using QV3DSceneManagerBasic::GetUnitSphere;
    // Null as long as no peel target exists, which is how the tests tell whether one was made,
    // refused or dropped.
    QV3DRenderTargetDepthPeeling* Target() const { return m_depthPeelTarget; }
    const std::vector<QV3DModelEntity*>& Entities() const { return m_entities; }
};

bool Reported(const char* text)
{
    for (const CString& e : QV3DErrorLog::m_errors)
        if (std::string(e.GetString()).find(text) != std::string::npos)
            return true;
    return false;
}

int CountReported(const char* text)
{
    int n = 0;
    // Each matching log entry adds one, however often the text occurs in it, so the result is a
    // number of reports.
    for (const CString& e : QV3DErrorLog::m_errors)
        n += std::string(e.GetString()).find(text) != std::string::npos;
    return n;
}

// Returns a new model that the caller owns until a scene takes it. The corners run
// counter-clockwise seen from +z, in agreement with the normals.
Model3D* Triangle()
{
    auto* model = new Model3D;
    for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}})
        model->Vertices().push_back({Point3f(x, y, 0), Point3f(0, 0, 1), Point2f(0, 0)});
    model->Faces() = {{0, 1, 2}};
    return model;
}

using SceneBookkeepingTest = BareSceneFixture<BasicScene>;

TEST_F(SceneBookkeepingTest, MissingNodesReportTheirOperationAndReturnNull)
{
    const QV3DSceneNodeHandle missing{7, 3};
    Point3f p[2] = {Point3f(0, 0, 0), Point3f(1, 0, 0)};
    QV3DModelResource shared;
    // A failed creation has to leave the model and the line list with the caller: these smart
    // pointers delete them at the end, so a scene that also deleted them would free them twice.
    std::unique_ptr<Model3D> model(Triangle());
    std::vector<Point3f> points(p, p + 2);
    auto list = std::make_unique<LineList3D>();
    // The creation calls run while this list is being built, in the order written. The last one is
    // a line list, which is why the log's entity type is Lines3D afterwards.
    const std::vector<std::pair<const char*, bool>> cases{
        {"Scene node not found in CreateEntity.", scene.CreateEntity(&shared, 1000, missing, p, 2, 0) != nullptr},
        {"Scene node not found in CreateEntity.", scene.CreateEntity(model.get(), 1000, missing, p, 2, 0) != nullptr},
        {"Scene node not found in CreateEntityCol.", scene.CreateEntityCol(model.get(), 1000, missing, 1, 0, 0) != nullptr},
        {"Scene node not found in CreateSubMeshEntity.",
         scene.CreateSubMeshEntity(&shared, 1000, missing, 0, p, 2, 0) != nullptr},
        {"Scene node not found in CreateLineListEntity.", scene.CreateLineListEntity(points, {}, missing) != nullptr},
        {"Scene node not found in CreateLineListEntity.",
         scene.CreateLineListEntity(list.get(), {}, missing) != nullptr},
    };
    for (const auto& [text, made] : cases) {
        EXPECT_FALSE(made) << text;
        EXPECT_TRUE(Reported(text)) << text;
    }
    // Some texts occur twice in the cases, so finding a text does not prove that both calls
    // reported it; the total of six does.
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), cases.size());
    EXPECT_EQ(QV3DErrorLog::m_entityType, QV3DErrorLog::Lines3D);
    EXPECT_EQ(QV3DErrorLog::m_renderGroup, 7) << "the handle's type names the group";
    EXPECT_EQ(scene.GetNumModelResources(), 0) << "no resource is made for a missing node";

    // Text and 2D items, a negative sub-mesh and a line of one point fail silently.
    QV3DErrorLog::ClearErrors();
    std::vector<Point3f> one(1);
    EXPECT_EQ(scene.CreateTextEntity("a", 1000000, colourRef(), missing, Point2d(0, 0)), nullptr);
    EXPECT_EQ(scene.CreateTextEntity("a", 4242, colourRef(), {0, 0}, Point2d(0, 0)), nullptr) << "unknown font";
    EXPECT_EQ(scene.CreateEntity2D(nullptr, missing), nullptr);
    // The node is missing here too, yet nothing may be logged, so the sub-mesh index has to be
    // checked before the node is looked up. The same holds for the one-point line below.
    EXPECT_EQ(scene.CreateSubMeshEntity(&shared, 1000, missing, -1, p, 2, 0), nullptr);
    EXPECT_EQ(scene.CreateLineListEntity(one, {}, missing), nullptr);
    EXPECT_EQ(scene.CreateLineListEntity(one, {}, {0, 0}), nullptr);
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(SceneBookkeepingTest, EntitiesTakeQueueFromTheirNodeAndLocalResourcesCountFrom100001)
{
    scene.Add({1, 0}, {0, 0});
    Point3f p[2] = {Point3f(1, 2, 3), Point3f(4, 5, 6)};
    QV3DModelEntity* glass = scene.CreateEntity(Triangle(), 1001, {1, 0}, p, 2, 4);
    // The colour variant takes no layer, and its entity ends up with layer -1, as checked below.
    QV3DModelEntity* plain = scene.CreateEntityCol(Triangle(), 1002, {0, 0}, 0.1f, 0.2f, 0.3f);
    ASSERT_TRUE(glass && plain);
    EXPECT_EQ(glass->m_renderQueue, 1);
    EXPECT_EQ(plain->m_renderQueue, 0);
    EXPECT_EQ(glass->m_resource->m_id, 100001u);
    EXPECT_EQ(plain->m_resource->m_id, 100002u);
    EXPECT_EQ(glass->m_resource->m_node, (QV3DSceneNodeHandle{1, 0}));
    ASSERT_EQ(glass->m_localPoints.size(), 2u);
    EXPECT_EQ(glass->m_localPoints[1].y, 5.0f);
    EXPECT_EQ(glass->m_layer, 4);
    EXPECT_EQ(plain->m_layer, -1);
    EXPECT_EQ(plain->m_colour[2], 0.3f);

    // Drawing a part of an existing resource makes no new one, so the resource count stays at two
    // and no id is used up.
    QV3DModelEntity* part = scene.CreateSubMeshEntity(glass->m_resource, 1003, {1, 0}, 2, p, 2, 0);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->m_resource, glass->m_resource) << "shared, not copied";
    EXPECT_EQ(part->m_subMesh, 2);
    EXPECT_EQ(scene.GetNumModelResources(), 2);

    QV3DModelResource* sphere = scene.GetUnitSphere();
    EXPECT_EQ(sphere->m_id, 10000u);
    // The sphere is made on first request and then reused; its id 10000 lies outside the range
    // given to local resources.
    EXPECT_EQ(scene.GetUnitSphere(), sphere);
    EXPECT_FALSE(sphere->m_model->Vertices().empty());
    EXPECT_EQ(scene.GetNumModelResources(), 2) << "the sphere is not a local resource";
}

TEST_F(SceneBookkeepingTest, ClearingAGroupClearsItsWholeSubtreeAndNothingElse)
{
    scene.Add({2, 0}, {0, 0});
    scene.Add({3, 0}, {2, 0});
    scene.Add({4, 0}, {3, 0});
    scene.Add({5, 0}, {0, 0});
    std::vector<Point3f> segment{Point3f(0, 0, 0), Point3f(1, 1, 1)};
    // The kept entities are created before and after the ones to be cleared, so the test sees
    // whether removal from the middle of the list keeps the survivors and their order.
    QV3DModelEntity* keepFirst = scene.CreateEntity(Triangle(), 1000, {5, 0}, nullptr, 0, -1);
    for (int type : {2, 3, 4}) {
        scene.CreateEntity(Triangle(), 1000, {type, 0}, nullptr, 0, -1);
        scene.CreateLineListEntity(segment, {}, {type, 0});
        scene.CreateEntity2D(new Model2D, {type, 0});
    }
    QV3DModelEntity* keepLast = scene.CreateEntity(Triangle(), 1000, {5, 0}, nullptr, 0, -1);
    scene.CreateLineListEntity(segment, {}, {5, 0});
    scene.AddLight(new QV3DLight);
    // One model on each of the nodes 2, 3 and 4, which form a chain, plus the two kept on node 5.
    ASSERT_EQ(scene.GetNumModelEntities(), 5);

    scene.ClearRenderGroup({2, 0});
    ASSERT_EQ(scene.GetNumModelEntities(), 2);
    EXPECT_EQ(scene.Entities()[0], keepFirst);
    EXPECT_EQ(scene.Entities()[1], keepLast);
    EXPECT_EQ(scene.GetNumLineEntities(), 1);
    EXPECT_EQ(scene.GetNumTextEntities(), 0);
    EXPECT_EQ(scene.GetNumModelResources(), 2);
    EXPECT_NE(scene.GetLight(0), nullptr) << "lights stay";
    EXPECT_EQ(scene.GetLight(1), nullptr);
    EXPECT_EQ(scene.GetLight(-1), nullptr);

    QV3DLinesStyle red;
    red.colour[1] = 0.0f;
    scene.SetLineListEntityStyle({5, 0}, red);
    scene.ClearAll();
    EXPECT_EQ(scene.GetNumModelEntities() + scene.GetNumLineEntities() + scene.GetNumModelResources(), 0);
    EXPECT_EQ(scene.GetLight(0), nullptr);
    // The five triangles took the ids 100001 to 100005, and the line lists and 2D items took none,
    // so the next is 100006. Starting over after a clear would hand out ids already used.
    EXPECT_EQ(scene.CreateLocalResource(Triangle(), {5, 0})->m_id, 100006u) << "the counter survives ClearAll";
}

TEST_F(SceneBookkeepingTest, OvalIsAClosedChainOfThirtyTwoSegmentsAcrossTheDirection)
{
    std::vector<Point3f> out{Point3f(9, 9, 9)};
    const Point3d centre(10, 20, 30);
    const Point3d direction(0, 0, 1);
    scene.PushOval(centre, direction, 4.0, 2.0, out, 1);
    // One point was there before and each of the 32 segments adds its two ends: 1 + 2 * 32 = 65.
    ASSERT_EQ(out.size(), 65u) << "appended to what was there";
    float widest = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const Point3f& q = out[i];
        EXPECT_NEAR(q.z, 30.0f, 1e-4f) << "in the plane across the direction";
        widest = std::max(widest, std::hypot(q.x - 10.0f, q.y - 20.0f));
        // Segments occupy the index pairs 1-2, 3-4 and so on, so an even index is an end that must
        // equal the start after it. Index 64 has no successor and is compared with index 1 below,
        // which closes the oval.
        if (i % 2 == 0 && i + 1 < out.size()) {
            EXPECT_EQ(out[i].x, out[i + 1].x);
            EXPECT_EQ(out[i].y, out[i + 1].y);
        }
    }
    EXPECT_NEAR(widest, 2.0f, 1e-3f) << "half the width";
    EXPECT_NEAR(out[1].x, out[64].x, 1e-4f);
    EXPECT_NEAR(out[1].y, out[64].y, 1e-4f);
}

// ---- Frames on a pbuffer.

constexpr int kSide = 16;

// Notes what the scene asks for and then passes the call on to the real render system, so a test
// can check both the requests and the pixels.
class RecordingSystem : public QV3DRenderSystem {
public:
    // The base gets no device; the capabilities and the version are set by hand, so either path
    // can be chosen whatever the context reports. Drawing goes to the context that the fixture has
    // made current.
    RecordingSystem(int major) : QV3DRenderSystem(nullptr, 0)
    {
        m_vbosEnabled = true;
        m_glslEnabled = true;
        m_fbosEnabled = true;
        m_majorGLVersion = major;
    }
    QV3DShader* CreateShader(ShaderType type) override
    {
        made.push_back(type);
        // Stands in for a program that failed to build, carrying an error state and text, so no
        // driver has to reject real source.
        if (type == failing) {
            auto* shader = new QV3DShader(type);
            shader->m_state = 2;
            shader->m_errorText = "Fragment shader: broken";
            return shader;
        }
        return QV3DRenderSystem::CreateShader(type);
    }
    void Render(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DDrawCall>& calls) override
    {
        std::vector<int> queues;
        for (const QV3DDrawCall& c : calls)
            queues.push_back(c.m_renderQueue);
        // An empty call list is recorded as well, so the number of batches equals the number of
        // Render calls.
        batches.push_back(queues);
        QV3DRenderSystem::Render(entities, calls);
    }
    void RenderFullScreenQuad(QV3DRenderTargetDepthPeeling* target, int width, int height, int layer) override
    {
        composites.push_back(layer);
        QV3DRenderSystem::RenderFullScreenQuad(target, width, height, layer);
    }
    void RenderCartesianAxis(QV3DCADCamera& camera) override
    {
        axisSize = {camera.m_width, camera.m_height};
        QV3DRenderSystem::RenderCartesianAxis(camera);
    }
    std::vector<ShaderType> made;
    ShaderType failing = static_cast<ShaderType>(0);
    std::vector<std::vector<int>> batches;
    std::vector<int> composites;
    std::array<int, 2> axisSize{0, 0};
};

class SceneFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(kSide, kSide);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        // The cap has to be set before the context is generated. TearDown sets it back, since it
        // would otherwise apply to later tests.
        platform::GLDevice::CapContextVersion(3, 2);
        // This system owns the real context, while the recording one only draws into it; that is
        // why TearDown destroys the context through owner.
        owner.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(owner);
        ASSERT_TRUE(owner->MakeCurrentContext(device.get()));
        camera.m_width = kSide;
        camera.m_height = kSide;
        camera.m_pan[2] = -4.0;
        for (float& c : camera.m_background)
            c = 0.0f;
        // As bytes the background is 51, 0, 153, 255, since 0.2 * 255 = 51 and 0.6 * 255 = 153;
        // the peeling test compares against these.
        camera.m_background[0] = 0.2f;
        camera.m_background[2] = 0.6f;
        camera.m_background[3] = 1.0f;
    }
    void TearDown() override
    {
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (owner)
            owner->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }
    void Make(int major)
    {
        // Assigning deletes the previous recording system, so a scene still pointing to it must be
        // gone first. A test that calls this more than once resets the scene itself.
        system = std::make_unique<RecordingSystem>(major);
        scene = std::make_unique<BasicScene>(system.get());
    }
    std::array<int, 4> Pixel(int x, int y)
    {
        // Coordinates count from the lower left corner of the window.
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> owner;
    std::unique_ptr<RecordingSystem> system;
    std::unique_ptr<BasicScene> scene;
    QV3DCADCamera camera;
};

TEST_F(SceneFrameTest, PeelingNeedsTwoLayersAndKeepsItsTargetWhileTheSizeHolds)
{
    for (int major : {2, 3}) {
        SCOPED_TRACE(major);
        Make(major);
        scene->Add({1, 0}, {0, 0});
        scene->Add({2, 0}, {0, 0});
        scene->CreateEntity(Triangle(), system->AddMaterial(), {1, 0}, nullptr, 0, -1);
        scene->CreateEntity(Triangle(), system->AddMaterial(), {2, 0}, nullptr, 0, -1);
        // Only the opaque node is hidden, leaving a single transparent triangle. Each batch below
        // therefore holds one call or none.
        scene->SetVisibilityFlag({2, 0}, false);
        scene->ProcessSceneGraph();

        scene->Render(camera, 3, -1);
        ASSERT_TRUE(scene->Target()) << "peeling on";
        EXPECT_EQ(system->composites, std::vector<int>{-1});
        ASSERT_EQ(system->batches.size(), 3u) << "one batch per layer";
        // The peel passes carry queue 2, although the entity's own queue is 1; the sorted frames
        // further down record it as 1.
        EXPECT_EQ(system->batches[0], std::vector<int>{2}) << "the hidden node's entity is left out";
        const unsigned framebuffer = scene->Target()->m_framebuffers[0];

        // Peel layers keep the background's colour with no coverage; the window its alpha.
        std::vector<unsigned char> layer(kSide * kSide * 4);
        // Reads back the second layer's colour texture. Its first pixel is a corner that the
        // triangle does not reach, so it shows what the layer was cleared to.
        glBindTexture(GL_TEXTURE_2D, scene->Target()->m_colourTextures[1]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, layer.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ((std::array<int, 4>{layer[0], layer[1], layer[2], layer[3]}), (std::array<int, 4>{51, 0, 153, 0}));
        EXPECT_EQ(Pixel(0, 0), (std::array<int, 4>{51, 0, 153, 255}));

        scene->Render(camera, 3, -1);
        EXPECT_EQ(scene->Target()->m_framebuffers[0], framebuffer) << "same size, same target";

        // Fewer layers draw sorted although the old target is still there.
        system->batches.clear();
        // Zero and one layer both fall back to sorted drawing. The composite count stays at the
        // two from the peeled frames, which shows that no further quad was drawn.
        for (unsigned layers : {0u, 1u}) {
            scene->Render(camera, layers, -1);
            EXPECT_EQ(system->composites.size(), 2u);
        }
        ASSERT_EQ(system->batches.size(), 4u) << "opaque and transparent calls, twice";
        EXPECT_TRUE(system->batches[0].empty()) << "the opaque node is hidden";
        EXPECT_EQ(system->batches[1], std::vector<int>{1});

        camera.m_width = kSide / 2;
        scene->Render(camera, 3, 1);
        ASSERT_TRUE(scene->Target());
        EXPECT_EQ(scene->Target()->m_width, unsigned(kSide / 2)) << "a new size, a new target";
        EXPECT_EQ(system->composites.back(), 1);
        camera.m_width = kSide;

        const bool threeThree = major == 3;
        EXPECT_EQ(std::count(system->made.begin(), system->made.end(), ExtrudedLines), threeThree ? 1 : 0);
        // Seven frames' worth of drawing, with a change of target between them, must not build a
        // program twice. The 3.3 path needs two more than the other, one of them for extruded
        // lines.
        EXPECT_EQ(system->made.size(), threeThree ? 7u : 5u) << "each program made once";
        scene->ClearAll();
        EXPECT_EQ(scene->Target(), nullptr);
        // The next round's Make replaces the recording system this scene points to, so the scene
        // has to go first.
        scene.reset();
    }
}

TEST_F(SceneFrameTest, BrokenLitProgramIsShownOnceAndFramesDrawWithoutShaders)
{
    Make(2);
    // Set after Make, which creates a fresh recording system, and before the first frame, when the
    // programs are built.
    system->failing = LitMesh;
    // Catches the message box, so the test can count it and read its text.
    platform::CapturingMessageSink boxes;
    scene->CreateEntity(Triangle(), system->AddMaterial(), {0, 0}, nullptr, 0, -1);
    scene->ProcessSceneGraph();
    for (int frame = 0; frame < 3; ++frame)
        scene->Render(camera, 3, -1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Fragment shader: broken");
    EXPECT_TRUE(system->composites.empty()) << "no lit program, no peeling";
    // Three frames with an opaque and a transparent batch each. Three layers were asked for, but
    // peeling would have recorded a composite as well.
    EXPECT_EQ(system->batches.size(), 6u);
}

TEST_F(SceneFrameTest, AnIncompletePeelTargetIsReportedOnceUntilTheSizeChanges)
{
    Make(2);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // One pixel wider than the largest texture the driver allows, so the peel target cannot be
    // completed.
    camera.m_width = largest + 1;
    for (int frame = 0; frame < 3; ++frame)
        scene->Render(camera, 3, -1);
    // The failed size is not tried again on the next frames; otherwise there would be three
    // reports.
    EXPECT_EQ(CountReported("Depth peeling frame buffer creation failed."), 1);
    EXPECT_EQ(scene->Target(), nullptr);
    EXPECT_TRUE(system->composites.empty()) << "frames draw sorted meanwhile";

    camera.m_width = kSide;
    scene->Render(camera, 3, -1);
    EXPECT_TRUE(scene->Target()) << "a new size is tried again";
    EXPECT_EQ(system->composites.size(), 1u);
}

TEST_F(SceneFrameTest, TileModeScalesLinesAndTheAxisTakesASixthOfTheWindow)
{
    Make(2);
    camera.m_tileMode = true;
    camera.m_tileScale[0] = 3.0;
    camera.m_tileScale[1] = 5.0;
    // The two tile scales differ so that the result shows which one counts: lines are scaled by 3,
    // the first, not by 5.
    scene->Render(camera, 0, -1);
    EXPECT_EQ(system->GetLineWidthScale(), 3.0f);
    camera.m_tileMode = false;
    scene->Render(camera, 0, -1);
    EXPECT_EQ(system->GetLineWidthScale(), 1.0f);

    camera.m_width = 600;
    camera.m_height = 400;
    camera.m_zoom = 3.0f;
    scene->RenderOverlays(camera);
    // A sixth of 600 is 100, and a sixth of 400 is 66.67, which is cut to 66.
    EXPECT_EQ(system->axisSize, (std::array<int, 2>{100, 66}));
    EXPECT_EQ(camera.m_zoom, 3.0f) << "the view's camera is left alone";
}

} // namespace scenemanagerbasictest
