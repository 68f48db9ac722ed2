// Edge names and their reading back.
#include "geometry/EdgeEnum.h"

namespace {
const char* const kEdgeNames[] = {"Foot", "Luff", "Leech", "Head", "Midline"};
// Must match the table's length: a larger count would let both methods read past its end.
constexpr int kEdgeCount = 5;
}

CString EdgeEnum::ToStr(EdgeType type)
{
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kEdgeCount)
        return CString("ERR");
    return CString(kEdgeNames[i]);
}

EdgeEnum::EdgeType EdgeEnum::FromStr(const CString& name)
{
    for (int i = 0; i < kEdgeCount; ++i)
        if (name == kEdgeNames[i])
            return static_cast<EdgeType>(i);
    // The "ERR" that ToStr gives for a bad value reads back as Foot.
    return Foot;
}
