// The texel store of an OpenGL texture.
#include "render/Texture2D.h"

#include <cstddef>

Texture2D::Texture2D(int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_texels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
}
