/*
 * Keeps the scene's entities, lights, local model resources, shaders and depth-peel target, and
 * draws them through a render system it is given. Creation calls attach an entity to a scene node
 * that must already be in the graph, and give null otherwise. Render first makes whatever shaders
 * and target are missing, then takes the depth-peeling, plain shader or fixed-function path by
 * what came of it; RenderOverlays follows, since it uses shaders made there. ClearRenderGroup and
 * ClearAll release objects through the render system before deleting them, while the destructor
 * just deletes, so ClearAll belongs before destruction.
 */
#include "render/scene/QV3DSceneManagerBasic.h"

#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "platform/MessageSink.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderTarget.h"
#include "render/QV3DRendering.h"
#include "render/QV3DShader.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// The vector must be the sole owner of its items. Emptying it afterwards means a second call, such
// as the destructor's after ClearAll, finds nothing to delete twice.
template <typename T>
void DeleteAll(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

// Removes, in order, the items whose node or handle matches; the rest keep theirs.
template <typename T, typename Match, typename Release>
void EraseMatching(std::vector<T*>& items, Match match, Release release)
{
    // The matches end up whole at the tail: A B C D with B and D matching becomes A C, then B D.
    // std::remove_if would leave the tail's pointers unspecified, so the objects to delete could
    // be lost.
    auto keep = std::stable_partition(items.begin(), items.end(), [&](T* item) { return !match(item); });
    for (auto it = keep; it != items.end(); ++it) {
        // The release step reads the object, so it has to come before the delete.
        release(*it);
        delete *it;
    }
    items.erase(keep, items.end());
}

// A null shader counts as not linked, so callers need no null test of their own.
bool Linked(const QV3DShader* shader)
{
    return shader && shader->m_state == 1;
}

// Leaves no program active, so that later fixed-function drawing does not run through the last
// shader. The GLSL test guards the call, as glUseProgram has no entry point on a context without
// it.
void UseNoProgram(const QV3DRenderSystem* system)
{
    if (system->GetGLSLEnabled())
        glUseProgram(0);
}

} // namespace

// The render system is borrowed: neither the destructor nor ClearAll deletes it, and GetFont,
// shader creation and drawing here use it without a null test.
QV3DSceneManagerBasic::QV3DSceneManagerBasic(QV3DRenderSystem* renderSystem) : m_renderSystem(renderSystem) {}

// Makes no call to the render system itself. After ClearAll the lists are empty and the pointers
// null, and these deletes do nothing.
QV3DSceneManagerBasic::~QV3DSceneManagerBasic()
{
    DeleteAll(m_entities);
    DeleteAll(m_lineEntities);
    DeleteAll(m_entities2D);
    DeleteAll(m_lights);
    DeleteAll(m_localResources);
    for (QV3DShader** shader : {&m_litShader, &m_quadShader, &m_litPeelShader, &m_lineShader, &m_linePeelShader,
                                &m_extrudedLineShader, &m_extrudedLinePeelShader}) {
        delete *shader;
        *shader = nullptr;
    }
    delete m_depthPeelTarget;
    delete m_unitSphere;
}

// Linear search that gives the first node with the handle, or null. The node still belongs to the
// graph, so callers must not delete it.
QV3DSceneNode* QV3DSceneManagerBasic::FindNode(const QV3DSceneNodeHandle& handle) const
{
    for (QV3DSceneNode* node : m_sceneGraph.Nodes())
        if (node->m_handle == handle)
            return node;
    return nullptr;
}

// Render does not call this, so the caller decides when the graph is brought up to date with the
// current entities and lights.
void QV3DSceneManagerBasic::ProcessSceneGraph()
{
    m_sceneGraph.UpdateSceneGraph(m_entities, m_lights);
}

// The other mesh creation calls end here. The resource pointer is stored as it is, so the resource
// must outlive the entity. With an unknown handle an error is logged, nothing is added and null
// comes back.
QV3DModelEntity* QV3DSceneManagerBasic::CreateEntity(QV3DModelResource* resource, unsigned material,
                                                     QV3DSceneNodeHandle handle, Point3f* points, int count,
                                                     int layer)
{
    QV3DSceneNode* node = FindNode(handle);
    if (!node) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateEntity.",
                                QV3DErrorLog::Mesh3D, handle.m_type);
        return nullptr;
    }
    auto* entity = new QV3DModelEntity;
    entity->m_resource = resource;
    entity->m_materialId = material;
    entity->m_node = node;
    // The points are copied, so the caller's array may go after the call. A null array or a count
    // of zero or less adds none.
    if (points && count > 0)
        entity->m_localPoints.assign(points, points + count);
    // The queue is worked out once, from the handle, when the entity is created.
    entity->m_renderQueue = GetRenderQueue(handle);
    entity->m_layer = layer;
    m_entities.push_back(entity);
    return entity;
}

QV3DModelEntity* QV3DSceneManagerBasic::CreateEntity(Model3D* model, unsigned material, QV3DSceneNodeHandle handle,
                                                     Point3f* points, int count, int layer)
{
    // Tested before the resource is made: the overload called below would refuse the handle too,
    // but by then a resource without an entity would sit in m_localResources.
    if (!FindNode(handle)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateEntity.",
                                QV3DErrorLog::Mesh3D, handle.m_type);
        return nullptr;
    }
    // Resource and entity carry the same handle, so ClearRenderGroup on that node removes both.
    return CreateEntity(CreateLocalResource(model, handle), material, handle, points, count, layer);
}

QV3DModelEntity* QV3DSceneManagerBasic::CreateEntityCol(Model3D* model, unsigned material,
                                                        QV3DSceneNodeHandle handle, float r, float g, float b)
{
    if (!FindNode(handle)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateEntityCol.",
                                QV3DErrorLog::Mesh3D, handle.m_type);
        return nullptr;
    }
    // The node was found above, so this call returns an entity and the colour can be written
    // without a null test.
    QV3DModelEntity* entity = CreateEntity(CreateLocalResource(model, handle), material, handle, nullptr, 0, -1);
    entity->m_colour[0] = r;
    entity->m_colour[1] = g;
    entity->m_colour[2] = b;
    return entity;
}

QV3DModelEntity* QV3DSceneManagerBasic::CreateSubMeshEntity(QV3DModelResource* resource, unsigned material,
                                                            QV3DSceneNodeHandle handle, int subMesh,
                                                            Point3f* points, int count, int layer)
{
    // A negative index gives null without a log entry, unlike an unknown node.
    if (subMesh < 0)
        return nullptr;
    // Besides naming this method in the log, the test makes sure that the entity below is not null
    // when its sub-mesh is set.
    if (!FindNode(handle)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateSubMeshEntity.",
                                QV3DErrorLog::Mesh3D, handle.m_type);
        return nullptr;
    }
    QV3DModelEntity* entity = CreateEntity(resource, material, handle, points, count, layer);
    entity->m_subMesh = subMesh;
    return entity;
}

// The manager owns the resource from here on, and the node's handle ties its life to
// ClearRenderGroup. The counter is raised before use, so successive resources get different ids.
QV3DModelResource* QV3DSceneManagerBasic::CreateLocalResource(Model3D* model, QV3DSceneNodeHandle handle)
{
    auto* resource = new QV3DModelResource;
    resource->m_uploadState = 0;
    resource->m_node = handle;
    resource->m_id = ++m_nextResourceId;
    resource->m_model = model;
    m_localResources.push_back(resource);
    return resource;
}

// Stores the list's pointer without copying the lines, so the list must stay alive as long as the
// entity.
QV3DLinesEntity* QV3DSceneManagerBasic::CreateLineListEntity(LineList3D* lines, QV3DLinesStyle style,
                                                             QV3DSceneNodeHandle handle)
{
    QV3DSceneNode* node = FindNode(handle);
    if (!node) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateLineListEntity.",
                                QV3DErrorLog::Lines3D, handle.m_type);
        return nullptr;
    }
    auto* entity = new QV3DLinesEntity;
    entity->m_lines = lines;
    entity->m_style = style;
    entity->m_node = node;
    m_lineEntities.push_back(entity);
    return entity;
}

QV3DLinesEntity* QV3DSceneManagerBasic::CreateLineListEntity(std::vector<Point3f>& points, QV3DLinesStyle style,
                                                             QV3DSceneNodeHandle handle)
{
    // A single point makes no segment, so fewer than two give null without a log entry.
    if (points.size() <= 1)
        return nullptr;
    // Tested before the list is allocated; if the overload below refused the handle, nobody would
    // hold the new list.
    if (!FindNode(handle)) {
        QV3DErrorLog::PushError(QV3DErrorLog::Application, "Scene node not found in CreateLineListEntity.",
                                QV3DErrorLog::Lines3D, handle.m_type);
        return nullptr;
    }
    auto* lines = new LineList3D;
    lines->InsertList(points.data(), static_cast<int>(points.size()));
    return CreateLineListEntity(lines, style, handle);
}

// Builds the screen-fixed text first and then turns it into an anchored one. The order matters,
// because the inner overload sets m_screenFixed to true.
QV3DModelEntity2D* QV3DSceneManagerBasic::CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                                           QV3DSceneNodeHandle handle, Point3f anchor,
                                                           Point2d offset, float minZoom)
{
    QV3DModelEntity2D* entity = CreateTextEntity(std::move(text), fontId, colour, handle, offset);
    if (entity) {
        entity->m_anchor = anchor;
        entity->m_screenFixed = false;
        entity->m_offset = offset;
        entity->m_minZoom = minZoom;
    }
    return entity;
}

QV3DModelEntity2D* QV3DSceneManagerBasic::CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                                           QV3DSceneNodeHandle handle, Point2d offset)
{
    QV3DSceneNode* node = FindNode(handle);
    QV3DFont* font = m_renderSystem->GetFont(fontId);
    // An unknown node or font gives null without a log entry, before anything is allocated.
    if (!node || !font)
        return nullptr;
    auto* entity = new QV3DModelEntity2D;
    entity->m_font = font;
    entity->m_node = node;
    entity->m_screenFixed = true;
    entity->m_offset = offset;
    entity->BuildVertexDataText(text, font, colour);
    m_entities2D.push_back(entity);
    return entity;
}

QV3DModelEntity2D* QV3DSceneManagerBasic::CreateEntity2D(Model2D* model, QV3DSceneNodeHandle handle)
{
    QV3DSceneNode* node = FindNode(handle);
    if (!node)
        return nullptr;
    auto* entity = new QV3DModelEntity2D;
    entity->m_model = model;
    entity->m_node = node;
    entity->m_screenFixed = true;
    m_entities2D.push_back(entity);
    return entity;
}

// An unknown handle is ignored. The flag is written on this node alone; its children are not
// touched here.
void QV3DSceneManagerBasic::SetVisibilityFlag(QV3DSceneNodeHandle handle, bool visible)
{
    if (QV3DSceneNode* node = FindNode(handle))
        node->m_visibilityFlag = visible;
}

void QV3DSceneManagerBasic::SetNodeTransform(Matrix4x4<float>& transform, QV3DSceneNodeHandle handle)
{
    if (QV3DSceneNode* node = FindNode(handle))
        node->SetLocalTransform(transform);
}

void QV3DSceneManagerBasic::SetNodeClipPlaneToChildNodes(QV3DSceneNodeHandle handle, double* plane)
{
    m_sceneGraph.SetNodeClipPlaneToChildNodes(handle, plane);
}

// Restyles the line entities that hang directly on this node. Those of child nodes keep their
// style, unlike ClearRenderGroup, which descends.
void QV3DSceneManagerBasic::SetLineListEntityStyle(QV3DSceneNodeHandle handle, QV3DLinesStyle style)
{
    for (QV3DLinesEntity* entity : m_lineEntities)
        if (entity->m_node && entity->m_node->m_handle == handle)
            entity->m_style = style;
}

// Empties a node and its descendants of entities and local resources. The nodes themselves and the
// lights stay, so the same handle can be filled again.
void QV3DSceneManagerBasic::ClearRenderGroup(QV3DSceneNodeHandle handle)
{
    QV3DRenderSystem* system = m_renderSystem;
    auto ofNode = [&](auto* item) { return item->m_node && item->m_node->m_handle == handle; };
    // Mesh entities go before the resources they point to. They need no release step: a resource
    // made for this node is released below, and one the caller passed in is left alone.
    EraseMatching(m_entities, ofNode, [](QV3DModelEntity*) {});
    EraseMatching(m_lineEntities, ofNode, [system](QV3DLinesEntity* e) { system->DestroyResource(e); });
    EraseMatching(m_entities2D, ofNode, [system](QV3DModelEntity2D* e) { system->DestroyResource(e); });
    EraseMatching(
        m_localResources, [&](QV3DModelResource* r) { return r->m_node == handle; },
        [system](QV3DModelResource* r) { system->DestroyResource(r); });
    // The recursion removes no nodes from the graph, so the walk over the children is not
    // disturbed by it.
    for (QV3DSceneNode* child : m_sceneGraph.GetChildNodes(handle))
        ClearRenderGroup(child->m_handle);
}

void QV3DSceneManagerBasic::DeleteShaders()
{
    // Lists the members' addresses, not their values, so that the loop can null them.
    // InitShadersAndTargets fills null pointers and nothing else, so a pointer left set would
    // never be replaced.
    for (QV3DShader** shader : {&m_litShader, &m_quadShader, &m_litPeelShader, &m_lineShader, &m_linePeelShader,
                                &m_extrudedLineShader, &m_extrudedLinePeelShader}) {
        if (*shader && m_renderSystem->GetGLSLEnabled())
            m_renderSystem->DeleteShader(*shader);
        delete *shader;
        *shader = nullptr;
    }
}

// Does nothing without a target, so it can be called repeatedly. The record of a failed size is
// left as it is.
void QV3DSceneManagerBasic::DeleteTarget()
{
    if (!m_depthPeelTarget)
        return;
    m_renderSystem->DestroyRenderTargetDepthPeel(m_depthPeelTarget);
    delete m_depthPeelTarget;
    m_depthPeelTarget = nullptr;
}

// Releases through the render system first, deletes second, and drops entities before the
// resources they refer to. The manager stays usable: shaders, target and unit sphere are made
// again on demand, but lights must be added anew.
void QV3DSceneManagerBasic::ClearAll()
{
    QV3DRenderSystem* system = m_renderSystem;
    DeleteAll(m_entities);
    for (QV3DLinesEntity* entity : m_lineEntities)
        system->DestroyResource(entity);
    DeleteAll(m_lineEntities);
    for (QV3DModelEntity2D* entity : m_entities2D)
        system->DestroyResource(entity);
    DeleteAll(m_entities2D);
    DeleteAll(m_lights);
    for (QV3DModelResource* resource : m_localResources)
        system->DestroyResource(resource);
    DeleteAll(m_localResources);
    DeleteShaders();
    DeleteTarget();
    if (m_unitSphere) {
        system->DestroyResource(m_unitSphere);
        delete m_unitSphere;
        m_unitSphere = nullptr;
    }
}

// Takes ownership: the light must come from new, and the caller must not delete it, as ClearAll or
// the destructor will.
void QV3DSceneManagerBasic::AddLight(QV3DLight* light)
{
    m_lights.push_back(light);
}

QV3DLight* QV3DSceneManagerBasic::GetLight(int index) const
{
    // With two lights, 0 and 1 are valid while -1 and 2 give null. The size is cast to int because
    // an unsigned comparison would turn -1 into a huge number.
    if (index < 0 || index >= static_cast<int>(m_lights.size()))
        return nullptr;
    return m_lights[static_cast<std::size_t>(index)];
}

// Built on first use and kept until ClearAll. It is not in m_localResources, so ClearRenderGroup
// leaves it alone.
QV3DModelResource* QV3DSceneManagerBasic::GetUnitSphere()
{
    if (!m_unitSphere) {
        m_unitSphere = new QV3DModelResource;
        m_unitSphere->m_id = 10000;
        m_unitSphere->m_uploadState = 0;
        m_unitSphere->m_model = new Model3D;
        m_unitSphere->m_model->PushSphere(1.0f, 32, 32, 1.0f);
    }
    return m_unitSphere;
}

// Appends the oval as separate segments, two points apiece, to what is already in the output. Five
// oval points give four segments, so eight entries; none or one gives nothing. No closing segment
// is added from the last point to the first.
void QV3DSceneManagerBasic::PushOval(Point3d centre, Point3d direction, double width, double height,
                                     std::vector<Point3f>& out, OvalElement element)
{
    int n = 0;
    Point3d* oval = GeomUtil::compute_oval(width, height, nullptr, n);
    Point3d t1(1, 0, 0), t2(0, 1, 0);
    Model3D::GetOvalTangents(direction, t1, t2, element);
    // Carries a flat oval point into space along the two tangents, in double until the final
    // narrowing. With centre (10,0,0), t1 (0,1,0) and t2 (0,0,1), the oval point (2,3) becomes
    // (10,2,3).
    auto at = [&](int i) {
        const Point3d p = centre + t1 * oval[i].x + t2 * oval[i].y;
        return Point3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    };
    for (int i = 0; i + 1 < n; ++i) {
        out.push_back(at(i));
        out.push_back(at(i + 1));
    }
    // The array from compute_oval is the caller's to free, after the last use of the lambda above.
    delete[] oval;
}

// Texture 0 means no logo, as Render tests for it. The texture is not deleted by this class.
void QV3DSceneManagerBasic::SetLogo(unsigned textureId, unsigned x, unsigned y)
{
    m_logoTexture = textureId;
    m_logoX = x;
    m_logoY = y;
}

// A shader with an error text is reported but still returned; Linked decides later whether it is
// used. As it is not null, it is not built again, so the message does not return each frame.
QV3DShader* QV3DSceneManagerBasic::CreateShader(ShaderType type)
{
    QV3DShader* shader = m_renderSystem->CreateShader(type);
    if (shader && !shader->m_errorText.empty())
        AfxMessageBox(shader->m_errorText.c_str(), MB_OK | MB_ICONERROR);
    return shader;
}

// Runs at the start of each Render, so it creates just what is missing. The answer follows from
// what linked, not from what was asked for.
QV3DSceneManagerBasic::RendererCability QV3DSceneManagerBasic::InitShadersAndTargets(QV3DCADCamera& camera,
                                                                                     unsigned layers)
{
    QV3DRenderSystem* system = m_renderSystem;
    auto make = [this](QV3DShader*& shader, ShaderType type) {
        if (!shader)
            shader = CreateShader(type);
    };
    if (system->GetGLSLEnabled()) {
        make(m_litShader, LitMesh);
        make(m_lineShader, Lines);
        make(m_quadShader, TexturedQuad);
    }
    if (layers > 1) {
        if (system->GetGLSLEnabled()) {
            make(m_litPeelShader, LitMeshDepthPeel);
            make(m_linePeelShader, LinesDepthPeel);
        }
        const auto width = static_cast<unsigned>(camera.m_width);
        const auto height = static_cast<unsigned>(camera.m_height);
        // Remembers the size and layer count that last failed, so the same request is not repeated
        // each frame. After a failure at 1920 by 1080 with 8 layers, 1280 by 720 is tried, but
        // 1920 by 1080 with 8 is not.
        const bool failedBefore =
            m_failedTarget[0] == width && m_failedTarget[1] == height && m_failedTarget[2] == layers;
        if (system->GetFBOsEnabled() && !(m_depthPeelTarget && m_depthPeelTarget->IsValid(width, height, layers))
            && !failedBefore) {
            // The old target goes first, so two sets of layers need not fit in memory at once. If
            // creation then fails, the pointer is null and Render takes the direct path.
            DeleteTarget();
            m_depthPeelTarget = system->CreateRenderTargetDepthPeel(width, height, layers);
            if (m_depthPeelTarget)
                m_failedTarget[0] = m_failedTarget[1] = m_failedTarget[2] = 0;
            else {
                m_failedTarget[0] = width;
                m_failedTarget[1] = height;
                m_failedTarget[2] = layers;
            }
        }
    }
    // From OpenGL 3 on, the flag set here makes DrawLines use the extruded shaders instead of the
    // plain line ones.
    if (system->GetMajorGLVersion() > 2) {
        make(m_extrudedLineShader, ExtrudedLines);
        make(m_extrudedLinePeelShader, ExtrudedLinesDepthPeel);
        m_extrudedLines = true;
    }
    if (!Linked(m_litShader))
        return FixedFunction;
    // A target from an earlier call with more layers may still exist when one layer is asked for
    // now, which is why Render tests the layer count as well.
    if (m_depthPeelTarget && Linked(m_quadShader) && Linked(m_litPeelShader))
        return ShadersDepthPeeling;
    return Shaders;
}

// Leaves a line shader active, so a caller that goes on to draw meshes must activate the lit
// shader again.
void QV3DSceneManagerBasic::DrawLines(QV3DCADCamera& camera, bool peel)
{
    if (m_extrudedLines) {
        m_renderSystem->ActivateShader(peel ? m_extrudedLinePeelShader : m_extrudedLineShader, camera);
        m_renderSystem->RendeExtrudedLines(m_lineEntities);
    } else {
        m_renderSystem->ActivateShader(peel ? m_linePeelShader : m_lineShader, camera);
        m_renderSystem->RenderOpaqueLines(m_lineEntities);
    }
}

// Makes one call per visible entity in list order, with no split into opaque and transparent and
// no sorting, since peeling settles depth order per pixel. The calls hold indices into the entity
// list, so the list must not change before they are drawn.
void QV3DSceneManagerBasic::GenerateDepthPeelingDrawCalls(std::vector<QV3DModelEntity*>& entities,
                                                          std::vector<QV3DDrawCall>& drawCalls, Point3f)
{
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const QV3DModelEntity* entity = entities[i];
        if (!entity->m_node || !entity->m_node->m_visible)
            continue;
        if (entity->m_resource && entity->m_resource->m_uploadState == 2)
            continue;
        QV3DDrawCall call;
        call.m_renderQueue = 2;
        call.m_entityIndex = static_cast<unsigned>(i);
        drawCalls.push_back(call);
    }
}

void QV3DSceneManagerBasic::Render(QV3DCADCamera& camera, unsigned peelLayers, int compositeLayer)
{
    QV3DRenderSystem* system = m_renderSystem;
    const RendererCability capability = InitShadersAndTargets(camera, peelLayers);
    // Outside tile mode the scale goes back to 1, so a tiled frame does not affect the widths of
    // the next.
    system->SetLineWidthScale(camera.m_tileMode ? static_cast<float>(camera.m_tileScale[0]) : 1.0f);
    const Point3f eye = camera.GetCameraPosition();
    const float* bg = camera.m_background;

    // Both tests are needed: the capability can outlast a drop to one layer, and a request for
    // several layers may lack a target or a linked shader and then falls to the direct path.
    if (peelLayers >= 2 && capability == ShadersDepthPeeling) {
        QV3DRenderTargetDepthPeeling* target = m_depthPeelTarget;
        m_opaqueCalls.clear();
        GenerateDepthPeelingDrawCalls(m_entities, m_opaqueCalls, eye);
        if (system->GetFBOsEnabled()) {
            // The first layer goes to the multisampled framebuffer if the target has one,
            // otherwise straight to the first layer's own.
            glBindFramebuffer(GL_FRAMEBUFFER,
                              target->m_msFramebuffer != 0 ? target->m_msFramebuffer : target->m_framebuffers[0]);
            // Empties texture unit 1 so nothing bound there earlier is still attached for
            // sampling; OpenGL leaves reading a texture that is being drawn into undefined. Unit 0
            // is made active again for the code that follows.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        // Layers are cleared to alpha 0, so pixels no geometry covers stay transparent; the
        // background's own alpha is used in the last clear, before compositing.
        system->ClearBuffer(bg[0], bg[1], bg[2], 0.0f);
        system->InitViewport(camera);
        system->InitLighting(m_lights);
        // The first layer has no earlier depth to peel against, so it takes the ordinary lit
        // shader.
        system->ActivateShader(m_litShader, camera);
        system->Render(m_entities, m_opaqueCalls);
        DrawLines(camera, false);
        system->FinishRenderTargetDepthPeel(target, 0);
        // Four layers mean the pass above plus 1, 2 and 3. The same calls are drawn again in each
        // pass, and a layer is finished before the next is bound, since the next peels what lies
        // behind it.
        for (unsigned layer = 1; layer < peelLayers; ++layer) {
            system->BindRenderTargetDepthPeel(target, static_cast<int>(layer));
            system->ClearBuffer(bg[0], bg[1], bg[2], 0.0f);
            system->ActivateShader(m_litPeelShader, camera);
            system->Render(m_entities, m_opaqueCalls);
            DrawLines(camera, true);
            system->FinishRenderTargetDepthPeel(target, static_cast<int>(layer));
        }
        // The quad shader serves both the logo and the composite. The logo comes first, so the
        // composited scene lies over it.
        system->ActivateShader(m_quadShader, camera);
        system->ClearBuffer(bg[0], bg[1], bg[2], bg[3]);
        if (m_logoTexture != 0)
            system->RenderTexturedQuad(camera, m_logoTexture, m_logoX, m_logoY);
        system->RenderFullScreenQuad(target, camera.m_width, camera.m_height, compositeLayer);
        UseNoProgram(system);
        return;
    }

    m_opaqueCalls.clear();
    m_transparentCalls.clear();
    QV3DRendering::GenerateOpaqueDrawCalls(m_entities, m_opaqueCalls);
    QV3DRendering::GenerateTransparentDrawCalls(m_entities, m_transparentCalls, eye);
    system->ClearBuffer(bg[0], bg[1], bg[2], bg[3]);
    if (m_logoTexture != 0)
        system->RenderTexturedQuad(camera, m_logoTexture, m_logoX, m_logoY);
    system->InitViewport(camera);
    system->InitLighting(m_lights);
    if (capability != FixedFunction) {
        system->ActivateShader(m_litShader, camera);
        system->Render(m_entities, m_opaqueCalls);
        DrawLines(camera, false);
        // DrawLines left a line shader active. Transparent meshes come after opaque meshes and
        // lines so that they can blend over both.
        system->ActivateShader(m_litShader, camera);
        system->Render(m_entities, m_transparentCalls);
        UseNoProgram(system);
    } else {
        // DrawLines is avoided here because it activates shaders; this path draws the lines last,
        // after the transparent meshes.
        system->Render(m_entities, m_opaqueCalls);
        system->Render(m_entities, m_transparentCalls);
        system->RenderOpaqueLines(m_lineEntities);
    }
}

// Call after Render, which creates the shaders used here. Above OpenGL 2, the 2D entities are
// skipped without a quad shader and the axes without a line shader.
void QV3DSceneManagerBasic::RenderOverlays(QV3DCADCamera& camera)
{
    QV3DRenderSystem* system = m_renderSystem;
    // Works on a copy, so the caller's camera is unchanged. Zoom and pan are reset to keep the
    // corner axes the same size and in place while the user zooms and pans. A 1200 by 900 view
    // gives them 200 by 150.
    QV3DCADCamera axis(camera);
    axis.m_zoom = 1.0f;
    axis.m_pan[0] = 0.0;
    axis.m_pan[1] = 0.0;
    axis.m_width = camera.m_width / 6;
    axis.m_height = camera.m_height / 6;
    // Older contexts draw both parts without a shader. The 2D entities come first, while the
    // viewport is still the full one; the axes then shrink it.
    if (system->GetMajorGLVersion() <= 2) {
        system->Render2D(m_entities2D, camera);
        if (!m_cornerAxes)
            return;
        system->InitViewport(axis);
        system->RenderCartesianAxis(axis);
        return;
    }
    if (m_quadShader) {
        system->ActivateShader(m_quadShader, camera);
        system->Render2D(m_entities2D, camera);
        UseNoProgram(system);
    }
    // Uses the plain line shader even where the scene's lines are extruded, and activates it with
    // the small camera that matches the viewport just set.
    if (m_lineShader && m_cornerAxes) {
        system->InitViewport(axis);
        system->ActivateShader(m_lineShader, axis);
        system->RenderCartesianAxis(axis);
        UseNoProgram(system);
    }
}
