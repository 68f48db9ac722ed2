// The GLSL 1.10 programs on an OpenGL 2 context: every type links with the uniforms
// the drawing looks up, activation sets the start values, failures carry the stage's
// log, and the clip plane and peel test discard what they should.
#include "render/QV3DShader.h"

#include "support/GLDisplay.h"

#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shadertest {

// The OpenGL 2.0 program calls the checks need, looked up from the driver.
struct ProgramCalls {
    // The lookups run while the struct is being built, so it may be created only once a context is
    // current. The template argument must match the real signature, because the cast checks
    // nothing.
    template <class F>
    static F Get(const char* name)
    {
        return reinterpret_cast<F>(platform::GLDevice::ProcAddress(name));
    }
    PFNGLUSEPROGRAMPROC useProgram = Get<PFNGLUSEPROGRAMPROC>("glUseProgram");
    PFNGLGETUNIFORMLOCATIONPROC location = Get<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    PFNGLGETUNIFORMFVPROC getFloats = Get<PFNGLGETUNIFORMFVPROC>("glGetUniformfv");
    PFNGLGETUNIFORMIVPROC getInts = Get<PFNGLGETUNIFORMIVPROC>("glGetUniformiv");
    PFNGLUNIFORM1FPROC uniform1f = Get<PFNGLUNIFORM1FPROC>("glUniform1f");
    PFNGLUNIFORM4FVPROC uniform4fv = Get<PFNGLUNIFORM4FVPROC>("glUniform4fv");
};

// Reaches the compile helpers.
class ShaderSystem : public QV3DRenderSystem {
public:
    // Sets the GLSL flag by hand, as this object never generates a context of its own. It compiles
    // into whatever context is current, which in these tests belongs to the fixture's owner.
    ShaderSystem() : QV3DRenderSystem(nullptr, 0) { m_glslEnabled = true; }
    using QV3DRenderSystem::GenShader;
    using QV3DRenderSystem::GenShaderARB;
    QV3DShader* Active() const { return m_activeShader; }
};

// Uses two render systems: owner creates, holds and destroys the context, while system does the
// compiling and activating under test.
class ShaderTest : public ::testing::Test {
protected:
    // The order matters: the version cap has to be in force before the context is generated, and
    // the program calls are looked up only after it is current. Without a display it stops early
    // and leaves owner and gl null.
    void SetUp() override
    {
        device = std::make_unique<platform::GLDevice>(16, 16);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        platform::GLDevice::CapContextVersion(3, 2);
        owner.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(owner);
        ASSERT_TRUE(owner->MakeCurrentContext(device.get()));
        gl = std::make_unique<ProgramCalls>();
        camera.m_width = 16;
        camera.m_height = 16;
    }
    // Also runs after a skipped SetUp, hence the test for owner. The cap and the error log are
    // static and outlive the fixture, so both are reset here to keep them from reaching the next
    // test.
    void TearDown() override
    {
        if (owner) {
            gl->useProgram(0);
            owner->DestroyContext(device.get());
        }
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
    }
    // State 1 means the program is built. The checks here don't stop the test, so the caller may
    // still receive null.
    std::unique_ptr<QV3DShader> Make(ShaderType type)
    {
        std::unique_ptr<QV3DShader> shader(system.CreateShader(type));
        EXPECT_TRUE(shader);
        if (shader) {
            EXPECT_EQ(shader->m_state, 1) << shader->m_errorText;
        }
        return shader;
    }
    // Reads the value back from the program, which need not be the one in use. The buffer holds
    // four floats, enough for a vec4 but not for a matrix.
    float Uniform(const QV3DShader& shader, const char* name, int component = 0)
    {
        float values[4] = {};
        gl->getFloats(shader.m_program, gl->location(shader.m_program, name), values);
        return values[component];
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> owner;
    std::unique_ptr<ProgramCalls> gl;
    ShaderSystem system;
    QV3DCADCamera camera;
};

TEST_F(ShaderTest, EveryTypeLinksWithTheUniformsTheDrawingNames)
{
    struct Case {
        ShaderType type;
        std::vector<const char*> uniforms;
    };
    // The peeling variants need everything the plain ones have plus the three depth test inputs.
    const Case cases[] = {
        {LitMesh, {"ColourTexture", "depth_bias", "clip_plane0"}},
        {LitMeshDepthPeel, {"ColourTexture", "depth_bias", "clip_plane0", "depth_delta", "screen_size", "DepthTex"}},
        {TexturedQuad, {"ColourTexture"}},
        {Lines, {"depth_bias", "clip_plane0"}},
        {LinesDepthPeel, {"depth_bias", "clip_plane0", "depth_delta", "screen_size", "DepthTex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto shader = Make(c.type);
        ASSERT_TRUE(shader);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(shader->m_vertexSource.rfind("#version 110\n", 0), 0u);
        EXPECT_TRUE(shader->m_errorText.empty());
        for (const char* name : c.uniforms)
            EXPECT_GE(gl->location(shader->m_program, name), 0) << name;
        // Deleting releases the GL program and zeroes its number. The shader object itself still
        // belongs to the caller.
        system.DeleteShader(shader.get());
        EXPECT_EQ(shader->m_program, 0u);
    }
    // Types this path does not build fall back to the plain mesh program.
    const auto lit = Make(LitMesh);
    for (const int type : {0, 6, 99}) {
        const auto other = Make(static_cast<ShaderType>(type));
        // Comparing the source text is enough to show which program was chosen.
        EXPECT_EQ(other->m_fragmentSource, lit->m_fragmentSource) << type;
    }
}

TEST_F(ShaderTest, ActivationSetsEachTypesStartValues)
{
    const auto peelLines = Make(LinesDepthPeel);
    system.ActivateShader(peelLines.get(), camera);
    EXPECT_EQ(system.Active(), peelLines.get());
    EXPECT_FLOAT_EQ(Uniform(*peelLines, "depth_bias"), -0.001f);
    EXPECT_FLOAT_EQ(Uniform(*peelLines, "depth_delta"), 0.0001f);
    // Component 1 is the height, taken from the 16 x 16 camera.
    EXPECT_FLOAT_EQ(Uniform(*peelLines, "screen_size", 1), 16.0f);

    const auto peelMesh = Make(LitMeshDepthPeel);
    // A newly linked program has its uniforms at 0, so a wrong value is planted first. Only then
    // does reading 0 after activation prove that activation wrote it. The program must be in use,
    // as glUniform writes to the current one.
    gl->useProgram(peelMesh->m_program);
    gl->uniform1f(gl->location(peelMesh->m_program, "depth_delta"), 0.5f);
    system.ActivateShader(peelMesh.get(), camera);
    EXPECT_FLOAT_EQ(Uniform(*peelMesh, "depth_delta"), 0.0f);
    GLint unit = 0;
    gl->getInts(peelMesh->m_program, gl->location(peelMesh->m_program, "DepthTex"), &unit);
    // A sampler holds the number of a texture unit. The peel test below binds its depth texture to
    // this same unit.
    EXPECT_EQ(unit, 1);

    // A failed program leaves the fixed-function pipeline in force.
    QV3DShader failed(LitMesh);
    failed.m_state = 2;
    system.ActivateShader(&failed, camera);
    EXPECT_EQ(system.Active(), nullptr);
    // Starts at a value GL would not return, so a query that writes nothing cannot pass for 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(ShaderTest, FailuresNameTheStageAndCarryACutLog)
{
    const std::string goodVertex = "#version 110\nvoid main() { gl_Position = gl_Vertex; }\n";
    const std::string goodFragment = "#version 110\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    // Many errors make a log longer than either limit.
    std::string bad = "#version 110\nvoid main() {\n";
    // Each line assigns to an undeclared name, giving 200 separate errors.
    for (int i = 0; i < 200; ++i)
        bad += "    undefined_name_" + std::to_string(i) + " = 1.0;\n";
    bad += "}\n";
    // The function is declared but has no body, so the shader compiles and fails only at the link
    // step.
    const std::string needsVarying = "#version 110\nvoid undefined_function();\n"
                                     "void main() { undefined_function(); gl_FragColor = vec4(1.0); }\n";

    // The sources are held by reference, so the strings above have to outlive the table.
    struct Case {
        bool arb;
        const std::string& vertex;
        const std::string& fragment;
        std::string header;
        std::size_t limit;
    };
    // The two helpers differ in their headers and limits: GenShader names the stage and cuts at
    // 512, GenShaderARB uses one text for both stages and cuts at 1024.
    const Case cases[] = {
        {false, bad, goodFragment, "Vertex shader compilation errors:\n", 512},
        {false, goodVertex, bad, "Fragment shader compilation errors:\n", 512},
        {false, goodVertex, needsVarying, "ERROR::SHADER::PROGRAM::LINKING_FAILED\n", 512},
        {true, bad, goodFragment, "Failed to compile shader :\n", 1024},
        {true, goodVertex, bad, "Failed to compile shader :\n", 1024},
        {true, goodVertex, needsVarying, "Failed to link shader :\n", 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        unsigned program = 0;
        std::string error;
        const bool ok = c.arb ? system.GenShaderARB(program, c.vertex, c.fragment, error)
                              : system.GenShader(program, c.vertex, c.fragment, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind(c.header, 0), 0u) << error;
        // There must be some log text beyond the header and the closing newline.
        EXPECT_GT(error.size(), c.header.size() + 1);
        // The extra 1 is that newline. For the first case the bound is 34 + 512 + 1 = 547
        // characters.
        EXPECT_LE(error.size(), c.header.size() + c.limit + 1);
        EXPECT_EQ(error.back(), '\n');
    }
    unsigned program = 0;
    // Success has to empty the text, or an old message would look like a new failure.
    std::string error = "stale";
    EXPECT_TRUE(system.GenShaderARB(program, goodVertex, goodFragment, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, TheClipPlaneDiscardsWhatLiesBelowIt)
{
    const auto lines = Make(Lines);
    system.ActivateShader(lines.get(), camera);
    glViewport(0, 0, 16, 16);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The depth range reaches 20 both ways, so the half at z = 10 is lost only if the shader
    // discards it.
    glOrtho(-1, 1, -1, 1, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    auto drawHalves = [] {
        // Left half at z = 0, right half at z = 10 (model space; depth is not tested).
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        for (const float x0 : {-1.0f, 0.0f}) {
            const float z = x0 < 0 ? 0.0f : 10.0f;
            glVertex3f(x0, -1, z);
            glVertex3f(x0 + 1, -1, z);
            glVertex3f(x0 + 1, 1, z);
            glVertex3f(x0, 1, z);
        }
        glEnd();
    };
    // Samples row 8. Of the 16 columns, 4 lies in the left half and 12 in the right.
    auto lit = [](int x) {
        unsigned char rgba[4] = {};
        glReadPixels(x, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] > 128;
    };
    struct Case {
        float plane[4];
        bool left, right;
    };
    // A zero plane gives 0 everywhere and keeps both halves, so 0 must not be discarded. The plane
    // (0, 0, 1, -5) gives -5 at z = 0, which goes, and 5 at z = 10, which stays.
    const Case cases[] = {{{0, 0, 0, 0}, true, true}, {{0, 0, 1, -5}, false, true}};
    for (const Case& c : cases) {
        // Written after activation, because it needs the program in use and activation sets start
        // values of its own.
        gl->uniform4fv(gl->location(lines->m_program, "clip_plane0"), 1, c.plane);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawHalves();
        EXPECT_EQ(lit(4), c.left);
        EXPECT_EQ(lit(12), c.right);
    }
    system.DeactivateShader();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, ThePeelTestKeepsOnlyWhatLiesBehindThePreviousLayer)
{
    // The previous layer's depth: 0.5 everywhere, on unit 1.
    const std::vector<float> previous(16 * 16, 0.5f);
    GLuint depth = 0;
    glGenTextures(1, &depth);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth);
    // The default minifying filter expects mipmaps. With only level 0 loaded the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 16, 16, 0, GL_DEPTH_COMPONENT, GL_FLOAT, previous.data());
    glActiveTexture(GL_TEXTURE0);

    const auto peel = Make(LinesDepthPeel);
    system.ActivateShader(peel.get(), camera);
    // Activation set a bias of -0.001, larger than the 0.0002 differences tested here, so it is
    // removed.
    gl->uniform1f(gl->location(peel->m_program, "depth_bias"), 0.0f);
    glViewport(0, 0, 16, 16);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    struct Case {
        float delta;
        float windowDepth;
        bool kept;
    };
    // An equal depth passes with no delta. With 0.0001 the fragment has to lie beyond 0.5001, so
    // 0.5 is dropped and 0.5002 is kept.
    const Case cases[] = {{0.0f, 0.5f, true}, {0.0001f, 0.5f, false}, {0.0001f, 0.5002f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " at " << c.windowDepth);
        gl->uniform1f(gl->location(peel->m_program, "depth_delta"), c.delta);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // With identity matrices z goes straight through, and the default depth range maps -1..1
        // to 0..1. This is the inverse: 0.5002 becomes 0.0004.
        const float z = c.windowDepth * 2 - 1;
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, z);
        glVertex3f(1, -1, z);
        glVertex3f(1, 1, z);
        glVertex3f(-1, 1, z);
        glEnd();
        unsigned char rgba[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        EXPECT_EQ(rgba[0] > 128, c.kept);
    }
    system.DeactivateShader();
    glDeleteTextures(1, &depth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ShaderNoGlslTest, APathWithoutGlslMakesNoShader)
{
    // The plain system leaves the GLSL flag alone, and creation returns null before any GL context
    // is needed.
    QV3DRenderSystem system(nullptr, 0);
    EXPECT_EQ(system.CreateShader(LitMesh), nullptr);
}

} // namespace shadertest
