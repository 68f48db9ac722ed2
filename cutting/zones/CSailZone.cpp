// The zone tree: its cuts, its sail and its rebuild marks.
#include "cutting/zones/CSailZone.h"

#include "sail/CBasicSail.h"

// The embedded contents answer for this zone: the generators and the seam script
// reach the zone through them.
CSailZone::CSailZone() { m_contents.SetParentZone(this); }

CSailZone::CSailZone(CSailZone* parent) : m_parent(parent)
{
    // The default constructor does not run here, so the contents are linked to the zone again.
    m_contents.SetParentZone(this);
    if (parent != nullptr)
        m_numSewingMarks = parent->m_numSewingMarks;
}

// The new zone points to its parent but is not in the parent's list and has no sail until AddZone
// is called.
CSailZone::CSailZone(CSailZone* parent, CSailCut& bottom, CSailCut& top) : CSailZone(parent)
{
    m_bottomCut.SetTopLeft(bottom.GetTopLeft());
    m_bottomCut.SetBottomRight(bottom.GetBottomRight());
    m_topCut.SetTopLeft(top.GetTopLeft());
    m_topCut.SetBottomRight(top.GetBottomRight());
}

CSailZone::~CSailZone()
{
    // The list owns its zones, so a zone may stand in one list only, or it would be deleted twice.
    for (CSailZone* zone : m_zones)
        delete zone;
}

void CSailZone::AddZone(CSailZone* zone)
{
    zone->m_parent = this;
    // A sail the zone already has is kept, even when it differs from this zone's.
    if (zone->m_sail == nullptr && m_sail != nullptr)
        zone->SetSail(m_sail);
    m_zones.push_back(zone);
}

CSailZone* CSailZone::GetSubZone(int i) const
{
    return i >= 0 && i < static_cast<int>(m_zones.size()) ? m_zones[static_cast<size_t>(i)] : nullptr;
}

void CSailZone::GetTopCut(Point2d& topLeft, Point2d& bottomRight) const
{
    topLeft = m_topCut.GetTopLeft();
    bottomRight = m_topCut.GetBottomRight();
}

void CSailZone::GetBottomCut(Point2d& topLeft, Point2d& bottomRight) const
{
    topLeft = m_bottomCut.GetTopLeft();
    bottomRight = m_bottomCut.GetBottomRight();
}

void CSailZone::SetCut(int which, double top, double bottom, double left, double right)
{
    if (which != 0 && which != 1)
        return;
    CSailCut& cut = which == 0 ? m_bottomCut : m_topCut;
    // Top 0, bottom 0, left 0.4, right 0.5 give the points (0, 0.4) and (0, 0.5).
    cut.SetTopLeft(Point2d(top, left));
    cut.SetBottomRight(Point2d(bottom, right));
    m_boundaryDirty = true;
    m_dirty = true;
    // Only the boundary mark goes down, and just one level; SetDirty reaches the whole subtree.
    for (CSailZone* zone : m_zones)
        zone->m_boundaryDirty = true;
}

void CSailZone::SetSail(CBasicSail* sail)
{
    m_sail = sail;
    m_contents.SetSail(sail);
    // Unlike AddZone, this replaces whatever sail a sub-zone had, even with null.
    for (CSailZone* zone : m_zones)
        zone->SetSail(sail);
    m_boundaryDirty = true;
    m_dirty = true;
}

void CSailZone::SetDirty()
{
    // The zone's 3D mark is not set here; Set3DGeomDirty does that.
    m_dirty = true;
    m_boundaryDirty = true;
    m_contents.SetDirty();
    for (CSailZone* zone : m_zones)
        zone->SetDirty();
}

void CSailZone::Set3DGeomDirty()
{
    for (CSailZone* zone : m_zones)
        zone->Set3DGeomDirty();
    m_3DGeomDirty = true;
    m_contents.Set3DGeomDirty();
}
