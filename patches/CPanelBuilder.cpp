// The head line of a sail's top design section and the point-list reversal.
#include "patches/CPanelBuilder.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

// Samples the head section's two Bezier curves into one polyline, forward curve first and then
// aft, while the reversals hand their work to GeomUtil.
Point3i* CPanelBuilder::GetHeadPoints(int count, CBasicSail* sail)
{
    if (count < 1 || sail == nullptr || sail->GetNumSections() < 1)
        return nullptr;
    CSailSection& head = sail->GetHeadSection();
    BezierCurve* forward = head.GetBezierCurve(0);
    BezierCurve* aft = head.GetBezierCurve(1);
    if (forward == nullptr || aft == nullptr)
        return nullptr;
    auto* points = new Point3i[static_cast<size_t>(count)];
    // Here count / 2 is 0, so the step further down would divide by zero.
    if (count == 1) {
        points[0] = forward->Evaluate(0.0);
        return points;
    }
    // The general path would give the forward curve's two ends here and miss the aft end.
    if (count == 2) {
        points[0] = forward->Evaluate(0.0);
        points[1] = aft->Evaluate(1.0);
        return points;
    }
    const int half = count / 2;
    const double step = 1.0 / half;
    int k = 0;
    for (int i = 0; i <= half; ++i)
        points[k++] = forward->Evaluate(i * step);
    // Starts at 1 because the forward curve has already given the shared middle point. Count 5 has
    // step 0.5: forward at 0, 0.5 and 1, then aft at 0.5 and 1.
    for (int i = 1; k < count; ++i)
        points[k++] = aft->Evaluate(i * step);
    return points;
}

void CPanelBuilder::reverse(Point3i* points, int count) { GeomUtil::Reverse(points, count); }

void CPanelBuilder::reverse(Point2d* points, int count) { GeomUtil::Reverse(points, count); }
