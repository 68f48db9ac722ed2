// The lens foot patch's defaults and record.
#include "patches/CLensFootPatch.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CLensFootPatch, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Both edges start as a flat arch 0.05 m high over the chord.
CEditableCurve DefaultEdge()
{
    Point2d pts[4] = {Point2d(0.0, 0.0), Point2d(0.33, 5000.0), Point2d(0.66, 5000.0), Point2d(1.0, 0.0)};
    return CEditableCurve(pts, 4);
}

} // namespace

CLensFootPatch::CLensFootPatch(CBasicSail* sail) : m_sail(sail), m_topCurve(DefaultEdge()), m_bottomCurve(DefaultEdge()) {}

void CLensFootPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CLensFootPatch));
    if (ar.IsStoring()) {
        ar << m_tackHeight << m_clewHeight << m_active << m_material << m_seamWidth;
    } else {
        const UINT schema = ar.GetObjectSchema();
        ar >> m_tackHeight >> m_clewHeight >> m_active >> m_material;
        if (schema >= 2)
            ar >> m_seamWidth;
    }
    m_topCurve.Serialize(ar);
    m_bottomCurve.Serialize(ar);
}
