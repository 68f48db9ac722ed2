// A material of the render system: colours, specular, texture and drawing flags that
// the mesh entities name by id.
#pragma once

#include "platform/CString.h"

class ModelMaterial {
public:
    unsigned m_id = 0;
    // 0: no texture, the plain white one is bound.
    unsigned m_textureId = 0;
    float m_ambient[3] = {1.0f, 1.0f, 1.0f};
    float m_diffuse[3] = {1.0f, 1.0f, 1.0f};
    // The fourth component of every material colour.
    float m_alpha = 1.0f;
    // Grey level of the specular colour.
    float m_specular = 1.0f;
    // Clamped to 1..128 when bound.
    float m_shininess = 100.0f;
    float m_depthBias = 0.0f;
    // Texture tile size set from the 3D material data, in model units.
    float m_tileScaling = 100000.0f;
    float m_translucency = 0.0f;
    // Image path of the texture, compared by the viewer to avoid reloading.
    CString m_name;
    bool m_depthTestDisabled = false;
    bool m_wireframe = false;
};
