// The tow configuration's stored block.
#include "fibres/library/CUDTapeConfig.h"

#include "platform/Archive.h"


namespace {
// The reader branches on this number: from 2 the layup angle follows the mode, from 3 a mirror
// byte ends the block.
constexpr int kBlockVersion = 3;
// The head's tows renumbered by a mirrored block: the first sixteen, from the other side.
constexpr int kMirroredTows = 16;
} // namespace

void CUDTapeConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kBlockVersion << mode << layupAngle << kTowFlagCount;
        for (int i = 0; i < kTowFlagCount; ++i)
            ar << static_cast<BYTE>(towFlags[static_cast<size_t>(i)] ? 1 : 0);
        ar << static_cast<BYTE>(0); // blocks written now are never mirrored
        return;
    }
    int version = 0;
    int readMode = 0;
    // A version 1 block holds no angle, so the object's current one stays.
    int readAngle = layupAngle;
    ar >> version >> readMode;
    if (version >= 2)
        ar >> readAngle;
    const int count = platform::ReadStoredCount(ar, 1, version >= 3 ? 1 : 0);
    std::bitset<kTowFlagCount> readFlags;
    // Surplus flags must still be consumed because the mirror byte follows them; flags a short
    // block lacks stay off.
    for (int i = 0; i < count; ++i) {
        BYTE flag = 0;
        ar >> flag;
        if (i < kTowFlagCount)
            readFlags[static_cast<size_t>(i)] = flag != 0;
    }
    BYTE mirror = 1;
    if (version >= 3)
        ar >> mirror;
    // Swaps tow 0 with 15, 1 with 14, up to 7 with 8; tows from 16 on keep their numbers.
    if (readMode == TOWS_CUSTOM && mirror != 0)
        for (int i = 0; i < kMirroredTows / 2; ++i) {
            const bool low = readFlags[static_cast<size_t>(i)];
            readFlags[static_cast<size_t>(i)] = readFlags[static_cast<size_t>(kMirroredTows - 1 - i)];
            readFlags[static_cast<size_t>(kMirroredTows - 1 - i)] = low;
        }
    // Members change only after the last read, so a failed one leaves them intact.
    mode = readMode;
    layupAngle = readAngle;
    towFlags = readFlags;
}
