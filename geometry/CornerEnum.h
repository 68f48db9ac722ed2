// The names of a sail's corners as they are written into text libraries and records.
#pragma once

#include "platform/CString.h"

class CornerEnum {
public:
    enum CornerType : int { Tack = 0, Clew = 1, HeadAft = 2, HeadFwd = 3, Peak = 4, Throat = 5, HeadMid = 6 };

    CornerEnum() = default;
    // Holds nothing, so assignment does nothing.
    CornerEnum& operator=(const CornerEnum&) { return *this; }

    // "Tack", "Clew", "HeadAft", "HeadFwd", "Peak", "Throat", "HeadMid"; an empty text
    // for any other value.
    static CString ToStr(CornerType type);
    // The corner whose name equals the text exactly (case-sensitive). Text that names
    // no corner gives Tack, as an edge name that names no edge gives the foot.
    static CornerType FromStr(const CString& name);
};
