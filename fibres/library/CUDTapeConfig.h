// Which tows of a UD-tape head a tape group lays (all, the outer ones of either side,
// the inner block, or a chosen set) and the group's layup angle. A value type: every
// tape group holds one and every tow query of the machine takes one.
#pragma once

#include <bitset>

class CArchive;

class CUDTapeConfig {
public:
    // Which tows are laid: all, the outer ones before the inner block, the chosen
    // ones, the inner block, the outer ones after it.
    enum UDTapeTowMode : int { TOWS_ALL = 0, TOWS_OUTER_1 = 1, TOWS_CUSTOM = 2, TOWS_INNER = 3, TOWS_OUTER_2 = 4 };
    static constexpr int kTowFlagCount = 100;

    // Degrees.
    int GetLayupAngle() const { return layupAngle; }
    void SetLayupAngle(int degrees) { layupAngle = degrees; }
    int GetMode() const { return mode; }
    void SetMode(int m) { mode = m; }
    // False outside 0 .. 99.
    bool GetTowFlag(int i) const { return i >= 0 && i < kTowFlagCount && towFlags[static_cast<size_t>(i)]; }
    void SetTowFlag(int i, bool on)
    {
        if (i >= 0 && i < kTowFlagCount)
            towFlags[static_cast<size_t>(i)] = on;
    }

    // A plain block without class record: version 3, mode, layup angle, the flag count
    // 100, one byte per flag (tow 0 first) and a mirror byte 0. Blocks of versions 1 and
    // 2 (no angle in 1, no mirror byte in either: taken as set) are read; flags past 100
    // are read and dropped. A mirrored custom set numbers its first sixteen tows from the
    // other side. A flag count the archive cannot hold raises the archive exception.
    void Serialize(CArchive& ar);

private:
    int layupAngle = 0;
    int mode = TOWS_ALL;
    std::bitset<kTowFlagCount> towFlags = std::bitset<kTowFlagCount>().set();
};
