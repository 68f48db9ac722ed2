// The radial panel's outline written to a cutting file: the cut lines in the order
// that closes the outline, or, for the pieces of a window cut, walked from line to
// touching line.
#include "cutting/RadialPanel2d.h"

#include "exchange/panelWriter.h"

namespace {

char kCutLayer[] = "cut";

} // namespace

void RadialPanel2d::WriteOutline(panelWriter& writer, int* edgeCodes)
{
    auto piece = [&](int slot, int code, bool reverse) {
        if (cuts.lines[slot] != nullptr && cuts.counts[slot] > 0)
            writer.WritePolyLine(kCutLayer, 1, code, cuts.lines[slot], cuts.counts[slot], reverse);
    };
    piece(BOTTOM, edgeCodes[BOTTOM], true);
    if (nLuffExtra > 0)
        piece(EXTRA2, 0, false);
    piece(LEFT, edgeCodes[LEFT], false);
    // The extra edge lies between left and top, between top and right, or between
    // right and bottom.
    if (nLeftExtra != 0 || topAsLuff)
        piece(EXTRA, edgeCodes[EXTRA], false);
    piece(TOP, edgeCodes[TOP], false);
    if (nLeftExtra == 0 && !topAsLuff && nRightExtra != 0)
        piece(EXTRA, edgeCodes[EXTRA], true);
    piece(RIGHT, edgeCodes[RIGHT], true);
    if (nLeechExtra > 0)
        piece(EXTRA2, 0, true);
    if (nRightExtra == 0 && nLeftExtra == 0 && !topAsLuff)
        piece(EXTRA, edgeCodes[EXTRA], true);
}

void RadialPanel2d::WriteOutlineContinuous(panelWriter& writer, int* edgeCodes)
{
    int start = -1;
    for (int s = 0; s < kSlots && start < 0; ++s) {
        if (cuts.lines[s] != nullptr && cuts.counts[s] > 0)
            start = s;
    }
    if (start < 0)
        return;
    int slot = start;
    bool reversed = false;
    // Pieces that do not close into one loop end the walk after every slot once.
    for (int step = 0; step < kSlots; ++step) {
        writer.WritePolyLine(kCutLayer, 1, edgeCodes[slot], cuts.lines[slot], cuts.counts[slot], reversed);
        bool turn = false;
        const int next = reversed ? GetPrevEdge(slot, turn) : GetNextEdge(slot, turn);
        if (next < 0 || next == start)
            return;
        if (turn)
            reversed = !reversed;
        slot = next;
    }
}
