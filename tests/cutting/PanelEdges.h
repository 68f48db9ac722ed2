// The slots of a panel's per-edge line tables (cut, seam and pre-seam lines), in the
// order the panels keep them.
#pragma once

namespace paneledges {

inline constexpr int kBottom = 0;
inline constexpr int kLeft = 1;
inline constexpr int kTop = 2;
inline constexpr int kRight = 3;

} // namespace paneledges
