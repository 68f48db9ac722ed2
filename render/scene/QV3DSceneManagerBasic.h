// The base of every 3D scene: it owns the scene graph and, grouped by node, the
// entities, lights and local meshes of a scene, plus the programs and the
// depth-peeling target a frame is drawn with. Derived scenes lay out the nodes, give
// each node its render queue and fill the groups; the base draws the frame.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point2d.h"
#include "render/Matrix4x4.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DRenderSystem.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DSceneNodeHandle.h"

#include <string>
#include <vector>

class Model2D;
class Model3D;
class LineList3D;
class QV3DCADCamera;
class QV3DLight;
class QV3DModelEntity;
class QV3DModelEntity2D;
class QV3DModelResource;
class QV3DRenderTargetDepthPeeling;
class QV3DSceneNode;
class QV3DShader;
class colourRef;

using OvalElement = int;

// 0 opaque, 1 transparent: the queue of the entities made under a node.
using QV3DRenderQueue = int;

class QV3DSceneManagerBasic {
public:
    // What InitShadersAndTargets found usable.
    enum RendererCability { FixedFunction = 0, Shaders = 1, ShadersDepthPeeling = 2 };

    // The render system stays the caller's.
    explicit QV3DSceneManagerBasic(QV3DRenderSystem* renderSystem);
    // Frees memory only; ClearAll releases the OpenGL objects first.
    virtual ~QV3DSceneManagerBasic();
    // A copy would share and free twice the entities, lights, programs and target.
    QV3DSceneManagerBasic(const QV3DSceneManagerBasic&) = delete;
    QV3DSceneManagerBasic& operator=(const QV3DSceneManagerBasic&) = delete;

    virtual void ProcessSceneGraph();
    // Peeled with two or more layers when the programs and the target allow it,
    // else opaque, lines and sorted transparency.
    virtual void Render(QV3DCADCamera& camera, unsigned peelLayers, int compositeLayer);
    // 2D items, then the axis cross in the lower-left sixth of the window unless it is
    // turned off: a view that draws axes at their place keeps the corner's colours free.
    virtual void RenderOverlays(QV3DCADCamera& camera);
    void SetCornerAxesShown(bool shown) { m_cornerAxes = shown; }
    // The node's entities, 2D items and local meshes, then its whole subtree.
    virtual void ClearRenderGroup(QV3DSceneNodeHandle handle);
    virtual void SetVisibilityFlag(QV3DSceneNodeHandle handle, bool visible);
    virtual void SetNodeTransform(Matrix4x4<float>& transform, QV3DSceneNodeHandle handle);
    virtual void SetNodeClipPlaneToChildNodes(QV3DSceneNodeHandle handle, double* plane);
    virtual QV3DModelEntity* CreateEntity(QV3DModelResource* resource, unsigned material, QV3DSceneNodeHandle handle,
                                          Point3f* points, int count, int layer);
    // The model goes to a new local resource of the node.
    virtual QV3DModelEntity* CreateEntity(Model3D* model, unsigned material, QV3DSceneNodeHandle handle,
                                          Point3f* points, int count, int layer);
    virtual QV3DModelEntity* CreateEntityCol(Model3D* model, unsigned material, QV3DSceneNodeHandle handle, float r,
                                             float g, float b);
    // Null, silently, for a negative sub-mesh.
    virtual QV3DModelEntity* CreateSubMeshEntity(QV3DModelResource* resource, unsigned material,
                                                 QV3DSceneNodeHandle handle, int subMesh, Point3f* points, int count,
                                                 int layer);
    // Takes the list; when the node is missing the list stays the caller's.
    virtual QV3DLinesEntity* CreateLineListEntity(LineList3D* lines, QV3DLinesStyle style,
                                                  QV3DSceneNodeHandle handle);
    // Segment end points in pairs; null, silently, for fewer than two points.
    virtual QV3DLinesEntity* CreateLineListEntity(std::vector<Point3f>& points, QV3DLinesStyle style,
                                                  QV3DSceneNodeHandle handle);
    // Follows the anchor while the zoom is above the minimum.
    virtual QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                                QV3DSceneNodeHandle handle, Point3f anchor, Point2d offset,
                                                float minZoom);
    // Fixed on the screen at the pixel offset; null without the node or the font.
    virtual QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                                QV3DSceneNodeHandle handle, Point2d offset);
    // Takes the model; null (the model the caller's) without the node.
    virtual QV3DModelEntity2D* CreateEntity2D(Model2D* model, QV3DSceneNodeHandle handle);
    // Takes the model; ids count up from 100001.
    virtual QV3DModelResource* CreateLocalResource(Model3D* model, QV3DSceneNodeHandle handle);
    virtual QV3DRenderQueue GetRenderQueue(QV3DSceneNodeHandle handle) = 0;
    // The base peels every visible, uploadable entity in entity order.
    virtual void GenerateDepthPeelingDrawCalls(std::vector<QV3DModelEntity*>& entities,
                                               std::vector<QV3DDrawCall>& drawCalls, Point3f cameraPosition);

    // Releases every OpenGL object and everything but the graph, the resource
    // counter and the logo; the context must be current.
    void ClearAll();
    // Takes the light.
    void AddLight(QV3DLight* light);
    // Null outside the list.
    QV3DLight* GetLight(int index) const;
    void SetLineListEntityStyle(QV3DSceneNodeHandle handle, QV3DLinesStyle style);
    // The 32 segments of an oval across the direction, as pairs of points.
    void PushOval(Point3d centre, Point3d direction, double width, double height, std::vector<Point3f>& out,
                  OvalElement element);
    // Drawn under the scene; 0 for none.
    void SetLogo(unsigned textureId, unsigned x, unsigned y);

    int GetNumModelEntities() const { return static_cast<int>(m_entities.size()); }
    int GetNumTextEntities() const { return static_cast<int>(m_entities2D.size()); }
    int GetNumLineEntities() const { return static_cast<int>(m_lineEntities.size()); }
    int GetNumModelResources() const { return static_cast<int>(m_localResources.size()); }

protected:
    // Radius 1, id 10000, made once and owned here, not among the local resources.
    QV3DModelResource* GetUnitSphere();
    // The first node of the graph with the handle.
    QV3DSceneNode* FindNode(const QV3DSceneNodeHandle& handle) const;

    QV3DRenderSystem* m_renderSystem;
    QV3DSceneGraph m_sceneGraph;
    std::vector<QV3DModelEntity*> m_entities;
    std::vector<QV3DLinesEntity*> m_lineEntities;
    std::vector<QV3DModelEntity2D*> m_entities2D;
    std::vector<QV3DModelResource*> m_localResources;
    std::vector<QV3DLight*> m_lights;
    unsigned m_nextResourceId = 100000;
    std::vector<QV3DDrawCall> m_opaqueCalls;
    std::vector<QV3DDrawCall> m_transparentCalls;
    QV3DShader* m_litShader = nullptr;
    QV3DShader* m_quadShader = nullptr;
    QV3DShader* m_litPeelShader = nullptr;
    QV3DShader* m_lineShader = nullptr;
    QV3DShader* m_linePeelShader = nullptr;
    QV3DShader* m_extrudedLineShader = nullptr;
    QV3DShader* m_extrudedLinePeelShader = nullptr;
    QV3DRenderTargetDepthPeeling* m_depthPeelTarget = nullptr;
    QV3DModelResource* m_unitSphere = nullptr;
    bool m_extrudedLines = false;
    unsigned m_logoTexture = 0;
    unsigned m_logoX = 0;
    unsigned m_logoY = 0;
    bool m_cornerAxes = true;
    // Size and layer count of the last target that could not be completed: it is
    // reported once and tried again only when they change.
    unsigned m_failedTarget[3] = {0, 0, 0};

private:
    RendererCability InitShadersAndTargets(QV3DCADCamera& camera, unsigned layers);
    QV3DShader* CreateShader(ShaderType type);
    void DrawLines(QV3DCADCamera& camera, bool peel);
    void DeleteShaders();
    void DeleteTarget();
};
