// A GLSL program of the render system: its sources, its state and the compiler's
// messages when it failed.
#pragma once

#include "render/QV3DRenderSystem.h"

#include <string>

class QV3DShader {
public:
    explicit QV3DShader(ShaderType type) : m_type(type) {}

    unsigned m_program = 0;
    // 0 not built, 1 linked, 2 failed.
    int m_state = 0;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    // Messages of the stage that failed; empty on success.
    std::string m_errorText;
    ShaderType m_type;
};
