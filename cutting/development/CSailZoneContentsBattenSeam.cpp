// A seam that runs along a batten takes the batten leech seam width: the whole seam for
// a full batten, a tapered stretch from the leech for a partial one.
#include "cutting/development/CSailZoneContents.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <vector>

namespace {

// A batten closer than this (50 mm) to a seam at both ends lies along it, unless the
// batten seam is wider still.
constexpr int kBattenReach = 5000;
// A partial batten's taper runs out over this (200 mm).
constexpr int kTaperTransition = 20000;
// The closest-point search's reach past a segment's ends.
constexpr double kFootTolerance = 0.001;

// Whether p has a closest point on the polyline within limit.
bool Within(Point3i* line, int n, Point3i p, double limit)
{
    Point3i foot;
    return GeomUtil::FindClosestPointOnPolyLine(line, n, p, foot, false, kFootTolerance) && (foot - p).norm() <= limit;
}

// The batten (from the leech inwards) lies along the seam: each end of the batten is
// near the seam, or the seam's end on that side is near the batten.
bool AlongSeam(std::vector<Point3i>& batten, Point3i* seam, int n, double limit)
{
    if (batten.size() < 2 || seam == nullptr || n < 2)
        return false;
    Point3i* b = batten.data();
    const int nb = static_cast<int>(batten.size());
    const bool inner = Within(seam, n, batten.back(), limit) || Within(b, nb, seam[0], limit);
    const bool outer = Within(seam, n, batten.front(), limit) || Within(b, nb, seam[n - 1], limit);
    return inner && outer;
}

} // namespace

void CSailZoneContents::CheckForBattenSeam(CPanelSeamData& record, Point3i* upper, int nUpper, Point3i* lower,
                                           int nLower)
{
    if (m_sail == nullptr)
        return;
    const double limit = std::max(m_battenLeechSeamWidth, kBattenReach);
    bool upperDone = false;
    bool lowerDone = false;
    for (CSailBatten* batten : m_sail->GetBattenList()) {
        if (upperDone && lowerDone)
            break;
        int n = 0;
        std::vector<Point3i> points = newarray::Take(batten->GetPoints3d(n, -1.0, false), n);
        const auto apply = [&](int& seam, CPanelSeamTaper& taper) {
            if (batten->IsFullBatten()) {
                seam = m_battenLeechSeamWidth;
            } else {
                taper.width = m_battenLeechSeamWidth;
                taper.endOffset = batten->GetLength();
                taper.transitionLength = kTaperTransition;
            }
        };
        if (!upperDone && AlongSeam(points, upper, nUpper, limit)) {
            apply(record.crossSeamTop, record.topTaper);
            upperDone = true;
        }
        if (!lowerDone && AlongSeam(points, lower, nLower, limit)) {
            apply(record.crossSeamBottom, record.bottomTaper);
            lowerDone = true;
        }
    }
}
