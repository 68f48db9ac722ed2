// The mesh pass binds a material only when the next call's differs, on both paths; the
// OpenGL 2 path binds a vertex buffer only when the resource changes, while the core
// path binds each call's resource but uploads it once.
#include "render/QV3DRenderSystem.h"

#include "render/Model3D.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"
#include "render/QVRenderSystemGL3.h"
#include "support/RenderPathFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rendersystembindtest {

// Counts the binds of the mesh pass where they are made, then makes them. It draws
// on the owner's context with the owner's capabilities.
template <class Path>
class CountingBinds : public Path {
public:
    explicit CountingBinds(const QV3DRenderSystem& owner) : Path(nullptr, 0)
    {
        this->m_majorGLVersion = owner.GetMajorGLVersion();
        this->m_vbosEnabled = owner.GetVBOsEnabled();
        this->m_glslEnabled = owner.GetGLSLEnabled();
        this->m_fbosEnabled = owner.GetFBOsEnabled();
    }
    void BindMaterial(unsigned materialId, float& alpha) override
    {
        materials.push_back(materialId);
        Path::BindMaterial(materialId, alpha);
    }
    bool BindVertexBuffer(QV3DModelResource* resource) override
    {
        resources.push_back(resource ? resource->m_id : 0u);
        return Path::BindVertexBuffer(resource);
    }
    using Path::BindVertexBuffer;

    std::vector<unsigned> materials;
    std::vector<unsigned> resources;
};

using Rgba = std::array<int, 4>;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

class BindOnChangeTest : public testsupport::RenderPathTest {
protected:
    void SetUp() override
    {
        testsupport::RenderPathTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (Core())
            system = std::make_unique<CountingBinds<QVRenderSystemGL3>>(*owner);
        else
            system = std::make_unique<CountingBinds<QV3DRenderSystem>>(*owner);
        graph.UpdateSceneGraph({}, {});
        for (const auto& [resource, id] : {std::pair{&first, 1u}, {&second, 2u}}) {
            resource->m_id = id;
            resource->m_model = Stripes(kStripes);
        }
        broken.m_id = 9; // no model: it can never be uploaded
        red = system->AddMaterial();
        green = system->AddMaterial();
        const float redColour[4] = {1, 0, 0, 1}, greenColour[4] = {0, 1, 0, 1};
        system->SetMaterialColour(red, redColour);
        system->SetMaterialColour(green, greenColour);
        // Only ambient light, all of it: a stripe shows its material's colour.
        system->SetAmbientLight(1, 1, 1);
        system->SetAmbientLightGround(1, 1, 1);
        if (Core()) {
            shader.reset(system->CreateShader(LitMesh));
            ASSERT_EQ(shader->m_state, 1) << shader->m_errorText;
        }
    }
    void TearDown() override
    {
        if (shader)
            system->DeleteShader(shader.get());
        testsupport::RenderPathTest::TearDown();
    }

    // One frame of one call per entity in order, stripe i drawn by entity i.
    void Frame(const std::vector<std::pair<unsigned, QV3DModelResource*>>& calls)
    {
        entities.clear();
        entities.reserve(calls.size());
        std::vector<QV3DModelEntity*> pointers;
        std::vector<QV3DDrawCall> drawCalls;
        for (const auto& [material, resource] : calls) {
            QV3DModelEntity& entity = entities.emplace_back();
            entity.m_materialId = material;
            entity.m_resource = resource;
            entity.m_node = graph.GetRootNode();
            entity.m_subMesh = static_cast<int>(pointers.size());
            drawCalls.push_back({material, resource->m_id, 0, 0, static_cast<unsigned>(pointers.size())});
            pointers.push_back(&entity);
        }
        materials().clear();
        resources().clear();
        system->ClearBuffer(0, 0, 0, 1);
        system->InitViewport(camera);
        system->InitLighting({});
        system->ActivateShader(shader.get(), camera);
        system->Render(pointers, drawCalls);
        system->ActivateShader(nullptr, camera);
    }
    std::vector<Rgba> StripeColours()
    {
        std::vector<Rgba> colours;
        for (int i = 0; i < kStripes; ++i)
            colours.push_back(Pixel(kSide / kStripes * i + 2, kSide / 2));
        return colours;
    }
    std::vector<unsigned>& materials()
    {
        return Core() ? static_cast<CountingBinds<QVRenderSystemGL3>&>(*system).materials
                      : static_cast<CountingBinds<QV3DRenderSystem>&>(*system).materials;
    }
    std::vector<unsigned>& resources()
    {
        return Core() ? static_cast<CountingBinds<QVRenderSystemGL3>&>(*system).resources
                      : static_cast<CountingBinds<QV3DRenderSystem>&>(*system).resources;
    }

    static constexpr int kStripes = 4;
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<QV3DShader> shader;
    QV3DSceneGraph graph;
    QV3DModelResource first, second, broken;
    std::vector<QV3DModelEntity> entities;
    unsigned red = 0, green = 0;
};

TEST_P(BindOnChangeTest, RepeatedMaterialsAndBuffersAreBoundOnceAndStillDraw)
{
    const std::vector<std::pair<unsigned, QV3DModelResource*>> calls{
        {red, &first}, {red, &first}, {green, &first}, {red, &second}};
    // The first frame uploads; the second finds both buffers made.
    Frame(calls);
    const unsigned firstBuffer = first.m_vertexBuffer, secondBuffer = second.m_vertexBuffer;
    Frame(calls);
    EXPECT_EQ(materials(), (std::vector<unsigned>{red, green, red}));
    if (Core()) {
        EXPECT_EQ(resources(), (std::vector<unsigned>{1, 1, 1, 2})) << "every call binds its resource";
    } else {
        EXPECT_EQ(resources(), (std::vector<unsigned>{1, 2}));
    }
    EXPECT_EQ(first.m_uploadState, 1u);
    EXPECT_EQ(first.m_vertexBuffer, firstBuffer) << "uploaded once";
    EXPECT_EQ(second.m_vertexBuffer, secondBuffer);
    // Calls that bound nothing draw with what the call before them bound.
    EXPECT_EQ(StripeColours(), (std::vector<Rgba>{kRed, kRed, kGreen, kRed}));
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Calls after a buffer that cannot be bound are skipped until another binds, never
// drawn with the buffer bound before.
TEST_P(BindOnChangeTest, CallsOnABrokenBufferAreSkippedUntilTheResourceChanges)
{
    Frame({{red, &first}, {red, &broken}, {green, &broken}, {red, &first}});
    EXPECT_EQ(StripeColours(), (std::vector<Rgba>{kRed, kBlack, kBlack, kRed}));
    if (!Core()) {
        EXPECT_EQ(resources(), (std::vector<unsigned>{1, 9, 1}));
    }
    // One report for each time the broken buffer was asked for.
    const auto asked = std::count(resources().begin(), resources().end(), 9u);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), static_cast<std::size_t>(asked));
    // The OpenGL 2 path names the entity kind and render group in front.
    for (const CString& error : QV3DErrorLog::m_errors)
        EXPECT_TRUE(std::string(error.GetString()).ends_with(": Invalid vertex buffer.")) << error.GetString();
    EXPECT_EQ(materials(), (std::vector<unsigned>{red, green, red}));
}

INSTANTIATE_TEST_SUITE_P(Paths, BindOnChangeTest, ::testing::Values(2, 3), testsupport::RenderPathTest::PathName);

} // namespace rendersystembindtest
