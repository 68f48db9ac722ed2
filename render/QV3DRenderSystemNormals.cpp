// The normals debugging aid: immediate-mode lines on the OpenGL 1 and 2 paths; the
// core path has no immediate mode, so there the normals become line entities drawn by
// its own line pass.
#include "render/QV3DRenderSystem.h"

#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"

#include <GL/glew.h>

#include <memory>

namespace {

constexpr float kNormalLength = 10000.0f;

// The entity of a call that has a node and a model to show, or null.
const QV3DModelEntity* EntityWithModel(const std::vector<QV3DModelEntity*>& entities, const QV3DDrawCall& call)
{
    if (call.m_entityIndex >= entities.size())
        return nullptr;
    const QV3DModelEntity* entity = entities[call.m_entityIndex];
    if (!entity || !entity->m_node || !entity->m_resource || !entity->m_resource->m_model)
        return nullptr;
    return entity;
}

Point3f NormalEnd(const ModelVertex& v)
{
    return Point3f(v.position.x + kNormalLength * v.normal.x, v.position.y + kNormalLength * v.normal.y,
                   v.position.z + kNormalLength * v.normal.z);
}

} // namespace

void QV3DRenderSystem::RenderNormals(const std::vector<QV3DModelEntity*>& entities,
                                     const std::vector<QV3DDrawCall>& drawCalls)
{
    if (m_majorGLVersion >= 3) {
        // Red vertex colours under the line pass's white entity colour; the active
        // program must be a lines program, as for RenderOpaqueLines.
        std::vector<std::unique_ptr<QV3DLinesEntity>> normals;
        for (const QV3DDrawCall& call : drawCalls) {
            const QV3DModelEntity* entity = EntityWithModel(entities, call);
            if (!entity)
                continue;
            const auto& vertices = entity->m_resource->m_model->Vertices();
            auto lines = std::make_unique<QV3DLinesEntity>();
            lines->m_node = entity->m_node;
            lines->m_lines = new LineList3D;
            lines->m_lines->Begin(LineList3D::Lines, static_cast<int>(2 * vertices.size()));
            lines->m_lines->Color(colourRef(1.0f, 0.0f, 0.0f));
            for (const ModelVertex& v : vertices) {
                lines->m_lines->Vertex3(v.position);
                lines->m_lines->Vertex3(NormalEnd(v));
            }
            normals.push_back(std::move(lines));
        }
        std::vector<QV3DLinesEntity*> drawn;
        for (const auto& lines : normals)
            drawn.push_back(lines.get());
        RenderOpaqueLines(drawn);
        for (QV3DLinesEntity* lines : drawn)
            DestroyResource(lines);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 0, 0, 1);
    for (const QV3DDrawCall& call : drawCalls) {
        const QV3DModelEntity* entity = EntityWithModel(entities, call);
        if (!entity)
            continue;
        glPushMatrix();
        glMultMatrixf(&entity->m_node->m_worldTransform[0]);
        glBegin(GL_LINES);
        for (const ModelVertex& v : entity->m_resource->m_model->Vertices()) {
            const Point3f end = NormalEnd(v);
            glVertex3f(v.position.x, v.position.y, v.position.z);
            glVertex3f(end.x, end.y, end.z);
        }
        glEnd();
        glPopMatrix();
    }
}
