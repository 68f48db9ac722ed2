// A radial or vertical panel's seam tapers placed on the whole seam they belong to: a
// panel's stretch of the zone's top or bottom edge becomes its stretch of the parent's
// edge, so a taper that runs out along the leech seam is cut where it lies on the sail.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailZone.h"

namespace {

// The fraction t of the panel's edge on the whole seam, which the zone's edge covers
// from g to f.
double OnWholeSeam(double t, double g, double f) { return (1.0 - t) * g + t * f; }

} // namespace

void CSailZoneContents::ApplyRadialSeamDataLeechSeam(CPanelSeamData& record, Point2d p1, Point2d p2, Point2d p3,
                                                     Point2d p4)
{
    CSailZone* zone = m_parentZone;
    if (zone == nullptr)
        return;
    // A zone cut out of a sub-zone lies along its parent's edges: the batten seams are
    // looked for on the parent's whole top and bottom.
    CSailZone* edges = zone;
    CSailZone* parent = zone->GetParent();
    if (parent != nullptr && !parent->IsRoot()) {
        parent->UpdateBoundary();
        edges = parent;
    }
    if (GetBattenLeechSeamWidth() > 0) {
        int nTop = 0, nBottom = 0;
        Point3i* top = edges->GetTopEdge(nTop);
        Point3i* bottom = edges->GetBottomEdge(nBottom);
        CheckForBattenSeam(record, top, nTop, bottom, nBottom);
    }
    const bool across = IsLuff() && IsLeech();
    if (record.topTaper.HasTaper()) {
        const double g = across ? 0.0 : zone->GetBottomCut().GetTop();
        const double f = across ? 1.0 : zone->GetTopCut().GetTop();
        // A panel that starts on the top edge and whose other seam does not reach it
        // runs to the top edge's far end.
        const double end = p1.x > 0.0 && p3.x == 0.0 ? 1.0 : p3.x;
        record.topTaper.start = OnWholeSeam(p1.x, g, f);
        record.topTaper.end = OnWholeSeam(end, g, f);
    }
    if (record.bottomTaper.HasTaper()) {
        const double g = across ? 0.0 : zone->GetBottomCut().GetBottom();
        const double f = across ? 1.0 : zone->GetTopCut().GetBottom();
        record.bottomTaper.start = OnWholeSeam(p2.x, g, f);
        record.bottomTaper.end = OnWholeSeam(p4.x, g, f);
    }
}
