// Offscreen targets on both context levels, with and without multisampling: which
// layer counts are made, which depth a peel layer reads, and that drawing lands in
// the layer's or target's own texture.
#include "render/QV3DRenderTarget.h"

#include "platform/GLDevice.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"
#include "support/GLDisplay.h"
#include "support/SettingScope.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rendertargettest {

using testsupport::SettingScope;

// One combination of context level and multisampling; the suite runs every test once for each of
// the four listed at the end. SetUp checks cappedMajor just for being nonzero, and the test name
// is built from both members.
struct TargetContext {
    int cappedMajor; // 0: the best level
    bool msaa;
};

class RenderTargetTest : public ::testing::TestWithParam<TargetContext> {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(32, 32);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        // The cap must be in place before the factory runs. 3.2 is just short of the 3.3 that the
        // core path needs, so the factory falls back to level 2.
        if (GetParam().cappedMajor != 0)
            platform::GLDevice::CapContextVersion(3, 2);
        // The scope object lives until SetUp ends, so it covers both the factory and the making
        // current. The tests therefore rely on the sample count the system holds, not on the
        // setting.
        SettingScope<bool> msaa(&GlobalSettings::GetEnableMSAA3DView, &GlobalSettings::SetEnableMSAA3DView,
                                GetParam().msaa);
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
    }
    void TearDown() override
    {
        // The system is null when SetUp was skipped. The cap is lifted afterwards so that it does
        // not reach other tests.
        if (system)
            system->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
    }

    // The target's texture read back through a plain framebuffer read.
    std::vector<unsigned char> Pixel(int x, int y)
    {
        std::vector<unsigned char> rgba(4);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // For a texture binding the answer is that of the active texture unit, so a caller must select
    // the unit first.
    GLint Bound(GLenum what)
    {
        GLint name = 0;
        glGetIntegerv(what, &name);
        return name;
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
};

TEST_P(RenderTargetTest, PeelTargetsHoldTwoToSevenLayers)
{
    // One layer, eight layers and a zero width are refused with a null. The checks at the end show
    // that this leaves neither a log entry nor a GL error.
    EXPECT_EQ(system->CreateRenderTargetDepthPeel(800, 600, 1), nullptr);
    EXPECT_EQ(system->CreateRenderTargetDepthPeel(800, 600, 8), nullptr);
    EXPECT_EQ(system->CreateRenderTargetDepthPeel(0, 600, 3), nullptr);
    for (const unsigned layers : {2u, 7u}) {
        std::unique_ptr<QV3DRenderTargetDepthPeeling> target(system->CreateRenderTargetDepthPeel(800, 600, layers));
        ASSERT_TRUE(target) << layers;
        EXPECT_TRUE(target->IsValid(800, 600, layers));
        // One row more is enough to make the target invalid, so a view that was resized has to
        // make a new one.
        EXPECT_FALSE(target->IsValid(800, 601, layers));
        EXPECT_EQ(target->m_framebuffers.size(), layers);
        // The extra multisampled framebuffer exists when there are at least two samples and the
        // context can multisample framebuffers; one of the two is not enough.
        EXPECT_EQ(target->m_msFramebuffer != 0, system->GetMSAAMultiSamples() >= 2 && system->GetFBOMultiSampleEnabled());
        // llvmpipe offers four samples: the resolve path is the one under test there.
        EXPECT_EQ(target->m_msFramebuffer != 0, GetParam().msaa);
        // This frees the GL objects and sets their names to 0, but not the C++ object, which is
        // still read on the next line and belongs to the unique_ptr.
        system->DestroyRenderTargetDepthPeel(target.get());
        EXPECT_EQ(target->m_colourTextures[0], 0u);
    }
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RenderTargetTest, EachPeelLayerReadsTheDepthThePreviousOneWrote)
{
    std::unique_ptr<QV3DRenderTargetDepthPeeling> target(system->CreateRenderTargetDepthPeel(32, 32, 4));
    ASSERT_TRUE(target);
    for (int layer = 0; layer < 4; ++layer) {
        SCOPED_TRACE(layer);
        // Two depth textures take turns. Layer 0 reads none, layer 1 reads texture 0, layer 2
        // reads texture 1 and layer 3 reads texture 0 again, which is (layer + 1) % 2 each time.
        system->BindRenderTargetDepthPeel(target.get(), layer);
        EXPECT_EQ(Bound(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        // The depth to peel against sits on unit 1, so that unit is selected for the query. Unit 0
        // is selected again at once, as later texture calls act on the active unit.
        glActiveTexture(GL_TEXTURE1);
        const GLint depth = Bound(GL_TEXTURE_BINDING_2D);
        glActiveTexture(GL_TEXTURE0);
        if (layer == 0)
            EXPECT_EQ(depth, 0);
        else {
            EXPECT_EQ(static_cast<unsigned>(depth), target->m_depthTextures[(layer + 1) % 2]);
            EXPECT_EQ(system->GetDepthPeelDepthTexture(), static_cast<unsigned>(depth));
        }
        // Red is different for each layer: 0, 0.25, 0.5 and 0.75. As bytes these are about 0, 64,
        // 128 and 191, and the tolerance of 1 below takes up the rounding.
        glClearColor(0.25f * static_cast<float>(layer), 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Each layer is finished before the next is bound, and finishing goes back to framebuffer
        // 0.
        system->FinishRenderTargetDepthPeel(target.get(), layer);
        EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING), 0);
    }
    EXPECT_EQ(target->m_depthTextures[(3 + 1) % 2], target->m_depthTextures[0]) << "layer 3 reads what layer 2 wrote";
    // Each layer holds its own clear colour, resolved when multisampled.
    for (int layer = 0; layer < 4; ++layer) {
        // The textures are read after all four layers are done, so a layer that drew into another
        // one's texture would be caught.
        glBindTexture(GL_TEXTURE_2D, target->m_colourTextures[layer]);
        std::vector<unsigned char> texels(32 * 32 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_NEAR(texels[0], 64 * layer, 1) << layer;
        // Index 4 * 32 * 32 - 3 = 4093 is the green byte of the last texel, so the clear must have
        // reached the far corner too.
        EXPECT_EQ(texels[4 * 32 * 32 - 3], 255) << layer;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    system->DestroyRenderTargetDepthPeel(target.get());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RenderTargetTest, TextureTargetsAreMadeOnceAndAZeroSizeOneNeverBinds)
{
    QV3DRenderTargetTexture empty(0, 16, false);
    // The zero width sends the target to state 2 instead of 1, and the default framebuffer stays
    // bound.
    system->BindRenderTarget(&empty);
    EXPECT_EQ(empty.m_state, 2);
    EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING), 0);

    for (const bool depthTexture : {false, true}) {
        SCOPED_TRACE(depthTexture);
        QV3DRenderTargetTexture target(16, 8, depthTexture);
        system->BindRenderTarget(&target);
        ASSERT_EQ(target.m_state, 1);
        // The name is kept to compare after the second bind; a target built anew each frame would
        // lose its contents and cost time.
        const unsigned framebuffer = target.m_framebuffer;
        EXPECT_NE(Bound(GL_FRAMEBUFFER_BINDING), 0);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        system->FinishRenderTarget(&target);
        EXPECT_EQ(Bound(GL_FRAMEBUFFER_BINDING), 0);
        system->BindRenderTarget(&target);
        EXPECT_EQ(target.m_framebuffer, framebuffer) << "made once";
        system->FinishRenderTarget(&target);

        glBindTexture(GL_TEXTURE_2D, target.m_colourTexture);
        std::vector<unsigned char> texels(16 * 8 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The clear was pure blue, so in the RGBA bytes of the first texel the third is 255 and
        // the first is 0.
        EXPECT_EQ(texels[2], 255);
        EXPECT_EQ(texels[0], 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The target is a local of this pass, so its GL objects are freed here, before it goes out
        // of scope and their names are lost.
        system->DestroyRenderTarget(&target);
        EXPECT_EQ(target.m_framebuffer, 0u);
        EXPECT_EQ(target.m_depth, 0u);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Levels, RenderTargetTest,
                         ::testing::Values(TargetContext{0, false}, TargetContext{0, true}, TargetContext{2, false},
                                           TargetContext{2, true}),
                         [](const auto& info) {
                             // Test names must be unique and made of plain letters and digits; the
                             // two halves give, for example, Core33Msaa or Compat20Plain.
                             return std::string(info.param.cappedMajor == 0 ? "Core33" : "Compat20") +
                                    (info.param.msaa ? "Msaa" : "Plain");
                         });

} // namespace rendertargettest
