// The draft stripe's record, its ends on the sail and its line over the surface.
#include "sail/details/CSailDraftStrip.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

// Stores a stripe as two percentages and turns them into points on whatever sail the caller
// passes, so neither a sail nor a point is kept. The percentages are divided by 100 where the sail
// takes a fraction and handed over unchanged for the cross cut. The surface line runs between the
// same two end points the views draw.
IMPLEMENT_SERIAL(CSailDraftStrip, CObject, VERSIONABLE_SCHEMA | 2)

void CSailDraftStrip::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailDraftStrip));
    if (ar.IsStoring()) {
        ar << m_luffPos << m_leechPos;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    double luff = 0.0;
    ar >> luff;
    double leech = luff;
    if (schema >= 2)
        ar >> leech;
    // Both values are read into locals first, so a read that throws leaves the stripe as it was.
    m_luffPos = luff;
    m_leechPos = leech;
}

Point3i CSailDraftStrip::GetLuffPoint(CBasicSail* sail) const
{
    return sail->GetLuffSurface(m_luffPos / 100.0, m_leechPos / 100.0);
}

Point3i CSailDraftStrip::GetLeechPoint(CBasicSail* sail) const
{
    return sail->GetLeechAt(m_leechPos / 100.0, 0);
}

int CSailDraftStrip::GetLuffPosAbs(CBasicSail* sail) const
{
    // Measures to the luff point of the luff position alone, while GetLuffPoint also depends on
    // the leech position.
    const Point3d d = Point3d(sail->GetLuffAt(m_luffPos / 100.0, 0)) - Point3d(sail->GetOrigin(MAST_MAX_BEND));
    return modelunits::roundHalfUp(d.norm());
}

int CSailDraftStrip::GetLeechPosAbs(CBasicSail* sail) const
{
    const Point3d d = Point3d(GetLeechPoint(sail)) - Point3d(sail->GetClew());
    return modelunits::roundHalfUp(d.norm());
}

Point3i* CSailDraftStrip::GetPoints3d(int& n, CBasicSail* sail) const
{
    return sail->GetCrossCutGeodesicPoints(m_luffPos, m_leechPos, n);
}

Point3i* CSailDraftStrip::Geodesic(CBasicSail* sail, double surfaceKey, int& n) const
{
    const Point3i from = GetLuffPoint(sail);
    const Point3i to = GetLeechPoint(sail);
    n = 0;
    return sail->GetSurface(surfaceKey).ComputeGeodesic(from, to, n, 1.0);
}
