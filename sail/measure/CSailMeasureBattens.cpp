// How far each batten's leech end lies from the head, measured over the sail as class
// rules place battens.
#include "sail/measure/CSailMeasure.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"

void CSailMeasure::build_batten_end_distances()
{
    // The luff is searched at this many stations between the batten's and the head's
    // heights for the line from the head moved forward by the luff rope.
    constexpr int kLuffStations = 20;
    m_battenEndDistances.clear();
    CBasicSail& sail = *m_sail;
    const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
    const int R = sail.GetLuffRope();
    for (CSailBatten* batten : sail.GetBattenList()) {
        CSailSection* section = batten->GetSection();
        if (section == nullptr) {
            // A batten without a section has no leech end to measure to.
            m_battenEndDistances.push_back(0.0);
            continue;
        }
        // The section's built geometry is brought up to date by the query.
        const Point3i E = section->GetLeechPos();
        Point3i P = H;
        double extra = 0.0;
        if (R > 0) {
            const Point3i A(H.x - R, H.y, H.z);
            std::vector<Point3i> luff = GetLuffPoints(E.z, H.z, kLuffStations);
            Point3i I;
            if (GeomUtil::PolylinePlaneIntersect(luff.data(), static_cast<int>(luff.size()), Point2d(A.x, A.z),
                                                 Point2d(E.x, E.z), I)) {
                P = I;
                extra = (Point3d(A) - Point3d(I)).norm();
            }
        }
        int n = 0;
        m_battenEndDistances.push_back(sail.GetSurface(0.0).ComputeGeoDistance(P, E, n) + extra);
    }
    m_battenEndDistancesValid = true;
}

double CSailMeasure::GetBattenEndDistance(int index)
{
    if (!m_battenEndDistancesValid)
        build_batten_end_distances();
    if (index < 0 || index >= static_cast<int>(m_battenEndDistances.size()))
        return 0.0;
    return m_battenEndDistances[index];
}
