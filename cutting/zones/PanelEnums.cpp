// The cut-style name table. The names are stored in layout files and shown in
// lists, so their spelling is fixed.
#include "cutting/zones/PanelEnums.h"

namespace {

struct CutStyleName {
    const char* name;
    PanelEnums::EnumCutStyle_t value;
};

// Searched from the first row, in both directions.
constexpr CutStyleName kCutStyleNames[] = {
    {"90deg to Leech", PanelEnums::CUT_90_TO_LEECH},
    {"Parallel to Foot", PanelEnums::CUT_PARALLEL_TO_FOOT},
    {"Parallel to Water", PanelEnums::CUT_PARALLEL_TO_WATER},
    {"Angle to Leech", PanelEnums::CUT_ANGLE_TO_LEECH},
    {"Mitre", PanelEnums::CUT_MITRE},
    {"Aligned to Battens", PanelEnums::CUT_ALIGNED_TO_BATTENS},
    {"Parallel to Head", PanelEnums::CUT_PARALLEL_TO_HEAD},
};

} // namespace

CString PanelEnums::CutStyleToStr(EnumCutStyle_t value)
{
    for (const CutStyleName& row : kCutStyleNames)
        if (row.value == value)
            return CString(row.name);
    return CString();
}

PanelEnums::EnumCutStyle_t PanelEnums::CutStyleFromStr(CString name)
{
    for (const CutStyleName& row : kCutStyleNames)
        if (name == row.name)
            return row.value;
    return static_cast<EnumCutStyle_t>(0);
}
