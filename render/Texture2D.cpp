// The texel store of an OpenGL texture.
#include "render/Texture2D.h"

#include <GL/gl.h>

#include <cstddef>

Texture2D::Texture2D(int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_texels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
}

void Texture2D::BindTexture(HWND window, bool reload)
{
    auto found = m_names.find(window);
    const bool create = found == m_names.end();
    if (create) {
        GLuint name = 0;
        glGenTextures(1, &name);
        found = m_names.emplace(window, name).first;
    }
    glBindTexture(GL_TEXTURE_2D, found->second);
    if (create || reload) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_texels.data());
    }
}
