// The colour map of an integer grid, over the range its values span.
#include "render/ColourMapUtils.h"
#include "render/UiUtils.h"
#include "render/detail/ColourMapRaster.h"

#include <algorithm>
#include <cmath>

const unsigned char (&UiUtils::color_palette128)[UiUtils::max_colour128][3] = ColourMapUtils::color_palette;

void UiUtils::DrawColourMap(unsigned char** image, int& width, int& height, Point3d& offset, double& scale,
                            const Point3i* grid, double* values, int nu, int nv)
{
    if (!grid || !values || nu < 1 || nv < 1)
        return;
    const colourmapraster::Frame frame = colourmapraster::FitGrid(grid, nu, nv, width, height);
    offset.x = frame.offsetX;
    offset.z = frame.offsetZ;
    scale = frame.scale;
    if (width <= 50 || height <= 100 || !std::isfinite(scale))
        return;
    unsigned char* picture = colourmapraster::WhiteImage(width, height);
    *image = picture;
    // The range reads row 1, so a grid of one row has none.
    if (nv < 2)
        return;
    double lower = 0.0;
    for (int k = 0; k < nu * nv; ++k)
        lower = std::min(lower, values[k]);
    // The first and last rows do not raise the upper end.
    double upper = values[nu];
    for (int j = 1; j <= nv - 2; ++j)
        for (int i = 0; i < nu; ++i)
            upper = std::max(upper, values[j * nu + i]);
    if (!(std::fabs(upper - lower) > 0.0))
        return;
    ColourMapUtils::color_map map(&ColourMapUtils::color_palette[0][0], ColourMapUtils::max_colour, lower, upper,
                                  true);
    // Clipped silently: cells off the picture are left out without a report.
    (void)colourmapraster::ForEachCell(grid, values, nu, nv, offset.x, offset.z, scale, width, height, map,
                                       [&](ColourMapUtils::cell& c) { c.fillClipped(picture, width, height, 4); });
    colourmapraster::SwapRedBlue(picture, width, height);
}
