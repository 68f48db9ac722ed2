// The spinnaker luff: its end tangents, softened end segments and height query.
#include "geometry/curves/SpinLuff.h"

SpinLuff::SpinLuff() = default;

SpinLuff::SpinLuff(Point3i* pts, int n) : LuffCurve()
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    SpinLuff::ReBuild();
}

SpinLuff::SpinLuff(const SpinLuff& other) : LuffCurve() { edgespans::CopyEdge(*this, other); }

SpinLuff& SpinLuff::operator=(const SpinLuff& other)
{
    edgespans::CopyEdge(*this, other);
    return *this;
}

SpinLuff::~SpinLuff() = default;

Point3i* SpinLuff::GetPointsFromThroat(int, double, int& n)
{
    n = 0;
    return nullptr;
}

void SpinLuff::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    edgespans::SpinEndAngles(points, numPoints, startTangent, endTangent);
    edgespans::SpinTangents(points, numPoints, startTangent, endTangent, tangents);
    edgespans::BuildSpinSpans(points, numPoints, tangents, intermediates, numIntermediates, curves);
}

// Each segment answers for its own heights. Walking the segments with the luff
// points' heights instead would hand a height above a batten split to the piece below
// it, whose end point is then returned for the wrong height.
Point3i SpinLuff::GetPointAtZ(double z) { return LuffCurve::GetPointAtZ(z); }
