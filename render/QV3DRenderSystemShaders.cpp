// The GLSL 1.10 programs of the OpenGL 2 path. They read the fixed-function matrices,
// lights and material, and add a clip plane, a depth bias and the depth-peel test.
#include "render/QV3DRenderSystem.h"

#include "render/QV3DCADCamera.h"
#include "render/QV3DShader.h"

#include <GL/glew.h>

#include <vector>

namespace {

// Builds the GLSL text of the mesh, textured quad and line programs, compiles and links it, and
// switches between the results. CreateShader picks the source pair for a type and passes it to
// GenShader, which leaves a program name or an error text in the QV3DShader; ActivateShader takes
// only a shader whose m_state is 1 and sets uniforms for its type. The peel variants share their
// text with the plain ones and add a test against a depth texture on unit 1. GenShaderARB does
// GenShader's work through the ARB entry points. With m_glslEnabled off, none of the methods makes
// a GL call.
const char* const kMeshVertex = "#version 110\n"
                                "uniform vec4 clip_plane0;\n"
                                "varying vec3 normal;\n"
                                "varying vec3 vec_pos;\n"
                                "varying vec3 half_vec0;\n"
                                "varying vec3 half_vec1;\n"
                                "varying float clip_distance;\n"
                                "void main()\n"
                                "{\n"
                                "    clip_distance = dot(clip_plane0, gl_Vertex);\n"
                                "    vec_pos = (gl_ModelViewMatrix * gl_Vertex).xyz;\n"
                                "    normal = normalize(gl_NormalMatrix * gl_Normal);\n"
                                "    half_vec0 = gl_LightSource[0].halfVector.xyz;\n"
                                "    half_vec1 = gl_LightSource[1].halfVector.xyz;\n"
                                "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                "    gl_FrontColor = gl_Color;\n"
                                "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                "}\n";

// Goes in ahead of main in the peel variants only, where kPeelTest reads all three. Dividing
// gl_FragCoord.xy by screen_size turns pixels into texture coordinates: x 400.5 on a width of 800
// looks up at about 0.5006.
const char* const kPeelUniforms = "uniform float depth_delta;\n"
                                  "uniform vec2 screen_size;\n"
                                  "uniform sampler2D DepthTex;\n";

// Keeps only what lies behind the previous layer's depth.
const char* const kPeelTest = "    if (depth < texture2D(DepthTex, gl_FragCoord.xy / screen_size).r + depth_delta)\n"
                              "        discard;\n";

// Has to stand before kPeelTest, which reads the depth variable declared here. The plane is tested
// in object space, as clip_distance comes from the untransformed gl_Vertex: plane (0, 0, 1, -2)
// gives a vertex at z 1 the distance -1, which is cut, and one at z 3 the distance 1, which stays.
// Because gl_FragDepth is written, the depth test and the depth buffer both use the biased value.
const char* const kClipAndBias = "    if (clip_distance < 0.0)\n"
                                 "        discard;\n"
                                 "    float depth = gl_FragCoord.z + depth_bias;\n"
                                 "    gl_FragDepth = depth;\n";

// One light's diffuse and specular terms, in braces so that the text can appear twice in main
// without its variable names clashing. With position.w 0 the vector l is a fixed direction; with 1
// it runs from the fragment to the light. Only 0 and 1 work for i, since the vertex shader
// supplies just half_vec0 and half_vec1. The NdotL check keeps highlights off surfaces turned away
// from the light.
std::string MeshLight(int i)
{
    const std::string n = std::to_string(i);
    const std::string light = "gl_LightSource[" + n + "]";
    return "    {\n"
           "        vec3 l = " + light + ".position.xyz - vec_pos * " + light + ".position.w;\n"
           "        float NdotL = max(dot(n, normalize(l)), 0.0);\n"
           "        colour += " + light + ".diffuse * gl_FrontMaterial.diffuse * NdotL;\n"
           "        if (NdotL > 0.0) {\n"
           "            float NdotHV = max(dot(n, normalize(half_vec" + n + ")), 0.0);\n"
           "            colour += gl_FrontMaterial.specular * " + light +
           ".specular * pow(NdotHV, gl_FrontMaterial.shininess);\n"
           "        }\n"
           "    }\n";
}

// Sums the ambient term and two lights, then multiplies by the vertex colour and the texture, so
// white in either leaves the lit colour as it is. Alpha is the vertex alpha times the texture
// alpha; the material's alpha is overwritten. The normal is normalised again because interpolation
// between vertices shortens it.
std::string MeshFragment(bool peel)
{
    return std::string("#version 110\n"
                       "uniform sampler2D ColourTexture;\n"
                       "uniform float depth_bias;\n") +
           (peel ? kPeelUniforms : "") +
           "varying vec3 normal;\n"
           "varying vec3 vec_pos;\n"
           "varying vec3 half_vec0;\n"
           "varying vec3 half_vec1;\n"
           "varying float clip_distance;\n"
           "void main()\n"
           "{\n" +
           kClipAndBias + (peel ? kPeelTest : "") +
           "    vec3 n = normalize(normal);\n"
           "    vec4 colour = gl_LightModel.ambient * gl_FrontMaterial.ambient;\n" +
           MeshLight(0) + MeshLight(1) +
           "    colour.rgb *= gl_Color.rgb;\n"
           "    colour.a = gl_Color.a;\n"
           "    gl_FragColor = colour * texture2D(ColourTexture, gl_TexCoord[0].st);\n"
           "}\n";
}

// Has no clip_distance output, so the quad program needs neither a clip plane nor a depth bias.
const char* const kQuadVertex = "#version 110\n"
                                "void main()\n"
                                "{\n"
                                "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                "}\n";

// The texel goes out as it is; vertex colour, lights and material play no part.
const char* const kQuadFragment = "#version 110\n"
                                  "uniform sampler2D ColourTexture;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    gl_FragColor = texture2D(ColourTexture, gl_TexCoord[0].st);\n"
                                  "}\n";

// The varying must keep the name clip_distance, which kClipAndBias reads in the fragment stage.
const char* const kLinesVertex = "#version 110\n"
                                 "uniform vec4 clip_plane0;\n"
                                 "varying float clip_distance;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    clip_distance = dot(clip_plane0, gl_Vertex);\n"
                                 "    gl_FrontColor = gl_Color;\n"
                                 "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                 "}\n";

// Uses the same clip, bias and peel text as the meshes, so lines fall into depth layers by the
// same rule as surfaces. The colour is unlit.
std::string LinesFragment(bool peel)
{
    return std::string("#version 110\n"
                       "uniform float depth_bias;\n") +
           (peel ? kPeelUniforms : "") +
           "varying float clip_distance;\n"
           "void main()\n"
           "{\n" +
           kClipAndBias + (peel ? kPeelTest : "") +
           "    gl_FragColor = gl_Color;\n"
           "}\n";
}

// The log behind its header, cut to the limit, closed by a line end.
std::string WithLog(const char* header, const std::vector<char>& log, std::size_t limit)
{
    // Stops at the first zero byte, so the buffer must be terminated; both log readers allocate a
    // spare zeroed byte for that.
    std::string text(log.data());
    if (text.size() > limit)
        text.resize(limit);
    return header + text + "\n";
}

// The buffer starts zeroed and is one byte longer than the limit: for 512 the call may write 512
// characters and a terminator into 513 bytes, and a call that writes nothing leaves an empty
// string. getLog can be the shader or the program log function, as the two share a signature.
template <class GetLog>
std::vector<char> ReadLog(unsigned object, std::size_t limit, GetLog getLog)
{
    std::vector<char> log(limit + 1, '\0');
    GLsizei length = 0;
    getLog(object, static_cast<GLsizei>(limit + 1), &length, log.data());
    return log;
}

// The setters below write to the program in use, so it must be bound first. A uniform the program
// does not have gives location -1, which glUniform ignores.
void SetInt(unsigned program, const char* name, int value) { glUniform1i(glGetUniformLocation(program, name), value); }
void SetFloat(unsigned program, const char* name, float value)
{
    glUniform1f(glGetUniformLocation(program, name), value);
}
// A zero plane makes clip_distance 0 at each vertex, and only values below 0 are discarded, so
// nothing is clipped.
void SetZeroPlane(unsigned program) { glUniform4f(glGetUniformLocation(program, "clip_plane0"), 0, 0, 0, 0); }
void SetScreenSize(unsigned program, const QV3DCADCamera& camera)
{
    glUniform2f(glGetUniformLocation(program, "screen_size"), static_cast<float>(camera.m_width),
                static_cast<float>(camera.m_height));
}

constexpr std::size_t kLogLimit = 512;
constexpr std::size_t kLogLimitARB = 1024;

} // namespace

// Null comes back only when GLSL is off. A failed build still returns an object, with m_state 2
// and the log in m_errorText, so a caller must look at the state and not just the pointer. The
// object is not recorded here; the caller has to keep it.
QV3DShader* QV3DRenderSystem::CreateShader(ShaderType type)
{
    if (!m_glslEnabled)
        return nullptr;
    auto* shader = new QV3DShader(type);
    switch (type) {
    case LitMeshDepthPeel:
        shader->m_vertexSource = kMeshVertex;
        shader->m_fragmentSource = MeshFragment(true);
        break;
    case TexturedQuad:
        shader->m_vertexSource = kQuadVertex;
        shader->m_fragmentSource = kQuadFragment;
        break;
    case Lines:
    case LinesDepthPeel:
        shader->m_vertexSource = kLinesVertex;
        shader->m_fragmentSource = LinesFragment(type == LinesDepthPeel);
        break;
    // LitMesh and any type without its own case get the mesh program without peeling.
    default:
        shader->m_vertexSource = kMeshVertex;
        shader->m_fragmentSource = MeshFragment(false);
        break;
    }
    shader->m_state =
        GenShader(shader->m_program, shader->m_vertexSource, shader->m_fragmentSource, shader->m_errorText) ? 1 : 2;
    return shader;
}

// Writes program only after both stages compile: a compile failure leaves the old value, a link
// failure sets 0. errorText gets the log of the step that failed and is emptied on success; with
// GLSL off neither output is touched.
bool QV3DRenderSystem::GenShader(unsigned& program, const std::string& vertexSource, const std::string& fragmentSource,
                                 std::string& errorText)
{
    if (!m_glslEnabled)
        return false;
    auto compile = [](GLenum stage, const std::string& source) {
        const GLuint shader = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    auto compiled = [](GLuint shader) {
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        return ok == GL_TRUE;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    if (!compiled(vertex)) {
        errorText = WithLog("Vertex shader compilation errors:\n", ReadLog(vertex, kLogLimit, glGetShaderInfoLog),
                            kLogLimit);
        glDeleteShader(vertex);
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!compiled(fragment)) {
        errorText = WithLog("Fragment shader compilation errors:\n", ReadLog(fragment, kLogLimit, glGetShaderInfoLog),
                            kLogLimit);
        // The vertex shader has already compiled at this point and would leak if only the failed
        // one were deleted.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program goes, so deleting
    // the program later is enough.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        errorText = WithLog("ERROR::SHADER::PROGRAM::LINKING_FAILED\n",
                            ReadLog(program, kLogLimit, glGetProgramInfoLog), kLogLimit);
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    errorText.clear();
    return true;
}

// Creates the program object before compiling, so a compile failure has three objects to delete.
// Unlike GenShader, it leaves program as it was after a link failure too.
bool QV3DRenderSystem::GenShaderARB(unsigned& program, const std::string& vertexSource,
                                    const std::string& fragmentSource, std::string& errorText)
{
    // GLEW leaves this function pointer null when the driver does not offer the entry point.
    if (!m_glslEnabled || !glCreateProgramObjectARB)
        return false;
    const GLhandleARB object = glCreateProgramObjectARB();
    const GLhandleARB vertex = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    const GLhandleARB fragment = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    const char* vertexText = vertexSource.c_str();
    const char* fragmentText = fragmentSource.c_str();
    glShaderSourceARB(vertex, 1, &vertexText, nullptr);
    glShaderSourceARB(fragment, 1, &fragmentText, nullptr);
    glCompileShaderARB(vertex);
    glCompileShaderARB(fragment);
    auto status = [](GLhandleARB handle, GLenum which) {
        GLint ok = 0;
        glGetObjectParameterivARB(handle, which, &ok);
        return ok != 0;
    };
    auto log = [](GLhandleARB handle) {
        std::vector<char> text(kLogLimitARB + 1, '\0');
        GLsizei length = 0;
        glGetInfoLogARB(handle, static_cast<GLsizei>(kLogLimitARB + 1), &length, text.data());
        return text;
    };
    // Both stages are compiled by now, but the vertex stage is checked first, so if both fail only
    // its log is reported.
    for (const GLhandleARB stage : {vertex, fragment}) {
        if (!status(stage, GL_OBJECT_COMPILE_STATUS_ARB)) {
            errorText = WithLog("Failed to compile shader :\n", log(stage), kLogLimitARB);
            glDeleteObjectARB(vertex);
            glDeleteObjectARB(fragment);
            glDeleteObjectARB(object);
            return false;
        }
    }
    glAttachObjectARB(object, vertex);
    glAttachObjectARB(object, fragment);
    glDeleteObjectARB(vertex);
    glDeleteObjectARB(fragment);
    glLinkProgramARB(object);
    if (!status(object, GL_OBJECT_LINK_STATUS_ARB)) {
        errorText = WithLog("Failed to link shader :\n", log(object), kLogLimitARB);
        glDeleteObjectARB(object);
        return false;
    }
    program = static_cast<unsigned>(object);
    errorText.clear();
    return true;
}

// A null or unbuilt shader selects program 0, which is the fixed-function pipeline. The uniforms
// listed for a type are set again at each activation, so a caller that wants other values for them
// has to set them after this call.
void QV3DRenderSystem::ActivateShader(QV3DShader* shader, QV3DCADCamera& camera)
{
    if (!m_glslEnabled) {
        m_activeShader = nullptr;
        return;
    }
    if (!shader || shader->m_state != 1) {
        glUseProgram(0);
        m_activeShader = nullptr;
        return;
    }
    const unsigned p = shader->m_program;
    // Must precede the setters, which would otherwise write to the program bound before.
    glUseProgram(p);
    switch (shader->m_type) {
    case LitMesh:
        SetInt(p, "ColourTexture", 0);
        SetFloat(p, "depth_bias", 0.0f);
        SetZeroPlane(p);
        break;
    case LitMeshDepthPeel:
        SetInt(p, "ColourTexture", 0);
        // Unit 1 is where BindRenderTargetDepthPeel puts the previous layer's depth.
        SetInt(p, "DepthTex", 1);
        SetScreenSize(p, camera);
        SetFloat(p, "depth_delta", 0.0f);
        SetFloat(p, "depth_bias", 0.0f);
        break;
    case TexturedQuad:
        SetInt(p, "ColourTexture", 0);
        break;
    case Lines:
        SetFloat(p, "depth_bias", 0.0f);
        SetZeroPlane(p);
        break;
    case LinesDepthPeel:
        // The negative bias pulls lines in front of the surfaces they lie on: a line at 0.5 is
        // tested and stored as 0.499. The delta then keeps it from showing again in the next
        // layer, where 0.499 is less than 0.499 + 0.0001 and is discarded.
        SetFloat(p, "depth_bias", -0.001f);
        SetFloat(p, "depth_delta", 0.0001f);
        SetInt(p, "DepthTex", 1);
        SetScreenSize(p, camera);
        SetZeroPlane(p);
        break;
    default:
        break;
    }
    m_activeShader = shader;
}

void QV3DRenderSystem::DeactivateShader()
{
    if (m_glslEnabled)
        glUseProgram(0);
}

// Frees the GL program only; the QV3DShader itself stays with the caller. Zeroing the name makes a
// second call do nothing.
void QV3DRenderSystem::DeleteShader(QV3DShader* shader)
{
    if (m_glslEnabled && shader && shader->m_program != 0) {
        glDeleteProgram(shader->m_program);
        shader->m_program = 0;
    }
}
