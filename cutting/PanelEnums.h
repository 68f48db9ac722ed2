// The enumerations of the cutting layout that other code names by value, with the
// names under which the cut styles are shown and stored as text.
#pragma once

#include "platform/CString.h"

class PanelEnums {
public:
    // How the seams of a cross-cut or fan-cut zone are laid.
    enum EnumCutStyle_t {
        CUT_90_TO_LEECH = 0,
        CUT_PARALLEL_TO_FOOT = 1,
        CUT_PARALLEL_TO_WATER = 2,
        CUT_ANGLE_TO_LEECH = 3,
        CUT_MITRE = 4,
        CUT_ALIGNED_TO_BATTENS = 5,
        CUT_PARALLEL_TO_HEAD = 6,
    };

    // The name of a cut style; empty for a value without a name.
    static CString CutStyleToStr(EnumCutStyle_t value);
    // The cut style of a name, compared exactly (case-sensitive); 0 for an unknown name.
    static EnumCutStyle_t CutStyleFromStr(CString name);
};
