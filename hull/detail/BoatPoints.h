// The hull model's handles: which coordinates the editor may move. The pick point
// carries four flags; the hull model's move flags for x, y and z are its last three.
#pragma once

#include "geometry/SelectablePoint3i.h"

namespace boatpoints {

inline bool MoveX(const SelectablePoint3i& p) { return p.flags[1]; }
inline bool MoveY(const SelectablePoint3i& p) { return p.flags[2]; }
inline bool MoveZ(const SelectablePoint3i& p) { return p.flags[3]; }

inline void SetMove(SelectablePoint3i& p, bool x, bool y, bool z)
{
    p.flags[1] = x;
    p.flags[2] = y;
    p.flags[3] = z;
}

// Every coordinate floor(v * factor + 0.5), the integer point's own scaling.
void Scale(SelectablePoint3i& p, double factor);

// Copies the position (when the handle allows it, coordinate by coordinate).
void MoveTo(SelectablePoint3i& p, const Point3i& to);

} // namespace boatpoints
