// The drawing operations of the OpenGL 1 and 2 paths: fixed-function state with
// client arrays or vertex buffers, the OpenGL lighting model, and the per-entity
// uniforms of an active GLSL program.
#include "render/QV3DRenderSystem.h"

#include "render/LineList3D.h"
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
#include "render/QV3DTextureResource.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// glUniform4f writes to the program in use, so shader must be the active one. A node without a
// clip plane gets zeros explicitly, as the uniform would otherwise keep the plane of the node
// drawn before it.
void SetPlaneUniform(const QV3DShader* shader, const QV3DSceneNode* node)
{
    const GLint at = glGetUniformLocation(shader->m_program, "clip_plane0");
    if (node && node->m_clipPlaneEnabled)
        glUniform4f(at, static_cast<float>(node->m_clipPlane[0]), static_cast<float>(node->m_clipPlane[1]),
                    static_cast<float>(node->m_clipPlane[2]), static_cast<float>(node->m_clipPlane[3]));
    else
        glUniform4f(at, 0, 0, 0, 0);
}

// The location is looked up on every call. A name the program does not have gives -1, which
// glUniform1f ignores silently.
void SetFloatUniform(const QV3DShader* shader, const char* name, float value)
{
    glUniform1f(glGetUniformLocation(shader->m_program, name), value);
}

// Pixel projection with the origin at the lower-left corner.
void ScreenProjection(int width, int height)
{
    // One unit equals one pixel, and z = 0 lies on the near plane, so flat geometry is kept. Both
    // matrices are overwritten rather than pushed, so InitViewport has to run again before 3D
    // drawing.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Two triangles sharing the diagonal from (x0, y0) to (x1, y1), both counter-clockwise when x0 <
// x1 and y0 < y1. Passing t0 greater than t1 flips the image vertically, which RenderTexturedQuad
// relies on.
void TexturedRect(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    glBegin(GL_TRIANGLES);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glEnd();
}

} // namespace

// Sends a material to the fixed-function state and hands its alpha back, because Render also needs
// it for glColor4f. For an unknown id nothing changes: alpha and the GL state stay those of the
// previous material.
void QV3DRenderSystem::BindMaterial(unsigned materialId, float& alpha)
{
    const ModelMaterial* material = GetMaterial(materialId);
    if (!material)
        return;
    alpha = material->m_alpha;
    // GL rejects a shininess above 128 and would keep the old value. The clamp turns 0 into 1 and
    // 200 into 128.
    const float shininess = std::clamp(material->m_shininess, 1.0f, 128.0f);
    const float s = material->m_specular;
    const float specular[4] = {s, s, s, alpha};
    const float emission[4] = {0, 0, 0, alpha};
    const float ambient[4] = {material->m_ambient[0], material->m_ambient[1], material->m_ambient[2], alpha};
    const float diffuse[4] = {material->m_diffuse[0], material->m_diffuse[1], material->m_diffuse[2], alpha};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    // Depth test and polygon mode are set in both directions for each material, so a wireframe or
    // untested material does not leak into the next one.
    if (material->m_depthTestDisabled)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, material->m_wireframe ? GL_LINE : GL_FILL);
    QV3DTextureResource* texture = material->m_textureId != 0 ? GetTexture(material->m_textureId) : nullptr;
    // Texturing stays enabled for the whole of Render, so a material without a texture, or whose
    // texture was deleted, gets plain white in place of whatever was bound last.
    BindTexture(texture ? texture : GetPlainWhiteTexture());
    if (m_activeShader && (m_activeShader->m_type == LitMesh || m_activeShader->m_type == LitMeshDepthPeel))
        SetFloatUniform(m_activeShader, "depth_bias", material->m_depthBias);
}

// Builds the camera's projection and view, loads them into GL, and keeps copies in the camera and
// in this object. Render2D needs those copies after it has replaced the GL matrices. It leaves the
// modelview stack selected with the view loaded, the state Render and InitLighting build on.
void QV3DRenderSystem::InitViewport(QV3DCADCamera& camera)
{
    const int width = camera.m_width, height = camera.m_height;
    glViewport(0, 0, width, height);
    // A view not laid out yet has no height; keep the projection finite.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float zoom = camera.m_zoom;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // These come before the lens, so GL applies them after it, in clip space: first the offset,
    // then the scale. With scale 2 and offset 0.5 in x, the left half of an orthographic view, -1
    // to 0, moves to -0.5 to 0.5 and then fills -1 to 1.
    if (camera.m_tileMode) {
        glScaled(camera.m_tileScale[0], camera.m_tileScale[1], 1.0);
        glTranslated(camera.m_tileOffset[0], camera.m_tileOffset[1], 0.0);
    }
    // The orthographic branches give the shorter side the range -1/zoom to 1/zoom and widen the
    // other. At zoom 1 an aspect of 2 gives 2 across and 1 up, while an aspect of 0.5 gives 1
    // across and 2 up. In perspective, zooming narrows the angle instead: zoom 2 turns 50 into 25.
    Matrix4x4<float> lens;
    if (camera.m_perspective)
        lens = Matrix4x4<float>::BuildPerspective(50.0f / zoom, aspect, 1.0f, 7.0f);
    else if (aspect < 1.0f)
        lens = Matrix4x4<float>::BuildOrthographic(-1 / zoom, 1 / zoom, -1 / (zoom * aspect), 1 / (zoom * aspect), 1, 7);
    else
        lens = Matrix4x4<float>::BuildOrthographic(-aspect / zoom, aspect / zoom, -1 / zoom, 1 / zoom, 1, 7);
    glMultMatrixf(&lens[0]);
    // Read back from GL so that the stored projection includes the tile scale and offset as well
    // as the lens.
    glGetFloatv(GL_PROJECTION_MATRIX, &camera.m_projection[0]);
    // The rotation is the right-hand factor, so it acts on points first and the pan then moves the
    // rotated scene along the view's axes.
    camera.m_view = Matrix4x4<float>::BuildTranslation(static_cast<float>(camera.m_pan[0]),
                                                       static_cast<float>(camera.m_pan[1]),
                                                       static_cast<float>(camera.m_pan[2])) *
                    camera.m_rotation;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&camera.m_view[0]);
    m_projection = camera.m_projection;
    m_view = camera.m_view;
}

// glClear obeys the depth and colour masks. Render can finish with depth writes off after queue 1
// or 3, and without resetting the masks the depth buffer would keep its old contents.
void QV3DRenderSystem::ClearBuffer(float r, float g, float b, float a)
{
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Must run while the modelview matrix holds the view alone, as InitViewport leaves it: GL
// transforms each light position by the matrix current at the glLightfv call.
void QV3DRenderSystem::InitLighting(const std::vector<QV3DLight*>& lights)
{
    glShadeModel(GL_SMOOTH);
    const float ambient[4] = {m_ambient[0], m_ambient[1], m_ambient[2], 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    // Adds highlights after texturing, so a dark texture does not dim them.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    // Goes through every light slot GL has, not just the list, so that slots left on by an
    // earlier, longer list are switched off. Lights beyond the limit are ignored, and a null entry
    // disables its slot.
    for (int i = 0; i < maxLights; ++i) {
        const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
        const QV3DLight* light = static_cast<std::size_t>(i) < lights.size() ? lights[i] : nullptr;
        if (!light) {
            glDisable(id);
            continue;
        }
        glEnable(id);
        glLightf(id, GL_CONSTANT_ATTENUATION, light->m_constantAttenuation);
        glLightf(id, GL_LINEAR_ATTENUATION, light->m_linearAttenuation);
        glLightf(id, GL_QUADRATIC_ATTENUATION, light->m_quadraticAttenuation);
        glLightfv(id, GL_DIFFUSE, light->m_diffuse);
        glLightfv(id, GL_SPECULAR, light->m_specular);
        // The fourth component tells GL how to read the first three: 0 makes them a direction, for
        // type 1, and 1 makes them a point in space.
        const float* at = light->m_type == 1 ? light->m_worldDirection : light->m_worldPosition;
        const float position[4] = {at[0], at[1], at[2], light->m_type == 1 ? 0.0f : 1.0f};
        glLightfv(id, GL_POSITION, position);
    }
}

// Sets the common state once, then walks the draw calls in the order given, rebinding material and
// vertex buffer only when they differ from the previous call. Calls sorted by these are therefore
// cheaper, while the blending queues depend on the caller's order. The view must already be loaded
// by InitViewport.
void QV3DRenderSystem::Render(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DDrawCall>& drawCalls)
{
    if (m_msaaSamples >= 2)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!m_activeShader)
        glEnable(GL_LIGHTING);

    unsigned currentMaterial = 0;
    unsigned currentResource = 0;
    float alpha = 1.0f;
    bool bound = false;
    for (const QV3DDrawCall& call : drawCalls) {
        // A call naming no entity (a stale vector) is skipped, never read past.
        if (call.m_entityIndex >= entities.size())
            continue;
        QV3DModelEntity* entity = entities[call.m_entityIndex];
        if (!entity || !entity->m_resource || !entity->m_node)
            continue;
        const QV3DSceneNode* node = entity->m_node;
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::Mesh3D, node->m_handle.m_type);
        // alpha lives outside the loop because BindMaterial fills it only on a change; later calls
        // with the same material reuse it.
        if (entity->m_materialId != currentMaterial) {
            currentMaterial = entity->m_materialId;
            BindMaterial(currentMaterial, alpha);
        }
        if (entity->m_resource->m_id != currentResource) {
            currentResource = entity->m_resource->m_id;
            // The result is remembered along with the id, so when a resource fails to bind, all
            // following calls for it are skipped without another attempt.
            bound = BindVertexBuffer(entity->m_resource);
        }
        if (!bound)
            continue;
        const float* c = entity->m_colour;
        // Each queue sets depth writing, colour and blending together, since the previous call may
        // have used another queue. An unlisted queue number draws with whatever the previous call
        // left.
        switch (call.m_renderQueue) {
        case 0:
            glDepthMask(GL_TRUE);
            glColor4f(c[0], c[1], c[2], alpha);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case 1:
            // A faint pass at a fixed alpha of 0.1 that ignores the material's alpha. With depth
            // writes off it does not hide what is drawn after it.
            glDepthMask(GL_FALSE);
            glColor4f(c[0], c[1], c[2], 0.1f);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case 2:
            glDepthMask(GL_TRUE);
            glColor4f(c[0], c[1], c[2], alpha);
            // Replaces the colour in the buffer instead of blending, and stores the alpha as it
            // is.
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        case 3:
            glDepthMask(GL_FALSE);
            glColor4f(c[0], c[1], c[2], alpha);
            // Colour blends as usual, but alpha accumulates coverage: new alpha = source * (1 -
            // stored) + stored. Drawing 0.5 over 0.5 gives 0.75, which plain blending would reduce
            // to 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            break;
        default:
            break;
        }
        if (m_activeShader) {
            SetPlaneUniform(m_activeShader, node);
            if (m_activeShader->m_type == LitMeshDepthPeel)
                SetFloatUniform(m_activeShader, "depth_delta", entity->m_depthDelta ? 0.0005f : 0.0f);
        }
        // The world transform is multiplied onto the view for this entity only; the pop brings the
        // bare view back for the next call.
        glPushMatrix();
        glMultMatrixf(&node->m_worldTransform[0]);
        DoRenderCommands(entity->m_resource, entity->m_subMesh);
        glPopMatrix();
    }

    // glActiveTexture is an entry point loaded by GLEW, and the single-view setup that yields
    // version 1 does not load it. That path uses one texture unit only.
    if (m_majorGLVersion == 1) {
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        for (const GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    if (!m_activeShader)
        glDisable(GL_LIGHTING);
    // While a buffer stays bound, GL reads later client array pointers as offsets into it, so
    // drawing from plain memory afterwards would fetch the wrong data.
    if (m_vbosEnabled) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// Draws every visible line entity in list order with its own style. Width, stipple, depth test and
// colour array are set both ways for each entity, so none inherits them from its neighbour.
void QV3DRenderSystem::RenderOpaqueLines(const std::vector<QV3DLinesEntity*>& entities)
{
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The depth peeling program needs the depth texture of the peel on unit 1. Unit 0 is made
    // active again because the other drawing code binds its textures there.
    if (m_activeShader && m_activeShader->m_type == LinesDepthPeel) {
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_depthPeelDepthTexture);
        glActiveTexture(GL_TEXTURE0);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    for (QV3DLinesEntity* entity : entities) {
        if (!entity || !entity->m_node || !entity->m_node->m_visible || !entity->m_lines)
            continue;
        const QV3DSceneNode* node = entity->m_node;
        const QV3DLinesStyle& style = entity->m_style;
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::Lines3D, node->m_handle.m_type);
        // Gives the colour for lines without vertex colours. It is set per entity because the
        // current colour is undefined after drawing with a colour array.
        glColor4fv(style.colour);
        glLineWidth(style.width * m_lineWidthScale);
        if (style.stipple) {
            glEnable(GL_LINE_STIPPLE);
            // Each pattern bit covers 3 pixels and the bits of 0xAAAA alternate starting with 0,
            // so the line runs 3 pixels off, 3 pixels on.
            glLineStipple(3, 0xAAAA);
        } else {
            glDisable(GL_LINE_STIPPLE);
        }
        if (style.noDepthTest)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        if (m_activeShader) {
            SetPlaneUniform(m_activeShader, node);
            SetFloatUniform(m_activeShader, "depth_bias", style.depthBias);
        }
        if (entity->m_lines->GetVertexColors())
            glEnableClientState(GL_COLOR_ARRAY);
        else
            glDisableClientState(GL_COLOR_ARRAY);
        if (BindVertexBuffer(entity)) {
            glPushMatrix();
            glMultMatrixf(&node->m_worldTransform[0]);
            DoRenderCommands(entity);
            glPopMatrix();
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POLYGON_OFFSET_LINE);
    if (m_vbosEnabled)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// This path draws no extruded lines. The call only leaves an entry in the error log and ignores
// the list.
void QV3DRenderSystem::RendeExtrudedLines(const std::vector<QV3DLinesEntity*>&)
{
    QV3DErrorLog::PushError(QV3DErrorLog::Application, "Trying to draw extruded lines in GL2");
}

// Draws flat entities in pixel coordinates, in list order and without depth, so later ones cover
// earlier ones. Anchored entities follow a 3D point but keep their size on screen, because only
// the anchor goes through the 3D matrices.
void QV3DRenderSystem::Render2D(const std::vector<QV3DModelEntity2D*>& entities, QV3DCADCamera& camera)
{
    const int width = camera.m_width, height = camera.m_height;
    ScreenProjection(width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Taken from the copies saved by InitViewport, because ScreenProjection has already
    // overwritten the matrices in GL.
    const Matrix4x4<float> toClip = m_projection * m_view;
    for (QV3DModelEntity2D* entity : entities) {
        // The zoom must exceed m_minZoom: an entity with a minimum of 2 is still hidden at exactly
        // 2.
        if (!entity || !entity->m_node || !entity->m_node->m_visible || !(entity->m_minZoom < camera.m_zoom))
            continue;
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::Mesh2D, entity->m_node->m_handle.m_type);
        if (entity->m_font) {
            BindFont(entity->m_font);
        } else {
            QV3DTextureResource* texture = entity->m_texture != 0 ? GetTexture(entity->m_texture) : nullptr;
            BindTexture(texture ? texture : GetPlainWhiteTexture());
        }
        if (!BindVertexBuffer(entity))
            continue;
        double x = 0, y = 0;
        // The anchor is taken through world, view and projection, divided by w, and mapped from
        // -1..1 to pixels: 0.5 in a view 800 wide gives 1.5 * 800 * 0.5 = 600. A screen-fixed
        // entity skips this, so its offset counts from the lower-left corner.
        if (!entity->m_screenFixed) {
            const Matrix4x4<float> m = toClip * entity->m_node->m_worldTransform;
            const Point3f& p = entity->m_anchor;
            float clip[4];
            for (int r = 0; r < 4; ++r)
                clip[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
            x = (clip[0] / clip[3] + 1) * width * 0.5;
            y = (clip[1] / clip[3] + 1) * height * 0.5;
        }
        glPushMatrix();
        glTranslated(x + entity->m_offset.x, y + entity->m_offset.y, 0);
        DoRenderCommands(entity);
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (m_vbosEnabled)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_TEXTURE_2D);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// Builds the font's atlas texture on first use and binds it on later calls. m_uploadState is 0
// before the first try, 1 once the texture exists and 2 when the atlas has no size. A context must
// be current.
void QV3DRenderSystem::BindFont(QV3DFont* font)
{
    if (!font)
        return;
    if (font->m_uploadState == 0) {
        // Marked as failed up front and changed to 1 only after the upload, so an atlas without a
        // size is not tried again at each draw.
        font->m_uploadState = 2;
        if (font->m_atlasWidth > 0 && font->m_atlasHeight > 0) {
            glGenTextures(1, &font->m_texture);
            glBindTexture(GL_TEXTURE_2D, font->m_texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Clears the whole atlas to transparent first. Memory passed as null would be
            // undefined, and linear filtering at a glyph's edge picks up the texels around it.
            const std::vector<unsigned char> zero(static_cast<std::size_t>(font->m_atlasWidth) * font->m_atlasHeight * 4, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, font->m_atlasWidth, font->m_atlasHeight, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, zero.data());
            for (const auto& [code, glyph] : font->GetGlyphs()) {
                // A glyph whose pixels do not fill its box would be read past.
                if (glyph.width <= 0 || glyph.height <= 0 ||
                    glyph.pixels.size() != static_cast<std::size_t>(glyph.width) * glyph.height * 4)
                    continue;
                glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x0, glyph.y0, glyph.width, glyph.height, GL_RGBA,
                                GL_UNSIGNED_BYTE, glyph.pixels.data());
            }
            font->m_uploadState = 1;
        }
    }
    // A font without an atlas binds texture 0, so its text does not sample the texture of the
    // entity before it.
    glBindTexture(GL_TEXTURE_2D, font->m_uploadState == 1 ? font->m_texture : 0);
}

// Draws with whatever texture is bound; the overloads below bind one first. Viewport and matrices
// are left in pixel projection.
void QV3DRenderSystem::RenderFullScreenQuad(int width, int height)
{
    ScreenProjection(width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // White leaves the texture's own colours unchanged when they are multiplied by the current
    // colour, which earlier drawing may have set to anything.
    glColor4f(1, 1, 1, 1);
    TexturedRect(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 1, 1);
}

void QV3DRenderSystem::RenderFullScreenQuad(QV3DRenderTargetTexture* target, int width, int height)
{
    if (!target)
        return;
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::FullScreenQuad, 0);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target->m_colourTexture);
    RenderFullScreenQuad(width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// A valid layer index shows that layer alone; any other value composites them all. With 4 layers,
// -1 draws 3, 2, 1, 0, while 2 draws only layer 2.
void QV3DRenderSystem::RenderFullScreenQuad(QV3DRenderTargetDepthPeeling* target, int width, int height, int layer)
{
    if (!target)
        return;
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::FullScreenQuad, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    const int layers = static_cast<int>(target->m_colourTextures.size());
    if (layer < 0 || layer >= layers) {
        // Farthest first, so that nearer layers blend over it.
        for (int i = layers - 1; i >= 0; --i) {
            glBindTexture(GL_TEXTURE_2D, target->m_colourTextures[i]);
            RenderFullScreenQuad(width, height);
        }
    } else {
        glBindTexture(GL_TEXTURE_2D, target->m_colourTextures[layer]);
        RenderFullScreenQuad(width, height);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
}

// Uses the matrices already loaded, so the caller decides where and how large the axes appear; the
// camera argument is not read. Each axis is one unit long from the origin.
void QV3DRenderSystem::RenderCartesianAxis(QV3DCADCamera&)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    struct Axis {
        float colour[3];
        float tip[3], stroke1[3], stroke2[3];
    };
    const Axis axes[] = {
        {{1, 0, 0}, {1, 0, 0}, {0.9f, 0.1f, 0}, {0.9f, -0.1f, 0}},
        {{0, 1, 0}, {0, 1, 0}, {0.1f, 0.9f, 0}, {-0.1f, 0.9f, 0}},
        {{0, 0, 1}, {0, 0, 1}, {0, 0.1f, 0.9f}, {0, -0.1f, 0.9f}},
    };
    // GL_LINES takes vertices in pairs, so the tip is repeated: the six vertices per axis make the
    // shaft and the two strokes of the arrow head.
    glBegin(GL_LINES);
    for (const Axis& a : axes) {
        glColor3fv(a.colour);
        glVertex3f(0, 0, 0);
        glVertex3fv(a.tip);
        glVertex3fv(a.tip);
        glVertex3fv(a.stroke1);
        glVertex3fv(a.tip);
        glVertex3fv(a.stroke2);
    }
    glEnd();
}

// Draws the image at its own pixel size from the lower-left corner of the view. An unknown id or a
// texture without a size draws nothing, which also keeps the divisions below from dividing by
// zero.
void QV3DRenderSystem::RenderTexturedQuad(QV3DCADCamera& camera, unsigned textureId, unsigned, unsigned)
{
    QV3DTextureResource* texture = GetTexture(textureId);
    if (!texture || texture->m_textureWidth == 0 || texture->m_textureHeight == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    BindTexture(texture);
    ScreenProjection(camera.m_width, camera.m_height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    // The image may fill only part of its texture, so the coordinates stop at its edge: 100 pixels
    // in a texture 128 wide give s = 0.78125.
    const float s = static_cast<float>(texture->m_width) / static_cast<float>(texture->m_textureWidth);
    const float t = static_cast<float>(texture->m_height) / static_cast<float>(texture->m_textureHeight);
    // Row 0 is the image's top: t runs from the bottom row up to 0 at the top edge.
    TexturedRect(0, 0, static_cast<float>(texture->m_width), static_cast<float>(texture->m_height), 0, t, s, 0);
    glDisable(GL_TEXTURE_2D);
}
