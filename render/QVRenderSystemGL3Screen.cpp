// The core path's screen passes: 2D items, full-screen quads of offscreen layers and
// the textured quad.
#include "render/QVRenderSystemGL3.h"

#include "geometry/Point2d.h"
#include "geometry/colourRef.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DRenderTarget.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DShader.h"
#include "render/QV3DTextureResource.h"

#include <GL/glew.h>

#include <cstdint>

// Uploads the item's vertices on the first call and then sets the layout kVertex2D expects. As
// with the line and mesh versions, a vertex array must be bound, and state 2 stops further upload
// attempts.
bool QVRenderSystemGL3::BindVertexBuffer(QV3DModelEntity2D* entity)
{
    if (entity && entity->m_uploadState == 0) {
        if (entity->m_model && entity->m_model->CheckValid()) {
            glGenBuffers(1, &entity->m_vertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(entity->m_model->GetData().size() * sizeof(Model2D::Vertex)),
                         entity->m_model->GetData().data(), GL_STATIC_DRAW);
        }
        // A missing or invalid model creates no buffer, so a buffer name still at 0 marks the
        // upload as failed.
        entity->m_uploadState = entity->m_vertexBuffer != 0 ? 1 : 2;
    }
    if (!entity || entity->m_uploadState != 1 || !glIsBuffer(entity->m_vertexBuffer)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Invalid vertex buffer.");
        return false;
    }
    const auto offset = [](std::uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glBindBuffer(GL_ARRAY_BUFFER, entity->m_vertexBuffer);
    glEnableVertexAttribArray(0);
    // Position is at byte 0, texture coordinates at 8 and the colour's four normalised bytes at
    // 16.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Model2D::Vertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Model2D::Vertex), offset(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Model2D::Vertex), offset(16));
    return true;
}

// Looks up the two uniforms the 2D shader needs and points its sampler at unit 0. It reads
// m_activeShader without a check, so callers test that pointer first in the same condition.
bool QVRenderSystemGL3::Find2DUniforms(int& texture, int& projection)
{
    texture = glGetUniformLocation(m_activeShader->m_program, "colourTexture");
    projection = glGetUniformLocation(m_activeShader->m_program, "projectionModelViewMat");
    if (texture < 0 || projection < 0) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Shader uniform not found.");
        return false;
    }
    glUniform1i(texture, 0);
    return true;
}

// Sets the state shared by the 2D passes and leaves m_vertexArray2D bound for Draw2DItem. The
// caller unbinds it when done.
void QVRenderSystemGL3::Begin2D(int width, int height)
{
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // The mask stays off after the pass. It also blocks glClear on the depth buffer, so it must be
    // on again before depth is next cleared; the line and mesh passes set it themselves.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_vertexArray2D == 0)
        glGenVertexArrays(1, &m_vertexArray2D);
    glBindVertexArray(m_vertexArray2D);
}

void QVRenderSystemGL3::Draw2DItem(QV3DModelEntity2D* item, int projection, const Matrix4x4<float>& transform)
{
    if (!BindVertexBuffer(item))
        return;
    glUniformMatrix4fv(projection, 1, GL_FALSE, &transform[0]);
    DoRenderCommands(item);
}

void QVRenderSystemGL3::Render2D(const std::vector<QV3DModelEntity2D*>& entities, QV3DCADCamera& camera)
{
    int texture = -1, projection = -1;
    if (!m_activeShader || !Find2DUniforms(texture, projection))
        return;
    const int width = camera.m_width, height = camera.m_height;
    Begin2D(width, height);
    // One unit is one pixel, with the origin at the bottom left and y pointing up.
    const Matrix4x4<float> screen = Matrix4x4<float>::BuildOrthographic(0, static_cast<float>(width), 0,
                                                                        static_cast<float>(height), 0, 1);
    for (QV3DModelEntity2D* item : entities) {
        // An item appears only when the zoom is strictly greater than its minimum, so at exactly
        // that value it is still hidden.
        if (!item || !item->m_node || !item->m_node->m_visible || !(camera.m_zoom > item->m_minZoom))
            continue;
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::Mesh2D, item->m_node->m_handle.m_type);
        if (item->m_font) {
            BindFont(item->m_font);
        } else {
            QV3DTextureResource* own = item->m_texture != 0 ? GetTexture(item->m_texture) : nullptr;
            BindTexture(own ? own : GetPlainWhiteTexture());
        }
        // A screen-fixed item keeps 0, 0 here, so its offset alone places it from the bottom left
        // corner.
        double x = 0, y = 0;
        if (!item->m_screenFixed) {
            const Matrix4x4<float>& m = item->m_node->m_worldTransform;
            const Point3f& a = item->m_anchor;
            // The anchor is taken through the node's transform by columns. For a node moved by
            // (10, 0, 0) without rotation, the anchor (1, 2, 0) becomes (11, 2, 0).
            const Point3f world(m[0] * a.x + m[4] * a.y + m[8] * a.z + m[12], m[1] * a.x + m[5] * a.y + m[9] * a.z + m[13],
                                m[2] * a.x + m[6] * a.y + m[10] * a.z + m[14]);
            // Only the anchor is projected, and the item's own vertices stay in pixels. It
            // therefore follows its point in the scene but keeps its size at any zoom.
            const Point2d pixel = camera.DoProjection(world);
            x = pixel.x;
            y = pixel.y;
        }
        // The item is moved first and then mapped to the screen. An anchor at pixel (100, 50) with
        // an offset of (5, -3) puts the item's origin at (105, 47).
        Draw2DItem(item, projection,
                   screen * Matrix4x4<float>::BuildTranslation(static_cast<float>(x + item->m_offset.x),
                                                               static_cast<float>(y + item->m_offset.y), 0));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// Draws whatever texture is bound to unit 0 over the whole viewport. The caller binds that texture
// beforehand and releases it afterwards.
void QVRenderSystemGL3::RenderFullScreenQuad(int width, int height)
{
    int texture = -1, projection = -1;
    if (!m_activeShader || !Find2DUniforms(texture, projection))
        return;
    // The quad is kept between calls and rebuilt only when the size changes, so drawing several
    // layers of one size uploads it once.
    if (!m_fullScreenQuad || m_fullScreenQuadSize[0] != width || m_fullScreenQuadSize[1] != height) {
        // The resource is released while the entity still exists, since the call needs the object
        // that is deleted next.
        if (m_fullScreenQuad)
            DestroyResource(m_fullScreenQuad);
        delete m_fullScreenQuad;
        m_fullScreenQuad = new QV3DModelEntity2D;
        m_fullScreenQuad->m_model = new Model2D;
        // The top edge, at y = height, gets texture row coordinate 1 and the bottom edge gets 0,
        // which keeps a rendered image upright because its first row is the bottom one.
        m_fullScreenQuad->m_model->PushRect(0, static_cast<float>(height), static_cast<float>(width), 0, 0, 1, 1, 0,
                                            colourRef(1.0f, 1.0f, 1.0f));
        m_fullScreenQuadSize[0] = width;
        m_fullScreenQuadSize[1] = height;
    }
    Begin2D(width, height);
    Draw2DItem(m_fullScreenQuad, projection,
               Matrix4x4<float>::BuildOrthographic(0, static_cast<float>(width), 0, static_cast<float>(height), 0, 1));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws one layer when the index is valid and otherwise all of them. With 4 layers, index 2 draws
// that layer alone, while -1 or 4 draws 3, 2, 1 and 0 in turn.
void QVRenderSystemGL3::RenderFullScreenQuad(QV3DRenderTargetDepthPeeling* target, int width, int height, int layer)
{
    if (!target)
        return;
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::FullScreenQuad, 0);
    // A wireframe material may have left the polygon mode at GL_LINE, which would reduce the quad
    // to its edges.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glActiveTexture(GL_TEXTURE0);
    const int layers = static_cast<int>(target->m_colourTextures.size());
    if (layer >= 0 && layer < layers) {
        glBindTexture(GL_TEXTURE_2D, target->m_colourTextures[layer]);
        RenderFullScreenQuad(width, height);
    } else {
        // Back to front, so that nearer layers blend over farther ones.
        for (int i = layers - 1; i >= 0; --i) {
            // The inner call switches blending on through Begin2D and does not touch the texture
            // binding, so this bind holds for its draw.
            glBindTexture(GL_TEXTURE_2D, target->m_colourTextures[i]);
            RenderFullScreenQuad(width, height);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

void QVRenderSystemGL3::RenderTexturedQuad(QV3DCADCamera& camera, unsigned textureId, unsigned x, unsigned y)
{
    QV3DTextureResource* texture = GetTexture(textureId);
    int sampler = -1, projection = -1;
    if (!m_activeShader || !texture || !Find2DUniforms(sampler, projection))
        return;
    const int w = texture->m_width, h = texture->m_height;
    // The far corner's texture coordinates are asked of the texture instead of being assumed to be
    // 1, so the quad shows just its w by h pixels.
    const Point2d st = texture->GetTexCoordByPixel(w, h);
    // Size and position together identify the cached quad. The camera's size is not part of it, as
    // it affects only the projection passed to the draw.
    const int key[4] = {w, h, static_cast<int>(x), static_cast<int>(y)};
    if (!m_texturedQuad || key[0] != m_texturedQuadKey[0] || key[1] != m_texturedQuadKey[1] ||
        key[2] != m_texturedQuadKey[2] || key[3] != m_texturedQuadKey[3]) {
        if (m_texturedQuad)
            DestroyResource(m_texturedQuad);
        delete m_texturedQuad;
        m_texturedQuad = new QV3DModelEntity2D;
        m_texturedQuad->m_model = new Model2D;
        // The texture's first row at the top edge.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // The row coordinate starts at 0 on the top edge, the reverse of the full-screen quad. At
        // x = 10, y = 20, a texture of 64 by 32 runs from (10, 52) at the top left to (74, 20) at
        // the bottom right.
        m_texturedQuad->m_model->PushRect(fx, fy + static_cast<float>(h), fx + static_cast<float>(w), fy, 0, 0,
                                          static_cast<float>(st.x), static_cast<float>(st.y),
                                          colourRef(1.0f, 1.0f, 1.0f));
        for (int i = 0; i < 4; ++i)
            m_texturedQuadKey[i] = key[i];
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    Begin2D(camera.m_width, camera.m_height);
    BindTexture(texture);
    Draw2DItem(m_texturedQuad, projection,
               Matrix4x4<float>::BuildOrthographic(0, static_cast<float>(camera.m_width), 0,
                                                   static_cast<float>(camera.m_height), 0, 1));
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
