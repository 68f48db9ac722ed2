// The OpenGL 2 drawing operations on a pbuffer: materials, queues, lights, overlay
// items, layer composition and the reports of what cannot be drawn.
#include "render/QV3DRenderSystem.h"

#include "support/GLDisplay.h"
#include "support/QuadModel.h"

#include "geometry/colourRef.h"
#include "platform/GLDevice.h"
#include "render/Model2D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DFont.h"
#include "render/QV3DLight.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderTarget.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace rendersystemdrawtest {

// Draws small scenes on a 16 by 16 device and checks them by reading back pixels or OpenGL state.
// The fixture's owner creates the context and makes it current; a separate DrawSystem then issues
// the calls under test on it. Camera and scene graph are shared by the fixture, and the graph's
// root node serves as the place of the entities drawn. Tests that draw clear the window first, so
// a pixel shows the result of the call being checked.
constexpr int kSide = 16;

class DrawSystem : public QV3DRenderSystem {
public:
    // This system does not create the context it draws on, so the capabilities that steer its code
    // paths are set by hand to match the owner's OpenGL 2 context.
    DrawSystem() : QV3DRenderSystem(nullptr, 0)
    {
        m_vbosEnabled = true;
        m_glslEnabled = true;
        m_fbosEnabled = true;
        m_majorGLVersion = 2;
    }
    using QV3DRenderSystem::BindFont;
    using QV3DRenderSystem::RenderFullScreenQuad;
};

class RenderDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(kSide, kSide);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        // Must come before GenerateContext to have an effect on the context made there. TearDown
        // lifts it again because it is global.
        platform::GLDevice::CapContextVersion(3, 2);
        owner.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(owner);
        ASSERT_TRUE(owner->MakeCurrentContext(device.get()));
        // The viewport size must match the device for pixel (8, 8) to be the middle of the view.
        // The pan leaves the root node's origin four units ahead of the eye.
        camera.m_width = kSide;
        camera.m_height = kSide;
        camera.m_pan[2] = -4.0;
        graph.UpdateSceneGraph({}, {});
    }
    void TearDown() override
    {
        if (owner)
            owner->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
    }
    std::array<int, 4> Pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> owner;
    DrawSystem system;
    QV3DCADCamera camera;
    QV3DSceneGraph graph;
};

TEST_F(RenderDrawTest, MaterialsClampShininessAndLeaveAlphaForUnknownIds)
{
    const unsigned id = system.AddMaterial();
    // The temporary array lives until the end of this statement, so the pointer is good for the
    // length of the call.
    system.SetMaterialColour(id, std::array<float, 4>{1, 1, 1, 0.4f}.data());
    struct Case {
        float asked, sent;
    };
    // OpenGL takes a shininess from 0 to 128. Values above are cut to 128, values below 1 are
    // raised to 1, and 64 passes unchanged.
    for (const Case c : {Case{500, 128}, Case{0.5f, 1}, Case{64, 64}}) {
        system.SetMaterialSpecular(id, 1, c.asked);
        float alpha = 0;
        // The specular values reach OpenGL when the material is bound, so the bind has to come
        // before the state is read back.
        system.BindMaterial(id, alpha);
        EXPECT_FLOAT_EQ(alpha, 0.4f);
        float shininess = 0;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        EXPECT_FLOAT_EQ(shininess, c.sent) << c.asked;
    }
    // 7 is no real alpha, so finding it afterwards proves that an unknown id wrote nothing.
    float alpha = 7;
    system.BindMaterial(4242, alpha);
    EXPECT_EQ(alpha, 7.0f);
}

TEST_F(RenderDrawTest, OnlyTheListedLightsStayOn)
{
    QV3DLight sun, fill;
    // Type 1 is sent as a direction, which OpenGL marks by a fourth position component of 0. The
    // fill light keeps its default type and is sent as a position, with 1.
    sun.m_type = 1;
    const std::vector<QV3DLight*> lights{&sun, &fill};
    system.InitLighting(lights);
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    // Walks all lights the context offers: the two listed must be on and the rest off.
    for (int i = 0; i < maxLights; ++i)
        EXPECT_EQ(glIsEnabled(GL_LIGHT0 + static_cast<GLenum>(i)) == GL_TRUE, i < 2) << i;
    float position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[3], 0.0f) << "directional";
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_EQ(position[3], 1.0f);
}

// A unit quad facing the camera, white and fully ambient-lit.
TEST_F(RenderDrawTest, TransparentQueueDrawsAtATenthWhateverTheMaterialAlpha)
{
    std::unique_ptr<QV3DShader> shader(system.CreateShader(LitMesh));
    ASSERT_EQ(shader->m_state, 1) << shader->m_errorText;
    QV3DModelResource resource;
    // The same id stands as the resource in the draw call below.
    resource.m_id = 1;
    resource.m_model = testsupport::FacingQuad();
    QV3DModelEntity entity;
    entity.m_resource = &resource;
    entity.m_node = graph.GetRootNode();
    entity.m_materialId = system.AddMaterial();
    // Ambient light at full strength gives white without any other light, so red is 255 in the
    // opaque queue.
    system.SetAmbientLight(1, 1, 1);
    const std::vector<QV3DModelEntity*> entities{&entity};

    struct Case {
        int queue;
        int red;
    };
    // A tenth of white over black is 0.1 * 255 = 25.5, about 26.
    for (const Case c : {Case{0, 255}, Case{1, 26}}) {
        system.ClearBuffer(0, 0, 0, 1);
        system.InitViewport(camera);
        system.InitLighting({});
        system.ActivateShader(shader.get(), camera);
        // The fields are material, resource, then the queue in fourth place and last the index
        // into the entities vector.
        system.Render(entities, {QV3DDrawCall{entity.m_materialId, 1, 0, c.queue, 0}});
        EXPECT_NEAR(Pixel(8, 8)[0], c.red, 2) << "queue " << c.queue;
        system.DeactivateShader();
    }
    // A call naming an entity past the vector is skipped.
    system.Render(entities, {QV3DDrawCall{0, 0, 0, 0, 5}});
    // The index 5 with one entity is passed over silently, without a report.
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDrawTest, OverlayItemsShowOnlyAboveTheirMinimumZoom)
{
    QV3DModelEntity2D item;
    item.m_node = graph.GetRootNode();
    item.m_model = new Model2D;
    item.m_model->PushRect(0, 0, kSide, kSide, colourRef(1.0f, 1.0f, 1.0f));
    item.m_minZoom = 2.0f;
    // The limit itself is excluded: at exactly 2.0 the item is still hidden.
    for (const auto& [zoom, shown] : {std::pair{1.5f, false}, {2.0f, false}, {2.5f, true}}) {
        camera.m_zoom = zoom;
        system.ClearBuffer(0, 0, 0, 1);
        system.Render2D({&item}, camera);
        EXPECT_EQ(Pixel(8, 8)[0] == 255, shown) << zoom;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDrawTest, AllLayersCompositeFarthestFirst)
{
    // Valid layers are 0 to 3, so -1 and 4 below both ask for all of them.
    std::unique_ptr<QV3DRenderTargetDepthPeeling> target(system.CreateRenderTargetDepthPeel(kSide, kSide, 4));
    ASSERT_TRUE(target);
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int layer = 0; layer < 4; ++layer) {
        // Binding sends the clear into the given layer, and the finish call closes that layer
        // before the next is bound.
        system.BindRenderTargetDepthPeel(target.get(), layer);
        system.ClearBuffer(colours[layer][0], colours[layer][1], colours[layer][2], 1);
        system.FinishRenderTargetDepthPeel(target.get(), layer);
    }
    // Opaque layers: what is drawn last shows.
    system.ClearBuffer(0, 0, 0, 1);
    // Layers go from 3 down to 0, so the red of layer 0 covers the others.
    system.RenderFullScreenQuad(target.get(), kSide, kSide, -1);
    EXPECT_EQ(Pixel(8, 8), (std::array<int, 4>{255, 0, 0, 255})) << "layer 0 last";
    system.RenderFullScreenQuad(target.get(), kSide, kSide, 4);
    EXPECT_EQ(Pixel(8, 8), (std::array<int, 4>{255, 0, 0, 255}));
    // An index inside the range draws that layer alone, here blue over the red left from the calls
    // before.
    system.RenderFullScreenQuad(target.get(), kSide, kSide, 2);
    EXPECT_EQ(Pixel(8, 8), (std::array<int, 4>{0, 0, 255, 255}));
    // Releases what the target holds in OpenGL while the context is current; the object itself is
    // freed by the unique_ptr.
    system.DestroyRenderTargetDepthPeel(target.get());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDrawTest, UndrawableThingsAreReported)
{
    // Even an empty list is reported, since the OpenGL 2 path does not draw extruded lines at all.
    system.RendeExtrudedLines({});
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    EXPECT_EQ(QV3DErrorLog::m_errors[0], CString("Application Error: Trying to draw extruded lines in GL2"));

    // A glyph whose pixels do not fill its box is left out of the atlas.
    QV3DFont font(12);
    // The glyphs are put in by hand, so the atlas size is set by hand too.
    font.m_atlasWidth = 16;
    font.m_atlasHeight = 16;
    QV3DFont::Glyph good;
    good.code = 'a';
    good.width = good.height = 2;
    good.pixels.assign(2 * 2 * 4, 255);
    // The copy keeps 2 * 2 * 4 = 16 bytes but claims a width of 8, which needs 8 * 2 * 4 = 64.
    // Uploading it would read past its pixels.
    QV3DFont::Glyph shortOne = good;
    shortOne.code = 'b';
    shortOne.x0 = 4;
    shortOne.width = 8;
    font.InsertGlyph(good);
    font.InsertGlyph(shortOne);
    system.BindFont(&font);
    // The upload counts as done although one glyph was left out.
    EXPECT_EQ(font.m_uploadState, 1u);
    std::vector<unsigned char> atlas(16 * 16 * 4);
    // Reads the texture that BindFont left bound.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
    EXPECT_EQ(atlas[0], 255);
    // Byte 16 is the red of pixel (4, 0), where the short glyph would have started.
    EXPECT_EQ(atlas[4 * 4], 0);
    glDeleteTextures(1, &font.m_texture);
    // Clearing the id keeps the font from naming a deleted texture.
    font.m_texture = 0;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace rendersystemdrawtest
