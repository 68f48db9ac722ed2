// Corner names and their reading back.
#include "geometry/CornerEnum.h"

namespace {
// Indexed by the CornerType value, so the order must follow the enum: HeadFwd = 3 reads entry 3.
const char* const kCornerNames[] = {"Tack", "Clew", "HeadAft", "HeadFwd", "Peak", "Throat", "HeadMid"};
constexpr int kCornerCount = 7;
}

CString CornerEnum::ToStr(CornerType type)
{
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kCornerCount)
        return CString();
    return CString(kCornerNames[i]);
}

CornerEnum::CornerType CornerEnum::FromStr(const CString& name)
{
    for (int i = 0; i < kCornerCount; ++i)
        if (name == kCornerNames[i])
            return static_cast<CornerType>(i);
    // A caller cannot tell an unknown name, such as "clew", from a real "Tack".
    return Tack;
}
