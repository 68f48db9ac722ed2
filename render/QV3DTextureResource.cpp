// The CPU side of a render texture.
#include "render/QV3DTextureResource.h"

namespace {
// The smallest power of two not below n; 1 for 0 and 1.
unsigned NextPowerOf2(unsigned n)
{
    // Gives 8 for both 5 and 8. The callers pass positive ints, so p reaches 2^31 at most and the
    // shift cannot drop its only bit, which would make the loop endless.
    unsigned p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
} // namespace

// A size of zero or less leaves all sizes 0 and no pixels, which ValidData reports as false. An
// image of 100 x 50 with powers of two is stored as 128 x 64, or 32768 bytes.
QV3DTextureResource::QV3DTextureResource(int width, int height, bool powerOfTwo, unsigned char fill)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_textureWidth = powerOfTwo ? NextPowerOf2(static_cast<unsigned>(width)) : static_cast<unsigned>(width);
    m_textureHeight = powerOfTwo ? NextPowerOf2(static_cast<unsigned>(height)) : static_cast<unsigned>(height);
    m_pixels.assign(static_cast<std::size_t>(m_textureWidth) * m_textureHeight * 4, fill);
}

bool QV3DTextureResource::ValidData() const { return m_textureWidth != 0 && m_textureHeight != 0 && !m_pixels.empty(); }

void QV3DTextureResource::SetPixelValue(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * m_width) * 4;
    if (x < 0 || y < 0 || at + 4 > m_pixels.size())
        return;
    m_pixels[at] = r;
    m_pixels[at + 1] = g;
    m_pixels[at + 2] = b;
    m_pixels[at + 3] = a;
}

// Divides by the stored size, not the image size: pixel 64 in a stored width of 128 gives 0.5.
Point2d QV3DTextureResource::GetTexCoordByPixel(double x, double y) const
{
    return Point2d(x / m_textureWidth, y / m_textureHeight);
}

Point2d QV3DTextureResource::GetTexCoordByFraction(double fx, double fy) const
{
    return Point2d(static_cast<double>(m_textureWidth) / m_width * fx,
                   static_cast<double>(m_textureHeight) / m_height * fy);
}
