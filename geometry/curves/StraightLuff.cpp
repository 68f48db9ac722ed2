// The straight luff: each span its chord in side view, split at the batten heights.
#include "geometry/curves/StraightLuff.h"

StraightLuff::StraightLuff(Point3i* pts, int n) : LuffCurve(pts, n) {}

StraightLuff::StraightLuff(const StraightLuff& other) : LuffCurve() { edgespans::CopyEdge(*this, other); }

StraightLuff& StraightLuff::operator=(const StraightLuff& other)
{
    edgespans::CopyEdge(*this, other);
    return *this;
}

StraightLuff::~StraightLuff() = default;

void StraightLuff::ReBuild()
{
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    calc_end_tangents();
    calc_inter_tangents();
    edgespans::BuildProfiledSpans(points, numPoints, tangents, intermediates, numIntermediates, curves,
                                  edgespans::StraightSpan);
}
