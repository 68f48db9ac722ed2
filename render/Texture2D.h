// An RGBA texture for the OpenGL views: 4 bytes a texel, rows of the texture's width,
// written directly by whoever makes it (a sail picture from its bitmap).
#pragma once

#include <cstdint>
#include <vector>

class Texture2D {
public:
    // Sizes below zero count as zero; every texel starts transparent black.
    Texture2D(int width, int height);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // width * height * 4 bytes, red, green, blue, alpha.
    std::uint8_t* GetData() { return m_texels.data(); }
    const std::uint8_t* GetData() const { return m_texels.data(); }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_texels;
};
