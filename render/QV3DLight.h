// A light of a 3D view, placed in the frame of its node (or the world without one).
#pragma once

class QV3DSceneNode;

class QV3DLight {
public:
    // 1 directional; any other value positional.
    int m_type = 0;
    float m_diffuse[4] = {0, 0, 0, 1};
    float m_specular[4] = {0, 0, 0, 1};
    float m_position[3] = {0, 0, 0};
    // A point towards which the light shines, in the node's frame.
    float m_direction[3] = {0, 0, 0};
    float m_worldPosition[3] = {0, 0, 0};
    float m_worldDirection[3] = {0, 0, 0};
    float m_constantAttenuation = 1.0f;
    float m_linearAttenuation = 0.4f;
    float m_quadraticAttenuation = 0.0f;
    QV3DSceneNode* m_node = nullptr;
};
