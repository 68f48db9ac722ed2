// A mesh placed in the scene: the shared mesh, its node, material and queue, and the
// points the transparent sort measures from.
#pragma once

#include "geometry/Point3f.h"

#include <vector>

class QV3DModelResource;
class QV3DSceneNode;

class QV3DModelEntity {
public:
    // Shared between entities, not owned.
    QV3DModelResource* m_resource = nullptr;
    QV3DSceneNode* m_node = nullptr;
    unsigned m_materialId = 0;
    // 0 opaque, 1 transparent.
    int m_renderQueue = 0;
    // -1: the whole model.
    int m_subMesh = -1;
    // Model coordinates, given at creation.
    std::vector<Point3f> m_localPoints;
    // Kept by the scene update.
    std::vector<Point3f> m_worldPoints;
    // Orders depth-peel calls of the design scene; -1 for none.
    int m_layer = -1;
    float m_colour[3] = {1.0f, 1.0f, 1.0f};
    bool m_depthDelta = false;
};
