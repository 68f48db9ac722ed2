// Scene managers in tests: the model and line entities a manager made under one node.
#pragma once

#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DSceneGraph.h"
#include "render/QV3DSceneNodeHandle.h"

#include <vector>

namespace testsupport {

// The entities of a manager's list that hang under the node `handle`, in creation order.
template <typename Entity>
std::vector<Entity*> EntitiesOnNode(const std::vector<Entity*>& entities, QV3DSceneNodeHandle handle)
{
    std::vector<Entity*> out;
    for (Entity* entity : entities)
        if (entity->m_node->m_handle == handle)
            out.push_back(entity);
    return out;
}

// A scene manager opened for tests: its entities by node. Derive a test's own scene
// from it to reach more of the manager.
template <typename Manager>
class SceneLookups : public Manager {
public:
    using Manager::Manager;
    std::vector<QV3DModelEntity*> EntitiesOf(QV3DSceneNodeHandle handle) const
    {
        return EntitiesOnNode(this->m_entities, handle);
    }
    std::vector<QV3DLinesEntity*> LinesOf(QV3DSceneNodeHandle handle) const
    {
        return EntitiesOnNode(this->m_lineEntities, handle);
    }
};

} // namespace testsupport
