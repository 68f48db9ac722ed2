// A selection handle of the design scene: a point in the frame of the node that
// carries it.
#pragma once

#include "render/Matrix4x4.h"

struct QV3DSelectPoint {
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    // World matrix of the carrying node; null while the point is not placed.
    Matrix4x4<float>* m_transform = nullptr;
    int m_type = 0;
    int m_index = 0;
    int m_subIndex = 0;
    float m_radius = 5000.0f;
    int m_flags = 0;
    int m_state = 0;
};
