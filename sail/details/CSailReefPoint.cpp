// The reef's record, read back to its first schema, and the ends of its line on the
// sail.
#include "sail/details/CSailReefPoint.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CReefPatchPanel.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <memory>

// Writes and reads a reef's record and finds where its line meets the sail's edges. The luff end
// follows from the luff position and an offset. The leech end is the hit of a plane through that
// luff end on the leech polyline, the plane's tilt coming from the leech position or from a set
// angle.
IMPLEMENT_SERIAL(CSailReefPoint, CObject, VERSIONABLE_SCHEMA | 8)

CSailReefPoint::CSailReefPoint() : m_patches(std::make_unique<CReefPatchPanel>()) {}

CSailReefPoint::CSailReefPoint(double luffPos, double leechPos, int numEyelets, int offset, int curveDepth)
    : m_luffPos(luffPos),
      m_leechPos(leechPos),
      m_numEyelets(numEyelets),
      m_offset(offset),
      m_curveDepth(curveDepth),
      m_patches(std::make_unique<CReefPatchPanel>())
{
}

CSailReefPoint::~CSailReefPoint() = default;

void CSailReefPoint::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailReefPoint));
    if (ar.IsStoring()) {
        ar << m_luffPos << m_leechPos << m_numEyelets << m_firstOffset << m_lastOffset << m_offset << m_curveDepth
           << m_reefNum << m_angleSet << m_angle << m_footPos;
        m_patches->Serialize(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Fields newer than the record's schema keep the values the object already holds: a schema 3
    // record leaves the reef number, angle and foot position alone.
    ar >> m_luffPos >> m_leechPos >> m_numEyelets;
    if (schema >= 5)
        ar >> m_firstOffset >> m_lastOffset;
    if (schema >= 2)
        ar >> m_offset;
    if (schema >= 3)
        ar >> m_curveDepth;
    if (schema >= 4)
        ar >> m_reefNum;
    if (schema >= 6)
        ar >> m_angleSet >> m_angle;
    if (schema >= 7)
        ar >> m_footPos;
    if (schema >= 8)
        m_patches->Serialize(ar);
    m_dirty = true;
}

Point3i CSailReefPoint::GetLuffPoint(CBasicSail* sail, int offset)
{
    if (sail == nullptr)
        return Point3i();
    // Only the height of this point is used; the luff surface supplies the returned point.
    const Point3i p = sail->GetLuffAt(m_luffPos / 100, offset);
    return sail->GetLuffSurfaceZ(p.z, true);
}

Point3i CSailReefPoint::GetLeechPoint3i(CBasicSail* sail, int offset)
{
    // The sail is used unchecked here, so a null one must be stopped by the caller.
    Point3i result = sail->GetClew();
    const Point3i P = GetLuffPoint(sail, offset);
    Point3i n;
    if (!m_angleSet) {
        // The plane holds the depth axis and the line from the unraised luff end to
        // the leech point at the leech position.
        const Point3i A = GetLuffPoint(sail, 0);
        const Point3i E = sail->GetLeechAt(m_leechPos / 100, 0);
        // For E - A = (dx, dy, dz) this is (-dz, 0, dx), so a raised line stays parallel to the
        // unraised one in side view.
        n = (E - A).cross_prod(Point3i(0, 1, 0));
    } else {
        const Point3i d = sail->GetClew() - sail->GetOrigin(MAST_MAX_BEND);
        const Point3i m(Point3d(-d.z, 0.0, d.x));
        // Turns the foot line's normal about the depth axis: a foot of (1000, 0, 0) at 0.1 radians
        // gives about (-99.8, 0, 995) before truncation, the normal of a line rising along x.
        n = Point3i(modelunits::truncate(m.x * std::cos(m_angle) - m.z * std::sin(m_angle)), m.y,
                    modelunits::truncate(m.x * std::sin(m_angle) + m.z * std::cos(m_angle)));
    }
    int count = 0;
    std::unique_ptr<Point3i[]> leech(sail->GetLeechPoints(count));
    Point3i hit;
    if (leech && count > 0 && GeomUtil::PolylinePlaneIntersect(leech.get(), count, P, Point3d(n), hit))
        result = hit;
    return result;
}

Point3i CSailReefPoint::GetLeechPoint(CBasicSail* sail, int offset)
{
    return sail != nullptr ? GetLeechPoint3i(sail, offset) : Point3i();
}
