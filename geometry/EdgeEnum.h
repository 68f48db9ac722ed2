// The names of a sail's edges as they are written into text libraries and records.
#pragma once

#include "platform/CString.h"

class EdgeEnum {
public:
    enum EdgeType : int { Foot = 0, Luff = 1, Leech = 2, Head = 3, Midline = 4 };

    EdgeEnum() = default;
    // Holds nothing, so assignment does nothing.
    EdgeEnum& operator=(const EdgeEnum&) { return *this; }

    // "Foot", "Luff", "Leech", "Head", "Midline"; "ERR" for any other value.
    static CString ToStr(EdgeType type);
    // The edge whose name equals the text exactly (case-sensitive); Foot for any other.
    static EdgeType FromStr(const CString& name);
};
