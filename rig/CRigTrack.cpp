// Sail tracks: construction, archive form, the two height forms and the end points.
#include "rig/CRigTrack.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CRigData.h"

#include <algorithm>
#include <cmath>

using modelunits::truncate;

IMPLEMENT_SERIAL(CRigTrack, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// The forestay's upper end less the straight-line reach of a point `distance` from it:
// the height at which a point that far from the upper end, at the given horizontal run,
// lies. A run longer than the distance cannot be reached; its root is taken as 0 so the
// point sits at the upper end's height, never at a height made from a NaN.
int BelowUpperEnd(int upperZ, double distance, double run2)
{
    const double radicand = std::max(0.0, distance * distance - run2);
    return upperZ - truncate(std::sqrt(radicand));
}

// The squared horizontal run from the forestay's upper end to a track point: e is the
// upper end's fore-and-aft distance from the lower end.
double RunSquared(double e, int dist, int offset)
{
    const double across = offset;
    const double along = e - dist;
    return across * across + along * along;
}

} // namespace

CRigTrack::CRigTrack(int fwdDist, int fwdHeight, int fwdOffset, int aftDist, int aftHeight, int aftOffset)
    : m_fwdDist(fwdDist), m_fwdHeight(fwdHeight), m_fwdOffset(fwdOffset), m_aftDist(aftDist), m_aftHeight(aftHeight),
      m_aftOffset(aftOffset)
{
}

void CRigTrack::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigTrack));
    if (ar.IsStoring()) {
        ar << m_fwdDist << m_fwdHeight << m_fwdOffset << m_aftDist << m_aftHeight << m_aftOffset;
        ar << m_heightsTopDown << m_curveDepth << m_curveAngle << m_curvePos;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_fwdDist >> m_fwdHeight >> m_fwdOffset >> m_aftDist >> m_aftHeight >> m_aftOffset;
    if (schema >= 2)
        ar >> m_heightsTopDown;
    if (schema >= 3)
        ar >> m_curveDepth >> m_curveAngle >> m_curvePos;
}

int CRigTrack::GetFwdHeight(CRigData* rig)
{
    return m_heightsTopDown ? m_fwdHeight : WaterToTop(rig, m_fwdHeight, m_fwdDist, m_fwdOffset);
}

int CRigTrack::GetFwdHeightWater(CRigData* rig)
{
    return m_heightsTopDown ? TopToWater(rig, m_fwdHeight, m_fwdDist, m_fwdOffset) : m_fwdHeight;
}

int CRigTrack::GetAftHeight(CRigData* rig)
{
    return m_heightsTopDown ? m_aftHeight : WaterToTop(rig, m_aftHeight, m_aftDist, m_aftOffset);
}

int CRigTrack::GetAftHeightWater(CRigData* rig)
{
    return m_heightsTopDown ? TopToWater(rig, m_aftHeight, m_aftDist, m_aftOffset) : m_aftHeight;
}

int CRigTrack::WaterToTop(CRigData* rig, int height, int dist, int offset)
{
    const int topHeight = rig->GetForestayHeight(0) - rig->GetForestayDeflector();
    Point3i top = rig->GetMastPositionAt(0, topHeight, false, rig->GetActiveMast());
    top.z += rig->GetMastBase(0);
    // Distances run aft from the deck fitting, which lies the forestay base ahead of the
    // mast's forward face at its foot; the top point is on the aft face at its height.
    const double x = static_cast<double>(top.x) + rig->GetForestayBase(0) + rig->GetMastSectionLongAt(0, 0) -
                     rig->GetMastSectionLongAt(0, topHeight);
    const double dz = static_cast<double>(top.z) - height;
    const double dy = static_cast<double>(top.y) - offset;
    const double dx = x - dist;
    return truncate(std::sqrt(dz * dz + dy * dy + dx * dx));
}

int CRigTrack::TopToWater(CRigData* rig, int distance, int dist, int offset)
{
    Point3i lower(0, 0, 0);
    Point3i upper(0, 0, 0);
    rig->GetForestayEndPoints(0, lower, upper);
    return BelowUpperEnd(upper.z, distance, RunSquared(static_cast<double>(upper.x) - lower.x, dist, offset));
}

void CRigTrack::GetEndPoints(CRigData* rig, Point3i& fwd, Point3i& aft)
{
    // The rig places the forestay's deck fitting at x = -(mast size + forestay base).
    const int deckFitting = rig->GetMastDimLong() + rig->GetForestayBase(0);
    fwd = Point3i(m_fwdDist - deckFitting, m_fwdOffset, m_fwdHeight);
    aft = Point3i(m_aftDist - deckFitting, m_aftOffset, m_aftHeight);
    if (!m_heightsTopDown)
        return;
    Point3i lower(0, 0, 0);
    Point3i upper(0, 0, 0);
    rig->GetForestayEndPoints(0, lower, upper);
    const double e = static_cast<double>(upper.x) - lower.x;
    fwd.z = BelowUpperEnd(upper.z, m_fwdHeight, RunSquared(e, m_fwdDist, m_fwdOffset));
    aft.z = BelowUpperEnd(upper.z, m_aftHeight, RunSquared(e, m_aftDist, m_aftOffset));
}
