/*
 * Brings the two 3D edges of a panel to the same number of points by padding the shorter one.
 * add_edge1points and add_edge2points do nothing unless their own edge is the shorter. Each either
 * lays a stretch again with the exact count needed or inserts midpoints, pass after pass. The
 * counters such as nLeft and nBottom mark where one run ends and the next begins, so they must
 * grow with the points.
 */
#include "cutting/panels/UVPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Run = std::vector<Point3i>;

// Without a surface the point stays on the straight line between a and b.
Point3i Midpoint(const Point3i& a, const Point3i& b, SailSurface* surface)
{
    Point3i m = GeomUtil::PointOnVector(a, b, 0.5);
    if (surface != nullptr)
        surface->GetOffset(m);
    return m;
}

// The points resampled to count along a spline through them; empty when the count
// does not come out.
Run Interpolated(const Run& points, int count, double power)
{
    if (points.size() < 2 || count < 2)
        return {};
    int m = count;
    std::unique_ptr<Point3i[]> laid(
        GeomUtil::Interpolate(const_cast<Point3i*>(points.data()), static_cast<int>(points.size()), m, power));
    // A different count is refused because the callers add this length to their run counters.
    if (!laid || m != count)
        return {};
    return Run(laid.get(), laid.get() + m);
}

// count points along the geodesic from a to b; empty without a surface or when the
// engine gives another count.
Run Geodesic(SailSurface* surface, Point3i a, Point3i b, int count)
{
    if (surface == nullptr || count < 2)
        return {};
    int m = count;
    std::unique_ptr<Point3i[]> line(surface->ComputeGeodesic(a, b, m, 1.0));
    if (!line || m != count)
        return {};
    return Run(line.get(), line.get() + m);
}

} // namespace

// Loops until edge1 is as long as edge2, or returns early when a stretch cannot be laid or no
// midpoint fits.
void UVPanel2d::add_edge1points()
{
    while (edge1.size() < edge2.size()) {
        const int n1 = static_cast<int>(edge1.size());
        const int n2 = static_cast<int>(edge2.size());
        if ((n1 == nLeft && nLeftExtra == 0 && !luff) || topAsLuff) {
            // The left run is laid again with the missing points, behind its luff piece.
            const int k = nLuffExtra > 0 ? nLuffExtra - 1 : 0;
            if (k >= n1 - 1)
                return;
            // Keeps the first k points and lays the rest as n2 - k. With n1 = 6, n2 = 9 and
            // nLuffExtra = 3, k is 2, and the last 4 points become 7, giving 2 + 7 = 9.
            Run laid = Interpolated(Run(edge1.begin() + k, edge1.end()), n2 - k, 1.0);
            if (laid.empty())
                return;
            Run run(edge1.begin(), edge1.begin() + k);
            run.insert(run.end(), laid.begin(), laid.end());
            edge1 = std::move(run);
            nLeft = static_cast<int>(edge1.size());
            continue;
        }
        // Midpoints: spread back from the run's end, or every other one from the start
        // of a head panel's left edge.
        const bool fromStart = head;
        // Spreads the inserts over the run: n1 = 10 and n2 = 13 give step 3 and inserts at 9, 6
        // and 3. Going backwards leaves the lower indices valid.
        const int step = std::max(1, n1 / (n2 - n1));
        int c = fromStart ? 1 : n1 - 1;
        while (static_cast<int>(edge1.size()) < n2 && (fromStart ? c < nLeft : c > 0)) {
            edge1.insert(edge1.begin() + c,
                         Midpoint(edge1[static_cast<size_t>(c - 1)], edge1[static_cast<size_t>(c)], surface));
            if (c < nLeft)
                ++nLeft;
            // nLeft has already grown here, hence the 2. With nLeft 8 and nLeftExtra 3 the extra
            // piece covers indices 4 to 7: an insert at 5 gives 9 - 3 - 2 = 4 < 5 and counts, one
            // at 4 does not.
            if (nLeftExtra > 0 && nLeft - nLeftExtra - 2 < c && c < nLeft)
                ++nLeftExtra;
            c = fromStart ? c + 2 : c - step;
        }
        // A pass without an insert would repeat forever.
        if (static_cast<int>(edge1.size()) == n1)
            return;
    }
}

// Handles the runs of edge2 in a fixed order of preference: bottom extras, a bi-split bottom,
// midpoints, then a free right edge.
void UVPanel2d::add_edge2points()
{
    while (edge2.size() < edge1.size()) {
        const int n1 = static_cast<int>(edge1.size());
        const int n2 = static_cast<int>(edge2.size());
        if (nBottomExtra != 0) {
            // The bottom extras are laid again along the geodesic between their ends.
            const int first = nBottom - 1;
            const int last = nBottom + nBottomExtra - 2;
            if (first < 0 || last >= n2 || last <= first)
                return;
            // The extras include the last bottom point. With n1 = 12, n2 = 9, nBottom = 3 and
            // nBottomExtra = 4, indices 2 to 5 are replaced by m = 7 points: 2 + 7 + 3 = 12.
            const int m = n1 - n2 + nBottomExtra;
            Run laid = Geodesic(surface, edge2[static_cast<size_t>(first)], edge2[static_cast<size_t>(last)], m);
            if (laid.empty())
                return;
            Run run(edge2.begin(), edge2.begin() + first);
            run.insert(run.end(), laid.begin(), laid.end());
            run.insert(run.end(), edge2.begin() + last + 1, edge2.end());
            edge2 = std::move(run);
            nBottomExtra = m;
            continue;
        }
        if (nBottom != 0 || nRightExtra != 0 || nRightTop != 0) {
            if (nRightTop == 0 && nRightExtra == 0 && biSplit) {
                if (nBottom < 2 || nBottom > n2)
                    return;
                // The whole shortfall goes into the bottom run; the points behind it stay as they
                // are.
                const int v = nBottom + n1 - n2;
                Run laid = Interpolated(Run(edge2.begin(), edge2.begin() + nBottom), v, 0.9);
                if (laid.empty())
                    return;
                laid.insert(laid.end(), edge2.begin() + nBottom, edge2.end());
                edge2 = std::move(laid);
                nBottom = v;
                continue;
            }
            // The limit of 2 leaves the first three points without inserts between them.
            if (!InsertRightMidpoints(2))
                return;
            continue;
        }
        if (!leech) {
            // A free right edge follows the geodesic from behind its leech piece.
            const int k = nLeechExtra > 0 ? nLeechExtra - 1 : 0;
            if (k >= n2 - 1)
                return;
            Run g = Geodesic(surface, edge2[static_cast<size_t>(k)], edge2.back(), n1 - k);
            if (g.empty())
                return;
            if (g.front() != edge2.front() && static_cast<int>(g.size()) > k &&
                (g[static_cast<size_t>(k)] - edge2.back()).norm() < 5.0)
                std::reverse(g.begin(), g.end());
            Run run(edge2.begin(), edge2.begin() + k);
            run.insert(run.end(), g.begin(), g.end());
            edge2 = std::move(run);
            continue;
        }
        if (!InsertRightMidpoints(0))
            return;
    }
}

// Needs edge1 longer than edge2, or the step would divide by zero; the callers' loops see to that.
// Returns false when nothing was inserted, which ends those loops.
bool UVPanel2d::InsertRightMidpoints(int lowest)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const int step = std::max(1, n2 / (n1 - n2));
    for (int h = n2 - 1; h > lowest && edge2.size() < edge1.size(); h -= step) {
        edge2.insert(edge2.begin() + h,
                     Midpoint(edge2[static_cast<size_t>(h - 1)], edge2[static_cast<size_t>(h)], surface));
        const int count = static_cast<int>(edge2.size());
        if (h < nBottom)
            ++nBottom;
        // count includes the new point. With 10 points and nRightExtra 3, the extra piece starts
        // at index 6: an insert at 7 gives 11 - 3 - 2 = 6 < 7 and counts, one at 6 does not.
        // nRightTop follows the same rule.
        if (nRightTop > 0 && count - nRightTop - 2 < h)
            ++nRightTop;
        if (nRightExtra > 0 && count - nRightExtra - 2 < h)
            ++nRightExtra;
    }
    return static_cast<int>(edge2.size()) > n2;
}
