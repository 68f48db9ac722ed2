// The GLSL 3.30 programs on a core context: every type links with the exact uniform
// names and fixed attribute locations the core path binds.
#include "render/QVRenderSystemGL3.h"

#include "support/GLDisplay.h"
#include "support/QuadModel.h"

#include "platform/GLDevice.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderTarget.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace gl3shadertest {

// Runs the core profile path from shader creation to pixels read back from a 16 x 16 window. The
// fixture makes a fresh context for each test, and the drawing tests share one pattern: set up the
// camera, activate a program, clear, draw, then read single pixels or count lit ones. Activation
// has to come before drawing, since the passes take the active program and report an error without
// a suitable one. Two channels are checked at the end: the static application error log and
// glGetError. The normal matrix test at the end is plain arithmetic and uses no context.
class GL3ShaderTest : public ::testing::Test {
protected:
    // No version cap is set here, and the major version is asserted to be 3, so the tests cannot
    // quietly run on the older path. The two lookups need the current context. Without a display
    // it returns early and leaves system null.
    void SetUp() override
    {
        device = std::make_unique<platform::GLDevice>(16, 16);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_EQ(system->GetMajorGLVersion(), 3);
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
        uniformAt = reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(platform::GLDevice::ProcAddress("glGetUniformLocation"));
        attributeAt = reinterpret_cast<PFNGLGETATTRIBLOCATIONPROC>(platform::GLDevice::ProcAddress("glGetAttribLocation"));
    }
    // The log is static, so it is cleared both before and after the context goes: destroying the
    // context may add entries that would otherwise show up in the next test.
    void TearDown() override
    {
        QV3DErrorLog::ClearErrors();
        if (system)
            system->DestroyContext(device.get());
        QV3DErrorLog::ClearErrors();
    }

    // Declared before system and so destroyed after it.
    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
    PFNGLGETUNIFORMLOCATIONPROC uniformAt = nullptr;
    PFNGLGETATTRIBLOCATIONPROC attributeAt = nullptr;
};

TEST_F(GL3ShaderTest, EveryTypeLinksWithItsNamesAndLocations)
{
    // The names must match the GLSL text letter for letter. A uniform that the linker drops as
    // unused also reports -1, so each name here must really take part in its program's result.
    const std::vector<const char*> mesh = {
        "projectionModelViewMat", "modelViewMat",       "modelMat",           "normalMat",
        "detSign",                "clip_plane0",        "lightPosition0",     "lightPosition1",
        "upVec",                  "waterHeight",        "colourTexture",      "materialAmbientCol",
        "materialDiffuseCol",     "materialSpecularCol", "materialShine",     "materialTranslucency",
        "entityCol",              "lightAmbient",       "lightAmbientGround", "lightDiffuse0",
        "lightSpecular0",         "lightDiffuse1",      "lightSpecular1",     "bounceFactor",
        "bounceFalloff",          "depth_bias"};
    const std::vector<const char*> peel = {"depth_delta", "screen_size", "DepthTex"};
    const std::vector<const char*> lines = {"modelViewProjectionMat", "clip_plane0", "entityCol", "depth_bias"};
    // Ribbons are widened in pixels, so they need a width and the shape of the window on top of
    // the line uniforms.
    const std::vector<const char*> ribbon = {"line_width", "aspect_ratio"};
    using Attributes = std::vector<std::pair<const char*, int>>;
    // Uniforms come in groups so that the peeling variants can reuse the plain lists and just add
    // their own.
    struct Case {
        ShaderType type;
        std::vector<std::vector<const char*>> uniforms;
        Attributes attributes;
    };
    const Attributes meshIn{{"vPos", 0}, {"vNormal", 1}, {"vTex", 2}};
    const Attributes linesIn{{"vPos", 0}, {"vCol", 1}};
    // The extra vRef takes location 1, which moves the colour to 2. Vertex layouts for plain lines
    // and ribbons are therefore not interchangeable.
    const Attributes ribbonIn{{"vPos", 0}, {"vRef", 1}, {"vCol", 2}};
    const Case cases[] = {
        {LitMesh, {mesh}, meshIn},
        {LitMeshDepthPeel, {mesh, peel}, meshIn},
        {TexturedQuad, {{"projectionModelViewMat", "colourTexture"}}, {{"vPos", 0}, {"vTex", 1}, {"vCol", 2}}},
        {Lines, {lines}, linesIn},
        {LinesDepthPeel, {lines, peel}, linesIn},
        {ExtrudedLines, {lines, ribbon}, ribbonIn},
        {ExtrudedLinesDepthPeel, {lines, ribbon, peel}, ribbonIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::unique_ptr<QV3DShader> shader(system->CreateShader(c.type));
        ASSERT_TRUE(shader);
        ASSERT_EQ(shader->m_state, 1) << shader->m_errorText;
        EXPECT_EQ(shader->m_fragmentSource.rfind("#version 330 core\n", 0), 0u);
        for (const auto& group : c.uniforms)
            for (const char* name : group)
                EXPECT_GE(uniformAt(shader->m_program, name), 0) << name;
        for (const auto& [name, location] : c.attributes)
            EXPECT_EQ(attributeAt(shader->m_program, name), location) << name;
        // The texture sampler is spelt differently from the OpenGL 2 programs.
        EXPECT_EQ(uniformAt(shader->m_program, "ColourTexture"), -1);
        system->DeleteShader(shader.get());
    }
    // Unknown types give null here, whereas the OpenGL 2 programs fall back to the plain mesh.
    for (const int unknown : {0, 8, -1})
        EXPECT_EQ(system->CreateShader(static_cast<ShaderType>(unknown)), nullptr) << unknown;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GL3ShaderTest, ActivationUsesOnlyLinkedPrograms)
{
    auto getProgram = [] {
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return current;
    };
    QV3DCADCamera camera;
    std::unique_ptr<QV3DShader> lines(system->CreateShader(Lines));
    system->ActivateShader(lines.get(), camera);
    EXPECT_EQ(getProgram(), static_cast<GLint>(lines->m_program));
    QV3DShader failed(Lines);
    failed.m_state = 2;
    // The failed shader borrows a program that does work, so only its state of 2 can be the reason
    // it is refused.
    failed.m_program = lines->m_program;
    system->ActivateShader(&failed, camera);
    EXPECT_EQ(getProgram(), 0);
    system->ActivateShader(nullptr, camera);
    EXPECT_EQ(getProgram(), 0);
    // The program is shared by both objects and must be deleted just once.
    system->DeleteShader(lines.get());
}

// A quad facing the camera under a full white ambient and two dark lights.
TEST_F(GL3ShaderTest, TheMeshPassDrawsLitEntitiesAndNeedsItsUniforms)
{
    // The base pointer is narrowed because the test drives the core class directly.
    auto* gl3 = dynamic_cast<QVRenderSystemGL3*>(system.get());
    ASSERT_TRUE(gl3);
    QV3DSceneGraph graph;
    graph.UpdateSceneGraph({}, {});
    QV3DModelResource resource;
    resource.m_id = 1;
    resource.m_model = testsupport::FacingQuad();
    QV3DModelEntity entity;
    entity.m_resource = &resource;
    entity.m_node = graph.GetRootNode();
    entity.m_materialId = gl3->AddMaterial();
    // Green is removed from the entity colour, which separates the lit result, white, from the
    // product, red and blue only.
    entity.m_colour[1] = 0.0f;
    // Sky and ground ambient are both full, so the result does not depend on which way the quad
    // faces. The lights keep their default colours, and the pixel is expected to be plain ambient.
    gl3->SetAmbientLight(1, 1, 1);
    gl3->SetAmbientLightGround(1, 1, 1);
    QV3DLight first, second;
    first.m_type = second.m_type = 1;
    first.m_direction[2] = second.m_direction[2] = 1;
    QV3DCADCamera camera;
    camera.m_width = camera.m_height = 16;
    camera.m_pan[2] = -4.0;
    // Viewport and lighting are set before the program is activated, and the draw comes last.
    gl3->InitViewport(camera);
    gl3->InitLighting({&first, &second});
    std::unique_ptr<QV3DShader> mesh(gl3->CreateShader(LitMesh));
    ASSERT_EQ(mesh->m_state, 1) << mesh->m_errorText;
    gl3->ClearBuffer(0, 0, 0, 1);
    gl3->ActivateShader(mesh.get(), camera);
    // The trailing 0 is the index into the entity list passed alongside, and the leading values
    // repeat the entity's material and its resource id.
    gl3->Render({&entity}, {QV3DDrawCall{entity.m_materialId, 1, 0, 0, 0}});
    unsigned char rgba[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0) << "the entity colour multiplies the lit colour";
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());

    // The lines program lacks the mesh matrices: the pass is skipped with a report.
    std::unique_ptr<QV3DShader> lines(gl3->CreateShader(Lines));
    gl3->ActivateShader(lines.get(), camera);
    gl3->ClearBuffer(0, 0, 0, 1);
    gl3->Render({&entity}, {QV3DDrawCall{entity.m_materialId, 1, 0, 0, 0}});
    // The log was empty just before, so this one entry comes from the skipped pass.
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    EXPECT_EQ(QV3DErrorLog::m_errors[0], CString("Application Error: Shader uniform not found."));
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The window was cleared to black after the first draw, so a red value here would mean the
    // quad was drawn anyway.
    EXPECT_EQ(rgba[0], 0);
    gl3->ActivateShader(nullptr, camera);
    gl3->DeleteShader(mesh.get());
    gl3->DeleteShader(lines.get());
    // The missing uniforms are noticed by the renderer itself and must not leave a GL error behind
    // as well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Lines drawn with a colour of alpha 0 still cover what lies behind them.
TEST_F(GL3ShaderTest, LinesAreAlwaysOpaque)
{
    auto* gl3 = dynamic_cast<QVRenderSystemGL3*>(system.get());
    ASSERT_TRUE(gl3);
    QV3DSceneGraph graph;
    graph.UpdateSceneGraph({}, {});
    QV3DLinesEntity entity;
    entity.m_node = graph.GetRootNode();
    entity.m_lines = new LineList3D;
    entity.m_lines->Begin(LineList3D::Lines, 2);
    entity.m_lines->Color(colourRef(static_cast<unsigned char>(255), 255, 255, 0));
    // With 16 rows the height 0 falls exactly on the edge between rows 7 and 8. The small offset
    // moves the line off that edge.
    entity.m_lines->Vertex3(-1.0f, 0.03f, 0.0f);
    entity.m_lines->Vertex3(1.0f, 0.03f, 0.0f);
    QV3DCADCamera camera;
    camera.m_width = camera.m_height = 16;
    camera.m_pan[2] = -4.0;
    camera.m_perspective = false;
    gl3->InitViewport(camera);
    std::unique_ptr<QV3DShader> lines(gl3->CreateShader(Lines));
    gl3->ClearBuffer(0, 0, 0, 1);
    // Drawn on purpose before any program is active: this must add one report. The second call,
    // after activation, must add none, which is why the count is still 1 at the end.
    gl3->RenderOpaqueLines({&entity});
    ASSERT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    EXPECT_EQ(QV3DErrorLog::m_errors[0], CString("Application Error: No active shader in GL3"));
    gl3->ActivateShader(lines.get(), camera);
    gl3->RenderOpaqueLines({&entity});
    int lit = 0;
    // The whole column is searched, since the test does not depend on which row the line lands in.
    // Each full red value adds 1.
    for (int y = 0; y < 16; ++y) {
        unsigned char rgba[4] = {};
        glReadPixels(8, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Blending with the colour's alpha of 0 would leave the black background, so 255 shows
        // that alpha was not applied.
        lit += rgba[0] == 255;
    }
    EXPECT_GE(lit, 1);
    EXPECT_EQ(QV3DErrorLog::m_errors.size(), 1u);
    gl3->ActivateShader(nullptr, camera);
    gl3->DeleteShader(lines.get());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GL3ShaderTest, TheTexturedQuadStandsUprightAtItsPositionAndMovesWithIt)
{
    // 2 x 2: red top row, blue bottom row.
    const unsigned char bytes[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const unsigned id = system->AddTextureRGBA(bytes, 2, 2, false);
    QV3DCADCamera camera;
    camera.m_width = camera.m_height = 16;
    std::unique_ptr<QV3DShader> flat(system->CreateShader(TexturedQuad));
    system->ActivateShader(flat.get(), camera);
    // GL counts rows from the bottom of the window, so y + 1 is the pixel above y.
    auto pixel = [](int x, int y) {
        std::array<int, 3> rgb{};
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        rgb = {rgba[0], rgba[1], rgba[2]};
        return rgb;
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    // The given position is the quad's lower left pixel. At (4, 4) it covers columns 4 and 5 and
    // rows 4 and 5: red at (4, 5), blue at (5, 4), and black at (3, 4) and (4, 6) just outside.
    // The second position shows that it moves by whole pixels.
    for (const auto& [x, y] : {std::pair{4, 4}, {10, 9}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        // Cleared on every round, so the quad from the first position cannot be mistaken for part
        // of the second.
        system->ClearBuffer(0, 0, 0, 1);
        system->RenderTexturedQuad(camera, id, static_cast<unsigned>(x), static_cast<unsigned>(y));
        EXPECT_EQ(pixel(x, y + 1), red) << "first row at the top";
        EXPECT_EQ(pixel(x + 1, y), blue);
        EXPECT_EQ(pixel(x - 1, y), black);
        EXPECT_EQ(pixel(x, y + 2), black);
    }
    system->ActivateShader(nullptr, camera);
    system->DeleteShader(flat.get());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GL3ShaderTest, PeelLayersCompositeFarthestFirst)
{
    std::unique_ptr<QV3DRenderTargetDepthPeeling> target(system->CreateRenderTargetDepthPeel(16, 16, 3));
    ASSERT_TRUE(target);
    // One plain colour per layer, so the colour read back names the layer that was drawn last.
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer is bound, filled and finished in turn. Clearing is enough to colour it, so no
        // geometry is needed.
        system->BindRenderTargetDepthPeel(target.get(), layer);
        system->ClearBuffer(colours[layer][0], colours[layer][1], colours[layer][2], 1);
        system->FinishRenderTargetDepthPeel(target.get(), layer);
    }
    QV3DCADCamera camera;
    std::unique_ptr<QV3DShader> flat(system->CreateShader(TexturedQuad));
    system->ActivateShader(flat.get(), camera);
    // Returns all three channels of the centre pixel, not just green.
    auto green = [] {
        unsigned char rgba[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    system->ClearBuffer(0, 0, 0, 1);
    // A layer number draws that layer alone: number 1 is green.
    system->RenderFullScreenQuad(target.get(), 16, 16, 1);
    EXPECT_EQ(green(), (std::array<int, 3>{0, 255, 0}));
    // -1 draws all the layers, from 2 down to 0. Each one covers the last, so red from layer 0
    // remains. The opposite order would leave blue.
    system->RenderFullScreenQuad(target.get(), 16, 16, -1);
    EXPECT_EQ(green(), (std::array<int, 3>{255, 0, 0})) << "the nearest layer lands last";
    system->ActivateShader(nullptr, camera);
    system->DeleteShader(flat.get());
    // The GL side of the target is released while the context is still alive. The object itself is
    // freed later by its pointer.
    system->DestroyRenderTargetDepthPeel(target.get());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GL3ShaderTest, RibbonsAreOneAndAHalfTimesTheirWidthInPixels)
{
    QV3DSceneGraph graph;
    graph.UpdateSceneGraph({}, {});
    QV3DCADCamera camera;
    camera.m_width = camera.m_height = 16;
    camera.m_pan[2] = -4.0;
    // Without perspective the ribbon's size on screen does not vary with depth.
    camera.m_perspective = false;
    system->InitViewport(camera);
    std::unique_ptr<QV3DShader> ribbons(system->CreateShader(ExtrudedLines));
    ASSERT_EQ(ribbons->m_state, 1) << ribbons->m_errorText;
    system->ActivateShader(ribbons.get(), camera);
    // 4 gives 6 rows and 8 gives 12, both of which fit into the 16 rows of the window. One row of
    // tolerance allows for edges that cut through pixels.
    for (const float width : {4.0f, 8.0f}) {
        // A new entity for each width, because the upload state belongs to it and would mark the
        // previous ribbon's buffer as current.
        QV3DLinesEntity entity;
        entity.m_node = graph.GetRootNode();
        entity.m_style.width = width;
        entity.m_lines = new LineList3D;
        entity.m_lines->Begin(LineList3D::Lines, 2);
        entity.m_lines->Color(colourRef(1.0f, 1.0f, 1.0f));
        entity.m_lines->Vertex3(-2.0f, 0.0f, 0.0f);
        entity.m_lines->Vertex3(2.0f, 0.0f, 0.0f);
        system->ClearBuffer(0, 0, 0, 1);
        system->RendeExtrudedLines({&entity});
        int lit = 0;
        // The ribbon runs along x, so the lit rows of one column measure its width.
        for (int y = 0; y < 16; ++y) {
            unsigned char rgba[4] = {};
            glReadPixels(8, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            lit += rgba[0] > 128;
        }
        EXPECT_NEAR(lit, 1.5f * width, 1.0f) << width;
        // The ribbon records went up in the entity's one buffer and upload state.
        EXPECT_EQ(entity.m_uploadState, 1u);
    }
    system->ActivateShader(nullptr, camera);
    system->DeleteShader(ribbons.get());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GL3ShaderTest, TheAxisArrowsStartAtTheWorldOrigin)
{
    QV3DCADCamera camera;
    camera.m_width = camera.m_height = 16;
    camera.m_pan[2] = -4.0;
    camera.m_perspective = false;
    system->InitViewport(camera);
    std::unique_ptr<QV3DShader> lines(system->CreateShader(Lines));
    system->ActivateShader(lines.get(), camera);
    system->ClearBuffer(0, 0, 0, 1);
    system->RenderCartesianAxis(camera);
    // The origin falls on the corner between pixels 7 and 8, so an axis may light either
    // neighbour. The checks on the axes accept both.
    auto at = [](int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    // x to the right in red, y upwards in green, on the row or column through the origin.
    EXPECT_TRUE(at(12, 8)[0] == 255 || at(12, 7)[0] == 255);
    EXPECT_TRUE(at(8, 12)[1] == 255 || at(7, 12)[1] == 255);
    // This pixel lies to the left of and below the origin, where neither arrow should reach.
    EXPECT_EQ(at(4, 4), (std::array<int, 3>{0, 0, 0}));
    system->ActivateShader(nullptr, camera);
    system->DeleteShader(lines.get());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The function is static and works on plain arrays, so no fixture or display is needed.
TEST(GL3NormalMatrixTest, InverseTransposeWithTheDeterminantsSign)
{
    struct Case {
        Matrix4x4<float> m;
        std::array<float, 9> normal;
        float sign;
    };
    // Scaling by (2, 4, -1) gives the reciprocals 0.5, 0.25 and -1. The determinant is -8, so the
    // sign is -1, the mark of a mirrored model. In the last case the determinant is 0 and the sign
    // is reported as 1.
    const Case cases[] = {
        {Matrix4x4<float>::BuildScale(2, 4, -1), {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, -1}, -1.0f},
        // Translation does not reach the block.
        {Matrix4x4<float>::BuildTranslation(5, 6, 7), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0f},
        // A node scaled to nothing: the identity rather than a division by zero.
        {Matrix4x4<float>::BuildScale(1, 0, 1), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        std::array<float, 9> normal{};
        float sign = 0;
        // Both outputs start at 0, which is no valid sign, so a call that wrote nothing would
        // fail.
        QVRenderSystemGL3::computeNormalMatrix(c.m, normal.data(), sign);
        for (int i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(normal[i], c.normal[i]) << i;
        EXPECT_EQ(sign, c.sign);
    }
    // A shear: the inverse transpose keeps normals perpendicular to the sheared plane.
    Matrix4x4<float> shear;
    // In column-major order element 4 is row 0, column 1.
    shear[4] = 1; // x += y
    std::array<float, 9> normal{};
    float sign = 0;
    QVRenderSystemGL3::computeNormalMatrix(shear, normal.data(), sign);
    // The plane x = 0 has the normal (1, 0, 0), and the shear tilts its direction (0, 1, 0) to (1,
    // 1, 0). The new normal is the first column, (1, -1, 0), whose product with (1, 1, 0) is 0.
    // Without the transpose the -1 would stand at index 3 instead, which the scale cases cannot
    // reveal because their matrices are diagonal.
    EXPECT_FLOAT_EQ(normal[1], -1.0f);
    EXPECT_FLOAT_EQ(normal[3], 0.0f);
}

} // namespace gl3shadertest
