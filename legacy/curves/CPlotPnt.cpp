// The plot point's construction.
#include "legacy/curves/CPlotPnt.h"

#include <cstdio>

CPlotPnt::CPlotPnt(char code_, int number, const point2d& position_, WORD flags_)
    : position(position_), code(code_), digit('0'), flags(flags_)
{
    char text[16];
    // Only the leading digit survives: 10 gives 'a', while 16 and 31 both give '1'.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(number));
    digit = text[0];
}
