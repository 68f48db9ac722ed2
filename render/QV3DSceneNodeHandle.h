// The key of a scene-graph node: the node type and an index within it. The root is
// {0, 0}; the design scenes use fixed types and, for sails, the sail id as index.
#pragma once

struct QV3DSceneNodeHandle {
    int m_type = 0;
    int m_index = 0;

    bool operator==(const QV3DSceneNodeHandle&) const = default;
};
