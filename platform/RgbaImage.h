// A picture in memory as 8-bit red, green, blue and alpha per pixel, rows from the
// top: what image files load into, what bitmaps and exported views hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, alpha not premultiplied.
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) { Resize(w, h); }

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Sizes below zero count as zero; new pixels are transparent black.
    void Resize(int w, int h)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    }
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    const std::uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

} // namespace platform
