// The spinnaker leech and its second pass for asymmetric spinnakers.
#include "geometry/curves/SpinLeech.h"

#include "geometry/detail/EdgeSpans.h"

namespace {

// The sail stores the spinnaker leech with the straight leech's style.
constexpr LeechStyle_t kSpinStyle = LeechStyle_t(0);

} // namespace

SpinLeech::SpinLeech() : LeechCurve(kSpinStyle) {}

SpinLeech::SpinLeech(Point3i* pts, int n) : LeechCurve(kSpinStyle)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    SpinLeech::ReBuild();
}

SpinLeech::~SpinLeech() = default;

void SpinLeech::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    edgespans::SpinEndAngles(points, numPoints, startTangent, endTangent);
    build_spans();
    if (m_asym && edgespans::SpinEndAnglesFromSegments(points, numPoints, curves, startTangent, endTangent))
        build_spans();
}

void SpinLeech::build_spans()
{
    edgespans::SpinTangents(points, numPoints, startTangent, endTangent, tangents);
    edgespans::BuildSpinSpans(points, numPoints, tangents, intermediates, numIntermediates, curves);
}
