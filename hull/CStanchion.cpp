// One stanchion: its wire heights, archive and OpenGL post.
#include "hull/CStanchion.h"

#include "geometry/Point3d.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"
#include "render/UiUtils.h"

#include <GL/gl.h>

// Stores, copies and draws a guard-rail post whose position is kept relative to the hull, not as a
// finished 3D point. DrawGL asks the hull passed in for the deck point at each call, so the post
// follows a changed deck without being updated itself. Index checks in the wire accessors let
// callers probe past the last wire.
IMPLEMENT_SERIAL(CStanchion, CObject, VERSIONABLE_SCHEMA | 1)

CStanchion::CStanchion(const CStanchion& o)
    : CObject(), m_positionX(o.m_positionX), m_positionY(o.m_positionY), m_height(o.m_height),
      m_diameter(o.m_diameter), m_wireHeights(o.m_wireHeights)
{
}

CStanchion& CStanchion::operator=(const CStanchion& o)
{
    m_positionX = o.m_positionX;
    m_positionY = o.m_positionY;
    m_height = o.m_height;
    m_diameter = o.m_diameter;
    m_wireHeights = o.m_wireHeights;
    return *this;
}

int CStanchion::GetWireHeight(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_wireHeights.size()))
        return -1;
    return m_wireHeights[i];
}

void CStanchion::SetWireHeight(int i, int h)
{
    if (i >= 0 && i < static_cast<int>(m_wireHeights.size()))
        m_wireHeights[i] = h;
}

void CStanchion::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CStanchion));
    if (ar.IsStoring()) {
        // The loading branch reads in this same order; the count goes before the heights so that
        // the list can be sized first.
        ar << m_positionX << m_positionY << m_height << m_diameter << static_cast<int>(m_wireHeights.size());
        for (int h : m_wireHeights)
            ar << h;
        return;
    }
    ar.GetObjectSchema(); // one schema so far
    int x = 0;
    int y = 0;
    int height = 0;
    int diameter = 0;
    ar >> x >> y >> height >> diameter;
    const int n = platform::ReadStoredCount(ar, sizeof(int));
    std::vector<int> wires(n);
    for (int& h : wires)
        ar >> h;
    // Members are assigned only after the last read, so an exception while reading leaves the old
    // post intact.
    m_positionX = x;
    m_positionY = y;
    m_height = height;
    m_diameter = diameter;
    m_wireHeights = std::move(wires);
}

void CStanchion::DrawGL(CHullData* hull, GLUquadric* q, int hullIndex, const float* colour) const
{
    const Point3i base = hull->GetDeckEdgeAtXDistance(hullIndex, m_positionX, m_positionY);
    const Point3i top(base.x, base.y, base.z + m_height);
    glColor4fv(colour);
    // Integer halving: a diameter of 25 gives a radius of 12.
    const double size = m_diameter / 2;
    UiUtils::GLDrawSimpleRod(q, Point3d(base.x, base.y, base.z), Point3d(top.x, top.y, top.z), size, size, true);
    UiUtils::GLDrawSimpleRod(q, Point3d(base.x, -base.y, base.z), Point3d(top.x, -top.y, top.z), size, size, true);
}
