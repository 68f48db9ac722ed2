// What a DXF file holds once read, and the AutoCAD Color Index (ACI) colours that
// give its colour numbers a screen colour.
#pragma once

#include "geometry/colourRef.h"

#include <array>

class DXFData {
public:
    static constexpr int ACI_COLOUR_COUNT = 256;

    // The ACI colour of a DXF colour number: numbers 1-255 give their table entry,
    // anything else (0 by block, 256 by layer, negatives for layers switched off)
    // gives entry 0, black.
    static const colourRef& GetDXFColour(int colourNumber);

private:
    // Index 0 black, 1-9 the named colours and two greys, 10-249 the hue wheel,
    // 250-255 the grey ramp; every entry opaque.
    static const std::array<colourRef, ACI_COLOUR_COUNT> ACIColors;
};
