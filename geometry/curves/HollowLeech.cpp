// The hollow leech: arcs of given depth over the leech chords, split at the sections,
// with the depth smoothed through the points and the sections.
#include "geometry/curves/HollowLeech.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/detail/ChainSegments.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/detail/EdgeSpans.h"
#include "geometry/ModelRounding.h"

#include <vector>

HollowLeech::HollowLeech() : LeechCurve(LeechStyle_t(2)) {}

HollowLeech::HollowLeech(Point3i* pts, int n, double* hollowValues)
    : LeechCurve(LeechStyle_t(2)), hollowValues(hollowValues)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    HollowLeech::ReBuild();
}

HollowLeech::~HollowLeech() { chainsegments::Clear(sectionlessCurves); }

void HollowLeech::ReBuild()
{
    build_bezier();
    build_sectionless_bezier();
}

std::list<BezierCurve*>* HollowLeech::GetSectionlessCurve() { return &sectionlessCurves; }

std::list<BezierCurve*>* HollowLeech::GetCutSectionlessCurve(Point3i a, Point3i b)
{
    return GetCutCurve(a, b, &sectionlessCurves);
}

int HollowLeech::GetSegmentWidth(int i)
{
    if (i < 0 || i >= numPoints - 1)
        return 0;
    return modelunits::roundHalfUp(chaintangents::ChordLength(Point3d(points[i]), Point3d(points[i + 1])));
}

void HollowLeech::build_bezier() { build_segments(curves, true); }

void HollowLeech::build_sectionless_bezier() { build_segments(sectionlessCurves, false); }

void HollowLeech::build_segments(std::list<BezierCurve*>& list, bool split)
{
    chainsegments::Clear(list);
    if (numPoints < 2)
        return;
    calc_tangent_matrix();
    const std::vector<Point3d> dpts(points, points + numPoints);
    int index = 0;
    for (int k = 0; k + 1 < numPoints; ++k) {
        // The leech counts a hollow bending toward smaller x as positive, the shared
        // span the opposite way.
        const double w = hollowValues != nullptr ? hollowValues[k] : 0.0;
        BezierCurve* segment = edgespans::HollowSpan(points, dpts, tangents, k, -w);
        if (split)
            chainsegments::AppendSplit(segment, points[k].z, points[k + 1].z, intermediates, numIntermediates, index,
                                       list);
        else
            list.push_back(segment);
    }
    smooth_depth(list);
}

void HollowLeech::smooth_depth(std::list<BezierCurve*>& list)
{
    // The points with the section heights between them, each section taken once, in
    // stored order, before the first point it lies below.
    std::vector<Point3i> path;
    std::vector<bool> used(static_cast<size_t>(numIntermediates), false);
    path.push_back(points[0]);
    for (int k = 1; k < numPoints; ++k) {
        for (int i = 0; i < numIntermediates; ++i) {
            if (!used[i] && intermediates[i].z < points[k].z) {
                path.push_back(intermediates[i]);
                used[i] = true;
            }
        }
        path.push_back(points[k]);
    }
    BezierChain depth(path.data(), static_cast<int>(path.size()));
    if (depth.GetCurve().size() != list.size())
        return;
    auto source = depth.GetCurve().begin();
    for (BezierCurve* segment : list) {
        for (int i = 0; i < 4; ++i) {
            Point3i cp = segment->GetControlPoint(i);
            cp.y = (*source)->GetControlPoint(i).y;
            // Setting the point refreshes the segment's double copy.
            segment->SetControlPoint(i, cp);
        }
        ++source;
    }
}
