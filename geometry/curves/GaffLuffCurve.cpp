// The gaff luff: two chains meeting at the throat, and the points along them.
#include "geometry/curves/GaffLuffCurve.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/detail/ChainSegments.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/GeomUtil.h"

#include <memory>

// Splits the luff at a chosen point and smooths each side as its own chain, which leaves the
// corner where they meet. Until SetSplitPoint matches a point past the first, rebuilding and
// walking from the throat both return early. One part builder serves the stored segments and the
// sampled walks, so both are built from the same points and intermediates.
GaffLuffCurve::GaffLuffCurve() = default;

GaffLuffCurve::GaffLuffCurve(Point3i* pts, int n)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    GaffLuffCurve::ReBuild();
}

GaffLuffCurve::~GaffLuffCurve() = default;

int GaffLuffCurve::SetSplitPoint(Point3i p)
{
    for (int i = 0; i < numPoints; ++i)
        if (points[i] == p)
            throatIndex = i;
    ReBuild();
    return throatIndex;
}

int GaffLuffCurve::intermediates_below_throat() const
{
    // The count doubles as a split index in build_part, so intermediates below the throat must be
    // stored first; one level with it goes to the upper part.
    int m = 0;
    for (int i = 0; i < numIntermediates; ++i)
        if (intermediates[i].z < points[throatIndex].z)
            ++m;
    return m;
}

void GaffLuffCurve::build_part(BezierChain& chain, bool lower) const
{
    const int m = intermediates_below_throat();
    const int first = lower ? 0 : throatIndex;
    const int last = lower ? throatIndex : numPoints - 1;
    // Both parts include the throat: with 5 points and throat 2, the lower takes 0 to 2 and the
    // upper 2 to 4.
    for (int i = first; i <= last; ++i)
        chain.PushPoint(points[i]);
    if (lower)
        chain.SetIntermediates(intermediates, m);
    else
        chain.SetIntermediates(intermediates ? intermediates + m : nullptr, numIntermediates - m);
    chain.ReBuild();
}

void GaffLuffCurve::ReBuild()
{
    if (throatIndex <= 0 || throatIndex >= numPoints)
        return;
    chainsegments::Clear(curves);
    BezierChain lower;
    build_part(lower, true);
    BezierChain upper;
    build_part(upper, false);
    // Copies, because both chains are locals that end with this call.
    chainsegments::AppendCopies(lower.GetCurve(), curves);
    chainsegments::AppendCopies(upper.GetCurve(), curves);
}

Point3i* GaffLuffCurve::GetPointsFromThroat(int direction, double length, int& n)
{
    if (throatIndex < 1 || throatIndex >= numPoints)
        return nullptr;
    BezierChain chain;
    build_part(chain, direction < 0);
    int nCurves = 0;
    int perCurve = 0;
    std::unique_ptr<Point3i[]> samples(chain.Evaluate(&nCurves, &perCurve, chainsegments::kDrawStep));
    const int count = nCurves * perCurve;
    if (length <= 0.0) {
        n = count;
        return samples.release();
    }
    return direction < 0 ? GeomUtil::GetPointsFromPolyLineReverse(samples.get(), count, length, n)
                         : GeomUtil::GetPointsFromPolyLine(samples.get(), count, length, n);
}
