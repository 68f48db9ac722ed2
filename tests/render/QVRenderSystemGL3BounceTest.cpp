// The second light's bounce off the water on the core path: none at or below the water
// height, the whole bounce factor just above it, fading with height by the falloff.
#include "render/QVRenderSystemGL3.h"

#include "render/Model3D.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"
#include "support/RenderPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace gl3bouncetest {

class WaterBounceTest : public testsupport::RenderPathTest {};

// A level surface at world z = 0 facing up (towards the camera), lit only by a second
// light shining straight down: it gets no direct light, and the light reflected off the
// water comes straight up into it, so the red channel is 255 x the bounce.
TEST_P(WaterBounceTest, NoBounceAtOrBelowTheWaterAndTheFullFactorJustAbove)
{
    QV3DModelResource resource;
    resource.m_id = 1;
    resource.m_model = Stripes(1);
    QV3DSceneGraph graph;
    graph.UpdateSceneGraph({}, {});
    QV3DModelEntity entity;
    entity.m_resource = &resource;
    entity.m_node = graph.GetRootNode();
    entity.m_materialId = owner->AddMaterial();
    owner->SetAmbientLight(0, 0, 0);
    owner->SetAmbientLightGround(0, 0, 0);
    QV3DLight dark, down;
    dark.m_type = down.m_type = 1;
    dark.m_direction[2] = down.m_direction[2] = -1;
    for (int i = 0; i < 3; ++i)
        down.m_diffuse[i] = 1;
    std::unique_ptr<QV3DShader> mesh(owner->CreateShader(LitMesh));
    ASSERT_EQ(mesh->m_state, 1) << mesh->m_errorText;

    struct Case {
        float water, factor, falloff;
        double red;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.0f, 0.0},                      // at the water
        {0.25f, 0.5f, 0.0f, 0.0},                     // below it
        {-0.001f, 0.5f, 2.0f, 255 * 0.5 * std::exp(-0.002)}, // just above: the factor
        {-0.5f, 0.5f, 2.0f, 255 * 0.5 * std::exp(-1.0)},     // faded by the height
        {-0.5f, 0.5f, 0.0f, 255 * 0.5},                       // no falloff: no fading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "water " << c.water << " falloff " << c.falloff);
        owner->SetWaterHeight(c.water);
        owner->SetBounceLightParams(c.factor, c.falloff);
        owner->ClearBuffer(0, 0, 0, 1);
        owner->InitViewport(camera);
        owner->InitLighting({&dark, &down});
        owner->ActivateShader(mesh.get(), camera);
        owner->Render({&entity}, {QV3DDrawCall{entity.m_materialId, 1, 0, 0, 0}});
        const auto pixel = Pixel(kSide / 2, kSide / 2);
        EXPECT_NEAR(pixel[0], c.red, 2);
        EXPECT_EQ(pixel[1], pixel[0]) << "white light on a white material";
    }
    owner->ActivateShader(nullptr, camera);
    owner->DeleteShader(mesh.get());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The bounce light is drawn by the 3.3 programs only.
INSTANTIATE_TEST_SUITE_P(Core, WaterBounceTest, ::testing::Values(3), testsupport::RenderPathTest::PathName);

} // namespace gl3bouncetest
