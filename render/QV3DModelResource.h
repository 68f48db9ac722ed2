// A triangle mesh shared by mesh entities, with the vertex and index buffers it is
// uploaded to on first draw.
#pragma once

#include "render/QV3DSceneNodeHandle.h"

class Model3D;

class QV3DModelResource {
public:
    QV3DModelResource() = default;
    ~QV3DModelResource();
    // The resource owns its model.
    QV3DModelResource(const QV3DModelResource&) = delete;
    QV3DModelResource& operator=(const QV3DModelResource&) = delete;

    // 0 not uploaded, 1 uploaded, 2 cannot be uploaded.
    unsigned m_uploadState = 0;
    // The node it was made for.
    QV3DSceneNodeHandle m_node;
    // Issued by the scene manager.
    unsigned m_id = 0;
    Model3D* m_model = nullptr;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
};
