// Sail tracks: construction and archive form.
#include "rig/CRigTrack.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRigTrack, CObject, VERSIONABLE_SCHEMA | 3)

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
