// A result legend as every analysis picture shows it: the quantity and its unit above a
// bar of the result palette, the highest value at the top, and the values beside it.
// The analysis display's overlay and the 2D report pictures both lay it out from here.
#pragma once

#include "platform/Dc.h"

#include <string>
#include <vector>

namespace colourlegend {

// One band of the bar: its palette entry and the value its label names.
struct Band {
    int entry;
    double value;
};

struct Legend {
    double minimum = 0.0;
    double maximum = 0.0;
    // Highest first: the first band is drawn at the top.
    std::vector<Band> bands;
    // The banded palette labels every band; the continuous bar only its two ends.
    bool labelEachBand = false;
};

// The bands for the range, continuous or cut into the settings' bands (a band count
// below 1 falls back to the continuous bar).
Legend Make(double minimum, double maximum);

// A value as the legends write it ("%.4g").
std::string Label(double value);

// The legend on a 2D picture with its top-left corner at (x, y): the title, then the
// bar kBarWidth wide and barHeight high with the values to its right, in the
// context's font. Returns the box it covers.
CRect Draw(CDC& dc, const Legend& legend, const std::string& title, int x, int y, int barHeight);
// The box Draw would cover, at (0, 0), without drawing.
CSize Extent(CDC& dc, const Legend& legend, const std::string& title, int barHeight);

constexpr int kBarWidth = 24;

} // namespace colourlegend
