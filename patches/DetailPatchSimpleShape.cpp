// The flat outline of a small pointed or oval patch, shared by eyelet and retrieval
// patches.
#include "patches/DetailPatch.h"

#include "geometry/GeomUtil.h"

#include <cmath>

namespace {

// 64 segments: stored patterns were cut from this many.
constexpr int kSimpleOvalSegments = 64;

} // namespace

Point2d* DetailPatch::GetSimpleShape2d(double width, double height, double heightSide, int shape, int& n)
{
    n = 0;
    const double hw = std::trunc(width * 0.5);
    const double hh = std::trunc(height * 0.5);
    const double hs = std::trunc(heightSide * 0.5);
    if (shape == SimplePatchOval)
        return GeomUtil::ComputeOval(hw, hh, n, kSimpleOvalSegments);
    if (shape != SimplePatchPointed)
        return nullptr;
    if (heightSide == 0.0) {
        n = 5;
        return new Point2d[5]{{-hw, 0}, {0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}};
    }
    n = 7;
    return new Point2d[7]{{-hw, hs}, {-hw, -hs}, {0, -hh}, {hw, -hs}, {hw, hs}, {0, hh}, {-hw, hs}};
}
