// A plot point of the legacy sail: a position with its code letter and the first
// hexadecimal digit of its number. It has no stored form.
#pragma once

#include "legacy/curves/LegacyPoints.h"
#include "platform/Object.h"

class CPlotPnt : public CObject {
public:
    // Callers pass the point's index plus one as number and 2 as flags.
    CPlotPnt(char code, int number, const point2d& position, WORD flags);

    point2d position;
    char code;
    char digit; // first character of number in lower-case hexadecimal
    int value1 = 0;
    int value2 = 0;
    WORD word1 = 0;
    WORD flags;
};
