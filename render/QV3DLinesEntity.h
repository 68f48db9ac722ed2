// A line list placed in the scene: its node, how it is drawn and its vertex buffer.
#pragma once

class LineList3D;
class QV3DSceneNode;

// How a line entity is drawn.
struct QV3DLinesStyle {
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Pixels before the render system's line width scale.
    float width = 1.0f;
    bool stipple = false;
    bool noDepthTest = false;
    // Handed to the line shaders as "depth_bias".
    float depthBias = -0.0005f;
};

class QV3DLinesEntity {
public:
    QV3DLinesEntity() = default;
    ~QV3DLinesEntity();
    // The entity owns its list.
    QV3DLinesEntity(const QV3DLinesEntity&) = delete;
    QV3DLinesEntity& operator=(const QV3DLinesEntity&) = delete;

    LineList3D* m_lines = nullptr;
    QV3DSceneNode* m_node = nullptr;
    QV3DLinesStyle m_style;
    unsigned m_vertexBuffer = 0;
    // 0 not uploaded, 1 uploaded, 2 cannot be uploaded.
    unsigned m_uploadState = 0;
};
