// The steps both colour-map rasterisers share: the grid's side view fitted into the
// picture, the white picture, the cells walked row by row, and the final byte order.
#pragma once

#include "render/ColourMapUtils.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace colourmapraster {

struct Frame {
    double offsetX = 0.0;
    double offsetZ = 0.0;
    // Pixels a model unit, before either rasteriser's own adjustment.
    double scale = 0.0;
};

// The x-z box of all nu x nv nodes with the origin kept inside it, and the scale that
// fits it into the picture.
template <typename P>
Frame FitGrid(const P* grid, int nu, int nv, int width, int height)
{
    double minX = std::numeric_limits<double>::max(), minZ = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxZ = maxX;
    for (int k = 0; k < nu * nv; ++k) {
        minX = std::min(minX, static_cast<double>(grid[k].x));
        maxX = std::max(maxX, static_cast<double>(grid[k].x));
        minZ = std::min(minZ, static_cast<double>(grid[k].z));
        maxZ = std::max(maxZ, static_cast<double>(grid[k].z));
    }
    const double x0 = std::min(0.0, minX), z0 = std::min(0.0, minZ);
    Frame frame;
    frame.offsetX = -x0;
    frame.offsetZ = -z0;
    frame.scale = std::min(width / (maxX - x0), height / (maxZ - z0));
    return frame;
}

// width x height opaque white RGBA pixels, the caller's (delete[]).
inline unsigned char* WhiteImage(int width, int height)
{
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    auto* image = new unsigned char[bytes];
    std::memset(image, 255, bytes);
    return image;
}

// Whether a cell corner's picture coordinates lie on the width x height picture (a
// pixel's rounding to spare), so that they round into int and its mask stays the
// picture's size.
inline bool OnPicture(const Point3d& corner, int width, int height)
{
    return corner.x >= -1.0 && corner.x <= width + 1.0 && corner.y >= -1.0 && corner.y <= height + 1.0;
}

// Each grid cell, rows outermost, as a cell of pixel corners and values. A cell with a
// corner off the picture (a node far beyond the others, or not a number) is left out;
// returns how many were.
template <typename P, typename Use>
int ForEachCell(const P* grid, const double* values, int nu, int nv, double offsetX, double offsetZ, double scale,
                int width, int height, ColourMapUtils::color_map& map, Use use)
{
    auto corner = [&](int i, int j) {
        const int k = j * nu + i;
        return Point3d((grid[k].x + offsetX) * scale, (grid[k].z + offsetZ) * scale, values[k]);
    };
    int leftOut = 0;
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const Point3d a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1), d = corner(i + 1, j + 1);
            if (!OnPicture(a, width, height) || !OnPicture(b, width, height) || !OnPicture(c, width, height) ||
                !OnPicture(d, width, height)) {
                ++leftOut;
                continue;
            }
            ColourMapUtils::cell painted(a, b, c, d, map);
            use(painted);
        }
    return leftOut;
}

// Blue-green-red as painted becomes red-green-blue.
inline void SwapRedBlue(unsigned char* image, int width, int height)
{
    for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p)
        std::swap(image[4 * p], image[4 * p + 2]);
}

} // namespace colourmapraster
