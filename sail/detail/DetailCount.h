// How many of a detail's repeated items (tell-tales in a row, slides on an edge,
// eyelets on a reef) are laid out from a stored number: the number stays as stored,
// the layout is bounded so that a number read from a damaged file cannot ask for
// billions of points.
#pragma once

#include <algorithm>

namespace detailcount {

// A thousand cover a ten-metre edge at one a centimetre.
constexpr int kMaxLaidOut = 1000;

// 0 for a number of 0 or less, at most kMaxLaidOut.
inline int LaidOut(int stored) { return std::clamp(stored, 0, kMaxLaidOut); }

} // namespace detailcount
