// The core path's mesh pass: material and light uniforms, the mesh vertex array and
// the per-entity matrices.
#include "render/QVRenderSystemGL3.h"

#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"
#include "render/QV3DTextureResource.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

void UniformNotFound() { QV3DErrorLog::PushError(QV3DErrorLog::Application, "Shader uniform not found."); }

// m x (x, y, z, w).
void Apply(const Matrix4x4<float>& m, const float in[4], float out[4])
{
    // The matrix is stored by column, so m[12] to m[14] hold the translation. An input with w = 0
    // ignores it and is only rotated and scaled, while w = 1 is moved as a point. The two arrays
    // must be distinct, since out is written while in is still being read.
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

void Normalise4(float v[4])
{
    // The length includes w, so this suits directions, whose w is 0. A zero vector is left as it
    // is instead of being divided by zero.
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
    if (length > 0)
        for (int i = 0; i < 4; ++i)
            v[i] /= length;
}

} // namespace

// Applies a material's texture, uniforms and draw state, and returns its alpha through the
// parameter for Render to combine with the entity colour. If the material is not found, nothing
// changes and the caller keeps the alpha it had.
void QVRenderSystemGL3::BindMaterial(unsigned materialId, float& alpha)
{
    const ModelMaterial* material = GetMaterial(materialId);
    if (!material)
        return;
    alpha = material->m_alpha;
    // Id 0 means no texture. That case and a failed lookup both fall back to plain white, which
    // leaves the lit colour unchanged when the shader multiplies by it.
    QV3DTextureResource* texture = material->m_textureId != 0 ? GetTexture(material->m_textureId) : nullptr;
    BindTexture(texture ? texture : GetPlainWhiteTexture());
    if (!m_activeShader)
        return;
    const unsigned p = m_activeShader->m_program;
    const GLint diffuse = glGetUniformLocation(p, "materialDiffuseCol");
    const GLint ambient = glGetUniformLocation(p, "materialAmbientCol");
    const GLint specular = glGetUniformLocation(p, "materialSpecularCol");
    const GLint shine = glGetUniformLocation(p, "materialShine");
    const GLint bias = glGetUniformLocation(p, "depth_bias");
    if (diffuse < 0 || ambient < 0 || specular < 0 || shine < 0 || bias < 0) {
        UniformNotFound();
        return;
    }
    glUniform3fv(diffuse, 1, material->m_diffuse);
    glUniform3fv(ambient, 1, material->m_ambient);
    // The material has one specular strength, sent as a grey of three equal parts.
    glUniform3f(specular, material->m_specular, material->m_specular, material->m_specular);
    // The exponent is kept from 1 to 128, so 0 becomes 1 and 500 becomes 128. The lower limit
    // matters because pow(0, 0) is undefined in GLSL, and the highlight's base can be 0.
    glUniform1f(shine, std::clamp(material->m_shininess, 1.0f, 128.0f));
    glUniform1f(bias, material->m_depthBias);
    // Translucency is optional: a shader without it is still accepted, unlike one lacking the
    // uniforms checked above.
    const GLint translucency = glGetUniformLocation(p, "materialTranslucency");
    if (translucency >= 0)
        glUniform1f(translucency, material->m_translucency);
    // Polygon mode and depth test stay as set here until another material is bound, so each
    // material must set both in either direction.
    glPolygonMode(GL_FRONT_AND_BACK, material->m_wireframe ? GL_LINE : GL_FILL);
    if (material->m_depthTestDisabled)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
}

// Sends the lights in eye space, the space in which the shader has its normals and positions. They
// therefore depend on m_view and must be sent again when the camera moves. Uniforms the program
// lacks are skipped without an error.
void QVRenderSystemGL3::setLightingUniforms()
{
    if (!m_activeShader)
        return;
    const unsigned p = m_activeShader->m_program;
    auto set3 = [p](const char* name, const float* v) {
        const GLint at = glGetUniformLocation(p, name);
        if (at >= 0)
            glUniform3f(at, v[0], v[1], v[2]);
    };
    auto set1 = [p](const char* name, float v) {
        const GLint at = glGetUniformLocation(p, name);
        if (at >= 0)
            glUniform1f(at, v);
    };
    set3("lightAmbient", m_ambient);
    set3("lightAmbientGround", m_ambientGround);
    // Up is the world's z axis. With w = 0 the view's translation does not affect it.
    const float up[4] = {0, 0, 1, 0};
    float eyeUp[4];
    Apply(m_view, up, eyeUp);
    Normalise4(eyeUp);
    set3("upVec", eyeUp);
    set1("waterHeight", m_waterHeight);
    auto setLight = [&](const QV3DLight& light, const char* diffuse, const char* specular, const char* position) {
        float eye[4];
        // Type 1 is a directional light and keeps w = 0; the others are placed at a point with w =
        // 1. The shader computes L as xyz - Position * w, so for w = 0 it is the direction itself,
        // which must point towards the light, and for w = 1 it runs from the surface to the light.
        if (light.m_type == 1) {
            const float direction[4] = {light.m_direction[0], light.m_direction[1], light.m_direction[2], 0};
            Apply(m_view, direction, eye);
            Normalise4(eye);
        } else {
            const float at[4] = {light.m_position[0], light.m_position[1], light.m_position[2], 1};
            Apply(m_view, at, eye);
        }
        set3(diffuse, light.m_diffuse);
        set3(specular, light.m_specular);
        const GLint where = glGetUniformLocation(p, position);
        if (where >= 0)
            glUniform4fv(where, 1, eye);
    };
    // Lights are taken by position in the vector: without a first light, the second is not sent
    // either.
    if (m_lights.empty() || !m_lights[0])
        return;
    setLight(*m_lights[0], "lightDiffuse0", "lightSpecular0", "lightPosition0");
    if (m_lights.size() < 2 || !m_lights[1])
        return;
    setLight(*m_lights[1], "lightDiffuse1", "lightSpecular1", "lightPosition1");
    // The shader computes factor * exp(-height * falloff). With a factor of 0.4 and a falloff of
    // 0.5, a point 2 units above the water gets 0.4 * exp(-1), about 0.15.
    set1("bounceFalloff", static_cast<float>(m_bounce[1]));
    set1("bounceFactor", static_cast<float>(m_bounce[0]));
}

bool QVRenderSystemGL3::BindVertexBuffer(QV3DModelResource* resource)
{
    if (!resource) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
        return false;
    }
    if (resource->m_uploadState == 0) {
        GenVBO(resource->m_model, resource->m_vertexBuffer, resource->m_indexBuffer);
        // Both buffers are needed for an indexed draw, so a missing one counts as failure, and
        // state 2 keeps later calls from trying again.
        resource->m_uploadState = resource->m_vertexBuffer != 0 && resource->m_indexBuffer != 0 ? 1 : 2;
    }
    if (resource->m_uploadState != 1 || !glIsBuffer(resource->m_vertexBuffer) || !glIsBuffer(resource->m_indexBuffer)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, resource->m_vertexBuffer);
    const auto offset = [](std::uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    // Each vertex has its position at byte 0, normal at 12 and texture coordinates at 24, in the
    // order of locations 0, 1 and 2 in kMeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), offset(24));
    // The index buffer binding is stored in the vertex array, so the caller must have bound that
    // array before this call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, resource->m_indexBuffer);
    return true;
}

// Draws in the order of drawCalls, each of which names its entity by index into the other vector.
// The two vectors must therefore belong together, and blended items depend on the calls being in a
// suitable order.
void QVRenderSystemGL3::Render(const std::vector<QV3DModelEntity*>& entities,
                               const std::vector<QV3DDrawCall>& drawCalls)
{
    if (m_msaaSamples >= 2)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    // The extruded line and 2D passes switch culling off, so it is turned on again here.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    if (!m_activeShader)
        return;
    const unsigned p = m_activeShader->m_program;
    glUniform1i(glGetUniformLocation(p, "colourTexture"), 0);
    const GLint pmv = glGetUniformLocation(p, "projectionModelViewMat");
    const GLint mv = glGetUniformLocation(p, "modelViewMat");
    const GLint model = glGetUniformLocation(p, "modelMat");
    const GLint normalMat = glGetUniformLocation(p, "normalMat");
    const GLint colour = glGetUniformLocation(p, "entityCol");
    const GLint plane = glGetUniformLocation(p, "clip_plane0");
    const GLint detSign = glGetUniformLocation(p, "detSign");
    GLint depthDelta = -1;
    const bool peel = m_activeShader->m_type == LitMeshDepthPeel;
    // Only the sampler is pointed at unit 1 here; the previous layer's depth texture must already
    // be bound there.
    if (peel) {
        depthDelta = glGetUniformLocation(p, "depth_delta");
        glUniform1i(glGetUniformLocation(p, "DepthTex"), 1);
        glUniform2f(glGetUniformLocation(p, "screen_size"), static_cast<float>(m_viewportWidth),
                    static_cast<float>(m_viewportHeight));
    }
    if (pmv < 0 || mv < 0 || model < 0 || normalMat < 0 || colour < 0 || plane < 0) {
        UniformNotFound();
        return;
    }
    setLightingUniforms();
    if (m_meshVertexArray == 0)
        glGenVertexArrays(1, &m_meshVertexArray);
    glBindVertexArray(m_meshVertexArray);

    unsigned currentMaterial = 0;
    float alpha = 1.0f;
    for (const QV3DDrawCall& call : drawCalls) {
        // A call naming no entity (a stale vector) is skipped, never read past.
        if (call.m_entityIndex >= entities.size())
            continue;
        QV3DModelEntity* entity = entities[call.m_entityIndex];
        if (!entity || !entity->m_node || !entity->m_resource)
            continue;
        // Consecutive entities with the same material share one bind, so sorting the calls by
        // material saves state changes. The alpha is kept along with it.
        if (entity->m_materialId != currentMaterial) {
            BindMaterial(entity->m_materialId, alpha);
            currentMaterial = entity->m_materialId;
        }
        if (!BindVertexBuffer(entity->m_resource))
            continue;
        switch (call.m_renderQueue) {
        case 0:
            glDepthMask(GL_TRUE);
            break;
        // Depth is tested but not written, so what is drawn later behind this item is not hidden
        // by it.
        case 1:
            glDepthMask(GL_FALSE);
            break;
        // ONE and ZERO make the source replace what is there, as if blending were off.
        case 2:
            glDepthMask(GL_TRUE);
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        // Colours blend as usual, while alpha gathers coverage as source * (1 - destination) +
        // destination. A source of 0.4 over 0.5 gives 0.4 * 0.5 + 0.5 = 0.7.
        case 3:
            glDepthMask(GL_FALSE);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            break;
        default:
            break;
        }
        const QV3DSceneNode& node = *entity->m_node;
        const Matrix4x4<float> modelView = m_view * node.m_worldTransform;
        const Matrix4x4<float> full = m_projection * modelView;
        glUniformMatrix4fv(model, 1, GL_FALSE, &node.m_worldTransform[0]);
        glUniformMatrix4fv(mv, 1, GL_FALSE, &modelView[0]);
        glUniformMatrix4fv(pmv, 1, GL_FALSE, &full[0]);
        float normal[9];
        float sign = 1.0f;
        // The normal matrix comes from the model-view matrix so that normals end up in eye space
        // like the lights. The sign is multiplied into the normal by the vertex shader.
        computeNormalMatrix(modelView, normal, sign);
        glUniformMatrix3fv(normalMat, 1, GL_FALSE, normal);
        if (detSign >= 0)
            glUniform1f(detSign, sign);
        // The fourth component is the material's alpha, not one taken from the entity.
        glUniform4f(colour, entity->m_colour[0], entity->m_colour[1], entity->m_colour[2], alpha);
        if (node.m_clipPlaneEnabled)
            glUniform4f(plane, static_cast<float>(node.m_clipPlane[0]), static_cast<float>(node.m_clipPlane[1]),
                        static_cast<float>(node.m_clipPlane[2]), static_cast<float>(node.m_clipPlane[3]));
        else
            glUniform4f(plane, 0, 0, 0, 0);
        // With a margin of 0 a fragment at exactly the previous layer's depth is kept, because the
        // shader's comparison is strict; with 0.0005 it is peeled away.
        if (peel && depthDelta >= 0)
            glUniform1f(depthDelta, entity->m_depthDelta ? 0.0005f : 0.0f);
        DoRenderCommands(entity->m_resource, entity->m_subMesh);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
