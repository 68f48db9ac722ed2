// The straight leech: each span its chord in side view.
#include "geometry/StraightLeech.h"

#include "geometry/EdgeSpans.h"

#include <vector>

namespace {

// The style the sail stores for a straight leech.
constexpr LeechStyle_t kStraightStyle = LeechStyle_t(0);

} // namespace

StraightLeech::StraightLeech() : LeechCurve(kStraightStyle) {}

StraightLeech::StraightLeech(Point3i* pts, int n) : LeechCurve(kStraightStyle)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    StraightLeech::ReBuild();
}

StraightLeech::~StraightLeech() = default;

void StraightLeech::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    calc_tangent_matrix();
    const std::vector<Point3d> dpts = edgespans::ToDoubles(points, numPoints);
    edgespans::BuildSpans(points, numPoints, intermediates, numIntermediates, curves,
                          [&](int k) { return edgespans::StraightSpan(points, dpts, tangents, k); });
    edgespans::ApplySidewaysProfile(points, numPoints, intermediates, numIntermediates, curves);
}
