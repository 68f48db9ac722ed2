// The nodes a 3D view draws under: local and world transforms, visibility and clip
// planes, kept in one vector sorted by depth so that every parent comes before its
// children and the per-frame update is a single pass.
#pragma once

#include "geometry/Point3d.h"
#include "render/Matrix4x4.h"
#include "render/QV3DSceneNodeHandle.h"

#include <memory>
#include <vector>

class QV3DLight;
class QV3DModelEntity;

class QV3DSceneNode {
public:
    QV3DSceneNode(const QV3DSceneNodeHandle& handle, QV3DSceneNode* parent)
        : m_depth(parent ? parent->m_depth + 1 : 0), m_parent(parent), m_handle(handle)
    {
    }

    const Matrix4x4<float>& GetLocalTransform() const { return m_localTransform; }
    void SetLocalTransform(const Matrix4x4<float>& transform)
    {
        m_localTransform = transform;
        m_transformDirty = true;
    }

    // Parent's world x local, computed by the update.
    Matrix4x4<float> m_worldTransform;
    int m_depth;
    // Null only for the root.
    QV3DSceneNode* m_parent;
    QV3DSceneNodeHandle m_handle;
    // This frame's: own flag and every ancestor's.
    bool m_visible = true;
    bool m_visibilityFlag = true;
    bool m_transformDirty = true;
    // True only during the update that recomputed the world transform.
    bool m_worldChanged = true;
    // Transparent entities ordered by the camera's side of z = 0, not by distance.
    bool m_heightSort = false;
    // a x + b y + c z + d = 0 in the node's model coordinates.
    double m_clipPlane[4] = {0, 0, 0, 0};
    bool m_clipPlaneEnabled = false;

private:
    Matrix4x4<float> m_localTransform;
};

class QV3DSceneGraph {
public:
    // Holds the root {0, 0}.
    QV3DSceneGraph();
    QV3DSceneGraph(const QV3DSceneGraph&) = delete;
    QV3DSceneGraph& operator=(const QV3DSceneGraph&) = delete;

    // Goes before the first node of equal or greater depth.
    QV3DSceneNode* AddNode(const QV3DSceneNodeHandle& handle, QV3DSceneNode* parent);
    QV3DSceneNode* GetNode(const QV3DSceneNodeHandle& handle) const;
    QV3DSceneNode* GetRootNode() const;
    std::vector<QV3DSceneNode*> GetChildNodes(const QV3DSceneNodeHandle& handle) const;
    // The node and all its descendants leave the graph.
    void RemoveNode(const QV3DSceneNodeHandle& handle);
    // Only the direct children leave; grandchildren stay and still name them.
    void RemoveAllChildNodes(const QV3DSceneNodeHandle& handle);
    void SetNodeTransform(const QV3DSceneNodeHandle& handle, const Point3d& translation);
    void SetNodeTransform(const QV3DSceneNodeHandle& handle, const Matrix4x4<float>& transform);
    // Enables (or, with null, disables) the plane on every child of the node.
    void SetNodeClipPlaneToChildNodes(const QV3DSceneNodeHandle& handle, const double* plane);
    // World transforms and visibility from the root down, world points of entities
    // whose node moved, world positions of the lights.
    void UpdateSceneGraph(const std::vector<QV3DModelEntity*>& entities, const std::vector<QV3DLight*>& lights);

    const std::vector<QV3DSceneNode*>& Nodes() const { return m_nodes; }

private:
    // Takes the node at the index out of the order; it stays alive (see m_removed).
    void TakeOut(std::size_t index);
    // Takes out the children of the node found from the index on, deepest first.
    void RemoveChildren(const QV3DSceneNode* node, std::size_t from);

    std::vector<QV3DSceneNode*> m_nodes;
    // Every node made, removed or not: a grandchild left by RemoveAllChildNodes
    // names its removed parent, so nodes are freed with the graph only.
    std::vector<std::unique_ptr<QV3DSceneNode>> m_owned;
};
