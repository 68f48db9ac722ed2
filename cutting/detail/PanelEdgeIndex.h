// The numbers of a flat panel's edges in its per-edge line tables: bottom and top run
// left to right, left and right bottom to top; the radial panels add two extra edges.
#pragma once

namespace paneledgeindex {

constexpr int kBottom = 0;
constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kRight = 3;
// The cross panel's four.
constexpr int kCrossEdges = 4;

} // namespace paneledgeindex
