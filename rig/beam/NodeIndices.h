// Sixteen key-node slots of a structural model (boom ends, mast top, forestay points,
// chain plates, vang and sheet ends, shroud attachment, luff end, collar), each a node
// id or -1.
#pragma once

#include <deque>

class NodeIndices {
public:
    static constexpr int BOOM_START = 0;
    static constexpr int BOOM_END = 1;
    static constexpr int MAST_TOP = 2;
    static constexpr int FORESTAY_POINT = 3;
    static constexpr int FORESTAY_POINT_STAR = 4;
    static constexpr int FORESTAY_POINT_PORT = 5;
    static constexpr int BASE_POINT = 6;
    static constexpr int FORESTAY_CHAIN_PLATE = 7;
    static constexpr int BACKSTAY_CHAIN_PLATE = 8;
    static constexpr int VENG_START = 9;
    static constexpr int VENG_END = 10;
    static constexpr int SHEET_START = 11;
    static constexpr int SHEET_END = 12;
    static constexpr int SHROUD_ATTACHMENT = 13;
    static constexpr int LUFF_END = 14;
    static constexpr int COLLAR = 15;
    // No slot.
    static constexpr int UNSPECIFIED = 16;

    NodeIndices() { initialise(); }

    void initialise()
    {
        for (int& s : slots)
            s = -1;
        firstList.clear();
        secondList.clear();
    }
    // -1 outside the sixteen slots.
    int getNodeIndex(int slot) const { return valid(slot) ? slots[slot] : -1; }
    bool setNodeIndex(int slot, int value)
    {
        if (!valid(slot))
            return false;
        slots[slot] = value;
        return true;
    }
    // The lowest slot holding the value, UNSPECIFIED when none does.
    int getNodeType(int value) const
    {
        for (int t = 0; t < UNSPECIFIED; ++t)
            if (slots[t] == value)
                return t;
        return UNSPECIFIED;
    }
    bool isNodeSet(int slot) const { return getNodeIndex(slot) != -1; }

private:
    static bool valid(int slot) { return slot >= 0 && slot < UNSPECIFIED; }

    int slots[UNSPECIFIED];
    // Carried with the slots; nothing fills them yet.
    std::deque<int> firstList;
    std::deque<int> secondList;
};
