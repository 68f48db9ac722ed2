// The pixels of an OpenGL texture and their names in each window.
#include "render/Texture2D.h"

#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Keeps one RGBA picture in memory and hands it to OpenGL when a window binds it. The constructors
// fix the sides and fill the buffer; SetPixelValue and FillTransparentBorder change that buffer
// alone. BindTexture uploads it and remembers the name under the window, so texels changed later
// reach that window only through a bind with reload set. The window's context must be current at
// each bind.
int PowerOfTwoAtLeast(int size)
{
    int side = 1;
    // The limit of 2^30 keeps the shift within int. A size of 300 runs up to 512; 0 or less stays
    // at 1.
    while (side < size && side < (1 << 30))
        side <<= 1;
    return side;
}

// 0.5 gives 127.5 and so 128; 1.0 gives 255.
std::uint8_t ChannelByte(float c) { return static_cast<std::uint8_t>(modelunits::roundHalfUp(c * 255.0)); }

} // namespace

Texture2D::Texture2D(int width, int height)
    : m_width(PowerOfTwoAtLeast(width)), m_height(PowerOfTwoAtLeast(height))
{
    // Filled in the body because m_pixels is declared before the sides, which are set by now. The
    // factors are widened first so that the product is not formed in int.
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0);
}

Texture2D::Texture2D(int width, int height, const colourRef& fill) : Texture2D(width, height)
{
    const std::uint8_t bytes[4] = {fill.GetRedb(), fill.GetGreenb(), fill.GetBlueb(), fill.GetAlphab()};
    // The size is a multiple of 4, so i % 4 is the channel: byte 6 is the second texel's blue.
    for (std::size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = bytes[i % 4];
}

void Texture2D::SetPixelValue(const colourRef& colour, int x, int y)
{
    SetPixelValue(ChannelByte(colour.r), ChannelByte(colour.g), ChannelByte(colour.b), ChannelByte(colour.a), x, y);
}

void Texture2D::SetPixelValue(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * m_width) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

namespace {

// One row or column of texels, `stride` texels apart: the texels before the first
// opaque one and after the last take their colour.
void SpreadLine(std::uint8_t* first, int count, std::size_t stride)
{
    const auto texel = [&](int k) { return first + static_cast<std::size_t>(k) * stride * 4; };
    int lo = 0;
    while (lo < count && texel(lo)[3] == 0)
        ++lo;
    // With no opaque texel there is no colour to spread. Past this point texel lo is opaque, which
    // ends the backward scan without a bounds check.
    if (lo == count)
        return;
    int hi = count - 1;
    while (texel(hi)[3] == 0)
        --hi;
    for (int k = 0; k < lo; ++k)
        std::copy(texel(lo), texel(lo) + 4, texel(k));
    for (int k = hi + 1; k < count; ++k)
        std::copy(texel(hi), texel(hi) + 4, texel(k));
}

} // namespace

void Texture2D::FillTransparentBorder()
{
    if (m_pixels.empty())
        return;
    for (int y = 0; y < m_height; ++y)
        SpreadLine(&m_pixels[static_cast<std::size_t>(y) * m_width * 4], m_width, 1);
    // The columns must come second: they take up the texels the rows have just filled, alpha
    // included, and so carry colour into rows that were wholly transparent.
    for (int x = 0; x < m_width; ++x)
        SpreadLine(&m_pixels[static_cast<std::size_t>(x) * 4], m_height, static_cast<std::size_t>(m_width));
}

void Texture2D::BindTexture(HWND window, bool reload)
{
    if (m_pixels.empty())
        return;
    const auto found = m_windowTextures.find(window);
    if (found != m_windowTextures.end() && found->second != 0) {
        if (!reload) {
            glBindTexture(GL_TEXTURE_2D, found->second);
            return;
        }
        // The window's context is current while it draws, so its old name can go.
        glDeleteTextures(1, &found->second);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded, and OpenGL's default minifying filter expects mipmaps, without
    // which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    m_windowTextures[window] = name;
}

unsigned int Texture2D::GetTextureName(HWND window) const
{
    const auto found = m_windowTextures.find(window);
    return found != m_windowTextures.end() ? found->second : 0;
}
