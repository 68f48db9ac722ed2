// The smooth leech: the tangent matrix's spans with the chain's depth.
#include "geometry/SmoothLeech.h"

#include "geometry/EdgeSpans.h"

#include <vector>

namespace {

// The style the sail stores for a smooth leech.
constexpr LeechStyle_t kSmoothStyle = LeechStyle_t(1);

} // namespace

SmoothLeech::SmoothLeech() : LeechCurve(kSmoothStyle) {}

SmoothLeech::SmoothLeech(Point3i* pts, int n) : LeechCurve(kSmoothStyle)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    SmoothLeech::ReBuild();
}

SmoothLeech::~SmoothLeech() = default;

void SmoothLeech::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    calc_tangent_matrix();
    const std::vector<Point3d> dpts = edgespans::ToDoubles(points, numPoints);
    edgespans::BuildSpans(points, numPoints, intermediates, numIntermediates, curves,
                          [&](int k) { return edgespans::SmoothSpan(points, dpts, tangents, k); });
    edgespans::ApplySidewaysProfile(points, numPoints, intermediates, numIntermediates, curves);
}
