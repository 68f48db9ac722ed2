// An RGBA texture for the OpenGL views: 4 bytes a texel, rows of the texture's width,
// written directly by whoever makes it (a sail picture from its bitmap).
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <map>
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

    // Binds the texture in the current OpenGL context of the window, creating it there
    // on first use (one texture name per window); reload sends the texels again.
    void BindTexture(HWND window, bool reload);

private:
    std::map<HWND, unsigned int> m_names;
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_texels;
};
