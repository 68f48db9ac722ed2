/*
 * Maintains the depth-sorted node vector and derives world data from it once per frame. Setters
 * only store local values and mark the node; UpdateSceneGraph then carries transforms and
 * visibility down the order, refreshes entity points and lights, and clears the marks. Lookups are
 * linear scans that return the first match. Removal erases pointers from the order but frees no
 * node, so pointers held elsewhere stay valid until the graph is destroyed.
 */
#include "render/QV3DSceneGraph.h"

#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"

namespace {

// The matrix applied to (x, y, z, 1); the fourth component is dropped.
void TransformPoint(const Matrix4x4<float>& m, const float in[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

} // namespace

// The null parent gives depth 0, which keeps the root at the front, where GetRootNode looks. Other
// nodes need a parent, or they would be inserted ahead of it.
QV3DSceneGraph::QV3DSceneGraph() { AddNode(QV3DSceneNodeHandle{0, 0}, nullptr); }

// The parent must already have its final depth, since the new node's depth is derived from it
// once. Inserting depth 1 into depths 0, 1, 2 lands at index 1, so siblings stand newest first.
// Duplicate handles are not rejected; at equal depth GetNode finds the newest.
QV3DSceneNode* QV3DSceneGraph::AddNode(const QV3DSceneNodeHandle& handle, QV3DSceneNode* parent)
{
    m_owned.push_back(std::make_unique<QV3DSceneNode>(handle, parent));
    QV3DSceneNode* node = m_owned.back().get();
    auto at = m_nodes.begin();
    while (at != m_nodes.end() && (*at)->m_depth < node->m_depth)
        ++at;
    m_nodes.insert(at, node);
    return node;
}

QV3DSceneNode* QV3DSceneGraph::GetNode(const QV3DSceneNodeHandle& handle) const
{
    for (QV3DSceneNode* node : m_nodes)
        if (node->m_handle == handle)
            return node;
    return nullptr;
}

QV3DSceneNode* QV3DSceneGraph::GetRootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }

std::vector<QV3DSceneNode*> QV3DSceneGraph::GetChildNodes(const QV3DSceneNodeHandle& handle) const
{
    std::vector<QV3DSceneNode*> children;
    for (QV3DSceneNode* node : m_nodes)
        if (node->m_parent && node->m_parent->m_handle == handle)
            children.push_back(node);
    return children;
}

// Later nodes move down by one, so a loop that calls this must look at the same index again. The
// update no longer reaches the node, which keeps its last world transform and visibility.
void QV3DSceneGraph::TakeOut(std::size_t index) { m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(index)); }

void QV3DSceneGraph::RemoveChildren(const QV3DSceneNode* node, std::size_t from)
{
    std::size_t k = from;
    while (k < m_nodes.size()) {
        QV3DSceneNode* candidate = m_nodes[k];
        if (candidate->m_parent == node) {
            // The recursion erases only behind k, so k still names the candidate afterwards.
            RemoveChildren(candidate, k + 1);
            TakeOut(k);
        } else if (candidate->m_depth > node->m_depth + 1) {
            // Children sit exactly one level below the node, so the first deeper node ends the
            // search: for a node of depth 1, the scan stops at depth 3.
            break;
        } else {
            ++k;
        }
    }
}

void QV3DSceneGraph::RemoveNode(const QV3DSceneNodeHandle& handle)
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i]->m_handle == handle) {
            // Descendants all stand behind the node, so index i is still right when the node
            // itself is taken out.
            RemoveChildren(m_nodes[i], i + 1);
            TakeOut(i);
            return;
        }
    }
}

void QV3DSceneGraph::RemoveAllChildNodes(const QV3DSceneNodeHandle& handle)
{
    const QV3DSceneNode* parent = GetNode(handle);
    if (!parent)
        return;
    for (std::size_t k = 0; k < m_nodes.size();) {
        // Compares pointers, not handles, so children of another node with an equal handle stay.
        if (m_nodes[k]->m_parent == parent)
            TakeOut(k);
        else
            ++k;
    }
}

void QV3DSceneGraph::SetNodeTransform(const QV3DSceneNodeHandle& handle, const Point3d& translation)
{
    SetNodeTransform(handle, Matrix4x4<float>::BuildTranslation(static_cast<float>(translation.x),
                                                                static_cast<float>(translation.y),
                                                                static_cast<float>(translation.z)));
}

void QV3DSceneGraph::SetNodeTransform(const QV3DSceneNodeHandle& handle, const Matrix4x4<float>& transform)
{
    if (QV3DSceneNode* node = GetNode(handle))
        node->SetLocalTransform(transform);
}

void QV3DSceneGraph::SetNodeClipPlaneToChildNodes(const QV3DSceneNodeHandle& handle, const double* plane)
{
    for (QV3DSceneNode* node : GetChildNodes(handle)) {
        // Disabling leaves the old coefficients in place; only the flag tells whether they count.
        node->m_clipPlaneEnabled = plane != nullptr;
        if (plane)
            for (int i = 0; i < 4; ++i)
                node->m_clipPlane[i] = plane[i];
    }
}

// Relies on parents preceding children: a parent's m_worldChanged and m_visible are final before a
// child reads them. A child with local translation (0, 0, 5) under a parent moved to (10, 0, 0)
// gets (10, 0, 5), even if its own transform was not touched.
void QV3DSceneGraph::UpdateSceneGraph(const std::vector<QV3DModelEntity*>& entities,
                                      const std::vector<QV3DLight*>& lights)
{
    for (QV3DSceneNode* node : m_nodes) {
        node->m_visible = node->m_visibilityFlag;
        if (const QV3DSceneNode* parent = node->m_parent) {
            if (node->m_transformDirty || parent->m_worldChanged) {
                node->m_worldTransform = parent->m_worldTransform * node->GetLocalTransform();
                node->m_worldChanged = true;
            }
            // One level is enough, because the parent's value already includes its ancestors.
            // Starting from the node's own flag each frame lets children reappear with their
            // parent.
            if (!parent->m_visible)
                node->m_visible = false;
        } else if (node->m_transformDirty) {
            node->m_worldTransform = node->GetLocalTransform();
            node->m_worldChanged = true;
        }
        node->m_transformDirty = false;
    }
    for (QV3DModelEntity* entity : entities) {
        if (!entity || !entity->m_node || !entity->m_node->m_worldChanged || entity->m_localPoints.empty())
            continue;
        entity->m_worldPoints.clear();
        for (const Point3f& p : entity->m_localPoints) {
            const float in[3] = {p.x, p.y, p.z};
            float out[3];
            TransformPoint(entity->m_node->m_worldTransform, in, out);
            entity->m_worldPoints.emplace_back(out[0], out[1], out[2]);
        }
    }
    for (QV3DLight* light : lights) {
        if (!light)
            continue;
        if (light->m_node) {
            // The direction is a point in the node's frame, so it moves with the node.
            TransformPoint(light->m_node->m_worldTransform, light->m_position, light->m_worldPosition);
            TransformPoint(light->m_node->m_worldTransform, light->m_direction, light->m_worldDirection);
        } else {
            for (int i = 0; i < 3; ++i) {
                light->m_worldPosition[i] = light->m_position[i];
                light->m_worldDirection[i] = light->m_direction[i];
            }
        }
    }
    // Cleared only now, because the entity loop above still needs the flags; left set, they would
    // force every child to be recomputed next frame.
    for (QV3DSceneNode* node : m_nodes)
        node->m_worldChanged = false;
}
