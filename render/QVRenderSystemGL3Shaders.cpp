// The GLSL 3.30 programs of the core path: lit meshes, lines, screen-wide ribbons
// and 2D items, the 3D ones also with the depth-peel test. Attribute locations are
// fixed in the source to match the vertex array layouts.
#include "render/QVRenderSystemGL3.h"

#include "render/QV3DShader.h"

#include <string>

namespace {

// GLSL wants the version directive ahead of the code, so the stage texts below omit it and it is
// put in front when they are assembled.
const char* const kHeader = "#version 330 core\n";

// Declared only in the peeling variants. BindPeelDepth fills these for the line programs, and the
// mesh pass sets the same names itself, so a renamed uniform must change in each of those places.
const char* const kPeelUniforms = "uniform float depth_delta;\n"
                                  "uniform vec2 screen_size;\n"
                                  "uniform sampler2D DepthTex;\n";

// Clip plane, biased depth and, when peeling, the test against the previous layer.
std::string DepthSteps(bool peel)
{
    // These lines are pasted at the start of main and use names declared by DepthUniforms, so the
    // two functions go together. The clip test comes first. The bias is then added in window
    // depth, where 0 is near and 1 is far, so a negative bias brings a fragment closer. Because
    // the shader writes gl_FragDepth, the biased value is the one tested and stored.
    std::string steps = "    if (clip_distance < 0.0)\n"
                        "        discard;\n"
                        "    float depth = gl_FragCoord.z + depth_bias;\n"
                        "    gl_FragDepth = depth;\n";
    // The comparison uses the biased depth, the same quantity the shader writes, so both layers
    // are measured alike. With a previous depth of 0.4 and a margin of 0.0005, fragments below
    // 0.4005 are dropped. Together with the ordinary depth test, which keeps the nearest of the
    // remaining fragments, each pass yields the next layer behind.
    if (peel)
        steps += "    if (depth < texture(DepthTex, gl_FragCoord.xy / screen_size).r + depth_delta)\n"
                 "        discard;\n";
    return steps;
}

std::string DepthUniforms(bool peel)
{
    // The peel uniforms are left out of the plain variant. The clip_distance input has to match an
    // output of the same name and type in each vertex stage paired with this text, or the program
    // will not link.
    return std::string("uniform float depth_bias;\n") + (peel ? kPeelUniforms : "") + "in float clip_distance;\n";
}

// Works in three spaces: the clip plane is tested against the raw model position, lighting uses
// eye space, and WorldPos is kept for the height above the water. In eye space the camera is at
// the origin, so the direction to the viewer is simply -Position. The normal is multiplied by
// detSign, which Render sets from the result of computeNormalMatrix.
const char* const kMeshVertex = "layout(location = 0) in vec3 vPos;\n"
                                "layout(location = 1) in vec3 vNormal;\n"
                                "layout(location = 2) in vec2 vTex;\n"
                                "uniform mat4 projectionModelViewMat;\n"
                                "uniform mat4 modelViewMat;\n"
                                "uniform mat4 modelMat;\n"
                                "uniform mat3 normalMat;\n"
                                "uniform float detSign;\n"
                                "uniform vec4 clip_plane0;\n"
                                "uniform vec4 lightPosition0;\n"
                                "uniform vec4 lightPosition1;\n"
                                "out vec2 TexCoord;\n"
                                "out vec3 Normal;\n"
                                "out vec3 Position;\n"
                                "out vec3 WorldPos;\n"
                                "out vec3 HalfVec0;\n"
                                "out vec3 HalfVec1;\n"
                                "out float clip_distance;\n"
                                "void main()\n"
                                "{\n"
                                "    vec4 p = vec4(vPos, 1.0);\n"
                                "    clip_distance = dot(clip_plane0, p);\n"
                                "    TexCoord = vTex;\n"
                                "    Normal = normalize(normalMat * vNormal) * detSign;\n"
                                "    Position = (modelViewMat * p).xyz;\n"
                                "    WorldPos = (modelMat * p).xyz;\n"
                                "    vec3 eye = normalize(-Position);\n"
                                "    HalfVec0 = normalize(lightPosition0.xyz + eye);\n"
                                "    HalfVec1 = normalize(lightPosition1.xyz + eye);\n"
                                "    gl_Position = projectionModelViewMat * p;\n"
                                "}\n";

// Builds the shading lines for one light from its number, given as text. The number goes into the
// local names too (L0, NdotL0 and so on), so the blocks for both lights can stand in the same main
// without clashing. The text relies on n and colour being declared before it and on uniforms with
// the same number at the end of their names.
std::string MeshLight(const std::string& i)
{
    // Multiplying Position by the light's w covers both kinds of light in one formula, with w = 0
    // for a direction and 1 for a point. The highlight is added only where the surface faces the
    // light, so none appears on the unlit side.
    return "    vec3 L" + i + " = lightPosition" + i + ".xyz - Position * lightPosition" + i + ".w;\n" +
           "    float NdotL" + i + " = max(dot(n, normalize(L" + i + ")), 0.0);\n" +
           "    colour.rgb += lightDiffuse" + i + " * materialDiffuseCol * NdotL" + i + ";\n" +
           "    if (NdotL" + i + " > 0.0)\n" +
           "        colour.rgb += materialSpecularCol * lightSpecular" + i + " * pow(max(dot(n, HalfVec" + i +
           "), 0.0), materialShine);\n";
}

// Assembles the lit mesh stage in a fixed order: depth steps, ambient, the two lights,
// translucency, bounce, and last the texture and entity colour. MeshLight("1") must come before
// the translucency and bounce lines, because both use the L1 it declares.
std::string MeshFragment(bool peel)
{
    // The ambient term blends two colours by how far the normal points up: straight up gives t = 1
    // and lightAmbient, straight down gives 0 and lightAmbientGround, and sideways gives 0.5, an
    // even mix. Lit terms are added to rgb only, so the final alpha is the texture's alpha times
    // the alpha in entityCol.
    return kHeader + DepthUniforms(peel) +
           "uniform vec4 lightPosition0;\n"
           "uniform vec4 lightPosition1;\n"
           "uniform vec3 upVec;\n"
           "uniform float waterHeight;\n"
           "uniform sampler2D colourTexture;\n"
           "uniform vec3 materialAmbientCol;\n"
           "uniform vec3 materialDiffuseCol;\n"
           "uniform vec3 materialSpecularCol;\n"
           "uniform float materialShine;\n"
           "uniform float materialTranslucency;\n"
           "uniform vec4 entityCol;\n"
           "uniform vec3 lightAmbient;\n"
           "uniform vec3 lightAmbientGround;\n"
           "uniform vec3 lightDiffuse0;\n"
           "uniform vec3 lightSpecular0;\n"
           "uniform vec3 lightDiffuse1;\n"
           "uniform vec3 lightSpecular1;\n"
           "uniform float bounceFactor;\n"
           "uniform float bounceFalloff;\n"
           "in vec2 TexCoord;\n"
           "in vec3 Normal;\n"
           "in vec3 Position;\n"
           "in vec3 WorldPos;\n"
           "in vec3 HalfVec0;\n"
           "in vec3 HalfVec1;\n"
           "out vec4 FragColor;\n"
           "void main()\n"
           "{\n" +
           DepthSteps(peel) +
           "    vec3 n = normalize(Normal);\n"
           "    float t = clamp(dot(n, upVec) * 0.5 + 0.5, 0.0, 1.0);\n"
           "    vec4 colour = vec4(mix(lightAmbientGround, lightAmbient, t) * materialAmbientCol, 1.0);\n" +
           MeshLight("0") + MeshLight("1") +
           // The second light seen through the back of the surface.
           "    colour.rgb += lightDiffuse1 * materialDiffuseCol * max(dot(-n, normalize(L1)), 0.0) *"
           " materialTranslucency;\n"
           // The second light bounced off the water, fading with the height above it.
           "    float h = max(WorldPos.z - waterHeight, 0.0);\n"
           "    float bounce = WorldPos.z > waterHeight ? bounceFactor * exp(-h * bounceFalloff) : 0.0;\n"
           "    vec3 bounceDir = reflect(L1, upVec);\n"
           "    colour.rgb += lightDiffuse1 * materialDiffuseCol * max(dot(n, normalize(bounceDir)), 0.0) * bounce;\n"
           "    FragColor = colour * texture(colourTexture, TexCoord) * entityCol;\n"
           "}\n";
}

// The matrix takes pixel positions straight to clip space, with z fixed at 0, so items are layered
// by draw order and not by depth. The uniform has the same name as in the mesh program, but here
// it holds the orthographic screen matrix combined with the item's own offset.
const char* const kVertex2D = "layout(location = 0) in vec2 vPos;\n"
                              "layout(location = 1) in vec2 vTex;\n"
                              "layout(location = 2) in vec4 vCol;\n"
                              "uniform mat4 projectionModelViewMat;\n"
                              "out vec4 Colour;\n"
                              "out vec2 TexCoord;\n"
                              "void main()\n"
                              "{\n"
                              "    Colour = vCol;\n"
                              "    TexCoord = vTex;\n"
                              "    gl_Position = projectionModelViewMat * vec4(vPos.x, vPos.y, 0.0, 1.0);\n"
                              "}\n";

// Texture and vertex colour are multiplied, so an untextured item uses the plain white texture to
// show its own colour, and a quad with white vertices shows its texture unchanged.
const char* const kFragment2D = "uniform sampler2D colourTexture;\n"
                                "in vec4 Colour;\n"
                                "in vec2 TexCoord;\n"
                                "out vec4 FragColor;\n"
                                "void main()\n"
                                "{\n"
                                "    FragColor = texture(colourTexture, TexCoord) * Colour;\n"
                                "}\n";

// Locations 0 and 1 match the layout set in BindVertexBuffer for line entities. The plane is
// applied to vPos before any transform, so clipping moves along with the node.
const char* const kLinesVertex = "layout(location = 0) in vec3 vPos;\n"
                                 "layout(location = 1) in vec4 vCol;\n"
                                 "uniform mat4 modelViewProjectionMat;\n"
                                 "uniform vec4 clip_plane0;\n"
                                 "out vec4 Colour;\n"
                                 "out float clip_distance;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    clip_distance = dot(clip_plane0, vec4(vPos, 1.0));\n"
                                 "    Colour = vCol;\n"
                                 "    gl_Position = modelViewProjectionMat * vec4(vPos, 1.0);\n"
                                 "}\n";

// Each corner moves across the screen direction of its segment by the side, at a
// width that stays constant in pixels whatever the depth.
const char* const kExtrudedVertex = "layout(location = 0) in vec3 vPos;\n"
                                    "layout(location = 1) in vec4 vRef;\n"
                                    "layout(location = 2) in vec4 vCol;\n"
                                    "uniform mat4 modelViewProjectionMat;\n"
                                    "uniform vec4 clip_plane0;\n"
                                    "uniform float line_width;\n"
                                    "uniform float aspect_ratio;\n"
                                    "out vec4 Colour;\n"
                                    "out float clip_distance;\n"
                                    "void main()\n"
                                    "{\n"
                                    "    clip_distance = dot(clip_plane0, vec4(vPos, 1.0));\n"
                                    "    Colour = vCol;\n"
                                    "    vec4 current = modelViewProjectionMat * vec4(vPos, 1.0);\n"
                                    "    vec4 next = modelViewProjectionMat * vec4(vRef.xyz, 1.0);\n"
                                    "    vec2 dir = normalize(next.xy / next.w - current.xy / current.w);\n"
                                    "    vec2 normal = vec2(dir.y, -dir.x) * line_width * current.w;\n"
                                    "    normal.x /= aspect_ratio;\n"
                                    "    gl_Position = current + vec4(normal * vRef.w, 0.0, 0.0);\n"
                                    "}\n";

// Lines are always opaque.
std::string LinesFragment(bool peel)
{
    // Serves both the plain and the ribbon vertex stage, so those two must keep the same outputs,
    // Colour and clip_distance. Here entityCol is a vec3 and is set with glUniform3f, whereas the
    // mesh program's entityCol is a vec4 set with glUniform4f; using the wrong call raises a GL
    // error and leaves the value unset.
    return kHeader + DepthUniforms(peel) +
           "uniform vec3 entityCol;\n"
           "in vec4 Colour;\n"
           "out vec4 FragColor;\n"
           "void main()\n"
           "{\n" +
           DepthSteps(peel) +
           "    FragColor = vec4(Colour.rgb * entityCol, 1.0);\n"
           "}\n";
}

// A whole program text: the version line, then the stage's body. Built in one sized
// buffer, which also keeps GCC 12 from reading the short header's temporary as the
// whole result (its -Warray-bounds false positive on string concatenation).
std::string WithHeader(const char* body)
{
    // Neither length counts the terminating zero. The header has 18 characters, so a body of 300
    // gives a text of 318, with the body copied in from index 18. The string supplies its own
    // terminator.
    const std::size_t head = std::char_traits<char>::length(kHeader);
    const std::size_t size = std::char_traits<char>::length(body);
    std::string text(head + size, '\0');
    std::char_traits<char>::copy(text.data(), kHeader, head);
    std::char_traits<char>::copy(text.data() + head, body, size);
    return text;
}

} // namespace

// Picks the source texts for a shader type, then compiles them into a new QV3DShader that the
// caller receives as a raw pointer. A null result means the type is not known here. A failed build
// still returns an object, so callers must look at m_state as well as the pointer.
QV3DShader* QVRenderSystemGL3::CreateShader(ShaderType type)
{
    std::string vertex;
    std::string fragment;
    switch (type) {
    // The peeling variant differs only in its fragment stage. Sharing the vertex stage keeps
    // attribute locations the same, so the same vertex layout serves both.
    case LitMesh:
    case LitMeshDepthPeel:
        vertex = WithHeader(kMeshVertex);
        fragment = MeshFragment(type == LitMeshDepthPeel);
        break;
    case TexturedQuad:
        vertex = WithHeader(kVertex2D);
        fragment = WithHeader(kFragment2D);
        break;
    case Lines:
    case LinesDepthPeel:
        vertex = WithHeader(kLinesVertex);
        fragment = LinesFragment(type == LinesDepthPeel);
        break;
    case ExtrudedLines:
    case ExtrudedLinesDepthPeel:
        // The offset is multiplied by current.w to cancel the later perspective divide: with
        // line_width 0.005 and w = 10, it is 0.05 in clip space and 0.005 again after the divide.
        // For a segment running right on screen, dir is (1, 0) and the normal (0, -1), so a vRef.w
        // of 1 moves the corner down and -1 moves it up. Dividing x by the aspect ratio allows for
        // a viewport wider than it is high.
        vertex = WithHeader(kExtrudedVertex);
        fragment = LinesFragment(type == ExtrudedLinesDepthPeel);
        break;
    // Returns before anything is allocated, so an unknown type leaves nothing to release.
    default:
        return nullptr;
    }
    auto* shader = new QV3DShader(type);
    // The texts are moved into the shader before the build, because GenShader is given the
    // shader's own copies. The local strings must not be read after this point.
    shader->m_vertexSource = std::move(vertex);
    shader->m_fragmentSource = std::move(fragment);
    // 1 means the program was built and 2 that it failed, in which case m_errorText is the place
    // given to GenShader for its message.
    shader->m_state =
        GenShader(shader->m_program, shader->m_vertexSource, shader->m_fragmentSource, shader->m_errorText) ? 1 : 2;
    return shader;
}
