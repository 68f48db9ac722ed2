// A panel read from an ASCII panel file: edges named "Head", "Leech", "Luff" and
// "Foot" in millimetres, with plot and cut shapes. It is stored and read back as an
// imported panel of the cutting-file kind.
#pragma once

#include "cutting/import/DAZPanel2d.h"

class AsciiPanel2d : public DAZPanel2d {
public:
    // Reads one panel, lines ending at delimiter; the file name plays no part. True
    // when the four edges hold points.
    bool LoadFromAsciiFile(std::istream& in, CString fileName, char delimiter);
};
